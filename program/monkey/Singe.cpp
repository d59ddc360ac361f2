#include "Singe.h"

#include "Pas.h"
#include "Chien.h"

#include "LatenceBoucle.h"
#include "ProgrammeTestSupport.h"
#include "ModuleBranche.h"

#include "editviews/IhmEditView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdParamView.h"
#include "editviews/IhmLdTextesView.h"
#include "editviews/IhmSupervisionView.h"

#include "AtelierApp.h"
#include "QtNotifier.h"
#include "bars/FctPalette.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlList.h"
#include "core/BaseAbonne.h"
#include "core/DevQ2.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmProjetDoc.h"
#include "fakemodule/FakeModulePty.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxIcone.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTimer>
#include <QWizard>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <typeinfo>

namespace fs = std::filesystem;

SConfigJeu& ConfigJeu()
{
    static SConfigJeu config;
    return config;
}

namespace {

constexpr uint32_t kNouveau = 57600;
constexpr uint32_t kOuvrir = 57601;
constexpr uint32_t kFermer = 57602;
constexpr uint32_t kEnregistrer = 57603;
constexpr uint32_t kEnregistrerSous = 57604;
constexpr uint32_t kAnnuler = 57643;
constexpr uint32_t kEffacer = 57632;
constexpr uint32_t kChoixModule = 32920;
constexpr uint32_t kQuitter = 57665;
// The commands that need a project document: they stay disabled without one.
constexpr uint32_t kCommandesDocument[] = {kFermer, kEnregistrer, kEnregistrerSous, kAnnuler, 57607, 57609, 57606,
    32898, 32811, 32812, 32813};
// The commands a step never runs: leaving the program ends the run.
constexpr uint32_t kCommandesExclues[] = {kQuitter};
// The commands that talk to the module (monitoring, probe, transfer, clock, firmware,
// diagnostic, RUN and STOP, compare, erase).
constexpr uint32_t kCommandesModule[] = {32813, 32837, 32842, 32843, 32921, 32922, 32926, 32927, 32928, 32954,
    32955, 33064};
// The function bar's families, each opening the palette of its types.
constexpr uint32_t kFamilles[] = {32961, 32962, 32963, 32964, 32965};
// The element bars of a ladder frame.
constexpr uint32_t kBarresLd[] = {CIhmLdEditFrame::ID_BARRE_ENTREES, CIhmLdEditFrame::ID_BARRE_BOBINES,
    CIhmLdEditFrame::ID_BARRE_SORTIES, CIhmLdEditFrame::ID_BARRE_TOUCHES, CIhmLdEditFrame::ID_BARRE_ANALOGIQUES,
    CIhmLdEditFrame::ID_BARRE_BLOCS};
constexpr uint32_t kVuesLd[] = {CIhmLdEditFrame::kVueLadder, CIhmLdEditFrame::kVueQuarn,
    CIhmLdEditFrame::kVueParametres, CIhmLdEditFrame::kVueTextes};
// Dialogs answered per step at most; a step that opens more leaves the
// next ones to the end-to-end support's watch, which fails the run.
constexpr int kReponsesParPas = 24;
// The welcome dialog's button that reads the program from the module.
constexpr uint32_t kBoutonLireModule = 8343;
// How often the event loop's heartbeat is due.
constexpr auto kPouls = std::chrono::milliseconds(10);
// Gestures at most in a dialog answered with the mouse and the keys.
constexpr int kGestesParDialogue = 6;

template <class T, size_t N>
bool Parmi(T v, const T (&liste)[N])
{
    return std::find(std::begin(liste), std::end(liste), v) != std::end(liste);
}

// The message boxes of the run: each gets one of its own buttons, the
// default one most often, drawn from the step's random answers.
class CMessagesSinge : public platform::Notifier {
public:
    std::mt19937* hasard = nullptr;
    std::vector<std::string> textes;
    int Show(const std::string& text, unsigned style, unsigned) override
    {
        using namespace platform;
        textes.push_back(text);
        const int defaut = DefaultAnswer(style);
        if (std::getenv("MONKEY_VERBOSE"))
            std::cerr << "monkey:   message \"" << text << "\"" << std::endl;
        // A step that keeps asking (a retry loop) ends on the default answers.
        if (!hasard || ++m_nDansLePas > 20)
            return defaut;
        static const std::vector<int> boutons[6] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
            {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
        const unsigned type = style & MB_TYPEMASK;
        if (type >= 6 || std::uniform_int_distribution<int>(0, 9)(*hasard) < 6)
            return defaut;
        const std::vector<int>& choix = boutons[type];
        return choix[std::uniform_int_distribution<size_t>(0, choix.size() - 1)(*hasard)];
    }
    void NouveauPas(std::mt19937* h)
    {
        hasard = h;
        m_nDansLePas = 0;
    }

private:
    int m_nDansLePas = 0;
};

int Tirer(std::mt19937& h, int min, int max)
{
    return std::uniform_int_distribution<int>(min, max)(h);
}

// What a user types into a field at random.
QString TexteAuHasard(std::mt19937& h)
{
    static const char* const textes[] = {"", "0", "1", "-1", "7", "42", "255", "32767", "65535", "99999999", "3.5",
        "abc", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "  ", "%s%n", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"};
    return QString::fromUtf8(textes[Tirer(h, 0, static_cast<int>(std::size(textes)) - 1)]);
}

// Types a text key by key, as a keyboard would. The test library maps only
// ASCII characters to keys; any other character goes as a key event that
// carries the character (as a keyboard layout with that key sends it).
void Taper(QWidget* cible, const QString& texte)
{
    for (const QChar c : texte) {
        if (c.unicode() < 0x80)
            QTest::keyClick(cible, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, cible, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class Singe : public ProgrammeTest {
protected:
    void SetUp() override
    {
        ProgrammeTest::SetUp();
        m_pRoute = std::make_unique<CNotifierThreadIhm>(m_Messages);
        m_pNotifier = std::make_unique<platform::ScopedNotifier>(*m_pRoute);
        m_Fichiers = Folder() / "singe";
        fs::create_directories(m_Fichiers);
        // The heartbeat: the event loop's latency, measured while a step
        // runs.
        m_pPouls = std::make_unique<CLatenceBoucle>(static_cast<int>(kPouls.count()));
        if (const char* borne = std::getenv("MONKEY_WATCHDOG_MS"))
            m_pChien = std::make_unique<CChienDeGarde>(std::chrono::milliseconds(std::max(20, std::atoi(borne))));
    }
    void TearDown() override
    {
        m_pChien.reset();
        m_pPouls.reset();
        m_Messages.NouveauPas(nullptr);
        ForgetDialogAnswers();
        ProgrammeTest::TearDown();
        m_pNotifier.reset();
        m_pRoute.reset();
    }

public:
    void Jouer();

private:
    // --- the state the steps act on
    CIhmEditFrame* CadreActif() const;
    CIhmProjetDoc* DocDe(CIhmEditFrame* cadre) const;
    // The widget of the view shown in the active frame that takes the mouse
    // and the keys; null without a frame.
    QWidget* CibleSouris() const;
    // The menu bar's commands (submenus walked), each once.
    std::vector<uint32_t> CommandesMenus();
    // The buttons of the active frame's own bars.
    std::vector<QAction*> BoutonsCadre() const;

    // The fake module on the link, as a user plugs in the module of the
    // active project: its identification follows the project's module and
    // language when they change; its memory stays from step to step.
    void BrancherModule();

    // --- making and playing steps
    SPas Generer(std::mt19937& h);
    void Executer(const SPas& pas);
    void PreparerReponses(uint32_t graine);

    void PasCommande(const SPas& pas);
    void PasBouton(const SPas& pas);
    void PasBlocFbd(const SPas& pas);
    void PasLienFbd(const SPas& pas);
    void PasElementLd(const SPas& pas);
    void PasVueLd(const SPas& pas);
    void PasCellulesLd(const SPas& pas);
    // The context menu that a right click opens: one of its items chosen
    // (or none, the menu closed), as a user does.
    void ArmerMenuContextuel(uint32_t graine);
    void PasTouche(const SPas& pas);
    void PasSouris(const SPas& pas);
    void PasEnregistrer(const SPas& pas);
    void PasFichierAbime(const SPas& pas);
    // A menu of the menu bar opened with the mouse, one of its items (or of
    // a submenu's) clicked.
    void PasMenu(const SPas& pas);
    // Leaving the program: File > Quitter clicked, or chosen with the keys,
    // or the main window's close box.
    void PasQuitter(const SPas& pas);
    // The welcome dialog at start-up, answered with the mouse or the keys
    // (step 0 of a run): queued before the program starts.
    SPas GenererBienvenue(std::mt19937& h);
    void ArmerBienvenue(const SPas& pas);
    // Clicks a menu bar's title with the mouse: its menu, open; null when
    // it did not open.
    QMenu* OuvrirMenu(QAction* titre);
    // Closes the menus left open.
    static void FermerMenus();

    // The event loop's latency: a heartbeat timer, and the longest time a
    // beat waited during the step that runs.
    void DebutMesure();
    void FinMesure(const SPas& pas);

    // Answers the dialog at random, and closes it if the answer left it open.
    void RepondreAuHasard(QDialog& dialogue);
    void Repondre(QDialog& dialogue);
    // Answers the dialog as a hand does: clicks on its buttons and lists,
    // typing in its fields, its keys; its close box if it stays open.
    void RepondreAuxGestes(QDialog& dialogue);
    void RepondreFichier(QFileDialog& dialogue, std::mt19937& h);
    static void ChoisirFichier(QFileDialog& dialogue, const fs::path& chemin);
    // File > Save As or File > Open with that file; the other dialogs that
    // open meanwhile answered at random.
    bool CommandeFichier(uint32_t commande, const fs::path& chemin);

    // What the active document holds, as sorted lines: its module and
    // language, every block with its parameters, comment and connected
    // inputs, the link count, and what each of its views draws (object
    // ids left out: a document read back gets new ones).
    std::vector<std::string> Empreinte();

    // --- what must hold after every step; the failure, if any.
    std::optional<std::string> Verifier();
    void Echec(const std::string& genre, const std::string& detail = {});

    CMessagesSinge m_Messages;
    std::unique_ptr<CNotifierThreadIhm> m_pRoute;
    std::unique_ptr<platform::ScopedNotifier> m_pNotifier;
    fs::path m_Fichiers;
    std::mt19937 m_Hasard;
    // The files a step saved, reopened by later steps.
    std::vector<fs::path> m_Sauves;
    std::string m_strEchec;
    int m_nPas = 0;
    std::unique_ptr<testsupport::FakeModulePty> m_pModule;
    // The module, extensions and language the fake module answers as.
    std::string m_strBranche;

    std::unique_ptr<CLatenceBoucle> m_pPouls;
    std::unique_ptr<CChienDeGarde> m_pChien;
    std::chrono::milliseconds m_EcartPas{0};
    std::chrono::milliseconds m_EcartMax{0};
    std::string m_strEcartMax;
    // The step asked to leave the program; the main window closed (Quitter
    // went through): the run ends there.
    bool m_bQuitterTente = false;
    bool m_bQuitte = false;
};

// ---------------------------------------------------------------------------
// State

CIhmEditFrame* Singe::CadreActif() const
{
    if (!Frame())
        return nullptr;
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    return fenetre ? qobject_cast<CIhmEditFrame*>(fenetre->widget()) : nullptr;
}

CIhmProjetDoc* Singe::DocDe(CIhmEditFrame* cadre) const
{
    if (!cadre)
        return nullptr;
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(&cadre->GetDocument());
    return projet ? &projet->Doc() : nullptr;
}

QWidget* Singe::CibleSouris() const
{
    CIhmEditFrame* cadre = CadreActif();
    QWidget* centre = cadre ? cadre->centralWidget() : nullptr;
    if (!centre)
        return nullptr;
    if (auto* zone = qobject_cast<QAbstractScrollArea*>(centre))
        return zone->viewport();
    for (auto* zone : centre->findChildren<QAbstractScrollArea*>())
        if (zone->isVisible())
            return zone->viewport();
    return centre;
}

std::vector<uint32_t> Singe::CommandesMenus()
{
    std::vector<uint32_t> ids;
    std::set<uint32_t> vus;
    std::vector<QAction*> pile;
    for (QAction* action : Frame()->menuBar()->actions())
        pile.push_back(action);
    while (!pile.empty()) {
        QAction* action = pile.back();
        pile.pop_back();
        if (QMenu* menu = action->menu()) {
            // A popup fills itself when it opens, as it does for a user.
            emit menu->aboutToShow();
            for (QAction* a : menu->actions())
                pile.push_back(a);
            continue;
        }
        bool ok = false;
        const uint32_t id = action->data().toUInt(&ok);
        if (ok && id != 0 && !action->isSeparator() && vus.insert(id).second && !Parmi(id, kCommandesExclues))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<QAction*> Singe::BoutonsCadre() const
{
    std::vector<QAction*> boutons;
    CIhmEditFrame* cadre = CadreActif();
    if (!cadre)
        return boutons;
    for (QToolBar* barre : cadre->findChildren<QToolBar*>()) {
        if (!barre->isVisible())
            continue;
        for (QAction* action : barre->actions())
            if (!action->isSeparator() && action->isVisible() && !action->menu())
                boutons.push_back(action);
    }
    return boutons;
}

// ---------------------------------------------------------------------------
// Steps

SPas Singe::Generer(std::mt19937& h)
{
    SPas pas;
    pas.graine = static_cast<uint32_t>(h());
    CIhmEditFrame* cadre = CadreActif();
    CIhmProjetDoc* doc = DocDe(cadre);
    const bool edition = doc && doc->GetMode() == IIhmProjetDoc::kEdition;
    auto* cadreLd = qobject_cast<CIhmLdEditFrame*>(cadre);
    auto* vueFbd = cadre ? qobject_cast<CIhmEditView*>(cadre->GetVue()) : nullptr;

    const int tirage = Tirer(h, 0, 99);
    // Leaving the program ends the run unless a save question is cancelled:
    // one step in a thousand.
    if (tirage == 99 && Tirer(h, 0, 9) == 0) {
        pas.type = "quitter";
        pas.args = {Tirer(h, 0, 2)};
        return pas;
    }
    // Half the menu commands are chosen with the mouse in the menus.
    if ((!doc || tirage < 40) && Tirer(h, 0, 1) == 0) {
        pas.type = "menu";
        pas.args = {Tirer(h, 0, 1000), Tirer(h, 0, 1000), Tirer(h, 0, 1000)};
        return pas;
    }
    if (!doc || tirage < 40) {
        Frame()->MettreAJourCommandes();
        std::vector<uint32_t> actives;
        const std::vector<uint32_t> toutes = CommandesMenus();
        for (uint32_t id : toutes)
            if (Frame()->Commande(id)->isEnabled())
                actives.push_back(id);
        // Now and then a command the menus show disabled: it must refuse.
        const std::vector<uint32_t>& parmi = actives.empty() || Tirer(h, 0, 19) == 0 ? toutes : actives;
        pas.type = "cmd";
        pas.args = {parmi.empty() ? kNouveau : parmi[Tirer(h, 0, static_cast<int>(parmi.size()) - 1)]};
        // Without a module, talking to one waits for the link's time-outs
        // (seconds): those commands are left out.
        if (Parmi(static_cast<uint32_t>(pas.args[0]), kCommandesModule) && ConfigJeu().sansModule)
            pas.args = {kNouveau};
        return pas;
    }
    if (tirage < 46) {
        // Undo, and the module change, are where the windows meet the
        // program being replaced: drawn more often than their menu share.
        pas.type = "cmd";
        pas.args = {Tirer(h, 0, 3) == 0 ? kChoixModule : kAnnuler};
        return pas;
    }
    if (tirage < 50) {
        pas.type = "bouton";
        pas.args = {Tirer(h, 0, 1000)};
        return pas;
    }
    if (tirage < 58 && edition && vueFbd && !cadreLd) {
        pas.type = "bloc";
        pas.args = {Tirer(h, 0, static_cast<int>(std::size(kFamilles)) - 1), Tirer(h, 0, 1000), Tirer(h, 0, 900),
            Tirer(h, 0, 700)};
        return pas;
    }
    if (tirage < 64 && edition && vueFbd && !cadreLd) {
        pas.type = "lien";
        pas.args = {Tirer(h, 0, 1000), Tirer(h, 0, 1000), Tirer(h, 0, 3), Tirer(h, 0, 3)};
        return pas;
    }
    if (tirage < 72 && edition && cadreLd) {
        pas.type = "element";
        pas.args = {Tirer(h, 0, static_cast<int>(std::size(kBarresLd)) - 1), Tirer(h, 0, 1000), Tirer(h, 0, 5),
            Tirer(h, 0, 12)};
        return pas;
    }
    if (tirage < 74 && edition && cadreLd) {
        pas.type = "cellules";
        pas.args = {Tirer(h, 0, 5), Tirer(h, 0, 12), Tirer(h, 0, 5), Tirer(h, 0, 12), Tirer(h, 0, 2)};
        return pas;
    }
    if (tirage < 77 && cadreLd) {
        pas.type = "vue";
        pas.args = {Tirer(h, 0, static_cast<int>(std::size(kVuesLd)) - 1)};
        return pas;
    }
    if (tirage < 84) {
        pas.type = "touche";
        pas.args = {Tirer(h, 0, 1000)};
        return pas;
    }
    if (tirage < 94) {
        pas.type = "souris";
        pas.args = {Tirer(h, 0, 900), Tirer(h, 0, 700), Tirer(h, 0, 5)};
        return pas;
    }
    if (tirage < 97) {
        pas.type = "enregistrer";
        return pas;
    }
    pas.type = "abime";
    pas.args = {Tirer(h, 0, 3)};
    return pas;
}

void Singe::BrancherModule()
{
    if (ConfigJeu().sansModule)
        return;
    if (!m_pModule)
        m_pModule = std::make_unique<testsupport::FakeModulePty>();
    // The link goes to the module's port whatever a dialog set before.
    SetPortLiaison(m_pModule->PortName());
    CIhmProjetDoc* doc = DocDe(CadreActif());
    CDevQ2* module = doc ? doc->GetModule() : nullptr;
    const int langage = doc ? doc->GetLangage() : 2;
    // Before any project, a module of the catalogue is on the link.
    if (!module && m_strBranche.empty())
        module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M20RAD", OBJ_DEV_Q2));
    if (!module)
        return;
    std::string cle = module->GetNom() + " " + std::to_string(langage);
    for (int i = 2; i <= 3; ++i)
        if (CDevExtension* extension = module->GetExtension(i))
            cle += " " + extension->GetNom();
    if (cle == m_strBranche)
        return;
    m_strBranche = cle;
    ::BrancherModule(*m_pModule, *module);
    // The module runs the software of the project's language.
    m_pModule->Module().SetByte(testsupport::page::kIdentification + 58, static_cast<uint8_t>(langage));
}

void Singe::PreparerReponses(uint32_t graine)
{
    m_Hasard.seed(graine);
    m_Messages.NouveauPas(&m_Hasard);
    ForgetDialogAnswers();
    for (int i = 0; i < kReponsesParPas; ++i)
        AnswerNextDialog([this](QDialog& dialogue) { RepondreAuHasard(dialogue); });
}

void Singe::Executer(const SPas& pas)
{
    m_bQuitterTente = false;
    BrancherModule();
    PreparerReponses(pas.graine);
    if (pas.type == "cmd")
        PasCommande(pas);
    else if (pas.type == "bouton")
        PasBouton(pas);
    else if (pas.type == "bloc")
        PasBlocFbd(pas);
    else if (pas.type == "lien")
        PasLienFbd(pas);
    else if (pas.type == "element")
        PasElementLd(pas);
    else if (pas.type == "vue")
        PasVueLd(pas);
    else if (pas.type == "cellules")
        PasCellulesLd(pas);
    else if (pas.type == "touche")
        PasTouche(pas);
    else if (pas.type == "souris")
        PasSouris(pas);
    else if (pas.type == "enregistrer")
        PasEnregistrer(pas);
    else if (pas.type == "abime")
        PasFichierAbime(pas);
    else if (pas.type == "menu")
        PasMenu(pas);
    else if (pas.type == "quitter")
        PasQuitter(pas);
    ProcessEvents();
    FermerMenus();
    ForgetDialogAnswers();
    m_Messages.NouveauPas(nullptr);
}

void Singe::PasCommande(const SPas& pas)
{
    const auto id = static_cast<uint32_t>(pas.Arg(0));
    if (Parmi(id, kCommandesExclues))
        return;
    const bool actif = IsEnabled(id);
    // A disabled command does nothing when asked (its menu item greyed).
    Run(id);
    (void)actif;
}

void Singe::PasBouton(const SPas& pas)
{
    Frame()->MettreAJourCommandes();
    std::vector<QAction*> boutons = BoutonsCadre();
    std::erase_if(boutons, [](QAction* a) { return !a->isEnabled(); });
    if (boutons.empty())
        return;
    QAction* bouton = boutons[static_cast<size_t>(pas.Arg(0)) % boutons.size()];
    bool ok = false;
    const uint32_t id = bouton->data().toUInt(&ok);
    if (ok && Parmi(id, kCommandesExclues))
        return;
    // The button clicked with the mouse where it shows on its bar.
    if (CIhmEditFrame* cadre = CadreActif())
        for (QToolBar* barre : cadre->findChildren<QToolBar*>())
            if (QWidget* widget = barre->isVisible() ? barre->widgetForAction(bouton) : nullptr;
                widget && widget->isVisible()) {
                QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
                return;
            }
    bouton->trigger();
}

void Singe::PasBlocFbd(const SPas& pas)
{
    CIhmEditFrame* cadre = CadreActif();
    auto* vue = cadre ? qobject_cast<CIhmEditView*>(cadre->GetVue()) : nullptr;
    if (!vue || qobject_cast<CIhmLdEditFrame*>(cadre))
        return;
    if (!Run(kFamilles[static_cast<size_t>(pas.Arg(0)) % std::size(kFamilles)]))
        return;
    // The family's command may have opened a dialog or closed the frame.
    cadre = CadreActif();
    vue = cadre ? qobject_cast<CIhmEditView*>(cadre->GetVue()) : nullptr;
    if (!vue || !cadre->GetPalette())
        return;
    CIhmQ2FctView& palette = cadre->GetPalette()->GetVue();
    const std::vector<CGfxIcone*> icones = palette.GetIcones();
    if (icones.empty())
        return;
    CGfxIcone* icone = icones[static_cast<size_t>(pas.Arg(1)) % icones.size()];
    QMimeData data;
    data.setData(kMimeObjetsQuarn, palette.RecordNouveauBloc(icone, icone->GetRectLogique().CenterPoint()));
    vue->DoDrop(data, CPoint(static_cast<int>(pas.Arg(2)), static_cast<int>(pas.Arg(3))), false);
}

void Singe::PasLienFbd(const SPas& pas)
{
    CIhmEditFrame* cadre = CadreActif();
    auto* vue = cadre ? qobject_cast<CIhmEditView*>(cadre->GetVue()) : nullptr;
    if (!vue || qobject_cast<CIhmLdEditFrame*>(cadre))
        return;
    std::vector<CGfxConnexion*> pins;
    CGfxGestVue& objets = vue->GetGestVue();
    for (POSITION pos = objets.GetHeadPosition(); pos;)
        if (auto* box = dynamic_cast<CGfxFonction*>(CBaseGestObjet::GetNext(pos))) {
            CBaseGestObjet liste(false);
            CollectAbonnes(box, &liste, 1, OBJ_GFX_CONNEXION);
            for (POSITION p = liste.GetHeadPosition(); p;)
                if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(p)))
                    pins.push_back(pin);
            liste.RemoveAll();
        }
    if (pins.size() < 2)
        return;
    CGfxConnexion* de = pins[static_cast<size_t>(pas.Arg(0)) % pins.size()];
    CGfxConnexion* a = pins[static_cast<size_t>(pas.Arg(1)) % pins.size()];
    // The press a little off the pin's point, as a hand is; the release on
    // the other pin's box.
    const CPoint p = de->GetPointConnexion();
    const CPoint q = a->GetPointConnexion();
    const CPoint s = vue->GetScrollPos();
    const QPoint depart(p.x - s.x - static_cast<int>(pas.Arg(2)) + 1, p.y - s.y);
    const QPoint arrivee(q.x - s.x + static_cast<int>(pas.Arg(3)) - 1, q.y - s.y);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, depart);
    QTest::mouseMove(vue->viewport(), arrivee);
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, arrivee);
}

void Singe::PasElementLd(const SPas& pas)
{
    auto* cadre = qobject_cast<CIhmLdEditFrame*>(CadreActif());
    if (!cadre || cadre->GetVueAffichee() != CIhmLdEditFrame::kVueLadder)
        return;
    CIhmLdEditView* vue = cadre->GetVueLd();
    CIhmListeElementsLd* liste = cadre->GetListe(kBarresLd[static_cast<size_t>(pas.Arg(0)) % std::size(kBarresLd)]);
    if (!vue || !liste || liste->count() == 0)
        return;
    QListWidgetItem* item = liste->item(static_cast<int>(pas.Arg(1) % liste->count()));
    CGfxObjet* cellule = vue->GetObjet(static_cast<int>(pas.Arg(2)), static_cast<int>(pas.Arg(3)));
    if (!item || !cellule)
        return;
    std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
    if (!data)
        return;
    // Dragged out of the bar and dropped at the cell's centre, as a user does.
    const CRect& r = cellule->GetRect();
    const CPoint s = vue->GetScrollPos();
    const QPoint point((r.left + r.right) / 2 - s.x, (r.top + r.bottom) / 2 - s.y);
    QDragEnterEvent entree(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue->viewport(), &entree);
    QDragMoveEvent survol(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue->viewport(), &survol);
    if (!survol.isAccepted())
        return;
    QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue->viewport(), &drop);
}

void Singe::PasVueLd(const SPas& pas)
{
    auto* cadre = qobject_cast<CIhmLdEditFrame*>(CadreActif());
    const uint32_t kind = kVuesLd[static_cast<size_t>(pas.Arg(0)) % std::size(kVuesLd)];
    // As the edit bar's button does: offered only where the view is allowed.
    if (cadre && cadre->IsVuePermise(kind))
        cadre->AfficherVue(kind);
}

void Singe::PasCellulesLd(const SPas& pas)
{
    auto* cadre = qobject_cast<CIhmLdEditFrame*>(CadreActif());
    if (!cadre || cadre->GetVueAffichee() != CIhmLdEditFrame::kVueLadder || !cadre->GetVueLd())
        return;
    CIhmLdEditView* vue = cadre->GetVueLd();
    CGfxObjet* premiere = vue->GetObjet(static_cast<int>(pas.Arg(0)), static_cast<int>(pas.Arg(1)));
    CGfxObjet* derniere = vue->GetObjet(static_cast<int>(pas.Arg(2)), static_cast<int>(pas.Arg(3)));
    if (!premiere || !derniere)
        return;
    // A click on the first cell, a shift-click on the last, then the
    // clearing by the Delete key, the Edit menu or a cut.
    const CPoint s = vue->GetScrollPos();
    const auto centre = [&s](CGfxObjet* cellule) {
        const CRect& r = cellule->GetRect();
        return QPoint((r.left + r.right) / 2 - s.x, (r.top + r.bottom) / 2 - s.y);
    };
    QPointer<QWidget> zone(vue->viewport());
    QTest::mouseClick(zone, Qt::LeftButton, {}, centre(premiere));
    if (!zone)
        return;
    QTest::mouseClick(zone, Qt::LeftButton, Qt::ShiftModifier, centre(derniere));
    if (!zone)
        return;
    switch (pas.Arg(4)) {
    case 0:
        QTest::keyClick(zone, Qt::Key_Delete);
        break;
    case 1:
        Run(kEffacer);
        break;
    default:
        Run(57635);
        break;
    }
}

void Singe::ArmerMenuContextuel(uint32_t graine)
{
    QTimer::singleShot(20, Frame(), [graine] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        std::mt19937 h(graine);
        std::vector<QAction*> items;
        for (QAction* action : menu->actions())
            if (action->isEnabled() && action->isVisible() && !action->isSeparator() && !action->menu())
                items.push_back(action);
        if (items.empty() || Tirer(h, 0, 3) == 0) {
            menu->close();
            return;
        }
        QAction* choisi = items[static_cast<size_t>(Tirer(h, 0, static_cast<int>(items.size()) - 1))];
        bool ok = false;
        if (Parmi(choisi->data().toUInt(&ok), kCommandesExclues) && ok) {
            menu->close();
            return;
        }
        menu->setActiveAction(choisi);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

void Singe::PasTouche(const SPas& pas)
{
    struct STouche {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
    };
    static const STouche touches[] = {{Qt::Key_Delete, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Escape, {}},
        {Qt::Key_Return, {}}, {Qt::Key_Up, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}},
        {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Tab, {}},
        {Qt::Key_Home, {}}, {Qt::Key_End, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_F2, {}}, {Qt::Key_A, {}},
        {Qt::Key_7, {}}, {Qt::Key_Space, {}}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Insert, {}}};
    QWidget* cible = QApplication::focusWidget();
    CIhmEditFrame* cadre = CadreActif();
    if (!cible || !cadre || !cadre->isAncestorOf(cible))
        cible = CibleSouris();
    if (!cible)
        return;
    const STouche& t = touches[static_cast<size_t>(pas.Arg(0)) % std::size(touches)];
    QTest::keyClick(cible, t.touche, t.modificateurs);
}

void Singe::PasSouris(const SPas& pas)
{
    QWidget* cible = CibleSouris();
    if (!cible)
        return;
    const QPoint point(static_cast<int>(pas.Arg(0)) % std::max(1, cible->width()),
        static_cast<int>(pas.Arg(1)) % std::max(1, cible->height()));
    QPointer<QWidget> garde(cible);
    switch (pas.Arg(2)) {
    case 0:
    case 1:
        QTest::mouseClick(cible, Qt::LeftButton, {}, point);
        break;
    case 2:
        QTest::mouseDClick(cible, Qt::LeftButton, {}, point);
        break;
    case 3:
        QTest::mouseClick(cible, Qt::LeftButton, Qt::ShiftModifier, point);
        break;
    case 4: {
        // A drag across the view: a selection band, or a move.
        const QPoint fin = point + QPoint(60, 40);
        QTest::mousePress(cible, Qt::LeftButton, {}, point);
        QTest::mouseMove(cible, point + QPoint(10, 10));
        if (garde)
            QTest::mouseMove(cible, fin);
        if (garde)
            QTest::mouseRelease(cible, Qt::LeftButton, {}, fin);
        break;
    }
    default:
        // A right click opens the view's context menu; an item is chosen.
        ArmerMenuContextuel(pas.graine);
        QTest::mouseClick(cible, Qt::RightButton, {}, point);
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
        break;
    }
}

void Singe::PasEnregistrer(const SPas&)
{
    CIhmProjetDoc* doc = DocDe(CadreActif());
    // One project open (an import opens one beside it): its close then asks
    // nothing, and the file opened again is the only document.
    if (!doc || doc->GetMode() != IIhmProjetDoc::kEdition || !IsEnabled(kEnregistrerSous)
        || DocumentsOuverts().size() != 1)
        return;
    // The document saved, closed and opened again holds what it held.
    const fs::path a = m_Fichiers / ("sauve_" + std::to_string(m_nPas) + ".qy2");
    m_Messages.NouveauPas(nullptr);
    ForgetDialogAnswers();
    const size_t messages = m_Messages.textes.size();
    CommandeFichier(kEnregistrerSous, a);
    if (!fs::exists(a)) {
        if (m_Messages.textes.size() == messages)
            Echec("save wrote nothing", "and said nothing");
        return;
    }
    // The document as saved: a save first ends a text typed in place, and
    // a zone left empty goes then.
    const std::vector<std::string> avant = Empreinte();
    m_Sauves.push_back(a);
    if (!Run(kFermer) || !DocumentsOuverts().empty())
        return;
    CommandeFichier(kOuvrir, a);
    if (m_Messages.textes.size() != messages || DocumentsOuverts().empty()) {
        const std::string& journal = ConfigJeu().journal;
        std::error_code ignore;
        if (!journal.empty())
            fs::copy_file(a, fs::path(journal).parent_path() / "saved.qy2", fs::copy_options::overwrite_existing, ignore);
        Echec("saved file does not reopen",
            m_Messages.textes.size() != messages ? m_Messages.textes.back() : std::string("no document"));
        return;
    }
    const std::vector<std::string> apres = Empreinte();
    if (apres != avant) {
        // Both descriptions and the file kept beside the journal, to be compared.
        const std::string& journal = ConfigJeu().journal;
        const fs::path garde = journal.empty() ? fs::temp_directory_path() : fs::path(journal).parent_path();
        std::error_code ignore;
        fs::copy_file(a, garde / "saved.qy2", fs::copy_options::overwrite_existing, ignore);
        for (const auto& [nom, lignes] : {std::pair{"saved.txt", &avant}, std::pair{"reopened.txt", &apres}}) {
            std::ofstream out(garde / nom);
            for (const std::string& ligne : *lignes)
                out << ligne << "\n";
        }
        std::string difference;
        std::vector<std::string> seuls;
        std::set_symmetric_difference(avant.begin(), avant.end(), apres.begin(), apres.end(), std::back_inserter(seuls));
        for (size_t i = 0; i < seuls.size() && i < 4; ++i)
            difference += (std::binary_search(avant.begin(), avant.end(), seuls[i]) ? " lost: " : " new: ") + seuls[i];
        Echec("reopened file differs", difference + " (saved.txt and reopened.txt in " + garde.string() + ")");
    }
}

bool Singe::CommandeFichier(uint32_t commande, const fs::path& chemin)
{
    ForgetDialogAnswers();
    AnswerNextDialog([chemin](QDialog& dialogue) {
        if (auto* fichier = qobject_cast<QFileDialog*>(&dialogue))
            ChoisirFichier(*fichier, chemin);
        else
            dialogue.reject();
    });
    const bool ok = Run(commande);
    ForgetDialogAnswers();
    return ok;
}

void Singe::PasFichierAbime(const SPas& pas)
{
    std::mt19937 h(pas.graine);
    std::string octets;
    if (!m_Sauves.empty()) {
        std::ifstream in(m_Sauves[h() % m_Sauves.size()], std::ios::binary);
        octets.assign(std::istreambuf_iterator<char>(in), {});
    }
    switch (pas.Arg(0)) {
    case 0:
        // Random bytes, as a damaged download.
        octets.resize(static_cast<size_t>(Tirer(h, 1, 4000)));
        for (char& c : octets)
            c = static_cast<char>(h());
        break;
    case 1:
        // A saved file cut short.
        octets.resize(octets.empty() ? 0 : h() % octets.size());
        break;
    case 2:
        // A saved file with some bytes changed.
        for (int i = 0; i < 8 && !octets.empty(); ++i)
            octets[h() % octets.size()] = static_cast<char>(h());
        break;
    default:
        octets.clear();
        break;
    }
    const fs::path chemin = m_Fichiers / "abime.qy2";
    {
        std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
        out.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    }
    // The open dialog takes the damaged file; the dialogs before it (the
    // open document's save question may lead to a save dialog) are
    // answered at random.
    ForgetDialogAnswers();
    for (int i = 0; i < kReponsesParPas; ++i)
        AnswerNextDialog([this, chemin](QDialog& dialogue) {
            auto* fichier = qobject_cast<QFileDialog*>(&dialogue);
            if (fichier && fichier->acceptMode() == QFileDialog::AcceptOpen)
                ChoisirFichier(*fichier, chemin);
            else
                RepondreAuHasard(dialogue);
        });
    Run(kOuvrir);
}

QMenu* Singe::OuvrirMenu(QAction* titre)
{
    QMenuBar* barre = Frame()->menuBar();
    const QRect place = barre->actionGeometry(titre);
    if (!titre->menu() || !titre->isVisible() || place.isEmpty())
        return nullptr;
    QTest::mouseClick(barre, Qt::LeftButton, {}, place.center());
    QMenu* menu = titre->menu();
    return menu->isVisible() ? menu : nullptr;
}

void Singe::FermerMenus()
{
    for (int i = 0; i < 8; ++i)
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
}

void Singe::PasMenu(const SPas& pas)
{
    std::vector<QAction*> titres;
    for (QAction* titre : Frame()->menuBar()->actions())
        if (titre->menu() && titre->isVisible())
            titres.push_back(titre);
    if (titres.empty())
        return;
    QPointer<QMenu> menu = OuvrirMenu(titres[static_cast<size_t>(pas.Arg(0)) % titres.size()]);
    // The item under the mouse: a submenu opens and one of its items is
    // clicked in turn. Leaving the program, and a module command with no
    // module on the link, are left out: the menu is closed.
    for (int niveau = 1; menu && niveau <= 2; ++niveau) {
        std::vector<QAction*> items;
        for (QAction* item : menu->actions())
            if (item->isVisible() && !item->isSeparator())
                items.push_back(item);
        if (items.empty())
            return;
        QAction* item = items[static_cast<size_t>(pas.Arg(niveau)) % items.size()];
        bool ok = false;
        const uint32_t id = item->data().toUInt(&ok);
        if (ok && (Parmi(id, kCommandesExclues) || (ConfigJeu().sansModule && Parmi(id, kCommandesModule))))
            return;
        if (std::getenv("MONKEY_VERBOSE"))
            std::cerr << "monkey:   menu item \"" << item->text().toStdString() << "\" (" << id << ")" << std::endl;
        // The command may rebuild the menus: the item is kept by a guard.
        QPointer<QAction> garde(item);
        const QPoint centre = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, centre);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
        menu = garde && garde->menu() && garde->menu()->isVisible() ? garde->menu() : nullptr;
    }
}

void Singe::PasQuitter(const SPas& pas)
{
    // The main frame's answer: the documents closed, each change saved or
    // not as the user answers, or the program kept on a Cancel.
    m_bQuitterTente = true;
    QPointer<CIhmMainFrame> principal(Frame());
    QAction* fichier = nullptr;
    for (QAction* titre : principal->menuBar()->actions())
        if (QMenu* menu = titre->menu())
            for (QAction* item : menu->actions())
                if (item->data().toUInt() == kQuitter)
                    fichier = titre;
    switch (pas.Arg(0)) {
    case 0:
        if (QMenu* menu = fichier ? OuvrirMenu(fichier) : nullptr) {
            QAction* quitter = nullptr;
            for (QAction* item : menu->actions())
                if (item->data().toUInt() == kQuitter)
                    quitter = item;
            if (quitter)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(quitter).center());
            return;
        }
        break;
    case 1:
        // Quitter is the menu's last item: Up from the top wraps to it.
        if (QMenu* menu = fichier ? OuvrirMenu(fichier) : nullptr) {
            QTest::keyClick(menu, Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        break;
    default:
        break;
    }
    // The close box: the window system asks the window to close.
    if (principal)
        principal->close();
}

SPas Singe::GenererBienvenue(std::mt19937& h)
{
    SPas pas;
    pas.graine = static_cast<uint32_t>(h());
    pas.type = "bienvenue";
    pas.args = {Tirer(h, 0, 39)};
    return pas;
}

void Singe::ArmerBienvenue(const SPas& pas)
{
    PreparerReponses(pas.graine);
    // The welcome dialog is the first to open: it takes the first answer.
    ForgetDialogAnswers();
    AnswerNextDialog([this, pas](QDialog& dialogue) {
        auto* debutant = dynamic_cast<CIhmDlgDebutant*>(&dialogue);
        if (!debutant) {
            RepondreAuHasard(dialogue);
            return;
        }
        QPointer<QDialog> garde(&dialogue);
        const auto cliquer = [](QPushButton* bouton) {
            if (bouton)
                QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
        };
        const int choix = static_cast<int>(pas.Arg(0));
        QPushButton* quitter = debutant->GetBouton(CIhmDlgDebutant::ID_QUITTER);
        if (choix < 10)
            cliquer(debutant->GetBouton(CIhmDlgDebutant::ID_NOUVEAU));
        else if (choix < 15)
            cliquer(debutant->GetBouton(CIhmDlgDebutant::ID_OUVRIR));
        else if (choix < 20) {
            // The recent files: the first one double-clicked, else back.
            cliquer(debutant->GetBouton(CIhmDlgDebutant::ID_RECENTS));
            CIhmCtrlList* recents = debutant->GetRecents();
            if (garde && recents->topLevelItemCount() > 0)
                QTest::mouseDClick(recents->viewport(), Qt::LeftButton, {},
                    recents->visualItemRect(recents->topLevelItem(0)).center());
            else if (garde)
                QTest::keyClick(&dialogue, Qt::Key_Escape);
        } else if (choix < 25 && !ConfigJeu().sansModule)
            cliquer(debutant->GetBouton(kBoutonLireModule));
        else if (choix == 25)
            cliquer(quitter);
        else if (choix == 26 && quitter) {
            quitter->setFocus();
            QTest::keyClick(quitter, Qt::Key_Space);
        } else if (choix == 27 && quitter) {
            // A double click: a click, then the second press as the system
            // reports it.
            QTest::mouseClick(quitter, Qt::LeftButton, {}, quitter->rect().center());
            QTest::mouseDClick(quitter, Qt::LeftButton, {}, quitter->rect().center());
        }
        else if (choix < 34) {
            // "Ne plus afficher" now and then, then Escape.
            if (choix % 2 == 0)
                QTest::mouseClick(debutant->GetPlusAfficher(), Qt::LeftButton, {},
                    debutant->GetPlusAfficher()->rect().center());
            QTest::keyClick(&dialogue, Qt::Key_Escape);
        }
        // The close box.
        if (garde && garde->isVisible())
            garde->reject();
    });
    for (int i = 1; i < kReponsesParPas; ++i)
        AnswerNextDialog([this](QDialog& dialogue) { RepondreAuHasard(dialogue); });
}

void Singe::DebutMesure()
{
    m_pPouls->Reprendre();
}

void Singe::FinMesure(const SPas& pas)
{
    // The time since the last beat counts too: a step's last event may
    // have held the loop since. The time the loaded machine kept the
    // thread waiting for a processor does not.
    m_EcartPas = m_pPouls->EcartMax();
    const std::chrono::milliseconds brut = m_pPouls->EcartBrut();
    const std::chrono::milliseconds calcul = m_pPouls->EcartMaxCalcul();
    // Of the gap, the time the thread ran; the rest it slept in the
    // program (a lock, a worker, a device or the disk).
    const std::string detail = std::to_string(m_EcartPas.count()) + " ms (" + std::to_string(calcul.count())
        + " ms running, " + std::to_string((m_EcartPas - calcul).count()) + " ms asleep; "
        + std::to_string(brut.count()) + " ms by the clock)";
    if (m_EcartPas > m_EcartMax) {
        m_EcartMax = m_EcartPas;
        m_strEcartMax = detail + " at step " + std::to_string(m_nPas) + ": " + pas.Texte();
    }
    const SConfigJeu& config = ConfigJeu();
    if (m_EcartPas.count() > config.latenceMaxMs) {
        const std::string texte = "the event loop did not answer for " + detail + ", more than "
            + std::to_string(config.latenceMaxMs) + " ms";
        if (config.latenceSignaleeSeulement)
            std::cerr << "monkey: step " << m_nPas << " (" << pas.Texte() << "): " << texte << std::endl;
        else
            Echec("event loop blocked", texte);
    }
}

// ---------------------------------------------------------------------------
// Dialogs

void Singe::RepondreFichier(QFileDialog& dialogue, std::mt19937& h)
{
    if (Tirer(h, 0, 4) == 0) {
        dialogue.reject();
        return;
    }
    fs::path chemin;
    if (dialogue.acceptMode() == QFileDialog::AcceptSave)
        chemin = m_Fichiers / ("choisi_" + std::to_string(Tirer(h, 0, 3)) + ".qy2");
    else if (!m_Sauves.empty() && Tirer(h, 0, 2) != 0)
        chemin = m_Sauves[static_cast<size_t>(Tirer(h, 0, static_cast<int>(m_Sauves.size()) - 1))];
    else if (fs::exists(m_Fichiers / "abime.qy2"))
        chemin = m_Fichiers / "abime.qy2";
    else {
        // The dialog offers only files that exist.
        dialogue.reject();
        return;
    }
    ChoisirFichier(dialogue, chemin);
}

void Singe::ChoisirFichier(QFileDialog& dialogue, const fs::path& chemin)
{
    const QString texte = QString::fromStdString(chemin.string());
    dialogue.selectFile(texte);
    // The name field that has the focus keeps its text on a selection: the
    // path is typed in it, as a user does.
    if (auto* nom = dialogue.findChild<QLineEdit*>("fileNameEdit"))
        nom->setText(texte);
    QPointer<QFileDialog> garde(&dialogue);
    static_cast<QDialog&>(dialogue).accept();
    // A name the dialog refused (the overwrite question answered no): the
    // user gives up.
    if (garde && garde->isVisible())
        garde->reject();
}

void Singe::RepondreAuHasard(QDialog& dialogue)
{
    // The dialogs that wait for work and close themselves are left to do
    // so most of the time; else the user presses Escape or closes them.
    const QByteArray classe = dialogue.metaObject()->className();
    if ((classe == "CIhmDlgAttenteProgress" || classe == "CIhmDlgAnim" || classe == "CIhmDlgSplash")
        && Tirer(m_Hasard, 0, 2) != 0)
        return;
    QPointer<QDialog> garde(&dialogue);
    Repondre(dialogue);
    // A dialog that stayed open (its Escape or its checks refused): the
    // user closes it, with its close button, else its OK.
    if (garde && garde->isVisible())
        garde->reject();
    if (garde && garde->isVisible())
        garde->accept();
    // One that refuses both while something it started runs (a call up on
    // the modem): the user presses its buttons, the one that ends it among
    // them, and closes it again.
    if (garde && garde->isVisible()) {
        std::vector<QPointer<QAbstractButton>> boutons;
        for (QAbstractButton* bouton : garde->findChildren<QAbstractButton*>())
            if (bouton->window() == garde.data())
                boutons.emplace_back(bouton);
        for (const QPointer<QAbstractButton>& bouton : boutons) {
            if (!garde || !garde->isVisible())
                break;
            if (bouton && bouton->isVisible() && bouton->isEnabled()) {
                QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
                if (garde && garde->isVisible())
                    garde->reject();
            }
        }
    }
    if (garde && garde->isVisible())
        Echec("a dialog cannot be closed", garde->metaObject()->className());
}

void Singe::Repondre(QDialog& dialogue)
{
    std::mt19937& h = m_Hasard;
    if (auto* fichier = qobject_cast<QFileDialog*>(&dialogue)) {
        RepondreFichier(*fichier, h);
        return;
    }
    // Printing is left to the printing tests: a print dialog is cancelled.
    const QByteArray classe = dialogue.metaObject()->className();
    if (classe.contains("Print") || classe.contains("PageSetup")) {
        dialogue.reject();
        return;
    }
    // Half the dialogs are answered with the mouse and the keys alone.
    if (Tirer(h, 0, 1) == 0) {
        RepondreAuxGestes(dialogue);
        return;
    }
    if (auto* assistant = qobject_cast<CIhmChoixModule*>(&dialogue)) {
        if (Tirer(h, 0, 6) == 0) {
            assistant->reject();
            return;
        }
        while (assistant->GetPage() != 1)
            assistant->Precedent();
        const auto& categories = assistant->GetBoutonsCategories();
        if (!categories.empty())
            assistant->ChoisirCategorie(Tirer(h, 0, static_cast<int>(categories.size()) - 1));
        QTreeWidget* liste = assistant->GetListeModules();
        if (liste->topLevelItemCount() > 0)
            liste->setCurrentItem(liste->topLevelItem(Tirer(h, 0, liste->topLevelItemCount() - 1)));
        assistant->SetLangage(Tirer(h, 1, 2));
        assistant->Terminer();
        return;
    }
    const int choix = Tirer(h, 0, 9);
    if (choix < 2) {
        dialogue.reject();
        return;
    }
    if (choix < 4) {
        QTest::keyClick(&dialogue, Qt::Key_Escape);
        return;
    }
    if (choix < 7) {
        // Typed values: a few of the fields changed, as a user fills them.
        for (auto* champ : dialogue.findChildren<QLineEdit*>())
            if (champ->isVisible() && champ->isEnabled() && !champ->isReadOnly() && Tirer(h, 0, 2) == 0)
                champ->setText(TexteAuHasard(h));
        for (auto* champ : dialogue.findChildren<QSpinBox*>())
            if (champ->isVisible() && champ->isEnabled() && Tirer(h, 0, 2) == 0)
                champ->setValue(Tirer(h, 0, 3) == 0 ? champ->maximum() : Tirer(h, champ->minimum(), std::min(champ->maximum(), champ->minimum() + 1000)));
        for (auto* champ : dialogue.findChildren<QComboBox*>())
            if (champ->isVisible() && champ->isEnabled() && champ->count() > 0 && Tirer(h, 0, 2) == 0)
                champ->setCurrentIndex(Tirer(h, 0, champ->count() - 1));
        for (auto* champ : dialogue.findChildren<QCheckBox*>())
            if (champ->isVisible() && champ->isEnabled() && Tirer(h, 0, 3) == 0)
                champ->click();
        for (auto* champ : dialogue.findChildren<QPlainTextEdit*>())
            if (champ->isVisible() && champ->isEnabled() && !champ->isReadOnly() && Tirer(h, 0, 2) == 0)
                champ->setPlainText(TexteAuHasard(h));
    }
    // The OK button, as a user presses it (its checks run), else Enter.
    QPointer<QDialog> garde(&dialogue);
    if (auto* boutons = dialogue.findChild<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = boutons->button(QDialogButtonBox::Ok); ok && ok->isEnabled()) {
            ok->click();
            // The dialog refused its values: the user gives up.
            if (garde && garde->isVisible())
                garde->reject();
            return;
        }
    }
    if (auto* assistant = qobject_cast<QWizard*>(&dialogue)) {
        assistant->next();
        if (garde && Tirer(h, 0, 1))
            assistant->accept();
        return;
    }
    QTest::keyClick(&dialogue, Qt::Key_Return);
    // A dialog that takes no Enter is accepted as its OK would, or left
    // with its close button.
    if (garde && garde->isVisible())
        Tirer(h, 0, 1) == 0 ? garde->accept() : garde->reject();
}

void Singe::RepondreAuxGestes(QDialog& dialogue)
{
    std::mt19937& h = m_Hasard;
    QPointer<QDialog> garde(&dialogue);
    for (int geste = 0; geste < kGestesParDialogue && garde && garde->isVisible(); ++geste) {
        // What the hand can reach: the dialog's own visible, enabled controls.
        std::vector<QWidget*> cibles;
        for (QWidget* w : garde->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->window() == garde.data()
                && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                    || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                    || qobject_cast<QAbstractItemView*>(w))
                && !qobject_cast<QLineEdit*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                && !qobject_cast<QComboBox*>(w->parentWidget()))
                cibles.push_back(w);
        QWidget* focus = QApplication::focusWidget();
        QWidget* touches = focus && focus->window() == garde.data() ? focus : garde.data();
        const int choix = Tirer(h, 0, 19);
        if (cibles.empty() || choix == 0) {
            QTest::keyClick(touches, Qt::Key_Escape);
            continue;
        }
        if (choix == 1) {
            QTest::keyClick(touches, Qt::Key_Return);
            continue;
        }
        QWidget* w = cibles[static_cast<size_t>(Tirer(h, 0, static_cast<int>(cibles.size()) - 1))];
        if (auto* bouton = qobject_cast<QAbstractButton*>(w)) {
            QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
        } else if (auto* champ = qobject_cast<QLineEdit*>(w)) {
            QTest::mouseClick(champ, Qt::LeftButton, {}, champ->rect().center());
            QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
            Taper(champ, TexteAuHasard(h));
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            QTest::mouseClick(spin, Qt::LeftButton, {}, spin->rect().center());
            if (Tirer(h, 0, 1) == 0) {
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                Taper(spin, TexteAuHasard(h));
            } else
                QTest::keyClick(spin, Tirer(h, 0, 1) == 0 ? Qt::Key_Up : Qt::Key_PageDown);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setFocus();
            for (int n = Tirer(h, 1, 3); n > 0; --n)
                QTest::keyClick(combo, Tirer(h, 0, 2) == 0 ? Qt::Key_Up : Qt::Key_Down);
        } else if (auto* liste = qobject_cast<QAbstractItemView*>(w); liste && liste->model()) {
            const int lignes = liste->model()->rowCount(liste->rootIndex());
            if (lignes > 0) {
                const QModelIndex index = liste->model()->index(Tirer(h, 0, lignes - 1), 0, liste->rootIndex());
                liste->scrollTo(index);
                const QPoint point = liste->visualRect(index).center();
                if (Tirer(h, 0, 3) == 0)
                    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
                else
                    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
            }
        }
    }
    // What stayed open the user closes with its close box.
    if (garde && garde->isVisible())
        garde->reject();
}

// ---------------------------------------------------------------------------
// Invariants

std::vector<std::string> Singe::Empreinte()
{
    std::vector<std::string> lignes;
    CIhmEditFrame* cadre = CadreActif();
    CIhmProjetDoc* doc = DocDe(cadre);
    if (!doc || !doc->GetGraphe())
        return lignes;
    // The document's views are those of its editing frame, whichever of its
    // windows is active: a document saved from its supervision sheet opens
    // again in its editing frame.
    if (qobject_cast<CIhmSupervisionFrame*>(cadre))
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList()) {
            auto* autre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
            if (autre && !qobject_cast<CIhmSupervisionFrame*>(autre) && DocDe(autre) == doc) {
                cadre = autre;
                break;
            }
        }
    lignes.push_back("module " + (doc->GetModule() ? doc->GetModule()->GetNom() : std::string("-")) + " language "
        + std::to_string(doc->GetLangage()));
    for (CBaseGestObjet* liste : {&doc->GetGraphe()->GetBlocs(), &doc->GetGraphe()->GetBlocsExt()})
        for (POSITION pos = liste->GetHeadPosition(); pos;) {
            auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (!bloc)
                continue;
            std::string ligne = "block " + std::to_string(bloc->GetType()) + " " + std::to_string(bloc->GetNumero())
                + " \"" + bloc->GetCommentaire() + "\" params";
            for (int i = 0; i < bloc->GetNbParamMots(); ++i)
                ligne += " " + std::to_string(bloc->GetParamMot(i));
            ligne += " inputs";
            for (int i = 0; i < bloc->GetNbEntrees(); ++i) {
                const SFctConnexion* entree = bloc->GetEntree(i);
                ligne += entree && (entree->pSource || entree->pSourceAux) ? " 1" : " 0";
            }
            lignes.push_back(ligne);
        }
    lignes.push_back("links " + std::to_string(doc->GetGraphe()->GetLiens().GetCount()));
    for (CIhmBaseView* vue : cadre->findChildren<CIhmBaseView*>()) {
        if (vue->GetDocument() != doc || qobject_cast<CIhmQ2FctView*>(vue))
            continue;
        const std::string nomVue = vue->metaObject()->className();
        CGfxGestVue& objets = vue->GetGestVue();
        for (POSITION pos = objets.GetHeadPosition(); pos;) {
            CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
            auto* gfx = dynamic_cast<CGfxObjet*>(objet);
            if (!gfx)
                continue;
            const CRect& r = gfx->GetRectLogique();
            // A block's box keeps its place on the sheet; the labels and
            // pins around it are placed from it again when it is read (at
            // some zooms a unit away), and the rungs are laid out in the
            // window's width: those count by kind.
            std::string ligne = nomVue + " " + typeid(*gfx).name();
            if (auto* box = dynamic_cast<CGfxFonction*>(gfx)) {
                ligne += " block " + std::to_string(box->GetBloc() ? box->GetBloc()->GetNumero() : -1);
                if (!qobject_cast<CIhmLdEditView*>(vue))
                    ligne += " at " + std::to_string(r.left) + "," + std::to_string(r.top);
            }
            lignes.push_back(ligne);
        }
    }
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

void Singe::Echec(const std::string& genre, const std::string& detail)
{
    if (!m_strEchec.empty())
        return;
    m_strEchec = genre;
    std::cerr << kPrefixeEchec << genre << " - step " << m_nPas << (detail.empty() ? "" : ": ") << detail
              << std::endl;
}

std::optional<std::string> Singe::Verifier()
{
    if (!m_strEchec.empty())
        return m_strEchec;
    CIhmMainFrame* principal = Frame();
    if (principal && !principal->isVisible() && !principal->isMinimized() && m_bQuitterTente) {
        // Quitter went through: the program ends, with every document closed.
        if (!DocumentsOuverts().empty())
            return "the program quit with a document open";
        m_bQuitte = true;
        return std::nullopt;
    }
    if (!principal || !principal->isVisible())
        return "main frame gone";
    const std::vector<CIhmProjetDocApp*> ouverts = DocumentsOuverts();
    std::set<const IIhmProjetDoc*> docs(ouverts.begin(), ouverts.end());
    const IIhmProjetDoc* actif = principal->GetActiveProjetDoc();
    if (actif && !docs.count(actif))
        return "main frame keeps a document that is not open";
    principal->MettreAJourCommandes();
    if (ouverts.empty()) {
        for (uint32_t id : kCommandesDocument)
            if (principal->Commande(id)->isEnabled())
                return "command " + std::to_string(id) + " enabled with no document";
    } else if (actif && actif->GetMode() != IIhmProjetDoc::kEdition) {
        // Printing and the page set-up belong to edition.
        for (uint32_t id : {57607u, 57609u, 57606u})
            if (principal->Commande(id)->isEnabled())
                return "command " + std::to_string(id) + " enabled outside edition";
    }

    for (QMdiSubWindow* fenetre : principal->GetZoneMdi()->subWindowList()) {
        auto* cadre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
        if (!cadre)
            continue;
        if (!docs.count(&cadre->GetDocument()))
            return "a frame shows a document that is not open";
        CIhmProjetDoc* doc = DocDe(cadre);
        if (!doc || !doc->GetGraphe())
            continue;
        std::set<const CFctBase*> blocs;
        for (CBaseGestObjet* liste : {&doc->GetGraphe()->GetBlocs(), &doc->GetGraphe()->GetBlocsExt()})
            for (POSITION pos = liste->GetHeadPosition(); pos;)
                blocs.insert(dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)));
        // Every block drawn on the document's sheets is a block of its program.
        for (CIhmBaseView* vue : cadre->findChildren<CIhmBaseView*>()) {
            if (vue->GetDocument() != doc || qobject_cast<CIhmQ2FctView*>(vue))
                continue;
            CGfxGestVue& objets = vue->GetGestVue();
            for (POSITION pos = objets.GetHeadPosition(); pos;) {
                auto* box = dynamic_cast<CGfxFonction*>(CBaseGestObjet::GetNext(pos));
                if (!box)
                    continue;
                CFctBase* bloc = box->GetBloc();
                if (bloc && !blocs.count(bloc))
                    return std::string("a view draws a block of no open program (") + vue->metaObject()->className()
                        + ")";
            }
        }
        // The ladder side views list the program's own elements.
        if (auto* cadreLd = qobject_cast<CIhmLdEditFrame*>(cadre)) {
            if (CIhmLdParamView* parametres = cadreLd->GetVueParametres()) {
                CIhmFonctUtilListCtrl& liste = parametres->GetListe();
                for (int i = 0; i < liste.GetListe()->topLevelItemCount(); ++i)
                    if (CFctBase* bloc = liste.GetBloc(i); bloc && !blocs.count(bloc))
                        return "the parameters view lists a block of no program";
            }
            if (CIhmLdTextesView* textes = cadreLd->GetVueTextes()) {
                CIhmGrilleSaisieTextes* grille = textes->GetGrille();
                for (int i = 0; i < grille->GetRowCount(); ++i)
                    if (CFctBase* element = grille->GetElement(i); element && !blocs.count(element))
                        return "the texts view lists an element of no program";
            }
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The run

void Singe::Jouer()
{
    const SConfigJeu& config = ConfigJeu();
    std::ofstream journal;
    if (!config.journal.empty())
        journal.open(config.journal, std::ios::trunc);
    const auto noter = [&journal](const SPas& pas) {
        if (journal.is_open()) {
            journal << pas.Texte() << std::endl;
            journal.flush();
        }
    };
    std::vector<SPas> rejoues;
    if (!config.rejouer.empty())
        rejoues = LireJournal(config.rejouer);
    std::mt19937 generateur(static_cast<uint32_t>(config.graine));
    const int total = config.rejouer.empty() ? config.nombrePas : static_cast<int>(rejoues.size());
    // The gap seen last is printed whatever ends the run.
    struct SRapport {
        Singe& singe;
        ~SRapport()
        {
            if (!singe.m_strEcartMax.empty())
                std::cerr << kPrefixeEcart << singe.m_strEcartMax << std::endl;
        }
    } rapport{*this};

    // Step 0: the welcome dialog at start-up, answered as a user does.
    m_nPas = 0;
    SPas bienvenue;
    if (config.rejouer.empty())
        bienvenue = GenererBienvenue(generateur);
    else if (!rejoues.empty() && rejoues.front().type == "bienvenue")
        bienvenue = rejoues.front();
    if (!bienvenue.type.empty()) {
        noter(bienvenue);
        ArmerBienvenue(bienvenue);
    }
    // Start-up runs before the event loop: the welcome dialog's answer, and
    // what it leads to, count from the loop's first turn.
    const bool demarre = Start();
    DebutMesure();
    ProcessEvents();
    FinMesure(bienvenue);
    ForgetDialogAnswers();
    m_Messages.NouveauPas(nullptr);
    if (!demarre) {
        // Quitter in the welcome dialog: the program ends cleanly, its
        // settings written, with no window left.
        if (Frame() && !Frame()->isVisible() && App().IsStarted() && App().GetExitCode() == 0)
            return;
        Echec("start-up failed");
        ADD_FAILURE() << "the program did not start";
        return;
    }
    if (const auto echec = Verifier()) {
        Echec(*echec);
        ADD_FAILURE() << "step 0 (" << bienvenue.Texte() << "): " << *echec;
        return;
    }

    for (m_nPas = bienvenue.type.empty() ? 0 : 1; m_nPas < total; ++m_nPas) {
        const SPas pas = config.rejouer.empty() ? Generer(generateur) : rejoues[static_cast<size_t>(m_nPas)];
        noter(pas);
        const auto debut = std::chrono::steady_clock::now();
        if (std::getenv("MONKEY_VERBOSE"))
            std::cerr << "monkey: step " << m_nPas << ": " << pas.Texte() << std::endl;
        DebutMesure();
        Executer(pas);
        FinMesure(pas);
        const auto duree = std::chrono::steady_clock::now() - debut;
        if (duree > std::chrono::seconds(2))
            std::cerr << "monkey: step " << m_nPas << " (" << pas.Texte() << ") took "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(duree).count() << " ms" << std::endl;
        if (const auto echec = Verifier()) {
            Echec(*echec);
            ADD_FAILURE() << "step " << m_nPas << " (" << pas.Texte() << "): " << *echec;
            return;
        }
        if (HasFailure()) {
            Echec("test failure", pas.Texte());
            return;
        }
        // Quitter went through: the run ends with the program.
        if (m_bQuitte)
            return;
    }
}

TEST_F(Singe, PlaysItsSteps)
{
    Jouer();
}
