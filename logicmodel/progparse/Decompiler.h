#pragma once
// Internal passes of the decompiler behind PROGPARSE.
#include <cstdint>
#include <map>
#include <memory>

#include "abi/LogicDefs.h"
#include "abi/ProgParse.h"

namespace progparse {

// A decompilation stops with a result code and, for a definition problem, the
// type id that caused it. Thrown by the passes, caught at the entry.
struct Echec {
    int32_t code;
    uint16_t detail = 0;
};

// Records come from the caller's allocation callback and are constructed in
// place, value-initialised; null from the callback stops the decompilation.
class Allocateur {
public:
    Allocateur(ProgParseAllocFn allouer, ProgParseFreeFn liberer) : m_allouer(allouer), m_liberer(liberer) {}

    void* Bloc(size_t taille);
    void Liberer(void* bloc) noexcept;

    template <class T> T* Nouveau() { return new (Bloc(sizeof(T))) T{}; }
    // A 48-byte label holding `texte` (at most 47 characters), NUL-filled.
    char* Label(const char* texte);

private:
    ProgParseAllocFn m_allouer;
    ProgParseFreeFn m_liberer;
};

// Types whose parameter count is read from the image rather than from the definition.
enum TypeSpecial : uint16_t {
    TYPE_DISPLAY = 7,
    TYPE_TIME_SW = 29,
    TYPE_LD_HORLOGE = 155,
    TYPE_LD_DISPATCHEUR = 159,
};

constexpr bool EstTypeSpecial(uint16_t type) noexcept {
    return type == TYPE_DISPLAY || type == TYPE_TIME_SW || type == TYPE_LD_HORLOGE ||
           type == TYPE_LD_DISPATCHEUR;
}

// A value of the parameter table as the model holds it: the image keeps the
// value's 1, 2 or 4 bytes, and a signed 16-bit value (code 5) is widened
// with its sign, as the definitions hold such defaults (-32768 is 0xFFFF8000).
constexpr uint32_t ValeurModele(uint32_t typeDonnee, uint32_t valeur) noexcept {
    return typeDonnee == TYPE_DONNEE_S16 ? uint32_t(int32_t(int16_t(uint16_t(valeur)))) : valeur;
}

class Decompilateur {
public:
    Decompilateur(SModeleProgramme& modele, const SImageProgramme& image, Allocateur& allocateur)
        : m_modele(modele), m_image(image), m_alloc(allocateur) {}

    // Runs the six passes in order; throws Echec at the first failure.
    void Executer(void* logicdefs);

private:
    static constexpr int NB_DEBUTS = MODELE_NB_FONCTIONS + 2;
    static constexpr uint16_t FIN_TABLE = IMAGE_MOTS_ZONE2 + 1;

    const SDefFonction& Definition(uint16_t typeId);
    // A definition whose counts fit the exchange record.
    const SDefFonction& DefinitionBloc(uint16_t typeId);
    uint16_t Mot(int bloc, int rang) const noexcept;

    void Lier(void* logicdefs);
    void ParcourirTable();
    void ConstruireBlocs();
    void ConstruireBloc(int k, char* texte, char* copie);
    void RelierPins();
    void LireValeurs();
    void LireParamsSpeciaux(SFctCompil& bloc, const SDefFonction& def, uint32_t premier, uint32_t limite);
    void CopierEntete();
    void LireConfigurations();

    SModeleProgramme& m_modele;
    const SImageProgramme& m_image;
    Allocateur& m_alloc;
    LogicDefsModeleLogiqueFn m_logique = nullptr;
    std::map<uint16_t, std::unique_ptr<SDefFonction>> m_definitions;
    // Index in area 2 of the first word of each block; after the last block
    // the index of the ending 0 word, then FIN_TABLE.
    uint16_t m_debuts[NB_DEBUTS] = {};
    int m_nbBlocs = 0;
};

} // namespace progparse
