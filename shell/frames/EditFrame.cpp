#include "frames/EditFrame.h"

#include "bars/BarFct.h"
#include "bars/BarStatus.h"
#include "bars/FctPalette.h"

#include "frames/Menus.h"
#include "frames/PlacementFlottant.h"
#include "views/BaseView.h"

#include "Language.h"
#include "ProjetDocInterface.h"
#include "docs/ProjetDocApp.h"

#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "documents/IhmTransfertServices.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include "bars/Q2Button.h"
#include <QSettings>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr uint32_t kCmdEdition = 32811;
constexpr uint32_t kCmdBarreFonctions = 32790;
constexpr uint32_t IDS_BARRE_FONCTIONS = 36010;
constexpr const char* kEtatSimu = "DockState_EditFrame_Simu";
constexpr const char* kEtatSimuMagneto = "DockState_EditFrame_Simu/Magneto";
// The recorder's form (reduced or whole) that goes with that place.
constexpr const char* kEtatSimuMagnetoReduit = "DockState_EditFrame_Simu/MagnetoReduit";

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
    auto* barre = new CIhmQ2BarFct(VersQString(LoadLangString(IDS_BARRE_FONCTIONS)),
        [this](uint32_t id, QWidget* bouton) { OuvrirPalette(id, bouton); }, this);
    // The pointer coming on a family's button with no mouse button down
    // opens its palette as a click does (in edition only, as a click).
    barre->SetSurvol([this](uint32_t id, QWidget* bouton) { OuvrirPalette(id, bouton); });
    m_pBarreFonctions = barre;
    m_pBarreFonctions->setObjectName(QString::number(ID_BARRE_FONCTIONS));
    // Its row stands over the status bar's, which spans the frame's bottom
    // (the bottom area's first row is the lowest).
    if (m_pBarreModule)
        addToolBarBreak(Qt::BottomToolBarArea);
    addToolBar(Qt::BottomToolBarArea, m_pBarreFonctions);
    return true;
}

void CIhmEditFrame::CreateModuleBar()
{
    CreerBarreStatus({});
}

void CIhmEditFrame::CreerBarreStatus(CIhmQ2BarStatus::FnJauge jauge)
{
    if (m_Doc.IsImport())
        return;
    if (m_pBarreModule) {
        removeToolBar(m_pBarreModule);
        delete m_pBarreModule.data();
    }
    // Its buttons run the program's commands, routed to the active frame's
    // view (the frame is not in the main window yet).
    auto commande = [](uint32_t id) -> QAction* {
        IIhmMainFrame* principal = CadrePrincipal();
        return principal ? principal->Commande(id) : nullptr;
    };
    auto* barre = new CIhmQ2BarStatus(QString(), commande, std::move(jauge), this);
    m_pBarreModule = barre;
    m_pBarreModule->setObjectName(QString::number(ID_BARRE_MODULE));
    m_pBarreModule->setMovable(false);
    if (!barre->IsAvecJauge())
        barre->HideAffichageButtons();
    // The status bar takes the lowest row of its own, under the bars that
    // were there.
    QToolBar* premier = nullptr;
    for (QToolBar* autre : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (autre != barre && toolBarArea(autre) == Qt::BottomToolBarArea) {
            premier = autre;
            break;
        }
    if (premier) {
        insertToolBar(premier, m_pBarreModule);
        insertToolBarBreak(premier);
    } else
        addToolBar(Qt::BottomToolBarArea, m_pBarreModule);
    MajModule();
}

CIhmQ2BarStatus* CIhmEditFrame::GetBarreStatus() const
{
    return qobject_cast<CIhmQ2BarStatus*>(m_pBarreModule.data());
}

void CIhmEditFrame::MajModule()
{
    // The module's reference, then those of its extensions in positions 2
    // and 3 (empty where there is none).
    std::string references[3];
    if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc))
        if (CDevQ2* q2 = projet->Doc().GetModule()) {
            references[0] = q2->GetNom();
            for (uint32_t position : {2u, 3u})
                if (const CDevExtension* extension = q2->GetExtension(position))
                    references[position - 1] = extension->GetNom();
        }
    ShowModuleReferences(references[0], references[1], references[2]);
}

void CIhmEditFrame::ShowModuleReferences(const std::string& module, const std::string& extension1,
    const std::string& extension2)
{
    CIhmQ2BarStatus* barre = GetBarreStatus();
    if (!barre)
        return;
    barre->SetTexte(CIhmQ2BarStatus::ID_MODULE, VersQString(module));
    barre->SetTexte(CIhmQ2BarStatus::ID_EXTENSION1, VersQString(extension1));
    barre->SetTexte(CIhmQ2BarStatus::ID_EXTENSION2, VersQString(extension2));
    barre->RecalcLayout();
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
    // The recorder's show/hide button serves the simulation only.
    if (CIhmQ2BarStatus* barre = GetBarreStatus()) {
        barre->HideAffichageButtons();
        barre->ShowItem(CIhmQ2BarStatus::ID_MAGNETO, mode == IIhmProjetDoc::kSimulation);
    }
    // Blocks are placed in edition only: in the other modes the function
    // bar stays, its families greyed.
    if (m_pBarreFonctions)
        m_pBarreFonctions->setEnabled(mode == IIhmProjetDoc::kEdition);
    // The bars keep one layout for simulation and monitoring, taken up
    // again at the next of them.
    {
        auto profil = OpenProfile();
        if (mode == IIhmProjetDoc::kEdition)
            profil->setValue(kEtatSimu, saveState());
        else if (profil->contains(kEtatSimu))
            restoreState(profil->value(kEtatSimu).toByteArray());
    }
    PlacerMagneto(mode);
}

void CIhmEditFrame::PlacerMagneto(int mode)
{
    QDockWidget* magneto = window() ? window()->findChild<QDockWidget*>(QString::number(ID_BARRE_MAGNETO)) : nullptr;
    if (!magneto || m_Doc.IsImport())
        return;
    auto profil = OpenProfile();
    // The bar's place goes with its form: a place kept for the reduced
    // recorder would put the whole one partly off the screen.
    auto* forme = dynamic_cast<IPanneauReductible*>(magneto->widget());
    if (mode != IIhmProjetDoc::kSimulation) {
        // Only a place the bar had in a simulation is worth keeping: the
        // recorder shows in simulation only, and a monitoring session never
        // placed it.
        if (m_bSimulation) {
            profil->setValue(kEtatSimuMagneto, magneto->saveGeometry());
            if (forme)
                profil->setValue(kEtatSimuMagnetoReduit, forme->IsReduit());
        }
        m_bSimulation = false;
        return;
    }
    // A run opens the recorder centred on the main window, or where the
    // last simulation left it; either place is kept until the user moves it
    // or the main window changes size.
    const bool remis = profil->contains(kEtatSimuMagneto) && [&] {
        if (forme && profil->contains(kEtatSimuMagnetoReduit))
            forme->Reduire(profil->value(kEtatSimuMagnetoReduit).toBool());
        return magneto->restoreGeometry(profil->value(kEtatSimuMagneto).toByteArray());
    }();
    if (remis)
        GarderPlace(*magneto);
    else
        Centrer(*magneto, *window());
    m_bSimulation = true;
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

void CIhmEditFrame::Activer(IIhmMainFrame& cadre)
{
    MajModule();
    if (m_Doc.IsImport())
        cadre.SetImportMenus();
    cadre.SetVueActive(&m_Doc, GetViewKind());
    if (m_pVue) {
        std::vector<IIhmMainFrame::SPasZoom> pas;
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
    // The frame's own commands join the main frame's table.
    for (uint32_t id : {uint32_t(CIhmQ2BarFct::ID_ENTREES), uint32_t(CIhmQ2BarFct::ID_SORTIES),
             uint32_t(CIhmQ2BarFct::ID_LOGIQUE), uint32_t(CIhmQ2BarFct::ID_SFC), uint32_t(CIhmQ2BarFct::ID_FBD),
             kCmdBarreFonctions})
        cadre.Commande(id);
    cadre.SetCiblesCommande(m_pVue, m_pVue, this, this);
}

CIhmQ2FctWnd* CIhmEditFrame::GetPalette() const
{
    return m_pPalette;
}

void CIhmEditFrame::OuvrirPalette(uint32_t id, QWidget* bouton)
{
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&m_Doc);
    // Blocks are placed in edition only (the bar is greyed in the other
    // modes, and so are its families' commands).
    if (!projet || m_Doc.GetMode() != IIhmProjetDoc::kEdition)
        return;
    const uint32_t famille = CIhmQ2BarFct::FamilleDe(id);
    if (!m_pPalette)
        m_pPalette = new CIhmQ2FctWnd(this);
    m_pPalette->hide();
    m_pPalette->Fill(ListeFonctionsFamille(projet->Doc(), famille ? famille : id));
    // Under the button, or under the bar's left end.
    QWidget* ancre = bouton ? bouton : m_pBarreFonctions.data();
    QPoint position = ancre ? ancre->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0));
    if (ancre) {
        // The bar lies along the bottom: the palette opens above it when
        // there is no room below.
        const int dessous = position.y() + ancre->height();
        const QRect ecran = ancre->screen() ? ancre->screen()->availableGeometry() : QRect();
        position.setY(ecran.isValid() && dessous + m_pPalette->height() > ecran.bottom()
                ? position.y() - m_pPalette->height()
                : dessous);
    }
    m_pPalette->move(position);
    m_pPalette->show();
    m_pPalette->raise();
}

bool CIhmEditFrame::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    auto* barre = qobject_cast<CIhmQ2BarFct*>(m_pBarreFonctions.data());
    if (CIhmQ2BarFct::FamilleDe(id)) {
        if (!barre)
            return false;
        if (ui)
            ui->Enable(m_Doc.GetMode() == IIhmProjetDoc::kEdition);
        else
            OuvrirPalette(id, barre->GetBouton(id));
        return true;
    }
    if (id == kCmdBarreFonctions) {
        if (!barre)
            return false;
        if (ui)
            ui->SetCheck(barre->isVisible());
        else
            barre->setVisible(!barre->isVisible());
        return true;
    }
    return false;
}

namespace {

// A close queued from a frame's close box runs in the window's queue, which
// the loop of a command's wait also runs: it waits for the command (the
// close would be refused under it), checking again every few milliseconds.
constexpr int kPasFermetureMs = 50;

// The frame goes with its document: while it is there, so is the document.
void FermerQuandLibre(const QPointer<QMainWindow>& fenetre, IIhmMainFrame* cadre,
                      const QPointer<QMainWindow>& enfant, IIhmProjetDoc* doc)
{
    if (!fenetre || !enfant)
        return;
    if (AttenteEnCours()) {
        QTimer::singleShot(kPasFermetureMs, fenetre,
                           [fenetre, cadre, enfant, doc] { FermerQuandLibre(fenetre, cadre, enfant, doc); });
        return;
    }
    // Only this frame's document: an import closed leaves the project open,
    // and the other way round.
    CloseDocument(cadre, doc);
}

} // namespace

void CIhmEditFrame::closeEvent(QCloseEvent* event)
{
    // The document goes back to edition, then asks to save its changes;
    // closing it closes its frames (and none of the other documents').
    IIhmMainFrame* cadre = CadreDe(this);
    if (cadre && m_Doc.GetMode() != IIhmProjetDoc::kEdition)
        cadre->SwitchMode(kCmdEdition);
    event->ignore();
    // Closing the document deletes this frame: not from inside its own
    // close event.
    if (cadre) {
        QPointer<QMainWindow> fenetre = &cadre->Fenetre();
        QPointer<QMainWindow> enfant = this;
        IIhmProjetDoc* doc = &m_Doc;
        QMetaObject::invokeMethod(
            fenetre, [fenetre, cadre, enfant, doc] { FermerQuandLibre(fenetre, cadre, enfant, doc); },
            Qt::QueuedConnection);
    }
}
