/*
 * Checks path joining, path resolution without regard to case, wildcard matching, folder listing
 * and the choice of program and user folders. The fixture builds a small tree of mixed-case names
 * in the temporary directory, under a name that holds the process id, and removes it after each
 * test. Tests ask for names in other spellings and expect the spelling on disk, so the file system
 * must tell case apart.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    PathsTest()
        : m_dir(fs::temp_directory_path() / ("quarn_paths_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir / "Q2Ctlg" / "Sub");
        fs::create_directories(m_dir / "Q2DC1A00201");
        fs::create_directories(m_dir / "Q2DC1A00202");
        fs::create_directories(m_dir / "Q2dc27");
        Touch("Q2Ctlg/Q2dc15_ctlg.tq2");
        Touch("Q2Ctlg/Sub/File.txt");
        Touch("Q2dc27/SR2_3_AB_4_5_012345----.bq2");
        Touch("Q2dc27/SR2_3_ABC_4_5_012345----.bq2");
        // A plain file that shares its prefix with two folders, so a listing has to tell the kinds
        // apart.
        Touch("Q2DC1A.txt");
    }
    ~PathsTest() override
    {
        // The program folder outlives the fixture, so an empty name drops what a test has set;
        // later tests would otherwise get a folder that is deleted on the next line.
        SetProgramFolder({});
        fs::remove_all(m_dir);
    }
    void Touch(const std::string& name) { std::ofstream((m_dir / name).string()) << "x"; }
    // Ends with a slash, so tests can append a relative name directly.
    std::string Dir() const { return m_dir.string() + "/"; }

    fs::path m_dir;
};

} // namespace

TEST(PathsJoinTest, JoinsWithOneSlash)
{
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("a", ""), "a");
    // A lone root slash is kept, and so is a slash at the end of the second part.
    EXPECT_EQ(JoinPath("/", "b/"), "/b/");
}

TEST_F(PathsTest, ResolveFindsEachComponentWithoutRegardToCase)
{
    struct Case {
        std::string asked;
        std::string found;
    };
    // clang-format off
    const Case cases[] = {
        {"Q2Ctlg/Q2dc15_ctlg.tq2", "Q2Ctlg/Q2dc15_ctlg.tq2"},
        {"Q2CTLG/Q2DC15_CTLG.TQ2", "Q2Ctlg/Q2dc15_ctlg.tq2"},
        {"q2ctlg/sub/FILE.TXT", "Q2Ctlg/Sub/File.txt"},
        {"q2ctlg//sub/", "Q2Ctlg/Sub/"},
        {"Q2CTLG/Missing/File.TXT", "Q2Ctlg/Missing/File.TXT"},  // kept as written from the missing part
        {"Nothing/Q2CTLG", "Nothing/Q2CTLG"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(Dir() + c.asked), Dir() + c.found) << c.asked;
    EXPECT_TRUE(FileExists(Dir() + "q2ctlg/sub/file.txt"));
    // The name exists, but as a folder, which does not count as a file.
    EXPECT_FALSE(FileExists(Dir() + "q2ctlg/sub"));
    EXPECT_TRUE(FolderExists(Dir() + "Q2CTLG/SUB"));
}

TEST_F(PathsTest, ExactNameWinsOverOtherSpellings)
{
    Touch("Q2Ctlg/file.txt");
    Touch("Q2Ctlg/FILE.txt");
    // FILE.txt sorts first because capitals come before small letters in byte order, yet the exact
    // spelling must still win.
    EXPECT_EQ(ResolvePath(Dir() + "Q2Ctlg/file.txt"), Dir() + "Q2Ctlg/file.txt");
    EXPECT_EQ(ResolvePath(Dir() + "Q2Ctlg/File.TXT"), Dir() + "Q2Ctlg/FILE.txt"); // first in name order
}

// A pattern must cover the whole name, and case is ignored. The pattern *.* needs a real dot, so
// "ab" does not match. For *a*b on "xaxxbxab" the matcher has to go past the first b and end on
// the last one.
TEST(PathsWildcardTest, StarAndQuestionMark)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // clang-format off
    const Case cases[] = {
        {"Q2DC1A*", "Q2DC1A00201", true},
        {"Q2DC1A*", "q2dc1a", true},
        {"Q2DC1A*", "Q2DC1", false},
        {"*.*", "a.b", true},
        {"*.*", "ab", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"??", "ab", true},
        {"??", "a", false},
        {"??", "abc", false},
        {"SR2_3_??_4_5_012345----.bq2", "sr2_3_AB_4_5_012345----.BQ2", true},
        {"SR2_3_??_4_5_012345----.bq2", "SR2_3_ABC_4_5_012345----.bq2", false},
        {"*a*b", "xaxxbxab", true},
        {"*a*b", "xaxxbxa", false},
        {"a**?", "ab", true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST_F(PathsTest, FindFilesListsMatchesInNameOrder)
{
    const auto found = FindFiles(Dir(), "q2dc1a*");
    ASSERT_EQ(found.size(), 3u);
    // The dot (0x2E) sorts before the digit 0 (0x30), so the file comes ahead of the two folders.
    EXPECT_EQ(found[0].name, "Q2DC1A.txt");
    EXPECT_FALSE(found[0].isFolder);
    EXPECT_EQ(found[1].name, "Q2DC1A00201");
    EXPECT_TRUE(found[1].isFolder);
    EXPECT_EQ(found[2].name, "Q2DC1A00202");

    const auto images = FindFiles(Dir() + "Q2DC27", "SR2_3_??_4_5_012345----.bq2");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].name, "SR2_3_AB_4_5_012345----.bq2");
    // A missing folder gives an empty list, the same as a folder without matches.
    EXPECT_TRUE(FindFiles(Dir() + "none", "*").empty());
}

TEST_F(PathsTest, ProgramAndUserFolders)
{
    // Read before any override, to compare with at the end of the test.
    const std::string real = ProgramFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), '/');
    EXPECT_TRUE(fs::is_directory(real));

    SetProgramFolder(m_dir.string());
    EXPECT_EQ(ProgramFolder(), Dir());
    // This folder can be written, so the user's files stay beside the program.
    EXPECT_EQ(UserFolder(), Dir());

    // A program folder that cannot be written sends the user's files to the
    // configuration folder.
    SetProgramFolder((m_dir / "absent").string());
    const std::string xdg = (m_dir / "config").string();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    EXPECT_EQ(UserFolder(), xdg + "/Quarnware2/");
    // Neither this folder nor its parent existed before, so UserFolder must have created both.
    EXPECT_TRUE(fs::is_directory(xdg + "/Quarnware2"));
    // A variable that was not set is removed again rather than left behind as an empty one.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");

    SetProgramFolder({});
    EXPECT_EQ(ProgramFolder(), real);
}
