#pragma once
// What the shell's documents, child frames, views and bars need of the main
// frame, and what the main frame needs of a child frame. Only the main
// frame's own files and its maker know the concrete class; the others talk
// to it through these interfaces, so that a change to one window does not
// reach the others.
#include "ProjetDocInterface.h"
#include "frames/CommandeCible.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGfxObjFound;
class CIhmMainFrame;
class QAction;
class QMainWindow;
class QObject;
class QPoint;
class QToolBar;
class QWidget;

// The simulated target as the frame drives it (the loader library).
class ICibleSimu {
public:
    virtual ~ICibleSimu() = default;
    // A RUN-type command: 23 RUN, 24 RUN again after a STOP, 25 resume.
    virtual bool Envoyer(int cible, int code) = 0;
    // The checking stop.
    virtual bool Arreter(int cible) = 0;
    // The checking stop made ready here, on the user-interface thread (the
    // active project's module taken now), to run on another thread.
    virtual std::function<bool()> ArretDiffere(int cible)
    {
        return [this, cible] { return Arreter(cible); };
    }
    // The target state: 21 RUN, 22 STOP.
    virtual bool LireEtat(int cible, int& etat) = 0;
    // The settings' simulation speed (cycles per step, acceleration) to
    // both simulators: without it a simulator advances no time.
    virtual void EnvoyerVitesse() = 0;
    // The module before a RUN or STOP sent to it: probed and identified.
    // 0 refused (the probe told the user), 1 no module described (nothing
    // to send), 2 ready.
    virtual int PreparerModule() = 0;
    // A success shown a moment in the waiting splash (text id, ms).
    virtual void Annoncer(uint32_t texteId, int ms) = 0;
};

class IIhmMainFrame {
public:
    // Bars.
    enum : uint32_t {
        ID_BARRE_ETAT = 59393,
        ID_BARRE_PRINCIPALE = 59642,
        ID_BARRE_SIMU = 59643,
        ID_BARRE_DESSIN = 59645,
    };
    // Kinds of the active view.
    enum : uint32_t {
        kVueBase = 0x10000000,
        kVueEdition = 0x10000001,
        kVueSupervision = 0x10000002,
        kVueFaceAvant = 0x10000004,
        kVueLdEdition = 0x10000040,
        kVueLdFaceAvant = 0x10000080,
        kVueLdParam = 0x10000100,
        kVueLdTextes = 0x10000200,
    };
    // One zoom step of a view: numerator in the high byte and denominator in
    // the low byte, and the command id that names it.
    struct SPasZoom {
        uint16_t valeur;
        uint32_t commande;
    };

    virtual ~IIhmMainFrame() = default;

    // The frame's window.
    virtual QMainWindow& Fenetre() = 0;
    virtual QToolBar* GetBarre(uint32_t id) const = 0;
    virtual void ShowMainBar(bool show) = 0;

    // The action of a command id, made on the first call.
    virtual QAction* Commande(uint32_t id) = 0;
    // The handler of a command. A command without one stays disabled.
    virtual void SetCommande(uint32_t id, std::function<void()> executer) = 0;
    // Runs the command as the menu would, when it is enabled.
    virtual void Executer(uint32_t id) = 0;
    // The enable and check pass over every command.
    virtual void MettreAJourCommandes() = 0;
    // The active view and its child frame, which see every command before
    // the main frame; null when none.
    virtual void SetCiblesCommande(QObject* vue, IIhmCibleCommande* cibleVue, QObject* cadre,
        IIhmCibleCommande* cibleCadre)
        = 0;
    virtual IIhmCibleCommande* GetCibleVue() const = 0;

    // The active project document, its view's kind, and what follows them.
    virtual IIhmProjetDoc* GetActiveProjetDoc() const = 0;
    virtual void SetVueActive(IIhmProjetDoc* doc, uint32_t kind) = 0;
    virtual void OublierDocument(const IIhmProjetDoc* doc) = 0;
    virtual void OnModeDocument() = 0;
    // Switches the active document to the mode of command 32811, 32812 or
    // 32813; false when refused.
    virtual bool SwitchMode(uint32_t commande) = 0;
    // The target of the simulator commands.
    virtual void SetCible(ICibleSimu* cible) = 0;
    // Undo on the active document.
    virtual void Annuler() = 0;

    // Menus and zoom of the active view.
    virtual void SetImportMenus() = 0;
    virtual void UpdateMenusForFrame(const std::vector<SPasZoom>* zooms, uint16_t zoomCourant = 0) = 0;
    virtual void ChoisirZoomCommande(uint32_t commande) = 0;
    virtual void ShowContextMenu(int kind, const QPoint& ecran, uint32_t filtre) = 0;
    // The marker of the current find result, when the view of this kind
    // shows it; null otherwise.
    virtual CGfxObjFound* GetMarqueur(uint32_t kindVue) const = 0;

    // Sets a zoom on the active view when the zoom box's selection changes.
    std::function<void(uint16_t zoom)> m_SetZoomVue;
    // The application's closing step, before the frame closes; false keeps
    // the frame open.
    std::function<bool()> m_Fermeture;
    // The application's open-document operation.
    std::function<void(const std::string& path)> m_OuvrirDocument;

    // Enable flags set with the menus.
    bool m_bRenumerotation = true;
    bool m_bModuleSansDoc = true;
    bool m_bCommandesEdition = true;
    bool m_bGrille = true;
    bool m_bDessin = true;
    bool m_bVueEdition = true;
};

// What the main frame needs of a document's child frame.
class IIhmCadreEnfant {
public:
    virtual ~IIhmCadreEnfant() = default;
    // The frame became the active one: the main frame's menus, zoom box and
    // command routing follow its view.
    virtual void Activer(IIhmMainFrame& cadre) = 0;
    // Gives the frame's window the title; modified adds the star.
    virtual void OnUpdateFrameTitle(bool modifie) = 0;
    virtual void OnModeChanged(int mode) = 0;
};

// The main frame of a widget's window; null when it has none.
IIhmMainFrame* CadreDe(const QWidget* widget);
// The program's main frame as the layers above the shell know it (their
// command hooks take it whole).
CIhmMainFrame& CadreConcret(IIhmMainFrame& cadre);
