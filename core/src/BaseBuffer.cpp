// The memory archive and the size pass.
#include "core/BaseBuffer.h"

#include <cstring>

// Reads and writes numbers, strings, points and rectangles, low byte first, in a block given to
// SetBuffer. Each basic operation checks the room left and then moves the cursor; failure is
// thrown, not returned. CBaseBufferTaille takes the same writes but only adds up their sizes, so a
// first pass over it gives the size of the block to provide. Its figures must therefore match the
// writers byte for byte.
CBaseBuffer::CBaseBuffer(bool storing, uint32_t medium) : m_bStoring(storing), m_nMedium(medium)
{
    m_nKind = OBJ_BUFFER;
}

void CBaseBuffer::SetBuffer(void* block, size_t size)
{
    m_pStart = static_cast<uint8_t*>(block);
    m_pCursor = m_pStart;
    // A null block forces size 0, whatever the caller passed.
    m_nSize = block ? size : 0;
}

size_t CBaseBuffer::GetRemaining() const
{
    return m_pStart ? m_nSize - GetOffset() : 0;
}

// Never returns, which is why the callers have no return after it.
void CBaseBuffer::ThrowError(uint32_t code, std::string detail)
{
    throw CBaseException(code, std::move(detail));
}

void CBaseBuffer::CheckWrite(size_t n) const
{
    if (m_pStart == nullptr) {
        ThrowError(CBaseException::kPasDeMemoire);
    }
    // Compared with the room left rather than added to the cursor, so a huge n cannot wrap round.
    if (n > GetRemaining()) {
        ThrowError(CBaseException::kPlusDePlace);
    }
}

// The code for a missing block is the caller's choice: the byte and word reads report unexpected
// data, the double word and raw reads report missing memory.
void CBaseBuffer::CheckRead(size_t n, uint32_t noBlockCode) const
{
    if (m_pStart == nullptr) {
        ThrowError(noBlockCode);
    }
    if (n > GetRemaining()) {
        ThrowError(CBaseException::kDonneesInattendues);
    }
}

bool CBaseBuffer::IsEnd() const
{
    return m_pStart == nullptr || GetRemaining() == 0;
}

bool CBaseBuffer::WriteByte(uint8_t value)
{
    CheckWrite(1);
    *m_pCursor++ = value;
    return true;
}

bool CBaseBuffer::WriteWord(uint16_t value)
{
    // Both bytes are checked before either is written, so a failure leaves the cursor where it
    // was.
    CheckWrite(2);
    // 0x1234 is stored as 34 12, whatever the byte order of the machine.
    m_pCursor[0] = static_cast<uint8_t>(value);
    m_pCursor[1] = static_cast<uint8_t>(value >> 8);
    m_pCursor += 2;
    return true;
}

bool CBaseBuffer::WriteDWord(uint32_t value)
{
    CheckWrite(4);
    for (int i = 0; i < 4; ++i) {
        m_pCursor[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    m_pCursor += 4;
    return true;
}

bool CBaseBuffer::WriteString(const std::string& text)
{
    // Text up to an embedded NUL, if any: the stored form ends at the first one.
    const size_t len = std::strlen(text.c_str());
    CheckWrite(len + 1);
    std::memcpy(m_pCursor, text.data(), len);
    m_pCursor[len] = 0;
    m_pCursor += len + 1;
    return true;
}

// Four separate writes: with 10 bytes left, left and top are written before right throws.
bool CBaseBuffer::WriteRect(const SBaseRect& rect)
{
    return WriteDWord(static_cast<uint32_t>(rect.left)) && WriteDWord(static_cast<uint32_t>(rect.top)) &&
           WriteDWord(static_cast<uint32_t>(rect.right)) && WriteDWord(static_cast<uint32_t>(rect.bottom));
}

bool CBaseBuffer::WritePoint(const SBasePoint& point)
{
    return WriteDWord(static_cast<uint32_t>(point.x)) && WriteDWord(static_cast<uint32_t>(point.y));
}

bool CBaseBuffer::WriteBytes(const void* bytes, size_t n)
{
    CheckWrite(n);
    // With n = 0 the pointer may be null, which memcpy does not allow even for no bytes.
    if (n != 0) {
        std::memcpy(m_pCursor, bytes, n);
        m_pCursor += n;
    }
    return true;
}

bool CBaseBuffer::WriteBool(bool value)
{
    return WriteByte(value ? 1 : 0);
}

bool CBaseBuffer::ReadByte(uint8_t& value)
{
    CheckRead(1, CBaseException::kDonneesInattendues);
    value = *m_pCursor++;
    return true;
}

bool CBaseBuffer::ReadWord(uint16_t& value)
{
    CheckRead(2, CBaseException::kDonneesInattendues);
    value = static_cast<uint16_t>(m_pCursor[0] | (m_pCursor[1] << 8));
    m_pCursor += 2;
    return true;
}

bool CBaseBuffer::ReadDWord(uint32_t& value)
{
    CheckRead(4, CBaseException::kPasDeMemoire);
    value = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened before the shift: a byte of 0x80 or more moved up by 24 would overflow an int.
        value |= static_cast<uint32_t>(m_pCursor[i]) << (8 * i);
    }
    m_pCursor += 4;
    return true;
}

// The field takes n + 1 bytes whatever the text in it. With n = 4, "ab", a NUL and two more bytes
// give "ab", and the cursor moves by 5. Without a NUL all n + 1 bytes are text.
bool CBaseBuffer::ReadFixedString(std::string& text, size_t n)
{
    if (m_pStart == nullptr) {
        ThrowError(CBaseException::kPasDeMemoire);
    }
    // Same as n + 1 > GetRemaining(), without the overflow at the largest n.
    if (n >= GetRemaining()) {
        ThrowError(CBaseException::kDonneesInattendues);
    }
    const void* nul = std::memchr(m_pCursor, 0, n + 1);
    const size_t len = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - m_pCursor) : n + 1;
    text.assign(reinterpret_cast<const char*>(m_pCursor), len);
    m_pCursor += n + 1;
    return true;
}

bool CBaseBuffer::ReadString(std::string& text)
{
    if (m_pStart == nullptr) {
        ThrowError(CBaseException::kPasDeMemoire);
    }
    // The search stops at the end of the block, so text without its NUL is refused instead of read
    // beyond it.
    const void* nul = std::memchr(m_pCursor, 0, GetRemaining());
    if (nul == nullptr) {
        ThrowError(CBaseException::kDonneesInattendues);
    }
    const size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - m_pCursor);
    text.assign(reinterpret_cast<const char*>(m_pCursor), len);
    m_pCursor += len + 1;
    return true;
}

bool CBaseBuffer::ReadRect(SBaseRect& rect)
{
    // Decoded in full first, so rect keeps its old value when a read throws.
    uint32_t v[4];
    if (!(ReadDWord(v[0]) && ReadDWord(v[1]) && ReadDWord(v[2]) && ReadDWord(v[3]))) {
        return false;
    }
    rect = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
            static_cast<int32_t>(v[3])};
    return true;
}

bool CBaseBuffer::ReadPoint(SBasePoint& point)
{
    uint32_t x = 0;
    uint32_t y = 0;
    if (!(ReadDWord(x) && ReadDWord(y))) {
        return false;
    }
    point = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

size_t CBaseBuffer::ReadBytes(void* bytes, size_t n)
{
    // There are no short reads: either all n bytes are there or it throws.
    CheckRead(n, CBaseException::kPasDeMemoire);
    if (n != 0) {
        std::memcpy(bytes, m_pCursor, n);
        m_pCursor += n;
    }
    return n;
}

bool CBaseBuffer::ReadBool(bool& value)
{
    uint8_t byte = 0;
    if (!ReadByte(byte)) {
        return false;
    }
    // Only 1 is true; a stored 2 reads as false.
    value = byte == 1;
    return true;
}

size_t CBaseBuffer::SkipEightBytes()
{
    return Skip(8);
}

// Moves forward only and returns the new offset. Without a block nothing remains, so any n but 0
// throws.
size_t CBaseBuffer::Skip(size_t n)
{
    if (n > GetRemaining()) {
        ThrowError(CBaseException::kPlusDePlace);
    }
    m_pCursor += n;
    return GetOffset();
}

bool CBaseBuffer::ReadInt(int32_t& value)
{
    uint32_t raw = 0;
    const bool ok = ReadDWord(raw);
    value = static_cast<int32_t>(raw);
    return ok;
}

// Marked as storing so that objects take their writing branch; no block is needed.
CBaseBufferTaille::CBaseBufferTaille(uint32_t medium) : CBaseBuffer(true, medium) {}

bool CBaseBufferTaille::WriteByte(uint8_t)
{
    m_nTaille += 1;
    return true;
}

bool CBaseBufferTaille::WriteWord(uint16_t)
{
    m_nTaille += 2;
    return true;
}

bool CBaseBufferTaille::WriteDWord(uint32_t)
{
    m_nTaille += 4;
    return true;
}

bool CBaseBufferTaille::WriteString(const std::string& text)
{
    // Must use the same length as WriteString, up to the first NUL plus one, or the block would
    // not fit.
    m_nTaille += std::strlen(text.c_str()) + 1;
    return true;
}

bool CBaseBufferTaille::WriteRect(const SBaseRect&)
{
    m_nTaille += 16;
    return true;
}

bool CBaseBufferTaille::WritePoint(const SBasePoint&)
{
    m_nTaille += 8;
    return true;
}

bool CBaseBufferTaille::WriteBytes(const void*, size_t n)
{
    m_nTaille += n;
    return true;
}

bool CBaseBufferTaille::WriteBool(bool)
{
    m_nTaille += 1;
    return true;
}
