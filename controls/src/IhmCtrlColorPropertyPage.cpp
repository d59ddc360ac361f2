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
    for (QWidget* child : findChildren<QWidget*>()) {
        QPalette pal = child->palette();
        if (IsStaticKind(child)) {
            // White on the page colour, whatever the control's own settings.
            pal.setColor(QPalette::WindowText, Qt::white);
            // A check box or radio button draws its mark in the text colour
            // on its white box: only its label turns white, and its mark
            // keeps the system's text colour, also inside a group box whose
            // texts are white.
            const bool marque = qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child);
            pal.setColor(QPalette::Text, marque ? QPalette().color(QPalette::Text) : QColor(Qt::white));
            pal.setColor(QPalette::Window, ToQColor(THEME_PAGE_COLOR));
            child->setAutoFillBackground(false);
        } else {
            // Other controls keep the system colours rather than the page's,
            // also inside a group box whose texts are white.
            const QPalette systeme;
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Text})
                pal.setColor(role, systeme.color(role));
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
