#pragma once
// The main window of the workshop: an MDI area for the documents' frames,
// the status bar with the link pane, the main bar with the mode label and
// the zoom box, the simulation bar and the drawing bar; the menu bar of the
// active document kind, renamed to the user's language and rebuilt with the
// working mode and the active view; one action per command id, enabled and
// checked by an update pass; and the switch of the working mode of the
// active project document.
#include "bars/Q2Button.h"
#include "frames/CadreInterface.h"

#include "core/ModemTapi.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAppSettings;
class CGfxObjFound;
class CGfxObjet;
class CIhmDlgRecherche;
class CIhmRecherche;
class IIhmVue;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPoint;
class QUrl;
class QToolBar;

// Shown in simulation and monitoring, hidden in edition.
extern bool g_bBarreSimuVisible;

class CIhmMainFrame : public QMainWindow, public IIhmMainFrame, public IModemFenetre {
    Q_OBJECT
public:
    // The mode label of the main bar.
    enum : uint32_t { ID_LABEL_MODE = 32991 };
    // The ladder symbol styles.
    enum : uint32_t { ID_SYMBOLE_QUARN = 32933, ID_SYMBOLE_LADDER = 32934, ID_SYMBOLE_ELECTRIQUE = 32935 };
    // The Simulation menu's Run (a paused simulation resumes) and single step.
    enum : uint32_t { ID_SIMU_REPRENDRE = 32984, ID_SIMU_UN_PAS = 32985 };
    // The module event of a link that is lost.
    enum : uint32_t { kLiaisonPerdue = 0x4000 };
    // Texts.
    enum : uint32_t {
        IDS_TITRE = 128,
        IDS_BARRE_SIMU = 34200,
        IDS_BARRE_DESSIN = 34201,
        IDS_MODE_EDITION = 36509,
        IDS_MODE_SIMULATION = 36510,
        IDS_MODE_MONITORING = 36511,
        IDS_CONNECTE = 38094,
        IDS_DECONNECTE = 38095,
        IDS_IMPORT_REFUSE = 37128,
        IDS_ANNULER = 39000,
        IDS_CTRL = 38139,
        IDS_DEMARRAGE_REUSSI = 38036,
        IDS_ARRET_REUSSI = 38037,
        IDS_AIDE_ABSENTE = 38300,
        IDS_LIGNE_COUPEE = 37141,
        IDB_MODEM = 1000,
        IDB_PORT = 1001,
    };
    // Target states of the loader: RUN, STOP, unknown.
    enum : int { kCibleRun = 21, kCibleStop = 22, kCibleInconnue = 11, kAnimationArretee = 43 };

    explicit CIhmMainFrame(QWidget* parent = nullptr);
    ~CIhmMainFrame() override;

    QMainWindow& Fenetre() override { return *this; }

    // Creation: status bar, main bar, menus of the no-document state,
    // simulation bar, drawing bar, docking, title. False on a failure.
    bool Creer();

    QMdiArea* GetZoneMdi() const { return m_pZoneMdi; }
    QToolBar* GetBarre(uint32_t id) const override;
    // The main bar's mode button: its text is the mode's caption.
    CIhmQ2Button* GetLabelMode() const { return m_pLabelMode; }
    // The main bar's check button shows whether the program checks clean.
    void SetCoherence(bool coherent);
    QComboBox* GetComboZoom() const { return m_pComboZoom; }
    QLabel* GetPaneLiaison() const { return m_pPaneLiaison; }
    // The status line's prompt: what the command under the mouse does.
    QLabel* GetPaneInvite() const { return m_pPaneInvite; }
    // Puts the prompt of a command (its text up to the first line feed) in
    // the status line; 0 leaves the status line idle.
    void AfficherInvite(uint32_t id);
    // The link's picture: a modem or a serial port.
    QLabel* GetIconeLiaison() const { return m_pIconeLiaison; }

    // The action of a command id, made on the first call; its text is the
    // command's language text.
    QAction* Commande(uint32_t id) override;
    // The handler of a command. A command without one stays disabled.
    void SetCommande(uint32_t id, std::function<void()> executer) override;
    // Whether something runs the command: the active view or its frame
    // claims it, or the main frame has a handler for it.
    bool AGestionnaire(uint32_t id);
    // Runs the command as the menu would, when it is enabled: the active
    // view first, then its frame, then the main frame.
    void Executer(uint32_t id) override;
    // The active view and its child frame, which see every command before
    // the main frame; null when none. Each is forgotten when its object goes.
    void SetCiblesCommande(QObject* vue, IIhmCibleCommande* cibleVue, QObject* cadre, IIhmCibleCommande* cibleCadre) override;
    IIhmCibleCommande* GetCibleVue() const override { return m_pObjetVue ? m_pCibleVue : nullptr; }
    // The enable and check pass over every command.
    void MettreAJourCommandes() override;

    // The project document kept for when no frame is active.
    void SetProjetDoc(IIhmProjetDoc* doc);
    IIhmProjetDoc* GetProjetDoc() const { return m_pProjetDoc; }
    IIhmProjetDoc* GetActiveProjetDoc() const override { return m_pProjetDoc; }
    // The active view and its document changed: the menu bar of the
    // document kind, rebuilt for its mode and the view's kind. Without a
    // document the zoom box is emptied.
    void SetVueActive(IIhmProjetDoc* doc, uint32_t kind) override;
    // A document ends (closed, or its open failed): when it is the one the
    // frame follows, every command behaves as with no document.
    void OublierDocument(const IIhmProjetDoc* doc) override;
    uint32_t GetKindVueActive() const { return m_nKindVue; }
    // The document's mode changed: bars, label and menus follow.
    void OnModeDocument() override;

    void RebuildMenus(int mode, uint32_t kind);

    // Fits the zoom box and the zoom popup to the active view's steps and
    // zoom; null when no view is active (the box is then only emptied).
    void UpdateMenusForFrame(const std::vector<SPasZoom>* zooms, uint16_t zoomCourant = 0) override;
    // Checks the zoom popup's item of the current zoom (first step when the
    // zoom is none of them).
    void CheckZoomItem();
    // Find: opens the find dialog over the active view (once); its Find
    // next shows the next object that carries the text.
    void OuvrirRecherche();
    CIhmDlgRecherche* GetDlgRecherche() const;
    // The marker of the current find result, when the view of this kind
    // shows it; null otherwise.
    CGfxObjFound* GetMarqueur(uint32_t kindVue) const override;
    // Shows an object of a view as a find result: selected, in sight and
    // framed by the marker.
    void MarquerObjet(IIhmVue& vue, CGfxObjet* objet);
    // Undo: the active document goes back to its last snapshot; the active
    // view keeps its zoom.
    void Annuler() override;
    // Selects the zoom box's step of a Zoom command and applies it.
    void ChoisirZoomCommande(uint32_t commande) override;
    // Fills a context menu of a kind with the entries the filter keeps; the
    // sub-popups are the menu bar's own. False for an unknown kind.
    bool FillContextMenu(QMenu& menu, int kind, uint32_t filtre);
    // Fills, shows at the screen point and dismantles a context menu.
    void ShowContextMenu(int kind, const QPoint& ecran, uint32_t filtre) override;
    // An imported document has no module popup and no module commands.
    void SetImportMenus() override;
    // Fills a language popup with the languages that the loader knows on the
    // simulator (the hook answers false, or the state 11, for the others).
    // The states are those last asked: a language popup is filled on the
    // window's thread while an exchange on the link may hold the loader for
    // seconds, and the states change only when languages are installed or
    // made active, so a menu rebuild asks nothing.
    void FillLanguageMenu(QMenu& menu, uint32_t premier);
    std::function<bool(unsigned langue, int& etat)> m_EtatLangue;
    // Asks the states at once: at start-up, before any exchange can hold
    // the loader.
    void ChargerEtatsLangues();
    // Asks the states again on a worker, after a language command or an
    // installation of module software, and fills the popups again when they
    // changed; one question at a time.
    void DemanderEtatsLangues();

    // The simulation bar's refresh period goes to the active document's
    // monitoring thread (in 100 ms units).
    void AppliquerVitesseSimu();
    void ShowModeBars(int mode);
    // Takes back the bar layout that the last closing kept in the profile
    // ("DockState"); nothing when none was kept.
    void LoadBarState();
    void ShowMainBar(bool show) override;
    void SetModeLabel(int mode);
    // 21 plays the communication animation, other states stop it; the last
    // state is kept.
    void SetCommAnimation(int etat);
    // The animation follows the target state that the active document's
    // run last read (its RUN or STOP), while the document runs.
    void SuivreEtatCible();
    int GetCommAnimation() const { return m_nEtatAnimation; }
    bool IsAnimationEnCours() const { return m_bAnimation; }

    // Switches the active document to the mode of command 32811, 32812 or
    // 32813; false when refused.
    bool SwitchMode(uint32_t commande) override;
    // The simulator commands (pause and run, single step, power cut and
    // restore) run on this target; without one they stay disabled.
    void SetCible(ICibleSimu* cible) override;
    // Sends a RUN-type command to the simulator of the active document in
    // simulation, else to the module, asking 37544 while the target stays
    // in STOP; false on failure. rapport: the module's start is announced.
    // A simulator's command runs on the document's monitoring thread: the
    // call returns at once (true when the thread took it), and `apres`
    // runs on this thread once the target's state is known; the module's
    // runs `apres` before it returns.
    bool SendTargetCommand(int code, bool rapport = false, std::function<void()> apres = {});
    // The checking stop of the simulator in simulation, else of the module;
    // rapport: the module's stop is announced. `apres` as above.
    bool StopTarget(bool rapport = false, std::function<void()> apres = {});
    // RUN (32926, 32982) and STOP (32927, 32986) of the simulated module in
    // simulation, of the module otherwise.
    void RunModule();
    void StopModule();
    void PauseRun();
    void UnPas();
    void CoupureSecteur();
    // The recorder told a simulation event, when it listens.
    void EvenementMagneto(int evenement);
    // The wait between a command and the state read (500 ms); tests may put
    // their own.
    static constexpr int kAttenteDemarrageMs = 500;
    std::function<void(int ms)> m_Attendre;

    // The edit frame's recorder window, told the simulation events 1 to 6.
    std::function<void(int)> m_EvenementMagneto;
    // The recorder's period checked before a ladder simulation is run
    // again: false (after its warning) when it is not valid.
    std::function<bool()> m_PeriodeMagneto;
    // The date and time the recorder starts a simulated module at (the
    // first seven bytes of the clock record).
    std::function<std::array<uint8_t, 7>()> m_DebutMagneto;

    // Files dropped on the frame: the open document goes back to edition and
    // is asked to save its changes (cancel: nothing opens), then the first
    // file opens.
    void DeposerFichiers(const QStringList& fichiers);

    // The help file of the program's language, at a topic (0: the
    // contents).
    static QUrl AdresseAide(uint32_t contexte);
    // Opens the help at a topic; says so when no help is installed.
    void ShowHelp(uint32_t contexte);

    // Window > Arrange icons: the minimised windows along the area's bottom.
    void ArrangerIcones();
    // The ladder symbol style of a command (32933-32935); the ladder views
    // draw their rungs again.
    void SetStyleSymbole(uint32_t commande);
    // A module event (the modem line's call states): a lost link stops
    // monitoring and a remote front panel, with a message unless the line
    // has told the user already, and the link pane shows it.
    void EvenementModule(uint32_t code, bool signaler = true);
    // The line's states, posted from any thread.
    void PostMessage(uint32_t message, uint32_t etat, SModemComm* comm) override;

    // The short tip of a command: field 1 of its text split at line feeds,
    // at most 80 characters.
    QString TexteInfoBulle(uint32_t id) const;
    // The text of the link pane: the modem and its state (2 connected), or
    // the serial port (Windows-1252).
    static std::string TexteLiaison(const CAppSettings& settings, int etatModem);
    // Writes the link text into its pane.
    void MettreAJourPaneLiaison(int etatModem = 0);

    // The target state remembered at a power cut.
    int m_nEtatCibleCoupure = kCibleInconnue;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // A document window that hides while it is the active one gives the
    // activation to the window shown before it (SuivreFenetreActive).
    bool eventFilter(QObject* objet, QEvent* event) override;
    // A menu of the menu bar (not one of its submenus).
    bool IsMenuDeLaBarre(const QObject* objet) const;
    // The menu of the bar shown last was opened from the keyboard.
    bool m_bMenuOuvertAuClavier = false;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The active document window is one the user sees: when it is hidden
    // (the front panel at the end of a run) or none is, the last one
    // activated that still shows becomes the active one, and with it come
    // its view's menus and commands.
    void SuivreFenetreActive();
    // The maximised document windows fill the area again, once the layouts
    // waiting have run (a queued call, made once however often asked).
    void AjusterFenetresAgrandies();
    bool m_bAjustementPrevu = false;
    QMenu* Popup(uint32_t ressource, uint32_t textId) const;
    // The window popup's list of the shown document windows, made again
    // each time the popup opens.
    void ListerFenetres(QMenu& popup);
    QMenu* PopupZoom() const;
    void ChoisirZoom(int index);
    // A command of the document's simulator, run on its monitoring thread;
    // back here the document takes the state read, then `apres` runs.
    // relance: the command is sent again while the target stays in STOP
    // and the user asks to retry (37544).
    bool CommanderSimulateur(IIhmProjetDoc& doc, std::function<bool()> commande, int lectureMs, bool relance,
                             std::function<void()> apres);
    void InstallerMenu(uint32_t ressource);
    // Inserts the popup after the first anchor found (by language text) or
    // removes it; returns whether it is on the bar.
    bool Placer(QMenu* popup, bool afficher, std::initializer_list<uint32_t> ancres);
    bool RegleCommande(uint32_t id, QAction& action) const;

    QMdiArea* m_pZoneMdi = nullptr;
    QToolBar* m_pBarrePrincipale = nullptr;
    QToolBar* m_pBarreSimu = nullptr;
    QToolBar* m_pBarreDessin = nullptr;
    CIhmQ2Button* m_pLabelMode = nullptr;
    QComboBox* m_pComboZoom = nullptr;
    QLabel* m_pPaneLiaison = nullptr;
    QLabel* m_pPaneInvite = nullptr;
    QLabel* m_pIconeLiaison = nullptr;
    std::map<uint32_t, QAction*> m_Commandes;
    std::map<uint32_t, std::function<void()>> m_Executer;
    // The menu resources, each a container whose actions are its popups.
    std::map<uint32_t, QWidget*> m_Menus;
    uint32_t m_nMenuInstalle = 0;
    IIhmProjetDoc* m_pProjetDoc = nullptr;
    uint32_t m_nKindVue = 0;
    std::vector<SPasZoom> m_Zooms;
    uint16_t m_nZoomCourant = 0;
    int m_nIndexZoom = -1;
    int m_nEtatAnimation = kCibleInconnue;
    std::vector<int> m_EtatsLangues;
    bool m_bEtatsLanguesDemandes = false;
    bool m_bEtatsLanguesRedemandes = false;
    std::vector<std::pair<QPointer<QMenu>, uint32_t>> m_MenusLangues;
    void PrendreEtatsLangues(const std::vector<int>& etats);
    void RemplirMenuLangues(QMenu& menu, uint32_t premier);
    // The modem's link state (2 connected).
    int m_nEtatModem = 0;
    uint32_t m_nDerniereCommande = 0;
    ICibleSimu* m_pCible = nullptr;
    bool m_bAnimation = false;
    QPointer<CIhmDlgRecherche> m_pDlgRecherche;
    std::unique_ptr<CIhmRecherche> m_pRecherche;
    QString m_strRecherche;
    QPointer<QObject> m_pObjetVue;
    IIhmCibleCommande* m_pCibleVue = nullptr;
    QPointer<QObject> m_pObjetCadre;
    IIhmCibleCommande* m_pCibleCadre = nullptr;
};
