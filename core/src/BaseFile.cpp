// The file archive over POSIX files and over a memory block.
#include "core/BaseFile.h"
#include "core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kLineChunk = 512;
constexpr size_t kCopyChunk = 20480;
// Reads and writes of the disk form go to the file in pieces of this size.
constexpr size_t kBufferSize = 64 * 1024;
} // namespace

CBaseFile::CBaseFile(bool storing, bool inMemory) : CBaseBuffer(storing, MEDIUM_FICHIER), m_bInMemory(inMemory)
{
    m_nKind = OBJ_FILE;
}

CBaseFile::~CBaseFile()
{
    Close();
}

bool CBaseFile::NewFile(size_t growStep)
{
    Close();
    m_Mem.clear();
    m_Mem.shrink_to_fit();
    m_nMemPos = 0;
    if (m_bInMemory) {
        m_Mem.reserve(growStep);
        m_bMemOpen = true;
    }
    return true;
}

bool CBaseFile::Open(const std::string& path, CBaseFileException* error)
{
    return OpenWithFlags(path, IsStoring() ? O_RDWR : O_RDONLY, error);
}

int CBaseFile::ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    return ReadFileBytes(path, bytes);
}

bool CBaseFile::LoadBytes(const std::string& path, std::vector<uint8_t> bytes)
{
    NewFile(2048);
    m_strPath = path;
    if (!m_bInMemory) {
        return false;
    }
    m_Mem = std::move(bytes);
    return true;
}

bool CBaseFile::Create(const std::string& path, CBaseFileException* error)
{
    return OpenWithFlags(path, O_RDWR | O_CREAT | O_TRUNC, error);
}

bool CBaseFile::OpenWithFlags(const std::string& path, int flags, CBaseFileException* error)
{
    NewFile(2048);
    m_strPath = path;
    if (m_bInMemory) {
        return true;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        errno = err;
    }
    if (fd < 0) {
        if (error != nullptr) {
            *error = CBaseFileException(CBaseFileException::kGeneric, errno, GetFileName());
        }
        return false;
    }
    m_nFd = fd;
    m_nPos = 0;
    m_nLength = static_cast<uint64_t>(st.st_size);
    DropBuffer();
    return true;
}

bool CBaseFile::Close()
{
    bool ok = true;
    if (m_nFd >= 0) {
        // Buffered bytes reach the disk here: a full disk shows up now.
        try {
            FlushWrites();
        } catch (const CBaseFileException&) {
            ok = false;
        }
        if (::close(m_nFd) != 0 && errno != EINTR) {
            ok = false;
        }
        m_nFd = -1;
        DropBuffer();
        m_Buffer.clear();
        m_Buffer.shrink_to_fit();
    }
    m_bMemOpen = false;
    return ok;
}

bool CBaseFile::IsOpen() const
{
    return m_bInMemory ? m_bMemOpen : m_nFd >= 0;
}

void CBaseFile::ThrowSys(int sysError) const
{
    throw CBaseFileException(CBaseFileException::kGeneric, sysError, GetFileName());
}

void CBaseFile::ThrowEndOfFile() const
{
    throw CBaseFileException(CBaseFileException::kEndOfFile, 0, GetFileName());
}

void CBaseFile::RequireOpen() const
{
    if (!IsOpen()) {
        ThrowSys(EBADF);
    }
}

void CBaseFile::DropBuffer()
{
    m_nBuffered = 0;
    m_eBuffer = BufferUse::None;
}

void CBaseFile::FlushWrites()
{
    if (m_eBuffer != BufferUse::Writing) {
        return;
    }
    size_t done = 0;
    while (done < m_nBuffered) {
        const ssize_t n = ::pwrite(m_nFd, m_Buffer.data() + done, m_nBuffered - done,
                                   static_cast<off_t>(m_nBufferAt + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            DropBuffer();
            ThrowSys(err);
        }
        done += static_cast<size_t>(n);
    }
    DropBuffer();
}

size_t CBaseFile::DiskRead(void* bytes, size_t n)
{
    FlushWrites();
    auto* out = static_cast<uint8_t*>(bytes);
    size_t count = 0;
    while (count < n) {
        if (m_eBuffer == BufferUse::Reading && m_nPos >= m_nBufferAt && m_nPos < m_nBufferAt + m_nBuffered) {
            const size_t at = static_cast<size_t>(m_nPos - m_nBufferAt);
            const size_t piece = std::min(n - count, m_nBuffered - at);
            std::memcpy(out + count, m_Buffer.data() + at, piece);
            count += piece;
            m_nPos += piece;
            continue;
        }
        // Large reads go straight to the caller; small ones fill the buffer.
        const bool direct = n - count >= kBufferSize;
        if (!direct && m_Buffer.size() < kBufferSize) {
            m_Buffer.resize(kBufferSize);
        }
        uint8_t* into = direct ? out + count : m_Buffer.data();
        const size_t want = direct ? n - count : kBufferSize;
        ssize_t got;
        do {
            got = ::pread(m_nFd, into, want, static_cast<off_t>(m_nPos));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            ThrowSys(errno);
        }
        if (got == 0) {
            break; // the end of the file
        }
        if (direct) {
            count += static_cast<size_t>(got);
            m_nPos += static_cast<uint64_t>(got);
        } else {
            m_nBufferAt = m_nPos;
            m_nBuffered = static_cast<size_t>(got);
            m_eBuffer = BufferUse::Reading;
        }
    }
    return count;
}

void CBaseFile::DiskWrite(const void* bytes, size_t n)
{
    if (m_eBuffer == BufferUse::Reading) {
        DropBuffer();
    }
    // Bytes that continue the pending ones join them; anything else flushes
    // them first.
    if (m_eBuffer == BufferUse::Writing
        && (m_nPos != m_nBufferAt + m_nBuffered || m_nBuffered + n > kBufferSize)) {
        FlushWrites();
    }
    if (n >= kBufferSize) {
        size_t done = 0;
        while (done < n) {
            const ssize_t w = ::pwrite(m_nFd, static_cast<const uint8_t*>(bytes) + done, n - done,
                                       static_cast<off_t>(m_nPos + done));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                ThrowSys(w < 0 ? errno : EIO);
            }
            done += static_cast<size_t>(w);
        }
    } else {
        if (m_Buffer.size() < kBufferSize) {
            m_Buffer.resize(kBufferSize);
        }
        if (m_eBuffer != BufferUse::Writing) {
            m_nBufferAt = m_nPos;
            m_nBuffered = 0;
            m_eBuffer = BufferUse::Writing;
        }
        std::memcpy(m_Buffer.data() + m_nBuffered, bytes, n);
        m_nBuffered += n;
    }
    m_nPos += n;
    m_nLength = std::max(m_nLength, m_nPos);
}

size_t CBaseFile::RawRead(void* bytes, size_t n)
{
    RequireOpen();
    if (n == 0) {
        return 0;
    }
    if (m_bInMemory) {
        const uint64_t avail = m_nMemPos < m_Mem.size() ? m_Mem.size() - m_nMemPos : 0;
        const size_t count = static_cast<size_t>(std::min<uint64_t>(n, avail));
        if (count != 0) {
            std::memcpy(bytes, m_Mem.data() + m_nMemPos, count);
        }
        m_nMemPos += count;
        return count;
    }
    return DiskRead(bytes, n);
}

void CBaseFile::RawWrite(const void* bytes, size_t n)
{
    RequireOpen();
    if (n == 0) {
        return;
    }
    if (m_bInMemory) {
        if (m_nMemPos + n > m_Mem.size()) {
            m_Mem.resize(static_cast<size_t>(m_nMemPos + n));
        }
        std::memcpy(m_Mem.data() + m_nMemPos, bytes, n);
        m_nMemPos += n;
        return;
    }
    DiskWrite(bytes, n);
}

void CBaseFile::ReadExact(void* bytes, size_t n)
{
    const uint64_t start = GetPosition();
    if (RawRead(bytes, n) != n) {
        RawSeek(start);
        ThrowEndOfFile();
    }
}

void CBaseFile::RawSeek(uint64_t position)
{
    RequireOpen();
    if (m_bInMemory) {
        m_nMemPos = position;
        return;
    }
    m_nPos = position;
}

uint64_t CBaseFile::SeekToBegin()
{
    return Seek(0, kBegin);
}

uint64_t CBaseFile::Seek(int64_t offset, SeekOrigin origin)
{
    RequireOpen();
    int64_t base = 0;
    if (origin == kCurrent) {
        base = static_cast<int64_t>(GetPosition());
    } else if (origin == kEnd) {
        base = static_cast<int64_t>(GetLength());
    }
    const int64_t target = base + offset;
    if (target < 0) {
        ThrowSys(EINVAL);
    }
    if (!m_bInMemory) {
        // As with a stream of the C library, a seek hands the pending bytes
        // to the file and forgets what was read ahead: whoever shares the
        // file sees the writes, and the next read sees the file as it is.
        FlushWrites();
        DropBuffer();
    }
    RawSeek(static_cast<uint64_t>(target));
    return static_cast<uint64_t>(target);
}

uint64_t CBaseFile::GetLength() const
{
    if (m_bInMemory) {
        return m_Mem.size();
    }
    return m_nFd >= 0 ? m_nLength : 0;
}

uint64_t CBaseFile::GetPosition() const
{
    if (m_bInMemory) {
        return m_nMemPos;
    }
    return m_nFd >= 0 ? m_nPos : 0;
}

std::string CBaseFile::GetFileName() const
{
    const size_t slash = m_strPath.find_last_of('/');
    return slash == std::string::npos ? m_strPath : m_strPath.substr(slash + 1);
}

void CBaseFile::Remove()
{
    const std::string path = m_strPath;
    const bool onDisk = !m_bInMemory;
    Close();
    if (onDisk && !path.empty() && std::remove(path.c_str()) != 0) {
        ThrowSys(errno);
    }
}

void CBaseFile::Truncate()
{
    RequireOpen();
    if (m_bInMemory) {
        m_Mem.clear();
        m_nMemPos = 0;
        return;
    }
    FlushWrites();
    DropBuffer();
    if (ftruncate(m_nFd, 0) != 0) {
        ThrowSys(errno);
    }
    m_nLength = 0;
    RawSeek(0);
}

void CBaseFile::CopyFrom(CBaseBuffer& source, uint64_t n)
{
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(n, kCopyChunk)));
    uint64_t counted = 0;
    while (counted < n) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(n - counted, kCopyChunk));
        const size_t got = source.ReadBytes(chunk.data(), want);
        if (got == 0) {
            ThrowEndOfFile();
        }
        WriteBytes(chunk.data(), got);
        counted += got;
    }
}

bool CBaseFile::ReadLine(std::string& text)
{
    text.clear();
    char chunk[kLineChunk];
    for (;;) {
        const uint64_t start = GetPosition();
        const size_t count = RawRead(chunk, kLineChunk);
        const void* lf = std::memchr(chunk, '\n', count);
        if (lf == nullptr) {
            text.append(chunk, count);
            if (count < kLineChunk) {
                return false;
            }
            continue;
        }
        const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - chunk);
        text.append(chunk, len);
        const uint64_t next = start + len + 1;
        if (next >= GetLength()) {
            RawSeek(next);
            return false;
        }
        RawSeek(next);
        return true;
    }
}

int CBaseFile::FindLine(std::string& text, const std::string& wanted)
{
    for (;;) {
        const bool more = ReadLine(text);
        const size_t at = text.find(wanted);
        if (at != std::string::npos) {
            return static_cast<int>(at);
        }
        if (!more) {
            return -1;
        }
    }
}

size_t CBaseFile::GetRemaining() const
{
    const uint64_t length = GetLength();
    const uint64_t pos = GetPosition();
    return pos < length ? static_cast<size_t>(length - pos) : 0;
}

bool CBaseFile::IsEnd() const
{
    return GetPosition() == GetLength();
}

bool CBaseFile::WriteByte(uint8_t value)
{
    RawWrite(&value, 1);
    return true;
}

bool CBaseFile::WriteWord(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    RawWrite(bytes, 2);
    return true;
}

bool CBaseFile::WriteDWord(uint32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    RawWrite(bytes, 4);
    return true;
}

bool CBaseFile::WriteString(const std::string& text)
{
    RawWrite(text.c_str(), std::strlen(text.c_str()) + 1);
    return true;
}

bool CBaseFile::WriteBytes(const void* bytes, size_t n)
{
    RawWrite(bytes, n);
    return true;
}

bool CBaseFile::ReadByte(uint8_t& value)
{
    ReadExact(&value, 1);
    return true;
}

bool CBaseFile::ReadWord(uint16_t& value)
{
    uint8_t bytes[2];
    ReadExact(bytes, 2);
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool CBaseFile::ReadDWord(uint32_t& value)
{
    uint8_t bytes[4];
    ReadExact(bytes, 4);
    value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return true;
}

bool CBaseFile::ReadFixedString(std::string& text, size_t n)
{
    if (n >= GetRemaining()) {
        RequireOpen();
        ThrowEndOfFile();
    }
    std::string raw(n + 1, '\0');
    ReadExact(raw.data(), n + 1);
    text.assign(raw.c_str());
    return true;
}

bool CBaseFile::ReadString(std::string& text)
{
    RequireOpen();
    const uint64_t start = GetPosition();
    std::string out;
    char chunk[256];
    for (;;) {
        const size_t count = RawRead(chunk, sizeof chunk);
        const void* nul = std::memchr(chunk, 0, count);
        if (nul != nullptr) {
            const size_t len = static_cast<size_t>(static_cast<const char*>(nul) - chunk);
            out.append(chunk, len);
            RawSeek(start + out.size() + 1);
            text = std::move(out);
            return true;
        }
        out.append(chunk, count);
        if (count < sizeof chunk) {
            RawSeek(start);
            ThrowEndOfFile();
        }
    }
}

size_t CBaseFile::ReadBytes(void* bytes, size_t n)
{
    ReadExact(bytes, n);
    return n;
}

size_t CBaseFile::SkipEightBytes()
{
    return Skip(8);
}

size_t CBaseFile::Skip(size_t n)
{
    RequireOpen();
    if (!IsStoring() && n > GetRemaining()) {
        ThrowEndOfFile();
    }
    // A skip is a read past the bytes: what was read ahead stays.
    const uint64_t target = GetPosition() + n;
    RawSeek(target);
    return static_cast<size_t>(target);
}
