#pragma once
// The bytes of a saved project file, and copies of them damaged as a cut or a
// stray write damages a file: a stored text's end byte found, then taken out
// or written over.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class CFichierAbime {
public:
    explicit CFichierAbime(const std::filesystem::path& chemin)
    {
        std::ifstream in(chemin, std::ios::binary);
        m_Octets.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Where the end byte of the first stored text equal to `texte` stands.
    size_t Fin(const std::string& texte) const
    {
        const size_t at = m_Octets.find(texte + '\0');
        EXPECT_NE(at, std::string::npos) << texte;
        return at + texte.size();
    }
    // The file without n bytes from `at`.
    std::string Sans(size_t at, size_t n = 1) const { return std::string(m_Octets).erase(at, n); }
    // The file with the byte at `at` written over.
    std::string Avec(size_t at, char c) const
    {
        std::string copie = m_Octets;
        copie[at] = c;
        return copie;
    }

private:
    std::string m_Octets;
};
