/*
 * Checks how strings and integers are read from INI files, including defaults, size limits and
 * text encoding. Each test passes a path to the reading functions; where content is needed, Write
 * first puts it in a single file in the fixture's temporary folder. The folder name holds the
 * process id, and the folder is removed after each test.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest()
        : m_dir(fs::temp_directory_path() / ("quarn_profile_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
    }
    ~ProfileTest() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& content)
    {
        const std::string path = (m_dir / "Lang_1.ini").string();
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path m_dir;
};

} // namespace

TEST_F(ProfileTest, ValuesFollowTheProfileRules)
{
    // The first [chaines] section wins, and in it the first key 1, so the later 1= line and key 7
    // in the repeated section are not seen. A matching pair of quotes around a value is removed
    // and protects the spaces inside; an unbalanced quote stays, and so do quotes that do not
    // enclose the whole value.
    const std::string path = Write(
        "; comment\r\n"
        "[Other]\r\n"
        "1=wrong section\r\n"
        "  [ chaines ]  \r\n"
        "  1  =   trimmed value  \r\n"
        "2=\"  quoted  \"\r\n"
        "3='single'\r\n"
        "4=\"unbalanced\r\n"
        "5=\r\n"
        "Key=Mixed\r\n"
        "1=second occurrence\r\n"
        "6=caf\xE9 \\n \"x\"\r\n"
        "no equal sign\r\n"
        "[CHAINES]\r\n"
        "7=in a repeated section\r\n"
        "[IMAGES]\n"
        "1=pic.bmp");
    // The default is passed with two trailing spaces and comes back without them. Key 5 is present
    // but empty, so it gives an empty string and not the default.
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"CHAINES", "1", "trimmed value"},
        {"Chaines", "2", "  quoted  "},
        {"CHAINES", "3", "single"},
        {"CHAINES", "4", "\"unbalanced"},
        {"CHAINES", "5", ""},
        {"CHAINES", "KEY", "Mixed"},
        {"CHAINES", "6", "caf\xE9 \\n \"x\""},
        {"CHAINES", "7", "DEFAULT"},
        {"CHAINES", "no equal sign", "DEFAULT"},
        {"IMAGES", "1", "pic.bmp"},
        {"ICONES", "1", "DEFAULT"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "DEFAULT  ", 80, path), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(ProfileTest, ResultIsCutAtSizeMinusOne)
{
    const std::string path = Write("[S]\nk=abcdef\n");
    struct Case {
        size_t size;
        std::string expected;
    };
    // The size includes room for a final zero: 4 leaves three characters, 7 fits all six, and 0
    // and 1 leave none.
    const Case cases[] = {{0, ""}, {1, ""}, {4, "abc"}, {6, "abcde"}, {7, "abcdef"}, {80, "abcdef"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetPrivateProfileString("S", "k", "", c.size, path), c.expected) << c.size;
        // The default is cut by the same rule as a value from the file.
        EXPECT_EQ(GetPrivateProfileString("S", "missing", "abcdef", c.size, path), c.expected) << c.size;
    }
}

TEST_F(ProfileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(GetPrivateProfileString("S", "k", "XXXXXXXXXX", 80, (m_dir / "none.ini").string()), "XXXXXXXXXX");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 17, (m_dir / "none.ini").string()), 17);
}

TEST_F(ProfileTest, Utf8FileWithByteOrderMarkIsConverted)
{
    // The mark announces UTF-8, so the two bytes C3 A9 come back as the single byte E9; the mark
    // must also not hide the section header that follows it.
    const std::string path = Write("\xEF\xBB\xBF[S]\nk=caf\xC3\xA9\n");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", 80, path), "caf\xE9");
}

TEST_F(ProfileTest, IntegersReadTheirLeadingNumber)
{
    const std::string path = Write("[S]\na=42\nb= -7 \nc=12abc\nd=abc\ne=+3\nf=4294967295\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "a", 0, path), 42);
    EXPECT_EQ(GetPrivateProfileInt("S", "b", 0, path), -7);
    EXPECT_EQ(GetPrivateProfileInt("S", "c", 0, path), 12);
    // A value without a leading number gives 0; the default is for a missing key, as with g below.
    EXPECT_EQ(GetPrivateProfileInt("S", "d", 9, path), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "e", 0, path), 3);
    // 4294967295 is 2^32 - 1, which wraps to -1 in a signed 32-bit integer.
    EXPECT_EQ(GetPrivateProfileInt("S", "f", 0, path), -1);
    EXPECT_EQ(GetPrivateProfileInt("S", "g", 5, path), 5);
}
