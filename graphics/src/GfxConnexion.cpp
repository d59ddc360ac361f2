/*
 * Implements the pins of block graphics and the nets that group the links leaving them. A pin
 * stores its group and number and asks its block for the type, name, value and state, so it holds
 * no copy of the model. Subscription notices attach and detach the block and the net, and the
 * accessors check the stored id before giving either out. Live values pass through ValeurMontree,
 * which Draw and RedrawEtat compare with the last marked value to limit repainting. Forcing an
 * input goes to the pin at the other end of its link, where ForcePin hands the value to the block.
 */
#include "graphics/GfxConnexion.h"

#include <algorithm>
#include <cstdio>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctServices.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseSerialiseList.h"
#include "core/LangString.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "platform/Text.h"

namespace {

// Texts of the live values.
constexpr uint32_t IDS_ETAPE_ACTIVE = 38118;
constexpr uint32_t IDS_ON = 38119;
constexpr uint32_t IDS_OFF = 38120;
// Mode types of the sheet terminals and of the step blocks.
constexpr uint32_t kModeTypeEntree = 4096;
constexpr uint32_t kModeTypeSortie = 4102;
constexpr uint32_t kModeTypeEtape = 4099;
// Width of the pen of every pin style.
constexpr uint8_t kLargeurPin = 2;

// The size of a text on one line in a font (the context's own without one).
CSize MesureTexte(const std::string& texte, CFont* fonte)
{
    // A one-pixel memory context is enough for font metrics, and lets texts be measured outside of
    // any painting.
    CMemoryDC dc(1, 1);
    if (fonte != nullptr) {
        dc.SelectObject(*fonte);
    }
    return dc.GetTextExtent(texte);
}

} // namespace

SGfxDocument& GfxDocument()
{
    static SGfxDocument document;
    return document;
}

int GfxModeDocument()
{
    const SGfxDocument& doc = GfxDocument();
    // The hook, when set, wins over the active document. With neither, the mode is 0 and
    // ValeurMontree shows no value.
    if (doc.mode) {
        return doc.mode();
    }
    IFctDocument* document = GetActiveFctDocument();
    return document != nullptr ? document->GetMode() : 0;
}

std::string GfxNomLienSuivant(CFctBase* bloc)
{
    CFctGraphe* graphe = bloc != nullptr ? bloc->GetGraphe() : nullptr;
    // Two digits are a minimum, not a limit: 7 gives L07 and 100 gives L100. Each call uses up one
    // number of the graph; a block without a graph gets L01.
    return platform::Format("L%02d", graphe != nullptr ? graphe->TakeNextLibelle() : 1);
}

CGfxConnexion::CGfxConnexion()
{
    m_nKind = OBJ_GFX_CONNEXION;
    m_nForme = GFX_FORME_RECTANGLE;
    m_nLargeurPen = kLargeurPin;
    m_bCreux = true;
    m_bBordure = false;
    m_crPen = 0;
    m_crFond = 0xFFFFFF;
}

CGfxConnexion::~CGfxConnexion()
{
    if (CGfxGestLien* net = GetNet()) {
        // With auto-delete off, the net's destructor only takes the links off its list.
        // DeleteAbonnes below then deals with this pin's subscribers, so the net must go first.
        net->SetAutoDelete(false);
        delete net; // tells this pin (notification 5), which forgets it
    }
    m_pNet = nullptr;
    DeleteAbonnes(this, 1, 0);
}

CGfxConnexion* CGfxConnexion::Create(uint32_t type, uint32_t numero, const CSize& taille, const CPoint& position)
{
    auto* pin = new CGfxConnexion();
    pin->m_nType = type;
    pin->m_nNumero = numero;
    pin->MoveTo(position);
    pin->SetSize(taille);
    return pin;
}

CFctBase* CGfxConnexion::GetBloc() const
{
    return m_pBloc != nullptr && IsObjetAlive(m_pBloc, m_nIdBloc) ? m_pBloc : nullptr;
}

CGfxGestLien* CGfxConnexion::GetNet() const
{
    return m_pNet != nullptr && IsObjetAlive(m_pNet, m_nIdNet) ? m_pNet : nullptr;
}

// Type 3 connects at the middle of the bottom edge, the others at the middle of the right edge.
// For a rectangle from (10, 20) to (18, 28) that is (14, 28) or (18, 24).
CPoint CGfxConnexion::GetPointConnexion() const
{
    if (GetTypeDonnee() == 3) {
        return {(m_rect.left + m_rect.right) / 2, m_rect.bottom};
    }
    return {m_rect.right, (m_rect.top + m_rect.bottom) / 2};
}

uint32_t CGfxConnexion::GetTypeDonnee() const
{
    CFctBase* bloc = GetBloc();
    // Without a block, or for a group beyond the auxiliary one, the type is 0, which matches none
    // of the typed cases in drawing, value text or forcing.
    if (bloc == nullptr || m_nType > GFX_PIN_AUX) {
        return 0;
    }
    return bloc->GetPinType(static_cast<int>(m_nType), static_cast<int>(m_nNumero));
}

char CGfxConnexion::GetCote() const
{
    CFctBase* bloc = GetBloc();
    return bloc != nullptr ? bloc->GetCotePin(static_cast<int>(m_nType), static_cast<int>(m_nNumero)) : 'L';
}

bool CGfxConnexion::IsConnectee() const
{
    CFctBase* bloc = GetBloc();
    if (bloc == nullptr) {
        return false;
    }
    const int i = static_cast<int>(m_nNumero);
    switch (m_nType) {
    case GFX_PIN_ENTREE:
        return bloc->IsEntreeConnectee(i);
    case GFX_PIN_SORTIE: {
        const SFctSortieRec* rec = bloc->GetSortie(i);
        return rec != nullptr && rec->nLiens != 0;
    }
    // Whatever is neither input nor output is looked up among the auxiliary pins. A missing record
    // counts as not connected.
    default: {
        const SFctPinAuxRec* rec = bloc->GetPinAux(i);
        return rec != nullptr && rec->nLiens != 0;
    }
    }
}

std::string CGfxConnexion::GetNomLien() const
{
    CFctBase* bloc = GetBloc();
    return bloc != nullptr ? bloc->GetNomPin(static_cast<int>(m_nNumero), static_cast<int>(m_nType)) : std::string();
}

void CGfxConnexion::NommerLien()
{
    if (CFctBase* bloc = GetBloc()) {
        bloc->SetNomPin(static_cast<int>(m_nNumero), static_cast<int>(m_nType), GfxNomLienSuivant(bloc));
    }
}

void CGfxConnexion::SetNomLien(const std::string& nom)
{
    if (CFctBase* bloc = GetBloc()) {
        bloc->SetNomPin(static_cast<int>(m_nNumero), static_cast<int>(m_nType), nom);
    }
}

// Gives the new name to this pin and to the input at the far end of each of its links, so that
// both ends keep the same one. The labels are invalidated along the way, when there is a view.
bool CGfxConnexion::RenommerLien(const std::string& nom)
{
    CGfxGestLien* net = GetNet();
    CFctBase* bloc = GetBloc();
    // Only the source side may rename, and only while the net has no note text; otherwise nothing
    // is touched and the result is false.
    if (m_nType == GFX_PIN_ENTREE || !IsConnectee() || bloc == nullptr || net == nullptr
        || !net->GetTexteNote().empty()) {
        return false;
    }
    const int i = static_cast<int>(m_nNumero);
    const int groupe = static_cast<int>(m_nType);
    bloc->FreeNomPin(i, groupe);
    bloc->SetNomPin(i, groupe, nom);
    IGfxGestVue* vue = GetGestVue();
    CBaseGestObjet liens(false);
    CollectAbonnes(this, &liens, 1, OBJ_GFX_LIEN);
    for (POSITION pos = liens.GetHeadPosition(); pos != nullptr;) {
        auto* lien = static_cast<CGfxLien*>(CBaseGestObjet::GetNext(pos));
        if (vue != nullptr) {
            vue->InvalidateVue(lien->GetRectEtiquette(false));
        }
        if (CGfxConnexion* dest = lien->GetDestination()) {
            if (CFctBase* blocDest = dest->GetBloc()) {
                blocDest->FreeNomPin(static_cast<int>(dest->m_nNumero), FCT_GROUPE_ENTREE);
                blocDest->SetNomPin(static_cast<int>(dest->m_nNumero), FCT_GROUPE_ENTREE, nom);
            }
            if (vue != nullptr) {
                vue->InvalidateVue(lien->GetRectEtiquette(true));
            }
        }
    }
    return true;
}

// Returns the first link among the subscribers, or null. An output may feed several links, so
// GetOtherConnexion gives just one of its destinations.
CGfxLien* CGfxConnexion::GetLien() const
{
    const CBaseListAbonne* liste = GetListAbonne(this);
    if (liste == nullptr) {
        return nullptr;
    }
    for (POSITION pos = liste->GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
        if (objet->GetKind() == OBJ_GFX_LIEN) {
            return static_cast<CGfxLien*>(objet);
        }
    }
    return nullptr;
}

CGfxConnexion* CGfxConnexion::GetOtherConnexion() const
{
    CGfxLien* lien = GetLien();
    if (lien == nullptr) {
        return nullptr;
    }
    return m_nType == GFX_PIN_ENTREE ? lien->GetSource() : lien->GetDestination();
}

void CGfxConnexion::CreateNet()
{
    // Input pins get no net of their own, and an existing live one is kept, so repeated calls are
    // harmless.
    if (m_nType == GFX_PIN_ENTREE || GetNet() != nullptr) {
        return;
    }
    auto* net = new CGfxGestLien();
    // The net isn't stored here: the subscription below makes OnNotify record it with its id, and
    // GetNet relies on that pair.
    net->SetGestVue(dynamic_cast<CGfxGestVue*>(GetGestVue()), true);
    ::AddAbonne(net, this);
}

SFctConnexion* CGfxConnexion::GetConnexionEntree() const
{
    CFctBase* bloc = GetBloc();
    return bloc != nullptr && m_nType == GFX_PIN_ENTREE ? bloc->GetEntree(static_cast<int>(m_nNumero)) : nullptr;
}

void CGfxConnexion::RemoveLien(SFctConnexion* lien)
{
    CFctBase* bloc = GetBloc();
    if (bloc != nullptr && IsConnectee()) {
        bloc->RemoveLien(static_cast<int>(m_nNumero), static_cast<int>(m_nType), lien);
    }
}

uint32_t CGfxConnexion::GetPinValeur() const
{
    CFctBase* bloc = GetBloc();
    return bloc != nullptr ? bloc->GetPinValeur(static_cast<int>(m_nNumero), static_cast<int>(m_nType)) : 0;
}

uint32_t CGfxConnexion::GetPinEtat() const
{
    CFctBase* bloc = GetBloc();
    return bloc != nullptr ? bloc->GetPinEtat(static_cast<int>(m_nNumero), static_cast<int>(m_nType)) : 0;
}

void CGfxConnexion::NotifyBlock(uint32_t valeur)
{
    if (CFctBase* bloc = GetBloc()) {
        bloc->NotifyGraphiques(valeur, 1);
    }
}

bool CGfxConnexion::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        // The group takes one byte and the number one word in the stream, so they must stay within
        // 0 to 255 and 0 to 65535. The loading branch reads them in this same order.
        ar.WriteByte(static_cast<uint8_t>(m_nType));
        ar.WriteWord(static_cast<uint16_t>(m_nNumero));
        // In a file the net's own links and the pin's subscribers are left out; on the other media
        // they are written as well, the links straight after their net.
        const bool presse = ar.GetMedium() != MEDIUM_FICHIER;
        if (CGfxGestLien* net = GetNet()) {
            net->Serialize(ar);
            if (presse) {
                net->SerializeLiens(ar);
            }
            SerializeListesAbonnes(ar, net, 1);
        }
        if (presse) {
            SerializeListesAbonnes(ar, this, 1);
        }
    } else {
        uint8_t type = 0;
        uint16_t numero = 0;
        ar.ReadByte(type);
        ar.ReadWord(numero);
        m_nType = type;
        m_nNumero = numero;
    }
    return true;
}

void CGfxConnexion::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
    // Only the group and number are copied. The block and the net come to the new pin through its
    // own subscriptions.
    if (auto* pin = dynamic_cast<CGfxConnexion*>(other)) {
        m_nType = pin->m_nType;
        m_nNumero = pin->m_nNumero;
    }
}

void CGfxConnexion::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    if ((code == ABONNE_NOTIFY_ADD || code == ABONNE_NOTIFY_REMOVE) && size == sizeof(SAbonneSource)
        && source != nullptr) {
        const bool ajout = code == ABONNE_NOTIFY_ADD;
        if (IsKindFonctionLike(source->GetKind())) {
            if (ajout) {
                m_pBloc = static_cast<CFctBase*>(source);
                m_nIdBloc = source->GetId();
            } else {
                // The block is leaving (often from its own destructor): the
                // links let go of the pin without reaching into it.
                m_pBloc = nullptr;
                // The links are gathered first because unsubscribing changes the list being
                // walked. With m_pBloc already null, RemoveLien finds no block and does nothing.
                CBaseGestObjet liens(false);
                CollectAbonnes(this, &liens, 1, OBJ_GFX_LIEN);
                for (POSITION pos = liens.GetHeadPosition(); pos != nullptr;) {
                    ::RemoveAbonne(this, static_cast<CBaseAbonne*>(CBaseGestObjet::GetNext(pos)));
                }
            }
        } else if (source->GetKind() == OBJ_GEST_LIEN) {
            if (ajout) {
                m_pNet = static_cast<CGfxGestLien*>(source);
                m_nIdNet = source->GetId();
            } else {
                m_pNet = nullptr;
            }
        }
    }
    CGfxForme::OnNotify(source, code, payload, size);
}

void CGfxConnexion::OnRemoveAbonne(CBaseObjet* abonne)
{
    if (abonne == nullptr || abonne->GetKind() != OBJ_GFX_LIEN) {
        return;
    }
    auto* lien = static_cast<CGfxLien*>(abonne);
    // A link marked as outside the model has no record in the block to withdraw.
    if (lien->IsHorsModele()) {
        return;
    }
    // An input names no particular link. The other groups can have several, so the one to drop is
    // identified by the input record of its destination, or by null when that end is gone.
    if (m_nType == GFX_PIN_ENTREE) {
        RemoveLien(nullptr);
        return;
    }
    CGfxConnexion* dest = lien->GetDestination();
    RemoveLien(dest != nullptr ? dest->GetConnexionEntree() : nullptr);
}

CRect CGfxConnexion::GetRectHit() const
{
    CRect r = m_rect;
    // The margin is the zoom in whole units: 1 at 3/2, 2 at 2/1, and 0 below full size. It widens
    // the target only along the axis of the pin's side.
    const int e = m_nNumerateur / m_nDenominateur;
    switch (GetCote()) {
    case 'L':
    case 'R':
    case 'l':
    case 'r':
        r.InflateRect(e, 0);
        break;
    case 'U':
    case 'D':
    case 'u':
    case 'd':
        r.InflateRect(0, e);
        break;
    default:
        break;
    }
    return r;
}

bool CGfxConnexion::HitTest(const CPoint& point)
{
    return GetRectHit().PtInRect(point);
}

std::string CGfxConnexion::GetTexteValeur() const
{
    const uint32_t type = GetTypeDonnee();
    CFctBase* bloc = GetBloc();
    // Only the value 1 reads as on; anything else reads as off. An output of a step block has its
    // own text for the active state.
    if (type == 2) {
        if (GetPinValeur() != 1) {
            return LoadLangString(IDS_OFF);
        }
        const bool etape = m_nType == GFX_PIN_SORTIE && bloc != nullptr && bloc->GetModeType() == kModeTypeEtape;
        return LoadLangString(etape ? IDS_ETAPE_ACTIVE : IDS_ON);
    }
    // The cast restores the sign: 65535 shows as -1 and 32768 as -32768.
    if (type == 5) {
        // A number pin carries a signed 16-bit word.
        return platform::Format("%d", static_cast<int>(static_cast<int16_t>(GetPinValeur())));
    }
    return {};
}

CRect CGfxConnexion::GetRectValeur(const CSize& taille) const
{
    const int z8 = 8 * m_nNumerateur / m_nDenominateur;
    const int z6 = 6 * m_nNumerateur / m_nDenominateur;
    // An input's value ends at the pin's left edge, the others start 8 zoomed units to the right
    // of that edge. With the edge at 100 and a text 30 wide, the input's value covers 70 to 100;
    // at zoom 2/1 the others start at 116.
    if (m_nType == GFX_PIN_ENTREE) {
        return CRect(CPoint(m_rect.left - taille.cx, m_rect.top + z6), taille);
    }
    return CRect(CPoint(m_rect.left + z8, m_rect.top + z6), taille);
}

void CGfxConnexion::GetBoundRect(CRect& rect, int depth)
{
    CGfxForme::GetBoundRect(rect, depth);
    const int mode = GfxModeDocument();
    // The live value reaches beyond the pin's rectangle, so in the modes that show it the bounds
    // must include it.
    if ((mode == 1 || mode == 2) && IsVisible()) {
        const std::string texte = GetTexteValeur();
        if (!texte.empty()) {
            rect.UnionRect(rect, GetRectValeur(MesureTexte(texte, GetFonteVue())));
        }
    }
}

void CGfxConnexion::UpdateStyle()
{
    const SGfxDocument& doc = GfxDocument();
    switch (GetTypeDonnee()) {
    case 3:
        m_nLargeurPen = kLargeurPin;
        m_crFond = doc.crPinType3;
        m_bCreux = false;
        break;
    case 5:
        m_nLargeurPen = kLargeurPin;
        m_crFond = doc.crPinType5;
        m_bCreux = false;
        break;
    // Other types set only the pen and leave the fill colour and hollow flag as they stand.
    default:
        m_nLargeurPen = kLargeurPin;
        break;
    }
}

void CGfxConnexion::Draw(CDC& dc)
{
    // The type is asked of the block and not stored, so the style is brought up to date before
    // each drawing.
    UpdateStyle();
    CGfxForme::Draw(dc);
    const int largeur = std::max(1, LargeurZoom());
    CRect r = m_rect;
    // Half the pen width is taken off each side to keep the stroke inside the rectangle: a width
    // of 4 moves each edge in by 2.
    r.DeflateRect(largeur / 2, largeur / 2);
    CPoint fleche[3];
    switch (GetCote()) {
    case 'D':
    case 'U':
    case 'd':
    case 'u':
        fleche[0] = r.TopLeft();
        fleche[1] = CPoint((r.left + r.right) / 2, r.bottom);
        fleche[2] = CPoint(r.right, r.top);
        break;
    default:
        fleche[0] = r.TopLeft();
        fleche[1] = CPoint(r.right, (r.top + r.bottom) / 2);
        fleche[2] = CPoint(r.left, r.bottom);
        break;
    }
    DrawPolyline(dc, fleche, 3, largeur, m_crPen);
    if (CGfxGestLien* net = GetNet()) {
        net->Draw(dc);
    }
    const SValeurMontree valeur = ValeurMontree();
    // Records that the screen now shows something other than the marked value. If ON is marked,
    // OFF gets painted and the value returns to ON, RedrawEtat would otherwise find no change and
    // leave OFF on screen. Printing doesn't touch the screen, so it doesn't count.
    if (!dc.IsPrinting() && !(valeur == m_valeurMarquee)) {
        m_bDessinDifferent = true;
    }
    const std::string& texte = valeur.texte;
    const COLORREF fond = valeur.fond;
    if (texte.empty()) {
        return;
    }
    CFont* fonte = GetFonteVue();
    CFont ancienne;
    if (fonte != nullptr) {
        ancienne = dc.SelectObject(*fonte);
    }
    const COLORREF ancienFond = dc.SetBkColor(fond);
    // Opaque text paints its own background, which is how the forced and active colours appear.
    // Mode, colour and font are put back afterwards for whoever draws next in this context.
    const int ancienMode = dc.SetBkMode(OPAQUE);
    // Measured after the font is selected, or the zone would be sized for another font.
    const CRect zone = GetRectValeur(dc.GetTextExtent(texte));
    dc.TextOut(zone.left, zone.top, texte);
    dc.SetBkMode(ancienMode);
    dc.SetBkColor(ancienFond);
    if (fonte != nullptr) {
        dc.SelectObject(ancienne);
    }
}

void CGfxConnexion::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    CGfxForme::SetZoom(numerateur, denominateur);
    // Strictly below half size the pin becomes a fixed 2 by 2 square: 1/3 qualifies since 2 < 3,
    // while 1/2 doesn't since 2 < 2 is false. Zero in either factor leaves the rectangle alone.
    if (numerateur != 0 && denominateur != 0 && 2 * numerateur < denominateur) {
        m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + 2, m_rect.top + 2);
    }
}

// The text returned lives in m_strLibelle, so it holds only until the next call on this pin.
// Without a block the result is null.
const char* CGfxConnexion::GetLibelle()
{
    CFctBase* bloc = GetBloc();
    if (bloc == nullptr) {
        return nullptr;
    }
    const int i = static_cast<int>(m_nNumero);
    if (m_nType == GFX_PIN_ENTREE) {
        bloc->GetTexteEntree(i, m_strLibelle);
    } else if (m_nType == GFX_PIN_SORTIE) {
        bloc->GetTexteSortie(i, m_strLibelle);
    } else {
        bloc->GetTexteParamPin(i, m_strLibelle);
    }
    return m_strLibelle.c_str();
}

void CGfxConnexion::SetGest(CBaseGestObjet* gest)
{
    CGfxForme::SetGest(gest);
    // The net has to follow its pin to the new container, since its links and note work with that
    // view.
    if (CGfxGestLien* net = GetNet()) {
        net->SetGestVue(dynamic_cast<CGfxGestVue*>(GetGestVue()), true);
    }
}

uint32_t CGfxConnexion::GetCodeMasque()
{
    CFctBase* bloc = GetBloc();
    // A block accepted by the hook gets a separate mask code if it is an entry or exit terminal;
    // in the remaining cases the kind of the object serves as its mask.
    if (bloc != nullptr && GfxDocument().plotBord && GfxDocument().plotBord(bloc)) {
        if (bloc->GetModeType() == kModeTypeEntree) {
            return 0x40000;
        }
        if (bloc->GetModeType() == kModeTypeSortie) {
            return 0x80000;
        }
    }
    return GetKind();
}

namespace {

// The pin graphics of a block: those it holds and those of its boxes.
std::vector<CGfxConnexion*> PinsDuBloc(CFctBase* bloc)
{
    std::vector<CGfxConnexion*> pins;
    if (bloc == nullptr) {
        return pins;
    }
    // The list is only a carrier: the pins belong to others and must outlive it, as callers use
    // the returned vector afterwards.
    CBaseGestObjet liste(false);
    CollectAbonnes(bloc, &liste, 2, OBJ_GFX_CONNEXION);
    for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;) {
        if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos))) {
            pins.push_back(pin);
        }
    }
    liste.RemoveAll();
    return pins;
}

uint32_t KindVue(const CGfxObjet& objet)
{
    IGfxGestVue* gest = objet.GetGestVue();
    IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
    return vue != nullptr ? vue->GetKindVue() : 0;
}

} // namespace

// Finds the editing sheet's counterpart of a supervision pin, which is the graphic with the same
// block, group and number. A pin on another kind of view gives null.
CGfxConnexion* GfxFindConnexionLiee(CGfxConnexion* pin)
{
    if (pin == nullptr || KindVue(*pin) != GFX_VUE_SUPERVISION) {
        return nullptr;
    }
    for (CGfxConnexion* autre : PinsDuBloc(pin->GetBloc())) {
        if (autre != pin && autre->GetType() == pin->GetType() && autre->GetNumero() == pin->GetNumero()
            && KindVue(*autre) == GFX_VUE_EDITION) {
            return autre;
        }
    }
    return nullptr;
}

void GfxRedrawConnexion(CFctBase* bloc, uint32_t type, uint32_t numero)
{
    for (CGfxConnexion* pin : PinsDuBloc(bloc)) {
        if (pin->GetType() == type && pin->GetNumero() == numero) {
            pin->RedrawEtat(0xFFFF, 1);
        }
    }
}

void GfxRemoveGraphique(CFctBase* bloc, CBaseAbonne* graphique)
{
    if (bloc != nullptr && graphique != nullptr) {
        ::RemoveAbonne(bloc, graphique);
    }
}

void CGfxConnexion::UpdateEtat(uint32_t action, uint32_t)
{
    // An input has no value of its own to force, so the action goes to the pin that feeds it. An
    // unconnected input ignores it.
    if (IsEntree()) {
        if (!IsConnectee()) {
            return;
        }
        CGfxConnexion* autre = GetOtherConnexion();
        IGfxGestVue* gest = GetGestVue();
        IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
        if (autre == nullptr) {
            // The supervision sheet shows the block without the link that
            // feeds this input: the editing sheet's pin has it.
            CGfxConnexion* liee = GfxFindConnexionLiee(this);
            autre = liee != nullptr ? liee->GetOtherConnexion() : nullptr;
        }
        if (autre == nullptr || vue == nullptr) {
            return;
        }
        const SGfxDocument& doc = GfxDocument();
        // The editing view may always pass the action on; the supervision view needs the hook to
        // be set and to agree for this block.
        const bool supervision = vue->GetKindVue() == GFX_VUE_SUPERVISION && doc.forcageSupervision
            && doc.forcageSupervision(GetBloc());
        if (vue->GetKindVue() == GFX_VUE_EDITION || supervision) {
            // The other end is the link's source, which is not an input, so this call goes on to
            // ForcePin instead of coming back here.
            autre->UpdateEtat(action, 0);
            // The input shows the value its source now gives, on every sheet.
            GfxRedrawConnexion(GetBloc(), m_nType, m_nNumero);
        }
        return;
    }
    ForcePin(action);
}

CGfxConnexion::SValeurMontree CGfxConnexion::ValeurMontree() const
{
    SValeurMontree valeur;
    const int mode = GfxModeDocument();
    const uint32_t type = GetTypeDonnee();
    // An empty text means nothing to show, and Draw stops on it. That covers type 3, modes other
    // than 1 and 2, and inputs with no link.
    if (type == 3 || (mode != 1 && mode != 2) || (IsEntree() && !IsConnectee())) {
        return valeur;
    }
    const SGfxDocument& doc = GfxDocument();
    const uint32_t etat = GetPinEtat();
    CFctBase* bloc = GetBloc();
    // The forced colour takes precedence: a step output that is both active and forced shows as
    // forced.
    if (FctEtatForce(etat)) {
        valeur.fond = doc.crForcage;
    } else if (type == 2 && m_nType == GFX_PIN_SORTIE && bloc != nullptr && bloc->GetModeType() == kModeTypeEtape
        && GetPinValeur() == 1) {
        valeur.fond = doc.crLienActif;
    }
    valeur.texte = GetTexteValeur();
    return valeur;
}

void CGfxConnexion::RedrawEtat(int depth, uint32_t etat)
{
    IGfxGestVue* gest = GetGestVue();
    IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
    // A refresh of the live values draws again only the values that changed.
    const SValeurMontree valeur = ValeurMontree();
    // True on the first call, when the marked value differs, or when Draw has since painted
    // something else. The mark is then renewed whatever the outcome.
    const bool change = !m_bValeurMarquee || m_bDessinDifferent || !(valeur == m_valeurMarquee);
    m_valeurMarquee = valeur;
    m_bValeurMarquee = true;
    m_bDessinDifferent = false;
    if (change && vue != nullptr && vue->HasFenetre()) {
        const uint32_t type = GetTypeDonnee();
        std::string large;
        if (type == 2) {
            large = LoadLangString(IDS_ETAPE_ACTIVE);
        } else if (type == 5) {
            // A signed 16-bit value has at most six characters, as in -32768, and this sample has
            // as many.
            large = platform::Format("%d", -99999);
        }
        if (!large.empty()) {
            // The widest value the pin can show covers every former one.
            vue->Invalidate(GetRectValeur(MesureTexte(large, GetFonteVue())), true);
        }
    }
    CGfxForme::RedrawEtat(depth, etat);
}

void CGfxConnexion::ForcePin(uint32_t action)
{
    CFctBase* bloc = GetBloc();
    const uint32_t valeur = GetPinValeur();
    const uint32_t etat = GetPinEtat();
    const uint32_t type = GetTypeDonnee();
    const SGfxDocument& doc = GfxDocument();
    uint32_t nouvelle = valeur;
    if (type == 2 || type == 3) {
        // In states 1 and 2 the present value is kept; in the others it is inverted, so 1 becomes
        // 0 and 0 becomes 1.
        if (etat != 1 && etat != 2) {
            nouvelle = valeur == 1 ? 0 : 1;
        }
        // Action 2 needs the hook's consent; with no hook or a refusal the block is left
        // untouched.
        if (action == 2 && (!doc.forcagePermanent || !doc.forcagePermanent(this, nouvelle))) {
            return;
        }
    } else if (type == 5) {
        // A number is asked for with action 2, or with action 1 when the pin isn't already in
        // state 1 or 2. Otherwise the current value goes along unchanged.
        if (action == 2 || (action == 1 && etat != 1 && etat != 2)) {
            // The range starts as 0 to 32767, and the block may replace it before the hook
            // receives it.
            int32_t mini = 0;
            int32_t maxi = 0x7FFF;
            if (bloc != nullptr) {
                bloc->GetPlageValeur(static_cast<int>(m_nNumero), mini, maxi);
            }
            if (!doc.forcageAnal || !doc.forcageAnal(this, mini, maxi, nouvelle)) {
                return;
            }
        }
    }
    // The block's graphics are notified on both sides of the change. The early returns come before
    // this point, so a cancelled action notifies nobody.
    NotifyBlock(2);
    if (bloc != nullptr) {
        bloc->ForcePin(static_cast<int>(m_nNumero), static_cast<int>(m_nType), static_cast<int>(action), nouvelle);
    }
    NotifyBlock(2);
}

// Net of links.

CGfxGestLien::CGfxGestLien() : CBaseGestObjet(true)
{
    m_nKind = OBJ_GEST_LIEN;
    // The net owns this note from here to its destructor, and the other methods use it without a
    // null test.
    m_pNote = new CGfxNote();
    m_pNote->SetBordure(false);
}

CGfxGestLien::~CGfxGestLien()
{
    // Set before the list is emptied: RemoveObjet would otherwise see the last link leave and
    // delete a net already being destroyed.
    m_bDestruction = true;
    if (IsAutoDelete()) {
        CBaseGestObjet::DeleteAll();
    } else {
        RemoveAll();
    }
    delete m_pNote;
}

CGfxGestVue* CGfxGestLien::GetGestVue() const
{
    return m_pGestVue != nullptr && IsObjetAlive(m_pGestVue, m_nIdGestVue) ? m_pGestVue : nullptr;
}

void CGfxGestLien::SetGestVue(CGfxGestVue* gest, bool)
{
    m_pGestVue = gest;
    m_nIdGestVue = gest != nullptr ? gest->GetId() : 0;
    m_pNote->SetGest(gest);
}

bool CGfxGestLien::RemoveObjet(CBaseObjet* object)
{
    const bool retire = CBaseGestObjet::RemoveObjet(object);
    // A net lives only as long as it has links: removing the last one deletes it. Callers must not
    // touch the net afterwards, and the result is returned from a local for the same reason.
    if (retire && IsEmpty() && !m_bDestruction) {
        delete this;
    }
    return retire;
}

void CGfxGestLien::DeleteAll()
{
    // The flag keeps the net alive while it is emptied, and its former value is put back so that a
    // call made during destruction doesn't clear it.
    const bool destruction = m_bDestruction;
    m_bDestruction = true;
    CBaseGestObjet::DeleteAll();
    m_bDestruction = destruction;
}

void CGfxGestLien::GetBoundRect(CRect& rect) const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* lien = static_cast<CGfxLien*>(GetNext(pos));
        // The caller's rectangle is extended, not reset, so an empty net leaves it as it was.
        rect.UnionRect(rect, lien->GetRectLien());
    }
}

void CGfxGestLien::GetLiens(bool tous, CBaseGestObjet* cible) const
{
    if (cible == nullptr) {
        return;
    }
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* lien = static_cast<CGfxLien*>(GetNext(pos));
        // Without tous, only links lacking a source or a destination are collected.
        if (tous || lien->GetSource() == nullptr || lien->GetDestination() == nullptr) {
            cible->AddObjet(lien);
        }
    }
}

void CGfxGestLien::SetTexteNote(const std::string& texte)
{
    m_pNote->SetTexte(texte);
    // The note's size depends on its text, so it is worked out again after each change.
    m_pNote->AutoSize(nullptr, false);
}

std::string CGfxGestLien::GetTexteNote() const
{
    return m_pNote->GetTexteNote();
}

void CGfxGestLien::BuildJonctions()
{
    m_Jonctions.clear();
    std::vector<CGfxLien*> liens;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        liens.push_back(static_cast<CGfxLien*>(GetNext(pos)));
    }
    for (size_t i = 0; i < liens.size(); ++i) {
        // Both orders of a pair are tried, as the point is asked of one link with regard to the
        // other: three links make six calls.
        for (size_t j = 0; j < liens.size(); ++j) {
            if (i == j) {
                continue;
            }
            const CPoint p = liens[i]->GetPointJonction(*liens[j]);
            // A default point stands for no junction, and a point shared by several pairs is kept
            // once.
            if (p != CPoint() && std::find(m_Jonctions.begin(), m_Jonctions.end(), p) == m_Jonctions.end()) {
                m_Jonctions.push_back(p);
            }
        }
    }
}

void CGfxGestLien::Draw(CDC& dc)
{
    if (m_bLignes && !IsEmpty()) {
        // The dots take the colour of the first link, which is brought up to date first. m_bLignes
        // governs only the dots; the links are drawn in either case, after them and so on top.
        auto* premier = static_cast<CGfxLien*>(GetHead());
        premier->UpdateCouleur();
        CGfxGestVue* gest = GetGestVue();
        const int largeur = gest != nullptr ? gest->ZoomValue(10) : 10;
        CPen pen(PS_SOLID, std::max(1, largeur), premier->GetCouleurPen());
        CPen ancien = dc.SelectObject(pen);
        BuildJonctions();
        for (const CPoint& p : m_Jonctions) {
            // A line from a point to itself leaves a dot as wide as the pen.
            dc.MoveTo(p);
            dc.LineTo(p);
        }
        dc.SelectObject(ancien);
    }
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        static_cast<CGfxLien*>(GetNext(pos))->Draw(dc);
    }
}

bool CGfxGestLien::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        // The count is stored in 16 bits: 65536 would be written as 0, so a larger net is refused
        // before its count goes out.
        if (GetCount() > 0xFFFF) {
            CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "plus de 65535 liens");
        }
        ar.WriteWord(static_cast<uint16_t>(GetCount()));
        ar.WriteBool(m_bLignes);
        const std::string texte = m_pNote->GetTexteNote();
        if (texte.empty()) {
            // The loading side reads a string here in both cases, so this single zero byte has to
            // stand for an empty text.
            ar.WriteByte(0);
        } else {
            ar.WriteString(texte);
        }
        CBaseSerialiseList list(this, GetId());
        list.Serialize(ar);
    } else {
        uint16_t nombre = 0;
        std::string texte;
        ar.ReadWord(nombre);
        ar.ReadBool(m_bLignes);
        ar.ReadString(texte);
        // The text is read whatever the medium, to keep the stream in step, but is kept only from
        // a file; elsewhere the note ends up empty.
        m_pNote->SetTexte(!texte.empty() && ar.GetMedium() == MEDIUM_FICHIER ? texte : std::string());
    }
    return true;
}

bool CGfxGestLien::SerializeLiens(CBaseBuffer& ar)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        // Writes the links in list order. A pin calls this for media other than a file, right
        // after the net itself.
        GetNext(pos)->Serialize(ar);
    }
    return true;
}
