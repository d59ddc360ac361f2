// The built-in records checked against what their readers expect: the
// operand bytes that the module's handlers step over, and the flags, values,
// retention and link numbers that code generation relies on.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "LogicDefsLib.h"

namespace {

// Compares built-in records, fetched through the loaded library, with expected numbers held in
// tables inside the tests. One test recomputes a type's operand byte count from its pins; others
// compare flags, library names, default values, retention and link numbers, declaration types and
// parameter names. The tests that scan a range of ids go from 1 to 199 and skip ids whose fetch
// returns an error, and for them a type absent from an expected table must lack the property. The
// fixture loads the library afresh for each test, so the tests share no state.
class CatalogueAgreementTest : public LogicDefsFixture {
protected:
    std::unique_ptr<SDefFonction> Def(uint16_t id) {
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        // The check is non-fatal because a fatal gtest assertion can only be used in a function
        // returning void, and this one returns the record.
        EXPECT_EQ(code, 0u) << id;
        return d;
    }
};

// Bytes of one function entry's operands in the module's list: a bit pin is a
// 2-byte bit number, any other pin a 4-byte address, the parameters one
// 4-byte address, and an initial-value type ends with its value's bytes.
int OperandBytes(const SDefFonction& d) {
    // Types 1 to 3 are the bit types. Code 1 has two inputs, one output and one variable, all
    // bits, so it gives 4 x 2 = 8 bytes.
    auto pin = [](uint32_t type) { return type >= 1 && type <= 3 ? 2 : 4; };
    int n = 0;
    for (int i = 0; i < d.nbEntrees; ++i) n += pin(d.entrees[i].typeDonnee);
    for (int i = 0; i < d.nbSorties; ++i) n += pin(d.sorties[i].typeDonnee);
    // Operands count as 4 bytes whatever their data type, so the bit rule is not applied to them.
    // Code 49 has a single operand and nothing else, which gives its 4 bytes.
    n += 4 * d.nbOperandes;
    for (int i = 0; i < d.nbVarInternes; ++i) n += pin(d.varInternes[i].typeDonnee);
    // The whole parameter block is reached through one address, so the number of parameters does
    // not matter. Code 29 has one bit output and three parameters and gives 2 + 4 = 6.
    if (d.nbParams > 0) n += 4;
    if (d.valeurInit) {
        // The pin that receives the value is the single output if there is one, otherwise the
        // first internal variable. initialValueTypesHaveOneValuePin checks that the flagged types
        // have this shape.
        const uint32_t t = d.nbSorties == 1 ? d.sorties[0].typeDonnee : d.varInternes[0].typeDonnee;
        n += TailleTypeDonnee(t);
    }
    return n;
}

TEST_F(CatalogueAgreementTest, operandBytesMatchTheModuleHandlers) {
    // clang-format off
    const std::map<uint16_t, int> handlerBytes = {
        {1, 8}, {2, 10}, {3, 14}, {4, 16}, {5, 32}, {6, 32}, {7, 12}, {8, 44}, {9, 14}, {10, 36},
        {11, 3}, {12, 6}, {13, 3}, {14, 5}, {15, 7}, {16, 10}, {17, 7}, {18, 9}, {19, 4}, {20, 8},
        {21, 10}, {22, 10}, {23, 4}, {24, 24}, {25, 10}, {26, 10}, {27, 16}, {28, 10}, {29, 6},
        {30, 26}, {31, 6}, {32, 20}, {33, 8}, {34, 12}, {35, 6}, {36, 10}, {37, 8}, {38, 6},
        {39, 2}, {40, 2}, {41, 3}, {42, 14}, {43, 12}, {44, 12}, {45, 16}, {46, 10}, {47, 8},
        {48, 22}, {49, 4}, {50, 6}, {51, 2}, {52, 2}, {53, 12}, {54, 2}, {55, 2}, {56, 2},
        {57, 2}, {58, 14}, {59, 2}, {60, 8}, {61, 8}, {62, 16}, {63, 6}, {64, 10}, {67, 8},
        {68, 12}, {69, 8}, {70, 12}, {73, 8}, {74, 12}, {79, 7}, {80, 20}, {81, 20}, {82, 34},
        {83, 48}, {84, 26}, {85, 36}, {86, 36},
        // Ladder handlers; 155, 161, 167, 168 and 173 run the FBD handlers of
        // codes 29, 35, 53, 59 and 84.
        {151, 22}, {152, 22}, {153, 44}, {154, 42}, {155, 6}, {156, 20}, {157, 22}, {158, 4},
        {159, 4}, {161, 6}, {162, 6}, {166, 20}, {167, 12}, {168, 2}, {173, 26},
    };
    // clang-format on
    for (const auto& [id, bytes] : handlerBytes) {
        // Only the codes in the table are checked. Some listed types, such as 71, 72 and 75 to 78,
        // have no byte count here, so a change to their pins does not show in this test.
        auto d = Def(id);
        EXPECT_EQ(OperandBytes(*d), bytes) << id << " " << d->nom;
    }
}

TEST_F(CatalogueAgreementTest, initialValueTypesHaveOneValuePin) {
    const std::set<uint16_t> withValue = {11, 12, 13, 14, 15, 16, 17, 18, 41, 63, 64, 69, 70, 75, 76, 79};
    for (uint16_t id = 1; id < 200; ++id) {
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        // Ids without a record, such as 65 or 169, are passed over, because what Fetch returns for
        // them is not a definition and its fields mean nothing.
        if (code != 0) continue;
        // The set works in both directions: a listed type without the flag fails, and so does a
        // flagged type that is not listed.
        EXPECT_EQ(d->valeurInit, withValue.count(id) ? 1 : 0) << id;
        if (!d->valeurInit) continue;
        // The value's width comes from the single output, else the single variable.
        const bool oneOutput = d->nbSorties == 1;
        // With one output the number of internal variables is free; with no output there must be
        // exactly one variable. Any other shape would leave OperandBytes without a single pin to
        // take the width from.
        EXPECT_TRUE(oneOutput || (d->nbSorties == 0 && d->nbVarInternes == 1)) << id;
        const uint32_t t = oneOutput ? d->sorties[0].typeDonnee : d->varInternes[0].typeDonnee;
        // A width of 0 would make OperandBytes leave out the value that ends the entry.
        EXPECT_GT(TailleTypeDonnee(t), 0) << id;
    }
}

TEST_F(CatalogueAgreementTest, flagsLibrariesAndInputOutputClasses) {
    // This flag is independent of the input/output class below: 7, 53, 154 and 167 are output
    // blocks but stay "NON_CONNECTEE", while inputs such as 33 have a class and no flag.
    const std::set<uint16_t> outputBlocks = {7, 37, 38, 53, 61, 154, 166, 167};
    const std::set<uint16_t> shared = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 39, 40, 41, 49, 63, 64,
                                       67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 158};
    const std::map<uint16_t, std::string> io = {{33, "S16"}, {34, "S16"}, {35, "TOR"}, {36, "TOR"},
                                                {37, "PWM"}, {38, "TOR"}, {60, "BUSINTS16"},
                                                {61, "BUSINTS16"}, {161, "TOR"}, {166, "TOR"}};
    for (uint16_t id = 1; id < 200; ++id) {
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        if (code != 0) continue;
        EXPECT_EQ(d->blocSortie, outputBlocks.count(id) ? 1 : 0) << id;
        // The shared set is tested before the id range, and the order matters: 158 is above 151
        // but belongs to "TOUS". Otherwise 167 gives "Q2DC55" and 42 gives "Q2DC51".
        const char* libName = shared.count(id) ? "TOUS" : id >= 151 ? "Q2DC55" : "Q2DC51";
        EXPECT_STREQ(d->bibliotheque, libName) << id;
        auto it = io.find(id);
        EXPECT_STREQ(d->classeES, it == io.end() ? "NON_CONNECTEE" : it->second.c_str()) << id;
    }
}

// Value at byte 56 of the named pin; "id:group:label".
struct Valeur {
    uint16_t id;
    char group; // I input, O output, A operand, P parameter, V internal variable
    // Compared as a whole with the label in the record, pin number included, so a renumbered pin
    // counts as not found.
    const char* label;
    int32_t valeur;
};

TEST_F(CatalogueAgreementTest, unconnectedDefaultAndInitialValues) {
    // clang-format off
    const Valeur cases[] = {
        {2, 'I', "I4L_ENTREE 4", 1}, {21, 'I', "I1L_ENTREE 1", 1}, {22, 'I', "I1L_ENTREE 1", 0},
        {25, 'I', "I2L_ENTREE 2", 0}, {31, 'I', "I2L_ENTREE 2", 1}, {23, 'I', "I1L_ENTREE", 0},
        {4, 'I', "I1L_VALIDATION FONCTION", 1}, {9, 'I', "I1L_VALIDATION FONCTION", 1},
        {7, 'I', "I1L_VALIDATION FONCTION", 1}, {27, 'I', "I1L_VALIDATION FONCTION", 1},
        {32, 'I', "I1L_VALIDATION FONCTION", 1}, {8, 'I', "I1L_COMMANDE", 1},
        {80, 'I', "I3L_ENTREE 2", 0}, {81, 'I', "I2L_ENTREE 1", 1}, {81, 'I', "I4L_ENTREE 3", 1},
        {81, 'I', "I1L_PROPAGATION D'ERREUR", 0},
        {39, 'O', "O1R_NIVEAU 1 PERMANENT", 1}, {40, 'O', "O1R_NIVEAU 0 PERMANENT", 0},
        {42, 'O', "O1R_SORTIE D'ETAPE", 1}, {43, 'O', "O1R_SORTIE D'ETAPE", 1},
        {44, 'O', "O1R_SORTIE D'ETAPE", 0}, {83, 'O', "O4R_JOUR", 1}, {83, 'O', "O6R_ANNEE", 1},
        {83, 'O', "O2R_MINUTE", 0},
        {9, 'P', "P4", 32767}, {9, 'P', "P5", -32768}, {7, 'P', "P1", 16}, {7, 'P', "P2", 0},
        {53, 'P', "P1_TOUCHES_ACTIVES", 63}, {53, 'P', "P2_MINUTERIE", 30},
        {167, 'P', "P1_TOUCHES_ACTIVES", 63}, {8, 'P', "P1", 3}, {26, 'P', "P1", 2},
        {5, 'P', "P1", 1}, {84, 'P', "P1", 0}, {34, 'P', "P2", 255}, {36, 'P', "P2", 1},
        {82, 'P', "P2_CAM SIZE", 1}, {154, 'P', "P1_DESCR_CHAINE", 16}, {154, 'P', "P73", 32},
        {154, 'P', "P74_DESCR_VAL1", 0}, {153, 'P', "P2_MODE", 1}, {153, 'A', "O6R_UNITE_CONSIGNE", 2},
        {49, 'A', "O1R_CONSTANTE NUMERIQUE", 0}, {5, 'V', "VI1", 1}, {5, 'V', "VI3", 0},
    };
    // clang-format on
    for (const Valeur& c : cases) {
        auto d = Def(c.id);
        const std::string w = std::to_string(c.id) + " " + c.label;
        bool found = false;
        // The slot and value types are left open because pins, outputs and internal variables are
        // three different structures, and the last two name the field valeurInit instead of
        // valeur. Only the first n slots, those in use, are searched.
        auto check = [&](const auto* slots, int n, auto valeur) {
            for (int i = 0; i < n; ++i)
                if (std::strcmp(slots[i].label, c.label) == 0) {
                    // The cast to a signed number lets negative defaults be listed as such: a
                    // stored 0xFFFF8000 compares equal to the -32768 of "P5" in type 9, but
                    // 0x00008000 would not.
                    EXPECT_EQ(static_cast<int32_t>(valeur(slots[i])), c.valeur) << w;
                    found = true;
                    return;
                }
        };
        switch (c.group) {
        case 'I': check(d->entrees, d->nbEntrees, [](const SDefPin& p) { return p.valeur; }); break;
        case 'A': check(d->operandes, d->nbOperandes, [](const SDefPin& p) { return p.valeur; }); break;
        case 'P': check(d->params, d->nbParams, [](const SDefPin& p) { return p.valeur; }); break;
        case 'O': check(d->sorties, d->nbSorties, [](const SDefSortie& p) { return p.valeurInit; }); break;
        case 'V': check(d->varInternes, d->nbVarInternes, [](const SDefVarInterne& p) { return p.valeurInit; }); break;
        }
        // Without this check a misspelt label or an unknown group letter would compare nothing and
        // pass.
        EXPECT_TRUE(found) << w;
    }
}

// Both numbers count from 1, and 0 means none. Retention 4 on the outputs of type 5 points to its
// "P4_RECUP_COUPURE_SECT", and link 1 on the variable of type 152 points to its first input,
// "I1L_PULSE_COMPTE".
TEST_F(CatalogueAgreementTest, retentionAndLinkNumbers) {
    // Output retention number, the same on every output of the type; 0 elsewhere.
    const std::map<uint16_t, int> outputRetention = {
        {6, 1}, {10, 1}, {30, 1}, {82, 1}, {83, 1}, {152, 1}, {153, 1}, {156, 1}, {166, 1},
        {8, 2}, {24, 2}, {5, 4}, {84, 4}, {173, 4}};
    // Internal variables with a retention or a link number: "id label" -> {retention, link}.
    const std::map<std::string, std::pair<int, int>> variables = {
        {"1 VI1", {0, 1}}, {"6 VI1", {0, 1}}, {"24 VI1", {0, 1}}, {"26 VI1", {0, 1}}, {"83 VI1", {0, 1}},
        {"20 VI1_BIT", {1, 0}}, {"82 VI1", {1, 0}}, {"82 VI2", {1, 0}},
        {"152 VI1_I1LPR", {0, 1}}, {"153 VI1_CPREC", {0, 1}}, {"153 VI3_TINTER", {1, 0}},
        {"153 VI4_TENC", {1, 0}}, {"153 VI5_RPREC", {0, 2}}, {"154 VI1", {86, 0}},
        {"156 VI1_FPREC", {0, 1}}, {"156 VI2_MODE", {1, 0}}, {"166 VI1_FPREC", {0, 1}},
        {"166 VI2_MODE", {1, 0}}};
    // Counts the table rows that met a variable. A row whose id or label matches nothing would
    // otherwise never be compared, so the final check requires all of them to be used.
    size_t seen = 0;
    for (uint16_t id = 1; id < 200; ++id) {
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        if (code != 0) continue;
        auto r = outputRetention.find(id);
        for (int i = 0; i < d->nbSorties; ++i) {
            EXPECT_EQ(d->sorties[i].numParamRecup, r == outputRetention.end() ? 0 : r->second) << id;
            // 255 is a special mark found on the outputs of type 42 only; it is not an input
            // number.
            EXPECT_EQ(d->sorties[i].numEntreeLien, id == 42 ? 255 : 0) << id;
        }
        for (int i = 0; i < d->nbVarInternes; ++i) {
            const std::string key = std::to_string(id) + " " + d->varInternes[i].label;
            auto v = variables.find(key);
            const auto want = v == variables.end() ? std::pair<int, int>{0, 0} : v->second;
            seen += v != variables.end();
            EXPECT_EQ(d->varInternes[i].numParamRecup, want.first) << key;
            EXPECT_EQ(d->varInternes[i].numEntreeLien, want.second) << key;
        }
    }
    EXPECT_EQ(seen, variables.size());
}

// Declaration type of an output or internal variable by data type, retention
// and link, as code generation chooses it; 0 when the pin cannot be declared.
uint16_t DeclarationType(bool variable, uint32_t type, bool ret, bool link) {
    const bool bit = type == 1 || type == 2;
    // Type 3 has a single declaration type, 41, without retention or link, so a pin of this type
    // that has either cannot be declared.
    if (type == 3) return ret || link ? 0 : 41;
    if (!variable) {
        // 65 and 66 have no record in the catalogue. A bit output with a link therefore gets a
        // nonzero number here but fails at the fetch in the test below.
        if (ret && link) return bit ? 66 : 74;
        if (ret) return bit ? 15 : 16;
        if (link) return bit ? 65 : 73;
        // Outputs are only split into bits and the rest, while variables are split further by
        // width. An output of another width than type 12 still gets 12 here, and the width
        // comparison in the test reports it.
        return bit ? 11 : 12;
    }
    if (bit) return ret && link ? 0 : ret ? 17 : link ? 19 : 13;
    if (type == 5 || type == 8 || type == 10) return ret && link ? 68 : ret ? 64 : link ? 67 : 63;
    const bool octet = type == 4 || type == 7;
    if (ret && link) return 0;
    if (ret) return octet ? 18 : 70;
    return octet ? 14 : 69;
}

TEST_F(CatalogueAgreementTest, declarationsAddressTheMemoryOfTheirPin) {
    // The loader places a declaration's pin by the declaration type's own
    // record: an output word goes to output memory, a variable word to
    // internal memory. The declaring type must therefore hold the same kind
    // of pin, of the same width, as the pin it declares. The initialisation
    // types are declarations themselves and are never declared.
    auto initialisation = [](uint16_t id) {
        return (id >= 11 && id <= 20) || id == 41 || (id >= 63 && id <= 79) || id == 158;
    };
    for (uint16_t id = 1; id < 200; ++id) {
        if (initialisation(id)) continue;
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        if (code != 0) continue;
        auto check = [&](bool variable, const char* label, uint32_t type, unsigned ret, unsigned link) {
            // The special mark 255 is not an input link, so these pins, the outputs of type 42,
            // are left out.
            if (link == 255) return;
            const std::string w = std::to_string(id) + " " + label;
            // Only the presence of a retention or link number matters for the choice; which
            // parameter or input it names does not.
            const uint16_t decl = DeclarationType(variable, type, ret != 0, link != 0);
            // A fatal assertion inside the lambda leaves only the lambda, so the remaining pins
            // are still checked.
            ASSERT_NE(decl, 0) << w;
            uint32_t c = 0;
            auto rec = lib.Fetch(decl, c);
            ASSERT_EQ(c, 0u) << w << " declared by " << decl;
            const bool declVariable = rec->nbSorties == 0;
            // With exactly one pin, either the output or the variable at index 0 is the declared
            // one, which the lines below rely on.
            ASSERT_EQ(rec->nbSorties + rec->nbVarInternes, 1) << decl;
            EXPECT_EQ(declVariable, variable) << w << " declared by " << decl << " " << rec->nom;
            const uint32_t declType = declVariable ? rec->varInternes[0].typeDonnee : rec->sorties[0].typeDonnee;
            // Width alone cannot tell a bit from a byte: types 13 and 14 both carry a one-byte
            // value, in 2 + 1 and 4 + 1 bytes. The bit class is therefore compared separately.
            EXPECT_EQ(declType <= 3, type <= 3) << w;
            EXPECT_EQ(TailleTypeDonnee(declType), TailleTypeDonnee(type)) << w;
        };
        for (int i = 0; i < d->nbSorties; ++i) {
            const SDefSortie& s = d->sorties[i];
            check(false, s.label, s.typeDonnee, s.numParamRecup, s.numEntreeLien);
        }
        for (int i = 0; i < d->nbVarInternes; ++i) {
            const SDefVarInterne& v = d->varInternes[i];
            check(true, v.label, v.typeDonnee, v.numParamRecup, v.numEntreeLien);
        }
    }
}

TEST_F(CatalogueAgreementTest, namesThatPagesAndCompilerLookUp) {
    // Parameters searched by name: the retain setting and the front-panel lock.
    const std::set<uint16_t> retain = {5, 6, 8, 10, 15, 16, 17, 18, 20, 24, 30, 64, 68, 70, 72, 74, 76,
                                       78, 79, 82, 83, 84, 152, 153, 154, 156, 166, 173};
    // Types 84, 152, 153 and 173 are in both sets, so one record may have to hold both parameters.
    const std::set<uint16_t> lock = {29, 84, 151, 152, 153, 155, 157, 173};
    for (uint16_t id = 1; id < 200; ++id) {
        uint32_t code = 0;
        auto d = lib.Fetch(id, code);
        if (code != 0) continue;
        int nRetain = 0, nLock = 0;
        for (int i = 0; i < d->nbParams; ++i) {
            // Searched as a part of the label because the pin number before it varies:
            // "P4_RECUP_COUPURE_SECT" in type 5, "P1_RECUP_COUPURE_SECT" in type 152. Counting the
            // matches makes a second one in the same record fail too.
            nRetain += std::strstr(d->params[i].label, "RECUP_COUPURE_SECT") != nullptr;
            nLock += std::strstr(d->params[i].label, "LOCKIHM") != nullptr;
        }
        EXPECT_EQ(nRetain, retain.count(id) ? 1 : 0) << id;
        EXPECT_EQ(nLock, lock.count(id) ? 1 : 0) << id;
    }
}

} // namespace
