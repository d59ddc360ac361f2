// Loader library wrapper: command methods, the loader lock and the transfer
// threads.
#include "core/DllDC46.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "abi/SerialLink.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"

namespace {

uint32_t TexteCode(uint32_t code)
{
    switch (code) {
    case 10: return 37040;
    case 12: return 37043;
    case 13: return 37050;
    case 14: return 37051;
    case 15: return 37052;
    case 16: return 37054;
    case 17: return 37055;
    case 20: return 37041;
    case 23: return 37042;
    case 50: return 37008;
    case 52: return 37053;
    case 60: return 37046;
    case 61: return 37047;
    case 62: return 37048;
    case 71: return 37040;
    default: return DLL_MSG_ERREUR_INCONNUE;
    }
}

struct SLiaisonCom {
    uint8_t octets[TAILLE_LIAISON_COM];
    SLiaisonCom()
    {
        std::memset(octets, 0, sizeof octets);
        std::memcpy(octets + offsetof(SLinkPortRecord, portName), "ttyS0", 5);
        // No port handle yet.
        const int32_t aucun = -1;
        std::memcpy(octets + offsetof(SLinkPortRecord, portHandle), &aucun, sizeof aucun);
    }
};

SLiaisonCom& Liaison()
{
    static SLiaisonCom liaison;
    return liaison;
}

} // namespace

platform::CriticalSection& LoaderLock()
{
    static platform::CriticalSection lock;
    return lock;
}

uint8_t* LiaisonCom()
{
    return Liaison().octets;
}

bool SetPortLiaison(const std::string& port)
{
    constexpr size_t taille = sizeof(SLinkPortRecord::portName);
    if (port.empty() || port.size() >= taille || port.find('\0') != std::string::npos) {
        return false;
    }
    uint8_t* nom = LiaisonCom() + offsetof(SLinkPortRecord, portName);
    std::memset(nom, 0, taille);
    std::memcpy(nom, port.data(), port.size());
    return true;
}

bool CDllDC46::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(PROGLOAD_NOM_ENTREE, m_pEntree, DC46_MSG_ENTREE);
}

void CDllDC46::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

int CDllDC46::ShowError(uint32_t code, uint32_t detailId)
{
    const std::string texte = DllErrorText(LoadLangString(TexteCode(code)), detailId);
    return ReportDllError(DC46_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

int32_t CDllDC46::Appeler(SArgsChargeur& a, const CDevQ2* module)
{
    a.liaison = LiaisonCom();
    a.descModule = module ? &module->GetDesc() : nullptr;
    if (CDllEnsemble* e = m_pEnsemble) {
        a.hLogicDefs = e->modeleLogique.GetHandle();
        a.hBlockPlay = e->simulationFbd.GetHandle();
        a.hRungPlay = e->simulationLd.GetHandle();
        a.hSerialLink = e->communication.GetHandle();
    }
    return AppelerChargeur(m_pEntree, a);
}

bool CDllDC46::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    SArgsChargeur a;
    a.cible = PROGLOAD_CIBLE_SIMU_FBD;
    a.commande = PROGLOAD_CMD_VERSION;
    a.version = version;
    const int32_t code = Appeler(a, nullptr);
    if (code == PROGLOAD_OK) {
        SetVersion(version);
        return true;
    }
    if (code == PROGLOAD_NON_TRAITE) {
        return true;
    }
    if (GetReportErrors()) {
        ShowError(uint32_t(code), 0);
    }
    return false;
}

bool CDllDC46::Executer(SArgsChargeur& a, uint32_t* out, const CDevQ2* module, bool besoinModule,
                        std::initializer_list<int32_t> succes, int32_t valeurOnze)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    if (besoinModule && !module) {
        return false;
    }
    int32_t code = 0;
    {
        platform::CriticalSectionLock lock(LoaderLock());
        code = Appeler(a, module);
    }
    if (code == PROGLOAD_NON_TRAITE) {
        code = valeurOnze;
    }
    if (out) {
        *out = uint32_t(code);
    }
    if (std::find(succes.begin(), succes.end(), code) != succes.end()) {
        return true;
    }
    if (GetReportErrors()) {
        ShowError(uint32_t(code), 0);
    }
    return false;
}

namespace {

SArgsChargeur Args(int32_t cible, int32_t commande)
{
    SArgsChargeur a;
    a.cible = cible;
    a.commande = commande;
    return a;
}

} // namespace

bool CDllDC46::Commande(int32_t cible, int32_t commande, uint32_t* out, uint8_t* argument)
{
    SArgsChargeur a = Args(cible, commande);
    a.argument = argument;
    return Executer(a, out, nullptr, false, {PROGLOAD_OK});
}

bool CDllDC46::CommandeHorloge(int32_t cible, int32_t commande, SHorlogeModule* horloge, uint32_t* out,
                               CDevQ2* module)
{
    SArgsChargeur a = Args(cible, commande);
    a.horloge = horloge;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::GetEtatCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ETAT);
    a.argument = buffer;
    return Executer(a, out, module, true, {PROGLOAD_RUN, PROGLOAD_STOP}, PROGLOAD_STOP);
}

bool CDllDC46::ListMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_LISTER_METIERS);
    a.tableSlots = table;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::PlanMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_PLANIFIER_METIERS);
    a.tableMetiers = table;
    return Executer(a, out, module, true, {PROGLOAD_OK, PROGLOAD_METIERS_APRES_EFFACEMENT});
}

bool CDllDC46::LoadMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_CHARGER_METIERS);
    a.tableMetiers = table;
    a.progression = m_pProgression;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::EraseMetierCible(int32_t cible, uint8_t* argument, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_EFFACER_METIER);
    a.argument = argument;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::GetIdentCible(int32_t cible, uint8_t* ident, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_IDENT, out, ident);
}

bool CDllDC46::GetProtectionCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_PROTECTION);
    a.argument = buffer;
    return Executer(a, out, module, true, {30, 31, 32, 33}, PROGLOAD_SANS_MOT_DE_PASSE);
}

bool CDllDC46::CheckPasswordCible(int32_t cible, uint8_t* motDePasse, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_MOT_DE_PASSE);
    a.argument = motDePasse;
    return Executer(a, out, module, true, {0, 33, 34, 35, 36, 37});
}

bool CDllDC46::CompareProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint32_t* out,
                                CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_COMPARER);
    a.argument = buffer;
    a.image = image;
    a.progression = m_pProgression;
    return Executer(a, out, module, true, {40, 41, 42}, PROGLOAD_IDENTIQUES);
}

bool CDllDC46::ReadProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete,
                             uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_LIRE_PROGRAMME);
    a.argument = buffer;
    a.image = image;
    a.copieEntete = copieEntete;
    a.progression = m_pProgression;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::CompareImage(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_RECOMPARER);
    a.image = image;
    return Executer(a, out, module, true, {40, 41, 42}, PROGLOAD_IDENTIQUES);
}

bool CDllDC46::EraseProgramme(int32_t cible, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_EFFACER);
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::WriteProgramme(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image;
    a.progression = m_pProgression;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::BeginForcage(int32_t cible, uint32_t* out, CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    // Forcing on a simulator starts from inputs at rest.
    if (cible != PROGLOAD_CIBLE_MODULE && m_pEnsemble) {
        m_pEnsemble->monitoring.ClearImageEntrees();
    }
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_OUVRIR_FORCAGE);
    a.progression = m_pProgression;
    return Executer(a, out, module, false, {PROGLOAD_OK});
}

bool CDllDC46::EndForcage(int32_t cible, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_FERMER_FORCAGE);
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::WriteForcage(int32_t cible, SForcage* forcage, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_FORCAGE);
    a.argument = reinterpret_cast<uint8_t*>(forcage);
    if (!Executer(a, out, module, true, {PROGLOAD_OK})) {
        return false;
    }
    if (forcage && forcage->operation == FORCAGE_LIBERER_TOUT && m_LiberationForcages) {
        m_LiberationForcages();
    }
    return true;
}

bool CDllDC46::PressTouche(int32_t cible, uint8_t* touche, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_TOUCHE, out, touche);
}

bool CDllDC46::LoadFirmware(int32_t cible, const uint8_t* firmware, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_BLOC_BRUT);
    a.blocBrut = firmware;
    a.progression = m_pProgression;
    return Executer(a, out, module, false, {PROGLOAD_OK});
}

bool CDllDC46::RunCible(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_RUN, out);
}

bool CDllDC46::RunCibleV2(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_RUN_V2, out);
}

bool CDllDC46::RunCibleV3(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_RUN_V3, out);
}

bool CDllDC46::StopCible(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_STOP, out);
}

bool CDllDC46::ReadHorloge(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module)
{
    return CommandeHorloge(cible, PROGLOAD_CMD_LIRE_HORLOGE, horloge, out, module);
}

bool CDllDC46::WriteHorloge(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module)
{
    return CommandeHorloge(cible, PROGLOAD_CMD_ECRIRE_HORLOGE, horloge, out, module);
}

bool CDllDC46::ReadEntete(int32_t cible, SImageProgramme* record, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_LIRE_ENTETE);
    a.image = record;
    return Executer(a, out, module, true, {PROGLOAD_OK});
}

bool CDllDC46::SetTempsSimu(int32_t cible, uint8_t pas, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_SET_PAS_SIMU, out, &pas);
}

bool CDllDC46::SetVitesseSimu(int32_t cible, uint8_t* buffer, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_SET_VITESSE_SIMU, out, buffer);
}

bool CDllDC46::CheckModeleCible(int32_t cible, uint32_t* out)
{
    uint8_t buffer[32] = {};
    if (!Commande(cible, PROGLOAD_CMD_MODELE, out, buffer)) {
        return false;
    }
    if (buffer[0] == 1) {
        return true;
    }
    MessageBoxLang(DC46_MSG_MODELE_INCONNU, platform::MB_OK);
    return false;
}

bool CDllDC46::SetLangue(int32_t cible, uint8_t langue, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_SET_LANGUE, out, &langue);
}

bool CDllDC46::GetEtatLangue(int32_t cible, uint8_t langue, uint32_t* out)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ETAT_LANGUE);
    a.argument = &langue;
    int32_t code = 0;
    {
        platform::CriticalSectionLock lock(LoaderLock());
        code = Appeler(a, nullptr);
    }
    if (out) {
        *out = uint32_t(code);
    }
    return code == PROGLOAD_OK || code == PROGLOAD_LANGUE_INACTIVE || code == PROGLOAD_NON_TRAITE;
}

bool CDllDC46::BeginSaisie(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_DEBUT_SAISIE, out);
}

bool CDllDC46::EndSaisie(int32_t cible, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_FIN_SAISIE, out);
}

bool CDllDC46::ProbeCible(int32_t cible, uint8_t* buffer, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_SONDE, out, buffer);
}

bool CDllDC46::ReadVersionBoot(int32_t cible, uint8_t* version3, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_VERSION_BOOT, out, version3);
}

bool CDllDC46::WriteHeureEte(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module)
{
    return CommandeHorloge(cible, PROGLOAD_CMD_ECRIRE_HEURE_ETE, horloge, out, module);
}

bool CDllDC46::WriteDerive(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module)
{
    return CommandeHorloge(cible, PROGLOAD_CMD_ECRIRE_DERIVE, horloge, out, module);
}

bool CDllDC46::StopCibleVerif(int32_t cible, uint32_t* out, CDevQ2* module)
{
    if (!StopCible(cible, out)) {
        return false;
    }
    for (int tour = 0; tour < 3; ++tour) {
        uint8_t buffer[32] = {};
        uint32_t etat = 0;
        const bool lu = GetEtatCible(cible, buffer, &etat, module);
        if (out) {
            *out = etat;
        }
        if (!lu) {
            return false;
        }
        if (etat == PROGLOAD_STOP) {
            return true;
        }
        if (!StopCible(cible, out)) {
            return false;
        }
    }
    MessageBoxLang(DC46_MSG_ARRET_IMPOSSIBLE, platform::MB_ICONERROR);
    return false;
}

bool CDllDC46::Demarrer(std::function<void(uint32_t*)> travail, uint32_t* out, platform::Event* evenement)
{
    // The worker keeps its own copy of the arguments; it writes only the
    // caller's result word and signals the caller's event.
    const ProgressionChargeur progression = m_pProgression;
    try {
        std::thread([travail = std::move(travail), out, evenement, progression] {
            uint32_t resultat = 0;
            travail(&resultat);
            if (out) {
                *out = resultat;
            }
            // The end is reported before the caller is released: once the
            // event is set the caller may tear its wait dialog down.
            if (progression) {
                progression(1, 1, 0);
            }
            if (evenement) {
                evenement->Set();
            }
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CDllDC46::BeginWriteProgramme(int32_t cible, SImageProgramme* image, CDevQ2* module, uint32_t* out,
                                   platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return false;
    }
    return Demarrer([this, cible, image, module](uint32_t* r) { WriteProgramme(cible, image, r, module); }, out,
                    evenement);
}

bool CDllDC46::BeginReadProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete,
                                  CDevQ2* module, uint32_t* out, platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return false;
    }
    return Demarrer([=, this](uint32_t* r) { ReadProgramme(cible, buffer, image, copieEntete, r, module); }, out,
                    evenement);
}

bool CDllDC46::BeginCompareProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, CDevQ2* module,
                                     uint32_t* out, platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return false;
    }
    return Demarrer([=, this](uint32_t* r) { CompareProgramme(cible, buffer, image, r, module); }, out, evenement);
}

bool CDllDC46::BeginStartForcage(int32_t cible, CDevQ2* module, uint32_t* out, platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return false;
    }
    return Demarrer([=, this](uint32_t* r) { BeginForcage(cible, r, module); }, out, evenement);
}

bool CDllDC46::BeginLoadMetiers(int32_t cible, uint8_t* table, CDevQ2* module, uint32_t* out,
                                platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return false;
    }
    return Demarrer([=, this](uint32_t* r) { LoadMetiersCible(cible, table, r, module); }, out, evenement);
}

bool CDllDC46::BeginLoadFirmware(int32_t cible, const uint8_t* firmware, CDevQ2* module, uint32_t* out,
                                 platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    return Demarrer([=, this](uint32_t* r) { LoadFirmware(cible, firmware, r, module); }, out, evenement);
}

uint8_t CDllDC46::GetCodeIdent(const uint8_t* ident, int composant)
{
    if (!ident) {
        return 0;
    }
    switch (composant) {
    case 0: return ident[29];
    case 2: return ident[70];
    case 3: return ident[85];
    default: return 0;
    }
}

const uint8_t* CDllDC46::GetReferenceIdent(const uint8_t* ident, int composant)
{
    return ident && composant == 0 ? ident + 12 : nullptr;
}

void GetVersionIdent(uint8_t* version, const uint8_t* ident, int composant)
{
    std::memset(version, 0, 11);
    if (!ident) {
        return;
    }
    if (composant == 0) {
        const int octets[11] = {20, 21, 22, 50, 51, 52, 54, 55, 59, 60, 61};
        for (int i = 0; i < 11; ++i) {
            version[i] = ident[octets[i]];
        }
        return;
    }
    int materiel = 0;
    int logiciel = 0;
    if (composant == 2) {
        materiel = 84;
        logiciel = 83;
    } else if (composant == 3) {
        materiel = 99;
        logiciel = 98;
    } else {
        return;
    }
    version[0] = ident[materiel] >> 4;
    version[2] = ident[materiel] & 0x0F;
    version[6] = ident[logiciel] >> 4;
    version[7] = ident[logiciel] & 0x0F;
}
