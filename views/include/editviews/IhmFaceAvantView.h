#pragma once
// The front panel window: the module's face drawn in code, its 4 x 18 LCD
// and icon row repainted from the monitoring thread's screen record, and its
// six keys, pressed with the mouse or the keyboard, sent as one key byte to
// the simulator or the module the document runs on.
#include "frames/CommandeCible.h"

#include "graphics/GfxIconeBar.h"

#include <QCursor>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CGfxNoteMultiPolices;
class CIhmProjetDoc;

// The key bits of the key byte.
enum : uint8_t {
    FA_TOUCHE_SHIFT = 0x01,
    FA_TOUCHE_OK = 0x02,
    FA_TOUCHE_DROITE = 0x04,
    FA_TOUCHE_HAUT = 0x08,
    FA_TOUCHE_BAS = 0x10,
    FA_TOUCHE_GAUCHE = 0x20,
};

// The bit of a keyboard key (Qt::Key), 0 for a key of no panel key.
uint8_t BitToucheClavier(int key);

class CIhmFaceAvantView : public QWidget, public IIhmCibleCommande {
    Q_OBJECT
public:
    explicit CIhmFaceAvantView(CIhmProjetDoc* doc, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The LCD and icons from the document's monitoring thread (under its
    // lock); a changed screen repaints the LCD.
    Q_INVOKABLE void MajLcd();
    // Blank LCD and icons (simulation or monitoring stopped).
    Q_INVOKABLE void EffaceLcd();
    // The LCD's four lines as last shown.
    std::string GetLigne(int i) const;
    uint32_t GetIcones() const { return m_nIcones; }
    // The display's icon row, whose icons the icon word switches.
    const CGfxIconeBar& GetBarreIcones() const { return m_barreIcones; }
    // The key's rectangle in the face's own units (at 100 %): bit of the key.
    static QRect RectTouche(uint8_t bit);
    // A character cell of the LCD in the face's own units (at 100 %).
    static QRectF RectCaractere(int ligne, int colonne);
    // The font of the LCD's characters: the display font of that index (0
    // normal, 1 special), at the LCD's size.
    static QFont PoliceEcran(uint32_t index);
    // The same, from the display's text object the caller already holds.
    static QFont PoliceEcran(const CGfxNoteMultiPolices& ecran, uint32_t index);
    // The key byte last handed over.
    uint8_t GetDernierEnvoi() const { return m_nDernierEnvoi; }
    // Draws the whole face into an image, at the view's zoom.
    QImage Rendre();

    // The zooms of the panel (numerator x 256 + denominator, and the Zoom
    // menu command): 150 %, 100 %, 50 %.
    struct SZoomFace {
        uint16_t cle;
        uint32_t commande;
    };
    static const std::vector<SZoomFace>& Zooms();
    // The face at a zoom (a zero term counts as 1); its frame is fitted to
    // the zoomed picture.
    void SetZoom(uint8_t num, uint8_t den);
    uint16_t GetZoom() const { return static_cast<uint16_t>(m_nNum << 8 | m_nDen); }
    // No key stays pressed: both key masks cleared, and the released keys
    // sent when one was pressed (the panel was activated or deactivated).
    void RelacherTouches();
    // The zoom commands of the panel's steps.
    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;

protected:
    // The target the keys go to, -1 when none: the module in monitoring or
    // for a front-panel document, the simulator in simulation.
    virtual int32_t CibleTouches() const;
    CIhmProjetDoc* GetDoc() const { return m_pDoc; }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Dessiner(QPainter& p);
    // The front panel's frame takes the zoomed picture's size.
    void AjusteFenetre();
    uint8_t ToucheA(const QPoint& point) const;
    // A key's release: its bit cleared and sent.
    void Relacher(int touche);
    // The release kept back, if any, done now.
    void FinirRelache();
    // Hands mouse mask | keyboard mask to the document's monitoring thread,
    // which writes it to the target before its next round.
    void EnvoieTouches();
    bool CoupureSecteur() const;
    // The cursor at a point of the face with these buttons down: the key
    // cursor over a key that answers, pressing while a button holds it;
    // the arrow elsewhere.
    void MajCurseur(const QPoint& point, Qt::MouseButtons boutons);

    CIhmProjetDoc* m_pDoc;
    std::array<uint8_t, 72> m_Texte{};
    uint32_t m_nIcones = 0;
    CGfxIconeBar m_barreIcones;
    uint8_t m_nClavier = 0;
    uint8_t m_nSouris = 0;
    // The keys of the keyboard pressed and not yet released.
    std::set<int> m_touchesTenues;
    // A release of the window system kept back until no press of the same
    // instant followed it.
    struct SRelache {
        int nTouche;
        quint64 nInstant;
    };
    static constexpr int kAttenteRepetition = 40; // ms
    std::optional<SRelache> m_relache;
    QTimer m_minuterieRelache;
    uint8_t m_nDernierEnvoi = 0;
    uint8_t m_nNum = 1;
    uint8_t m_nDen = 1;
    // Over a key, and pressing it.
    QCursor m_curseurs[2];
};
