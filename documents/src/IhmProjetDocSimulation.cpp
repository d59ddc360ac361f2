// The project document in simulation and in monitoring: the program compiled
// and loaded into the simulator of its language, or found identical on the
// module; the monitoring thread started on the target, the live values taken
// into the blocks at each refresh, and the way back to edition with the
// parameters changed during the run.
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "abi/ProgLoad.h"
#include "abi/ProgramImage.h"
#include "abi/ProgramModel.h"
#include "abi/SimAddress.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/LangString.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

namespace {

enum : uint32_t {
    IDS_DETAIL_SIMULATION = 37071,
    IDS_GARDER_PARAMETRES = 38096,
    IDS_DEMARRAGE_MONITORING = 41235,
    IDS_MONITORING_OCCUPE = 61920,
    // The undo step of a program entered on the module's panel.
    IDS_UNDO_SAISIE_MODULE = 39030,
};
// The password check's operation code for monitoring.
constexpr int kOperationMonitoring = 13;
constexpr int kAppelantInteractif = 13;
// The simulator's default time step, for a report that gives no base period.
constexpr uint8_t kPasParDefaut = 10;

// The monitoring thread of the module talks over the link: the state read,
// which waits for its lock, is made on a worker, so that a module that does
// not answer leaves the window painted.
void LireEtatThreadModule(CIhmMonitorThread& monitor)
{
    CIhmMonitorThread* m = &monitor;
    EchangerEnFond([m] {
        m->ReadEtatCible();
        return true;
    });
}

// The wait for a monitoring thread just started to report that it runs
// (twenty seconds at most): made on a worker, so that a thread slow to get
// a processor on a busy machine leaves the window painting meanwhile.
void AttendreMarche(CIhmMonitorThread& monitor)
{
    CIhmMonitorThread* m = &monitor;
    EchangerEnFond([m] {
        for (int i = 0; i < 20000 && !m->IsRunning() && m->IsVivant(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
}

// A parameter word of a decompiled record, as the block made from it
// holds it.
uint32_t MotDecompile(const SFctCompil& record, int i)
{
    const auto* lien = static_cast<const SLienParam*>(record.params[i].lien);
    return lien != nullptr ? lien->valeur : 0;
}

// Whether the blocks made from two decompiled records hold the same type
// and parameter words.
bool MemesMots(const SFctCompil& a, const SFctCompil& b)
{
    if (a.typeId != b.typeId || a.nbParams != b.nbParams)
        return false;
    for (int i = 0; i < std::min<int>(a.nbParams, COMPIL_NB_PARAMS); ++i)
        if (MotDecompile(a, i) != MotDecompile(b, i))
            return false;
    return true;
}

// Of two decompiled programs, the records that comparing their blocks
// needs, in their order, borrowed from the programs: the rung grid's,
// those whose number leads to other words in the other program (or to
// none, or to more than one block), and the first of each type (a type
// without a block class refuses a whole program). The blocks made from
// the other records hold the same words in both programs: they change
// nothing, and making them would cost most of the comparison.
void ModelesPartiels(const SModeleProgramme& a, const SModeleProgramme& b, SModeleProgramme& partielA,
                     SModeleProgramme& partielB)
{
    struct SNumero {
        const SFctCompil* premier[2] = {};
        int nombre = 0;
    };
    std::map<uint16_t, SNumero> numeros;
    const SModeleProgramme* modeles[2] = {&a, &b};
    for (int m = 0; m < 2; ++m)
        for (const SFctCompil* r : modeles[m]->fonctions)
            if (r != nullptr) {
                SNumero& n = numeros[r->numero];
                if (n.premier[m] == nullptr)
                    n.premier[m] = r;
                ++n.nombre;
            }
    SModeleProgramme* partiels[2] = {&partielA, &partielB};
    for (int m = 0; m < 2; ++m) {
        SModeleProgramme& partiel = *partiels[m];
        partiel = SModeleProgramme{};
        partiel.entete = modeles[m]->entete;
        std::set<uint16_t> types;
        size_t k = 0;
        for (SFctCompil* r : modeles[m]->fonctions) {
            if (r == nullptr)
                continue;
            const SNumero& n = numeros[r->numero];
            const bool garder = r->typeId == LD_TYPE_DISPATCHER || types.insert(r->typeId).second || n.nombre != 2
                                || n.premier[0] == nullptr || n.premier[1] == nullptr
                                || !MemesMots(*n.premier[0], *n.premier[1]);
            if (garder)
                partiel.fonctions[k++] = r;
        }
    }
}

} // namespace

int32_t CIhmProjetDoc::GetCibleSimulation() const
{
    return m_nLangage == FCT_LANGAGE_LADDER ? PROGLOAD_CIBLE_SIMU_LADDER : PROGLOAD_CIBLE_SIMU_FBD;
}

bool CIhmProjetDoc::ChargerMetiersSimulateur(int32_t cible, uint32_t* out)
{
    const std::vector<uint16_t> types = TypesMetiers();
    if (types.empty())
        return true; // no business code in the program: the slots are not read
    CDllEnsemble& bibliotheques = GetBibliotheques();
    SimBusinessFn* cellules = bibliotheques.variables.GetCellulesMetier();
    if (cellules == nullptr)
        return false;
    // The loader's business-function table: the number of functions, then
    // from byte 4 one entry each, its type first; the simulator's slot takes
    // the 32-bit field at 7940, here the simulated address of the host cell
    // that holds the function's simulation entry.
    constexpr size_t kDebut = 4;
    constexpr size_t kCellule = 7940;
    const size_t n = std::min<size_t>(types.size(), 255);
    std::vector<uint8_t> table(kDebut + TABLE_METIER_TAILLE_ENTREE * n, 0);
    table[0] = static_cast<uint8_t>(n);
    platform::CriticalSectionLock verrou(LoaderLock());
    for (size_t k = 0; k < n; ++k) {
        uint8_t* e = table.data() + kDebut + TABLE_METIER_TAILLE_ENTREE * k;
        e[0] = static_cast<uint8_t>(types[k]);
        e[1] = static_cast<uint8_t>(types[k] >> 8);
        if (k >= kSimSlotCount)
            continue; // more functions than slots: the simulator refuses the table
        const CDllMetier* metier = g_GestMetier.FindMetier(types[k]);
        if (metier == nullptr)
            metier = g_GestMetierCtlg.FindMetier(types[k]);
        cellules[k] = metier != nullptr ? reinterpret_cast<SimBusinessFn>(metier->GetSimuEntry()) : nullptr;
        const uint32_t adresse = kSimBaseSlotEntries + static_cast<uint32_t>(k) * kSimSlotEntryStride;
        std::memcpy(e + kCellule, &adresse, sizeof adresse);
    }
    for (size_t k = n; k < kSimSlotCount; ++k)
        cellules[k] = nullptr;
    return bibliotheques.chargeur.LoadMetiersCible(cible, table.data(), out, m_pModule.get());
}

bool CIhmProjetDoc::StartSimulation(bool pause, uint8_t langue, const uint8_t* horloge)
{
    m_nEtatCible = IHM_ETAT_STOP;
    if (!m_pGraphe)
        return false;
    uint32_t code = 0;
    if (!CompileProgramme(code, IDS_DETAIL_SIMULATION, true, kAppelantInteractif)) {
        if (code == IHM_COMPIL_CONSTATS)
            ShowCompileResult(code, true);
        return false;
    }
    if (IsErreurCompilateur(code))
        return false;
    ShowCompileResult(code, code != 0);

    CDllDC46& chargeur = GetBibliotheques().chargeur;
    const int32_t cible = GetCibleSimulation();
    CDevQ2* module = m_pModule.get();
    uint32_t out = 0;
    // A simulator without the workshop's language keeps its own.
    if (!chargeur.GetEtatLangue(cible, langue, &out) && out != PROGLOAD_LANGUE_ABSENTE)
        return false;
    if (out != PROGLOAD_LANGUE_ABSENTE && !chargeur.SetLangue(cible, langue, &out))
        return false;
    if (module != nullptr && !ChargerMetiersSimulateur(cible, &out))
        return false;
    if (module != nullptr && !EcrireProgramme(cible, &out)) {
        if (out != IHM_COMPIL_NON_LANCEE)
            chargeur.ShowError(out, 0);
        return false;
    }
    SHorlogeModule heureEte{};
    std::copy(m_HeureEte.begin(), m_HeureEte.end(), heureEte.heureEte);
    if (!chargeur.WriteHeureEte(cible, &heureEte, &out, module))
        return false;
    // The date the module starts at, before its first cycle (the program's
    // write started the simulator cold, at its own date).
    if (horloge != nullptr) {
        SHorlogeModule depart{};
        if (!chargeur.ReadHorloge(cible, &depart, &out, module))
            return false;
        std::copy_n(horloge, sizeof depart.horloge, depart.horloge);
        if (!chargeur.WriteHorloge(cible, &depart, &out, module))
            return false;
    }
    const uint32_t periode = GetRapport().periodeBase;
    const auto pas = static_cast<uint8_t>(periode == 0 ? kPasParDefaut : std::min<uint32_t>(periode, 255));
    if (!chargeur.SetTempsSimu(cible, pas, &out))
        return false;
    if (!chargeur.BeginForcage(cible, &out, module))
        return false;
    // Started paused, the simulator stays in STOP and the thread runs one
    // cycle on the stopped module; otherwise the program runs at once (the
    // plain RUN: the initialising RUN holds a simulator in its start-up).
    if (pause ? !chargeur.StopCible(cible, &out) : !chargeur.RunCibleV3(cible, &out)) {
        chargeur.EndForcage(cible, &out, module);
        return false;
    }

    *m_pValeurs = SValeursCible{};
    const int32_t mode = cible == PROGLOAD_CIBLE_SIMU_LADDER ? IHM_SURVEILLANCE_SIMU_LADDER : IHM_SURVEILLANCE_SIMU_FBD;
    m_Monitor.SetTick(IhmDocServices().recorderTick);
    // A ladder run follows the elements' settings, which the module's
    // parameter screens change (a timer's type, a comparator's reference);
    // the program entered on the panel comes back whole when it ends.
    const bool reglages = cible == PROGLOAD_CIBLE_SIMU_LADDER && !m_bDemarrageSaisie;
    if (!m_Monitor.Start(mode, m_pGraphe->GetTableEntete(), m_pValeurs.get(), m_nPeriodeSurveillance, module, pause,
            false, reglages)) {
        chargeur.EndForcage(cible, &out, module);
        return false;
    }
    m_pGraphe->ClearSortiesLive();
    m_pGraphe->ResetValeursLive();
    if (pause) {
        m_Monitor.RunSteps(1);
        if (!chargeur.StopCible(cible, &out)) {
            m_Monitor.Stop();
            chargeur.EndForcage(cible, &out, module);
            return false;
        }
        SetEtatSimu(2);
        m_Monitor.ClearPause();
    }
    else {
        SetEtatSimu(4);
    }
    m_Monitor.ReadEtatCible();
    AttendreMarche(m_Monitor);
    m_nEtatCible = pause ? IHM_ETAT_STOP : PROGLOAD_RUN;
    RefreshSimu();
    return true;
}

bool CIhmProjetDoc::StartSaisieFaceAvant(uint8_t langue)
{
    if (m_bSaisieFaceAvant)
        return true;
    if (m_nLangage != FCT_LANGAGE_LADDER || m_Monitor.IsVivant())
        return false;
    // An entry left whose program is still being read back (the start runs
    // from a queued call inside that wait) comes into the program first:
    // the new entry starts on the program with it.
    PrendreRelecture(true);
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    uint32_t out = 0;
    // Told that the program is entered from the PC, the module takes it in
    // STOP with its programming screen first, and writes every change made
    // to the rungs back into its program at once.
    if (!chargeur.BeginSaisie(PROGLOAD_CIBLE_SIMU_LADDER, &out))
        return false;
    // The program goes in as for a paused run; the panel's menus then run
    // on the stopped module at the finest time step.
    m_bDemarrageSaisie = true;
    const bool demarre = StartSimulation(true, langue);
    m_bDemarrageSaisie = false;
    if (!demarre) {
        chargeur.EndSaisie(PROGLOAD_CIBLE_SIMU_LADDER, &out);
        return false;
    }
    if (!chargeur.SetTempsSimu(PROGLOAD_CIBLE_SIMU_LADDER, 1, &out)) {
        StopSimulation(PROGLOAD_CIBLE_SIMU_LADDER);
        chargeur.EndSaisie(PROGLOAD_CIBLE_SIMU_LADDER, &out);
        return false;
    }
    SetEtatSimu(4);
    m_bSaisieFaceAvant = true;
    return true;
}

void CIhmProjetDoc::StopSaisieFaceAvant(bool reprendre)
{
    if (!m_bSaisieFaceAvant)
        return;
    m_bSaisieFaceAvant = false;
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    // OK pressed and released twice, each state held for three cycles: the
    // line being edited on the panel is taken before the thread stops. The
    // keys go after those the panel handed over and not yet taken.
    if (m_Monitor.IsVivant()) {
        for (uint8_t touche : {uint8_t(2), uint8_t(0), uint8_t(2), uint8_t(0)})
            m_Monitor.PresserTouches(touche, 3);
        while (m_Monitor.TouchesEnAttente() && m_Monitor.IsVivant())
            m_Monitor.RunSteps(1);
    }
    StopSimulation(PROGLOAD_CIBLE_SIMU_LADDER);
    uint32_t out = 0;
    chargeur.EndSaisie(PROGLOAD_CIBLE_SIMU_LADDER, &out);
    if (reprendre)
        ReprendreProgrammeSimulateur();
}

// The simulated module's program read back and, when it is not the one it
// was given, both decompiled on a worker; the worker works on copies, and
// the blocks are made on the user-interface thread, where the program
// lives.
struct CIhmProjetDoc::SRelecture {
    SImageProgramme lue;
    SImageProgramme donnee;
    bool identique = false;
    PModeleDecompile modeleLu;
    PModeleDecompile modeleDonne;
    SModeleProgramme partielLu;
    SModeleProgramme partielDonne;
    std::shared_ptr<platform::Travail> travail;
};

bool CIhmProjetDoc::ReprendreProgrammeSimulateur()
{
    if (!m_pGraphe || m_Image.size() != IHM_TAILLE_IMAGE)
        return false;
    // The decompiler's records of a program take a tenth of a second or
    // more to make: the window paints meanwhile, user input held back.
    auto relecture = std::make_shared<SRelecture>();
    // The header bytes that the simulated module does not keep are those of
    // the image it was given.
    std::memcpy(&relecture->donnee, m_Image.data(), sizeof relecture->donnee);
    relecture->lue = relecture->donnee;
    CDllEnsemble* bibliotheques = &GetBibliotheques();
    CDevQ2* module = m_pModule.get();
    relecture->travail = std::make_shared<platform::Travail>();
    if (!platform::Travail::Lancer(relecture->travail, [relecture, bibliotheques, module](platform::Travail&) {
            SRelecture& r = *relecture;
            uint32_t out = 0;
            if (!bibliotheques->chargeur.ReadProgramme(PROGLOAD_CIBLE_SIMU_LADDER, nullptr, &r.lue, nullptr, &out,
                                                       module))
                return 0u;
            // A program the module holds byte for byte as it was given (the
            // module marks it present) decompiles as it did: nothing was
            // entered.
            const auto* a = reinterpret_cast<const uint8_t*>(&r.lue);
            const auto* b = reinterpret_cast<const uint8_t*>(&r.donnee);
            constexpr size_t marque = offsetof(SImageProgramme, entete) + offsetof(SEnteteProgramme, marqueProgramme);
            r.identique = std::memcmp(a, b, marque) == 0
                          && std::memcmp(a + marque + 1, b + marque + 1, sizeof(SImageProgramme) - marque - 1) == 0;
            if (r.identique)
                return 1u;
            r.modeleLu = DecompilerModele(*bibliotheques, r.lue);
            if (r.modeleLu)
                r.modeleDonne = DecompilerModele(*bibliotheques, r.donnee);
            if (r.modeleLu && r.modeleDonne)
                ModelesPartiels(*r.modeleLu, *r.modeleDonne, r.partielLu, r.partielDonne);
            return 1u;
        }))
        return false;
    m_pRelecture = relecture;
    // The wait always runs the window's loop: the reading is seldom over
    // within the few milliseconds a module takes to answer.
    AttendreEchange(relecture->travail, false);
    // Taken meanwhile by a change or a new entry made from a queued call
    // (applied before it), or dropped with the program it belonged to.
    if (m_pRelecture != relecture)
        return false;
    m_pRelecture.reset();
    return AppliquerRelecture(*relecture);
}

bool CIhmProjetDoc::PrendreRelecture(bool appliquer)
{
    const std::shared_ptr<SRelecture> relecture = std::exchange(m_pRelecture, nullptr);
    if (!relecture || !appliquer)
        return false;
    AttendreEchange(relecture->travail, false);
    return AppliquerRelecture(*relecture);
}

bool CIhmProjetDoc::AppliquerRelecture(const SRelecture& relecture)
{
    if (!relecture.travail->IsTermine() || relecture.travail->GetResultat() != 1 || !m_pGraphe)
        return false;
    // A program that does not decompile (the module's own entry never
    // makes one) leaves the document's as it was.
    if (relecture.identique || !relecture.modeleLu)
        return false;
    // Given and read back, only the blocks that may differ are made.
    const bool partiels = relecture.modeleDonne != nullptr;
    const std::unique_ptr<CFctGraphe> relu = GrapheDuModele(partiels ? relecture.partielLu : *relecture.modeleLu);
    if (!relu)
        return false;
    const SImageProgramme* lue = &relecture.lue;

    // What was entered on the panel is what the module's program holds now
    // and did not hold when it was given: the given image, decompiled, is
    // what the program read back is compared with. The rungs may hold what
    // no module program holds (a wire joined to nothing), which a visit
    // to the panel without a key must leave as it is.
    const std::unique_ptr<CFctGraphe> donne = partiels ? GrapheDuModele(relecture.partielDonne) : nullptr;
    CFctGraphe& reference = donne ? *donne : *m_pGraphe;
    // What differs: the cells of the rung grid, the parameter words of the
    // elements (matched by number and type), the header's settings.
    auto* grille = dynamic_cast<CFctLdDispatcher*>(m_pGraphe->FindLdDispatcher());
    auto* grilleDonnee = dynamic_cast<CFctLdDispatcher*>(reference.FindLdDispatcher());
    auto* grilleLue = dynamic_cast<CFctLdDispatcher*>(relu->FindLdDispatcher());
    bool celluleChangee = false;
    if (grille && grilleDonnee && grilleLue) {
        celluleChangee = grilleDonnee->GetNbLignes() != grilleLue->GetNbLignes();
        for (int r = 0; r < grilleDonnee->GetNbLignes() && !celluleChangee; ++r)
            for (int c = 0; c < LD_NB_COLONNES && !celluleChangee; ++c)
                celluleChangee = grilleDonnee->GetCellule(r, c) != grilleLue->GetCellule(r, c)
                                 || grilleDonnee->IsCelluleFlag(r, c) != grilleLue->IsCelluleFlag(r, c);
    }
    std::vector<std::pair<CFctBase*, CFctBase*>> blocsChanges;
    for (POSITION pos = relu->GetBlocs().GetHeadPosition(); pos;) {
        auto* lu = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (!lu || lu->GetType() == LD_TYPE_DISPATCHER)
            continue;
        CFctBase* bloc = m_pGraphe->GetBloc(lu->GetNumero());
        CFctBase* avant = reference.GetBloc(lu->GetNumero());
        if (!bloc || bloc->GetType() != lu->GetType() || !avant || avant->GetType() != lu->GetType())
            continue;
        const int mots = std::min<int>(avant->GetData()->nMots, lu->GetData()->nMots);
        for (int i = 0; i < mots; ++i)
            if (avant->GetParamMot(i) != lu->GetParamMot(i)) {
                blocsChanges.emplace_back(bloc, lu);
                break;
            }
    }
    // Of the header, the panel changes the settings that erasing the
    // program resets (password, cycle, watchdog, bytes 206-214); the module
    // also stamps its own version bytes, which are no change of the user's.
    // The image given is compared, not the document's, which a compilation
    // made since may have changed.
    const SImageProgramme* image = &relecture.donnee;
    const bool enteteChangee = std::memcmp(&lue->entete.motDePasse, &image->entete.motDePasse, 214 - 206 + 1) != 0;
    if (!celluleChangee && blocsChanges.empty() && !enteteChangee)
        return false;

    SaveUndo(IDS_UNDO_SAISIE_MODULE, true);
    if (celluleChangee) {
        for (int r = 0; r < grille->GetNbLignes(); ++r)
            for (int c = 0; c < LD_NB_COLONNES; ++c)
                grille->ClearCellule(r, c);
        grille->CopieGrille(*grilleLue);
    }
    for (const auto& [bloc, lu] : blocsChanges) {
        const int mots = std::min<int>(bloc->GetData()->nMots, lu->GetData()->nMots);
        for (int i = 0; i < mots; ++i)
            bloc->SetParamMot(i, lu->GetParamMot(i));
    }
    if (enteteChangee)
        m_pGraphe->RestoreEntete(lue->entete);
    OnDocModifie(0);
    AfficherVues();
    return true;
}

bool CIhmProjetDoc::OnSupervision()
{
    CCurseurAttente curseur;
    if (!ProbeModule())
        return false;
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    if (!IdentifierModule(chargeur))
        return false;
    if (!CheckMotDePasseModule(chargeur, kOperationMonitoring, m_pModule.get()))
        return false;
    // Live values mean something only for the program the module runs.
    if (!ComparerProgramme(false, PROGLOAD_CIBLE_MODULE))
        return false;
    if (!StartSupervision(m_pModule.get()))
        return false;
    RefreshSimu();
    return true;
}

bool CIhmProjetDoc::StartSupervision(CDevQ2* module)
{
    m_nEtatCible = IHM_ETAT_STOP;
    if (!m_pGraphe || !module)
        return false;
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    const PTransfert ouverture = chargeur.BeginStartForcage(PROGLOAD_CIBLE_MODULE, module);
    if (!AttendreTravail(ouverture, IDS_DEMARRAGE_MONITORING) || ouverture->GetResultat() != PROGLOAD_OK)
        return false; // the loader's binding told the user
    // From here to the end of forcing, the line falling silent is told once.
    DebuterSessionSurveillance();
    *m_pValeurs = SValeursCible{};
    m_pGraphe->ClearSortiesLive();
    m_pGraphe->ResetValeursLive();
    if (!m_Monitor.Start(IHM_SURVEILLANCE_MODULE, m_pGraphe->GetTableEntete(), m_pValeurs.get(), m_nPeriodeSurveillance, module,
            false)) {
        CDllDC46* pChargeur = &chargeur;
        EchangerEnFond([pChargeur, module] {
            uint32_t out = 0;
            return pChargeur->EndForcage(PROGLOAD_CIBLE_MODULE, &out, module);
        });
        FinirSessionSurveillance();
        return false;
    }
    LireEtatThreadModule(m_Monitor);
    if (m_Monitor.GetEtatRunStop() == PROGLOAD_RUN)
        m_nEtatCible = PROGLOAD_RUN;
    return true;
}

bool CIhmProjetDoc::StartFaceAvantDistante()
{
    m_nEtatCible = IHM_ETAT_STOP;
    CDevQ2* identifie = IdentifierModule(GetBibliotheques().chargeur);
    if (!identifie)
        return false;
    // The document's own module takes the identified one's description: the
    // thread's module lives as long as the document.
    if (!SetUp() || !m_pModule->CopyModule(*identifie))
        return false;
    *m_pValeurs = SValeursCible{};
    // The panel's reads of the module are one monitoring session.
    DebuterSessionSurveillance();
    if (!m_Monitor.Start(IHM_SURVEILLANCE_MODULE, nullptr, m_pValeurs.get(), m_nPeriodeSurveillance, m_pModule.get(),
                         false, true)) {
        FinirSessionSurveillance();
        return false;
    }
    LireEtatThreadModule(m_Monitor);
    if (m_Monitor.GetEtatRunStop() == PROGLOAD_RUN)
        m_nEtatCible = PROGLOAD_RUN;
    return true;
}

void CIhmProjetDoc::StopFaceAvantDistante()
{
    m_Monitor.StopEnFond();
    FinirSessionSurveillance();
    m_nEtatCible = IHM_ETAT_STOP;
}

void CIhmProjetDoc::SetEtatSimu(int etat)
{
    m_nEtatSimu = etat;
    switch (etat) {
    case 0:
    case 1:
        m_Monitor.SetArrete(true);
        m_Monitor.SetFige(false);
        break;
    case 2:
    case 3:
        m_Monitor.SetFige(true);
        break;
    case 4:
        m_Monitor.SetArrete(false);
        m_Monitor.SetFige(false);
        break;
    default:
        break;
    }
}

bool CIhmProjetDoc::RefreshSimu()
{
    CIhmMonitorThread& m = m_Monitor;
    if (!m.IsVivant())
        return false;
    const int32_t demande = m.DemandeArret().load();
    if (demande == 1)
        return true;
    if (demande == 2) {
        // The thread stopped the target: the target state follows.
        if (m.Lock(1000)) {
            m.DemandeArret().store(0);
            m.Unlock();
        }
        m_nEtatCible = IHM_ETAT_STOP;
        return true;
    }
    if (m.CycleFait().load() == 0)
        return true;
    if (!m.Lock(1000))
        return true;
    m.CycleFait().fetch_sub(1);
    if (m_pGraphe)
        m_pGraphe->RefreshBlocs();
    if (m.GetEtatRunStop() == PROGLOAD_RUN || m.GetEtatRunStop() == PROGLOAD_STOP)
        m_nEtatCible = m.GetEtatRunStop();
    m.Unlock();
    return true;
}

bool CIhmProjetDoc::SousVerrouPins(const std::function<void()>& travail)
{
    if (!m_Monitor.Lock(1000)) {
        MessageBoxLang(IDS_MONITORING_OCCUPE, platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    travail();
    m_Monitor.Unlock();
    return true;
}

bool CIhmProjetDoc::StopSimulation(int32_t cible)
{
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    CDevQ2* module = m_pModule.get();
    if (cible == PROGLOAD_CIBLE_MODULE)
        m_Monitor.StopEnFond();
    else
        m_Monitor.Stop();
    // Closing the forcing session releases every forcing of the target; the
    // module's, on a worker.
    CDllDC46* pChargeur = &chargeur;
    const auto finir = [pChargeur, cible, module] {
        uint32_t out = 0;
        return pChargeur->EndForcage(cible, &out, module);
    };
    if (cible == PROGLOAD_CIBLE_MODULE) {
        EchangerEnFond(finir);
        FinirSessionSurveillance();
    } else {
        finir();
    }
    if (m_pGraphe) {
        if (m_pGraphe->HasValeursLive() &&
            MessageBoxLang(IDS_GARDER_PARAMETRES, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            m_pGraphe->ApplyValeursLive();
            SetModifiedFlag(true);
        }
        m_pGraphe->ClearSortiesLive();
        m_pGraphe->OublierForcages();
        m_pGraphe->ResetValeursLive();
        m_pGraphe->RefreshBlocs();
    }
    m_nEtatSimu = 0;
    m_nEtatCible = IHM_ETAT_STOP;
    return true;
}

void CIhmProjetDoc::SetPeriodeSurveillance(int32_t periode)
{
    m_nPeriodeSurveillance = std::max<int32_t>(periode, 1);
    m_Monitor.SetPeriode(m_nPeriodeSurveillance);
}
