#pragma once
// The archive interface every persistent class writes and reads itself
// through, with its memory-block implementation and the size pass. Values
// follow each other with no tags, no alignment and no padding; integers are
// little-endian; strings are Windows-1252 bytes and a NUL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BaseException.h"
#include "core/BaseObjet.h"
#include "core/BaseTypes.h"

// Medium codes given at construction.
enum : uint32_t {
    MEDIUM_FICHIER = 2,       // every file archive (project file, undo snapshots)
    MEDIUM_PRESSE_PAPIER = 128, // the clipboard
};

// Archive over a memory block that belongs to the caller. Every failure
// throws CBaseException: writes code kPasDeMemoire without a block and
// kPlusDePlace without room; byte and word reads kDonneesInattendues in both
// cases; dword, string and raw reads kPasDeMemoire without a block and
// kDonneesInattendues without enough bytes. A failing operation leaves the
// cursor where it was.
class CBaseBuffer : public CBaseObjet {
public:
    CBaseBuffer(bool storing, uint32_t medium);

    // Attaches a block (start and cursor at its first byte); null detaches.
    void SetBuffer(void* block, size_t size);
    void SetStoring(bool storing) { m_bStoring = storing; }
    bool IsStoring() const { return m_bStoring; }
    uint32_t GetMedium() const { return m_nMedium; }
    // The four format-version bytes of the data being read, set by the
    // reader of a record before objects are read (the last one is the
    // project file's format version); all 0 until set. index 0 to 3.
    void SetVersion(uint8_t v0, uint8_t v1, uint8_t v2, uint8_t v3) { m_Version = {v0, v1, v2, v3}; }
    uint8_t GetVersion(unsigned index) const { return index < 4 ? m_Version[index] : 0; }
    // Set on undo snapshots, which carry no header and no bitmap table.
    void SetSnapshot(bool snapshot) { m_bSnapshot = snapshot; }
    bool IsSnapshot() const { return m_bSnapshot; }
    // Bytes between the start of the block and the cursor.
    size_t GetOffset() const { return static_cast<size_t>(m_pCursor - m_pStart); }
    // Bytes left between the cursor and the end of the block.
    virtual size_t GetRemaining() const;

    virtual bool IsEnd() const;
    virtual bool WriteByte(uint8_t value);
    virtual bool WriteWord(uint16_t value);
    virtual bool WriteDWord(uint32_t value);
    virtual bool WriteString(const std::string& text);
    virtual bool WriteRect(const SBaseRect& rect);
    virtual bool WritePoint(const SBasePoint& point);
    virtual bool WriteBytes(const void* bytes, size_t n);
    virtual bool WriteBool(bool value);
    virtual bool ReadByte(uint8_t& value);
    virtual bool ReadWord(uint16_t& value);
    virtual bool ReadDWord(uint32_t& value);
    // Takes n + 1 bytes; the text is what comes before the first NUL among them.
    virtual bool ReadFixedString(std::string& text, size_t n);
    // The characters up to the next NUL, which must lie in what remains.
    virtual bool ReadString(std::string& text);
    virtual bool ReadRect(SBaseRect& rect);
    virtual bool ReadPoint(SBasePoint& point);
    // Copies n bytes out; returns the count read (n).
    virtual size_t ReadBytes(void* bytes, size_t n);
    // True only for the byte 1.
    virtual bool ReadBool(bool& value);
    // Moves the cursor 8 (n) bytes on, in either direction of use; returns
    // the new offset from the start.
    virtual size_t SkipEightBytes();
    virtual size_t Skip(size_t n);

    // Throws CBaseException(code, detail).
    [[noreturn]] static void ThrowError(uint32_t code, std::string detail = {});

    // Convenience for signed values and 32-bit sizes.
    bool ReadInt(int32_t& value);

protected:
    // Checks before a write or a read of n bytes, throwing as the table says.
    void CheckWrite(size_t n) const;
    void CheckRead(size_t n, uint32_t noBlockCode) const;

    bool m_bStoring;
    size_t m_nSize = 0;
    uint8_t* m_pStart = nullptr;
    uint8_t* m_pCursor = nullptr;
    uint32_t m_nMedium;
    std::array<uint8_t, 4> m_Version{};
    bool m_bSnapshot = false;
};

// The size pass: always storing; its writes only count the bytes that a real
// store would produce. Its reads and skips fail as on an archive without a
// block.
class CBaseBufferTaille : public CBaseBuffer {
public:
    explicit CBaseBufferTaille(uint32_t medium);

    size_t GetTaille() const { return m_nTaille; }

    bool WriteByte(uint8_t value) override;
    bool WriteWord(uint16_t value) override;
    bool WriteDWord(uint32_t value) override;
    bool WriteString(const std::string& text) override;
    bool WriteRect(const SBaseRect& rect) override;
    bool WritePoint(const SBasePoint& point) override;
    bool WriteBytes(const void* bytes, size_t n) override;
    bool WriteBool(bool value) override;

private:
    size_t m_nTaille = 0;
};
