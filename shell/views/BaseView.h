#pragma once
// The base of every document view: a scroll area that shows a view manager
// of graphic objects over a sheet, with the zoom and the fonts that follow
// it, the selection (click, rubber band, keys), moves, the editing commands
// of the selection, the clipboard and drag and drop of graphic objects, and
// the view's record in the project file. The FBD, ladder, front-panel and
// supervision views derive from it and add their own editing through the
// virtual operations below.
#include "frames/CommandeCible.h"
#include "views/VueInterface.h"
#include "views/DragRect.h"
#include "views/IhmGrille.h"
#include "print/PrintView.h"

#include "controls/IhmCtrlColorEdit.h"
#include "core/BaseGestObjet.h"
#include "core/BaseObjet.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Objects.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxSelection.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CFctBase;
class CGfxConnexion;
class CGfxLdFond;
class QPrinter;
struct SJobImpression;
class CGfxLien;
class CGfxObjet;
class QMimeData;
class QTimer;

class CIhmBaseView;

// The source of a drag of graphic objects: runs the drag for its view and
// tells the view when it ends.
class CIhmDragSource : public CBaseObjet {
public:
    void SetVue(CIhmBaseView* vue) { m_pVue = vue; }
    // Drags the record; the effect the target took (copy, move, or none).
    Qt::DropAction Lancer(const QByteArray& record);

private:
    QPointer<CIhmBaseView> m_pVue;
};

class CIhmBaseView : public CIhmPrintView,
                     public IGfxVue,
                     public IIhmCibleCommande,
                     public IIhmVueGraphiques,
                     public IIhmVue,
                     public IInPlaceEditOwner {
    Q_OBJECT
public:
    // Interaction states.
    enum : int {
        kEtatAucun = 0,
        kEtatOutil = 2,
        kEtatDeplacement = 3,
        kEtatLien = 4,
        kEtatSegment = 5,
        kEtatElastique = 6,
    };
    // Transfer codes of the clipboard and drag record.
    enum : uint8_t { kTransfertDrag = 128, kTransfertCopie = 129, kTransfertCouper = 130 };

    // One zoom the view allows: key numerator x 256 + denominator, and the
    // command that names it in the Zoom menu.
    struct SZoomVue {
        uint32_t cle;
        uint32_t commande;
    };

    explicit CIhmBaseView(QWidget* parent = nullptr);
    ~CIhmBaseView() override;

    // ------------------------------------------------ document
    // The project document whose graphics the view shows; the view enters
    // its graphics into the document's project file under its kind.
    virtual void SetDocument(CIhmProjetDoc* doc);
    CIhmProjetDoc* GetDocument() const override { return m_pDoc; }
    // The document's working mode, 3 (edition) without a document.
    int GetModeDocument() const;

    // ------------------------------------------------ set-up and zoom
    // Zoom at least 1/1, the sheet area taken from the grid.
    void OnInitialUpdate() override;
    void GetZoom(uint8_t& num, uint8_t& den) const override;
    // Rescales the scroll extent, the fonts, the managers and the grid.
    void SetZoom(uint8_t num, uint8_t den) override;
    // A zoom chosen by the user: the view keeps the place it showed.
    void AppliquerZoom(uint8_t num, uint8_t den);
    // 1 accepted, 0 refused (beyond 21000, or under 490 x 350, at the zoom).
    virtual bool SetZoneDessin(const CRect& rect);
    const std::vector<SZoomVue>& GetZooms() const { return m_zooms; }
    bool IsZoneDefinie() const { return m_bZoneDefinie; }
    // The scrolled extent: the sheet with a margin of 100 x 50 at the zoom.
    CSize GetTailleDefilement() const;
    // What the view scrolls over: from (0, 0) to the scrolled extent, and
    // further where the view draws something beyond it.
    virtual CRect GetEtendueDefilement() const { return CRect(CPoint(0, 0), GetTailleDefilement()); }
    // Fonts for a ratio: small and normal in tenths of a point, the LCD
    // size, the zoomed Glyf1 height in pixels.
    struct STaillesFontes {
        int petite;
        int normale;
        int lcd;
        int glyf;
    };
    static STaillesFontes TaillesFontes(uint8_t num, uint8_t den);
    // The symbol font "Glyf1", that many pixels high; at 1/1 both symbol
    // fonts of a view are 15 pixels high.
    static CFont FonteGlyf(int hauteur);
    enum : int { kHauteurGlyf = 15 };
    const CFont& GetFontePetite() const { return m_fonts[0]; }
    const CFont& GetFonteNormale() const { return m_fonts[1]; }

    // ------------------------------------------------ drawing
    // The visible part of the sheet drawn into an image of the viewport's
    // size (what the window shows); tests and the benchmark draw with it.
    // With a zone (viewport coordinates), only that part is drawn again:
    // the rest of the image keeps what the last drawing left.
    QImage RendreImage(const QRect& zone = QRect());
    // The same for the parts of a region of the viewport, in one drawing.
    QImage RendreImage(const QRegion& region);
    // The whole pipeline on a device context whose origin is the logical
    // origin: the background, the objects, the selection, the mask.
    void Dessiner(CDC& dc, const CRect& visible);
    // Repaints a logical rectangle (shifted by the scroll when decaler).
    void InvalidateRectLogique(const CRect& rect, bool decaler = true, bool effacer = true);
    void InvalidateSelection(bool rafraichir = false);
    void InvalidateObjet(CGfxObjet* objet);
    CRect GetClientRectLogique() const;
    CPoint GetScrollPos() const;

    // ------------------------------------------------ objects and selection
    CGfxGestVue& GetGestVue() { return m_gestVue; }
    CGfxGestSelection& GetSelection() { return m_selection; }
    CGfxGestSelection& GetSelection2() { return m_selection2; }
    CIhmGrille& GetGrilleFeuille() { return m_grille; }
    std::list<CGfxLien*>& GetLiensSelectionnes() { return m_liens; }
    void AddGfxObjet(CGfxObjet* objet);
    // The object under a logical point; search markers met are removed.
    virtual CGfxObjet* HitTestObjet(const CPoint& point);
    bool RemoveObjFound(CGfxObjet* objet);
    // Frames the object in the selection (a frame of its own).
    CGfxSelection* SelectObjet(CGfxObjet* objet);
    // Selects every object inside the rectangle by its kind.
    void SelectObjetsInRect(CRect rect);
    void DeselectAll(bool avecLiens, CRect* rect = nullptr);
    void DeselectLiens();
    void SelectLien(CGfxLien* lien);
    // Deletes the selected objects and links from the view and the document.
    void DeleteSelection();
    // The framed objects of the selection (to depth 1).
    std::vector<CGfxObjet*> ObjetsSelectionnes();
    // What framed objects cannot live without and carry along: a box's pins
    // and labels (its subscribers other than frames and links), each once.
    static std::vector<CGfxObjet*> Dependants(const std::vector<CGfxObjet*>& encadres);
    bool IsSelectionPlots();
    // The area of the selection's frames, logical.
    CRect RectSelection();
    void ViderVue() override;
    void FinirEditionTexte() override { CloseEditTexte(); }
    virtual void ResetInteraction();
    void SetEtat(int etat);
    int GetEtat() const { return m_nEtat; }
    // Both coordinates rounded to a multiple of 12 (a remainder of 6 rounds
    // down).
    static CPoint SnapPoint12(const CPoint& point);
    // The step of an arrow key at the repeat counter (1 on the first press).
    static int PasFleche(int compteur, uint8_t num, uint8_t den);
    // The auto-scroll step at a counter (1 when the mouse leaves the quiet
    // zone), which then grows by one.
    static int PasDefilement(int& compteur);
    // Shows an object: scrolls it into view when it lies outside.
    bool MontreObjet(CGfxObjet* objet);
    // In edition, for any mode but edition the selection is cleared.
    virtual void OnChangeMode(int mode);
    // The current line and fill colours shown by the drawing bar.
    virtual uint32_t GetCouleurTrait() const { return 0x000000; }
    virtual uint32_t GetCouleurFond() const { return 0xFFFFFF; }

    // ------------------------------------------------ editing commands
    // Undo step of the document named by a language text.
    void SaveUndo(uint32_t nomId);
    // The document changed (its modified flag and titles).
    void DocumentModifie();
    void Aligner(uint32_t commande);
    void Repartir(uint32_t commande);
    void Ordonner(bool dessus);
    void Grouper();
    void Dissocier();
    void Effacer();
    void SelectionnerTout();
    // The in-place text editor over a text object, null when none.
    CIhmCtrlColorEdit* GetEditTexte() const { return m_pEditTexte; }
    // Closes the in-place text editor, giving its text back to its object
    // (one undo step when the text changed).
    virtual void CloseEditTexte();
    // The editor asks to end (Escape, Return, a click elsewhere, the focus
    // gone): it closes as CloseEditTexte does.
    void EndInPlaceEdit() override { CloseEditTexte(); }

    // Makes the window holding this view the active one of the main frame.
    void ActiverFenetre();

    // ------------------------------------------------ forcing (simulation, monitoring)
    // The object clicked last outside edition (left or right button), null
    // when it is gone.
    CGfxObjet* GetObjetForce() const;
    // Whether an object can be forced from this view: a pin or a link that
    // carries a live value of a block, outside edition.
    bool EstForcable(CGfxObjet* objet) const;
    // Forces the clicked object: 1 momentary, 2 held (asks the value), 3
    // released. False when refused.
    bool Forcer(uint32_t code);

    // ------------------------------------------------ clipboard and drop
    bool CopyToClipboard(uint8_t code);
    void OnCopy();
    void OnCut();
    void OnPaste();
    // The record of the selection: header, outlines (drag only), objects,
    // and the graph of a ladder document.
    QByteArray EcrireRecord(uint8_t code, bool avecContours);
    // Whether this view takes objects from a source view kind.
    bool AccepteSource(bool& copieSeule, uint8_t code) const;
    // Reads the objects of a record into the view and the document, selects
    // them and moves them by the offset; false when nothing was taken.
    bool ChargerRecord(const QByteArray& record, const CPoint& decalage, bool placer);
    // A drop of the record at a logical point: a move of this view's own
    // selection, or a copy.
    bool DoDrop(const QMimeData& data, const CPoint& point, bool copie, bool sansSnap = false);
    // Outlines of the drag in progress, drawn at the current offset.
    CIhmDragRect& GetDragRect() { return m_dragRect; }
    // Called when a drag started from this view ends.
    virtual void OnFinDrag() {}
    // Called once objects of a record joined the view: code 128 after a
    // drop, 129 after a paste. Nothing by default.
    virtual void AfterInsert(uint8_t /*code*/) {}

    // ------------------------------------------------ persistence
    // The view record: header, placement, zoom, manager ids, wiring flag,
    // grid, then the objects. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void AfterLoad(CBaseBuffer& ar) override;
    virtual bool SerializeVue(CBaseBuffer& ar);

    // ------------------------------------------------ IIhmVue
    QAbstractScrollArea& Zone() override { return *this; }
    bool ChercherSuivant(CIhmRecherche& recherche, const std::string& texte, bool casse, bool entier) override;
    void MarquerTrouve(CIhmRecherche& recherche, CGfxObjet* objet) override;
    QRect PartieUtilisee() override;
    std::vector<QRect> PartieSurveillee() override { return {}; }

    // ------------------------------------------------ IGfxVue
    uint32_t GetKindVue() const override { return GetKind(); }
    bool HasFenetre() const override { return true; }
    void Invalidate(const CRect& rect, bool erase) override;
    CFont* GetFonte(int index) override;
    uint8_t GetNumerateur() const override { return m_numZoom; }
    uint8_t GetDenominateur() const override { return m_denZoom; }
    IGfxGrille* GetGrille() override { return &m_grille; }
    CPoint GetScrollPosition() const override { return GetScrollPos(); }
    std::vector<CGfxLien*> GetLiensSegment(const CPoint& p1, const CPoint& p2) override;
    bool EditerTexte(SGfxEditTexte edition) override;

    // ------------------------------------------------ printing
    // The printed extent of the view in logical units for a print area: 1
    // the whole sheet, 2 the selection, else the visible portion. Empty when
    // there is nothing to print.
    virtual CRect GetPrintExtent(uint8_t zone);
    // The rung grid of a ladder sheet, which prints 20 rows a page; null for
    // the other sheets.
    virtual CGfxLdFond* GetFondLd() { return nullptr; }
    // File > Print: the print dialog, then the job.
    void OnFilePrint();
    // Direct print: the job on the application's printer, without a dialog;
    // whether a page was printed.
    bool OnFilePrintDirect() override;
    // File > Print preview.
    void OnFilePrintPreview();

    // ------------------------------------------------ commands
    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

    // The lock that the parts sharing the view with the monitoring thread
    // take.
    std::recursive_mutex& GetLock() { return m_lock; }

    // The wiring mode saved with the view: wired (1) or textual (0).
    bool m_bCablageFilaire = true;
    // Selection frames over the objects (1) or under them (0).
    bool m_bSelectionDessus = true;
    // The colour outside the sheet.
    uint32_t m_couleurFond = 0xFFFFFF;

protected:
    // Derived views fill the zooms they allow in their constructors.
    std::vector<SZoomVue> m_zooms;
    // The seven steps of the editing sheets (FBD and ladder), 150 % to 25 %.
    static const std::vector<SZoomVue>& ZoomsEdition();

    // Pipeline steps: the area outside the sheet and the grid, then the
    // objects and what lies over them.
    virtual void OnEraseBkgnd(CDC& dc, const CRect& visible);
    virtual void OnDraw(CDC& dc, const CRect& visible);
    // The rubber band's outline (states 6).
    virtual void DrawElastique(CDC& dc);
    // The outline of the tool in use, or of the link being drawn, between
    // the start and current points: a line, a rectangle or an ellipse.
    void DrawToolOutline(CDC& dc);
    // Ends an interaction (states 2 to 9) on button up; the base view ends
    // the rubber band.
    virtual void FinInteraction(const CPoint& point);
    // A click outside edition: a pin or a link is forced for a moment, a
    // ladder cell toggles, any other object updates its live state.
    virtual void OnCliqueSimu(CGfxObjet* objet, const CPoint& point);
    // Double click on an object: block parameters, in-place text editing.
    virtual void OnDoubleClic(CGfxObjet* objet, const CPoint& point);
    // The parameter dialog of a block or a supervision block (37094 when it
    // cannot be shown), then the view redrawn.
    void OuvrirParametres(CGfxObjet* objet);
    // The context menu at a logical point (kind and filter of the menu).
    virtual void OnMenuContextuel(CGfxObjet* objet, const QPoint& ecran);

    // The steps of a print job, in the order they run: the job is checked
    // and its sections measured, the page count computed, then each page's
    // mapping is set and the page drawn, and the job ends.
    bool OnPreparePrinting() override;
    int OnBeginPrinting(CDC& dc) override;
    bool OnPrepareDC(CDC& dc, int page, int pages) override;
    void OnPrint(CDC& dc) override;
    void OnEndPrinting() override;
    // The job's last page when every section's count is known before it
    // prints (sheet counts, no summary table), else 0.
    int DernierePageConnue() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    CPoint VersLogique(const QPoint& client) const;
    // The tooltip naming the object at a point of the viewport (none for
    // the kinds that have no name to show).
    void AfficherInfoBulle(const QPoint& client);
    // The frame of a selection manager that frames the object, null when
    // none.
    static CGfxSelection* CadreDans(CGfxGestSelection& selection, CGfxObjet* objet);
    // The group (a permanent frame of the second selection) an object
    // belongs to, null when none.
    CGfxSelection* GroupeDe(CGfxObjet* objet) { return CadreDans(m_selection2, objet); }
    // Takes the selected groups out of the selection (they stay in the
    // second one) and gives them.
    std::vector<CGfxSelection*> SortirGroupes();
    void MettreAJourScroll();
    void CreateFonts(uint8_t num, uint8_t den);
    // Moves the framed objects of one frame by an offset when the place is
    // free and inside the sheet; the message of a refusal, 0 when moved.
    uint32_t DeplacerCadre(CGfxSelection* cadre, const CPoint& decalage, bool seulementVertical = false);
    // Moves the selection of a drop by the offset its outlines were accepted at.
    void DeplacerSelection(const CPoint& decalage);
    void DeplacerFleches(int dx, int dy);
    void StartDrag();
    // Scrolls towards the mouse when it leaves the window's inner part
    // during an interaction.
    void DefilementAuto(const QPoint& client);
    // The offset of a drag over the view from the outlines' start.
    void SuivreDrag(const QPoint& client, Qt::KeyboardModifiers touches);

    CIhmProjetDoc* m_pDoc = nullptr;
    CGfxGestVue m_gestVue;
    CGfxGestSelection m_selection;
    CGfxGestSelection m_selection2;
    CBaseGestObjet m_objetsGardes;
    CIhmGrille m_grille;
    CIhmDragRect m_dragRect;
    CIhmDragSource m_dragSource;
    std::array<uint8_t, 44> m_placement{};
    std::array<CFont, 6> m_fonts;
    std::recursive_mutex m_lock;
    uint8_t m_numZoom = 0;
    uint8_t m_denZoom = 0;
    bool m_bZoneDefinie = false;
    bool m_bAfficheMasque = false;
    // Set while the view draws a printed page: the paper shows the sheet,
    // its grid and its objects on white, without what only the screen needs
    // (the colour around the sheet, selection frames, handles, outlines).
    bool m_bImpression = false;
    int m_nEtat = kEtatAucun;
    CPoint m_ptDebut;
    CPoint m_ptCourant;
    // The drawing tool in use (its command), the pin a link is drawn from,
    // the link whose segment moves.
    uint32_t m_nOutil = 0;
    CGfxConnexion* m_pPinDepart = nullptr;
    uint32_t m_nIdPinDepart = 0;
    CGfxObjet* m_pObjetDeplace = nullptr;
    uint32_t m_nIdObjetDeplace = 0;
    std::list<CGfxLien*> m_liens;
    // The blocks that boxes pasted on this sheet show without their being
    // blocks of the program (a supervision copy of a block gone since):
    // the view owns them, and they go with their box or with the view.
    std::vector<std::pair<CFctBase*, uint32_t>> m_blocsAffiches;
    // Whether the block is one of those, taken out of the view's keeping.
    bool ReprendreBlocAffiche(CFctBase* bloc);
    // The object a forcing acts on, and where it was clicked.
    CGfxObjet* m_pObjetForce = nullptr;
    uint32_t m_nIdObjetForce = 0;
    CPoint m_ptForce;
    void SetObjetForce(CGfxObjet* objet, const CPoint& point);
    uint32_t m_bordTouche = 0;
    // While the sheet's border is dragged: how far beyond the sheet the view
    // may scroll, where the mouse was last, and the timer that keeps the
    // border following while the mouse is held beyond the window.
    int m_margeX = 0;
    int m_margeY = 0;
    QPoint m_ptBordClient;
    QTimer* m_pMinuterieBord = nullptr;
    // One round of the border drag at the mouse's client point: the sheet's
    // new side, then the scroll towards the mouse; false when the sheet
    // refuses the size.
    bool SuivreBord(const QPoint& client);
    bool m_bRepetTouche = false;
    int m_nCompteurFleche = 0;
    // The arrow keys held down (bits of BitFleche), kept from their presses
    // and releases.
    uint8_t m_nFlechesTenues = 0;
    static uint8_t BitFleche(int key);
    int m_nCompteurDefilement = 1;
    QPointer<CIhmCtrlColorEdit> m_pEditTexte;
    // The text the editor gives back when it closes.
    std::string m_strEditTexte;
    std::function<void(const std::string&, bool)> m_finEditTexte;
    // Drag and drop: a press on a selected object waits for a move to start
    // the drag; the drag over the view keeps its start point and offset.
    bool m_bDragEnAttente = false;
    QPoint m_ptPression;
    bool m_bDragDedans = false;
    // The drag over the view can only copy (from elsewhere, or a palette).
    bool m_bDragCopieForcee = false;
    // Whether the outlines dragged are all terminals'.
    bool IsDragPlots() const;
    CPoint m_ptDragDebut;
    CPoint m_decalageDrag;
    bool m_bDragRefuse = false;
    uint32_t m_typeVueSource = 0;
    uint32_t m_hwndSource = 0;
    uint32_t m_hwndMainSource = 0;
    // The stored ids of the managers read with the view record.
    uint32_t m_idsGest[3] = {0, 0, 0};
    QImage m_tampon;
    // The parts of the window being drawn (logical units), several for the
    // paint of a region; empty when the whole visible rectangle is.
    std::vector<CRect> m_partiesDessin;
    // The print job under way: its sections, their extents and page grids,
    // and the page printing (null outside a job).
    std::shared_ptr<SJobImpression> m_pJob;
    // The checks of the job were told before the print dialog: preparing it
    // again once the printer is chosen tells nothing twice.
    bool m_bPreparationDite = false;
};

// The clipboard and drag format of graphic objects.
inline constexpr const char* kMimeObjetsQuarn = "application/x-quarnware2-objects";
