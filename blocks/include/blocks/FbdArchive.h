#pragma once
// The archive block: its only parameter is the retain setting, and its
// box shows the retain line alone.
#include "blocks/FbdBlocs.h"

struct SFctRect;
class IFctDc;

enum : uint32_t {
    IDD_FBD_ARCHIVE = 2040,
};

class CFctFbdArchiveS final : public CFctFbdPage<83, IDD_FBD_ARCHIVE, true> {
public:
    CFctFbdArchiveS();
    // Measured as the root summary with its retain line below it; only the
    // retain line is drawn, along the box's bottom edge.
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
};

void RegisterFbdArchive();
