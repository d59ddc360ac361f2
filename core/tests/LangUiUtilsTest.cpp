/*
 * These are table-driven checks of the text helpers behind the language features: cutting a list
 * into fields, finding an entry by its label, matching whole words, and reading numbers, paths and
 * dates. The tests need no fixture and share no state, so they can run in any order. The loops use
 * EXPECT and stream the input, so one failing row names itself and the rows after it still run.
 */
#include "core/UiUtils.h"

#include <gtest/gtest.h>

// The index k counts from zero, and an index outside the list, -1 or 3 for "a;b;c", gives an empty
// field. Trimming takes tabs as well as spaces, but only on request.
TEST(LangUiUtilsTest, ExtractFieldSplitsAtTheSeparator)
{
    struct Case {
        const char* text;
        char separator;
        int k;
        bool trim;
        const char* field;
    };
    // clang-format off
    const Case cases[] = {
        {"a;b;c", ';', 0, false, "a"},
        {"a;b;c", ';', 1, false, "b"},
        {"a;b;c", ';', 2, false, "c"},
        {"a;b;c", ';', 3, false, ""},
        {"a;b;c", ';', -1, false, ""},
        {"a; b \t;c", ';', 1, false, " b \t"},
        {"a; b \t;c", ';', 1, true, "b"},
        {"a;;c", ';', 1, true, ""},
        {"", ';', 0, false, ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ExtractField(c.text, c.separator, c.k, c.trim), c.field) << c.text << " " << c.k;
}

TEST(LangUiUtilsTest, ExtractEntryAndWholeWords)
{
    // The entry is found by what stands before the underscore: "R2_label" finds "R2_Reset"
    // although the rest differs. When nothing matches, the whole list comes back unchanged, not an
    // empty string.
    EXPECT_EQ(ExtractEntry("I1_Set;R2_Reset;Q", "R2_label"), "R2_Reset");
    EXPECT_EQ(ExtractEntry("I1_Set;Q1 out", "Q1"), "Q1 out");
    EXPECT_EQ(ExtractEntry("I1_Set;R2", "X9_y"), "I1_Set;R2");
    EXPECT_EQ(ExtractEntry("", "X9_y"), "");

    // Space, comma, tab, newline and the ends of the text bound a word; a semicolon does not. An
    // empty word is never found.
    struct Case {
        const char* text;
        const char* word;
        bool found;
    };
    // clang-format off
    const Case cases[] = {
        {"MOTOR", "MOTOR", true},
        {"a MOTOR,b", "MOTOR", true},
        {"x\tMOTOR\n", "MOTOR", true},
        {"MOTORS MOTOR", "MOTOR", true},     // a later occurrence counts
        {"MOTORS", "MOTOR", false},
        {"AMOTOR", "MOTOR", false},
        {"MOTOR;", "MOTOR", false},
        {"abc", "", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(HasWholeWord(c.text, c.word), c.found) << c.text << " / " << c.word;
}

TEST(LangUiUtilsTest, ScanNumberAcceptsOnlyWholeNumbersInRange)
{
    // The format sets the range: "%sd" stops at 32767, while "%d" takes 70000. The value is 64
    // bits wide because 4294967295, valid for "%lu", does not fit a signed 32-bit integer.
    struct Case {
        const char* text;
        const char* format;
        std::optional<int64_t> value;
    };
    // clang-format off
    const Case cases[] = {
        {" \t12 \t", "%d", 12},
        {"12x", "%d", std::nullopt},
        {"-5", "%ld", -5},
        {"-5", "%u", std::nullopt},
        {"-5", "%lu", std::nullopt},
        {"+7", "%u", 7},
        {"0", "%d", 0},
        {"000", "%u", 0},
        {"-0", "%d", std::nullopt},          // a zero must start with '0'
        {"", "%d", std::nullopt},
        {"  ", "%d", std::nullopt},
        {"1 2", "%d", std::nullopt},
        {"70000", "%sd", std::nullopt},
        {"70000", "%d", 70000},
        {"32767", "%sd", 32767},
        {"-32768", "%sd", -32768},
        {"32768", "%su", std::nullopt},
        {"2147483647", "%ld", 2147483647},
        {"2147483648", "%ld", std::nullopt},
        {"-2147483648", "%ld", -2147483648LL},
        {"4294967295", "%lu", 4294967295LL},
        {"4294967296", "%lu", std::nullopt},
        {"99999999999999999999999", "%d", std::nullopt},
        {"12", "d", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ScanNumber(c.text, c.format), c.value) << "'" << c.text << "' " << c.format;
}

TEST(LangUiUtilsTest, PathsAndDates)
{
    // A single leading backslash is still relative, two are absolute, and a drive colon counts
    // even in the middle, as in "dir\x:\y".
    struct Case {
        const char* path;
        bool absolute;
    };
    // clang-format off
    const Case cases[] = {
        {".\\..\\a", false}, {".\\a", false}, {"\\a", false}, {"..\\a", false},
        {"\\\\server\\share", true}, {"//server/share", true},
        {"C:\\Q2User\\a.qy2", true}, {"dir\\x:\\y", true},
        {"a.qy2", false}, {"./a", false}, {"../a", false}, {"/home/a.qy2", true}, {"", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

    // The final separator is kept, so a file name can be appended directly.
    EXPECT_EQ(StripFileName("C:\\Q2\\Quarn2.exe"), "C:\\Q2\\");
    EXPECT_EQ(StripFileName("/opt/q2/Quarn2"), "/opt/q2/");
    EXPECT_EQ(StripFileName("Quarn2"), "");

    // Day and month differ, so a swapped order shows.
    const DateTimeParts when{2026, 3, 7, 9, 5, 4};
    EXPECT_EQ(FormatDateTime(0, when), "07/03/2026 09:05:04");
    EXPECT_EQ(FormatDateTime(1, when), "03/07/2026 09:05:04");
    EXPECT_EQ(FormatDateTime(2, when), "2026/03/07 09:05:04");
    EXPECT_EQ(FormatDateTime(2, DateTimeParts{26, 1, 2, 0, 0, 0}), "0026/01/02 00:00:00");
    EXPECT_EQ(FormatDateTime(5, when), "09:05:04");
}
