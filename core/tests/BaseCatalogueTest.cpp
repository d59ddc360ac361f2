// The catalogue tokenizer, its header and its errors.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "BaseTestSupport.h"
#include "core/BaseCatalogue.h"
#include "core/LangString.h"

using namespace basetest;

namespace {

// Feeds short texts to the catalogue tokenizer and checks the lines, tokens, header fields and
// exceptions that come back. Catalogue puts a text into an in-memory CBaseFile and hands it over
// through SetFile, so no test here needs a file on disk. Catch turns a thrown
// CBaseCatalogException into a value whose code, texts and line can be compared. ReadLine and
// NextToken work on a string the test passes in, while ExpectKeyword and ReadInt take their tokens
// from GetLigneCourante(), which a ReadLine has to fill first.
class Catalogue : public CBaseCatalogue {
public:
    explicit Catalogue(const std::string& content, const std::string& name = "CATAL.TQ2")
    {
        Load(content, name);
    }
    void Load(const std::string& content, const std::string& name = "CATAL.TQ2")
    {
        auto file = std::make_unique<CBaseFile>(false, true);
        file->Create(name);
        file->WriteBytes(content.data(), content.size());
        // The position stands behind the last byte written, so without this the first ReadLine
        // would already be at the end.
        file->SeekToBegin();
        // Ownership moves to the catalogue. A second Load hands over a new file in the same way.
        SetFile(std::move(file));
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        std::string line;
        bool more = true;
        while (more) {
            more = ReadLine(line);
            // The last call returns false but may still carry text, which is kept. Empty with
            // false is just the end, while an empty line returned with true is stored, so that a
            // blank line wrongly delivered shows up in the comparison.
            if (!line.empty() || more) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

template <class F>
CBaseCatalogException Catch(F&& f)
{
    try {
        f();
    } catch (const CBaseCatalogException& e) {
        return e;
    }
    ADD_FAILURE() << "no catalogue exception";
    // ADD_FAILURE does not leave the function, so a value must still be returned. Code 99 is none
    // of the codes expected in these tests.
    return CBaseCatalogException(99, 0, {}, {}, 0, {});
}

} // namespace

class BaseCatalogueTest : public BaseCoreTest {};

TEST_F(BaseCatalogueTest, commentsAndBlankLinesAreRemoved)
{
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    };
    // A $ toggles the comment state and the blanks around a comment stay, hence the two blanks in
    // "KEY  VALUE". In the last case the $ behind the slashes still opens a comment, which
    // swallows "hidden" until the $ before W closes it.
    const Case cases[] = {
        {"$ only a comment $\nKEY\n", {"KEY"}},
        {"KEY $c$ VALUE // rest\n", {"KEY  VALUE"}},
        {"A $ opens\nstill inside\ncloses $ B\nC", {"A", "B", "C"}},
        {"  \t\n\nX\t \r\n", {"X"}},
        {"$a$$b$Y$c$\n", {"Y"}},
        {"Z // $ after slashes opens a comment\nhidden\n$W\n", {"Z", "W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Catalogue catalogue(c.content);
        EXPECT_EQ(catalogue.Lines(), c.lines);
    }
}

TEST_F(BaseCatalogueTest, readLineCountsPhysicalLinesAndTellsTheLast)
{
    Catalogue catalogue("ONE\n\n$c$\nTWO\n// x\n");
    std::string line;
    EXPECT_EQ(catalogue.GetNumeroLigne(), -1);
    EXPECT_TRUE(catalogue.ReadLine(line));
    EXPECT_EQ(line, "ONE");
    EXPECT_EQ(catalogue.GetNumeroLigne(), 0);
    EXPECT_TRUE(catalogue.ReadLine(line));
    EXPECT_EQ(line, "TWO");
    EXPECT_EQ(catalogue.GetNumeroLigne(), 3);
    EXPECT_FALSE(catalogue.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(catalogue.GetTokenIndex(), -1);

    Catalogue open("A\n$ never closed\nstill");
    EXPECT_TRUE(open.ReadLine(line));
    EXPECT_FALSE(open.ReadLine(line));
    EXPECT_EQ(line, "still"); // the unprocessed text of the last line
}

TEST_F(BaseCatalogueTest, commentLeftOpenDoesNotReachTheNextFile)
{
    // The open comment is state of the catalogue, not of the file. If it outlived the change of
    // file, NEXT would be taken for comment text.
    Catalogue catalogue("A $ open\n");
    std::string line;
    catalogue.ReadLine(line);
    EXPECT_TRUE(catalogue.IsInComment());
    catalogue.Load("NEXT\n");
    EXPECT_FALSE(catalogue.IsInComment());
    catalogue.ReadLine(line);
    EXPECT_EQ(line, "NEXT");
}

TEST_F(BaseCatalogueTest, tokensAreCutAtBlanksAndTabs)
{
    Catalogue catalogue("");
    std::string line = "key\t  Value   last";
    std::string token;
    EXPECT_TRUE(catalogue.NextToken(line, token, true));
    EXPECT_EQ(token, "KEY");
    EXPECT_EQ(line, "Value   last");
    EXPECT_TRUE(catalogue.NextToken(line, token, false));
    EXPECT_EQ(token, "Value");
    // False means that this was the last token. The token is set but the line is left as it was,
    // so a loop must stop on the result and not wait for an empty line.
    EXPECT_FALSE(catalogue.NextToken(line, token, false));
    EXPECT_EQ(token, "last");
    EXPECT_EQ(line, "last");
    EXPECT_EQ(catalogue.GetTokenIndex(), 2);
    // Accented letters of code page 1252 are raised too. 0xE9 becomes 0xC9, but 0xFF becomes 0x9F,
    // which no fixed offset between the cases would give.
    EXPECT_EQ(UpperCp1252("\xE9t\xE9 \xFF"), "\xC9T\xC9 \x9F");
}

TEST_F(BaseCatalogueTest, keywordsNumbersAndTheirErrors)
{
    Catalogue catalogue("TAILLE 12 x7\nNOMBRE abc\n");
    catalogue.ReadLine(catalogue.GetLigneCourante());
    catalogue.ExpectKeyword("TAILLE", true);
    EXPECT_EQ(catalogue.ReadInt(true), 12);
    // The argument true asks for a further token on the line: 12 has x7 behind it, x7 has nothing.
    const CBaseCatalogException last = Catch([&] { catalogue.ReadInt(true); });
    EXPECT_EQ(last.GetCodeErreur(), 0); // the last token, though more was expected
    EXPECT_EQ(last.GetTexte1(), "X7");
    EXPECT_EQ(last.GetLigne(), 0);
    // The message counts lines from 1, GetLigne() from 0.
    EXPECT_EQ(last.GetErrorMessage(), "CATAL.TQ2 : Erreur ligne 1, cha\xEEne incorrecte : X7");
    catalogue.ReadLine(catalogue.GetLigneCourante());
    const CBaseCatalogException wrong = Catch([&] { catalogue.ExpectKeyword("TAILLE", true); });
    EXPECT_EQ(wrong.GetCodeErreur(), 1);
    EXPECT_EQ(wrong.GetTexte1(), "NOMBRE");
    EXPECT_EQ(wrong.GetTexte2(), "TAILLE");
    EXPECT_EQ(wrong.GetLigne(), 1);
    EXPECT_EQ(wrong.GetFileName(), "CATAL.TQ2");
    EXPECT_EQ(wrong.GetErrorMessage(),
              "CATAL.TQ2 : Erreur ligne 2, cha\xEEne lue : NOMBRE, cha\xEEne attendue : TAILLE");
    EXPECT_EQ(catalogue.ReadInt(false), 0); // not a number
}

TEST_F(BaseCatalogueTest, headerLinesAcceptedAndRefused)
{
    struct Case {
        const char* content;
        int code; // -2: accepted
        uint16_t major, minor;
    };
    const Case cases[] = {
        {"// title\ncatalogueq2 date 12/03/2007 version 3.2\n", -2, 3, 2},
        {"CATALOGUEQ2 DATE d VERSION 1.7", -2, 1, 7},
        {"CATALOGUEQ2 DATE d VERSION 1.7 EXTRA\n", 0, 0, 0},
        {"CATALOGUEQ2 DATE d VERSION x.y\n", 0, 0, 0},
        {"CATALOGUEQ2 DATE d VERSION 1\n", 0, 0, 0},
        {"CATALOGUE DATE d VERSION 1.7\n", 1, 0, 0},
        {"CATALOGUEQ2 DATE d\n", 0, 0, 0},
        {"", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Catalogue catalogue(c.content);
        // No accepted case expects 255, so a field that ReadHeader left unset would show.
        uint16_t major = 255, minor = 255;
        if (c.code == -2) {
            catalogue.ReadHeader(&major, &minor);
            EXPECT_EQ(major, c.major);
            EXPECT_EQ(minor, c.minor);
            EXPECT_THROW(catalogue.ReadHeader(nullptr, nullptr), CBaseCatalogException); // no second header
        } else {
            EXPECT_EQ(Catch([&] { catalogue.ReadHeader(&major, &minor); }).GetCodeErreur(), c.code);
        }
    }
    Catalogue dated("CATALOGUEQ2 DATE 12/mar/07 VERSION 1.0");
    // Both pointers may be null when just the date is wanted.
    dated.ReadHeader(nullptr, nullptr);
    EXPECT_EQ(dated.GetDate(), "12/MAR/07");
}

TEST_F(BaseCatalogueTest, messagesNameTheFileButForTheVersionError)
{
    Catalogue catalogue("LINE\n");
    catalogue.ReadLine(catalogue.GetLigneCourante());
    const std::string file = "CATAL.TQ2 : ";
    auto message = [&](auto&& thrower) { return Catch(thrower).GetErrorMessage(); };
    auto text = [](uint32_t id) { return LoadLangString(id); };
    EXPECT_EQ(message([&] { catalogue.ThrowBadString("bad", -1); }), file + text(IDS_CATAL_INCONNUE));
    EXPECT_EQ(message([&] { catalogue.ThrowVersion(); }), text(IDS_CATAL_VERSION));
    EXPECT_EQ(message([&] { catalogue.ThrowFileVersion(); }), file + text(IDS_CATAL_VERSION_FICHIER));
    EXPECT_EQ(message([&] { catalogue.Throw(9, "a", "b"); }), file + text(IDS_CATAL_INCONNUE));
    EXPECT_EQ(Catch([&] { catalogue.ThrowTooLong("abc", 2); }).GetMaximum(), 2);
    EXPECT_EQ(Catch([&] { catalogue.ThrowVersion(); }).GetLigne(), 0);
    EXPECT_EQ(Catch([&] { catalogue.ThrowUnexpected("a", "b", -1); }).GetCodeErreur(), -1);

    CBaseCatalogException e(0, 4, "mot", {}, 0, "F.TQ2");
    // Room for five characters and the terminator: the message is cut after "F.TQ2", and the call
    // still returns true.
    char small[6];
    EXPECT_TRUE(e.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small), "F.TQ2");
}
