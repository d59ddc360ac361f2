#include "docs/ProjetDocApp.h"
#include "docs/NouveauProjet.h"

#include "AtelierApp.h"
#include "Language.h"
#include "Settings.h"
#include "frames/CadreInterface.h"
#include "frames/Menus.h"
#include "frames/PlacementFlottant.h"
#include "views/VueInterface.h"

#include "abi/ProgLoad.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "core/DevQ2.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmTransfertServices.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmQ1Import.h"
#include "graphics/GfxGestObjet.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QAbstractScrollArea>
#include <QDebug>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

enum : uint32_t {
    AFX_IDS_OPENFILE = 61440,
    AFX_IDS_SAVEFILE = 61441,
    AFX_IDP_ASK_TO_SAVE = 61699,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616,
    kCmdEdition = 32811,
    kCmdArretFaceAvant = 32955,
    IDS_FACE_AVANT = 38005,
};
constexpr int kNbRecents = 4;
// The supervision sheet's window when restored: its page (50, 20, 680, 520)
// with the margins, scroll bars and caption.
constexpr int kLargeurSupervision = 760;
constexpr int kHauteurSupervision = 600;

// The main frame once the file commands are installed; forgotten when its
// window goes.
QPointer<QMainWindow> g_pFenetreCadre;
IIhmMainFrame* g_pCadreInstalle = nullptr;

IIhmMainFrame* Cadre()
{
    return g_pFenetreCadre ? g_pCadreInstalle : nullptr;
}

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

uint32_t KindEdition(const IIhmProjetDoc& doc)
{
    if (doc.IsFaceAvant())
        return IIhmMainFrame::kVueFaceAvant;
    return doc.GetLangage() == IIhmProjetDoc::kLangageLd ? IIhmMainFrame::kVueLdEdition : IIhmMainFrame::kVueEdition;
}

// The title of a frame that is not an editor: the front panel of a program
// says so; a remote front panel keeps its document's title.
QString TitreCadre(ECadre kind, const IIhmProjetDoc& doc)
{
    if (kind == ECadre::kFaceAvant && !doc.IsFaceAvant())
        return VersQString(LoadLangString(IDS_FACE_AVANT));
    return VersQString(doc.GetTitle());
}

// The frames of a document keep its title.
// A previous-generation project file: extension "qrn" in any case.
bool FinitParImport(const std::string& path)
{
    const size_t point = path.find_last_of('.');
    if (point == std::string::npos || path.size() - point != 4)
        return false;
    std::string ext = path.substr(point + 1);
    for (char& c : ext)
        c = platform::AsciiLower(c);
    return ext == "qrn";
}

// The language of a project file from its header, read silently: the open
// that follows tells what is wrong with the file. The header is read on a
// worker, so a pipe, a device or a slow disk never holds the window.
int LangageFichier(const std::string& path)
{
    platform::RecordingNotifier muet;
    platform::ScopedNotifier garde(muet);
    return CIhmProjetDoc::ReadLangageFichier(path);
}

void RafraichirTitres(CIhmProjetDoc& document)
{
    CDocTemplate* modele = nullptr;
    CIhmProjetDocApp* doc = TrouverDocument(document, &modele);
    if (!doc || !modele)
        return;
    for (const auto& [kind, fenetre] : modele->GetCadres(*doc)) {
        // An edit frame writes its own title, with the mode and the star.
        if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(fenetre->widget()))
            edition->OnUpdateFrameTitle(doc->Doc().IsModified());
        else
            fenetre->setWindowTitle(TitreCadre(kind, *doc));
    }
}

// The main frame follows the active document's mode.
void ModeChange(CIhmProjetDoc& document, int mode)
{
    CDocTemplate* modele = nullptr;
    CIhmProjetDocApp* doc = TrouverDocument(document, &modele);
    if (Cadre() && Cadre()->GetActiveProjetDoc() == doc)
        Cadre()->OnModeDocument();
    if (doc && modele)
        for (const auto& [kind, fenetre] : modele->GetCadres(*doc))
            if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(fenetre->widget()))
                edition->OnModeChanged(mode);
    // The bars of the new mode may lie under a floating panel, or a panel
    // shown by the run wait for them to be placed.
    if (IIhmMainFrame* principal = Cadre())
        ReplacerFlottants(principal->Fenetre());
}

std::string NomSauvegarde(const CIhmDocument& document)
{
    const auto* projet = dynamic_cast<const CIhmProjetDoc*>(&document);
    CDocTemplate* modele = nullptr;
    const CIhmProjetDocApp* doc = projet ? TrouverDocument(*projet, &modele) : nullptr;
    // The name offered is a path (UTF-8): the title's own name when the
    // document has no file yet.
    std::string nom = document.GetPathName().empty() ? platform::Cp1252ToUtf8(document.GetTitle())
                                                     : document.GetPathName();
    const DemandeFichier& demander = DemandeFichierHook();
    if (!doc || !demander || !demander(nom, AFX_IDS_SAVEFILE, false, modele))
        return {};
    return nom;
}

// The recent-file entries of the menus: "&n path" for each file kept,
// placed after the first entry in every menu that holds it; with none, the
// first entry keeps its own text.
void MettreAJourMenuRecents()
{
    if (!Cadre())
        return;
    const std::vector<std::string> recents = FichiersRecents();
    QAction* premiere = Cadre()->Commande(ID_FILE_MRU_FILE1);
    if (!premiere->property("texteVide").isValid())
        premiere->setProperty("texteVide", premiere->text());
    // With no file kept the first entry, which opens nothing, is greyed.
    premiere->setProperty(kProprieteAucunRecent, recents.empty());
    for (int i = 0; i < kNbRecents; ++i) {
        QAction* action = Cadre()->Commande(ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i));
        if (i > 0)
            for (QObject* objet : premiere->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(objet); menu && !menu->actions().contains(action)) {
                    const QList<QAction*> actions = menu->actions();
                    const qsizetype apres = actions.indexOf(Cadre()->Commande(ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i - 1)));
                    menu->insertAction(apres + 1 < actions.size() ? actions[apres + 1] : nullptr, action);
                }
        if (i < static_cast<int>(recents.size())) {
            action->setText(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(recents[static_cast<size_t>(i)])));
            action->setVisible(true);
        } else if (i == 0) {
            action->setText(premiere->property("texteVide").toString());
        } else {
            action->setVisible(false);
        }
    }
}

void OuvrirRecent(IIhmMainFrame& cadre, int index)
{
    const std::vector<std::string> recents = FichiersRecents();
    if (index >= static_cast<int>(recents.size()))
        return;
    const std::string path = recents[static_cast<size_t>(index)];
    if (!CloseCurrentDocument(&cadre))
        return;
    if (!OuvrirProjet(&cadre, path)) {
        RetirerFichierRecent(path);
        MettreAJourMenuRecents();
    }
}

// The simulators and the module as the main frame's simulation and module
// commands drive them. A simulator answers at once; the module is asked on a
// worker, so that one that does not answer leaves the window painted.
class CCibleChargeur : public ICibleSimu {
public:
    bool Envoyer(int cible, int code) override
    {
        return Echanger(cible, [cible, code] {
            CDllDC46& chargeur = DllEnsemble().chargeur;
            uint32_t out = 0;
            switch (code) {
            case 24:
                return chargeur.RunCibleV2(cible, &out);
            case 25:
                return chargeur.RunCibleV3(cible, &out);
            default:
                return chargeur.RunCible(cible, &out);
            }
        });
    }
    bool Arreter(int cible) override { return Echanger(cible, ArretDiffere(cible)); }
    std::function<bool()> ArretDiffere(int cible) override
    {
        CIhmProjetDoc* doc = ProjetActif();
        return [cible, module = doc ? doc->GetModule() : nullptr] {
            uint32_t out = 0;
            return DllEnsemble().chargeur.StopCibleVerif(cible, &out, module);
        };
    }
    bool LireEtat(int cible, int& etat) override
    {
        CIhmProjetDoc* doc = ProjetActif();
        auto lu = std::make_shared<uint32_t>(0);
        if (!Echanger(cible, [cible, lu, module = doc ? doc->GetModule() : nullptr] {
                uint8_t buffer[64] = {};
                return DllEnsemble().chargeur.GetEtatCible(cible, buffer, lu.get(), module);
            }))
            return false;
        etat = static_cast<int>(*lu);
        return true;
    }
    void EnvoyerVitesse() override { AppSettings().SendSimulationSpeed(); }
    int PreparerModule() override
    {
        if (!ProbeModule() || !IdentifierModule(DllEnsemble().chargeur))
            return 0;
        CIhmProjetDoc* doc = ProjetActif();
        return doc && doc->GetModule() ? 2 : 1;
    }
    void Annoncer(uint32_t texteId, int ms) override
    {
        const auto& splash = IhmTransfertServices().splash;
        if (!splash) {
            IhmHookManquant("IhmTransfertServices.splash");
            return;
        }
        splash(texteId, ms);
    }

private:
    template <class F>
    static bool Echanger(int cible, F echange)
    {
        return cible == PROGLOAD_CIBLE_MODULE ? EchangerEnFond(echange) : echange();
    }
};

CCibleChargeur g_CibleChargeur;

// Every view of the document's frames draws again; the front panel takes
// the module's screen (LCD and icons).
void RedessinerCadres(IIhmProjetDoc& doc, const char* faceAvant = "MajLcd")
{
    CDocTemplate* modele = ModeleDe(doc);
    if (!modele)
        return;
    for (const auto& [kind, fenetre] : modele->GetCadres(doc)) {
        if (kind == ECadre::kFaceAvant && fenetre->widget())
            QMetaObject::invokeMethod(fenetre->widget(), faceAvant);
        for (QWidget* widget : fenetre->findChildren<QWidget*>())
            widget->update();
    }
}

// A refresh of the live values: as above, but the sheets that show live
// values (the FBD sheet, the rung view, the supervision sheet) are left to
// themselves: their objects asked for the parts whose value or colour
// changed to be drawn again as the values were read. Nothing that holds
// such a sheet is asked either, since drawing a window draws what it holds.
void RafraichirCadres(IIhmProjetDoc& doc)
{
    CDocTemplate* modele = ModeleDe(doc);
    if (!modele)
        return;
    for (const auto& [kind, fenetre] : modele->GetCadres(doc)) {
        if (kind == ECadre::kFaceAvant && fenetre->widget())
            QMetaObject::invokeMethod(fenetre->widget(), "MajLcd");
        std::vector<QWidget*> feuilles;
        for (QAbstractScrollArea* zone : fenetre->findChildren<QAbstractScrollArea*>())
            if (auto* vue = dynamic_cast<IIhmVue*>(zone)) {
                const uint32_t vueKind = vue->GetKindVue();
                if (vueKind == GFX_VUE_EDITION || vueKind == GFX_VUE_LD_EDITION || vueKind == GFX_VUE_SUPERVISION)
                    feuilles.push_back(&vue->Zone());
            }
        for (QWidget* widget : fenetre->findChildren<QWidget*>()) {
            const bool feuille = std::any_of(feuilles.begin(), feuilles.end(), [widget](QWidget* vue) {
                return widget == vue || vue->isAncestorOf(widget) || widget->isAncestorOf(vue);
            });
            if (!feuille)
                widget->update();
        }
    }
}

// The front panel of a document goes when its run ends.
void CacherFaceAvant(IIhmProjetDoc& doc)
{
    CDocTemplate* modele = ModeleDe(doc);
    if (!modele || doc.IsFaceAvant())
        return;
    for (const auto& [kind, fenetre] : modele->GetCadres(doc))
        if (kind == ECadre::kFaceAvant)
            fenetre->hide();
}

// A run shows the document's front panel over its editor and puts its
// supervision sheet among its windows (minimised, the first time); the
// editor keeps its size and stays the active window.
void MontrerCadresRun(IIhmProjetDoc& doc)
{
    CDocTemplate* modele = ModeleDe(doc);
    if (!modele || doc.IsFaceAvant())
        return;
    QMdiSubWindow* editeur = nullptr;
    for (const auto& [kind, fenetre] : modele->GetCadres(doc))
        if (kind == ECadre::kEdition)
            editeur = fenetre;
    const bool maximise = editeur && editeur->isMaximized();
    QMdiSubWindow* face = nullptr;
    QMdiSubWindow* supervision = nullptr;
    for (const auto& [kind, fenetre] : modele->GetCadres(doc)) {
        if (kind == ECadre::kSupervision && fenetre->isHidden()) {
            // Restored, it shows its whole page at 100 %.
            fenetre->resize(kLargeurSupervision, kHauteurSupervision);
            fenetre->showMinimized();
            supervision = fenetre;
        } else if (kind == ECadre::kFaceAvant) {
            // The panel (its frame keeps it in front of the sheet the user
            // clicks) opens the first time where it hides the least of what
            // the user must reach, once the bars of the run are in place;
            // later where the user left it, unless it hides a bar there.
            fenetre->show();
            if (IIhmMainFrame* principal = Cadre();
                principal && fenetre->mdiArea() && !fenetre->property("place").toBool()) {
                PlacerQuandPret(principal->Fenetre(), *fenetre);
                fenetre->setProperty("place", true);
            }
            face = fenetre;
        }
    }
    // A window without a maximise button, shown, restores a maximised one.
    if (editeur && editeur->mdiArea()) {
        if (maximise)
            editeur->showMaximized();
        editeur->mdiArea()->setActiveSubWindow(editeur);
    }
    // The panel stands over the editor; the sheet's icon lies under a
    // maximised editor, off its bars, as minimised windows do.
    if (face)
        face->raise();
    if (supervision && !maximise)
        supervision->raise();
}

} // namespace

// ---------------------------------------------------------------------------

CIhmProjetDocApp::~CIhmProjetDocApp()
{
    if (m_pTimerSimu)
        m_pTimerSimu->stop();
    if (m_pTimerFaceAvant)
        m_pTimerFaceAvant->stop();
    m_Doc.GetMonitor().Stop();
    m_Abonnement.Terminer();
    // Whatever ended the document (a close, a failed open, the program's
    // end), the main frame no longer follows it.
    if (Cadre())
        Cadre()->OublierDocument(this);
}

void CIhmProjetDocApp::SurChangement(uint32_t changements)
{
    if (changements & kChgRedessin)
        RedessinerCadres(*this);
    if (Cadre() && Cadre()->GetActiveProjetDoc() == this
        && (changements & (kChgUndo | kChgModule | kChgRemplace | kChgProgramme)))
        Cadre()->MettreAJourCommandes();
}

int CIhmProjetDocApp::EnterSimulation(bool /*show*/, const std::optional<std::array<uint8_t, 7>>& horloge)
{
    const CAppSettings& reglages = AppSettings();
    const auto langue = static_cast<uint8_t>(reglages.m_nLangue3);
    if (!m_Doc.StartSimulation(reglages.m_bSimuEnPause, langue, horloge ? horloge->data() : nullptr))
        return 0;
    DemarrerRafraichissement();
    return 1;
}

int CIhmProjetDocApp::EnterMonitoring()
{
    if (!m_Doc.OnSupervision())
        return 0;
    DemarrerRafraichissement();
    return 1;
}

void CIhmProjetDocApp::DemarrerRafraichissement()
{
    if (!m_pTimerSimu) {
        m_pTimerSimu = std::make_unique<QTimer>();
        m_pTimerSimu->setInterval(100);
        QObject::connect(m_pTimerSimu.get(), &QTimer::timeout, [this] { RafraichirSimulation(); });
    }
    m_pTimerSimu->start();
    MontrerCadresRun(*this);
    RedessinerCadres(*this);
}

void CIhmProjetDocApp::RafraichirSimulation()
{
    if (m_Doc.GetMode() == kEdition)
        return;
    if (m_Doc.RefreshSimu()) {
        RafraichirCadres(*this);
        return;
    }
    // The thread ended on a failed exchange: back to edition.
    m_pTimerSimu->stop();
    if (Cadre() && Cadre()->GetActiveProjetDoc() == this)
        Cadre()->SwitchMode(kCmdEdition);
}

int CIhmProjetDocApp::LeaveSimulation(int cible)
{
    if (m_pTimerSimu)
        m_pTimerSimu->stop();
    const bool fait = m_Doc.StopSimulation(cible);
    RedessinerCadres(*this, "EffaceLcd");
    CacherFaceAvant(*this);
    return fait ? 1 : 0;
}

bool CIhmProjetDocApp::DemarrerFaceAvantDistante()
{
    if (!m_Doc.StartFaceAvantDistante())
        return false;
    if (!m_pTimerFaceAvant) {
        m_pTimerFaceAvant = std::make_unique<QTimer>();
        m_pTimerFaceAvant->setInterval(100);
        QObject::connect(m_pTimerFaceAvant.get(), &QTimer::timeout, [this] {
            if (m_Doc.GetMonitor().IsVivant()) {
                RedessinerCadres(*this);
                return;
            }
            // The link went: the panel stops and closes.
            m_pTimerFaceAvant->stop();
            if (Cadre())
                QMetaObject::invokeMethod(
                    g_pFenetreCadre.data(), [] { if (Cadre()) Cadre()->Executer(kCmdArretFaceAvant); }, Qt::QueuedConnection);
        });
    }
    m_pTimerFaceAvant->start();
    RedessinerCadres(*this);
    return true;
}

void CIhmProjetDocApp::ArreterFaceAvantDistante()
{
    if (m_pTimerFaceAvant)
        m_pTimerFaceAvant->stop();
    m_Doc.StopFaceAvantDistante();
    RedessinerCadres(*this, "EffaceLcd");
}

void CIhmProjetDocApp::AjouterPas()
{
    m_Doc.GetMonitor().AjouterPas();
}

bool CIhmProjetDocApp::CommanderCible(std::function<bool()> commande, int lectureMs, std::function<void(bool, int)> fin)
{
    QObject* retours = m_pRetours.get();
    return m_Doc.GetMonitor().Commander(std::move(commande), static_cast<uint32_t>(std::max(lectureMs, 0)),
        [retours, fin = std::move(fin)](bool reussie, int32_t etat) {
            if (fin)
                QMetaObject::invokeMethod(retours, [fin, reussie, etat] { fin(reussie, etat); }, Qt::QueuedConnection);
        });
}

CIhmProjetDocApp::CIhmProjetDocApp(int langage)
    : m_pRetours(std::make_unique<QObject>())
    , m_pDoc(langage == kLangageLd ? std::make_unique<CIhmLdDoc>() : std::make_unique<CIhmProjetDoc>(langage))
    , m_Doc(*m_pDoc)
    , m_Abonnement(m_Doc.Abonner([this](uint32_t changements) { SurChangement(changements); }))
{
}

bool CIhmProjetDocApp::OnNewDocument()
{
    if (!m_Doc.OnNewDocument())
        return false;
    if (m_Doc.GetTitle().empty())
        if (CDocTemplate* modele = ModeleDe(*this))
            m_Doc.SetTitle(modele->GetDocString(CDocTemplate::docName));
    return true;
}

bool CIhmProjetDocApp::OnOpenDocument(const std::string& path)
{
    return m_Doc.OnOpenDocument(path);
}

void CIhmProjetDocApp::AfficherCadres()
{
    CDocTemplate* modele = ModeleDe(*this);
    if (!modele)
        return;
    for (const auto& [kind, fenetre] : modele->GetCadres(*this)) {
        if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(fenetre->widget()))
            edition->OnUpdateFrameTitle(m_Doc.IsModified());
        else
            fenetre->setWindowTitle(TitreCadre(kind, *this));
        // A front panel opened alone has that frame only.
        if (IsFaceAvant())
            fenetre->setVisible(kind == ECadre::kFaceAvant);
        else if (kind != ECadre::kEdition)
            fenetre->hide();
        else if (IsImport())
            fenetre->showNormal();
        else
            fenetre->showMaximized();
    }
}

bool CIhmProjetDocApp::SaveModified()
{
    // What was entered on the module's panel comes into the program first
    // (the rungs shown again), so that the question knows of it.
    if (m_Doc.IsSaisieFaceAvant())
        ShowLdEditView();
    if (!m_Doc.IsModified())
        return true;
    const std::string nom = m_Doc.GetTitle();
    switch (MessageBoxLangFormat(AFX_IDP_ASK_TO_SAVE, nom, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDYES:
        if (!m_Doc.OnFileSave())
            return false;
        AjouterFichierRecent(m_Doc.GetPathName());
        return true;
    case platform::IDNO:
        return true;
    default:
        return false;
    }
}

std::string CIhmProjetDocApp::GetUndoName() const
{
    const uint32_t id = m_Doc.GetUndoLibelleId();
    return id ? LoadLangString(id) : std::string();
}

// ---------------------------------------------------------------------------

CIhmLdDocTemplate::CIhmLdDocTemplate()
    : CIhmDocTemplate([] { return std::make_unique<CIhmProjetDocApp>(IIhmProjetDoc::kLangageLd); }, IDR_LD)
{
}

EConfiance CIhmLdDocTemplate::MatchDocType(const std::string& path, IIhmProjetDoc** ouvert)
{
    const EConfiance confiance = CDocTemplate::MatchDocType(path, ouvert);
    if (confiance == EConfiance::kDejaOuvert)
        return confiance;
    if (confiance != EConfiance::kNative)
        return FinitParImport(path) ? EConfiance::kNative : EConfiance::kEtrangere;
    return LangageFichier(path) == IIhmProjetDoc::kLangageLd ? EConfiance::kNative
                                                                                 : EConfiance::kEtrangere;
}


CDocTemplate* ModeleDe(const IIhmProjetDoc& doc)
{
    if (CIhmDocManager* manager = GetDocManager())
        for (CDocTemplate* modele : manager->GetTemplates()) {
            const std::vector<IIhmProjetDoc*> docs = modele->GetDocuments();
            if (std::find(docs.begin(), docs.end(), &doc) != docs.end())
                return modele;
        }
    return nullptr;
}

// ---------------------------------------------------------------------------

std::vector<CIhmProjetDocApp*> DocumentsOuverts()
{
    std::vector<CIhmProjetDocApp*> docs;
    if (CIhmDocManager* manager = GetDocManager())
        for (CDocTemplate* modele : manager->GetTemplates())
            for (IIhmProjetDoc* doc : modele->GetDocuments())
                if (auto* projet = dynamic_cast<CIhmProjetDocApp*>(doc))
                    docs.push_back(projet);
    return docs;
}

CIhmProjetDocApp* TrouverDocument(const CIhmProjetDoc& document, CDocTemplate** modele)
{
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        if (&doc->Doc() == &document) {
            if (modele)
                *modele = ModeleDe(*doc);
            return doc;
        }
    return nullptr;
}

DemandeFichier& DemandeFichierHook()
{
    static DemandeFichier hook = [](std::string& fileName, uint32_t titleId, bool open, CDocTemplate* modele) {
        CIhmDocManager* manager = GetDocManager();
        return manager && manager->DoPromptFileName(fileName, titleId, open, modele);
    };
    return hook;
}

std::vector<std::string> FichiersRecents()
{
    std::vector<std::string> recents;
    auto profil = OpenProfile();
    profil->beginGroup("Recent File List");
    for (int i = 1; i <= kNbRecents; ++i) {
        const QString path = profil->value(QString("File%1").arg(i)).toString();
        if (!path.isEmpty())
            recents.push_back(path.toStdString());
    }
    return recents;
}

namespace {

// Set while CloseCurrentDocument runs (its questions run a loop).
bool s_bFermeture = false;

void EcrireRecents(const std::vector<std::string>& recents)
{
    auto profil = OpenProfile();
    profil->beginGroup("Recent File List");
    for (int i = 0; i < kNbRecents; ++i) {
        const QString cle = QString("File%1").arg(i + 1);
        if (i < static_cast<int>(recents.size()))
            profil->setValue(cle, QString::fromStdString(recents[static_cast<size_t>(i)]));
        else
            profil->remove(cle);
    }
}

} // namespace

void AjouterFichierRecent(const std::string& path)
{
    if (path.empty())
        return;
    std::vector<std::string> recents = FichiersRecents();
    std::erase(recents, path);
    recents.insert(recents.begin(), path);
    if (recents.size() > kNbRecents)
        recents.resize(kNbRecents);
    EcrireRecents(recents);
    MettreAJourMenuRecents();
}

void RetirerFichierRecent(const std::string& path)
{
    std::vector<std::string> recents = FichiersRecents();
    std::erase(recents, path);
    EcrireRecents(recents);
    MettreAJourMenuRecents();
}

namespace {

// Closes a document whose question was answered: its frames are hidden
// first, so that none of them becomes the active window while they go.
void FermerSansDemander(IIhmMainFrame* cadre, CIhmProjetDocApp* doc)
{
    if (CDocTemplate* modele = ModeleDe(*doc))
        for (const auto& [kind, fenetre] : modele->GetCadres(*doc))
            fenetre->hide();
    if (cadre && cadre->GetActiveProjetDoc() == doc)
        cadre->SetVueActive(nullptr, 0);
    doc->Doc().OnCloseDocument();
    if (CDocTemplate* modele = ModeleDe(*doc))
        modele->RemoveDocument(doc);
}

// Closes the given documents, back in edition and after the save question
// (unless already asked); false when one stays open.
bool FermerDocuments(IIhmMainFrame* cadre, const std::vector<CIhmProjetDocApp*>& docs, bool demander)
{
    if (docs.empty())
        return true;
    // A close asked from a loop that runs while a command waits (the window
    // closed by its manager, a frame's close queued) or while another close
    // asks its questions is refused: the documents that command or that
    // close works on would go under it.
    if (AttenteEnCours() || s_bFermeture)
        return false;
    const QScopedValueRollback<bool> fermeture(s_bFermeture, true);
    if (cadre) {
        const IIhmProjetDoc* actif = cadre->GetActiveProjetDoc();
        if (actif && actif->GetMode() != IIhmProjetDoc::kEdition
            && std::find(docs.begin(), docs.end(), actif) != docs.end())
            cadre->SwitchMode(kCmdEdition);
    }
    if (demander)
        for (CIhmProjetDocApp* doc : docs)
            if (!doc->SaveModified())
                return false;
    for (CIhmProjetDocApp* doc : docs)
        FermerSansDemander(cadre, doc);
    // The frames left (a project beside a closed import) take the menus.
    if (cadre)
        cadre->OnModeDocument();
    MettreAJourMenuRecents();
    return true;
}

} // namespace

bool CloseCurrentDocument(IIhmMainFrame* cadre, bool demander)
{
    return FermerDocuments(cadre, DocumentsOuverts(), demander);
}

bool CloseDocument(IIhmMainFrame* cadre, IIhmProjetDoc* doc)
{
    const std::vector<CIhmProjetDocApp*> ouverts = DocumentsOuverts();
    const auto it = std::find(ouverts.begin(), ouverts.end(), doc);
    if (it == ouverts.end())
        return true;
    return FermerDocuments(cadre, {*it}, true);
}

CIhmProjetDocApp* OpenFaceAvant(IIhmMainFrame* cadre)
{
    CIhmDocManager* manager = GetDocManager();
    if (!manager || !CloseCurrentDocument(cadre) || !DocumentsOuverts().empty())
        return nullptr;
    for (CDocTemplate* modele : manager->GetTemplates())
        if (auto* faceAvant = dynamic_cast<CIhmDocTemplateFaceAvant*>(modele)) {
            auto* doc = dynamic_cast<CIhmProjetDocApp*>(faceAvant->CreateNewDocument());
            if (doc && cadre) {
                cadre->SetVueActive(doc, IIhmMainFrame::kVueFaceAvant);
                cadre->OnModeDocument();
            }
            return doc;
        }
    return nullptr;
}

IIhmProjetDoc* OuvrirProjet(IIhmMainFrame* cadre, const std::string& path, bool demander)
{
    CIhmDocManager* manager = GetDocManager();
    if (!manager)
        return nullptr;
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        if (!path.empty() && doc->GetPathName() == path)
            return doc;
    if (!CloseCurrentDocument(cadre, demander))
        return nullptr;
    IIhmProjetDoc* doc = path.empty() ? manager->OnFileNew() : manager->OpenDocumentFile(path);
    if (!doc)
        return nullptr;
    if (!path.empty())
        AjouterFichierRecent(doc->GetPathName().empty() ? path : doc->GetPathName());
    if (cadre) {
        cadre->SetVueActive(doc, KindEdition(*doc));
        cadre->OnModeDocument();
    }
    MettreAJourMenuRecents();
    return doc;
}

bool ImprimerProjet(IIhmMainFrame* cadre, const std::string& path)
{
    IIhmProjetDoc* doc = OuvrirProjet(cadre, path, false);
    if (!doc)
        return false;
    // The editing view prints the job on the application's printer.
    bool imprime = false;
    const uint32_t kind = KindEdition(*doc);
    if (CDocTemplate* modele = ModeleDe(*doc))
        for (const auto& [cadreDoc, fenetre] : modele->GetCadres(*doc))
            for (QWidget* enfant : fenetre->findChildren<QWidget*>())
                if (auto* vue = dynamic_cast<IIhmVue*>(enfant); vue && !imprime && vue->GetKindVue() == kind)
                    imprime = vue->OnFilePrintDirect();
    CloseCurrentDocument(cadre, false);
    return imprime;
}

CIhmMainFrame* CadreProgramme()
{
    IIhmMainFrame* cadre = Cadre();
    return cadre ? &CadreConcret(*cadre) : nullptr;
}

IIhmMainFrame* CadrePrincipal()
{
    return Cadre();
}

CIhmProjetDoc* ProjetActif()
{
    if (!Cadre())
        return nullptr;
    auto* doc = dynamic_cast<CIhmProjetDocApp*>(Cadre()->GetActiveProjetDoc());
    return doc ? &doc->Doc() : nullptr;
}

std::vector<InstallCommandes>& CommandesCadreHooks()
{
    static std::vector<InstallCommandes> hooks;
    return hooks;
}

void InstallerCommandesFichier(IIhmMainFrame& cadre)
{
    g_pFenetreCadre = &cadre.Fenetre();
    g_pCadreInstalle = &cadre;
    IIhmMainFrame* pCadre = &cadre;
    cadre.SetCible(&g_CibleChargeur);
    // New: the module choice wizard, after the open project was closed.
    cadre.SetCommande(ID_FILE_NEW, [pCadre] {
        if (!CloseCurrentDocument(pCadre))
            return;
        NouveauProjet(pCadre);
        MettreAJourMenuRecents();
    });
    cadre.SetCommande(ID_FILE_OPEN, [pCadre] {
        if (!CloseCurrentDocument(pCadre))
            return;
        std::string path;
        const DemandeFichier& demander = DemandeFichierHook();
        if (demander && demander(path, AFX_IDS_OPENFILE, true, nullptr))
            OuvrirProjet(pCadre, path);
    });
    cadre.SetCommande(ID_FILE_CLOSE, [pCadre] { CloseCurrentDocument(pCadre); });
    InstallerCommandesProjet(cadre);
    for (const InstallCommandes& installer : CommandesCadreHooks())
        installer(CadreConcret(cadre));
    const auto sauver = [pCadre](bool sous) {
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(pCadre->GetActiveProjetDoc());
        if (!doc)
            return;
        // The frames take the file's name, known only once the save is done.
        if (sous ? doc->Doc().OnFileSaveAs() : doc->Doc().OnFileSave()) {
            RafraichirTitres(doc->Doc());
            AjouterFichierRecent(doc->GetPathName());
        }
        MettreAJourMenuRecents();
    };
    cadre.SetCommande(ID_FILE_SAVE, [sauver] { sauver(false); });
    cadre.SetCommande(ID_FILE_SAVE_AS, [sauver] { sauver(true); });
    for (int i = 0; i < kNbRecents; ++i)
        cadre.SetCommande(ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i), [pCadre, i] { OuvrirRecent(*pCadre, i); });
    // Closing the program closes the documents first; Cancel keeps it open.
    cadre.m_Fermeture = [pCadre] { return CloseCurrentDocument(pCadre); };
    // The floating panels stay inside their zones when the window shrinks.
    SuivreFlottants(cadre.Fenetre());
    // Dropped files: the frame has already asked to save the changes.
    cadre.m_OuvrirDocument = [pCadre](const std::string& path) { OuvrirProjet(pCadre, path, false); };
    MettreAJourMenuRecents();
}

void InstallerHooksDocuments(SAppHooks& hooks)
{
    SModelesHooks& modeles = ModelesHooks();
    modeles.creerDocument = [] { return std::make_unique<CIhmProjetDocApp>(IIhmProjetDoc::kLangageFbd); };
    modeles.lireLangage = &LangageFichier;
    modeles.creerModeleLd = [] { return std::make_unique<CIhmLdDocTemplate>(); };
    // The frames whose views are not installed yet are empty windows bearing
    // the document's title.
    for (ECadre kind : {ECadre::kFaceAvant, ECadre::kSupervision, ECadre::kEdition})
        if (!modeles.cadres[kind])
            modeles.cadres[kind] = [](IIhmProjetDoc&) { return new QWidget; };

    SIhmDocServices& services = IhmDocServices();
    services.askSavePath = &NomSauvegarde;
    services.refreshTitles = &RafraichirTitres;
    services.modeChanged = &ModeChange;
    services.importFile = &IhmImporterQ1;

    auto creerCadre = std::move(hooks.creerCadre);
    hooks.creerCadre = [creerCadre]() -> std::unique_ptr<QMainWindow> {
        std::unique_ptr<QMainWindow> fenetre = creerCadre ? creerCadre() : nullptr;
        if (auto* cadre = dynamic_cast<IIhmMainFrame*>(fenetre.get()))
            InstallerCommandesFichier(*cadre);
        return fenetre;
    };
    hooks.bienvenue = [] {
        if (!Cadre())
            return;
        if (const Bienvenue& bienvenue = BienvenueHook())
            bienvenue(CadreConcret(*Cadre()));
        else
            qCritical("Quarn2: the welcome dialog is not installed");
    };
    hooks.traiterCommande = [](const SCommandLine& ligne) {
        if (ligne.action == SCommandLine::kImprimer)
            return ImprimerProjet(Cadre(), ligne.fichier);
        // A file that cannot be read has been told; the program still starts.
        if (ligne.action == SCommandLine::kOuvrir)
            OuvrirProjet(Cadre(), ligne.fichier);
        return true;
    };
}
