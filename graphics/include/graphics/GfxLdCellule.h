#pragma once
// One place of a ladder rung grid as the ladder editor shows it: the wires
// that pass through it (read from the rung grid every time), the contact or
// coil of the element standing in it with its label, and the row comment
// texts of the grid.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/BaseGestObjet.h"
#include "graphics/GfxTexte.h"
#include "ladder/LdServices.h"

class CFctBase;
class CFctLdDispatcher;
class CGfxLdFond;

// Wires of a cell as GetEtat gives them.
enum : uint32_t {
    GFX_LD_FIL_HORIZONTAL = 1,
    GFX_LD_FIL_HAUT = 2,
    GFX_LD_FIL_BAS = 4,
};

// Wire under a point (HitTestLien).
enum : uint32_t {
    GFX_LD_HIT_HORIZONTAL = 1,
    GFX_LD_HIT_DROITE_HAUT = 2,
    GFX_LD_HIT_DROITE_BAS = 4,
    GFX_LD_HIT_GAUCHE_HAUT = 8,
    GFX_LD_HIT_GAUCHE_BAS = 16,
};

// Power-flow flags of a cell (the low half; the high half keeps the last
// value so that a change shows).
enum : uint32_t {
    GFX_LD_ALIMENTE_DROITE = 0x1,
    GFX_LD_ALIMENTE_GAUCHE = 0x2,
    GFX_LD_ETAT_ELEMENT = 0x8000,
};

// Notification code: the element's comment changed (4-byte payload).
enum : uint32_t { GFX_NOTIFY_COMMENTAIRE_LD = 19 };

// What the cells take from the project document: the colour table, the
// run field (21: the run-time colours do not apply) and the module filter of
// the Enter search. The document fills them; the defaults stand until it
// does.
struct SGfxLdDocument {
    COLORREF crEdition = 0x000000;
    COLORREF crLive = 0x000000;
    COLORREF crActif = 0x0000FF;
    COLORREF crActifGlobal = 0x00C000;
    // The document's run field; 0 without a document.
    std::function<int()> champMarche;
    // Whether a block is kept by the selected module; every block without
    // the hook.
    std::function<bool(CFctBase* bloc)> filtreModule;
    // Whether a project document is active; true without the hook.
    std::function<bool()> documentActif;
    // The document's symbol fonts (0 and 1) whose glyphs stand for the
    // label markers; null (the marker is dropped) without them.
    std::function<const CFont*(int index)> policeSymbole;
};
SGfxLdDocument& GfxLdDocument();
// The glyph of symbol font 1 that stands for a clock label's leading "H".
constexpr char kGfxGlypheHorloge = static_cast<char>(0x98);
// A clock's name ("H1") as the lists of elements write it: the glyph of its
// leading marker (GlypheLdDuCode), then the rest of the name behind
// `espaces` spaces in the font selected in dc (a glyph wider than the spaces
// pushes the rest along), the whole placed in the zone as the format's DT_LEFT, DT_CENTER or DT_RIGHT places a text.
// False, with nothing drawn, for a name whose first character marks nothing
// or without the symbol font.
// The symbol fonts come from `polices` when given, else from the document.
using FnPolicesLd = std::function<const CFont*(int index)>;
bool GfxLdDessineNomHorloge(CDC& dc, const CRect& zone, const std::string& nom, unsigned format, int espaces,
                            const FnPolicesLd& polices = {});
// The width the clock's name takes so drawn; 0 when it would not be.
int GfxLdLargeurNomHorloge(CDC& dc, const std::string& nom, int espaces, const FnPolicesLd& polices = {});
// Draws the text from the zone's left on one line (the format's vertical
// placement kept), each code of a coil that has no letter (LdTexteLisible)
// as its glyph in the rung view's symbol
// font and the rest in the font selected in dc, as the rungs show a coil's
// name; without the symbol font, the text as LdTexteLisible writes it.
void GfxLdDessineTexte(CDC& dc, const CRect& zone, const std::string& texte, unsigned format,
                       const FnPolicesLd& polices = {});
// The width the text takes so drawn.
int GfxLdLargeurTexte(CDC& dc, const std::string& texte, const FnPolicesLd& polices = {});
// The ladder symbol style of the application: 0 switches, 1 boxes, 2 bars
// and round coils.
int& GfxLdStyleSymbole();
// A straight line with a pen of the style, width and colour.
void GfxLdTrait(CDC& dc, int x0, int y0, int x1, int y1, COLORREF couleur, int largeur = 1,
                unsigned style = PS_SOLID);

class CGfxLdCellule : public CGfxObjet, public IFctLdCellule {
public:
    CGfxLdCellule(uint32_t variante = 0, uint32_t position = 0);
    ~CGfxLdCellule() override;

    // The common part, then coil index (u16), grid position (u32) and the
    // state word (u32, always written); the element's record follows on a
    // medium other than the project file. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    void Draw(CDC& dc) override;
    const char* GetLibelle() override;
    uint32_t GetCodeMasque() override;
    SGfxStyleSelection GetStyleSelection() override;
    // Forcing of the element's pin in simulation or monitoring (mode 1 or
    // 2): action 1 or 5 toggles, 2 asks.
    void UpdateEtat(uint32_t action, uint32_t mode) override;
    void RedrawEtat(int depth, uint32_t etat) override;
    // Takes the wires and the element out of the grid (the wires of the
    // neighbouring rows too when propager is set).
    void Clear(uint32_t propager) override;
    // Takes over another cell's element, coil index and state.
    virtual void CopyEtat(CGfxLdCellule* autre);

    // IFctLdCellule
    int GetLigneLd() const override { return static_cast<int>((m_nPosition >> 16) & 0xFF); }
    int GetColonneLd() const override { return static_cast<int>(m_nPosition & 0xFFFF); }
    bool IsIconeLd() const override { return false; }

    void SetFond(CGfxLdFond* fond) { m_pFond = fond; }
    CGfxLdFond* GetFond() const { return m_pFond; }
    // The rung grid of the sheet's program, null outside a ladder sheet.
    CFctLdDispatcher* GetGrille() const;

    uint32_t GetVariante() const { return m_nVariante; }
    uint32_t GetPositionGrille() const { return m_nPosition; }
    uint32_t GetIndexBobine() const { return m_nIndexBobine; }
    void SetIndexBobine(uint32_t index) { m_nIndexBobine = index; }
    uint32_t GetEtatAttente() const { return m_nEtatAttente; }
    // Column 5; with code, the element's coil code at the coil index.
    bool IsBobine(uint32_t* code = nullptr) const;
    CFctBase* GetFonction() const { return m_pFonction; }
    bool HasFonction() const { return m_pFonction != nullptr; }
    bool QueryFonction(CFctBase*& fonction) const
    {
        fonction = m_pFonction;
        return fonction != nullptr;
    }
    // Wires of the cell word: 2 up, 4 down, + 1 horizontal.
    bool GetEtat(uint32_t* etat = nullptr) const;
    // The wires with bit 31 (state flag clear) or 30 (set) of the element.
    uint32_t GetMotEtat() const;
    using CGfxObjet::GetTexte;
    // The element's display text, the coil code before it on a coil cell
    // when asked.
    std::string GetTexte(bool avecCode);
    std::string GetNomType();
    bool EditParam();
    void RefreshFonction();
    // Row and column.
    void GetPositionLd(int& ligne, int& colonne) const;
    bool HitTestPoint(const CPoint& point, bool iconeSeule) const;
    uint32_t HitTestLien(const CPoint& point) const;
    // v = 0 sets the cell word's state flag, v = 1 clears it.
    void SetEtat(uint32_t v);
    // The state flag is clear (true also without element or grid).
    bool IsEtat() const;
    void Basculer();
    void OnTouche(uint32_t touche);
    static void ClearLdObjets(const CBaseGestObjet& liste);
    CPoint GetPointConnexion(bool droite) const;

    // Layout.
    CRect GetRectIconeCommentaire() const;
    CRect GetRectCommentaire() const;
    CRect GetRectSymbole() const;

    // Power flow, written by the grid background.
    uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(uint32_t flags) { m_nFlags = flags; }
    void ResetEtats()
    {
        m_nEtatPrecedent = 0;
        m_nEtatBobine = 0;
        m_bEtatMarque = false;
    }
    // The element's live state (0 or 1).
    uint32_t GetEtatElement() const;
    // The contact conducts: live state 1 with the flag clear, or 0 with it set.
    bool IsConducteur() const;
    // Colour of a drawing index (0 left lead and horizontal wire, 1 vertical
    // wires, 2 symbol, 3 right lead).
    COLORREF GetCouleur(int index) const;

private:
    // What the cell shows: its element (compared, never followed), coil
    // index and wires, the colour of each drawing index, the contact's lever
    // (live state 1 in a run), the state flag and a forced pin's label.
    struct SEtatMontre {
        const CFctBase* fonction = nullptr;
        uint32_t indexBobine = 0;
        uint32_t fils = 0;
        std::array<COLORREF, 4> couleurs{};
        bool actif = false;
        bool inverse = false;
        bool force = false;
        bool operator==(const SEtatMontre&) const = default;
    };
    SEtatMontre EtatMontre() const;
    void SetFonction(CFctBase* fonction);
    // Places the element into the grid at this cell.
    void PlaceElement();
    // The binary pin shown by the cell: group and index, -1 when none.
    int GetPin(int& groupe) const;
    uint32_t GetForcage() const;
    // The live state the cell shows: a contact's element state, a coil's
    // feed by its rung.
    uint32_t EtatVivant() const;
    void LierBlocVoisin();
    // A label's leading marker byte: drawn as its symbol-font glyph, then
    // taken off the text, the rest of the label starting after the glyph.
    void DrawGlyphe(CDC& dc, std::string& texte, CRect& zone) const;
    int Zoom(int v) const;

    uint32_t m_nVariante = 0;
    CFctBase* m_pFonction = nullptr;
    uint32_t m_nIndexBobine = 0;
    uint32_t m_nPosition = 0;
    uint32_t m_nEtatAttente = 0;
    uint32_t m_nFlags = 0;
    uint32_t m_nEtatPrecedent = 0;
    uint32_t m_nEtatBobine = 0;
    // What the cell showed when it last asked to be drawn again for its
    // state, and whether a drawing since then showed something else (a state
    // that came and went between two refreshes).
    SEtatMontre m_etatMarque;
    bool m_bEtatMarque = false;
    bool m_bDessinDifferent = false;
    CGfxLdFond* m_pFond = nullptr;
    std::string m_strLibelle;
};

// The comment text of a ladder row: a text object showing a text of the
// ladder program that it does not own.
class CGfxLdTexte : public CGfxTexte {
public:
    CGfxLdTexte();
    void Copy(CBaseObjet* other) override;
    const char* GetLibelle() override;
    uint32_t GetCodeMasque() override { return 0x4000000; }
    // Empties the shown text.
    void Clear(uint32_t arg) override;
    // A text typed in place goes into the row's comment.
    void SetTexte(const std::string& texte) override;
    void SetChaine(std::string* chaine);
    std::string* GetChaine() const { return m_pChaine; }

private:
    std::string* m_pChaine = nullptr;
};
