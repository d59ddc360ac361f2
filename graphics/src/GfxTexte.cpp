/*
 * Text objects edited in place, and the label that shows a block's number. The text object hands
 * its edit to the view and takes the result back through a callback. The label learns its number
 * and its anchor from notifications in OnNotify; moving, zooming and relabelling it then all lead
 * to Reancre, which derives its position from the anchor. GfxBlocSource lets the label read a
 * number the same way from a graphic object or from a model block.
 */
#include "graphics/GfxTexte.h"

#include <algorithm>
#include <cstring>

#include "blocks/FctBase.h"
#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxGestObjet.h"

CGfxTexte::CGfxTexte()
{
    m_nKind = OBJ_GFX_TEXTE;
    m_nAutoSize = 0;
}

bool CGfxTexte::Serialize(CBaseBuffer& ar)
{
    CGfxNote::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(GetTexteNote());
    } else {
        std::string texte;
        // The replacement text is passed as a function, so the language string is loaded only if
        // the reader calls it.
        m_bPerdu = ReadCommentaireRecord(ar, texte, 0, 0, [] { return LoadLangString(IDS_GFX_TEXTE_PERDU); });
        SetTexte(texte);
        // Put back to the constructor's value after a load, whatever the base part left there.
        m_nAutoSize = 0;
    }
    return true;
}

// Returns false, with nothing started, when the object has no view to host the control. Otherwise
// the control works on a copy of the text, and the object changes only in the callback.
bool CGfxTexte::BeginEdit(uint32_t /*touche*/, const char* saisie)
{
    IGfxGestVue* gest = GetGestVue();
    IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
    if (vue == nullptr) {
        return false;
    }
    SGfxEditTexte edition;
    edition.rect = m_rect;
    // The control covers the area inside the border, where the text itself stands.
    edition.rect.DeflateRect(BordTexte(), BordTexte());
    edition.style = m_nStyleEdit;
    edition.limite = m_nLimite;
    edition.fonte = FonteTexte();
    edition.texte = GetTexteNote();
    edition.fond = m_crFond;
    edition.couleurTexte = m_crTexte;
    if (saisie != nullptr) {
        edition.saisie = saisie;
    }
    // The object may be gone when the control closes (the view emptied).
    const uint32_t id = GetId();
    // The callback holds a bare pointer, so the alive test must come before any member is touched.
    // The id goes with it because a newer object could occupy the same address.
    edition.fin = [this, id](const std::string& texte, bool modifie) {
        if (!modifie || !IsObjetAlive(this, id)) {
            return;
        }
        // SetTexte may resize the object, so the old rectangle is kept and joined to the new one:
        // a text that shrinks also gets its former area repainted.
        const CRect avant = m_rect;
        SetTexte(texte);
        // The manager is asked for again, as the one found when the edit began may no longer be
        // current.
        if (IGfxGestVue* g = GetGestVue()) {
            g->InvalidateVue(avant | m_rect);
        }
    };
    return vue->EditerTexte(std::move(edition));
}

CGfxNumBlock::CGfxNumBlock()
{
    m_nKind = OBJ_GFX_NUM_BLOCK;
    m_crFond = RGB(255, 255, 255);
    SetTexte("BXX");
}

std::string CGfxNumBlock::Libelle(uint32_t numero)
{
    // Two digits at least: 7 gives "B07" and 123 gives "B123". The largest 32-bit number takes 11
    // characters and the terminator, which fits in 16.
    char texte[16];
    std::snprintf(texte, sizeof texte, "B%02u", numero);
    return texte;
}

void CGfxNumBlock::Relabel(uint32_t numero)
{
    const CRect avant = m_rect;
    SetTexte(Libelle(numero));
    // Passing true also re-anchors the label, so m_rect is final before the repaint below reads
    // it.
    AutoSize(nullptr, true);
    if (IGfxGestVue* vue = GetGestVue()) {
        vue->InvalidateVue(avant | m_rect);
    }
}

namespace {

// A function block of the model seen as a block source.
class CFctBlocSource final : public IGfxBlocSource {
public:
    // Borrowed, and dereferenced unchecked by the accessors: it must be set before any of them is
    // called.
    CFctBase* pBloc = nullptr;
    uint32_t GetNumeroBloc() const override { return pBloc->GetNumero(); }
    const std::string* GetCommentaire() const override { return &pBloc->GetCommentaire(); }
    bool IsCommentaireAffiche() const override { return pBloc->IsAfficheCommentaire(); }
    void SetCommentaireAffiche(bool affiche) override { pBloc->SetAfficheCommentaire(affiche); }
};

} // namespace

// An object that implements the interface is returned as it is; a model block is wrapped; anything
// else, null included, gives null.
IGfxBlocSource* GfxBlocSource(CBaseObjet* objet)
{
    if (auto* source = dynamic_cast<IGfxBlocSource*>(objet)) {
        return source;
    }
    auto* bloc = dynamic_cast<CFctBase*>(objet);
    if (bloc == nullptr) {
        return nullptr;
    }
    // One adapter serves every call, so the result must be used at once and neither stored nor
    // deleted: sources taken for blocks 3 and then 4 would both report 4.
    static CFctBlocSource vue;
    vue.pBloc = bloc;
    return &vue;
}

void CGfxNumBlock::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    if (code == ABONNE_NOTIFY_ADD && size == sizeof(SAbonneSource) && source != nullptr) {
        if (source->GetKind() == OBJ_FONCTION) {
            if (auto* bloc = GfxBlocSource(source)) {
                Relabel(bloc->GetNumeroBloc());
            }
        } else if (source->GetKind() == OBJ_GFX_FONCTION) {
            // The kind test above is what justifies the static_cast. The id is kept beside the
            // pointer for the alive test in Reancre.
            m_pAncre = static_cast<CGfxObjet*>(source);
            m_nIdAncre = source->GetId();
        }
    } else if (code == ABONNE_NOTIFY_REMOVE && size == sizeof(SAbonneSource) && source == m_pAncre) {
        m_pAncre = nullptr; // the anchor left: never followed once gone
    } else if (code == GFX_NOTIFY_NUMERO_BLOC && size == sizeof(uint32_t) && payload != nullptr) {
        uint32_t numero = 0;
        // Copied out byte by byte, as an untyped payload promises no alignment. This notification
        // ends here, while additions and removals also go on to CGfxNote.
        std::memcpy(&numero, payload, sizeof numero);
        Relabel(numero);
        return;
    }
    CGfxNote::OnNotify(source, code, payload, size);
}

// The requested point is ignored: the position follows from the anchor alone, and without a live
// anchor the label stays where it is.
void CGfxNumBlock::MoveTo(const CPoint&)
{
    Reancre();
}

void CGfxNumBlock::Reancre()
{
    if (m_pAncre == nullptr || !IsObjetAlive(m_pAncre, m_nIdAncre)) {
        return;
    }
    // In sheet units, whatever zoom the anchor took first.
    const CRect ancre = m_pAncre->GetRectLogique();
    // A box standing on a terminal is a little lower than the terminal,
    // whose name starts at the terminal's top beside it: the number stays
    // above both.
    int haut = ancre.top;
    if (auto* box = dynamic_cast<CGfxFonction*>(m_pAncre))
        if (CGfxPlotES* terminal = box->GetTerminal())
            haut = std::min(haut, terminal->GetRectLogique().top);
    const CSize taille = m_rectLogique.Size();
    // With an anchor at (100, 200, 160, 280), a terminal top at 190 and a label 30 by 12, the
    // corner is (172, 178) and the label's bottom rests at 190.
    const CPoint coin(ancre.right + 12, haut - taille.cy);
    // Set directly, because MoveTo is overridden to call this method and would recurse without
    // end.
    SetRectLogique(CRect(coin, taille));
}

void CGfxNumBlock::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    // The text's height does not follow the zoom exactly: the label keeps
    // its bottom on its anchor.
    CGfxNote::SetZoom(numerateur, denominateur);
    Reancre();
}

void CGfxNumBlock::AutoSize(CDC* dc, bool reancrer)
{
    CGfxNote::AutoSize(dc, reancrer);
    if (reancrer) {
        Reancre();
    }
}

void CGfxNumBlock::Draw(CDC& dc)
{
    // Measured again with the DC in use; false keeps painting from moving the label to its anchor.
    AutoSize(&dc, false);
    CGfxNote::Draw(dc);
}

bool CGfxNumBlock::Serialize(CBaseBuffer& ar)
{
    CGfxNote::Serialize(ar);
    // The background is white whatever the base part has just read.
    m_crFond = RGB(255, 255, 255);
    return true;
}
