#pragma once
// Texts edited in place, and the number label of a function block.
#include <cstdio>

#include "graphics/GfxNote.h"

// Edit style of an in-place text: multi-line, automatic horizontal scroll,
// return accepted.
inline constexpr uint32_t GFX_TEXTE_STYLE_EDIT = 0x1084;

enum : uint32_t { IDS_GFX_TEXTE_PERDU = 37598 }; // "un texte de la feuille"


class CGfxTexte : public CGfxNote {
public:
    CGfxTexte();
    // The note part, then the text; reading also turns auto-sizing off.
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }
    SGfxStyleSelection GetStyleSelection() override { return {1, 0, 1}; }

    void SetEditStyle(uint32_t style, uint32_t limite)
    {
        m_nStyleEdit = style;
        m_nLimite = limite;
    }
    uint32_t GetEditStyle() const { return m_nStyleEdit; }
    // In-place editing through the view's edit control, over the displayed
    // rectangle less the pen: the text selected, or replaced by the typed
    // characters. The edited text comes back when the control closes.
    // False without a view that edits.
    bool BeginEdit(uint32_t touche, const char* saisie);
    uint32_t GetLimite() const { return m_nLimite; }
    // Whether its text was damaged in the project file read: the load
    // drops the whole text, which is nothing but its text.
    bool IsPerdu() const { return m_bPerdu; }

private:
    bool m_bPerdu = false;
    uint32_t m_nStyleEdit = GFX_TEXTE_STYLE_EDIT;
    uint32_t m_nLimite = 0; // 0: no limit
};

// What a label needs of the function block it numbers. The block model
// implements it beside its object.
class IGfxBlocSource {
public:
    virtual ~IGfxBlocSource() = default;
    virtual uint32_t GetNumeroBloc() const = 0;
    // The block's comment text, owned by the block; null when none.
    virtual const std::string* GetCommentaire() const = 0;
    virtual bool IsCommentaireAffiche() const = 0;
    virtual void SetCommentaireAffiche(bool affiche) = 0;
};

// The block behind an object: the object itself when it is a block source,
// else, for a function block of the model, a view of it valid until the
// next call; null otherwise.
IGfxBlocSource* GfxBlocSource(CBaseObjet* objet);

// Notification code carrying a new block number (uint32_t).
enum : uint32_t { GFX_NOTIFY_NUMERO_BLOC = 10 };

// The "B07" label beside an FBD block, anchored to the block's graphic.
class CGfxNumBlock final : public CGfxNote {
public:
    CGfxNumBlock();
    // From the block (subscription): relabels; from the block's graphic
    // (subscription): anchors to it; code 10: relabels with the new number.
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    // Only with an anchor: the label sits right of the anchor, its bottom
    // on the anchor's top (or on the top of the terminal the anchor stands
    // on, when that is higher, clear of the terminal's name).
    void MoveTo(const CPoint& point) override;
    // Placed again beside its anchor (the anchor took or left a terminal).
    void Reancre();
    void AutoSize(CDC* dc, bool reancrer) override;
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    void Draw(CDC& dc) override;
    // The note's part; the fill reads back white.
    bool Serialize(CBaseBuffer& ar) override;
    uint32_t GetCodeMasque() override { return 0; }

    // "B%02d" of a block number.
    static std::string Libelle(uint32_t numero);
    CGfxObjet* GetAncre() const { return m_pAncre; }

private:
    void Relabel(uint32_t numero);

    CGfxObjet* m_pAncre = nullptr;
    uint32_t m_nIdAncre = 0;
};
