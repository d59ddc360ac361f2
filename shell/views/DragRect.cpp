/*
 * Writes and reads the record that carries dragged graphic objects, and decides whether their
 * outlines may land at a given mouse offset. The header goes first: reading it checks length,
 * program instance and format before setting the buffer's version, on which the body then relies.
 * A drag holds a list of outlines, each with a start rectangle and secondary rectangles. Tests and
 * moves work from the start position plus the current offset, so offsets never accumulate. The
 * landing test combines the mask codes under each rectangle with the sheet limits and leaves the
 * verdict to one table of rules.
 */
#include "views/DragRect.h"
#include "views/PorteeRecord.h"
#include "views/IhmGrille.h"

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxGestObjet.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

// The format bytes of the record: 2, 7, 0, 0, 15. The second is not read
// back; the others give the archive's format version.
constexpr uint8_t kFormat[5] = {2, 7, 0, 0, 15};
// Must not fall below the last byte of kFormat, or LireEnTeteDrag would refuse the records this
// program writes itself.
constexpr uint8_t kFormatMax = 15;

// Four double words in the order LireRectangle expects. Negative coordinates pass through the
// unsigned cast and come back as signed values.
void EcrireRectangle(CBaseBuffer& ar, const CRect& r)
{
    ar.WriteDWord(static_cast<uint32_t>(r.left));
    ar.WriteDWord(static_cast<uint32_t>(r.top));
    ar.WriteDWord(static_cast<uint32_t>(r.right));
    ar.WriteDWord(static_cast<uint32_t>(r.bottom));
}

// An outline read from a record lies within this many logical units of the
// origin, far beyond any sheet at any zoom: zoomed by 255 and shifted by the
// mouse it still stays inside an int.
constexpr int32_t kCoordonneeMax = 1 << 20;

CRect LireRectangle(CBaseBuffer& ar)
{
    int32_t v[4] = {};
    for (int32_t& x : v)
        ar.ReadInt(x);
    // Range is checked before order, so a rectangle that gets through is both bounded and not
    // inverted. Equal edges are accepted: a zero width or height is valid here.
    if (!DansLaPorteeRecord(CRect(v[0], v[1], v[2], v[3])))
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "contour hors de la feuille");
    if (v[0] > v[2] || v[1] > v[3])
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "contour retourn\xE9");
    return CRect(v[0], v[1], v[2], v[3]);
}

CRect Zoomer(const CRect& r, int num, int den)
{
    // Each edge is scaled and rounded on its own, so rectangles that share an edge still share it
    // afterwards, while a width can change by rounding: edges 1 and 2 at 1/2 both give 1.
    return CRect(MulDiv(r.left, num, den), MulDiv(r.top, num, den), MulDiv(r.right, num, den),
        MulDiv(r.bottom, num, den));
}

} // namespace

bool DansLaPorteeRecord(const CRect& rect)
{
    // Both limits are included: 1048576 passes and 1048577 does not. At a zoom of 255 the limit
    // becomes 267386880, well below the int maximum of 2147483647.
    for (int x : {rect.left, rect.top, rect.right, rect.bottom})
        if (x < -kCoordonneeMax || x > kCoordonneeMax)
            return false;
    return true;
}

uint32_t InstanceProgramme()
{
    // The process id differs between programs running at the same time, which is what the
    // comparison in LireEnTeteDrag needs.
    return static_cast<uint32_t>(QCoreApplication::applicationPid());
}

void EcrireEnTeteDrag(CBaseBuffer& ar, const SEnTeteDrag& entete)
{
    // The order and sizes here are the header layout: 3 double words, 5 + 2 bytes, 2 double words
    // and 1 byte make 12 + 7 + 8 + 1 = 28, the value of kTailleEnTeteDrag. Change them together
    // with LireEnTeteDrag.
    ar.WriteDWord(entete.longueur);
    ar.WriteDWord(entete.instance);
    ar.WriteDWord(entete.fenetrePrincipale);
    ar.WriteBytes(kFormat, sizeof(kFormat));
    ar.WriteByte(0);
    ar.WriteByte(0);
    ar.WriteDWord(entete.fenetreSource);
    ar.WriteDWord(entete.typeVueSource);
    ar.WriteByte(entete.code);
}

bool LireEnTeteDrag(CBaseBuffer& ar, size_t tailleDonnees, SEnTeteDrag& entete)
{
    // The length field is the writer's word: a record that claims more than
    // the data holds, or less than its header, is not ours to read.
    if (tailleDonnees < kTailleEnTeteDrag)
        return false;
    // From here on a refusal leaves the buffer partway through the header and entete partly
    // filled, so neither is usable after false.
    ar.ReadDWord(entete.longueur);
    if (entete.longueur < kTailleEnTeteDrag || entete.longueur > tailleDonnees)
        return false;
    ar.ReadDWord(entete.instance);
    if (entete.instance != InstanceProgramme())
        return false;
    ar.ReadDWord(entete.fenetrePrincipale);
    uint8_t format[5] = {};
    ar.ReadBytes(format, sizeof(format));
    uint8_t reserve[2] = {};
    ar.ReadBytes(reserve, sizeof(reserve));
    // The first byte must match exactly, while the last may be lower: 2 with 10 is read, 2 with 16
    // is refused.
    if (format[0] != kFormat[0] || format[4] > kFormatMax)
        return false;
    ar.SetVersion(format[0], format[2], format[3], format[4]);
    ar.ReadDWord(entete.fenetreSource);
    ar.ReadDWord(entete.typeVueSource);
    ar.ReadByte(entete.code);
    return true;
}

// ---------------------------------------------------------------------------

void CIhmRect::SetRect(const CRect& rect, bool depart, uint32_t valeur)
{
    m_rect = rect;
    // Without depart only the current rectangle changes, and GetRectDeplace and the landing test
    // still start from the old one.
    if (depart)
        m_rectDepart = rect;
    m_nValeur = valeur;
}

bool CIhmRect::IsPlot() const
{
    return m_nValeur == GFX_MASQUE_PLOT_ENTREE || m_nValeur == GFX_MASQUE_PLOT_SORTIE;
}

CPoint CIhmRect::GetDecalage(const CPoint& decalage) const
{
    // For an offset of (30, 12) a terminal moves by (0, 12), any other outline by the full amount.
    return CPoint(IsPlot() ? 0 : decalage.x, decalage.y);
}

CRect CIhmRect::GetRectDeplace(const CPoint& decalage) const
{
    CRect r = m_rectDepart;
    r.OffsetRect(GetDecalage(decalage));
    return r;
}

void CIhmRect::Reset()
{
    m_rect = m_rectDepart = CRect();
    m_secondaires.clear();
    // The mask code m_nValeur is kept.
    m_nEtat = 1;
}

CRect CIhmRect::GetRectAt(int i) const
{
    return i >= 0 && i < GetRectCount() ? m_secondaires[static_cast<size_t>(i)].first : CRect();
}

uint32_t CIhmRect::GetValeurAt(int i) const
{
    return i >= 0 && i < GetRectCount() ? m_secondaires[static_cast<size_t>(i)].second : 0;
}

void CIhmRect::AddRect(const CRect& rect, uint32_t code)
{
    m_secondaires.emplace_back(rect, code);
}

void CIhmRect::Zoom(int num, int den)
{
    // A zero or negative factor leaves the outline untouched, which also keeps a zero divisor away
    // from MulDiv.
    if (num <= 0 || den <= 0)
        return;
    m_rect = Zoomer(m_rect, num, den);
    m_rectDepart = Zoomer(m_rectDepart, num, den);
    for (auto& [rect, code] : m_secondaires)
        rect = Zoomer(rect, num, den);
}

bool CIhmRect::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        EcrireRectangle(ar, m_rect);
        ar.WriteDWord(m_nValeur);
        ar.WriteWord(static_cast<uint16_t>(m_secondaires.size()));
        for (const auto& [rect, code] : m_secondaires) {
            EcrireRectangle(ar, rect);
            ar.WriteDWord(code);
        }
        return true;
    }
    ar.SkipEightBytes();
    // Only the current rectangle is stored, so a loaded outline starts its drag from there.
    m_rect = m_rectDepart = LireRectangle(ar);
    ar.ReadDWord(m_nValeur);
    m_nEtat = 1;
    uint16_t n = 0;
    ar.ReadWord(n);
    m_secondaires.clear();
    for (uint16_t i = 0; i < n; ++i) {
        const CRect rect = LireRectangle(ar);
        uint32_t code = 0;
        ar.ReadDWord(code);
        m_secondaires.emplace_back(rect, code);
    }
    return true;
}

// ---------------------------------------------------------------------------

EPlace TestPlace(uint32_t m, uint32_t c, bool dehors, bool secondaire)
{
    // An outline whose own code is free ignores what lies beneath it: only the sheet limit can
    // refuse it.
    if (IsCodeMasqueLibre(c))
        return dehors ? EPlace::kRefuse : EPlace::kLibre;
    // Comes before every test of dehors, so a matching terminal answers kTerminal even outside the
    // sheet.
    if (((m & GFX_MASQUE_PLOT_ENTREE) && (c == GFX_MASQUE_ENTREE_LIBRE || c == GFX_MASQUE_ENTREE_PLACEE))
        || ((m & GFX_MASQUE_PLOT_SORTIE) && (c == GFX_MASQUE_SORTIE_LIBRE || c == GFX_MASQUE_SORTIE_PLACEE)))
        return EPlace::kTerminal;
    // A shared bit 0x1000000 or 0x2000000 accepts the place although it is occupied. For 0x4000000
    // the cells must hold that code alone: m = 0x4000001 does not match here.
    if (((m & c & 0x1000000) != 0) || ((m & c & 0x2000000) != 0) || (m == 0x4000000 && (m & c) != 0))
        return dehors ? EPlace::kRefuse : EPlace::kLibre;
    // These outlines are judged by the cells alone, and dehors plays no part.
    if (c == 0x20000 || (secondaire && (c == GFX_MASQUE_ENTREE_PLACEE || c == GFX_MASQUE_SORTIE_PLACEE)))
        return IsCodeMasqueLibre(m) ? EPlace::kLibre : EPlace::kRefuse;
    return dehors || !IsCodeMasqueLibre(m) ? EPlace::kRefuse : EPlace::kLibre;
}

CIhmRect& CIhmDragRect::Add(const CRect& rect, uint32_t code)
{
    // Outlines are held by pointer, so the returned reference survives later additions, until
    // Clear or a reading Serialize empties the list.
    m_rects.push_back(std::make_unique<CIhmRect>());
    m_rects.back()->SetRect(rect, true, code);
    return *m_rects.back();
}

bool CIhmDragRect::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        ar.WriteWord(static_cast<uint16_t>(m_rects.size()));
        for (const auto& rect : m_rects)
            rect->Serialize(ar);
        ar.WriteByte(m_nNum);
        ar.WriteByte(m_nDen);
        return true;
    }
    // Reading starts at the count: the buffer must already stand past the kind and id that the
    // storing branch writes first.
    uint16_t n = 0;
    ar.ReadWord(n);
    m_rects.clear();
    for (uint16_t i = 0; i < n; ++i) {
        auto rect = std::make_unique<CIhmRect>();
        rect->Serialize(ar);
        m_rects.push_back(std::move(rect));
    }
    ar.ReadByte(m_nNum);
    ar.ReadByte(m_nDen);
    // A zero read from the record becomes 1, so neither factor is zero after loading.
    m_nNum = std::max<uint8_t>(m_nNum, 1);
    m_nDen = std::max<uint8_t>(m_nDen, 1);
    return true;
}

CRect CIhmDragRect::GetRectDepart() const
{
    CRect u;
    // The first non-empty outline replaces the empty start value. Secondary rectangles are not
    // counted, and an empty list gives an empty rectangle.
    for (const auto& rect : m_rects)
        u = u.IsRectEmpty() ? rect->GetRectDepart() : (u | rect->GetRectDepart());
    return u;
}

bool CIhmDragRect::TestOutline(const CPoint& decalage, const CGfxGestVue* gest, const CIhmGrille* grille,
    std::vector<bool>* refuses) const
{
    bool tout = true;
    if (refuses)
        refuses->assign(m_rects.size(), false);
    // A terminal only moves down its side of the sheet: its place is the
    // one in its own column, where it will land and where its outline is
    // drawn (GetDecalage).
    const auto teste = [&](CRect r, const CPoint& d, uint32_t code, bool secondaire) {
        r.OffsetRect(d);
        // With no view or no mask the cells count as code 0, and with no grid nothing counts as
        // outside.
        uint32_t m = 0;
        if (gest && gest->GetMasque())
            m = gest->GetMasque()->GetMasqueRect(r);
        bool dehors = false;
        if (grille && code != 0x20000) {
            CRect test = r;
            // Terminals only keep inside the sheet vertically.
            if (code == GFX_MASQUE_PLOT_ENTREE || code == GFX_MASQUE_PLOT_SORTIE) {
                test.left = grille->GetRect().left;
                test.right = grille->GetRect().right;
            }
            dehors = grille->IsOutside(test);
        }
        // A block over a free terminal of its direction is accepted; the
        // terminal search belongs to the views that carry terminals.
        return TestPlace(m, code, dehors, secondaire) != EPlace::kRefuse;
    };
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const CIhmRect& rect = *m_rects[i];
        // Secondary rectangles take their owner's offset, so those of a terminal keep their column
        // too, whatever their own code.
        const CPoint d = rect.GetDecalage(decalage);
        bool ok = teste(rect.GetRectDepart(), d, rect.GetValeur(), false);
        for (int k = 0; k < rect.GetRectCount(); ++k)
            ok = teste(rect.GetRectAt(k), d, rect.GetValeurAt(k), true) && ok;
        // One refused secondary rectangle refuses its whole outline. The loop still goes on, so
        // that refuses is complete for every index.
        if (!ok) {
            tout = false;
            if (refuses)
                (*refuses)[i] = true;
        }
    }
    return tout;
}
