/*
 * Line edit that, under a mask, overwrites characters in place instead of inserting them. A key
 * goes from keyPressEvent to OnChar, which asks Accepts about it, writes it with ReplaceAt and
 * lets TypeTemplateAt add the fixed character that may follow. m_bKeyTyped is on while a key is
 * handled; a text change made at another time sends the caret back to the start.
 */
#include "controls/IhmCtrlMaskEdit.h"

#include "controls/ControlBeep.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

CIhmCtrlMaskEdit::CIhmCtrlMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_bMask && !m_bKeyTyped)
            setCursorPosition(0);
    });
}

void CIhmCtrlMaskEdit::SetMask(const char* lowest, const char* highest, const char* templ, const char* allowed)
{
    // The mask goes off first, so a null or empty lowest string leaves a plain edit. The length of
    // lowest sets the number of positions, and a template of another length is dropped.
    m_bMask = false;
    if (!lowest)
        return;
    m_strLowest = lowest;
    m_strHighest = highest ? highest : "";
    if (m_strLowest.empty())
        return;
    m_strTemplate = templ ? templ : "";
    if (m_strTemplate.size() != m_strLowest.size())
        m_strTemplate.clear();
    m_strAllowed = allowed ? allowed : "";
    m_bMask = true;
}

// Replaces the character at p (or appends at the end) and leaves the caret
// after it.
void CIhmCtrlMaskEdit::ReplaceAt(int p, char c)
{
    QString text = QString::fromStdString(platform::Cp1252ToUtf8(std::string(1, c)));
    // Selecting one character makes insert overwrite it; at the end the empty selection makes it
    // append.
    setSelection(p, p < int(this->text().size()) ? 1 : 0);
    insert(text);
    setCursorPosition(p + 1);
}

void CIhmCtrlMaskEdit::TypeTemplateAt(int p)
{
    // An underscore marks a position left to the user; other template characters are fixed.
    if (p < 0 || p >= int(m_strTemplate.size()) || m_strTemplate[size_t(p)] == '_')
        return;
    m_bTypingTemplate = true;
    ReplaceAt(p, m_strTemplate[size_t(p)]);
    m_bTypingTemplate = false;
}

// May move p past a fixed character. With template "__:__", lowest "00:00" and highest "23:59", a
// 4 typed at position 2 first writes the colon, then is checked at position 3 against 5.
bool CIhmCtrlMaskEdit::Accepts(char c, int& p)
{
    if (p < int(m_strTemplate.size()) && m_strTemplate[size_t(p)] != '_') {
        TypeTemplateAt(p);
        p = cursorPosition();
        if (p >= int(m_strLowest.size()))
            return false;
    }
    if (m_strAllowed.find(c) == std::string::npos)
        return false;
    if (m_strLowest[size_t(p)] != '0')
        return false;
    // Positions beyond the end of highest have no upper limit. The unsigned casts keep codes above
    // 127 from comparing as negative.
    return int(m_strHighest.size()) < p + 1 || static_cast<unsigned char>(c) <= static_cast<unsigned char>(m_strHighest[size_t(p)]);
}

void CIhmCtrlMaskEdit::OnChar(unsigned ch)
{
    // The rollback restores the previous value, so the flag stays on when keyPressEvent is the
    // caller.
    const QScopedValueRollback<bool> frappe(m_bKeyTyped, true);
    if (!m_bMask) {
        if (ch == 8)
            backspace();
        else if (ch >= 32)
            insert(QString::fromStdString(platform::Cp1252ToUtf8(std::string(1, char(ch)))));
        return;
    }
    if (ch < 32 || ch == 127)
        return;   // Backspace and other control codes are ignored under the mask
    int p = hasSelectedText() ? selectionStart() : cursorPosition();
    if (p >= int(m_strLowest.size())) {
        ControlBeep();
        return;
    }
    const char c = char(ch);
    if (!Accepts(c, p))
        return;
    ReplaceAt(p, c);
    if (p < int(m_strCurrent.size()))
        m_strCurrent[size_t(p)] = c;
    TypeTemplateAt(cursorPosition());
}

bool CIhmCtrlMaskEdit::OnKeyDown(int qtKey)
{
    if (!m_bMask)
        return false;
    if (qtKey == Qt::Key_Insert)
        return true;
    if (qtKey == Qt::Key_Delete) {
        setText(QString::fromStdString(platform::Cp1252ToUtf8(m_strTemplate)));
        m_strCurrent = m_strTemplate;
        return true;
    }
    return false;
}

void CIhmCtrlMaskEdit::keyPressEvent(QKeyEvent* e)
{
    const QScopedValueRollback<bool> frappe(m_bKeyTyped, true);
    if (OnKeyDown(e->key()))
        return;
    const QString text = e->text();
    // Without this return QLineEdit would delete a character and shift the rest out of their mask
    // positions.
    if (m_bMask && e->key() == Qt::Key_Backspace)
        return;
    if (text.size() == 1 && text[0].unicode() >= 32 && !(e->modifiers() & Qt::ControlModifier)) {
        std::string bytes = platform::Utf8ToCp1252(text.toStdString());
        if (bytes.size() == 1) {
            OnChar(static_cast<unsigned char>(bytes[0]));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}
