/*
 * Shows a block's comment as an icon, with its text beside it when there is one and it is switched
 * on, anchored to the bottom right corner of an owner graphic. Subscription notices supply two
 * partners: the block, which holds the text and the shown flag, and the owner, which gives the
 * position. Both are kept with their id, so that a vanished object can be told from a live one. A
 * change of block or text runs through Refit, which resizes, anchors again and repaints.
 */
#include "graphics/GfxComment.h"

#include "core/BaseBuffer.h"

CGfxComment::CGfxComment()
{
    m_nKind = OBJ_GFX_COMMENT;
    m_bBordure = false;
    m_bCreux = true;
    m_nForme = GFX_FORME_RECTANGLE;
    m_nLargeurPen = 1;
    m_crPen = 0;
    m_crFond = RGB(255, 255, 255);
}

bool CGfxComment::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    SerializeChamps(ar);
    return true;
}

IGfxBlocSource* CGfxComment::Bloc() const
{
    if (m_pBloc == nullptr || !IsObjetAlive(m_pBloc, m_nIdBloc)) {
        return nullptr;
    }
    return GfxBlocSource(m_pBloc);
}

bool CGfxComment::IsAffiche() const
{
    const IGfxBlocSource* bloc = Bloc();
    return m_pOwner != nullptr && bloc != nullptr && bloc->IsCommentaireAffiche();
}

const QImage* CGfxComment::Icone() const
{
    const int index = IsAffiche() ? 0 : 1;
    // Each of the two bitmaps is loaded on first use and kept, so painting and hit tests don't
    // load it again.
    if (!m_Icones[index]) {
        m_Icones[index] = LoadBitmapResource(index == 0 ? IDB_GFX_COMMENT_AFFICHE : IDB_GFX_COMMENT_CACHE);
    }
    return m_Icones[index].get();
}

CRect CGfxComment::GetIconRect() const
{
    const CSize taille = GetBitmapSize(Icone());
    // Multiplying before dividing matters in integers: at zoom 1/2 a side of 15 gives 7, while 1/2
    // taken first would give 0.
    return {m_rect.left, m_rect.top, m_rect.left + taille.cx * m_nNumerateur / m_nDenominateur,
        m_rect.top + taille.cy * m_nNumerateur / m_nDenominateur};
}

bool CGfxComment::HitTestIcon(const CPoint& point) const
{
    return GetIconRect().PtInRect(point);
}

void CGfxComment::Refit()
{
    // Taken before AutoSize changes it: the union repaints the old area too, or a shorter text
    // would leave remains of the longer one.
    const CRect avant = m_rect;
    AutoSize(nullptr, true);
    if (IGfxGestVue* vue = GetGestVue()) {
        vue->InvalidateVue(avant | m_rect);
    }
}

void CGfxComment::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    const bool abonnement = size == sizeof(SAbonneSource) && source != nullptr;
    if (code == ABONNE_NOTIFY_ADD && abonnement) {
        const uint32_t kind = source->GetKind();
        if (kind == OBJ_FONCTION) {
            m_pBloc = source;
            m_nIdBloc = source->GetId();
            if (IGfxBlocSource* bloc = Bloc()) {
                SetTextePtr(bloc->GetCommentaire());
            }
            Refit();
        } else if (kind == OBJ_GFX_PLOT_ES) {
            m_nCodeMasque = GFX_MASQUE_COMMENT_PLOT;
        } else if (kind == OBJ_GFX_FONCTION || kind == OBJ_GFX_FCT_SUPERVISION) {
            m_pOwner = static_cast<CGfxObjet*>(source);
            m_nIdOwner = source->GetId();
        }
    } else if (code == ABONNE_NOTIFY_REMOVE && abonnement) {
        if (source == m_pOwner) {
            m_pOwner = nullptr;
        } else if (source == m_pBloc) {
            // The block's text goes with it: never shown once gone.
            m_pBloc = nullptr;
            SetTextePtr(nullptr);
        }
    } else if (code == GFX_NOTIFY_COMMENTAIRE && source != nullptr && source == m_pBloc) {
        if (IGfxBlocSource* bloc = Bloc()) {
            SetTextePtr(bloc->GetCommentaire());
        }
        Refit();
        // This notice ends here and isn't passed on to CGfxNote.
        return;
    }
    CGfxNote::OnNotify(source, code, payload, size);
}

// The requested point is ignored, since the place follows from the owner alone. Without a live
// owner the comment stays where it is.
void CGfxComment::MoveTo(const CPoint&)
{
    if (m_pOwner == nullptr || !IsObjetAlive(m_pOwner, m_nIdOwner)) {
        return;
    }
    CGfxNote::MoveTo(m_pOwner->GetRect().BottomRight());
}

void CGfxComment::Draw(CDC& dc)
{
    // The icon always stands at the block's corner, the hidden one for a
    // block without a comment too: it tells where the comment goes.
    CGfxForme::Draw(dc);
    if (IsAffiche() && HasTexte()) {
        DrawTexte(dc);
    }
    DrawBitmap(Icone(), dc, GetIconRect(), true, true, m_crFond, 1, 1);
}

void CGfxComment::SetGest(CBaseGestObjet* gest)
{
    CGfxNote::SetGest(gest);
    AutoSize(nullptr, true);
}

void CGfxComment::SetVisible(bool visible)
{
    // The graphic itself stays visible so that its icon remains; hiding only clears the block's
    // flag, which IsAffiche reads back.
    CGfxNote::SetVisible(true);
    if (IGfxBlocSource* bloc = Bloc()) {
        bloc->SetCommentaireAffiche(visible);
    }
}

void CGfxComment::AutoSize(CDC* dc, bool reancrer)
{
    CGfxNote::AutoSize(dc, reancrer);
    // Without a text the comment is its icon: that is what it draws, and
    // what is repainted and kept clear around the block.
    if (!HasTexte()) {
        SetSize(GetBitmapSize(Icone()));
    }
    if (reancrer) {
        MoveTo({});
    }
}

void CGfxComment::CalcTextRect(CDC* dc, CRect& rect)
{
    CGfxNote::CalcTextRect(dc, rect);
    // GetTextRect shifts the left edge by this same amount. The two must stay equal: an icon 16
    // wide reserves 17 here and starts the text 17 further right.
    rect.right += GetIconRect().Width() + 1;
}

void CGfxComment::GetTextRect(CRect& rect)
{
    CGfxNote::GetTextRect(rect);
    rect.left += GetIconRect().Width() + 1;
}
