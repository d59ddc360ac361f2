#pragma once
// The child frame of a ladder program: its views (the rung view first),
// the element bars docked around them (discrete inputs, coils, discrete
// outputs, keys, analog inputs, function blocks), from which elements are
// dragged into the rungs, and one dock layout for edition and one for
// simulation and supervision, kept in the profile.
#include "frames/EditFrame.h"
#include "bars/BarreFonction.h"
#include "editviews/IhmRechercheElem.h"
#include "documents/IhmDocEtat.h"

#include <memory>
#include <optional>
#include <QListWidget>
#include <QPointer>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CIhmLdEditView;
class CIhmBaseView;
class CIhmLdTextesView;
class CIhmLdFaceAvantView;
class CIhmLdParamView;
class CIhmBlocBarreFonct;
class CFctBase;
class CFctGraphe;
class CIhmMainFrame;
class CIhmDialogBar;
class QDockWidget;
class QToolBar;
class QAction;
class QScrollArea;
class QStyle;

// The list of an element bar: its items are the elements of one family,
// dragged out in the rung view's element format.
class CIhmListeElementsLd : public QListWidget {
    Q_OBJECT
public:
    explicit CIhmListeElementsLd(QWidget* parent = nullptr);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class CIhmLdEditFrame : public CIhmEditFrame {
    Q_OBJECT
public:
    // Bars of the frame.
    enum : uint32_t {
        ID_BARRE_EDIT = 59641,
        ID_BARRE_ENTETE = 59634,
        ID_BARRE_COHERENCE = 59638,
        ID_BARRE_RECHERCHE = 59637,
        ID_BARRE_ENTREES = 59635,
        ID_BARRE_BOBINES = 59633,
        ID_BARRE_SORTIES = 59632,
        ID_BARRE_TOUCHES = 59631,
        ID_BARRE_ANALOGIQUES = 59630,
        ID_BARRE_BLOCS = 59636,
    };
    // The view kinds of the four views.
    enum : uint32_t {
        kVueLadder = 0x10000040,
        kVueQuarn = 0x10000080,
        kVueParametres = 0x10000100,
        kVueTextes = 0x10000200,
    };
    // The profile keys of the two dock layouts.
    static constexpr const char* kEtatEdition = "DockState_LdEditFrame";
    static constexpr const char* kEtatSimulation = "DockState_LdEditFrame_Simu";

    CIhmLdEditFrame(IIhmProjetDoc& doc, CIhmLdEditView* vue, QWidget* parent = nullptr);
    ~CIhmLdEditFrame() override;

    CIhmLdEditView* GetVueLd() const;
    // The kind of the view shown in the frame's middle.
    uint32_t GetViewKind() const override { return m_nVueAffichee; }
    // The main frame's menus follow the view shown; the commands go to the
    // rung view while it shows, to the frame otherwise, and the zoom box is
    // empty over the views that have no zoom.
    void Activer(IIhmMainFrame& cadre) override;
    void SetModeBars(int mode) override;
    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

    // The element bar (or the coherence bar) of a bar id, null when none.
    QDockWidget* GetBarre(uint32_t id) const;
    // The function blocks bar of the run modes: the blocks in use with
    // their current values; null before the first run.
    CIhmDialogBar* GetBarreFonctionsUtilisees() const;
    CIhmBlocBarreFonct* GetFonctionsUtilisees() const;
    // The coherence bar: the rung and block checks' warnings of the
    // program as it is now.
    CIhmDialogBar* GetBarreCoherence() const;
    void MettreAJourCoherence();
    CIhmListeElementsLd* GetListe(uint32_t id) const;
    // The element bars list the program's elements again.
    void MettreAJourBarres();

    // The view shown in the frame's middle (one of the view kinds), and
    // the switch to another one.
    uint32_t GetVueAffichee() const { return m_nVueAffichee; }
    void AfficherVue(uint32_t kind);
    // Whether the view of a kind may be shown now: the rungs always; the
    // others in edition, not for an imported program, and the module's
    // panel only for a module with keys and a screen.
    bool IsVuePermise(uint32_t kind) const;
    // The module-style entry view, null until first shown.
    CIhmLdFaceAvantView* GetVueQuarn() const;
    // The texts view, null until first shown.
    CIhmLdTextesView* GetVueTextes() const;
    // The parameters view, null until first shown.
    CIhmLdParamView* GetVueParametres() const;
    // The function elements placed in the rungs, listed by the parameters
    // view.
    std::vector<CFctBase*> FonctionsUtilisees() const;

    // The ladder block types that each element bar shows; the function
    // blocks bar shows the other ladder elements.
    static uint32_t BarreDuType(uint16_t type);

    // The edit bar's buttons of the four views, and the header bar over the
    // rungs (shown with the rung view only).
    QToolBar* GetBarreEdit() const { return m_pBarreEdit; }
    QToolBar* GetBarreEnTete() const { return m_pBarreEnTete; }
    // The search bar's content: the elements used in the rungs.
    CIhmRechercheElem* GetRecherche() const { return m_pRecherche; }
    // The search bar lists the rungs' elements and the supervision blocks.
    void MettreAJourRecherche();

private:
    // A button of a function bar switched its element: an input switched
    // by hand becomes the simulated module's input.
    void AfficherEntreesAnalogiques(bool simulation);
    // The module's analogue inputs the program's comparators read.
    std::vector<CIhmBarreFonction::SEntreeAnalogique> EntreesAnalogiquesLues() const;
    // The status bar shows the show/hide buttons of the run bars in the run
    // modes only.
    void MontrerBoutonsAffichage();
    // The elements of a run bar of buttons (a bar id).
    std::vector<CFctBase*> ElementsRun(uint32_t barre) const;
    // The run bars filled for the mode (emptied in edition).
    void RemplirBarresRun();
    // Whether the program uses the family of a show/hide command in the
    // run mode (never in edition).
    bool IsFamilleUtilisee(uint32_t commande) const;
    // The bars of unused families hidden; with toutes, the others shown.
    void MontrerBarresRun(bool toutes);
public:
    // The run bar of a show/hide command, null while none was made.
    QDockWidget* GetBarreRun(uint32_t commande) const;
private:
    void SurElementBascule(CFctBase* element, int action);
    // The document's supervision view, null when none.
    CIhmBaseView* GetVueSupervision() const;
    void CreerBarresElements();
    void CreerBarreCoherence();
    // In the run modes the function blocks bar lists the blocks in use with
    // their values; in edition it hides.
    void AfficherFonctionsUtilisees(bool run);
    // The bar of the program's element groups above the rungs; a button
    // opens the list of its group's elements under it.
    void CreerBarreGroupes();
public:
    void OuvrirPaletteLd(uint32_t id, QWidget* bouton);
    QToolBar* GetBarreGroupes() const { return m_pBarreGroupes; }
private:
    void CreerBarresHaut();
    void CreerBarreRecherche();
    // The edit bar checks the view shown; the header bar shows with the
    // rung view.
    void MettreAJourBarreEdit();
    // A saved dock layout taken up again.
    void RestaurerEtat(const QByteArray& etat);
    // The docks stacked beside the rungs widened to the width their tabs'
    // titles need, once the layout of the bars shown ran.
    void ElargirOnglets();
    void ElargirOngletsBientot();
    // The layout to take up when the frame first shows.
    void showEvent(QShowEvent* event) override;
    // The tab bars the docks get when they are stacked take the tighter
    // tabs of m_pStyleOnglets.
    void childEvent(QChildEvent* event) override;

    struct SBarre {
        uint32_t id;
        uint32_t commande;
        uint32_t titre;
        QPointer<QDockWidget> dock;
        QPointer<CIhmListeElementsLd> liste;
    };
    std::vector<SBarre> m_Barres;
    QPointer<CIhmDialogBar> m_pCoherence;
    QPointer<CIhmDialogBar> m_pFonctionsUtilisees;
    QPointer<QToolBar> m_pBarreGroupes;
    int m_nModeBarres;
    uint32_t m_nVueAffichee = kVueLadder;
    QPointer<QWidget> m_pVueTextes;
    QPointer<QWidget> m_pVueParametres;
    QPointer<QWidget> m_pVueQuarn;
    QPointer<QScrollArea> m_pZoneQuarn;
    QPointer<QToolBar> m_pBarreEdit;
    QPointer<QToolBar> m_pBarreEnTete;
    QPointer<CIhmRechercheElem> m_pRecherche;
    std::unique_ptr<QStyle> m_pStyleOnglets;
    // A saved layout is taken up once the frame shows at its size: laid out
    // before, while the frame is hidden and small as the document reads its
    // program, the docks were squeezed to their least widths and kept them.
    // Until it shows, the frame has no layout of its own to save.
    std::optional<QByteArray> m_EtatEnAttente;
    bool m_bMontre = false;
    // The run modes took up the run layout of an earlier run.
    bool m_bDispositionRun = false;
    QPointer<CIhmDialogBar> m_pBarreRecherche;
    std::vector<std::pair<uint32_t, QPointer<QAction>>> m_ActionsVues;
    // The document's changes refill the side views and the bars.
    CIhmAbonnementDoc m_Abonnement;
    void SurChangement(uint32_t changements);
    // The panel entry started again after a change ended it, while the
    // panel shows; the rungs show when it cannot start.
    void RelancerSaisie();
    // Set while a call of RelancerSaisie waits in the window's queue.
    bool m_bRelancePrevue = false;
    // Set while the panel's session ends because another view shows.
    bool m_bSortieSaisie = false;
    // The view of a kind lists the program as it is now.
    void RemplirVue(uint32_t kind);
    // The active view's commands: the rung view's while it shows, the
    // frame's otherwise.
    void RouterCommandes(IIhmMainFrame& principal);
    // The document's program now (an undo replaces it).
    CFctGraphe* Graphe() const;
};
