#pragma once
// The sheet on which an FBD program is edited: the base view with the FBD
// view's kind, zoom steps, page and colours, its occupancy mask, the module's
// input and output terminals along the page's left and right sides, the
// attachment of dropped I/O blocks to them, and the links drawn pin to pin
// under the connection rules.
#include "editviews/IhmMasque.h"

#include "graphics/GfxFonction.h"

#include "views/BaseView.h"

#include <cstdint>
#include <vector>

class CGfxConnexion;
class CGfxObjet;
class CGfxPlotES;
class CGfxSelection;

class CIhmEditView : public CIhmBaseView {
    Q_OBJECT
public:
    // Messages of refused links and of a terminal refusing a block.
    enum : uint32_t {
        IDS_TYPE_DIFFERENT = 37004,
        IDS_ENTREE_ENTREE = 37005,
        IDS_SORTIE_SORTIE = 37006,
        IDS_ENTREE_CONNECTEE = 37007,
        IDS_TYPES_INCOMPATIBLES = 37125,
        IDS_UNDO_LIAISON = 39018,
    };

    explicit CIhmEditView(QWidget* parent = nullptr);
    ~CIhmEditView() override;

    // The grid and the mask get their step objects the first time the view
    // is shown; the module's terminals are laid out.
    void OnInitialUpdate() override;
    void ViderVue() override;
    void SetZoom(uint8_t num, uint8_t den) override;
    // A wider page moves the output column by the change of its right side.
    bool SetZoneDessin(const CRect& rect) override;
    // After a load: the terminals read with the view, then the layout.
    void AfterLoad(CBaseBuffer& ar) override;

    CIhmMasque& GetMasque() { return m_masque; }

    // ------------------------------------------------ terminals
    // Terminals of the module's inputs (left) and outputs (right), then of
    // each extension's, found again or made; those no longer met are
    // removed and their blocks detached.
    void BuildPlots();
    // The terminal of a number and side, made (and reported as new) when
    // missing; the page grows to hold it.
    CGfxPlotES* GetPlot(CPoint point, uint16_t numero, uint16_t famille, uint32_t code, const SGfxDescrPlot& descr,
        uint8_t direction, bool& nouveau);
    CGfxPlotES* FindPlotByNum(uint16_t numero, uint16_t famille, uint8_t direction) const;
    const std::vector<CGfxPlotES*>& GetPlots() const { return m_plots; }
    // Places the block of a terminal against it and its label beside it.
    void AlignPlotLabel(CGfxPlotES* plot);
    // After a drop: each frame's I/O block onto the terminal it covers most.
    void AttachDroppedObjets();
    bool AttachToPlot(CGfxSelection* cadre);

    // ------------------------------------------------ links
    // Links the start pin to the end pin when the rules allow it; the
    // message of a refusal, 0 when linked.
    uint32_t CreateLien(CGfxConnexion* fin);
    // The message a link from one pin to the other would be refused with,
    // 0 when allowed.
    static uint32_t RegleLien(CGfxConnexion* debut, CGfxConnexion* fin);
    // The display mode new links take: 1 wire, 0 text.
    bool m_bModeFilaireDefaut = true;

protected:
    void FinInteraction(const CPoint& point) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DetacherPlot(CGfxObjet* box, CGfxPlotES* plot, bool eloigner);
    CGfxObjet* BlocDuCadre(CGfxSelection* cadre) const;

    CIhmMasque m_masque;
    std::vector<CGfxPlotES*> m_plots;
};
