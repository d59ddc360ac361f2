/*
 * Drives modems with AT commands over serial ports and presents them as lines, calls, numbered
 * requests and events. MakeCall, Dial and Drop mostly write a command and note what is awaited;
 * the caller must keep calling Poll, which reads the answers a time slice at a time, advances the
 * call and passes queued events to the callback. Lines own their ports, and a call names its line
 * by handle. Once a call is connected, GetID hands out its port; Drop then takes it through the
 * escape sequence and ATH0 to the idle state.
 */
#include "core/ModemHayes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/SerialPort.h"
#include "platform/Sync.h"

namespace {

std::string Majuscules(std::string texte)
{
    for (char& c : texte) {
        // toupper is undefined for negative values, which a plain char can hold for bytes above
        // 127.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return texte;
}

bool CommencePar(const std::string& texte, const char* debut)
{
    return texte.rfind(debut, 0) == 0;
}

void Attendre(int ms)
{
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

} // namespace

CModemHayes::CModemHayes() = default;

CModemHayes::~CModemHayes()
{
    Shutdown();
}

CModemHayes::Resultat CModemHayes::Classer(const std::string& brut)
{
    const std::string ligne = Majuscules(brut);
    if (ligne.empty() || CommencePar(ligne, "AT")) {
        return Resultat::Aucun; // the echo of a command
    }
    // A line of digits alone is a result code in the modem's numeric form.
    if (std::all_of(ligne.begin(), ligne.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Four digits at most keep stoi in range however long the line is: "12000000000" is read
        // as 1200 and counts as Connect.
        switch (std::stoi(ligne.substr(0, 4))) {
        case 0: return Resultat::Ok;
        case 2: return Resultat::Ring;
        case 3: return Resultat::PasDePorteuse;
        case 4: return Resultat::Erreur;
        case 6: return Resultat::PasDeTonalite;
        case 7: return Resultat::Occupe;
        case 8: return Resultat::PasDeReponse;
        default: return Resultat::Connect; // 1, 5 and the speed codes
        }
    }
    if (ligne == "OK") return Resultat::Ok;
    // Only the beginning is compared, because modems add details such as the speed, as in "CONNECT
    // 9600".
    if (CommencePar(ligne, "CONNECT")) return Resultat::Connect;
    if (ligne == "RING") return Resultat::Ring;
    if (ligne == "ERROR") return Resultat::Erreur;
    if (ligne == "NO CARRIER") return Resultat::PasDePorteuse;
    if (ligne == "BUSY") return Resultat::Occupe;
    if (ligne == "NO DIALTONE" || ligne == "NO DIAL TONE") return Resultat::PasDeTonalite;
    if (ligne == "NO ANSWER") return Resultat::PasDeReponse;
    return Resultat::Aucun;
}

int32_t CModemHayes::Initialize(uint32_t* devices)
{
    m_modems = ModemsDeclares();
    // The device number indexes both lists, so they must keep the same length. Resizing keeps the
    // settings of devices already known.
    m_configs.resize(m_modems.size());
    if (m_modems.empty()) {
        m_bInitialise = false;
        return LINEERR_NODEVICE;
    }
    m_bInitialise = true;
    if (devices) {
        *devices = static_cast<uint32_t>(m_modems.size());
    }
    return 0;
}

int32_t CModemHayes::Shutdown()
{
    // Calls go before lines because a connected call points to the port its line owns. Open
    // requests get no answer.
    m_appels.clear();
    m_lignes.clear();
    m_evenements.clear();
    m_bInitialise = false;
    return 0;
}

int32_t CModemHayes::NegotiateAPIVersion(uint32_t device, uint32_t low, uint32_t high, uint32_t* version)
{
    if (!m_bInitialise || device >= m_modems.size()) {
        return LINEERR_INVALPARAM;
    }
    // The highest version both sides know is chosen. If the caller takes 2 to 5 and this side 1 to
    // 3, min(5, 3) gives 3, which is not below max(2, 1) = 2, so 3 is agreed.
    const uint32_t choisie = std::min(high, MODEM_API_VERSION);
    if (choisie < std::max(low, MODEM_API_VERSION_MIN)) {
        return LINEERR_INCOMPATIBLEAPIVERSION;
    }
    if (version) {
        *version = choisie;
    }
    return 0;
}

int32_t CModemHayes::GetDevCaps(uint32_t device, SModemDevCaps* caps)
{
    if (!m_bInitialise || device >= m_modems.size() || !caps) {
        return LINEERR_INVALPARAM;
    }
    if (!platform::IsSerialPortName(m_modems[device].port)) {
        return LINEERR_OPERATIONFAILED; // no port that could carry the line
    }
    caps->nom = m_modems[device].nom;
    caps->aUnNom = true;
    caps->modesPorteuse = LINEBEARERMODE_VOICE;
    caps->modesMedia = LINEMEDIAMODE_DATAMODEM;
    caps->fonctions = LINEFEATURE_MAKECALL;
    return 0;
}

int32_t CModemHayes::GetAddressCaps(uint32_t device, uint32_t* addrCapFlags)
{
    if (!m_bInitialise || device >= m_modems.size() || !addrCapFlags) {
        return LINEERR_INVALPARAM;
    }
    *addrCapFlags = m_modems[device].capacites;
    return 0;
}

int32_t CModemHayes::GetAddressStatus(uint32_t line, uint32_t* addressFeatures)
{
    // A line carries one call at a time. Even an idle call blocks a new one until it is
    // deallocated.
    if (!TrouverLigne(line) || !addressFeatures) {
        return LINEERR_INVALPARAM;
    }
    *addressFeatures = AppelDeLigne(line) ? 0 : LINEADDRFEATURE_MAKECALL;
    return 0;
}

int32_t CModemHayes::GetCallStatus(uint32_t call, SModemCallStatus* status)
{
    SAppel* appel = TrouverAppel(call);
    if (!appel || !status) {
        return LINEERR_INVALPARAM;
    }
    status->etat = appel->etat;
    // More digits are welcome only when the previous part ended with ";" and the modem has
    // acknowledged it. Dial tests the same condition.
    status->fonctions = appel->etat == LINECALLSTATE_DIALING && appel->requete == 0 && appel->numeroPartiel
                            ? LINECALLFEATURE_DIAL
                            : 0;
    return 0;
}

std::unique_ptr<platform::SerialPort> CModemHayes::OuvrirPort(uint32_t device, int32_t* erreur)
{
    const SModemConfig& config = Config(device);
    platform::SerialSettings reglages;
    reglages.baud = config.vitesse;
    // Format 1 means seven data bits with even parity; any other value means eight without parity.
    reglages.dataBits = config.format == 1 ? 7 : 8;
    reglages.parity = config.format == 1 ? platform::Parity::Even : platform::Parity::None;
    reglages.stopBits = 1;
    reglages.dtr = true;
    // Cleared so that EBUSY below can only stem from this attempt and not from an earlier call.
    errno = 0;
    auto port = platform::SerialPort::Open(m_modems[device].port, reglages);
    if (!port) {
        *erreur = errno == EBUSY ? LINEERR_ALLOCATED : LINEERR_RESOURCEUNAVAIL;
    }
    return port;
}

int32_t CModemHayes::Open(uint32_t device, uint32_t* line)
{
    if (!m_bInitialise || device >= m_modems.size() || !line) {
        return LINEERR_INVALPARAM;
    }
    for (const auto& ligne : m_lignes) {
        if (ligne->device == device) {
            return LINEERR_ALLOCATED;
        }
    }
    int32_t erreur = 0;
    auto port = OuvrirPort(device, &erreur);
    if (!port) {
        return erreur;
    }
    auto ligne = std::make_unique<SLigne>();
    // Lines and calls draw from the same counter, so a line's handle is not mistaken for a call's.
    ligne->handle = m_nProchainHandle++;
    ligne->device = device;
    ligne->port = std::move(port);
    *line = ligne->handle;
    m_lignes.push_back(std::move(ligne));
    return 0;
}

int32_t CModemHayes::Close(uint32_t line)
{
    auto it = std::find_if(m_lignes.begin(), m_lignes.end(), [line](const auto& l) { return l->handle == line; });
    if (it == m_lignes.end()) {
        return LINEERR_INVALPARAM;
    }
    // The calls go first, as they may point to the port that is closed with the line. A request
    // still open gets no event.
    std::erase_if(m_appels, [line](const auto& a) { return a->ligne == line; });
    m_lignes.erase(it);
    return 0;
}

int32_t CModemHayes::SetStatusMessages(uint32_t line, uint32_t, uint32_t)
{
    // The two masks are ignored; events are queued whatever they ask for.
    return TrouverLigne(line) ? 0 : LINEERR_INVALPARAM;
}

bool CModemHayes::Ecrire(SLigne& ligne, const std::string& texte)
{
    const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
    // A partial write counts as a failure, since half a command is of no use to the modem.
    return !ligne.fermee && ligne.port->Write(octets, texte.size(), 1000) == texte.size();
}

bool CModemHayes::LireLigne(SLigne& ligne, std::string* texte, Horloge::time_point limite)
{
    for (;;) {
        // Either character ends a line and empty lines are dropped, so "\r\nOK\r\n" yields just
        // "OK". An unfinished line stays in the buffer for the next slice.
        const size_t fin = ligne.tampon.find_first_of("\r\n");
        if (fin != std::string::npos) {
            *texte = ligne.tampon.substr(0, fin);
            ligne.tampon.erase(0, fin + 1);
            if (!texte->empty()) {
                return true;
            }
            continue;
        }
        // Tested after the buffer, so complete lines that arrived before the closing are still
        // delivered.
        if (ligne.fermee) {
            return false;
        }
        const platform::WaitResult attente = ligne.port->WaitReadable(platform::RemainingMs(limite));
        if (attente == platform::WaitResult::TimedOut) {
            return false;
        }
        uint8_t octets[256];
        // A wait that ends neither ready nor timed out is treated like a failed read and marks the
        // line closed. A read of zero bytes just goes back to waiting.
        const long lus = attente == platform::WaitResult::Ready ? ligne.port->Read(octets, sizeof octets) : -1;
        if (lus < 0) {
            ligne.fermee = true;
            return false;
        }
        ligne.tampon.append(reinterpret_cast<const char*>(octets), static_cast<size_t>(lus));
    }
}

CModemHayes::Resultat CModemHayes::LireResultat(SLigne& ligne, Horloge::time_point limite)
{
    std::string texte;
    // Echoes, unknown texts and RING are passed over. Aucun therefore means that time ran out or
    // the line closed, and the caller tells these apart by fermee and the clock.
    while (LireLigne(ligne, &texte, limite)) {
        const Resultat resultat = Classer(texte);
        if (resultat != Resultat::Aucun && resultat != Resultat::Ring) {
            return resultat;
        }
    }
    return Resultat::Aucun;
}

int32_t CModemHayes::Composer(SLigne& ligne, SAppel& appel, const std::string& numero, int32_t requete)
{
    if (!Ecrire(ligne, "ATDT" + numero + "\r")) {
        return LINEERR_OPERATIONFAILED;
    }
    // Zero asks for a new request number. After a modem set-up the number MakeCall already
    // returned is passed in, so that the answer matches it.
    if (requete == 0) {
        requete = m_nProchaineRequete++;
    }
    appel.numeroPartiel = false;
    appel.limite = Horloge::now() + std::chrono::milliseconds(Config(ligne.device).delaiConnexion);
    // A trailing ";" sends the modem back to command mode after dialling, ready for more digits:
    // "12;" keeps the request open until OK arrives, while "12" is answered at once and the rest
    // shows as call states.
    if (!numero.empty() && numero.back() == ';') {
        appel.requete = requete; // answered by the modem's OK
    } else {
        // Only queued here, so the caller has the returned number before Poll delivers the answer.
        Emettre(SModemEvenement::Reponse, static_cast<uint32_t>(requete), 0);
    }
    // A further part of the number finds the call dialling already and does not announce that
    // state again.
    if (appel.etat != LINECALLSTATE_DIALING) {
        appel.etat = LINECALLSTATE_DIALING;
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_DIALING);
    }
    return requete;
}

int32_t CModemHayes::MakeCall(uint32_t line, uint32_t* call, const std::string& number)
{
    SLigne* ligne = TrouverLigne(line);
    if (!ligne || !call) {
        return LINEERR_INVALPARAM;
    }
    if (AppelDeLigne(line)) {
        return LINEERR_RESOURCEUNAVAIL;
    }
    // Leftovers from before, both buffered and still in the port, could otherwise be taken for
    // answers to this call.
    ligne->tampon.clear();
    ligne->port->PurgeInput();
    auto appel = std::make_unique<SAppel>();
    appel->handle = m_nProchainHandle++;
    appel->ligne = line;
    const std::string& init = m_modems[ligne->device].init;
    int32_t resultat = 0;
    if (init.empty()) {
        resultat = Composer(*ligne, *appel, number);
    } else if (!Ecrire(*ligne, init + "\r")) {
        resultat = LINEERR_OPERATIONFAILED;
    } else {
        // The number goes out once the modem has answered its set-up (Poll);
        // until then the call has no state.
        resultat = m_nProchaineRequete++;
        appel->etat = 0;
        appel->initialisation = true;
        // Kept so that the answer, sent later from Poll, carries the number returned here.
        appel->requeteAppel = resultat;
        appel->numero = number;
        appel->limite = Horloge::now() + std::chrono::milliseconds(Config(ligne->device).delaiCommande);
    }
    // Errors are negative. The new call is then discarded on return and the caller's handle is not
    // written.
    if (resultat < 0) {
        return resultat;
    }
    *call = appel->handle;
    m_appels.push_back(std::move(appel));
    return resultat;
}

void CModemHayes::SuivreInitialisation(SLigne& ligne, SAppel& appel, Horloge::time_point limite)
{
    const Resultat resultat = LireResultat(ligne, limite);
    // No result, an open line and time left together mean only that the modem has not answered
    // yet.
    if (resultat == Resultat::Aucun && !ligne.fermee && Horloge::now() < appel.limite) {
        return; // the slice is over
    }
    appel.initialisation = false;
    // A modem that does not answer, refuses its set-up or whose line went
    // cannot carry the call.
    int32_t erreur = LINEERR_OPERATIONFAILED;
    if (resultat == Resultat::Ok) {
        erreur = Composer(ligne, appel, appel.numero, appel.requeteAppel);
    }
    // On success Composer has queued the answer or left it to the modem's OK, so only a failure is
    // answered here. The call stays in the list until it is deallocated.
    if (erreur < 0) {
        Emettre(SModemEvenement::Reponse, static_cast<uint32_t>(appel.requeteAppel), erreur);
    }
}

int32_t CModemHayes::Dial(uint32_t call, const std::string& number)
{
    SAppel* appel = TrouverAppel(call);
    SLigne* ligne = appel ? TrouverLigne(appel->ligne) : nullptr;
    if (!ligne) {
        return LINEERR_INVALPARAM;
    }
    if (appel->etat != LINECALLSTATE_DIALING || appel->requete != 0 || !appel->numeroPartiel) {
        return LINEERR_OPERATIONFAILED;
    }
    return Composer(*ligne, *appel, number);
}

int32_t CModemHayes::Drop(uint32_t call)
{
    SAppel* appel = TrouverAppel(call);
    SLigne* ligne = appel ? TrouverLigne(appel->ligne) : nullptr;
    if (!ligne) {
        return LINEERR_INVALPARAM;
    }
    // The number is returned at once; its answer follows when FinirRaccrochage runs, for most
    // calls during a later Poll.
    const int32_t requete = m_nProchaineRequete++;
    if (appel->raccrochage != Raccrochage::Aucun) {
        // Already under way: this request ends with it.
        appel->requeteRaccrochage = requete;
        return requete;
    }
    appel->requeteRaccrochage = requete;
    // The call is no longer the link's, nor ready for more digits.
    appel->requete = 0;
    appel->numeroPartiel = false;
    // The port is taken from the link here, and GetID refuses it from now on.
    appel->comm = SModemComm{};
    const SModemConfig& config = Config(ligne->device);
    if (appel->initialisation) {
        // Given up before the number went out.
        appel->initialisation = false;
        Emettre(SModemEvenement::Reponse, static_cast<uint32_t>(appel->requeteAppel), LINEERR_OPERATIONFAILED);
    }
    if (ligne->fermee || appel->etat == 0) {
        // The line is gone, or the modem never dialled: nothing to hang up.
        FinirRaccrochage(*appel);
    } else if (appel->etat == LINECALLSTATE_CONNECTED) {
        Echapper(*ligne, *appel);
    } else if (appel->etat == LINECALLSTATE_DIALING && appel->arretEnvoye) {
        // The dial is stopped already; its report is awaited.
        appel->raccrochage = Raccrochage::RetourCommande;
        // Stopping the dial already set limite to the end of the wait for the report, so no new
        // period starts.
        appel->echeance = appel->limite;
    } else if ((appel->etat == LINECALLSTATE_DIALING || appel->etat == LINECALLSTATE_PROCEEDING)
               && Ecrire(*ligne, "\r")) {
        // Any character stops the dialling; the modem then reports it.
        appel->raccrochage = Raccrochage::RetourCommande;
        appel->echeance = Horloge::now() + std::chrono::milliseconds(config.delaiCommande);
    } else {
        // Busy and disconnected calls, among others, come here: the modem is back in command mode
        // and can take ATH0 without an escape.
        EnvoyerAth0(*ligne, *appel);
    }
    return requete;
}

void CModemHayes::Echapper(SLigne& ligne, SAppel& appel)
{
    // Back to command mode: silence, the escape sequence, silence.
    appel.enDonnees = true;
    // Only the deadline is set; Raccrocher writes the sequence when it has passed. Without the
    // silence around it the modem would treat "+++" as ordinary data.
    appel.raccrochage = Raccrochage::SilenceAvant;
    appel.echeance = Horloge::now() + std::chrono::milliseconds(Config(ligne.device).delaiGarde);
}

void CModemHayes::EnvoyerAth0(SLigne& ligne, SAppel& appel)
{
    // With no way to reach the modem there is no answer to wait for, so the hang-up ends at once.
    if (ligne.fermee || !Ecrire(ligne, "ATH0\r")) {
        FinirRaccrochage(appel);
        return;
    }
    appel.raccrochage = Raccrochage::Ath0;
    appel.echeance = Horloge::now() + std::chrono::milliseconds(Config(ligne.device).delaiCommande);
}

void CModemHayes::FinirRaccrochage(SAppel& appel)
{
    // Must be read before the state is overwritten. A call that was idle already gets its answer
    // but no second idle event.
    const bool changement = appel.etat != LINECALLSTATE_IDLE;
    appel.raccrochage = Raccrochage::Aucun;
    appel.etat = LINECALLSTATE_IDLE;
    Emettre(SModemEvenement::Reponse, static_cast<uint32_t>(appel.requeteRaccrochage), 0);
    appel.requeteRaccrochage = 0;
    if (changement) {
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_IDLE);
    }
}

// Steps through SilenceAvant, "+++", SilenceApres, RetourCommande and Ath0 until nothing is left
// to do. Step and deadline are kept in the call, so the method can return when the slice is over
// and go on at the next Poll: with a delaiGarde of 1000 ms and slices of 100 ms, the first silence
// takes about ten calls.
void CModemHayes::Raccrocher(SLigne& ligne, SAppel& appel, int timeoutMs)
{
    const auto fin = Horloge::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (appel.raccrochage != Raccrochage::Aucun) {
        if (ligne.fermee) {
            FinirRaccrochage(appel);
            return;
        }
        // A wait ends at the step's deadline or at the slice's end, whichever comes first.
        const auto limite = std::min(appel.echeance, fin);
        if (appel.raccrochage == Raccrochage::SilenceAvant || appel.raccrochage == Raccrochage::SilenceApres) {
            if (Horloge::now() < appel.echeance) {
                Attendre(platform::RemainingMs(limite));
                // Tested again because the wait may have ended with the slice and not with the
                // silence.
                if (Horloge::now() < appel.echeance) {
                    return; // the slice is over
                }
            }
            if (appel.raccrochage == Raccrochage::SilenceAvant) {
                if (!Ecrire(ligne, "+++")) {
                    // ATH0 is tried all the same; if that cannot be written either, the hang-up is
                    // finished there and the loop ends.
                    EnvoyerAth0(ligne, appel);
                    continue;
                }
                appel.raccrochage = Raccrochage::SilenceApres;
                appel.echeance = Horloge::now() + std::chrono::milliseconds(Config(ligne.device).delaiGarde);
            } else {
                appel.raccrochage = Raccrochage::RetourCommande;
                appel.echeance = Horloge::now() + std::chrono::milliseconds(Config(ligne.device).delaiCommande);
            }
            continue;
        }
        // Waiting for the modem: OK to the escape (or the report of the
        // stopped dial), then the answer to ATH0; at the step's end it goes
        // on without.
        std::string texte;
        if (LireLigne(ligne, &texte, limite)) {
            const Resultat r = Classer(texte);
            const bool retour = appel.raccrochage == Raccrochage::RetourCommande;
            if (retour && !appel.enDonnees && r == Resultat::Connect) {
                // The far end answered as the dial was stopped: the modem
                // is in data mode, where "ATH0" would be data for the far
                // end; it is brought back to command mode first.
                Echapper(ligne, appel);
                continue;
            }
            // After an escape only OK counts, because text left over from data mode may read as
            // another result: "NO CARRIER" does not end that wait, but it does end the one after
            // ATH0.
            const bool fini = retour && appel.enDonnees ? r == Resultat::Ok : r != Resultat::Aucun && r != Resultat::Ring;
            if (!fini) {
                continue;
            }
        } else if (!ligne.fermee && Horloge::now() < appel.echeance) {
            return; // the slice is over
        }
        // Reached by an answer, by the end of the step or by a closed line; in the last case
        // EnvoyerAth0 finishes the hang-up without writing.
        if (appel.raccrochage == Raccrochage::RetourCommande) {
            EnvoyerAth0(ligne, appel);
        } else {
            FinirRaccrochage(appel);
        }
    }
}

int32_t CModemHayes::DeallocateCall(uint32_t call)
{
    const auto avant = m_appels.size();
    // Frees the line for a new call. Nothing is sent to the modem, as hanging up is Drop's work.
    std::erase_if(m_appels, [call](const auto& a) { return a->handle == call; });
    return m_appels.size() != avant ? 0 : LINEERR_INVALPARAM;
}

int32_t CModemHayes::GetID(uint32_t call, SModemComm** comm)
{
    SAppel* appel = TrouverAppel(call);
    if (!appel || !comm) {
        return LINEERR_INVALPARAM;
    }
    // The caller receives the call's own structure, not a copy. The pointer lasts until the call
    // is deallocated, its line closed or Shutdown run.
    if (appel->etat != LINECALLSTATE_CONNECTED || !appel->comm.port) {
        return LINEERR_OPERATIONFAILED;
    }
    *comm = &appel->comm;
    return 0;
}

int32_t CModemHayes::GetLineID(uint32_t line, platform::ISerialPort** port)
{
    SLigne* ligne = TrouverLigne(line);
    if (!ligne || !port) {
        return LINEERR_INVALPARAM;
    }
    // The line keeps ownership. The pointer ends with Close, and also when SetDevConfig reopens
    // the port.
    if (ligne->fermee || !ligne->port) {
        return LINEERR_OPERATIONFAILED;
    }
    *port = ligne->port.get();
    return 0;
}

int32_t CModemHayes::GetDevConfig(uint32_t device, std::vector<uint8_t>* bloc)
{
    if (!m_bInitialise || device >= m_modems.size() || !bloc) {
        return LINEERR_INVALPARAM;
    }
    *bloc = Config(device).Encode();
    return 0;
}

int32_t CModemHayes::SetDevConfig(uint32_t device, const uint8_t* bloc, size_t taille)
{
    if (!m_bInitialise || device >= m_modems.size()) {
        return LINEERR_INVALPARAM;
    }
    const auto config = SModemConfig::Decode(bloc, taille);
    // A block that cannot be decoded leaves the stored settings and the port untouched.
    if (!config) {
        return LINEERR_INVALPARAM;
    }
    m_configs[device] = *config;
    // An open line takes the new port settings at once.
    for (auto& ligne : m_lignes) {
        // A line with a call keeps its port as it is; the new port settings then count from the
        // next opening.
        if (ligne->device == device && !AppelDeLigne(ligne->handle)) {
            // The old port is released first, since opening the same device twice could be refused
            // as busy.
            ligne->port.reset();
            int32_t erreur = 0;
            ligne->port = OuvrirPort(device, &erreur);
            if (!ligne->port) {
                // Without a port the line is dropped and its handle becomes unknown. Returning
                // right after matters, because the erase invalidates the running loop.
                std::erase_if(m_lignes, [device](const auto& l) { return l->device == device; });
                return erreur;
            }
            break;
        }
    }
    return 0;
}

int32_t CModemHayes::ConfigDialogEdit(uint32_t device, const std::vector<uint8_t>& entree,
                                      std::vector<uint8_t>* sortie)
{
    if (!m_bInitialise || device >= m_modems.size() || !sortie) {
        return LINEERR_INVALPARAM;
    }
    IModemPanneau* panneau = ModemPanneau();
    if (!panneau) {
        return LINEERR_OPERATIONUNAVAIL;
    }
    // An input block that cannot be decoded is replaced by the device's current settings. The
    // edited result is only handed back; storing it is left to SetDevConfig.
    SModemConfig config = SModemConfig::Decode(entree.data(), entree.size()).value_or(Config(device));
    *sortie = panneau->EditerConfiguration(m_modems[device], config) ? config.Encode() : entree;
    return 0;
}

void CModemHayes::Traiter(SLigne& ligne, SAppel& appel, Resultat resultat)
{
    auto repondre = [&](int32_t valeur) {
        // Zero means no open request, so resetting it keeps a request from being answered twice.
        if (appel.requete != 0) {
            Emettre(SModemEvenement::Reponse, static_cast<uint32_t>(appel.requete), valeur);
            appel.requete = 0;
        }
    };
    switch (resultat) {
    case Resultat::Ok:
        // An OK that no request waits for changes nothing. Otherwise the modem has taken this part
        // of the number, and Dial may send the next.
        if (appel.requete != 0) {
            repondre(0);
            appel.numeroPartiel = true;
        }
        return;
    case Resultat::Connect:
        // Only a number ending in ";" can still have an open request here; its answer is queued
        // before the new state.
        repondre(0);
        appel.etat = LINECALLSTATE_CONNECTED;
        appel.comm.port = ligne.port.get();
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_CONNECTED);
        return;
    case Resultat::Occupe:
        repondre(LINEERR_OPERATIONFAILED);
        appel.etat = LINECALLSTATE_BUSY;
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_BUSY);
        return;
    case Resultat::Erreur:
    case Resultat::PasDePorteuse:
    case Resultat::PasDeTonalite:
    case Resultat::PasDeReponse:
        // Without an open request the failure shows only as the change of state.
        repondre(LINEERR_OPERATIONFAILED);
        appel.etat = LINECALLSTATE_DISCONNECTED;
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_DISCONNECTED);
        return;
    case Resultat::Aucun:
    case Resultat::Ring:
        return;
    }
}

void CModemHayes::Poll(int timeoutMs, const Rappel& rappel)
{
    // Each stage below runs only while the queue is empty, so events already waiting are delivered
    // without spending the slice.
    if (m_evenements.empty() && m_bInitialise && ModemsDeclares().size() > m_modems.size()) {
        // A modem declared since the registration is a new line device.
        const auto& declares = ModemsDeclares();
        // The position in the list becomes the device number, and both lists grow together to keep
        // their indexes matched.
        for (size_t i = m_modems.size(); i < declares.size(); ++i) {
            m_modems.push_back(declares[i]);
            m_configs.emplace_back();
            Emettre(SModemEvenement::NouveauPeripherique, static_cast<uint32_t>(i), 0);
        }
    }
    // A hang-up under way takes the slice: its waits are taken a slice at a
    // time.
    bool raccrochage = false;
    if (m_evenements.empty()) {
        for (auto& a : m_appels) {
            if (a->raccrochage != Raccrochage::Aucun) {
                raccrochage = true;
                if (SLigne* ligne = TrouverLigne(a->ligne)) {
                    Raccrocher(*ligne, *a, timeoutMs);
                } else {
                    FinirRaccrochage(*a);
                }
                break;
            }
        }
    }
    if (m_evenements.empty() && !raccrochage) {
        SAppel* appel = nullptr;
        for (auto& a : m_appels) {
            // Only the first call in progress is followed in a slice.
            if (a->initialisation || a->etat == LINECALLSTATE_DIALING || a->etat == LINECALLSTATE_CONNECTED) {
                appel = a.get();
                break;
            }
        }
        SLigne* ligne = appel ? TrouverLigne(appel->ligne) : nullptr;
        const auto limite = Horloge::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        if (!ligne || ligne->fermee) {
            // With nothing to read, sleeping keeps a caller that polls in a loop from spinning.
            Attendre(timeoutMs);
        } else if (appel->initialisation) {
            SuivreInitialisation(*ligne, *appel, std::min(appel->limite, limite));
        } else if (appel->etat == LINECALLSTATE_CONNECTED) {
            // At most 20 ms are spent on a connected call, even if the caller allows more.
            SuivreAppel(*ligne, *appel, std::min(timeoutMs, 20));
        } else {
            std::string texte;
            bool lu = false;
            // Lines that cause no event, such as an echo, do not end the slice; reading goes on
            // until an event is queued or time is up.
            while (!lu && LireLigne(*ligne, &texte, std::min(appel->limite, limite))) {
                Resultat resultat = Classer(texte);
                if (appel->arretEnvoye && resultat != Resultat::Aucun && resultat != Resultat::Ring &&
                    resultat != Resultat::Connect) {
                    // The report of the stopped dial: no answer. Connected
                    // just as the dial was stopped, the call is up (its
                    // hang-up leaves the data mode first).
                    resultat = Resultat::PasDeReponse;
                }
                Traiter(*ligne, *appel, resultat);
                lu = !m_evenements.empty();
            }
            if (ligne->fermee) {
                Emettre(SModemEvenement::LigneFermee, ligne->handle, 0);
            } else if (appel->etat == LINECALLSTATE_DIALING && Horloge::now() >= appel->limite) {
                // No answer in time: the dialling is stopped, and the
                // modem's report of it awaited in the next slices, for as
                // long as a command's answer; without one, no answer.
                if (!appel->arretEnvoye && Ecrire(*ligne, "\r")) {
                    // The flag gives the call one more, shorter wait. With a delaiConnexion of 60
                    // s and a delaiCommande of 2 s, the dial is stopped at 60 s and, without a
                    // report, given up at 62 s.
                    appel->arretEnvoye = true;
                    appel->limite =
                        Horloge::now() + std::chrono::milliseconds(Config(ligne->device).delaiCommande);
                } else {
                    Traiter(*ligne, *appel, Resultat::PasDeReponse);
                }
            }
        }
    }
    while (!m_evenements.empty()) {
        // Copied and removed before the callback runs, which may itself queue events or clear the
        // queue through Shutdown. Events it adds are delivered in this same loop.
        const SModemEvenement evenement = m_evenements.front();
        m_evenements.pop_front();
        if (rappel) {
            rappel(evenement);
        }
    }
}

void CModemHayes::SuivreAppel(SLigne& ligne, SAppel& appel, int timeoutMs)
{
    // A wait of zero only asks whether the port has closed.
    if (ligne.port->WaitReadable(0) == platform::WaitResult::Closed) {
        ligne.fermee = true;
        Emettre(SModemEvenement::LigneFermee, ligne.handle, 0);
        return;
    }
    // The carrier line, where the port has one: off after it was seen on,
    // the far end has gone.
    const std::optional<bool> porteuse = ligne.port->CarrierDetect();
    appel.porteuseVue = appel.porteuseVue || porteuse.value_or(false);
    // A port without a carrier line gives an empty optional, which does not equal false, so it
    // never counts as a loss here.
    bool perdue = appel.porteuseVue && porteuse == false;
    // The link reads the port itself, and reading here would take bytes away from it. Only the
    // carrier line can then reveal a loss.
    if (!perdue && appel.comm.tenueParLiaison) {
        Attendre(timeoutMs);
    } else if (!perdue) {
        // Nobody reads the port: what comes in is the modem's, which tells
        // "NO CARRIER" once back in command mode.
        const auto limite = Horloge::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        std::string texte;
        while (!perdue && LireLigne(ligne, &texte, limite)) {
            perdue = Classer(texte) == Resultat::PasDePorteuse;
        }
        if (ligne.fermee) {
            Emettre(SModemEvenement::LigneFermee, ligne.handle, 0);
            return;
        }
    }
    if (perdue) {
        // The modem is back in command mode: its hang-up needs no escape.
        appel.etat = LINECALLSTATE_DISCONNECTED;
        // Emptied in place, so a holder of the pointer from GetID finds no port there any more.
        appel.comm = SModemComm{};
        Emettre(SModemEvenement::EtatAppel, appel.handle, LINECALLSTATE_DISCONNECTED);
    }
}

void CModemHayes::Emettre(SModemEvenement::Type type, uint32_t handle, int64_t valeur)
{
    // What the handle means depends on the type: a request number for Reponse, a call for
    // EtatAppel, a line for LigneFermee and a device number for NouveauPeripherique.
    m_evenements.push_back({type, handle, valeur});
}

CModemHayes::SLigne* CModemHayes::TrouverLigne(uint32_t handle)
{
    for (auto& ligne : m_lignes) {
        if (ligne->handle == handle) {
            return ligne.get();
        }
    }
    return nullptr;
}

CModemHayes::SAppel* CModemHayes::TrouverAppel(uint32_t handle)
{
    for (auto& appel : m_appels) {
        if (appel->handle == handle) {
            return appel.get();
        }
    }
    return nullptr;
}

CModemHayes::SAppel* CModemHayes::AppelDeLigne(uint32_t ligne)
{
    // MakeCall refuses a second call on a line, so the first match is the only one, whatever its
    // state.
    for (auto& appel : m_appels) {
        if (appel->ligne == ligne) {
            return appel.get();
        }
    }
    return nullptr;
}
