/*
 * Checks the box text, bitmaps, rectangles and parameter sheets of block types 30 and 32. The
 * fixture defines both types with one BOOL parameter that defaults to 1, and Make builds each
 * block from its definition. The text and drawing tests change parameter word 0 and compare what
 * the block returns or sends to a fake device context. The sheet test installs a page factory and
 * a sheet runner, so a confirmed edit can be followed from page creation to the stored parameter.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "blocks/FctFbdCompteurZone.h"
#include "blocks/FctPagesBlocs.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

class CompteurZoneTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        Define(DefBuilder(30, "UP/DOWN COUNTER")
                   .Entree("I1L_COMPTAGE_UP")
                   .Entree("I2L_COMPTAGE_DOWN")
                   .Entree("I3L_RESET")
                   .Entree("I4L_SET_PRESELECTION")
                   .Entree("I5L_PRESELECTION", TYPE_DONNEE_S16)
                   .Sortie("O1R_SORTIE")
                   .Sortie("O2R_VALEUR COURANTE COMPTAGE", TYPE_DONNEE_S16)
                   .Param("P1_RECUP_COUPURE_SECT", 1, TYPE_DONNEE_BOOL));
        Define(DefBuilder(32, "ZONE CMP")
                   .Entree("I1L_VALIDATION FONCTION")
                   .Entree("I2L_VALEUR A COMPARER", TYPE_DONNEE_S16)
                   .Entree("I3L_VALEUR MINI", TYPE_DONNEE_S16)
                   .Entree("I4L_VALEUR MAXI", TYPE_DONNEE_S16)
                   .Sortie("O1R_SORTIE")
                   .Param("P1", 1, TYPE_DONNEE_BOOL));
    }
    void TearDown() override
    {
        // The factory set by the sheet test captures that test's locals by reference, so it must
        // be gone before a later test can call it.
        SetFctCreateurPage({});
        FctTest::TearDown();
    }
};

TEST_F(CompteurZoneTest, ZoneBoxSaysOnOrOffInsideTheZoneByMode)
{
    auto bloc = Make(32);
    ASSERT_NE(dynamic_cast<CFctFbdZoneCmp*>(bloc.get()), nullptr);
    EXPECT_EQ(bloc->GetBitmap(), 186u);
    EXPECT_EQ(bloc->GetBitmapEntree(4), 186u);
    EXPECT_EQ(bloc->GetBitmapEntree(5), 0u);
    std::string texte;
    bloc->GetTexteParam(texte); // the default: ON inside the zone
    EXPECT_EQ(texte, "MARCHE dans la zone");
    bloc->SetParamMot(0, 0);
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, "ARRET dans la zone");
    // 0x101 is not 1 as a whole word, so comparing the full value with 1 would wrongly give ARRET.
    bloc->SetParamMot(0, 0x101); // the low byte decides
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, "MARCHE dans la zone");

    // In simulation the live value decides.
    bloc->SetParamMot(0, 1);
    // The stored parameter stays at 1 and only the live word is 0, so the ARRET text can come from
    // nowhere else.
    bloc->GetData()->params[0].pValeur->mot[1] = 0;
    document.mode = FCT_MODE_SIMULATION;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, "ARRET dans la zone");

    // The root box measures and draws that text.
    FakeDcCompact dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    // The text has 18 characters of 6 units, 108 in all, and the inflation by 1 puts the right
    // edge at 109.
    EXPECT_EQ(rect, (SFctRect{-1, -1, 6 * 18 + 1, 11}));
}

TEST_F(CompteurZoneTest, CounterBoxIsABlankLineAboveTheRetentiveMark)
{
    auto bloc = Make(30);
    ASSERT_NE(dynamic_cast<CFctFbdUpDownCounter*>(bloc.get()), nullptr);
    EXPECT_EQ(bloc->GetBitmapSortie(0), 185u);
    std::string texte;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, LoadLangString(38129));
    int cx = 0;
    int cy = 0;
    FakeDcCompact().Mesure(texte, cx, cy);
    // The size is taken in Cp1252, where the accented letter is one byte: 11 characters give 12 +
    // 66 = 78. Counting UTF-8 bytes would make the mark 6 too wide.
    const int marque = 12 + 6 * static_cast<int>(platform::Utf8ToCp1252(" Rémanence ").size());

    struct Cas {
        uint32_t valeur;
        uint32_t bitmap;
    };
    // The value 2 shares the bitmap of 0, which shows that the mark tests for exactly 1 and not
    // for non-zero.
    for (const Cas& c : {Cas{1, 736}, Cas{0, 737}, Cas{2, 737}}) {
        bloc->SetParamMot(0, c.valeur);
        FakeDcCompact dc;
        SFctRect rect{0, 0, 0, 0};
        bloc->CalcRectParam(dc, rect);
        // One text line taller than the mark (14), inflated by 1 and 2.
        EXPECT_EQ(rect, (SFctRect{-1, -2, std::max(cx, marque) + 1, cy + 14 + 2})) << c.valeur;
        bloc->DrawParam(dc, rect);
        ASSERT_EQ(dc.bitmaps.size(), 1u);
        EXPECT_EQ(dc.bitmaps[0].id, c.bitmap) << c.valeur;
        EXPECT_EQ(dc.bitmaps[0].x, -1);
        // The mark hangs from the bottom of the inflated rectangle, so it moves with the height of
        // the text line above it.
        EXPECT_EQ(dc.bitmaps[0].y, rect.bottom - 14);
        ASSERT_EQ(dc.textes.size(), 2u);
        EXPECT_EQ(dc.textes[0].texte, "");
    }
}

TEST_F(CompteurZoneTest, SheetsShowTheBlocksOwnPage)
{
    class Page : public IFctParamPage {
    public:
        void LoadParams(const FCTMET_DES_PARAM& r) override { valeur = r.params[0].nValeur; }
        void StoreParams(FCTMET_DES_PARAM& r) override { r.params[0].nValeur = 0; }
        // 99 is neither the default 1 nor the stored 0, so reading 1 in the sheet proves that
        // LoadParams ran before it opened.
        uint32_t valeur = 99;
    };
    std::vector<uint32_t> demandes;
    Page* derniere = nullptr;
    SetFctCreateurPage([&](uint32_t id) -> std::unique_ptr<IFctParamPage> {
        demandes.push_back(id);
        auto p = std::make_unique<Page>();
        // The raw pointer is taken before ownership leaves with the return; it is read only while
        // the sheet is running.
        derniere = p.get();
        return p;
    });
    FctServices().runSheet = [&](CFctBase*, SPagesParam& pages, const std::string&, bool) {
        EXPECT_EQ(pages.nPages, 1);
        EXPECT_EQ(pages.pages[0], derniere);
        EXPECT_EQ(derniere->valeur, 1u);
        return FCT_IDOK;
    };
    auto compteur = Make(30);
    auto zone = Make(32);
    compteur->EditParam(0);
    zone->EditParam(0);
    EXPECT_EQ(demandes, (std::vector<uint32_t>{1340, 158}));
    // Confirming applies the record the page stored.
    EXPECT_EQ(compteur->GetParamMot(0), 0u);
    EXPECT_TRUE(compteur->IsRemanent());
    EXPECT_EQ(zone->GetParamMot(0), 0u);
}

} // namespace
