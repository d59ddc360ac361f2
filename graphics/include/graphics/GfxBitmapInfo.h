#pragma once
// The process-wide cache of file pictures: one record per distinct picture,
// shared by every picture object that shows it, and the project file's
// table that carries the pictures' bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GfxBitmapFns.h"

class CBaseBuffer;
class CGfxBitmap;

// Text id of the message shown when a picture file cannot be read or written.
enum : uint32_t { IDS_GFX_ERR_ACCES_FICHIER = 37095 };

class CGfxBitmapInfo {
public:
    // A record for a picture first loaded from name; takes the next id.
    explicit CGfxBitmapInfo(std::string name);
    // Deletes the working file when it is a temporary copy.
    ~CGfxBitmapInfo();
    CGfxBitmapInfo(const CGfxBitmapInfo&) = delete;
    CGfxBitmapInfo& operator=(const CGfxBitmapInfo&) = delete;

    const std::string& GetName() const { return m_strName; }
    uint32_t GetId() const { return m_nId; }
    const std::string& GetFichier() const { return m_strFichier; }
    // The picture, loaded from the working file on first use; null when it
    // cannot be read (after the access message, shown once: painting asks
    // again and again).
    const QImage* GetBitmap();
    bool IsLoaded() const { return m_Bitmap != nullptr; }
    void Unload() { m_Bitmap.reset(); }
    const std::vector<CGfxBitmap*>& GetUsers() const { return m_Users; }

    // Loads the working file; false after the access message.
    bool Load();

private:
    friend class CGfxBitmapCache;

    std::string m_strName;    // the file the picture was first loaded from
    uint32_t m_nId = 0;
    std::string m_strFichier; // the file it is loaded from
    GfxImage m_Bitmap;
    std::vector<CGfxBitmap*> m_Users;
    bool m_bDeleteFichier = false;
    bool m_bEchec = false; // the last load failed: not retried on drawing
};

// The records of the process, in creation order.
class CGfxBitmapCache {
public:
    // The record of a picture with this name and these pixels, made and
    // appended when there is none; when the file cannot be read, a loaded
    // record of that name (one a project file brought). Never null.
    static CGfxBitmapInfo* FindOrLoad(const std::string& name);
    // The record bearing an id, or null.
    static CGfxBitmapInfo* FindById(uint32_t id);
    static void AddUser(CGfxBitmapInfo* info, CGfxBitmap* user);
    // Removes a user; the record goes with its last user, unless a project
    // file brought it (its bytes are nowhere else).
    static void RemoveUser(CGfxBitmapInfo* info, CGfxBitmap* user);
    // Records with at least one user.
    static uint32_t CountUsedPictures();
    static size_t GetCount();
    // Empties the cache (at exit).
    static void Clear();

    // The project file's picture table: kind OBJ_TABLE_BITMAPS, the number
    // of records in use, then for each its name, id, byte count and bytes.
    // Reading restores each picture into a temporary file. A wrong kind
    // throws CBaseFileException; a truncated table throws CBaseException.
    static void SerializeTable(CBaseBuffer& ar);
};
