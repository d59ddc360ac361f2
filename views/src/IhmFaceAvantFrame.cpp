#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"

#include "core/LangString.h"
#include "docs/ProjetDocApp.h"
#include "platform/Text.h"

#include <QAction>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>

#include <vector>

namespace {

// The remote front panel's stop command.
constexpr uint32_t kCmdArretFaceAvant = 32955;

QString Texte(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

} // namespace

CIhmFaceAvantFrame::CIhmFaceAvantFrame(IIhmProjetDoc& doc, CIhmFaceAvantView* vue, QWidget* parent)
    : QWidget(parent), m_Doc(doc), m_pVue(vue)
{
    setObjectName("CIhmFaceAvantFrame");
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    if (m_pVue)
        disposition->addWidget(m_pVue);
    setFocusProxy(m_pVue);
}

QSize CIhmFaceAvantFrame::sizeHint() const
{
    return m_pVue ? m_pVue->sizeHint() : QWidget::sizeHint();
}

void CIhmFaceAvantFrame::Ajuster()
{
    if (!m_pFenetre)
        return;
    const QSize taille = sizeHint().grownBy(m_pFenetre->contentsMargins());
    m_pFenetre->setMinimumSize(0, 0);
    m_pFenetre->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_pFenetre->setFixedSize(taille);
}

void CIhmFaceAvantFrame::MajLcd()
{
    if (m_pVue)
        m_pVue->MajLcd();
}

void CIhmFaceAvantFrame::EffaceLcd()
{
    if (m_pVue)
        m_pVue->EffaceLcd();
}

void CIhmFaceAvantFrame::Activer(IIhmMainFrame& cadre)
{
    // The view's keys start released whenever the panel is (re)activated.
    if (m_pVue)
        m_pVue->RelacherTouches();
    if (m_Doc.IsImport())
        cadre.SetImportMenus();
    cadre.SetVueActive(&m_Doc, IIhmMainFrame::kVueFaceAvant);
    std::vector<IIhmMainFrame::SPasZoom> pas;
    for (const CIhmFaceAvantView::SZoomFace& zoom : CIhmFaceAvantView::Zooms())
        pas.push_back({zoom.cle, zoom.commande});
    QPointer<CIhmFaceAvantFrame> moi = this;
    cadre.m_SetZoomVue = [moi](uint16_t zoom) {
        if (!moi || !moi->m_pVue)
            return;
        moi->m_pVue->SetZoom(static_cast<uint8_t>(zoom >> 8), static_cast<uint8_t>(zoom & 0xFF));
    };
    cadre.UpdateMenusForFrame(&pas, m_pVue ? m_pVue->GetZoom() : 0x0101);
    cadre.SetCiblesCommande(m_pVue, m_pVue, nullptr, nullptr);
}

void CIhmFaceAvantFrame::OnUpdateFrameTitle(bool /*modifie*/)
{
    if (m_pFenetre)
        m_pFenetre->setWindowTitle(Texte(m_Doc.IsFaceAvant() ? IDS_FACE_AVANT_DISTANTE : IDS_FACE_AVANT));
}

bool CIhmFaceAvantFrame::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        AdopterFenetre();
    return QWidget::event(event);
}

void CIhmFaceAvantFrame::AdopterFenetre()
{
    auto* fenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!fenetre || fenetre == m_pFenetre)
        return;
    m_pFenetre = fenetre;
    // The panel stays in front of the sheet the user clicks. Close, Maximise
    // and Size are not offered: the flags give no such buttons, and Close
    // and Size leave the system menu (the window would show them again on a
    // later change of flags or activation if they were only hidden). The
    // window names its Size item with its own text.
    fenetre->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    if (QMenu* menu = fenetre->systemMenu())
        for (QAction* action : menu->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Close) || action->text() == QMdiSubWindow::tr("&Size"))
                menu->removeAction(action);
    OnUpdateFrameTitle(false);
    Ajuster();
}

void CIhmFaceAvantFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // Closing a remote front panel runs its stop command, which ends its
    // watch of the module and closes the document (not from inside this close
    // event, as it deletes the window).
    if (!m_Doc.IsFaceAvant())
        return;
    IIhmMainFrame* cadre = CadreDe(this);
    if (!cadre)
        return;
    QPointer<QMainWindow> fenetre = &cadre->Fenetre();
    QMetaObject::invokeMethod(
        fenetre.data(), [fenetre, cadre] { if (fenetre) cadre->Executer(kCmdArretFaceAvant); }, Qt::QueuedConnection);
}
