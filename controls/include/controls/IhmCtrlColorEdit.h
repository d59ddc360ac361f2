#pragma once
// The coloured in-place edit of the views: its own text and background
// colours; Escape, losing the focus or a click outside end the edit through
// the owner view.
#include "gdi/Color.h"

#include <QLineEdit>

#include <string>

// What the edit asks of the view that opened it.
class IInPlaceEditOwner {
public:
    virtual ~IInPlaceEditOwner() = default;
    virtual void EndInPlaceEdit() = 0;
};

class CIhmCtrlColorEdit final : public QLineEdit {
public:
    explicit CIhmCtrlColorEdit(IInPlaceEditOwner* owner, QWidget* parent = nullptr);

    void SetTextColor(COLORREF c);
    void SetBackColor(COLORREF c);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackColor() const { return m_crBack; }
    // The caller's string receives the text at the end (not owned); its
    // content becomes the initial text.
    void SetTextBuffer(std::string* text);
    // Copies the text into the caller's string, releases the mouse and
    // deletes the edit later.
    void EndEdit();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ApplyColours();
    void AskEnd();

    IInPlaceEditOwner* m_pOwner;
    COLORREF m_crText = 0;
    COLORREF m_crBack;
    std::string* m_pText = nullptr;
    std::string m_strInitial;
    bool m_bEnding = false;
};
