// Step blocks of sequential function charts: fixed symbol, fixed pin points.
#include "blocks/FctFbdSfc.h"

#include <cstring>
#include <span>
#include <string>


namespace {

// In these tables the key's last letter names the side of the symbol and the offset runs along
// that side: L and R entries have x at 0, U and D entries have y at 0.
constexpr SFctPositionPin kPositionsResetInit[] = {
    {"I1L", 0, 12}, {"I2L", 0, 24}, {"I1U", 12, 0}, {"I2U", 24, 0}, {"O1R", 0, 12}, {"O1D", 24, 0},
};
constexpr SFctPositionPin kPositionsEtape[] = {
    {"I1L", 0, 24}, {"I1U", 12, 0}, {"I2U", 24, 0}, {"O1R", 0, 12}, {"O1D", 24, 0},
};
constexpr SFctPositionPin kPositionsDivOr[] = {
    {"I1L", 0, 24}, {"I2L", 0, 36}, {"I1U", 24, 0}, {"I2U", 36, 0},
    {"O1R", 0, 12}, {"O1D", 24, 0}, {"O2D", 60, 0},
};
constexpr SFctPositionPin kPositionsConvAnd[] = {
    {"I1L", 0, 36}, {"I1U", 12, 0}, {"I2U", 24, 0}, {"I3U", 48, 0}, {"I4U", 60, 0},
    {"O1R", 0, 12}, {"O2R", 0, 24}, {"O1D", 48, 0},
};

// The initial step, the OR convergence of four branches and the AND
// divergence into two: the transition on the left, token inputs above, the
// step's output on the right and its tokens below.
constexpr SFctPositionPin kPositionsInitiale[] = {
    {"I1L", 0, 24}, {"I1U", 12, 0}, {"I2U", 24, 0}, {"O1R", 0, 12}, {"O1D", 24, 0},
};
constexpr SFctPositionPin kPositionsConvOr[] = {
    {"I1U", 12, 0}, {"I2U", 24, 0}, {"I3U", 48, 0}, {"I4U", 60, 0}, {"O1D", 36, 0},
};
constexpr SFctPositionPin kPositionsDivAnd[] = {
    {"I1U", 24, 0}, {"I2U", 36, 0}, {"O1D", 24, 0}, {"O2D", 60, 0},
};

// The arrays have static storage, so the returned span stays valid. A type without a table gets an
// empty span, and the pin search then finds nothing.
std::span<const SFctPositionPin> Positions(uint16_t type)
{
    switch (type) {
    case 42: return kPositionsResetInit;
    case 43: return kPositionsInitiale;
    case 46: return kPositionsConvOr;
    case 47: return kPositionsDivAnd;
    case 44: return kPositionsEtape;
    case 45: return kPositionsDivOr;
    case 48: return kPositionsConvAnd;
    default: return {};
    }
}

} // namespace

template <uint16_t N>
CFctFbdSfcEtape<N>::CFctFbdSfcEtape(uint32_t bitmapBloc, uint32_t bitmapSymbole)
{
    // The base depends on N, so its members must be named through it or through this; an
    // unqualified call would not be looked up there.
    CFctStandardFBD<N>::SetBitmaps(bitmapBloc, {bitmapSymbole}, {bitmapSymbole});
}

template <uint16_t N>
void CFctFbdSfcEtape<N>::EditParam(int ligne)
{
    this->EditParamSansPage(ligne);
}

template <uint16_t N>
void CFctFbdSfcEtape<N>::GetPositionPin(const char* nom, int& x, int& y)
{
    x = -1;
    y = -1;
    if (nom == nullptr) {
        return;
    }
    // The key is compared exactly: a shorter name never matches.
    const std::string cle(nom, strnlen(nom, 3));
    // The name was cut to three characters, so a longer one matches on its start. For type 44,
    // "O1D" gives (24, 0), while "I2L" is not in the table and leaves (-1, -1), the same answer as
    // a null name.
    for (const SFctPositionPin& p : Positions(N)) {
        if (cle == p.cle) {
            x = p.x;
            y = p.y;
            return;
        }
    }
}

// The members are defined in this source file, so the types in use must be instantiated here;
// another value of N would compile against the header and then fail to link.
template class CFctFbdSfcEtape<42>;
template class CFctFbdSfcEtape<43>;
template class CFctFbdSfcEtape<46>;
template class CFctFbdSfcEtape<47>;
template class CFctFbdSfcEtape<44>;
template class CFctFbdSfcEtape<45>;
template class CFctFbdSfcEtape<48>;

// The first number is the bitmap of the block, the second the one of its symbol, passed twice to
// SetBitmaps by the base.
CFctFbdSfcResetInitStep::CFctFbdSfcResetInitStep() : CFctFbdSfcEtape<42>(247, 257) {}
CFctFbdSfcStep::CFctFbdSfcStep() : CFctFbdSfcEtape<44>(249, 258) {}
CFctFbdSfcStepDivOr::CFctFbdSfcStepDivOr() : CFctFbdSfcEtape<45>(250, 259) {}
CFctFbdSfcStepConvAnd::CFctFbdSfcStepConvAnd() : CFctFbdSfcEtape<48>(253, 262) {}

void RegisterFctFbdSfc()
{
    RegisterFbdClasse<CFctFbdSfcResetInitStep>();
    RegisterFbdClasse<CFctFbdSfcStep>();
    RegisterFbdClasse<CFctFbdSfcStepDivOr>();
    RegisterFbdClasse<CFctFbdSfcStepConvAnd>();
}
