#include "editviews/IhmRechercheElem.h"

#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "controls/IhmCtrlList.h"
#include "core/BaseObjet.h"
#include "core/LangString.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctStandardLD.h"
#include "gdi/Dc.h"
#include "platform/Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTreeWidget>

#include <utility>

namespace {

enum : uint32_t {
    IDS_FONCTION = 36333,
    IDS_ES = 36334,
    IDS_TYPE_VUE = 36335,
    IDS_VUE_EDITION = 36336,
    IDS_VUE_SUPERVISION = 36337,
};

bool g_bModifie = false;

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// The item role that keeps an I/O text as the cell gives it (Windows-1252,
// a coil's code in front).
constexpr int kRoleTexte = Qt::UserRole + 1;
constexpr int kColonneES = 1;
// The blanks that stand after a leading glyph, under it.
constexpr int kBlancsGlyphe = 4;

// The themed list of the elements, whose I/O texts are written as the
// rungs show them: a leading mark (a coil's code, a clock's "H") drawn as
// its glyph in the symbol font, a coil's letter as a letter. The list has
// its own symbol font, the rungs' at 1/1: its glyphs and its columns keep
// their size whatever the rungs' zoom, and are there before the rungs are
// first drawn.
class CIhmRechercheElemListCtrl final : public CIhmCtrlList {
public:
    using CIhmCtrlList::CIhmCtrlList;

    void DrawItemText(CDC& dc, const CRect& zone, const QModelIndex& index) const override
    {
        if (index.column() != kColonneES)
            return CIhmCtrlList::DrawItemText(dc, zone, index);
        const std::string texte = index.data(kRoleTexte).toByteArray().toStdString();
        constexpr unsigned kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
        // The blanks after the glyph are drawn over it: they leave it seen.
        dc.SetBkMode(TRANSPARENT);
        if (!GfxLdDessineNomHorloge(dc, zone, texte, kFormat, kBlancsGlyphe, m_polices))
            GfxLdDessineTexte(dc, zone, texte, kFormat, m_polices);
    }
    int ItemTextWidth(const QModelIndex& index) const override
    {
        if (index.column() != kColonneES)
            return CIhmCtrlList::ItemTextWidth(index);
        const std::string texte = index.data(kRoleTexte).toByteArray().toStdString();
        return MeasureText([&](CDC& dc) {
            const int glyphe = GfxLdLargeurNomHorloge(dc, texte, kBlancsGlyphe, m_polices);
            return glyphe > 0 ? glyphe : GfxLdLargeurTexte(dc, texte, m_polices);
        });
    }

private:
    CFont m_glyphes = CIhmBaseView::FonteGlyf(CIhmBaseView::kHauteurGlyf);
    FnPolicesLd m_polices = [this](int index) -> const CFont* {
        return index == 0 || index == 1 ? &m_glyphes : nullptr;
    };

protected:
    // The last column keeps filling the list as it is sized.
    void resizeEvent(QResizeEvent* event) override
    {
        CIhmCtrlList::resizeEvent(event);
        FitLastColumn();
    }
};

} // namespace

CIhmRechercheElem::CIhmRechercheElem(QWidget* parent) : QWidget(parent)
{
    setObjectName("RechercheElem");
    setMinimumSize(200, 100);
    m_pListe = new CIhmRechercheElemListCtrl(this);
    m_pListe->setObjectName("ListeElements");
    m_pListe->setAllColumnsShowFocus(true);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setHeaderLabels({VersQString(LoadLangString(IDS_FONCTION)), VersQString(LoadLangString(IDS_ES)),
        VersQString(LoadLangString(IDS_TYPE_VUE))});
    m_pListe->setColumnWidth(0, 150);
    m_pListe->setColumnWidth(kColonneES, 30);
    m_pListe->setColumnWidth(2, 60);
    m_pListe->InitOwnerDraw(1);
    m_pListe->header()->setStretchLastSection(false);
    m_pListe->hide();
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this] { AllerA(); });
}

void CIhmRechercheElem::SetModifie()
{
    g_bModifie = true;
}

CIhmRechercheElem::SLigne CIhmRechercheElem::Textes(CGfxObjet* objet)
{
    SLigne ligne;
    if (objet && objet->GetKind() == OBJ_GFX_LD_CELLULE) {
        auto* cellule = static_cast<CGfxLdCellule*>(objet);
        ligne.fonction = cellule->GetNomType();
        ligne.es = cellule->GetTexte(true);
        ligne.vue = LoadLangString(IDS_VUE_EDITION);
    } else if (objet && objet->GetKind() == OBJ_GFX_FCT_SUPERVISION) {
        if (CFctBase* bloc = static_cast<CGfxFctSupervision*>(objet)->GetFonction()) {
            ligne.fonction = bloc->GetNomType() + " " + bloc->GetNom(1);
            ligne.vue = LoadLangString(IDS_VUE_SUPERVISION);
        }
    }
    return ligne;
}

void CIhmRechercheElem::SetListe(const std::vector<CGfxObjet*>& objets)
{
    // The same objects are the same pointers with the same ids (a cell made
    // again may take a freed one's place).
    std::vector<uint32_t> ids;
    for (CGfxObjet* objet : objets)
        ids.push_back(objet ? objet->GetId() : 0);
    if (objets != m_Objets || ids != m_Ids || g_bModifie) {
        m_pListe->clear();
        for (CGfxObjet* objet : objets) {
            const SLigne ligne = Textes(objet);
            auto* item = new QTreeWidgetItem(m_pListe);
            item->setText(0, VersQString(ligne.fonction));
            item->setText(kColonneES, VersQString(LdTexteLisible(ligne.es)));
            item->setData(kColonneES, kRoleTexte, QByteArray::fromStdString(ligne.es));
            item->setText(2, VersQString(ligne.vue));
        }
        m_Objets = objets;
        m_Ids = std::move(ids);
        g_bModifie = false;
        ++m_nConstructions;
        AjusterColonnes();
    }
    m_pListe->setVisible(!m_Objets.empty());
    update();
}

bool CIhmRechercheElem::AllerA()
{
    auto* vueLd = m_pVueLd.data();
    auto* principal = vueLd ? qobject_cast<CIhmMainFrame*>(vueLd->window()) : nullptr;
    if (!vueLd || !vueLd->GetDocument() || !principal)
        return false;
    CIhmBaseView* vueSupervision = m_SupervisionDe ? m_SupervisionDe() : nullptr;
    CIhmBaseView* vue = nullptr;
    bool montre = false;
    for (QTreeWidgetItem* item : m_pListe->selectedItems()) {
        const int ligne = m_pListe->indexOfTopLevelItem(item);
        if (ligne < 0 || ligne >= static_cast<int>(m_Objets.size()))
            continue;
        // A row whose cell went (the rungs rebuilt since) shows nothing.
        CGfxObjet* objet = m_Objets[static_cast<size_t>(ligne)];
        if (!objet || !IsObjetAlive(objet, m_Ids[static_cast<size_t>(ligne)]))
            continue;
        // A cell lives in the rungs, a supervision block on its sheet.
        CIhmBaseView* sienne = objet->GetKind() == OBJ_GFX_LD_CELLULE ? vueLd
            : objet->GetKind() == OBJ_GFX_FCT_SUPERVISION               ? vueSupervision
                                                                        : nullptr;
        if (!sienne)
            continue;
        principal->MarquerObjet(*sienne, objet);
        vue = sienne;
        montre = true;
    }
    if (!montre)
        return false;
    // The view's frame comes to the front.
    vue->ActiverFenetre();
    vue->setFocus();
    vue->viewport()->update();
    return true;
}

void CIhmRechercheElem::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_Objets.empty())
        return;
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
        VersQString(LoadLangString(IDS_AUCUN_ELEMENT)));
}

void CIhmRechercheElem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list fills the bar less its frame, two pixels taller.
    m_pListe->setGeometry(rect().adjusted(2, 2, -2, 0));
    update();
}

void CIhmRechercheElem::AjusterColonnes()
{
    // The function's column 40 pixels wider than its texts, the I/O column
    // as wide as its widest name, the view's the rest.
    m_pListe->resizeColumnToContents(0);
    m_pListe->setColumnWidth(0, m_pListe->columnWidth(0) + 40);
    m_pListe->resizeColumnToContents(kColonneES);
    m_pListe->FitLastColumn();
}
