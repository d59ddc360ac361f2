/*
 * Selection frames are graphic objects to which the framed objects subscribe, so moving or zooming
 * a frame carries its contents along by notification. A frame takes its rectangle from the bounds
 * its objects report, plus a margin for the handles in all shapes but one. The selection manager
 * holds the frames and a reference point, m_Point, from which it works out each frame's offset
 * when the whole selection moves or a copy is placed. A frame without subscribers counts as empty
 * and is dropped by the manager's clean-up methods.
 */
#include "graphics/GfxSelection.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseSerialiseList.h"

namespace {

// Width of a sheet terminal, which frames of terminals keep off the side.
constexpr int kLargeurPlot = 40;
// Mask code of a terminal placed against the left side of the sheet.
constexpr uint32_t kCodePlotGauche = 0x10000;
// Step by which a pasted copy is pushed until it finds room.
constexpr int kPasCopie = 11;

// An object may have no subscriber list or an empty one; both mean that nothing is subscribed.
bool HasAbonnes(const CBaseObjet* objet)
{
    const CBaseListAbonne* liste = GetListAbonne(objet);
    return liste != nullptr && !liste->IsEmpty();
}

} // namespace

// One hook shared by all frames, called whenever a subscriber leaves one of them; null means
// nobody listens.
void (*CGfxSelection::s_pfnAbonneRetire)() = nullptr;

CGfxSelection::CGfxSelection(const SGfxStyleSelection* style, uint32_t profondeur) : m_nProfondeur(profondeur)
{
    m_nKind = OBJ_GFX_SELECTION;
    if (style != nullptr) {
        SetStyleSelection(*style);
    }
}

// Returns null when memory runs out instead of throwing, so callers test the result as CreateAt
// does.
CGfxSelection* CGfxSelection::Create(const SGfxStyleSelection* style, uint32_t profondeur)
{
    return new (std::nothrow) CGfxSelection(style, profondeur);
}

CGfxSelection* CGfxSelection::CreateAt(const CPoint& position, const CSize& taille,
    const SGfxStyleSelection* style, uint32_t profondeur)
{
    CGfxSelection* cadre = Create(style, profondeur);
    if (cadre == nullptr) {
        return nullptr;
    }
    // The new frame has no subscribers yet, so this placing moves no other object. The position is
    // in displayed units while SetSize takes logical ones.
    cadre->MoveTo(position);
    cadre->SetSize(taille);
    cadre->SetStyleSelection(style != nullptr ? *style : SGfxStyleSelection{GFX_CADRE_RECTANGLE, 0, 0});
    return cadre;
}

bool CGfxSelection::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(m_nForme);
        // The variant passes through a bool and comes back as 0 or 1, the two cases HitHandle and
        // Draw tell apart. The depth given to the constructor is not stored.
        ar.WriteBool(m_nVariante != 0);
        ar.WriteBool(m_bPoignees);
        ar.WriteBool(m_bPermanent);
    } else {
        bool variante = false;
        ar.ReadWord(m_nForme);
        ar.ReadBool(variante);
        ar.ReadBool(m_bPoignees);
        ar.ReadBool(m_bPermanent);
        m_nVariante = variante ? 1 : 0;
    }
    return true;
}

void CGfxSelection::Copy(CBaseObjet* other)
{
    CGfxObjet::Copy(other);
    if (auto* cadre = dynamic_cast<CGfxSelection*>(other)) {
        m_nForme = cadre->m_nForme;
        m_nVariante = cadre->m_nVariante;
        m_bPoignees = cadre->m_bPoignees;
        m_bPermanent = cadre->m_bPermanent;
        m_nProfondeur = cadre->m_nProfondeur;
    }
}

void CGfxSelection::OnRemoveAbonne(CBaseObjet*)
{
    if (s_pfnAbonneRetire != nullptr) {
        s_pfnAbonneRetire();
    }
}

// Only a selection manager is remembered, which makes the static_cast valid. The id is kept with
// the pointer so that Draw can tell whether the manager still lives.
void CGfxSelection::OnAddToGest(CBaseGestObjet* gest)
{
    if (gest != nullptr && gest->GetKind() == OBJ_GFX_GEST_SELECTION) {
        m_pSelection = static_cast<CGfxGestSelection*>(gest);
        m_nIdSelection = gest->GetId();
    }
}

// Moves the frame so that its contents' corner, not its own, lands on the point. When the first
// framed object is a terminal and the grid has a step, the x asked for is ignored and the terminal
// is set against a side of the sheet, chosen by its mask code.
void CGfxSelection::MoveTo(const CPoint& point)
{
    CPoint cible = point;
    CGfxObjet* premier = GetFirstObjet();
    if (premier != nullptr && premier->GetKind() == OBJ_GFX_PLOT_ES) {
        IGfxGestVue* gest = premier->GetGestVue();
        IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
        IGfxGrille* grille = vue != nullptr ? vue->GetGrille() : nullptr;
        if (grille != nullptr && grille->GetPas() != 0) {
            // The side itself is found for the point (no width): the
            // terminal's width is taken off below, once, so that it stands
            // beside the sheet as the terminals of the module do. Its height
            // keeps it within the sheet vertically.
            const CSize taille(0, premier->GetRect().Height());
            if (premier->GetCodeMasque() == kCodePlotGauche) {
                cible.x = 0;
                grille->SnapToSide(cible, taille);
                // The factor is applied before the division to keep its fraction: at 3/2 the shift
                // is 39 * 3 / 2 = 58.
                cible.x -= (kLargeurPlot - 1) * m_nNumerateur / m_nDenominateur;
            } else {
                cible.x = 21000;
                grille->SnapToSide(cible, taille);
                cible.x -= m_nNumerateur / m_nDenominateur;
            }
            // That is the terminal's own left edge: the frame's corner may
            // stand left of it, around the terminal's label.
            cible.x -= premier->GetRect().left - GetPosition().x;
        }
    }
    // Undoes the margin that GetPosition adds, so that a frame moved to its own position stays
    // where it is.
    if (m_nForme != GFX_CADRE_SANS_MARGE) {
        const int s = TaillePoignee();
        cible.Offset(-s, -s);
    }
    CGfxObjet::MoveTo(cible);
}

// The contents' corner: the frame's corner moved in by the handle margin, if its shape has one.
// MoveTo applies the opposite shift, and the two must change together.
CPoint CGfxSelection::GetPosition()
{
    CPoint position = m_rect.TopLeft();
    if (m_nForme != GFX_CADRE_SANS_MARGE) {
        const int s = TaillePoignee();
        position.Offset(s, s);
    }
    return position;
}

CRect CGfxSelection::RectPoignee(int x, int y) const
{
    const int s = TaillePoignee();
    return {x, y, x + s, y + s};
}

// Gives the code of the handle under the point, or 0 for none or for a frame without handles. With
// s = 8 and a frame from x = 100 to 200, d is 4 and the handles start at 104, 146 and 188, each 8
// wide. Draw uses the same places, so a change here must be made there too.
uint32_t CGfxSelection::HitHandle(const CPoint& point) const
{
    if (!m_bPoignees) {
        return 0;
    }
    const int s = TaillePoignee();
    const int d = s / 2;
    const CRect& r = m_rect;
    const int gauche = r.left + d;
    const int droite = r.right - d - s;
    const int haut = r.top + d;
    const int bas = r.bottom - d - s;
    const int milieuX = (r.left + r.right) / 2 - d;
    const int milieuY = (r.top + r.bottom) / 2 - d;
    // A line has handles at its two ends only; the variant tells which diagonal of the rectangle
    // it follows.
    if (m_nForme == GFX_CADRE_LIGNE) {
        if (m_nVariante == 1) {
            if (RectPoignee(gauche, haut).PtInRect(point)) {
                return GFX_POIGNEE_HAUT_GAUCHE;
            }
            return RectPoignee(droite, bas).PtInRect(point) ? uint32_t{GFX_POIGNEE_BAS_DROITE} : 0u;
        }
        if (RectPoignee(droite, haut).PtInRect(point)) {
            return GFX_POIGNEE_HAUT_DROITE;
        }
        return RectPoignee(gauche, bas).PtInRect(point) ? uint32_t{GFX_POIGNEE_BAS_GAUCHE} : 0u;
    }
    const struct {
        int x;
        int y;
        uint32_t code;
    } poignees[] = {
        {gauche, haut, GFX_POIGNEE_HAUT_GAUCHE},
        {droite, haut, GFX_POIGNEE_HAUT_DROITE},
        {droite, bas, GFX_POIGNEE_BAS_DROITE},
        {gauche, bas, GFX_POIGNEE_BAS_GAUCHE},
        {milieuX, haut, GFX_POIGNEE_HAUT},
        {droite, milieuY, GFX_POIGNEE_DROITE},
        {milieuX, bas, GFX_POIGNEE_BAS},
        {gauche, milieuY, GFX_POIGNEE_GAUCHE},
    };
    // The first match wins, so on a frame small enough for handles to overlap the corners take
    // precedence over the sides.
    for (const auto& p : poignees) {
        if (RectPoignee(p.x, p.y).PtInRect(point)) {
            return p.code;
        }
    }
    return 0;
}

void CGfxSelection::Draw(CDC& dc)
{
    // In highlight mode the frame paints one filled rectangle around its objects, without corner
    // squares or handles. The manager's life is checked before it is asked for the mode.
    const bool surbrillance =
        m_pSelection != nullptr && IsObjetAlive(m_pSelection, m_nIdSelection) && m_pSelection->IsSurbrillance();
    if (surbrillance) {
        CRect rect;
        GetRectObjets(rect, nullptr, 1);
        dc.FillRect(rect, CBrush(GFX_COULEUR_SURBRILLANCE));
        return;
    }
    const int s = TaillePoignee();
    // Without handles the squares sit right in the frame's corners; with them they are set in by
    // half a handle, as HitHandle expects.
    const int d = m_bPoignees ? s / 2 : 0;
    const CRect& r = m_rect;
    const int gauche = r.left + d;
    const int droite = r.right - d - s;
    const int haut = r.top + d;
    const int bas = r.bottom - d - s;
    CPen pen(PS_SOLID, 1, m_bPrincipal ? 0xFF0000 : 0x000000);
    CPen ancienPen = dc.SelectObject(pen);
    CBrush ancienneBrosse = dc.SelectObject(CBrush(m_bPoignees ? 0xFFFFFF : GFX_COULEUR_SURBRILLANCE));
    if (m_nForme == GFX_CADRE_LIGNE) {
        if (m_nVariante == 1) {
            dc.Rectangle(RectPoignee(gauche, haut));
            dc.Rectangle(RectPoignee(droite, bas));
        } else {
            dc.Rectangle(RectPoignee(droite, haut));
            dc.Rectangle(RectPoignee(gauche, bas));
        }
    } else {
        dc.Rectangle(RectPoignee(gauche, haut));
        dc.Rectangle(RectPoignee(droite, haut));
        dc.Rectangle(RectPoignee(droite, bas));
        dc.Rectangle(RectPoignee(gauche, bas));
    }
    if (m_bPoignees && m_nForme != GFX_CADRE_LIGNE) {
        const int milieuX = (r.left + r.right) / 2 - d;
        const int milieuY = (r.top + r.bottom) / 2 - d;
        dc.Rectangle(RectPoignee(milieuX, haut));
        dc.Rectangle(RectPoignee(droite, milieuY));
        dc.Rectangle(RectPoignee(milieuX, bas));
        dc.Rectangle(RectPoignee(gauche, milieuY));
    }
    // The former brush and pen go back into the context so that whatever draws next does not
    // inherit these.
    dc.SelectObject(ancienneBrosse);
    dc.SelectObject(ancienPen);
}

// Zooms the frame, then its subscribers, and only then asks for their bounds: the handle margin is
// added to the zoomed bounds and not scaled with them. A frame without subscribers keeps its own
// scaled rectangle, as there are no bounds to fit.
void CGfxSelection::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    CGfxObjet::SetZoom(numerateur, denominateur);
    const uint8_t zoom[2] = {numerateur, denominateur};
    NotifyAbonnes(this, GFX_NOTIFY_ZOOM, zoom, sizeof zoom, 65535, 0);
    if (HasAbonnes(this)) {
        CRect rect;
        SGfxAbonneData data;
        data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
        NotifyAbonnes(this, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, 1, 0);
        SetRectCadre(rect);
    }
}

SGfxStyleSelection CGfxSelection::GetStyleSelection()
{
    return {m_nForme, m_nVariante, m_bPoignees ? 1u : 0u};
}

void CGfxSelection::SetStyleSelection(const SGfxStyleSelection& style)
{
    m_nForme = static_cast<uint16_t>(style.nForme);
    m_nVariante = style.nVariante;
    m_bPoignees = style.nPoignees != 0;
}

// Fits the frame around a rectangle in displayed units, adding the margin: 100 to 200 with s = 8
// becomes 92 to 208. It avoids MoveTo, whose notification would push the framed objects along.
void CGfxSelection::SetRectCadre(const CRect& rect)
{
    CRect cadre = rect;
    if (m_nForme != GFX_CADRE_SANS_MARGE) {
        const int s = TaillePoignee();
        cadre.InflateRect(s, s);
    }
    // The old place has to leave the mask before m_rect changes. SetSize then completes the
    // rectangle and marks the new place.
    RetireDuMasque();
    m_rectLogique.left = VersLogique(cadre.left);
    m_rectLogique.top = VersLogique(cadre.top);
    RecalculeRect();
    SetSize({VersLogique(cadre.Width()), VersLogique(cadre.Height())});
}

// Replaces whatever the frame held by one object. Null leaves the frame empty, with its rectangle
// unchanged.
void CGfxSelection::SelectObjet(CGfxObjet* objet)
{
    RemoveAllAbonnes(this);
    if (objet == nullptr) {
        return;
    }
    CRect rect;
    objet->GetBoundRect(rect, static_cast<int>(m_nProfondeur));
    SetRectCadre(rect);
    ::AddAbonne(this, objet);
}

// Puts one plain rectangle without handles around everything in the list. Bounds are taken at
// depth 0, so what is subscribed to the listed objects does not widen the frame.
void CGfxSelection::SelectObjets(CBaseGestObjet* gest)
{
    m_nForme = GFX_CADRE_RECTANGLE;
    m_bPoignees = false;
    RemoveAllAbonnes(this);
    if (gest == nullptr) {
        return;
    }
    CRect rect;
    for (POSITION pos = gest->GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(CBaseGestObjet::GetNext(pos))) {
            objet->GetBoundRect(rect, 0);
        }
    }
    SetRectCadre(rect);
    for (POSITION pos = gest->GetHeadPosition(); pos != nullptr;) {
        if (auto* abonne = dynamic_cast<CBaseAbonne*>(CBaseGestObjet::GetNext(pos))) {
            ::AddAbonne(this, abonne);
        }
    }
}

// Extends rect by the bounds of the framed objects and by the frame itself, and fills liste if one
// is given. rect is added to, not reset, which lets the manager's GetRectObjets gather all frames
// in one rectangle.
void CGfxSelection::GetRectObjets(CRect& rect, CBaseGestObjet* liste, int profondeur)
{
    if (profondeur == SERIALISE_JUSQU_FONCTION) {
        CBaseGestObjet encadres(false);
        // In this mode the direct subscribers are listed whether visible or not, and the bounds
        // come from what is subscribed to each of them. In the other mode the notification does
        // both jobs, and hidden objects stay out of the list.
        CollectAbonnes(this, &encadres, 1, 0);
        for (POSITION pos = encadres.GetHeadPosition(); pos != nullptr;) {
            CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
            if (liste != nullptr) {
                liste->AddObjet(objet);
            }
            SGfxAbonneData data;
            data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
            NotifyAbonnes(objet, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, 1, 0);
        }
    } else {
        SGfxAbonneData data;
        data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
        data.nValeur2 = reinterpret_cast<uintptr_t>(liste);
        NotifyAbonnes(this, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, profondeur, 0);
    }
    rect.UnionRect(rect, m_rect);
}

// Objects whose mask code is 0 are left out, except lines, ellipses and squares, which count
// whatever their code. Visibility plays no part here.
void CGfxSelection::GetRectsAbonnes(CRect& rect, int profondeur)
{
    CBaseGestObjet encadres(false);
    CollectAbonnes(this, &encadres, profondeur, 0);
    for (POSITION pos = encadres.GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(CBaseGestObjet::GetNext(pos));
        if (objet == nullptr) {
            continue;
        }
        const uint32_t kind = objet->GetKind();
        const bool forme = kind == OBJ_GFX_LIGNE || kind == OBJ_GFX_ELLIPSE || kind == OBJ_GFX_CARRE;
        if (forme || objet->GetCodeMasque() != 0) {
            rect.UnionRect(rect, objet->GetRect());
        }
    }
}

// Merges the codes of the directly framed objects bit by bit: 0x10000 and 0x2 give 0x10002. An
// empty frame gives 0.
uint32_t CGfxSelection::GetCodeMasqueAbonnes()
{
    uint32_t code = 0;
    CBaseGestObjet encadres(false);
    CollectAbonnes(this, &encadres, 1, 0);
    for (POSITION pos = encadres.GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* objet = GfxObjetOf(CBaseGestObjet::GetNext(pos))) {
            code |= objet->GetCodeMasque();
        }
    }
    return code;
}

CGfxObjet* CGfxSelection::GetFirstObjet() const
{
    return GfxObjetOf(GetFirstAbonne(this));
}

// Selection manager.

CGfxGestSelection::CGfxGestSelection(bool autoDelete) : CGfxGestObjet(autoDelete)
{
    m_nKind = OBJ_GFX_GEST_SELECTION;
}

// Unlike the frames, the reference point has no logical counterpart: it is scaled from its present
// value. ResetZoom therefore has to come between two zooms, or the factors multiply: 100 becomes
// 200 at 2/1, then 600 at 3/1.
void CGfxGestSelection::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur == 0 || denominateur == 0) {
        return;
    }
    CGfxGestObjet::SetZoom(numerateur, denominateur);
    m_Point.x = m_Point.x * numerateur / denominateur;
    m_Point.y = m_Point.y * numerateur / denominateur;
    SetZoomFactors(numerateur, denominateur);
}

void CGfxGestSelection::SetZoomFactors(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur != 0 && denominateur != 0) {
        m_nNumerateur = numerateur;
        m_nDenominateur = denominateur;
    }
}

void CGfxGestSelection::ResetZoom()
{
    CGfxGestObjet::SetZoom(1, 1);
    // The inverse factors bring the point back, 200 at 2/1 giving 100. This must precede the reset
    // of both factors to 1, which would lose the ratio.
    m_Point.x = m_Point.x * m_nDenominateur / m_nNumerateur;
    m_Point.y = m_Point.y * m_nDenominateur / m_nNumerateur;
    m_nNumerateur = 1;
    m_nDenominateur = 1;
}

// With two frames or more, the first is marked as principal so that its pen colour sets it apart.
// The mark lasts for this drawing only.
void CGfxGestSelection::Draw(CDC& dc)
{
    auto* premier = dynamic_cast<CGfxSelection*>(GetHead());
    const bool principal = GetCount() >= 2 && premier != nullptr;
    if (principal) {
        premier->SetPrincipal(true);
        premier->Draw(dc);
    }
    CGfxGestObjet::Draw(dc);
    if (principal) {
        premier->SetPrincipal(false);
    }
}

// Unless the manager is limited to permanent frames, those frames are taken out of the list first,
// so the base class's deletion does not reach them.
void CGfxGestSelection::DeleteAll()
{
    if (!m_bPermanentSeul) {
        for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
            auto* cadre = dynamic_cast<CGfxSelection*>(GetNext(pos));
            if (cadre != nullptr && cadre->IsPermanent()) {
                RemoveObjet(cadre);
            }
        }
        m_nPaire[0] = 0;
        m_nPaire[1] = 0;
    }
    CGfxGestObjet::DeleteAll();
}

// Adds the frames of another manager without taking them out of it. Empty frames are removed from
// the source and deleted, despite the const parameter, so pointers to them must not be used
// afterwards. Passing this same manager does nothing.
void CGfxGestSelection::AddObjets(const CBaseGestObjet* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    auto* source = const_cast<CBaseGestObjet*>(other);
    for (POSITION pos = source->GetHeadPosition(); pos != nullptr;) {
        // GetNext moves the position on before the frame can be removed, which keeps the walk
        // valid. The other loops that remove frames rely on the same order.
        CBaseObjet* objet = GetNext(pos);
        auto* cadre = dynamic_cast<CGfxSelection*>(objet);
        if (cadre == nullptr) {
            continue;
        }
        if (HasAbonnes(cadre)) {
            if (!m_bPermanentSeul || cadre->IsPermanent()) {
                AddObjet(cadre);
            }
        } else {
            source->RemoveObjet(cadre);
            delete cadre;
        }
    }
}

void CGfxGestSelection::Copy(CBaseObjet* other)
{
    CGfxGestObjet::Copy(other);
    if (auto* selection = dynamic_cast<CGfxGestSelection*>(other)) {
        m_Point = selection->m_Point;
        m_nPremierType = selection->m_nPremierType;
        m_bPermanentSeul = selection->m_bPermanentSeul;
        m_nNumerateur = selection->m_nNumerateur;
        m_nDenominateur = selection->m_nDenominateur;
    }
}

bool CGfxGestSelection::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        // The count is written on 16 bits, where 65536 would come out as 0, so a longer list is
        // refused before anything of it is written.
        if (GetCount() > 0xFFFF) {
            CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "plus de 65535 cadres");
        }
        ar.WriteWord(static_cast<uint16_t>(GetCount()));
        // Coordinates travel as unsigned words and are cast back on reading, so negative ones
        // survive: -5 is written as 0xFFFFFFFB and read as -5.
        ar.WriteDWord(static_cast<uint32_t>(m_Point.x));
        ar.WriteDWord(static_cast<uint32_t>(m_Point.y));
        ar.WriteDWord(GetTypeAbonne());
        ar.WriteBool(m_bPermanentSeul);
        ar.WriteByte(m_nNumerateur);
        ar.WriteByte(m_nDenominateur);
        CBaseSerialiseList list(this, GetId());
        list.Serialize(ar);
    } else {
        uint16_t nombre = 0;
        uint32_t x = 0;
        uint32_t y = 0;
        uint8_t num = 0;
        uint8_t den = 0;
        ar.ReadWord(nombre);
        ar.ReadDWord(x);
        ar.ReadDWord(y);
        ar.ReadDWord(m_nPremierType);
        ar.ReadBool(m_bPermanentSeul);
        ar.ReadByte(num);
        ar.ReadByte(den);
        m_Point = CPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
        // A zero byte would divide by zero in ResetZoom: 1 stands in.
        m_nNumerateur = num != 0 ? num : 1;
        m_nDenominateur = den != 0 ? den : 1;
    }
    return true;
}

// Writes a self-contained selection: the manager, its frames, the framed objects with their
// subscriber lists, and the frames' lists last. It only stores; a loading buffer gets false and is
// left unread.
bool CGfxGestSelection::SerializeSelection(CBaseBuffer& ar)
{
    if (!ar.IsStoring()) {
        return false;
    }
    Serialize(ar);
    CBaseGestObjet encadres(false);
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* cadre = GetNext(pos);
        cadre->Serialize(ar);
        CollectAbonnes(cadre, &encadres, 1, 0);
    }
    for (POSITION pos = encadres.GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = GetNext(pos);
        objet->Serialize(ar);
        SerializeListesAbonnes(ar, objet, 1);
    }
    // The frames' lists name the framed objects: they tie each object to its
    // frame when the selection is read back.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        SerializeListesAbonnes(ar, GetNext(pos), 1);
    }
    return true;
}

void CGfxGestSelection::GetRectObjets(CRect& rect, CBaseGestObjet* liste, int profondeur)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (auto* cadre = dynamic_cast<CGfxSelection*>(GetNext(pos))) {
            cadre->GetRectObjets(rect, liste, profondeur);
        }
    }
}

// Moves the selection's point to the given one and keeps each frame's offset from it: with the
// point going from (100, 100) to (200, 200), a frame at (130, 110) goes to (230, 210). With a
// grid, each frame is snapped again on its own.
void CGfxGestSelection::MoveSelectionTo(const CPoint& point, const IGfxGrille* grille)
{
    const CPoint cible = grille != nullptr ? grille->SnapPoint(point) : point;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* cadre = dynamic_cast<CGfxSelection*>(GetNext(pos));
        if (cadre == nullptr) {
            continue;
        }
        const CSize ecart = cadre->GetPosition() - m_Point;
        CPoint position = cible + ecart;
        if (grille != nullptr) {
            position = grille->SnapPoint(position);
        }
        cadre->MoveTo(position);
    }
    // Updated after the loop, because every offset is measured from the old point.
    m_Point = cible;
}

// The room the selection takes in displayed units: the frames, plus each visible framed object
// with its direct subscribers, which may stick out of the frame.
CRect CGfxGestSelection::GetRectPlace()
{
    CRect bornes;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* cadre = GfxObjetOf(GetNext(pos));
        if (cadre == nullptr) {
            continue;
        }
        bornes.UnionRect(bornes, cadre->GetRect());
        CBaseGestObjet encadres(false);
        CollectAbonnes(cadre, &encadres, 1, 0);
        for (POSITION p = encadres.GetHeadPosition(); p != nullptr;) {
            if (CGfxObjet* objet = GfxObjetOf(CBaseGestObjet::GetNext(p)); objet != nullptr && objet->IsVisible()) {
                CRect autour;
                objet->GetBoundRect(autour, 1);
                bornes.UnionRect(bornes, autour);
            }
        }
        encadres.RemoveAll();
    }
    return bornes;
}

// Finds a place for a pasted selection, returns it in point, and shifts all frames there. Without
// a grid the point is only brought inside the area. With one, the area is tried first and then the
// whole sheet, each by a diagonal walk and then by a nearest-place search.
void CGfxGestSelection::PlaceCopie(CPoint& point, IGfxVue* vue, const CRect& area)
{
    IGfxGrille* grille = vue != nullptr ? vue->GetGrille() : nullptr;
    // The copy lands wholly inside the area, its pins and labels with it.
    const CRect bornes = GetRectPlace();
    const CSize ecartBornes = bornes.TopLeft() - m_Point;
    // At least 1, since small zooms round the step down to 0 (11 * 1 / 20) and the walk would then
    // never advance.
    const int pas = std::max(1, kPasCopie * m_nNumerateur / m_nDenominateur);
    const int pasGrille = grille != nullptr ? grille->GetPas() : 0;
    // The objects' bounding rectangle with the selection's point at p.
    const auto place = [&](const CPoint& p) { return CRect(p + ecartBornes, bornes.Size()); };
    // Whether the objects at p lie inside the zone (their corner only, when
    // they are larger than the zone).
    const auto dansZone = [&](const CRect& zone, const CPoint& p) {
        const bool tiennent = bornes.Width() <= zone.Width() && bornes.Height() <= zone.Height();
        // Joining a rectangle to the zone leaves the zone unchanged only if it already lies
        // inside.
        return tiennent ? (place(p) | zone) == zone : zone.PtInRect(place(p).TopLeft());
    };
    // The point p brought back so that the objects lie inside the zone as
    // far as they fit, then snapped; a snap that pushed them over an edge
    // takes one grid step back.
    const auto ramener = [&](const CRect& zone, CPoint p) {
        if (!zone.IsRectEmpty()) {
            const auto axe = [](int debut, int taille, int min, int max) {
                // In a zone from 0 to 500, a length of 100 starting at 450 is shifted by -50, to
                // 400. A length of 600 cannot fit and is aligned on the start of the zone, since
                // the lower limit is applied last. The 64-bit type keeps the subtraction from
                // overflowing.
                return int(std::max<int64_t>(min, std::min<int64_t>(debut, int64_t(max) - taille)) - debut);
            };
            const CRect r = place(p);
            p.Offset(axe(r.left, r.Width(), zone.left, zone.right), axe(r.top, r.Height(), zone.top, zone.bottom));
        }
        if (grille != nullptr) {
            p = grille->SnapPoint(p);
        }
        if (pasGrille > 0 && !zone.IsRectEmpty()) {
            const CRect r = place(p);
            const auto recul = [pasGrille](int debut, int fin, int min, int max) {
                // With a grid step of 10 and an edge at 500, objects snapped to 404-504 go back to
                // 394-494. The step back is not taken if it would cross the opposite edge.
                if (fin > max && debut - pasGrille >= min) {
                    return -pasGrille;
                }
                return debut < min ? pasGrille : 0;
            };
            p.Offset(recul(r.left, r.right, zone.left, zone.right), recul(r.top, r.bottom, zone.top, zone.bottom));
        }
        return p;
    };
    // From a start, the walk steps diagonally until the grid takes the
    // objects at a snapped place inside the zone: the place found, or where
    // the walk left the zone.
    const auto marcher = [&](const CRect& zone, CPoint marche, CPoint& fin) {
        for (;; marche.Offset(pas, pas)) {
            // The walk itself stays unsnapped: if each step restarted from a snapped point, a step
            // smaller than the grid's could fall back to the same place for ever.
            const CPoint essai = grille->SnapPoint(marche);
            if (!dansZone(zone, essai)) {
                fin = marche;
                return false;
            }
            if (grille->IsPlacable(place(essai))) {
                fin = essai;
                return true;
            }
        }
    };
    // When the walk finds no room, the zone is searched step by step for
    // the free place nearest to where the copy started: the diagonal misses
    // the room a crowded sheet leaves beside it.
    const auto chercher = [&](const CRect& zone, const CPoint& pres, CPoint& fin) {
        if (bornes.Width() > zone.Width() || bornes.Height() > zone.Height()) {
            return false;
        }
        // Stepping by less than the grid would mostly test the same snapped places again.
        const int saut = std::max(pasGrille, pas);
        bool trouve = false;
        int64_t meilleur = 0;
        for (int y = zone.top; y + bornes.Height() <= zone.bottom; y += saut) {
            for (int x = zone.left; x + bornes.Width() <= zone.right; x += saut) {
                // x and y run over the corner of the bounds; taking off the offset turns that
                // corner into the selection's point, which is what gets snapped.
                const CPoint essai = grille->SnapPoint(CPoint(x, y) - ecartBornes);
                const int64_t dx = essai.x - pres.x;
                const int64_t dy = essai.y - pres.y;
                const int64_t distance = dx * dx + dy * dy;
                // The distance is compared first, so the grid is asked only about places that
                // would be better. On equal distances the first found stays, the higher one, then
                // the one further left.
                if ((trouve && distance >= meilleur) || !dansZone(zone, essai)
                    || !grille->IsPlacable(place(essai))) {
                    continue;
                }
                trouve = true;
                meilleur = distance;
                fin = essai;
            }
        }
        return trouve;
    };
    // The copy starts from its own places brought inside the area, where
    // the user sees it, and walks from there; else it takes the free place
    // nearest to them. An area with no free room (or none: a view not
    // shown) leaves the search to the whole sheet the same way. A sheet with no free room left
    // takes the copy at the far edge of the area instead of searching
    // forever.
    const CRect feuille = grille != nullptr ? grille->GetRect() : CRect();
    const CRect zones[] = {area.IsRectEmpty() ? feuille : area, feuille};
    const CPoint depart = point;
    point = ramener(zones[0], depart);
    // Without a grid the search counts as done, which also keeps the lambdas that use grille
    // unguarded from being called.
    bool trouve = grille == nullptr;
    for (size_t i = 0; i < 2 && !trouve; ++i) {
        const CRect& zone = zones[i];
        // An empty area makes both zones the sheet, and the second pass would only repeat the
        // first.
        if (zone.IsRectEmpty() || (i == 1 && zone == zones[0])) {
            continue;
        }
        CPoint fin;
        const CPoint debut = ramener(zone, depart);
        if (marcher(zone, debut, fin)) {
            point = fin;
            trouve = true;
        } else if (CPoint libre; chercher(zone, debut, libre)) {
            point = libre;
            trouve = true;
        } else if (i == 0) {
            // Provisional place: the point where the walk left the area, brought back inside. It
            // stands only if the sheet offers nothing either.
            point = ramener(zone, fin);
        }
    }
    const CSize ecart = point - m_Point;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        if (CGfxObjet* cadre = GfxObjetOf(GetNext(pos))) {
            // The shift is in displayed units, hence the false. Moving the frame notifies its
            // subscribers, so the framed objects must not be moved separately.
            cadre->Move(CPoint(ecart.cx, ecart.cy), false);
        }
    }
    m_Point = point;
}

// Each empty frame leaves the list before it is deleted, so the list does not keep a dead pointer.
void CGfxGestSelection::RemoveEmptyFrames()
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* cadre = GetNext(pos);
        if (!HasAbonnes(cadre)) {
            RemoveObjet(cadre);
            delete cadre;
        }
    }
}

// True as soon as one directly framed function block carries the flag. Frames without a subscriber
// list are skipped.
bool CGfxGestSelection::HasFonctionFlag() const
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const CBaseListAbonne* liste = GetListAbonne(GetNext(pos));
        if (liste == nullptr) {
            continue;
        }
        for (POSITION p = liste->GetHeadPosition(); p != nullptr;) {
            CBaseObjet* objet = GetNext(p);
            if (objet->GetKind() != OBJ_GFX_FONCTION) {
                continue;
            }
            const auto* bloc = dynamic_cast<const IGfxBloc*>(objet);
            if (bloc != nullptr && bloc->HasFlagBloc()) {
                return true;
            }
        }
    }
    return false;
}

// An object that is not a selection frame, or a null one, gives 0, the same answer as a point that
// hits no handle.
uint32_t CGfxGestSelection::HitHandleOf(CGfxObjet* objet, const CPoint& point) const
{
    const auto* cadre = dynamic_cast<const CGfxSelection*>(objet);
    return cadre != nullptr ? cadre->HitHandle(point) : 0;
}
