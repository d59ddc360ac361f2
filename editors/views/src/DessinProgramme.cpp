/*
 * Turns a computed placement into graphics on the FBD sheet: one box per placed block, then one
 * wire per linked input. DessinerProgramme works in two passes because an input may be fed by a
 * block that comes later in the list. The first pass creates the boxes and records which block and
 * pin own each output or auxiliary record. The second pass looks up an input's source record there
 * and joins the two pin graphics that Pin finds. I/O blocks are set on the module terminal that
 * Terminal picks, so the view's terminals must exist beforehand.
 */
#include "editviews/DessinProgramme.h"

#include "editviews/IhmEditView.h"

#include "blocks/FctBase.h"
#include "blocks/FctModeleCompil.h"
#include "blocks/FctParamExplorer.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLien.h"
#include "views/IhmGrille.h"

#include <map>
#include <utility>

namespace {

// The pin graphic of a box by kind and number.
CGfxConnexion* Pin(CGfxFonction* box, uint32_t type, uint32_t numero)
{
    CBaseGestObjet pins(false);
    CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
    CGfxConnexion* trouve = nullptr;
    // The loop ends at the first match; a null result makes the caller skip the wire.
    for (POSITION pos = pins.GetHeadPosition(); pos && !trouve;) {
        auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos));
        if (pin && pin->GetType() == type && pin->GetNumero() == numero)
            trouve = pin;
    }
    pins.RemoveAll();
    return trouve;
}

// The terminal whose point the block's physical point parameter names, on
// the block's side; null when it names none or the terminal is taken.
CGfxPlotES* Terminal(CIhmEditView& vue, CGfxFonction* box)
{
    CFctBase* bloc = box->GetBloc();
    if (!bloc || !box->IsTerminalBlock())
        return nullptr;
    // A negative index counts as point 0, which means no terminal, and the box then stays where
    // the placement put it.
    const int i = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", bloc);
    const uint32_t point = i >= 0 ? bloc->GetParamMot(i) & 0xFF : 0;
    if (point == 0)
        return nullptr;
    const uint32_t code = bloc->GetModeType() == FCT_MODE_TYPE_ENTREE ? GFX_MASQUE_PLOT_ENTREE
                                                                      : GFX_MASQUE_PLOT_SORTIE;
    for (CGfxPlotES* plot : vue.GetPlots()) {
        // The point's name packs family and number into one byte: family 1, number 2 gives 32 | 3
        // = 35. Numbers are stored from 0 and named from 1, so family 0, number 0 is point 1 and 0
        // stays free for "none".
        const uint32_t nom = ((static_cast<uint32_t>(plot->GetFamille() & 0xFF) * 32) | (plot->GetNumero() + 1u)) & 0xFF;
        if (nom == point && plot->GetCodeMasque() == code && plot->IsVisible() && !plot->GetObjetAttache() &&
            plot->AcceptsBlock(bloc))
            return plot;
    }
    return nullptr;
}

} // namespace

// Null blocks and repeated blocks in the placement are skipped, so a block has at most one box.
void DessinerProgramme(CIhmEditView& vue, const std::vector<SFctPlacement>& placement)
{
    CGfxGestVue& gest = vue.GetGestVue();
    std::map<const CFctBase*, CGfxFonction*> boxes;
    // Where each output and auxiliary record belongs: block and pin number.
    std::map<const void*, std::pair<const CFctBase*, std::pair<uint32_t, uint32_t>>> sources;
    // The places count from the sheet's top-left corner.
    const CRect zone = vue.GetGrilleFeuille().GetBaseArea();
    for (const SFctPlacement& p : placement) {
        if (!p.pBloc || boxes.count(p.pBloc))
            continue;
        CGfxFonction* box = GfxCreateGraphiques(p.pBloc, &gest);
        box->SetZoom(vue.GetNumerateur(), vue.GetDenominateur());
        // With the sheet's corner at (80, 20), a place of (100, 50) puts the box at (180, 70).
        box->MoveTo(CPoint(zone.left + p.x, zone.top + p.y));
        if (CGfxPlotES* plot = Terminal(vue, box)) {
            plot->AlignObjet(box);
            ::AddAbonne(plot, box);
            // Drawn over its terminal.
            gest.RemoveObjet(box);
            gest.AddObjet(box);
        }
        boxes[p.pBloc] = box;
        for (int s = 0; s < p.pBloc->GetNbSorties(); ++s)
            if (const SFctSortieRec* rec = p.pBloc->GetSortie(s))
                sources[rec] = {p.pBloc, {GFX_PIN_SORTIE, static_cast<uint32_t>(s)}};
        for (int a = 0; a < p.pBloc->GetNbPinsAux(); ++a)
            if (const SFctPinAuxRec* rec = p.pBloc->GetPinAux(a))
                sources[rec] = {p.pBloc, {GFX_PIN_AUX, static_cast<uint32_t>(a)}};
    }
    for (const auto& [bloc, box] : boxes) {
        for (int e = 0; e < bloc->GetNbEntrees(); ++e) {
            const SFctConnexion* entree = bloc->GetEntree(e);
            if (!entree)
                continue;
            // The address of the source record is the lookup key; the output comes first and the
            // auxiliary pin is tried when there is none. An input with neither, or fed by a block
            // outside the placement, gets no wire.
            const void* cle = entree->pSource ? static_cast<const void*>(entree->pSource)
                                              : static_cast<const void*>(entree->pSourceAux);
            const auto source = cle ? sources.find(cle) : sources.end();
            if (source == sources.end())
                continue;
            CGfxConnexion* depart =
                Pin(boxes[source->second.first], source->second.second.first, source->second.second.second);
            CGfxConnexion* arrivee = Pin(box, GFX_PIN_ENTREE, static_cast<uint32_t>(e));
            if (!depart || !arrivee)
                continue;
            depart->CreateNet();
            // The model already holds the link: only its wire is made.
            CGfxLien* lien = CGfxLien::Create(depart, arrivee, false);
            // An output feeding three inputs passes here three times: it is named once, and the
            // inputs all take that same name.
            if (depart->GetNomLien().empty())
                depart->NommerLien();
            arrivee->SetNomLien(depart->GetNomLien());
            lien->SetZoom(vue.GetNumerateur(), vue.GetDenominateur());
            lien->Move(CPoint(0, 0), false);
            if (CGfxGestLien* net = depart->GetNet())
                net->SetLiensVisibles(vue.m_bModeFilaireDefaut);
            vue.AddGfxObjet(lien);
        }
    }
    // Done once, after the last box and wire are in place, rather than per object.
    gest.RebuildMasque();
    vue.InvalidateRectLogique(vue.GetClientRectLogique(), true, true);
}
