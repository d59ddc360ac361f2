#include "graphics/GfxRegister.h"

#include "core/BaseLoad.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxSelection.h"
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
    // The views' own graphics: pins, links and their nets, the selection
    // frames and the managers a view record holds.
    Register<CGfxConnexion>(OBJ_GFX_CONNEXION);
    Register<CGfxLien>(OBJ_GFX_LIEN);
    Register<CGfxGestLien>(OBJ_GEST_LIEN);
    Register<CGfxSelection>(OBJ_GFX_SELECTION);
    Register<CGfxGestSelection>(OBJ_GFX_GEST_SELECTION);
    Register<CGfxGestObjet>(OBJ_GFX_GEST_OBJET);
    Register<CGfxGestVue>(OBJ_GFX_GEST_VUE);
}
