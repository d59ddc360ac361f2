// The built-in catalogue as the program sees it through the fetch command:
// every listed type, the invariants every record keeps, and telling rows.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LogicDefsLib.h"

namespace {

// Reads the built-in catalogue through the fetch command and checks it at three levels. The list
// of ids and names drives the tests that visit every type; for each record, helper functions check
// the label scheme, the zero bytes behind each text and the untouched state of unused slots.
// Chosen records are then compared in full by their labels, and others by the number of their
// pins. Helpers take a text that says where a slot sits, because their failures would otherwise
// not show which record is meant.
struct Listed {
    uint16_t id;
    const char* nom;
};

// clang-format off
const Listed kListed[] = {
    {1, "ALT"}, {2, "AND4"}, {3, "BOOLEAN"}, {4, "COMPARE"}, {5, "COUNTER"}, {6, "DELAY"},
    {7, "DISPLAY"}, {8, "FLICKER"}, {9, "GAIN"}, {10, "H_METER"}, {11, "INIT_CONST_A"},
    {12, "INIT_CONST_B"}, {13, "INIT_CONST_C"}, {14, "INIT_CONST_D"}, {15, "INIT_CONST_M_A"},
    {16, "INIT_CONST_M_B"}, {17, "INIT_CONST_M_C"}, {18, "INIT_CONST_M_D"}, {19, "INIT_VAR_A"},
    {20, "INIT_VAR_M_A"}, {21, "NAND4"}, {22, "NOR4"}, {23, "NOT"}, {24, "ONE SHOT"}, {25, "OR4"},
    {26, "PULSE"}, {27, "SCHMITT"}, {28, "SET RESET"}, {29, "TIME_SW"}, {30, "UP/DOWN COUNTER"},
    {31, "XOR"}, {32, "ZONE CMP"}, {33, "IN_ANA"}, {34, "IN_ANA_F"}, {35, "IN_TOR"}, {36, "IN_TOR_F"},
    {37, "OUT_PWM"}, {38, "OUT_TOR"}, {39, "IN_C_ON"}, {40, "IN_C_OFF"}, {41, "INIT_JETON"},
    {42, "RESETABLE_INITIAL_STEP"}, {43, "INITIAL_STEP"}, {44, "STEP"}, {45, "STEP_DIVOR_2"},
    {46, "CONV_OR_2"}, {47, "DIV_AND_2"}, {48, "STEP_CONV_AND_2"}, {49, "IN_CONST"}, {50, "IN_1_SEC"},
    {51, "IN_BT_A"}, {52, "IN_BT_B"}, {53, "IN_BT_B"}, {54, "IN_BT_ESC"}, {55, "IN_BT_OK"},
    {56, "IN_BT_PLUS"}, {57, "IN_BT_MOINS"}, {58, "MULTIPLEXER"}, {59, "IN_ETE_HIVER"},
    {60, "INTEGER_IN"}, {61, "INTEGER_OUT"}, {62, "ETAT_MODULE"}, {63, "INIT_VI_CONST_U16"},
    {64, "INIT_VI_CONST_M_U16"}, {67, "INIT_VI_S16_VAR_S16"}, {68, "INIT_VI_S16_VAR_M_S16"},
    {69, "INIT_VI_CONST_U32"}, {70, "INIT_VI_CONST_M_U32"}, {71, "INIT_S_VAR_JETON"},
    {72, "INIT_S_VAR_M_JETON"}, {73, "INIT_S_VAR_S16"}, {74, "INIT_S_VAR_M_S16"},
    {75, "INIT_VI_CONST_JETON"}, {76, "INIT_VI_CONST_M_JETON"}, {77, "INIT_VI_VAR_JETON"},
    {78, "INIT_VI_VAR_M_JETON"}, {79, "INIT_M_JETON"}, {80, "ADD_SUB"}, {81, "MUL_DIV"},
    {82, "CAM_BLOC_S"}, {83, "ARCHIVE_S"}, {84, "HIGH SPEED COUNTER"}, {85, "MOT->BITS"},
    {86, "BITS->MOT"}, {151, "comparateur analogique"}, {152, "COUNTER"}, {153, "temporisateur"},
    {154, "LD_TEXTE"}, {155, "LD_HORLOGE"}, {156, "LD_MEMOIRE_INTERNE"}, {157, "comparateur compteur"},
    {158, "LD_INIT_DISPATCHEUR"}, {159, "LD_DISPATCHEUR"}, {161, "LD_IN_TOR"}, {162, "LD_IN_BOUTON"},
    {166, "LD_OUT_TOR"}, {167, "LD_OUT_BACKLIGHT"}, {168, "LD_IN_ETE_HIVER"}, {169, "IN_BT_B"},
    {170, "IN_BT_ESC"}, {173, "HIGH SPEED COUNTER"},
};
// clang-format on

class CatalogueTest : public LogicDefsFixture {};

TEST_F(CatalogueTest, everyListedTypeIsFetchedByItsId) {
    // The tests visit only what the list holds, so a row lost from it would silently reduce what
    // they cover. The fixed count prevents that.
    ASSERT_EQ(std::size(kListed), 101u);
    for (const Listed& l : kListed) {
        uint32_t code = 0;
        auto rec = lib.Fetch(l.id, code);
        // Fetching goes by the id inside the record, not by the position in the table, so these
        // two must fail here although they are listed.
        if (l.id == 169 || l.id == 170) {
            // These entries share the records of 53 and 54: found under those ids only.
            EXPECT_EQ(code, LOGICDEFS_DEF_INCONNUE) << l.id;
            continue;
        }
        ASSERT_EQ(code, 0u) << l.id;
        EXPECT_STREQ(rec->nom, l.nom) << l.id;
        EXPECT_EQ(rec->typeId, l.id) << l.nom;
    }
}

// Looks at raw bytes because a string comparison stops at the first NUL and would miss leftovers
// behind it. A length of 0 gives true.
bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

template <typename Slot>
void ExpectNullSlot(const Slot& s, const std::string& where) {
    // An unused slot is marked by the word "NULL", not by an empty label.
    EXPECT_STREQ(s.label, "NULL") << where;
    // The 5 bytes skipped are the four letters and their NUL; the rest of the label field must be
    // zero.
    EXPECT_TRUE(AllZero(s.label + 5, sizeof s.label - 5)) << where;
    // Checks everything behind the label in one go, including any padding, and so relies on the
    // label being the first member of each slot type.
    EXPECT_TRUE(AllZero(reinterpret_cast<const char*>(&s) + sizeof s.label, sizeof s - sizeof s.label)) << where;
}

// Label scheme: a prefix, a pin number, one of the given letters, then an
// underscore and a description ("I1L_ENTREE 1"); "INV" for a pin not drawn
// when allowed. Parameters may stop after the number ("P1"); variables may
// carry any suffix ("VI1_TEMPO").
struct Scheme {
    const char* prefix;
    const char* letters; // nullptr: no letter
    bool inv;
    bool bareNumber;     // "P1", "VI2"
    bool anySuffix;
};

// Walks the label from left to right. "I1L_ENTREE 1" with the input scheme passes the prefix "I",
// the digit, the letter L, then an underscore with text behind it. "P2" with the parameter scheme
// ends after the digits and is accepted as a bare number.
bool Matches(const std::string& label, const Scheme& s) {
    // Only the first three letters are compared; whatever follows "INV" is accepted.
    if (s.inv && label.compare(0, 3, "INV") == 0) return true;
    const size_t p = std::strlen(s.prefix);
    if (label.compare(0, p, s.prefix) != 0) return false;
    size_t i = p;
    while (i < label.size() && label[i] >= '0' && label[i] <= '9') ++i;
    // At least one digit is required after the prefix.
    if (i == p) return false;
    if (s.letters != nullptr) {
        // The length test has to come first: past the end label[i] is a NUL, and strchr finds the
        // NUL that ends the letter list, so "I1" would pass as if it had its letter.
        if (i >= label.size() || std::strchr(s.letters, label[i]) == nullptr) return false;
        ++i;
    }
    // Reaching the end is settled before the next character is looked at. "P1" passes, while "I1L"
    // without a description fails.
    if (i == label.size()) return s.bareNumber;
    if (s.anySuffix) return true;
    // The underscore must be followed by at least one character, so "I1L_" is rejected.
    return label[i] == '_' && i + 1 < label.size();
}

template <typename Slot>
void ExpectLabel(const Slot& s, const Scheme& scheme, const std::string& where) {
    const size_t len = strnlen(s.label, sizeof s.label);
    // Fatal, because the lines below treat the label as a C string and need its NUL inside the
    // field.
    ASSERT_LT(len, sizeof s.label) << where;
    EXPECT_TRUE(AllZero(s.label + len, sizeof s.label - len)) << where;
    EXPECT_TRUE(Matches(s.label, scheme)) << where << " " << s.label;
    // A data type without a width could not be placed in memory, so each used slot must have a
    // type of known size.
    EXPECT_GT(TailleTypeDonnee(s.typeDonnee), 0) << where << " type " << s.typeDonnee;
}

TEST_F(CatalogueTest, everyRecordKeepsTheInvariants) {
    const Scheme entree{"I", "LU", true, false, false};
    // Operands are checked with this scheme too, because they share the "O" numbering with the
    // outputs: type 5 has outputs 1, 3 and 4, and its operand is "O2R_VALEUR DE PRESELECTION".
    const Scheme sortie{"O", "RD", true, false, false};
    const Scheme param{"P", nullptr, false, true, false};
    const Scheme vi{"VI", nullptr, false, true, true};
    for (const Listed& l : kListed) {
        if (l.id == 169 || l.id == 170) continue;
        uint32_t code = 0;
        auto rec = lib.Fetch(l.id, code);
        ASSERT_EQ(code, 0u) << l.id;
        const SDefFonction& d = *rec;
        const std::string t = std::to_string(l.id) + " ";
        // These limits are the array lengths of the record. They are fatal because the retention
        // and link checks below index the arrays up to these counts.
        ASSERT_LE(d.nbEntrees, 20);
        ASSERT_LE(d.nbSorties, 20);
        ASSERT_LE(d.nbOperandes, 10);
        ASSERT_LE(d.nbParams, 2048);
        ASSERT_LE(d.nbVarInternes, 10);
        // The longest names, such as "RESETABLE_INITIAL_STEP", have 22 characters and just fit.
        EXPECT_LT(strnlen(d.nom, sizeof d.nom), 23u) << t;
        EXPECT_TRUE(AllZero(d.nom + strlen(d.nom), sizeof d.nom - strlen(d.nom))) << t;
        EXPECT_EQ(d.reserve, 0) << t;
        EXPECT_EQ(d.integre, 1) << t;
        // "STEP_CONV_AND_2", code 48, is the only record with this flag set.
        EXPECT_EQ(d.codeGenA, std::strcmp(d.nom, "STEP_CONV_AND_2") == 0 ? 1 : 0) << t;
        EXPECT_EQ(d.codeGenB, 0) << t;
        EXPECT_TRUE(AllZero(d.octetsBlocs, 3)) << t;
        EXPECT_EQ(d.reserve2, 0) << t;
        EXPECT_LE(d.blocSortie, 1) << t;
        EXPECT_LE(d.valeurInit, 1) << t;
        const std::string lib_(d.bibliotheque), io(d.classeES);
        EXPECT_TRUE(lib_ == "Q2DC51" || lib_ == "Q2DC55" || lib_ == "TOUS") << t << lib_;
        EXPECT_TRUE(io == "TOR" || io == "S16" || io == "PWM" || io == "BUSINTS16" || io == "NON_CONNECTEE") << t;

        // Runs over the full array and not just the used part, so that data left behind the last
        // input is found as well.
        for (int i = 0; i < 20; ++i) {
            const std::string w = t + "input " + std::to_string(i + 1);
            if (i < d.nbEntrees) {
                ExpectLabel(d.entrees[i], entree, w);
                EXPECT_EQ(d.entrees[i].borne, 0u) << w;
            } else {
                ExpectNullSlot(d.entrees[i], w);
            }
        }
        for (int i = 0; i < 10; ++i) {
            const std::string w = t + "operand " + std::to_string(i + 1);
            if (i < d.nbOperandes) ExpectLabel(d.operandes[i], sortie, w);
            else ExpectNullSlot(d.operandes[i], w);
        }
        // All 2048 places are checked for every record, although the largest record uses 86 of
        // them.
        for (int i = 0; i < 2048; ++i) {
            const std::string w = t + "parameter " + std::to_string(i + 1);
            if (i < d.nbParams) ExpectLabel(d.params[i], param, w);
            else ExpectNullSlot(d.params[i], w);
        }
        // A retention number names a boolean "RECUP_COUPURE_SECT" parameter;
        // a link number names an input of the same data type.
        auto retention = [&](unsigned n, const std::string& w) {
            // 0 stands for no retention. Other numbers count from 1, hence the n - 1 below, and
            // the range check must come before it.
            if (n == 0) return;
            ASSERT_LE(n, d.nbParams) << w;
            EXPECT_EQ(d.params[n - 1].typeDonnee, 1u) << w;
            EXPECT_NE(std::strstr(d.params[n - 1].label, "RECUP_COUPURE_SECT"), nullptr) << w;
        };
        auto link = [&](unsigned n, uint32_t type, const std::string& w) {
            // Neither 0 nor 255 names an input: 0 means no link, and 255 is the mark carried by
            // the outputs of type 42.
            if (n == 0 || n == 255) return;
            ASSERT_LE(n, d.nbEntrees) << w;
            EXPECT_EQ(d.entrees[n - 1].typeDonnee, type) << w;
        };
        for (int i = 0; i < 20; ++i) {
            const std::string w = t + "output " + std::to_string(i + 1);
            const SDefSortie& s = d.sorties[i];
            if (i >= d.nbSorties) {
                ExpectNullSlot(s, w);
                continue;
            }
            ExpectLabel(s, sortie, w);
            EXPECT_EQ(s.reserve, 0u) << w;
            retention(s.numParamRecup, w);
            link(s.numEntreeLien, s.typeDonnee, w);
        }
        for (int i = 0; i < 10; ++i) {
            const std::string w = t + "variable " + std::to_string(i + 1);
            const SDefVarInterne& v = d.varInternes[i];
            if (i >= d.nbVarInternes) {
                ExpectNullSlot(v, w);
                continue;
            }
            ExpectLabel(v, vi, w);
            EXPECT_EQ(v.reserve, 0u) << w;
            EXPECT_EQ(v.reserve2, 0) << w;
            EXPECT_EQ(v.reserve3, 0) << w;
            retention(v.numParamRecup, w);
            link(v.numEntreeLien, v.typeDonnee, w);
        }
    }
}

// "inputs / outputs / operands / parameters / variables", labels joined by ","
struct Row {
    uint16_t id;
    const char* nom;
    const char* pins;
};

// Builds one line from the five groups in a fixed order, with "-" for an empty one. Type 29 gives
// "- / O1R_SORTIE / - / P1_LOCKIHM,P2,P3 / -".
std::string Labels(const SDefFonction& d) {
    std::string s;
    auto group = [&s](const auto* slots, int n) {
        std::string g;
        for (int i = 0; i < n; ++i) g += (i ? "," : "") + std::string(slots[i].label);
        // The separator depends on whether the text is still empty. This works because each group
        // adds at least "-", so only the first call finds it empty.
        s += (s.empty() ? "" : " / ") + (n ? g : "-");
    };
    group(d.entrees, d.nbEntrees);
    group(d.sorties, d.nbSorties);
    group(d.operandes, d.nbOperandes);
    group(d.params, d.nbParams);
    group(d.varInternes, d.nbVarInternes);
    return s;
}

TEST_F(CatalogueTest, tellingRowsAreReproduced) {
    const Row rows[] = {
        {1, "ALT", "I1L_COMMANDE,I2L_REMISE A ZERO / O1R_SORTIE / - / - / VI1"},
        {5, "COUNTER",
         "I1L_COMPTAGE,I2L_DECOMPTAGE,I3L_REMISE A ZERO / O1R_SORTIE,O3R_VALEUR COURANTE COMPTAGE,"
         "O4R_VALEUR COURANTE TEMPORISATION / O2R_VALEUR DE PRESELECTION / P1,P2,P3,P4_RECUP_COUPURE_SECT / "
         "VI1,VI2,VI3"},
        {29, "TIME_SW", "- / O1R_SORTIE / - / P1_LOCKIHM,P2,P3 / -"},
        {53, "IN_BT_B", "I1L_RETROECLAIRAGE / - / - / P1_TOUCHES_ACTIVES,P2_MINUTERIE / VI1_TREF,VI2"},
        {84, "HIGH SPEED COUNTER",
         "I1L_DEVALIDATION,I2L_REMISE A ZERO / O1R_SORTIE,O3R_VALEUR COURANTE COMPTAGE,"
         "O4R_VALEUR COURANTE TEMPORISATION / O2R_VALEUR DE PRESELECTION / "
         "P1,P2,P3,P4_RECUP_COUPURE_SECT,P5_LOCKIHM / VI1_TEMPO"},
        {152, "COUNTER",
         "I1L_PULSE_COMPTE,I2L_COMPTAGE/DECOMPTAGE,I3L_REMISE A ZERO / O1R_SORTIE,O3R_VALEUR COURANTE COMPTAGE / "
         "O2R_VALEUR DE PRESELECTION / P1_RECUP_COUPURE_SECT,P2_SENS_PRESELECTION,P3_LOCKIHM / VI1_I1LPR"},
        {158, "LD_INIT_DISPATCHEUR", "- / - / - / P1_DEPLACEMENT_PARAM1_DU_DISPATCHEUR / -"},
    };
    for (const Row& r : rows) {
        uint32_t code = 0;
        auto rec = lib.Fetch(r.id, code);
        ASSERT_EQ(code, 0u) << r.id;
        EXPECT_STREQ(rec->nom, r.nom);
        // One operand is a std::string, so the contents are compared and not the pointers.
        EXPECT_EQ(Labels(*rec), r.pins) << r.id;
    }
}

// The characters of a text start as spaces: the 72 of "DISPLAY" (P7-P78,
// after its kind 16, position and length words) as those of "LD_TEXTE".
TEST_F(CatalogueTest, textParametersStartAsSpaces) {
    uint32_t code = 0;
    auto display = lib.Fetch(7, code);
    ASSERT_EQ(code, 0u);
    ASSERT_EQ(display->nbParams, 78);
    EXPECT_EQ(display->params[0].valeur, 16u);
    // The index is one below the pin number: indexes 1 to 5 are P2 to P6 and hold 0, and indexes 6
    // to 77 are P7 to P78, the 72 characters, which hold 32.
    for (int p = 1; p < 78; ++p)
        EXPECT_EQ(display->params[p].valeur, p < 6 ? 0u : 32u) << display->params[p].label;
    auto texte = lib.Fetch(154, code);
    ASSERT_EQ(code, 0u);
    EXPECT_EQ(texte->params[2].valeur, 32u) << texte->params[2].label;
}

struct Counts {
    uint16_t id;
    // A count of -1 means that this group is not compared for the type.
    int in, out, op, par, vi;
};

TEST_F(CatalogueTest, smallestAndLargestRecords) {
    const Counts counts[] = {
        {49, 0, 0, 1, 0, 0},   // "IN_CONST": one operand and nothing else
        {159, 0, 0, 0, 11, 0}, // "LD_DISPATCHEUR": 11 parameters and nothing else
        {86, 16, 1, 0, 0, 0},  // "BITS->MOT": 16 inputs
        {85, 1, 16, 0, 0, 0},  // "MOT->BITS": 16 outputs
        {154, -1, -1, -1, 86, 1}, // "LD_TEXTE": 86 parameters
        {7, -1, -1, -1, 78, -1},  // "DISPLAY"
        {82, -1, -1, -1, 52, 2},  // "CAM_BLOC_S"
        {153, -1, -1, -1, -1, 5}, // "temporisateur": 5 variables
    };
    for (const Counts& c : counts) {
        uint32_t code = 0;
        auto d = lib.Fetch(c.id, code);
        ASSERT_EQ(code, 0u) << c.id;
        if (c.in >= 0) {
            EXPECT_EQ(d->nbEntrees, c.in) << c.id;
        }
        if (c.out >= 0) {
            EXPECT_EQ(d->nbSorties, c.out) << c.id;
        }
        if (c.op >= 0) {
            EXPECT_EQ(d->nbOperandes, c.op) << c.id;
        }
        if (c.par >= 0) {
            EXPECT_EQ(d->nbParams, c.par) << c.id;
        }
        if (c.vi >= 0) {
            EXPECT_EQ(d->nbVarInternes, c.vi) << c.id;
        }
    }
    // No record goes beyond those largest counts.
    int most[5] = {};
    // Takes the maximum of each group over the whole list, so a new record larger than those named
    // above changes a result.
    for (const Listed& l : kListed) {
        uint32_t code = 0;
        auto d = lib.Fetch(l.id, code);
        if (code != 0) continue;
        const int n[5] = {d->nbEntrees, d->nbSorties, d->nbOperandes, d->nbParams, d->nbVarInternes};
        for (int k = 0; k < 5; ++k) most[k] = std::max(most[k], n[k]);
    }
    // Exact values, well inside the room a record offers: 16 of 20 inputs and outputs, 3 of 10
    // operands, 86 of 2048 parameters and 5 of 10 variables.
    EXPECT_EQ(most[0], 16);
    EXPECT_EQ(most[1], 16);
    EXPECT_EQ(most[2], 3);
    EXPECT_EQ(most[3], 86);
    EXPECT_EQ(most[4], 5);

    // A 47-character output label fills its field up to the terminating NUL.
    uint32_t code = 0;
    auto flicker = lib.Fetch(8, code);
    // Built with an explicit length of 48, so that the NUL is part of the comparison and the last
    // byte of the field is checked as well. Index 3 is the fourth output although its label says
    // 7.
    EXPECT_EQ(std::string(flicker->sorties[3].label, 48), std::string("O7R_VALEUR COURANTE NOMBRE/DUREE CYCLES x 0.1 S") + '\0');
}

} // namespace
