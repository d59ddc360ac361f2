#pragma once
// The codec between the program image (32-bit words) and the module's compact
// program form, the lists derived from a decoded program, and the parameter
// readers and writers. Every routine works on a memory map whose byte-order
// flag orders every multi-byte value of the compact form and of the areas.
//
// Results: 0 done, 1 data error (an operand outside its area, a definition
// the logic model does not give, a value whose width is unknown, input cut
// short, output full), 2 a business function with no slot.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "abi/LogicDefs.h"
#include "abi/ProgLoad.h"

namespace progload {

enum CodecResultat : int { CODEC_OK = 0, CODEC_ERREUR = 1, CODEC_SANS_SLOT = 2 };

// Area numbers of a memory map.
enum Zone : int {
    ZONE_BITS = 0,
    ZONE_OCTETS = 1,
    ZONE_BITS_INTERNES = 2,
    ZONE_MOTS_INTERNES = 3,
    ZONE_PARAMETRES = 4,
    ZONE_PROGRAMME = 5,
    ZONE_INIT = 6,
    ZONE_ENTETE = 7,
};

inline constexpr int METIER_NB_SLOTS_MAX = 255;

// Business-function code table: the first business code, the slot count, the
// slot size and the function type id per slot (0 free, 0xFFFF continuation).
struct STableMetier {
    uint8_t premierCode = 240;
    uint8_t nbSlots = 0;
    uint16_t tailleSlot = 256;
    uint16_t ids[METIER_NB_SLOTS_MAX] = {};
};

// What the codec needs of a function definition.
struct SDefCodec {
    uint8_t valeurBrute = 0;  // the record ends with a raw initial value
    uint8_t nbEntrees = 0;
    uint8_t nbSorties = 0;
    uint8_t nbTroisieme = 0;  // third-group pins
    uint16_t nbParams = 0;
    uint8_t nbVarInternes = 0;
    uint32_t typesEntrees[DEF_NB_MAX_ENTREES] = {};
    uint32_t typesSorties[DEF_NB_MAX_SORTIES] = {};
    uint32_t typesTroisieme[DEF_NB_MAX_OPERANDES] = {};
    uint32_t typesVarInternes[DEF_NB_MAX_VAR_INTERNES] = {};
    std::vector<uint32_t> typesParams;

    bool AReferenceParam() const { return nbParams != 0; }
    // Words of one function record in the image form, type and block number included.
    uint32_t MotsEnregistrement() const {
        return 2u + nbEntrees + nbSorties + nbTroisieme + nbVarInternes + (AReferenceParam() ? 1u : 0u)
               + (valeurBrute ? 1u : 0u);
    }
};

// Where the codec finds the definitions: null when the type is unknown.
class Definitions {
public:
    virtual ~Definitions() = default;
    virtual const SDefCodec* Trouver(uint16_t typeId) = 0;
};

// Definitions fetched from the logic model with command 4, each type once.
class DefinitionsLogicDefs final : public Definitions {
public:
    explicit DefinitionsLogicDefs(LogicDefsModeleLogiqueFn fn) : m_fn(fn) {}
    const SDefCodec* Trouver(uint16_t typeId) override;

private:
    LogicDefsModeleLogiqueFn m_fn;
    std::unique_ptr<SDefFonction> m_tampon;
    std::map<uint16_t, std::unique_ptr<SDefCodec>> m_cache;
};

// Extracts the codec's view of a definition; null when its counts exceed the record's slots.
std::unique_ptr<SDefCodec> ExtraireDefinition(const SDefFonction& def);

// The map's area entry, or null for an area number outside 0..7.
const SZoneMemoire& ZoneDe(const SCarteMemoire& carte, int zone);

// Multi-byte values in the map's byte order.
uint32_t LireValeur(const uint8_t* p, uint32_t largeur, const SCarteMemoire& carte);
void EcrireValeur(uint8_t* p, uint32_t largeur, uint32_t valeur, const SCarteMemoire& carte);
// The bits a value of `largeur` bytes holds.
inline uint32_t Masque(uint32_t largeur) { return largeur >= 4 ? 0xFFFFFFFFu : (1u << (8 * largeur)) - 1; }

// Image words (at most `nbMots`, ended by a type id 0) to compact bytes (at most
// `capacite`); `ecrits` receives the bytes written, end mark included.
int CoderProgramme(const uint32_t* mots, size_t nbMots, uint8_t* sortie, size_t capacite,
                   size_t& ecrits, const STableMetier& metiers, const SCarteMemoire& carte,
                   Definitions& defs);

// Compact bytes (at most `nbOctets`) to image words (at most `capacite`, end word included).
int DecoderProgramme(const uint8_t* octets, size_t nbOctets, uint32_t* sortie, size_t capacite,
                     const STableMetier& metiers, const SCarteMemoire& carte, Definitions& defs);

// Live bit and word lists of a decoded program, each sorted by address.
int ListerVariables(const uint32_t* programme, size_t nbMots, SListeVariables& bits,
                    SListeVariables& mots, const SCarteMemoire& carte, Definitions& defs);

// Parameter list of a decoded program, sorted by address; `zoneParams` is the
// parameter area image (`tailleZone` bytes), read for the variable layouts.
int ListerParametres(const uint32_t* programme, size_t nbMots, SListeVariables& params,
                     const SCarteMemoire& carte, const uint8_t* zoneParams, size_t tailleZone,
                     Definitions& defs);

// Values of the list's entries read from an area image.
int LireParametres(const uint8_t* zone, size_t taille, SListeVariables& liste, const SCarteMemoire& carte);
int LireBits(const uint8_t* image, size_t taille, SListeVariables& liste, const SCarteMemoire& carte);
int LireMots(const uint8_t* image, size_t taille, SListeVariables& liste, const SCarteMemoire& carte);

// Writes every entry's value into the parameter area image; checks every entry
// against the area before it writes any.
int CoderParametres(const SListeVariables& liste, uint8_t* zone, size_t taille, const SCarteMemoire& carte);

// Encodes a change list into the smallest span that covers it: `sortie` gets
// the bytes from `debut`, `etendue` of them (0 for an empty list).
int CoderModifsParametres(const SListeVariables& liste, uint8_t* sortie, size_t capacite,
                          uint32_t& debut, uint32_t& etendue, const SCarteMemoire& carte);

void RemplirValeursVariables(const SListeVariables& bits, const SListeVariables& mots,
                             SValeursCible& valeurs);
void RemplirValeursParametres(const SListeVariables& params, SValeursCible& valeurs);

// Sorts a list in place by address, ascending, keeping equal addresses in order.
void TrierParametres(SListeVariables& liste);

} // namespace progload
