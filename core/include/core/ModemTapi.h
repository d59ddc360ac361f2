#pragma once
// Modem calls: places a data call on a named modem, follows the call until
// it is connected, hands the connected port to the serial link and hangs up
// on request; also fills the modem list of the communication dialog and lets
// the user edit a modem's configuration block. Everything goes through the
// line services (IModemLignes); with none, every line function answers
// LINEERR_OPERATIONUNAVAIL (0x80000049) and nothing can be done, without a
// crash. Events of the line services are handled on the thread that pumps
// them (Pump and the waits), the user-interface thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseObjet.h"
#include "core/ModemLignes.h"

// The message the call states are posted with.
inline constexpr uint32_t WM_MODEM_ETAT = 0x400 + 1;

// The window that receives the call states: each is posted with
// WM_MODEM_ETAT, the state (a LINECALLSTATE, or LINEDEVSTATE_REINIT when the
// line services start again) and the connected call's port (null when none).
// The user interface posts it on to its own thread.
class IModemFenetre {
public:
    virtual ~IModemFenetre() = default;
    virtual void PostMessage(uint32_t message, uint32_t etat, SModemComm* comm) = 0;
};

// The modem list of the communication dialog and the picture beside it.
class IModemListe {
public:
    virtual ~IModemListe() = default;
    virtual int GetCount() const = 0;
    virtual int GetCurSel() const = 0;
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& texte) = 0;
    virtual void SetCurSel(int index) = 0;
    // The selected line's icon, or the text shown in its place.
    virtual void SetIcon(int icone) = 0;
    virtual void SetIconText(const std::string& texte) = 0;
};

class CBaseTapi : public CBaseObjet {
public:
    // Control ids of the communication dialog the modem list lives in.
    static constexpr int IDC_LISTE_MODEMS = 8237;
    static constexpr int IDC_ICONE_MODEM = 1162;
    // Time-outs of a connected call's reads and writes.
    static constexpr int DELAI_COMM_MS = 10000;
    // How long WaitForCallState waits by default.
    static constexpr int DELAI_ETAT_MS = 30000;

    // lignes: the line services (not owned); null: the process's Hayes
    // modems.
    explicit CBaseTapi(IModemLignes* lignes = nullptr);
    ~CBaseTapi() override;

    // Registers with the line services; keeps fenetre when it is given.
    // With no modem declared, the user is asked whether to declare one
    // when proposerModem is set (a modem is the link wanted).
    bool Initialize(IModemFenetre* fenetre, bool proposerModem = true);
    // Hangs up, ends the registration and clears it. Returns 1.
    int Shutdown();
    // Places a data call on the modem of that name; true while a call is
    // under way (its end is posted to the window).
    bool MakeCall(const std::string& modem, const std::string& numero, const uint8_t* config = nullptr,
                  size_t tailleConfig = 0);
    // Ends the call.
    bool HangUp();
    void FillLineList(IModemListe& liste);
    // The configuration block of the modem of that name as the user edits
    // it, starting from config when it is given; none when the line cannot
    // give one or has no configuration dialog.
    std::optional<std::vector<uint8_t>> PreConfigureDevice(const std::string& modem,
                                                           const std::vector<uint8_t>& config = {});
    // 0 when the line can carry a call (see the codes of VerifyUsableLine in
    // the source); the line is closed again.
    int VerifyUsableLine(uint32_t device);
    // Lets the user declare a modem (the modem panel); 37133 when there is
    // no panel or it fails.
    void AddModem();
    // Whether a failed line function may be retried, after telling the user.
    int HandleLineError(int32_t resultat);
    // Pumps the line events until the current call reaches etat (any change
    // when etat is 0): 0 when reached, 1 when the call was dropped or the
    // wait was ended by another, 2 after delaiMs.
    int WaitForCallState(uint32_t etat, int delaiMs = DELAI_ETAT_MS);
    // Handles the line events that arrived, waiting at most delaiMs for one;
    // the user interface calls it from a timer while a call is up.
    void Pump(int delaiMs = 0);
    // Called between two rounds of every wait so that the user interface
    // stays alive.
    void SetMessagePump(std::function<void()> pompe) { m_Pompe = std::move(pompe); }
    // Called before every message the service shows (a failure, a dial
    // prompt), so that a wait shown meanwhile can give way to it.
    void SetAvantMessage(std::function<void()> avant) { m_AvantMessage = std::move(avant); }
    // The user gave up waiting: while set, every wait of the service ends at
    // once as ended by another, a hang-up no longer waits for the modem's
    // answers (its line is closed, which ends the call), and a line error
    // met meanwhile is not told. Cleared by the one who set it.
    void SetAttentesAbandonnees(bool abandon);
    bool IsAttentesAbandonnees() const { return m_bAbandon; }

    bool IsCallInProgress() const { return m_bAppelEnCours; }
    // The number of the current (or last) call, counted from 1 by MakeCall:
    // a window that takes the posted states later tells by it those of a
    // call that is no longer the current one (a hang-up posts its end even
    // when no call was up).
    uint32_t GetNumeroAppel() const { return m_nNumeroAppel; }
    // Whether the user was told that the line of the last call was cut.
    bool IsCoupureSignalee() const { return m_bCoupureSignalee; }
    uint32_t GetCallState() const { return m_nEtatAppel; }
    SModemComm* GetComm() const { return m_pComm; }
    uint32_t GetDeviceCount() const { return m_nPeripheriques; }

    // The pieces a number is dialled in: cut after every dial character the
    // address cannot handle itself (its LINEADDRCAPFLAGS_* flag is missing
    // from capacites; '?' always), the character dropped. Each piece but the
    // last is a partial number.
    struct SMorceau {
        std::string numero;
        char coupure = 0; // the dial character that ends the piece, 0 for the last
    };
    static std::vector<SMorceau> DecouperNumero(const std::string& numero, uint32_t capacites);
    // The prompt shown after a piece cut at that character.
    static const char* InviteCoupure(char c);

private:
    IModemLignes& Lignes() const { return *m_pLignes; }
    void Rappel(const SModemEvenement& evenement);
    void Poster(uint32_t etat);
    int32_t AttendreReponse(int32_t requete);
    bool TrouverLigne(const std::string& modem, uint32_t* device);
    bool Composer(uint32_t device, const std::string& numero);
    bool Echec(uint32_t message);
    // The service's messages: AvantMessage, then the box.
    int Dire(uint32_t id, unsigned style);
    int DireFormat(uint32_t id, const std::string& valeur, unsigned style);
    int DireTexte(const std::string& texte, unsigned style);
    void AvantMessage();

    IModemLignes* m_pLignes;
    IModemFenetre* m_pFenetre = nullptr;
    bool m_bEnregistre = false;
    uint32_t m_nPeripheriques = 0;
    bool m_bArret = false;
    bool m_bRaccrochage = false;
    // A shutdown asked while a hang-up waits (its wait runs the window's
    // events): the registration ends once the hang-up has.
    bool m_bArretDiffere = false;
    bool m_bAbandon = false;
    bool m_bInitialisation = false;
    bool m_bAppelEnCours = false;
    uint32_t m_nNumeroAppel = 0;
    uint32_t m_hAppel = 0;
    uint32_t m_hLigne = 0;
    uint32_t m_nVersionApi = 0;
    uint32_t m_nEtatAppel = 0;
    bool m_bConnexionTraitee = false;
    SModemComm* m_pComm = nullptr;
    int32_t m_nRequeteAttendue = 0;
    bool m_bReponseRecue = false;
    int32_t m_nResultatReponse = LINEERR_OPERATIONFAILED;
    bool m_bEtatChange = false;
    bool m_bCoupureSignalee = false;
    std::function<void()> m_Pompe;
    std::function<void()> m_AvantMessage;
};

// The instance the line events are delivered to (the last one registered).
extern CBaseTapi* g_pTapi;
// The Hayes line services of the process.
IModemLignes& ModemLignesHayes();
