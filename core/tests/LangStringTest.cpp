/*
 * Checks where program texts come from and how message boxes fill them with values. A text of the
 * language file takes precedence over the built-in table, but a format from the file is used only
 * if its conversions suit the values. Each test writes a language file where it needs one, calls
 * the text or box functions, and compares the result or what the recording notifier received. The
 * last test derives its cases from the built-in table itself, so it covers formats added there
 * later.
 */
#include "LangTestFixture.h"

#include "core/LangString.h"

#include <regex>
#include <string_view>
#include <vector>

using namespace platform;

// m_rec is declared before m_guard because the guard takes it on construction; destruction runs
// the other way round.
class LangStringTest : public LangFileTest {
protected:
    LangStringTest() : m_guard(m_rec) {}

    RecordingNotifier m_rec;
    ScopedNotifier m_guard;
};

TEST_F(LangStringTest, LanguageFileComesBeforeTheBuiltInTable)
{
    // Key 9 holds a backslash and an n as two characters, which loading turns into a line break.
    // An id missing from the file falls back to the built-in table, as 37199 does, and one found
    // in neither gives no text.
    WriteLangFile(
        "[CHAINES]\n"
        "37102=Unknown function\n"
        "37201=" + std::string(199, 'x') + "!\n"
        "9=Deux\\nlignes\n");
    EXPECT_EQ(LoadLangString(37102), "Unknown function");
    EXPECT_EQ(LoadLangString(37201), std::string(199, 'x') + "!"); // 200 characters, whole
    EXPECT_EQ(LoadLangString(9), "Deux\nlignes");
    EXPECT_EQ(LoadLangString(37199), "M\xE9moire allou\xE9 insuffisante");
    EXPECT_EQ(LoadLangString(12345), "");
}

TEST_F(LangStringTest, MessageBoxesFormatTheirTextAndPassStyleAndAnswer)
{
    // The single scripted answer goes to the first box; the boxes after it are answered with IDOK.
    m_rec.answers = {IDRETRY};
    EXPECT_EQ(MessageBoxLangFormat(37001, "/opt/q/sharedvars.so", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    EXPECT_EQ(ReportDllError(37078, std::string("/opt/q/progload.so"), "Erreur inconnue", MB_ICONERROR), IDOK);
    // The highest 16-bit value must appear as 65535 and not as -1.
    EXPECT_EQ(MessageBoxLangFormatWord(37202, uint16_t(65535)), IDOK);
    MessageBoxLangFormat2(37220, "NOM", 12);
    MessageBoxLangFormat2b(37159, 4, "A");
    MessageBoxLang(37201, MB_YESNO);
    MessageBoxStr("texte", MB_OK);
    MessageBoxText(nullptr);

    struct Expected {
        std::string text;
        unsigned style;
    };
    // Accented letters are single bytes here. A literal is split where a digit or a letter from a
    // to f follows such an escape, because the compiler would otherwise read it as part of the
    // hexadecimal number.
    const Expected expected[] = {
        {"Erreur lors du chargement de la DLL /opt/q/sharedvars.so", MB_RETRYCANCEL | MB_ICONERROR},
        {"Module /opt/q/progload.so : Erreur inconnue.", MB_ICONERROR},
        {"La fonction m\xE9tier d'extension n\xB0" "65535 est manquante.", MB_OK},
        {"La cha\xEEne 'NOM' est trop longue (taille maximum : 12).", MB_OK},
        {"Erreur ligne 4, cha\xEEne lue : A, cha\xEEne attendue : ", MB_OK}, // third value missing: nothing shown
        {"Donn\xE9" "es inattendues", MB_YESNO},
        {"texte", MB_OK},
        {"", MB_OK},
    };
    // Stops the test if the counts differ, as the loop below indexes both lists together.
    ASSERT_EQ(m_rec.calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_rec.calls[i].text, expected[i].text) << i;
        EXPECT_EQ(m_rec.calls[i].style, expected[i].style) << i;
        EXPECT_EQ(m_rec.calls[i].helpId, 0u);
    }
}

TEST_F(LangStringTest, LanguageFormatsThatDoNotSuitTheValuesGiveTheBuiltInText)
{
    // 37202 takes a number but the file's text begins with %s, and 37001 takes a string but gets
    // %d, so both fall back. The text for 37220 has %s and %d in the right order and is used. Id 1
    // has no built-in text to compare with, so it is shown unformatted.
    WriteLangFile(
        "[CHAINES]\n"
        "37202=Code %s absent (%d) %n %s%s%s\n"
        "37001=Fichier %d\n"
        "37220=%s (%d)\n"
        "1=Texte %s sans texte du programme\n");
    MessageBoxLangFormat(37202, 17);
    MessageBoxLangFormat(37001, "/x/y.so");
    MessageBoxLangFormat2(37220, "NOM", 12);
    MessageBoxLangFormat(1, 5);
    ASSERT_EQ(m_rec.calls.size(), 4u);
    EXPECT_EQ(m_rec.calls[0].text, "La fonction m\xE9tier d'extension n\xB0" "17 est manquante.");
    EXPECT_EQ(m_rec.calls[1].text, "Erreur lors du chargement de la DLL /x/y.so");
    EXPECT_EQ(m_rec.calls[2].text, "NOM (12)");
    EXPECT_EQ(m_rec.calls[3].text, "Texte %s sans texte du programme"); // shown as it stands
}

namespace {

// The arguments a built-in text takes, one of each kind per conversion, and
// the text's conversions in order.
struct TextConversions {
    std::vector<platform::FormatArg> args;
    std::vector<std::string> conversions;
};

TextConversions ConversionsOf(const std::string& text)
{
    // Static, so the strings outlive this call and the returned arguments may refer to them.
    static const std::string numbers[] = {"7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    // Group 2 is the conversion letter. The pair %% is matched too, so that in "%%d" the second
    // percent sign is not taken for the start of %d.
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[hlLqjzt]*([diouxXcsfFeEgGaA%]))");
    TextConversions out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
        const char conv = (*it)[2].str()[0];
        if (conv == '%')
            continue;
        // The position sets the value, so neighbours differ and a swap would show: the first
        // argument is "7", 1.5 or 65, the second "8", 2.5 or 66. Integers from 65 up are also
        // printable letters for %c.
        const size_t k = out.args.size() % std::size(numbers);
        if (conv == 's')
            out.args.emplace_back(numbers[k]);
        else if (std::string_view("fFeEgGaA").find(conv) != std::string_view::npos)
            out.args.emplace_back(1.5 + static_cast<double>(k));
        else
            out.args.emplace_back(65 + static_cast<int>(k));
        out.conversions.push_back(it->str());
    }
    return out;
}

std::string FormatWith(uint32_t id, const std::vector<platform::FormatArg>& args)
{
    // The braced list has its length fixed at compile time, hence one call per count. The caller
    // passes one to six arguments; the default case reads six.
    switch (args.size()) {
    case 1: return FormatLangArgs(id, {args[0]});
    case 2: return FormatLangArgs(id, {args[0], args[1]});
    case 3: return FormatLangArgs(id, {args[0], args[1], args[2]});
    case 4: return FormatLangArgs(id, {args[0], args[1], args[2], args[3]});
    case 5: return FormatLangArgs(id, {args[0], args[1], args[2], args[3], args[4]});
    default: return FormatLangArgs(id, {args[0], args[1], args[2], args[3], args[4], args[5]});
    }
}

} // namespace

// Every built-in text with conversions, replaced in turn by hostile language
// texts: the message is always the built-in one.
TEST_F(LangStringTest, HostileLanguageTextsGiveTheBuiltInTextOfEveryFormat)
{
    struct Format {
        uint32_t id;
        TextConversions conversions;
        std::string expected;
    };
    std::vector<Format> formats;
    // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        const std::string builtin = CBaseRessources::LoadStringRes(id);
        TextConversions conversions = ConversionsOf(builtin);
        if (conversions.args.empty() || conversions.args.size() > 6)
            continue;
        // The expected text is taken before this test writes its first language file.
        formats.push_back({id, conversions, FormatWith(id, conversions.args)});
    }
    // Guards against a test that passes because it found hardly any formats to check.
    ASSERT_GT(formats.size(), 20u);

    // Each hostile form of a text, made from the built-in text.
    using Hostile = std::string (*)(const std::string& builtin, const TextConversions& c);
    const std::pair<const char*, Hostile> hostiles[] = {
        {"%s%s", [](const std::string&, const TextConversions&) { return std::string(10, 'x') + "%s%s%s%s%s%s%s"; }},
        {"%n", [](const std::string& b, const TextConversions&) { return "%n" + b; }},
        {"%999999999d", [](const std::string& b, const TextConversions&) { return b + "%999999999d"; }},
        {"missing conversion", [](const std::string& b, const TextConversions& c) {
             std::string t = b;
             t.erase(t.rfind(c.conversions.back()), c.conversions.back().size());
             return t;
         }},
        {"reordered", [](const std::string& b, const TextConversions& c) {
             // The first conversion moved to the end, where its kind differs.
             std::string t = b;
             // For example "%s (%d)" becomes " (%d)%s", so a number now stands where the string is
             // expected.
             t.erase(t.find(c.conversions.front()), c.conversions.front().size());
             return t + c.conversions.front();
         }},
    };
    for (const auto& [name, make] : hostiles) {
        std::string file = "[CHAINES]\n";
        std::vector<const Format*> used;
        for (const Format& f : formats) {
            const bool reorder = std::string(name) == "reordered";
            // With a single conversion, or the same kind at both ends, the changed text could
            // still suit the values and would rightly be accepted, so it is left out.
            if (reorder && (f.conversions.conversions.size() < 2
                    || f.conversions.args.front().kind() == f.conversions.args.back().kind()))
                continue;
            std::string text = make(CBaseRessources::LoadStringRes(f.id), f.conversions);
            if (text.find_first_of("\r\n") != std::string::npos)
                continue; // one line per key in a language file
            file += std::to_string(f.id) + "=" + text + "\n";
            used.push_back(&f);
        }
        // One file holds this form of all the texts used and takes the place of the previous
        // round's file.
        WriteLangFile(file);
        ASSERT_FALSE(used.empty()) << name;
        for (const Format* f : used)
            EXPECT_EQ(FormatWith(f->id, f->conversions.args), f->expected) << name << " " << f->id;
    }
}
