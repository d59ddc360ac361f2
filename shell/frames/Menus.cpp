/*
 * Builds the menus of the main window from constant tables and puts them in the user's language.
 * ChargerMenu picks the item tree of a menu resource and has it turned into popups and actions,
 * where the caller's callback supplies the action of each command. The popups first carry their
 * resource titles; TraduireMenu swaps these for language texts, and only then do the searches by
 * text id find them. The context menus come from a separate table whose entries are kept or
 * dropped by a mask and a filter. The tables never change at run time, so the only state touched
 * is in the widgets, the actions and the application's style.
 */
#include "Menus.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace {

// Maps a command id to its language text id. Two commands may share a text, as 32825 and 32886
// both give 35059, so the table cannot be read backwards. A command that is missing here falls
// back to kTextesRessource.
const std::map<uint32_t, uint32_t> kTexteCommande = {
    {32774, 35013},
    {32777, 35006},
    {32780, 35008},
    {32782, 35009},
    {32783, 35010},
    {32784, 35011},
    {32785, 35012},
    {32786, 35017},
    {32787, 35018},
    {32788, 35019},
    {32790, 35007},
    {32793, 35014},
    {32794, 35015},
    {32795, 35016},
    {32797, 35020},
    {32798, 35021},
    {32799, 35022},
    {32800, 35024},
    {32801, 35025},
    {32802, 35027},
    {32803, 35023},
    {32804, 35026},
    {32805, 35028},
    {32806, 35029},
    {32807, 35030},
    {32808, 35031},
    {32809, 35032},
    {32810, 35033},
    {32811, 35048},
    {32812, 35049},
    {32813, 35050},
    {32825, 35059},
    {32826, 35060},
    {32828, 35058},
    {32834, 35114},
    {32837, 35066},
    {32842, 35146},
    {32843, 35145},
    {32886, 35059},
    {32887, 35060},
    {32888, 35061},
    {32890, 35116},
    {32891, 35117},
    {32892, 35118},
    {32893, 35119},
    {32898, 35122},
    {32900, 35123},
    {32902, 35126},
    {32907, 35099},
    {32912, 35131},
    {32913, 35130},
    {32915, 35142},
    {32916, 35143},
    {32917, 35155},
    {32918, 35156},
    {32919, 35157},
    {32920, 35133},
    {32921, 35134},
    {32922, 35135},
    {32926, 35144},
    {32927, 35147},
    {32928, 35064},
    {32932, 35151},
    {32933, 35180},
    {32934, 35181},
    {32935, 35182},
    {32940, 35136},
    {32941, 35109},
    {32945, 35052},
    {32946, 35053},
    {32947, 35054},
    {32948, 35128},
    {32949, 35055},
    {32950, 35089},
    {32951, 35129},
    {32952, 35056},
    {32953, 35057},
    {32954, 35068},
    {32955, 35069},
    {32981, 35160},
    {32982, 35166},
    {32983, 35167},
    {32984, 35168},
    {32985, 35169},
    {32986, 35170},
    {32987, 35171},
    {32988, 35172},
    {32989, 35173},
    {32990, 35174},
    {33062, 35162},
    {33063, 35161},
    {33064, 35065},
    {33085, 35148},
    {33086, 35177},
    {33111, 35040},
    {33113, 35158},
    {33114, 35159},
    {33115, 35183},
    {33116, 35184},
    {33117, 35185},
    {57600, 35000},
    {57601, 35001},
    {57602, 35035},
    {57603, 35036},
    {57604, 35037},
    {57606, 35002},
    {57607, 35038},
    {57609, 35039},
    {57616, 35115},
    {57632, 35045},
    {57634, 35043},
    {57635, 35042},
    {57636, 35047},
    {57637, 35044},
    {57642, 35046},
    {57643, 35041},
    {57648, 35079},
    {57649, 35082},
    {57650, 35080},
    {57651, 35081},
    {57664, 35034},
    {57665, 35003},
    {57670, 35083},
    {59392, 35004},
    {59393, 35005},
};

// A title is matched whole, with its leading slash, its ampersand and its accents, so the spelling
// here has to equal the one given to P() below. "/&Zoom" and "/&Zoom Y" are two different titles
// with two different texts.
struct STitre {
    const char* titre;
    uint32_t texte;
};

// Popup titles of the resources and the language text that replaces each.
const STitre kTitres[] = {
    {"/&Fichier", 35092}, {"/&Edition", 35093}, {"/&Mode", 35094}, {"/&Controleur", 35101},
    {"/&Transfert", 35137}, {"/&Simulation", 35165}, {"/O&ptions", 35104}, {"/&Affichage", 35084},
    {"/&Outils", 35096}, {"/&Dessin", 35106}, {"/Fe&netre", 35108}, {"/&?", 35091},
    {"/&Transférer Programme", 35138}, {"/Contrôle distant de la f&ace avant", 35125},
    {"/&Commentaires", 35132}, {"/&Numéros de bloc", 35179}, {"/&Zoom", 35095}, {"/&Zoom Y", 35140},
    {"/&Grille", 35085}, {"/&Espacement", 35086}, {"/&Aligner", 35097}, {"/&Repartir", 35098},
    {"/&Ordre", 35090}, {"/&Mode de cablage", 35100}, {"/&Type de cablage", 35121}, {"/E&paisseur", 35107},
    {"/Couleur forme", 35163}, {"/Couleur fond", 35164}, {"/Langue du contrôleur", 35178},
    {"/Langue de simulation", 35174}, {"/Modifier le fond", 35105},
};

// One item of a menu resource: a command, a separator (id 0, no title) or
// a popup (a title and its items).
struct SItem {
    // Remplir tests the title first, so the command id counts only when there is no title.
    uint32_t commande = 0;
    const char* titre = nullptr;
    std::vector<SItem> items;
};

SItem C(uint32_t commande) { return {commande, nullptr, {}}; }
const SItem S{};
// Only the pointer to the title is kept, not its characters, so the title must outlive the item;
// string literals do.
SItem P(const char* titre, std::vector<SItem> items) { return {0, titre, std::move(items)}; }

// Both ends are included: Plage(32782, 32785) gives the four commands 32782, 32783, 32784 and
// 32785. A first id above the last gives an empty list.
std::vector<SItem> Plage(uint32_t premier, uint32_t dernier)
{
    std::vector<SItem> items;
    for (uint32_t id = premier; id <= dernier; ++id)
        items.push_back(C(id));
    return items;
}

// Texts of the commands that have no language text.
const std::map<uint32_t, const char*> kTextesRessource = {
    {33109, "Affiche tous les numéros de blocs"},
    {33110, "Cache tous les numéros de blocs"},
    {33083, "Normalement &ouvert"},
    {33084, "Normalement &fermé"},
};

// Without a document the popup leaves out the commands from 57602 to 57604, 32898, 57606, 57609,
// 57607 and 33111; the order of the others is the same in both forms.
SItem Fichier(bool document)
{
    if (!document)
        return P("/&Fichier", {C(57600), C(57601), S, C(32900), S, C(57616), S, C(57665)});
    return P("/&Fichier", {C(57600), C(57601), C(57602), C(57603), C(57604), S, C(32898), S, C(57606), C(57609),
        C(57607), S, C(32900), S, C(33111), S, C(57616), S, C(57665)});
}
// The language popup is created empty, because its entries depend on the languages the loader
// knows; the main frame's FillLanguageMenu fills such a popup later. The one in Simulation() is
// empty for the same reason.
SItem Module() { return P("/&Controleur", {C(32920), C(32837), C(32921), C(32922), S, C(32926), C(32927), S, P("/Langue du contrôleur", {})}); }
SItem Transfert()
{
    return P("/&Transfert", {P("/&Transférer Programme", {C(32842), C(32843), C(32928)}), C(33064),
        P("/Contrôle distant de la f&ace avant", {C(32954), C(32955)}), S, C(33085)});
}
SItem Mode() { return P("/&Mode", {C(32811), C(32812), C(32813)}); }
SItem Simulation()
{
    return P("/&Simulation", {C(32982), C(32983), C(32984), C(32985), C(32986), S, C(32987), C(32988), S, C(32989),
        P("/Langue de simulation", {})});
}
SItem Grille() { return P("/&Grille", {C(32780), P("/&Espacement", Plage(32782, 32785))}); }
// The zoom popup holds the same nine commands under either title; the title passed in decides
// which language text it gets, 35095 for "/&Zoom" or 35140 for "/&Zoom Y".
SItem Affichage(const char* zoom)
{
    return P("/&Affichage", {C(59393), C(32790), C(32774), S, P("/&Commentaires", {C(32941), C(32940)}),
        P("/&Numéros de bloc", {C(33109), C(33110)}), P(zoom, Plage(32945, 32953)), Grille()});
}
SItem Fenetre() { return P("/Fe&netre", {C(57648), C(57650), C(57651), C(57649)}); }
SItem Aide() { return P("/&?", {C(57670), C(57664)}); }
SItem Dessin()
{
    return P("/&Dessin", {C(32793), C(32794), C(32795), C(32902), C(32912), C(32913), S,
        P("/E&paisseur", {C(32786), C(32787), C(32788)}), P("/Couleur forme", {C(32797), C(33062)}),
        P("/Couleur fond", {C(32798), C(33063)})});
}
SItem Outils()
{
    return P("/&Outils", {C(32828), C(32907), S, P("/&Mode de cablage", {C(32825), C(32826)}),
        P("/&Type de cablage", {C(32886), C(32887)}), C(32888), S, P("/&Aligner", Plage(32799, 32804)),
        P("/&Repartir", {C(32805), C(32806)}), P("/&Ordre", {C(32807), C(32808)}), C(32809), C(32810)});
}
SItem EditionFbd()
{
    return P("/&Edition", {C(57643), S, C(57635), C(57634), C(57637), C(57632), S, C(57642), C(57636), S,
        C(32915), C(32916)});
}
// Has everything EditionFbd() has, in the same order, plus 33086 and the two groups from 32917 to
// 33114. An entry common to both kinds of document must be changed in both functions.
SItem EditionLd()
{
    return P("/&Edition", {C(57643), S, C(57635), C(57634), C(57637), C(57632), S, C(57642), C(57636), C(33086),
        S, C(32917), C(32981), S, C(32918), C(32919), C(33113), C(33114), S, C(32915), C(32916)});
}
// The sheet's background picture: chosen, removed, shown or hidden.
SItem Fond() { return P("/Modifier le fond", {C(33115), C(33116), S, C(33117)}); }
// The ladder form adds the three symbol styles 32933 to 32935, which the main frame's
// SetStyleSymbole handles.
SItem Options(bool ladder)
{
    if (ladder)
        return P("/O&ptions", {C(32932), S, C(32933), C(32934), C(32935), S, Fond()});
    return P("/O&ptions", {C(32932), S, Fond()});
}

// The popups of each menu resource, in their order on the bar.
std::vector<SItem> Ressource(uint32_t ressource)
{
    // An id without a case gives an empty list, which ChargerMenu reports as a failure; a new menu
    // resource therefore needs its own case here.
    switch (ressource) {
    case IDR_MENU_SANS_DOC:
        return {Fichier(false), Module(), Transfert(), P("/&Affichage", {C(59393)}), Aide()};
    case IDR_MENU_FACE_AVANT:
        return {Fichier(true), Mode(), Module(), Transfert(), P("/&Affichage", {C(59393)}), Fenetre(), Aide()};
    case IDR_MENU_FBD:
        return {Fichier(true), EditionFbd(), Mode(), Module(), Simulation(), Transfert(), Options(false),
            Affichage("/&Zoom"), Outils(), Dessin(), Fenetre(), Aide()};
    case IDR_MENU_LD:
        return {Fichier(true), EditionLd(), Mode(), Module(), Simulation(), Transfert(), Options(true),
            Affichage("/&Zoom Y"), Outils(), Dessin(), Fenetre(), Aide()};
    case IDR_MENU_REDUIT:
        // The supervision sheet of a ladder program: it takes the rungs'
        // cells pasted as supervision blocks.
        return {P("/&Edition", {C(57643), S, C(57634), C(57637), S, C(57642), C(57636)}), P("/&Affichage", {C(59393)}),
            P("/&Commentaires", {C(32941), C(32940)}), Grille(), P("/&Espacement", Plage(32782, 32785)),
            P("/&Zoom", Plage(32945, 32953))};
    default:
        return {};
    }
}

// Works depth first: each popup is filled by a recursive call before it is added to its parent.
// Popups and separators are children of the menu and go with it, whereas a command's action
// belongs to whoever the callback got it from and may sit in several menus at once.
void Remplir(QWidget& menu, const std::vector<SItem>& items, const std::function<QAction*(uint32_t)>& action)
{
    for (const SItem& item : items) {
        if (item.titre) {
            auto* popup = new QMenu(QString::fromUtf8(item.titre), &menu);
            Remplir(*popup, item.items, action);
            menu.addAction(popup->menuAction());
        }
        else if (item.commande == 0) {
            // The container may be a plain QWidget, which has no addSeparator(), so the separator
            // is made by hand and parented to the menu.
            auto* separateur = new QAction(&menu);
            separateur->setSeparator(true);
            menu.addAction(separateur);
        }
        else if (QAction* commande = action(item.commande)) {
            // The text is set only when there is none, so an action already named by another menu
            // or by its maker keeps its text.
            if (commande->text().isEmpty())
                commande->setText(TexteCommande(item.commande));
            menu.addAction(commande);
        }
    }
}

} // namespace

// Returns 0 for a command that is not in the table.
uint32_t CommandTextId(uint32_t commande)
{
    const auto it = kTexteCommande.find(commande);
    return it == kTexteCommande.end() ? 0 : it->second;
}

const std::map<uint32_t, uint32_t>& TableTextesCommandes()
{
    return kTexteCommande;
}

// Expects the title as written in the resource. Once a popup has been renamed its new text is
// normally no longer in kTitres, and the result is 0.
uint32_t PopupTextId(const QString& titreRessource)
{
    for (const STitre& titre : kTitres)
        if (titreRessource == QString::fromUtf8(titre.titre))
            return titre.texte;
    return 0;
}

// The language text wins and the built-in French text is the fallback: 33109 has no entry in
// kTexteCommande, so it ends up as "Affiche tous les numéros de blocs". A command found in neither
// place gives an empty string.
QString TexteCommande(uint32_t commande)
{
    const QString texte = TexteLangue(CommandTextId(commande));
    if (!texte.isEmpty())
        return texte;
    const auto it = kTextesRessource.find(commande);
    return it == kTextesRessource.end() ? QString() : QString::fromUtf8(it->second);
}

// The language strings are held in Windows-1252, so they go through UTF-8 before they become a
// QString; reading them directly as UTF-8 would spoil the accents.
QString TexteLangue(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

// The id is read from the action's data, so whoever makes a command's action must store it there.
// Null, a popup, a separator and an action without data all give 0.
uint32_t CommandeDe(const QAction* action)
{
    return action && !action->menu() && !action->isSeparator() ? action->data().toUInt() : 0;
}

// Adds to what the container already holds and clears nothing, so a second call on the same
// container doubles its entries. When it returns false the container has not been touched.
bool ChargerMenu(uint32_t ressource, QWidget& conteneur, const std::function<QAction*(uint32_t)>& action)
{
    const std::vector<SItem> items = Ressource(ressource);
    if (items.empty())
        return false;
    Remplir(conteneur, items, action);
    return true;
}

// Returns the position of the first entry whose text is exactly the title, accelerator mark
// included, or -1. It looks at this level only, not inside the popups, and the position holds only
// until entries are added or removed.
int FindPopupByTitle(const QWidget& menu, const QString& title)
{
    const QList<QAction*> actions = menu.actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->text() == title)
            return i;
    return -1;
}

// Compares with the current language text, so it finds a popup only after TraduireMenu or
// RenamePopup has given it that text.
int FindPopupByText(const QWidget& menu, uint32_t textId)
{
    return FindPopupByTitle(menu, TexteLangue(textId));
}

// Null when no entry has the text, and also when the entry found is a command rather than a popup.
QMenu* PopupParTexte(const QWidget& menu, uint32_t textId)
{
    const int position = FindPopupByText(menu, textId);
    return position < 0 ? nullptr : menu.actions()[position]->menu();
}

// When the language has no text for the popup, the old title stays, so the popup never loses its
// name.
void RenamePopup(QWidget& menu, const QString& title, uint32_t textId)
{
    const int position = FindPopupByTitle(menu, title);
    const QString texte = TexteLangue(textId);
    if (position >= 0 && !texte.isEmpty())
        menu.actions()[position]->setText(texte);
}

// Goes down through all the nested popups and renames each occurrence of the command; with no
// language text nothing changes.
void RenameCommand(uint32_t commande, QWidget& menu)
{
    const QString texte = TexteLangue(CommandTextId(commande));
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu())
            RenameCommand(commande, *popup);
        else if (CommandeDe(action) == commande && !texte.isEmpty())
            action->setText(texte);
    }
}

// Sixteen consecutive ids count as recent files, from ID_FICHIER_RECENT_1 up to that id plus 15.
bool IsFichierRecent(uint32_t commande)
{
    return commande >= ID_FICHIER_RECENT_1 && commande < ID_FICHIER_RECENT_1 + 16;
}

// Renames the popups and commands at every depth. Recent file entries are passed over and keep the
// text they carry, and so does a command without a language text, such as 33109 with its built-in
// one.
void TraduireMenu(QWidget& menu)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            // The text id is looked up from the title the popup still has, so this has to happen
            // before that title is replaced.
            RenamePopup(menu, action->text(), PopupTextId(action->text()));
            TraduireMenu(*popup);
        }
        else if (const uint32_t commande = CommandeDe(action); commande && !IsFichierRecent(commande)) {
            const QString texte = TexteLangue(CommandTextId(commande));
            if (!texte.isEmpty())
                action->setText(texte);
        }
    }
}

// Only detaches the popups and deletes none, since a context menu borrows those of the menu bar.
// The loop runs over the list that actions() returned by value, so the removals do not disturb it.
void RemoveSubPopups(QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->menu())
            menu.removeAction(action);
}

// An entry is a command (id set), a popup (code set, see TexteSousPopup) or a separator (neither
// set), each with a mask for FiltreGarde. Separators can carry a mask too, so that they vanish
// along with the group they divide. The tables are built on the first call and live until the
// program ends, so the returned reference stays valid; an unknown kind gives a shared empty list.
const std::vector<SEntreeContexte>& TableContexte(int kind)
{
    using E = SEntreeContexte;
    const E sep{};
    const auto pop = [](int code, uint32_t mask = 0) { return E{0, mask, code}; };
    const auto cmd = [](uint32_t id, uint32_t mask = 0) { return E{id, mask, 0}; };
    static const std::map<int, std::vector<E>> tables = {
        {3, {pop(2), sep, cmd(57632)}},
        {5, {cmd(32782), cmd(32783), cmd(32784), cmd(32785)}},
        {6, {cmd(32786), cmd(32787), cmd(32788)}},
        {7, {cmd(32834), sep, cmd(57634), cmd(57635), cmd(57632), sep, pop(13), cmd(32810)}},
        {8, {cmd(57637), sep, cmd(57642), sep, cmd(57636), sep, pop(1), pop(4), pop(11), pop(12)}},
        {9, {cmd(57637), sep, cmd(57642), sep, cmd(57636), cmd(33086), E{0, 0x10, 0}, pop(1, 0x10), pop(4, 0x10),
                pop(11, 0x10), pop(12, 0x10)}},
        {10, {cmd(57634), cmd(57635), cmd(57632), sep, pop(14), pop(15), cmd(32809), cmd(32810)}},
        {16, {cmd(32834), sep, cmd(32890), cmd(32891), cmd(32892), cmd(32893)}},
        {17, {cmd(32890), cmd(32891), cmd(32892), cmd(32893)}},
        {18, {cmd(57636), sep, cmd(32893)}},
        {19, {cmd(33083, 0x10000001), cmd(33084, 0x10000001), E{0, 0x10000001, 0}, cmd(32834, 0x30000003),
                 E{0, 0x30000003, 0}, cmd(57634, 0x1000000f), cmd(57635, 0x1000000f), cmd(57637, 0x1000000f),
                 cmd(57632, 0x10000007), cmd(32890, 0x20000003), cmd(32891, 0x20000003), cmd(32892, 0x20000003),
                 cmd(32893, 0x2000000f)}},
        {20, {cmd(57634, 0x1000000f), cmd(57635, 0x1000000f), cmd(57637, 0x1000000f), cmd(57632, 0x10000007)}},
        {21, {cmd(32917, 0x1000000f), cmd(32981, 0x1000000f)}},
    };
    static const std::vector<E> aucune;
    const auto it = tables.find(kind);
    return it == tables.end() ? aucune : it->second;
}

// A mask of 0 is kept under every filter. Otherwise the mask must have all the group bits of the
// filter (the top four) and share at least one of its low bits. With filter 0x10000008, mask
// 0x1000000f is kept, 0x10000007 fails on the low bits (7 and 8 share none) and 0x2000000f fails
// on the group. Mask 0x30000003 belongs to both groups, so it passes with filter 0x10000001 as
// well as 0x20000001.
bool FiltreGarde(uint32_t mask, uint32_t filtre)
{
    if (mask == 0)
        return true;
    const uint32_t groupe = filtre & 0xF0000000u;
    return (mask & groupe) == groupe && (mask & filtre & 0x0FFFFFFFu) != 0;
}

// Turns the popup code of a context entry into the text id that kTitres gives the same popup, so
// that the menu bar's own popup can be found by its text. An unknown code gives 0.
uint32_t TexteSousPopup(int code)
{
    switch (code) {
    case 1:
        return 35100;
    case 2:
        return 35121;
    case 4:
        return 35085;
    case 11:
        return 35095;
    case 12:
        return 35105;
    case 13:
        return 35090;
    case 14:
        return 35097;
    case 15:
        return 35098;
    default:
        return 0;
    }
}

namespace {

// The platform's style, where a disabled menu item can be the menu's
// current item: the pointer on it shows it so and its prompt is shown.
class CStyleMenus final : public QProxyStyle {
public:
    // Changes this one hint and passes the others on to the base style, so the look of the menus
    // stays the platform's.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* retour) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

} // namespace

// The type test makes repeated calls harmless: a style already in place is not replaced.
// QApplication takes ownership of the new style, so nothing here deletes it.
void InstallerStyleMenus()
{
    if (!dynamic_cast<CStyleMenus*>(QApplication::style()))
        QApplication::setStyle(new CStyleMenus);
}
