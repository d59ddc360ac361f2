// The project document's compile and transfer commands: verify, write to the
// module, compare with the module. The libraries do the work in their
// workers; the user interface comes through the transfer services.
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmTransfertServices.h"

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "abi/ProgLoad.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/DllMetier.h"
#include "core/LangString.h"
#include "core/VersionChecks.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

namespace {

enum : uint32_t {
    IDS_AJUSTER_PERIODE = 37037,
    IDS_ARRETER_MODULE = 37066,
    IDS_COMPARAISON_NON_FAITE = 37067,
    IDS_LECTURE_NON_FAITE = 37069,
    IDS_ECRITURE_NON_FAITE = 37068,
    IDS_MONITORING_INTERDIT = 37070,
    IDS_MODULE_BLOQUE = 37096,
    IDS_CONTINUER = 38021,
    IDS_MINUTES = 38028,
    IDS_PROGRAMME_DETRUIT = 38029,
    IDS_ECRITURE_REUSSIE = 38031,
    IDS_IDENTIQUES = 38032,
    IDS_DIFFERENTS = 38033,
    IDS_PARAMETRES_DIFFERENTS = 38034,
    IDS_LIRE_OU_ECRIRE = 38035,
    IDS_FIRMWARE = 41018,
    IDS_TRANSFERT_PC_MODULE = 41231,
    IDS_LIBERER_TOUT = 38022,
    IDS_LECTURE = 41237,
    IDS_INIT_ZONE = 41234,
    IDS_BINAIRE_METIER = 37116,
    IDS_TRANSFERT_INTERROMPU = 37580,
};

// The compiler and the loader answer in well under a second, a transfer in
// well under a minute; the bound only keeps a hung library from hanging the
// program for ever.
constexpr uint32_t kAttenteMaxMs = 120000;

constexpr int kAppelantInteractif = 13;
constexpr uint16_t kTypeTimeProg = 29;
// The display block puts text on the module's screen; the resettable
// initial step is the chart's RESET-INIT.
constexpr uint16_t kTypeDisplay = 7;
constexpr uint16_t kTypeResetInit = 42;
// Octet 58 of the identification record: the firmware's language.
constexpr size_t kIdentLangage = 58;
// Bit 4 of image byte 204: the Zx keys are active.
constexpr uint8_t kZxActives = 0x10;
constexpr size_t kTailleIdent = 102;
// An entry of the loader's list of the module's business functions: the
// function's number (2 bytes), its first slot, version, release, slots.
constexpr size_t kEntreeListeMetiers = 6;
// The loader's business-function table: the number of functions, then from
// byte 4 one entry each: type (2 bytes), flag, code size (2 bytes at 4), and
// from 6 the code images for each slot it may start at. The simulator's
// record of the function follows from byte 7686.
constexpr size_t kDebutTableMetiers = 4;
constexpr size_t kImagesMetier = 6;
constexpr size_t kFinImagesMetier = 7686;

uint32_t Mot(const uint8_t* compil, int i)
{
    uint32_t v = 0;
    std::memcpy(&v, compil + 4 * i, sizeof v);
    return v;
}

std::string DeuxTextes(uint32_t a, uint32_t b)
{
    return LoadLangString(a) + "\n\n" + LoadLangString(b);
}

class CCompteur : public IFctVisiteur {
public:
    void Visit(CFctBase*) override { ++n; }
    int n = 0;
};

int CompterBlocs(CFctGraphe* graphe, uint16_t type)
{
    CCompteur compteur;
    if (graphe)
        graphe->ForEachBlocType(&compteur, type);
    return compteur.n;
}

// The business functions of the module whose version differs from the
// workshop's library of the same number are shown; true when there is none
// or the user has them replaced (their list record then in remplacer).
bool VersionsMetiers(CDllDC46& chargeur, CDevQ2* module, std::vector<uint8_t>& remplacer)
{
    remplacer.clear();
    std::vector<uint8_t> table(2 + kEntreeListeMetiers * 256, 0);
    CDllDC46* pChargeur = &chargeur;
    if (!EchangerEnFond(table, [pChargeur, module](std::vector<uint8_t>& t) {
            uint32_t code = 0;
            return pChargeur->ListMetiersCible(PROGLOAD_CIBLE_MODULE, t.data(), &code, module);
        }))
        return false;
    std::vector<uint8_t> differences(table.size(), 0);
    for (int k = 0; k < table[0]; ++k) {
        const uint8_t* e = table.data() + 2 + kEntreeListeMetiers * static_cast<size_t>(k);
        const auto numero = static_cast<uint16_t>(e[0] | e[1] << 8);
        const CDllMetier* metier = g_GestMetier.FindMetier(numero);
        uint8_t majeur = 0;
        uint8_t mineur = 0;
        uint8_t troisieme = 0;
        if (metier)
            metier->GetVersionMetier(majeur, mineur, troisieme);
        if (!metier || (majeur == e[3] && mineur == e[4]))
            continue;
        std::memcpy(differences.data() + 2 + kEntreeListeMetiers * differences[0], e, kEntreeListeMetiers);
        ++differences[0];
    }
    if (differences[0] == 0)
        return true;
    const auto& montrer = IhmTransfertServices().diffVersion;
    if (!montrer) {
        IhmHookManquant("IhmTransfertServices.diffVersion");
        return false;
    }
    if (!montrer(differences.data()))
        return false;
    differences.resize(2 + kEntreeListeMetiers * differences[0]);
    remplacer = std::move(differences);
    return true;
}

// The results of a compilation that name blocks: a chart in error (the block
// outside every chart, two reset steps, a changed time program) or a chart
// warning.
bool NommeBlocs(uint32_t code)
{
    return code == 52 || code == 60 || code == 61 || (code >= 70 && code <= 74);
}

// The module's identification, read on a worker thread under the busy
// animation: a module that does not answer costs the link's time-outs, and
// the window stays painted meanwhile. The worker fills a record of its own;
// the loader's error is told here, on the user-interface thread.
bool LireIdentModule(CDllDC46& chargeur, uint8_t* ident, uint32_t& code)
{
    struct SLecture {
        uint8_t ident[kTailleIdent] = {};
        uint32_t code = 0;
    };
    auto lecture = std::make_shared<SLecture>();
    auto travail = std::make_shared<platform::Travail>();
    const bool ancien = chargeur.SetReportErrors(false);
    const bool lance = platform::Travail::Lancer(travail, [lecture, &chargeur](platform::Travail&) {
        return chargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, lecture->ident, &lecture->code) ? 1u : 0u;
    });
    const bool fini = lance && AttendreTravail(travail, 0);
    chargeur.SetReportErrors(ancien);
    if (!fini)
        return false;
    code = lecture->code;
    if (travail->GetResultat() != 1) {
        if (ancien && code != PROGLOAD_INTERROMPU)
            chargeur.ShowError(code, 0);
        return false;
    }
    std::memcpy(ident, lecture->ident, kTailleIdent);
    return true;
}

// The waits under way on the user-interface thread, one inside another.
int s_nAttentes = 0;

} // namespace

bool ProbeModule()
{
    const auto& probe = IhmTransfertServices().probeModule;
    if (!probe) {
        IhmHookManquant("IhmTransfertServices.probeModule");
        return false;
    }
    return probe(true);
}

CCurseurAttente::CCurseurAttente()
{
    Basculer(true);
}

CCurseurAttente::~CCurseurAttente()
{
    Basculer(false);
}

void CCurseurAttente::Basculer(bool attente)
{
    if (const auto& curseur = IhmTransfertServices().curseurAttente)
        curseur(attente);
}

SIhmTransfertServices& IhmTransfertServices()
{
    static SIhmTransfertServices services;
    return services;
}

void ResetIhmTransfertServices()
{
    IhmTransfertServices() = SIhmTransfertServices();
}

bool AttendreTravail(const std::shared_ptr<platform::Travail>& travail, uint32_t texteId)
{
    if (!travail)
        return false;
    if (!travail->Attendre(100)) {
        const CAttenteCommande attente;
        if (const auto& attendre = IhmTransfertServices().attendre)
            attendre(travail, texteId);
        else
            IhmHookManquant("IhmTransfertServices.attendre");
        // The dialog ends with the work; the bound only keeps a hung library
        // from hanging the program for ever. Work left behind is asked to
        // stop; it writes only into what it holds itself.
        if (!travail->Attendre(kAttenteMaxMs)) {
            travail->DemanderArret();
            return false;
        }
    }
    if (travail->IsArretDemande() && travail->GetResultat() == PROGLOAD_INTERROMPU) {
        MessageBoxLang(IDS_TRANSFERT_INTERROMPU, platform::MB_OK | platform::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool AttendreEchange(const std::shared_ptr<platform::Travail>& travail, bool courte)
{
    if (!travail)
        return false;
    // A module that answers does so within a few milliseconds: the wait
    // shows only for one that does not.
    constexpr uint32_t kAttenteCourteMs = 10;
    if (!courte || !travail->Attendre(kAttenteCourteMs)) {
        const CAttenteCommande attente;
        if (const auto& attendre = IhmTransfertServices().attendreEchange) {
            attendre(travail);
        } else {
            IhmHookManquant("IhmTransfertServices.attendreEchange");
            travail->Attendre(kAttenteMaxMs);
        }
    }
    return travail->IsTermine();
}

CAttenteCommande::CAttenteCommande()
{
    ++s_nAttentes;
}

CAttenteCommande::~CAttenteCommande()
{
    --s_nAttentes;
}

bool AttenteEnCours()
{
    return s_nAttentes > 0;
}

bool EchangerEnFond(std::function<bool()> echange)
{
    auto travail = std::make_shared<platform::Travail>();
    if (!platform::Travail::Lancer(travail,
                                   [echange = std::move(echange)](platform::Travail&) { return echange() ? 1u : 0u; }))
        return false;
    return AttendreEchange(travail) && travail->GetResultat() == 1;
}

bool AttendreChargeurLibre()
{
    platform::CriticalSection& verrou = LoaderLock();
    if (verrou.try_lock()) {
        verrou.unlock();
        return true;
    }
    return EchangerEnFond([] {
        platform::CriticalSectionLock libre(LoaderLock());
        return true;
    });
}

int FichierEnFond(std::function<int()> travail, bool courte)
{
    auto fichier = std::make_shared<platform::Travail>();
    if (!platform::Travail::Lancer(fichier, [travail = std::move(travail)](platform::Travail&) {
            return static_cast<uint32_t>(travail());
        }))
        return EAGAIN;
    if (!AttendreEchange(fichier, courte))
        return ETIMEDOUT;
    return static_cast<int>(fichier->GetResultat());
}

CDevQ2* IdentifierModule(CDllDC46& chargeur)
{
    std::array<uint8_t, kTailleIdent> ident{};
    CDllDC46* pChargeur = &chargeur;
    if (!EchangerEnFond(ident, [pChargeur](std::array<uint8_t, kTailleIdent>& i) {
            uint32_t code = 0;
            return pChargeur->GetIdentCible(PROGLOAD_CIBLE_MODULE, i.data(), &code);
        }))
        return nullptr;
    return CDevQ2::IdentifyModule(ident.data());
}

bool CheckMotDePasseModule(CDllDC46& chargeur, int operation, CDevQ2* module)
{
    CDllDC46* pChargeur = &chargeur;
    uint32_t code = 0;
    if (!EchangerEnFond(code, [pChargeur, module](uint32_t& c) {
            uint8_t tampon[4] = {};
            return pChargeur->GetProtectionCible(PROGLOAD_CIBLE_MODULE, tampon, &c, module);
        }))
        return false;
    const auto bloque = [] {
        MessageBoxStr(DeuxTextes(IDS_MODULE_BLOQUE, IDS_MINUTES), platform::MB_OK | platform::MB_ICONERROR);
        return false;
    };
    if (code == PROGLOAD_VERROUILLE)
        return bloque();
    if (code != PROGLOAD_AVEC_MOT_DE_PASSE)
        return true;
    const auto& demander = IhmTransfertServices().motDePasse;
    if (!demander) {
        IhmHookManquant("IhmTransfertServices.motDePasse");
        return false;
    }
    int essai = -1;
    for (;;) {
        uint16_t valeur = 0;
        if (!demander(essai, valeur)) {
            uint32_t texte = IDS_ECRITURE_NON_FAITE;
            switch (operation) {
            case 5: texte = IDS_COMPARAISON_NON_FAITE; break;
            case 6: texte = IDS_LECTURE_NON_FAITE; break;
            case 13: texte = IDS_MONITORING_INTERDIT; break;
            default: break;
            }
            MessageBoxStr(DeuxTextes(texte, IDS_MINUTES), platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
        // The password travels high byte first.
        if (!EchangerEnFond(code, [pChargeur, module, valeur](uint32_t& c) {
                uint8_t octets[2] = {static_cast<uint8_t>(valeur >> 8), static_cast<uint8_t>(valeur & 0xFF)};
                return pChargeur->CheckPasswordCible(PROGLOAD_CIBLE_MODULE, octets, &c, module);
            }))
            return false;
        if (code == PROGLOAD_OK)
            return true;
        if (code == PROGLOAD_VERROUILLE)
            return bloque();
        essai = static_cast<int>(code);
    }
}

bool CIhmProjetDoc::CompileProgramme(uint32_t& resultat, uint32_t detailId, bool /*demander*/, int appelant)
{
    CDllDC42& compilateur = GetBibliotheques().compilateur;
    bool constats = false;
    for (int essai = 0;; ++essai) {
        // The compiler works on its thread; a compilation that lasts past a
        // tenth of a second shows the busy animation, which stays until the
        // compiler is done (a compilation cannot stop half-way).
        resultat = CompilerGraphe([](const std::shared_ptr<platform::Travail>& travail) { AttendreTravail(travail, 0); });
        if (resultat == IHM_COMPIL_NON_LANCEE)
            return false;
        if (NommeBlocs(resultat)) {
            if (const auto& marquer = IhmDocServices().markNamedBlocks)
                marquer(*this);
            else
                IhmHookManquant("markNamedBlocks");
        }
        if (IsErreurCompilateur(resultat)) {
            compilateur.ShowError(resultat, 0);
            return false;
        }
        if (resultat != IHM_COMPIL_CONSTATS)
            break;
        const uint8_t* compil = m_Compil.data();
        constats = HasConstatsCompil(compil);
        uint32_t multiplicateur = 0;
        CDevQ2* module = m_pModule.get();
        uint8_t* entete = m_pGraphe->GetEntete()->octets.data();
        const uint32_t courant = static_cast<uint32_t>(entete[210] | (entete[211] << 8));
        if (Mot(compil, 16) > Mot(compil, 17) * 1000) {
            const uint32_t base = module ? module->GetDesc().cycleTotal : 0;
            const uint32_t maximum = module && module->GetDesc().coefMax ? module->GetDesc().coefMax : 1;
            multiplicateur = ChercherMultiplicateur(base, maximum, courant ? courant : 1, Mot(compil, 16),
                                                    Mot(compil, 17));
        }
        if (constats && compilateur.ShowError(resultat, detailId) == platform::IDNO && detailId == IDS_CONTINUER)
            return false;
        // Nothing more to gain: no larger multiplier, or the bound of the
        // recompilations reached (the module's maximum gives the same answer).
        if (multiplicateur == 0 || multiplicateur == courant || essai + 1 >= IHM_COMPIL_ESSAIS_MAX)
            break;
        const uint32_t base = module ? module->GetDesc().cycleTotal : 0;
        // The program asks to be asked first: an interactive command (a
        // check as much as a write) puts the question, any other caller
        // leaves the multiplier as it is.
        if (entete[212] != 0) {
            if (appelant != kAppelantInteractif)
                break;
            const std::string question =
                FormatLang(IDS_AJUSTER_PERIODE, static_cast<int>(multiplicateur), static_cast<int>(base));
            if (MessageBoxStr(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                break;
        }
        entete[210] = static_cast<uint8_t>(multiplicateur);
        entete[211] = static_cast<uint8_t>(multiplicateur >> 8);
    }
    m_bImagePerimee = false;
    return !constats;
}

void CIhmProjetDoc::ShowCompileResult(uint32_t code, bool force)
{
    const auto& rapport = IhmTransfertServices().rapportCompilation;
    if (!rapport) {
        IhmHookManquant("IhmTransfertServices.rapportCompilation");
        return;
    }
    SIhmRapportCompilation r;
    RemplirRapport(r);
    r.code = code;
    r.force = force;
    rapport(*this, r);
}

void CIhmProjetDoc::RemplirRapport(SIhmRapportCompilation& r) const
{
    r.ladder = m_nLangage == FCT_LANGAGE_LADDER;
    const uint8_t* entete = m_pGraphe ? m_pGraphe->GetEntete()->octets.data() : nullptr;
    r.multiplicateur = entete ? static_cast<uint16_t>(entete[210] | (entete[211] << 8)) : 1;
    if (r.multiplicateur == 0)
        r.multiplicateur = 1;
    r.compil = m_Compil.data();
    r.timeProg = CompterBlocs(m_pGraphe.get(), kTypeTimeProg) > 0;
    r.display = CompterBlocs(m_pGraphe.get(), kTypeDisplay) > 0;
    r.resetInit = CompterBlocs(m_pGraphe.get(), kTypeResetInit);
}

void CIhmProjetDoc::OnVerifierProgramme()
{
    if (!ControlerProgramme())
        return;
    uint32_t code = 0;
    if (CompileProgramme(code, 0, false, kAppelantInteractif)) {
        if (!IsErreurCompilateur(code))
            ShowCompileResult(code, true);
    } else if (code == IHM_COMPIL_CONSTATS) {
        ShowCompileResult(code, true);
    }
}

bool CIhmProjetDoc::OnTransfertPcModule()
{
    CCurseurAttente curseur;
    SIhmTransfertServices& services = IhmTransfertServices();
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    if (!ProbeModule())
        return false;
    uint8_t ident[kTailleIdent] = {};
    uint32_t code = 0;
    if (!LireIdentModule(chargeur, ident, code))
        return false;
    CDevQ2* identifie = CDevQ2::IdentifyModule(ident);
    if (!identifie || !m_pModule)
        return false;
    CDllDC46* pChargeur = &chargeur;
    CDevQ2* module = m_pModule.get();
    const bool ancien = chargeur.SetReportErrors(false);
    const bool etatLu = EchangerEnFond(code, [pChargeur, module](uint32_t& c) {
        uint8_t etat[4] = {};
        return pChargeur->GetEtatCible(PROGLOAD_CIBLE_MODULE, etat, &c, module);
    });
    chargeur.SetReportErrors(ancien);
    // A module without software (20) neither runs nor holds a program: it
    // gets its software first, and the checks of the module follow it.
    const bool sansLogiciel = !etatLu && code == PROGLOAD_SANS_CODE;
    if (!etatLu && !sansLogiciel) {
        chargeur.ShowError(code, 0);
        return false;
    }
    if (!sansLogiciel) {
        if (code != IHM_ETAT_STOP) {
            if (MessageBoxLang(IDS_ARRETER_MODULE, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
                return false;
            if (!EchangerEnFond(code, [pChargeur, module](uint32_t& c) {
                    return pChargeur->StopCibleVerif(PROGLOAD_CIBLE_MODULE, &c, module);
                }))
                return false;
        }
        if (!CheckMotDePasseModule(chargeur, 9, m_pModule.get()) || !CheckConnectedModule(*m_pModule, ident, &chargeur) ||
            !CheckConnectedExtensions(*m_pModule, ident))
            return false;
    }
    // The module's firmware must run the document's language. A ladder
    // module whose software is of the 2.0 series takes the ladder software
    // without a question.
    bool firmwareCharge = false;
    uint8_t versionModule[11] = {};
    GetVersionIdent(versionModule, ident, 0);
    const bool ladderAncien = m_nLangage == FCT_LANGAGE_LADDER && ident[kIdentLangage] == FCT_LANGAGE_LADDER &&
                              versionModule[8] == 2 && versionModule[9] == 0;
    if (sansLogiciel || ladderAncien || ident[kIdentLangage] != static_cast<uint8_t>(m_nLangage)) {
        if (!ladderAncien &&
            MessageBoxLang(IDS_FIRMWARE, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return false;
        if (!services.chargerFirmware) {
            IhmHookManquant("IhmTransfertServices.chargerFirmware");
            return false;
        }
        if (!services.chargerFirmware(*this, m_nLangage))
            return false;
        firmwareCharge = true;
        if (!LireIdentModule(chargeur, ident, code) ||
            (sansLogiciel && !CheckMotDePasseModule(chargeur, 9, m_pModule.get())) ||
            !CheckConnectedModule(*m_pModule, ident, &chargeur) || !CheckConnectedExtensions(*m_pModule, ident))
            return false;
    }
    uint32_t resultat = 0;
    if (!CompileProgramme(resultat, 0, true, kAppelantInteractif) || IsErreurCompilateur(resultat))
        return false;
    ShowCompileResult(resultat, resultat != 0);
    uint8_t version[11] = {};
    GetVersionIdent(version, ident, 0);
    // Bytes 0 and 1 of the version: the module software's major and minor.
    if (g_pDevModeleLogique &&
        !CheckFirmwareVersion(*m_pModule, FonctionsProgramme(), version[0], version[1], true, *g_pDevModeleLogique))
        return false;

    // The write options, preset from the image: byte 204 holds the
    // front-panel lock (low nibble 1) and the Zx keys (bit 4 set: active);
    // bytes 206-207 the program's password, 0 when there is none.
    uint8_t* octets = m_Image.data();
    SIhmOptionsEcriture options;
    options.verrou = (octets[204] & 0x0F) == 1;
    options.zxInactives = (octets[204] & kZxActives) == 0;
    options.motDePasse = static_cast<uint16_t>(octets[206] | (octets[207] << 8));
    options.protection = options.motDePasse != 0;
    if (!services.optionsEcriture) {
        IhmHookManquant("IhmTransfertServices.optionsEcriture");
        return false;
    }
    if (!services.optionsEcriture(*this, options)) {
        // New software leaves the module without a program area: it gets an
        // empty one.
        if (firmwareCharge)
            InitZoneProgramme(m_pBibliotheques);
        return false;
    }
    const uint16_t motDePasse = options.protection ? options.motDePasse : 0;
    octets[206] = static_cast<uint8_t>(motDePasse);
    octets[207] = static_cast<uint8_t>(motDePasse >> 8);
    octets[204] = static_cast<uint8_t>((options.verrou ? 1 : 0) | (options.zxInactives ? 0 : kZxActives));
    std::vector<uint8_t> remplaces;
    if (!VersionsMetiers(chargeur, m_pModule.get(), remplaces))
        return false;
    if (options.sauver && services.sauver)
        services.sauver(*this);
    EcrireNomImage(octets, GetPathName(), services.dossierTravail ? services.dossierTravail() : std::string());
    if (!firmwareCharge &&
        MessageBoxStr(DeuxTextes(IDS_PROGRAMME_DETRUIT, IDS_CONTINUER), platform::MB_YESNO | platform::MB_ICONQUESTION)
            != platform::IDYES)
        return false;
    if (!ChargerMetiersModule(chargeur, remplaces))
        return false;

    const auto* programme = reinterpret_cast<const SImageProgramme*>(m_Image.data());
    const PTransfert ecriture = chargeur.BeginWriteProgramme(PROGLOAD_CIBLE_MODULE, *programme, m_pModule.get());
    if (!AttendreTravail(ecriture, IDS_TRANSFERT_PC_MODULE) || ecriture->GetResultat() != PROGLOAD_OK)
        return false; // the loader's binding, or the wait, told the user
    if (services.splash)
        services.splash(IDS_ECRITURE_REUSSIE, 2000);
    SHorlogeModule horloge{};
    std::memcpy(horloge.heureEte, m_HeureEte.data(), sizeof horloge.heureEte);
    if (!EchangerEnFond(horloge, [pChargeur, module](SHorlogeModule& h) {
            uint32_t c = 0;
            return pChargeur->WriteHeureEte(PROGLOAD_CIBLE_MODULE, &h, &c, module);
        }))
        return true;
    // The two options are two steps: the module is put in RUN, then the
    // monitoring starts.
    if (options.run && services.runModule)
        services.runModule(*this);
    if (options.monitoring && services.demarrerSupervision) {
        if (!services.demarrerSupervision(*this))
            SetMode(FCT_MODE_EDITION);
    }
    return true;
}

std::vector<uint16_t> CIhmProjetDoc::TypesMetiers() const
{
    std::vector<uint16_t> types;
    if (m_pGraphe) {
        for (CBaseGestObjet* liste : {&m_pGraphe->GetBlocs(), &m_pGraphe->GetBlocsExt()})
            for (POSITION pos = liste->GetHeadPosition(); pos != nullptr;)
                if (auto* bloc = dynamic_cast<CFctMetier*>(CBaseGestObjet::GetNext(pos))) {
                    const uint16_t type = bloc->GetType();
                    if (std::find(types.begin(), types.end(), type) == types.end())
                        types.push_back(type);
                }
    }
    return types;
}

bool CIhmProjetDoc::ConstruireTableMetiers(std::vector<uint8_t>& table, const std::vector<uint8_t>& remplaces) const
{
    std::vector<uint16_t> types = TypesMetiers();
    for (size_t k = 0; k < (remplaces.empty() ? 0u : remplaces[0]); ++k) {
        const uint8_t* e = remplaces.data() + 2 + kEntreeListeMetiers * k;
        const auto type = static_cast<uint16_t>(e[0] | e[1] << 8);
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    const size_t slots = m_pModule ? m_pModule->GetDesc().nbSlotsMetier : 0;
    const unsigned logiciel = m_pModule ? m_pModule->GetDesc().versionLogiciel[0] : 0;
    table.assign(kDebutTableMetiers + TABLE_METIER_TAILLE_ENTREE * types.size(), 0);
    table[0] = static_cast<uint8_t>(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        const CDllMetier* metier = g_GestMetier.FindMetier(types[i]);
        uint16_t taille = 0;
        std::vector<uint8_t> images;
        // The code of a function for each slot it may start at: from the
        // first to the last that leaves room for it.
        bool lu = metier && metier->ReadBinaire(logiciel, taille, images);
        if (lu) {
            const size_t besoin = (taille + size_t{255}) / 256;
            const size_t departs = slots >= besoin ? slots - besoin + 1 : 1;
            lu = images.size() >= departs * taille && kImagesMetier + departs * taille <= kFinImagesMetier;
            images.resize(std::min(images.size(), (kFinImagesMetier - kImagesMetier) / taille * taille));
        }
        if (!lu) {
            MessageBoxLangFormat(IDS_BINAIRE_METIER, static_cast<int>(types[i]), platform::MB_OK | platform::MB_ICONERROR);
            table.clear();
            return false;
        }
        uint8_t* e = table.data() + kDebutTableMetiers + TABLE_METIER_TAILLE_ENTREE * i;
        e[0] = static_cast<uint8_t>(types[i]);
        e[1] = static_cast<uint8_t>(types[i] >> 8);
        e[4] = static_cast<uint8_t>(taille);
        e[5] = static_cast<uint8_t>(taille >> 8);
        std::memcpy(e + kImagesMetier, images.data(), images.size());
    }
    return true;
}

std::vector<std::pair<uint16_t, std::string>> CIhmProjetDoc::FonctionsProgramme() const
{
    std::vector<std::pair<uint16_t, std::string>> fonctions;
    if (!m_pGraphe)
        return fonctions;
    for (CBaseGestObjet* liste : {&m_pGraphe->GetBlocs(), &m_pGraphe->GetBlocsExt()})
        for (POSITION pos = liste->GetHeadPosition(); pos != nullptr;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
                const uint16_t type = bloc->GetType();
                if (std::none_of(fonctions.begin(), fonctions.end(), [type](const auto& f) { return f.first == type; }))
                    fonctions.emplace_back(type, bloc->GetNomType());
            }
    return fonctions;
}

bool CIhmProjetDoc::ChargerMetiersModule(CDllDC46& chargeur, const std::vector<uint8_t>& remplaces)
{
    std::vector<uint8_t> table;
    if (!ConstruireTableMetiers(table, remplaces))
        return false;
    const bool aRemplacer = !remplaces.empty() && remplaces[0] != 0;
    if (table[0] == 0 && !aRemplacer)
        return true; // nothing to place: the module's slots stay as they are
    CDevQ2* module = m_pModule.get();
    CDllDC46* pChargeur = &chargeur;
    // Nothing is erased when the functions cannot fit.
    if (table[0] != 0 && !EchangerEnFond(table, [pChargeur, module](std::vector<uint8_t>& t) {
            uint32_t code = 0;
            return pChargeur->PlanMetiersCible(PROGLOAD_CIBLE_MODULE, t.data(), &code, module);
        }))
        return false;
    // The program in the module uses the functions that go: it goes first.
    if (!EchangerEnFond([pChargeur, module] {
            uint32_t code = 0;
            return pChargeur->EraseProgramme(PROGLOAD_CIBLE_MODULE, &code, module);
        }))
        return false;
    for (size_t k = 0; aRemplacer && k < remplaces[0]; ++k) {
        const uint8_t* e = remplaces.data() + 2 + kEntreeListeMetiers * k;
        std::array<uint8_t, 2> plage = {e[2], e[5]};
        if (!EchangerEnFond([pChargeur, module, plage]() mutable {
                uint32_t code = 0;
                return pChargeur->EraseMetierCible(PROGLOAD_CIBLE_MODULE, plage.data(), &code, module);
            }))
            return false;
    }
    const PTransfert chargement = chargeur.BeginLoadMetiers(PROGLOAD_CIBLE_MODULE, std::move(table), module);
    return AttendreTravail(chargement, IDS_TRANSFERT_PC_MODULE) && chargement->GetResultat() == PROGLOAD_OK;
}

bool CIhmProjetDoc::InitZoneProgramme(CDllEnsemble* bibliotheques)
{
    CDllDC46& chargeur = (bibliotheques != nullptr ? *bibliotheques : DllEnsemble()).chargeur;
    CDevQ2* identifie = IdentifierModule(chargeur);
    if (!identifie)
        return false;
    std::unique_ptr<CIhmProjetDoc> doc;
    switch (identifie->GetModeFonc()) {
    case FCT_LANGAGE_FBD: doc = std::make_unique<CIhmProjetDoc>(FCT_LANGAGE_FBD); break;
    case FCT_LANGAGE_LADDER: doc = std::make_unique<CIhmLdDoc>(); break;
    default: return false;
    }
    doc->SetBibliotheques(bibliotheques);
    // An empty program of a new document, whose header names the module.
    if (!doc->GetGraphe()->Init(doc.get()) || !doc->InitNewDocument(*identifie, {}))
        return false;
    CDevQ2* module = doc->GetModule();
    uint8_t ident[kTailleIdent] = {};
    uint32_t code = 0;
    if (!LireIdentModule(chargeur, ident, code))
        return false;
    uint32_t resultat = 0;
    if (!doc->CompileProgramme(resultat, 0, false, 0) || IsErreurCompilateur(resultat))
        return false;
    uint8_t version[11] = {};
    GetVersionIdent(version, ident, 0);
    if (g_pDevModeleLogique &&
        !CheckFirmwareVersion(*module, {}, version[0], version[1], true, *g_pDevModeleLogique))
        return false;
    if (!CheckMotDePasseModule(chargeur, 9, module))
        return false;
    const auto* image = reinterpret_cast<const SImageProgramme*>(doc->GetImage());
    const PTransfert ecriture = chargeur.BeginWriteProgramme(PROGLOAD_CIBLE_MODULE, *image, module);
    if (!AttendreTravail(ecriture, IDS_INIT_ZONE) || ecriture->GetResultat() != PROGLOAD_OK)
        return false;
    if (const auto& splash = IhmTransfertServices().splash)
        splash(IDS_ECRITURE_REUSSIE, 2000);
    SHorlogeModule horloge{};
    std::memcpy(horloge.heureEte, doc->GetHeureEte().data(), sizeof horloge.heureEte);
    CDllDC46* pChargeur = &chargeur;
    EchangerEnFond(horloge, [pChargeur, module](SHorlogeModule& h) {
        uint32_t c = 0;
        return pChargeur->WriteHeureEte(PROGLOAD_CIBLE_MODULE, &h, &c, module);
    });
    return true;
}

void CIhmProjetDoc::OnComparerProgramme()
{
    CCurseurAttente curseur;
    if (!ProbeModule())
        return;
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    if (!IdentifierModule(chargeur))
        return;
    if (!CheckMotDePasseModule(chargeur, 5, m_pModule.get()))
        return;
    ComparerProgramme(true, PROGLOAD_CIBLE_MODULE);
}

bool CIhmProjetDoc::ComparerProgramme(bool signaler, int32_t cible)
{
    CDllDC46& chargeur = GetBibliotheques().chargeur;
    // The identification, read once, names the module and its language.
    CDllDC46* pChargeur = &chargeur;
    std::array<uint8_t, kTailleIdent> ident{};
    if (!EchangerEnFond(ident, [pChargeur, cible](std::array<uint8_t, kTailleIdent>& i) {
            uint32_t c = 0;
            return pChargeur->GetIdentCible(cible, i.data(), &c);
        }) ||
        !CDevQ2::IdentifyModule(ident.data()) || !m_pModule)
        return false;
    uint32_t resultat = PROGLOAD_PROGRAMME_DIFFERENT;
    if (ident[kIdentLangage] == static_cast<uint8_t>(m_nLangage)) {
        uint32_t compil = 0;
        if (!CompileProgramme(compil, IDS_COMPARAISON_NON_FAITE, true, kAppelantInteractif) ||
            IsErreurCompilateur(compil))
            return false;
        const auto* image = reinterpret_cast<const SImageProgramme*>(m_Image.data());
        const PTransfert comparaison = chargeur.BeginCompareProgramme(cible, m_Compil.data(), *image, m_pModule.get());
        if (!AttendreTravail(comparaison, IDS_LECTURE))
            return false;
        resultat = comparaison->GetResultat();
    }
    switch (resultat) {
    case PROGLOAD_IDENTIQUES:
        if (signaler)
            MessageBoxLang(IDS_IDENTIQUES, platform::MB_OK | platform::MB_ICONINFORMATION);
        return true;
    case PROGLOAD_PARAMETRES_DIFFERENTS:
        MessageBoxStr(DeuxTextes(IDS_PARAMETRES_DIFFERENTS, IDS_LIRE_OU_ECRIRE), platform::MB_OK);
        return false;
    case PROGLOAD_PROGRAMME_DIFFERENT:
        MessageBoxStr(DeuxTextes(IDS_DIFFERENTS, IDS_LIRE_OU_ECRIRE), platform::MB_OK);
        return false;
    default:
        return false;
    }
}

void CIhmProjetDoc::OnRelacherTout()
{
    if (MessageBoxStr(DeuxTextes(IDS_LIBERER_TOUT, IDS_CONTINUER), platform::MB_YESNO | platform::MB_ICONQUESTION)
        != platform::IDYES)
        return;
    int32_t cible = 0;
    if (m_nMode == FCT_MODE_SUPERVISION)
        cible = PROGLOAD_CIBLE_MODULE;
    else if (m_nMode == FCT_MODE_SIMULATION)
        cible = m_nLangage == FCT_LANGAGE_LADDER ? PROGLOAD_CIBLE_SIMU_LADDER : PROGLOAD_CIBLE_SIMU_FBD;
    else
        return;
    // Every forced pin of the block table is released (forced 1 or 2 to 3).
    const auto relacher = [](uint32_t& etat) {
        if (FctEtatForce(etat))
            etat = 3;
    };
    const auto relacherPins = [this, &relacher] {
        if (m_pGraphe)
            m_pGraphe->ForEachEtatPin(relacher);
    };
    // One change record: release everything.
    CDllDC46* pChargeur = &GetBibliotheques().chargeur;
    CDevQ2* module = m_pModule.get();
    const auto toutRelacher = [pChargeur, cible, module] {
        alignas(SForcage) uint8_t changement[32] = {};
        changement[1] = FORCAGE_LIBERER_TOUT;
        uint32_t code = 0;
        return pChargeur->WriteForcage(cible, reinterpret_cast<SForcage*>(changement), &code, module);
    };
    // The monitoring thread writes the same pin records, and runs the
    // simulator's cycles, under its lock: the records change while it is
    // held off, and the simulator's forcing table between two of its
    // rounds (without a thread, at once). To the module, on a worker.
    const bool relaches = SousVerrouPins([&] {
        relacherPins();
        if (cible != PROGLOAD_CIBLE_MODULE && !m_Monitor.Commander(toutRelacher, 0, nullptr))
            toutRelacher();
    });
    if (!relaches)
        return;
    if (cible == PROGLOAD_CIBLE_MODULE)
        EchangerEnFond(toutRelacher);
    RedrawViews(1, 1);
}
