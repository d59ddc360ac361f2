#pragma once
// The icon of one function type in the function palette: the block's
// picture in a black frame, from which the user drags a new block of the
// type onto a sheet.
#include "graphics/GfxObjet.h"

#include "graphics/GfxBitmapFns.h"

#include <string>

class CFctBase;

class CGfxIcone : public CGfxObjet {
public:
    // The side of the picture drawn for a type that has none of its own.
    enum : int { kTailleDefaut = 36 };

    CGfxIcone();
    ~CGfxIcone() override;

    // Shows the block (not owned): its palette picture, sized to it.
    void SetFonction(CFctBase* bloc);
    CFctBase* GetFonction() const { return m_pBloc; }
    // The picture shown: the type's own, or one drawn from its name when
    // the program has none (never empty).
    const QImage& GetImage() const { return m_image; }
    // The picture stretched over the icon with white transparent, framed
    // in black.
    void Draw(CDC& dc) override;
    // The block's label (its function's title).
    const char* GetLibelle() override;

    // The palette picture of a block: its block bitmap when the program has
    // one, else a framed picture with the type's name.
    static QImage ImageBloc(CFctBase* bloc);

private:
    CFctBase* m_pBloc = nullptr;
    QImage m_image;
    std::string m_strLibelle;
};
