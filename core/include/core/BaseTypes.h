#pragma once
// Small value types shared by the archives and the object containers.
#include <cstdint>

// A rectangle as the archives store it: four signed 32-bit values.
struct SBaseRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const SBaseRect&, const SBaseRect&) = default;
};

// A point as the archives store it: two signed 32-bit values.
struct SBasePoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const SBasePoint&, const SBasePoint&) = default;
};
