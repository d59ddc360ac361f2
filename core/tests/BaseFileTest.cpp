// The file archive on disk and in memory, and its line reading.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BaseTestSupport.h"
#include "core/BaseFile.h"
#include "core/WholeFile.h"

using namespace basetest;

namespace {

// Exercises CBaseFile as an archive on disk and in memory: fields written one after another must
// come back the same, and reads past the end, failed opens and full disks must be reported. It
// also covers the helpers that read or replace a whole file, ReadWhole, ReplaceFileBytes and
// ReadFileBytes. The fixture holds a TempDir, which makes a folder for each test and deletes it
// with its content afterwards. WriteFile and ReadFile use standard streams instead of CBaseFile,
// so the bytes on disk are judged independently of the class under test.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quarn-core-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // Builds a path and creates nothing. An empty name gives the folder itself.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Replaces any earlier content. The stream closes on return, so the bytes are in the file before a
// test opens it.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that is missing gives an empty string, the same as an empty file, so tests that care
// check the existence apart.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class BaseFileTest : public BaseCoreTest {
protected:
    TempDir m_dir;
};

TEST_F(BaseFileTest, readLineDeliversEveryLineAndTellsWhetherAnotherFollows)
{
    struct Case {
        std::string content;
        std::vector<std::pair<std::string, bool>> lines;
    };
    const std::string longLine(1300, 'x');
    // Only the newline ends a line and is removed; a carriage return stays in the text. A newline
    // at the very end opens no further line, so "A\n" is one line with false, while an empty file
    // still gives one empty line. The lines of 1300 and 512 characters must come back in one
    // piece.
    const Case cases[] = {
        {"A\nB", {{"A", true}, {"B", false}}},
        {"A\n", {{"A", false}}},
        {"A\r\nB\r\n", {{"A\r", true}, {"B\r", false}}},
        {longLine + "\nz", {{longLine, true}, {"z", false}}},
        {std::string(512, 'y'), {{std::string(512, 'y'), false}}},
        {"\n\nC", {{"", true}, {"", true}, {"C", false}}},
        {"", {{"", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 20));
        const std::string path = m_dir.File("lines.txt");
        WriteFile(path, c.content);
        CBaseFile file(false);
        ASSERT_TRUE(file.Open(path));
        for (const auto& [line, more] : c.lines) {
            // Old content must be replaced, also by an empty line.
            std::string text = "stale";
            EXPECT_EQ(file.ReadLine(text), more);
            EXPECT_EQ(text, line);
        }
    }
}

TEST_F(BaseFileTest, findLineReportsAMatchOnTheLastLineToo)
{
    const std::string path = m_dir.File("find.txt");
    WriteFile(path, "one\n<tag> two\nthree <end>\n");
    CBaseFile file(false);
    ASSERT_TRUE(file.Open(path));
    std::string text;
    // The result is the column of the match, and the search goes on from the line after it:
    // "<end>" starts at column 6 of "three <end>".
    EXPECT_EQ(file.FindLine(text, "<tag>"), 0);
    EXPECT_EQ(file.FindLine(text, "<end>"), 6);
    EXPECT_EQ(text, "three <end>");
    file.SeekToBegin();
    // A failed search runs to the end of the file but leaves the text of the last match, so only
    // -1 tells the caller that nothing was found.
    EXPECT_EQ(file.FindLine(text, "absent"), -1);
    EXPECT_EQ(text, "three <end>");
}

TEST_F(BaseFileTest, fileHoldsExactlyTheBytesOfTheMemoryArchive)
{
    // Takes the base class, so that exactly the same calls fill the memory archive and the file.
    auto store = [](CBaseBuffer& ar) {
        ar.WriteByte(7);
        ar.WriteWord(0xBEEF);
        ar.WriteDWord(0x01020304);
        ar.WriteString("abc");
        ar.WriteRect({-1, 2, 3, 4});
        ar.WritePoint({5, 6});
        ar.WriteBool(true);
        // The length is given because the first of the two bytes is a zero.
        ar.WriteBytes("\0\1", 2);
    };
    MemStore mem(64, MEDIUM_FICHIER);
    store(mem.ar);
    const std::string path = m_dir.File("same.bin");
    {
        // The inner block closes the file before ReadFile looks at it; written bytes may wait in
        // the buffer until then.
        CBaseFile file(true);
        ASSERT_TRUE(file.Create(path));
        EXPECT_EQ(file.GetMedium(), uint32_t(MEDIUM_FICHIER));
        EXPECT_EQ(file.GetKind(), OBJ_FILE);
        store(file);
        EXPECT_EQ(file.GetLength(), mem.ar.GetOffset());
        EXPECT_TRUE(file.IsEnd());
    }
    const std::vector<uint8_t> memBytes = mem.Written();
    EXPECT_EQ(ReadFile(path), std::string(memBytes.begin(), memBytes.end()));

    CBaseFile in(false);
    ASSERT_TRUE(in.Open(path));
    EXPECT_EQ(in.GetFileName(), "same.bin");
    uint8_t b;
    uint16_t w;
    uint32_t d;
    std::string s;
    SBaseRect r;
    SBasePoint p;
    bool flag = false;
    char raw[2];
    in.ReadByte(b);
    in.ReadWord(w);
    in.ReadDWord(d);
    in.ReadString(s);
    in.ReadRect(r);
    in.ReadPoint(p);
    in.ReadBool(flag);
    in.ReadBytes(raw, 2);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(b, 7);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(r, (SBaseRect{-1, 2, 3, 4}));
    EXPECT_EQ(p, (SBasePoint{5, 6}));
    EXPECT_TRUE(flag);
    EXPECT_EQ(raw[1], 1);
}

// A truncated file must not be read with stale values: every read past the
// end throws the end-of-file exception and leaves the position unchanged.
TEST_F(BaseFileTest, readsPastTheEndThrowAndKeepThePosition)
{
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "disk");
        CBaseFile file(true, inMemory);
        ASSERT_TRUE(file.Create(m_dir.File("short.bin")));
        // Three bytes in all and no zero among them: a dword lacks one byte, a word after Skip(2)
        // lacks one, and a string never meets its terminator.
        file.WriteWord(0x4142);
        file.WriteByte('C');
        file.SetStoring(false);
        const std::vector<std::pair<const char*, std::function<void()>>> reads = {
            {"dword", [&] { uint32_t v = 77; file.ReadDWord(v); }},
            {"word", [&] { file.Skip(2); uint16_t v; file.ReadWord(v); }},
            {"byte", [&] { file.Skip(3); uint8_t v; file.ReadByte(v); }},
            {"string", [&] { std::string t; file.ReadString(t); }},
            {"fixed", [&] { std::string t; file.ReadFixedString(t, 3); }},
            {"bytes", [&] { char t[4]; file.ReadBytes(t, 4); }},
            {"skip", [&] { file.Skip(4); }},
            {"rect", [&] { SBaseRect r; file.ReadRect(r); }},
        };
        for (const auto& [name, read] : reads) {
            SCOPED_TRACE(name);
            // Each read starts afresh, since the one before may have moved the position through
            // its own Skip.
            file.SeekToBegin();
            const uint64_t before = file.GetPosition();
            try {
                read();
                ADD_FAILURE() << "no exception";
            } catch (const CBaseFileException& e) {
                EXPECT_EQ(e.GetCause(), CBaseFileException::kEndOfFile);
                EXPECT_EQ(e.GetCode(), CBaseException::kDonneesInattendues);
            }
            // The word and byte cases move on with a successful Skip before they fail, so their
            // position does differ from the start. The names are turned into std::string because
            // comparing the pointers would not compare the text.
            if (std::string(name) == "dword" || std::string(name) == "string" || std::string(name) == "fixed" ||
                std::string(name) == "bytes") {
                EXPECT_EQ(file.GetPosition(), before);
            }
        }
        // After all the failed reads the archive must still deliver what it holds.
        file.SeekToBegin();
        uint16_t w = 0;
        file.ReadWord(w);
        EXPECT_EQ(w, 0x4142);
    }
}

TEST_F(BaseFileTest, memoryFormRoundTripsAndTruncatesInPlace)
{
    CBaseFile snapshot(true, true);
    ASSERT_TRUE(snapshot.NewFile());
    snapshot.WriteString("first");
    snapshot.WriteDWord(5);
    // Changing the direction does not move the position, which is still behind the last field;
    // hence the seek that follows.
    snapshot.SetStoring(false);
    snapshot.SeekToBegin();
    std::string text;
    uint32_t value = 0;
    snapshot.ReadString(text);
    snapshot.ReadDWord(value);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(snapshot.IsEnd());

    // The position is at the end here, yet the length becomes 0: Truncate empties the archive and
    // rewinds it, it does not cut at the position.
    snapshot.Truncate();
    EXPECT_EQ(snapshot.GetLength(), 0u);
    EXPECT_EQ(snapshot.GetPosition(), 0u);
    snapshot.SetStoring(true);
    snapshot.WriteByte(1);
    EXPECT_EQ(snapshot.GetLength(), 1u);
    // Seek returns the new position: one byte back from the end of a one-byte archive is 0.
    EXPECT_EQ(snapshot.Seek(-1, CBaseFile::kEnd), 0u);
}

TEST_F(BaseFileTest, openCreateRemoveAndTruncateOnDisk)
{
    CBaseFileException error;
    CBaseFile missing(false);
    // With an exception object passed in, Open returns false and stores the system error there.
    EXPECT_FALSE(missing.Open(m_dir.File("nothere.bin"), &error));
    EXPECT_EQ(error.GetSysError(), ENOENT);
    EXPECT_EQ(error.GetCause(), CBaseFileException::kGeneric);
    EXPECT_FALSE(missing.IsOpen());
    uint8_t v;
    // A file that failed to open must throw on reading, so that the variable is not taken for
    // data.
    EXPECT_THROW(missing.ReadByte(v), CBaseFileException);

    const std::string path = m_dir.File("f.bin");
    WriteFile(path, "previous content");
    {
        CBaseFile created(true);
        ASSERT_TRUE(created.Create(path)); // truncates
        created.WriteString("x");
    }
    // WriteString stores the terminating zero as well, so "x" takes two bytes.
    EXPECT_EQ(ReadFile(path), std::string("x\0", 2));
    {
        CBaseFile rewrite(true);
        ASSERT_TRUE(rewrite.Open(path));
        // Open keeps the existing content, unlike Create, so the file has to be emptied before the
        // new byte is written.
        rewrite.Truncate();
        rewrite.WriteByte('y');
        EXPECT_EQ(rewrite.GetLength(), 1u);
        // Remove closes the file as well as deleting it.
        rewrite.Remove();
        EXPECT_FALSE(rewrite.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The whole file read into memory (the form a worker reads a project in):
// every byte of a file larger than one read, and the refusals, a pipe
// included, which must not hold the reader until a writer comes.
TEST_F(BaseFileTest, readWholeTakesTheWholeRegularFileAndRefusesTheRest)
{
    std::string bytes(200 * 1024 + 3, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The pattern runs through all 256 byte values before it repeats, so a block lost or
        // shifted is noticed unless the shift is a multiple of 256. Index 37, for example, gives
        // 259, stored as 3.
        bytes[i] = static_cast<char>(i * 7);
    }
    const std::string path = m_dir.File("grand.bin");
    WriteFile(path, bytes);
    std::vector<uint8_t> lus;
    // ReadWhole returns 0 or an errno value. LoadBytes is then given the bytes, with the path
    // supplying the name that GetFileName reports.
    ASSERT_EQ(CBaseFile::ReadWhole(path, lus), 0);
    CBaseFile loaded(false, true);
    ASSERT_TRUE(loaded.LoadBytes(path, std::move(lus)));
    EXPECT_EQ(loaded.GetFileName(), "grand.bin");
    ASSERT_EQ(loaded.GetLength(), bytes.size());
    std::string back(bytes.size(), '\0');
    EXPECT_EQ(loaded.ReadBytes(back.data(), back.size()), bytes.size());
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(loaded.IsEnd());

    const std::string fifo = m_dir.File("tube");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.File("dossier"));
    const std::string closed = m_dir.File("ferme.bin");
    WriteFile(closed, "x");
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    struct SCas {
        const char* nom;
        std::string path;
        int erreur;
    };
    const SCas cas[] = {
        {"missing", m_dir.File("nothere.bin"), ENOENT},
        {"a folder", m_dir.File("dossier"), EISDIR},
        {"a pipe", fifo, EINVAL},
        {"no right", closed, ::geteuid() == 0 ? 0 : EACCES},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts with content, so that the check below proves a refusal empties it.
        std::vector<uint8_t> contenu{1, 2, 3};
        EXPECT_EQ(CBaseFile::ReadWhole(c.path, contenu), c.erreur);
        if (c.erreur != 0) {
            EXPECT_TRUE(contenu.empty());
        }
    }
    // The disk form has no block to read into.
    CBaseFile disk(false);
    EXPECT_FALSE(disk.LoadBytes(path, {1, 2}));
}

// The disk form reads and writes through a buffer: fields that straddle its
// edge, reads that follow writes in the same file, writes made visible to
// others by a seek, and reads after a seek that see the file as it is now.
TEST_F(BaseFileTest, diskFormThroughItsBufferKeepsEveryByteInPlace)
{
    const std::string path = m_dir.File("big.bin");
    const uint32_t kFields = 40000; // about 280 KB: several buffers
    {
        CBaseFile out(true);
        ASSERT_TRUE(out.Create(path));
        // Each round writes 1 + 2 + 4 = 7 bytes, and now and then a string. The odd step makes the
        // fields drift against the buffer edge, so that some of them straddle it.
        for (uint32_t i = 0; i < kFields; ++i) {
            out.WriteByte(static_cast<uint8_t>(i));
            out.WriteWord(static_cast<uint16_t>(i * 3));
            out.WriteDWord(i * 7);
            if (i % 1000 == 0) {
                out.WriteString("field " + std::to_string(i));
            }
        }
        // The length must count the bytes still waiting in the buffer.
        EXPECT_EQ(out.GetLength(), out.GetPosition());
        // The last bytes may reach the disk only now, so the result counts as much as that of a
        // write.
        ASSERT_TRUE(out.Close());
    }
    CBaseFile in(false);
    ASSERT_TRUE(in.Open(path));
    EXPECT_EQ(in.GetLength(), std::filesystem::file_size(path));
    for (uint32_t i = 0; i < kFields; ++i) {
        uint8_t b = 0;
        uint16_t w = 0;
        uint32_t d = 0;
        in.ReadByte(b);
        in.ReadWord(w);
        in.ReadDWord(d);
        ASSERT_EQ(b, static_cast<uint8_t>(i));
        ASSERT_EQ(w, static_cast<uint16_t>(i * 3));
        ASSERT_EQ(d, i * 7);
        if (i % 1000 == 0) {
            std::string t;
            in.ReadString(t);
            ASSERT_EQ(t, "field " + std::to_string(i));
        }
    }
    EXPECT_TRUE(in.IsEnd());

    // Read and write in one file: a write after a read lands at the position,
    // a read after a write sees it.
    CBaseFile both(true);
    ASSERT_TRUE(both.Open(path));
    uint32_t d = 0;
    // Round 0 lies at the start of the file: byte at 0, word at 1, dword at 3, then the string
    // "field 0" from 7. Skip(3) thus lands on the dword, whose value is 0.
    both.Skip(3);
    both.ReadDWord(d);
    EXPECT_EQ(d, 0u);
    // The read ended at position 7, so these four bytes go to 7 to 10.
    both.WriteDWord(0xA1B2C3D4);  // over the first bytes of the string that follows
    both.SeekToBegin();
    both.Skip(7);
    both.ReadDWord(d);
    EXPECT_EQ(d, 0xA1B2C3D4u);
    both.Seek(0, CBaseFile::kEnd);
    both.WriteString("tail");
    // Does not move the position but writes out what is buffered, so that ReadFile sees the new
    // tail.
    both.Seek(0, CBaseFile::kCurrent);
    EXPECT_EQ(ReadFile(path).substr(ReadFile(path).size() - 5), std::string("tail\0", 5));

    // A change made by someone else is read after a seek.
    {
        // Opening for both input and output keeps the content; output alone would empty the file.
        // The block closes the stream, which puts the byte on disk before the seek below.
        std::fstream other(path, std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(7);
        other.put('\x55');
    }
    // The seek drops what was read earlier. 0x55 is none of the four bytes written at 7 to 10, so
    // an outdated buffer would show.
    both.Seek(7, CBaseFile::kBegin);
    uint8_t b = 0;
    both.ReadByte(b);
    EXPECT_EQ(b, 0x55);
    EXPECT_TRUE(both.Close());
}

TEST_F(BaseFileTest, fullDiskIsReportedNotSwallowed)
{
    // This device accepts an open, but each write to it fails with ENOSPC, as on a full disk.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    CBaseFile buffered(true);
    ASSERT_TRUE(buffered.Open("/dev/full"));
    // Four bytes fit in the buffer, so nothing fails yet. Only the result of Close tells the
    // caller that they were not stored.
    buffered.WriteDWord(1);
    EXPECT_FALSE(buffered.Close());

    CBaseFile big(true);
    ASSERT_TRUE(big.Open("/dev/full"));
    // 65536 bytes are enough for the error to come out of WriteBytes itself, as an exception.
    const std::vector<uint8_t> block(1 << 16);
    try {
        big.WriteBytes(block.data(), block.size());
        ADD_FAILURE() << "no exception";
    } catch (const CBaseFileException& e) {
        EXPECT_EQ(e.GetSysError(), ENOSPC);
        EXPECT_EQ(e.GetCode(), CBaseException::kErreurFichier);
        EXPECT_EQ(e.GetErrorMessage().rfind("full : ", 0), 0u); // the file name, then the reason
    }
}

TEST_F(BaseFileTest, copyFromMovesBytesInChunksAndFailsWhenTheSourceEnds)
{
    std::vector<uint8_t> source(50000);
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<uint8_t>(i * 7);
    }
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(source.data(), source.size());
    CBaseFile out(true, true);
    out.NewFile();
    out.CopyFrom(in, 45000);
    EXPECT_EQ(out.GetLength(), 45000u);
    EXPECT_EQ(in.GetOffset(), 45000u);
    // 45000 of the 50000 bytes are used, so 5000 remain and 6000 cannot be supplied.
    EXPECT_THROW(out.CopyFrom(in, 6000), CBaseException);

    out.SetStoring(false);
    // The last byte of the good copy, counted from the beginning, so that the check does not
    // depend on what the failed copy may have added behind it. Its value is 44999 * 7 modulo 256,
    // which is 113.
    out.Seek(44999, CBaseFile::kBegin);
    uint8_t last = 0;
    out.ReadByte(last);
    EXPECT_EQ(last, source[44999]);
}

// A whole-file save replaces the file the path finally names, keeping its
// mode, and refuses what it may not replace, leaving it as it was.
// A user who saves a file of another owner, shared through a group the user
// belongs to: the file keeps its group (and its mode), so that the others
// of the group still reach it. Needs the superuser, to play that user.
TEST_F(BaseFileTest, aSaveByAnotherUserOfTheGroupKeepsTheFilesGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing another user needs the superuser";
    constexpr uid_t kUtilisateur = 65534;
    constexpr gid_t kGroupePrincipal = 65534;
    constexpr gid_t kGroupePartage = 4242;
    const std::string dossier = m_dir.File("partage");
    // mkdtemp gives the folder to its owner alone; without this the other user could not even pass
    // through it.
    ASSERT_EQ(::chmod(std::filesystem::path(dossier).parent_path().c_str(), 0755), 0);
    // The group's folder: its members may write there.
    ASSERT_EQ(::mkdir(dossier.c_str(), 0775), 0);
    ASSERT_EQ(::chown(dossier.c_str(), 0, kGroupePartage), 0);
    // The umask may have taken bits from the mode given to mkdir, so it is set again exactly.
    ASSERT_EQ(::chmod(dossier.c_str(), 0775), 0);
    const std::string chemin = dossier + "/projet.qy2";
    WriteFile(chemin, "ancien");
    ASSERT_EQ(::chown(chemin.c_str(), 0, kGroupePartage), 0);
    ASSERT_EQ(::chmod(chemin.c_str(), 0664), 0);
    // The change of user cannot be undone, so it happens in a child process. The parent stays
    // superuser to inspect the file and remove the folder.
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
        // The user: in the shared group besides its own.
        const gid_t groupes[] = {kGroupePartage};
        // The user id goes last, because setting the groups needs the rights it gives up. The
        // child leaves through _exit, so that it runs no destructors and does not delete the
        // folder under the parent. Status 2 means the change of user failed, 1 that the save
        // failed.
        if (::setgroups(1, groupes) != 0 || ::setgid(kGroupePrincipal) != 0 || ::setuid(kUtilisateur) != 0)
            ::_exit(2);
        ::_exit(ReplaceFileBytes(chemin, {'n', 'e', 'u', 'f'}) == 0 ? 0 : 1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(fils, &etat, 0), fils);
    ASSERT_TRUE(WIFEXITED(etat));
    ASSERT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(ReadFile(chemin), "neuf");
    struct stat apres {};
    ASSERT_EQ(::stat(chemin.c_str(), &apres), 0);
    // A file newly made by this user would normally carry the primary group 65534, so 4242 shows
    // that the group was carried over.
    EXPECT_EQ(apres.st_gid, kGroupePartage);
    EXPECT_EQ(apres.st_mode & 07777, 0664u);
}

TEST_F(BaseFileTest, replaceFileBytesWritesThroughLinksAndRefusesWhatItMayNotReplace)
{
    namespace fs = std::filesystem;
    const std::vector<uint8_t> neuf{'n', 'e', 'u', 'f'};
    const std::string ancien = "ancien";
    // Makes a file with the old content and the given mode, and returns its path for use in a
    // case.
    const auto fichier = [&](const char* nom, fs::perms droits) {
        const std::string p = m_dir.File(nom);
        WriteFile(p, ancien);
        fs::permissions(p, droits);
        return p;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Names in this test must hold no dot: the loop near the end takes a dot in a name for a
    // temporary file left behind.
    fs::create_directory(m_dir.File("sous"));
    const std::string fifo = m_dir.File("tube");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct SCas {
        const char* nom;
        std::string path;   // saved under
        std::string cible;  // the file written or kept
        int erreur;
        // The value unknown means that the mode is not checked.
        fs::perms droits;
    };
    std::vector<SCas> cas;
    cas.push_back({"a plain file keeps its mode", fichier("plain", rw), m_dir.File("plain"), 0, rw});
    cas.push_back({"a new file", m_dir.File("nouveau"), m_dir.File("nouveau"), 0, fs::perms::unknown});
    fichier("cible", rw);
    // A relative target is resolved from the folder of the link. The second link has an absolute
    // one, so the chain mixes both kinds.
    fs::create_symlink("cible", m_dir.File("lien"));
    fs::create_symlink(m_dir.File("lien"), m_dir.File("lien-de-lien"));
    cas.push_back({"a chain of links", m_dir.File("lien-de-lien"), m_dir.File("cible"), 0, rw});
    // The target does not exist but its folder does, so saving through the link must create the
    // file there.
    fs::create_symlink("sous/pas-encore", m_dir.File("pendant"));
    cas.push_back({"a link to a file not made yet", m_dir.File("pendant"), m_dir.File("sous/pas-encore"), 0,
                   fs::perms::unknown});
    // EACCES is expected whoever runs the test, the superuser included, unlike the unreadable file
    // in the ReadWhole test.
    cas.push_back({"a read-only file", fichier("ro", ro), m_dir.File("ro"), EACCES, ro});
    fichier("ro-cible", ro);
    fs::create_symlink("ro-cible", m_dir.File("lien-ro"));
    cas.push_back({"a link to a read-only file", m_dir.File("lien-ro"), m_dir.File("ro-cible"), EACCES, ro});
    // Two names for one file: the save is refused, and both names are checked to keep the old
    // text.
    fs::create_hard_link(fichier("dur", rw), m_dir.File("dur-bis"));
    cas.push_back({"a file with a second name", m_dir.File("dur"), m_dir.File("dur"), EMLINK, rw});
    cas.push_back({"a folder", m_dir.File("sous"), m_dir.File("sous"), EISDIR, fs::perms::unknown});
    cas.push_back({"a pipe", fifo, fifo, EINVAL, fs::perms::unknown});
    cas.push_back({"a missing folder", m_dir.File("absent/x"), m_dir.File("absent/x"), ENOENT, fs::perms::unknown});
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Noted before the save, so that a refusal can be shown to have neither created nor
        // removed the target.
        const bool existait = fs::exists(c.cible);
        EXPECT_EQ(ReplaceFileBytes(c.path, neuf), c.erreur);
        if (c.erreur == 0) {
            EXPECT_EQ(ReadFile(c.cible), "neuf");
            // Path and target differ just in the link cases; there the link must survive as a
            // link, with the new bytes in the file it leads to.
            EXPECT_EQ(fs::is_symlink(c.path), c.path != c.cible);
        } else if (fs::is_regular_file(c.cible)) {
            EXPECT_EQ(ReadFile(c.cible), ancien);
        } else {
            EXPECT_EQ(fs::exists(c.cible), existait);
        }
        if (c.droits != fs::perms::unknown) {
            EXPECT_EQ(fs::status(c.cible).permissions(), c.droits);
        }
    }
    EXPECT_EQ(ReadFile(m_dir.File("dur-bis")), ancien);
    // Nothing temporary is left.
    for (const auto& entree : fs::recursive_directory_iterator(m_dir.File("")))
        EXPECT_EQ(entree.path().filename().string().find('.'), std::string::npos) << entree.path();

    // The start of a file, for a reader of its header.
    std::vector<uint8_t> debut;
    // The third argument limits the read: two bytes of "neuf", which the first case saved here.
    EXPECT_EQ(ReadFileBytes(m_dir.File("plain"), debut, 2), 0);
    EXPECT_EQ(debut, (std::vector<uint8_t>{'n', 'e'}));
}
