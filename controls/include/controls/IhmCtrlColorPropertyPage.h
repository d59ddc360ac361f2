#pragma once
// Base of every themed dialog page: the page colour behind it, its static
// texts (labels, check boxes, radio buttons, group boxes) white on it; edit
// fields and buttons keep the system colours.
#include <QWidget>

#include <cstdint>
#include <string>

class CIhmCtrlColorPropertyPage : public QWidget {
public:
    // The caption is the language text of captionId.
    CIhmCtrlColorPropertyPage(int templateId, uint32_t captionId, QWidget* parent = nullptr);
    explicit CIhmCtrlColorPropertyPage(QWidget* parent = nullptr) : CIhmCtrlColorPropertyPage(0, 0, parent) {}

    int GetTemplateId() const { return m_nTemplate; }
    const std::string& GetCaption() const { return m_strCaption; }
    // Gives every static text of the page its themed colours.
    void ApplyTheme();
    // Whether a child window counts as a static text.
    static bool IsStaticKind(const QWidget* w);

protected:
    bool event(QEvent* e) override;

private:
    int m_nTemplate;
    std::string m_strCaption;
};
