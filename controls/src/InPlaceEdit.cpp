// The in-place editor of grid cells.
#include "controls/InPlaceEdit.h"

#include "controls/GridCtrl.h"
#include "platform/Text.h"

#include <QKeyEvent>

namespace {
// One end at a time, whichever editor it is: the end moves the focus, which
// could end the editor again.
bool g_ending = false;

QString FromCp1252(const std::string& s)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(s));
}
} // namespace

CInPlaceEdit::CInPlaceEdit(CGridCtrl* grid, const CRect& rect, Qt::Alignment alignment, int id, int row, int col,
    const std::string& initialText, unsigned first)
    : QLineEdit(grid ? grid->viewport() : nullptr)
    , m_pGrid(grid)
    , m_nID(id)
    , m_nRow(row)
    , m_nColumn(col)
    , m_sInitText(initialText)
    , m_Rect(rect)
{
    setObjectName(QStringLiteral("CInPlaceEdit"));
    setAlignment(alignment | Qt::AlignVCenter);
    if (grid)
        setFont(grid->font());
    setGeometry(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
    setText(FromCp1252(initialText));
    show();
    setFocus(Qt::OtherFocusReason);

    switch (first) {
    case 1:
    case VK_RETURN:
        end(false);
        break;
    case VK_BACK:
        end(false);
        SendChar(first);
        break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        selectAll();
        break;
    default:
        selectAll();
        SendChar(first);
        break;
    }
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::SendChar(unsigned ch)
{
    if (ch == VK_BACK) {
        backspace();
    } else if (ch >= 32) {
        QString s = ch < 256 ? FromCp1252(std::string(1, char(ch))) : QString(QChar(char16_t(ch)));
        insert(s);
    }
    Widen();
}

void CInPlaceEdit::Widen()
{
    QFontMetrics fm(font());
    int needed = fm.horizontalAdvance(text() + QStringLiteral("  ")) + 8;
    if (needed <= width() || !parentWidget())
        return;
    int right = parentWidget()->width();
    int w = std::min(needed, right - x());
    if (w > width())
        resize(w, height());
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_nLastChar = VK_TAB;
        EndEdit();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_nLastChar = VK_RETURN;
        EndEdit();
        return;
    case Qt::Key_Escape:
        setText(FromCp1252(m_sInitText));
        m_nLastChar = VK_ESCAPE;
        EndEdit();
        return;
    default: break;
    }
    QLineEdit::keyPressEvent(e);
    Widen();
}

bool CInPlaceEdit::event(QEvent* e)
{
    // Tab must reach the editor rather than move the focus; system
    // characters (Alt+key) are swallowed.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
        if ((k->modifiers() & Qt::AltModifier) && !k->text().isEmpty())
            return true;
    }
    return QLineEdit::event(e);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    EndEdit();
}

void CInPlaceEdit::EndEdit()
{
    if (m_bEnded || g_ending)
        return;
    g_ending = true;
    m_bEnded = true;
    GridDisplayRequest rec;
    rec.hdr.hwndFrom = nullptr;
    rec.hdr.idFrom = m_nID;
    rec.hdr.code = GVN_ENDLABELEDIT;
    rec.item.mask = GVIF_TEXT | GVIF_PARAM;
    rec.item.row = m_nRow;
    rec.item.col = m_nColumn;
    rec.item.lParam = intptr_t(m_nLastChar);
    rec.item.strText = platform::Utf8ToCp1252(text().toStdString());
    // An editor ended by a key (still its window's focus) gives the keys
    // back to its grid; once hidden it has lost the focus to the next
    // widget of the window.
    if (m_pGrid && window()->focusWidget() == this)
        m_pGrid->setFocus(Qt::OtherFocusReason);
    hide();
    if (m_pGrid)
        m_pGrid->OnEndInPlaceEdit(&rec.hdr);
    g_ending = false;
    deleteLater();
}
