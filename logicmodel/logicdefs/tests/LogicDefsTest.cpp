// The logic model's four entries called through dlopen: versions, the
// definitions table with user additions, and the description tables.
#include <cstring>
#include <memory>
#include <vector>

#include "LogicDefsLib.h"

namespace {

// Drives the four library entries as a caller would and checks the result codes as closely as the
// data. Small builder functions make zeroed blocks with just the fields a test needs, and the
// fixtures wrap the add, remove and fetch commands with their argument order. The definitions,
// module, extension and performance tables are each filled, emptied and filled again. Two facts
// recur: a removed entry in the middle leaves a hole that still counts, and an empty table answers
// with a refusal where a table in use answers "unknown".
std::unique_ptr<SDefFonction> UserDef(uint16_t id, const char* nom = "METIER") {
    auto d = std::make_unique<SDefFonction>();
    std::memset(d.get(), 0, sizeof(SDefFonction));
    std::strcpy(d->nom, nom);
    d->typeId = id;
    d->nbEntrees = 1;
    std::strcpy(d->entrees[0].label, "I1L_ENTREE");
    d->entrees[0].typeDonnee = 2;
    return d;
}

// Wraps the commands on definitions. The id is passed by pointer as the third argument and the
// record as the fourth; removal needs no record.
class LogicDefsTest : public LogicDefsFixture {
protected:
    uint32_t Add(uint16_t id, SDefFonction& d) { return lib.logique(LOGICDEFS_CMD_AJOUT_DEF, nullptr, &id, &d); }
    // The temporary record lives until the call has returned. That is enough, since the library
    // keeps its own copy.
    uint32_t Add(uint16_t id) { return Add(id, *UserDef(id)); }
    uint32_t Remove(uint16_t id) { return lib.logique(LOGICDEFS_CMD_RETRAIT_DEF, nullptr, &id, nullptr); }
    uint32_t FetchCode(uint16_t id) {
        uint32_t code = 0;
        lib.Fetch(id, code);
        return code;
    }
};

TEST_F(LogicDefsTest, everyEntryWritesTheSameVersion) {
    SDllVersion v[4];
    // Filled with 0xFF first, so that the expected numbers can only come from the call.
    std::memset(v, 0xFF, sizeof v);
    EXPECT_EQ(lib.logique(0, &v[0], nullptr, nullptr), 0u);
    EXPECT_EQ(lib.q2(0, &v[1], nullptr, nullptr), 0u);
    EXPECT_EQ(lib.x(0, &v[2], nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(lib.perf(0, &v[3], nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    for (const SDllVersion& x : v) {
        EXPECT_EQ(x.composant, 41);
        EXPECT_EQ(x.majeur, 1);
        EXPECT_EQ(x.mineur, 5);
    }
    // No record to write into: refused rather than a crash.
    EXPECT_EQ(lib.logique(0, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.perf(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
}

TEST_F(LogicDefsTest, unknownCommandsAndNullArgumentsAreRefused) {
    // A valid built-in id, so that the refusals below come from the command or the null argument
    // and not from the id.
    uint16_t id = 5;
    auto rec = std::make_unique<SDefFonction>();
    // Command 1 succeeds even with all arguments null, unlike the unknown commands below.
    EXPECT_EQ(lib.logique(1, nullptr, nullptr, nullptr), LOGICDEFS_OK);
    for (uint32_t cmd : {5u, 14u, 99u, 0xFFFFFFFFu})
        EXPECT_EQ(lib.logique(cmd, nullptr, &id, rec.get()), LOGICDEFS_REFUS) << cmd;
    EXPECT_EQ(lib.logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, nullptr, rec.get()), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, nullptr), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.logique(LOGICDEFS_CMD_AJOUT_DEF, nullptr, nullptr, rec.get()), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.logique(LOGICDEFS_CMD_RETRAIT_DEF, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
    SDescModule* m = nullptr;
    EXPECT_EQ(lib.q2(2, nullptr, nullptr, m), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.x(5, nullptr, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
    EXPECT_EQ(lib.perf(13, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), LOGICDEFS_REFUS);
}

TEST_F(LogicDefsTest, idsWithoutRecordAreNotFound) {
    // 169 and 170 have entries, but lookup goes by the id inside the record
    // (53 and 54), so they are never found themselves.
    for (uint16_t id : {0, 65, 66, 87, 120, 150, 160, 163, 164, 165, 169, 170, 171, 172, 174, 199, 200, 65535})
        EXPECT_EQ(FetchCode(id), LOGICDEFS_DEF_INCONNUE) << id;
    // The record shared with 169 is reached through 53 and carries 53 as its own id.
    uint32_t code = 0;
    auto rec = lib.Fetch(53, code);
    ASSERT_EQ(code, 0u);
    EXPECT_STREQ(rec->nom, "IN_BT_B");
    EXPECT_EQ(rec->typeId, 53);
}

TEST_F(LogicDefsTest, userDefinitionAddedFetchedRemoved) {
    auto d = UserDef(200, "MA_FONCTION");
    // Sets a field far behind the header, so that the comparison below also notices a copy that
    // stops early.
    d->params[0].valeur = 1234;
    ASSERT_EQ(Add(200, *d), 0u);
    uint32_t code = 0;
    auto back = lib.Fetch(200, code);
    ASSERT_EQ(code, 0u);
    // Compares the whole structure, padding included. This works because UserDef zeroes the record
    // before filling it, and Fetch presets its buffer with 0xCD, so bytes that were not copied
    // would differ.
    EXPECT_EQ(std::memcmp(back.get(), d.get(), sizeof(SDefFonction)), 0);
    // The library keeps its own copy.
    d->nom[0] = 'X';
    back = lib.Fetch(200, code);
    EXPECT_STREQ(back->nom, "MA_FONCTION");

    // An id already in the table is refused; replacing a definition takes a removal first.
    EXPECT_EQ(Add(200), LOGICDEFS_REFUS);
    EXPECT_EQ(Remove(200), 0u);
    EXPECT_EQ(FetchCode(200), LOGICDEFS_DEF_INCONNUE);
    // A user id that is absent gives "unknown", in contrast to the refusal for ids below 200 in
    // the next test.
    EXPECT_EQ(Remove(200), LOGICDEFS_DEF_INCONNUE);
}

TEST_F(LogicDefsTest, badUserDefinitionsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        uint16_t givenId;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(SDefFonction&);
    };
    // The first two cases keep the given id and the record's id equal, so only the id itself is at
    // fault; the third makes them differ. The count cases each exceed the array by one, such as 21
    // inputs for 20 places.
    const Case cases[] = {
        {"id 199", 199, [](SDefFonction& d) { d.typeId = 199; }},
        {"built-in id", 5, [](SDefFonction& d) { d.typeId = 5; }},
        {"record id differs from the given id", 201, [](SDefFonction& d) { d.typeId = 5; }},
        {"21 inputs", 201, [](SDefFonction& d) { d.nbEntrees = 21; }},
        {"21 outputs", 201, [](SDefFonction& d) { d.nbSorties = 21; }},
        {"11 operands", 201, [](SDefFonction& d) { d.nbOperandes = 11; }},
        {"2049 parameters", 201, [](SDefFonction& d) { d.nbParams = 2049; }},
        {"11 internal variables", 201, [](SDefFonction& d) { d.nbVarInternes = 11; }},
    };
    for (const Case& c : cases) {
        auto d = UserDef(201);
        c.spoil(*d);
        EXPECT_EQ(Add(c.givenId, *d), LOGICDEFS_REFUS) << c.what;
        // A refused addition must not leave a partial entry behind, and 201 is also free again for
        // the next case.
        EXPECT_EQ(FetchCode(201), LOGICDEFS_DEF_INCONNUE) << c.what;
    }
    uint32_t code = 0;
    EXPECT_STREQ(lib.Fetch(5, code)->nom, "COUNTER");
    // Removal below 200 is refused whether a record exists, as for 5, or not, as for 199.
    EXPECT_EQ(Remove(5), LOGICDEFS_REFUS);
    EXPECT_EQ(Remove(199), LOGICDEFS_REFUS);
    EXPECT_EQ(code, 0u);
}

TEST_F(LogicDefsTest, holesAreReusedAndOnlyTheLastEntryShrinksTheTable) {
    // The table holds 101 built-ins; user entries fill positions 101 on.
    // Filling it to capacity shows where each addition lands.
    for (uint16_t id = 200; id < 203; ++id) ASSERT_EQ(Add(id), 0u);
    ASSERT_EQ(Remove(201), 0u);            // hole in the middle
    ASSERT_EQ(Add(210), 0u);               // reuses the hole: the table does not grow
    // The 3 stands for 200, 210 and 202. If 210 had been appended instead of taking the hole, one
    // addition fewer would fit and the loop below would fail on its last step.
    const int libres = LOGICDEFS_CAPACITE_DEFINITIONS - LOGICDEFS_NB_DEFINITIONS_INTEGREES - 3;
    std::vector<uint16_t> ajoutes;
    for (int i = 0; i < libres; ++i) {
        const uint16_t id = static_cast<uint16_t>(1000 + i);
        ASSERT_EQ(Add(id), 0u) << i;
        ajoutes.push_back(id);
    }
    EXPECT_EQ(Add(5000), LOGICDEFS_REFUS) << "table full";

    // Removing the last entry frees one position at the end: one add fits.
    ASSERT_EQ(Remove(ajoutes.back()), 0u);
    EXPECT_EQ(Add(5000), 0u);
    EXPECT_EQ(Add(5001), LOGICDEFS_REFUS);

    // With holes before it, removing the last entry lowers the count by one
    // only: the next additions take the two holes, then that one position.
    ASSERT_EQ(Remove(ajoutes[0]), 0u);
    ASSERT_EQ(Remove(ajoutes[1]), 0u);
    ASSERT_EQ(Remove(5000), 0u);
    EXPECT_EQ(Add(6000), 0u);
    EXPECT_EQ(Add(6001), 0u);
    EXPECT_EQ(Add(6002), 0u);
    EXPECT_EQ(Add(6003), LOGICDEFS_REFUS);
    uint32_t code = 0;
    EXPECT_STREQ(lib.Fetch(210, code)->nom, "METIER");

    for (uint16_t id : {200, 202, 210, 6000, 6001, 6002}) EXPECT_EQ(Remove(id), 0u) << id;
    // Starts at 2 and stops before the last element, because the first two and the last of these
    // ids were already removed above.
    for (size_t i = 2; i + 1 < ajoutes.size(); ++i) EXPECT_EQ(Remove(ajoutes[i]), 0u);
    // After all user entries are gone, the table must still accept and release one.
    EXPECT_EQ(Add(200), 0u);
    EXPECT_EQ(Remove(200), 0u);
}

std::unique_ptr<SDescModule> Module(uint16_t code, const char* nom) {
    auto m = std::make_unique<SDescModule>();
    std::memset(m.get(), 0, sizeof(SDescModule));
    // The code is a 16-bit word inside the block, while fetching and removing take a single byte
    // as key.
    m->code = code;
    std::strcpy(m->nom, nom);
    m->tailleFlash = 64;
    return m;
}

TEST_F(LogicDefsTest, moduleDescriptions) {
    auto back = std::make_unique<SDescModule>();
    uint8_t code = 7;
    // An empty table refuses the fetch; the "unknown" code appears only once the table holds
    // something.
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, back.get()), LOGICDEFS_REFUS) << "empty";
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr), LOGICDEFS_REFUS) << "empty";

    // The key argument plays no part when adding: with 99 passed here, the block is later found
    // under 7, the code it carries itself.
    uint8_t ignored = 99;
    ASSERT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &ignored, Module(7, "SR3B101").get()), 0u);
    // The low byte of 0x0108 is 8, and that is the key used to fetch this block below.
    ASSERT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, Module(0x0108, "SR3B261").get()), 0u);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, Module(7, "AUTRE").get()), LOGICDEFS_REFUS)
        << "a second block under the same code";

    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, back.get()), 0u);
    EXPECT_STREQ(back->nom, "SR3B101");
    EXPECT_EQ(back->tailleFlash, 64u);
    // A code word with a high byte stays reachable through its code byte.
    uint8_t code8 = 8;
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code8, back.get()), 0u);
    EXPECT_STREQ(back->nom, "SR3B261");

    uint8_t absent = 9;
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &absent, back.get()), LOGICDEFS_MODULE_INCONNU);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &absent, nullptr), LOGICDEFS_MODULE_INCONNU);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, nullptr), LOGICDEFS_REFUS);

    // Replacement as the program does it: remove, then add the new block.
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr), 0u);
    // The other block is still stored, so the answer is "unknown" and not the refusal of an empty
    // table.
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, back.get()), LOGICDEFS_MODULE_INCONNU);
    ASSERT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, Module(7, "SR3B102").get()), 0u);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, back.get()), 0u);
    EXPECT_STREQ(back->nom, "SR3B102");

    // The block of code 7 took the first position again; removing the last
    // entry first, then the first, empties the table.
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code8, nullptr), 0u);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr), 0u);
    // The refusal shows that the count is back to 0; a hole still counted would give "unknown"
    // instead.
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code8, back.get()), LOGICDEFS_REFUS) << "empty again";
}

TEST_F(LogicDefsTest, moduleTableHolds256Blocks) {
    for (int c = 0; c < 256; ++c)
        ASSERT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, Module(static_cast<uint16_t>(c), "M").get()), 0u);
    EXPECT_EQ(lib.q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, nullptr, Module(0x100, "M").get()), LOGICDEFS_REFUS);
    // Removes from the highest code down, so that each removal takes the last entry and lowers the
    // count.
    for (int c = 255; c >= 0; --c) {
        const uint8_t code = static_cast<uint8_t>(c);
        ASSERT_EQ(lib.q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr), 0u);
    }
}

// The pair of typeCatalogue and code is the key, and an addition reads it from the block itself,
// which is why the tests pass null for both key arguments.
std::unique_ptr<SDescExtension> Extension(uint32_t typeCatalogue, uint8_t code, const char* nom) {
    auto x = std::make_unique<SDescExtension>();
    std::memset(x.get(), 0, sizeof(SDescExtension));
    x->typeCatalogue = typeCatalogue;
    x->code = code;
    std::strcpy(x->nom, nom);
    return x;
}

TEST_F(LogicDefsTest, extensionDescriptionsAreKeyedByTypeAndCode) {
    auto back = std::make_unique<SDescExtension>();
    uint8_t a = 1, b = 2;
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a, &b, back.get()), LOGICDEFS_REFUS) << "empty";
    ASSERT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, Extension(1, 2, "XT1COM").get()), 0u);
    ASSERT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, Extension(2, 5, "XT2").get()), 0u);
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, Extension(1, 2, "DOUBLE").get()),
              LOGICDEFS_REFUS);

    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a, &b, back.get()), 0u);
    EXPECT_STREQ(back->nom, "XT1COM");
    // Asks for type 2, code 1. A block of type 2 is stored, but with code 5, so matching the type
    // alone is not enough.
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &b, &a, back.get()), LOGICDEFS_EXTENSION_INCONNUE)
        << "keys swapped";
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_RETRAIT_EXTENSION, nullptr, &b, &a, nullptr), LOGICDEFS_EXTENSION_INCONNUE);
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a, nullptr, back.get()), LOGICDEFS_REFUS);

    EXPECT_EQ(lib.x(LOGICDEFS_CMD_RETRAIT_EXTENSION, nullptr, &a, &b, nullptr), 0u);
    // The removed block leaves a hole at the front while the second block is still there, hence
    // "unknown" and not a refusal.
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a, &b, back.get()), LOGICDEFS_EXTENSION_INCONNUE);
    uint8_t a2 = 2, b2 = 5;
    // The search must go on past the hole to reach this block.
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a2, &b2, back.get()), 0u);
    EXPECT_STREQ(back->nom, "XT2");
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_RETRAIT_EXTENSION, nullptr, &a2, &b2, nullptr), 0u);
}

TEST_F(LogicDefsTest, fullExtensionTableRefusesAndKeepsItsBlocks) {
    // All blocks share type 1 and differ in code only, which also shows that the code alone can
    // separate entries.
    for (int c = 0; c < 256; ++c)
        ASSERT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr,
                        Extension(1, static_cast<uint8_t>(c), "X").get()), 0u) << c;
    // Type 2, code 0 is a new key, so it can only be refused for lack of room.
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_AJOUT_EXTENSION, nullptr, nullptr, nullptr, Extension(2, 0, "DE TROP").get()),
              LOGICDEFS_REFUS);
    auto back = std::make_unique<SDescExtension>();
    uint8_t a = 2, b = 0;
    EXPECT_EQ(lib.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &a, &b, back.get()), LOGICDEFS_EXTENSION_INCONNUE);
    a = 1;
    // Each removal succeeding shows that the refused addition did not replace any of the 256
    // blocks.
    for (int c = 255; c >= 0; --c) {
        b = static_cast<uint8_t>(c);
        ASSERT_EQ(lib.x(LOGICDEFS_CMD_RETRAIT_EXTENSION, nullptr, &a, &b, nullptr), 0u) << c;
    }
}

std::unique_ptr<SPerformances> Perf(uint8_t categorie, std::vector<std::pair<uint16_t, uint32_t>> entrees) {
    auto p = std::make_unique<SPerformances>();
    std::memset(p.get(), 0, sizeof(SPerformances));
    p->categorie = categorie;
    p->nbEntrees = static_cast<uint32_t>(entrees.size());
    for (size_t i = 0; i < entrees.size(); ++i) {
        p->entrees[i].typeId = entrees[i].first;
        // The position counted from 1, so that a test can tell which entry came back.
        p->entrees[i].nbSlotsMetier = static_cast<uint8_t>(i + 1);
        p->entrees[i].tempsExecution = entrees[i].second;
    }
    return p;
}

class PerformanceTest : public LogicDefsTest {
protected:
    // The stated size defaults to the real one and can be overridden to test short sizes. The cast
    // is there because the entry takes a non-const pointer.
    uint32_t AddPerf(uint8_t cle, const SPerformances& p, uint32_t taille = sizeof(SPerformances)) {
        uint16_t zero = 0;
        return lib.perf(LOGICDEFS_CMD_AJOUT_PERF, nullptr, &zero, &cle, &taille, const_cast<SPerformances*>(&p),
                        nullptr);
    }
    uint32_t RemovePerf(uint8_t cle) {
        return lib.perf(LOGICDEFS_CMD_RETRAIT_PERF, nullptr, nullptr, &cle, nullptr, nullptr, nullptr);
    }
    uint32_t Query(uint8_t cle, uint16_t sousCle, SPerformanceEntree& out) {
        // The sub-key comes before the key in the library's argument order, the reverse of this
        // method's parameters. The matching entry is written through the last pointer.
        return lib.perf(LOGICDEFS_CMD_LECTURE_PERF, nullptr, &sousCle, &cle, nullptr, nullptr, &out);
    }
};

TEST_F(PerformanceTest, entriesAreFoundByCategoryAndTypeId) {
    SPerformanceEntree e{};
    EXPECT_EQ(Query(3, 5, e), LOGICDEFS_REFUS) << "empty table";
    ASSERT_EQ(AddPerf(3, *Perf(3, {{5, 120}, {7, 900}, {200, 40}})), 0u);
    // A record without entries can be added, but querying it gives a refusal, as checked below.
    ASSERT_EQ(AddPerf(4, *Perf(4, {})), 0u);

    EXPECT_EQ(Query(3, 7, e), 0u);
    EXPECT_EQ(e.typeId, 7);
    EXPECT_EQ(e.tempsExecution, 900u);
    // Type id 7 was given as the second pair, so this is 2.
    EXPECT_EQ(e.nbSlotsMetier, 2);
    EXPECT_EQ(Query(3, 6, e), LOGICDEFS_PERF_ENTREE_INCONNUE) << "sub-key absent";
    // A missing record and a missing entry give the same code, so the caller cannot tell them
    // apart from it.
    EXPECT_EQ(Query(9, 5, e), LOGICDEFS_PERF_ENTREE_INCONNUE) << "record absent";
    EXPECT_EQ(Query(4, 5, e), LOGICDEFS_REFUS) << "record without entries";

    EXPECT_EQ(AddPerf(3, *Perf(3, {{1, 1}})), LOGICDEFS_REFUS) << "same key twice";
    EXPECT_EQ(RemovePerf(9), LOGICDEFS_PERF_INCONNUE);
    EXPECT_EQ(RemovePerf(3), 0u);
    // The record of key 4 is still stored behind the hole, so the table does not count as empty.
    EXPECT_EQ(Query(3, 7, e), LOGICDEFS_PERF_ENTREE_INCONNUE);
    EXPECT_EQ(RemovePerf(4), 0u);
    // The first position is a hole still counted: the table is not empty.
    EXPECT_EQ(RemovePerf(4), LOGICDEFS_PERF_INCONNUE);
}

TEST_F(PerformanceTest, statedSizeMustCoverTheRecord) {
    auto p = Perf(6, {{5, 1}});
    // 11271 is one byte short of the 11272 accepted below, which fixes the limit exactly.
    for (uint32_t taille : {0u, 44u, 11271u})
        EXPECT_EQ(AddPerf(6, *p, taille), LOGICDEFS_REFUS) << taille;
    SPerformanceEntree e{};
    EXPECT_NE(Query(6, 5, e), 0u) << "nothing was stored";
    EXPECT_EQ(AddPerf(6, *p, 11272), 0u);
    EXPECT_EQ(Query(6, 5, e), 0u);
    EXPECT_EQ(RemovePerf(6), 0u);
}

TEST_F(PerformanceTest, fullTableRefusesAndKeepsItsRecords) {
    auto p = Perf(0, {{5, 1}});
    // Key and category are set to the same number for each record, so all 256 byte values are used
    // as keys.
    for (int k = 0; k < 256; ++k) {
        p->categorie = static_cast<uint8_t>(k);
        ASSERT_EQ(AddPerf(static_cast<uint8_t>(k), *p), 0u) << k;
    }
    SPerformanceEntree e{};
    EXPECT_EQ(AddPerf(0, *p), LOGICDEFS_REFUS);
    // The last record is still found after the refused addition.
    EXPECT_EQ(Query(255, 5, e), 0u);
    ASSERT_EQ(RemovePerf(255), 0u);
    p->categorie = 255;
    // Removing the last record lowers the count, which frees its position for the same key.
    EXPECT_EQ(AddPerf(255, *p), 0u) << "the freed last position takes one record again";
    // Emptied from the end, so that the count falls back to 0.
    for (int k = 255; k >= 0; --k) ASSERT_EQ(RemovePerf(static_cast<uint8_t>(k)), 0u) << k;
    EXPECT_EQ(Query(0, 5, e), LOGICDEFS_REFUS) << "empty again";
}

TEST_F(PerformanceTest, anOverstatedEntryCountStopsAtTheArray) {
    auto p = Perf(7, {});
    // The count claims far more entries than the array holds. The entry with type id 42 sits at
    // index 255 and must still be found.
    p->nbEntrees = 0xFFFFFFFFu;
    p->entrees[255].typeId = 42;
    ASSERT_EQ(AddPerf(7, *p), 0u);
    SPerformanceEntree e{};
    EXPECT_EQ(Query(7, 42, e), 0u);
    // No entry matches 43, so the search has to end at the array's limit and not follow the stated
    // count.
    EXPECT_EQ(Query(7, 43, e), LOGICDEFS_PERF_ENTREE_INCONNUE);
    EXPECT_EQ(RemovePerf(7), 0u);
}

} // namespace
