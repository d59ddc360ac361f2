// The display block on the shipped definition: its kind follows the value
// input, its place and placeholder on the screen picture, its modification
// line and the words in use after loading.
#include "FbdDefTestSupport.h"

#include "blocks/FbdDisplay.h"
#include "core/BaseBuffer.h"
#include "platform/Text.h"

namespace {

class FbdDisplayTest : public FbdDefTest {
protected:
    void SetUp() override
    {
        FbdDefTest::SetUp();
        // Must follow the base SetUp, which loads the definitions that Bloc needs.
        bloc = Bloc(CFctFbdDisplay::kType);
        ASSERT_NE(bloc, nullptr);
        // A second view of the object that bloc owns, for the methods that only the display class
        // has.
        display = dynamic_cast<CFctFbdDisplay*>(bloc.get());
        ASSERT_NE(display, nullptr);
    }
    // Takes a fresh copy of the parameters at each call, so a test sees the words it has just set.
    std::unique_ptr<FCTMET_DES_PARAM> Record() const
    {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc->GetParams(*record);
        return record;
    }
    // The placeholder for the block's present parameters.
    std::string Masque() const
    {
        std::string texte;
        display->GetMasqueLcd(texte, *Record());
        return texte;
    }
    // The screen text's cells, tabs and new lines removed.
    std::string Ecran()
    {
        std::string texte;
        bloc->GetTexteParam(texte);
        std::string cellules;
        for (char c : texte) {
            if (c != '\t' && c != '\n' && c != ' ') {
                cellules += c;
            }
        }
        return cellules;
    }

    std::unique_ptr<CFctBase> bloc;
    CFctFbdDisplay* display = nullptr;
    SFctSortieRec source;
};

} // namespace

TEST_F(FbdDisplayTest, ANewBlockIsAnEmptyTextAtTheTopLeftWithoutModificationLine)
{
    // Word 0 holds the kind, and 16 is a text. Its length is 0, so the placeholder is empty.
    EXPECT_EQ(bloc->GetParamMot(0), 16u);
    int colonne = -1;
    int ligne = -1;
    CFctFbdDisplay::GetPositionLcd(*Record(), colonne, ligne);
    EXPECT_EQ(colonne, 0);
    EXPECT_EQ(ligne, 0);
    EXPECT_EQ(Masque(), "");
    // -1 means that there is no modification line for this index, unlike 0, which is a line that
    // is not ticked.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(display->GetModifAutorisee(k), -1) << k;
    }
    FakeDcCompact dc;
    bloc->DrawParam(dc, SFctRect{3, 4, 3, 4});
    EXPECT_EQ(dc.textes.size(), 1u);
    EXPECT_TRUE(dc.bitmaps.empty());
}

TEST_F(FbdDisplayTest, LinkingTheValueInputMakesAWholeNumberAndUnlinkingAText)
{
    // Linking input 1 turns the text into a number, kind 8, and fills in its defaults: limits of
    // -32768 and 32767 in words 3 and 4, and no decimals in word 5. That makes six words in use.
    bloc->SetLienEntree(1, &source);
    EXPECT_EQ(bloc->GetParamMot(0), 8u);
    EXPECT_EQ(static_cast<int32_t>(bloc->GetParamMot(3)), -32768);
    EXPECT_EQ(bloc->GetParamMot(4), 32767u);
    EXPECT_EQ(bloc->GetParamMot(5), 0u);
    EXPECT_EQ(bloc->GetNbParamMots(), 6);
    EXPECT_EQ(Masque(), "******");
    EXPECT_EQ(Ecran(), "******");
    // A number can be modified, so its line exists, but it is not ticked yet.
    EXPECT_EQ(display->GetModifAutorisee(0), 0);

    // Decimals pick the mask; a stored count beyond 4 shows a whole number.
    const std::pair<uint32_t, const char*> masques[] = {
        {1, "*****.*"}, {2, "****.**"}, {3, "***.***"}, {4, "**.****"}, {5, "******"}, {0xFFFFFFFF, "******"}};
    // The point is added to the six digits, so the masks with decimals have seven characters.
    // 0xFFFFFFFF checks a count that would be -1 if read as signed.
    for (const auto& [decimales, masque] : masques) {
        bloc->SetParamMot(5, decimales);
        EXPECT_EQ(Masque(), masque) << decimales;
    }

    // Unlinking goes back to a text and clears the old limits. Word 3 is now the text's length,
    // and it must be 0, or the number's limit would count as characters. Four words remain in use.
    bloc->RemoveLien(1, FCT_GROUPE_ENTREE, nullptr);
    EXPECT_EQ(bloc->GetParamMot(0), 16u);
    EXPECT_EQ(bloc->GetParamMot(3), 0u);
    EXPECT_EQ(bloc->GetParamMot(4), 0u);
    EXPECT_EQ(bloc->GetNbParamMots(), 4);
    EXPECT_EQ(Masque(), "");
}

TEST_F(FbdDisplayTest, PlaceholderByKindAndTheDateMaskOfTheProject)
{
    bloc->SetParamMot(0, 1);
    EXPECT_EQ(Masque(), "HH:MM");
    // The modification flag shares word 0 with the kind and must not change the placeholder.
    bloc->SetParamMot(0, 4 | FCT_AFFICHAGE_MODIFIABLE);
    EXPECT_EQ(Masque(), "CCC");

    // Adds a date format that the test can change to the fixture's kind of document.
    struct Document : FakeDocument {
        int GetFormatDate() const override { return format; }
        int format = 0;
    } projet;
    FctServices().documentActif = [&projet] { return &projet; };
    bloc->SetParamMot(0, 2);
    for (const auto& [format, masque] : {std::pair{0, "DD.MM.YYYY"}, {1, "MM.DD.YYYY"}, {2, "YYYY.MM.DD"}}) {
        projet.format = format;
        EXPECT_EQ(Masque(), masque) << format;
    }
    // Without a project (the record as the page fills it).
    const auto record = Record();
    // The record was taken while the project was still there, so only the mask itself is asked for
    // without one. The result is the same as for format 2.
    FctServices().documentActif = [] { return static_cast<IFctDocument*>(nullptr); };
    std::string sansProjet;
    display->GetMasqueLcd(sansProjet, *record);
    EXPECT_EQ(sansProjet, "YYYY.MM.DD");
    // Puts the fixture's document back before the text cases.
    FctServices().documentActif = [this] { return &document; };

    // A text: its characters from P5 on; a stored length past the screen
    // reads no more than 72 of them.
    bloc->SetParamMot(0, 16);
    // For a text, word 3 is the length and the characters follow from word 4, one per word.
    bloc->SetParamMot(3, 3);
    for (int i = 0; i < 3; ++i) {
        bloc->SetParamMot(4 + i, static_cast<uint32_t>('A' + i));
    }
    bloc->SetParamMot(2, 1);
    EXPECT_EQ(Masque(), "ABC");
    std::string texte;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte.substr(texte.find('\n') + 1, 12), " A \t B \t C \t");
    // 72 is four lines of 18 columns, the whole screen.
    bloc->SetParamMot(3, 0xFFFF);
    EXPECT_EQ(Masque().size(), 72u);
}

TEST_F(FbdDisplayTest, AllowedModificationIsTickedAndNamesTheOneBasedPlace)
{
    bloc->SetLienEntree(1, &source);
    // 136 is 8, the number kind, plus 128, which ticks the modification.
    bloc->SetParamMot(0, 136);
    bloc->SetParamMot(1, 5);
    bloc->SetParamMot(2, 2);
    EXPECT_EQ(display->GetModifAutorisee(0), 1);
    EXPECT_EQ(display->GetModifAutorisee(1), -1);
    int colonne = 0;
    int ligne = 0;
    display->GetPositionModif(0, colonne, ligne);
    EXPECT_EQ(colonne, 6);
    EXPECT_EQ(ligne, 3);

    FakeDcCompact dc;
    bloc->DrawParam(dc, SFctRect{0, 0, 0, 0});
    // The screen text comes first and the modification line second.
    ASSERT_EQ(dc.textes.size(), 2u);
    EXPECT_EQ(dc.textes[1].texte, " " + platform::Utf8ToCp1252("Modification autorisée en L3C6") + " ");
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 737u);
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // The box ends exactly with the modification line, without any growing.
    EXPECT_EQ(rect.bottom, dc.textes[1].rect.bottom);
}

TEST_F(FbdDisplayTest, PlacesOutsideTheScreenGoToColumn18OrLine4)
{
    struct Cas {
        uint32_t colonne, ligne;
        int attenduColonne, attenduLigne;
    };
    for (const Cas& c : {Cas{17, 3, 17, 3}, Cas{18, 4, 18, 4}, Cas{0xFFFFFFFF, 0xFFFFFFFF, 18, 4},
                         Cas{40, 2, 18, 2}}) {
        bloc->SetParamMot(1, c.colonne);
        bloc->SetParamMot(2, c.ligne);
        int colonne = 0;
        int ligne = 0;
        CFctFbdDisplay::GetPositionLcd(*Record(), colonne, ligne);
        EXPECT_EQ(colonne, c.attenduColonne) << c.colonne;
        EXPECT_EQ(ligne, c.attenduLigne) << c.ligne;
    }
}

TEST_F(FbdDisplayTest, LoadingSetsTheWordsInUseByTheKindWhateverTheStreamHeld)
{
    bloc->SetParamMot(0, 2); // a date uses 3 words, the stream keeps all 78
    // Forces a count that does not match the kind, so the stream holds more words than a date
    // uses.
    bloc->GetData()->nMots = 78;
    std::vector<uint8_t> bytes = StoreObjet(*bloc);

    auto autre = Bloc(CFctFbdDisplay::kType);
    ReadBloc(*autre, bytes);
    EXPECT_EQ(autre->GetParamMot(0), 2u);
    // The count comes from the kind that was read, a date with three words, and not from the 78
    // stored.
    EXPECT_EQ(autre->GetNbParamMots(), 3);
}
