#include "parampages/IhmParamFbdLogique.h"

#include "blocks/FctBase.h"
#include "blocks/FctParamExplorer.h"
#include "controls/IhmCtrlEditGrid.h"
#include "core/LangString.h"
#include "gdi/Color.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int kNbEntreesBooleen = 4;
constexpr int kNbCombinaisons = 16;
// Width of a truth-table column, in pixels.
constexpr int kLargeurColonne = 72;

} // namespace

// Boolean block.

CIhmParamBooleen::CIhmParamBooleen() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_OPTION,
        GroupeRadios({Ctrl(IDC_ARRET_SI_VRAI, new QRadioButton), Ctrl(IDC_MARCHE_SI_VRAI, new QRadioButton)})), 0, 0);
    m_pGrille = Ctrl(IDC_GRILLE, new CIhmCtrlEditGrid(kNbCombinaisons + 1, kNbEntreesBooleen + 1, 1, 0));
    m_pGrille->SetDlgCtrlID(IDC_GRILLE);
    grille->addWidget(m_pGrille, 1, 0);
    grille->setRowStretch(1, 1);
}

void CIhmParamBooleen::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_nTable = static_cast<uint16_t>(CFctParamExplorer::GetValeur("P1", record.params) & 0xFFFF);
    ChargeRadio(CFctParamExplorer::GetValeur("P2", record.params), {0, 1}, m_nOption);
    std::copy(std::begin(record.connectees), std::end(record.connectees), std::begin(m_Connectees));
}

void CIhmParamBooleen::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreParam(record, "P1", m_nTable);
    int32_t valeur = 0;
    if (ValeurRadio(m_nOption, {0, 1}, valeur))
        StoreParam(record, "P2", valeur);
}

void CIhmParamBooleen::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34016, IDC_OPTION}, {34017, IDC_ARRET_SI_VRAI}, {34018, IDC_MARCHE_SI_VRAI}});
    CIhmCtrlEditGrid& g = *m_pGrille;
    // Headings: the texts of inputs 1 to 4, then of output 1.
    std::string format = "^";
    for (int i = 0; i < kNbEntreesBooleen; ++i) {
        std::string texte;
        if (m_pFct != nullptr)
            m_pFct->GetTexteEntree(i, texte);
        format += texte + "|^";
    }
    std::string sortie;
    if (m_pFct != nullptr)
        m_pFct->GetTexteSortie(0, sortie);
    g.SetFormatString(format + sortie);
    g.SetRows(kNbCombinaisons + 1);
    // Columns of one width, the whole table in view.
    int hauteur = 0;
    for (int r = 0; r < g.GetRowCount(); ++r)
        hauteur += g.CGridCtrl::GetRowHeight(r);
    for (int c = 0; c < g.GetColumnCount(); ++c)
        g.CGridCtrl::SetColWidth(c, kLargeurColonne);
    g.setFixedSize(kLargeurColonne * g.GetColumnCount() + 4, hauteur + 4);
    g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uint32_t masqueConnectees = 0;
    for (int i = 0; i < kNbEntreesBooleen; ++i) {
        if (m_Connectees[i] != 0)
            masqueConnectees |= 1u << i;
    }
    for (int r = 1; r <= kNbCombinaisons; ++r) {
        const uint32_t combinaison = static_cast<uint32_t>(r - 1);
        // A row is edited when the inputs it sets are all connected.
        const bool active = masqueConnectees != 0 && (combinaison & ~masqueConnectees) == 0;
        for (int c = 0; c <= kNbEntreesBooleen; ++c) {
            const uint32_t bit = c < kNbEntreesBooleen ? (combinaison >> c) & 1 : (m_nTable >> (r - 1)) & 1;
            g.SetTextMatrix(r, c, platform::Format("%d", static_cast<int>(bit)));
            g.SetRow(r);
            g.SetCol(c);
            g.SetCellAlignment(4);
            g.SetCellBackColor(!active ? COULEUR_FIXE : c < kNbEntreesBooleen ? COULEUR_ENTREE : COULEUR_SORTIE);
        }
    }
    g.PreSubclassWindow();
    // The chosen cell shows only while the table has the focus.
    g.SetProp24(2);
    UpdateData(false);
    // Clicks that opened the page do not edit the table.
    QTimer::singleShot(DELAI_GRILLE_MS, m_pGrille, [this] { m_pGrille->m_bToggleEnabled = true; });
}

void CIhmParamBooleen::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_ARRET_SI_VRAI, IDC_MARCHE_SI_VRAI}, m_nOption);
}

bool CIhmParamBooleen::OnOK()
{
    if (!UpdateData(true))
        return false;
    const long lignes = m_pGrille->GetRows();
    if (lignes < 2) {
        m_nTable = 0;
        return true;
    }
    uint16_t table = 0;
    for (long r = 1; r < lignes && r <= kNbCombinaisons; ++r) {
        // A cell that is not a number counts as 0.
        const std::string texte = m_pGrille->GetTextMatrix(r, m_pGrille->GetCols() - 1);
        if (std::atoi(texte.c_str()) & 1)
            table = static_cast<uint16_t>(table | (1u << (r - 1)));
    }
    m_nTable = table;
    return true;
}

// Set/reset block.

CIhmParamFbdSetReset::CIhmParamFbdSetReset() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(
        Ctrl(IDC_PRIORITE, GroupeRadios({Ctrl(IDC_SET, new QRadioButton), Ctrl(IDC_RESET, new QRadioButton)})), 0, 0);
    grille->setRowStretch(1, 1);
}

void CIhmParamFbdSetReset::LoadParams(const FCTMET_DES_PARAM& record)
{
    ChargeRadio(CFctParamExplorer::GetValeur("P1", record.params), {1, 0}, m_nPriorite);
}

void CIhmParamFbdSetReset::StoreParams(FCTMET_DES_PARAM& record)
{
    int32_t valeur = 0;
    if (ValeurRadio(m_nPriorite, {1, 0}, valeur))
        StoreParam(record, "P1", valeur);
}

void CIhmParamFbdSetReset::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34006, IDC_PRIORITE}, {34007, IDC_SET}, {34008, IDC_RESET}});
    UpdateData(false);
}

void CIhmParamFbdSetReset::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_SET, IDC_RESET}, m_nPriorite);
}

// Cam programmer grid.

CIhmParamGridCtrl::CIhmParamGridCtrl(CIhmParamCamBloc* page, QWidget* parent)
    : QWidget(parent), m_pPage(page), m_nHauteurLigne(fontMetrics().height() + 4)
{
    setMinimumHeight(NB_LIGNES * m_nHauteurLigne);
    setMinimumWidth(NB_COLONNES * 50);
}

void CIhmParamGridCtrl::SetNbPas(int n)
{
    // A count being typed may run past the steps there are; OK brings it
    // back within them.
    m_nNbPas = std::clamp(n, 0, NB_LIGNES - 1);
    update();
}

int CIhmParamGridCtrl::GetLargeurColonne() const { return width() / NB_COLONNES; }

void CIhmParamGridCtrl::Clic(int ligne, int colonne)
{
    if (!m_bEditable || ligne < 1 || colonne < 1 || colonne >= NB_COLONNES || ligne > m_nNbPas)
        return;
    m_pPage->m_Pas[ligne - 1] ^= static_cast<uint16_t>(1u << (colonne - 1));
    update(0, ligne * m_nHauteurLigne, width(), m_nHauteurLigne);
}

void CIhmParamGridCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const int largeur = GetLargeurColonne();
    if (largeur > 0)
        Clic(e->position().toPoint().y() / m_nHauteurLigne, e->position().toPoint().x() / largeur);
}

void CIhmParamGridCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int largeur = GetLargeurColonne();
    for (int ligne = 0; ligne < NB_LIGNES; ++ligne) {
        const QRect rangee(0, ligne * m_nHauteurLigne, largeur * NB_COLONNES, m_nHauteurLigne);
        if (ligne > m_nNbPas) {
            p.fillRect(rangee, ToQColor(COULEUR_HORS_PAS));
        } else {
            p.fillRect(rangee, ligne == 0 ? ToQColor(COULEUR_ENTETE) : QColor(Qt::white));
            for (int c = 0; c < NB_COLONNES; ++c) {
                QString texte;
                if (ligne == 0) {
                    texte = QString::fromStdString(platform::Cp1252ToUtf8(
                        c == 0 ? LoadLangString(34254) : FormatLangArgs(34255, {c})));
                } else if (c == 0) {
                    texte = QString::number(ligne);
                } else {
                    texte = QString::number((m_pPage->m_Pas[ligne - 1] >> (c - 1)) & 1u);
                }
                p.drawText(QRect(c * largeur, rangee.top(), largeur, m_nHauteurLigne), Qt::AlignCenter, texte);
            }
        }
        p.setPen(ToQColor(COULEUR_ENTETE));
        p.drawLine(rangee.bottomLeft(), rangee.bottomRight());
        p.setPen(palette().color(QPalette::Text));
    }
    p.setPen(ToQColor(COULEUR_ENTETE));
    for (int c = 1; c <= NB_COLONNES; ++c)
        p.drawLine(c * largeur - 1, 0, c * largeur - 1, NB_LIGNES * m_nHauteurLigne);
}

// Cam programmer.

CIhmParamCamBloc::CIhmParamCamBloc() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    ChampEntier(grille, 0, IDC_LIBELLE_PAS, IDC_PAS, IDC_SPIN, 0);
    m_pGrille = new CIhmParamGridCtrl(this);
    auto* defilement = Ctrl(IDC_GRILLE, new QScrollArea);
    defilement->setWidget(m_pGrille);
    defilement->setWidgetResizable(true);
    // Wide enough for every column; a narrower page still reaches the last
    // ones through the horizontal bar.
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    defilement->setMinimumSize(m_pGrille->minimumWidth() + defilement->verticalScrollBar()->sizeHint().width()
            + 2 * defilement->frameWidth(),
        260);
    grille->addWidget(defilement, 1, 0, 1, 5);
    CaseRecup(grille, 2, IDC_RECUP);
    grille->setRowStretch(1, 1);
    // The number of steps is checked as it is typed; the grid follows it.
    connect(static_cast<QLineEdit*>(GetDlgItem(IDC_PAS)), &QLineEdit::textChanged, this, [this] {
        if (IsInitialise() && !m_bAffichage && UpdateData(true))
            m_pGrille->SetNbPas(m_nNbPas);
    });
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_RECUP)), &QCheckBox::clicked, this, [this] { UpdateData(true); });
}

void CIhmParamCamBloc::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_nNbPas = static_cast<int>(record.params[1].nValeur & 0xFFFF);
    for (int s = 0; s < NB_PAS_MAX; ++s)
        m_Pas[s] = static_cast<uint16_t>(record.params[2 + s].nValeur & 0xFFFF);
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
}

void CIhmParamCamBloc::StoreParams(FCTMET_DES_PARAM& record)
{
    // The record holds the type's parameters by position: never write past
    // the entries it has.
    if (record.params[1].pCle != nullptr)
        record.params[1].nValeur = static_cast<uint32_t>(m_nNbPas);
    for (int s = 0; s < NB_PAS_MAX; ++s) {
        if (record.params[2 + s].pCle != nullptr)
            record.params[2 + s].nValeur = m_Pas[s];
    }
    SetRecupCoupureSecteur(record.params, m_bRecup);
}

bool CIhmParamCamBloc::OnOK()
{
    m_nNbPas = std::clamp(m_nNbPas, 1, static_cast<int>(NB_PAS_MAX));
    return true;
}

void CIhmParamCamBloc::OnInitDialog()
{
    // The working mode is not read again here.
    SetTextes({{34253, IDC_LIBELLE_PAS}, {36350, IDC_RECUP}});
    InitSpin(IDC_SPIN, 0, 1, NB_PAS_MAX);
    m_pGrille->SetNbPas(m_nNbPas);
    m_bAffichage = true;
    UpdateData(false);
    m_bAffichage = false;
    // Clicks that opened the page do not edit the steps.
    QTimer::singleShot(DELAI_GRILLE_MS, m_pGrille, [this] { m_pGrille->SetEditable(true); });
}

void CIhmParamCamBloc::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    // Checked at every change: a count outside 1 to 50 shows the range
    // prompt at once, and OK brings the count it left within them. A
    // cleared count is asked for at once too (the exchange would keep the
    // last one silently).
    if (dx.m_bSaveAndValidate) {
        QWidget* champ = dx.PrepareCtrl(IDC_PAS);
        if (champ != nullptr && champ->property("text").toString().trimmed().isEmpty()) {
            MessageBoxLang(AFX_IDP_PARSE_INT, platform::MB_ICONWARNING);
            dx.Fail();
        }
    }
    DDX_Entier(dx, IDC_PAS, m_nNbPas, 1, NB_PAS_MAX);
}
