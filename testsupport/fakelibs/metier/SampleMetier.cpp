// A sample business-function library: one function type with one input and
// one output, its definition, its performance entry for one key, its
// description record, a parameter record it keeps, its pictures, and its
// simulation entry: the output is the input inverted. Built several times
// with other codes, versions and exports for the manager's tests, and once
// as a time-program modifier.
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include "abi/DefFonction.h"
#include "abi/DllVersion.h"
#include "abi/ImageMetier.h"
#include "abi/Performances.h"

// The pictures, compiled in from images/ (entree idle, sortie active, bloc).
extern const uint8_t kImage_entree[];
extern const uint32_t kTailleImage_entree;
extern const uint8_t kImage_sortie[];
extern const uint32_t kTailleImage_sortie;
extern const uint8_t kImage_bloc[];
extern const uint32_t kTailleImage_bloc;

#ifndef METIER_CODE
#define METIER_CODE 201
#endif
#ifndef METIER_MAJEUR
#define METIER_MAJEUR 1
#endif
#ifndef METIER_MINEUR
#define METIER_MINEUR 0
#endif
#ifndef METIER_NOM
#define METIER_NOM "ECHANTILLON"
#endif
// The performance key the library has an entry for.
#ifndef METIER_CLE
#define METIER_CLE 1
#endif

#define METIER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kTailleParams = 16484;
uint8_t g_params[kTailleParams];
int g_attache = 0;
SImageMetier g_images[3];

// The simulated firmware's accessors and exchange variables, looked up in
// the firmware library whose handle the workshop passes.
using Accesseur = void (*)();
struct SFirmware {
    Accesseur litBit = nullptr;
    Accesseur ecritBit = nullptr;
    Accesseur incIndex = nullptr;
    uint8_t* ptrData1 = nullptr;
    uint8_t* ptrData2 = nullptr;
} g_firmware;

void Lier(intptr_t handle)
{
    void* h = reinterpret_cast<void*>(handle);
    if (h == nullptr)
        return;
    g_firmware.litBit = reinterpret_cast<Accesseur>(dlsym(h, "lit_bit_metier"));
    g_firmware.ecritBit = reinterpret_cast<Accesseur>(dlsym(h, "ecrit_bit_metier"));
    g_firmware.incIndex = reinterpret_cast<Accesseur>(dlsym(h, "IncIndex_metier"));
    g_firmware.ptrData1 = static_cast<uint8_t*>(dlsym(h, "PtrData1"));
    g_firmware.ptrData2 = static_cast<uint8_t*>(dlsym(h, "PtrData2"));
}

void Definition(SDefFonction& def)
{
    std::memset(&def, 0, sizeof def);
    std::strncpy(def.nom, METIER_NOM, sizeof def.nom - 1);
    def.typeId = METIER_CODE;
    def.nbEntrees = 1;
    def.nbSorties = 1;
    // Logic pins: a time-program modifier takes what a time switch gives.
    std::strncpy(def.entrees[0].label, "I1L_IN", sizeof def.entrees[0].label - 1);
    def.entrees[0].typeDonnee = TYPE_DONNEE_LOGIQUE;
    std::strncpy(def.sorties[0].label, "O1R_OUT", sizeof def.sorties[0].label - 1);
    def.sorties[0].typeDonnee = TYPE_DONNEE_LOGIQUE;
    auto* octets = reinterpret_cast<uint8_t*>(&def);
    octets[126311] = METIER_MAJEUR;
    octets[126313] = METIER_MINEUR;
    octets[126312] = 4;
}

#ifdef METIER_PARAMETRES
// A choice, a number, a text and a choice in an operand, listed out of
// their numbers' order.
void Description(uint8_t* desc)
{
    auto texte = [desc](size_t offset, const char* t) { std::strcpy(reinterpret_cast<char*>(desc + offset), t); };
    auto entier = [desc](size_t offset, int32_t v) { std::memcpy(desc + offset, &v, sizeof v); };
    desc[2] = 2; // choices
    desc[3] = 1; // texts
    desc[4] = 1; // numbers
    // PA3: four modes in bits 1 and 2 of P2.
    size_t e = 8;
    texte(e, "PA3_Mode");
    desc[e + 36] = 2;
    desc[e + 38] = 1;
    desc[e + 39] = 2;
    desc[e + 40] = 4;
    const char* modes[4] = {"Arret", "Manuel", "Auto", "Test"};
    for (int c = 0; c < 4; ++c) {
        desc[e + 41 + 33 * c] = static_cast<uint8_t>(c);
        texte(e + 42 + 33 * c, modes[c]);
    }
    texte(e + 305, "Mode de marche");
    // PA4: a direction in the first operand, editable in edition only.
    e = 8 + 372;
    texte(e, "PA4_Sens");
    entier(e + 32, 2);
    desc[e + 37] = 1;
    desc[e + 40] = 2;
    desc[e + 41] = 1;
    texte(e + 42, "Montee");
    desc[e + 41 + 33] = 2;
    texte(e + 42 + 33, "Descente");
    // PA2: a name of 4 characters from P3.
    e = 7448;
    texte(e, "PA2_Nom");
    desc[e + 36] = 3;
    desc[e + 38] = 4;
    texte(e + 39, "Nom du poste");
    // PA1: a 4-bit delay at bit 5 of P1.
    e = 9528;
    texte(e, "PA1_Delai");
    desc[e + 36] = 1;
    desc[e + 38] = 5;
    desc[e + 39] = 4;
    entier(e + 40, 0);
    entier(e + 44, 12);
    texte(e + 48, "s");
    texte(e + 64, "Delai avant marche");
}
#else
// One text of one character: the first parameter.
void Description(uint8_t* desc)
{
    desc[3] = 1;
    std::strcpy(reinterpret_cast<char*>(desc + 7448), "Seuil");
    desc[7448 + 36] = 1;
    desc[7448 + 38] = 1;
}
#endif

} // namespace

METIER_EXPORT int32_t DC1A_METIER(int32_t commande, intptr_t p2, intptr_t, intptr_t, intptr_t p5, intptr_t p6,
                                  intptr_t p7, intptr_t p8, intptr_t p9, intptr_t p10, intptr_t p11, intptr_t p12,
                                  intptr_t, intptr_t p14)
{
    switch (commande) {
    case 0:
        if (p2 == 0) {
            return 2;
        }
        *reinterpret_cast<SDllVersion*>(p2) = {0x1A, 2, 3};
        return 0;
    case 1:
        ++g_attache;
        Lier(p14);
        return 0;
    case 2:
        if (p10 == 0) {
            return 2;
        }
        Definition(*reinterpret_cast<SDefFonction*>(p10));
        return 0;
    case 3: {
        if (uint8_t(p8) != METIER_CLE) {
            return 7;
        }
        auto* entree = reinterpret_cast<SPerformanceEntree*>(p9);
        std::memset(entree, 0, sizeof *entree);
        entree->typeId = METIER_CODE;
        entree->version[0] = METIER_MAJEUR;
        entree->version[1] = METIER_MINEUR;
        std::strncpy(entree->nom, METIER_NOM, sizeof entree->nom - 1);
        entree->nbSlotsMetier = 1;
        entree->tempsExecution = 25;
        return 0;
    }
    case 4:
        Description(reinterpret_cast<uint8_t*>(p11));
        return 0;
    case 6:
        std::memcpy(reinterpret_cast<uint8_t*>(p6), g_params, kTailleParams);
        return 0;
    case 7:
        std::memcpy(g_params, reinterpret_cast<const uint8_t*>(p6), kTailleParams);
        return 0;
    case 8: {
        // The box of the only variant, idle and active, and the block.
        auto* table = reinterpret_cast<intptr_t*>(p7);
        std::memset(table, 0, 33 * sizeof(intptr_t));
        g_images[0] = {kTailleImage_entree, kImage_entree};
        g_images[1] = {kTailleImage_sortie, kImage_sortie};
        g_images[2] = {kTailleImage_bloc, kImage_bloc};
        table[0] = reinterpret_cast<intptr_t>(&g_images[0]);
        table[16] = reinterpret_cast<intptr_t>(&g_images[1]);
        table[32] = reinterpret_cast<intptr_t>(&g_images[2]);
        return 0;
    }
    case 9:
        --g_attache;
        return 0;
    case 11:
        reinterpret_cast<uint32_t*>(p12)[1] = 0;
        return 0;
    case 12:
    case 13:
        return p5 == 0 ? 2 : 0;
    default:
        return 1;
    }
}

#ifndef METIER_SANS_SIMU
// Called by the firmware's list walk with Index on the entry's operands:
// the input bit at offset 0, the output bit at offset 2.
METIER_EXPORT void DC1A_SIMU()
{
    const SFirmware& f = g_firmware;
    if (!f.litBit || !f.ecritBit || !f.incIndex || !f.ptrData1 || !f.ptrData2)
        return; // never bound to a firmware
    f.ptrData1[0] = 0;
    f.litBit();
    const uint8_t entree = f.ptrData1[0];
    f.ptrData1[0] = 2;
    f.ptrData2[0] = entree != 0 ? 0 : 1;
    f.ecritBit();
    f.ptrData1[0] = 4;
    f.incIndex();
}
#endif

// How many attachments are open (tests).
METIER_EXPORT int METIER_ATTACHE()
{
    return g_attache;
}
