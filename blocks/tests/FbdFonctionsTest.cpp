// What each block class fixes: its class, mode word, pictures, the counts of
// its definition, the page its sheet opens and its parameter summary.
#include "FbdDefTestSupport.h"

#include "blocks/FbdArith.h"
#include "blocks/FbdBackLight.h"
#include "blocks/FbdCompare.h"
#include "blocks/FbdDisplay.h"
#include "blocks/FbdLogique.h"
#include "blocks/FbdMotBit.h"
#include "blocks/FbdNiveau.h"
#include "blocks/FbdSfcFixe.h"

namespace {

// Runs one parameterised test over a table of block classes and compares what each class fixes
// with its row. Est supplies the class check as a plain function, which lets a row name a C++
// type. dynamic_cast also accepts derived classes and turns null into false, so the test checks
// the pointer and the type number separately. Each run builds the block, reads its constants and
// pin counts, then opens its sheet and looks at what the feuilles, dialogues and fcts recorders
// hold.
template <class T>
bool Est(CFctBase* bloc)
{
    return dynamic_cast<T*>(bloc) != nullptr;
}

// One row per block type. Field order matters, since the rows are written as positional
// initialisers: a new field in the middle shifts the values after it.
struct Attendu {
    uint16_t type;
    // Holds an instance of Est, called with the block built from type; it must return true.
    bool (*classe)(CFctBase*);
    const char* nom;
    uint32_t mode;
    // The input and output pictures are those of choice 0. Where they differ, as with 350 and 700
    // for type 53, the block must also report that its two states differ.
    uint32_t bitmapBloc, bitmapEntree, bitmapSortie;
    // Count reported by GetNbEntreesBitmap. It can be 0 although picture 0 exists: type 80 reports
    // none and still returns 887.
    int nbBitmaps;
    int nbEntrees, nbSorties, nbParams;
    uint32_t dialogue; // 0: no page of its own
    // True when opening the sheet must hand the block to its page, leaving exactly this block in
    // fcts; when false, fcts must stay empty.
    bool donneBloc;
};

// clang-format off
const Attendu kAttendus[] = {
    {80, Est<CFctFbdAddSub>,      "ADD_SUB",      0x1001, 887, 887, 887, 0,  4,  2, 0, 0, false},
    {81, Est<CFctFbdMulDiv>,      "MUL_DIV",      0x1001, 885, 885, 885, 0,  4,  2, 0, 0, false},
    { 9, Est<CFctFbdGain>,        "GAIN",         0x1001, 182, 182, 182, 0,  2,  1, 5, 2018, false},
    { 4, Est<CFctFbdCompare>,     "COMPARE",      0x1001, 166, 166, 166, 0,  3,  1, 1, 531, true},
    {27, Est<CFctFbdSchmitt>,     "SCHMITT",      0x1001, 171, 171, 171, 0,  4,  1, 0, 0, false},
    {85, Est<CFctFbdMotBit>,      "MOT->BITS",    0x1001, 503, 503, 503, 0,  1, 16, 0, 0, false},
    {86, Est<CFctFbdBitMot>,      "BITS->MOT",    0x1001, 502, 502, 502, 0, 16,  1, 0, 0, false},
    {58, Est<CFctFbdMultiplex>,   "MULTIPLEXER",  0x1001, 4043, 4043, 4043, 0, 3, 1, 0, 0, false},
    { 7, Est<CFctFbdDisplay>,     "DISPLAY",      0x1001, 181, 181, 181, 0,  2,  0, 78, 1277, true},
    {53, Est<CFctFbdBackLight>,   "IN_BT_B",      0x1006, 350, 350, 700, 1,  1,  0, 2, 2046, false},
    {43, Est<CFctFbdSfcInitStep>, "INITIAL_STEP", 0x1003, 248, 255, 255, 0,  4,  2, 0, 0, false},
    {46, Est<CFctFbdSfcConvOr2>,  "CONV_OR_2",    0x1003, 251, 260, 260, 0,  4,  1, 0, 0, false},
    {47, Est<CFctFbdSfcDivAnd2>,  "DIV_AND_2",    0x1003, 252, 261, 261, 0,  2,  2, 0, 0, false},
    {39, Est<CFctFbdInCOn>,       "IN_C_ON",      0x1000, 312, 312, 705, 1,  0,  1, 0, 0, false},
    {40, Est<CFctFbdInCOff>,      "IN_C_OFF",     0x1000, 313, 313, 704, 1,  0,  1, 0, 0, false},
    { 2, Est<CFctFbdLogiAND>,     "AND4",         0x1004, 196, 196, 196, 0,  4,  1, 0, 0, false},
    {21, Est<CFctFbdLogiNAND>,    "NAND4",        0x1004, 192, 192, 192, 0,  4,  1, 0, 0, false},
    {22, Est<CFctFbdLogiNOR>,     "NOR4",         0x1004, 193, 193, 193, 0,  4,  1, 0, 0, false},
    {23, Est<CFctFbdLogiNot>,     "NOT",          0x1004, 195, 195, 195, 0,  1,  1, 0, 0, false},
    {25, Est<CFctFbdLogiOR>,      "OR4",          0x1004, 191, 191, 191, 0,  4,  1, 0, 0, false},
    {31, Est<CFctFbdLogiXOR>,     "XOR",          0x1004, 194, 194, 194, 0,  2,  1, 0, 0, false},
};
// clang-format on

class FbdFonctionsTest : public FbdDefTest, public ::testing::WithParamInterface<Attendu> {
};

} // namespace

TEST_P(FbdFonctionsTest, ClassPicturesDefinitionSheetAndSummary)
{
    const Attendu& a = GetParam();
    InstallePages();
    auto bloc = Bloc(a.type);
    // A fatal check, because the lines after it dereference the pointer.
    ASSERT_NE(bloc, nullptr);
    EXPECT_TRUE(a.classe(bloc.get()));
    EXPECT_EQ(bloc->GetType(), a.type);
    EXPECT_EQ(bloc->GetNomType(), a.nom);
    EXPECT_EQ(bloc->GetModeType(), a.mode);
    EXPECT_EQ(bloc->GetMnemonique(), 0u);

    EXPECT_EQ(bloc->GetBitmap(), a.bitmapBloc);
    EXPECT_EQ(bloc->GetBitmapEntree(0), a.bitmapEntree);
    EXPECT_EQ(bloc->GetBitmapSortie(0), a.bitmapSortie);
    EXPECT_EQ(bloc->GetNbEntreesBitmap(), a.nbBitmaps);
    EXPECT_EQ(bloc->IsBitmapEntreeSortieDiff(0), a.bitmapEntree != a.bitmapSortie);
    // A difference is allowed at index 0 only. Indexes 1 to 15 must answer false, even for types
    // such as 39 whose choice 0 has two pictures.
    for (int i = 1; i < 16; ++i) {
        EXPECT_FALSE(bloc->IsBitmapEntreeSortieDiff(i)) << i;
    }

    EXPECT_EQ(bloc->GetNbEntrees(), a.nbEntrees);
    EXPECT_EQ(bloc->GetNbSorties(), a.nbSorties);
    EXPECT_EQ(bloc->GetNbParams(), a.nbParams);
    EXPECT_EQ(bloc->GetNbPinsAux(), 0);

    bloc->SetDescriptions("Bloc;Titre du bloc\nLigne;Titre de ligne", "", "");
    bloc->EditParam(1);
    ASSERT_EQ(feuilles.size(), 1u);
    EXPECT_EQ(feuilles[0].titre, "Titre de ligne");
    EXPECT_EQ(feuilles[0].nPages, a.dialogue != 0 ? 1 : 0);
    // The exact list is compared, so a second dialog or a wrong number fails as well as a missing
    // one.
    EXPECT_EQ(dialogues, a.dialogue != 0 ? std::vector<uint32_t>{a.dialogue} : std::vector<uint32_t>{});
    EXPECT_EQ(fcts, a.donneBloc ? std::vector<CFctBase*>{bloc.get()} : std::vector<CFctBase*>{});

    // Types 9 and 7 are left out of the common "no parameters" text. The others are compared in
    // raw Windows-1252, where \xE8 is "è"; the escape ends there because "t" is not a hexadecimal
    // digit.
    if (a.type != 9 && a.type != 7) {
        std::string texte;
        bloc->GetTexteParam(texte);
        EXPECT_EQ(texte, "Pas de param\xE8tres");
    }
}

// Names each case after its block type, for example "Type80". GoogleTest requires unique names, so
// a type may appear in one row of the table only.
INSTANTIATE_TEST_SUITE_P(Classes, FbdFonctionsTest, ::testing::ValuesIn(kAttendus),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });
