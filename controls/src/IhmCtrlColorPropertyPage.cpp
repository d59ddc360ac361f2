#include "controls/IhmCtrlColorPropertyPage.h"

#include "controls/IhmCtrlTheme.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

CIhmCtrlColorPropertyPage::CIhmCtrlColorPropertyPage(int templateId, uint32_t captionId, QWidget* parent)
    : QWidget(parent), m_nTemplate(templateId)
{
    if (captionId)
        m_strCaption = LoadLangString(captionId);
    setWindowTitle(QString::fromStdString(platform::Cp1252ToUtf8(m_strCaption)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(THEME_PAGE_COLOR));
    setPalette(pal);
}

bool CIhmCtrlColorPropertyPage::IsStaticKind(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w)
        || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w);
}

void CIhmCtrlColorPropertyPage::ApplyTheme()
{
    const QPalette systeme;
    // A disabled text on the page is drawn half way between white and the
    // page colour: still readable, plainly dimmed.
    const QColor page = ToQColor(THEME_PAGE_COLOR);
    const QColor grise((255 + page.red()) / 2, (255 + page.green()) / 2, (255 + page.blue()) / 2);
    // The colour of a role for the enabled groups and for the disabled one:
    // a disabled control must look disabled.
    const auto regler = [](QPalette& pal, QPalette::ColorRole role, const QColor& actif, const QColor& inactif) {
        pal.setColor(QPalette::Active, role, actif);
        pal.setColor(QPalette::Inactive, role, actif);
        pal.setColor(QPalette::Disabled, role, inactif);
    };
    const auto systemeRole = [&systeme](QPalette& pal, QPalette::ColorRole role) {
        for (QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(groupe, role, systeme.color(groupe, role));
    };
    for (QWidget* child : findChildren<QWidget*>()) {
        QPalette pal = child->palette();
        if (IsStaticKind(child)) {
            // White on the page colour, whatever the control's own settings.
            regler(pal, QPalette::WindowText, Qt::white, grise);
            // A check box or radio button draws its mark in the text colour
            // on its white box: only its label turns white, and its mark
            // keeps the system's text colour, also inside a group box whose
            // texts are white.
            const bool marque = qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child);
            if (marque)
                systemeRole(pal, QPalette::Text);
            else
                regler(pal, QPalette::Text, Qt::white, grise);
            pal.setColor(QPalette::Window, page);
            child->setAutoFillBackground(false);
        } else {
            // Other controls keep the system colours rather than the page's,
            // also inside a group box whose texts are white.
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Text})
                systemeRole(pal, role);
        }
        child->setPalette(pal);
    }
}

bool CIhmCtrlColorPropertyPage::event(QEvent* e)
{
    if (e->type() == QEvent::Polish || e->type() == QEvent::Show
        || (e->type() == QEvent::ChildPolished))
        ApplyTheme();
    return QWidget::event(e);
}
