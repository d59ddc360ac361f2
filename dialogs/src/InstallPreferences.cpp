// The application commands of the main frame that are dialogs: the
// preferences, the About box and the import of a program file; and the
// program's default link colours that new documents take.
#include "dialogs/InstallDialogues.h"

#include "dialogs/IhmAboutDlg.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgPreferences.h"

#include "Language.h"
#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "core/LangString.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include "DocTemplate.h"

#include <QDir>

#include <filesystem>

#include <algorithm>

namespace {

enum : uint32_t {
    ID_PREFERENCES = 32900,
    ID_APP_ABOUT = 57664,
    ID_FILE_IMPORT = 32898,
    IDS_RELANCER = 38126,
    IDS_IMPORT_INCOMPATIBLE = 37235,
    AFX_IDS_OPENFILE = 61440,
};

// The default colours dialog: a change is the program's new default.
void CouleursParDefaut(bool ladder)
{
    CAppSettings& settings = AppSettings();
    CIhmDlgCouleurLien dialogue(true, ladder, settings.m_CouleursLiens, settings.m_CouleursLiens, ParentDialogues());
    if (dialogue.exec() == QDialog::Accepted)
        settings.m_CouleursLiens = dialogue.GetCouleurs();
}

// The working folder chosen: created when missing and made the current
// folder; one that cannot be entered leaves the folder in force.
void ChangerDossier(const std::string& texte)
{
    const std::string dossier = DossierDeTravail(texte);
    if (dossier.empty())
        return;
    const QString chemin = QString::fromStdString(platform::Cp1252ToUtf8(dossier));
    QDir().mkpath(chemin);
    if (QDir::setCurrent(chemin))
        AppSettings().m_strDossierUtilisateur = dossier;
}

void Preferences(CIhmMainFrame& cadre)
{
    CAppSettings& settings = AppSettings();
    CIhmDlgPreferences::SPreferences avant;
    // The language the texts are shown in: a language chosen without its
    // text file shows the built-in texts, and the box says so.
    avant.langue = GetLangueTextes();
    avant.langueModule = settings.m_nLangue2;
    avant.langueSimu = settings.m_nLangue3;
    avant.dossier = settings.m_strDossierUtilisateur;
    avant.pasBienvenue = !settings.m_bBienvenue;
    avant.resultats = settings.m_bResultatsCompilation;
    avant.pause = settings.m_bSimuEnPause;
    avant.periode = settings.m_bAffichePeriode;
    // The module languages: those the simulator knows, as in the language
    // menus. Asked on a worker: the loader answers them once an exchange
    // still running on the link has let it go (a link test left on a silent
    // port holds it for seconds), and the window goes on painting meanwhile.
    std::vector<unsigned> languesModule;
    if (const auto etatLangue = cadre.m_EtatLangue)
        EchangerEnFond(languesModule, [etatLangue](std::vector<unsigned>& langues) {
            for (unsigned n = 0; n < kNombreLangues; ++n) {
                int etat = 0;
                if (etatLangue(n, etat) && etat != CIhmMainFrame::kCibleInconnue)
                    langues.push_back(n);
            }
            return true;
        });
    const IIhmProjetDoc* doc = cadre.GetActiveProjetDoc();
    const bool ladder = doc && doc->GetLangage() == IIhmProjetDoc::kLangageLd;
    CIhmDlgPreferences dialogue(avant, CIhmDlgPreferences::LanguesInstallees(platform::ProgramFolder()),
        languesModule, [ladder] { CouleursParDefaut(ladder); }, ParentDialogues());
    if (dialogue.exec() != QDialog::Accepted)
        return;
    const CIhmDlgPreferences::SPreferences& apres = dialogue.GetPreferences();
    ChangerDossier(apres.dossier);
    // The interface keeps its language until the next start.
    if (apres.langue != avant.langue && LoadLanguageSetting(true, apres.langue))
        MessageBoxLang(IDS_RELANCER, platform::MB_OK | platform::MB_ICONINFORMATION);
    settings.m_nLangue2 = apres.langueModule;
    settings.m_nLangue3 = apres.langueSimu;
    settings.m_bBienvenue = !apres.pasBienvenue;
    settings.m_bResultatsCompilation = apres.resultats;
    settings.m_bSimuEnPause = apres.pause;
    settings.m_bAffichePeriode = apres.periode;
}

// A previous-generation project: extension "qrn" in any case.
bool EstAncienProjet(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = platform::AsciiLower(c);
    return extension == ".qrn";
}

// File > Import: a program file opens beside the project as a document
// kept for reference (its editing frame only); a program of the other kind
// than the open project's is refused.
void Importer(CIhmMainFrame& cadre)
{
    // The dialog opens on the first filter, the project files, as File > Open
    // does; the previous-generation programs have a filter of their own.
    std::string path;
    const DemandeFichier& demander = DemandeFichierHook();
    if (!demander || !demander(path, AFX_IDS_OPENFILE, true, nullptr) || path.empty())
        return;
    const LecteurLangage& lire = ModelesHooks().lireLangage;
    const int langage = EstAncienProjet(path) ? IIhmProjetDoc::kLangageLd : lire ? lire(path) : 0;
    if (const IIhmProjetDoc* doc = cadre.GetActiveProjetDoc(); doc && doc->GetLangage() != langage) {
        MessageBoxLang(IDS_IMPORT_INCOMPATIBLE, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    CIhmDocManager* manager = GetDocManager();
    if (!manager)
        return;
    // The FBD template is the first project template, the ladder one its own.
    CIhmDocTemplate* modele = nullptr;
    for (CDocTemplate* t : manager->GetTemplates()) {
        auto* projet = dynamic_cast<CIhmDocTemplate*>(t);
        if (!projet || dynamic_cast<CIhmDocTemplateFaceAvant*>(t))
            continue;
        const bool ladder = dynamic_cast<CIhmLdDocTemplate*>(t) != nullptr;
        if (ladder == (langage != IIhmProjetDoc::kLangageFbd) && !modele)
            modele = projet;
    }
    if (modele)
        modele->ImportDocument(path);
}

} // namespace

void InstallPreferences()
{
    IhmDocServices().linkColours = [] {
        std::array<uint32_t, 6> couleurs{};
        std::copy_n(AppSettings().m_CouleursLiens.begin(), couleurs.size(), couleurs.begin());
        return couleurs;
    };
    // The page headers an imported project brings become the print settings'.
    IhmDocServices().printHeaders = [](const std::array<std::string, 6>& textes) {
        AppSettings().m_PrintInfo.m_Textes = textes;
    };
    // So does the module's language.
    IhmDocServices().moduleLanguage = [](uint32_t langue) { AppSettings().m_nLangue2 = langue; };
    CommandesCadreHooks().push_back([](CIhmMainFrame& cadre) {
        CIhmMainFrame* pCadre = &cadre;
        cadre.SetCommande(ID_PREFERENCES, [pCadre] { Preferences(*pCadre); });
        cadre.SetCommande(ID_APP_ABOUT, [] { CAboutDlg(CAboutDlg::LignesProgramme(), ParentDialogues()).exec(); });
        cadre.SetCommande(ID_FILE_IMPORT, [pCadre] { Importer(*pCadre); });
    });
}
