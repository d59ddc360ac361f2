/*
 * Runs a modem call over a line service: registration, search for the device by name, dialing,
 * connection and hang-up. MakeCall opens the line and lets Composer dial; the waiting loops call
 * Pump, which polls the service and hands its events to Rappel, and Rappel updates the members
 * those loops test. HangUp releases the call and the line, and Shutdown hangs up before it ends
 * the registration. Message boxes, the m_Pompe hook and events can call back into the object
 * during a wait, so several flags and the shared counter g_nAttente keep nested calls apart.
 */
#include "core/ModemTapi.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/LangString.h"
#include "core/ModemHayes.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"

// Set by Initialize to the object that registers, and cleared by that object's destructor; the
// pointer owns nothing.
CBaseTapi* g_pTapi = nullptr;

namespace {

// The values are passed as text identifiers to the message functions and are not contiguous (37138
// is skipped), so each one must stay written out.
enum MODEM_TEXTE : uint32_t {
    TXT_MODEM_REINIT = 37131,
    TXT_MODEM_VERSION = 37132,
    TXT_MODEM_ERREUR = 37133,
    TXT_MODEM_VOICE = 37134,
    TXT_MODEM_DATAMODEM = 37135,
    TXT_MODEM_MAKECALL = 37136,
    TXT_MODEM_UTILISE = 37137,
    TXT_MODEM_NON_DECLARE = 37139,
    TXT_MODEM_PARTIALDIAL = 37140,
    TXT_MODEM_LIGNE_COUPEE = 37141,
    TXT_MODEM_PILOTE = 37143,
    TXT_MODEM_DEUX_PILOTES = 37144,
    TXT_MODEM_MEMOIRE = 37145,
    TXT_MODEM_INDISPONIBLE = 37146,
    TXT_MODEM_AUCUN = 37147,
    TXT_MODEM_CONFIG_CHANGEE = 37150,
    TXT_MODEM_MAINTENANCE = 37151,
};

// A line function that keeps asking to be retried is given up after this
// many attempts, so that no loop can run for ever.
constexpr int kEssaisMax = 10;
// Length of one round of the waiting loops.
constexpr int kTrancheMs = 20;
// How long the registration waits before its second attempt when the line
// services ask to be started again.
constexpr int kDelaiReinitMs = 5000;

// Incremented by every wait that starts: a wait started from inside a
// notification ends the one running.
unsigned g_nAttente = 0;

// Ties a dial character to the capability bit that says the line handles it itself, the error the
// line returns when it cannot, and the prompt shown to the user when the number is cut there.
struct SCaractereNumerotation {
    char caractere;
    uint32_t capacite; // 0: always cut
    int32_t erreur;
    const char* invite;
};

// 'W' and 'w' share a capability and an error, so a search by error finds the 'W' entry for both.
// That is enough for Composer, which uses only the capability of the entry found.
const SCaractereNumerotation kCaracteres[] = {
    {'$', LINEADDRCAPFLAGS_DIALBILLING, LINEERR_DIALBILLING, "Wait for the credit card bong tone"},
    {'W', LINEADDRCAPFLAGS_DIALDIALTONE, LINEERR_DIALDIALTONE, "Wait for the second dial tone"},
    {'w', LINEADDRCAPFLAGS_DIALDIALTONE, LINEERR_DIALDIALTONE, "Wait for the second dial tone"},
    {'@', LINEADDRCAPFLAGS_DIALQUIET, LINEERR_DIALQUIET, "Wait for the remote end to answer"},
    {'?', 0, LINEERR_DIALPROMPT, "Press OK when you are ready to continue dialing"},
};

// Null means an ordinary character, which is dialed as it stands.
const SCaractereNumerotation* Caractere(char c)
{
    for (const auto& entree : kCaracteres) {
        if (entree.caractere == c) {
            return &entree;
        }
    }
    return nullptr;
}

const SCaractereNumerotation* CaractereDErreur(int32_t erreur)
{
    for (const auto& entree : kCaracteres) {
        if (entree.erreur == erreur) {
            return &entree;
        }
    }
    return nullptr;
}

} // namespace

// One instance serves all the objects built without a line service of their own, so they share its
// state.
IModemLignes& ModemLignesHayes()
{
    static CModemHayes lignes;
    return lignes;
}

// The service is used through a pointer and is not deleted by the destructor, which may still call
// it. A service passed in must therefore outlive this object.
CBaseTapi::CBaseTapi(IModemLignes* lignes) : m_pLignes(lignes ? lignes : &ModemLignesHayes())
{
}

CBaseTapi::~CBaseTapi()
{
    // Nobody is left to be told; the line is given back.
    m_pFenetre = nullptr;
    if (m_bEnregistre || m_bAppelEnCours) {
        Shutdown();
    }
    // Another object may have registered since and taken the pointer over; it is then left alone.
    if (g_pTapi == this) {
        g_pTapi = nullptr;
    }
}

// Cuts the number at the characters the line cannot handle, and records each one in the piece it
// ends. Without the dial tone capability, "0W123" gives "0" cut by 'W', then "123". There is one
// more piece than there are cuts, so an empty number gives one empty piece and a number ending in
// '?' ends with an empty piece.
std::vector<CBaseTapi::SMorceau> CBaseTapi::DecouperNumero(const std::string& numero, uint32_t capacites)
{
    std::vector<SMorceau> morceaux(1);
    for (char c : numero) {
        const SCaractereNumerotation* entree = Caractere(c);
        // A character whose capability bit is set stays in the piece for the line to interpret.
        if (entree && (entree->capacite == 0 || !(capacites & entree->capacite))) {
            morceaux.back().coupure = c;
            morceaux.emplace_back();
        } else {
            morceaux.back().numero += c;
        }
    }
    return morceaux;
}

const char* CBaseTapi::InviteCoupure(char c)
{
    const SCaractereNumerotation* entree = Caractere(c);
    return entree ? entree->invite : "";
}

int CBaseTapi::Dire(uint32_t id, unsigned style)
{
    AvantMessage();
    return MessageBoxLang(id, style);
}

int CBaseTapi::DireFormat(uint32_t id, const std::string& valeur, unsigned style)
{
    AvantMessage();
    return MessageBoxLangFormat(id, valeur, style);
}

int CBaseTapi::DireTexte(const std::string& texte, unsigned style)
{
    AvantMessage();
    return MessageBoxStr(texte, style);
}

// Dire, DireFormat and DireTexte call this before they open their box, so the hook runs ahead of
// each message shown from here. New messages should go through one of those three.
void CBaseTapi::AvantMessage()
{
    if (m_AvantMessage) {
        m_AvantMessage();
    }
}

// The waiting loops depend on this call: without it no event reaches Rappel and the state they
// test does not change.
void CBaseTapi::Pump(int delaiMs)
{
    Lignes().Poll(delaiMs, [this](const SModemEvenement& evenement) { Rappel(evenement); });
}

// Returns whether the object is registered. Calling it again once registered only replaces the
// window, and a null window keeps the one already known.
bool CBaseTapi::Initialize(IModemFenetre* fenetre, bool proposerModem)
{
    if (fenetre) {
        m_pFenetre = fenetre;
    }
    if (m_bEnregistre) {
        return true;
    }
    // The wait below runs m_Pompe, which may lead back here; the nested call is refused rather
    // than starting a second registration.
    if (m_bInitialisation) {
        return false;
    }
    m_bInitialisation = true;
    g_pTapi = this;
    bool reinitVu = false;
    for (int essai = 0; essai < kEssaisMax; ++essai) {
        uint32_t peripheriques = 0;
        const int32_t resultat = Lignes().Initialize(&peripheriques);
        if (resultat == 0) {
            m_nPeripheriques = peripheriques;
            m_bEnregistre = true;
            break;
        }
        // The first request to start again waits five seconds in rounds of at most 20 ms, with
        // events and m_Pompe still served, then tries once more. A second request ends the attempt
        // with a message.
        if (resultat == LINEERR_REINIT) {
            if (reinitVu) {
                Dire(TXT_MODEM_REINIT, platform::MB_ICONERROR);
                break;
            }
            reinitVu = true;
            const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiReinitMs);
            while (platform::RemainingMs(limite) > 0) {
                Pump(std::min(kTrancheMs, platform::RemainingMs(limite)));
                if (m_Pompe) {
                    m_Pompe();
                }
            }
            continue;
        }
        // Adding a modem does not restart the registration: the call still returns false and the
        // caller has to ask again.
        if (resultat == LINEERR_NODEVICE) {
            if (proposerModem
                && Dire(TXT_MODEM_AUCUN, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
                AddModem();
            }
            break;
        }
        if (!HandleLineError(resultat)) {
            break;
        }
    }
    m_bInitialisation = false;
    return m_bEnregistre;
}

// The answer is 1 on each path, including when the work is already under way or has been put off.
int CBaseTapi::Shutdown()
{
    if (m_bArret) {
        return 1;
    }
    // A hang-up still holds the call and line handles while it waits. The request is noted, and
    // HangUp carries it out once it has released them.
    if (m_bRaccrochage) {
        m_bArretDiffere = true;
        return 1;
    }
    m_bArret = true;
    // The call and the line are released while the service is still running, since Drop,
    // DeallocateCall and Close go through it.
    HangUp();
    if (m_bEnregistre) {
        for (int essai = 0; essai < kEssaisMax; ++essai) {
            const int32_t resultat = Lignes().Shutdown();
            if (resultat == 0 || !HandleLineError(resultat)) {
                break;
            }
        }
    }
    m_bEnregistre = false;
    m_nPeripheriques = 0;
    // The window is forgotten along with the registration. MakeCall registers again with a null
    // window, so call states are posted again only after Initialize has been given one.
    m_pFenetre = nullptr;
    m_bArret = false;
    return 1;
}

// Device numbers run from 0 to m_nPeripheriques - 1. Devices that fail to answer are passed over,
// the first exact name match wins, and *device is written only on success.
bool CBaseTapi::TrouverLigne(const std::string& modem, uint32_t* device)
{
    for (uint32_t d = 0; d < m_nPeripheriques; ++d) {
        uint32_t version = 0;
        SModemDevCaps caps;
        if (Lignes().NegotiateAPIVersion(d, MODEM_API_VERSION_MIN, MODEM_API_VERSION, &version) != 0 ||
            Lignes().GetDevCaps(d, &caps) != 0) {
            continue;
        }
        if (caps.aUnNom && caps.nom == modem) {
            *device = d;
            return true;
        }
    }
    return false;
}

// Common exit for a call that fails after m_bAppelEnCours is set. Message 0 shows nothing, for
// failures that have already been through HandleLineError or Composer.
bool CBaseTapi::Echec(uint32_t message)
{
    if (message != 0) {
        Dire(message, platform::MB_ICONERROR);
    }
    HangUp();
    return false;
}

// True means the number was accepted and the call is still in progress, not that it is connected;
// the connection is reported later through WM_MODEM_ETAT. Only one call can run at a time.
bool CBaseTapi::MakeCall(const std::string& modem, const std::string& numero, const uint8_t* config,
                         size_t tailleConfig)
{
    if (modem.empty() || m_bAppelEnCours) {
        return false;
    }
    m_bCoupureSignalee = false;
    // The modem is looked for among the devices of the registration, so the
    // registration comes first.
    if (!m_bEnregistre && !Initialize(nullptr)) {
        return false;
    }
    if (m_nPeripheriques == 0) {
        if (Dire(TXT_MODEM_AUCUN, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            AddModem();
        }
        return false;
    }
    uint32_t device = 0;
    if (!TrouverLigne(modem, &device)) {
        DireFormat(TXT_MODEM_NON_DECLARE, modem, platform::MB_ICONERROR);
        return false;
    }
    // Set before the line is opened: it turns away a second MakeCall, and the waits below run only
    // while it holds. From here on, failures must leave through Echec so that it is cleared again.
    m_bAppelEnCours = true;
    ++m_nNumeroAppel;
    m_bConnexionTraitee = false;
    m_nEtatAppel = 0;
    m_pComm = nullptr;

    // Both bounds are MODEM_API_VERSION here, while TrouverLigne accepts anything from
    // MODEM_API_VERSION_MIN. A modem can therefore be found by name and still be refused for its
    // version.
    if (Lignes().NegotiateAPIVersion(device, MODEM_API_VERSION, MODEM_API_VERSION, &m_nVersionApi) != 0) {
        return Echec(TXT_MODEM_VERSION);
    }
    SModemDevCaps caps;
    if (Lignes().GetDevCaps(device, &caps) != 0) {
        return Echec(TXT_MODEM_ERREUR);
    }
    if (!(caps.modesPorteuse & LINEBEARERMODE_VOICE)) {
        return Echec(TXT_MODEM_VOICE);
    }
    if (!(caps.modesMedia & LINEMEDIAMODE_DATAMODEM)) {
        return Echec(TXT_MODEM_DATAMODEM);
    }
    if (!(caps.fonctions & LINEFEATURE_MAKECALL)) {
        return Echec(TXT_MODEM_MAKECALL);
    }
    for (int essai = 0;; ++essai) {
        const int32_t resultat = Lignes().Open(device, &m_hLigne);
        if (resultat == 0) {
            break;
        }
        if (resultat == LINEERR_ALLOCATED) {
            return Echec(TXT_MODEM_UTILISE);
        }
        // HandleLineError decides whether another try makes sense; the count stops a user who
        // keeps choosing to retry after ten attempts.
        if (!HandleLineError(resultat) || essai + 1 >= kEssaisMax) {
            return Echec(0);
        }
    }
    // The result is not examined, so a refusal here does not stop the call.
    Lignes().SetStatusMessages(m_hLigne, 0xBFFFFF, 511);
    uint32_t fonctions = 0;
    if (Lignes().GetAddressStatus(m_hLigne, &fonctions) != 0) {
        return Echec(TXT_MODEM_ERREUR);
    }
    if (!(fonctions & LINEADDRFEATURE_MAKECALL)) {
        return Echec(TXT_MODEM_UTILISE);
    }
    if (config && tailleConfig) {
        // A block the line cannot read leaves the line's own configuration;
        // a line that cannot take the settings cannot carry the call.
        const int32_t resultat = Lignes().SetDevConfig(device, config, tailleConfig);
        if (resultat != 0 && resultat != LINEERR_INVALPARAM) {
            HandleLineError(resultat);
            return Echec(0);
        }
    }
    if (!Composer(device, numero)) {
        return Echec(0);
    }
    // The call may have been hung up by an event during the last wait even though the dialing
    // itself succeeded.
    return m_bAppelEnCours;
}

// Dials the pieces in order, asking the user to continue at each cut. "0W123" on a line without
// dial tone detection sends "0;" with MakeCall, shows the prompt, then sends "123" with Dial. If
// the line rejects a character it claimed to handle, its capability is dropped and the rest is cut
// again. The caller hangs up when this returns false.
bool CBaseTapi::Composer(uint32_t device, const std::string& numero)
{
    uint32_t capacites = 0;
    if (const int32_t resultat = Lignes().GetAddressCaps(device, &capacites); resultat != 0) {
        HandleLineError(resultat);
        return false;
    }
    std::string reste = numero;
    bool premier = true;
    for (;;) {
        const std::vector<SMorceau> morceaux = DecouperNumero(reste, capacites);
        bool recommencer = false;
        for (size_t i = 0; i < morceaux.size() && !recommencer; ++i) {
            const bool dernier = i + 1 == morceaux.size();
            // The test comes before the piece is sent, so a line without partial dialing is
            // refused before its first digit goes out.
            if (!dernier && !(capacites & LINEADDRCAPFLAGS_PARTIALDIAL)) {
                Dire(TXT_MODEM_PARTIALDIAL, platform::MB_ICONERROR);
                return false;
            }
            // The trailing semicolon tells the line that more digits will follow and keeps the
            // call open for Dial.
            const std::string texte = morceaux[i].numero + (dernier ? "" : ";");
            // A positive result is the number of a pending request, whose outcome arrives later as
            // an event; zero is immediate success and a negative value is an error.
            int32_t resultat = premier ? Lignes().MakeCall(m_hLigne, &m_hAppel, texte) : Lignes().Dial(m_hAppel, texte);
            if (resultat > 0) {
                resultat = AttendreReponse(resultat);
            }
            if (const SCaractereNumerotation* entree = CaractereDErreur(resultat)) {
                // The line cannot dial that character after all: cut there.
                if (entree->capacite == 0 || !(capacites & entree->capacite)) {
                    HandleLineError(resultat);
                    return false;
                }
                // Each restart removes a capability that was still set, so the number of restarts
                // is limited by the table.
                capacites &= ~entree->capacite;
                reste.clear();
                // Only the pieces from the rejected one onward are rebuilt, cut characters
                // included, because the earlier ones have been dialed. With '$' already cut,
                // "9$1W2" rejected at "1W2" leaves "1W2", which is then cut into "1" and "2".
                for (size_t j = i; j < morceaux.size(); ++j) {
                    reste += morceaux[j].numero;
                    if (morceaux[j].coupure) {
                        reste += morceaux[j].coupure;
                    }
                }
                recommencer = true;
                continue;
            }
            if (resultat != 0) {
                HandleLineError(resultat);
                return false;
            }
            // This stays false across a restart, so the remaining digits go to the existing call
            // through Dial.
            premier = false;
            if (dernier) {
                break;
            }
            // The line must be ready for more digits before the user is asked.
            for (;;) {
                SModemCallStatus statut;
                if (Lignes().GetCallStatus(m_hAppel, &statut) != 0) {
                    return false;
                }
                if (statut.fonctions & LINECALLFEATURE_DIAL) {
                    break;
                }
                // State 0 waits for the next state change, after which the call status is read
                // again. A call that ended or a wait that ran out abandons the dialing.
                if (WaitForCallState(0) != 0) {
                    return false;
                }
            }
            DireTexte(InviteCoupure(morceaux[i].coupure), platform::MB_OK);
            // The call may have ended while the box was open, and there would be nothing left to
            // dial on.
            if (!m_bAppelEnCours) {
                return false;
            }
        }
        if (!recommencer) {
            return true;
        }
    }
}

// Waits for the reply to one request and returns its result, or LINEERR_OPERATIONFAILED if the
// wait ends without a reply. It has no time limit of its own: a reply, the end of the call, a
// newer wait or SetAttentesAbandonnees ends it.
int32_t CBaseTapi::AttendreReponse(int32_t requete)
{
    const unsigned attente = ++g_nAttente;
    m_nRequeteAttendue = requete;
    m_bReponseRecue = false;
    m_nResultatReponse = LINEERR_OPERATIONFAILED;
    while (!m_bReponseRecue && m_bAppelEnCours && g_nAttente == attente && !m_bAbandon) {
        Pump(kTrancheMs);
        if (!m_bReponseRecue && m_Pompe) {
            m_Pompe();
        }
    }
    // With no request expected, a late reply is ignored by Rappel.
    m_nRequeteAttendue = 0;
    return m_bReponseRecue ? m_nResultatReponse : LINEERR_OPERATIONFAILED;
}

// Returns 0 when the state is reached, 1 when the wait is cut short and 2 when the time runs out.
// A state of 0 stands for any change after the wait began.
int CBaseTapi::WaitForCallState(uint32_t etat, int delaiMs)
{
    const unsigned attente = ++g_nAttente;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs);
    // Clears the trace of earlier changes, which must not satisfy a wait for a new one.
    m_bEtatChange = false;
    for (;;) {
        // Tested ahead of the other exits, so a state that is already reached gives 0 even with no
        // time left.
        if (etat != 0 ? m_nEtatAppel == etat : m_bEtatChange) {
            return 0;
        }
        if (!m_bAppelEnCours || g_nAttente != attente || m_bAbandon) {
            return 1;
        }
        if (platform::RemainingMs(limite) == 0) {
            return 2;
        }
        // The last round is shortened to the time left: a 50 ms wait polls for at most 20, 20 and
        // 10 ms.
        Pump(std::min(kTrancheMs, platform::RemainingMs(limite)));
        if (m_Pompe) {
            m_Pompe();
        }
    }
}

// Stays in force until it is called with false. Meanwhile running waits stop at their next test,
// HangUp does not wait for the idle state, and HandleLineError gives up without a message.
void CBaseTapi::SetAttentesAbandonnees(bool abandon)
{
    m_bAbandon = abandon;
}

bool CBaseTapi::HangUp()
{
    // The waits below let Rappel run, and it calls HangUp when the call goes idle or is
    // disconnected. That nested call must not release the handles a second time.
    if (m_bRaccrochage) {
        return true;
    }
    m_bRaccrochage = true;
    // Posted before anything is released, while m_pComm still holds the port of a connected call.
    Poster(LINECALLSTATE_DISCONNECTED);
    if (m_hAppel != 0 && m_nEtatAppel != LINECALLSTATE_IDLE) {
        const int32_t requete = Lignes().Drop(m_hAppel);
        if (requete > 0) {
            AttendreReponse(requete);
        }
        // The outcome of this wait is not used: the handles are released even if the line never
        // reports the idle state.
        if (m_nEtatAppel != LINECALLSTATE_IDLE && !m_bAbandon) {
            WaitForCallState(LINECALLSTATE_IDLE);
        }
    }
    if (m_hAppel != 0) {
        Lignes().DeallocateCall(m_hAppel);
    }
    if (m_hLigne != 0) {
        Lignes().Close(m_hLigne);
    }
    // The members are cleared only now because the waits above need m_bAppelEnCours set, and
    // Rappel needs m_hAppel to recognise the idle event.
    m_pComm = nullptr;
    m_hAppel = 0;
    m_hLigne = 0;
    m_nEtatAppel = 0;
    m_bConnexionTraitee = false;
    m_bAppelEnCours = false;
    m_bRaccrochage = false;
    // m_bRaccrochage must already be false, or Shutdown would be put off again. The request is
    // cleared before the call because Shutdown comes back through HangUp.
    if (std::exchange(m_bArretDiffere, false)) {
        Shutdown();
    }
    return true;
}

void CBaseTapi::Poster(uint32_t etat)
{
    if (m_pFenetre) {
        m_pFenetre->PostMessage(WM_MODEM_ETAT, etat, m_pComm);
    }
}

// Runs from Pump, and a hang-up started here waits through Pump in turn, so the service can be
// polled again before this event has been fully handled.
void CBaseTapi::Rappel(const SModemEvenement& evenement)
{
    switch (evenement.type) {
    case SModemEvenement::Reponse:
        if (m_nRequeteAttendue != 0 && evenement.handle == static_cast<uint32_t>(m_nRequeteAttendue)) {
            m_bReponseRecue = true;
            m_nResultatReponse = static_cast<int32_t>(evenement.valeur);
        }
        return;
    case SModemEvenement::EtatAppel: {
        if (m_hAppel == 0 || evenement.handle != m_hAppel) {
            return;
        }
        const auto etat = static_cast<uint32_t>(evenement.valeur);
        // Recorded before any hang-up below, so that HangUp sees an idle call as idle and does not
        // drop it again.
        m_nEtatAppel = etat;
        m_bEtatChange = true;
        if (etat == LINECALLSTATE_CONNECTED) {
            // The port is fetched and set up once per call, even if the connected state is
            // reported again. If GetID fails, m_pComm stays null and the state is still posted.
            if (!m_bConnexionTraitee) {
                m_bConnexionTraitee = true;
                SModemComm* comm = nullptr;
                if (Lignes().GetID(m_hAppel, &comm) == 0 && comm) {
                    comm->delaiLecture = DELAI_COMM_MS;
                    comm->delaiEcriture = DELAI_COMM_MS;
                    comm->abandonSurErreur = false;
                    m_pComm = comm;
                }
            }
        } else if (etat == LINECALLSTATE_IDLE || etat == LINECALLSTATE_DISCONNECTED ||
                   etat == LINECALLSTATE_SPECIALINFO || etat == LINECALLSTATE_BUSY) {
            // HangUp posts the disconnected state itself, so a busy call normally posts
            // DISCONNECTED first, then BUSY with a null port.
            HangUp();
        }
        Poster(etat);
        return;
    }
    case SModemEvenement::LigneFermee:
        if (m_hLigne != 0 && evenement.handle == m_hLigne) {
            // Raised before the message, so code that runs while the box is open already sees the
            // cut. MakeCall lowers it for the next call.
            m_bCoupureSignalee = true;
            Dire(TXT_MODEM_LIGNE_COUPEE, platform::MB_ICONERROR);
            HangUp();
        }
        return;
    case SModemEvenement::EtatLigne:
        switch (static_cast<uint32_t>(evenement.valeur)) {
        case LINEDEVSTATE_REINIT: {
            // Shutdown forgets the window, so it is kept here to receive the restart notice
            // afterwards.
            IModemFenetre* fenetre = m_pFenetre;
            Shutdown();
            Dire(TXT_MODEM_CONFIG_CHANGEE, platform::MB_ICONINFORMATION);
            if (fenetre) {
                fenetre->PostMessage(WM_MODEM_ETAT, LINEDEVSTATE_REINIT, nullptr);
            }
            return;
        }
        case LINEDEVSTATE_OUTOFSERVICE:
        case LINEDEVSTATE_DISCONNECTED:
            m_bCoupureSignalee = true;
            Dire(TXT_MODEM_LIGNE_COUPEE, platform::MB_ICONERROR);
            HangUp();
            return;
        case LINEDEVSTATE_MAINTENANCE:
            Dire(TXT_MODEM_MAINTENANCE, platform::MB_ICONERROR);
            HangUp();
            return;
        default:
            return;
        }
    case SModemEvenement::NouveauPeripherique:
        // The handle carries the number of the new device, counted from 0: with one device known,
        // number 2 raises the count to 3. A lower number does not reduce it.
        m_nPeripheriques = std::max(m_nPeripheriques, evenement.handle + 1);
        return;
    }
}

// Returns 1 when the caller may try the operation again and 0 when it must give up. A positive
// value is a pending request, not an error, and gives 0. Errors without a case of their own also
// give 0, without a message.
int CBaseTapi::HandleLineError(int32_t resultat)
{
    if (resultat == 0) {
        return 1;
    }
    if (resultat > 0 || m_bAbandon) {
        return 0;
    }
    switch (resultat) {
    case LINEERR_INIFILECORRUPT:
    case LINEERR_INVALCARD:
    case LINEERR_INVALLOCATION:
        // The dialog gives the user a chance to correct the dialing settings. Its result is not
        // used and 1 is returned regardless, so callers that retry must limit their attempts.
        Lignes().TranslateDialog(0);
        return 1;
    case LINEERR_NODRIVER:
        Dire(TXT_MODEM_PILOTE, platform::MB_ICONERROR);
        return 0;
    case LINEERR_NOMEM:
        Dire(TXT_MODEM_MEMOIRE, platform::MB_ICONERROR);
        return 0;
    case LINEERR_OPERATIONFAILED:
        Dire(TXT_MODEM_ERREUR, platform::MB_ICONERROR);
        return 0;
    case LINEERR_RESOURCEUNAVAIL:
        return Dire(TXT_MODEM_INDISPONIBLE, platform::MB_RETRYCANCEL | platform::MB_ICONWARNING) ==
                       platform::IDRETRY
                   ? 1
                   : 0;
    case LINEERR_REINIT:
        // Ends the registration and the call with it; the next MakeCall registers again.
        Shutdown();
        return 0;
    case LINEERR_NOMULTIPLEINSTANCE:
        Dire(TXT_MODEM_DEUX_PILOTES, platform::MB_ICONERROR);
        return 0;
    default:
        return 0;
    }
}

// Adds one entry per device, even for those that do not answer, so that a list position equals a
// device number. Leaving a device out would make the icon lookup below ask for the wrong one.
void CBaseTapi::FillLineList(IModemListe& liste)
{
    // Read before the list is emptied; -1 stands for no selection.
    const int selection = liste.GetCount() > 0 ? liste.GetCurSel() : -1;
    liste.ResetContent();
    for (uint32_t d = 0; d < m_nPeripheriques; ++d) {
        uint32_t version = 0;
        SModemDevCaps caps;
        if (Lignes().NegotiateAPIVersion(d, MODEM_API_VERSION_MIN, MODEM_API_VERSION, &version) != 0 ||
            Lignes().GetDevCaps(d, &caps) != 0) {
            liste.AddString("Line Unavailable");
        } else if (!caps.aUnNom) {
            liste.AddString("Line Unnamed");
        } else if (caps.nom.empty()) {
            liste.AddString("Line Name is Empty");
        } else {
            liste.AddString(caps.nom);
        }
    }
    liste.SetCurSel(selection);
    int icone = 0;
    // Read back from the list, because the old position may no longer exist if there are fewer
    // devices now.
    const int choisie = liste.GetCurSel();
    if (choisie >= 0 && Lignes().GetIcon(static_cast<uint32_t>(choisie), &icone) == 0) {
        liste.SetIcon(icone);
    } else {
        liste.SetIconText("Modem");
    }
}

// Returns the edited block without applying it to the line; it takes effect when passed to
// MakeCall. An empty config starts the dialog from the line's current settings, which must be
// readable even when a config is given.
std::optional<std::vector<uint8_t>> CBaseTapi::PreConfigureDevice(const std::string& modem,
                                                                  const std::vector<uint8_t>& config)
{
    if (!m_bEnregistre && !Initialize(nullptr)) {
        return std::nullopt;
    }
    uint32_t device = 0;
    if (!TrouverLigne(modem, &device)) {
        DireFormat(TXT_MODEM_NON_DECLARE, modem, platform::MB_ICONERROR);
        return std::nullopt;
    }
    std::vector<uint8_t> bloc;
    if (const int32_t resultat = Lignes().GetDevConfig(device, &bloc); resultat != 0) {
        HandleLineError(resultat);
        return std::nullopt;
    }
    std::vector<uint8_t> edite;
    if (const int32_t resultat = Lignes().ConfigDialogEdit(device, config.empty() ? bloc : config, &edite);
        resultat != 0) {
        HandleLineError(resultat);
        return std::nullopt;
    }
    return edite;
}

// Checks in the order of the codes and returns the first failure, without showing a message. The
// handle and version are local, so the members that describe a running call are not touched.
int CBaseTapi::VerifyUsableLine(uint32_t device)
{
    // 0 usable; 1 no version, capabilities or address status; 2 no voice
    // bearer; 3 no data modem; 4 no make-call feature; 5 the line is held by
    // another; 6 the address cannot make a call; 7 the line gives no data
    // port.
    uint32_t version = 0;
    SModemDevCaps caps;
    if (Lignes().NegotiateAPIVersion(device, MODEM_API_VERSION, MODEM_API_VERSION, &version) != 0 ||
        Lignes().GetDevCaps(device, &caps) != 0) {
        return 1;
    }
    if (!(caps.modesPorteuse & LINEBEARERMODE_VOICE)) {
        return 2;
    }
    if (!(caps.modesMedia & LINEMEDIAMODE_DATAMODEM)) {
        return 3;
    }
    if (!(caps.fonctions & LINEFEATURE_MAKECALL)) {
        return 4;
    }
    uint32_t ligne = 0;
    // The remaining checks need an open line, so it is really opened here, and the single Close
    // below covers each result after that.
    const int32_t ouverture = Lignes().Open(device, &ligne);
    if (ouverture == LINEERR_ALLOCATED) {
        return 5;
    }
    if (ouverture != 0) {
        return 1;
    }
    uint32_t fonctions = 0;
    int code = 0;
    if (Lignes().GetAddressStatus(ligne, &fonctions) != 0) {
        code = 1;
    } else if (!(fonctions & LINEADDRFEATURE_MAKECALL)) {
        code = 6;
    } else if (platform::ISerialPort* port = nullptr; Lignes().GetLineID(ligne, &port) != 0 || !port) {
        code = 7;
    }
    Lignes().Close(ligne);
    return code;
}

void CBaseTapi::AddModem()
{
    // Without a panel no modem can be declared; a panel the user cancels
    // declares none, which is no error.
    IModemPanneau* panneau = ModemPanneau();
    if (!panneau) {
        Dire(TXT_MODEM_ERREUR, platform::MB_ICONERROR);
        return;
    }
    // The device count is not changed here; it follows from a new-device event or the next
    // registration.
    panneau->AjouterModem();
}
