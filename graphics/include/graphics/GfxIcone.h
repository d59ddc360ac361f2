#pragma once
// The icon of one function in the function palette: for an FBD type the
// block's picture in a black frame, from which the user drags a new block of
// the type onto a sheet; for a ladder element a row of framed cells (a
// header cell, the element's name, one cell per channel) from which the user
// takes the element or one of its channels.
#include "graphics/GfxObjet.h"

#include "graphics/GfxBitmapFns.h"

#include <string>
#include <vector>

class CFctBase;
class CGfxLdCellule;

// One cell of a ladder icon, its rectangle relative to the icon's top-left.
struct SGfxCelluleIcone {
    CRect rect;
    std::string texte;
    bool utilise = false; // the channel is already placed in the rungs
    uint32_t etat = 0;    // 0 outline, 1 to 3 filled (0xE0BF9F, 0xB2F3FF, 0xCED3D6)
    uint8_t canal = 0;
    uint32_t flagCanal = 0; // 1 for channel cells
};

class CGfxIcone : public CGfxObjet {
public:
    // The side of the picture drawn for a type that has none of its own.
    enum : int { kTailleDefaut = 36 };

    CGfxIcone();
    ~CGfxIcone() override;

    // Shows the block (not owned): its palette picture, sized to it; a
    // ladder element is laid out in cells measured on the context.
    void SetFonction(CFctBase* bloc, CDC* dc = nullptr);
    CFctBase* GetFonction() const { return m_pBloc; }
    // The picture shown: the type's own, or one drawn from its name when
    // the program has none (never empty).
    const QImage& GetImage() const { return m_image; }
    // The picture stretched over the icon with white transparent, framed
    // in black.
    void Draw(CDC& dc) override;
    // The block's label (its function's title).
    const char* GetLibelle() override;
    // The text of the cell under a point: a channel's input text, or the
    // output text of the name; the block's label otherwise.
    const char* GetLibelle(const CPoint& point);

    bool IsLadder() const;
    // The cells of a ladder element, in the context's current font.
    virtual void Layout(CDC& dc);
    void DrawCells(CDC& dc, bool surligne);
    // The index of the cell under a point (0 when none); with a context the
    // first one is taken, the context clipped to it and the cells drawn
    // highlighted.
    uint32_t HitCell(CDC* dc, int x, int y);
    // The ladder cell for the channel (or name) under a point, null when
    // none.
    CGfxLdCellule* CreateElement(int x, int y);
    const std::vector<SGfxCelluleIcone>& GetCellules() const { return m_cellules; }
    // The number shown in the header cell of a ladder icon ("%02d").
    void SetNumero(int numero);

    // The palette picture of a block: its block bitmap when the program has
    // one, else a framed picture with the type's name.
    static QImage ImageBloc(CFctBase* bloc);

protected:
    // Cell widths measured on the context: the sample "X" or "XX" (cw),
    // "XXX" (w), the tallest height (h), and the name width.
    struct SMesures {
        int cw = 0;
        int w = 0;
        int h = 0;
        int nom = 0;
    };
    SMesures Mesurer(CDC& dc) const;
    bool HasSortieBinaire() const;
    std::vector<SGfxCelluleIcone> m_cellules;
    uint32_t m_nCelluleTouchee = 0;

private:
    CFctBase* m_pBloc = nullptr;
    QImage m_image;
    std::string m_strLibelle;
};

// The heading row of a table of ladder elements: "No", the name, the
// channels and "Commentaire", repeated in groups side by side.
class CGfxIconeEnTete : public CGfxIcone {
public:
    explicit CGfxIconeEnTete(uint8_t groupes = 1);
    void Layout(CDC& dc) override;
    uint8_t GetGroupes() const { return m_nGroupes; }

private:
    uint8_t m_nGroupes;
};
