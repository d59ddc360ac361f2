/*
 * Turns a translated sentence with %d markers into labels placed around two spin boxes, and writes
 * the numbers back to the application settings. InitItems creates the five widgets and connects
 * the boxes; SetMode must run after it, as it uses both boxes without a check. SetMode also asks
 * the callback given to SetPasBase for the base step, so that callback has to be set first for the
 * step box to show. The step box works in milliseconds while the setting holds a count of cycles,
 * and m_nPasBase converts between them.
 */
#include "bars/BarSimu.h"

#include "Settings.h"
#include "docs/ProjetDocApp.h"

#include "abi/DescModule.h"
#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlNombreAccelere.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace {

// Another mode, such as the initial 3, takes the simulation sentence in SetMode, but its step
// changes send no speed.
constexpr int kModeSupervision = 1;
constexpr int kModeSimulation = 2;

std::vector<SQ2ItemBarre> Items()
{
    // Slots 1, 2, 4, 5 and 7 stay free here for the widgets that InitItems puts in by index.
    std::vector<SQ2ItemBarre> items(16);
    items[9].largeur = 15;
    items[10].largeur = kQ2Etire | 15;
    items[11] = {nullptr, 860, 1052, 861, 863, CIhmQ2BarSimu::ID_PAUSE, 0, 0, 1};
    items[12] = {nullptr, 855, 1053, 856, 859, CIhmQ2BarSimu::ID_COUPURE, 0, 0, 1};
    items[13].largeur = 15;
    items[14] = {nullptr, 911, 912, 913, 1055, CIhmQ2BarSimu::ID_RUN_MODULE, 0, 0, 1};
    items[15] = {nullptr, 914, 915, 916, 872, CIhmQ2BarSimu::ID_STOP_MODULE, 0, 0, 1};
    return items;
}

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

CIhmQ2BarSimu::CIhmQ2BarSimu(const QString& titre, FnCommande commande, QWidget* parent)
    : CIhmQ2ToolBar(titre, Items(), std::move(commande), parent)
{
    m_nHauteur = kHauteur;
    CreateBar();
}

int CIhmQ2BarSimu::PasBaseDe(IIhmProjetDoc* doc)
{
    // A null document also ends in -1, since dynamic_cast of a null pointer gives null.
    auto* projet = dynamic_cast<CIhmProjetDocApp*>(doc);
    if (!projet)
        return -1;
    const CFctGraphe* graphe = projet->Doc().GetGraphe();
    const CDevQ2* module = projet->Doc().GetModule();
    if (!graphe || !graphe->GetEntete() || !module)
        return -1;
    const auto& entete = graphe->GetEntete()->octets;
    // The multiplier is stored low byte first: bytes 10 and 0 give 10, and a cycleTotal of 2 then
    // makes a step of 20.
    const int multiplicateur = entete[210] | (entete[211] << 8);
    return multiplicateur * static_cast<int>(module->GetDesc().cycleTotal);
}

std::vector<std::string> CIhmQ2BarSimu::Couper(const std::string& phrase)
{
    // A sentence with n markers gives n + 1 pieces, empty ones included, so the result has at
    // least one element and callers may use front().
    std::vector<std::string> morceaux;
    size_t debut = 0;
    for (size_t pos = phrase.find("%d"); pos != std::string::npos; pos = phrase.find("%d", debut)) {
        morceaux.push_back(phrase.substr(debut, pos - debut));
        debut = pos + 2;
    }
    morceaux.push_back(phrase.substr(debut));
    return morceaux;
}

QLabel* CIhmQ2BarSimu::NouveauTexte(uint32_t id)
{
    auto* texte = new QLabel(Contenu());
    texte->setObjectName(QString::number(id));
    texte->setFont(CIhmQ2Button::PoliceBarres());
    texte->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    texte->setFixedHeight(20);
    return texte;
}

QLabel* CIhmQ2BarSimu::GetTexte(uint32_t id) const
{
    return qobject_cast<QLabel*>(GetItem(id));
}

bool CIhmQ2BarSimu::InitItems()
{
    auto nombre = [this](uint32_t id) {
        auto* edit = new CIhmCtrlNombreAccelere(Contenu());
        edit->setObjectName(QString::number(id));
        edit->setFont(CIhmQ2Button::PoliceBarres());
        edit->setFixedSize(50 + 17, 20);
        edit->setAlignment(Qt::AlignCenter);
        edit->setGroupSeparatorShown(false);
        // Without keyboard tracking a typed number is reported when editing ends, not at each
        // digit, so half-typed values do not reach the settings.
        edit->setKeyboardTracking(false);
        return edit;
    };
    m_pPas = nombre(ID_PAS);
    m_pPeriode = nombre(ID_PERIODE);
    const std::pair<size_t, QWidget*> places[] = {{1, NouveauTexte(ID_TEXTE_AVANT)}, {2, m_pPas},
        {4, NouveauTexte(ID_TEXTE_MILIEU)}, {5, m_pPeriode}, {7, NouveauTexte(ID_TEXTE_APRES)}};
    const uint32_t ids[] = {ID_TEXTE_AVANT, ID_PAS, ID_TEXTE_MILIEU, ID_PERIODE, ID_TEXTE_APRES};
    for (size_t i = 0; i < std::size(places); ++i) {
        m_items[places[i].first].fenetre = places[i].second;
        m_items[places[i].first].id = ids[i];
    }
    // The numbers go to the settings as they change: the refresh period of
    // the mode, and the cycles per simulation step.
    connect(m_pPeriode, &QSpinBox::valueChanged, this, [this](int valeur) {
        if (!m_bInitialisation)
            AppSettings().SetModeSetting(static_cast<uint16_t>(valeur));
    });
    connect(m_pPas, &QSpinBox::valueChanged, this, [this](int valeur) {
        // Tested before the division below: -1 stands for no known step, and 0 would divide by
        // zero.
        if (m_bInitialisation || m_nPasBase <= 0)
            return;
        g_bVitesseSimuActive = true;
        // Goes back from milliseconds to cycles, rounding down: with a base of 20, both 100 and
        // 110 give 5. The range set in SetMode keeps the quotient within 1 to 255, which fits the
        // byte.
        AppSettings().SetKindSetting(static_cast<uint8_t>(valeur / m_nPasBase));
        g_bVitesseSimuActive = false;
        if (m_nMode == kModeSimulation)
            AppSettings().SendSimulationSpeed();
    });
    return true;
}

void CIhmQ2BarSimu::PlacerTexte(uint32_t id, const std::string& texte)
{
    QLabel* label = GetTexte(id);
    if (!label)
        return;
    const QString q = VersQString(texte);
    label->setText(q);
    label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(q) + 2);
}

void CIhmQ2BarSimu::SetMode(int mode)
{
    m_nMode = mode;
    // setRange and setValue can emit valueChanged; the flag makes the handlers ignore it until
    // both boxes are set up, so the settings are not written back from here.
    m_bInitialisation = true;
    m_nPasBase = m_pasBase ? m_pasBase() : -1;
    m_pPeriode->setRange(100, 2000);
    m_pPeriode->setSingleStep(100);
    m_pPeriode->setValue(AppSettings().GetModeSetting());
    // Without a known step the box still needs a valid range; 1 serves for that, and the box is
    // hidden below.
    const int base = m_nPasBase > 0 ? m_nPasBase : 1;
    m_pPas->setRange(base, 255 * base);
    m_pPas->setSingleStep(base);
    m_pPas->setValue(AppSettings().GetKindSetting() * base);
    // Held, the period steps by 100, by 200 after a second and by 300 after
    // three; the simulation step by one base step, by ten after a second.
    static_cast<CIhmCtrlNombreAccelere*>(m_pPeriode)->SetAccelerations({{0, 100}, {1000, 200}, {3000, 300}});
    static_cast<CIhmCtrlNombreAccelere*>(m_pPas)->SetAccelerations({{0, base}, {1000, 10 * base}});
    m_bInitialisation = false;

    if (mode == kModeSupervision) {
        // This sentence has one number, so its pieces go around the period; the label before the
        // step box keeps its old text because it is hidden below.
        const auto morceaux = Couper(LoadLangString(IDS_PHRASE_SUPERVISION));
        PlacerTexte(ID_TEXTE_MILIEU, morceaux.front());
        PlacerTexte(ID_TEXTE_APRES, morceaux.size() > 1 ? morceaux[1] : std::string());
    } else {
        const auto morceaux = Couper(LoadLangString(IDS_PHRASE_SIMU));
        PlacerTexte(ID_TEXTE_AVANT, morceaux.front());
        PlacerTexte(ID_TEXTE_MILIEU, morceaux.size() > 1 ? morceaux[1] : std::string());
        PlacerTexte(ID_TEXTE_APRES, morceaux.size() > 2 ? morceaux[2] : std::string());
    }
    const bool affiche = AppSettings().m_bAffichePeriode;
    const bool pas = mode != kModeSupervision && affiche && m_nPasBase > 0;
    for (uint32_t id : {uint32_t(ID_TEXTE_AVANT), uint32_t(ID_PAS)})
        ShowItem(id, pas);
    for (uint32_t id : {uint32_t(ID_TEXTE_MILIEU), uint32_t(ID_PERIODE), uint32_t(ID_TEXTE_APRES)})
        ShowItem(id, affiche);
    Contenu()->updateGeometry();
    RecalcLayout();
}
