// The compile and transfer commands in the program: the dialogs behind the
// document's transfer services, the loader's progress report, the module
// probe, and the main frame's commands Verify, PC > Module, Compare,
// Module > PC, the erase of the module's program and the remote front panel.
#include "dialogs/InstallDialogues.h"
#include "dialogs/IhmDlgTransfert.h"
#include "TransfertInterne.h"
#include "dialogs/IhmDlgProgrammeModule.h"

#include "Settings.h"
#include "docs/NouveauProjet.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/DllMetier.h"
#include "core/LangString.h"
#include "core/ModemTapi.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <vector>

namespace {

enum : uint32_t {
    ID_VERIFIER = 32916,
    ID_PC_MODULE = 32842,
    ID_COMPARER = 32928,
    ID_MODULE_PC = 32843,
    ID_RELACHER_TOUT = 32893,
    ID_RUN_MODULE = 32926,
    ID_MONITORING = 32813,
    ID_FILE_SAVE = 57603,
    ID_FIRMWARE = 32922,
    ID_EFFACER = 33064,
    ID_FACE_AVANT_MARCHE = 32954,
    ID_FACE_AVANT_ARRET = 32955,
    IDS_EFFACER_EN_RUN = 37073,
    IDS_CONTINUER = 38021,
    IDS_PROGRAMME_DETRUIT = 38029,
    IDS_MODULE_EFFACE = 38030,
};

// How often a wait for the module looks at its work.
constexpr int kPasAttenteMs = 10;

CIhmProjetDoc* Projet(CIhmMainFrame* cadre)
{
    auto* doc = cadre ? dynamic_cast<CIhmProjetDocApp*>(cadre->GetActiveProjetDoc()) : nullptr;
    return doc ? &doc->Doc() : nullptr;
}

} // namespace

// The wait of a short exchange with the module on a worker: the wait
// cursor, the window painting and its timers running. Most exchanges end
// within a few tens of milliseconds, and for them user input is held back;
// once a wait lasts, it shows: the animation dialog, modal, takes the input
// while it waits, and its "Annuler" lets the user give up waiting (the
// exchange then ends on its own, unwatched, and the command ends).
void AttendreEchangeIhm(const std::shared_ptr<platform::Travail>& travail)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop boucle;
    QTimer pas;
    QElapsedTimer ecoule;
    ecoule.start();
    QObject::connect(&pas, &QTimer::timeout, &boucle, [&] {
        if (travail->IsTermine() || ecoule.elapsed() >= kAttenteVisibleMs)
            boucle.quit();
    });
    pas.start(kPasAttenteMs);
    if (!travail->IsTermine())
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    pas.stop();
    if (!travail->IsTermine()) {
        CIhmDlgAnim dialogue(travail, ParentDialogues(), true);
        dialogue.exec();
    }
    QApplication::restoreOverrideCursor();
    // A message the worker asked for is shown now, before the command that
    // waited goes on.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

// The probe before a module command: the link to the module first (a modem
// call is dialled when the modem link is chosen); then the module is probed
// quietly, and a module that answers must be of a model the catalogue knows.
// A module that does not answer ends the command at once, with the loader's
// message, before it has changed anything; one that answers without
// software (20) lets the command go on, its own exchange telling the rest.
bool ProbeModuleCadre(bool demander)
{
    if (!LiaisonModule())
        return false;
    if (!demander)
        return true;
    CDllDC46& chargeur = g_DllChargeur;
    struct SSonde {
        bool finie = false;
        uint32_t etat = 0;
        // Why the port cannot be opened, when that is why nothing answered.
        int erreurPort = 0;
    } sonde;
    const bool ancien = chargeur.SetReportErrors(false);
    const bool repondu = EchangerEnFond(sonde, [](SSonde& s) {
        uint8_t tampon[4] = {};
        s.finie = true;
        if (g_DllChargeur.ProbeCible(PROGLOAD_CIBLE_MODULE, tampon, &s.etat))
            return true;
        if (s.etat != PROGLOAD_SANS_CODE)
            s.erreurPort = g_DllChargeur.GetPortError(PROGLOAD_CIBLE_MODULE, int32_t(s.etat));
        return false;
    });
    chargeur.SetReportErrors(ancien);
    if (!repondu) {
        // A wait the user gave up on ends the command without a word.
        if (!sonde.finie)
            return false;
        if (sonde.etat == PROGLOAD_SANS_CODE)
            return true;
        // A lost line was told by its own layer; a port that cannot be
        // opened is told as such, apart from a line that does not answer.
        if (ancien && !CibleInjoignable(PROGLOAD_CIBLE_MODULE)) {
            const uint32_t code = sonde.etat != 0 ? sonde.etat : uint32_t(PROGLOAD_ERR_LIAISON);
            if (sonde.erreurPort != 0)
                chargeur.ShowPortError(sonde.erreurPort);
            else
                chargeur.ShowError(code, 0);
        }
        return false;
    }
    return EchangerEnFond([] {
        uint32_t code = 0;
        return g_DllChargeur.CheckModeleCible(PROGLOAD_CIBLE_MODULE, &code);
    });
}

namespace {

// Erases the module's program: only in STOP, after the question; the
// erase is told in the timed message.
void EffacerModule()
{
    SCurseurAttente curseur;
    if (!ProbeModuleCadre(true))
        return;
    CDllDC46& chargeur = g_DllChargeur;
    CDevQ2* module = IdentifierModule(chargeur);
    if (!module)
        return;
    // The catalogue's modules live as long as the program.
    uint32_t code = 0;
    if (!EchangerEnFond(code, [module](uint32_t& c) {
            uint8_t etat[32] = {};
            return g_DllChargeur.GetEtatCible(PROGLOAD_CIBLE_MODULE, etat, &c, module);
        }))
        return;
    if (code != PROGLOAD_STOP) {
        MessageBoxLang(IDS_EFFACER_EN_RUN, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    const std::string question = LoadLangString(IDS_PROGRAMME_DETRUIT) + "\n\n" + LoadLangString(IDS_CONTINUER);
    if (MessageBoxStr(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    if (!EchangerEnFond([module] {
            uint32_t c = 0;
            return g_DllChargeur.EraseProgramme(PROGLOAD_CIBLE_MODULE, &c, module);
        }))
        return; // the loader's binding told the user
    if (const auto& splash = IhmTransfertServices().splash)
        splash(IDS_MODULE_EFFACE, 2000);
}

// The remote front panel: the open document closed, a front-panel
// document on the module on the link; any failure ends it as the stop does.
void ArreterFaceAvant(CIhmMainFrame& cadre)
{
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        if (doc->IsFaceAvant())
            doc->ArreterFaceAvantDistante();
    CloseCurrentDocument(&cadre, false);
}

void MarcheFaceAvant(CIhmMainFrame& cadre)
{
    // The module is asked before anything closes: one that does not answer
    // leaves the user's project as it was.
    {
        SCurseurAttente curseur;
        if (!ProbeModuleCadre(true) || !IdentifierModule(g_DllChargeur))
            return;
    }
    CIhmProjetDocApp* doc = OpenFaceAvant(&cadre);
    if (!doc)
        return;
    bool demarre = false;
    {
        SCurseurAttente curseur;
        demarre = doc->DemarrerFaceAvantDistante();
    }
    if (!demarre)
        ArreterFaceAvant(cadre);
}

void InstallerServices(CIhmMainFrame& cadre)
{
    CIhmMainFrame* pCadre = &cadre;
    SIhmTransfertServices& s = IhmTransfertServices();
    s.attendre = [](const std::shared_ptr<platform::Travail>& travail, uint32_t texteId) {
        if (texteId == 0) {
            CIhmDlgAnim dialogue(travail, ParentDialogues());
            dialogue.exec();
        } else {
            CIhmDlgAttenteProgress dialogue(travail, texteId, ParentDialogues());
            dialogue.exec();
        }
    };
    s.probeModule = &ProbeModuleCadre;
    s.attendreEchange = &AttendreEchangeIhm;
    // While a module command dials the modem or hangs up, the window goes
    // on painting and running its timers; a wait that lasts shows the wait
    // dialog (CAttenteModem). It is a command's wait, under which no
    // document closes.
    TapiProgramme().SetMessagePump([] {
        const CAttenteCommande attente;
        CAttenteModem::PomperModem();
    });
    TapiProgramme().SetAvantMessage(&CAttenteModem::Ceder);
    s.motDePasse = [](int essai, uint16_t& valeur) {
        CIhmDlgPassword dialogue(essai, ParentDialogues());
        if (dialogue.exec() != QDialog::Accepted)
            return false;
        valeur = static_cast<uint16_t>(dialogue.GetMotDePasse());
        return true;
    };
    s.optionsEcriture = [](CIhmProjetDoc& doc, SIhmOptionsEcriture& options) {
        CIhmDlgOptionEcriture dialogue(doc.GetLangage() == IIhmProjetDoc::kLangageFbd, ParentDialogues());
        dialogue.SetProtection(options.protection);
        dialogue.SetMotDePasse(options.motDePasse);
        dialogue.SetVerrou(options.verrou);
        dialogue.SetZxInactives(options.zxInactives);
        if (dialogue.exec() != QDialog::Accepted)
            return false;
        options.protection = dialogue.GetProtection();
        options.motDePasse = dialogue.GetMotDePasse();
        options.verrou = dialogue.GetVerrou();
        options.zxInactives = dialogue.GetZxInactives();
        options.sauver = dialogue.GetSauver();
        options.run = dialogue.GetRun();
        options.monitoring = dialogue.GetMonitoring();
        return true;
    };
    s.rapportCompilation = [](CIhmProjetDoc&, const SIhmRapportCompilation& r) {
        CAppSettings& settings = AppSettings();
        if (!r.force && !settings.m_bResultatsCompilation)
            return;
        CIhmDlgCompilation dialogue(r.ladder, r.compil, ParentDialogues());
        dialogue.SetMultiplicateur(r.multiplicateur);
        dialogue.SetCode(r.code);
        dialogue.SetTimeProg(r.timeProg);
        dialogue.SetDisplay(r.display);
        dialogue.SetResetInit(r.resetInit);
        if (r.ladder) {
            std::vector<CIhmDlgCompilation::SComposant> composants;
            for (const SIhmRapportCompilation::SComposant& c : r.composants)
                composants.push_back({c.lettre, c.utilise, c.disponible});
            dialogue.SetComposants(std::move(composants));
            dialogue.SetLignes(r.lignesUtilisees, r.lignes);
        }
        dialogue.SetAfficher(settings.m_bResultatsCompilation);
        if (dialogue.exec() == QDialog::Accepted)
            settings.m_bResultatsCompilation = dialogue.GetAfficher();
    };
    s.splash = [](uint32_t texteId, int ms) { ShowSplashMessage(texteId, ms); };
    s.runModule = [pCadre](CIhmProjetDoc&) { pCadre->Executer(ID_RUN_MODULE); };
    s.demarrerSupervision = [pCadre](CIhmProjetDoc& doc) {
        pCadre->SwitchMode(ID_MONITORING);
        return doc.GetMode() == FCT_MODE_SUPERVISION;
    };
    s.dossierTravail = [] { return AppSettings().m_strDossierUtilisateur; };
    s.sauver = [pCadre](CIhmProjetDoc& doc) {
        pCadre->Executer(ID_FILE_SAVE);
        return !doc.IsModified();
    };
    s.diffVersion = [](const uint8_t* differences) {
        CIhmDlgDiffVersion dialogue(
            differences,
            [](uint16_t numero, std::string& nom, std::string& version) {
                CDllMetier* metier = g_GestMetier.FindMetier(numero);
                if (!metier)
                    return false;
                nom = metier->GetNom();
                uint8_t majeur = 0;
                uint8_t mineur = 0;
                uint8_t troisieme = 0;
                metier->GetVersionMetier(majeur, mineur, troisieme);
                version = std::to_string(majeur) + "." + std::to_string(mineur);
                return true;
            },
            ParentDialogues());
        return dialogue.exec() == QDialog::Accepted;
    };
    s.chargerFirmware = [pCadre](CIhmProjetDoc& doc, int langage) {
        return ChargerFirmware(*pCadre, langage, doc.GetModule());
    };
    s.curseurAttente = [](bool attente) {
        if (attente)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

void InstallerCommandes(CIhmMainFrame& cadre)
{
    InstallerServices(cadre);
    CIhmMainFrame* pCadre = &cadre;
    cadre.SetCommande(ID_VERIFIER, [pCadre] {
        if (CIhmProjetDoc* doc = Projet(pCadre))
            doc->OnVerifierProgramme();
    });
    cadre.SetCommande(ID_PC_MODULE, [pCadre] {
        if (CIhmProjetDoc* doc = Projet(pCadre))
            doc->OnTransfertPcModule();
        pCadre->MettreAJourCommandes();
    });
    cadre.SetCommande(ID_COMPARER, [pCadre] {
        if (CIhmProjetDoc* doc = Projet(pCadre))
            doc->OnComparerProgramme();
    });
    cadre.SetCommande(ID_RELACHER_TOUT, [pCadre] {
        if (CIhmProjetDoc* doc = Projet(pCadre))
            doc->OnRelacherTout();
    });
    cadre.SetCommande(ID_FIRMWARE, [pCadre] {
        // New software leaves the module without a program area: it gets an
        // empty program of the software's language.
        if (ChargerFirmware(*pCadre, 0))
            CIhmProjetDoc::InitZoneProgramme();
        pCadre->MettreAJourCommandes();
    });
    cadre.SetCommande(ID_MODULE_PC, [pCadre] {
        LireModule(*pCadre);
        pCadre->MettreAJourCommandes();
    });
    cadre.SetCommande(ID_EFFACER, [pCadre] {
        EffacerModule();
        pCadre->MettreAJourCommandes();
    });
    cadre.SetCommande(ID_FACE_AVANT_MARCHE, [pCadre] {
        MarcheFaceAvant(*pCadre);
        pCadre->MettreAJourCommandes();
    });
    cadre.SetCommande(ID_FACE_AVANT_ARRET, [pCadre] {
        ArreterFaceAvant(*pCadre);
        pCadre->MettreAJourCommandes();
    });
}

} // namespace

void InstallTransfert()
{
    CommandesCadreHooks().push_back(&InstallerCommandes);
}
