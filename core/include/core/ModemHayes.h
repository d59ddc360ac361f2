#pragma once
// The line services over Hayes modems on serial ports: the line devices are
// the declared modems (ModemsDeclares(), read at Initialize); a call sends
// the modem's initialisation string, dials with "ATDT" (a partial number
// ends with ';' and leaves the modem in command mode), watches the result
// codes for "CONNECT", "BUSY", "NO CARRIER", "NO ANSWER", "NO DIALTONE" and
// "ERROR", gives up after the configured connection time-out, and hangs up
// with the escape sequence and "ATH0". Once connected, the far end's
// hanging up ends the call: the modem's carrier line, seen on, goes off,
// or, while the serial link does not hold the port, the modem reports
// "NO CARRIER"; the loss of the line is watched too. Nothing waits for
// the modem outside Poll: the answer to the initialisation string, the
// report of a dial stopped for want of an answer and the steps of a hang-up
// are taken a slice at a time there, each told by its event (the call's
// request answered, its state), so that the caller's wait keeps the window
// alive.
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ModemLignes.h"

namespace platform {
class ISerialPort;
class SerialPort;
}

class CModemHayes final : public IModemLignes {
public:
    CModemHayes();
    ~CModemHayes() override;
    CModemHayes(const CModemHayes&) = delete;
    CModemHayes& operator=(const CModemHayes&) = delete;

    int32_t Initialize(uint32_t* devices) override;
    int32_t Shutdown() override;
    int32_t NegotiateAPIVersion(uint32_t device, uint32_t low, uint32_t high, uint32_t* version) override;
    int32_t GetDevCaps(uint32_t device, SModemDevCaps* caps) override;
    int32_t GetAddressCaps(uint32_t device, uint32_t* addrCapFlags) override;
    int32_t GetAddressStatus(uint32_t line, uint32_t* addressFeatures) override;
    int32_t GetCallStatus(uint32_t call, SModemCallStatus* status) override;
    int32_t Open(uint32_t device, uint32_t* line) override;
    int32_t Close(uint32_t line) override;
    int32_t SetStatusMessages(uint32_t line, uint32_t lineStates, uint32_t addressStates) override;
    int32_t MakeCall(uint32_t line, uint32_t* call, const std::string& number) override;
    int32_t Dial(uint32_t call, const std::string& number) override;
    int32_t Drop(uint32_t call) override;
    int32_t DeallocateCall(uint32_t call) override;
    int32_t GetID(uint32_t call, SModemComm** comm) override;
    int32_t GetLineID(uint32_t line, platform::ISerialPort** port) override;
    int32_t GetDevConfig(uint32_t device, std::vector<uint8_t>* bloc) override;
    int32_t SetDevConfig(uint32_t device, const uint8_t* bloc, size_t taille) override;
    int32_t ConfigDialogEdit(uint32_t device, const std::vector<uint8_t>& entree, std::vector<uint8_t>* sortie) override;
    void Poll(int timeoutMs, const Rappel& rappel) override;

    // What the modem answered, as the call logic reads it.
    enum class Resultat { Aucun, Ok, Connect, Ring, Erreur, PasDePorteuse, Occupe, PasDeTonalite, PasDeReponse };
    // Classifies one line of the modem (verbose or numeric result codes);
    // Aucun for an echo or any other text.
    static Resultat Classer(const std::string& ligne);

private:
    using Horloge = std::chrono::steady_clock;
    struct SLigne {
        uint32_t handle = 0;
        uint32_t device = 0;
        std::unique_ptr<platform::SerialPort> port;
        std::string tampon;
        bool fermee = false; // the line was lost
    };
    // The steps of a hang-up: the silence before the escape sequence, the
    // silence after it, the modem's OK to it (or its report of a stopped
    // dial), then the answer to "ATH0".
    enum class Raccrochage { Aucun, SilenceAvant, SilenceApres, RetourCommande, Ath0 };
    struct SAppel {
        uint32_t handle = 0;
        uint32_t ligne = 0;
        uint32_t etat = LINECALLSTATE_IDLE;
        int32_t requete = 0;        // partial dial awaiting the modem's OK
        bool numeroPartiel = false; // a partial dial is done: more may follow
        // The modem's answer to its initialisation string is awaited (until
        // limite); the number then goes out, and the request of the call
        // is answered as the dial's.
        bool initialisation = false;
        int32_t requeteAppel = 0;
        std::string numero;
        // The dial was stopped for want of an answer: the modem's report of
        // it is awaited until limite.
        bool arretEnvoye = false;
        Horloge::time_point limite;
        SModemComm comm;
        bool porteuseVue = false; // the modem showed its carrier line on
        Raccrochage raccrochage = Raccrochage::Aucun;
        bool enDonnees = false; // the hang-up leaves the data mode first
        int32_t requeteRaccrochage = 0; // answered when the hang-up ends
        Horloge::time_point echeance;   // end of the hang-up's current step
    };

    SLigne* TrouverLigne(uint32_t handle);
    SAppel* TrouverAppel(uint32_t handle);
    SAppel* AppelDeLigne(uint32_t ligne);
    // Sends the dial; requete 0: a request of its own. The request (or an
    // error) is returned.
    int32_t Composer(SLigne& ligne, SAppel& appel, const std::string& numero, int32_t requete = 0);
    // The modem's answer to the initialisation string, as far as it came.
    void SuivreInitialisation(SLigne& ligne, SAppel& appel, Horloge::time_point limite);
    // The next final result code before the deadline; Aucun when none came.
    Resultat LireResultat(SLigne& ligne, Horloge::time_point limite);
    // The next non-empty line of the modem before the deadline; false on
    // time-out or when the line is lost.
    bool LireLigne(SLigne& ligne, std::string* texte, Horloge::time_point limite);
    bool Ecrire(SLigne& ligne, const std::string& texte);
    void Traiter(SLigne& ligne, SAppel& appel, Resultat resultat);
    // A connected call watched for at most timeoutMs: the line lost, or
    // the far end gone (the call then disconnected).
    void SuivreAppel(SLigne& ligne, SAppel& appel, int timeoutMs);
    // Takes the hang-up of the call on for at most timeoutMs; without a
    // wait when timeoutMs is 0.
    void Raccrocher(SLigne& ligne, SAppel& appel, int timeoutMs);
    // The hang-up of a call in data mode starts with the escape sequence.
    void Echapper(SLigne& ligne, SAppel& appel);
    void EnvoyerAth0(SLigne& ligne, SAppel& appel);
    void FinirRaccrochage(SAppel& appel);
    void Emettre(SModemEvenement::Type type, uint32_t handle, int64_t valeur);
    const SModemConfig& Config(uint32_t device) const { return m_configs[device]; }
    std::unique_ptr<platform::SerialPort> OuvrirPort(uint32_t device, int32_t* erreur);

    bool m_bInitialise = false;
    std::vector<SModemDeclare> m_modems;
    std::vector<SModemConfig> m_configs;
    std::vector<std::unique_ptr<SLigne>> m_lignes;
    std::vector<std::unique_ptr<SAppel>> m_appels;
    std::deque<SModemEvenement> m_evenements;
    uint32_t m_nProchainHandle = 1;
    int32_t m_nProchaineRequete = 1;
};
