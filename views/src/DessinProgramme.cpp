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

#include <algorithm>
#include <set>

namespace {

// The terminal whose point the block's physical point parameter names, on
// the block's side; null when it names none or the terminal is taken.
CGfxPlotES* Terminal(CIhmEditView& vue, CGfxFonction* box)
{
    CFctBase* bloc = box->GetBloc();
    if (!bloc || !box->IsTerminalBlock())
        return nullptr;
    const int i = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", bloc);
    const uint32_t point = i >= 0 ? bloc->GetParamMot(i) & 0xFF : 0;
    if (point == 0)
        return nullptr;
    const uint32_t code = bloc->GetModeType() == FCT_MODE_TYPE_ENTREE ? GFX_MASQUE_PLOT_ENTREE
                                                                      : GFX_MASQUE_PLOT_SORTIE;
    for (CGfxPlotES* plot : vue.GetPlots()) {
        const uint32_t nom = ((static_cast<uint32_t>(plot->GetFamille() & 0xFF) * 32) | (plot->GetNumero() + 1u)) & 0xFF;
        if (nom == point && plot->GetCodeMasque() == code && plot->IsVisible() && !plot->GetObjetAttache() &&
            plot->AcceptsBlock(bloc))
            return plot;
    }
    return nullptr;
}

} // namespace

void DessinerProgramme(CIhmEditView& vue, const std::vector<SFctPlacement>& placement)
{
    CGfxGestVue& gest = vue.GetGestVue();
    std::set<const CFctBase*> places;
    std::vector<CFctBase*> ordre;
    // The pin graphics of every box, where each link finds its two ends.
    CBaseGestObjet pins(false);
    // The places count from the sheet's top-left corner. They are counted
    // in steps, while the boxes have sizes of their own: a box stands at
    // least one gap below the box above it in its column, and a column at
    // least one gap right of the widest box of the column before, so that
    // no box covers another and every wire has room between the columns.
    const CRect zone = vue.GetGrilleFeuille().GetBaseArea();
    const int ecart = std::max(2 * vue.GetGrilleFeuille().GetPas(), 12);
    int colonne = 0;
    bool premiere = true;
    int decalageX = 0;
    int droiteAvant = zone.left;  // right edge of the previous column's boxes
    int droite = zone.left;       // of the current column's
    int basColonne = zone.top;    // bottom of the box above in the column
    int decalageY = 0;
    for (const SFctPlacement& p : placement) {
        if (!p.pBloc || !places.insert(p.pBloc).second)
            continue;
        if (premiere || p.x != colonne) {
            if (!premiere)
                droiteAvant = std::max(droiteAvant, droite);
            premiere = false;
            colonne = p.x;
            decalageX = std::max(decalageX, droiteAvant + ecart - (zone.left + p.x));
            droite = zone.left;
            basColonne = zone.top;
            decalageY = 0;
        }
        CGfxFonction* box = GfxCreateGraphiques(p.pBloc, &gest);
        box->SetZoom(vue.GetNumerateur(), vue.GetDenominateur());
        const int haut = zone.top + p.y + decalageY;
        decalageY += std::max(0, basColonne + (basColonne > zone.top ? ecart : 0) - haut);
        box->MoveTo(CPoint(zone.left + p.x + decalageX, zone.top + p.y + decalageY));
        if (CGfxPlotES* plot = Terminal(vue, box)) {
            plot->AlignObjet(box);
            ::AddAbonne(plot, box);
            // Drawn over its terminal.
            gest.RemoveObjet(box);
            gest.AddObjet(box);
        } else {
            basColonne = box->GetRect().bottom;
            droite = std::max(droite, static_cast<int>(box->GetRect().right));
        }
        ordre.push_back(p.pBloc);
        CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
    }
    // The wires are routed around the boxes now in place, net by net in the
    // order the boxes were placed, each net's in the order of its fan-out:
    // a wire finds its way around those already drawn, so the same program
    // is always drawn the same way.
    gest.RebuildMasque();
    std::vector<const SFctConnexion*> entrees;
    const auto ajouter = [&entrees](const auto* sortie) {
        for (int k = 0; sortie && k < sortie->nLiens; ++k)
            if (sortie->liens[k] && std::find(entrees.begin(), entrees.end(), sortie->liens[k]) == entrees.end())
                entrees.push_back(sortie->liens[k]);
    };
    for (CFctBase* bloc : ordre) {
        for (int o = 0; o < bloc->GetNbSorties(); ++o)
            ajouter(bloc->GetSortie(o));
        for (int a = 0; a < bloc->GetNbPinsAux(); ++a)
            ajouter(bloc->GetPinAux(a));
    }
    // Then any input fed from a record no output's fan-out lists.
    for (CFctBase* bloc : ordre)
        for (int e = 0; e < bloc->GetNbEntrees(); ++e)
            if (const SFctConnexion* entree = bloc->GetEntree(e);
                entree && std::find(entrees.begin(), entrees.end(), entree) == entrees.end())
                entrees.push_back(entree);
    for (const SFctConnexion* entree : entrees) {
        // The model already holds the link: only its wire is made.
        CGfxLien* lien = GfxCreateLienGraphique(pins, entree->pSource, entree->pSourceAux, entree);
        if (!lien)
            continue;
        CGfxConnexion* depart = lien->GetSource();
        if (depart->GetNomLien().empty())
            depart->NommerLien();
        lien->GetDestination()->SetNomLien(depart->GetNomLien());
        lien->SetZoom(vue.GetNumerateur(), vue.GetDenominateur());
        lien->Move(CPoint(0, 0), false);
        if (CGfxGestLien* net = depart->GetNet())
            net->SetLiensVisibles(vue.m_bModeFilaireDefaut);
        vue.AddGfxObjet(lien);
    }
    pins.RemoveAll();
    gest.RebuildMasque();
    vue.InvalidateRectLogique(vue.GetClientRectLogique(), true, true);
}
