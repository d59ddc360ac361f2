#include "editviews/IhmLdTextesView.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxLdCellule.h"
#include "platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <set>

namespace {

enum : uint32_t {
    IDS_TOUS_BLOCS = 41100,
    IDS_BLOCS_UTILISES = 41101,
    IDS_COL_NO = 41102,
    IDS_COL_BLOC = 41103,
    IDS_COL_COMMENTAIRE = 41104,
};

constexpr uint32_t kEtatTitre = 0x108;
constexpr COLORREF kFondFixe = 0xCCCAC8;
constexpr COLORREF kFondCellule = 0xFFFFFF;
constexpr COLORREF kTexteTitre = 0x632C00;
constexpr COLORREF kFondTitre = 0xEEECEA;

std::string Texte(uint32_t id) { return LoadLangString(id); }

class CCollecte : public IFctVisiteur {
public:
    void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
    std::vector<CFctBase*> blocs;
};

} // namespace

CIhmGrilleSaisieTextes::CIhmGrilleSaisieTextes(QWidget* parent) : CIhmCtrlGrid(1, 3, 1, 1, parent)
{
    setObjectName("GrilleSaisieTextes");
    // White beyond the cells, the lines between them in the headings' grey.
    SetGridBkColor(kFondCellule);
    SetGridLineColor(kFondFixe);
    SetListMode(true);
    SetSingleRowSelection(true);
    // Centred, centred, left; single line, vertically centred.
    const uint32_t formats[3] = {0x25, 0x25, 0x24};
    const uint32_t titres[3] = {IDS_COL_NO, IDS_COL_BLOC, IDS_COL_COMMENTAIRE};
    for (int c = 0; c < 3; ++c) {
        SetCellText(0, c, Texte(titres[c]));
        SetCellFormat(0, c, formats[c]);
        SetCellState(0, c, kEtatTitre);
        SetCellBackColor(0, c, kFondFixe);
    }
}

bool CIhmGrilleSaisieTextes::Create(const CRect& rect, QWidget* parent, int id)
{
    // Creating the window gives every column the default cell's width: the
    // number and name columns are narrowed after it (the layout then fits
    // the name column to its cells and stretches the comment column).
    if (!CIhmCtrlGrid::Create(rect, parent, id))
        return false;
    SetColWidth(0, 25);
    SetColWidth(1, 25);
    return true;
}

int CIhmGrilleSaisieTextes::AjouteGroupe(const std::string& titre)
{
    const int ligne = AddRow();
    const intptr_t data[3] = {kDataTitre, kDataFige, kDataFige};
    for (int c = 0; c < 3; ++c) {
        SetCellState(ligne, c, kEtatTitre);
        SetCellTextColor(ligne, c, kTexteTitre);
        SetCellBackColor(ligne, c, kFondTitre);
        SetCellFormat(ligne, c, 0x28);
        SetCellData(ligne, c, data[c]);
    }
    SetCellText(ligne, 0, titre);
    // The title in bold "Arial", the grid's size.
    LOGFONT police = GetGridFont() ? *GetGridFont() : LOGFONT();
    police.lfWeight = FW_BOLD;
    police.SetFaceName("Arial");
    SetCellFont(ligne, 0, &police);
    SetRowHeight(ligne, 3 * GetRowHeight(0));
    return ligne;
}

void CIhmGrilleSaisieTextes::OnDraw(CDC* dc)
{
    CIhmCtrlGrid::OnDraw(dc);
    // A group's title is one cell across the three columns: it is drawn
    // again over the row's columns and their grid lines, with the line
    // under the row only.
    const CCellRange visibles = GetVisibleNonFixedCellRange();
    const CRect client = GetClientRect();
    for (int r = visibles.minRow; r >= 0 && r <= visibles.maxRow; ++r) {
        CRect premiere;
        CGridCellBase* titre = IsTitre(r) ? FindCell(r, 0) : nullptr;
        if (!titre || !GetCellRect(r, 0, premiere))
            continue;
        CRect derniere;
        const int droite = GetCellRect(r, GetColumnCount() - 1, derniere) ? derniere.right : client.right;
        const CRect bande(premiere.left, premiere.top, std::max(droite, int(premiere.right)), premiere.bottom);
        titre->Draw(dc, r, 0, bande, true);
        dc->SelectObject(CPen(PS_SOLID, 0, GetGridLineColor()));
        dc->MoveTo(bande.left, bande.bottom);
        dc->LineTo(bande.right + 1, bande.bottom);
    }
}

bool CIhmGrilleSaisieTextes::DrawCellText(
    CDC* dc, int row, int col, const std::string& text, const CRect& rect, uint32_t format)
{
    // A clock's name: its glyph, then the number behind four spaces.
    return col == 1 && !IsTitre(row) && GfxLdDessineNomHorloge(*dc, rect, text, format, 4);
}

int CIhmGrilleSaisieTextes::AjouteElement(int numero, CFctBase* element)
{
    const int ligne = AddRow();
    SetCellText(ligne, 0, "   " + platform::Format("%02d", numero));
    SetCellText(ligne, 1, element ? element->GetNom() : std::string());
    SetCellText(ligne, 2, element ? "   " + element->GetCommentaire() : std::string());
    // The comment ends with "..." where its cell cuts it.
    const uint32_t formats[3] = {0x25, 0x25, 0x824 | DT_END_ELLIPSIS};
    for (int c = 0; c < 3; ++c) {
        SetCellFormat(ligne, c, formats[c]);
        SetCellBackColor(ligne, c, c == 0 ? kFondFixe : kFondCellule);
        SetCellData(ligne, c, c == 0 && element ? static_cast<intptr_t>(element->GetNumero()) : 0);
    }
    SetCellState(ligne, 0, GVIS_READONLY);
    SetCellState(ligne, 1, GVIS_READONLY);
    return ligne;
}

void CIhmGrilleSaisieTextes::AjusteColonneNumeros()
{
    // The number column is 25 pixels wide; where the screen's font draws its
    // spaced numbers wider, it takes their width so that none is cut.
    // The numbers start again at 1 in each group: each text is measured once.
    int largeur = 25;
    std::set<std::string> mesures;
    for (int ligne = GetFixedRowCount(); ligne < GetRowCount(); ++ligne) {
        if (IsTitre(ligne))
            continue;
        const std::string texte = GetCellText(ligne, 0);
        if (mesures.insert(texte).second)
            largeur = std::max(largeur, int(GetCellTextExtent(ligne, 0, texte).cx));
    }
    SetColWidth(0, largeur);
}

CFctBase* CIhmGrilleSaisieTextes::GetElement(int ligne) const
{
    if (ligne < GetFixedRowCount() || ligne >= GetRowCount() || IsTitre(ligne) || !trouverElement)
        return nullptr;
    const intptr_t numero = GetCellData(ligne, 0);
    return numero > 0 && numero <= 0xFFFF ? trouverElement(static_cast<uint16_t>(numero)) : nullptr;
}

bool CIhmGrilleSaisieTextes::IsTitre(int ligne) const { return GetCellData(ligne, 0) == kDataTitre; }

void CIhmGrilleSaisieTextes::OnEditCell(int row, int col, CPoint point, unsigned ch)
{
    // Only the comment of an element is typed in.
    if (!IsValid(row, col) || col != 2 || IsTitre(row) || GetCellData(row, col) == kDataFige)
        return;
    // The leading spaces are for display only.
    std::string texte = GetCellText(row, col);
    if (texte.rfind("   ", 0) == 0)
        SetCellText(row, col, texte.substr(3));
    CIhmCtrlGrid::OnEditCell(row, col, point, ch);
}

void CIhmGrilleSaisieTextes::OnEndEditCell(int row, int col, const std::string& text)
{
    CIhmCtrlGrid::OnEndEditCell(row, col, text);
    if (!IsValid(row, col) || col != 2)
        return;
    CFctBase* element = GetElement(row);
    const std::string ancien = element ? element->GetCommentaire() : text;
    SetCellText(row, col, "   " + text);
    // Last: the element's new comment is an edit of the program, which
    // makes the rows again.
    if (element && ancien != text && changerCommentaire)
        changerCommentaire(element->GetNumero(), text);
}

int CIhmGrilleSaisieTextes::ElementProche(int ligne, int sens) const
{
    for (int r = ligne; r >= GetFixedRowCount() && r < GetRowCount(); r += sens)
        if (!IsTitre(r))
            return r;
    return -1;
}

void CIhmGrilleSaisieTextes::OnLButtonDown(CPoint point)
{
    setFocus(Qt::MouseFocusReason);
    const CCellID cell = GetCellFromPoint(point);
    if (IsValid(cell) && cell.row >= GetFixedRowCount()) {
        // A title row, and a cell that is no element's, take no click.
        if (IsTitre(cell.row) || GetCellData(cell.row, cell.col) == kDataFige)
            return;
        // The number is the row's handle: a click on it is one at the left
        // of the name, which chooses the row (and so the keys move from
        // there) without editing anything.
        CRect nom;
        if (cell.col < GetFixedColumnCount() && GetCellRect(cell.row, GetFixedColumnCount(), nom))
            point.x = nom.left + 1;
    }
    CIhmCtrlGrid::OnLButtonDown(point);
}

void CIhmGrilleSaisieTextes::OnKeyDown(unsigned key)
{
    CCellID focus = GetFocusCell();
    // Keyboard moves always land in the comment column.
    focus.col = 2;
    if (!IsValid(focus))
        return;
    const int premier = ElementProche(GetFixedRowCount(), 1);
    const int dernier = ElementProche(GetRowCount() - 1, -1);
    int cible = -1;
    switch (key) {
    case VK_UP:
        cible = ElementProche(focus.row - 1, -1);
        break;
    case VK_DOWN:
        cible = ElementProche(focus.row + 1, 1);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // One page of the grid scrolled; the row moves by as many rows as
        // the top row did (title rows are taller than the others, so a
        // page holds fewer rows than its height in rows), then on to the
        // nearest element in the same direction. A page that cannot move
        // goes to the first or the last element.
        const int sens = key == VK_NEXT ? 1 : -1;
        const int extreme = sens > 0 ? dernier : premier;
        const int haut = GetTopLeftNonFixedCell(true).row;
        OnVScroll(sens > 0 ? SB_PAGEDOWN : SB_PAGEUP);
        const int deplacement = GetTopLeftNonFixedCell(true).row - haut;
        if (deplacement == 0) {
            cible = extreme;
        } else {
            cible = ElementProche(std::clamp(focus.row + deplacement, GetFixedRowCount(), GetRowCount() - 1), sens);
            if (cible < 0)
                cible = extreme;
        }
        break;
    }
    case VK_HOME:
        // The first title shows with the first element.
        OnVScroll(SB_TOP);
        cible = premier;
        break;
    case VK_END:
        OnVScroll(SB_BOTTOM);
        cible = dernier;
        break;
    default:
        CIhmCtrlGrid::OnKeyDown(key);
        return;
    }
    if (cible < 0)
        cible = focus.row;
    SetFocusCell(cible, 2);
    SetSelectedRange(cible, 0, cible, 2, true);
    EnsureVisible(cible, 2);
    Refresh();
}

CIhmLdTextesView::CIhmLdTextesView(CIhmProjetDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_pListe(new QComboBox(this)), m_pGrille(new CIhmGrilleSaisieTextes(this))
{
    setObjectName("CIhmLdTextesView");
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(0x31, 0x65, 0x9C));
    setPalette(fond);
    m_pGrille->Create(CRect(0, 0, 0, 0), this, ID_GRILLE);
    m_pGrille->viewport()->installEventFilter(this);
    // The rows keep the elements' numbers: the element is looked up in the
    // program as it is when its comment is typed.
    m_pGrille->trouverElement = [this](uint16_t numero) -> CFctBase* {
        CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
        return graphe ? graphe->GetBloc(numero) : nullptr;
    };
    m_pGrille->changerCommentaire = [this](uint16_t numero, const std::string& texte) {
        if (m_pDoc)
            m_pDoc->ChangerCommentaire(numero, texte);
    };
    m_pListe->setObjectName("FiltreTextes");
    m_pListe->setGeometry(0, 0, 100, 100);
    m_pListe->addItem(QString::fromStdString(platform::Cp1252ToUtf8(Texte(IDS_TOUS_BLOCS))));
    m_pListe->addItem(QString::fromStdString(platform::Cp1252ToUtf8(Texte(IDS_BLOCS_UTILISES))));
    m_pListe->setCurrentIndex(0);
    connect(m_pListe, &QComboBox::currentIndexChanged, this, [this](int index) { SetFiltre(index); });
}

bool CIhmLdTextesView::eventFilter(QObject* objet, QEvent* event)
{
    // A window resized while hidden tells its grid its size only when it
    // shows again, after this view's own resize has stretched the column.
    if (objet == m_pGrille->viewport() && event->type() == QEvent::Resize)
        m_pGrille->StretchLastColumn();
    return QWidget::eventFilter(objet, event);
}

void CIhmLdTextesView::SetFiltre(int filtre)
{
    m_nFiltre = filtre == 1 ? 1 : 0;
    if (m_pListe->currentIndex() != m_nFiltre)
        m_pListe->setCurrentIndex(m_nFiltre);
    Remplir();
}

void CIhmLdTextesView::Remplir()
{
    m_pGrille->StopEditing();
    // The same list made again (a comment typed, say) keeps the user's
    // place in it: its first row shown and its focus row.
    const int lignes = m_pGrille->GetRowCount();
    const int haut = m_pGrille->GetTopLeftNonFixedCell(true).row;
    const CCellID focus = m_pGrille->GetFocusCell();
    m_pGrille->DeleteNonFixedRows();
    m_LignesGroupes.clear();
    if (m_pDoc)
        m_pDoc->CompleterGroupesLd();
    CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
    if (graphe) {
        const size_t groupes = graphe->GetNbGroupes();
        for (size_t g = 0; g < groupes; ++g) {
            CFctGroupe* groupe = graphe->FindGroupe(uint16_t(g));
            if (!groupe)
                continue;
            CFctBase* modele = CFctGraphe::FindBlocParType(groupe->m_nType);
            // A family without a prototype is still listed, under its type.
            const std::string titre =
                modele ? modele->GetLibelle() : platform::Format("%u", unsigned(groupe->m_nType));
            m_LignesGroupes.push_back(unsigned(m_pGrille->AjouteGroupe(titre)));
            CCollecte elements;
            if (m_nFiltre == 1)
                graphe->ForEachElementLd(&elements, groupe->m_nType);
            else
                groupe->ForEachBloc(&elements);
            int numero = 1;
            for (CFctBase* element : elements.blocs)
                m_pGrille->AjouteElement(numero++, element);
        }
    }
    m_pGrille->AjusteColonneNumeros();
    m_pGrille->AutoSizeDataColumns(true);
    if (m_pGrille->GetRowCount() == lignes && lignes > m_pGrille->GetFixedRowCount()) {
        if (haut > m_pGrille->GetFixedRowCount() && haut < lignes)
            m_pGrille->ScrollToCell(haut, 0, true);
        if (m_pGrille->IsValid(focus) && focus.row >= m_pGrille->GetFixedRowCount() && !m_pGrille->IsTitre(focus.row)) {
            m_pGrille->SetFocusCell(focus.row, 2);
            m_pGrille->SetSelectedRange(focus.row, 0, focus.row, 2);
        }
    }
    m_pGrille->Refresh();
}

void CIhmLdTextesView::AfficheGroupe(int groupe)
{
    if (groupe < 0 || size_t(groupe) >= m_LignesGroupes.size())
        return;
    m_pGrille->ScrollToCell(int(m_LignesGroupes[size_t(groupe)]), 0, true);
}

bool CIhmLdTextesView::CommandeEdition(uint32_t id)
{
    auto* edition = m_pGrille->viewport()->findChild<QLineEdit*>();
    if (!edition || !edition->isVisible())
        return false;
    if (id == ID_EDIT_COPY)
        edition->copy();
    else if (id == ID_EDIT_CUT)
        edition->cut();
    else if (id == ID_EDIT_PASTE)
        edition->paste();
    else
        return false;
    return true;
}

void CIhmLdTextesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int marge = 11 - QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    QRect zone = rect().adjusted(marge, marge, -marge, -marge - 30);
    if (zone.width() < 0 || zone.height() < 0)
        zone = QRect();
    m_pGrille->setGeometry(zone);
    m_pGrille->AutoSizeDataColumns(true);
    m_pListe->setGeometry(zone.left(), rect().bottom() - marge - 25, 150, m_pListe->sizeHint().height());
}
