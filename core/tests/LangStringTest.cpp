#include "LangTestFixture.h"

#include "core/LangString.h"

using namespace platform;

class LangStringTest : public LangFileTest {
protected:
    LangStringTest() : m_guard(m_rec) {}

    RecordingNotifier m_rec;
    ScopedNotifier m_guard;
};

TEST_F(LangStringTest, LanguageFileComesBeforeTheBuiltInTable)
{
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
    m_rec.answers = {IDRETRY};
    EXPECT_EQ(MessageBoxLangFormat(37001, "/opt/q/sharedvars.so", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    EXPECT_EQ(ReportDllError(37078, std::string("/opt/q/progload.so"), "Erreur inconnue", MB_ICONERROR), IDOK);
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
    ASSERT_EQ(m_rec.calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_rec.calls[i].text, expected[i].text) << i;
        EXPECT_EQ(m_rec.calls[i].style, expected[i].style) << i;
        EXPECT_EQ(m_rec.calls[i].helpId, 0u);
    }
}

TEST_F(LangStringTest, LanguageFormatsThatDoNotSuitTheValuesStaySafe)
{
    WriteLangFile(
        "[CHAINES]\n"
        "37202=Code %s absent (%d) %n %s%s%s\n"
        "37001=Fichier %d\n");
    MessageBoxLangFormat(37202, 17);
    MessageBoxLangFormat(37001, "/x/y.so");
    ASSERT_EQ(m_rec.calls.size(), 2u);
    EXPECT_EQ(m_rec.calls[0].text, "Code 17 absent ()  ");
    EXPECT_EQ(m_rec.calls[1].text, "Fichier /x/y.so");
}
