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
        // Pasted into the supervision view, the pins stand for the
        // program's blocks, whose links stay.
        for (CBaseObjet* lien : aSupprimer) {
            if (ctx.nContextKind == OBJ_VUE_SUPERVISION)
                static_cast<CGfxLien*>(lien)->SetHorsModele();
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
    // A ladder cell pasted into the supervision view becomes a supervision
    // block in its place, which its element then joins by its subscription.
    SBaseKindLoader cellule;
    cellule.create = [](CBaseBuffer&, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        return std::make_unique<CGfxLdCellule>();
    };
    cellule.adjust = [](CBaseObjet* objet, uint32_t storedId, const SBaseLoadContext& ctx) -> CBaseObjet* {
        if (ctx.nContextKind != OBJ_VUE_SUPERVISION) {
            return objet;
        }
        CGfxFctSupervision* boite = CGfxFctSupervision::Create(static_cast<CGfxObjet*>(objet)->GetRect().TopLeft());
        boite->SetSize(CSize(48, 48));
        delete objet;
        AddLoadedObjet(storedId, boite);
        NoteLoadCreated(boite);
        return boite;
    };
    RegisterKindLoader(OBJ_GFX_LD_CELLULE, std::move(cellule));
    Register<CGfxLdTexte>(OBJ_GFX_LD_TEXTE);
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
    // A text whose text the project file damaged goes whole.
    SBaseKindLoader texte;
    texte.create = [](CBaseBuffer&, const SBaseLoadContext&) -> std::unique_ptr<CBaseObjet> {
        return std::make_unique<CGfxTexte>();
    };
    texte.adjust = [](CBaseObjet* objet, uint32_t storedId, const SBaseLoadContext&) -> CBaseObjet* {
        if (!static_cast<CGfxTexte*>(objet)->IsPerdu()) {
            return objet;
        }
        delete objet;
        AddLoadedObjet(storedId, nullptr);
        return nullptr;
    };
    RegisterKindLoader(OBJ_GFX_TEXTE, std::move(texte));
    Register<CGfxNumBlock>(OBJ_GFX_NUM_BLOCK);
    Register<CGfxObjFound>(OBJ_GFX_OBJ_FOUND);
    Register<CGfxComment>(OBJ_GFX_COMMENT);
    Register<CGfxFonction>(OBJ_GFX_FONCTION);
    Register<CGfxFctSupervision>(OBJ_GFX_FCT_SUPERVISION);
    Register<CGfxPlotES>(OBJ_GFX_PLOT_ES);
}
