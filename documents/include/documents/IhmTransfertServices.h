#pragma once
// What the compile and transfer commands of the project document need from
// the user interface: the waits on a worker, the module probe, the password
// and write-option dialogs, the compile report, the timed message and the
// steps after a write. The program installs them; without one the commands
// report the missing hook and stop (the waits simply wait).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDevQ2;
class CDllDC46;
class CIhmProjetDoc;
namespace platform {
class Event;
class Travail;
}

// The write options as the dialog shows them and gives them back.
struct SIhmOptionsEcriture {
    bool verrou = false;        // front-panel lock (FBD)
    bool zxInactives = false;   // Zx keys inactive (ladder)
    bool protection = false;
    uint16_t motDePasse = 0;    // 0: none
    bool sauver = true;
    bool run = false;
    bool monitoring = false;
};

// What the compile report shows.
struct SIhmRapportCompilation {
    bool ladder = false;
    uint16_t multiplicateur = 1;
    const uint8_t* compil = nullptr; // the 76-byte compile record
    uint32_t code = 0;
    bool timeProg = false;           // blocks of type 29
    bool display = false;            // display blocks (type 7)
    int resetInit = 0;               // resettable initial steps (type 42)
    bool force = false;              // shown even when the setting is off
    // Ladder only: the rung lines used and offered, and per component
    // letter (in the statistics' order) the elements used and offered.
    int lignesUtilisees = 0;
    int lignes = 0;
    struct SComposant {
        char lettre = 0;
        int utilise = 0;
        int disponible = 0;
    };
    std::vector<SComposant> composants;
};

struct SIhmTransfertServices {
    // Runs while a worker works, until its work ends: texteId 0 the busy
    // animation, else the wait dialog with that text (41230 and up), which
    // may ask interruptible work to stop. Called only when the work did not
    // end within 100 ms.
    std::function<void(const std::shared_ptr<platform::Travail>& travail, uint32_t texteId)> attendre;
    // The probe before a command that talks to the module.
    std::function<bool(bool demander)> probeModule;
    // The module program password for an attempt code (-1 first, 34-37);
    // false when the user cancels.
    std::function<bool(int essai, uint16_t& motDePasse)> motDePasse;
    // The write options; false on Cancel.
    std::function<bool(CIhmProjetDoc& document, SIhmOptionsEcriture& options)> optionsEcriture;
    // The compile report (shown when forced or when the preferences ask).
    std::function<void(CIhmProjetDoc& document, const SIhmRapportCompilation& rapport)> rapportCompilation;
    // A timed message.
    std::function<void(uint32_t texteId, int ms)> splash;
    // After a write: the main frame's RUN command; the switch to monitoring
    // (false when it could not start).
    std::function<void(CIhmProjetDoc& document)> runModule;
    std::function<bool(CIhmProjetDoc& document)> demarrerSupervision;
    // The working folder of the preferences.
    std::function<std::string()> dossierTravail;
    // Saves the document (the Save command); false when it was not saved.
    std::function<bool(CIhmProjetDoc& document)> sauver;
    // The business functions whose module version differs from the
    // workshop's (the loader's list record of them); true to go on.
    std::function<bool(const uint8_t* differences)> diffVersion;
    // Loads the firmware of a programming language into the module.
    std::function<bool(CIhmProjetDoc& document, int langage)> chargerFirmware;
    // Shows the wait cursor (true) or takes it back (false).
    std::function<void(bool)> curseurAttente;
    // Runs while a short exchange with a device (a probe, an identification,
    // a state read, a short command) works on a worker: the wait cursor, the
    // window painting and its timers running, user input held back, until
    // the work ends or the bound is reached. Messages that the worker asked
    // for are shown before it returns.
    std::function<void(const std::shared_ptr<platform::Travail>& travail)> attendreEchange;
};

SIhmTransfertServices& IhmTransfertServices();
void ResetIhmTransfertServices();

// The probe of the module before a command that talks to it (the hook asks
// the user); false when the module does not answer or the hook is missing.
bool ProbeModule();

// The wait cursor for the length of a command.
class CCurseurAttente {
public:
    CCurseurAttente();
    ~CCurseurAttente();
    CCurseurAttente(const CCurseurAttente&) = delete;
    CCurseurAttente& operator=(const CCurseurAttente&) = delete;

private:
    static void Basculer(bool attente);
};

// Waits for a worker's work: 100 ms first, then the hook (or a plain wait
// without one). False when the work did not start, did not end within the
// bound (it is then asked to stop, and keeps what it works on), or was
// stopped at the user's request (which is then told to the user).
bool AttendreTravail(const std::shared_ptr<platform::Travail>& travail, uint32_t texteId);

// A short exchange with a device on a worker thread, the user-interface
// thread waiting through the hook above: a module that does not answer costs
// the link's time-outs, and the window goes on painting meanwhile. The
// exchange works only on what it owns (captured by value or shared); the
// second form hands it a copy of donnees, copied back once it has ended.
// True when the exchange ended within the bound and answered true; donnees
// is left as it was when it did not end.
bool EchangerEnFond(std::function<bool()> echange);
// The loader free for a command of the user-interface thread: while an
// exchange whose wait the user gave up still holds it (a module that does
// not answer, through the link's time-outs), the window waits for it as for
// an exchange, never frozen. False when the user gives that wait up too.
bool AttendreChargeurLibre();
// File work on a worker thread (a read or a save, which a slow or network
// disk holds for seconds), the user-interface thread waiting as for an
// exchange (courte: as for a short one). The work returns 0 or an errno
// and works only on what it owns; its errno comes back, ETIMEDOUT when the
// wait gave up on it, EAGAIN when no thread could start it.
int FichierEnFond(std::function<int()> travail, bool courte = true);
// The wait for work started by the caller, as above: true when it ended.
// Work known to take longer than a module's answer goes to the hook at
// once (courte false), without the few milliseconds' wait that spares the
// hook's loop to a module that answers.
bool AttendreEchange(const std::shared_ptr<platform::Travail>& travail, bool courte = true);
// True while a command waits in one of the two waits above: their loops run
// the window's queued calls, and the documents that command works on must
// not be closed under it.
bool AttenteEnCours();
// Held for the length of such a wait: the two waits above hold one, and so
// does any other loop that runs the window's queued calls while a command
// waits for a device.
class CAttenteCommande {
public:
    CAttenteCommande();
    ~CAttenteCommande();
    CAttenteCommande(const CAttenteCommande&) = delete;
    CAttenteCommande& operator=(const CAttenteCommande&) = delete;
};
template <class T, class F>
bool EchangerEnFond(T& donnees, F echange)
{
    auto copie = std::make_shared<T>(donnees);
    auto reponse = std::make_shared<bool>(false);
    if (!EchangerEnFond([copie, reponse, echange]() mutable {
            *reponse = echange(*copie);
            return true;
        }))
        return false;
    donnees = *copie;
    return *reponse;
}

// The module on the link, its identification read as above: its catalogue
// entry, or null after the user was told why (the loader's error, or an
// unknown model).
CDevQ2* IdentifierModule(CDllDC46& chargeur);

// The module program password check before an operation (5 compare, 6 read,
// 9 write, 13 monitoring, 27 clock): the loader says whether the program is
// protected; a protected one asks the password until the loader accepts it,
// the module locks or the user cancels. True when the operation may go on.
bool CheckMotDePasseModule(CDllDC46& chargeur, int operation, CDevQ2* module);

// Compiler results that the commands act on.
inline constexpr uint32_t IHM_COMPIL_CONSTATS = 90;
// The bound of the recompilations of one compile command.
inline constexpr int IHM_COMPIL_ESSAIS_MAX = 8;
