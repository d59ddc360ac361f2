#pragma once
// Edit field of a masked entry such as a time "hh:mm": each character is
// checked against a lowest and a highest value text, and the fixed
// characters of a template are typed by the field itself. Under the mask a
// text put in by the program leaves the caret at its start, so that digits
// typed next fill it from its first place, and a selection is typed over
// from its first character.
#include <QLineEdit>

#include <string>

class CIhmCtrlMaskEdit final : public QLineEdit {
public:
    explicit CIhmCtrlMaskEdit(QWidget* parent = nullptr);

    // Mask off; with a non-empty lowest text the mask goes on: the template
    // is kept only when exactly as long as the lowest text, and allowed
    // (null for none) lists the characters that may be typed.
    void SetMask(const char* lowest, const char* highest, const char* templ, const char* allowed);
    bool IsMaskOn() const { return m_bMask; }

    // The character handler (ch is a Windows-1252 byte or a control code).
    void OnChar(unsigned ch);
    // Key-down with the mask on: Insert swallowed, Delete resets the text to
    // the template. Returns whether the key was handled here.
    bool OnKeyDown(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Accepts(char c, int& p);
    void ReplaceAt(int p, char c);
    void TypeTemplateAt(int p);

    bool m_bMask = false;
    std::string m_strCurrent;
    std::string m_strLowest;
    std::string m_strTemplate;
    std::string m_strAllowed;
    std::string m_strHighest;
    bool m_bTypingTemplate = false;
    bool m_bKeyTyped = false; // a key of the user is being handled
};
