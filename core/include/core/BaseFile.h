#pragma once
// The archive over a file on disk or over a growable block in memory (the
// form the undo snapshots use), with the byte layout of the memory archive,
// plus the line reading of the catalogue and import readers. The disk form
// keeps its own position and reads and writes through one buffer, so that
// the many small fields of an object stream cost no system call each.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseBuffer.h"

// Medium MEDIUM_FICHIER, kind OBJ_FILE. Reads past the end of the file throw
// CBaseFileException with cause kEndOfFile (code kDonneesInattendues, as the
// memory archive) and leave the position where it was; system errors throw
// CBaseFileException with the errno.
class CBaseFile : public CBaseBuffer {
public:
    enum SeekOrigin : int { kBegin = 0, kCurrent = 1, kEnd = 2 };

    explicit CBaseFile(bool storing, bool inMemory = false);
    ~CBaseFile() override;

    // Drops the previous file and makes a new, empty, not yet opened one (in
    // memory: an empty open block). Returns whether it was made.
    bool NewFile(size_t growStep = 2048);
    // Opens an existing file: read-only when loading, read-write when
    // storing. False with error filled when it fails; nothing is thrown.
    bool Open(const std::string& path, CBaseFileException* error = nullptr);
    // The whole of the regular file at path into bytes. Only a regular file
    // is read; a folder, a device or a pipe is refused without waiting on it
    // (EISDIR or EINVAL). The errno when it fails (bytes then empty), else
    // 0. It makes no object
    // of the object table, so a worker may run it while the user-interface
    // thread makes and drops archives.
    static int ReadWhole(const std::string& path, std::vector<uint8_t>& bytes);
    // Memory form: a block holding bytes (read by ReadWhole), opened at its
    // start, named by path. False for the disk form.
    bool LoadBytes(const std::string& path, std::vector<uint8_t> bytes);
    // Creates or truncates the file, read-write. False with error filled.
    bool Create(const std::string& path, CBaseFileException* error = nullptr);
    // Closes the file when it is open; false when the last buffered bytes
    // could not be written (a save must check it).
    bool Close();
    bool IsOpen() const;

    uint64_t SeekToBegin();
    // Moves the position; a position before the start throws.
    uint64_t Seek(int64_t offset, SeekOrigin origin);
    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    // The file's name without its folder; GetFilePath the path as opened.
    std::string GetFileName() const;
    const std::string& GetFilePath() const { return m_strPath; }
    // Closes the file and deletes it from the disk.
    void Remove();
    // Length 0, position 0.
    void Truncate();
    // Memory form: the bytes written (empty for the disk form).
    const std::vector<uint8_t>& GetOctets() const { return m_Mem; }
    // Copies n bytes from source in chunks of at most 20,480 bytes; a source
    // that ends first throws.
    void CopyFrom(CBaseBuffer& source, uint64_t n);

    // The next line, its line feed dropped (a carriage return before it
    // stays). Returns whether another line follows: false for the last line
    // of the file, which is still delivered in text.
    bool ReadLine(std::string& text);
    // Reads lines until one contains wanted and returns the index of its
    // first occurrence there (the line stays in text); -1 when no line up to
    // the end of the file contains it. The last line counts too.
    int FindLine(std::string& text, const std::string& wanted);

    size_t GetRemaining() const override;
    bool IsEnd() const override;
    bool WriteByte(uint8_t value) override;
    bool WriteWord(uint16_t value) override;
    bool WriteDWord(uint32_t value) override;
    bool WriteString(const std::string& text) override;
    bool WriteBytes(const void* bytes, size_t n) override;
    bool ReadByte(uint8_t& value) override;
    bool ReadWord(uint16_t& value) override;
    bool ReadDWord(uint32_t& value) override;
    bool ReadFixedString(std::string& text, size_t n) override;
    bool ReadString(std::string& text) override;
    size_t ReadBytes(void* bytes, size_t n) override;
    size_t SkipEightBytes() override;
    size_t Skip(size_t n) override;

private:
    // Open and Create: a fresh file at path, opened on disk with the flags.
    bool OpenWithFlags(const std::string& path, int flags, CBaseFileException* error);
    [[noreturn]] void ThrowSys(int sysError) const;
    [[noreturn]] void ThrowEndOfFile() const;
    void RequireOpen() const;
    // Up to n bytes at the position; returns the count read.
    size_t RawRead(void* bytes, size_t n);
    void RawWrite(const void* bytes, size_t n);
    // n bytes exactly, or the end-of-file exception with the position kept.
    void ReadExact(void* bytes, size_t n);
    void RawSeek(uint64_t position);
    // Disk form: the buffer's bytes from the file, and its pending bytes to it.
    size_t DiskRead(void* bytes, size_t n);
    void DiskWrite(const void* bytes, size_t n);
    void FlushWrites();
    void DropBuffer();

    enum class BufferUse { None, Reading, Writing };

    bool m_bInMemory;
    std::string m_strPath;
    int m_nFd = -1;                     // disk form
    uint64_t m_nPos = 0;                // disk form: the archive's position
    uint64_t m_nLength = 0;             // disk form: the file's length, pending bytes included
    std::vector<uint8_t> m_Buffer;      // disk form: bytes read ahead, or written and not yet flushed
    uint64_t m_nBufferAt = 0;           // file offset of m_Buffer[0]
    size_t m_nBuffered = 0;             // bytes of m_Buffer in use
    BufferUse m_eBuffer = BufferUse::None;
    bool m_bMemOpen = false;            // memory form
    std::vector<uint8_t> m_Mem;
    uint64_t m_nMemPos = 0;
};
