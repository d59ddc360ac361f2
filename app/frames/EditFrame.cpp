#include "frames/EditFrame.h"

#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "views/BaseView.h"

#include "Language.h"
#include "ProjetDocInterface.h"
#include "docs/ProjetDocApp.h"

#include "core/DevQ2.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSettings>
#include <QToolBar>

namespace {

constexpr uint32_t kCmdEdition = 32811;
constexpr uint32_t IDS_BARRE_FONCTIONS = 36010;
constexpr const char* kEtatSimu = "DockState_EditFrame_Simu";

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

CIhmEditFrame::CIhmEditFrame(IIhmProjetDoc& doc, CIhmBaseView* vue, QWidget* parent)
    : QMainWindow(parent), m_Doc(doc), m_pVue(vue)
{
    setObjectName("CIhmEditFrame");
    // Bars dock inside the frame, not in the main window.
    setWindowFlags(Qt::Widget);
    if (m_pVue)
        setCentralWidget(m_pVue);
    CreateModuleBar();
    CreateBars();
    if (m_pVue)
        m_pVue->OnInitialUpdate();
}

CIhmEditFrame::~CIhmEditFrame() = default;

bool CIhmEditFrame::CreateBars()
{
    if (m_Doc.IsImport())
        return true;
    // The function bar's place, along the bottom; its buttons are the block
    // families of the function bars, which fill it.
    if (m_pBarreFonctions)
        delete m_pBarreFonctions.data();
    m_pBarreFonctions = new QToolBar(VersQString(LoadLangString(IDS_BARRE_FONCTIONS)), this);
    m_pBarreFonctions->setObjectName(QString::number(ID_BARRE_FONCTIONS));
    addToolBar(Qt::BottomToolBarArea, m_pBarreFonctions);
    // Empty until the bars fill it: nothing to show meanwhile.
    m_pBarreFonctions->hide();
    return true;
}

void CIhmEditFrame::CreateModuleBar()
{
    if (m_Doc.IsImport())
        return;
    m_pBarreModule = new QToolBar(this);
    m_pBarreModule->setObjectName(QString::number(ID_BARRE_MODULE));
    m_pBarreModule->setMovable(false);
    m_pLabelModule = new QLabel(m_pBarreModule);
    m_pBarreModule->addWidget(m_pLabelModule);
    addToolBar(Qt::BottomToolBarArea, m_pBarreModule);
    MajModule();
}

void CIhmEditFrame::MajModule()
{
    std::string module;
    if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc))
        if (CDevQ2* q2 = projet->Doc().GetModule())
            module = q2->GetNom();
    ShowModuleReferences(module, {}, {});
}

void CIhmEditFrame::ShowModuleReferences(const std::string& module, const std::string& extension1,
    const std::string& extension2)
{
    if (!m_pLabelModule)
        return;
    QString texte = VersQString(module);
    for (const std::string* extension : {&extension1, &extension2})
        if (!extension->empty())
            texte += "   " + VersQString(*extension);
    m_pLabelModule->setText(texte);
    // A document without module yet has no reference to show.
    m_pBarreModule->setVisible(!texte.isEmpty());
}

void CIhmEditFrame::OnModeChanged(int mode)
{
    SetModeBars(mode);
    if (m_pVue)
        m_pVue->OnChangeMode(mode);
}

void CIhmEditFrame::SetModeBars(int mode)
{
    if (m_Doc.IsImport())
        return;
    // The function bar serves edition only.
    if (m_pBarreFonctions && !m_pBarreFonctions->actions().isEmpty())
        m_pBarreFonctions->setVisible(mode == IIhmProjetDoc::kEdition);
    // The bars keep one layout for simulation and monitoring, taken up
    // again at the next of them.
    auto profil = OpenProfile();
    if (mode == IIhmProjetDoc::kEdition)
        profil->setValue(kEtatSimu, saveState());
    else if (profil->contains(kEtatSimu))
        restoreState(profil->value(kEtatSimu).toByteArray());
}

QString CIhmEditFrame::TitreCadre(const IIhmProjetDoc& doc, bool modifie)
{
    QString titre = VersQString(doc.GetTitle());
    if (doc.IsImport())
        titre += " " + VersQString(LoadLangString(IDS_EN_IMPORT));
    titre += " - " + VersQString(LoadLangString(IDS_EDITION));
    if (modifie)
        titre += "*";
    return titre;
}

void CIhmEditFrame::OnUpdateFrameTitle(bool modifie)
{
    // The titles follow the document, and so does its module.
    MajModule();
    const QString titre = TitreCadre(m_Doc, modifie);
    setWindowTitle(titre);
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        fenetre->setWindowTitle(titre);
}

void CIhmEditFrame::Activer(CIhmMainFrame& cadre)
{
    MajModule();
    if (m_Doc.IsImport())
        cadre.SetImportMenus();
    cadre.SetVueActive(&m_Doc, GetViewKind());
    if (m_pVue) {
        std::vector<CIhmMainFrame::SPasZoom> pas;
        for (const CIhmBaseView::SZoomVue& zoom : m_pVue->GetZooms())
            pas.push_back({static_cast<uint16_t>(zoom.cle), zoom.commande});
        uint8_t num = 1;
        uint8_t den = 1;
        m_pVue->GetZoom(num, den);
        QPointer<CIhmBaseView> vue = m_pVue;
        cadre.m_SetZoomVue = [vue](uint16_t zoom) {
            if (vue)
                vue->AppliquerZoom(static_cast<uint8_t>(zoom >> 8), static_cast<uint8_t>(zoom & 0xFF));
        };
        cadre.UpdateMenusForFrame(&pas, static_cast<uint16_t>(num * 256 + den));
    }
    cadre.SetCiblesCommande(m_pVue, m_pVue, this, this);
}

bool CIhmEditFrame::OnCmdMsg(uint32_t, SCmdUI*)
{
    return false;
}

void CIhmEditFrame::closeEvent(QCloseEvent* event)
{
    // The document goes back to edition, then asks to save its changes;
    // closing it closes its frames.
    QPointer<CIhmMainFrame> cadre = qobject_cast<CIhmMainFrame*>(window());
    if (cadre && m_Doc.GetMode() != IIhmProjetDoc::kEdition)
        cadre->SwitchMode(kCmdEdition);
    event->ignore();
    // Closing the document deletes this frame: not from inside its own
    // close event.
    if (cadre)
        QMetaObject::invokeMethod(cadre, [cadre] { CloseCurrentDocument(cadre); }, Qt::QueuedConnection);
}
