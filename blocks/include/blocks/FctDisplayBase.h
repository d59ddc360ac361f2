#pragma once
// Second base of the blocks that put text on the module's 4-line screen (the
// FBD display block and the ladder text element): the picture of the screen,
// 4 lines of 18 character cells, with a line under it for each screen line
// whose value the operator may change from the module's keys. The classes
// give the position and the characters; this base lays them out.
#include <string>

#include "blocks/FctParamBox.h"

class CFctBase;
struct FCTMET_DES_PARAM;

inline constexpr int FCT_ECRAN_COLONNES = 18;
inline constexpr int FCT_ECRAN_LIGNES = 4;

// Texts and font of the screen box.
enum : uint32_t {
    IDS_FCT_MODIF_AUTORISEE = 34311, // "Modification autorisée en L%dC%d"
};
inline constexpr const char* FCT_POLICE_ECRAN = "Q2normalFont";
inline constexpr int FCT_POLICE_ECRAN_TAILLE = 120;

// Display kinds of the FBD display block (parameter 0; bit 7: the operator
// may change the value).
enum : uint32_t {
    FCT_AFFICHAGE_MODIFIABLE = 0x80,
    FCT_AFFICHAGE_NOMBRE = 8,
    FCT_AFFICHAGE_TEXTE = 16,
};

// A drawing surface that can also change its font: the screen box is drawn
// in the module screen's font where the surface offers it.
class IFctDcPolice {
public:
    virtual ~IFctDcPolice() = default;
    // Selects a font by face name and size in tenths of a point; the
    // previous font comes back with RestorePolice.
    virtual void SelectPolice(const std::string& face, int dixiemesPoint) = 0;
    virtual void RestorePolice() = 0;
};

class CFctDisplayBase {
public:
    virtual ~CFctDisplayBase() = default;

    // The size of the screen box with its modification lines, from rect's
    // top-left corner.
    virtual void CalcRectEcran(CFctBase* bloc, IFctDc& dc, SFctRect& rect);
    // Draws the screen box at (x, y), the modification lines under it.
    virtual void DrawEcran(CFctBase* bloc, IFctDc& dc, int x, int y);
    // The screen as 4 new-line-ended lines of 18 tab-separated cells.
    virtual void GetTexteEcran(CFctBase* bloc, std::string& texte);

    // The class's side: where its text starts (0-based column and line) ...
    virtual void GetPositionTexte(const FCTMET_DES_PARAM& params, int& colonne, int& ligne) = 0;
    // ... the characters it shows ...
    virtual void GetTexteAffiche(std::string& texte, const FCTMET_DES_PARAM& params) = 0;
    // ... for screen line i, -1 when no modification line is shown, else
    // its style (0 or 1: the mark unticked or ticked) ...
    virtual int GetStyleLigne(int i) = 0;
    // ... and the (column, line) pair, counted from 1, that line names.
    virtual void GetPositionModif(int i, int& colonne, int& ligne) = 0;

    // The FBD display block after its value input (input 1) was linked or
    // unlinked: a number display with full limits, or a text display.
    static void SetModeAffichage(CFctBase* bloc, bool connecte);
    // Recomputes the FBD display block's parameter words in use.
    static void UpdateNbMots(CFctBase* bloc);

private:
    // Lays the modification lines out one under the other from (x, y),
    // drawing them when asked; returns their bottom, and their widest width.
    int LignesModif(IFctDc& dc, int x, int y, bool dessine, int& largeur);
};
