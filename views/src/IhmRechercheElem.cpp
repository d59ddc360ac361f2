#include "editviews/IhmRechercheElem.h"

#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "blocks/FctBase.h"
#include "core/BaseObjet.h"
#include "core/LangString.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GlypheLd.h"
#include "gdi/Dc.h"
#include "platform/Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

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

// The item role that keeps a coil's code in its I/O cell.
constexpr int kRoleCode = Qt::UserRole + 1;

// The I/O cell of a coil: its code's glyph in the rung view's symbol font,
// then its name in the list's font. A code with no glyph of its own is a
// letter, written before the name.
class CCodeBobineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto code = static_cast<uint8_t>(index.data(kRoleCode).toUInt());
        char glyphe = 0;
        int police = 0;
        const auto& polices = GfxLdDocument().policeSymbole;
        const CFont* symboles = nullptr;
        if (code != 0 && GlypheLdDuCode(code, glyphe, police) && polices)
            symboles = polices(police);
        if (code == 0 || !symboles) {
            QStyleOptionViewItem texte = option;
            if (code != 0)
                texte.text = VersQString(std::string(1, static_cast<char>(code))) + index.data().toString();
            QStyledItemDelegate::paint(painter, code != 0 ? texte : option, index);
            return;
        }
        // The row's background and selection, without its text.
        QStyleOptionViewItem fond = option;
        initStyleOption(&fond, index);
        fond.text.clear();
        const QWidget* liste = option.widget;
        QStyle* style = liste ? liste->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &fond, painter, liste);

        painter->save();
        CDC dc(*painter);
        const QRect q = option.rect;
        CRect zone(q.left() + 2, q.top(), q.right() + 1, q.bottom() + 1);
        const bool choisie = option.state & QStyle::State_Selected;
        dc.SetTextColor(GetSysColor(choisie ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.SetBkMode(TRANSPARENT);
        constexpr unsigned kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        const CFont ancienne = dc.SelectObject(*symboles);
        const std::string g(1, glyphe);
        dc.DrawText(g, zone, kFormat);
        zone.left += dc.GetTextExtent(g).cx;
        dc.SelectObject(CFont(LogFontFromQFont(option.font)));
        dc.DrawText(platform::Utf8ToCp1252(index.data().toString().toStdString()), zone, kFormat);
        dc.SelectObject(ancienne);
        painter->restore();
    }
};

} // namespace

CIhmRechercheElem::CIhmRechercheElem(QWidget* parent) : QWidget(parent)
{
    setObjectName("RechercheElem");
    setMinimumSize(200, 100);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(2, 2, 2, 2);
    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName("ListeElements");
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setHeaderLabels({VersQString(LoadLangString(IDS_FONCTION)), VersQString(LoadLangString(IDS_ES)),
        VersQString(LoadLangString(IDS_TYPE_VUE))});
    m_pListe->header()->resizeSection(0, 150);
    m_pListe->header()->resizeSection(1, 30);
    m_pListe->header()->setStretchLastSection(true);
    m_pListe->setItemDelegateForColumn(1, new CCodeBobineDelegate(m_pListe));
    disposition->addWidget(m_pListe);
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
        ligne.es = cellule->GetTexte(false);
        uint32_t code = 0;
        if (cellule->IsBobine(&code))
            ligne.code = static_cast<uint8_t>(code);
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
            item->setText(1, VersQString(ligne.es));
            item->setData(1, kRoleCode, ligne.code);
            item->setText(2, VersQString(ligne.vue));
        }
        m_Objets = objets;
        m_Ids = std::move(ids);
        g_bModifie = false;
        ++m_nConstructions;
        for (int c = 0; c < 2; ++c)
            m_pListe->resizeColumnToContents(c);
        m_pListe->setColumnWidth(0, m_pListe->columnWidth(0) + 40);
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
    update();
}
