// Module > PC: the program is read from the module; the project file whose
// path the module keeps with it is looked for and opened when it holds that
// program, else the user chooses between another file and a document rebuilt
// from the program read, drawn on its sheet.
#include "TransfertInterne.h"

#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgProgrammeModule.h"

#include "Settings.h"
#include "docs/NouveauProjet.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "core/UiUtils.h"
#include "core/VersionChecks.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmMonitorThread.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "graphics/GfxGestObjet.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"
#include "platform/Sync.h"

#include <QApplication>

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

enum : uint32_t {
    IDS_LECTURE_MODULE = 41232,
    IDS_MODELE_INCONNU = 37105,
    IDS_CHEMIN_ACCES = 38057,
    IDS_COMPLETER_CHEMIN = 38058,
    IDS_FICHIER_CORRESPONDANT = 38101,
    IDS_ECRASER_PARAMETRES = 38056,
    IDS_ECRASER_FICHIER_LD = 38204,
};

constexpr int kAppelantInteractif = 13;

constexpr size_t kTailleIdent = 102;
constexpr size_t kIdentLangage = 58;
// The rounds of questions of one read: each one is the user's answer, the
// bound only keeps a file that keeps vanishing from asking for ever.
constexpr int kToursMax = 32;

// The file at a path, found case-insensitively (the module keeps the path in
// capitals); empty when there is none.
std::string Trouver(const std::string& chemin)
{
    if (chemin.empty() || !platform::FileExists(chemin))
        return {};
    return platform::ResolvePath(chemin);
}

// The extensions the program was written for: the header names the first
// kind's code at byte 230 and the second's at 241 (0 for none); each is
// taken from the catalogue among the module's compatible extensions of that
// code, the user choosing when several share it.
std::vector<const CDevExtension*> ExtensionsImage(const SImageProgramme& image, const CDevQ2& module)
{
    const auto* octets = reinterpret_cast<const uint8_t*>(&image);
    std::vector<const CDevExtension*> extensions;
    for (const auto& [octet, composant] : {std::pair<size_t, int>{230, 2}, std::pair<size_t, int>{241, 3}}) {
        if (octets[octet] == 0)
            continue;
        if (auto* extension =
                dynamic_cast<const CDevExtension*>(DevCatalogue().AskConnectedDevice(octets[octet], composant, &module)))
            extensions.push_back(extension);
    }
    return extensions;
}

// The module's identification record, read on a worker.
bool LireIdentification(std::array<uint8_t, kTailleIdent>& ident)
{
    return EchangerEnFond(ident, [](std::array<uint8_t, kTailleIdent>& i) {
        uint32_t code = 0;
        return g_DllChargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, i.data(), &code);
    });
}

// A new document of the module's language holding the program read, drawn on
// its FBD sheet; null when it cannot be built.
CIhmProjetDocApp* ConstruireDocument(CIhmMainFrame& cadre, const SImageProgramme& image, CDevQ2& module)
{
    std::array<uint8_t, kTailleIdent> ident{};
    if (!LireIdentification(ident))
        return nullptr;
    int langage = 0;
    if (ident[kIdentLangage] == IIhmProjetDoc::kLangageLd)
        langage = IIhmProjetDoc::kLangageLd;
    else if (ident[kIdentLangage] == IIhmProjetDoc::kLangageFbd)
        langage = IIhmProjetDoc::kLangageFbd;
    else
        return nullptr;
    CIhmProjetDocApp* nouveau = NouveauDocument(langage);
    if (!nouveau)
        return nullptr;
    CIhmProjetDoc& doc = nouveau->Doc();
    module.SetModeFonc(static_cast<uint16_t>(langage));
    doc.InitNewDocument(module, ExtensionsImage(image, module));
    std::vector<SFctPlacement> placement;
    if (!doc.DecompilerImage(image, &placement)) {
        MessageBoxLang(IDS_MODELE_INCONNU, platform::MB_OK | platform::MB_ICONERROR);
        return nullptr;
    }
    doc.SetModifiedFlag(true);
    cadre.SetVueActive(nouveau, langage == IIhmProjetDoc::kLangageLd ? CIhmMainFrame::kVueLdEdition
                                                                      : CIhmMainFrame::kVueEdition);
    cadre.OnModeDocument();
    if (const auto& dessiner = IhmDocServices().drawProgramme)
        dessiner(doc, placement);
    else
        IhmHookManquant("drawProgramme");
    // The module's summer-time rule comes with the program.
    SHorlogeModule horloge{};
    if (EchangerEnFond(horloge, [module = doc.GetModule()](SHorlogeModule& h) {
            uint32_t code = 0;
            return g_DllChargeur.ReadHorloge(PROGLOAD_CIBLE_MODULE, &h, &code, module);
        }))
        std::memcpy(doc.GetHeureEte().data(), horloge.heureEte, sizeof horloge.heureEte);
    return nouveau;
}

// The loader's verdict on the program of an open project against the
// program just read: 40 the same, 41 parameters differ, 42 another program
// (or none); 0 when the loader could not compare.
uint32_t ComparerProjet(CIhmProjetDoc& doc, CDevQ2& module)
{
    if (doc.IsImagePerimee())
        return PROGLOAD_PROGRAMME_DIFFERENT;
    // On a worker, on a copy of the project's image.
    auto image = std::make_shared<SImageProgramme>();
    std::memcpy(image.get(), doc.GetImage(), sizeof *image);
    uint32_t code = 0;
    if (!EchangerEnFond(code, [image, pModule = &module](uint32_t& c) {
            return g_DllChargeur.CompareImage(PROGLOAD_CIBLE_MODULE, image.get(), &c, pModule);
        }))
        return 0;
    return code;
}

// The opened project file holds the module's program with other parameters:
// its program is compiled and the module's current values are read into its
// blocks; then the user overwrites the file or saves the document under
// another name. A failed compile or read leaves the document open as read.
void ReprendreParametres(CIhmProjetDocApp& ouvert, const std::string& chemin, CDevQ2& module)
{
    CIhmProjetDoc& doc = ouvert.Doc();
    {
        SCurseurAttente curseur;
        uint32_t resultat = 0;
        if (!doc.CompileProgramme(resultat, 0, true, kAppelantInteractif) || IsErreurCompilateur(resultat))
            return;
        CFctGraphe* graphe = doc.GetGraphe();
        if (!graphe)
            return;
        // Read on a worker into the table and the document's live area;
        // nothing changes the blocks while the user interface waits.
        auto table = std::make_shared<CIhmTableSupervision>();
        table->Build(graphe->GetTableEntete(), true);
        if (!EchangerEnFond([table, valeurs = doc.GetValeursLive(), pModule = &module] {
                uint32_t code = 0;
                return g_DllMonitoring.ReadValeurs(PROGLOAD_CIBLE_MODULE, table->GetBlocs(), valeurs, &code, pModule);
            }))
            return;
        table->Rendre();
        // The values read become the program's own, the ones a save keeps.
        for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)))
                bloc->ValideValeursLive();
    }
    auto* ld = dynamic_cast<CIhmLdDoc*>(&doc);
    if (MessageBoxLangFormat(ld ? IDS_ECRASER_FICHIER_LD : IDS_ECRASER_PARAMETRES, chemin,
                             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        doc.OnSaveDocument(chemin);
    } else {
        // A new name in the file's folder; the program image is saved out of
        // date, the document's program now holding the module's values.
        std::string titre;
        if (CDocTemplate* modele = ModeleDe(ouvert))
            titre = modele->GetDocString(CDocTemplate::docName);
        const size_t fin = chemin.find_last_of('/');
        doc.SetPathName((fin == std::string::npos ? std::string() : chemin.substr(0, fin + 1)) + titre);
        doc.SetTitle(titre);
        doc.SetModifiedFlag(true);
        doc.SetImagePerimee(true);
        if (doc.OnFileSaveAs())
            AjouterFichierRecent(doc.GetPathName());
        if (const auto& titres = IhmDocServices().refreshTitles)
            titres(doc);
    }
    if (ld) {
        ld->UpdateLiensLd();
        ld->UpdateBarres();
    }
    doc.RedrawViews(1, 1);
}

// Opens the project file that holds the program read, or rebuilds it.
void OuvrirProjetCorrespondant(CIhmMainFrame& cadre, std::string chemin, const SImageProgramme& image,
                               CDevQ2& module)
{
    for (int tour = 0; tour < kToursMax; ++tour) {
        const std::string trouve = Trouver(chemin);
        if (trouve.empty() && !chemin.empty() && !IsAbsolutePath(chemin)) {
            // A path relative to the working folder: the user completes it.
            const std::string sousDossier = Trouver(platform::JoinPath(AppSettings().m_strDossierUtilisateur, chemin));
            CIhmDlgInput saisie(LoadLangString(IDS_CHEMIN_ACCES),
                                LoadLangString(sousDossier.empty() ? IDS_COMPLETER_CHEMIN : IDS_FICHIER_CORRESPONDANT),
                                sousDossier.empty() ? chemin : sousDossier, ParentDialogues());
            chemin = saisie.exec() == QDialog::Accepted ? saisie.GetTexte() : std::string();
            continue;
        }
        if (!trouve.empty()) {
            // The file is opened, and stays open when it holds the program.
            auto* ouvert = dynamic_cast<CIhmProjetDocApp*>(OuvrirProjet(&cadre, trouve, false));
            if (!ouvert)
                return;
            uint32_t verdict = 0;
            {
                SCurseurAttente curseur;
                verdict = ComparerProjet(ouvert->Doc(), module);
            }
            if (verdict == PROGLOAD_IDENTIQUES)
                return;
            if (verdict == PROGLOAD_PARAMETRES_DIFFERENTS) {
                ReprendreParametres(*ouvert, trouve, module);
                return;
            }
            CloseCurrentDocument(&cadre, false);
            if (verdict != PROGLOAD_PROGRAMME_DIFFERENT)
                return;
        }
        CIhmDlgContructionProg choix(trouve.empty() ? chemin : trouve, ParentDialogues());
        if (choix.exec() != QDialog::Accepted)
            return;
        if (choix.GetChoix() == CIhmDlgContructionProg::kAutomatique) {
            ConstruireDocument(cadre, image, module);
            return;
        }
        chemin = choix.GetChemin();
    }
}

} // namespace

void LireModule(CIhmMainFrame& cadre)
{
    SCurseurAttente curseur;
    if (!ProbeModuleCadre(true))
        return;
    CDllDC46& chargeur = g_DllChargeur;
    std::array<uint8_t, kTailleIdent> ident{};
    if (!LireIdentification(ident))
        return;
    CDevQ2* module = CDevQ2::IdentifyModule(ident.data());
    if (!module)
        return;
    if (!CheckMotDePasseModule(chargeur, 6, module))
        return;
    uint8_t version[11] = {};
    GetVersionIdent(version, ident.data(), 0);
    if (g_pDevModeleLogique && !CheckFirmwareVersion(*module, {}, version[0], version[1], true, *g_pDevModeleLogique))
        return;
    const PTransfert lecture = chargeur.BeginReadProgramme(PROGLOAD_CIBLE_MODULE, module);
    if (!AttendreTravail(lecture, IDS_LECTURE_MODULE) || lecture->GetResultat() != PROGLOAD_OK)
        return; // the loader's binding, or the wait, told the user
    if (!CloseCurrentDocument(&cadre) || !DocumentsOuverts().empty())
        return;
    // The header copy holds the file's path, ended by a NUL unless it fills
    // the 128 bytes.
    const std::string chemin(reinterpret_cast<const char*>(lecture->entete.data()),
                             strnlen(reinterpret_cast<const char*>(lecture->entete.data()), lecture->entete.size()));
    OuvrirProjetCorrespondant(cadre, chemin, *lecture->image, *module);
}
