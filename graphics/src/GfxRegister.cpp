#include "graphics/GfxRegister.h"

#include "core/BaseLoad.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxSelection.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxTexte.h"

#include <vector>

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

// The end of every load: the links of the loaded nets that lack one of
// their two pins go (all of them in a paste into the supervision view,
// which shows no links).
void NettoyerLiens(const SBaseLoadContext& ctx)
{
    CBaseGestObjet reseaux(false);
    CollectLoadedByKind(OBJ_GEST_LIEN, &reseaux);
    for (POSITION pos = reseaux.GetHeadPosition(); pos != nullptr;) {
        auto* reseau = dynamic_cast<CGfxGestLien*>(CBaseGestObjet::GetNext(pos));
        if (reseau == nullptr) {
            continue;
        }
        CBaseGestObjet liens(false);
        reseau->GetLiens(ctx.nContextKind == OBJ_VUE_SUPERVISION, &liens);
        std::vector<CBaseObjet*> aSupprimer;
        for (POSITION p = liens.GetHeadPosition(); p != nullptr;) {
            aSupprimer.push_back(CBaseGestObjet::GetNext(p));
        }
        liens.RemoveAll();
        // The net goes with its last link: it is not touched after that.
        for (CBaseObjet* lien : aSupprimer) {
            reseau->RemoveObjet(lien);
            delete lien;
        }
    }
}

} // namespace

void RegisterGfxKindLoaders()
{
    Register<CGfxGestObjet>(OBJ_GFX_GEST_OBJET);
    Register<CGfxGestVue>(OBJ_GFX_GEST_VUE);
    Register<CGfxGestSelection>(OBJ_GFX_GEST_SELECTION);
    Register<CGfxGestLien>(OBJ_GEST_LIEN);
    Register<CGfxSelection>(OBJ_GFX_SELECTION);
    Register<CGfxConnexion>(OBJ_GFX_CONNEXION);
    Register<CGfxLdTexte>(OBJ_GFX_LD_TEXTE);
    // A ladder cell pasted into the supervision view becomes a supervision
    // block of 48 x 48 at the cell's place: the element it shows then joins
    // it under the cell's stored id.
    SBaseKindLoader cellule;
    cellule.create = [](CBaseBuffer&, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        return std::make_unique<CGfxLdCellule>();
    };
    cellule.adjust = [](CBaseObjet* objet, uint32_t storedId, const SBaseLoadContext& ctx) -> CBaseObjet* {
        if (ctx.nContextKind != OBJ_VUE_SUPERVISION) {
            return objet;
        }
        auto* lue = static_cast<CGfxLdCellule*>(objet);
        auto* bloc = CGfxFctSupervision::Create(lue->GetPosition());
        bloc->SetSize(CSize(48, 48));
        delete lue;
        AddLoadedObjet(storedId, bloc);
        NoteLoadCreated(bloc);
        return bloc;
    };
    RegisterKindLoader(OBJ_GFX_LD_CELLULE, std::move(cellule));
    // A graphic link pasted into the supervision view is dropped.
    SBaseKindLoader lien;
    lien.create = [](CBaseBuffer&, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        return std::make_unique<CGfxLien>();
    };
    lien.adjust = [](CBaseObjet* objet, uint32_t storedId, const SBaseLoadContext& ctx) -> CBaseObjet* {
        if (ctx.nContextKind != OBJ_VUE_SUPERVISION) {
            return objet;
        }
        delete objet;
        AddLoadedObjet(storedId, nullptr);
        return nullptr;
    };
    RegisterKindLoader(OBJ_GFX_LIEN, std::move(lien));
    static const int nettoyage = AddLoadFinisher(&NettoyerLiens);
    (void)nettoyage;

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
    Register<CGfxFctSupervision>(OBJ_GFX_FCT_SUPERVISION);
    Register<CGfxPlotES>(OBJ_GFX_PLOT_ES);
}
