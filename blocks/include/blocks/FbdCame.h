#pragma once
// The cam block: up to 50 steps of eight outputs, shown as a step table
// above the retain line.
#include <string>

#include "blocks/FbdBlocs.h"

struct SFctRect;
class IFctDc;

enum : uint32_t {
    IDS_FBD_POSITION = 34254, // "Position"
    IDS_FBD_SORTIE_N = 34255, // "S%d"
    IDD_FBD_CAM = 106,
};

inline constexpr int FBD_CAM_NB_PAS = 50;

class CFctFbdCamBloc final : public CFctFbdPage<82, IDD_FBD_CAM, true> {
public:
    CFctFbdCamBloc();
    // A header row, then per step its number and its eight output bits,
    // output 1 first; at most the 50 steps the block holds.
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

void RegisterFbdCame();
