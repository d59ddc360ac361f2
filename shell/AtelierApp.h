#pragma once
// The application object of the program: its start-up, in a fixed order
// (profile and language, folders and serial ports, the settings file, the
// libraries, pending updates, the splash, the fonts, the business functions,
// the main frame, the catalogue and the block factory, the command line and
// the window placement) and its shut-down, which writes the settings file
// back only after a complete start-up.
//
// The main frame, the document templates, the command line's documents and
// the welcome dialog belong to other parts of the program; start-up reaches
// them through the hooks below, whose defaults make a plain main window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QStringList>
#include <QTranslator>

#include "WindowPlacement.h"

class QMainWindow;
class CAppSettings;

// What the command line asks for.
struct SCommandLine {
    enum Action { kRien, kOuvrir, kImprimer };
    Action action = kRien;
    std::string fichier;     // native path (UTF-8)
    bool embarque = false;   // started embedded or for automation

    // args without the program's name. A file name opens it; "/p" or "-p"
    // before it prints it; "/Embedding", "/Automation" (any case, '/' or '-')
    // mark an embedded start. Nothing else asks for nothing: no empty
    // document is made at start.
    static SCommandLine Parse(const QStringList& args);
};

struct SAppHooks {
    // Builds the main frame; null stops start-up. Default: a plain window.
    std::function<std::unique_ptr<QMainWindow>()> creerCadre;
    // Adds the document templates and loads the recent-file list.
    std::function<void()> ajouterModeles;
    // The main frame's start-of-run set-up, after the window is placed;
    // false stops start-up.
    std::function<bool(QMainWindow&)> demarrerCadre;
    // Opens or prints the command line's file; false stops start-up.
    std::function<bool(const SCommandLine&)> traiterCommande;
    // The welcome dialog, shown modally at the end of start-up.
    std::function<void()> bienvenue;
};

class CAtelierApp {
public:
    // The program's fonts, added from the program folder at start and
    // removed at exit when they were added.
    static constexpr const char* kPolices[4] = {"Q2normal.ttf", "Q2special.ttf", "earth.ttf", "Glyf1.ttf"};
    enum : uint32_t { IDS_ERREUR_ACCES_FICHIER = 37095 };

    explicit CAtelierApp(SAppHooks hooks = {});
    ~CAtelierApp();
    CAtelierApp(const CAtelierApp&) = delete;
    CAtelierApp& operator=(const CAtelierApp&) = delete;

    // Runs start-up; false when the program is to end (the failure has been
    // told by whoever found it).
    bool InitInstance(const QStringList& args = {});
    // Writes the settings file when start-up ran through, then releases the
    // libraries, the business functions and the fonts.
    void ExitInstance();

    // Keeps the main window's placement for the settings file; called before
    // the main window closes.
    void SaveWindowPlacement();

    QMainWindow* GetMainWnd() const { return m_pMainWnd.get(); }
    bool IsStarted() const { return m_bStarted; }
    const SCommandLine& GetCommandLine() const { return m_CommandLine; }
    // The catalogue's two version words, kept when it has been read.
    uint16_t GetVersionCatalogueMajeure() const { return m_nVersionCatalogue[0]; }
    uint16_t GetVersionCatalogueMineure() const { return m_nVersionCatalogue[1]; }
    bool IsPoliceAjoutee(int index) const { return m_nPolices[index] >= 0; }

    // The settings file: the user folder (the program folder when writable).
    static std::string SettingsPath();
    // The working folder by default: "Q2User/" in the user folder.
    static std::string DefaultWorkingFolder();
    // Reads the settings file into settings. A missing file is no error;
    // a foreign or outdated one is deleted silently; a reading that fails
    // part-way keeps what was read, is told and deletes the file.
    static void ReadSettingsFile(const std::string& path, CAppSettings& settings);
    // Writes settings through a temporary file renamed over the old one;
    // a failure is told with the system's reason and leaves the old file.
    static bool WriteSettingsFile(const std::string& path, CAppSettings& settings);
    // The placement that places the main window: the saved one with a
    // minimised state turned into the normal one, else the default.
    static SWindowPlacement PlacementDemarrage(const CAppSettings& settings);

    // The serial ports: the default port first, then the devices found.
    static std::vector<std::string> ListePorts();
    static constexpr const char* kPortDefaut = "ttyS0";

private:
    // Adds the fonts of the program folder and sets the program's own
    // texts (menus, dialogs, bars) in the installed sans face; removes them
    // and gives the toolkit its font back at exit.
    void AjouterPolices();
    void RetirerPolices();

    SAppHooks m_Hooks;
    std::unique_ptr<QMainWindow> m_pMainWnd;
    SCommandLine m_CommandLine;
    bool m_bStarted = false;
    uint16_t m_nVersionCatalogue[2] = {0, 0};
    int m_nPolices[4] = {-1, -1, -1, -1};
    QFont m_PoliceToolkit;
    // The toolkit's own texts (standard buttons, file dialogs) in the
    // language of the program's texts.
    std::unique_ptr<QTranslator> m_pTraductionQt;
};

// The serial ports present, filled at start-up.
const std::vector<std::string>& GetListePorts();
