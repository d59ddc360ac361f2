// Parameter summaries, parameter boxes, element-list columns and value
// conversions of the ladder elements.
#include <gtest/gtest.h>

#include <memory>

#include "FctFakeDC.h"
#include "FctTestSupport.h"
#include "LdTexteDefTestSupport.h"
#include "blocks/FctLien.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "platform/Text.h"

namespace {

// Texts of the model are Windows-1252 bytes; the test writes them in UTF-8.
std::string W(const char* utf8)
{
    return platform::Utf8ToCp1252(utf8);
}

// Each test starts from reset ladder services and registered ladder blocks, builds its elements
// with Make or in a graph, and compares the texts or drawings they give. The ladder part is set up
// after the base fixture and taken down before it, so it runs within the base fixture's life.
class LdTextesTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        ResetLdServices();
        RegisterBlocsLd();
    }
    void TearDown() override
    {
        // Some tests put lambdas into LdServices(), and one of them captures locals by reference.
        // The reset keeps a later test from calling a lambda whose locals are gone.
        ResetLdServices();
        FctTest::TearDown();
    }

    template <typename T>
    std::unique_ptr<T> Make(const DefBuilder& def, char lettre, int index)
    {
        Define(def);
        // T must be the class created for this type id or one of its bases, because the result of
        // the cast is used at once. Passing CFctBase lets one loop handle elements of several
        // classes.
        std::unique_ptr<T> bloc(dynamic_cast<T*>(CFctGraphe::CreateBlocData(def.def.typeId)));
        // The index counts from 0 while the texts count from 1: 'X' with 0 is shown as X1, and 'C'
        // with 1 as C2.
        bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre), static_cast<uint8_t>(index)));
        return bloc;
    }

    // The key must be spelled exactly as in the DefBuilder call of the test, since the parameter's
    // index is found by that name.
    static void SetParam(CFctBase* bloc, const char* cle, uint32_t v) { bloc->SetParamMot(bloc->FindParam(cle), v); }
    // Pins are counted from 0 in the order of the Aux calls. This writes the edited value, stored
    // unsigned, so -1 is held as 0xFFFF.
    static void SetAux(CFctBase* bloc, int i, int16_t v) { bloc->GetPinAux(i)->nValeurEdit = static_cast<uint16_t>(v); }
};

TEST_F(LdTextesTest, AnalogValuesInTenthsOfAVolt)
{
    EXPECT_EQ(CFctLdCompare::FormatDixiemes(255), "9.9");
    EXPECT_EQ(CFctLdCompare::FormatDixiemes(0), "0.0");
    // The byte 255 stands for 9.9 V, so 50 tenths are 50 x 255 / 99 = 128.8, stored as 129.
    EXPECT_EQ(CFctLdCompare::ConvertDixiemesVersOctet(50), 129);
    EXPECT_EQ(CFctLdCompare::ConvertOctetVersDixiemes(129), 50);
    // Only 100 of the 256 byte values are needed for the tenths, so the round trip is checked from
    // tenths to byte and back. The other direction cannot keep each byte apart.
    for (int t = 0; t <= 99; ++t) {
        EXPECT_EQ(CFctLdCompare::ConvertOctetVersDixiemes(CFctLdCompare::ConvertDixiemesVersOctet(t)), t);
    }
    // Tenths above 99 stop at the largest byte instead of wrapping round.
    EXPECT_EQ(CFctLdCompare::ConvertDixiemesVersOctet(150), 255);
}

TEST_F(LdTextesTest, ComparatorFormulaAndColumns)
{
    // The comparator takes the names of its analog inputs from this service. With this list,
    // parameter value 2 selects IB and 3 selects IC, and the texts write them as Ib and Ic.
    LdServices().listNomsS16 = [](IFctDocument*, std::vector<std::string>& noms) {
        noms = {"IB", "IC"};
        return true;
    };
    // P3 at 255 means that there is no second input. The third-group pins hold the hysteresis
    // first (129, shown as 5.0) and the reference second (255, shown as 9.9).
    auto a1 = Make<CFctLdCompare>(DefBuilder(151).Sortie("O1R").Sortie("O2R_VALEUR_X1", TYPE_DONNEE_S16)
                                      .Sortie("O3R_VALEUR_X2", TYPE_DONNEE_S16).Param("P1_TYPE_COMP", 2)
                                      .Param("P2_ENTREE_ANAL_X1", 2).Param("P3_ENTREE_ANAL_X2", 255)
                                      .Aux("O4R_VALEUR_HYSTERESIS", 129).Aux("O5R_VALEUR_REF", 255).Param("LOCKIHM", 1),
                                  'A', 0);
    // Live values: the compared values on outputs 1 and 2, the hysteresis
    // on the third-group pin 0.
    a1->SetPinValeur(1, FCT_GROUPE_SORTIE, 51, false);
    // The second output has a value from the start, although P3 selects no second input. Column 5
    // must therefore leave it out because of the parameter, not because the value is missing.
    a1->SetPinValeur(2, FCT_GROUPE_SORTIE, 255, false);
    a1->SetPinValeur(0, FCT_GROUPE_AUX, 129, false);
    EXPECT_EQ(a1->GetTexteParam(), "Ib >= 9.9");
    EXPECT_EQ(a1->GetTexteColonne(3), "2: Ib >= 9.9");
    EXPECT_EQ(a1->GetTexteColonne(4), "R = 9.9V");
    // The byte 51 is 19.8 tenths on the scale where 255 is 99, and it is shown as 1.9. The two
    // blanks after the first value stay even when no second value follows.
    EXPECT_EQ(a1->GetTexteColonne(5), "Ib = 1.9V  ");
    SetParam(a1.get(), "P3_ENTREE_ANAL_X2", 3);
    EXPECT_EQ(a1->GetTexteColonne(5), "Ib = 1.9V  Ic = 9.9V");
    // Back to a single input, so that the formulas below compare Ib with the reference alone.
    SetParam(a1.get(), "P3_ENTREE_ANAL_X2", 255);
    EXPECT_EQ(a1->GetTexteColonne(6), "Oui");
    // Type 7 is a band around the reference, which brings the hysteresis into both the formula and
    // column 4. Type 2 above showed the reference only.
    SetParam(a1.get(), "P1_TYPE_COMP", 7);
    EXPECT_EQ(a1->GetTexteParam(), "Ib - 5.0 <= 9.9 <= Ib + 5.0");
    EXPECT_EQ(a1->GetTexteColonne(4), "R = 9.9V  H = 5.0V");
    // Type 9 has no formula. The summary is then reduced to the hysteresis line, including its
    // line break.
    SetParam(a1.get(), "P1_TYPE_COMP", 9);
    EXPECT_EQ(a1->GetTexteParam(), W("Hystérésis (Volts): 5.0\r\n"));
}

TEST_F(LdTextesTest, CounterTexts)
{
    // The counter's outputs are counted from 0, so its current value O3R is output 1. The preset
    // is third-group pin 0.
    auto c1 = Make<CFctLdCounter>(DefBuilder(152).Sortie("O1R").Sortie("O3R", TYPE_DONNEE_S16)
                                      .Aux("O2R_VALEUR DE PRESELECTION", 42).Param("P2_SENS_PRESELECTION", 2)
                                      .Param("RECUP_COUPURE_SECT", 1).Param("LOCKIHM"),
                                  'C', 0);
    const std::string preselection = W("Sortie ON lorsque la valeur atteint la présélection");
    EXPECT_EQ(c1->GetTexteParam(), W("Valeur à atteindre: 42 Impulsions\r\n") + preselection);
    // One rule for the summary and the list: 1 means "ON at 0".
    EXPECT_EQ(c1->GetTexteColonne(3), preselection);
    SetParam(c1.get(), "P2_SENS_PRESELECTION", 1);
    EXPECT_EQ(c1->GetTexteColonne(3), "Sortie ON lorsque la valeur atteint 0");
    // Column 4 shows the preset and column 5 the current value, both filled with zeros to five
    // digits.
    EXPECT_EQ(c1->GetTexteColonne(4), "C1 = 00042");
    EXPECT_EQ(c1->GetTexteColonne(5), "C1 = 00000");
    EXPECT_EQ(c1->GetTexteColonne(1), "Compteur");
    EXPECT_EQ(c1->GetTexteColonne(6), "Non");
    // A column number that the element has no text for gives an empty string.
    EXPECT_EQ(c1->GetTexteColonne(8), "");
    // In simulation the current value comes from the live pin. The word 0xFFFF is -1 as a signed
    // 16-bit number and counts as no value, so column 5 is empty instead of showing a number.
    document.mode = FCT_MODE_SIMULATION;
    c1->SetPinValeur(1, FCT_GROUPE_SORTIE, 0xFFFF, true);
    EXPECT_EQ(c1->GetTexteColonne(5), "");
    // Both variables start with values that differ from the expected ones, so a method that leaves
    // them untouched fails the test. The upper limit is the largest signed 16-bit number.
    int32_t mini = -1, maxi = 0;
    c1->GetPlageValeur(0, mini, maxi);
    EXPECT_EQ(mini, 0);
    EXPECT_EQ(maxi, 32767);
}

TEST_F(LdTextesTest, TimerTextsByModeAndUnit)
{
    // Third-group pins 0 and 1 are the set-points A and B, and pin 2 is the unit. Unit 2 counts
    // tenths of a second, so 123 is shown as 012.3 and 45 as 004.5.
    auto t1 = Make<CFctLdTimer>(DefBuilder(153, "temporisateur").Sortie("O1R_SORTIE").Sortie("O3R_NUMT", TYPE_DONNEE_S16)
                                    .Sortie("O5R_NUMT1 ", TYPE_DONNEE_S16).Aux("O2R_VALEUR CONSIGNE_T", 123)
                                    .Aux("O4R_VALEUR CONSIGNE_T", 45).Aux("O6R_UNITE_CONSIGNE", 2)
                                    .Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_MODE", 9).Param("P3_LOCKIHM"),
                                'T', 0);
    // Mode 9 works with two times, so each value gets its own name, T1A and T1B. Mode 1 further
    // down has a single time and shows plain T1.
    EXPECT_EQ(t1->GetTexteColonne(4), "T1A = 012.3 S  T1B = 004.5 S");
    EXPECT_EQ(t1->GetTexteColonne(5), "T1A = 000.0 S  T1B = 000.0 S");
    EXPECT_EQ(t1->GetTexteColonne(3), "AC: Travail et Repos");
    EXPECT_EQ(t1->GetTexteParam(), W("Fonction AC : A/C\r\nDurée tA: 012.3 s\r\nDurée tB: 004.5 s"));

    SetParam(t1.get(), "P2_MODE", 1);
    // The unit goes to pin 2 and the set-point to pin 0. In unit 3 the value counts seconds: 150 =
    // 2 x 60 + 30, shown as 02:30.
    SetAux(t1.get(), 2, 3);
    SetAux(t1.get(), 0, 150);
    EXPECT_EQ(t1->GetTexteParam(), W("Fonction A : Travail, commande maintenue\r\nDurée: 02:30 Mn.S"));
    // The list and the summary share the digits but not the unit label: M:S here, Mn.S in the
    // summary.
    EXPECT_EQ(t1->GetTexteColonne(4), "T1 = 02:30 M:S");

    struct Cas {
        int unite;
        int16_t valeur;
        const char* texte;
    };
    // Unit 1 counts hundredths (1234 gives 12.34), unit 2 tenths, units 3 and 4 split the value by
    // 60 (61 gives 01:01), and unit 5 shows it as it is. Unit 9 is unknown and is read like unit
    // 1.
    const Cas table[] = {
        {1, 1234, "12.34"}, {2, 7, "000.7"}, {3, 150, "02:30"}, {4, 61, "01:01"}, {5, 12, "12"}, {9, 5, "00.05"},
    };
    for (const Cas& c : table) {
        EXPECT_EQ(CFctLdTimer::FormatValeur(c.unite, c.valeur), c.texte) << c.unite;
    }
    // A unit outside 2-5 reads as unit 1 in the list, a mode outside 1-11
    // gives no title and no mode text.
    SetAux(t1.get(), 2, 8);
    SetAux(t1.get(), 0, 5);
    SetParam(t1.get(), "P2_MODE", 12);
    EXPECT_EQ(t1->GetTexteColonne(4), "T1 = 00.05 s");
    EXPECT_EQ(t1->GetTexteColonne(3), "");
    // The title is empty for this mode, but the line break after it remains, so the summary starts
    // with a blank line.
    EXPECT_EQ(t1->GetTexteParam(), W("\r\nDurée: 00.05 s"));
}

TEST_F(LdTextesTest, FastCounterTexts)
{
    // The cast stores -2 in an unsigned value, and the texts must read it back as signed. Five
    // parameters follow, addressed below by their index from 0: P1 is 0 and P5_LOCKIHM is 4.
    auto k1 = Make<CFctLdHSCounter>(DefBuilder(173, "HIGH SPEED COUNTER").Entree("I1L_DEVALIDATION")
                                        .Entree("I2L_REMISE A ZERO").Sortie("O1R_SORTIE")
                                        .Sortie("O3R_VALEUR COURANTE COMPTAGE", TYPE_DONNEE_S16)
                                        .Sortie("O4R_VALEUR COURANTE TEMPORISATION", TYPE_DONNEE_S16)
                                        .Aux("O2R_VALEUR DE PRESELECTION", static_cast<uint32_t>(-2))
                                        .Param("P1", 5).Param("P2").Param("P3").Param("P4_RECUP_COUPURE_SECT", 1)
                                        .Param("P5_LOCKIHM", 1),
                                    'K', 0);
    const std::string preselection = W("Sortie ON lorsque la valeur atteint la présélection");
    EXPECT_EQ(k1->GetTexteParam(), "Comptage\n\t" + preselection + W("\n\tPrésélection : -2\nCycle Unique"));
    // The sign takes one of the five places, so -2 becomes -0002, while the summary writes it
    // without leading zeros.
    EXPECT_EQ(k1->GetTexteColonne(4), "K1 = -0002   Cycle Unique");
    EXPECT_EQ(k1->GetTexteColonne(5), "K1 = 00000");
    EXPECT_EQ(k1->GetTexteColonne(6), "Oui");
    // A preset of -1 counts as absent: no name and value.
    SetAux(k1.get(), 0, -1);
    EXPECT_EQ(k1->GetTexteColonne(4), "   Cycle Unique");

    // These two words move the switching point to 0 and make the cycle repeat. Only a repeating
    // cycle shows the pulse duration, which is P1 in steps of 100 ms.
    k1->SetParamMot(2, 1);
    k1->SetParamMot(1, 1);
    // The summary still prints a preset of -1, unlike column 4, which leaves it out.
    EXPECT_EQ(k1->GetTexteParam(), W("Comptage\n\tSortie ON lorsque la valeur atteint 0\n\tPrésélection : -1\n"
                                     "Cycle Répétitif\n\tDurée de l'impulsion : 5 x 100 ms"));
    EXPECT_EQ(k1->GetTexteColonne(4), W("   Cycle Répétitif = 5 x 100 ms"));
    // Outside edition the live parameter values count.
    document.mode = FCT_MODE_SIMULATION;
    // The edited word of this parameter is already 1 from above. The live one is stored apart from
    // it, in mot[1], and has to be set separately.
    k1->GetData()->params[2].pValeur->mot[1] = 1;
    // The live count is -1 and so is left out like the absent preset. The duration then comes from
    // output 2, which is why 12 appears and not the 5 of P1.
    k1->SetPinValeur(1, FCT_GROUPE_SORTIE, 0xFFFF, true);
    k1->SetPinValeur(2, FCT_GROUPE_SORTIE, 12, true);
    EXPECT_EQ(k1->GetTexteColonne(5), "   Cycle  = 12 x 100 ms");
}

TEST_F(LdTextesTest, TextElementVariablesAndColumns)
{
    auto x1 = Make<CFctLdText>(DefTexteLd(), 'X', 0);
    struct Cas {
        uint32_t descripteur;
        int style;
        int colonne;
        int ligne;
    };
    // Bit 0 of the descriptor marks the variable as in use and 0x80 as modifiable. Both give style
    // 1, bit 0 alone gives 0, and without bit 0 the style is -1 and the position 0,0, whatever the
    // other bit says.
    const Cas table[] = {{0x81, 1, 2, 2}, {0x01, 0, 2, 2}, {0x80, -1, 0, 0}, {0x00, -1, 0, 0}};
    for (const Cas& c : table) {
        x1->SetParamMot(73, c.descripteur);
        x1->SetParamMot(74, 19);
        int colonne = -1, ligne = -1;
        x1->GetPositionModif(0, colonne, ligne);
        EXPECT_EQ(x1->GetStyleLigne(0), c.style) << c.descripteur;
        EXPECT_EQ(colonne, c.colonne);
        EXPECT_EQ(ligne, c.ligne);
    }
    EXPECT_EQ(x1->GetStyleLigne(4), -1);
    EXPECT_EQ(x1->GetTexteColonne(6), "Non Applicable");
    EXPECT_EQ(x1->GetTexteColonne(1), "Bloc Texte");
    EXPECT_EQ(x1->GetTexteColonne(2), "X1");
    EXPECT_EQ(x1->GetTexteColonne(3), "");
}

TEST_F(LdTextesTest, CounterComparatorFormula)
{
    // The formula names the counter linked to the input, so both elements must live in one graph
    // instead of being built by Make.
    CFctGraphe graphe;
    graphe.Init(&document);
    Define(DefBuilder(152).Sortie("O1R").Sortie("O3R", TYPE_DONNEE_S16).Aux("O2R_PS1", 1));
    Define(DefBuilder(157).Entree("I1L").Entree("I2L").Sortie("O1R").Param("P1_TYPE_COMP", 5).Param("LOCKIHM")
               .Aux("O2R_OFFSET_X", static_cast<uint32_t>(-3)).Aux("O3R_OFFSET_Y", 4));
    CFctBase* c2 = graphe.NewBloc(152, &document);
    c2->SetNumero(CFctBase::MakeNumeroBlocLd('C', 1));
    auto* v1 = dynamic_cast<CFctLdCompareCount*>(graphe.NewBloc(157, &document));
    v1->SetNumero(CFctBase::MakeNumeroBlocLd('V', 0));
    // Output 1 is the counter's current value O3R. Only input 0 is linked, so the left side reads
    // C2 with its offset, and the right side has no counter name and is just the offset 4.
    v1->SetLienEntree(0, c2->GetSortie(1));
    EXPECT_EQ(v1->GetTexteParam(), "C2 + -3 <= 4");
    EXPECT_EQ(v1->GetTexteColonne(4), "-");
    // Type 8 has no formula, so the column is empty.
    SetParam(v1, "P1_TYPE_COMP", 8);
    EXPECT_EQ(v1->GetTexteColonne(3), "");
}

TEST_F(LdTextesTest, MemoryAndOutputSummariesAreABlank)
{
    // These elements have a retain parameter, yet their summary is one blank and not an empty
    // string.
    auto m1 = Make<CFctLdMemoireInterne>(DefBuilder(156).Param("P1_RECUP_COUPURE_SECT", 1), 'M', 0);
    auto q1 = Make<CFctLdOutTor>(DefBuilder(166).Param("P1_RECUP_COUPURE_SECT", 1), 'Q', 0);
    EXPECT_EQ(m1->GetTexteParam(), " ");
    EXPECT_EQ(q1->GetTexteParam(), " ");
    EXPECT_EQ(q1->GetTexteColonne(2), "Q1");
    EXPECT_EQ(q1->GetTexteColonne(3), "");
}

// The timer diagrams are 120 x 30; the marks are those of FakeDcCompact (12 x 14).
class DiagrammeDC : public FakeDcCompact {
public:
    bool GetBitmapSize(uint32_t id, int& cx, int& cy) override
    {
        // There are eleven diagrams, one for each timer mode from 1 to 11: the bitmap is 1010 plus
        // the mode, so mode 9 draws 1019.
        if (id >= 1011 && id <= 1021) {
            cx = 120;
            cy = 30;
            return true;
        }
        return FakeDcCompact::GetBitmapSize(id, cx, cy);
    }
};

TEST_F(LdTextesTest, TimerBoxStacksRetainLockAndDiagramUpFromTheBottom)
{
    auto t1 = Make<CFctLdTimer>(DefBuilder(153, "temporisateur").Sortie("O1R_SORTIE").Aux("O2R_VALEUR CONSIGNE_T", 123)
                                    .Aux("O4R_VALEUR CONSIGNE_T", 45).Aux("O6R_UNITE_CONSIGNE", 2)
                                    .Param("P1_RECUP_COUPURE_SECT", 1).Param("P2_MODE", 9).Param("P3_LOCKIHM", 1),
                                'T', 0);
    DiagrammeDC dc;
    // Summary 3 lines of at most 18 characters (108 x 30), retain mark
    // " Rémanence " (78 x 14), lock mark " Verrouillage " (96 x 14), diagram
    // 120 x 30: 120 x 88, inflated by 1 and 2.
    SFctRect rect;
    t1->CalcRectParam(dc, rect);
    // The height is 30 + 14 + 14 + 30 = 88 and the width is that of the widest part, the diagram.
    EXPECT_EQ(rect, (SFctRect{-1, -2, 121, 90}));

    // Drawing gets the box without the inflation. From the bottom at 88, the diagram starts at 88
    // - 30 = 58, the lock mark at 58 - 14 = 44 and the retain mark at 44 - 14 = 30.
    t1->DrawParam(dc, SFctRect{0, 0, 120, 88});
    ASSERT_EQ(dc.bitmaps.size(), 3u);
    EXPECT_EQ(dc.bitmaps[0].id, 1019u);
    EXPECT_EQ(dc.bitmaps[0].y, 58);
    EXPECT_EQ(dc.bitmaps[1].id, 737u); // locked
    EXPECT_EQ(dc.bitmaps[1].y, 44);
    EXPECT_EQ(dc.bitmaps[2].id, 736u); // retain word 1: values not kept
    EXPECT_EQ(dc.bitmaps[2].y, 30);
    for (const auto& b : dc.bitmaps) {
        EXPECT_EQ(b.x, 0);
    }
    ASSERT_EQ(dc.textes.size(), 3u);
    EXPECT_EQ(dc.textes[0].texte, t1->GetTexteParam());
    EXPECT_EQ(dc.textes[0].rect, (SFctRect{0, 0, 120, 88}));
    EXPECT_EQ(dc.textes[1].texte, " Verrouillage ");
    // The mark's text begins one pixel to the right of its 12-pixel bitmap and runs to the right
    // edge of the box.
    EXPECT_EQ(dc.textes[1].rect, (SFctRect{13, 44, 120, 58}));
    EXPECT_EQ(dc.textes[2].texte, W(" Rémanence "));

    // A mode outside 1-11 has no diagram: the marks close the box.
    SetParam(t1.get(), "P2_MODE", 12);
    // The box is measured from the origin passed in, so the inflated result of the first call must
    // be cleared first.
    rect = SFctRect{};
    t1->CalcRectParam(dc, rect);
    int cx = 0, cy = 0;
    FakeDcCompact().Mesure(t1->GetTexteParam(), cx, cy);
    // The width is at least the 96 of the lock mark, plus 1. The height is the summary, two marks
    // of 14, and the inflation of 2.
    EXPECT_EQ(rect, (SFctRect{-1, -2, std::max(cx, 96) + 1, cy + 28 + 2}));
    // A new device context starts with empty lists, so only this drawing is counted.
    DiagrammeDC sans;
    t1->DrawParam(sans, SFctRect{0, 0, 108, 58});
    ASSERT_EQ(sans.bitmaps.size(), 2u);
    EXPECT_EQ(sans.bitmaps[0].y, 44);
}

TEST_F(LdTextesTest, ElementBoxesShowTheirMarksInOrder)
{
    struct Cas {
        DefBuilder def;
        char lettre;
        std::vector<std::string> lignes; // texts drawn after the summary, top first
        std::vector<uint32_t> marques;   // mark bitmaps, top first
    };
    const std::string retain = W(" Rémanence ");
    const std::string lock = " Verrouillage ";
    std::vector<Cas> table;
    // The two marks read their parameters in opposite ways: a retain word of 0 gives 737 and 1
    // gives 736, while a lock word of 1 gives 737 and 0 gives 736.
    table.push_back({DefBuilder(152, "LD_COMPTEUR").Sortie("O1R").Aux("O2R_PS1", 5).Param("P1_RECUP_COUPURE_SECT", 0)
                         .Param("P2_LOCKIHM", 0),
                     'C', {retain, lock}, {737, 736}});
    table.push_back({DefBuilder(156).Param("P1_RECUP_COUPURE_SECT", 0), 'M', {retain}, {737}});
    table.push_back({DefBuilder(166).Param("P1_RECUP_COUPURE_SECT", 1), 'Q', {retain}, {736}});
    table.push_back({DefBuilder(151, "LD_COMPARE").Sortie("O1R").Param("P1_TYPE_COMP", 1).Param("P2_LOCKIHM", 1),
                     'A', {lock}, {737}});
    table.push_back({DefBuilder(155, "LD_HORLOGE").Sortie("O1R_SORTIE").Param("P1_LOCKIHM").Param("P2").Param("P3"),
                     'H', {lock}, {736}});
    table.push_back({DefBuilder(173).Sortie("O1R_SORTIE").Aux("O2R_VALEUR DE PRESELECTION", 1).Param("P1", 0).Param("P2", 0)
                         .Param("P3", 0).Param("P4_RECUP_COUPURE_SECT", 0).Param("P5_LOCKIHM", 1),
                     'K', {retain, lock}, {737, 737}});
    for (const Cas& c : table) {
        auto bloc = Make<CFctBase>(c.def, c.lettre, 0);
        FakeDcCompact dc;
        bloc->DrawParam(dc, SFctRect{0, 0, 200, 100});
        // The extra text is the summary, which is drawn first. The sizes are asserted because the
        // loop below indexes both lists.
        ASSERT_EQ(dc.textes.size(), c.lignes.size() + 1) << c.lettre;
        std::string resume;
        bloc->GetTexteParam(resume);
        EXPECT_EQ(dc.textes[0].texte, resume) << c.lettre;
        ASSERT_EQ(dc.bitmaps.size(), c.marques.size());
        for (size_t k = 0; k < c.lignes.size(); ++k) {
            // Drawn bottom up: the last line lies on the box's bottom.
            const size_t dessin = c.lignes.size() - 1 - k;
            EXPECT_EQ(dc.textes[1 + dessin].texte, c.lignes[k]) << c.lettre;
            EXPECT_EQ(dc.bitmaps[dessin].id, c.marques[k]) << c.lettre;
            // With two marks in a box of height 100, the upper one (k = 0) is at 100 - 28 = 72 and
            // the lower one at 86.
            EXPECT_EQ(dc.bitmaps[dessin].y, 100 - 14 * static_cast<int>(c.lignes.size() - k)) << c.lettre;
        }
    }
}

TEST_F(LdTextesTest, ElementsWithoutParametersShowTheRootBox)
{
    auto i1 = Make<CFctBase>(DefBuilder(161, "LD_IN_TOR").Sortie("O1R_ENTREE").Param("P1_NUM_ENTREE"), 'I', 0);
    std::string resume;
    i1->GetTexteParam(resume);
    EXPECT_EQ(resume, W("Pas de paramètres"));
    FakeDcCompact dc;
    SFctRect rect;
    i1->CalcRectParam(dc, rect);
    // The text has 17 characters of 6 pixels in one line of 10. This box is inflated by 1 on all
    // sides, not by 1 and 2 like the timer's.
    EXPECT_EQ(rect, (SFctRect{-1, -1, 6 * 17 + 1, 11}));
    i1->DrawParam(dc, rect);
    EXPECT_TRUE(dc.bitmaps.empty());
    ASSERT_EQ(dc.textes.size(), 1u);
}

TEST_F(LdTextesTest, TextElementBoxIsTheScreenWithAModificationLinePerVariable)
{
    auto x1 = Make<CFctLdText>(DefTexteLd(), 'X', 0);
    x1->SetParamMot(1, 'H');
    x1->SetParamMot(20, 'i'); // line 2, column 2
    x1->SetParamMot(73, 0x81);
    x1->SetParamMot(74, 19);
    // Each variable takes three parameters, so the second descriptor is at 73 + 3 = 76. Without
    // bit 0 it must not add a modification line.
    x1->SetParamMot(76, 0x80); // variable 1: not in use

    const std::string ecran = x1->GetTexteParam();
    // A cell is written as blank, character, blank, tab, and an empty cell as three blanks and a
    // tab.
    EXPECT_EQ(ecran.substr(0, 4), " H \t");
    EXPECT_NE(ecran.find("\n   \t i \t   \t"), std::string::npos);
    std::string slot;
    static_cast<CFctBase*>(x1.get())->GetTexteParam(slot);
    EXPECT_EQ(slot, ecran);

    FakeDcCompact dc;
    // A corner away from 0,0 shows that the box grows from the given origin and, unlike the
    // timer's, is not inflated.
    SFctRect rect{5, 7, 5, 7};
    x1->CalcRectParam(dc, rect);
    int cx = 0, cy = 0;
    FakeDcCompact().Mesure(ecran, cx, cy);
    const std::string modif = W(" Modification autorisée en L2C2 ");
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom, 7 + cy + 14);
    // The text is in Windows-1252, so its size() is its number of characters. In UTF-8 the
    // accented letter would count twice and add 6 pixels.
    EXPECT_EQ(rect.Width(), std::max<int>(cx, 12 + 6 * static_cast<int>(modif.size())));

    x1->DrawParam(dc, rect);
    ASSERT_EQ(dc.textes.size(), 2u);
    EXPECT_EQ(dc.textes[0].texte, ecran);
    EXPECT_EQ(dc.textes[0].police, "Q2normalFont/120");
    EXPECT_EQ(dc.textes[1].texte, modif);
    ASSERT_EQ(dc.bitmaps.size(), 1u);
    EXPECT_EQ(dc.bitmaps[0].id, 737u);
    EXPECT_EQ(dc.bitmaps[0].x, 5);
    EXPECT_EQ(dc.bitmaps[0].y, 7 + cy);

    // The text page's builder puts the variables' values in place.
    LdServices().texteLcd = [](const FCTMET_DES_PARAM& params, CFctBase*, std::string& texte) {
        texte = std::string(1, static_cast<char>(params.params[1].nValeur)) + "=42";
    };
    // The service's text replaces the stored characters from the first cell on. The fifth cell
    // lies beyond the end of "H=42" and is only a blank and a tab.
    EXPECT_EQ(x1->GetTexteParam().substr(0, 18), " H \t = \t 4 \t 2 \t \t");
}

TEST_F(LdTextesTest, OldLinkToATextElementShowsTheSourceAsVariableOne)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    Define(DefBuilder(153, "temporisateur").Sortie("O1R_SORTIE").Aux("O2R_VALEUR CONSIGNE_T")
               .Param("P2_MODE", 1));
    // P74 is the descriptor of the first variable, already in use, P75 its position, and P76 the
    // word that the conversion sets to 4.
    DefBuilder def(154, "LD_TEXTE");
    def.Param("P1_DESCR_CHAINE", 16).Param("P74_DESCR_VAL1", 1).Param("P75").Param("P76");
    Define(def);
    CFctBase* t1 = graphe.NewBloc(153, &document);
    t1->SetNumero(CFctBase::MakeNumeroBlocLd('T', 0));
    CFctBase* x1 = graphe.NewBloc(154, &document);
    struct SLien {
        int v;
        CFctBase* source;
        int pin;
        CFctBase* texte;
    };
    std::vector<SLien> liens;
    LdServices().lienTexteVariable = [&](int v, CFctBase* s, int pin, uint32_t kind, CFctBase* t, bool utilise) {
        EXPECT_EQ(kind, uint32_t{FCT_LIEN_PIN_AUX});
        EXPECT_TRUE(utilise);
        liens.push_back({v, s, pin, t});
        return true;
    };
    // Set-point A's mnemonic "T1 PA=T1" "\xC4" "PAUUU" has 8 characters after
    // its '=': at 15 it would run past its line and moves to 10; at 18 (the
    // start of line 2) it stays.
    const struct {
        uint32_t avant;
        uint32_t apres;
    } table[] = {{15, 10}, {18, 18}, {47, 46}};
    for (const auto& c : table) {
        SetParam(x1, "P75", c.avant);
        // Cleared on each pass, so that the 4 found afterwards was written by this conversion and
        // not by the one before.
        SetParam(x1, "P76", 0);
        ASSERT_NE(FctServices().convertLienTexteAncien, nullptr);
        FctServices().convertLienTexteAncien(t1, 0, FCT_LIEN_PIN_AUX, x1);
        EXPECT_EQ(x1->GetParamMot(x1->FindParam("P75")), c.apres) << c.avant;
        EXPECT_EQ(x1->GetParamMot(x1->FindParam("P76")), 4u);
    }
    ASSERT_EQ(liens.size(), 3u);
    EXPECT_EQ(liens[0].v, 0);
    EXPECT_EQ(liens[0].source, t1);
    EXPECT_EQ(liens[0].pin, 0);
    EXPECT_EQ(liens[0].texte, x1);

    // A file is read before its document becomes the active one: the
    // links convert for the document that the text element's graph belongs
    // to.
    FctServices().documentActif = nullptr;
    SetParam(x1, "P76", 0);
    ConvertLienTexteAncien(t1, 0, FCT_LIEN_PIN_AUX, x1);
    EXPECT_EQ(x1->GetParamMot(x1->FindParam("P76")), 4u);
    EXPECT_EQ(liens.size(), 4u);

    // A graph of no document, with no active document: nothing changes.
    CFctGraphe sansDocument;
    sansDocument.Init(nullptr);
    // The block is created with a valid document, but its graph has none. The graph decides, so
    // the conversion below must neither write P76 nor ask for a link.
    CFctBase* x2 = sansDocument.NewBloc(154, &document);
    ASSERT_NE(x2, nullptr);
    SetParam(x2, "P76", 0);
    ConvertLienTexteAncien(t1, 0, FCT_LIEN_PIN_AUX, x2);
    EXPECT_EQ(x2->GetParamMot(x2->FindParam("P76")), 0u);
    EXPECT_EQ(liens.size(), 4u);
}

} // namespace
