#pragma once
// The selection: a manager of selection frames, and the frame itself, a
// rectangle with handles around the objects that subscribe to it and follow
// its moves and zooms.
#include <cstdint>

#include "graphics/GfxGestObjet.h"

class CGfxGestSelection;

// Frame shapes.
enum : uint16_t {
    GFX_CADRE_RECTANGLE = 1,
    GFX_CADRE_ELLIPSE = 2,
    GFX_CADRE_LIGNE = 3,
    GFX_CADRE_SANS_MARGE = 4,
};

// Handle codes of HitHandle.
enum : uint32_t {
    GFX_POIGNEE_GAUCHE = 1,
    GFX_POIGNEE_DROITE = 2,
    GFX_POIGNEE_HAUT = 3,
    GFX_POIGNEE_HAUT_GAUCHE = 4,
    GFX_POIGNEE_HAUT_DROITE = 5,
    GFX_POIGNEE_BAS = 6,
    GFX_POIGNEE_BAS_GAUCHE = 7,
    GFX_POIGNEE_BAS_DROITE = 8,
};

// What the selection asks of a block graphic: whether its block flag is set.
class IGfxBloc {
public:
    virtual ~IGfxBloc() = default;
    virtual bool HasFlagBloc() const = 0;
};

// The colour of highlighted frames and of the palette's highlighted cell.
inline constexpr COLORREF GFX_COULEUR_SURBRILLANCE = 0x30D0F0;

class CGfxSelection : public CGfxObjet {
public:
    explicit CGfxSelection(const SGfxStyleSelection* style = nullptr, uint32_t profondeur = 1);
    static CGfxSelection* Create(const SGfxStyleSelection* style, uint32_t profondeur);
    static CGfxSelection* CreateAt(const CPoint& position, const CSize& taille, const SGfxStyleSelection* style,
        uint32_t profondeur);

    // The root part, then shape (word), variant, handles and permanent
    // (Boolean bytes). Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    // Tells the application that an object left the frame.
    void OnRemoveAbonne(CBaseObjet* abonne) override;
    void OnAddToGest(CBaseGestObjet* gest) override;
    // Puts the framed objects' corner on the point; frames of terminals only
    // move vertically, against a side of the sheet.
    void MoveTo(const CPoint& point) override;
    CPoint GetPosition() override;
    void Draw(CDC& dc) override;
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    uint32_t GetCodeMasque() override { return 0; }
    SGfxStyleSelection GetStyleSelection() override;
    void SetStyleSelection(const SGfxStyleSelection& style) override;

    // The handle under the point, 0 when none.
    uint32_t HitHandle(const CPoint& point) const;
    void SelectObjet(CGfxObjet* objet);
    void SelectObjets(CBaseGestObjet* gest);
    // The frame around a rectangle of the framed objects.
    void SetRectCadre(const CRect& rect);
    void GetRectObjets(CRect& rect, CBaseGestObjet* liste, int profondeur);
    void GetRectsAbonnes(CRect& rect, int profondeur);
    uint32_t GetCodeMasqueAbonnes();
    CGfxObjet* GetFirstObjet() const;
    bool IsPermanent() const { return m_bPermanent; }
    void SetPermanent(bool permanent) { m_bPermanent = permanent; }
    void SetPrincipal(bool principal) { m_bPrincipal = principal; }
    bool IsPrincipal() const { return m_bPrincipal; }
    // The handle size, which is also the frame's margin.
    int TaillePoignee() const { return 6 * m_nNumerateur / m_nDenominateur; }
    uint32_t GetProfondeur() const { return m_nProfondeur; }

    // Called when an object leaves a frame (the application refreshes what
    // shows the selection); none by default.
    static void (*s_pfnAbonneRetire)();

private:
    CRect RectPoignee(int x, int y) const;

    uint32_t m_nProfondeur;
    uint16_t m_nForme = GFX_CADRE_RECTANGLE;
    uint32_t m_nVariante = 0;
    bool m_bPoignees = false;
    bool m_bPermanent = false;
    bool m_bPrincipal = false;
    CGfxGestSelection* m_pSelection = nullptr;
    uint32_t m_nIdSelection = 0;
};

class CGfxGestSelection : public CGfxGestObjet {
public:
    explicit CGfxGestSelection(bool autoDelete = true);

    void SetPoint(const CPoint& point) { m_Point = point; }
    CPoint GetPoint() const { return m_Point; }
    uint32_t GetExtra() const { return m_nPremierType; }
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    void SetZoomFactors(uint8_t numerateur, uint8_t denominateur);
    // Applies the inverse of the current zoom to the frames and the point.
    void ResetZoom();
    void Draw(CDC& dc) override;
    // Keeps the permanent frames alive and out of the list, unless the
    // selection holds permanent frames only.
    void DeleteAll() override;
    // Takes the frames of the other manager that frame something; destroys
    // the empty ones.
    void AddObjets(const CBaseGestObjet* other) override;
    void Copy(CBaseObjet* other) override;
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Storing only: the selection, its frames, then the framed objects with
    // their subscriber lists. Can throw CBaseException.
    bool SerializeSelection(CBaseBuffer& ar);
    void GetRectObjets(CRect& rect, CBaseGestObjet* liste, int profondeur);
    void MoveSelectionTo(const CPoint& point, const IGfxGrille* grille);
    // The room the framed objects take on the sheet: the frames with what
    // stands beside each framed object (a box's pins, number label and
    // comment icon).
    CRect GetRectPlace();
    void PlaceCopie(CPoint& point, IGfxVue* vue, const CRect& area);
    void RemoveEmptyFrames();
    bool HasFonctionFlag() const;

    void SetPermanentSeul(bool seul) { m_bPermanentSeul = seul; }
    void SetSurbrillance(bool surbrillance) { m_nSurbrillance = surbrillance ? 1 : 0; }
    bool IsSurbrillance() const { return m_nSurbrillance != 0; }
    uint8_t GetNumerateur() const { return m_nNumerateur; }
    uint8_t GetDenominateur() const { return m_nDenominateur; }

protected:
    uint32_t HitHandleOf(CGfxObjet* objet, const CPoint& point) const override;

private:
    CPoint m_Point;
    uint32_t m_nPremierType = 0;
    bool m_bPermanentSeul = false;
    uint8_t m_nNumerateur = 1;
    uint8_t m_nDenominateur = 1;
    uint32_t m_nSurbrillance = 0;
    uint32_t m_nPaire[2] = {0, 0};
};
