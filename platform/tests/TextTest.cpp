/*
 * Checks conversion between code page 1252 and UTF-8, and printf-like formatting with typed
 * arguments. FormatText is lenient: it shows an argument even under a conversion of another kind
 * and keeps forms it does not know. FormatChecked gives no text unless the conversions fit the
 * arguments, and FormatTextOrShow then falls back to the raw format.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodepageTest, EveryByteSurvivesTheTripThroughUtf8)
{
    std::string all;
    // The counter is an int because an 8-bit type cannot reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    // The text includes a zero byte, so the conversions must go by length and not stop at a
    // terminator.
    EXPECT_TRUE(IsCp1252Text(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(CodepageTest, BytesMapToTheirCharacters)
{
    // The bytes 81, 8D, 8F, 90 and 9D have no character in the code page. They map to the control
    // codes of the same value, 81 to U+0081 and so to C2 81, which keeps the round trip without
    // loss.
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    // clang-format off
    const Case cases[] = {
        {"abc", "abc"},
        {"\x80", "\xE2\x82\xAC"},          // euro sign
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"}, // été
        {"n\xB0", "n\xC2\xB0"},             // degree sign
        {"\x9F", "\xC5\xB8"},               // Y with diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(CodepageTest, UnmappableAndInvalidUtf8BecomeQuestionMarks)
{
    struct Case {
        // A std::string and not a pointer, because one case holds a zero byte that would end a C
        // string.
        std::string utf8;
        std::string cp1252;
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        {"\xE6\x97\xA5", "?", true},              // a character beyond the code page
        {"\xC2\x80", "?", true},                  // a C1 control the code page does not keep
        {"\xF0\x9F\x98\x80x", "?x", true},        // four-byte sequence
        {"a\x80" "b", "a?b", false},              // lone continuation byte
        {"\xC3", "?", false},                     // truncated at the end
        {"\xE2\x82" "A", "??A", false},           // truncated before an ASCII letter
        {"\xC0\xAF", "??", false},                // overlong '/'
        {"\xED\xA0\x80", "???", false},           // surrogate
        {"\xF4\x90\x80\x80", "????", false},      // beyond U+10FFFF
        {"\xFF\xFE", "??", false},
        {std::string("a\0b", 3), std::string("a\0b", 3), true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
        // The text must be well formed and convert without a replacement. Searching for a question
        // mark works because no input in the table contains a real one.
        EXPECT_EQ(IsCp1252Text(c.utf8), c.valid && c.cp1252.find('?') == std::string::npos);
    }
}

TEST(FormatArgsTest, ConversionsTakeTypedArguments)
{
    // The argument's own type sets the width: int16_t(-1) under %x gives ffff, and int32_t(-1)
    // under %u gives 4294967295. A missing argument prints nothing and an extra one is ignored. %n
    // uses up its argument without printing, so the %d after it shows 2. The # and + flags change
    // nothing here, and 0 with %s pads with spaces.
    struct Case {
        std::string got;
        std::string expected;
    };
    const std::string path = "/opt/q/sharedvars.so";
    // clang-format off
    const Case cases[] = {
        {FormatText("Erreur lors du chargement de la DLL %s", path), "Erreur lors du chargement de la DLL " + path},
        {FormatText("Module %s : %s.", "a.so", std::string("b")), "Module a.so : b."},
        {FormatText("n\xB0%d", 7), "n\xB0" "7"},
        {FormatText("%05d|%-4u|%x|%X|%o", 42, 7u, 255, 255u, 8), "00042|7   |ff|FF|10"},
        {FormatText("%ld %hd %lu", int32_t(-3), int16_t(-4), uint32_t(5)), "-3 -4 5"},
        {FormatText("%u %x", int32_t(-1), int16_t(-1)), "4294967295 ffff"},
        {FormatText("%.2f %d.%d", 2.5, 3, 2), "2.50 3.2"},
        {FormatText("%c%c", 'A', 66), "AB"},
        {FormatText("100%% %d", 1), "100% 1"},
        {FormatText("%s", uint16_t(65535)), "65535"},          // a number shown by %s
        {FormatText("[%d]", "text"), "[text]"},               // a text shown by %d
        {FormatText("%d and %s", 1), "1 and "},                // missing argument
        {FormatText("%d", 1, 2), "1"},                         // extra argument
        {FormatText("%n%d", 1, 2), "2"},                       // %n writes nothing
        {FormatText("%*d|%k|%", 5, 6), "%*d|%k|%"},            // unknown forms kept
        {FormatText("%s", static_cast<const char*>(nullptr)), "(null)"},
        {FormatText("%#d|%+u|%05s", 3, 4u, "ab"), "3|4|   ab"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(FormatArgsTest, HugeWidthsAreCapped)
{
    // The width is cut to 4096, which gives 4095 spaces and the digit.
    EXPECT_EQ(FormatText("%999999999d", 1).size(), 4096u);
    // A precision is only an upper limit for a text, so a huge one leaves the three letters whole.
    EXPECT_EQ(FormatText("%.99999999s", "abc"), "abc");
}

TEST(FormatCheckedTest, UsesATextOnlyWhenItsConversionsTakeTheArguments)
{
    // Turns a refusal into a marker text, so the cases can compare plain strings and an empty
    // result stays distinct from a refusal.
    const auto checked = [](std::string_view format, std::initializer_list<FormatArg> args) {
        const std::optional<std::string> text = FormatChecked(format, args);
        return text ? *text : std::string("<refused>");
    };
    const std::string refused = "<refused>";
    // Conversions must agree with the arguments in number, order and kind, while %% takes none.
    // The l in %lX does not widen the value: int32_t(-1) gives FFFFFFFF. A width of 255 is
    // accepted, with 254 spaces before the 1, but a precision of 256 is refused.
    struct Case {
        std::string got;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {checked("Fichier %s absent (%d)", {"a.so", 3}), "Fichier a.so absent (3)"},
        {checked("%05d|%-4u|%x|%lX|%o|%c|%.2f|%%", {42, 7u, 255, int32_t(-1), 8, 'A', 2.5}), "00042|7   |ff|FFFFFFFF|10|A|2.50|%"},
        {checked("sans conversion", {}), "sans conversion"},
        {checked("%s%s", {"a"}), refused},                   // one conversion too many
        {checked("Fichier", {"a"}), refused},                // the conversion is missing
        {checked("%d %s", {"a", 1}), refused},               // reordered
        {checked("%s", {1}), refused},                       // a number for a text
        {checked("%d", {"1"}), refused},                     // a text for a number
        {checked("%f", {1}), refused},                       // a whole number for a real
        {checked("%n", {1}), refused},
        {checked("%p", {1}), refused},
        {checked("%*d", {5, 1}), refused},
        {checked("%1$s", {"a"}), refused},
        {checked("%999999999d", {1}), refused},
        {checked("%.256s", {"a"}), refused},
        {checked("%255d", {1}), std::string(254, ' ') + "1"},
        {checked("100%", {}), refused},                      // an incomplete conversion
        {checked("%k", {1}), refused},
    };
    // clang-format on
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << i;
    // The %n makes the check refuse this format, so it is shown as written, with its %d unfilled,
    // and the message is not lost.
    EXPECT_EQ(FormatTextOrShow("Sortie %d%n", 3), "Sortie %d%n");
    EXPECT_EQ(FormatTextOrShow("Sortie %d", 3), "Sortie 3");
}
