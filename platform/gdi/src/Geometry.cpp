// Integer scaling with the rounding of the drawings.
#include "gdi/Geometry.h"

#include <limits>

// Scales a by b over c through a 64-bit product, rounding halves away from zero; a zero divisor or
// an oversized quotient gives -1.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t num = int64_t(a) * int64_t(b);
    bool negative = (num < 0) != (c < 0);
    uint64_t n = num < 0 ? uint64_t(-num) : uint64_t(num);
    uint64_t d = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    uint64_t q = (n + d / 2) / d;
    if (q > uint64_t(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -int(q) : int(q);
}
