/*
 * Fills a toolbar with function buttons, either five fixed families or a list of groups given by
 * the caller. Both roads end in Ajouter, which connects click and hover, puts the button on the
 * bar and records it by id for GetBouton. SetGroupes swaps the groups later, but rebuilds only
 * when the list differs from the one kept in m_groupes.
 */
#include "bars/BarFct.h"

#include "bars/Q2Button.h"

#include "blocks/FctBase.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QAction>
#include <QGuiApplication>

#include <algorithm>


namespace {

// The id serves three times: as the button's command, as its object name and as the string number
// of its prompt; legende is the string number of the caption.
struct SBouton {
    uint32_t id;
    uint32_t legende;
};
// In the bar's order: IN, FBD, SFC, LOGIC, OUT.
constexpr SBouton kBoutons[] = {
    {CIhmQ2BarFct::ID_ENTREES, 34283},
    {CIhmQ2BarFct::ID_FBD, 34284},
    {CIhmQ2BarFct::ID_SFC, 34286},
    {CIhmQ2BarFct::ID_LOGIQUE, 34287},
    {CIhmQ2BarFct::ID_SORTIES, 34289},
};

} // namespace

// Maps a fixed button's id to its block family; 0 means the id is none of the five.
uint32_t CIhmQ2BarFct::FamilleDe(uint32_t id)
{
    switch (id) {
    case ID_ENTREES:
        return FCT_MODE_TYPE_ENTREE;
    case ID_SORTIES:
        return FCT_MODE_TYPE_SORTIE;
    case ID_LOGIQUE:
        return FCT_MODE_TYPE_LOGIQUE;
    case ID_SFC:
        return FCT_MODE_TYPE_SFC;
    case ID_FBD:
        return FCT_MODE_TYPE_FONCTION;
    default:
        return 0;
    }
}

CIhmQ2BarFct::CIhmQ2BarFct(const QString& titre, std::function<void(uint32_t, QWidget*)> clic, QWidget* parent)
    : QToolBar(titre, parent)
{
    setMinimumHeight(kHauteur);
    setStyleSheet(QStringLiteral("QToolBar { background: rgb(49, 101, 156); border: 0px; spacing: 8px; }"));
    for (const SBouton& b : kBoutons) {
        const QString legende = QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(b.legende)));
        auto* bouton = new CIhmQ2ButtonFct(this);
        bouton->setObjectName(QString::number(b.id));
        // When the pictures cannot be used, the button gets drawn faces of 72 by 28 instead, so it
        // is still there to click.
        if (!bouton->Create(this, 0, 0, CIhmQ2Button::kRougePur, b.id, IDB_NORMAL, IDB_ENFONCE, IDB_ENFONCE,
                IDB_INACTIF))
            bouton->CreateFaces(this, 0, 0, CIhmQ2Button::kRougePur, b.id, CIhmQ2Button::FacesDessinees(QSize(72, 28)));
        bouton->PaintCaption(legende, {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)});
        // The tip of the button's command: the text after the line break
        // of its prompt.
        const std::string invite = LoadLangString(b.id);
        const size_t lf = invite.find('\n');
        // For "Add input\nInput\nMore" the breaks are at 9 and 15, so the tip is the 5 characters
        // from 10, "Input". Without a second break it runs to the end; without a first the caption
        // serves.
        const size_t fin = lf == std::string::npos ? lf : invite.find('\n', lf + 1);
        bouton->setToolTip(lf == std::string::npos
                ? legende
                : QString::fromStdString(platform::Cp1252ToUtf8(
                      invite.substr(lf + 1, fin == std::string::npos ? std::string::npos : fin - lf - 1))));
        Ajouter(bouton, b.id, clic);
    }
}

CIhmQ2BarFct::CIhmQ2BarFct(const QString& titre, const std::vector<SBoutonGroupe>& groupes,
    std::function<void(uint32_t, QWidget*)> clic, QWidget* parent)
    : QToolBar(titre, parent)
{
    setMinimumHeight(kHauteur);
    setStyleSheet(QStringLiteral("QToolBar { background: rgb(49, 101, 156); border: 0px; spacing: 8px; }"));
    for (const SBoutonGroupe& g : groupes)
        AjouterGroupe(g, clic);
}

// Returns true when the bar was rebuilt. On an equal list nothing is touched and the buttons keep
// the clic they were made with. A rebuild destroys the old buttons at once, so keep no pointer
// from GetBouton across this call.
bool CIhmQ2BarFct::SetGroupes(const std::vector<SBoutonGroupe>& groupes,
    std::function<void(uint32_t, QWidget*)> clic)
{
    const auto pareil = [](const SBoutonGroupe& a, const SBoutonGroupe& b) {
        return a.id == b.id && a.images == b.images && a.bulle == b.bulle;
    };
    // The four-iterator form also compares the lengths, so a list that only grew or shrank counts
    // as different.
    if (std::equal(groupes.begin(), groupes.end(), m_groupes.begin(), m_groupes.end(), pareil))
        return false;
    // Each button goes with the bar's action that holds it.
    for (QAction* action : actions()) {
        removeAction(action);
        delete action;
    }
    // These pointers lead to the buttons just destroyed; AjouterGroupe fills both containers
    // again.
    m_boutons.clear();
    m_groupes.clear();
    // A button shown into a bar on screen sets the bar's layout going each
    // time: the buttons go in while the bar is hidden, and the bar is laid
    // out once when it shows again.
    const bool montre = isVisible();
    if (montre)
        setVisible(false);
    for (const SBoutonGroupe& g : groupes)
        AjouterGroupe(g, clic);
    if (montre)
        setVisible(true);
    return true;
}

void CIhmQ2BarFct::AjouterGroupe(const SBoutonGroupe& g, std::function<void(uint32_t, QWidget*)> clic)
{
    m_groupes.push_back(g);
    auto* bouton = new CIhmQ2ButtonFct(this);
    bouton->setObjectName(QString::number(g.id));
    if (!bouton->Create(this, 0, 0, CIhmQ2Button::kRougePur, g.id, g.images[0], g.images[1], g.images[2],
            g.images[3]))
        bouton->CreateFaces(this, 0, 0, CIhmQ2Button::kRougePur, g.id, CIhmQ2Button::FacesDessinees(QSize(32, 32)));
    bouton->setToolTip(g.bulle);
    Ajouter(bouton, g.id, clic);
}

void CIhmQ2BarFct::Ajouter(CIhmQ2Button* bouton, uint32_t id, std::function<void(uint32_t, QWidget*)> clic)
{
    // The lambda holds its own copy of clic, so the caller's may go; an empty one makes the click
    // do nothing.
    connect(bouton, &QAbstractButton::clicked, this, [clic, id, bouton] {
        if (clic)
            clic(id, bouton);
    });
    bouton->SetDansBarre(true);
    bouton->SetSurvolHook([this, bouton](uint32_t bid, bool dedans) {
        // m_survol is looked up at each hover, so it may be set after the buttons are made. A
        // pointer passing with a mouse button held down is ignored.
        if (dedans && m_survol && QGuiApplication::mouseButtons() == Qt::NoButton)
            m_survol(bid, bouton);
    });
    addWidget(bouton);
    // With a repeated id both buttons stay on the bar, but GetBouton finds the later one.
    m_boutons[id] = bouton;
}

CIhmQ2Button* CIhmQ2BarFct::GetBouton(uint32_t id) const
{
    const auto it = m_boutons.find(id);
    return it == m_boutons.end() ? nullptr : it->second;
}
