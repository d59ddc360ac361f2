#pragma once
// The supervision sheet of a project document: a free sheet on which the
// user lays out the program's blocks, texts and shapes to watch them live,
// shown in a frame of its own that the user minimises but never closes.
// Shapes, texts and pictures are drawn on it with the drawing bar's tools.
// While the document simulates or monitors, a click forces what it lands
// on, as on every sheet.
#include "editviews/IhmFormeView.h"
#include "frames/EditFrame.h"

#include <vector>

class CFctBase;
class CIhmProjetDoc;

// The boxes of a kind (subscribed to these blocks) come off a sheet as the
// user's Delete takes them, links and labels along.
void SupprimerBoites(CIhmBaseView& feuille, const std::vector<CFctBase*>& blocs, uint32_t kind);
// The boxes of these blocks come off the document's supervision sheet;
// nothing without a sheet.
void RetirerBoitesSupervision(CIhmProjetDoc& doc, const std::vector<CFctBase*>& blocs);
// Nothing keeps showing blocks about to be deleted: the rung cells that show
// them are cleared, their boxes come off the supervision sheet and off the
// FBD sheet (which deletes a block with its box).
void LacherBlocsVues(CIhmProjetDoc& doc, const std::vector<CFctBase*>& blocs);

class CIhmSupervisionView : public CIhmFormeView {
    Q_OBJECT
public:
    explicit CIhmSupervisionView(QWidget* parent = nullptr);

    // Back in edition the selection is repainted.
    void OnChangeMode(int mode) override;
    // After a drop (128) or a paste (129): in a ladder program, the frames
    // of the supervision blocks that replaced ladder cells take the blocks'
    // own selection style and fit them; the selection is repainted.
    void AfterInsert(uint8_t code) override;

    // Whether the drag over the sheet carries a ladder text, which the
    // sheet of a ladder program refuses.
    bool IsDragRefuseLd() const { return m_bRefusTexteLd; }

protected:
    // No menu while a shape, a resize or a rubber band is under way.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Empties the outlines of the ladder texts of the drag in progress
    // (keeping their mask code); true when there was one.
    bool RefuserTextesLd();

    bool m_bRefusTexteLd = false;
};

// The frame of the supervision sheet: its title is "Supervision", it has no
// bars of its own, and closing it minimises it.
class CIhmSupervisionFrame : public CIhmEditFrame {
    Q_OBJECT
public:
    enum : uint32_t { IDS_SUPERVISION = 38004 };

    CIhmSupervisionFrame(IIhmProjetDoc& doc, CIhmSupervisionView* vue, QWidget* parent = nullptr);

    uint32_t GetViewKind() const override { return 0x10000002; }
    void SetModeBars(int mode) override;
    void OnUpdateFrameTitle(bool modifie) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The MDI window keeps the frame's title.
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // The MDI window: its system menu without its Close item, its title.
    void AdopterFenetre();
    QString Titre() const;

    QObject* m_pFenetre = nullptr;
};
