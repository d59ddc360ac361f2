// A sample business-function library: one function type with one input and
// one output, its definition, its performance entry for one key, its
// description record, a parameter record it keeps, its pictures, and its
// simulation entry: the output is the input inverted. Built several times
// with other codes, versions and exports for the manager's tests, and once
// as a time-program modifier, which also reprograms the time switch whose
// program memory its parameter shares.
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include "abi/DefFonction.h"
#include "abi/DllVersion.h"
#include "abi/ImageMetier.h"
#include "abi/Performances.h"
#include "abi/SimAddress.h"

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
    // What the modifier needs besides: the parameter reader, the byte copy
    // with its count, the walk's Index, the memory map and the word area.
    Accesseur litOctetParam = nullptr;
    Accesseur copie = nullptr;
    uint8_t* nbr = nullptr;
    uint8_t* index = nullptr;
    const uint8_t* carte = nullptr;
    uint8_t* mots = nullptr;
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
    g_firmware.litOctetParam = reinterpret_cast<Accesseur>(dlsym(h, "lit_u8_par_metier"));
    g_firmware.copie = reinterpret_cast<Accesseur>(dlsym(h, "DC53_LoadFlashByte_Metier"));
    g_firmware.nbr = static_cast<uint8_t*>(dlsym(h, "Nbr"));
    g_firmware.index = static_cast<uint8_t*>(dlsym(h, "Index"));
    g_firmware.carte = static_cast<const uint8_t*>(dlsym(h, "CiblePC"));
    g_firmware.mots = static_cast<uint8_t*>(dlsym(h, "IS161_Mots"));
}

void Definition(SDefFonction& def)
{
    std::memset(&def, 0, sizeof def);
    std::strncpy(def.nom, METIER_NOM, sizeof def.nom - 1);
    def.typeId = METIER_CODE;
    def.nbEntrees = 1;
    def.nbSorties = 1;
#ifdef METIER_MODIF
    // Its parameter: the program of the time switch that feeds it.
    def.nbParams = 1;
    std::strncpy(def.params[0].label, "P1_PROGRAMME", sizeof def.params[0].label - 1);
    def.params[0].typeDonnee = TYPE_DONNEE_U8;
#endif
#ifdef METIER_PARAMETRES
    // The words its description designates: a delay and a mode in P1 and
    // P2, a name of four characters in P3 to P6, a direction in an operand.
    def.nbParams = 6;
    const char* params[6] = {"P1_DELAI", "P2_MODE", "P3_NOM1", "P4_NOM2", "P5_NOM3", "P6_NOM4"};
    for (int i = 0; i < 6; ++i) {
        std::strncpy(def.params[i].label, params[i], sizeof def.params[i].label - 1);
        def.params[i].typeDonnee = i < 2 ? TYPE_DONNEE_U32 : TYPE_DONNEE_U8;
    }
    def.nbOperandes = 1;
    std::strncpy(def.operandes[0].label, "O1R_SENS", sizeof def.operandes[0].label - 1);
    def.operandes[0].typeDonnee = TYPE_DONNEE_U8;
    def.operandes[0].valeur = 1;
#endif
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

#ifdef METIER_MODIF
namespace {

uint32_t Lire32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Ecrire32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Copies n bytes between two addresses of the module's memory.
void Copier(uint32_t de, uint32_t vers, uint8_t n)
{
    const SFirmware& f = g_firmware;
    Ecrire32(f.ptrData1, de);
    Ecrire32(f.ptrData2, vers);
    f.nbr[0] = n;
    f.copie();
}

// The modifier's program: every day of every week, on at 00:04 (event 0)
// and off at 00:06 (event 1), as a time switch codes its weekly events.
constexpr uint8_t kProgramme[10] = {192, 31, 127, 0, 4, 129, 31, 127, 0, 6};

// The time switch's program, whose first byte the parameter at operand
// offset 4 addresses, gets the modifier's times when it holds two weekly
// events and no dated one: the events are written through a copy from the
// last bytes of the word area, which are given back afterwards.
void Reprogrammer()
{
    const SFirmware& f = g_firmware;
    if (!f.litOctetParam || !f.copie || !f.nbr || !f.index || !f.carte || !f.mots)
        return;
    const auto octet = [&](uint8_t position) {
        f.ptrData1[0] = 4;
        f.ptrData2[0] = position;
        f.litOctetParam();
        return f.ptrData1[0];
    };
    if (octet(1) != 0 || octet(2) != 2)
        return;
    SCarteMemoire carte;
    std::memcpy(&carte, f.carte, sizeof carte);
    const SZoneMemoire& zone = carte.zones[1];
    if (zone.nombre < 16)
        return;
    const uint32_t reserve = zone.nombre - 16u;
    const uint32_t brouillon = zone.base + reserve;
    uint8_t garde[16];
    std::memcpy(garde, f.mots + reserve, sizeof garde);
    Copier(Lire32(f.index) + 4, brouillon, 4);
    const uint32_t programme = Lire32(f.mots + reserve);
    std::memcpy(f.mots + reserve, kProgramme, sizeof kProgramme);
    Copier(brouillon, programme + 3, sizeof kProgramme);
    std::memcpy(f.mots + reserve, garde, sizeof garde);
}

} // namespace
#endif

#ifndef METIER_SANS_SIMU
// Called by the firmware's list walk with Index on the entry's operands:
// the input bit at offset 0, the output bit at offset 2 (and, for the
// modifier, its parameter's address at offset 4).
METIER_EXPORT void DC1A_SIMU()
{
    const SFirmware& f = g_firmware;
    if (!f.litBit || !f.ecritBit || !f.incIndex || !f.ptrData1 || !f.ptrData2)
        return; // never bound to a firmware
#ifdef METIER_MODIF
    Reprogrammer();
#endif
    f.ptrData1[0] = 0;
    f.litBit();
    const uint8_t entree = f.ptrData1[0];
    f.ptrData1[0] = 2;
    f.ptrData2[0] = entree != 0 ? 0 : 1;
    f.ecritBit();
#ifdef METIER_MODIF
    f.ptrData1[0] = 8;
#else
    f.ptrData1[0] = 4;
#endif
    f.incIndex();
}
#endif

// How many attachments are open (tests).
METIER_EXPORT int METIER_ATTACHE()
{
    return g_attache;
}
