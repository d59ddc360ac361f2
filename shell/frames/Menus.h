#pragma once
// The menus of the main frame: the French menu "resources" of each document
// kind, the language text of every command and popup, and the look-ups and
// renames by position, title and command on a menu bar or popup.
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// Menu resources.
enum : uint32_t {
    IDR_MENU_SANS_DOC = 128,
    IDR_MENU_FACE_AVANT = 246,
    IDR_MENU_FBD = 247,
    IDR_MENU_LD = 248,
    IDR_MENU_REDUIT = 249,
};

// Language texts of the popup titles.
enum : uint32_t {
    IDS_POP_AFFICHAGE = 35084,
    IDS_POP_GRILLE = 35085,
    IDS_POP_FICHIER = 35092,
    IDS_POP_EDITION = 35093,
    IDS_POP_MODE = 35094,
    IDS_POP_ZOOM = 35095,
    IDS_POP_OUTILS = 35096,
    IDS_POP_MODULE = 35101,
    IDS_POP_OPTIONS = 35104,
    IDS_POP_DESSIN = 35106,
    IDS_POP_TRANSFERT = 35137,
    IDS_POP_TRANSFERER = 35138,
    IDS_POP_FACE_AVANT = 35125,
    IDS_POP_ZOOM_Y = 35140,
    IDS_POP_SIMULATION = 35165,
    IDS_POP_CABLAGE = 35100,
    IDS_POP_TYPE_CABLAGE = 35121,
    IDS_POP_LANGUE_SIMU = 35174,
    IDS_POP_LANGUE_MODULE = 35178,
    IDS_POP_FENETRE = 35108,
};

// The language text id of a command id; 0 for a command without one.
uint32_t CommandTextId(uint32_t commande);
// Every command id that has a text, in the table's order.
const std::map<uint32_t, uint32_t>& TableTextesCommandes();
// The language text of a popup title as written in the resources
// ("/&Fichier"); 0 for another title.
uint32_t PopupTextId(const QString& titreRessource);

// The text of a command item: its language text, else the resource's.
QString TexteCommande(uint32_t commande);
// A language text for the user interface.
QString TexteLangue(uint32_t id);

// The command id an action carries (0 for a popup or a separator).
uint32_t CommandeDe(const QAction* action);

// Builds the popups of a menu resource into conteneur (one popup per
// action of conteneur, titled as in the resource); the command items are
// the actions that action() gives for their ids. False for an unknown
// resource.
bool ChargerMenu(uint32_t ressource, QWidget& conteneur, const std::function<QAction*(uint32_t)>& action);

// Position of the first item of menu whose text equals title exactly; -1
// when none.
int FindPopupByTitle(const QWidget& menu, const QString& title);
int FindPopupByText(const QWidget& menu, uint32_t textId);
// The popup of the item found by FindPopupByText, or null.
QMenu* PopupParTexte(const QWidget& menu, uint32_t textId);
// Replaces the title of the popup found by its title with the language
// text; a missing title or an empty text leaves the item as it is.
void RenamePopup(QWidget& menu, const QString& title, uint32_t textId);
// Gives the item of the command (searched through the popups) the
// language text of the command; an empty text leaves the item as it is.
void RenameCommand(uint32_t commande, QWidget& menu);
// The recent-file entries (16 ids from the first): each shows its file's
// path, which no language text replaces.
enum : uint32_t { ID_FICHIER_RECENT_1 = 57616 };
// The property of the first recent-file entry that is true while no file is
// kept: the entry, which then opens nothing, is greyed.
inline constexpr const char* kProprieteAucunRecent = "aucunRecent";
bool IsFichierRecent(uint32_t commande);
// Renames every popup title of the resources and every command item of
// menu and of its popups to the user's language (the recent-file entries
// keep their paths).
void TraduireMenu(QWidget& menu);
// Removes, without deleting them, the sub-popups of a menu.
void RemoveSubPopups(QMenu& menu);
// Gives the application the program's style: the platform's own, except
// that a disabled menu item takes the pointer as an enabled one does, so
// that it shows as the item under the pointer and its prompt goes to the
// status line. Installed once at start-up.
void InstallerStyleMenus();

// One entry of a context menu: a command, a separator (no command, no
// popup) or a sub-popup shared with the menu bar (its code); mask 0 keeps
// the entry whatever the filter.
struct SEntreeContexte {
    uint32_t commande = 0;
    uint32_t mask = 0;
    int popup = 0;
};
// The entries of a context-menu kind; empty for an unknown kind.
const std::vector<SEntreeContexte>& TableContexte(int kind);
// Whether the filter keeps an entry: the filter's top 4 bits are a group and
// its low 28 bits flags; a mask keeps it when it holds the whole group and
// at least one of the flags.
bool FiltreGarde(uint32_t mask, uint32_t filtre);
// The language text of a sub-popup code (1 wiring mode, 2 wiring type,
// 4 grid, 11 zoom, 12 background, 13 order, 14 align, 15 spread); 0 else.
uint32_t TexteSousPopup(int code);
