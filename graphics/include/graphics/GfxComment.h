#pragma once
// The comment of a function block: its text beside the block's box, shown
// or folded behind a small icon.
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxTexte.h"

// Pictures of the comment icon: comment shown, comment folded.
enum : uint32_t {
    IDB_GFX_COMMENT_AFFICHE = 4060,
    IDB_GFX_COMMENT_CACHE = 4061,
};
// Notification from the block: its comment text changed (no payload).
enum : uint32_t { GFX_NOTIFY_COMMENTAIRE = 11 };
// Mask code of a comment once a terminal follows it.
inline constexpr uint32_t GFX_MASQUE_COMMENT_PLOT = 0x20000;

class CGfxComment final : public CGfxNote {
public:
    CGfxComment();

    // The root part (no shape settings), then the note's fields.
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    // The top-left goes to the owner's bottom-right; ignored without owner.
    void MoveTo(const CPoint& point) override;
    // The icon always, the text only when the comment is shown.
    void Draw(CDC& dc) override;
    // Joins the manager, then fits the size and re-anchors.
    void SetGest(CBaseGestObjet* gest) override;
    uint32_t GetCodeMasque() override { return m_nCodeMasque; }
    // The object stays visible; the block's comment is shown or folded.
    void SetVisible(bool visible) override;
    void AutoSize(CDC* dc, bool reancrer) override;
    // The measured text plus the icon on its left.
    void CalcTextRect(CDC* dc, CRect& rect) override;
    void GetTextRect(CRect& rect) override;

    // Whether the owner's block shows its comment; false without owner.
    bool IsAffiche() const;
    // The icon's rectangle at the top-left corner, scaled by the zoom.
    CRect GetIconRect() const;
    // Over the icon of a comment that has a text.
    bool HitTestIcon(const CPoint& point) const;
    CGfxObjet* GetOwner() const { return m_pOwner; }

private:
    IGfxBlocSource* Bloc() const;
    // Fits, re-anchors and redraws what changed.
    void Refit();
    const QImage* Icone() const;

    uint32_t m_nCodeMasque = 0;
    CGfxObjet* m_pOwner = nullptr;
    uint32_t m_nIdOwner = 0;
    CBaseObjet* m_pBloc = nullptr;
    uint32_t m_nIdBloc = 0;
    mutable GfxImage m_Icones[2];
};
