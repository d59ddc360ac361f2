// The reader of previous-generation projects: a well-formed file, the text
// rules of its sections, and damaged files that must be refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "Q1FixtureTestSupport.h"
#include "ladder/IhmQ1Extraction.h"

namespace {

namespace fs = std::filesystem;
using q1test::Q1Fixture;

// Each test writes its project text to a file of its own and loads it through the extractor, using
// a real file instead of a string.
class Q1ExtractionTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's directory,
    // which TearDown deletes with all its content.
    fs::path m_dir = fs::temp_directory_path() / ("quarn_q1_" + std::to_string(::getpid()));
    std::string m_path;

    void SetUp() override
    {
        fs::create_directories(m_dir);
        m_path = (m_dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".qrn"))
                     .string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::unique_ptr<CIhmQ1Extraction> Charger(const std::string& texte, bool attendu = true,
                                              Q1ModuleLookup lookup = {})
    {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before Load reads it. Binary mode keeps the CR LF pairs as they were written.
        std::ofstream(m_path, std::ios::binary) << texte;
        auto extraction = std::make_unique<CIhmQ1Extraction>(m_path, std::move(lookup));
        EXPECT_EQ(extraction->Load(), attendu) << texte;
        // The extractor is returned after a refused load too, so that the caller can check that it
        // holds nothing.
        return extraction;
    }
};

using Cellules = std::array<std::string, Q1_NB_CELLULES>;

TEST_F(Q1ExtractionTest, ReadsEverySectionOfAWellFormedFile)
{
    Q1Fixture fixture;
    // The second page keeps the default content of the first except for its number and links,
    // which is why eight lines are expected below.
    fixture.pages.push_back(q1test::Q1Page{});
    fixture.pages[1].numero = "12";
    fixture.pages[1].liens = "0";
    std::string demande;
    // The lookup stands in for the module table: it notes the reference it was asked for and
    // returns the module's inputs, followed by those of them that are 16-bit.
    auto q1 = Charger(fixture.Texte(), true, [&](const std::string& reference) {
        demande = reference;
        return SIhmQ1Module{reference, {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "IB", "IC"}, {"IB", "IC"}};
    });

    // The reference is cut at its comma and found in the module table.
    EXPECT_EQ(q1->GetReferenceModule(), "Q2M12TDD");
    EXPECT_EQ(demande, "Q2M12TDD");
    EXPECT_EQ(q1->GetDecalageEntrees(), 2);

    ASSERT_EQ(q1->GetProprietes().size(), 17u);
    EXPECT_EQ(q1->GetProprietes()[0], "1");
    EXPECT_EQ(q1->GetProprietes()[5], "0");
    EXPECT_EQ(q1->GetProprietes()[6], "Author");
    EXPECT_EQ(q1->GetProprietes()[16], "1");

    ASSERT_EQ(q1->GetLignes().size(), 8u);
    const CIhmQ1Ligne& l1 = *q1->GetLignes()[0];
    EXPECT_EQ(l1.m_nNumero, 1);
    EXPECT_EQ(l1.m_strCommentaire, "Start&stop");
    // Inputs renumbered with the shift of 2 over 10 inputs, 2 of them 16-bit:
    // I1 walks back 10 - 2 + 2 - 1 = 9 steps to I1, I2 eight steps to I2.
    EXPECT_EQ(l1.m_Cellules, (Cellules{"I1", "", "", "i2", "-", "-", "TT1"}));
    // Two elements that follow each other directly in the value text are kept apart by a "-" cell:
    // "I1i2" fills cells 0 and 2.
    EXPECT_EQ(q1->GetLignes()[1]->m_Cellules, (Cellules{"I1", "-", "i2", "", "", "", ""}));
    EXPECT_EQ(q1->GetLignes()[2]->m_Cellules, (Cellules{"M1", "-", "-", "", "", "SQ1", ""}));
    EXPECT_EQ(q1->GetLignes()[3]->m_Cellules, Cellules{});

    ASSERT_EQ(q1->GetLiens().size(), 2u);
    EXPECT_EQ(q1->GetLiens()[0]->m_nPage, 0);
    // Each link character is decoded from its entity and its distance from '0' is the value: '8'
    // is 8, '>' is 62 - 48 = 14 and '?' is 63 - 48 = 15.
    EXPECT_EQ(q1->GetLiens()[0]->m_Valeurs, (std::array<int32_t, 3>{8, 14, 15}));
    EXPECT_EQ(q1->GetLiens()[1]->m_nPage, 12);
    // Values not written are 0.
    EXPECT_EQ(q1->GetLiens()[1]->m_Valeurs, (std::array<int32_t, 3>{0, 0, 0}));

    // Each name is listed once although both pages use it. Coils lose their leading letter: TT1
    // gives T1 and SQ1 gives Q1.
    EXPECT_EQ(q1->GetNomsUtilises(), (std::vector<std::string>{"I1", "i2", "T1", "M1", "Q1"}));

    ASSERT_EQ(q1->GetParams().size(), 2u);
    EXPECT_EQ(q1->GetParams()[0]->m_strNom, "T1");
    EXPECT_EQ(q1->GetParams()[0]->m_strCommentaire, "Pump delay");
    EXPECT_EQ(q1->GetParams()[0]->m_strValeur, "01031234");
    EXPECT_EQ(q1->GetParams()[0]->m_strRemanence, "1");
    // An element comment loses its line breaks; I3 walks 7 steps back to I3.
    EXPECT_EQ(q1->GetParams()[1]->m_strNom, "I3");
    EXPECT_EQ(q1->GetParams()[1]->m_strCommentaire, "Doorswitch");
    // An entry without a retain line leaves the text empty, which differs from a written value.
    EXPECT_EQ(q1->GetParams()[1]->m_strRemanence, "");
}

TEST_F(Q1ExtractionTest, InputsAreRenumberedByTheModulesInputList)
{
    Q1Fixture fixture;
    fixture.pages[0].valeurs[0] = "I5         ";
    auto q1 = Charger(fixture.Texte(), true, [](const std::string& reference) {
        return SIhmQ1Module{reference, {"I1", "I2", "I3", "I4", "I7", "I8", "IB", "IC"}, {"IB", "IC"}};
    });
    // k = N - M + shift - n: 8 - 2 + 2 - 5 = 3 steps back from IC reach I7.
    EXPECT_EQ(q1->GetLignes()[0]->m_Cellules[0], "I7");
    // The case of the letter is kept: i6 walks 8 - 2 + 2 - 6 = 2 steps back to I8 and becomes i8.
    // Names without a number from 1 up come back unchanged.
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"I1", "I1"}, {"i6", "i8"}, {"IB", "IB"}, {"ic", "ic"}, {"I0", "I0"}, {"IZ", "IZ"}, {"I", "I"}};
    for (const auto& [ancien, nouveau] : cas) {
        EXPECT_EQ(q1->ConvertEntree(ancien), nouveau) << ancien;
    }
}

TEST_F(Q1ExtractionTest, AProgramLineCommentKeepsItsBreaksAndDecodesEntitiesInTurn)
{
    Q1Fixture fixture;
    // The entity is encoded twice: &amp; is decoded first, and the &lt; it leaves is then decoded
    // to '<'.
    fixture.pages[0].commentaires[0] = "<Comment>one\r\ntwo\r\n&amp;lt;three</Comment>";
    auto q1 = Charger(fixture.Texte());
    EXPECT_EQ(q1->GetLignes()[0]->m_strCommentaire, "one\r\ntwo\r\n<three");
}

TEST_F(Q1ExtractionTest, UnknownModulesAndAShiftOfZeroKeepTheInputs)
{
    Q1Fixture fixture;
    fixture.reference = "QR9-UNKNOWN";
    fixture.pages[0].valeurs[0] = "IFIG       ";
    bool appele = false;
    auto q1 = Charger(fixture.Texte(), true, [&](const std::string& reference) {
        // The lookup is still called for a reference that is not recognised, but with an empty
        // string. The empty module it returns gives no inputs to renumber by.
        appele = true;
        EXPECT_EQ(reference, "");
        return SIhmQ1Module{};
    });
    EXPECT_TRUE(appele);
    EXPECT_EQ(q1->GetDecalageEntrees(), 0);
    EXPECT_EQ(q1->GetLignes()[0]->m_Cellules[0], "IF");
    EXPECT_EQ(q1->GetLignes()[0]->m_Cellules[2], "IG");
}

TEST_F(Q1ExtractionTest, AValueNeverWritesBeyondTheSeventhCell)
{
    Q1Fixture fixture;
    // Elements take every second cell, so the fourth one fills the seventh and last cell. The rest
    // of the text, including the coil, is dropped.
    fixture.pages[0].valeurs[0] = "M1M2M3M4M5M6M7M8SQ1";
    auto q1 = Charger(fixture.Texte());
    EXPECT_EQ(q1->GetLignes()[0]->m_Cellules, (Cellules{"M1", "-", "M2", "-", "M3", "-", "M4"}));
}

TEST_F(Q1ExtractionTest, ARungLineWithoutItsNumberStaysEmpty)
{
    Q1Fixture fixture;
    std::string texte = fixture.Texte();
    // The block without "<line No=" reads one line, then the unexamined one.
    const std::string bloc = "<line No='2'>\r\n<Comment/>\r\n<Value>I1i2   </Value>\r\n</line>\r\n";
    // The replacement leaves exactly the two lines that the reader takes for such a block, so the
    // next block is again read from its own first line.
    texte.replace(texte.find(bloc), bloc.size(), "<gap/>\r\n</line>\r\n");
    auto q1 = Charger(texte);
    ASSERT_EQ(q1->GetLignes().size(), 4u);
    // The line keeps its place in the list with the number -1, so the lines after it do not move
    // up.
    EXPECT_EQ(q1->GetLignes()[1]->m_nNumero, -1);
    EXPECT_EQ(q1->GetLignes()[1]->m_Cellules, Cellules{});
    EXPECT_EQ(q1->GetLignes()[2]->m_nNumero, 3);
}

// Each damaged file is refused and leaves nothing behind.
TEST_F(Q1ExtractionTest, DamagedFilesAreRefusedWhole)
{
    struct Cas {
        const char* nom;
        // Changes the fixture, then its text.
        std::function<void(Q1Fixture&, std::string&)> abimer;
        // The result expected from Load. Version 17 is the one case that must be accepted, which
        // shows that changing the version is not in itself a reason for refusal.
        bool attendu;
    };
    // Only the first occurrence is replaced. The assertion reports a pattern that is no longer in
    // the fixture's text, where the case would otherwise test an undamaged file.
    auto remplacer = [](std::string& t, const std::string& a, const std::string& b) {
        const size_t pos = t.find(a);
        ASSERT_NE(pos, std::string::npos) << a;
        t.replace(pos, a.size(), b);
    };
    const std::vector<Cas> cas = {
        {"version 8", [](Q1Fixture& f, std::string&) { f.version = "<FileVersion>8</FileVersion>"; }, false},
        {"version 17", [](Q1Fixture& f, std::string&) { f.version = "<FileVersion>17</FileVersion>"; }, true},
        {"no root", [&](Q1Fixture&, std::string& t) { remplacer(t, "<Quarn>", "<Other>"); }, false},
        {"empty reference", [](Q1Fixture& f, std::string&) { f.reference = ""; }, false},
        {"identity unclosed",
         [&](Q1Fixture&, std::string& t) { t = t.substr(0, t.find("</Module_Identity>")); }, false},
        {"properties closing late",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "<Extra>0</Extra>\r\n", "<Extra>0</Extra>\r\n<More/>\r\n"); },
         false},
        {"page without links",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "<links>8&gt;?</links>", "<nolinks/>"); }, false},
        {"page number not a digit", [](Q1Fixture& f, std::string&) { f.pages[0].numero = "x"; }, false},
        {"page number cut", [&](Q1Fixture&, std::string& t) { remplacer(t, "<page No='0'>", "<page No='"); }, false},
        {"line number not a digit",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "<line No='3'>", "<line No='?'>"); }, false},
        {"program unclosed",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "</Program>", "<Program/>"); }, false},
        {"cut in the program", [&](Q1Fixture&, std::string& t) { t = t.substr(0, t.find("<links>")); }, false},
        {"no element settings", [](Q1Fixture& f, std::string&) { f.blocs.clear(); }, false},
        {"entry unclosed", [&](Q1Fixture&, std::string& t) { remplacer(t, "</T1>", "<T2/>"); }, false},
        {"retain line not followed by its closing",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "<Remanent>1</Remanent>\r\n", "<Remanent>1</Remanent>\r\nx\r\n"); },
         false},
        {"print settings short",
         [&](Q1Fixture&, std::string& t) { remplacer(t, "<Field>Extra</Field>\r\n", ""); }, false},
        {"cut in the print settings", [&](Q1Fixture&, std::string& t) { t = t.substr(0, t.find("</PrintInfo>")); },
         false},
        {"comment without end",
         [&](Q1Fixture&, std::string& t) {
             // The closing tag is removed as well, so the search for the comment's end has to give
             // up instead of finding one.
             remplacer(t, "<Comment>Start&amp;stop</Comment>", "<Comment>" + std::string(70000, 'x'));
         },
         false},
        {"empty file", [](Q1Fixture&, std::string& t) { t.clear(); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Q1Fixture fixture;
        std::string texte = fixture.Texte();
        c.abimer(fixture, texte);
        // A case changes either the fixture or the text. If the text still equals the default one,
        // the change was made to the fixture and the text is built again from it. The emptied text
        // differs from the default and stays empty.
        if (texte == Q1Fixture{}.Texte()) {
            texte = fixture.Texte();
        }
        auto q1 = Charger(texte, c.attendu);
        if (!c.attendu) {
            // Damage in a later section must also discard what was read from the sections before
            // it.
            EXPECT_TRUE(q1->GetLignes().empty());
            EXPECT_TRUE(q1->GetLiens().empty());
            EXPECT_TRUE(q1->GetParams().empty());
        }
    }
}

TEST_F(Q1ExtractionTest, AMissingFileIsRefused)
{
    // The extractor is built directly because Charger would create the file.
    CIhmQ1Extraction q1((m_dir / "absent.qrn").string());
    EXPECT_FALSE(q1.Load());
}

} // namespace
