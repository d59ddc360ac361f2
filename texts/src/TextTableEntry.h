#pragma once
// The layout of the generated text table: entries sorted by id.
#include <cstddef>
#include <cstdint>

namespace texts::detail {

struct TextTableEntry {
    uint32_t id;
    const char* text;
    size_t length;
};

extern const TextTableEntry kBuiltinTexts[];
extern const size_t kBuiltinTextCount;

} // namespace texts::detail
