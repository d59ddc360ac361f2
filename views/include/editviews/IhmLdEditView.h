#pragma once
// The sheet on which a ladder program is entered and watched: the rung grid
// of the program (numbered rows, five contact columns, the coil column and
// the row comment) over the base view. Elements come into the cells from
// the element bars; wires are traced with the mouse between the cells'
// anchors; the commands and keys insert and delete rows, set contacts
// normally open or closed, clear, copy and paste cells, and move the
// selected cell. The view is one of the shape layer's sheets, but the rung
// grid takes the mouse itself: the drawing tools are not offered on it.
#include "editviews/IhmFormeView.h"

#include "controls/IhmCtrlJauge.h"
#include "documents/IhmLdDoc.h"
#include "graphics/GfxCxnPath.h"
#include "graphics/GfxLdFond.h"

#include <QByteArray>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

class CFctBase;
class CGfxLdCellule;

// The drag format of an element taken from an element bar: its 16-bit block
// number, low byte first, and for one input channel of the element (a coil
// of that channel) a third byte, the channel.
inline constexpr const char* kMimeElementLd = "application/x-quarnware2-ld-element";
// The clipboard format of copied rung cells.
inline constexpr const char* kMimeCellulesLd = "application/x-quarnware2-ld-cells";
// Beside the cells of a drag: the address of the rung view it left, so that
// a drop into the same view moves the cells.
inline constexpr const char* kMimeSourceLd = "application/x-quarnware2-ld-source";

class CIhmLdEditView : public CIhmFormeView, public IIhmVueLd {
    Q_OBJECT
signals:
    // The program changed: the element bars follow it.
    void programmeModifie();

public:
    // Mouse states of the rung view.
    enum : int { kEtatBandeCellules = 7, kEtatBandeLignes = 8, kEtatTrace = 9 };
    // The context menu tables of the rung view: a row, one place, several
    // places, and the empty area in edition and in the run modes.
    enum : int { kMenuCellule = 19, kMenuCellules = 20, kMenuLigne = 21, kMenuFondLd = 9, kMenuFondSimulation = 18 };
    // The widest line of a tool tip.
    static constexpr int kLargeurInfoBulle = 300;
    // Margin around the grid.
    static constexpr int kMarge = 10;

    explicit CIhmLdEditView(QWidget* parent = nullptr);
    ~CIhmLdEditView() override;

    void SetDocument(CIhmProjetDoc* doc) override;
    CIhmLdDoc* GetLdDoc() const;
    void OnInitialUpdate() override;
    void SetZoom(uint8_t num, uint8_t den) override;
    void OnChangeMode(int mode) override;
    void ViderVue() override;
    void AfterLoad(CBaseBuffer& ar) override;

    // Rebuilds the grid from the document's program when the program or its
    // row count changed; false without a rung grid.
    bool Reconstruire(bool forcer = false);
    // Places the grid in the client width, at the zoom.
    void Disposer();
    CGfxLdFond& GetFond() { return m_Fond; }
    // The header bar over the rungs: the strip it paints on, repainted when
    // the grid moves, and the column titles drawn over the grid's columns
    // into a band of that strip.
    void SetBarreEnTete(QWidget* bande);
    void DessinerEnTete(QPainter& painter, const QWidget& bande, const QRect& zone);
    // Never narrower than the grid that shows every column title whole.
    QSize minimumSizeHint() const override;
    // The cells in use (an element or a wire) of the first rungs in use (a
    // new program's rungs, whose live states a run shows first), in the
    // viewport's pixels, clipped to what shows.
    std::vector<QRect> PartieSurveillee() override;
    static constexpr int kRungsSurveilles = 3;
    CGfxLdFond* GetFondLd() override { return &m_Fond; }
    // The cell (columns 0 to 5) or comment (column 6) at a place.
    CGfxObjet* GetObjet(int colonne, int ligne) const { return m_Fond.GetCellule(colonne, ligne); }
    CGfxLdCellule* GetCellule(int colonne, int ligne) const { return m_Fond.GetCelluleLd(colonne, ligne); }

    // IIhmVueLd
    void UpdateLiensLd() override;
    void MarquerElement(uint16_t index) override;
    void RedrawEtats() override;
    void UpdateBarres() override;

    // The frame's rows gauge (not owned): one element per row, set when the
    // row is used, and the row at the top of the window marked.
    void SetJauge(CIhmCtrlJauge* jauge) { m_pJauge = jauge; }
    CIhmCtrlJauge* GetJauge() const { return m_pJauge; }

    // In simulation and supervision the live states are refreshed on a
    // timer, with the monitoring thread held off meanwhile.
    static constexpr int kPeriodeLive = 200;
    bool IsRafraichissementLive() const { return m_Live.isActive(); }
    void RafraichirLive();

    // Editing, each one undo step (edition mode only).
    // The element of that block number dropped at a logical point: contacts
    // into columns 0 to 4, coils into column 5; a channel (-1 for none)
    // gives a coil of that input of the element. False when it has no place.
    bool DeposerElement(const CPoint& point, uint16_t numero, int canal = -1);
    // The drag data of an element, or of one of its channels (-1 for none).
    static QMimeData* DonneesElement(uint16_t numero, int canal = -1);
    void InsererLigne();
    void SupprimerLigne();
    void SetContact(bool ouvert);
    void EffacerCellules();
    void SelectionnerCellules();
    void BasculerCellule();
    bool CopierCellules(bool couper);
    // The record of cells and comments, each placed from the column c0 and
    // the row r0.
    QByteArray EnregistrerCellules(const std::vector<CGfxObjet*>& objets, int c0, int r0);
    void CollerCellules();
    // The cells and comments of the selection as a drag takes them, each
    // at its offset from the cell at a logical point.
    QMimeData* MimeSelection(const CPoint& depuis);
    // A drop of dragged cells at a logical point: a move when they come
    // from this view (the source places cleared first), else a copy; each
    // one undo step. The number of places filled.
    int DeposerCellules(const QMimeData& data, const CPoint& point);
    // The menu table and item filter that a right click at a logical point
    // opens (0 for none), after it selected what the menu acts on.
    std::pair<int, uint32_t> PreparerMenuContextuel(const CPoint& point);
    // The cell the last run-mode context menu was opened on.
    CGfxLdCellule* GetCelluleContexte() const;
    // The tool tip of a logical point: a cell's element, a row's comment.
    QString InfoBulle(const CPoint& point);
    // Moves the selection by a move code of the grid (1 up, 2 down, 3 left,
    // 4 right, 5 first row, 6 last row, 7 page up, 8 page down). While Shift
    // is held the band grows from the last selected cell to the new one
    // instead; the selection is reduced to that cell first unless Control
    // is held.
    void DeplacerSelection(int mouvement, bool controle);
    // The symbol fonts whose glyphs stand for the label markers: 0 at the
    // normal size, 1 at the zoom.
    const CFont* GetPoliceSymbole(int index) const;
    // The cells that show an element, row after row.
    std::vector<CGfxObjet*> CellulesUtilisees() const;
    // The cells and comments of the selection, in selection order.
    std::vector<CGfxObjet*> ObjetsLdSelectionnes();

    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

    // The simulated module's inputs follow those switched by hand (in the
    // rungs or on the inputs bar).
    void PousserEntreesSimulees();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void OnEraseBkgnd(CDC& dc, const CRect& visible) override;
    void OnDraw(CDC& dc, const CRect& visible) override;
    void OnDoubleClic(CGfxObjet* objet, const CPoint& point) override;
    void OnCliqueSimu(CGfxObjet* objet, const CPoint& point) override;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The supervision boxes of the elements that no cell shows any more
    // come off the sheet.
    void RetirerSupervisionNonPlaces(const std::vector<CFctBase*>& elements);
    // The cells leave the view's managers and the grid lets them go.
    void RetirerCellules();
    // The row of the selection's top-left object, -1 without a selection.
    int LigneSelection();
    // Moves a row's seven objects to another, empty row.
    void DeplacerLigne(int de, int a);
    void SelectionnerLigne(int ligne);
    void SelectionnerBande(const CPoint& de, const CPoint& a, bool lignes);
    // Ends the keyboard's extension: the cells inside its band are selected.
    void FinirExtension();
    CGfxObjet* DernierSelectionne();
    bool Edition() const;
    // Places copied cells with their offsets from a place, by the placement
    // rule (contacts into columns 0 to 4, coils into the coil column,
    // comments into the comment column); selects and counts them.
    int PlacerCellules(const QByteArray& record, int c0, int r0);
    bool PlaceLibre(int c, int r, bool commentaire, bool bobine);
    // Starts the drag of the selected cells and comments.
    void LancerDrag();

    CGfxLdFond m_Fond;
    CGfxCxnPath m_Trace;
    // The column titles over the rungs, in the frame's header bar.
    QPointer<QWidget> m_pEnTete;
    bool m_bInitialise = false;
    bool m_bEffaceTrace = false;
    // Whether the pointer moved since the press that started the trace: a
    // click without a move traces nothing.
    bool m_bTraceTiree = false;
    // The keyboard's extension of the selection: 0 none, 1 Shift held, 2 a
    // band drawn from its first cell's centre to its last's, whose cells
    // are selected when Shift is released.
    int m_nExtension = 0;
    CGfxObjet* m_pAncreClavier = nullptr;
    CGfxObjet* m_pFinClavier = nullptr;
    // The live values changed since the last redraw.
    QTimer m_Live;
    QPointer<CIhmCtrlJauge> m_pJauge;
    // A press on a selected cell waits for a move to drag the selection;
    // the object pressed, where, and whether Control was held.
    bool m_bDragEnAttenteLd = false;
    CGfxObjet* m_pObjetPresse = nullptr;
    CPoint m_ptPresse;
    bool m_bCtrlPresse = false;
};
