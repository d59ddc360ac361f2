#pragma once
// Module-software images shipped beside the program ("Q2dc27/*.bq2"): choosing
// the image for a module and version, and reading and checking their header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/BaseObjet.h"

// The largest image read into memory.
inline constexpr size_t DEV_TAILLE_MAX_BINAIRE = 131072;
inline constexpr const char* DEV_DOSSIER_BINAIRES = "Q2dc27";

class CDevBinaire : public CBaseObjet {
public:
    explicit CDevBinaire(std::string path) : m_Path(std::move(path)) {}

    const std::string& GetPath() const { return m_Path; }
    // The path after its last separator.
    std::string GetFileName() const;
    bool ReadVersionAB(uint8_t* a, uint8_t* b) const;
    bool ReadVersionCDE(uint8_t* c, uint8_t* d, uint8_t* e) const;
    bool GetLength(size_t* length) const;
    // Bytes 0 and 1 as a big-endian word.
    bool ReadChecksum(uint16_t* value) const;
    // The whole file when it fits the buffer, else nothing; the bytes read.
    size_t ReadImage(uint8_t* buffer, size_t size) const;
    // Checks that bytes 0-1 (big-endian) are the one's complement of the
    // 16-bit sum of every following byte, over the given buffer or, when it
    // is null, over the file.
    bool Verify(const uint8_t* buffer, size_t length) const;

private:
    bool ReadBytes(size_t offset, uint8_t* out, size_t count) const;
    std::string m_Path;
};

class CDevBinaireCible : public CDevBinaire {
public:
    using CDevBinaire::CDevBinaire;
};

// The image of that name and numbers in the image folder with the highest
// version byte B (the later one on a tie); null, after telling the user,
// when no file matches.
std::unique_ptr<CDevBinaireCible> FindImage(const std::string& nom, uint8_t premier, uint32_t inutilise,
                                            uint8_t second, uint16_t troisieme);
