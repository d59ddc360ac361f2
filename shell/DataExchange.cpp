/*
 * Moves numbers between a dialog's widgets and variables, in a direction fixed when the exchange
 * object is built. UpdateData runs the caller's function on that object: the DDX functions find a
 * widget by its id property and copy its text one way or the other, and the DDV functions check
 * the value just read. A failed check shows a message and throws through Fail, which skips the
 * remaining steps, and UpdateData turns that into false. Call a DDV check right after the DDX call
 * of its field, since Fail focuses the last widget prepared.
 */
#include "DataExchange.h"

#include "core/LangString.h"
#include "core/UiUtils.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kControlId = "quarnControlId";

std::string Replace(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// The last letter of format chooses the reading: -1 is written "-1" with "%ld", but as the largest
// unsigned long with "%lu".
std::string Decimal(long value, const char* format)
{
    const std::string_view f(format);
    if (!f.empty() && f.back() == 'u')
        return std::to_string(static_cast<unsigned long>(value));
    return std::to_string(value);
}

} // namespace

void SetControlId(QWidget& control, int id)
{
    control.setProperty(kControlId, id);
}

QWidget* FindControl(const QWidget& dialog, int id)
{
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const QVariant value = child->property(kControlId);
        // A widget without an id gives an invalid variant, whose toInt is 0; without the validity
        // test a search for id 0 would match it.
        if (value.isValid() && value.toInt() == id)
            return child;
    }
    return nullptr;
}

CDataExchange::CDataExchange(QWidget& dialog, bool saveAndValidate)
    : m_Dialog(dialog)
    , m_bSaveAndValidate(saveAndValidate)
{
}

QWidget* CDataExchange::PrepareCtrl(int id)
{
    // Overwritten even when nothing is found, so that a later Fail cannot focus the field of an
    // earlier call.
    m_pLastControl = FindControl(m_Dialog, id);
    return m_pLastControl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_pLastControl) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl))
            edit->selectAll();
    }
    throw CDataExchangeFailure();
}

bool UpdateData(QWidget& dialog, bool saveAndValidate, const std::function<void(CDataExchange&)>& exchange)
{
    CDataExchange dx(dialog, saveAndValidate);
    try {
        exchange(dx);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}

void DDX_TextWithFormat(CDataExchange& dx, int id, const char* format, uint32_t promptId, int64_t& value)
{
    QWidget* control = dx.PrepareCtrl(id);
    if (!control)
        return;
    if (!dx.m_bSaveAndValidate) {
        const std::string_view f(format);
        const std::string text = (!f.empty() && f.back() == 'u') ? std::to_string(static_cast<uint64_t>(value))
                                                                 : std::to_string(value);
        control->setProperty("text", QString::fromStdString(text));
        return;
    }
    const std::string text = control->property("text").toString().left(31).toStdString();
    if (text.empty())
        return;
    const auto scanned = ScanNumber(text, format);
    if (!scanned) {
        MessageBoxLang(promptId, platform::MB_ICONWARNING);
        dx.Fail();
    }
    // Fail does not return, so a refused text leaves value as it was.
    value = *scanned;
}

void DDX_TextInt(CDataExchange& dx, int id, int& value)
{
    DDX_TextWithFormat(dx, id, "%d", AFX_IDP_PARSE_INT, value);
}

void DDX_TextIntNonVide(CDataExchange& dx, int id, int& value)
{
    // Tested ahead of DDX_TextInt, which takes an empty field as "keep the value".
    if (dx.m_bSaveAndValidate) {
        QWidget* control = dx.PrepareCtrl(id);
        if (control && control->property("text").toString().isEmpty()) {
            MessageBoxLang(AFX_IDP_PARSE_INT, platform::MB_ICONWARNING);
            dx.Fail();
        }
    }
    DDX_TextInt(dx, id, value);
}

void DDV_FailMinMax(CDataExchange& dx, long min, long max, const char* format, uint32_t promptId)
{
    if (!dx.m_bSaveAndValidate)
        return;
    const std::string text = Replace(Replace(LoadLangString(promptId), "%1", Decimal(min, format)), "%2",
        Decimal(max, format));
    MessageBoxStr(text, platform::MB_ICONWARNING);
    dx.Fail();
}

void DDV_MinMaxIntNonZero(CDataExchange& dx, int value, int min, int max)
{
    if (!dx.m_bSaveAndValidate)
        return;
    // The range comes first: with 1..10 an entry of 0 gets the range message, with -5..5 it gets
    // the non-zero one.
    if (value < min || value > max)
        DDV_FailMinMax(dx, min, max, "%ld", AFX_IDP_PARSE_INT_RANGE);
    if (value == 0) {
        MessageBoxLang(IDS_NOMBRE_NON_NUL, platform::MB_ICONWARNING);
        dx.Fail();
    }
}

void CenterWindowOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->size();
    // On a screen 1920 wide, a frame of 800 goes to x = 560; one of 2000 would give -40 and is
    // held at 0.
    const QRect frame = window.frameGeometry();
    // A window larger than the screen keeps its top left corner on it.
    window.move(std::max(0, (size.width() - frame.width()) / 2), std::max(0, (size.height() - frame.height()) / 2));
}
