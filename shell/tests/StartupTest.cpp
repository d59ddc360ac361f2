// The program's start-up and shut-down from a copy of its real program
// folder (every library, the shipped catalogue and the function names): the
// language from the profile, the settings file, the stop at a missing
// library, the window placement and the command line.
#include "AtelierApp.h"
#include "AppTestSupport.h"
#include "Language.h"
#include "Settings.h"

#include "blocks/FctGraphe.h"
#include "blocks/FctMetier.h"
#include "blocks/FctStandard.h"
#include "core/DevCatalogue.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class StartupTest : public ::testing::Test {
protected:
    // The program folder's files, linked into a folder of the test's own,
    // so that the settings file it writes stays there. The folder is the
    // same for every start of the process: the simulated module's two
    // libraries stay loaded from it until the process ends.
    static fs::path Folder()
    {
        static const fs::path folder = ScratchFolder("startup");
        return folder;
    }
    void SetUp() override
    {
        EnsureApp();
        fs::create_directories(folder);
        // What a run of the program left there (its settings file and
        // working folder) stays out: the test's start makes its own.
        for (const auto& entry : fs::directory_iterator(QUARN_BIN_DIR)) {
            const fs::path name = entry.path().filename();
            if (name != "Infos.env" && name != "Q2User" && !fs::is_symlink(folder / name))
                fs::create_symlink(entry.path(), folder / name);
        }
        platform::SetProgramFolder(folder.string());
        SetProfileFile((folder / "profile.ini").string());
        AppSettings().m_Placement.reset();
    }
    void TearDown() override
    {
        SetProfileFile(std::string());
        platform::SetProgramFolder(std::string());
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder);
    }
    void SetLang(const char* value)
    {
        QSettings profile(QString::fromStdString((folder / "profile.ini").string()), QSettings::IniFormat);
        profile.setValue("2.0/Lang", value);
    }

    fs::path folder = Folder();
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard{notifier};
};

} // namespace

TEST_F(StartupTest, startsWithTheProfileLanguageAndRewritesAForeignSettingsFile)
{
    SetLang("7");
    std::ofstream(folder / "Lang_7.ini") << "[CHAINES]\n34188=Klingon\n";
    std::ofstream(folder / "Infos.env") << "OTHER_BRAND" << std::string(200, '\0');

    CAtelierApp app;
    ASSERT_TRUE(app.InitInstance());
    // The language has no function names of its own: the start says so
    // once, naming the file it looked for, and goes on.
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_NE(notifier.calls[0].text.find(FormatLang(37095, std::string())), std::string::npos) << notifier.calls[0].text;
    EXPECT_NE(notifier.calls[0].text.find("Q2Ctlg/Q2TxtCls_7.tq2"), std::string::npos) << notifier.calls[0].text;
    notifier.calls.clear();
    EXPECT_TRUE(app.IsStarted());
    EXPECT_EQ(GetLangue(), 7u);
    EXPECT_EQ(AppSettings().m_nLangue2, 1u);
    EXPECT_EQ(AppSettings().m_nLangue3, 1u);
    EXPECT_EQ(GetLanguageName(7), "Klingon");
    EXPECT_EQ(GetLanguageName(0), "Fran\xE7" "ais");
    EXPECT_EQ(GetNomTypeSignal(5), "ANA");
    EXPECT_FALSE(fs::exists(folder / "Infos.env"));
    EXPECT_NE(g_DllChargeur.GetHandle(), nullptr);
    EXPECT_FALSE(DevCatalogue().GetModules().empty());
    EXPECT_EQ(fs::current_path(), fs::path(AppSettings().m_strDossierUtilisateur).parent_path());
    // The toolkit's own buttons speak the program's language.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Oui");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");

    // No saved placement: the window from 4, 9 to 594, 594, in the normal
    // state.
    ASSERT_NE(app.GetMainWnd(), nullptr);
    EXPECT_EQ(app.GetMainWnd()->geometry(), QRect(QPoint(4, 9), QPoint(593, 593)));
    EXPECT_FALSE(app.GetMainWnd()->isMinimized());
    EXPECT_FALSE(app.GetMainWnd()->isMaximized());

    app.ExitInstance();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    EXPECT_EQ(g_DllChargeur.GetHandle(), nullptr);
    CAppSettings written;
    CAtelierApp::ReadSettingsFile((folder / "Infos.env").string(), written);
    EXPECT_TRUE(notifier.calls.empty());
    EXPECT_TRUE(fs::exists(folder / "Infos.env"));
    EXPECT_EQ(written.m_strDossierUtilisateur, (folder / "Q2User/").string());
}

TEST_F(StartupTest, aFileOnTheCommandLineOpensWithoutTheWelcomeAndThePlacementIsKept)
{
    // The fonts the program folder ships are added, "earth.ttf" (not
    // shipped) only when a file stands under its name; all go at exit.
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (fs::exists(font))
        fs::create_symlink(font, folder / "earth.ttf");
    std::vector<std::string> calls;
    SAppHooks hooks;
    hooks.ajouterModeles = [&] { calls.push_back("templates"); };
    hooks.demarrerCadre = [&](QMainWindow&) {
        calls.push_back("frame");
        return true;
    };
    hooks.traiterCommande = [&](const SCommandLine& line) {
        calls.push_back("open " + line.fichier);
        return true;
    };
    hooks.bienvenue = [&] { calls.push_back("welcome"); };

    CAtelierApp app(hooks);
    const std::string projet = QDir::cleanPath(QFileInfo("projet.qy2").absoluteFilePath()).toStdString();
    ASSERT_TRUE(app.InitInstance({"projet.qy2"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"templates", "frame", "open " + projet}));
    EXPECT_TRUE(app.IsPoliceAjoutee(0));
    EXPECT_TRUE(app.IsPoliceAjoutee(1));
    EXPECT_EQ(app.IsPoliceAjoutee(2), fs::exists(font));
    EXPECT_TRUE(app.IsPoliceAjoutee(3));
    const QStringList familles = QFontDatabase::families();
    for (const char* famille : {"Q2normalFont", "Q2specialFont", "Glyf1"})
        EXPECT_TRUE(familles.contains(famille)) << famille;

    app.GetMainWnd()->setGeometry(100, 120, 400, 300);
    app.SaveWindowPlacement();
    app.ExitInstance();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(app.IsPoliceAjoutee(i)) << i;
    EXPECT_FALSE(QFontDatabase::families().contains("Glyf1")) << "removed at exit";
    CAppSettings written;
    CAtelierApp::ReadSettingsFile((folder / "Infos.env").string(), written);
    ASSERT_TRUE(written.m_Placement);
    EXPECT_EQ(written.m_Placement->left, 100);
    EXPECT_EQ(written.m_Placement->bottom, 420);
}

TEST_F(StartupTest, withoutAFileTheWelcomeDialogEndsStartUp)
{
    bool welcome = false;
    SAppHooks hooks;
    hooks.bienvenue = [&] { welcome = true; };
    CAtelierApp app(hooks);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(welcome);
    app.ExitInstance();
}

#ifdef QUARN_FAKELIBS_DIR
TEST_F(StartupTest, anInstalledBusinessFunctionMakesItsBlocks)
{
    const fs::path dossier = folder / "Q2DC1A" / "Q2DC1A00201";
    fs::create_directories(dossier);
    fs::copy_file(fs::path(QUARN_FAKELIBS_DIR) / "metier_201.so", dossier / "Q2DC1A00201.so");
    SAppHooks hooks;
    hooks.bienvenue = [] {};
    CAtelierApp app(hooks);
    ASSERT_TRUE(app.InitInstance());
    {
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(201));
        ASSERT_NE(bloc, nullptr);
        EXPECT_NE(dynamic_cast<CFctMetier*>(bloc.get()), nullptr);
        EXPECT_EQ(bloc->GetType(), 201);
        // A code no library declares stays a placeholder.
        std::unique_ptr<CFctBase> inconnu(CFctGraphe::CreateBloc(250));
        EXPECT_NE(dynamic_cast<CFctInconnue*>(inconnu.get()), nullptr);
    }
    app.ExitInstance();
}
#endif

TEST_F(StartupTest, aShellCommandThatFailsStopsStartUpAndWritesNoSettings)
{
    SAppHooks hooks;
    hooks.traiterCommande = [](const SCommandLine&) { return false; };
    CAtelierApp app(hooks);
    EXPECT_FALSE(app.InitInstance({"absent.qy2"}));
    EXPECT_FALSE(app.IsStarted());
    app.ExitInstance();
    EXPECT_FALSE(fs::exists(folder / "Infos.env"));
}

TEST_F(StartupTest, aPrintOnTheCommandLinePrintsTheFileAndEndsTheProgram)
{
    // Printed: exit code 0; not printed: 1. Either way nothing more starts
    // (no welcome dialog, no settings written).
    for (const bool imprime : {true, false}) {
        std::vector<std::string> calls;
        SAppHooks hooks;
        hooks.traiterCommande = [&](const SCommandLine& line) {
            calls.push_back((line.action == SCommandLine::kImprimer ? "print " : "open ") + line.fichier);
            return imprime;
        };
        hooks.bienvenue = [&] { calls.push_back("welcome"); };
        CAtelierApp app(hooks);
        EXPECT_FALSE(app.InitInstance({"/p", "projet.qy2"}));
        const std::string projet = QDir::cleanPath(QFileInfo("projet.qy2").absoluteFilePath()).toStdString();
        EXPECT_EQ(calls, std::vector<std::string>{"print " + projet});
        EXPECT_EQ(app.GetExitCode(), imprime ? 0 : 1);
        EXPECT_FALSE(app.IsStarted());
        app.ExitInstance();
        EXPECT_FALSE(fs::exists(folder / "Infos.env"));
    }
}

class StartupLanguageTest : public StartupTest {};

TEST_F(StartupLanguageTest, aLanguageThatIsNoNumberLeavesTheSystemLanguage)
{
    SetLang("abc");
    LoadLanguageSetting(false);
    EXPECT_EQ(GetLangue(), LangueSysteme());
}

TEST_F(StartupLanguageTest, aLanguageNumberPastTheNamedOnesIsTakenWithFrenchTexts)
{
    // Language 12 has its number, the further settings English, and with no
    // text file of its own the program's French texts.
    SetLang("12");
    LoadLanguageSetting(false);
    EXPECT_EQ(GetLangue(), 12u);
    EXPECT_EQ(GetLangueTextes(), 0u);
    EXPECT_EQ(AppSettings().m_nLangue2, 1u);
    EXPECT_EQ(AppSettings().m_nLangue3, 1u);
    EXPECT_EQ(LoadLangString(34181), "Fran\xE7" "ais");
}

TEST_F(StartupLanguageTest, theChosenLanguageIsWrittenOrTheFailureTold)
{
    ASSERT_TRUE(LoadLanguageSetting(true, 3));
    LoadLanguageSetting(false);
    EXPECT_EQ(GetLangue(), 3u);
    EXPECT_TRUE(notifier.calls.empty());

    // A profile that cannot be written: its folder is a file.
    std::ofstream(folder / "plain");
    SetProfileFile((folder / "plain" / "profile.ini").string());
    EXPECT_FALSE(LoadLanguageSetting(true, 2));
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_NE(notifier.calls[0].text.find("base de registre"), std::string::npos);
}

TEST_F(StartupTest, aMissingLibraryStopsStartUpAndWritesNoSettings)
{
    fs::remove(folder / "livewatch.so");
    CAtelierApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_NE(notifier.calls[0].text.find("livewatch.so"), std::string::npos);
    app.ExitInstance();
    EXPECT_FALSE(fs::exists(folder / "Infos.env"));
}

TEST(StartupPlacementTest, aSavedMinimisedWindowOpensNormalAtItsPlace)
{
    CAppSettings settings;
    SWindowPlacement saved;
    saved.showCmd = SWindowPlacement::SW_SHOWMINIMIZED;
    saved.left = 30;
    saved.top = 40;
    saved.right = 330;
    saved.bottom = 240;
    settings.m_Placement = saved;
    const SWindowPlacement used = CAtelierApp::PlacementDemarrage(settings);
    EXPECT_EQ(used.showCmd, SWindowPlacement::SW_SHOWNORMAL);
    EXPECT_EQ(used.ToBytes(), [&] { saved.showCmd = 1; return saved.ToBytes(); }());

    // A file written when no placement was kept holds 44 zero bytes: the
    // window then takes the default place, not an empty rectangle.
    settings.m_Placement = SWindowPlacement::FromBytes(std::array<uint8_t, 44>{}.data());
    const SWindowPlacement byDefault = CAtelierApp::PlacementDemarrage(settings);
    EXPECT_EQ(byDefault.showCmd, 1u);
    EXPECT_EQ(byDefault.ToBytes(), CAtelierApp::PlacementDemarrage(CAppSettings()).ToBytes());
    EXPECT_GT(byDefault.right - byDefault.left, 0);
    EXPECT_GT(byDefault.bottom - byDefault.top, 0);
}

TEST(CommandLineTest, aFileOpensOrPrintsAndNothingElseAsksForADocument)
{
    struct Row {
        QStringList args;
        SCommandLine::Action action;
        const char* file;
        bool embedded;
    };
    const Row rows[] = {
        {{}, SCommandLine::kRien, "", false},
        {{"/home/u/a.qy2"}, SCommandLine::kOuvrir, "/home/u/a.qy2", false},
        {{"/p", "b.qy2"}, SCommandLine::kImprimer, "b.qy2", false},
        {{"-Embedding"}, SCommandLine::kRien, "", true},
        {{"--style=x", "c.qy2"}, SCommandLine::kOuvrir, "c.qy2", false},
        {{"../d/e.qy2"}, SCommandLine::kOuvrir, "../d/e.qy2", false},
    };
    // A path is made whole at once, from the folder current at the start.
    for (const Row& row : rows) {
        const SCommandLine line = SCommandLine::Parse(row.args);
        EXPECT_EQ(line.action, row.action) << row.args.join(' ').toStdString();
        const std::string attendu = *row.file ? QDir::cleanPath(QFileInfo(row.file).absoluteFilePath()).toStdString() : "";
        EXPECT_EQ(line.fichier, attendu);
        EXPECT_TRUE(attendu.empty() || attendu.front() == '/');
        EXPECT_EQ(line.embarque, row.embedded);
    }
}

// A damaged settings file may hold any corners: the window still opens whole
// on a screen, and nothing overflows on the way.
TEST(StartupPlacementTest, extremeStoredRectanglesOpenTheWindowOnScreen)
{
    EnsureApp();
    const fs::path folder = ScratchFolder("placement");
    const std::string path = (folder / "Infos.env").string();
    struct Case {
        int32_t left, top, right, bottom;
    };
    const Case cases[] = {
        {2147483632, 2147483632, -100, -100},
        {-100, -100, 2147483632, 2147483632},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {2147483632, 2147483632, 2147483647, 2147483647},
        {-100, -100, -100, -100},
        {500, 400, 40, 30},
    };
    for (const Case& c : cases) {
        CAppSettings written;
        SWindowPlacement stored;
        stored.showCmd = 77; // no known state: shown normally
        stored.left = c.left;
        stored.top = c.top;
        stored.right = c.right;
        stored.bottom = c.bottom;
        written.m_Placement = stored;
        ASSERT_TRUE(CAtelierApp::WriteSettingsFile(path, written));
        CAppSettings read;
        CAtelierApp::ReadSettingsFile(path, read);

        QWidget window;
        CAtelierApp::PlacementDemarrage(read).ApplyTo(window);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << c.left << " " << c.top;
        EXPECT_GE(window.frameGeometry().width(), 100);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
    // Turned corners are put in order; the size and place of a rectangle
    // that fits are kept.
    SWindowPlacement turned;
    turned.left = 500;
    turned.top = 400;
    turned.right = 40;
    turned.bottom = 30;
    EXPECT_EQ(turned.VisibleRect({QRect(0, 0, 1600, 1000)}), QRect(40, 30, 460, 370));
    // On two screens the window goes to the one it shows most on.
    turned.left = 1700;
    turned.right = 2100;
    EXPECT_EQ(turned.VisibleRect({QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)}), QRect(1700, 30, 400, 370));
    fs::remove_all(folder);
}
