/*
 * Supplies the fallback behaviour of a modem line service, the packing of modem settings into a
 * byte block, and two program-wide registries: the declared modems and the panel used to declare
 * them. A service derived from IModemLignes overrides the calls it supports, and whatever it
 * leaves alone answers LINEERR_OPERATIONUNAVAIL. Settings leave through Encode and come back
 * through Decode, which accepts only blocks with the size, signature and version that Encode
 * writes.
 */
#include "core/ModemLignes.h"

#include <cstring>
#include <thread>

namespace {

IModemPanneau* g_pPanneau = nullptr;

// Exact match only: 9600 passes, 14400 does not. Decode refuses the whole block on a false answer.
bool VitesseConnue(uint32_t vitesse)
{
    static const uint32_t connues[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    for (uint32_t v : connues) {
        if (v == vitesse) {
            return true;
        }
    }
    return false;
}

} // namespace

// The list is built on the first call and shared by reference, so a change made by one caller is
// seen by the others.
std::vector<SModemDeclare>& ModemsDeclares()
{
    static std::vector<SModemDeclare> modems;
    return modems;
}

// The bytes are the raw memory of the structure, so their order and spacing follow the platform's
// layout. The speed is not checked here: one that VitesseConnue does not list encodes but will not
// decode.
std::vector<uint8_t> SModemConfig::Encode() const
{
    SModemConfigBloc bloc{};
    std::memcpy(bloc.signature, "QMDM", 4);
    bloc.taille = sizeof(SModemConfigBloc);
    bloc.version = 1;
    bloc.vitesse = vitesse;
    bloc.delaiConnexion = delaiConnexion;
    bloc.delaiGarde = delaiGarde;
    bloc.delaiCommande = delaiCommande;
    bloc.format = format;
    const auto* octets = reinterpret_cast<const uint8_t*>(&bloc);
    return std::vector<uint8_t>(octets, octets + sizeof bloc);
}

std::optional<SModemConfig> SModemConfig::Decode(const uint8_t* octets, size_t taille)
{
    SModemConfigBloc bloc{};
    // The length must be tested before the copy, which reads a full block whatever was passed in.
    if (!octets || taille != sizeof bloc) {
        return std::nullopt;
    }
    std::memcpy(&bloc, octets, sizeof bloc);
    // One failed test rejects the block whole, so no partly filled configuration gets out.
    if (std::memcmp(bloc.signature, "QMDM", 4) != 0 || bloc.taille != sizeof bloc || bloc.version != 1 ||
        !VitesseConnue(bloc.vitesse) || bloc.format > 1) {
        return std::nullopt;
    }
    SModemConfig config;
    config.vitesse = bloc.vitesse;
    config.delaiConnexion = bloc.delaiConnexion;
    config.delaiGarde = bloc.delaiGarde;
    config.delaiCommande = bloc.delaiCommande;
    config.format = bloc.format;
    return config;
}

IModemLignes::~IModemLignes() = default;

int32_t IModemLignes::Initialize(uint32_t*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::Shutdown() { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::NegotiateAPIVersion(uint32_t, uint32_t, uint32_t, uint32_t*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetDevCaps(uint32_t, SModemDevCaps*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetAddressCaps(uint32_t, uint32_t*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetAddressStatus(uint32_t, uint32_t*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetCallStatus(uint32_t, SModemCallStatus*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::Open(uint32_t, uint32_t*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::Close(uint32_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::SetStatusMessages(uint32_t, uint32_t, uint32_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::MakeCall(uint32_t, uint32_t*, const std::string&) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::Dial(uint32_t, const std::string&) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::Drop(uint32_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::DeallocateCall(uint32_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetID(uint32_t, SModemComm**) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetLineID(uint32_t, platform::ISerialPort**) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetDevConfig(uint32_t, std::vector<uint8_t>*) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::SetDevConfig(uint32_t, const uint8_t*, size_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::ConfigDialogEdit(uint32_t, const std::vector<uint8_t>&, std::vector<uint8_t>*)
{
    return LINEERR_OPERATIONUNAVAIL;
}
int32_t IModemLignes::TranslateDialog(uint32_t) { return LINEERR_OPERATIONUNAVAIL; }
int32_t IModemLignes::GetIcon(uint32_t, int*) { return LINEERR_OPERATIONUNAVAIL; }

void IModemLignes::Poll(int timeoutMs, const Rappel&)
{
    // Nothing ever happens on a missing service; the wait still takes its
    // time so that the waiting loops do not spin.
    if (timeoutMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
}

// The pointer is kept without ownership: the panel must live until another one, or null, replaces
// it.
void SetModemPanneau(IModemPanneau* panneau)
{
    g_pPanneau = panneau;
}

IModemPanneau* ModemPanneau()
{
    return g_pPanneau;
}
