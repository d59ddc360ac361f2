#pragma once
// Block reads and writes of the module's memory through the serial master:
// a block is cut into requests of the shapes the module accepts, the port is
// opened and closed around it unless the link is held open, and the whole
// block is tried again (three attempts in all) when the link fails.
//
// Every operation returns 0, 10 (the link failed), 15 (a block the module
// cannot take in that shape), 16 (no serial master), 18 (the serial master
// answered code 2) or 19 (the stop question said stop: no request is sent any
// more, the port is still closed).
#include <cstddef>
#include <cstdint>

#include "abi/ProgLoad.h"
#include "abi/SerialLink.h"

namespace progload {

// Module pages the block operations and the commands address.
namespace pageModule {
inline constexpr uint32_t kInit = 0x0000;
inline constexpr uint32_t kCyclique = 0x1400;
inline constexpr uint32_t kEntete = 0x2800;
inline constexpr uint32_t kEnteteFin = 0x28C0;   // header bytes 192-255
inline constexpr uint32_t kParametres = 0x2A00;
inline constexpr uint32_t kParametresFin = 0x65FF;
inline constexpr uint32_t kIdent = 0x6600;
inline constexpr uint32_t kLangues = 0x6800;
inline constexpr uint32_t kHorloge = 0x6900;
inline constexpr uint32_t kHeureEte = 0x6980;
inline constexpr uint32_t kDerive = 0x6990;
inline constexpr uint32_t kEtat = 0x6B00;
inline constexpr uint32_t kCommande = 0x6C00;
inline constexpr uint32_t kSonde = 0x6D00;
inline constexpr uint32_t kComm = 0x6E00;
inline constexpr uint32_t kEcran = 0x6F00;
inline constexpr uint32_t kTouche = 0x6F4E;
inline constexpr uint32_t kImageVivante = 0x7000;
inline constexpr uint32_t kForcageFugitif = 0x7800;
inline constexpr uint32_t kForcageVerrou = 0x7900;
inline constexpr uint32_t kMotDePasse = 0x7A00;
inline constexpr uint32_t kSlots = 0x8000;
inline constexpr uint32_t kTableSlots = 0x9000;
inline constexpr uint32_t kEtendu = 0x80000000;
inline constexpr uint32_t kVersionBoot = 0x8001F08C;
} // namespace pageModule

inline constexpr uint32_t kTailleIdent = 102;
inline constexpr uint32_t kTailleEntete = 256;
inline constexpr uint32_t kTailleLigne = 128;  // rows of the parameter pages
inline constexpr uint32_t kTailleRequete = 64;

// Port states kept in byte 268 of the link settings record.
enum : uint8_t { PORT_PAR_BLOC = 0, PORT_OUVERT = 1, PORT_TENU_AILLEURS = 3 };

// Progress of one command: the total it announces and the bytes done so far.
struct SProgression {
    uint32_t total = 0;
    uint32_t fait = 0;
};

class LienModule {
public:
    // `liaison` is the caller's link settings record (byte 268 the port
    // state), `rappel` the progress callback or null, `arret` the stop
    // question or null.
    LienModule(PFN_SERIALLINK serie, uint8_t* liaison, ProgressionChargeur rappel,
               ArretChargeur arret = nullptr) noexcept
        : m_serie(serie), m_liaison(liaison), m_rappel(rappel), m_question(arret) {}

    // The parameter area's count: a write of the whole area goes by rows.
    void SetNombreParametres(uint32_t n) noexcept { m_nombreParametres = n; }
    SProgression& Progression() noexcept { return m_progression; }

    int LireBloc(uint32_t adresse, uint32_t n, uint8_t* donnees);
    int EcrireBloc(uint32_t adresse, uint32_t n, const uint8_t* donnees);
    // The live image at 0x7000, whole, whatever its size: the module answers
    // a long read there only below 256 bytes, so a larger image is read in
    // parts. The first failing part is the result.
    int LireImageVivante(uint32_t n, uint8_t* donnees);
    // A command word {code, argument} to 0x6C00.
    int Commande(uint8_t code, uint8_t argument);

    // Opens the port and marks it held (command 13); closes it (command 14).
    int OuvrirPort();
    int FermerPort();

    uint8_t EtatPort() const noexcept;
    void SetEtatPort(uint8_t etat) noexcept;

private:
    template <typename Brut>
    int Bloc(Brut&& brut);
    int LireBrut(uint32_t adresse, uint32_t n, uint8_t* donnees);
    int EcrireBrut(uint32_t adresse, uint32_t n, const uint8_t* donnees);
    int EcrireLignes(uint32_t adresse, uint32_t n, const uint8_t* donnees);
    int MotBrut(uint8_t code, uint8_t argument);
    int Lire(uint32_t adresse, uint32_t n, uint8_t* donnees);
    int Ecrire(uint32_t adresse, uint32_t n, const uint8_t* donnees);
    int Serie(int32_t commande, uint32_t n, uint32_t adresse, uint8_t* donnees);
    void Avancer(uint32_t n);

    PFN_SERIALLINK m_serie;
    uint8_t* m_liaison;
    ProgressionChargeur m_rappel;
    ArretChargeur m_question;
    uint32_t m_nombreParametres = 0;
    SProgression m_progression;
    uint32_t m_essai = 1;
    bool m_arret = false;
};

} // namespace progload
