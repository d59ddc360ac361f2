#pragma once
// The child frame of a program document in the main window's MDI area: the
// document's editing view in the middle, and around it the places of the
// function bar, the module bar and the simulation recorder bar, which the
// bars plug into. Its title follows the document; its activation fits the
// main frame's menus, zoom box and command routing to its view.
#include "frames/CadreInterface.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

class CIhmBaseView;
class CIhmQ2BarStatus;
class CIhmQ2FctWnd;
class IIhmProjetDoc;
class QLabel;
#include <QToolBar>

class CIhmEditFrame : public QMainWindow, public IIhmCibleCommande, public IIhmCadreEnfant {
    Q_OBJECT
public:
    // Bars of the frame.
    enum : uint32_t {
        ID_BARRE_FONCTIONS = 59640,
        ID_BARRE_MODULE = 59639,
        ID_BARRE_MAGNETO = 59628,
    };
    enum : uint32_t { IDS_EN_IMPORT = 38125, IDS_EDITION = 38003 };

    // The frame of doc around its view (the frame owns it).
    CIhmEditFrame(IIhmProjetDoc& doc, CIhmBaseView* vue, QWidget* parent = nullptr);
    ~CIhmEditFrame() override;

    // The bars: the module bar, then (unless imported) the function bar;
    // the bars' own classes plug in through these operations.
    virtual bool CreateBars();
    virtual void CreateModuleBar();
    // The status bar: the module references, and the frame's buttons; a
    // gauge maker gives the ladder frame's bar with its rows gauge. A bar
    // made before is replaced.
    void CreerBarreStatus(std::function<QWidget*(QWidget*)> jauge);
    CIhmQ2BarStatus* GetBarreStatus() const;
    // The kind of view the frame shows (the FBD editing view).
    virtual uint32_t GetViewKind() const { return 0x10000001; }
    void OnModeChanged(int mode) override;
    virtual void SetModeBars(int mode);
    // The module reference and the references of its two extensions.
    void ShowModuleReferences(const std::string& module, const std::string& extension1,
        const std::string& extension2);

    CIhmBaseView* GetVue() const { return m_pVue; }
    IIhmProjetDoc& GetDocument() const { return m_Doc; }
    // "title[ (en import)] - Edition[*]"; modified adds the star.
    static QString TitreCadre(const IIhmProjetDoc& doc, bool modifie);
    // Gives the frame's window (its MDI sub-window) the title.
    void OnUpdateFrameTitle(bool modifie) override;
    // The frame became the active one: the main frame's menus, zoom box
    // and command routing follow its view.
    void Activer(IIhmMainFrame& cadre) override;

    // IIhmCibleCommande: the frame's own commands.
    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

    // The function bar, null for an imported document.
    QToolBar* GetBarreFonctions() const { return m_pBarreFonctions; }
    // The palette of a function bar button's family, shown under the
    // button; any other id names a family itself.
    void OuvrirPalette(uint32_t id, QWidget* bouton);
    // The palette window, null until a family was opened.
    CIhmQ2FctWnd* GetPalette() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The module bar shows the document's module as it is now.
    void MajModule();
    // The main window's floating recorder bar keeps its place from one
    // simulation or monitoring to the next: kept when edition comes back,
    // taken up again when it is left.
    void PlacerMagneto(int mode);

    IIhmProjetDoc& m_Doc;
    CIhmBaseView* m_pVue = nullptr;
    QPointer<QToolBar> m_pBarreFonctions;
    QPointer<QToolBar> m_pBarreModule;
    QPointer<CIhmQ2FctWnd> m_pPalette;

private:
    // A simulation is under way: the recorder shows, and its place is the
    // one to keep when edition comes back.
    bool m_bSimulation = false;
};
