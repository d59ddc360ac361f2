/*
 * A line edit that accepts just the characters the display can show. keyPressEvent turns the typed
 * text into one Windows-1252 byte and OnChar maps it to a display code, inserting it or beeping.
 */
#include "controls/IhmCtrlEditY2.h"

#include "controls/ControlBeep.h"
#include "controls/DisplayChars.h"
#include "gdi/Objects.h"
#include "platform/Text.h"

#include <QKeyEvent>

CIhmCtrlEditY2::CIhmCtrlEditY2(QWidget* parent) : QLineEdit(parent) {}

void CIhmCtrlEditY2::InitFont()
{
    CFont font;
    font.CreatePointFont(140, "Q2normalFont");
    setFont(font.ToQFont());
}

void CIhmCtrlEditY2::OnChar(unsigned ch)
{
    // A read-only field keeps its text: nothing typed reaches it.
    if (isReadOnly())
        return;
    if (ch <= 30) {
        // Backspace is the one control character acted on; the others are dropped silently.
        if (ch == 8)
            backspace();
        return;
    }
    if (ch > 255)
        return;
    const uint8_t code = AnsiToDisplayCode(uint8_t(ch));
    if (code == 0) {
        ControlBeep();
        return;
    }
    insert(QString::fromStdString(platform::Cp1252ToUtf8(std::string(1, char(code)))));
}

void CIhmCtrlEditY2::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    // Control shortcuts and keys without printable text, such as the arrows, keep the line edit's
    // own handling.
    if (text.size() == 1 && text[0].unicode() > 30 && !(e->modifiers() & Qt::ControlModifier)) {
        const std::string bytes = platform::Utf8ToCp1252(text.toStdString());
        if (bytes.size() == 1)
            OnChar(static_cast<unsigned char>(bytes[0]));
        else
            ControlBeep();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
