#pragma once
// Helpers for the fixed byte layouts that cross files, the wire, the module's
// memory and the library boundaries: packed, little-endian, sizes asserted.
#include <cstddef>

#define QUARN_ASSERT_SIZE(type, bytes) \
    static_assert(sizeof(type) == (bytes), #type " must be " #bytes " bytes")
#define QUARN_ASSERT_OFFSET(type, member, offset) \
    static_assert(offsetof(type, member) == (offset), #type "::" #member " must be at " #offset)

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored records are little-endian");
