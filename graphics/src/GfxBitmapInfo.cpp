#include "graphics/GfxBitmapInfo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>

#include <unistd.h>

#include "core/BaseBuffer.h"
#include "core/LangString.h"
#include "graphics/GfxBitmap.h"

namespace {

uint32_t g_NextBitmapId = 0;

std::list<std::unique_ptr<CGfxBitmapInfo>>& Records()
{
    static std::list<std::unique_ptr<CGfxBitmapInfo>> records;
    return records;
}

void ShowAccessError(const std::string& file)
{
    MessageBoxLangFormat(IDS_GFX_ERR_ACCES_FICHIER, file, platform::MB_OK | platform::MB_ICONERROR);
}

// A new empty file "cbmp..." in the temporary folder; empty on failure.
std::string MakeTempFile()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) {
        dir = "/tmp";
    }
    std::string pattern = (dir / "cbmpXXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return {};
    }
    close(fd);
    return pattern;
}

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

CGfxBitmapInfo::CGfxBitmapInfo(std::string name)
    : m_strName(std::move(name)), m_nId(++g_NextBitmapId), m_strFichier(m_strName)
{
}

CGfxBitmapInfo::~CGfxBitmapInfo()
{
    if (m_bDeleteFichier && m_strFichier != m_strName) {
        std::error_code ec;
        std::filesystem::remove(m_strFichier, ec);
    }
}

bool CGfxBitmapInfo::Load()
{
    m_Bitmap = LoadBitmapFile(m_strFichier);
    m_bEchec = !m_Bitmap;
    if (m_bEchec) {
        ShowAccessError(m_strName);
        return false;
    }
    return true;
}

const QImage* CGfxBitmapInfo::GetBitmap()
{
    if (!m_Bitmap && !m_bEchec && !m_strFichier.empty()) {
        Load();
    }
    return m_Bitmap.get();
}

CGfxBitmapInfo* CGfxBitmapCache::FindOrLoad(const std::string& name)
{
    // The file as it is now, to tell a changed file from the cached copy.
    const GfxImage actuel = LoadBitmapFile(name);
    if (!actuel) {
        // A file that is gone (a project opened on another computer) is
        // still known by its name when a project file brought its bytes,
        // or when it was loaded before.
        for (auto& record : Records()) {
            if (record->m_strName == name && record->IsLoaded()) {
                return record.get();
            }
        }
        ShowAccessError(name);
    }
    for (auto& record : Records()) {
        if (record->m_strName != name) {
            continue;
        }
        const bool charge = record->IsLoaded();
        const int same = CompareBitmaps(record->GetBitmap(), actuel.get());
        if (!charge && same != 1) {
            record->Unload(); // loaded for the comparison only
        }
        if (same == 1) {
            return record.get();
        }
    }
    auto record = std::make_unique<CGfxBitmapInfo>(name);
    record->m_Bitmap = actuel;
    record->m_bEchec = !actuel;
    Records().push_back(std::move(record));
    return Records().back().get();
}

CGfxBitmapInfo* CGfxBitmapCache::FindById(uint32_t id)
{
    if (id == 0) {
        return nullptr;
    }
    for (auto& record : Records()) {
        if (record->m_nId == id) {
            return record.get();
        }
    }
    return nullptr;
}

void CGfxBitmapCache::AddUser(CGfxBitmapInfo* info, CGfxBitmap* user)
{
    if (info != nullptr && std::find(info->m_Users.begin(), info->m_Users.end(), user) == info->m_Users.end()) {
        info->m_Users.push_back(user);
    }
}

void CGfxBitmapCache::RemoveUser(CGfxBitmapInfo* info, CGfxBitmap* user)
{
    if (info == nullptr) {
        return;
    }
    auto& users = info->m_Users;
    users.erase(std::remove(users.begin(), users.end(), user), users.end());
    // A picture a project file brought has its bytes nowhere else: it stays
    // for an undo that brings its user back, even when its file is gone.
    if (!users.empty() || info->m_bDeleteFichier) {
        return;
    }
    Records().remove_if([info](const std::unique_ptr<CGfxBitmapInfo>& r) { return r.get() == info; });
}

uint32_t CGfxBitmapCache::CountUsedPictures()
{
    return static_cast<uint32_t>(std::count_if(Records().begin(), Records().end(),
        [](const std::unique_ptr<CGfxBitmapInfo>& r) { return !r->m_Users.empty(); }));
}

size_t CGfxBitmapCache::GetCount()
{
    return Records().size();
}

void CGfxBitmapCache::Clear()
{
    Records().clear();
}

void CGfxBitmapCache::SerializeTable(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(OBJ_TABLE_BITMAPS);
        ar.WriteDWord(CountUsedPictures());
        for (auto& record : Records()) {
            if (record->m_Users.empty()) {
                continue;
            }
            ar.WriteString(record->m_strName);
            ar.WriteDWord(record->m_nId);
            // A picture whose file is gone is written with no bytes, so that
            // the records after it stay readable. One that a project file
            // brought without bytes has no file to read: it goes as it came.
            std::vector<char> bytes;
            if (!record->m_strFichier.empty() &&
                (!ReadWholeFile(record->m_strFichier, bytes) || bytes.size() > UINT32_MAX)) {
                ShowAccessError(record->m_strFichier);
                bytes.clear();
            }
            ar.WriteDWord(static_cast<uint32_t>(bytes.size()));
            ar.WriteBytes(bytes.data(), bytes.size());
        }
        return;
    }

    uint32_t kind = 0;
    ar.ReadDWord(kind);
    if (kind != OBJ_TABLE_BITMAPS) {
        throw CBaseFileException(CBaseFileException::kGeneric, 0, "");
    }
    uint32_t count = 0;
    ar.ReadDWord(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        ar.ReadString(name);
        uint32_t id = 0;
        if (ar.GetVersion(3) > 9) {
            ar.ReadDWord(id);
        }
        uint32_t length = 0;
        ar.ReadDWord(length);
        if (length > ar.GetRemaining()) {
            CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "table des images");
        }
        std::vector<char> bytes(length);
        ar.ReadBytes(bytes.data(), length);

        auto record = std::make_unique<CGfxBitmapInfo>(name);
        if (id != 0) {
            record->m_nId = id;
            // Pictures made later must not take an id read from the file.
            g_NextBitmapId = std::max(g_NextBitmapId, id);
        }
        record->m_strFichier.clear();
        if (length > 0) {
            const std::string temp = MakeTempFile();
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (temp.empty() || !out.write(bytes.data(), static_cast<std::streamsize>(length)) || !out.flush()) {
                ShowAccessError(temp.empty() ? name : temp);
                if (!temp.empty()) {
                    std::error_code ec;
                    std::filesystem::remove(temp, ec);
                }
            } else {
                out.close();
                record->m_strFichier = temp;
                record->m_bDeleteFichier = true;
                record->Load();
            }
        }
        Records().push_back(std::move(record));
    }
}
