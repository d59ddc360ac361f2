#include "Services.h"
#include "Settings.h"
#include "bars/BarreFonction.h"
#include "bars/Q2Button.h"

#include "AtelierApp.h"
#include "ImageStore.h"
#include "dialogs/ModemPanel.h"
#include "Language.h"
#include "docs/NouveauProjet.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FbdBlocs.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "core/BaseAbonne.h"
#include "core/BaseCatalogue.h"
#include "core/BaseKinds.h"
#include "core/BaseLoad.h"
#include "core/DevArchive.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/DllDC43.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/DllMetier.h"
#include "core/InstallBase.h"
#include "core/ModemLignes.h"
#include "core/VersionChecks.h"
#include "dialogs/IhmDlgParam.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmMonitorThread.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxRegister.h"
#include "ladder/LdServices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace {

CIhmProjetDoc* ProjetDe(IFctDocument* document)
{
    return dynamic_cast<CIhmProjetDoc*>(document);
}

// The module configuration of a document, when it names a module.
CDevQ2* ModuleDe(CIhmProjetDoc* projet)
{
    CDevQ2* module = projet ? projet->GetModule() : nullptr;
    return module && !module->GetNom().empty() ? module : nullptr;
}

// The forcing record of the block model as the loader takes it: its first
// six bytes are the loader's record.
bool EcrireForcage(int32_t cible, const SFctForcage& forcage)
{
    SForcage record{forcage.octets[0], forcage.octets[1], forcage.octets[2],
        forcage.octets[3], forcage.octets[4], forcage.octets[5]};
    CIhmProjetDoc* projet = ProjetActif();
    // To the module, on a worker: one that does not answer leaves the window
    // painted. A simulator answers at once.
    const auto ecrire = [cible, record, module = projet ? projet->GetModule() : nullptr] {
        SForcage copie = record;
        uint32_t code = 0;
        return g_DllChargeur.WriteForcage(cible, &copie, &code, module);
    };
    return cible == PROGLOAD_CIBLE_MODULE ? EchangerEnFond(ecrire) : ecrire();
}

// A forcing or a parameter changed live writes pin records that the
// document's monitoring thread also writes: the work waits for the thread's
// pass to end, and the user is told when it stays busy.
bool SousVerrouPins(IFctDocument* document, const std::function<void()>& travail)
{
    CIhmProjetDoc* projet = ProjetDe(document);
    if (!projet) {
        travail();
        return true;
    }
    return projet->SousVerrouPins(travail);
}

// A parameter changed live: the graph's parameter values (its blocks'
// third-group pins and settings changed live) go to the running target
// through the monitoring library. The table of values is taken at once (the
// caller holds the monitoring thread's lock, the thread writing the same
// records). To a simulator, the thread writes them between two of its
// rounds, so that no cycle runs while the parameter area changes; without a
// thread, at once. To the module, on a worker.
void EcrireParams(int32_t cible, CFctGraphe* graphe)
{
    CIhmProjetDoc* projet = ProjetActif();
    if (!projet || !graphe || !graphe->GetTableEntete() || !projet->GetValeursLive())
        return;
    auto table = std::make_shared<CIhmTableSupervision>();
    table->Build(graphe->GetTableEntete(), true);
    CIhmMonitorThread& moniteur = projet->GetMonitor();
    const auto ecrire = [cible, table, valeurs = projet->GetValeursLive(), module = projet->GetModule()] {
        uint32_t code = 0;
        return g_DllMonitoring.WriteParams(cible, table->GetBlocs(), valeurs, &code, module);
    };
    if (cible == PROGLOAD_CIBLE_MODULE)
        EchangerEnFond(ecrire);
    else if (!moniteur.Commander(ecrire, 0, nullptr))
        projet->SousVerrouPins([&ecrire] { ecrire(); });
}

// The execution cycle of the active document: the header's number of base
// periods and the module's base period.
bool TempsCycle(uint16_t& periode, uint32_t& cycleMs)
{
    CIhmProjetDoc* projet = ProjetActif();
    CDevQ2* module = ModuleDe(projet);
    if (!module || !projet->GetGraphe() || !projet->GetGraphe()->GetEntete())
        return false;
    const auto& octets = projet->GetGraphe()->GetEntete()->octets;
    periode = static_cast<uint16_t>(octets[210] | (octets[211] << 8));
    cycleMs = module->GetDesc().cycleTotal;
    return true;
}

bool ListeNomsS16(IFctDocument* document, std::vector<std::string>& noms)
{
    CDevQ2* module = ModuleDe(ProjetDe(document));
    if (!module)
        return false;
    module->ListNomsS16(noms);
    for (std::string& nom : noms)
        nom = UpperCp1252(std::move(nom));
    return true;
}

// The picture index of the block's box: its one-byte setting.
int ImageBloc(CFctBase* bloc)
{
    CBaseListAbonne* abonnes = bloc ? GetListAbonne(bloc) : nullptr;
    if (!abonnes)
        return -1;
    POSITION pos = abonnes->GetHeadPosition();
    if (auto* boite = dynamic_cast<CGfxFonction*>(abonnes->FindNextByKind(pos, OBJ_GFX_FONCTION)))
        return boite->GetParamByte();
    return -1;
}

// After a file is read: the module configuration takes the catalogue's
// description of its module (a project of an older format keeps only the
// module's name), unless the catalogue lacks it and nothing may be said.
void VerifierModule(CIhmProjetDoc&, CDevQ2& module, bool messages)
{
    if (module.GetNom().empty())
        return;
    // A project made for a newer module or extension than the catalogue
    // knows, or for an extension it lacks, is told before the module takes
    // the catalogue's description (a module it lacks is chosen below).
    if (messages) {
        uint32_t drapeaux = 0;
        if (!CheckModuleInCatalogue(module, drapeaux) && (drapeaux & VERSION_MODULE_PLUS_RECENT))
            ShowCatalogueMissing(module, nullptr, 0, VERSION_GENRE_MODULE);
        for (CBaseObjet* objet : DevObjets(module)) {
            auto* extension = dynamic_cast<CDevExtension*>(objet);
            if (extension && !CheckExtensionInCatalogue(*extension, drapeaux))
                ShowCatalogueMissing(*extension, nullptr, 0, VERSION_GENRE_EXTENSION);
        }
    }
    if (!messages && !DevCatalogue().FindObjetByNom(module.GetNom(), OBJ_DEV_Q2))
        return;
    if (!module.RefreshFromCatalogue())
        return;
    // A file that kept only the module's name (formats 11 to 14) has no
    // description: its mode, else the first one, gives it the catalogue's.
    const SDescModule& desc = module.GetDesc();
    if (desc.tailleFlash == 0 && desc.cycleTotal == 0 && !module.GetModesFonc().empty())
        module.SetModeFonc(module.FindModeFonc(module.GetModeFonc()) ? module.GetModeFonc()
                                                                        : module.GetModesFonc().front()->m_nNumero);
}

// The release of all forcing on a ladder simulation drops the program's
// forced outputs, the inputs switched by hand: the simulated module's
// inputs go off with them, so that the inputs bar, the rungs and the run
// agree. The loader tells of the release on the thread that sent it (the
// monitoring thread in a run, a worker for the module): the document and
// its views are touched on the user-interface thread, which the release is
// handed to.
void LibererForcages()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    if (QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(application, &LibererForcages, Qt::QueuedConnection);
        return;
    }
    CIhmProjetDoc* projet = ProjetActif();
    if (!projet || projet->GetLangage() != FCT_LANGAGE_LADDER || !projet->GetGraphe())
        return;
    uint8_t* bancs = projet->GetGraphe()->GetSortiesForcees();
    std::fill(bancs, bancs + 3, uint8_t{0});
    if (projet->GetMode() == FCT_MODE_SIMULATION)
        std::copy(bancs, bancs + 3, projet->GetBibliotheques().monitoring.GetImageEntrees());
    projet->RedrawViews(2, 1);
}

} // namespace

void InstallerServicesProgramme()
{
    // Every stored kind reads back: the graphics' own (the blocks' and the
    // business functions' are filed at start-up, with the libraries).
    RegisterGfxKindLoaders();
    SFctServices& fct = FctServices();
    fct.documentActif = []() -> IFctDocument* { return ProjetActif(); };
    fct.writeForcage = &EcrireForcage;
    fct.sousVerrouPins = &SousVerrouPins;
    fct.writeParams = &EcrireParams;
    fct.bitmapSize = [](uint32_t id, int& cx, int& cy) {
        const CSize taille = GetBitmapResSize(id);
        cx = taille.cx;
        cy = taille.cy;
        return cx > 0 && cy > 0;
    };
    // The function's loadable code for the software of the project's
    // module: without it the program cannot be written to the module.
    fct.binaireMetierPresent = [](CFctGraphe* graphe, CFctBase* bloc) {
        const CDllMetier* metier = bloc ? g_GestMetier.FindMetier(bloc->GetType()) : nullptr;
        const CIhmProjetDoc* projet = graphe ? ProjetDe(graphe->GetDocument()) : nullptr;
        const CDevQ2* module = projet ? projet->GetModule() : nullptr;
        return metier && metier->GetFileName(module ? module->GetDesc().versionLogiciel[0] : 0, nullptr);
    };
    fct.readEnteteAncien = &ReadEnteteAncienGraphe;
    FbdServices().tempsCycle = &TempsCycle;

    SLdServices& ld = LdServices();
    ld.listNomsS16 = &ListeNomsS16;
    ld.changementHeureEte = [](IFctDocument* document) {
        CIhmProjetDoc* projet = ProjetDe(document);
        return !projet || projet->GetHeureEte()[1] != 0;
    };

    SIhmDocServices& doc = IhmDocServices();
    doc.refreshUndo = [](CIhmProjetDoc&) {
        if (CIhmMainFrame* cadre = CadreProgramme())
            cadre->MettreAJourCommandes();
    };
    doc.checkModule = &VerifierModule;
    doc.workshopLanguage = [] { return static_cast<uint32_t>(GetLangueTextes()); };

    GfxDocument().mode = [] {
        CIhmProjetDoc* projet = ProjetActif();
        return projet ? projet->GetMode() : 0;
    };
    SGfxLdDocument& ldGfx = GfxLdDocument();
    ldGfx.champMarche = [] {
        CIhmProjetDoc* projet = ProjetActif();
        return projet ? projet->GetEtatCible() : 0;
    };
    ldGfx.documentActif = [] { return ProjetActif() != nullptr; };
    CIhmQ2Button::SetInvite([](uint32_t id) {
        if (CIhmMainFrame* cadre = CadreProgramme())
            cadre->AfficherInvite(id);
    });

    SetBitmapResourceProvider(&ImageProgramme);
    static CIhmModemPanneau panneauModem;
    SetModemPanneau(&panneauModem);
    CIhmModemPanneau::LireModems();
    CIhmDlgParam::LireImageBloc() = &ImageBloc;
    CIhmDlgParam::AfficheAide() = [](uint32_t contexte) {
        if (CIhmMainFrame* cadre = CadreProgramme())
            cadre->ShowHelp(contexte);
    };
    g_DllChargeur.SetLiberationForcages(&LibererForcages);
}

namespace {

std::vector<SServiceProgramme>& HooksApplication()
{
    static std::vector<SServiceProgramme> hooks;
    return hooks;
}

} // namespace

void NoterHooksApplication(const SAppHooks& hooks)
{
    HooksApplication() = {
        {"SAppHooks.creerCadre", bool(hooks.creerCadre)},
        {"SAppHooks.ajouterModeles", bool(hooks.ajouterModeles)},
        {"SAppHooks.demarrerCadre", bool(hooks.demarrerCadre)},
        {"SAppHooks.traiterCommande", bool(hooks.traiterCommande)},
        {"SAppHooks.bienvenue", bool(hooks.bienvenue)},
    };
}

std::vector<SServiceProgramme> ServicesProgramme()
{
    const SFctServices& fct = FctServices();
    const SLdServices& ld = LdServices();
    const SIhmDocServices& doc = IhmDocServices();
    const SGfxDocument& gfx = GfxDocument();
    const SIhmTransfertServices& transfert = IhmTransfertServices();
    const SGfxLdDocument& ldGfx = GfxLdDocument();
    std::vector<SServiceProgramme> services{
        {"FctServices.documentActif", bool(fct.documentActif)},
        {"FctServices.getDefFonction", bool(fct.getDefFonction)},
        {"FctServices.writeForcage", bool(fct.writeForcage)},
        {"FctServices.sousVerrouPins", bool(fct.sousVerrouPins)},
        {"FctServices.writeParams", bool(fct.writeParams)},
        {"FctServices.createMetier", bool(fct.createMetier)},
        {"FctServices.bitmapSize", bool(fct.bitmapSize)},
        {"FctServices.readEnteteAncien", bool(fct.readEnteteAncien)},
        {"FctServices.convertLienTexteAncien", bool(fct.convertLienTexteAncien)},
        {"FctServices.checkSlotsMetier", bool(fct.checkSlotsMetier)},
        {"FctServices.binaireMetierPresent", bool(fct.binaireMetierPresent)},
        {"FctServices.runSheet", bool(fct.runSheet)},
        {"FbdServices.tempsCycle", bool(FbdServices().tempsCycle)},
        {"LdServices.creePage", bool(ld.creePage)},
        {"LdServices.listNomsS16", bool(ld.listNomsS16)},
        {"LdServices.changementHeureEte", bool(ld.changementHeureEte)},
        {"LdServices.texteLcd", bool(ld.texteLcd)},
        {"LdServices.lienTexteVariable", bool(ld.lienTexteVariable)},
        {"IhmDocServices.askSavePath", bool(doc.askSavePath)},
        {"IhmDocServices.refreshUndo", bool(doc.refreshUndo)},
        {"IhmDocServices.refreshTitles", bool(doc.refreshTitles)},
        {"IhmDocServices.modeChanged", bool(doc.modeChanged)},
        {"IhmDocServices.checkModule", bool(doc.checkModule)},
        {"IhmDocServices.importFile", bool(doc.importFile)},
        {"IhmDocServices.linkColours", bool(doc.linkColours)},
        {"IhmDocServices.recorderTick", bool(doc.recorderTick)},
        {"IhmDocServices.printHeaders", bool(doc.printHeaders)},
        {"IhmDocServices.moduleLanguage", bool(doc.moduleLanguage)},
        {"IhmDocServices.runConfigSheet", bool(doc.runConfigSheet)},
        {"IhmDocServices.workshopLanguage", bool(doc.workshopLanguage)},
        {"IhmDocServices.confirmList", bool(doc.confirmList)},
        {"IhmDocServices.runColourDialog", bool(doc.runColourDialog)},
        {"IhmDocServices.linkLabels", bool(doc.linkLabels)},
        {"IhmDocServices.moduleChanged", bool(doc.moduleChanged)},
        {"IhmDocServices.releaseBlocks", bool(doc.releaseBlocks)},
        {"IhmDocServices.markNamedBlocks", bool(doc.markNamedBlocks)},
        {"IhmDocServices.drawProgramme", bool(doc.drawProgramme)},
        {"ChoixModuleHook", bool(ChoixModuleHook())},
        {"GfxDocument.mode", bool(gfx.mode)},
        {"GfxDocument.forcagePermanent", bool(gfx.forcagePermanent)},
        {"GfxDocument.forcageAnal", bool(gfx.forcageAnal)},
        {"GfxDocument.plotBord", bool(gfx.plotBord)},
        {"GfxDocument.forcageSupervision", bool(gfx.forcageSupervision)},
        {"GfxLdDocument.champMarche", bool(ldGfx.champMarche)},
        {"GfxLdDocument.filtreModule", bool(ldGfx.filtreModule)},
        {"GfxLdDocument.documentActif", bool(ldGfx.documentActif)},
        {"GfxLdDocument.policeSymbole", bool(ldGfx.policeSymbole)},
        {"BitmapResourceProvider", HasBitmapResourceProvider()},
        {"DocumentEnCours", HasDocumentEnCoursHook()},
        {"CIhmQ2SimuWndBtn.SortiesEteintes", CIhmQ2SimuWndBtn::HasSortiesEteintes()},
        {"CIhmQ2Button.Invite", CIhmQ2Button::HasInvite()},
        {"CIhmDlgParam.LireImageBloc", bool(CIhmDlgParam::LireImageBloc())},
        {"CIhmDlgParam.AfficheAide", bool(CIhmDlgParam::AfficheAide())},
        {"DevCatalogue.Chooser", DevCatalogue().HasChooser()},
        {"DevCatalogue.CompleterPerformances", DevCatalogue().HasCompleterPerformances()},
        {"ModemPanneau", ModemPanneau() != nullptr},
        {"DialogueListe", HasDialogueListe()},
        {"InstallListDialog", HasInstallListDialog()},
        {"LoadWarningsDialog", HasLoadWarningsDialog()},
        {"DllChargeur.LiberationForcages", g_DllChargeur.HasLiberationForcages()},
        {"IhmTransfertServices.attendre", bool(transfert.attendre)},
        {"IhmTransfertServices.probeModule", bool(transfert.probeModule)},
        {"IhmTransfertServices.motDePasse", bool(transfert.motDePasse)},
        {"IhmTransfertServices.optionsEcriture", bool(transfert.optionsEcriture)},
        {"IhmTransfertServices.rapportCompilation", bool(transfert.rapportCompilation)},
        {"IhmTransfertServices.splash", bool(transfert.splash)},
        {"IhmTransfertServices.runModule", bool(transfert.runModule)},
        {"IhmTransfertServices.demarrerSupervision", bool(transfert.demarrerSupervision)},
        {"IhmTransfertServices.dossierTravail", bool(transfert.dossierTravail)},
        {"IhmTransfertServices.sauver", bool(transfert.sauver)},
        {"IhmTransfertServices.chargerFirmware", bool(transfert.chargerFirmware)},
        {"IhmTransfertServices.diffVersion", bool(transfert.diffVersion)},
        {"IhmTransfertServices.curseurAttente", bool(transfert.curseurAttente)},
        {"IhmTransfertServices.attendreEchange", bool(transfert.attendreEchange)},
    };
    services.insert(services.end(), HooksApplication().begin(), HooksApplication().end());
    return services;
}

std::vector<std::string> VerifierServices()
{
    std::vector<std::string> manquants;
    for (const SServiceProgramme& service : ServicesProgramme())
        if (!service.installe) {
            qCritical("Quarn2: the service %s is not installed", service.nom.c_str());
            manquants.push_back(service.nom);
        }
    return manquants;
}
