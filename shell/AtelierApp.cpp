#include "AtelierApp.h"

#include "Language.h"
#include "Settings.h"
#include "ImageStore.h"
#include "SplashWnd.h"
#include "WindowPlacement.h"

#include "blocks/FctCatalogueTextes.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctMetier.h"
#include "ladder/FctStandardLD.h"
#include "core/BaseAbonne.h"
#include "core/BaseCatalogue.h"
#include "core/BaseFile.h"
#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/InstallBinaire.h"
#include "core/LangString.h"
#include "core/ModemTapi.h"
#include "gdi/Polices.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>

#include <cstdio>
#include <unistd.h>

namespace {

// The picture of the program's icon: its main window's resource.
constexpr uint32_t kIconeProgramme = 128;

std::vector<std::string> g_ports;

// The module texts of a language, French when that language has none.
unsigned LangueTextesModules(unsigned langue)
{
    const std::string fichier = platform::ResolvePath(
        platform::JoinPath(CDevCatalogue::GetCatalogueFolder(), platform::Format(DEV_FICHIER_TEXTES, langue)));
    return QFileInfo::exists(QString::fromStdString(fichier)) ? langue : 0;
}

std::unique_ptr<QMainWindow> CadreParDefaut()
{
    auto frame = std::make_unique<QMainWindow>();
    frame->setWindowTitle(QStringLiteral("Quarnware 2"));
    auto* label = new QLabel(QStringLiteral("Quarnware 2"), frame.get());
    label->setAlignment(Qt::AlignCenter);
    frame->setCentralWidget(label);
    return frame;
}

// The file error as the user is told it: the system's reason, at most 2,048
// characters.
void SignalerErreurFichier(const CBaseFileException& error)
{
    MessageBoxStr(error.GetErrorMessage().substr(0, 2048));
}

} // namespace

SCommandLine SCommandLine::Parse(const QStringList& args)
{
    SCommandLine line;
    bool imprimer = false;
    for (const QString& arg : args) {
        // A path may start with '/', so only the known words are switches.
        const QString flag = arg.size() > 1 && (arg.startsWith('/') || arg.startsWith('-')) ? arg.mid(1).toLower()
                                                                                           : QString();
        if (flag == "p") {
            imprimer = true;
            continue;
        }
        if (flag == "embedding" || flag == "automation") {
            line.embarque = true;
            continue;
        }
        if (arg.startsWith('-'))
            continue;
        // The path is made whole at once: start-up then moves the current
        // folder to the working folder, and the document, its recent-file
        // entry and its saves keep the path they were opened with.
        if (line.fichier.empty())
            line.fichier = QDir::cleanPath(QFileInfo(arg).absoluteFilePath()).toStdString();
    }
    if (!line.fichier.empty())
        line.action = imprimer ? kImprimer : kOuvrir;
    return line;
}

CAtelierApp::CAtelierApp(SAppHooks hooks)
    : m_Hooks(std::move(hooks))
{
    if (!m_Hooks.creerCadre)
        m_Hooks.creerCadre = &CadreParDefaut;
}

CAtelierApp::~CAtelierApp() = default;

std::string CAtelierApp::SettingsPath()
{
    return platform::JoinPath(platform::UserFolder(), "Infos.env");
}

std::string CAtelierApp::DefaultWorkingFolder()
{
    return platform::JoinPath(platform::UserFolder(), "Q2User/");
}

std::vector<std::string> CAtelierApp::ListePorts()
{
    std::vector<std::string> ports{kPortDefaut};
    for (std::string& port : platform::ListSerialPorts())
        if (port != kPortDefaut)
            ports.push_back(std::move(port));
    return ports;
}

const std::vector<std::string>& GetListePorts()
{
    return g_ports;
}

void CAtelierApp::ReadSettingsFile(const std::string& path, CAppSettings& settings)
{
    CBaseFile file(false);
    if (!file.Open(path))
        return;
    bool valide = false;
    try {
        valide = settings.SerializeInfos(file);
    } catch (const CBaseFileException& error) {
        file.Close();
        if (error.GetCause() == CBaseFileException::kEndOfFile)
            MessageBoxLangFormat(IDS_ERREUR_ACCES_FICHIER, "Infos.env", platform::MB_ICONERROR);
        else
            SignalerErreurFichier(error);
        std::remove(path.c_str());
        return;
    } catch (const std::exception&) {
        file.Close();
        MessageBoxLangFormat(IDS_ERREUR_ACCES_FICHIER, "Infos.env", platform::MB_ICONERROR);
        std::remove(path.c_str());
        return;
    }
    file.Close();
    if (!valide)
        std::remove(path.c_str());
}

bool CAtelierApp::WriteSettingsFile(const std::string& path, CAppSettings& settings)
{
    const std::string temporaire = path + ".tmp";
    CBaseFile file(true);
    CBaseFileException error;
    if (!file.Create(temporaire, &error)) {
        SignalerErreurFichier(error);
        return false;
    }
    try {
        settings.SerializeInfos(file);
    } catch (const CBaseFileException& e) {
        file.Close();
        std::remove(temporaire.c_str());
        SignalerErreurFichier(e);
        return false;
    }
    if (!file.Close() || std::rename(temporaire.c_str(), path.c_str()) != 0) {
        std::remove(temporaire.c_str());
        SignalerErreurFichier(CBaseFileException(CBaseFileException::kGeneric, errno, path));
        return false;
    }
    return true;
}

SWindowPlacement CAtelierApp::PlacementDemarrage(const CAppSettings& settings)
{
    if (settings.m_Placement && settings.m_Placement->length == SWindowPlacement::kTaille) {
        SWindowPlacement placement = *settings.m_Placement;
        if (placement.showCmd == SWindowPlacement::SW_SHOWMINIMIZED)
            placement.showCmd = SWindowPlacement::SW_SHOWNORMAL;
        return placement;
    }
    // Without a saved place: normal, at 4, 9 to 594, 594.
    SWindowPlacement placement;
    placement.left = 4;
    placement.top = 9;
    placement.right = 594;
    placement.bottom = 594;
    return placement;
}

void CAtelierApp::AjouterPolices()
{
    for (int i = 0; i < 4; ++i) {
        const std::string path = platform::ResolvePath(platform::JoinPath(platform::ProgramFolder(), kPolices[i]));
        m_nPolices[i] = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    }
    // The machine's default face may be any font it has; the program's
    // texts keep the toolkit's size in the face the program installs.
    m_PoliceToolkit = QApplication::font();
    QFont police = m_PoliceToolkit;
    police.setFamilies(QStringList{FaceInstallee(m_PoliceToolkit.family())});
    QApplication::setFont(police);
}

void CAtelierApp::RetirerPolices()
{
    for (int& police : m_nPolices) {
        if (police >= 0)
            QFontDatabase::removeApplicationFont(police);
        police = -1;
    }
    QApplication::setFont(m_PoliceToolkit);
}

bool CAtelierApp::InitInstance(const QStringList& args)
{
    // Language: the system's, unless the profile names another; its text
    // file, then the names of every language.
    LoadLanguageSetting(false);
    RemplirNomsLangues();
    // The program's texts are French: the toolkit's buttons and dialogs
    // (Oui, Non, Annuler) speak it too.
    m_pTraductionQt = std::make_unique<QTranslator>();
    if (m_pTraductionQt->load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_pTraductionQt.get());
    else
        qCritical("Quarn2: the toolkit's French texts (qtbase_fr.qm) are not installed");

    // Folders, serial ports and the settings file.
    CAppSettings& settings = AppSettings();
    settings.m_strDossierUtilisateur = DefaultWorkingFolder();
    settings.m_strModem.clear();
    settings.m_strTelephone.clear();
    settings.m_strPort = kPortDefaut;
    g_ports = ListePorts();
    ReadSettingsFile(SettingsPath(), settings);
    settings.m_PrintInfo.LireImprimanteProfil();

    // The libraries; start-up ends at the first one that cannot be loaded.
    if (!LoadAllLibraries())
        return false;
    InstallPendingUpdates(GetLangueTextes());

    // The program's icon on every window, the splash's first.
    if (const QImage icone = ImageProgramme(kIconeProgramme); !icone.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icone)));
    else
        qCritical("Quarn2: the program's icon (Images/%u.png) is missing", unsigned(kIconeProgramme));
    CIhmSplashWnd::EnableSplash(true);
    CIhmSplashWnd::ShowSplash();

    AjouterPolices();
    ScanAllMetiers();
    // Blocks of the business functions found: the factory makes them from
    // the installed libraries.
    InstallFctMetier([](uint16_t type) { return g_GestMetier.FindMetier(type); });
    RemplirNomsTypesSignaux();
    if (m_Hooks.ajouterModeles)
        m_Hooks.ajouterModeles();

    m_pMainWnd = m_Hooks.creerCadre();
    if (!m_pMainWnd)
        return false;

    // The module catalogue (read afresh, should an earlier start of this
    // process have left one), then the block classes and the function names.
    DevCatalogue().Vider();
    DevCatalogue().SetLangue(LangueTextesModules(GetLangueTextes()));
    if (!DevCatalogue().Load(std::string(), g_pDevModeleLogique))
        return false;
    m_nVersionCatalogue[0] = DevCatalogue().GetVersionMajeure();
    m_nVersionCatalogue[1] = DevCatalogue().GetVersionMineure();
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    // The function names in the user's language, of the module catalogue's
    // version. A language without its file is told so; its blocks then
    // have no names of their own.
    CFctCatalogueTextes::SetLangue(GetLangueTextes());
    CFctCatalogueTextes::SetVersionAttendue(m_nVersionCatalogue[0], m_nVersionCatalogue[1]);
    try {
        CFctCatalogueTextes textes;
        textes.Load(nullptr);
    } catch (const CBaseCatalogException& e) {
        MessageBoxStr(e.GetErrorMessage(), platform::MB_ICONERROR);
    }
    m_pMainWnd->setAcceptDrops(true);

    m_CommandLine = SCommandLine::Parse(args);
    if (m_CommandLine.embarque)
        return true;

    CIhmSplashWnd::HideSplash();
    PlacementDemarrage(settings).ApplyTo(*m_pMainWnd);
    settings.m_Placement.reset();
    if (m_Hooks.demarrerCadre && !m_Hooks.demarrerCadre(*m_pMainWnd))
        return false;
    m_pMainWnd->update();
    if (m_CommandLine.action == SCommandLine::kImprimer) {
        // A print from the command line prints the project and ends the
        // program.
        m_nExitCode = m_Hooks.traiterCommande && m_Hooks.traiterCommande(m_CommandLine) ? 0 : 1;
        return false;
    }
    if (m_CommandLine.action != SCommandLine::kRien && m_Hooks.traiterCommande
        && !m_Hooks.traiterCommande(m_CommandLine))
        return false;

    // Files named without a folder are looked for in the working folder.
    QDir().mkpath(QString::fromStdString(settings.m_strDossierUtilisateur));
    QDir::setCurrent(QString::fromStdString(settings.m_strDossierUtilisateur));
    m_bStarted = true;
    if (settings.m_bBienvenue && m_CommandLine.fichier.empty() && m_Hooks.bienvenue) {
        m_Hooks.bienvenue();
        // Quitter in the welcome dialog closed the main window: the program
        // ends here, with its settings written, rather than run on with no
        // window.
        if (!m_pMainWnd->isVisible()) {
            // Its place is kept for the next start, as at any other end.
            SaveWindowPlacement();
            m_nExitCode = 0;
            return false;
        }
    }
    return true;
}

void CAtelierApp::SaveWindowPlacement()
{
    if (m_pMainWnd)
        AppSettings().m_Placement = SWindowPlacement::Of(*m_pMainWnd);
}

void CAtelierApp::ExitInstance()
{
    if (m_bStarted)
        WriteSettingsFile(SettingsPath(), AppSettings());
    CIhmSplashWnd::HideSplash();
    m_pMainWnd.reset();
    if (g_pTapi)
        g_pTapi->Shutdown();
    AppSettings().m_ModemBloc.clear();
    DeleteAllListesAbonnes();
    CFctGraphe::DeletePrototypes();
    UnloadAllLibraries();
    AppSettings().m_Placement.reset();
    RetirerPolices();
    if (m_pTraductionQt)
        QCoreApplication::removeTranslator(m_pTraductionQt.get());
    m_pTraductionQt.reset();
    // The profile's last values are in its file before the program ends.
    EnregistrerProfil();
    m_bStarted = false;
}
