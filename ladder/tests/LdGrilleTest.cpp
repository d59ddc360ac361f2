// The rung grid: cell words, family records, item indexes, the export and
// base-index computation, the grid copy and the compile-time link rewrite;
// and the ladder layer's family templates and pictures.
#include <gtest/gtest.h>

#include <memory>

#include "FctTestSupport.h"
#include "core/BaseBuffer.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctLdElements.h"

namespace {

// Builds one family record. Each element takes one item of its own plus one per sub-item, so three
// counters with C, D and R from base 2 fill items 2 to 13 and the next family can start at 14.
// Callers work out the base by hand so that families do not overlap; the export test passes 0
// because the bases are computed there.
SEnregistrementLd Famille(uint32_t cle1, uint32_t cle2, uint8_t nombre, char premier, uint16_t base,
                          std::initializer_list<uint32_t> sous)
{
    SEnregistrementLd e;
    e.nCle1 = cle1;
    e.nCle2 = cle2;
    e.nNombre = nombre;
    e.nPremier = static_cast<uint8_t>(premier);
    e.nBase = base;
    for (uint32_t s : sous) {
        e.sousElements[e.nSousElements++] = s;
    }
    return e;
}

// Many checks address raw words, so the layout matters: word 1 counts the records, cell (r, c) is
// word 6 * r + c + 2, and the records follow the last cell, each with six words plus one per
// sub-item. In a cell, bits 0-9 hold the item, bit 10 the flag, bits 12-13 the compile bits, bit
// 14 link B (down) and bit 15 link A (up).
class LdGrilleTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        RegisterBlocsLd();
        Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER"));
    }

    // The row count must be set before a record is added, because it fixes where the records
    // start: word 8 for one row, word 26 for four.
    std::unique_ptr<CFctLdDispatcher> MakeGrille(int lignes)
    {
        auto grille = std::unique_ptr<CFctLdDispatcher>(
            dynamic_cast<CFctLdDispatcher*>(CFctGraphe::CreateBlocData(LD_TYPE_DISPATCHER)));
        grille->InitGrille(lignes);
        return grille;
    }

    // R = 4 with the counters C1-C3 (C, D, R coils) from base 2.
    std::unique_ptr<CFctLdDispatcher> MakeGrilleCompteurs()
    {
        auto grille = MakeGrille(4);
        grille->AddEnregistrement(Famille('C', 'c', 3, '1', 2, {'C', 'D', 'R'}));
        return grille;
    }
};

// The grid and each element class must give the right family template: two key letters and the
// ordered sub-items from which items are later numbered.
TEST_F(LdGrilleTest, FactoryMakesTheGridAndEveryElementClass)
{
    std::unique_ptr<CFctBase> grille(CFctGraphe::CreateBloc(LD_TYPE_DISPATCHER));
    EXPECT_NE(dynamic_cast<CFctLdDispatcher*>(grille.get()), nullptr);
    EXPECT_EQ(grille->GetType(), LD_TYPE_DISPATCHER);
    const SEnregistrementLd* t = FindFamilleLd(grille.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nCle1, 16u);
    EXPECT_EQ(t->nCle2, 16u);
    EXPECT_EQ(t->nSousElements, 0);
    EXPECT_EQ(grille->GetNbParams(), FCT_NB_PARAMS);

    // One expected row per class. A second key of 0 means that the family has no lowercase,
    // negated form.
    struct Attendu {
        uint16_t type;
        char cle1;
        char cle2;
        std::vector<uint32_t> sous;
        uint32_t imageA;
        uint32_t imageB;
    };
    const Attendu table[] = {
        {151, 'A', 'a', {}, 439, 441},
        {152, 'C', 'c', {'C', 'D', 'R'}, 433, 435},
        {153, 'T', 't', {'T', 'R'}, 436, 438},
        {154, 'X', 0, {'T', 'R'}, 442, 444},
        {155, 'H', 'h', {}, 445, 447},
        {156, 'M', 'm', {250, 18, 'S', 'R'}, 448, 450},
        {157, 'V', 'v', {}, 1050, 1051},
        {161, 'I', 'i', {}, 429, 426},
        {162, 'Z', 'z', {}, 451, 453},
        {166, 'Q', 'q', {250, 18, 'S', 'R'}, 430, 432},
        {167, 'L', 0, {'T'}, 454, 456},
        {168, 'W', 'w', {}, 457, 459},
        {173, 'K', 'k', {'T', 'R'}, 504, 506},
    };
    for (const Attendu& a : table) {
        SCOPED_TRACE(a.type);
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(a.type));
        EXPECT_EQ(bloc->GetType(), a.type);
        const SEnregistrementLd* f = FindFamilleLd(bloc.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->nCle1, static_cast<uint32_t>(a.cle1));
        EXPECT_EQ(f->nCle2, static_cast<uint32_t>(a.cle2));
        ASSERT_EQ(f->nSousElements, a.sous.size());
        for (size_t k = 0; k < a.sous.size(); ++k) {
            EXPECT_EQ(f->sousElements[k], a.sous[k]);
        }
        EXPECT_EQ(bloc->GetBitmap(), 0u);
        // The input picture ignores its argument, while the output picture switches on its sign:
        // zero and below give the first picture, anything above zero the second. The odd arguments
        // 5, -3 and 7 show that only this threshold counts.
        EXPECT_EQ(bloc->GetBitmapEntree(5), a.imageA);
        EXPECT_EQ(bloc->GetBitmapSortie(-3), a.imageA);
        EXPECT_EQ(bloc->GetBitmapSortie(0), a.imageA);
        EXPECT_EQ(bloc->GetBitmapSortie(1), a.imageB);
        EXPECT_EQ(bloc->GetBitmapSortie(7), a.imageB);
        EXPECT_FALSE(bloc->IsBitmapEntreeSortieDiff(1));
        EXPECT_EQ(bloc->GetNbEntreesBitmap(), 0);
    }
}

// The template is compared by address, so both blocks must point at one shared record and not at
// equal copies.
TEST_F(LdGrilleTest, ElementsOfOneClassShareTheirTemplateAndNameByTheirKeys)
{
    Define(DefBuilder(152, "LD_COMPTEUR"));
    std::unique_ptr<CFctBase> a(CFctGraphe::CreateBlocData(152));
    std::unique_ptr<CFctBase> b(CFctGraphe::CreateBlocData(152));
    EXPECT_EQ(FindFamilleLd(a.get()), FindFamilleLd(b.get()));
    // The number packs the key letter with a zero-based position, so position 2 is shown as 3. The
    // argument of GetNom picks the uppercase or the lowercase key.
    a->SetNumero(CFctBase::MakeNumeroBlocLd('C', 2));
    EXPECT_EQ(a->GetNom(1), "C3");
    EXPECT_EQ(a->GetNom(0), "c3");
}

// Covers the word layout, the refusal of cells outside the grid, and which bits survive a wire or
// a clear.
TEST_F(LdGrilleTest, FirstRecordFollowsTheCellsAndCellsOutsideAreRefused)
{
    auto grille = MakeGrilleCompteurs();
    EXPECT_EQ(grille->GetPremierEnregistrement(), 26);
    EXPECT_EQ(grille->GetParamMot(26), static_cast<uint32_t>('C'));
    // The end is one past the last word in use: 26 for the record, plus its six fixed words, plus
    // three sub-items, which gives 35.
    EXPECT_EQ(grille->GetFinGrille(), 26 + 6 + 3);
    EXPECT_EQ(grille->GetData()->nMots, 35);
    EXPECT_EQ(grille->GetParamMot(1), 1u);

    // The third argument is the mask of bits to clear and the fourth the bits to set. Bits 10 and
    // 11 are stored but masked out by GetCellule, hence 0x0005 from a word of 0x0C05.
    grille->SetCelluleBits(1, 2, 0xFFFF, 0x0C05);
    EXPECT_EQ(grille->GetCellule(1, 2), 0x0005);
    EXPECT_TRUE(grille->IsCelluleFlag(1, 2));
    EXPECT_EQ(grille->GetParamMot(6 + 2 + 2), 0x0C05u);

    // Without a range check, cell (4, 0) would land on word 6 * 4 + 2 = 26, the first record's
    // key, and cell (0, 6) on word 8, which belongs to cell (1, 0). Both words must stay as they
    // were.
    const uint32_t before = grille->GetParamMot(26);
    grille->SetCelluleBits(4, 0, 0xFFFF, 0x1234);
    grille->SetCelluleBits(0, 6, 0xFFFF, 0x1234);
    grille->ClearCellule(4, 0);
    EXPECT_EQ(grille->GetParamMot(26), before);
    EXPECT_EQ(grille->GetParamMot(8), 0u);
    EXPECT_EQ(grille->GetCellule(4, 0), 0);
    EXPECT_EQ(grille->GetCellule(0, 6), 0);
    EXPECT_EQ(grille->GetCellule(-1, 0), 0);

    // A wire keeps the flag and link bits; clearing frees the entry.
    grille->SetCelluleBits(2, 0, 0xFFFF, 0xC807);
    grille->SetCelluleOccupee(2, 0, 1);
    EXPECT_EQ(grille->GetParamMot(6 * 2 + 2), 0xC801u);
    EXPECT_TRUE(grille->IsCelluleOccupee(2, 0));
    EXPECT_TRUE(grille->IsLienA(2, 0));
    EXPECT_TRUE(grille->IsLienB(2, 0));
    grille->SetLienA(2, 0, false);
    EXPECT_FALSE(grille->IsLienA(2, 0));
    grille->ClearCellule(2, 0);
    EXPECT_EQ(grille->GetParamMot(14), 0u);
    // Clearing also changes the entry's kind, not just its value; a used record word such as 26
    // keeps the plain word kind.
    EXPECT_EQ(grille->GetData()->params[14].nType, LD_KIND_MOT_LIBRE);
    EXPECT_EQ(grille->GetData()->params[26].nType, LD_KIND_MOT);
    EXPECT_EQ(grille->GetData()->params[30].nType, LD_KIND_MOT_LIBRE);
}

// An item is the base plus position * (sub-items + 1), plus the one-based sub-item, where 0 stands
// for the element itself. With base 2 and three sub-items, C2 is item 6 and its C, D and R coils
// are 7, 8 and 9.
TEST_F(LdGrilleTest, ElementItemsAreEncodedAndDecoded)
{
    auto grille = MakeGrilleCompteurs();
    // GetIndexElement answers with the first sub-item, one past the element's own item: 2 + 1 = 3
    // for C1 and 6 + 1 = 7 for C2. That leaves 0 free to mean that the element does not exist.
    EXPECT_EQ(grille->GetIndexElement('C', 0, 0), 3);
    EXPECT_EQ(grille->GetIndexElement('C', 1, 0), 7);
    EXPECT_EQ(grille->GetIndexElement('C', 3, 0), 0); // C4 does not exist

    // Link B is set beforehand to show that writing an element replaces the item bits only.
    grille->SetCelluleBits(0, 5, 0, 0x4000);
    grille->SetCelluleSousElement(0, 5, 'C', 1, 0); // the C coil of C2
    EXPECT_EQ(grille->GetCellule(0, 5), 0x4007);
    uint32_t key = 0;
    uint8_t p = 0;
    // Starts at a value that decoding cannot give here, so the check on it proves that it was
    // written. Decoded sub-items are one-based, so sub-item 0 passed to the setter comes back as
    // 1.
    uint8_t sub = 9;
    SEnregistrementLd e;
    ASSERT_TRUE(grille->DecodeCellule(0, 5, key, p, &sub, &e));
    EXPECT_EQ(key, 67u);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(e.nBase, 2);

    // The lowercase key stores the same item as the uppercase one, 2 + 1 * 4 = 6; only the flag
    // bit tells them apart, and decoding uses it to give back key 99 instead of 67.
    grille->SetCelluleElement(1, 0, 'c', 1); // negated contact c2
    EXPECT_TRUE(grille->IsCelluleFlag(1, 0));
    EXPECT_EQ(grille->GetCellule(1, 0), 6);
    ASSERT_TRUE(grille->DecodeCellule(1, 0, key, p, &sub));
    EXPECT_EQ(key, 99u);
    EXPECT_EQ(sub, 0);

    int r = -1, c = -1;
    EXPECT_TRUE(grille->FindCellule(r, c, 6));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 0);
    // A failed search still writes the position, leaving it at (0, 0), so callers must test the
    // result before they use the row and column.
    EXPECT_FALSE(grille->FindCellule(r, c, 9));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);

    // An unknown element leaves item 0 and no flag; wires and empty cells
    // never decode.
    grille->SetCelluleElement(1, 0, 'Q', 0);
    EXPECT_EQ(grille->GetCellule(1, 0), 0);
    EXPECT_FALSE(grille->IsCelluleFlag(1, 0));
    grille->SetCelluleOccupee(1, 1, 1);
    EXPECT_FALSE(grille->DecodeCellule(1, 1, key, p));
    EXPECT_FALSE(grille->DecodeCellule(3, 3, key, p));
}

// Item 1027 is 0x403 and needs eleven bits. Written unmasked, its top bit would fall on bit 10 and
// turn a plain contact into a negated one.
TEST_F(LdGrilleTest, ItemsPastTenBitsNeverTouchTheFlagAndLinkBits)
{
    auto grille = MakeGrille(1);
    grille->AddEnregistrement(Famille('I', 'i', 8, '1', 1020, {}));
    grille->SetCelluleBits(0, 2, 0xFFFF, 0xC800);
    grille->SetCelluleElement(0, 2, 'I', 7); // item 1027
    EXPECT_EQ(grille->GetParamMot(4) & 0xFC00u, 0xC800u);
    EXPECT_FALSE(grille->IsCelluleFlag(0, 2));
}

// With base 0 the four inputs would cover items 0 to 3, so an empty cell (0) would read as I1 and
// a wire (1) as I2. Decoding must refuse both values whatever the records say.
TEST_F(LdGrilleTest, RecordsWithoutBaseNeverClaimTheWireOrEmptyItems)
{
    auto grille = MakeGrille(2);
    grille->AddEnregistrement(Famille('I', 'i', 4, '1', 0, {}));
    grille->SetCelluleOccupee(0, 0, 1);
    uint32_t key = 0;
    uint8_t p = 0;
    EXPECT_FALSE(grille->DecodeCellule(0, 0, key, p));
    EXPECT_FALSE(grille->DecodeCellule(0, 1, key, p));
}

// The offset is both input and output of the walk: each call reads the record there and moves on,
// and 0 marks the end, which no record can occupy because the cells come first.
TEST_F(LdGrilleTest, RecordWalkEndsAtTheEndOfTheGrid)
{
    auto grille = MakeGrille(1);
    grille->AddEnregistrement(Famille('I', 'i', 8, '1', 2, {}));
    grille->AddEnregistrement(Famille('Q', 'q', 4, '1', 10, {250, 18, 'S', 'R'}));
    uint16_t o = grille->GetPremierEnregistrement();
    SEnregistrementLd e;
    grille->GetNextEnregistrement(o, e);
    EXPECT_EQ(e.nCle1, static_cast<uint32_t>('I'));
    // The input record has no sub-items and so takes six words, 8 to 13. The output record takes 6
    // + 4 words from 14, which puts the end of the grid at 24.
    EXPECT_EQ(o, 14);
    grille->GetNextEnregistrement(o, e);
    EXPECT_EQ(e.nCle1, static_cast<uint32_t>('Q'));
    EXPECT_EQ(e.nSousElements, 4);
    EXPECT_EQ(e.sousElements[0], 250u);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(grille->GetFinGrille(), 24);

    uint16_t found = 0;
    // The search accepts either key letter and checks the position against the family's count:
    // four outputs give positions 0 to 3, so 4 fails.
    EXPECT_TRUE(grille->FindEnregistrement('q', 3, found, e));
    EXPECT_EQ(found, 14);
    EXPECT_FALSE(grille->FindEnregistrement('q', 4, found, e));
}

// Record sizes come from the words themselves, so a bad count must not send the walk past the
// parameter table or keep it looping.
TEST_F(LdGrilleTest, DamagedRecordSizesDoNotRunAway)
{
    auto grille = MakeGrille(1);
    grille->AddEnregistrement(Famille('I', 'i', 8, '1', 2, {}));
    grille->SetParamMot(1, 200); // more records than the words hold
    // Word 5 of the record, its sub-item count, decides where the next record starts; 0xFFFF
    // points far beyond the table.
    grille->SetParamMot(8 + 5, 0xFFFF);
    uint32_t key = 0;
    uint8_t p = 0;
    // Item 300 belongs to no intact family, so decoding has to try to walk on past the damaged
    // record.
    grille->SetCelluleBits(0, 0, 0xFFFF, 300);
    EXPECT_FALSE(grille->DecodeCellule(0, 0, key, p));
    EXPECT_GE(grille->GetFinGrille(), FCT_NB_PARAMS);
}

// Words 0 to 34 are in use here, so 34 is the last one kept and 35 the first one released. A
// released word ignores writes and reads as 0.
TEST_F(LdGrilleTest, ReleasingUnusedWordsLeavesThemWithoutValue)
{
    auto grille = MakeGrilleCompteurs();
    grille->LibereParamsInutiles();
    EXPECT_NE(grille->GetData()->params[34].pValeur, nullptr);
    EXPECT_EQ(grille->GetData()->params[35].pValeur, nullptr);
    EXPECT_EQ(grille->GetData()->params[35].pCle, nullptr);
    grille->SetParamMot(35, 7);
    EXPECT_EQ(grille->GetParamMot(35), 0u);
}

TEST_F(LdGrilleTest, DescriptorNamesTheWordsInUse)
{
    auto grille = MakeGrilleCompteurs();
    // Drops the descriptor already held, so that the following call really has to load it again.
    grille->FreeDescriptor();
    ASSERT_EQ(grille->LoadDescriptor(), 1);
    EXPECT_STREQ(grille->GetParamDescr(0), "P1");
    EXPECT_STREQ(grille->GetParamDescr(34), "P35");

    // No definition from the logic model: the grid is made all the same,
    // without a record and so without names; the next call, once the model
    // gives it, loads and names it.
    grille->FreeDescriptor();
    defs.erase(LD_TYPE_DISPATCHER);
    EXPECT_EQ(grille->LoadDescriptor(), 1);
    EXPECT_EQ(grille->GetDescriptor(), nullptr);
    EXPECT_NE(CFctGraphe::CreatePrototype(LD_TYPE_DISPATCHER), nullptr); // the rung grid's type is known
    Define(DefBuilder(LD_TYPE_DISPATCHER, "LD_DISPATCHER"));
    ASSERT_EQ(grille->LoadDescriptor(), 1);
    EXPECT_STREQ(grille->GetParamDescr(34), "P35");
}

// Each case starts from a fresh grid and gives one cell, its right neighbour and the word expected
// after the rewrite. Bits 12 and 13 are worked out anew each time, so stale ones must vanish while
// the item and bits 10-11 stay.
TEST_F(LdGrilleTest, NormaliseLiensRewritesTheCompileBits)
{
    struct Cas {
        int r, c;
        uint16_t cell, right;
        uint16_t attendu;
    };
    // Grid of 3 rows: the right neighbour is column c + 1 of the same row.
    const Cas table[] = {
        {0, 0, 0x4000, 0, 0x4000},          // empty, link down, row 0
        {1, 0, 0x4000, 0, 0xC000},          // empty, link down, row 1
        {2, 0, 0x8000, 0, 0x8000},          // empty, link up, last row
        {1, 0, 0x8000, 0, 0xC000},          // empty, link up, middle row
        {1, 0, 0x4000, 1, 0x5000},          // empty with a right neighbour
        {1, 0, 0x0000, 1, 0x0000},
        {1, 0, 0x0001, 0, 0x0001},          // wire alone
        {1, 0, 0x0001, 1, 0x3001},          // wire with a right neighbour
        {1, 0, 0x8005, 0, 0xA005},          // element linked up
        {1, 0, 0x3C05, 0, 0x0C05},          // stale compile bits dropped, 10-11 kept
        {1, 5, 0x0001, 0, 0x0001},          // the coil column has no right neighbour
    };
    for (const Cas& t : table) {
        SCOPED_TRACE(testing::Message() << t.r << "," << t.c << " " << std::hex << t.cell);
        auto grille = MakeGrille(3);
        grille->SetCelluleBits(t.r, t.c, 0xFFFF, t.cell);
        // Column 5 is the last one, so there is no cell to its right to fill.
        if (t.c < 5) {
            grille->SetCelluleBits(t.r, t.c + 1, 0xFFFF, t.right);
        }
        grille->NormaliseLiens();
        EXPECT_EQ(grille->GetParamMot(6 * t.r + t.c + 2), t.attendu);
    }
}

// Items depend on the order and size of the families, so copying raw words between modules would
// point cells at other elements. The copy has to decode with the old records and encode with the
// new ones.
TEST_F(LdGrilleTest, CopieGrilleRebuildsItemsForTheNewRecords)
{
    auto old = MakeGrille(10);
    old->AddEnregistrement(Famille('I', 'i', 4, '1', 2, {}));
    old->AddEnregistrement(Famille('C', 'c', 3, '1', 6, {'C', 'D', 'R'}));
    old->SetCelluleElement(0, 0, 'i', 2);
    old->SetLienB(0, 0, true);
    // Stored as 6 + 1 * 4 + 3 = 13 in the old grid; the same coil is item 2 + 1 * 4 + 3 = 9 in the
    // new one.
    old->SetCelluleSousElement(0, 5, 'C', 1, 2); // R coil of C2
    old->SetCelluleOccupee(5, 1, 1);
    old->SetCelluleElement(9, 0, 'I', 0);
    // Gives an empty cell only compile bits, to show that cells without an element are carried
    // over too.
    old->SetCelluleBits(5, 2, 0, 0x3000);

    // The new module has the counters first and more inputs.
    auto neu = MakeGrille(6);
    neu->AddEnregistrement(Famille('C', 'c', 3, '1', 2, {'C', 'D', 'R'}));
    neu->AddEnregistrement(Famille('I', 'i', 8, '1', 14, {}));
    neu->CopieGrille(*old);

    uint32_t key = 0;
    uint8_t p = 0;
    uint8_t sub = 0;
    ASSERT_TRUE(neu->DecodeCellule(0, 0, key, p, &sub));
    EXPECT_EQ(key, static_cast<uint32_t>('i'));
    EXPECT_EQ(p, 2);
    // i3 moves from item 2 + 2 = 4 to 14 + 2 = 16, and its link B comes along.
    EXPECT_EQ(neu->GetCellule(0, 0), 0x4000 | 16);
    ASSERT_TRUE(neu->DecodeCellule(0, 5, key, p, &sub));
    EXPECT_EQ(key, static_cast<uint32_t>('C'));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(sub, 3);
    EXPECT_EQ(neu->GetCellule(5, 1), 1);
    EXPECT_EQ(neu->GetCellule(5, 2), 0x3000);
    EXPECT_EQ(neu->GetNbLignes(), 6);
    EXPECT_EQ(neu->GetCellule(9, 0), 0); // row 9 is not copied
}

// All records have base 0 here: the export lists them, and CalcIndexBaseLd derives the bases from
// their order and sizes, starting at item 2.
TEST_F(LdGrilleTest, ExportAndBaseIndexes)
{
    auto grille = MakeGrille(2);
    grille->AddEnregistrement(Famille('I', 'i', 8, '1', 0, {}));
    grille->AddEnregistrement(Famille('Q', 'q', 4, '1', 0, {250, 18, 'S', 'R'}));
    grille->AddEnregistrement(Famille('I', 'i', 4, '9', 0, {}));  // continues I1-I8 past the outputs
    grille->AddEnregistrement(Famille('C', 'c', 2, '1', 0, {'C', 'D', 'R'}));
    std::array<SFctData*, FCT_NB_TABLE_BLOCS> blocs{};
    EXPECT_EQ(ExportGrilleLd(blocs.data(), *std::make_unique<SExportGrilleLd>()), LD_EXPORT_SANS_GRILLE);
    // The grid is found by searching the block table, so its slot does not matter.
    blocs[3] = grille->GetData();

    SExportGrilleLd table;
    ASSERT_EQ(ExportGrilleLd(blocs.data(), table), 0);
    ASSERT_EQ(table.nCount, 4);
    EXPECT_EQ(table.entrees[1].nCle1, static_cast<uint32_t>('Q'));
    EXPECT_EQ(table.entrees[1].nSousElements, 4);
    EXPECT_EQ(table.entrees[2].nPremier, static_cast<uint32_t>('9'));

    // Captures the table by reference, so the later export into the same table changes what this
    // lambda computes.
    auto base = [&](char key, char premier) {
        return CalcIndexBaseLd(table, CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(key),
                                                                static_cast<uint8_t>(LdPositionNumero(premier))));
    };
    // Eight inputs of one item fill 2 to 9, four outputs of five items fill 10 to 29, and the four
    // inputs from I9 fill 30 to 33, which leaves 34 for C1.
    EXPECT_EQ(base('I', '1'), 2);
    EXPECT_EQ(base('Q', '1'), 10);
    // The second input family starts where the outputs' 20 items end, never
    // inside them.
    EXPECT_EQ(base('I', '9'), 30);
    EXPECT_EQ(base('C', '1'), 34);
    // An element number inside an earlier family's range takes its items.
    EXPECT_EQ(base('I', '3'), 4);

    // Adjacent families of one letter continue each other.
    auto suite = MakeGrille(1);
    suite->AddEnregistrement(Famille('I', 'i', 8, '1', 0, {}));
    suite->AddEnregistrement(Famille('I', 'i', 4, '9', 0, {}));
    blocs[3] = suite->GetData();
    ASSERT_EQ(ExportGrilleLd(blocs.data(), table), 0);
    EXPECT_EQ(base('I', '9'), 10);
}

// Writes a grid to a block stream and reads it into a fresh block. Cells and records share the
// same words, so comparing all 35 of them covers both.
TEST_F(LdGrilleTest, GridWordsRoundTripThroughTheBlockStream)
{
    auto grille = MakeGrilleCompteurs();
    grille->SetCelluleSousElement(2, 5, 'C', 2, 2);
    grille->SetCelluleElement(3, 0, 'c', 0);
    grille->SetLienB(2, 3, true);
    grille->LibereParamsInutiles();

    std::vector<uint8_t> bytes(1 << 20);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetVersion(0, 0, 0, 20);
    out.SetBuffer(bytes.data(), bytes.size());
    grille->Serialize(out);
    // Cuts the vector to the bytes really written, so the reader's size is right.
    bytes.resize(out.GetOffset());

    auto copie = std::unique_ptr<CFctLdDispatcher>(
        dynamic_cast<CFctLdDispatcher*>(CFctGraphe::CreateBlocData(LD_TYPE_DISPATCHER)));
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Reader and writer must be given the same version for the stream to be read as it was
    // written.
    in.SetVersion(0, 0, 0, 20);
    in.SetBuffer(bytes.data() + 10, bytes.size() - 10);
    copie->Serialize(in);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(copie->GetData()->nMots, 35);
    for (int k = 0; k < 35; ++k) {
        EXPECT_EQ(copie->GetParamMot(k), grille->GetParamMot(k)) << k;
    }
    uint32_t key = 0;
    uint8_t p = 0;
    uint8_t sub = 0;
    ASSERT_TRUE(copie->DecodeCellule(2, 5, key, p, &sub));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(sub, 3);
    // After the load, the words past those in use are released again.
    EXPECT_NE(copie->GetData()->params[35].pValeur, nullptr);
    // Loading leaves the spare words allocated; they are freed only in this later step, which must
    // not touch word 34, the last one in use.
    copie->ResolveReferences();
    EXPECT_EQ(copie->GetData()->params[35].pValeur, nullptr);
    EXPECT_NE(copie->GetData()->params[34].pValeur, nullptr);
}

// The export holds 50 records at most. One too many is refused before the count is written, so the
// caller's earlier value of 7 survives.
TEST_F(LdGrilleTest, ExportRefusesMoreThanFiftyRecords)
{
    auto grille = MakeGrille(1);
    for (int i = 0; i < 51; ++i) {
        grille->AddEnregistrement(Famille('I', 'i', 1, '1', 0, {}));
    }
    std::array<SFctData*, FCT_NB_TABLE_BLOCS> blocs{};
    blocs[0] = grille->GetData();
    SExportGrilleLd table;
    table.nCount = 7;
    EXPECT_EQ(ExportGrilleLd(blocs.data(), table), LD_EXPORT_TROP_ENREGISTREMENTS);
    EXPECT_EQ(table.nCount, 7);
}

// The pin number selects the mnemonic, and each number character of its text becomes the element's
// own: position 2 gives 3, position 9 gives A. A pin without a mnemonic gives "?" and code 0.
TEST_F(LdGrilleTest, MnemonicsReplaceTheNumberCharacter)
{
    struct Cas {
        uint16_t type;
        char lettre;
        int index;
        int pin;
        const char* texte;
        int code;
    };
    // Some literals are split after \xC4 because a hex escape takes in every hex digit that
    // follows; a C written directly after it would become part of the escape.
    const Cas table[] = {
        {152, 'C', 2, 3, "C3 C=\xC4" "C3\xC4" "C", 9},
        {152, 'C', 0, 2, "C1 P=\xC4" "C1\xC4" "P", 8},
        {151, 'A', 0, 5, "A1 R=A1RV", 15},
        {151, 'A', 0, 1, "?", 0},
        {153, 'T', 0, 2, "T1 PA=T1\xC4PAUUU", 4},
        {153, 'T', 0, 6, "?", 0},
        {157, 'V', 9, 3, "VA OY=\xC4VA\xC4OY", 11},
        {173, 'K', 2, 3, "K3 C=\xC4K3\xC4" "C\xC4", 13},
        {173, 'K', 2, 4, "K3 T=\xC4K3\xC4T", 16},
    };
    for (const Cas& t : table) {
        SCOPED_TRACE(testing::Message() << t.type << " pin " << t.pin);
        Define(DefBuilder(t.type));
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBlocData(t.type));
        bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(t.lettre), static_cast<uint8_t>(t.index)));
        std::string texte;
        // Stays at -1 if none of the casts below matches, so a class that lost its mnemonics fails
        // the check instead of passing as code 0.
        int code = -1;
        // Each class has its own template instance, numbered by block type, so the casts are tried
        // one after another.
        if (auto* c = dynamic_cast<CFctStandardLDMnemo<151>*>(bloc.get())) {
            code = c->ConvertMnemoniquesNumero(t.pin, texte);
        } else if (auto* c2 = dynamic_cast<CFctStandardLDMnemo<152>*>(bloc.get())) {
            code = c2->ConvertMnemoniquesNumero(t.pin, texte);
        } else if (auto* c3 = dynamic_cast<CFctStandardLDMnemo<153>*>(bloc.get())) {
            code = c3->ConvertMnemoniquesNumero(t.pin, texte);
        } else if (auto* c4 = dynamic_cast<CFctStandardLDMnemo<157>*>(bloc.get())) {
            code = c4->ConvertMnemoniquesNumero(t.pin, texte);
        } else if (auto* c5 = dynamic_cast<CFctStandardLDMnemo<173>*>(bloc.get())) {
            code = c5->ConvertMnemoniquesNumero(t.pin, texte);
        }
        EXPECT_EQ(texte, t.texte);
        EXPECT_EQ(code, t.code);
    }
    // Other classes keep the base answer.
    Define(DefBuilder(156));
    std::unique_ptr<CFctBase> m(CFctGraphe::CreateBlocData(156));
    std::string texte;
    EXPECT_EQ(m->ConvertMnemoniques(texte), 0);
    EXPECT_EQ(texte, "?");
}

// Here the pin is given by group and index, and its number is read from the pin's name, not from
// its place in the group.
TEST_F(LdGrilleTest, MnemonicOfALinkedPinTakesTheNumberFromItsName)
{
    // The second output is named O3R, so index 1 must act as pin 3 and give code 13, as pin 3 of
    // this type does in the table test.
    Define(DefBuilder(173).Sortie("O1R_SORTIE").Sortie("O3R_VALEUR COURANTE COMPTAGE").Aux("O2R_VALEUR DE PRESELECTION"));
    std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBlocData(173));
    bloc->SetNumero(CFctBase::MakeNumeroBlocLd('K', 0));
    auto* k = dynamic_cast<CFctLdHSCounter*>(bloc.get());
    ASSERT_NE(k, nullptr);
    std::string texte;
    EXPECT_EQ(k->ConvertMnemoniques(FCT_GROUPE_SORTIE, 1, texte), 13);
    EXPECT_EQ(k->ConvertMnemoniques(FCT_GROUPE_AUX, 0, texte), 12);
    EXPECT_EQ(texte, "K1 P=\xC4K1\xC4P\xC4");
    EXPECT_EQ(k->ConvertMnemoniques(FCT_GROUPE_SORTIE, 0, texte), 0);
    EXPECT_EQ(texte, "?");
}

} // namespace
