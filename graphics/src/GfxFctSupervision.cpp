/*
 * Draws a box for one function block: its picture, its bold name below and, in live modes, the
 * value of output 0 just right of the box. The block arrives as a subscription notice in OnNotify
 * and is kept as a pointer with its id. Remesure sizes the box through CalcTaille, which also
 * fills the name and height fields that drawing reads, so it has to run first. Draw records where
 * the value was painted, and hit testing, labels and forcing look it up there. RedrawEtat compares
 * the value with the last one marked to avoid needless repaints.
 */
#include "graphics/GfxFctSupervision.h"

#include <algorithm>

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLdCellule.h"
#include "platform/Text.h"

namespace {

constexpr uint32_t IDS_ETAPE_ACTIVE = 38118;
constexpr uint32_t IDS_ON = 38119;
constexpr uint32_t IDS_OFF = 38120;
constexpr uint32_t kModeTypeEtape = 4099;
constexpr uint32_t kTypeBinaire = 2;
constexpr uint32_t kTypeAnalogique = 5;
constexpr COLORREF kBlanc = 0xFFFFFF;
constexpr COLORREF kNoir = 0x000000;
// Room left of the name line, and the box's margin on each side.
constexpr int kRetraitNom = 15;
constexpr int kMarge = 3;

bool IsModeLive(int mode)
{
    return mode == 1 || mode == 2;
}

// DT_CALCRECT makes DrawText fill r with the size needed instead of drawing. A null fonte measures
// with the font already selected; otherwise the former font is put back, so the caller's selection
// survives.
CSize Mesure(CDC& dc, const std::string& texte, const CFont* fonte)
{
    CFont ancienne;
    if (fonte != nullptr) {
        ancienne = dc.SelectObject(*fonte);
    }
    CRect r;
    dc.DrawText(texte, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    if (fonte != nullptr) {
        dc.SelectObject(ancienne);
    }
    return r.Size();
}

// The block's comment beside the box, in the box's view: a box read back
// from a file is in its view when read, a pasted or dropped one joins it
// afterwards, and then takes its comment.
void AttacherCommentaire(CGfxFctSupervision* boite, CFctBase* bloc)
{
    CBaseGestObjet* gest = boite->GetGest();
    // AfterLoad and OnAddToGest both call this, since either may be the first moment when block,
    // view and manager are all present. A call that comes too early returns here.
    if (bloc == nullptr || boite->GetGestVue() == nullptr || gest == nullptr) {
        return;
    }
    // A comment saved with the box came back with it: a second one would
    // draw the same text twice.
    CBaseGestObjet existants(false);
    CollectAbonnes(boite, &existants, 1, OBJ_GFX_COMMENT);
    const bool dejaLa = existants.GetCount() != 0;
    existants.RemoveAll();
    if (dejaLa) {
        return;
    }
    auto* commentaire = new CGfxComment();
    commentaire->SetRect(CRect());
    gest->AddObjet(commentaire);
    ::AddAbonne(boite, commentaire);
    ::AddAbonne(bloc, commentaire);
    commentaire->SetVisible(bloc->IsAfficheCommentaire());
}

} // namespace

CGfxFctSupervision::CGfxFctSupervision()
{
    m_nKind = OBJ_GFX_FCT_SUPERVISION;
}

CGfxFctSupervision* CGfxFctSupervision::Create(const CPoint& position)
{
    auto* box = new CGfxFctSupervision();
    box->MoveTo(position);
    return box;
}

// The stored pointer can outlive the block, so the id kept beside it is checked first. Callers get
// null both when no block is attached and when it is gone, and have to test for it.
CFctBase* CGfxFctSupervision::GetFonction() const
{
    return m_pBloc != nullptr && IsObjetAlive(m_pBloc, m_nIdBloc) ? m_pBloc : nullptr;
}

IGfxVue* CGfxFctSupervision::Vue() const
{
    IGfxGestVue* gest = GetGestVue();
    return gest != nullptr ? gest->GetVueGfx() : nullptr;
}

bool CGfxFctSupervision::HasFenetre() const
{
    IGfxVue* vue = Vue();
    return vue != nullptr && vue->HasFenetre();
}

CFont* CGfxFctSupervision::FonteValeur() const
{
    IGfxVue* vue = Vue();
    return vue != nullptr ? vue->GetFonte(0) : nullptr;
}

CFont CGfxFctSupervision::FonteNom() const
{
    IGfxVue* vue = Vue();
    const CFont* base = vue != nullptr ? vue->GetFonte(1) : nullptr;
    // Without a view, or without its font 1, the message box font is the base, so there is still a
    // bold font to measure and draw with.
    LOGFONT lf = base != nullptr ? base->GetLogFont() : GetMessageBoxLogFont();
    lf.lfWeight = FW_BOLD;
    return CFont(lf);
}

bool CGfxFctSupervision::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    // For a file the block is not written from here. For other media its data follows the box's
    // own, and nothing is added when no living block is attached.
    if (ar.IsStoring() && ar.GetMedium() != MEDIUM_FICHIER) {
        if (CFctBase* bloc = GetFonction()) {
            bloc->Serialize(ar);
        }
    }
    return true;
}

void CGfxFctSupervision::AfterLoad(CBaseBuffer& ar)
{
    CGfxObjet::AfterLoad(ar);
    AttacherCommentaire(this, GetFonction());
}

void CGfxFctSupervision::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    // The notice code and the payload size are checked together, because the size is what tells
    // that the payload has the expected layout.
    if ((code == ABONNE_NOTIFY_ADD || code == ABONNE_NOTIFY_REMOVE) && size == sizeof(SAbonneSource)
        && source != nullptr && source->GetKind() == OBJ_FONCTION) {
        if (code == ABONNE_NOTIFY_ADD) {
            m_pBloc = static_cast<CFctBase*>(source);
            // Pointer and id must both be set before Remesure, which reaches the block through
            // GetFonction and would otherwise find none.
            m_nIdBloc = source->GetId();
            Remesure();
        } else if (source == m_pBloc) {
            // The block may be on its way out: nothing is asked of it.
            m_pBloc = nullptr;
            m_noms.clear();
        }
    } else if (code == FCT_NOTIFY_GRAPHIQUE && size == sizeof(SAbonneData) && payload != nullptr) {
        // The block's live state changed (a refresh of the values, a
        // forcing): the box shows it.
        const auto* data = static_cast<const SAbonneData*>(payload);
        RedrawEtat(static_cast<int>(data->nValeur1), data->nValeur2);
        return;
    }
    CGfxObjet::OnNotify(source, code, payload, size);
}

void CGfxFctSupervision::OnAddToGest(CBaseGestObjet* gest)
{
    CGfxObjet::OnAddToGest(gest);
    // A block attached before the box had a view could not be measured, because Remesure returned
    // early; this call catches up.
    Remesure();
    AttacherCommentaire(this, GetFonction());
}

void CGfxFctSupervision::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    CGfxObjet::SetZoom(numerateur, denominateur);
    // m_tailleImage holds an already zoomed size and the name height is measured with the view's
    // font, so both go stale when the factor changes.
    Remesure();
}

void CGfxFctSupervision::Remesure()
{
    if (GetFonction() == nullptr || GetGestVue() == nullptr) {
        return;
    }
    // The view's own context and a screen-like one measure alike.
    CMemoryDC dc(1, 1);
    const CSize taille = CalcTaille(&dc);
    // An empty size means CalcTaille could not measure, so the box keeps the size it has.
    if (taille.cx != 0 || taille.cy != 0) {
        SetSize(taille);
    }
}

// Besides returning the size, this sets m_tailleImage, m_noms, m_nHauteurNom and m_nHauteurChamp.
// Work is done in zoomed pixels, and only the result is converted to logical units.
CSize CGfxFctSupervision::CalcTaille(CDC* dc)
{
    CFctBase* bloc = GetFonction();
    if (dc == nullptr || bloc == nullptr || Vue() == nullptr) {
        return {};
    }
    const GfxImage image = LoadBitmapResource(bloc->GetBitmapSortie(0));
    const CSize brute = GetBitmapSize(image.get());
    m_tailleImage = CSize(Zoom(brute.cx), Zoom(brute.cy));

    const std::string nom = bloc->GetNom();
    const CFont gras = FonteNom();
    const CSize texte = Mesure(*dc, nom, &gras);
    // The rectangle is relative to the name band; DrawNom shifts it to where the band lies.
    m_noms.assign(1, SNom{CRect(kRetraitNom, 0, kRetraitNom + texte.cx, texte.cy), nom});
    m_nHauteurNom = texte.cy;
    const int largeurNom = texte.cx + kRetraitNom;
    m_nHauteurChamp = Mesure(*dc, EchantillonValeur(kTypeBinaire), FonteValeur()).cy;

    // The wider of picture and name line decides. With a picture 40 by 30 and a name 60 by 12, cx
    // is max(40, 60 + 15) + 6 = 81 and cy is 30 + 12 + 6 = 48.
    const int cx = std::max(static_cast<int>(m_tailleImage.cx), largeurNom) + 2 * kMarge;
    const int cy = m_tailleImage.cy + m_nHauteurNom + 2 * kMarge;
    return CSize(VersLogique(cx), VersLogique(cy));
}

std::string CGfxFctSupervision::EchantillonValeur(uint32_t type)
{
    if (type == kTypeBinaire) {
        return "OFF";
    }
    if (type == kTypeAnalogique) {
        // Six characters, as many as "-32768", the longest text TexteValeur prints for an analogue
        // value.
        return platform::Format("%d", -99999);
    }
    return {};
}

// Text and colour are chosen apart: a forced active step keeps the step text but takes the forcing
// colour, which wins over crLienActif. Types other than binary and analogue get an empty text.
SGfxTexteValeur CGfxFctSupervision::TexteValeur(uint32_t type, uint32_t valeur, uint32_t forcage,
    uint32_t modeType, bool etape)
{
    SGfxTexteValeur v;
    const bool etapeActive = type == kTypeBinaire && valeur == 1 && modeType == kModeTypeEtape && !etape;
    if (FctEtatForce(forcage)) {
        v.crFond = GfxDocument().crForcage;
    } else if (etapeActive) {
        v.crFond = GfxDocument().crLienActif;
    }
    if (etapeActive) {
        v.texte = LoadLangString(IDS_ETAPE_ACTIVE);
    } else if (type == kTypeBinaire) {
        v.texte = LoadLangString(valeur == 1 ? IDS_ON : IDS_OFF);
    } else if (type == kTypeAnalogique) {
        // Only the low 16 bits count and they are read as signed: 65535 prints -1 and 32768 prints
        // -32768.
        v.texte = platform::Format("%d", static_cast<int>(static_cast<int16_t>(valeur)));
    }
    return v;
}

// Drawing, value placement and invalidation all take the band from here, so they stay in agreement
// when the layout changes.
CRect CGfxFctSupervision::GetBandeNom() const
{
    CRect interieur = m_rect;
    interieur.DeflateRect(Zoom(kMarge), Zoom(kMarge));
    const int haut = interieur.top + m_tailleImage.cy + kMarge;
    return CRect(interieur.left, haut, interieur.right, haut + m_nHauteurNom);
}

CRect CGfxFctSupervision::GetRectValeur(CDC& dc) const
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr || m_noms.empty()) {
        return {};
    }
    // The widest text of the output's type: its sample, or an active step.
    const uint32_t type = bloc->GetSortieType(0);
    CSize taille = Mesure(dc, EchantillonValeur(type), FonteValeur());
    if (type == kTypeBinaire) {
        const CSize etape = Mesure(dc, LoadLangString(IDS_ETAPE_ACTIVE), FonteValeur());
        taille = CSize(std::max(taille.cx, etape.cx), std::max(taille.cy, etape.cy));
    }
    const CRect bande = GetBandeNom();
    return CRect(CPoint(m_rect.right, bande.top + m_noms.front().rect.top), taille);
}

void CGfxFctSupervision::Draw(CDC& dc)
{
    CFctBase* bloc = GetFonction();
    if (!HasFenetre()) {
        return;
    }
    dc.Rectangle(m_rect);
    CFont ancienne;
    CFont* fonte = GetFonteVue();
    if (fonte != nullptr) {
        ancienne = dc.SelectObject(*fonte);
    }
    CRect interieur = m_rect;
    interieur.DeflateRect(Zoom(kMarge), Zoom(kMarge));
    const CRect bandeImage(interieur.left, interieur.top, interieur.right,
        interieur.top + m_tailleImage.cy + kMarge);
    if (bloc != nullptr) {
        const GfxImage image = LoadBitmapResource(bloc->GetBitmapSortie(0));
        if (image && !image->isNull()) {
            DrawBitmap(image.get(), dc, bandeImage, false, false, kBlanc, m_nNumerateur, m_nDenominateur);
        }
        DrawNom(dc, GetBandeNom());
    }
    // Printing leaves the screen untouched, so it does not count. If the value painted now is not
    // the one last marked, the flag forces the next RedrawEtat to repaint, even when the value has
    // gone back to the marked one by then.
    if (!dc.IsPrinting() && !(ValeurMontree() == m_valeurMarquee)) {
        m_bDessinDifferent = true;
    }
    if (bloc != nullptr && IsModeLive(GfxModeDocument()) && !m_noms.empty()) {
        const uint32_t type = bloc->GetSortieType(0);
        const uint32_t valeur = GetValeur(FCT_GROUPE_SORTIE, 0);
        // Forcing changes only the background colour, so 0 is enough to measure the text;
        // DrawValeur below receives the real state.
        const std::string texte = TexteValeur(type, valeur, 0, bloc->GetModeType(), false).texte;
        const CSize taille = Mesure(dc, texte, FonteValeur());
        const CRect bande = GetBandeNom();
        const CRect champ(CPoint(m_rect.right, bande.top + m_noms.front().rect.top), taille);
        DrawValeur(dc, champ, type, valeur, GetForcage(FCT_GROUPE_SORTIE, 0), false);
        m_champs.assign(1, champ);
        m_champs2.assign(1, champ);
    } else {
        // Without a live value the old fields must go, or HitTest and GetChampAt would go on
        // answering for text no longer shown.
        m_champs.clear();
        m_champs2.clear();
    }
    if (fonte != nullptr) {
        dc.SelectObject(ancienne);
    }
}

void CGfxFctSupervision::DrawNom(CDC& dc, const CRect& bande)
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr || GetGestVue() == nullptr || Vue() == nullptr) {
        return;
    }
    const int ancienMode = dc.SetBkMode(TRANSPARENT);
    const bool aDroite = bloc->GetNbSorties() != 0 || bloc->GetNbPinsAux() != 0;
    const unsigned format = (aDroite ? DT_RIGHT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE;
    const CFont gras = FonteNom();
    for (const SNom& nom : m_noms) {
        CRect r = nom.rect;
        r.OffsetRect(bande.left, bande.top);
        // The measured rectangle is stretched to the band's edge, so that the alignment flags work
        // on the width of the box and not on that of the text.
        if (aDroite) {
            r.right = bande.right;
        } else {
            r.left = bande.left;
            r.right = bande.right;
        }
        std::string texte = nom.texte;
        const auto marque = texte.empty() ? 0 : static_cast<uint8_t>(texte[0]);
        if (marque == 250 || marque == 72 || marque == 18) {
            std::erase(texte, static_cast<char>(marque));
            const int index = marque == 72 ? 1 : 0;
            const char glyphe = static_cast<char>(marque == 72 ? 173 : marque);
            const auto& polices = GfxLdDocument().policeSymbole;
            const CFont* symbole = polices ? polices(index) : nullptr;
            if (symbole != nullptr) {
                const std::string g(1, glyphe);
                if (aDroite) {
                    // The glyph must end just before the right-aligned name: with a right edge at
                    // 200 and a name 50 wide, its own right edge becomes 149.
                    const int reste = Mesure(dc, texte, &gras).cx;
                    CRect rg = r;
                    rg.right -= reste + 1;
                    const CFont old = dc.SelectObject(*symbole);
                    dc.DrawText(g, rg, format);
                    dc.SelectObject(old);
                } else {
                    const CFont old = dc.SelectObject(*symbole);
                    dc.DrawText(g, r, format);
                    r.left += dc.GetTextExtent(g).cx + 1;
                    dc.SelectObject(old);
                }
            }
        }
        const CFont old = dc.SelectObject(gras);
        dc.DrawText(texte, r, format);
        dc.SelectObject(old);
    }
    dc.SetBkMode(ancienMode);
}

void CGfxFctSupervision::DrawValeur(CDC& dc, const CRect& rect, uint32_t type, uint32_t valeur, uint32_t forcage,
    bool etape)
{
    if (type == 3) {
        return;
    }
    CFctBase* bloc = GetFonction();
    const SGfxTexteValeur v = TexteValeur(type, valeur, forcage, bloc != nullptr ? bloc->GetModeType() : 0, etape);
    // SaveDC and RestoreDC undo the colours, the background mode and the font in one step, so the
    // selection made by Draw is still there afterwards.
    const int sauve = dc.SaveDC();
    dc.SetTextColor(kNoir);
    dc.SetBkColor(v.crFond);
    dc.SetBkMode(OPAQUE);
    if (CFont* fonte = FonteValeur()) {
        dc.SelectObject(*fonte);
    }
    CRect r = rect;
    dc.DrawText(v.texte, r, DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
    dc.RestoreDC(sauve);
}

bool CGfxFctSupervision::HitTest(const CPoint& point)
{
    if (CGfxObjet::HitTest(point)) {
        return true;
    }
    if (!IsModeLive(GfxModeDocument())) {
        return false;
    }
    // The value field lies to the right of m_rect, so the base test misses it. m_champs holds what
    // the last Draw painted.
    return std::any_of(m_champs.begin(), m_champs.end(), [&](const CRect& r) { return r.PtInRect(point); });
}

void CGfxFctSupervision::GetBoundRect(CRect& rect, int depth)
{
    CGfxObjet::GetBoundRect(rect, depth);
    // From depth 2 on, the bounds grow on both sides by the widest analogue sample, which makes
    // room for the value drawn beside the box.
    if (depth >= 2 && IsVisible()) {
        CMemoryDC dc(1, 1);
        const int large = Mesure(dc, EchantillonValeur(kTypeAnalogique), FonteValeur()).cx;
        CRect elargi = m_rect;
        elargi.InflateRect(large, 0);
        rect.UnionRect(rect, elargi);
    }
}

// groupe, pin and type are written only when true is returned, so callers give them starting
// values. A point in no field and a field without a matching output both give false.
bool CGfxFctSupervision::GetChampAt(const CPoint& point, int& groupe, int& pin, uint32_t& type) const
{
    CFctBase* bloc = GetFonction();
    for (size_t i = 0; i < m_champs.size(); ++i) {
        if (!m_champs[i].PtInRect(point)) {
            continue;
        }
        // The one field shows output 0.
        if (bloc == nullptr || i >= bloc->GetNbSorties()) {
            return false;
        }
        groupe = FCT_GROUPE_SORTIE;
        pin = static_cast<int>(i);
        type = bloc->GetSortieType(pin);
        return true;
    }
    return false;
}

uint32_t CGfxFctSupervision::GetValeur(int groupe, int pin) const
{
    // Inputs read their source's live value through the block's link record.
    CFctBase* bloc = GetFonction();
    return bloc != nullptr ? bloc->GetPinValeur(pin, groupe) : 0;
}

// This is the raw pin state; FctEtatForce tells whether it means forced.
uint32_t CGfxFctSupervision::GetForcage(int groupe, int pin) const
{
    CFctBase* bloc = GetFonction();
    return bloc != nullptr ? bloc->GetPinEtat(pin, groupe) : 0;
}

int CGfxFctSupervision::EditParam()
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr) {
        return 0;
    }
    bloc->EditParam(0);
    return 1;
}

// The pointer returned leads into m_strLibelle, so it holds only until either GetLibelle overload
// writes that string again or the box goes away.
const char* CGfxFctSupervision::GetLibelle()
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr || m_noms.empty()) {
        return nullptr;
    }
    m_strLibelle = bloc->GetLibelleLigne(0);
    return m_strLibelle.c_str();
}

const char* CGfxFctSupervision::GetLibelle(const CPoint& point)
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr || m_noms.empty()) {
        return nullptr;
    }
    int groupe = 0;
    int pin = 0;
    uint32_t type = 0;
    if (GetChampAt(point, groupe, pin, type) && pin < std::min<int>(bloc->GetNbSorties(), 1)) {
        if (groupe == FCT_GROUPE_ENTREE) {
            bloc->GetTexteEntree(pin, m_strLibelle);
        } else {
            bloc->GetTexteSortie(pin, m_strLibelle);
        }
        return m_strLibelle.c_str();
    }
    return GetLibelle();
}

// Gives the text and colour of output 0, or a default value outside live modes, so that RedrawEtat
// can compare one state with another.
SGfxTexteValeur CGfxFctSupervision::ValeurMontree() const
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr || m_noms.empty() || !IsModeLive(GfxModeDocument())) {
        return {};
    }
    return TexteValeur(bloc->GetSortieType(0), GetValeur(FCT_GROUPE_SORTIE, 0), GetForcage(FCT_GROUPE_SORTIE, 0),
        bloc->GetModeType(), false);
}

void CGfxFctSupervision::RedrawEtat(int depth, uint32_t etat)
{
    IGfxVue* vue = Vue();
    // A refresh of the live values draws the box's field again only when
    // the value or its colour changed.
    const SGfxTexteValeur valeur = ValeurMontree();
    // Three cases ask for a repaint: the first call, a Draw that painted something other than the
    // marked value, and a new text or colour.
    const bool change = !m_bValeurMarquee || m_bDessinDifferent || !(valeur == m_valeurMarquee);
    m_valeurMarquee = valeur;
    m_bValeurMarquee = true;
    m_bDessinDifferent = false;
    if (change && vue != nullptr && vue->HasFenetre() && GetFonction() != nullptr && !m_noms.empty()) {
        vue->Invalidate(GetBandeNom(), true);
        // These are still the rectangles of the last paint, so the former text is erased where it
        // stood.
        for (const CRect& r : m_champs) {
            vue->Invalidate(r, true);
        }
        // The widest value the output can show covers any former one.
        CMemoryDC dc(1, 1);
        vue->Invalidate(GetRectValeur(dc), true);
        for (const CRect& r : m_champs2) {
            vue->Invalidate(r, true);
        }
    }
    CGfxObjet::RedrawEtat(depth, etat);
}

void CGfxFctSupervision::Forcer(uint32_t action, uint32_t /*mode*/, const CPoint& point)
{
    CFctBase* bloc = GetFonction();
    if (bloc == nullptr) {
        return;
    }
    int groupe = FCT_GROUPE_SORTIE;
    int pin = 0;
    uint32_t type = 0;
    if (!GetChampAt(point, groupe, pin, type)) {
        // A point outside the value field acts on output 0.
        groupe = FCT_GROUPE_SORTIE;
        pin = 0;
        type = bloc->GetSortieType(0);
    }
    const uint32_t valeur = GetValeur(groupe, pin);
    const bool force = FctEtatForce(GetForcage(groupe, pin));
    const SGfxDocument& doc = GfxDocument();
    uint32_t nouvelle = valeur;
    if (type == kTypeBinaire) {
        // A pin not yet forced is flipped: 1 becomes 0, anything else becomes 1. A pin already
        // forced keeps its value here, and only action 2 flips it.
        if (!force) {
            nouvelle = valeur == 1 ? 0 : 1;
        }
        if (action == 2) {
            nouvelle = valeur == 1 ? 0 : 1;
            // Action 2 needs the document's handler to agree. Without a handler, or when it
            // answers false, the block is left alone and the box is only repainted.
            if (!doc.forcagePermanent || !doc.forcagePermanent(this, nouvelle)) {
                if (IGfxVue* vue = Vue()) {
                    vue->Invalidate(m_rect, true);
                }
                return;
            }
        }
    } else if (type == kTypeAnalogique && (action == 2 || (action == 1 && !force))) {
        // The range starts as 0 to 32767, the positive half of a signed 16-bit value, before the
        // block is asked for its own limits.
        int32_t mini = 0;
        int32_t maxi = 0x7FFF;
        if (groupe == FCT_GROUPE_SORTIE) {
            bloc->GetPlageValeur2(pin, mini, maxi);
        } else {
            bloc->GetPlageValeur(pin, mini, maxi);
        }
        if (!doc.forcageAnal || !doc.forcageAnal(this, mini, maxi, nouvelle)) {
            return;
        }
    }
    // Each refusal above returns before this point. Where no new value was asked for, as with
    // action 1 on an analogue pin already forced, nouvelle still equals the current value.
    bloc->NotifyGraphiques(2, 1);
    bloc->ForcePin(pin, groupe, static_cast<int>(action), nouvelle);
    bloc->NotifyGraphiques(2, 1);
}
