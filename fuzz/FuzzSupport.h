#pragma once
// What the fuzz targets share: a notifier that shows nothing, a scratch
// folder of the process's own for readers that take a path, and the
// project's folders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Notifier.h"

namespace fuzz {

// Answers every message box with its default answer and keeps nothing.
class SilentNotifier : public platform::Notifier {
public:
    int Show(const std::string&, unsigned style, unsigned) override { return platform::DefaultAnswer(style); }
};

inline void Silence()
{
    static SilentNotifier notifier;
    platform::SetNotifier(&notifier);
}

inline const std::filesystem::path& Scratch();

// Removes the scratch folder (what it holds included).
inline void RemoveScratch()
{
    std::error_code ignore;
    std::filesystem::remove_all(Scratch(), ignore);
}

// A folder of this process, in memory where the system has a memory
// folder, else under the temporary folder; made once, new and empty. A
// folder named after the process id alone could be one that an earlier
// process of the same id left, with its links into another build's program
// folder (a sanitizer build's libraries loaded by a plain one). Removed when
// the process exits normally.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
            ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string modele = (base / ("quarn_fuzz_" + std::to_string(::getpid()) + "_XXXXXX")).string();
        if (::mkdtemp(modele.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::filesystem::path(modele);
    }();
    static const bool nettoyage = [] { return std::atexit(RemoveScratch) == 0; }();
    (void)nettoyage;
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
        static_cast<std::streamsize>(size));
}

inline std::string SourceFile(const char* relative)
{
    return std::string(QUARN_SOURCE_DIR) + "/" + relative;
}

} // namespace fuzz
