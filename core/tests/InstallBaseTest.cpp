// Deleting and moving folder trees: nested folders, read-only entries,
// symbolic links that lead out of the tree, and the failures reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/InstallBase.h"
#include "core/LangString.h"
#include "platform/Notifier.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder of its own under the temporary directory and reads back the messages
// shown through m_notifier. Members are built in the order of their declaration, so m_notifier
// exists before m_garde takes it and is destroyed after it.
class InstallBaseTest : public ::testing::Test {
protected:
    InstallBaseTest()
        : m_dir(fs::temp_directory_path() / ("quarn_installbase_" + std::to_string(::getpid()))),
          m_garde(m_notifier)
    {
        // Process ids come round again, so a folder of the same name may remain from an earlier
        // run; the test must start from an empty one.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~InstallBaseTest() override
    {
        // Give back every permission so that the clean-up can run.
        std::error_code ec;
        // The iterator enters a folder only at the next increment, so giving a folder its
        // permissions while it is the current entry makes it readable just in time. With the error
        // code, a missing m_dir gives the end iterator and the loop is skipped.
        for (auto it = fs::recursive_directory_iterator(m_dir, ec); it != fs::recursive_directory_iterator();
             ++it) {
            // fs::permissions follows links, so a link is passed over: its target may lie
            // elsewhere or not exist.
            if (!it->is_symlink()) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::remove_all(m_dir, ec);
    }

    std::string P(const std::string& relative) const { return (m_dir / relative).string(); }
    void Ecrire(const std::string& relative, const std::string& contenu = "x")
    {
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << contenu;
    }
    // Takes the write bit from owner, group and others and leaves the rest, so 0755 becomes 0555.
    // On a folder this bars an ordinary user from removing its entries; on a file it does not stop
    // the file itself from being deleted.
    static void LectureSeule(const std::string& chemin)
    {
        fs::permissions(chemin, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // A file that cannot be opened gives an empty string, so a comparison with a non-empty text
    // also proves that the file exists.
    static std::string Lire(const std::string& chemin)
    {
        std::ifstream in(chemin);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
    platform::RecordingNotifier m_notifier;
    platform::ScopedNotifier m_garde;
    CBaseInstall m_install;
};

TEST_F(InstallBaseTest, deleteTreeRemovesNestedReadOnlyContentButNotWhatLinksLeadTo)
{
    Ecrire("arbre/a.txt");
    Ecrire("arbre/un/b.txt");
    Ecrire("arbre/un/deux/c.txt");
    Ecrire("arbre/un/deux/trois/d.txt");
    Ecrire("arbre/vide/.cache");
    Ecrire("dehors/garde.txt", "intact");
    fs::create_directories(P("arbre/un/deux/quatre"));
    fs::create_directory_symlink(P("dehors"), P("arbre/un/lien_dossier"));
    fs::create_symlink(P("dehors/garde.txt"), P("arbre/un/deux/lien_fichier"));
    // A dead link: a test that follows links would call it missing, leave it behind, and "arbre"
    // could then not be removed as an empty folder.
    fs::create_symlink(P("nulle_part"), P("arbre/lien_mort"));
    LectureSeule(P("arbre/a.txt"));
    LectureSeule(P("arbre/un/deux/c.txt"));
    // The hard case: an ordinary user cannot unlink d.txt until "trois" is writable again.
    // Changing the mode of d.txt afterwards still works, as that needs ownership of the file and
    // not write access to its folder.
    LectureSeule(P("arbre/un/deux/trois"));
    LectureSeule(P("arbre/un/deux/trois/d.txt"));

    EXPECT_TRUE(m_install.DeleteTree(P("arbre")));

    EXPECT_FALSE(fs::exists(fs::symlink_status(P("arbre"))));
    EXPECT_EQ("intact", Lire(P("dehors/garde.txt")));
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(InstallBaseTest, deleteTreeOfALinkRemovesOnlyTheLink)
{
    Ecrire("dehors/garde.txt", "intact");
    fs::create_directory_symlink(P("dehors"), P("lien"));

    EXPECT_TRUE(m_install.DeleteTree(P("lien")));

    // fs::exists on the path alone would follow the link and report on "dehors"; symlink_status
    // looks at the link itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("lien"))));
    EXPECT_EQ("intact", Lire(P("dehors/garde.txt")));
}

// A missing root counts as success, since the wanted state is already reached. The neighbour shows
// that the parent folder is left alone.
TEST_F(InstallBaseTest, deleteTreeOfAMissingFolderDoesNothingAndShowsNothing)
{
    Ecrire("voisin.txt");
    EXPECT_TRUE(m_install.DeleteTree(P("absent")));
    EXPECT_TRUE(fs::exists(P("voisin.txt")));
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(InstallBaseTest, moveTreeRecreatesEveryLevelAndLeavesNoSourceFolder)
{
    Ecrire("src/a.txt", "A");
    Ecrire("src/un/b.txt", "B");
    Ecrire("src/un/deux/c.txt", "C");
    // No file passes through this folder, so it appears in the target only if folders are
    // recreated for their own sake.
    fs::create_directories(P("src/un/vide"));
    Ecrire("dehors/garde.txt", "intact");
    fs::create_directory_symlink(P("dehors"), P("src/un/lien"));
    LectureSeule(P("src/un/deux/c.txt"));
    Ecrire("cible/deja.txt", "D"); // an existing target stays, with its content

    EXPECT_TRUE(m_install.MoveTree(P("src"), P("cible")));

    EXPECT_FALSE(fs::exists(P("src")));
    EXPECT_EQ("A", Lire(P("cible/a.txt")));
    EXPECT_EQ("B", Lire(P("cible/un/b.txt")));
    EXPECT_EQ("C", Lire(P("cible/un/deux/c.txt")));
    EXPECT_EQ("D", Lire(P("cible/deja.txt")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(P("cible/un/vide"))));
    // The link is moved as a link; what it leads to does not move.
    ASSERT_TRUE(fs::is_symlink(P("cible/un/lien")));
    EXPECT_EQ(P("dehors"), fs::read_symlink(P("cible/un/lien")).string());
    EXPECT_EQ("intact", Lire(P("dehors/garde.txt")));
    EXPECT_TRUE(m_notifier.calls.empty());
}

// The expectations need the entries handled in order of name: a.txt moves, b.txt meets an existing
// target, and c.txt is never reached.
TEST_F(InstallBaseTest, moveTreeStopsAtAFileWhoseTargetExists)
{
    Ecrire("src/a.txt", "nouveau a");
    Ecrire("src/b.txt", "nouveau b");
    Ecrire("src/c.txt", "nouveau c");
    Ecrire("cible/b.txt", "ancien b");

    EXPECT_FALSE(m_install.MoveTree(P("src"), P("cible")));

    ASSERT_EQ(1u, m_notifier.calls.size());
    // The message carries the error number first and then the path of the target, not of the
    // source.
    EXPECT_EQ(platform::FormatText(LoadLangString(TXT_INSTALL_ERREUR_DEPLACEMENT), EEXIST, P("cible/b.txt")),
              m_notifier.calls[0].text);
    EXPECT_EQ(platform::MB_ICONERROR, m_notifier.calls[0].style);
    // What was moved stays moved; the rest stays where it was.
    EXPECT_EQ("nouveau a", Lire(P("cible/a.txt")));
    EXPECT_EQ("ancien b", Lire(P("cible/b.txt")));
    EXPECT_EQ("nouveau b", Lire(P("src/b.txt")));
    EXPECT_EQ("nouveau c", Lire(P("src/c.txt")));
}

// The using-declaration makes MoveFolder public here, so that the test can call this step
// directly.
class CInstallOuvert : public CBaseInstall {
public:
    using CBaseInstall::MoveFolder;
};

// Across file systems nothing can be renamed: files are copied, and the
// whole tree reaches its place in one rename at the end.
TEST_F(InstallBaseTest, moveAcrossFileSystems)
{
    const fs::path autre = fs::path("/dev/shm") / ("quarn_installbase_" + std::to_string(::getpid()));
    struct stat ici{};
    struct stat la{};
    // Equal device numbers mean one file system, where a plain rename would succeed and the
    // copying would not be exercised; the test is then skipped.
    if (::stat(m_dir.c_str(), &ici) != 0 || ::stat("/dev/shm", &la) != 0 || ici.st_dev == la.st_dev) {
        GTEST_SKIP() << "no second file system at hand";
    }
    fs::remove_all(autre);
    fs::create_directories(autre / "src" / "un");
    std::ofstream(autre / "src" / "a.txt") << "A";
    std::ofstream(autre / "src" / "un" / "b.txt") << "B";
    // The link holds a relative name, which must be carried over as text: it then leads to the
    // a.txt beside it in the new place.
    fs::create_symlink("a.txt", autre / "src" / "lien");

    CInstallOuvert install;
    const bool deplace = install.MoveFolder((autre / "src").string(), P("cible"));
    const bool sourceRestee = fs::exists(autre / "src");
    // This folder lies outside m_dir, so the fixture does not clear it. The results are kept in
    // variables first, and it is removed before any check can fail.
    fs::remove_all(autre);

    EXPECT_TRUE(deplace);
    EXPECT_FALSE(sourceRestee);
    EXPECT_EQ("A", Lire(P("cible/a.txt")));
    EXPECT_EQ("B", Lire(P("cible/un/b.txt")));
    EXPECT_EQ("a.txt", fs::read_symlink(P("cible/lien")).string());
    // The target's name with "Part" added must not remain once the tree is in place.
    EXPECT_FALSE(fs::exists(P("ciblePart")));
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(InstallBaseTest, versionComparison)
{
    struct Cas {
        uint8_t majeur, mineur;
        InstallCompatibilite attendu;
    };
    // The delivered version is compared with 3.2. With the same major number, a minor up to 2 is
    // compatible and 3 is an extension; another major is incompatible whatever its minor, as 2.9
    // and 4.0 show.
    const Cas cas[] = {
        {3, 2, InstallCompatibilite::Compatible}, {3, 0, InstallCompatibilite::Compatible},
        {3, 3, InstallCompatibilite::Etendue},    {2, 9, InstallCompatibilite::Incompatible},
        {4, 0, InstallCompatibilite::Incompatible},
    };
    for (const Cas& c : cas) {
        // The casts make the numbers readable, since a uint8_t would be printed as a character.
        EXPECT_EQ(c.attendu, CompareInstallVersion(c.majeur, c.mineur, 3, 2)) << int(c.majeur) << "." << int(c.mineur);
    }
}

} // namespace
