/*
 * Reads a firmware image from disk, checks it and picks one among the files of the program folder.
 * The file is opened afresh for each read, so an object holds just a path and no open handle. The
 * checksum and version readers go through ReadBytes at fixed offsets, while ReadImage takes the
 * length first and then the whole content. FindImage lists the files that match a pattern and
 * compares their version bytes.
 */
#include "core/DevBinaire.h"

#include <fstream>
#include <vector>

#include "core/DevChemins.h"
#include "core/DevTextes.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

void SignalerErreurLecture(const std::string& path)
{
    platform::CurrentNotifier().Show(FormatLang(TXT_ERREUR_LECTURE_BINAIRE, path),
                                     platform::MB_ICONERROR, 0);
}

} // namespace

std::string CDevBinaire::GetFileName() const
{
    size_t slash = m_Path.find_last_of('/');
    return slash == std::string::npos ? m_Path : m_Path.substr(slash + 1);
}

// All or nothing for the caller: a short read returns false, though out may already be partly
// written. A file that does not open fails silently, whereas a short read also shows a message.
bool CDevBinaire::ReadBytes(size_t offset, uint8_t* out, size_t count) const
{
    std::ifstream file(m_Path, std::ios::binary);
    if (!file) {
        return false;
    }
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    if (file.gcount() != static_cast<std::streamsize>(count)) {
        SignalerErreurLecture(m_Path);
        return false;
    }
    return true;
}

bool CDevBinaire::ReadVersionAB(uint8_t* a, uint8_t* b) const
{
    uint8_t bytes[2];
    if (!ReadBytes(11, bytes, 2)) {
        return false;
    }
    if (a) *a = bytes[0];
    if (b) *b = bytes[1];
    return true;
}

bool CDevBinaire::ReadVersionCDE(uint8_t* c, uint8_t* d, uint8_t* e) const
{
    uint8_t bytes[3];
    if (!ReadBytes(13, bytes, 3)) {
        return false;
    }
    if (c) *c = bytes[0];
    if (d) *d = bytes[1];
    if (e) *e = bytes[2];
    return true;
}

bool CDevBinaire::GetLength(size_t* length) const
{
    // Opening at the end makes the initial position equal to the file length.
    std::ifstream file(m_Path, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    if (length) {
        *length = static_cast<size_t>(file.tellg());
    }
    return true;
}

bool CDevBinaire::ReadChecksum(uint16_t* value) const
{
    uint8_t bytes[2];
    if (!ReadBytes(0, bytes, 2)) {
        return false;
    }
    // The high byte comes first: bytes 0x12 0x34 give 0x1234.
    if (value) {
        *value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    return true;
}

// Returns the number of bytes read, or 0 for a null buffer, an unreadable file or an image larger
// than the buffer. An image is not truncated to fit.
size_t CDevBinaire::ReadImage(uint8_t* buffer, size_t size) const
{
    size_t length = 0;
    if (!buffer || !GetLength(&length) || length > size) {
        return 0;
    }
    return ReadBytes(0, buffer, length) ? length : 0;
}

bool CDevBinaire::Verify(const uint8_t* buffer, size_t length) const
{
    std::vector<uint8_t> lu;
    // With no buffer the image is read from the file and the length passed in is ignored. A failed
    // read gives length 0, which the test below refuses.
    if (!buffer) {
        lu.resize(DEV_TAILLE_MAX_BINAIRE);
        length = ReadImage(lu.data(), lu.size());
        buffer = lu.data();
    }
    if (length < 2) {
        return false;
    }
    // Every byte of the image counts, however long it is.
    uint16_t somme = 0;
    // The sum starts after the two checksum bytes, which cannot cover themselves.
    for (size_t i = 2; i < length; ++i) {
        somme = static_cast<uint16_t>(somme + buffer[i]);
    }
    const uint16_t attendu = static_cast<uint16_t>(buffer[0] << 8 | buffer[1]);
    // The stored value is the one's complement of the 16-bit sum. For content 0x01 0x02 the sum is
    // 0x0003 and the header must hold 0xFFFC.
    return static_cast<uint16_t>(~somme) == attendu;
}

std::unique_ptr<CDevBinaireCible> FindImage(const std::string& nom, uint8_t premier, uint32_t /*inutilise*/,
                                            uint8_t second, uint16_t troisieme)
{
    const std::string dossier = DevJoinPath(DevProgramFolder(), DEV_DOSSIER_BINAIRES) + "/";
    const std::string motif =
        platform::Format("%s_%u_??_%u_%u_%s.bq2", nom.c_str(), premier, second, troisieme, "012345----");
    std::vector<std::string> fichiers = DevFindFiles(dossier, motif);
    if (fichiers.empty()) {
        platform::CurrentNotifier().Show(
            FormatLang(TXT_FIRMWARE_INTROUVABLE, dossier + motif),
            platform::MB_ICONERROR, 0);
        return nullptr;
    }
    std::unique_ptr<CDevBinaireCible> retenu;
    uint8_t meilleur = 0;
    const std::string reel = DevResolvePath(dossier);
    for (const std::string& fichier : fichiers) {
        auto candidat = std::make_unique<CDevBinaireCible>(DevJoinPath(reel, fichier));
        uint8_t a = 0;
        uint8_t b = 0;
        // A candidate whose version cannot be read is passed over, so the result can be null even
        // when files matched.
        if (!candidat->ReadVersionAB(&a, &b)) {
            continue;
        }
        // The highest second version byte wins and a tie goes to the later file: with 3, 5 and 5
        // in list order, the third is kept.
        if (!retenu || b >= meilleur) {
            retenu = std::move(candidat);
            meilleur = b;
        }
    }
    return retenu;
}
