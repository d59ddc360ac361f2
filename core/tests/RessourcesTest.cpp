/*
 * Runs the resource loader against language files written into a temporary program folder: how the
 * file is named, how its texts are unescaped, and when the built-in table or an empty path is
 * given instead. A test first creates its pictures and its language file, then loads through
 * g_Ressources. The content is remembered once read, so a changed file counts only after
 * SetLangue; WriteLangFile takes care of that.
 */
#include "LangTestFixture.h"

#include "core/Ressources.h"

using RessourcesTest = LangFileTest;

TEST_F(RessourcesTest, SetLangueNamesTheFileBesideTheProgram)
{
    // A loader of its own, because the fixture has already set a language on the shared one and
    // the path before the first SetLangue must be empty.
    CBaseRessources ressources;
    EXPECT_EQ(ressources.GetPath(), "");
    ressources.SetLangue(3);
    EXPECT_EQ(ressources.GetDirectory(), m_dir.string() + "/");
    EXPECT_EQ(ressources.GetPath(), m_dir.string() + "/Lang_3.ini");
    // No language file at all: the built-in texts serve.
    EXPECT_EQ(ressources.LoadString(37102), "Fonction inconnue");
    EXPECT_EQ(ressources.LoadString(1), "");
}

TEST_F(RessourcesTest, EscapesAreAppliedLeftToRight)
{
    // The literals double each backslash, so the row "\\\\n" is two backslashes and an n in the
    // file. The pair becomes one backslash and scanning goes on behind it, which leaves the n a
    // letter instead of making a line break.
    struct Case {
        const char* value;
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {"Ligne\\nSuite", "Ligne\nSuite"},
        {"Ligne\\NSuite", "Ligne\nSuite"},
        {"a\\tb\\Tc", "a\tb\tc"},
        {"un\\\\deux", "un\\deux"},          // a doubled backslash gives one
        {"a\\xb", "a\\b"},                  // the x is dropped
        {"a\\bc", "a\\c"},                  // the b is dropped
        {"fin\\", "fin\\"},                 // a final backslash stays
        {"\\\\n", "\\n"},                   // scanning goes on after the replaced character
        {"\\\\\\", "\\\\"},
        {"\\", "\\"},
        {"sans", "sans"},
    };
    // clang-format on
    std::string file = "[CHAINES]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += std::to_string(100 + i) + "=" + cases[i].value + "\n";
    WriteLangFile(file);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(g_Ressources.LoadString(static_cast<uint32_t>(100 + i)), cases[i].text) << cases[i].value;
}

TEST_F(RessourcesTest, LongValuesComeBackWholeWhateverTheFirstBuffer)
{
    std::string file = "[CHAINES]\n";
    // The lengths lie around 80 and 160, where a buffer that starts small and grows would cut the
    // text. Each also serves as the key, and the closing 'b' is the first character to go missing.
    const size_t lengths[] = {78, 79, 80, 81, 159, 160, 200, 5000};
    for (const size_t length : lengths)
        file += std::to_string(length) + "=" + std::string(length - 1, 'a') + "b\n";
    WriteLangFile(file);
    for (const size_t length : lengths) {
        const std::optional<std::string> text = CBaseRessources::LoadIniString(static_cast<uint32_t>(length), g_Ressources.GetPath());
        ASSERT_TRUE(text.has_value()) << length;
        EXPECT_EQ(text->size(), length);
        EXPECT_EQ(text->back(), 'b');
        EXPECT_EQ(g_Ressources.LoadString(static_cast<uint32_t>(length)), *text);
    }
}

TEST_F(RessourcesTest, TheFileIsReadOnceUntilALanguageIsSetAgain)
{
    WriteLangFile("[CHAINES]\n1=premier\n[IMAGES]\n1=a.bmp\n");
    Touch("a.bmp");
    Touch("b.bmp");
    EXPECT_EQ(g_Ressources.LoadString(1), "premier");
    // Written directly, since WriteLangFile would set the language again and so hide what is
    // tested. Both pictures exist from the start, so only the file decides which one is found.
    std::ofstream(m_dir / "Lang_7.ini", std::ios::binary) << "[CHAINES]\n1=second\n[IMAGES]\n1=b.bmp\n";
    EXPECT_EQ(g_Ressources.LoadString(1), "premier");
    EXPECT_EQ(g_Ressources.LoadBitmap(1), m_dir.string() + "/a.bmp");
    g_Ressources.SetLangue(kLangue);
    EXPECT_EQ(g_Ressources.LoadString(1), "second");
    EXPECT_EQ(g_Ressources.LoadBitmap(1), m_dir.string() + "/b.bmp");
}

TEST_F(RessourcesTest, AbsentMarkerAndAbsentKeysFallBackToTheBuiltInTable)
{
    // Ten X mark a text as absent; one more character makes it an ordinary text. An empty value
    // counts as present and hides the built-in text for 37102.
    WriteLangFile(
        "[CHAINES]\n"
        "37001=XXXXXXXXXX\n"
        "37078=XXXXXXXXXXY\n"
        "37102=\n"
        "1=XXXXXXXXXX\n");
    const std::string path = g_Ressources.GetPath();
    EXPECT_FALSE(CBaseRessources::LoadIniString(37001, path).has_value());
    EXPECT_FALSE(CBaseRessources::LoadIniString(37200, path).has_value());
    EXPECT_EQ(CBaseRessources::LoadIniString(37078, path), "XXXXXXXXXXY");

    EXPECT_EQ(g_Ressources.LoadString(37001), "Erreur lors du chargement de la DLL %s");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the final 'e' is one.
    EXPECT_EQ(g_Ressources.LoadString(37200), "Pas de m\xE9moire allou\xE9" "e");
    EXPECT_EQ(g_Ressources.LoadString(37078), "XXXXXXXXXXY");
    EXPECT_EQ(g_Ressources.LoadString(37102), ""); // an empty value is a text
    EXPECT_EQ(g_Ressources.LoadString(1), "");     // absent everywhere
}

TEST_F(RessourcesTest, PicturesComeFromTheLanguageFolderWhenNamed)
{
    // Names of 258 and 259 characters, both present on disk.
    const std::string name258 = std::string(200, 'a') + "/" + std::string(57, 'b');
    // 200 + 1 + 58 makes 259 characters, one more than is accepted, so this picture is not found
    // although it is on disk.
    const std::string name259 = std::string(200, 'a') + "/" + std::string(58, 'b');
    Touch("Pics/Mark.bmp");
    Touch("icon.ico");
    Touch(name258);
    Touch(name259);
    WriteLangFile(
        "[IMAGES]\n"
        "736=pics\\mark.BMP\n"
        "737=missing.bmp\n"
        "738=" + name258 + "\n"
        "739=" + name259 + "\n"
        "740=XXXXXXXXXX\n"
        "741=\n"
        "742=Pics\n"
        "[ICONES]\n"
        "1=icon.ico\n");
    // The entry is written with a backslash and other letter case, yet the path returned has the
    // spelling found on disk.
    EXPECT_EQ(g_Ressources.LoadBitmap(736), m_dir.string() + "/Pics/Mark.bmp");
    EXPECT_EQ(g_Ressources.LoadBitmap(738), m_dir.string() + "/" + name258);
    // In order: no such file, name too long, absent marker, empty value, a folder instead of a
    // file, and no entry.
    for (const uint32_t id : {737u, 739u, 740u, 741u, 742u, 743u})
        EXPECT_EQ(g_Ressources.LoadBitmap(id), "") << id;
    EXPECT_EQ(g_Ressources.LoadIcon(1), m_dir.string() + "/icon.ico");
    // Icons and pictures have separate sections; 736 is listed only under the pictures.
    EXPECT_EQ(g_Ressources.LoadIcon(736), "");

    // Without a language there is no file to look in, so the result is empty.
    CBaseRessources noLanguage;
    EXPECT_EQ(noLanguage.LoadBitmap(736), "");
}
