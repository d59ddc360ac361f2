/*
 * A one-line editor that works on a string owned by its caller. SetTextBuffer loads the text and
 * keeps the pointer; Escape, Tab, Enter, a lost focus or a click outside asks the owner to end the
 * edit, once at most. EndEdit then writes the text back and schedules the widget's deletion, so
 * the buffer must live until that call.
 */
#include "controls/IhmCtrlColorEdit.h"

#include "platform/Text.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>

CIhmCtrlColorEdit::CIhmCtrlColorEdit(IInPlaceEditOwner* owner, QWidget* parent)
    : QLineEdit(parent), m_pOwner(owner), m_crBack(GetSysColor(COLOR_BTNFACE))
{
    ApplyColours();
}

void CIhmCtrlColorEdit::ApplyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(m_crText));
    pal.setColor(QPalette::Base, ToQColor(m_crBack));
    setPalette(pal);
    update();
}

void CIhmCtrlColorEdit::SetTextColor(COLORREF c)
{
    m_crText = c;
    ApplyColours();
}

void CIhmCtrlColorEdit::SetBackColor(COLORREF c)
{
    m_crBack = c;
    ApplyColours();
}

void CIhmCtrlColorEdit::SetTextBuffer(std::string* text)
{
    m_pText = text;
    if (text) {
        // Kept in the buffer's own encoding, Windows-1252, so that Escape can bring it back.
        m_strInitial = *text;
        setText(QString::fromStdString(platform::Cp1252ToUtf8(*text)));
    }
}

void CIhmCtrlColorEdit::EndEdit()
{
    if (m_pText)
        *m_pText = platform::Utf8ToCp1252(text().toStdString());
    releaseMouse();
    // Deletion waits for the event loop because this can run inside one of the widget's own key or
    // focus handlers.
    deleteLater();
}

void CIhmCtrlColorEdit::AskEnd()
{
    // The owner ends the edit once, even when it gives the focus away while
    // doing so.
    if (m_bEnding || !m_pOwner)
        return;
    m_bEnding = true;
    m_pOwner->EndInPlaceEdit();
}

void CIhmCtrlColorEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape ends the edit like the other keys; as the first text is put back before that, the
        // write-back leaves the buffer's content as it was.
        setText(QString::fromStdString(platform::Cp1252ToUtf8(m_strInitial)));
        AskEnd();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus going back to the parent ends the edit; ended here too
        // where the window system tracks no focus.
        if (parentWidget())
            parentWidget()->setFocus();
        AskEnd();
        return;
    default:
        QLineEdit::keyPressEvent(e);
    }
}

void CIhmCtrlColorEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    AskEnd();
}

void CIhmCtrlColorEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // A press outside the widget arrives here only while it holds the mouse, which EndEdit
    // releases.
    if (!rect().contains(e->position().toPoint()))
        AskEnd();
}
