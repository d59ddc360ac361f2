#include "blocks/FbdSfcFixe.h"

#include <cstring>
#include <iterator>

void FbdAncrePin(const SFbdAncre* ancres, int nb, const char* nom, int& x, int& y)
{
    x = -1;
    y = -1;
    if (nom == nullptr) {
        return;
    }
    for (int i = 0; i < nb; ++i) {
        // strncmp stops at the name's end, so a short name matches nothing.
        if (std::strncmp(nom, ancres[i].prefixe, 3) == 0) {
            x = ancres[i].x;
            y = ancres[i].y;
            return;
        }
    }
}

namespace {

// The transition on the left, two token inputs above; the step's output on
// the right and its token below. "INV" has no place.
constexpr SFbdAncre kEtapeInitiale[] = {
    {"I1L", 0, 24}, {"I1U", 12, 0}, {"I2U", 24, 0}, {"O1R", 0, 12}, {"O1D", 24, 0},
};
constexpr SFbdAncre kConvergenceOu[] = {
    {"I1U", 12, 0}, {"I2U", 24, 0}, {"I3U", 48, 0}, {"I4U", 60, 0}, {"O1D", 36, 0},
};
constexpr SFbdAncre kDivergenceEt[] = {
    {"I1U", 24, 0}, {"I2U", 36, 0}, {"O1D", 24, 0}, {"O2D", 60, 0},
};

} // namespace

void CFctFbdSfcInitStep::GetPositionPin(const char* nom, int& x, int& y)
{
    FbdAncrePin(kEtapeInitiale, static_cast<int>(std::size(kEtapeInitiale)), nom, x, y);
}

void CFctFbdSfcConvOr2::GetPositionPin(const char* nom, int& x, int& y)
{
    FbdAncrePin(kConvergenceOu, static_cast<int>(std::size(kConvergenceOu)), nom, x, y);
}

void CFctFbdSfcDivAnd2::GetPositionPin(const char* nom, int& x, int& y)
{
    FbdAncrePin(kDivergenceEt, static_cast<int>(std::size(kDivergenceEt)), nom, x, y);
}
