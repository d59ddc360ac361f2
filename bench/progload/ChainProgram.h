#pragma once
// Set-up shared by the program-loader benchmarks: the libraries opened from
// the program folder, and a program of 400 blocks (a discrete input, a chain
// of NOT blocks, a discrete output).
#include <dlfcn.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "abi/ProgramImage.h"

namespace bench {

constexpr uint32_t kNots = 400;

// A library of the program folder, or null when it cannot be loaded.
inline void* OpenLibrary(const char* name) {
    return dlopen((std::string(QUARN_BIN_DIR) + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

inline std::unique_ptr<SImageProgramme> ChainImage() {
    auto image = std::make_unique<SImageProgramme>();
    std::memset(image.get(), 0, sizeof *image);
    image->entete.nbPeriodesBase = 1;
    uint32_t* w = image->zone2;
    int at = 0;
    auto put = [&](std::initializer_list<uint32_t> words) {
        for (uint32_t x : words)
            w[at++] = x;
    };
    put({35, 1, 0, 0});
    for (uint32_t k = 1; k <= kNots; ++k)
        put({23, 1 + k, k - 1, k});
    put({38, 2 + kNots, kNots, 1, 0});
    image->nbParams = 2;
    image->params[0] = {7, 0, 1};
    image->params[1] = {7, 1, 1};
    return image;
}

} // namespace bench
