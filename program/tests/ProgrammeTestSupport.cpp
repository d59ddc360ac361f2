#include "ProgrammeTestSupport.h"

#include "LatenceBoucle.h"

#include "AtelierApp.h"
#include "Language.h"
#include "QtNotifier.h"
#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "documents/IhmProjetDoc.h"
#include "editviews/IhmFaceAvantView.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "Programme.h"

#include "controls/IhmCtrlList.h"
#include "core/DevQ2.h"
#include "dialogs/IhmChoixModule.h"

#include "platform/Paths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A modal dialog that no answer takes is closed after this time.
constexpr auto kDelaiDialogue = std::chrono::seconds(10);
constexpr auto kDelaiAttente = std::chrono::seconds(60);

} // namespace

int CMessagesEssai::Show(const std::string& text, unsigned style, unsigned helpId)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool ihm = app && QThread::currentThread() == app->thread();
    surThreadIhm.push_back(ihm);
    const QWidget* modale = ihm ? QApplication::activeModalWidget() : nullptr;
    devant.push_back(modale ? modale->metaObject()->className() : "");
    return RecordingNotifier::Show(text, style, helpId);
}

std::vector<std::string> CMessagesEssai::Textes() const
{
    std::vector<std::string> textes;
    for (const Call& call : calls)
        textes.push_back(call.text);
    return textes;
}

ProgrammeTest::ProgrammeTest() = default;
ProgrammeTest::~ProgrammeTest() = default;

void ProgrammeTest::SetUp()
{
    EnsureApp();
    NommerApplication();
    m_Dossier = ScratchFolder("programme");
    // The program folder's files, linked; what a run of the program left
    // there (its settings file and working folder) stays out.
    for (const auto& entry : fs::directory_iterator(QUARN_BIN_DIR)) {
        const fs::path name = entry.path().filename();
        if (name != "Infos.env" && name != "Q2User")
            fs::create_symlink(entry.path(), m_Dossier / name);
    }
    platform::SetProgramFolder(m_Dossier.string());
    SetProfileFile((m_Dossier / "profile.ini").string());
    // A start from a folder without a settings file runs with the default
    // settings, not with what an earlier test of the process left in memory:
    // the defaults are read in through a settings file.
    {
        CAppSettings defauts;
        const std::string fichier = (m_Dossier / "defauts.env").string();
        ASSERT_TRUE(CAtelierApp::WriteSettingsFile(fichier, defauts));
        CAtelierApp::ReadSettingsFile(fichier, AppSettings());
        fs::remove(fichier);
    }
    // The main window where a user keeps it, at four fifths of the screen,
    // never less than 1024 x 768 nor more than the screen, centred: the
    // place of the tests of what users do in it (a first start's own small
    // window is the start-up tests').
    {
        const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize taille(std::min(ecran.width(), std::max(ecran.width() * 4 / 5, 1024)),
            std::min(ecran.height(), std::max(ecran.height() * 4 / 5, 768)));
        const QRect place = QRect(QPoint(0, 0), taille).translated(ecran.center() - QRect(QPoint(0, 0), taille).center());
        SWindowPlacement placement;
        placement.left = place.left();
        placement.top = place.top();
        placement.right = place.left() + place.width();
        placement.bottom = place.top() + place.height();
        AppSettings().m_Placement = placement;
    }
    // Nor does it find a mouse button held that an earlier test's double
    // click left down.
    if (const Qt::MouseButtons tenus = QGuiApplication::mouseButtons(); tenus != Qt::NoButton) {
        QWidget surface;
        for (Qt::MouseButton bouton : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (tenus & bouton)
                QTest::mouseRelease(&surface, bouton);
    }
    m_pRoute = std::make_unique<CNotifierThreadIhm>(messages);
    m_pNotifier = std::make_unique<platform::ScopedNotifier>(*m_pRoute);

    m_pSurveillance = new QTimer;
    m_pSurveillance->setInterval(20);
    QObject::connect(m_pSurveillance, &QTimer::timeout, [this] { SurveillerDialogues(); });
    m_pSurveillance->start();
}

void ProgrammeTest::TearDown()
{
    if (m_pApp) {
        // Nothing is asked at the end: the documents close unsaved.
        for (CIhmProjetDocApp* doc : DocumentsOuverts())
            doc->Doc().SetModifiedFlag(false);
        if (CIhmMainFrame* cadre = Frame())
            CloseCurrentDocument(cadre, false);
        m_pApp->SaveWindowPlacement();
        m_pApp->ExitInstance();
        m_pApp.reset();
        ProcessEvents();
    }
    delete m_pSurveillance;
    m_pSurveillance = nullptr;
    if (!m_Reponses.empty())
        ADD_FAILURE() << m_Reponses.size() << " dialog answer(s) were never taken";
    m_Reponses.clear();
    ProcessEvents();
    m_pNotifier.reset();
    m_pRoute.reset();
    if (!m_Dossier.empty()) {
        SetProfileFile(std::string());
        platform::SetProgramFolder(std::string());
        std::error_code ignore;
        fs::current_path(fs::temp_directory_path(), ignore);
        fs::remove_all(m_Dossier, ignore);
    }
}

bool ProgrammeTest::Start(const QStringList& args)
{
    if (m_pApp) {
        ADD_FAILURE() << "the program starts once in a test";
        return false;
    }
    SAppHooks hooks;
    InstallerProgramme(hooks);
    m_pApp = std::make_unique<CAtelierApp>(std::move(hooks));
    m_bDemarrage = true;
    const bool ok = m_pApp->InitInstance(args);
    m_bDemarrage = false;
    ProcessEvents();
    return ok;
}

CIhmMainFrame* ProgrammeTest::Frame() const
{
    return m_pApp ? qobject_cast<CIhmMainFrame*>(m_pApp->GetMainWnd()) : nullptr;
}

bool ProgrammeTest::IsEnabled(uint32_t id)
{
    CIhmMainFrame* cadre = Frame();
    if (!cadre)
        return false;
    // The action first: one made after the update pass would read disabled.
    QAction* action = cadre->Commande(id);
    cadre->MettreAJourCommandes();
    return action->isEnabled();
}

CIhmProjetDoc* ProgrammeTest::NewProject(const std::string& module, bool ladder)
{
    ChoisirModule(module.empty() ? "Q2M20RAD" : module, ladder ? 1 : 2);
    constexpr uint32_t kNouveau = 57600;
    if (!Run(kNouveau))
        return nullptr;
    auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
    return doc != nullptr ? &doc->Doc() : nullptr;
}

bool ProgrammeTest::Run(uint32_t id)
{
    if (!IsEnabled(id))
        return false;
    constexpr uint32_t kNouveau = 57600;
    if (id == kNouveau && m_Reponses.empty())
        ChoisirModule();
    Frame()->Commande(id)->trigger();
    ProcessEvents();
    return true;
}

ProgrammeTest::SCommandeMesuree ProgrammeTest::RunMesure(uint32_t id)
{
    SCommandeMesuree mesure;
    CLatenceBoucle latence;
    const auto debut = std::chrono::steady_clock::now();
    mesure.lancee = Run(id);
    mesure.duree = std::chrono::steady_clock::now() - debut;
    mesure.ecart = latence.EcartMax();
    mesure.tops = latence.Tops();
    ProcessEvents();
    return mesure;
}

bool ProgrammeTest::ChoisirMenu(uint32_t popupTexte, uint32_t id)
{
    QMenuBar* barre = Frame()->menuBar();
    QMenu* popup = PopupParTexte(*barre, popupTexte);
    QAction* item = Frame()->Commande(id);
    if (!popup)
        return false;
    // The item, in the popup itself or in one of its sub-popups.
    QMenu* sousPopup = nullptr;
    if (!popup->actions().contains(item)) {
        for (QAction* action : popup->actions())
            if (action->menu() && action->menu()->actions().contains(item))
                sousPopup = action->menu();
        if (!sousPopup)
            return false;
    }
    QAction* titre = popup->menuAction();
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(titre).center());
    if (!WaitFor([popup] { return popup->isVisible(); })) {
        ADD_FAILURE() << "the menu did not open";
        return false;
    }
    QMenu* menu = popup;
    if (sousPopup) {
        const QPoint centre = popup->actionGeometry(sousPopup->menuAction()).center();
        QTest::mouseMove(popup, centre);
        QTest::mouseClick(popup, Qt::LeftButton, {}, centre);
        if (!WaitFor([sousPopup] { return sousPopup->isVisible(); })) {
            ADD_FAILURE() << "the sub-menu did not open";
            popup->close();
            return false;
        }
        menu = sousPopup;
    }
    if (!item->isEnabled()) {
        menu->close();
        popup->close();
        return false;
    }
    const QPoint centre = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, centre);
    QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
    ProcessEvents();
    return true;
}

bool ProgrammeTest::ChoisirZoom(const QString& texte)
{
    QComboBox* zoom = Frame()->GetComboZoom();
    const int index = zoom->findText(texte);
    if (index < 0 || !zoom->isEnabled()) {
        ADD_FAILURE() << "no zoom step " << texte.toStdString();
        return false;
    }
    QTest::mouseClick(zoom, Qt::LeftButton, {}, zoom->rect().center());
    QAbstractItemView* liste = zoom->view();
    if (!WaitFor([liste] { return liste->isVisible(); })) {
        ADD_FAILURE() << "the zoom box did not open";
        return false;
    }
    // The step reached with the arrow keys from the list's top, then taken
    // with Return.
    QTest::keyClick(liste, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Return);
    ProcessEvents();
    return zoom->currentIndex() == index;
}

void ProgrammeTest::ChoisirModule(const std::string& reference, int langage)
{
    AnswerNextDialog<CIhmChoixModule>([reference, langage](CIhmChoixModule& assistant) {
        if (!SelectionnerModule(assistant, reference)) {
            assistant.reject();
            return;
        }
        assistant.SetLangage(langage);
        assistant.Terminer();
    });
}

std::vector<uint8_t> ProgrammeTest::TouchesSous(const QRect& ecran) const
{
    std::vector<uint8_t> touches;
    for (CIhmFaceAvantView* face : Frame()->findChildren<CIhmFaceAvantView*>())
        for (uint8_t touche :
            {FA_TOUCHE_SHIFT, FA_TOUCHE_OK, FA_TOUCHE_DROITE, FA_TOUCHE_HAUT, FA_TOUCHE_BAS, FA_TOUCHE_GAUCHE}) {
            const QRect cle = CIhmFaceAvantView::RectTouche(touche);
            if (ecran.intersects(QRect(face->mapToGlobal(cle.topLeft()), cle.size())))
                touches.push_back(touche);
        }
    return touches;
}

bool ProgrammeTest::SelectionnerModule(CIhmChoixModule& assistant, const std::string& reference)
{
    while (assistant.GetPage() != 1)
        assistant.Precedent();
    for (int categorie = 0; categorie < static_cast<int>(assistant.GetBoutonsCategories().size()); ++categorie) {
        assistant.ChoisirCategorie(categorie);
        QTreeWidget* liste = assistant.GetListeModules();
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            auto* module = static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>());
            if (module && module->GetNom() == reference) {
                liste->setCurrentItem(liste->topLevelItem(i));
                return true;
            }
        }
    }
    ADD_FAILURE() << "no module " << reference << " in the module choice";
    return false;
}

void ProgrammeTest::AnswerNextDialog(std::function<void(QDialog&)> fill)
{
    AjouterReponse(std::move(fill), [](const QDialog&) { return true; });
}

void ProgrammeTest::AjouterReponse(std::function<void(QDialog&)> fill, std::function<bool(const QDialog&)> pourCeType)
{
    m_Reponses.push_back({std::move(fill), std::move(pourCeType)});
}

namespace {
// The dialogs that show work in progress and close themselves when it ends.
bool EstAttente(const QDialog& dialogue)
{
    return dialogue.inherits("CIhmDlgAnim") || dialogue.inherits("CIhmDlgAttenteProgress");
}
}  // namespace

void ProgrammeTest::AnswerNextFileDialog(const fs::path& path)
{
    AnswerNextDialog<QFileDialog>([path](QFileDialog& dialog) {
        const QString chemin = QString::fromStdString(path.string());
        dialog.selectFile(chemin);
        // The name field that has the focus keeps its text on a selection:
        // the path is typed in it, as a user does.
        if (auto* nom = dialog.findChild<QLineEdit*>("fileNameEdit"))
            nom->setText(chemin);
        static_cast<QDialog&>(dialog).accept();
    });
}

bool ProgrammeTest::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

bool ProgrammeTest::WaitForRounds(CIhmProjetDoc& doc, uint32_t n)
{
    const CIhmMonitorThread& thread = doc.GetMonitor();
    const uint32_t depart = thread.GetTours();
    // The bound only keeps a thread that stopped from hanging the test.
    return WaitFor([&] { return thread.GetTours() - depart >= n || !thread.IsVivant(); }, std::chrono::minutes(2))
           && thread.GetTours() - depart >= n;
}

void ProgrammeTest::ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QStringList ProgrammeTest::RightClickAndChoose(QWidget& viewport, const QPoint& point, uint32_t command, bool& chosen)
{
    QStringList entrees;
    chosen = false;
    // The item is found by its command: asking the frame for the command's
    // action here would make it before the menu does.
    QTimer::singleShot(0, [&entrees, &chosen, command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            entrees << action->text();
            if (!action->isSeparator() && !action->menu() && action->data().toUInt() == command && action->isEnabled()
                && !chosen) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        }
        if (!chosen)
            menu->close();
    });
    QWindow* fenetre = viewport.window()->windowHandle();
    const QPoint ou = fenetre->mapFromGlobal(viewport.mapToGlobal(point));
    QTest::mousePress(fenetre, Qt::RightButton, {}, ou);
    QTest::mouseRelease(fenetre, Qt::RightButton, {}, ou);
    ProcessEvents();
    return entrees;
}

// Called every few milliseconds, from whatever event loop runs (a modal
// dialog's own included): hands the modal dialog in front to the next
// answer.
void ProgrammeTest::SurveillerDialogues()
{
    const auto maintenant = std::chrono::steady_clock::now();
    // A dialog answered is not answered again while it stays open.
    std::erase_if(m_Repondus, [](const auto& repondu) { return !repondu->dialogue || !repondu->dialogue->isVisible(); });
    auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialogue || !dialogue->isVisible()) {
        m_pDialogueVu = nullptr;
        return;
    }
    auto repondu = std::find_if(m_Repondus.begin(), m_Repondus.end(),
        [dialogue](const auto& r) { return r->dialogue == dialogue; });
    if (repondu == m_Repondus.end()) {
        const bool attente = EstAttente(*dialogue);
        if (attente && (m_Reponses.empty() || !m_Reponses.front().pourCeType(*dialogue))) {
            // Work in progress: it ends by itself, the test waits for what
            // the work leads to.
            m_pDialogueVu = nullptr;
            return;
        }
        if (!m_Reponses.empty()) {
            auto etat = std::make_shared<SRepondu>(SRepondu{dialogue, true, maintenant});
            m_Repondus.push_back(etat);
            // A dialog kept and opened again (before this watch saw it
            // closed) is a new one to answer.
            QObject::connect(dialogue, &QDialog::finished, dialogue, [etat] { etat->dialogue = nullptr; },
                Qt::SingleShotConnection);
            // The answer runs from the dialog's own loop, not from this
            // timer's call, so that a dialog it opens is watched in turn. A
            // dialog that closed by itself meanwhile (work in progress that
            // ended) leaves the answer to the next one.
            QTimer::singleShot(0, m_pSurveillance,
                [this, attente, etat, reponse = std::move(m_Reponses.front()),
                    cible = QPointer<QDialog>(dialogue)]() mutable {
                    if (cible && cible->isVisible())
                        reponse.remplir(*cible);
                    else if (attente)
                        m_Reponses.push_front(std::move(reponse));
                    etat->enCours = false;
                    etat->depuis = std::chrono::steady_clock::now();
                });
            m_Reponses.pop_front();
            return;
        }
        if (m_bDemarrage) {
            auto etat = std::make_shared<SRepondu>(SRepondu{dialogue, false, maintenant});
            m_Repondus.push_back(etat);
            QObject::connect(dialogue, &QDialog::finished, dialogue, [etat] { etat->dialogue = nullptr; },
                Qt::SingleShotConnection);
            dialogue->reject();
            return;
        }
        if (m_pDialogueVu != dialogue) {
            m_pDialogueVu = dialogue;
            m_VuDepuis = maintenant;
        }
    } else if ((*repondu)->enCours) {
        return;
    }
    const auto vu = repondu == m_Repondus.end() ? m_VuDepuis : (*repondu)->depuis;
    // A wait left to end by itself lasts what its work lasts: a module
    // that does not answer costs the link's time-outs and tries.
    if (maintenant - vu > (EstAttente(*dialogue) ? kDelaiAttente : kDelaiDialogue)) {
        ADD_FAILURE() << "a modal dialog stayed open unanswered: " << dialogue->metaObject()->className() << " \""
                      << dialogue->windowTitle().toStdString() << "\"";
        dialogue->reject();
        m_pDialogueVu = nullptr;
    }
}

bool ProgrammeTest::SaveAsClose(const std::filesystem::path& path)
{
    constexpr uint32_t kClose = 57602;
    constexpr uint32_t kSaveAs = 57604;
    AnswerNextFileDialog(path);
    return Run(kSaveAs) && Run(kClose);
}

bool ProgrammeTest::SaveCloseReopen(const std::filesystem::path& path)
{
    constexpr uint32_t kOpen = 57601;
    if (!SaveAsClose(path))
        return false;
    AnswerNextFileDialog(path);
    return Run(kOpen);
}

bool ProgrammeTest::RewriteAsFormat14(const std::filesystem::path& path, const std::string& titre)
{
    std::ifstream lu(path, std::ios::binary);
    std::string f((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
    lu.close();
    if (f.size() < 19 || f[18] != 15) {
        ADD_FAILURE() << path << " is no project of format 15";
        return false;
    }
    f[18] = 14;
    // The module block: its kind, then a description of 27,632 bytes that
    // format 14 wrote 4 bytes shorter.
    const std::string module("\xff\x00\xff\x00\xf0\x6b\x00\x00", 8);
    const size_t m = f.find(module);
    if (m == std::string::npos) {
        ADD_FAILURE() << "no module block in " << path;
        return false;
    }
    f[m + 4] = static_cast<char>(0xec);
    f.erase(m + 8 + 27628, 4);
    // The graph header: 258 bytes with their length before them, 200 in
    // format 14.
    const size_t position = f.find(titre);
    if (position == std::string::npos || position < 162
        || f.substr(position - 162, 2) != std::string("\x02\x01", 2)) {
        ADD_FAILURE() << "no graph header titled " << titre << " in " << path;
        return false;
    }
    const size_t debut = position - 160;
    f.replace(debut - 2, 2 + 258, std::string("\xc8\x00", 2) + f.substr(debut, 200));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << f;
    return true;
}

void ProgrammeTest::ChangeCatalogueFile(const std::string& fichier,
                                        const std::function<void(std::vector<std::string>&)>& changer) const
{
    namespace fs = std::filesystem;
    // The catalogue folder becomes a folder of its own whose files are links.
    const fs::path dossier = Folder() / "Q2Ctlg";
    if (fs::is_symlink(dossier)) {
        const fs::path livre = fs::read_symlink(dossier);
        fs::remove(dossier);
        fs::create_directory(dossier);
        for (const auto& entree : fs::directory_iterator(livre))
            fs::create_symlink(entree.path(), dossier / entree.path().filename());
    }
    const fs::path chemin = dossier / fichier;
    const fs::path source = fs::is_symlink(chemin) ? fs::read_symlink(chemin) : chemin;
    std::vector<std::string> lignes;
    {
        std::ifstream lu(source, std::ios::binary);
        ASSERT_TRUE(lu) << source;
        for (std::string ligne; std::getline(lu, ligne);)
            lignes.push_back(ligne);
    }
    changer(lignes);
    fs::remove(chemin);
    std::ofstream ecrit(chemin, std::ios::binary);
    for (const std::string& ligne : lignes)
        ecrit << ligne << '\n';
}
