#pragma once
// The line services a modem call is made through: the declared modems (line
// devices), their configuration block, and the line functions with the
// result codes the call logic relies on (0 success, a positive request id
// whose result comes later as a reply event, a negative error code). A
// service that is missing answers LINEERR_OPERATIONUNAVAIL to every call.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "abi/Packing.h"

namespace platform {
class ISerialPort;
}

// Line error codes.
inline constexpr int32_t LINEERR_ALLOCATED = static_cast<int32_t>(0x80000001);
inline constexpr int32_t LINEERR_DIALBILLING = static_cast<int32_t>(0x80000008);
inline constexpr int32_t LINEERR_DIALDIALTONE = static_cast<int32_t>(0x80000009);
inline constexpr int32_t LINEERR_DIALPROMPT = static_cast<int32_t>(0x8000000A);
inline constexpr int32_t LINEERR_DIALQUIET = static_cast<int32_t>(0x8000000B);
inline constexpr int32_t LINEERR_INIFILECORRUPT = static_cast<int32_t>(0x8000000E);
inline constexpr int32_t LINEERR_INVALCARD = static_cast<int32_t>(0x8000001E);
inline constexpr int32_t LINEERR_INVALLOCATION = static_cast<int32_t>(0x8000002D);
inline constexpr int32_t LINEERR_INVALPARAM = static_cast<int32_t>(0x80000032);
inline constexpr int32_t LINEERR_INCOMPATIBLEAPIVERSION = static_cast<int32_t>(0x8000000C);
inline constexpr int32_t LINEERR_NODEVICE = static_cast<int32_t>(0x80000042);
inline constexpr int32_t LINEERR_NODRIVER = static_cast<int32_t>(0x80000043);
inline constexpr int32_t LINEERR_NOMEM = static_cast<int32_t>(0x80000044);
inline constexpr int32_t LINEERR_OPERATIONFAILED = static_cast<int32_t>(0x80000048);
inline constexpr int32_t LINEERR_OPERATIONUNAVAIL = static_cast<int32_t>(0x80000049);
inline constexpr int32_t LINEERR_RESOURCEUNAVAIL = static_cast<int32_t>(0x8000004B);
inline constexpr int32_t LINEERR_REINIT = static_cast<int32_t>(0x80000052);
inline constexpr int32_t LINEERR_NOMULTIPLEINSTANCE = static_cast<int32_t>(0x80000056);

// Call states.
enum LINECALLSTATE : uint32_t {
    LINECALLSTATE_IDLE = 0x1,
    LINECALLSTATE_DIALTONE = 0x8,
    LINECALLSTATE_DIALING = 0x10,
    LINECALLSTATE_BUSY = 0x40,
    LINECALLSTATE_SPECIALINFO = 0x80,
    LINECALLSTATE_CONNECTED = 0x100,
    LINECALLSTATE_PROCEEDING = 0x200,
    LINECALLSTATE_DISCONNECTED = 0x4000,
};

// Line-device states of a line-state event.
enum LINEDEVSTATE : uint32_t {
    LINEDEVSTATE_DISCONNECTED = 0x8,
    LINEDEVSTATE_OUTOFSERVICE = 0x80,
    LINEDEVSTATE_MAINTENANCE = 0x100,
    LINEDEVSTATE_REINIT = 0x40000,
};

// Capability and feature flags.
inline constexpr uint32_t LINEBEARERMODE_VOICE = 0x1;
inline constexpr uint32_t LINEMEDIAMODE_DATAMODEM = 0x10;
inline constexpr uint32_t LINEFEATURE_MAKECALL = 0x8;
inline constexpr uint32_t LINEADDRFEATURE_MAKECALL = 0x2;
inline constexpr uint32_t LINECALLFEATURE_DIAL = 0x40;
inline constexpr uint32_t LINEADDRCAPFLAGS_DIALBILLING = 0x40;
inline constexpr uint32_t LINEADDRCAPFLAGS_DIALQUIET = 0x80;
inline constexpr uint32_t LINEADDRCAPFLAGS_DIALDIALTONE = 0x100;
inline constexpr uint32_t LINEADDRCAPFLAGS_PARTIALDIAL = 0x10000;

// The API versions the call logic negotiates.
inline constexpr uint32_t MODEM_API_VERSION_MIN = 0x10003;
inline constexpr uint32_t MODEM_API_VERSION = 0x10004;

// A modem declared to the program (the modem panel's model): its name as the
// modem list shows it, the serial port it sits on, the AT command that
// initialises it before every call, and the dial characters it handles
// itself (LINEADDRCAPFLAGS_* flags).
struct SModemDeclare {
    std::string nom;
    std::string port;
    std::string init = "ATZ";
    uint32_t capacites = LINEADDRCAPFLAGS_DIALBILLING | LINEADDRCAPFLAGS_DIALQUIET |
                         LINEADDRCAPFLAGS_DIALDIALTONE | LINEADDRCAPFLAGS_PARTIALDIAL;
};

// The declared modems, in the order the modem list shows them. The user
// interface keeps them in the profile and edits them in the modem panel.
std::vector<SModemDeclare>& ModemsDeclares();

// The modem configuration block: what the user sets for a modem's calls. It
// is kept as bytes with the program's settings; little-endian, 24 bytes.
#pragma pack(push, 1)
struct SModemConfigBloc {
    char signature[4];       // "QMDM"
    uint16_t taille;         // 24
    uint16_t version;        // 1
    uint32_t vitesse;        // speed of the port to the modem, in bauds
    uint32_t delaiConnexion; // ms from the dial to the connection before giving up
    uint16_t delaiGarde;     // ms of silence around the escape sequence
    uint16_t delaiCommande;  // ms for the modem to answer a command
    uint8_t format;          // 0: 8 bits without parity, 1: 7 bits even parity
    uint8_t reserve[3];
};
#pragma pack(pop)
QUARN_ASSERT_SIZE(SModemConfigBloc, 24);
QUARN_ASSERT_OFFSET(SModemConfigBloc, vitesse, 8);
QUARN_ASSERT_OFFSET(SModemConfigBloc, delaiConnexion, 12);
QUARN_ASSERT_OFFSET(SModemConfigBloc, delaiGarde, 16);
QUARN_ASSERT_OFFSET(SModemConfigBloc, delaiCommande, 18);
QUARN_ASSERT_OFFSET(SModemConfigBloc, format, 20);

struct SModemConfig {
    uint32_t vitesse = 115200;
    uint32_t delaiConnexion = 60000;
    uint16_t delaiGarde = 1000;
    uint16_t delaiCommande = 3000;
    uint8_t format = 0;

    std::vector<uint8_t> Encode() const;
    // The configuration of a block; none when the block is not one (wrong
    // size, signature or version, an unknown speed or format).
    static std::optional<SModemConfig> Decode(const uint8_t* bloc, size_t taille);
};

// What a connected call hands to the serial link: the port to the modem in
// data mode and the time-outs its reads and writes are to use.
struct SModemComm {
    platform::ISerialPort* port = nullptr;
    int delaiLecture = 0;
    int delaiEcriture = 0;
    bool abandonSurErreur = false;
    // The serial link reads the port: the modem's own reports are no
    // longer looked for in what comes in.
    bool tenueParLiaison = false;
};

// An event of the line services, handed to the call logic by Poll.
struct SModemEvenement {
    enum Type { Reponse, EtatAppel, LigneFermee, EtatLigne, NouveauPeripherique };
    Type type = Reponse;
    uint32_t handle = 0; // request id, call or line handle, device
    int64_t valeur = 0;  // reply result, call state or line-device state
};

struct SModemDevCaps {
    std::string nom;
    bool aUnNom = false;
    uint32_t modesPorteuse = 0;
    uint32_t modesMedia = 0;
    uint32_t fonctions = 0;
};

struct SModemCallStatus {
    uint32_t etat = 0;
    uint32_t fonctions = 0;
};

class IModemLignes {
public:
    using Rappel = std::function<void(const SModemEvenement&)>;

    virtual ~IModemLignes();

    virtual int32_t Initialize(uint32_t* devices);
    virtual int32_t Shutdown();
    virtual int32_t NegotiateAPIVersion(uint32_t device, uint32_t low, uint32_t high, uint32_t* version);
    virtual int32_t GetDevCaps(uint32_t device, SModemDevCaps* caps);
    virtual int32_t GetAddressCaps(uint32_t device, uint32_t* addrCapFlags);
    virtual int32_t GetAddressStatus(uint32_t line, uint32_t* addressFeatures);
    virtual int32_t GetCallStatus(uint32_t call, SModemCallStatus* status);
    virtual int32_t Open(uint32_t device, uint32_t* line);
    virtual int32_t Close(uint32_t line);
    virtual int32_t SetStatusMessages(uint32_t line, uint32_t lineStates, uint32_t addressStates);
    virtual int32_t MakeCall(uint32_t line, uint32_t* call, const std::string& number);
    virtual int32_t Dial(uint32_t call, const std::string& number);
    virtual int32_t Drop(uint32_t call);
    virtual int32_t DeallocateCall(uint32_t call);
    virtual int32_t GetID(uint32_t call, SModemComm** comm);
    // The data port of an open line, as a call on it would carry its data.
    virtual int32_t GetLineID(uint32_t line, platform::ISerialPort** port);
    virtual int32_t GetDevConfig(uint32_t device, std::vector<uint8_t>* bloc);
    virtual int32_t SetDevConfig(uint32_t device, const uint8_t* bloc, size_t taille);
    virtual int32_t ConfigDialogEdit(uint32_t device, const std::vector<uint8_t>& entree, std::vector<uint8_t>* sortie);
    virtual int32_t TranslateDialog(uint32_t device);
    virtual int32_t GetIcon(uint32_t device, int* icone);

    // Waits at most timeoutMs for line activity and hands every event that
    // came to rappel, on the calling thread.
    virtual void Poll(int timeoutMs, const Rappel& rappel);
};

// The modem panel: the small dialogs of the user interface that declare a
// modem (its port and initialisation string) and edit a modem's
// configuration. Without a panel these operations are unavailable.
class IModemPanneau {
public:
    virtual ~IModemPanneau() = default;
    // Opens the panel that declares a modem into ModemsDeclares(); false
    // when the user declared none (cancelled).
    virtual bool AjouterModem() = 0;
    // Lets the user edit config for modem; false when cancelled.
    virtual bool EditerConfiguration(const SModemDeclare& modem, SModemConfig& config) = 0;
};
void SetModemPanneau(IModemPanneau* panneau);
IModemPanneau* ModemPanneau();
