#pragma once
// The block model's drawing surface over a device context: the parameter
// boxes and tables that blocks draw beside themselves go through it.
#include <vector>

#include "blocks/FctDisplayBase.h"
#include "blocks/FctParamBox.h"
#include "gdi/Dc.h"

class CGfxFctDc final : public IFctDc, public IFctDcPolice {
public:
    explicit CGfxFctDc(CDC& dc) : m_dc(dc) {}

    int DrawText(const std::string& texte, SFctRect& rect, uint32_t flags) override;
    // Sizes and pictures come from the program's pictures by resource id.
    bool GetBitmapSize(uint32_t id, int& cx, int& cy) override;
    void DrawBitmap(uint32_t id, int x, int y) override;
    void MoveTo(int x, int y) override { m_dc.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_dc.LineTo(x, y); }
    // The display screens draw in their own font (face, tenths of a point).
    void SelectPolice(const std::string& face, int dixiemesPoint) override;
    void RestorePolice() override;

private:
    CDC& m_dc;
    std::vector<CFont> m_Precedentes;
};
