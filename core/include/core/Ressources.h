#pragma once
// Language resources: texts, bitmaps and icons are looked up first in the
// language file "Lang_<n>.ini" of the program folder (sections "CHAINES",
// "IMAGES", "ICONES", keyed by the decimal id), then in the program's own
// resources. Every fallback is silent. Texts are Windows-1252 bytes. The
// file is read once, at the first look-up after a language is set, and kept;
// texts are asked for from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class ProfileFile;
}

// The default given to every language-file read: a result equal to it means
// that the key is absent.
extern const std::string g_IniAbsent;

class CBaseRessources {
public:
    CBaseRessources();
    virtual ~CBaseRessources();
    CBaseRessources(const CBaseRessources&) = delete;
    CBaseRessources& operator=(const CBaseRessources&) = delete;

    // Takes the language file of language n: the program folder followed by
    // "Lang_<n>.ini". The file need not exist; a missing one has no keys.
    // The file kept so far is dropped: it is read again when next needed.
    void SetLangue(int n);
    // The language file, empty until a language is set.
    std::string GetPath() const;
    // The folder picture names are relative to, ending with '/'.
    std::string GetDirectory() const;

    // The text of id: the language file first, else the built-in table,
    // else empty.
    std::string LoadString(uint32_t id) const;
    // The built-in text of id, whole; empty when the table has none.
    static std::string LoadStringRes(uint32_t id);
    // Key id of section "CHAINES" of the file at path, whole, with its
    // escapes applied ("\n"/"\N" a line feed, "\t"/"\T" a tab, a backslash
    // before any other character a lone backslash, a final backslash kept);
    // nothing when the key is absent or holds the absent marker. The file is
    // read for this call only.
    static std::optional<std::string> LoadIniString(uint32_t id, const std::string& path);

    // The picture file that section "IMAGES" (bitmaps) or "ICONES" (icons)
    // of the language file names for id, relative to the language folder,
    // when it exists; an empty text means "use the built-in picture of id".
    // A value of 259 characters or more is ignored.
    std::string LoadBitmap(uint32_t id) const;
    std::string LoadIcon(uint32_t id) const;

private:
    std::string LoadPictureFile(const char* section, uint32_t id) const;
    // The language file, read now when it has not been since the language
    // was set.
    std::shared_ptr<const platform::ProfileFile> Fichier() const;

    mutable std::mutex m_mutex;
    std::string m_path;
    std::string m_directory;
    mutable std::shared_ptr<const platform::ProfileFile> m_fichier;
};

// The program's one instance.
extern CBaseRessources g_Ressources;
