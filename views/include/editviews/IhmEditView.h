#pragma once
// The sheet on which an FBD program is edited: the base view with the FBD
// view's kind, zoom steps, page and colours, its occupancy mask, the module's
// input and output terminals along the page's left and right sides, the
// attachment of dropped I/O blocks to them, and the links drawn pin to pin
// under the connection rules.
#include "editviews/IhmFormeView.h"

#include "graphics/GfxFonction.h"

#include <QCursor>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CFctGraphe;
class CGfxConnexion;
class CGfxGestLien;
class CGfxLien;
class CGfxObjet;
class CGfxPlotES;
class CGfxSelection;
class IFctLienLibelle;

class CIhmEditView : public CIhmFormeView {
    Q_OBJECT
public:
    // Messages of refused links and of a terminal refusing a block.
    enum : uint32_t {
        IDS_TYPE_DIFFERENT = 37004,
        IDS_ENTREE_ENTREE = 37005,
        IDS_SORTIE_SORTIE = 37006,
        IDS_ENTREE_CONNECTEE = 37007,
        IDS_TYPES_INCOMPATIBLES = 37125,
        IDS_LABEL_EXISTE = 37003,
        IDS_UNDO_DEPLACER = 39007,
        IDS_UNDO_LIAISON = 39018,
        IDS_UNDO_TEXTE_LIEN = 39025,
        IDS_UNDO_TYPE_LIEN = 39026,
    };
    // Commands of the links' display: the mode new links take, the mode of
    // the selected links, and the label of the current link.
    enum : uint32_t {
        ID_CABLAGE_TEXTE = 32825,
        ID_CABLAGE_FILAIRE = 32826,
        ID_LIEN_TEXTE = 32886,
        ID_LIEN_FILAIRE = 32887,
        ID_LIEN_LABEL = 32888,
    };

    explicit CIhmEditView(QWidget* parent = nullptr);
    ~CIhmEditView() override;

    // The module's terminals are laid out the first time the view is shown.
    void OnInitialUpdate() override;
    void ViderVue() override;
    void SetZoom(uint8_t num, uint8_t den) override;
    // The sheet scrolls as far as its terminals' labels reach, left of its
    // origin and right of its margin.
    CRect GetEtendueDefilement() const override;
    // A wider page moves the output column by the change of its right side.
    bool SetZoneDessin(const CRect& rect) override;
    // After a load: the terminals read with the view, then the layout.
    void AfterLoad(CBaseBuffer& ar) override;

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
    // The terminals of a grouped side of an extension, in one permanent
    // frame drawn around them (an earlier one is made again).
    void GrouperPlots(const std::vector<CGfxPlotES*>& plots);
    // The frames of grouped terminals on the sheet.
    std::vector<CGfxSelection*> CadresPlots();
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
    // The selected links' groups drawn as wires (1) or as labels (0): one
    // undo step.
    void OnModeCablageLien(bool filaire);
    // Renames the label of the current link's group through the link text
    // dialog; a label another group uses (whatever its case) is refused.
    void OnChangerLabel();
    // The label a link shows: its group's text, else its output's link name.
    static std::string LibelleLien(CGfxLien* lien);
    // The link last clicked, null when none (or gone).
    CGfxLien* GetLienCourant() const;
    // The pins (output side, then input side, each once) of the links shown
    // as labels whose label matches the text: match 2 equal, 1 a whole
    // word, otherwise containing it; without casse the case is ignored.
    std::vector<CGfxConnexion*> FindLiensByLabel(const std::string& texte, bool casse, int mode);
    // The links of the sheet as the label numbering sees them, in drawing
    // order; valid until the next call.
    std::vector<IFctLienLibelle*> LiensLibelles();
    // After a compilation that names blocks: a red marker over each block
    // the compiler left in error.
    void MarquerBlocs();

    // ------------------------------------------------ segment moves
    // The moved segment and its two neighbours follow the point (across the
    // segment only); nothing outside the page.
    void TrackSegment(const CPoint& point);
    // The link takes the moved segment: one undo step.
    void EndSegment();
    const std::array<CPoint, 4>& GetSegment() const { return m_segment; }

    // ------------------------------------------------ pins under the pointer
    // The delay before a tooltip shows: a third of the usual one while the
    // pointer rests on a pin.
    int GetDelaiBulle() { return m_nDelaiBulle < 0 ? DelaiBulleNormal() : m_nDelaiBulle; }
    int DelaiBulleNormal();
    // The pointer has been drawn onto the pin under it.
    bool IsPinPlace() const { return m_bPinPlace; }

    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

protected:
    void FinInteraction(const CPoint& point) override;
    void dropEvent(QDropEvent* event) override;
    void OnDraw(CDC& dc, const CRect& visible) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The pin under the pointer draws the pointer onto its middle the first
    // time it comes over it and shows the pin cursor; false without a pin.
    bool AimanterPin(CGfxConnexion* pin);
    bool LiensPermis() const;
    // The link under a point becomes the current link.
    void NoterLienCourant(const CPoint& point);

    void DetacherPlot(CGfxObjet* box, CGfxPlotES* plot, bool eloigner);
    // A block a terminal refused, set beside it, goes further into the sheet
    // (sens 1 rightward, -1 leftward) past the objects that hold its place.
    void EcarterDesAutres(CGfxObjet* box, CGfxSelection* cadre, int sens);
    // What a block and its frame cover on the sheet, pins and labels with.
    static CRect ZoneBlocEtCadre(CGfxObjet* box, CGfxSelection* cadre);
    CGfxObjet* BlocDuCadre(CGfxSelection* cadre) const;

    std::vector<CGfxPlotES*> m_plots;
    CGfxLien* m_pLienCourant = nullptr;
    uint32_t m_nIdLienCourant = 0;
    // The segment being moved (its start and end, points 1 and 2) between
    // the end of the segment before and the start of the segment after.
    std::array<CPoint, 4> m_segment{};
    int m_nTypeSegment = 2;
    // The numbering's view of the links, and the groups labelled so far.
    std::vector<std::unique_ptr<IFctLienLibelle>> m_libelles;
    std::set<CGfxGestLien*> m_groupesNumerotes;
    bool m_bPinPlace = false;
    int m_nDelaiBulle = -1;
    int m_nDelaiBulleNormal = -1;
    // The pin's tooltip, shown after the shorter delay where the pointer
    // was drawn.
    QTimer m_minuterieBulle;
    QPoint m_ptBulle;
    // The pin cursor, made the first time a pin shows it.
    std::unique_ptr<QCursor> m_pCurseurPin;
};
