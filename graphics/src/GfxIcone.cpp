/*
 * Shows a function block as a palette icon, either as a picture or, for ladder blocks, as a row of
 * text cells. SetFonction picks the form; for a ladder block with a device context it calls Layout
 * to build the cells and then takes the icon's size from them. Drawing, hit testing, labels and
 * element creation all read that cell list, whose rectangles are relative to the icon and are
 * shifted by m_rect on use. The header icon fills the same list with column titles.
 */
#include "graphics/GfxIcone.h"
#include "graphics/GlypheLd.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "gdi/Polices.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctStandardLD.h"
#include "platform/Text.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

namespace {

constexpr COLORREF kBlanc = 0xFFFFFF;
constexpr COLORREF kNoir = 0x000000;
// COLORREF holds red in the low byte, so this is red 0x31, green 0x65, blue 0x9C.
constexpr COLORREF kBordCellule = 0x9C6531;
constexpr COLORREF kSurligne = 0x30D0F0;
// Indexed by a cell's etat. Entry 0 is a filler, because cells in state 0 are drawn with the
// current brush instead.
constexpr COLORREF kFondsEtats[] = {0, 0xE0BF9F, 0xB2F3FF, 0xCED3D6};
constexpr uint32_t IDS_NO = 36338;
constexpr uint32_t IDS_COMMENTAIRE = 38191;

CSize MesureLigne(CDC& dc, const std::string& texte)
{
    CRect r;
    // DT_CALCRECT only measures and draws nothing. The result depends on the font selected in dc
    // at that moment.
    dc.DrawText(texte, r, DT_CALCRECT | DT_SINGLELINE);
    return r.Size();
}

// Whether the rung grid of the element's program already holds that
// channel: such a channel is not offered a second time. Without an active
// document or a rung grid nothing is held.
bool CanalPlace(const CFctBase& element, int canal)
{
    // A callback that is not set does not block the search; only one that answers false does.
    const auto& actif = GfxLdDocument().documentActif;
    CFctGraphe* graphe = element.GetGraphe();
    if ((actif && !actif()) || graphe == nullptr)
        return false;
    const auto* grille = dynamic_cast<const CFctLdDispatcher*>(graphe->FindLdDispatcher());
    if (grille == nullptr)
        return false;
    // Both numbers are cut to 8 bits, so element 300 would be looked up as 44.
    const uint16_t index = grille->GetIndexElement(element.GetKindLd(), static_cast<uint8_t>(element.GetNumero() & 0xFF),
        static_cast<uint8_t>(canal));
    // FindCellule needs somewhere to write the position, but only its yes or no matters here.
    int r = 0;
    int c = 0;
    return index != 0 && grille->FindCellule(r, c, index);
}

} // namespace

CGfxIcone::CGfxIcone()
{
    m_nKind = OBJ_GFX_ICONE;
}

CGfxIcone::~CGfxIcone() = default;

QImage CGfxIcone::ImageBloc(CFctBase* bloc)
{
    if (!bloc)
        return {};
    // A picture that is missing or fails to load falls through to the drawn name below.
    if (const uint32_t id = bloc->GetBitmap())
        if (GfxImage image = LoadBitmapResource(id); image && !image->isNull())
            return *image;
    // A type without a picture of its own shows its name on white, so that
    // no icon of the palette is ever empty.
    QImage image(kTailleDefaut, kTailleDefaut, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setPen(QColor(0, 44, 99));
    QFont police = Police(QStringLiteral("Arial"));
    police.setPixelSize(9);
    police.setBold(true);
    peintre.setFont(police);
    QString nom = QString::fromStdString(platform::Cp1252ToUtf8(bloc->GetNomType()));
    nom.replace('_', ' ');
    peintre.drawText(QRect(1, 1, kTailleDefaut - 2, kTailleDefaut - 2),
        Qt::AlignCenter | Qt::TextWrapAnywhere, nom);
    return image;
}

void CGfxIcone::SetFonction(CFctBase* bloc, CDC* dc)
{
    // Must be set first, because IsLadder and Layout read it.
    m_pBloc = bloc;
    if (IsLadder()) {
        m_image = QImage();
        // Text cannot be measured without a device context, so the cells and size then stay as
        // they were.
        if (dc) {
            Layout(*dc);
            CRect unite;
            for (const SGfxCelluleIcone& c : m_cellules)
                unite.UnionRect(unite, c.rect);
            SetSize(CSize(unite.Width() - 2, unite.Height()));
        }
        MoveTo(CPoint(0, 0));
        return;
    }
    m_image = ImageBloc(bloc);
    if (!m_image.isNull())
        SetSize(CSize(m_image.width(), m_image.height()));
    MoveTo(CPoint(0, 0));
}

// Writes into the first cell, so it has an effect only after Layout, and the next Layout discards
// it. 7 is shown as "07".
void CGfxIcone::SetNumero(int numero)
{
    if (!m_cellules.empty())
        m_cellules.front().texte = platform::Format("%02d", numero);
}

bool CGfxIcone::IsLadder() const
{
    return m_pBloc && m_pBloc->IsLadder();
}

bool CGfxIcone::HasSortieBinaire() const
{
    return m_pBloc && m_pBloc->CountSortiesType2() > 0;
}

// Widths follow the font in dc. cw is a third of a channel cell: one letter when the block has a
// binary output, two when the name must fit beside the symbol. Without such an output the name
// cell gets width 0.
CGfxIcone::SMesures CGfxIcone::Mesurer(CDC& dc) const
{
    SMesures m;
    const CSize canal = MesureLigne(dc, HasSortieBinaire() ? "X" : "XX");
    const CSize trois = MesureLigne(dc, "XXX");
    m.cw = canal.cx;
    m.w = trois.cx;
    m.h = std::max(canal.cy, trois.cy);
    m.nom = HasSortieBinaire() ? 2 * m.w : 0;
    return m;
}

void CGfxIcone::Layout(CDC& dc)
{
    m_cellules.clear();
    if (!IsLadder())
        return;
    const auto* famille = dynamic_cast<const IFctFamilleLd*>(m_pBloc);
    const int n = famille ? famille->GetFamilleLd().nSousElements : 0;
    const bool binaire = HasSortieBinaire();
    const SMesures m = Mesurer(dc);
    // Cell 0 is for the number, cell 1 for the name, and the channels start at cell 2.
    m_cellules.resize(static_cast<size_t>(n) + 2);
    m_cellules[0] = {CRect(0, 0, m.w, m.h), {}, false, 3, 0, 0};
    m_cellules[1] = {CRect(m.w - 1, 0, m.w - 1 + m.nom, m.h), m_pBloc->GetNom(1), false, 0, 0, 0};
    // Neighbours share one pixel column so that their borders merge. With w = 30 and nom = 60,
    // cell 1 spans 29 to 89 and the first channel starts at 88.
    int x = binaire ? m.w - 1 + m.nom - 1 : m.w - 1;
    for (int i = 0; i < n; ++i) {
        std::string texte = platform::Format("%c", static_cast<char>(famille->GetFamilleLd().sousElements[i]));
        // With no name cell to show it, the name goes after the symbol in each channel cell.
        if (!binaire)
            texte += m_pBloc->GetNom(1);
        SGfxCelluleIcone& c = m_cellules[static_cast<size_t>(i) + 2];
        c = {CRect(x, 0, x + 3 * m.cw, m.h), texte, CanalPlace(*m_pBloc, i), 0, static_cast<uint8_t>(i), 1};
        x = c.rect.right - 1;
    }
}

void CGfxIcone::DrawCells(CDC& dc, bool surligne)
{
    const int ancienMode = dc.SetBkMode(TRANSPARENT);
    const CPen pen(PS_SOLID, 1, kBordCellule);
    const CPen ancienPen = dc.SelectObject(pen);
    // The brush that the caller selected is the background of ordinary cells, and it is put back
    // at the end.
    const CBrush ancienneBrosse = dc.GetCurrentBrush();
    for (size_t i = 0; i < m_cellules.size(); ++i) {
        const SGfxCelluleIcone& c = m_cellules[i];
        CRect r = c.rect;
        r.OffsetRect(m_rect.left, m_rect.top);
        // A channel already in use is grey even when it is the touched cell.
        if (c.utilise)
            dc.SelectObject(CBrush(0x808080));
        else if (surligne && i == m_nCelluleTouchee && c.etat == 0)
            dc.SelectObject(CBrush(kSurligne));
        else
            dc.SelectObject(ancienneBrosse);
        if (c.etat == 0) {
            dc.Rectangle(r);
        } else {
            // Starting one pixel in keeps the border line shared with the cell on the left.
            CRect f = r;
            f.left += 1;
            f.top += 1;
            // The mask keeps the index within the four entries.
            dc.FillSolidRect(f, kFondsEtats[c.etat & 3]);
            dc.Draw3dRect(f, 0xFFFFFF, 0x000000);
        }
        if (c.texte.empty())
            continue;
        char marque = 0;
        int police = 0;
        const auto& polices = GfxLdDocument().policeSymbole;
        const CFont* symbole = GlypheLdDuCode(static_cast<uint8_t>(c.texte[0]), marque, police) && polices
            ? polices(police)
            : nullptr;
        if (symbole) {
            // The contact symbol, then the rest of the text beside it.
            const std::string glyphe(1, marque);
            const std::string reste = c.texte.substr(1);
            const CFont ancienne = dc.SelectObject(*symbole);
            // Each part is measured with the font that will draw it, hence the switching back and
            // forth.
            const int wG = MesureLigne(dc, glyphe).cx;
            dc.SelectObject(ancienne);
            const int wR = reste.empty() ? 0 : MesureLigne(dc, reste).cx;
            const int f = r.Width() - wG - wR;
            dc.SelectObject(*symbole);
            dc.DrawText(glyphe, CRect(r.left + f / 2, r.top, r.right, r.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            dc.SelectObject(ancienne);
            // Places the rest a little to the right of the symbol. In a cell 60 wide with wG = 10
            // and wR = 20, f is 30, so the symbol covers 15 to 25; k is 22 and the rest starts at
            // 10 + 22 - 15 + 23/2 = 28.
            const int k = (f / 2 + f) / 2;
            const int xr = r.left + wG + k - f / 2 + (f + f / 2 - k) / 2;
            dc.DrawText(reste, CRect(xr, r.top, r.right, r.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        } else {
            dc.DrawText(c.texte, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.SelectObject(ancienneBrosse);
    dc.SelectObject(ancienPen);
    dc.SetBkMode(ancienMode);
}

// Returns the index of the touched cell, or 0 for none; Layout gives cell 0 a non-zero state, so
// it cannot be a hit itself. With a dc, the cells are also redrawn highlighted, clipped to the one
// touched, and that clip is left on the dc for the caller to undo.
uint32_t CGfxIcone::HitCell(CDC* dc, int x, int y)
{
    m_nCelluleTouchee = 0;
    const bool binaire = HasSortieBinaire();
    for (size_t i = 0; i < m_cellules.size(); ++i) {
        const SGfxCelluleIcone& c = m_cellules[i];
        if (c.utilise || c.etat != 0 || (i == 1 && !binaire))
            continue;
        CRect r = c.rect;
        r.OffsetRect(m_rect.left, m_rect.top);
        if (!r.PtInRect(CPoint(x, y)))
            continue;
        m_nCelluleTouchee = static_cast<uint32_t>(i);
        if (dc) {
            dc->IntersectClipRect(r);
            break;
        }
    }
    if (dc)
        DrawCells(*dc, true);
    return m_nCelluleTouchee;
}

// Only free cells in state 0 can yield an element. The caller owns the new object; null means that
// nothing can be created at that point.
CGfxLdCellule* CGfxIcone::CreateElement(int x, int y)
{
    if (!IsLadder())
        return nullptr;
    for (size_t i = 0; i < m_cellules.size(); ++i) {
        const SGfxCelluleIcone& c = m_cellules[i];
        if (c.utilise || c.etat != 0)
            continue;
        CRect r = c.rect;
        r.OffsetRect(m_rect.left, m_rect.top);
        if (!r.PtInRect(CPoint(x, y)))
            continue;
        if (c.flagCanal == 0 && !HasSortieBinaire())
            return nullptr;
        // The constructor gets 5 for a channel cell and 0 for the name cell.
        auto* cellule = new CGfxLdCellule(c.flagCanal ? 5 : 0);
        cellule->MoveTo(CPoint(0, 0));
        cellule->SetSize(CSize(10, 10));
        cellule->SetIndexBobine(c.canal);
        return cellule;
    }
    return nullptr;
}

// Channels already in use are not skipped, so they keep their label. When the cell has no text,
// the label of the whole icon is used. The pointer refers to m_strLibelle and holds only until the
// next call that changes it.
const char* CGfxIcone::GetLibelle(const CPoint& point)
{
    if (!IsLadder())
        return GetLibelle();
    for (const SGfxCelluleIcone& c : m_cellules) {
        CRect r = c.rect;
        r.OffsetRect(m_rect.left, m_rect.top);
        if (c.etat != 0 || !r.PtInRect(point))
            continue;
        m_strLibelle.clear();
        if (c.flagCanal)
            m_pBloc->GetTexteEntree(c.canal, m_strLibelle);
        else if (HasSortieBinaire())
            m_pBloc->GetTexteSortie(0, m_strLibelle);
        if (!m_strLibelle.empty())
            return m_strLibelle.c_str();
        break;
    }
    return GetLibelle();
}

CGfxIconeEnTete::CGfxIconeEnTete(uint8_t groupes) : m_nGroupes(groupes)
{
    m_nKind = OBJ_GFX_ICONE_ENTETE;
}

// Builds one set of titles per group, side by side. The states are all non-zero, so HitCell and
// CreateElement never pick one of these cells.
void CGfxIconeEnTete::Layout(CDC& dc)
{
    m_cellules.clear();
    CFctBase* bloc = GetFonction();
    if (!bloc)
        return;
    const auto* famille = dynamic_cast<const IFctFamilleLd*>(bloc);
    const int n = famille ? famille->GetFamilleLd().nSousElements : 0;
    const SMesures m = Mesurer(dc);
    int x0 = 0;
    for (int g = 0; g < m_nGroupes; ++g) {
        m_cellules.push_back({CRect(x0, 0, x0 + m.w, m.h), LoadLangString(IDS_NO), false, 3, 0, 0});
        int x = x0 + m.w - 1;
        if (HasSortieBinaire()) {
            m_cellules.push_back({CRect(x, 0, x + m.nom, m.h), {}, false, 2, 0, 0});
            x += m.nom - 1;
        }
        if (n != 0) {
            // Spans n channel cells that overlap by one pixel: with cw = 10 and n = 4, 29 * 4 + 1
            // = 117, the same as 30 + 3 * 29.
            m_cellules.push_back({CRect(x, 0, x + (3 * m.cw - 1) * n + 1, m.h), {}, false, 1, 0, 0});
            x = m_cellules.back().rect.right - 1;
        }
        m_cellules.push_back({CRect(x, 0, x + 100, m.h), LoadLangString(IDS_COMMENTAIRE), false, 3, 0, 0});
        x0 = x + 100;
    }
}

void CGfxIcone::Draw(CDC& dc)
{
    if (IsLadder()) {
        DrawCells(dc, false);
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    if (!m_image.isNull()) {
        dc.FillSolidRect(m_rect, kBlanc);
        DrawBitmap(&m_image, dc, m_rect, true, true, kBlanc, m_nNumerateur, m_nDenominateur);
    }
    // The frame thickens with the zoom, 3 pixels at 3/1, but 1/2 truncates to 0 and is raised to
    // 1.
    const CPen pen(PS_SOLID, std::max(1, m_nNumerateur / std::max<int>(1, m_nDenominateur)), kNoir);
    const CPen ancienPen = dc.SelectObject(pen);
    // A null brush keeps the frame from painting over the picture.
    const CBrush ancienneBrosse = dc.SelectObject(CBrush::Null());
    dc.Rectangle(m_rect);
    dc.SelectObject(ancienneBrosse);
    dc.SelectObject(ancienPen);
}

// Falls back to the type name when the block's label is empty, and gives null without a block. The
// text lives in the same buffer that the version taking a point uses.
const char* CGfxIcone::GetLibelle()
{
    if (!m_pBloc)
        return nullptr;
    m_strLibelle = m_pBloc->GetLibelle();
    if (m_strLibelle.empty())
        m_strLibelle = m_pBloc->GetNomType();
    return m_strLibelle.c_str();
}
