/*
 * Tests the path of a text from its source line to the lookup in the finished program. The first
 * tests parse strings in memory, passing the same two vectors through ParseTextFile, which appends
 * to them, and then SortAndCheckIds. Another runs the built quarn_textgen as a separate process on
 * files in a temporary folder and reads the source it generates. The last one queries the table
 * linked into the test program.
 */
#include "TextTable.h"
#include "texts/BuiltinTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace textgen;
namespace fs = std::filesystem;

TEST(TextTableTest, LinesGiveWindows1252TextsWithEscapesApplied)
{
    std::vector<TextEntry> entries;
    std::vector<std::string> errors;
    // One input gathers the accepted variations: a byte order mark, a comment, an empty line, a
    // CRLF ending, an empty text and a last line without a newline.
    ParseTextFile("a.txt",
        "\xEF\xBB\xBF# comment\n"
        "\n"
        "37202\tLa fonction m\xC3\xA9tier n\xC2\xB0%d\r\n"
        "1\tLigne\\nSuite\\tTab\\\\fin\n"
        "2\t\n"
        "4294967295\t  blanks kept  \n"
        "3\t\xE2\x82\xAC # not a comment",
        entries, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].id, 37202u);
    EXPECT_EQ(entries[0].text, "La fonction m\xE9tier n\xB0%d");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].text, "Ligne\nSuite\tTab\\fin");
    EXPECT_EQ(entries[2].text, "");
    // The largest 32-bit id, 2^32 - 1, is accepted; the next test has 4294967296 refused.
    EXPECT_EQ(entries[3].id, 4294967295u);
    EXPECT_EQ(entries[3].text, "  blanks kept  ");
    // The three UTF-8 bytes of the euro sign become the single byte 0x80. A # inside a text is
    // kept, unlike one that starts a line.
    EXPECT_EQ(entries[4].text, "\x80 # not a comment");
}

TEST(TextTableTest, MalformedLinesAreReportedWithTheirPlace)
{
    struct Case {
        // A std::string, so that the NUL case keeps all 5 of its bytes; a char pointer would end
        // at the NUL.
        std::string line;
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        {"37001 no tab", "expected a decimal id"},
        {"\tno id", "not a 32-bit decimal number"},
        {"12a\ttext", "not a 32-bit decimal number"},
        {"4294967296\ttext", "not a 32-bit decimal number"},
        {" 1\ttext", "not a 32-bit decimal number"},
        {"1\tbad \\x escape", "unknown escape"},
        {"1\ttrailing \\", "unknown escape"},
        {"1\t\xC3", "not UTF-8"},
        {"1\t\xE6\x97\xA5", "Windows-1252"},
        {std::string("1\ta\0b", 5), "NUL"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<TextEntry> entries;
        std::vector<std::string> errors;
        // The leading comment puts the faulty line second, which is why the message must start
        // with "f.txt:2: ".
        ParseTextFile("f.txt", "# first\n" + c.line + "\n", entries, errors);
        EXPECT_TRUE(entries.empty()) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind("f.txt:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST(TextTableTest, DuplicateIdsAcrossFilesNameBothPlaces)
{
    std::vector<TextEntry> entries;
    std::vector<std::string> errors;
    ParseTextFile("core.txt", "5\tfive\n7\tseven\n", entries, errors);
    ParseTextFile("ladder.txt", "\n6\tsix\n5\tcinq\n", entries, errors);
    SortAndCheckIds(entries, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ladder.txt:3: duplicate id 5, already given at core.txt:1");
    ASSERT_EQ(entries.size(), 4u);
    // The duplicate is reported but not removed: the sorted ids are 5, 5, 6, 7, so index 2 holds
    // 6.
    EXPECT_EQ(entries[2].id, 6u);
}

TEST(TextTableTest, ToolFailsTheBuildOnADuplicateAndWritesNothing)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("quarn_textgen_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(dir / "a.txt") << "10\tdix\n";
    std::ofstream(dir / "b.txt") << "10\tten\n";
    const std::string out = (dir / "table.cpp").string();
    const std::string log = (dir / "log.txt").string();
    const std::string command = std::string(QUARN_TEXTGEN) + " " + out + " " + (dir / "a.txt").string() + " "
        + (dir / "b.txt").string() + " 2>" + log;
    EXPECT_NE(std::system(command.c_str()), 0);
    // The tool returns on errors before it opens its output, so no table file may exist.
    EXPECT_FALSE(fs::exists(out));
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("duplicate id 10"), std::string::npos) << text;

    // Replaces the clashing entry, and the next run is given b.txt alone. The backslash in ?\?=
    // only stops the compiler from reading a trigraph.
    std::ofstream(dir / "b.txt") << "11\ton\\tze \"q\" ?\?=\n";
    EXPECT_EQ(std::system((std::string(QUARN_TEXTGEN) + " " + out + " " + (dir / "b.txt").string()).c_str()), 0);
    std::ifstream table(out);
    const std::string source((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    EXPECT_NE(source.find("{11u, \"on\\011ze \\042q\\042 \\077\\077=\", 13}"), std::string::npos) << source;
    // EXPECT checks do not end the test, so the folder is removed even after one has failed.
    fs::remove_all(dir);
}

TEST(BuiltinTextsTest, TableHoldsTheProgramTextsAsWindows1252)
{
    // An absent text is an empty optional, which compares unequal to any string, so a missing id
    // fails here too.
    EXPECT_EQ(texts::FindBuiltinText(37001), "Erreur lors du chargement de la DLL %s");
    EXPECT_EQ(texts::FindBuiltinText(37202), "La fonction m\xE9tier d'extension n\xB0%d est manquante.");
    EXPECT_EQ(texts::FindBuiltinText(37199), "M\xE9moire allou\xE9 insuffisante");
    EXPECT_EQ(texts::FindBuiltinText(57344), "Quarnware 2");
    // Ids 0 and 4294967295 try both ends of the search, before the first entry and past the last.
    EXPECT_FALSE(texts::FindBuiltinText(0).has_value());
    EXPECT_FALSE(texts::FindBuiltinText(4294967295u).has_value());
    for (const uint32_t id : {37001u, 37064u, 37072u, 37078u, 37102u, 37158u, 37159u, 37160u, 37161u, 37166u,
             37199u, 37200u, 37201u, 37202u, 37219u, 37220u, 37549u, 38051u, 38098u, 57344u})
        EXPECT_TRUE(texts::FindBuiltinText(id).has_value()) << id;
    // The list above has 20 different ids, so the table cannot hold fewer.
    EXPECT_GE(texts::BuiltinTextCount(), 20u);
}
