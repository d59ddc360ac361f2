// Loader library wrapper: command methods, the loader lock and the transfer
// threads.
#include "core/DllDC46.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "abi/SerialLink.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "platform/SerialPort.h"

namespace {

// DC46_MSG_PORT takes the port's name and a cause. The other ids are those causes: MessagePort
// picks one from errno, and MessagePortInvalide uses the one for a bad name.
enum : uint32_t {
    DC46_MSG_PORT = 37615, // "Le port %s ne peut pas être ouvert : %s."
    DC46_CAUSE_PORT_DROITS = 37616,
    DC46_CAUSE_PORT_ABSENT = 37617,
    DC46_CAUSE_PORT_OCCUPE = 37618,
    DC46_CAUSE_PORT_PAS_SERIE = 37619,
    DC46_CAUSE_PORT_NOM = 37623,
};

// Codes 10 and 71 share a text, and codes that are not listed get the general one. Codes that
// count as an answer for some command do not reach this table through Executer.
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
    case 52: return 37053;
    case 60: return 37046;
    case 61: return 37047;
    case 62: return 37048;
    case 71: return 37040;
    default: return DLL_MSG_ERREUR_INCONNUE;
    }
}

// The link record is kept as plain bytes and its fields are reached by offset. They are copied
// with memcpy, which needs no alignment and suits both the short and the long layout laid over the
// same bytes.
struct SLiaisonCom {
    uint8_t octets[TAILLE_LIAISON_COM];
    SLiaisonCom()
    {
        std::memset(octets, 0, sizeof octets);
        // Five characters without a terminator; the zeros written just before end the name.
        std::memcpy(octets + offsetof(SLinkPortRecord, portName), "ttyS0", 5);
        // No port handle yet.
        const int32_t aucun = -1;
        // The value must be written out, as the zeros would stand for descriptor 0, which is a
        // valid one.
        std::memcpy(octets + offsetof(SLinkPortRecord, portHandle), &aucun, sizeof aucun);
    }
};

// One record for the whole process, built on first use. The loader and the monitoring calls both
// pass it to their libraries, so a port or descriptor set here holds for both.
SLiaisonCom& Liaison()
{
    static SLiaisonCom liaison;
    return liaison;
}

// A null module gives a null description, which Executer then refuses for commands that need one.
const SDescModule* Desc(const CDevQ2* module)
{
    return module ? &module->GetDesc() : nullptr;
}

// The transfer that this thread runs, if any: the loader's progress callback
// reports to it, and the loader's stop question asks it whether to go on.
thread_local CTransfert* t_pTransfert = nullptr;

// The callback receives three numbers and no context, so the thread-local pointer is the way back
// to the transfer. On a thread that runs no transfer the call does nothing.
void ProgressionTransfert(uint32_t total, uint32_t fait, uint32_t essai)
{
    if (CTransfert* transfert = t_pTransfert) {
        transfert->Avancer(total, fait, essai);
    }
}

// Answers 1 only when this thread runs a transfer, that transfer is interruptible and a stop was
// asked for; in all other cases the loader goes on.
int32_t ArretTransfert()
{
    CTransfert* transfert = t_pTransfert;
    return transfert && transfert->IsInterruptible() && transfert->IsArretDemande() ? 1 : 0;
}

} // namespace

// Serialises the calls that use the link record: the loader commands, the monitoring rounds and
// the trial opening of the port. It is held for one command at a time and released before messages
// are shown.
platform::CriticalSection& LoaderLock()
{
    static platform::CriticalSection lock;
    return lock;
}

uint8_t* LiaisonCom()
{
    return Liaison().octets;
}

// Stores the port's name in the record, or returns false and leaves the record alone if the name
// is not acceptable. A name that fills the short field or exceeds it goes to the long field, and a
// mark in the short field says so.
bool SetPortLiaison(const std::string& port)
{
    if (!platform::IsSerialPortName(port)) {
        return false;
    }
    constexpr size_t taille = sizeof(SLinkPortRecord::portName);
    constexpr size_t tailleLongue = sizeof(SLinkPortRecordLong::longPortName);
    // Keeps at least one zero after the longest allowed name, so the long field stays terminated.
    static_assert(platform::kSerialPortNameMax < tailleLongue);
    uint8_t* nom = LiaisonCom() + offsetof(SLinkPortRecord, portName);
    uint8_t* nomLong = LiaisonCom() + offsetof(SLinkPortRecordLong, longPortName);
    // Both fields are cleared first, or the tail of an older name would survive: "ttyS0" written
    // over "ttyUSB10" would read "ttyS0B10".
    std::memset(nom, 0, taille);
    std::memset(nomLong, 0, tailleLongue);
    if (port.size() < taille) {
        std::memcpy(nom, port.data(), port.size());
    } else {
        // GetPortLiaison compares the short field with this same mark to know that the name lies
        // in the long field.
        std::memcpy(nom, SERIALLINK_LONG_NAME_MARK, std::strlen(SERIALLINK_LONG_NAME_MARK));
        std::memcpy(nomLong, port.data(), port.size());
    }
    return true;
}

// For a name that SetPortLiaison refuses. Such a name is not in the record, so it has to come as
// an argument.
void MessagePortInvalide(const std::string& port)
{
    MessageBoxLangFormat2(DC46_MSG_PORT, port, LoadLangString(DC46_CAUSE_PORT_NOM),
                          platform::MB_OK | platform::MB_ICONERROR);
}

std::string GetPortLiaison()
{
    const auto* nom = reinterpret_cast<const char*>(LiaisonCom() + offsetof(SLinkPortRecord, portName));
    // The length is bounded by the field's size, so reading stops at its end even when no zero is
    // found.
    const std::string court(nom, strnlen(nom, sizeof(SLinkPortRecord::portName)));
    if (court != SERIALLINK_LONG_NAME_MARK) {
        return court;
    }
    const auto* nomLong = reinterpret_cast<const char*>(LiaisonCom() + offsetof(SLinkPortRecordLong, longPortName));
    return std::string(nomLong, strnlen(nomLong, sizeof(SLinkPortRecordLong::longPortName)));
}

namespace {

// The loader's port states: 0 opened and closed around each block, 3 held
// elsewhere.
constexpr uint8_t kParBloc = 0;
constexpr uint8_t kTenueAilleurs = 3;

// Atomic because IsLiaisonPerdue and CibleInjoignable read it without taking a lock of their own.
// Once set, it stays until SetLiaisonTenue clears it.
std::atomic<bool> s_bLiaisonPerdue{false};

// Writes descriptor and state as a pair, so that they always agree: descriptor 7 gives handle 7
// with state 3, and a negative one gives handle -1 with state 0, a port opened for each block.
void EcrireLiaisonTenue(int descripteur)
{
    const int32_t handle = descripteur >= 0 ? descripteur : -1;
    std::memcpy(LiaisonCom() + offsetof(SLinkPortRecord, portHandle), &handle, sizeof handle);
    LiaisonCom()[offsetof(SLinkPortRecord, portState)] = descripteur >= 0 ? kTenueAilleurs : kParBloc;
}

// Every target other than the two simulators counts as a module behind the serial line.
bool CibleModule(int32_t cible)
{
    return cible != PROGLOAD_CIBLE_SIMU_FBD && cible != PROGLOAD_CIBLE_SIMU_LADDER;
}

} // namespace

// Takes over a line that is held open elsewhere, or, with a negative descriptor, goes back to a
// port opened for each block. Either way the lost mark is cleared and module calls are let through
// again.
void SetLiaisonTenue(int descripteur)
{
    EcrireLiaisonTenue(descripteur);
    s_bLiaisonPerdue = false;
}

void SetLiaisonPerdue()
{
    // The dead descriptor is dropped at once: its owner closes it.
    EcrireLiaisonTenue(-1);
    // From here on CibleInjoignable holds module calls back, so they fail at once with the link
    // error and do not open the port by themselves.
    s_bLiaisonPerdue = true;
}

bool IsLiaisonPerdue()
{
    return s_bLiaisonPerdue;
}

// Called after a failed command, to find out whether the held line itself has gone. Only a held
// line can be examined; a port opened for each block has no descriptor to test. The result is true
// just for the call that discovers the loss: that call resets the state, so later ones return
// false here. Callers therefore ask CibleInjoignable before they make the call.
bool ConstaterLiaisonPerdue(int32_t cible)
{
    if (!CibleModule(cible) || LiaisonCom()[offsetof(SLinkPortRecord, portState)] != kTenueAilleurs) {
        return false;
    }
    int32_t handle = -1;
    std::memcpy(&handle, LiaisonCom() + offsetof(SLinkPortRecord, portHandle), sizeof handle);
    if (!platform::IsLineGone(handle)) {
        return false;
    }
    SetLiaisonPerdue();
    return true;
}

// A lost line does not concern the simulators, which stay reachable.
bool CibleInjoignable(int32_t cible)
{
    return CibleModule(cible) && s_bLiaisonPerdue;
}

namespace {

// The states of a monitoring session: none, running, and running with its link failure already
// told.
enum : int { kHorsSession, kSession, kSessionEchecDit };
std::atomic<int> s_nSessionSurveillance{kHorsSession};

} // namespace

// Starting a session also allows its one message again, even if an earlier session had used it up.
void DebuterSessionSurveillance()
{
    s_nSessionSurveillance = kSession;
}

void FinirSessionSurveillance()
{
    s_nSessionSurveillance = kHorsSession;
}

// Says whether a link failure should be shown now. For simulators, and outside a session, the
// answer is always yes. In a session it is yes for the first caller and no for those that follow,
// until a new session starts or this one ends.
bool DireEchecLiaison(int32_t cible)
{
    if (!CibleModule(cible))
        return true;
    int etat = kSession;
    // The exchange succeeds only from kSession, so of two threads that fail together just one
    // shows the message. When it does not succeed, etat receives the state found: kHorsSession
    // still gives true, kSessionEchecDit gives false.
    return s_nSessionSurveillance.compare_exchange_strong(etat, kSessionEchecDit) || etat == kHorsSession;
}

namespace {

// After a link failure on a port opened for each block: whether the port
// could not be opened at all (its errno), which the user mends elsewhere
// than a line that does not answer. 0 when it opens, or when the port was
// open already (held by a call, or by the loader across a transfer).
int ErreurPortLiaison(int32_t cible, int32_t code)
{
    if (code != PROGLOAD_ERR_LIAISON || !CibleModule(cible)
        || LiaisonCom()[offsetof(SLinkPortRecord, portState)] != kParBloc) {
        return 0;
    }
    // The trial opening needs the loader lock, which both callers hold; without it, a call in
    // progress could have the port open and make it look busy.
    return platform::SerialPortOpenError(GetPortLiaison());
}

void MessagePort(int erreur)
{
    uint32_t cause = 0;
    // Related errno values share a cause that the user can act on: rights, absent port, busy port,
    // not a serial port. For any other value cause stays 0 and the system's own text is shown.
    switch (erreur) {
    case EACCES:
    case EPERM:
        cause = DC46_CAUSE_PORT_DROITS;
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        cause = DC46_CAUSE_PORT_ABSENT;
        break;
    case EBUSY:
        cause = DC46_CAUSE_PORT_OCCUPE;
        break;
    case ENOTTY:
        cause = DC46_CAUSE_PORT_PAS_SERIE;
        break;
    default:
        break;
    }
    MessageBoxLangFormat2(DC46_MSG_PORT, GetPortLiaison(),
        cause ? LoadLangString(cause) : std::string(std::strerror(erreur)), platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace

// Both entries are required: a loader without the stoppable one fails to load.
bool CDllDC46::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(PROGLOAD_NOM_ENTREE, m_pEntree, DC46_MSG_ENTREE)
        && BindEntry(PROGLOAD_NOM_ENTREE_ARRETABLE, m_pEntreeArretable, DC46_MSG_ENTREE);
}

void CDllDC46::Unload()
{
    // Appeler tests m_pEntree under the loader lock and refuses the call when it is null, so
    // clearing the pointers belongs to the unload and must not be left out.
    CDllBase::Unload();
    m_pEntree = nullptr;
    m_pEntreeArretable = nullptr;
}

// The way in for callers that do not hold the loader lock. Executer holds it already and therefore
// uses ErreurPortLiaison directly.
int CDllDC46::GetPortError(int32_t cible, int32_t code)
{
    platform::CriticalSectionLock lock(LoaderLock());
    return ErreurPortLiaison(cible, code);
}

void CDllDC46::ShowPortError(int erreur)
{
    MessagePort(erreur);
}

int CDllDC46::ShowError(uint32_t code, uint32_t detailId)
{
    const std::string texte = DllErrorText(LoadLangString(TexteCode(code)), detailId);
    return ReportDllError(DC46_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

// Completes the arguments that all commands share, the link record, the module's description and
// the other libraries' handles, and then picks the entry. The caller sets target, command and its
// own buffers first, and holds the loader lock except when reading the version.
int32_t CDllDC46::Appeler(SArgsChargeur& a, const SDescModule* desc)
{
    a.liaison = LiaisonCom();
    a.descModule = desc;
    if (CDllEnsemble* e = m_pEnsemble) {
        a.hLogicDefs = e->modeleLogique.GetHandle();
        a.hBlockPlay = e->simulationFbd.GetHandle();
        a.hRungPlay = e->simulationLd.GetHandle();
        a.hSerialLink = e->communication.GetHandle();
    }
    // A transfer that shows its progress on a worker goes through the loader's
    // entry with a stop question, which stops it once the user asked and the
    // transfer is interruptible; every other call is a plain loader call.
    // Every call but the version's at load runs under the loader's lock, as
    // the unload at exit does: an entry gone is refused, never called.
    if (!m_pEntree)
        return PROGLOAD_ERR_BIBLIOTHEQUE;
    // All three conditions count. WriteProgramme called directly, for instance, sets a progress
    // callback too, but as its thread runs no transfer it takes the plain entry and cannot be
    // stopped.
    if (a.progression && t_pTransfert && m_pEntreeArretable) {
        a.arret = &ArretTransfert;
        return AppelerChargeurArretable(m_pEntreeArretable, a);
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
    // A loader that does not handle the version command is accepted; the stored version is then
    // left as it was.
    if (code == PROGLOAD_NON_TRAITE) {
        return true;
    }
    if (GetReportErrors()) {
        ShowError(uint32_t(code), 0);
    }
    return false;
}

// The common path of the commands: check, call under the lock, judge, report. The codes in succes
// make the result true, and since there may be several, the caller reads out to learn which one
// came. valeurOnze replaces the answer "not handled". When the entry or a required description is
// missing, the result is false and out stays untouched.
bool CDllDC46::Executer(SArgsChargeur& a, uint32_t* out, const SDescModule* desc, bool besoinModule,
                        std::initializer_list<int32_t> succes, int32_t valeurOnze)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    if (besoinModule && !desc) {
        return false;
    }
    int32_t code = 0;
    bool coupee = false;
    int erreurPort = 0;
    {
        platform::CriticalSectionLock lock(LoaderLock());
        coupee = CibleInjoignable(a.cible);
        code = coupee ? PROGLOAD_ERR_LIAISON : Appeler(a, desc);
        // Done before the code is judged, so the replacement can count as a success: GetEtatCible
        // passes PROGLOAD_STOP, and a target that does not handle the state command is then taken
        // as stopped, with a true result.
        if (code == PROGLOAD_NON_TRAITE) {
            code = valeurOnze;
        }
        if (!coupee && std::find(succes.begin(), succes.end(), code) == succes.end()) {
            coupee = ConstaterLiaisonPerdue(a.cible);
            // The port is not tried after a loss has been found. ConstaterLiaisonPerdue has just
            // put the record back to "opened for each block", so ErreurPortLiaison would otherwise
            // go on to open the port of a line that is already explained.
            erreurPort = coupee ? 0 : ErreurPortLiaison(a.cible, code);
        }
    }
    if (out) {
        *out = uint32_t(code);
    }
    // The lock has been released here, so a message box shown below does not block other threads'
    // calls.
    if (std::find(succes.begin(), succes.end(), code) != succes.end()) {
        return true;
    }
    // A transfer stopped at the user's request is no error: whoever asked
    // for the stop tells the user; nor is a lost line, which its own layer
    // tells of.
    if (GetReportErrors() && code != PROGLOAD_INTERROMPU && !coupee
        && (code != PROGLOAD_ERR_LIAISON || DireEchecLiaison(a.cible))) {
        // A port that cannot be opened is told as such, with the system's
        // reason, apart from a line that does not answer.
        if (erreurPort != 0) {
            ShowPortError(erreurPort);
        } else {
            ShowError(uint32_t(code), 0);
        }
    }
    return false;
}

namespace {

// Sets target and command only; the other fields keep the defaults of SArgsChargeur until the
// command method or Appeler fills them.
SArgsChargeur Args(int32_t cible, int32_t commande)
{
    SArgsChargeur a;
    a.cible = cible;
    a.commande = commande;
    return a;
}

} // namespace

// For commands that need no module description and have PROGLOAD_OK as their one success. Commands
// without data, such as RunCible, leave the argument out.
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
    // The description is required, so a null module gives false without a call and without a
    // message.
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::GetEtatCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ETAT);
    a.argument = buffer;
    return Executer(a, out, Desc(module), true, {PROGLOAD_RUN, PROGLOAD_STOP}, PROGLOAD_STOP);
}

bool CDllDC46::ListMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_LISTER_METIERS);
    a.tableSlots = table;
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::PlanMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_PLANIFIER_METIERS);
    a.tableMetiers = table;
    // Both codes mean that a plan was made. The caller must read out, as the second one tells that
    // an erasure has to come first.
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK, PROGLOAD_METIERS_APRES_EFFACEMENT});
}

bool CDllDC46::LoadMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module)
{
    return LoadMetiersCibleDesc(cible, table, out, Desc(module));
}

// The Desc variants take the description itself in place of the module. Transfer workers use them
// with the copy made in Demarrer, so they need no module object.
bool CDllDC46::LoadMetiersCibleDesc(int32_t cible, uint8_t* table, uint32_t* out, const SDescModule* desc)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_CHARGER_METIERS);
    a.tableMetiers = table;
    a.progression = &ProgressionTransfert;
    return Executer(a, out, desc, true, {PROGLOAD_OK});
}

bool CDllDC46::EraseMetierCible(int32_t cible, uint8_t* argument, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_EFFACER_METIER);
    a.argument = argument;
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::GetIdentCible(int32_t cible, uint8_t* ident, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_IDENT, out, ident);
}

bool CDllDC46::GetProtectionCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_PROTECTION);
    a.argument = buffer;
    // True means only that the target gave one of these answers; which protection applies is in
    // out. A target that does not handle the command counts as having no password.
    return Executer(a, out, Desc(module), true, {30, 31, 32, 33}, PROGLOAD_SANS_MOT_DE_PASSE);
}

bool CDllDC46::CheckPasswordCible(int32_t cible, uint8_t* motDePasse, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_MOT_DE_PASSE);
    a.argument = motDePasse;
    // These codes are all answers to the question, so true does not mean that the password was
    // accepted. The caller must look at the code in out.
    return Executer(a, out, Desc(module), true, {0, 33, 34, 35, 36, 37});
}

bool CDllDC46::CompareProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint32_t* out,
                                CDevQ2* module)
{
    return CompareProgrammeDesc(cible, buffer, image, out, Desc(module));
}

bool CDllDC46::CompareProgrammeDesc(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint32_t* out,
                                const SDescModule* desc)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_COMPARER);
    a.argument = buffer;
    a.image = image;
    a.progression = &ProgressionTransfert;
    // Codes 40 to 42 are the possible outcomes of a comparison, so true says that it was carried
    // out, not that the programs match. "Not handled" is taken as identical.
    return Executer(a, out, desc, true, {40, 41, 42}, PROGLOAD_IDENTIQUES);
}

bool CDllDC46::ReadProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete,
                             uint32_t* out, CDevQ2* module)
{
    return ReadProgrammeDesc(cible, buffer, image, copieEntete, out, Desc(module));
}

bool CDllDC46::ReadProgrammeDesc(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete,
                             uint32_t* out, const SDescModule* desc)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_LIRE_PROGRAMME);
    a.argument = buffer;
    a.image = image;
    a.copieEntete = copieEntete;
    a.progression = &ProgressionTransfert;
    return Executer(a, out, desc, true, {PROGLOAD_OK});
}

// No progress callback is set, so this comparison goes through the plain entry even on a
// transfer's thread, and cannot be stopped.
bool CDllDC46::CompareImage(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_RECOMPARER);
    a.image = image;
    return Executer(a, out, Desc(module), true, {40, 41, 42}, PROGLOAD_IDENTIQUES);
}

bool CDllDC46::EraseProgramme(int32_t cible, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_EFFACER);
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::WriteProgramme(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module)
{
    return WriteProgrammeDesc(cible, image, out, Desc(module));
}

bool CDllDC46::WriteProgrammeDesc(int32_t cible, SImageProgramme* image, uint32_t* out, const SDescModule* desc)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ECRIRE_PROGRAMME);
    a.image = image;
    a.progression = &ProgressionTransfert;
    return Executer(a, out, desc, true, {PROGLOAD_OK});
}

bool CDllDC46::BeginForcage(int32_t cible, uint32_t* out, CDevQ2* module)
{
    return BeginForcageDesc(cible, out, Desc(module));
}

bool CDllDC46::BeginForcageDesc(int32_t cible, uint32_t* out, const SDescModule* desc)
{
    // Executer checks the entry again, but the check is needed here too: without it the input
    // image would be cleared although no forcing can start.
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return false;
    }
    // Forcing on a simulator starts from inputs at rest.
    if (cible != PROGLOAD_CIBLE_MODULE && m_pEnsemble) {
        // Cleared before the command is sent, so a monitoring round that follows the start of
        // forcing does not copy old inputs.
        m_pEnsemble->monitoring.ClearImageEntrees();
    }
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_OUVRIR_FORCAGE);
    a.progression = &ProgressionTransfert;
    // No description is required, which lets forcing start on a simulator without a module;
    // EndForcage does require one.
    return Executer(a, out, desc, false, {PROGLOAD_OK});
}

bool CDllDC46::EndForcage(int32_t cible, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_FERMER_FORCAGE);
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::WriteForcage(int32_t cible, SForcage* forcage, uint32_t* out, CDevQ2* module)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_FORCAGE);
    a.argument = reinterpret_cast<uint8_t*>(forcage);
    if (!Executer(a, out, Desc(module), true, {PROGLOAD_OK})) {
        return false;
    }
    // The callback runs only after the target has accepted the release of all forcings, and
    // outside the loader lock, which Executer has given back by then.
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
    return LoadFirmwareDesc(cible, firmware, out, Desc(module));
}

bool CDllDC46::LoadFirmwareDesc(int32_t cible, const uint8_t* firmware, uint32_t* out, const SDescModule* desc)
{
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_BLOC_BRUT);
    a.blocBrut = firmware;
    a.progression = &ProgressionTransfert;
    // The description is optional here, so firmware can be loaded without a module object.
    return Executer(a, out, desc, false, {PROGLOAD_OK});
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
    return Executer(a, out, Desc(module), true, {PROGLOAD_OK});
}

bool CDllDC46::SetTempsSimu(int32_t cible, uint8_t pas, uint32_t* out)
{
    // The address is that of this call's own copy of pas, which is enough because the command is
    // finished when Commande returns.
    return Commande(cible, PROGLOAD_CMD_SET_PAS_SIMU, out, &pas);
}

bool CDllDC46::SetVitesseSimu(int32_t cible, uint8_t* buffer, uint32_t* out)
{
    return Commande(cible, PROGLOAD_CMD_SET_VITESSE_SIMU, out, buffer);
}

bool CDllDC46::CheckModeleCible(int32_t cible, uint32_t* out)
{
    // Starts at zero, so a command that succeeds without filling the buffer is treated as an
    // unknown model and not as a match on leftover bytes.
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

// Asked from workers too (the language menus' states): a library unloaded
// at exit, even under way, answers false under the lock, and shows nothing
// (the exit turns the reports off).
bool CDllDC46::GetEtatLangue(int32_t cible, uint8_t langue, uint32_t* out)
{
    // This check runs before the lock is taken, and Appeler tests the entry once more under it.
    // Both cases give the same code, so the caller need not tell them apart.
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        if (out) {
            *out = uint32_t(PROGLOAD_ERR_BIBLIOTHEQUE);
        }
        return false;
    }
    SArgsChargeur a = Args(cible, PROGLOAD_CMD_ETAT_LANGUE);
    a.argument = &langue;
    int32_t code = 0;
    {
        platform::CriticalSectionLock lock(LoaderLock());
        // Calls Appeler without Executer, so a failure shows no message, does not examine the line
        // and does not use up the session's single link message.
        code = CibleInjoignable(cible) ? PROGLOAD_ERR_LIAISON : Appeler(a, nullptr);
    }
    if (out) {
        *out = uint32_t(code);
    }
    // Inactive and "not handled" are valid answers as well; the caller tells them apart by out.
    // False is left for a real failure.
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

// Stops the target and then reads its state to confirm it. The loop reads at most three times and
// sends the stop again after each reading other than PROGLOAD_STOP, so at most four stop commands
// go out. A command that fails ends the attempt at once with Executer's own report; the message at
// the end is for a target that answers but does not stop. On success out holds PROGLOAD_STOP.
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

// Starts a transfer's work on its own thread and returns the record, or null if the thread does
// not start. The lambda keeps this wrapper's address, so the wrapper must outlive the transfer.
// What travail writes through its pointer becomes the result of the work.
PTransfert CDllDC46::Demarrer(PTransfert transfert, CDevQ2* module,
                              std::function<void(CTransfert&, uint32_t*)> travail)
{
    if (module) {
        // A copy, taken on the calling thread, so the module may change or go away while the
        // transfer runs.
        transfert->desc = std::make_unique<SDescModule>(module->GetDesc());
    }
    const bool lance = platform::Travail::Lancer(transfert, [this, travail = std::move(travail)](platform::Travail& t) {
        auto& courant = static_cast<CTransfert&>(t);
        // Must be set before the work starts: the progress callback, the stop question and the
        // choice of entry in Appeler all depend on it. It is cleared afterwards so that this
        // thread no longer points to a finished transfer.
        t_pTransfert = &courant;
        uint32_t resultat = 0;
        travail(courant, &resultat);
        t_pTransfert = nullptr;
        return resultat;
    });
    return lance ? transfert : nullptr;
}

namespace {

// A transfer record with a copy of an image.
PTransfert AvecImage(const SImageProgramme& image)
{
    auto transfert = std::make_shared<CTransfert>();
    // The worker uses its own copy, so the caller may go on changing its image during the
    // transfer.
    transfert->image = std::make_unique<SImageProgramme>(image);
    return transfert;
}

} // namespace

PTransfert CDllDC46::BeginWriteProgramme(int32_t cible, const SImageProgramme& image, CDevQ2* module)
{
    // The entry is checked on the calling thread, so a missing library is reported there and no
    // worker is started for it. The module is required because Demarrer takes the description from
    // it.
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return nullptr;
    }
    PTransfert transfert = AvecImage(image);
    // Stopped between two requests, a write leaves the module erased: its
    // program's header, which marks a whole program, goes last.
    transfert->SetInterruptible(true);
    return Demarrer(std::move(transfert), module, [this, cible](CTransfert& t, uint32_t* r) {
        WriteProgrammeDesc(cible, t.image.get(), r, t.desc.get());
    });
}

PTransfert CDllDC46::BeginReadProgramme(int32_t cible, CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return nullptr;
    }
    auto transfert = std::make_shared<CTransfert>();
    transfert->image = std::make_unique<SImageProgramme>();
    // Areas that the loader does not fill read as zero, on which the test for an empty program
    // below relies.
    std::memset(transfert->image.get(), 0, sizeof(SImageProgramme));
    transfert->SetInterruptible(true);
    return Demarrer(std::move(transfert), module, [this, cible](CTransfert& t, uint32_t* r) {
        // On failure r already holds the loader's code and Executer has dealt with the message, so
        // nothing is added here.
        if (!ReadProgrammeDesc(cible, nullptr, t.image.get(), t.entete.data(), r, t.desc.get())) {
            return;
        }
        // An erased module may keep its header's mark over empty areas: a
        // program without a single function is no program, told as that of a
        // module without the mark is.
        if (t.image->zone1[0] == 0 && t.image->zone2[0] == 0) {
            *r = PROGLOAD_SANS_PROGRAMME;
            // The read itself succeeded, so Executer has shown nothing; this message is the only
            // one for an empty program.
            if (GetReportErrors()) {
                ShowError(PROGLOAD_SANS_PROGRAMME, 0);
            }
        }
    });
}

PTransfert CDllDC46::BeginCompareProgramme(int32_t cible, const uint8_t* compil, const SImageProgramme& image,
                                           CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return nullptr;
    }
    PTransfert transfert = AvecImage(image);
    if (compil) {
        // The report is copied whole, so compil must point to at least sizeof(SRapportRessources)
        // bytes. Without a report donnees stays empty, and the worker turns that back into a null
        // pointer.
        transfert->donnees.assign(compil, compil + sizeof(SRapportRessources));
    }
    transfert->SetInterruptible(true);
    return Demarrer(std::move(transfert), module, [this, cible](CTransfert& t, uint32_t* r) {
        CompareProgrammeDesc(cible, t.donnees.empty() ? nullptr : t.donnees.data(), t.image.get(), r, t.desc.get());
    });
}

PTransfert CDllDC46::BeginStartForcage(int32_t cible, CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return nullptr;
    }
    // Nothing here marks this transfer as interruptible, unlike the program transfers above.
    return Demarrer(std::make_shared<CTransfert>(), module, [this, cible](CTransfert& t, uint32_t* r) {
        BeginForcageDesc(cible, r, t.desc.get());
    });
}

PTransfert CDllDC46::BeginLoadMetiers(int32_t cible, std::vector<uint8_t> table, CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE) || !module) {
        return nullptr;
    }
    auto transfert = std::make_shared<CTransfert>();
    // The table moves into the record, which keeps it alive for as long as the worker uses it.
    transfert->donnees = std::move(table);
    return Demarrer(std::move(transfert), module, [this, cible](CTransfert& t, uint32_t* r) {
        LoadMetiersCibleDesc(cible, t.donnees.data(), r, t.desc.get());
    });
}

PTransfert CDllDC46::BeginLoadFirmware(int32_t cible, std::vector<uint8_t> firmware, CDevQ2* module)
{
    // A null module is accepted, unlike in the other transfers: the description is then null,
    // which LoadFirmwareDesc allows.
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC46_MSG_ENTREE)) {
        return nullptr;
    }
    auto transfert = std::make_shared<CTransfert>();
    transfert->donnees = std::move(firmware);
    return Demarrer(std::move(transfert), module, [this, cible](CTransfert& t, uint32_t* r) {
        LoadFirmwareDesc(cible, t.donnees.data(), r, t.desc.get());
    });
}

// Reads one byte at a fixed place in the identification block, which must hold at least 86 bytes
// for component 3. A null block or another component gives 0, so 0 does not prove that the block
// was read.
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
    // The result points into the caller's block, 12 bytes from its start, and is good only as long
    // as that block is. Components other than 0 have no reference and give null.
    return ident && composant == 0 ? ident + 12 : nullptr;
}

// Fills the 11 bytes of version, which the caller must provide. They are cleared first, so a null
// block or an unknown component leaves zeros. For component 3 the block must reach at least to
// byte 99.
void GetVersionIdent(uint8_t* version, const uint8_t* ident, int composant)
{
    std::memset(version, 0, 11);
    if (!ident) {
        return;
    }
    if (composant == 0) {
        // Component 0 stores each version digit in a byte of its own, scattered over the block;
        // this table gives their places in output order.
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
    // Components 2 and 3 pack two digits into a byte, the high half first: 0x42 at materiel gives
    // version[0] = 4 and version[2] = 2. The byte at logiciel fills places 6 and 7 in the same
    // way, and the remaining places keep their zeros.
    version[0] = ident[materiel] >> 4;
    version[2] = ident[materiel] & 0x0F;
    version[6] = ident[logiciel] >> 4;
    version[7] = ident[logiciel] & 0x0F;
}
