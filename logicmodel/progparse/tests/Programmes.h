#pragma once
// Test programs built with the built-in definitions: one per kind of block
// the compiler handles, for the round trip and the fuzz run.
#include <functional>
#include <stdexcept>
#include <string>

#include "DecompilerFixture.h"

namespace progparse_test {

// Built-in type ids used by the programs.
enum : uint16_t {
    AND4 = 2, COUNTER = 5, DELAY = 6, DISPLAY = 7, FLICKER = 8, GAIN = 9, NOT = 23, OR4 = 25,
    TIME_SW = 29, XOR = 31, IN_TOR = 35, OUT_TOR = 38, RESETABLE_INITIAL_STEP = 42, INITIAL_STEP = 43, STEP = 44,
    DIV_AND_2 = 47, STEP_CONV_AND_2 = 48, COMPARE = 4,
    IN_CONST = 49, LD_COUNTER = 152, LD_DISPATCHEUR = 159, LD_IN_TOR = 161, LD_OUT_TOR = 166,
};

// A program under construction: blocks are added by type id and number.
struct Programme {
    ModelBuilder mb;
    std::map<uint16_t, std::unique_ptr<SDefFonction>> defs;

    int Ajouter(uint16_t type, uint16_t numero) {
        auto& def = defs[type];
        if (!def)
            def = Bibliotheques::Get().Definition(type);
        if (!def)
            throw std::runtime_error("no definition for type " + std::to_string(type));
        return mb.Add(*def, numero);
    }
};

struct CasAllerRetour {
    const char* nom;
    int32_t commande;
    std::function<void(Programme&, const TableCaracteres&)> construire;
    // What the compiler answers: 0, or a warning that still leaves a whole image.
    int32_t compilation = PROGBUILD_OK;
};

inline void PrintTo(const CasAllerRetour& c, std::ostream* os) { *os << c.nom; }

inline void Portes(Programme& p, const TableCaracteres&) {
    const int i1 = p.Ajouter(IN_TOR, 1), i2 = p.Ajouter(IN_TOR, 2), i3 = p.Ajouter(IN_TOR, 3);
    p.mb.SetParam(i1, 0, 0);
    p.mb.SetParam(i2, 0, 1);
    p.mb.SetParam(i3, 0, 2);
    const int et = p.Ajouter(AND4, 10), non = p.Ajouter(NOT, 11), ou = p.Ajouter(OR4, 12);
    const int xou = p.Ajouter(XOR, 13), q = p.Ajouter(OUT_TOR, 20), q2 = p.Ajouter(OUT_TOR, 21);
    p.mb.SetParam(q, 0, 0);
    p.mb.SetParam(q2, 0, 1);
    // AND4 inputs 3 and 4 unconnected: they share one constant in the image.
    p.mb.Link(i1, 0, et, 0);
    p.mb.Link(i2, 0, et, 1);
    p.mb.Link(i3, 0, non, 0);
    p.mb.Link(et, 0, ou, 0);
    p.mb.Link(non, 0, ou, 2);
    p.mb.Link(i1, 0, xou, 1);
    p.mb.Link(ou, 0, q, 0);
    p.mb.Link(xou, 0, q2, 0);
}

inline void Compteur(Programme& p, const TableCaracteres&) {
    const int comptage = p.Ajouter(IN_TOR, 1), raz = p.Ajouter(IN_TOR, 2);
    const int c = p.Ajouter(COUNTER, 3), q = p.Ajouter(OUT_TOR, 4);
    p.mb.Link(comptage, 0, c, 0);
    p.mb.Link(raz, 0, c, 2);
    p.mb.Link(c, 0, q, 0);
    p.mb.SetOperand(c, 0, 1234);
    p.mb.SetParam(c, 0, 7);
    p.mb.SetParam(c, 1, 1);
    p.mb.SetParam(c, 3, 0);
}

inline void Temporisations(Programme& p, const TableCaracteres&) {
    const int e = p.Ajouter(IN_TOR, 1);
    const int retard = p.Ajouter(DELAY, 2), clignotant = p.Ajouter(FLICKER, 3);
    const int q1 = p.Ajouter(OUT_TOR, 4), q2 = p.Ajouter(OUT_TOR, 5);
    p.mb.Link(e, 0, retard, 0);
    p.mb.Link(retard, 0, clignotant, 0);
    p.mb.Link(retard, 0, q1, 0);
    p.mb.Link(clignotant, 0, q2, 0);
    p.mb.SetOperand(retard, 0, 50);
    p.mb.SetOperand(retard, 1, 20);
    p.mb.SetOperand(clignotant, 0, 5);
    p.mb.SetOperand(clignotant, 1, 15);
    p.mb.SetOperand(clignotant, 2, 300);
    p.mb.SetParam(clignotant, 0, 2);
    p.mb.SetParam(clignotant, 1, 0);
}

// Constants reach value inputs through operands, one of them feeding two
// inputs; GAIN keeps its negative default limit.
inline void ConstantesParOperandes(Programme& p, const TableCaracteres&) {
    const int k1 = p.Ajouter(IN_CONST, 1), k2 = p.Ajouter(IN_CONST, 2);
    p.mb.SetOperand(k1, 0, 300);
    p.mb.SetOperand(k2, 0, uint32_t(-200));
    const int cmp = p.Ajouter(COMPARE, 3), gain = p.Ajouter(GAIN, 4), q = p.Ajouter(OUT_TOR, 5);
    p.mb.LinkOperand(k1, 0, cmp, 1);
    p.mb.LinkOperand(k2, 0, cmp, 2);
    p.mb.LinkOperand(k1, 0, gain, 1);
    p.mb.Link(cmp, 0, q, 0);
    p.mb.SetParam(cmp, 0, 5);
    p.mb.SetParam(gain, 2, uint32_t(-7));
    const int cmp2 = p.Ajouter(COMPARE, 6), q2 = p.Ajouter(OUT_TOR, 7);
    p.mb.Link(gain, 0, cmp2, 1);
    p.mb.LinkOperand(k2, 0, cmp2, 2);
    p.mb.Link(cmp2, 0, q2, 0);
}

// A number display fed through an operand and a three-letter text display.
inline void Affichages(Programme& p, const TableCaracteres&) {
    const int k = p.Ajouter(IN_CONST, 1);
    p.mb.SetOperand(k, 0, 42);
    const int nombre = p.Ajouter(DISPLAY, 2), texte = p.Ajouter(DISPLAY, 3);
    p.mb.LinkOperand(k, 0, nombre, 1);
    p.mb.SetOwnParams(nombre, {{7, 0x88}, {7, 5}, {7, 2}, {5, uint32_t(-32768)}, {5, 32767}, {7, 1}});
    p.mb.SetOwnParams(texte, {{7, 16}, {7, 0}, {7, 3}, {7, 3}, {7, 'A'}, {7, 'B'}, {7, 'C'}});
}

// Two steps passing a token round, moved on by two inputs.
inline void Grafcet(Programme& p, const TableCaracteres&) {
    const int t1 = p.Ajouter(IN_TOR, 1), t2 = p.Ajouter(IN_TOR, 2);
    const int e0 = p.Ajouter(INITIAL_STEP, 10), e1 = p.Ajouter(STEP, 11);
    const int q1 = p.Ajouter(OUT_TOR, 20), q2 = p.Ajouter(OUT_TOR, 21);
    p.mb.Link(t1, 0, e0, 0);
    p.mb.Link(t2, 0, e1, 0);
    p.mb.Link(e0, 1, e1, 1);
    p.mb.Link(e1, 1, e0, 1);
    p.mb.Link(e0, 0, q1, 0);
    p.mb.Link(e1, 0, q2, 0);
}

// A chart that splits into two branches and joins them again, restarted by
// an input: the compiler joins the hidden reset pins of its steps.
inline void GrafcetParallele(Programme& p, const TableCaracteres&) {
    const int raz = p.Ajouter(IN_TOR, 1), t0 = p.Ajouter(IN_TOR, 2), t1 = p.Ajouter(IN_TOR, 3);
    const int t2 = p.Ajouter(IN_TOR, 4), t3 = p.Ajouter(IN_TOR, 5);
    const int e0 = p.Ajouter(RESETABLE_INITIAL_STEP, 10), div = p.Ajouter(DIV_AND_2, 11);
    const int e1 = p.Ajouter(STEP, 12), e2 = p.Ajouter(STEP, 13), conv = p.Ajouter(STEP_CONV_AND_2, 14);
    const int q = p.Ajouter(OUT_TOR, 20);
    p.mb.Link(raz, 0, e0, 0);
    p.mb.Link(t0, 0, e0, 1);
    p.mb.Link(t1, 0, e1, 0);
    p.mb.Link(t2, 0, e2, 0);
    p.mb.Link(t3, 0, conv, 0);
    p.mb.Link(e0, 1, div, 0);
    p.mb.Link(div, 0, e1, 1);
    p.mb.Link(div, 1, e2, 1);
    p.mb.Link(e1, 1, conv, 1);
    p.mb.Link(e2, 1, conv, 2);
    p.mb.Link(conv, 2, e0, 2);
    p.mb.Link(conv, 0, q, 0);
}

// One dated event (six words) and two periodic events (five words each).
inline void HorlogeHebdomadaire(Programme& p, const TableCaracteres&) {
    const int h = p.Ajouter(TIME_SW, 1), q = p.Ajouter(OUT_TOR, 2);
    p.mb.Link(h, 0, q, 0);
    p.mb.SetOwnParams(h, {{1, 1},                                              // locked
                          {7, 1}, {7, 64}, {7, 26}, {7, 12}, {7, 24}, {7, 8}, {7, 0}, // dated
                          {7, 2}, {7, 193}, {7, 31}, {7, 31}, {7, 7}, {7, 30},       // periodic
                          {7, 130}, {7, 31}, {7, 31}, {7, 18}, {7, 0}});
}

// A rung grid with three sections (inputs, outputs, counters) and elements
// linked through it.
inline void Ladder(Programme& p, const TableCaracteres& t) {
    const int d = p.Ajouter(LD_DISPATCHEUR, 0);
    std::vector<std::pair<uint32_t, uint32_t>> grille = {{7, 1}, {7, 3}};
    for (int c = 0; c < 6; ++c)
        grille.push_back({8, uint32_t(0x100 + c)});
    // {section, -, elements, first character, -, cells per element - 1}, then the further words.
    const std::vector<std::vector<uint32_t>> sections = {
        {1, 0, 4, '1', 0, 0}, {2, 0, 4, '1', 0, 4}, {3, 0, 2, '1', 0, 3}};
    for (const auto& s : sections) {
        for (size_t w = 0; w < s.size(); ++w)
            grille.push_back({w == 4 ? 8u : 7u, s[w]});
        for (uint32_t k = 0; k < s[5]; ++k)
            grille.push_back({7, 0});
    }
    p.mb.SetOwnParams(d, grille);
    const uint16_t un = t.Position('1'), deux = t.Position('2');
    const int i1 = p.Ajouter(LD_IN_TOR, uint16_t(1 << 8 | un)), i2 = p.Ajouter(LD_IN_TOR, uint16_t(1 << 8 | deux));
    const int q1 = p.Ajouter(LD_OUT_TOR, uint16_t(2 << 8 | un)), q2 = p.Ajouter(LD_OUT_TOR, uint16_t(2 << 8 | deux));
    const int c1 = p.Ajouter(LD_COUNTER, uint16_t(3 << 8 | un));
    p.mb.SetParam(i1, 0, 0);
    p.mb.SetParam(i2, 0, 1);
    p.mb.SetParam(q1, 1, 0);
    p.mb.SetParam(q2, 1, 1);
    p.mb.SetOperand(c1, 0, 10);
    p.mb.Link(i1, 0, q1, 0);
    p.mb.Link(i2, 0, c1, 0);
    p.mb.Link(c1, 0, q2, 2);
}

// The largest program: 256 blocks, half of them inverting the other half.
inline void DeuxCentCinquanteSixBlocs(Programme& p, const TableCaracteres&) {
    for (uint16_t n = 0; n < 128; ++n) {
        const int e = p.Ajouter(IN_TOR, uint16_t(1000 + n));
        p.mb.SetParam(e, 0, n % 8);
        p.mb.Link(e, 0, p.Ajouter(NOT, uint16_t(2000 + n)), 0);
    }
}

// One output feeding the most inputs a link record holds.
inline void SoixanteQuatreLiens(Programme& p, const TableCaracteres&) {
    const int e = p.Ajouter(IN_TOR, 1);
    for (uint16_t n = 0; n < 16; ++n) {
        const int et = p.Ajouter(AND4, uint16_t(100 + n));
        for (int i = 0; i < 4; ++i)
            p.mb.Link(e, 0, et, i);
    }
}

// Every program, with the compiler command that builds it.
inline const std::vector<CasAllerRetour>& TousLesProgrammes() {
    static const std::vector<CasAllerRetour> cas = {
        {"gates", PROGBUILD_CMD_FBD, Portes},
        {"counter", PROGBUILD_CMD_FBD, Compteur},
        {"timers", PROGBUILD_CMD_FBD, Temporisations},
        {"constantsThroughOperands", PROGBUILD_CMD_FBD, ConstantesParOperandes},
        {"displays", PROGBUILD_CMD_FBD, Affichages},
        {"sequentialChart", PROGBUILD_CMD_FBD, Grafcet},
        // The third and fourth token inputs of the joining step stay free: warning 72.
        {"parallelChart", PROGBUILD_CMD_FBD, GrafcetParallele, 72},
        {"timeSwitch", PROGBUILD_CMD_FBD, HorlogeHebdomadaire},
        {"ladder", PROGBUILD_CMD_LADDER, Ladder},
        {"fullFunctionList", PROGBUILD_CMD_FBD, DeuxCentCinquanteSixBlocs},
        {"sixtyFourLinks", PROGBUILD_CMD_FBD, SoixanteQuatreLiens},
    };
    return cas;
}

inline const CasAllerRetour& ProgrammeNomme(const std::string& nom) {
    for (const CasAllerRetour& c : TousLesProgrammes())
        if (nom == c.nom)
            return c;
    throw std::invalid_argument("no test program " + nom);
}

} // namespace progparse_test
