#include "bars/FctPalette.h"

#include "bars/Q2Button.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/DevQ2.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxIcone.h"
#include "graphics/GfxTexte.h"
#include "core/BaseKinds.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr COLORREF kBleuNuit = RGB(0, 44, 99);
// The background of the comment under the mouse.
constexpr COLORREF kOrSurvol = RGB(240, 208, 48);

// The comment text that follows an icon.
CBaseObjet* PremierTexte(CBaseObjet* icone)
{
    CBaseGestObjet liste(false);
    CollectAbonnes(icone, &liste, 1, OBJ_GFX_TEXTE);
    CBaseObjet* texte = liste.GetHead();
    liste.RemoveAll();
    return texte;
}

} // namespace

std::vector<CFctBase*> ListeFonctionsFamille(const CIhmProjetDoc& doc, uint32_t famille)
{
    const CDevQ2* module = doc.GetModule();
    const CDevModeFonc* mode = module ? module->FindModeFonc(static_cast<uint16_t>(doc.GetLangage())) : nullptr;
    CFctGraphe* graphe = doc.GetGraphe();
    std::vector<CFctBase*> fonctions;
    CBaseGestObjet& prototypes = CFctGraphe::Prototypes();
    for (POSITION pos = prototypes.GetHeadPosition(); pos;) {
        auto* proto = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (!proto || proto->IsLadder() || proto->GetModeType() != famille)
            continue;
        const uint16_t type = proto->GetType();
        if (mode)
            if (const CDevRemarqBloc* regle = mode->FindRemarqBloc(type); regle && regle->m_nRegle == REGLE_INTERDITE)
                continue;
        if (graphe)
            if (const CFctInfo* info = graphe->FindInfo(type); info && info->m_nMode == FCT_INFO_INTERDIT)
                continue;
        fonctions.push_back(proto);
    }
    std::sort(fonctions.begin(), fonctions.end(),
        [](CFctBase* a, CFctBase* b) { return a->GetType() < b->GetType(); });
    return fonctions;
}

// ---------------------------------------------------------------------------
// The view

CIhmQ2FctView::CIhmQ2FctView(QWidget* parent)
    : CIhmBaseView(parent)
{
    m_nKind = GFX_VUE_BARRE;
    setObjectName("CIhmQ2FctView");
    m_couleurFond = kBleuNuit;
    // The palette only gives: nothing is dropped on it.
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_grille.SetAffichageFond(false);
    m_grille.SetArea(CRect(0, 0, 12, 12));
    OnInitialUpdate();
    // A palette is far smaller than any sheet, and draws all the same.
    m_bZoneDefinie = true;
    // The list highlights what lies under the mouse.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CIhmQ2FctView::~CIhmQ2FctView() = default;

void CIhmQ2FctView::Fill(const std::vector<CFctBase*>& fonctions)
{
    CloseEditTexte();
    OublierSurvol();
    m_commentaires.clear();
    DeselectAll(true);
    m_gestVue.SetAutoDelete(true);
    m_gestVue.DeleteAll();
    m_gestVue.SetAutoDelete(false);
    if (!fonctions.empty() && fonctions.front()->IsLadder()) {
        FillListe(fonctions);
        return;
    }
    m_nGenre = kImages;
    std::vector<CGfxIcone*> icones;
    for (CFctBase* fonction : fonctions) {
        auto* icone = new CGfxIcone;
        icone->SetFonction(fonction);
        AddGfxObjet(icone);
        icones.push_back(icone);
    }
    m_taille = QSize();
    if (icones.empty()) {
        viewport()->update();
        return;
    }
    // Rows of kColonnes from (-1, -1), each icon one unit over its
    // neighbour's border, so that neighbours share their borders.
    const CRect premier = icones.front()->GetRectLogique();
    const int w = premier.Width();
    const int h = premier.Height();
    for (size_t i = 0; i < icones.size(); ++i) {
        const int colonne = static_cast<int>(i % kColonnes);
        const int ligne = static_cast<int>(i / kColonnes);
        icones[i]->SetSize(CSize(w, h));
        icones[i]->MoveTo(CPoint(-1 + colonne * (w - 1), -1 + ligne * (h - 1)));
    }
    const int n = static_cast<int>(icones.size());
    const int colonnes = std::min(n, static_cast<int>(kColonnes));
    const int lignes = (n + kColonnes - 1) / kColonnes;
    m_taille = QSize(colonnes * (w - 1) - 1, lignes * (h - 1) - 1);
    m_grille.SetArea(CRect(0, 0, m_taille.width(), m_taille.height()));
    viewport()->update();
}

void CIhmQ2FctView::FillListe(const std::vector<CFctBase*>& elements)
{
    m_nGenre = kListe;
    const int colonnes = ColonnesListe(elements.size());
    // The list measures and draws in 9-point Arial.
    CFont police;
    police.CreatePointFont(90, "Arial");
    CMemoryDC dc(1, 1);
    dc.SelectObject(police);
    auto* entete = new CGfxIconeEnTete(static_cast<uint8_t>(colonnes));
    entete->SetFonction(elements.front(), &dc);
    AddGfxObjet(entete);
    std::vector<CGfxObjet*> objets{entete};
    std::vector<CGfxIcone*> icones;
    int numero = 1;
    for (CFctBase* element : elements) {
        auto* icone = new CGfxIcone;
        icone->SetFonction(element, &dc);
        icone->SetNumero(numero++);
        AddGfxObjet(icone);
        icones.push_back(icone);
        objets.push_back(icone);
    }
    const CRect premier = icones.front()->GetRectLogique();
    const int w = premier.Width();
    const int h = premier.Height();
    for (CGfxIcone* icone : icones) {
        // The element's comment beside its icon, following it.
        auto* texte = new CGfxTexte;
        texte->SetFont("Arial", 90, &dc);
        texte->SetCouleurTexte(RGB(49, 101, 156));
        texte->SetBordure(false);
        texte->SetTexte(icone->GetFonction()->GetCommentaire());
        texte->SetSize(CSize(kLargeurCommentaire, h));
        ::AddAbonne(icone, texte);
        AddGfxObjet(texte);
        m_commentaires[texte] = icone->GetFonction();
    }
    // Column by column: the header first, each next icon h - 1 lower. A
    // column holds as many objects as there are rows, the header counting
    // in the first; a new column starts level with the first column's
    // first icon, so that every later column holds as many icons as there
    // are rows.
    const int lignes = (static_cast<int>(objets.size()) + colonnes - 1) / colonnes;
    int x = -1;
    int y = 0;
    int compte = 0;
    for (CGfxObjet* objet : objets) {
        if (compte == lignes) {
            x += w + kLargeurCommentaire + 1;
            y = h - 1;
            compte = 0;
        }
        ++compte;
        objet->MoveTo(CPoint(x, y));
        if (objet != entete)
            if (CBaseObjet* texte = PremierTexte(objet))
                static_cast<CGfxObjet*>(texte)->MoveTo(CPoint(x + w + 1, y));
        y += h - 1;
    }
    // The list is as large as what it holds, so that neither the last row
    // nor the comments' right edge is cut.
    CRect contenu(0, 0, 0, 0);
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;) {
        const CRect r = static_cast<CGfxObjet*>(m_gestVue.GetNext(pos))->GetRect();
        contenu.right = std::max(contenu.right, r.right);
        contenu.bottom = std::max(contenu.bottom, r.bottom);
    }
    m_taille = QSize(contenu.right, std::max(contenu.bottom, lignes * (h - 1) - 1));
    m_grille.SetArea(CRect(0, 0, m_taille.width(), m_taille.height()));
    viewport()->update();
}

std::vector<CGfxIcone*> CIhmQ2FctView::GetIcones()
{
    std::vector<CGfxIcone*> icones;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* icone = dynamic_cast<CGfxIcone*>(m_gestVue.GetNext(pos)); icone && icone->GetKind() == OBJ_GFX_ICONE)
            icones.push_back(icone);
    return icones;
}

CGfxIcone* CIhmQ2FctView::IconeEn(const CPoint& point)
{
    for (CGfxIcone* icone : GetIcones())
        if (icone->HitTest(point))
            return icone;
    return nullptr;
}

void CIhmQ2FctView::OnEraseBkgnd(CDC& dc, const CRect& visible)
{
    dc.FillSolidRect(visible, kBleuNuit);
}

CFctBase* CIhmQ2FctView::PreparerBloc(CGfxIcone* icone, const CPoint& point)
{
    if (!icone || !icone->GetFonction())
        return nullptr;
    CFctBase* bloc = CFctGraphe::CreateBlocData(icone->GetFonction()->GetType());
    if (!bloc)
        return nullptr;
    CGfxFonction* box = GfxCreateGraphiques(bloc, &m_gestVue);
    if (!box) {
        delete bloc;
        return nullptr;
    }
    box->SetZoom(1, 1);
    // The box is grabbed by its centre.
    const CRect r = box->GetRectLogique();
    box->MoveTo(CPoint(point.x - r.Width() / 2, point.y - r.Height() / 2));
    DeselectAll(true);
    SelectObjet(box);
    return bloc;
}

void CIhmQ2FctView::OublierBloc(CFctBase* bloc)
{
    // The temporary box goes with its pins and labels, then its block (no
    // document holds it).
    DeleteSelection();
    DeselectAll(true);
    delete bloc;
    viewport()->update();
}

QByteArray CIhmQ2FctView::RecordNouveauBloc(CGfxIcone* icone, const CPoint& point)
{
    CFctBase* bloc = PreparerBloc(icone, point);
    if (!bloc)
        return {};
    const QByteArray record = EcrireRecord(kTransfertDrag, true);
    OublierBloc(bloc);
    return record;
}

QMimeData* CIhmQ2FctView::DonneesLd(const CPoint& point)
{
    CGfxIcone* icone = IconeEn(point);
    if (!icone || !icone->IsLadder() || !m_glisserLd)
        return nullptr;
    const uint32_t cellule = icone->HitCell(nullptr, point.x, point.y);
    if (cellule == 0)
        return nullptr;
    const SGfxCelluleIcone& c = icone->GetCellules()[cellule];
    return m_glisserLd(icone->GetFonction(), c.flagCanal ? c.canal : -1);
}

void CIhmQ2FctView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint point = VersLogique(event->position().toPoint());
    if (m_nGenre == kListe) {
        QMimeData* donnees = DonneesLd(point);
        if (!donnees)
            return;
        if (QWidget* fenetre = window(); fenetre && fenetre != this)
            fenetre->hide();
        auto* glisser = new QDrag(this);
        glisser->setMimeData(donnees);
        glisser->exec(Qt::CopyAction);
        return;
    }
    CGfxIcone* icone = IconeEn(point);
    CFctBase* bloc = PreparerBloc(icone, point);
    if (!bloc)
        return;
    // The pop-up goes before the drag starts, out of the way of the sheet.
    if (QWidget* fenetre = window(); fenetre && fenetre != this)
        fenetre->hide();
    StartDrag();
    OublierBloc(bloc);
}

void CIhmQ2FctView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nGenre == kListe)
        Survoler(VersLogique(event->position().toPoint()));
}

void CIhmQ2FctView::mouseReleaseEvent(QMouseEvent*) {}

void CIhmQ2FctView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_nGenre != kListe || event->button() != Qt::LeftButton)
        return;
    if (CGfxTexte* texte = CommentaireEn(VersLogique(event->position().toPoint())))
        EditerCommentaire(texte);
}

void CIhmQ2FctView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (QWidget* fenetre = window(); fenetre && fenetre != this)
            fenetre->hide();
        return;
    }
    // A character typed over a comment starts its editing with it.
    const QString texte = event->text();
    if (m_nGenre == kListe && m_pTexteSurvol && texte.size() == 1 && texte[0].unicode() >= 32
        && texte[0].unicode() <= 127)
        EditerCommentaire(m_pTexteSurvol, texte.toStdString());
}

CGfxTexte* CIhmQ2FctView::CommentaireEn(const CPoint& point)
{
    for (const auto& [texte, element] : m_commentaires)
        if (texte->HitTest(point))
            return texte;
    return nullptr;
}

void CIhmQ2FctView::Survoler(const CPoint& point)
{
    CGfxIcone* icone = IconeEn(point);
    CGfxTexte* texte = CommentaireEn(point);
    if (texte != m_pTexteSurvol) {
        if (m_pTexteSurvol)
            m_pTexteSurvol->SetCouleurFond(RGB(255, 255, 255));
        if (texte)
            texte->SetCouleurFond(kOrSurvol);
        m_pTexteSurvol = texte;
    }
    m_pIconeSurvol = icone;
    m_pointSurvol = point;
    // Keys go to the palette, unless a comment is being typed.
    if ((icone || texte) && !GetEditTexte())
        setFocus();
    viewport()->update();
}

void CIhmQ2FctView::OublierSurvol()
{
    if (m_pTexteSurvol)
        m_pTexteSurvol->SetCouleurFond(RGB(255, 255, 255));
    m_pTexteSurvol = nullptr;
    m_pIconeSurvol = nullptr;
    viewport()->update();
}

bool CIhmQ2FctView::EditerCommentaire(CGfxTexte* texte, const std::string& saisie)
{
    const auto element = m_commentaires.find(texte);
    if (element == m_commentaires.end() || !m_editionPermise || !m_editionPermise())
        return false;
    SGfxEditTexte edition;
    edition.rect = texte->GetRectLogique();
    edition.style = GFX_TEXTE_STYLE_EDIT;
    edition.texte = texte->GetTexteNote();
    edition.fond = RGB(255, 255, 255);
    edition.saisie = saisie;
    // The list may be filled again before the control closes.
    const uint32_t id = texte->GetId();
    edition.fin = [this, texte, id, bloc = element->second](const std::string& nouveau, bool modifie) {
        if (!modifie || !IsObjetAlive(texte, id) || !m_commentaires.count(texte))
            return;
        texte->SetTexte(nouveau);
        if (m_ecrireCommentaire)
            m_ecrireCommentaire(bloc, nouveau);
        viewport()->update();
    };
    return EditerTexte(std::move(edition));
}

void CIhmQ2FctView::OnDraw(CDC& dc, const CRect& visible)
{
    CIhmBaseView::OnDraw(dc, visible);
    // The cell under the mouse, highlighted.
    if (m_pIconeSurvol)
        m_pIconeSurvol->HitCell(&dc, m_pointSurvol.x, m_pointSurvol.y);
}

void CIhmQ2FctView::leaveEvent(QEvent* event)
{
    OublierSurvol();
    CIhmBaseView::leaveEvent(event);
}

void CIhmQ2FctView::hideEvent(QHideEvent* event)
{
    OublierSurvol();
    CIhmBaseView::hideEvent(event);
}

void CIhmQ2FctView::focusOutEvent(QFocusEvent* event)
{
    // The comment's editor takes the focus: the comment stays highlighted.
    if (!GetEditTexte())
        OublierSurvol();
    CIhmBaseView::focusOutEvent(event);
}

bool CIhmQ2FctView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* aide = static_cast<QHelpEvent*>(event);
        const CPoint point = VersLogique(aide->pos());
        CGfxIcone* icone = IconeEn(point);
        const char* libelle = icone ? icone->GetLibelle(point) : nullptr;
        if (libelle && *libelle)
            QToolTip::showText(aide->globalPos(), QString::fromStdString(platform::Cp1252ToUtf8(libelle)), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return CIhmBaseView::viewportEvent(event);
}

// ---------------------------------------------------------------------------
// The window

CIhmQ2FctWnd::CIhmQ2FctWnd(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName("FctWnd");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(1, 1, 1, 1);
    m_pVue = new CIhmQ2FctView(this);
    m_pVue->setProperty("idVue", static_cast<uint32_t>(ID_VUE));
    disposition->addWidget(m_pVue);
    resize(300, 100);
    // While it is open the pop-up holds the mouse: it sees the pointer's
    // moves over the bars too.
    setMouseTracking(true);
}

namespace {

// The button of a bar at that point of the screen, outside the pop-up.
CIhmQ2Button* BoutonDeBarreEn(const QWidget& popup, const QPoint& ecran)
{
    if (popup.rect().contains(popup.mapFromGlobal(ecran)))
        return nullptr;
    auto* bouton = qobject_cast<CIhmQ2Button*>(QApplication::widgetAt(ecran));
    return bouton && bouton->IsDansBarre() ? bouton : nullptr;
}

} // namespace

void CIhmQ2FctWnd::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // The button the pointer stands on as the pop-up opens (the one that
    // opened it, on its way) is left when the pointer leaves it.
    if (!m_pBoutonSurvole)
        m_pBoutonSurvole = BoutonDeBarreEn(*this, QCursor::pos());
}

void CIhmQ2FctWnd::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    // Over a skinned button of a bar, the button follows the pointer as if
    // the pop-up were not there: the pointer coming on another family's
    // button opens that family's palette in place of this one.
    const QPoint ecran = event->globalPosition().toPoint();
    CIhmQ2Button* bouton = BoutonDeBarreEn(*this, ecran);
    if (m_pBoutonSurvole && m_pBoutonSurvole != bouton)
        m_pBoutonSurvole->SuivrePointeur(ecran);
    m_pBoutonSurvole = bouton;
    if (bouton)
        bouton->SuivrePointeur(ecran);
}

void CIhmQ2FctWnd::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The button last met keeps its hover face only while the pointer is
    // still on it (it stays on it while its own palette takes this one's
    // place).
    if (m_pBoutonSurvole) {
        m_pBoutonSurvole->SuivrePointeur(QCursor::pos());
        if (m_pBoutonSurvole && !m_pBoutonSurvole->IsSurvol())
            m_pBoutonSurvole = nullptr;
    }
}

void CIhmQ2FctWnd::Fill(const std::vector<CFctBase*>& fonctions)
{
    m_pVue->Fill(fonctions);
    const QSize contenu = m_pVue->GetTailleContenu();
    if (contenu.isValid())
        setFixedSize(contenu.width() + 2 * frameWidth(), contenu.height() + 2 * frameWidth());
    m_bRempli = true;
}
