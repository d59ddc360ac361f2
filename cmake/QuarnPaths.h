#pragma once
// Where this build's sources, build tree and program folder are, for test,
// benchmark and fuzz programs. The paths are compiled into one small file per
// program rather than into every object, so that the compiler cache serves
// the objects of any checkout of the same sources.
#include <string>

namespace quarn_paths {
const char* SourceDir();
const char* BuildDir();
const char* BinDir();
}  // namespace quarn_paths

#define QUARN_SOURCE_DIR (::quarn_paths::SourceDir())
#define QUARN_BIN_DIR (::quarn_paths::BinDir())
// A file of the build tree, as a C string that lives to the end of the full
// expression: QUARN_BUILD_FILE(tests/sample.so).
#define QUARN_BUILD_FILE(relative) ((std::string(::quarn_paths::BuildDir()) + "/" #relative).c_str())
#define QUARN_FAKELIBS_PATH (std::string(::quarn_paths::BuildDir()) + "/fakelibs")
