#include "graphics/GfxRegister.h"

#include "core/BaseLoad.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"

namespace {

template <class T>
void Register(uint32_t kind)
{
    SBaseKindLoader loader;
    loader.create = [](CBaseBuffer&, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        return std::make_unique<T>();
    };
    RegisterKindLoader(kind, std::move(loader));
}

} // namespace

void RegisterGfxKindLoaders()
{
    Register<CGfxForme>(OBJ_GFX_FORME);
    Register<CGfxCarre>(OBJ_GFX_CARRE);
    Register<CGfxEllipse>(OBJ_GFX_ELLIPSE);
    Register<CGfxLigne>(OBJ_GFX_LIGNE);
    Register<CGfxBitmap>(OBJ_GFX_BITMAP);
    Register<CGfxBitmapRes>(OBJ_GFX_BITMAP_RES);
    Register<CGfxNote>(OBJ_GFX_NOTE);
    Register<CGfxTexte>(OBJ_GFX_TEXTE);
    Register<CGfxNumBlock>(OBJ_GFX_NUM_BLOCK);
    Register<CGfxObjFound>(OBJ_GFX_OBJ_FOUND);
    Register<CGfxComment>(OBJ_GFX_COMMENT);
    Register<CGfxFonction>(OBJ_GFX_FONCTION);
    Register<CGfxPlotES>(OBJ_GFX_PLOT_ES);
}
