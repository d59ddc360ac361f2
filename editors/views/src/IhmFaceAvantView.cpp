/*
 * Shows a module's front panel: a text display with icons and six keys worked by mouse or
 * keyboard. MajLcd copies the screen held by the monitoring thread and asks for a repaint, which
 * Dessiner carries out from the view's own copy. Presses travel the other way: the handlers update
 * one mask for the mouse and one for the keyboard, and EnvoieTouches sends their union to the
 * module or simulator. Both directions need a live monitoring thread.
 */
#include "editviews/IhmFaceAvantView.h"

#include "abi/ProgLoad.h"
#include "core/DllEnsemble.h"
#include "editors/IhmProjetDoc.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kLargeur = 340;
constexpr int kHauteur = 215;
const QRect kLcd(21, 32, 235, 90);
const QRect kIcones(21, 121, 235, 14);
constexpr int kTaille = 30;
// Four rows of 18 characters make the 72 bytes that MajLcd copies.
constexpr int kLignes = 4;
constexpr int kColonnes = 18;

struct SToucheFace {
    uint8_t bit;
    int x;
    const char* nom;
};
// Drawing, key rectangles and mouse hits all read this table, so moving a key here moves it for
// all three.
constexpr SToucheFace kTouches[] = {
    {FA_TOUCHE_SHIFT, 294, "SHIFT"}, {FA_TOUCHE_OK, 226, "OK"},   {FA_TOUCHE_DROITE, 177, ">"},
    {FA_TOUCHE_HAUT, 128, "^"},      {FA_TOUCHE_BAS, 79, "v"},    {FA_TOUCHE_GAUCHE, 30, "<"},
};
constexpr int kYTouches = 169;

} // namespace

// A key without a panel equivalent gives 0, which leaves the keyboard mask unchanged when set or
// cleared.
uint8_t BitToucheClavier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return FA_TOUCHE_SHIFT;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FA_TOUCHE_OK;
    case Qt::Key_Right:
        return FA_TOUCHE_DROITE;
    case Qt::Key_Up:
        return FA_TOUCHE_HAUT;
    case Qt::Key_Down:
        return FA_TOUCHE_BAS;
    case Qt::Key_Left:
        return FA_TOUCHE_GAUCHE;
    default:
        return 0;
    }
}

CIhmFaceAvantView::CIhmFaceAvantView(CIhmProjetDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc)
{
    m_Texte.fill(' ');
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kLargeur, kHauteur);
    setObjectName("FaceAvant");
}

QSize CIhmFaceAvantView::sizeHint() const
{
    return {kLargeur, kHauteur};
}

QRect CIhmFaceAvantView::RectTouche(uint8_t bit)
{
    for (const SToucheFace& t : kTouches)
        if (t.bit == bit)
            return {t.x, kYTouches, kTaille, kTaille};
    return {};
}

// A valid row comes back with its full 18 characters, trailing spaces included; row 2 starts at
// byte 36. A row outside 0 to 3 gives an empty string.
std::string CIhmFaceAvantView::GetLigne(int i) const
{
    if (i < 0 || i >= kLignes)
        return {};
    return std::string(reinterpret_cast<const char*>(m_Texte.data()) + i * kColonnes, kColonnes);
}

void CIhmFaceAvantView::MajLcd()
{
    if (!m_pDoc)
        return;
    CIhmMonitorThread& m = m_pDoc->GetMonitor();
    // The wait for the lock is bounded so that the interface is not held up; on failure the
    // previous picture stays.
    if (!m.IsVivant() || !m.Lock(200))
        return;
    const SEcranSupervision& ecran = m.GetEcran();
    // Copying under the lock keeps text and icons from the same moment, and lets the comparison
    // and repaint run after the thread is released.
    std::array<uint8_t, 72> texte{};
    std::copy(std::begin(ecran.ecran.texte), std::end(ecran.ecran.texte), texte.begin());
    const uint32_t icones = ecran.ecran.icones;
    m.Unlock();
    if (texte == m_Texte && icones == m_nIcones)
        return;
    m_Texte = texte;
    m_nIcones = icones;
    update(kLcd.united(kIcones));
}

// Held keys are forgotten here without a command being sent, unlike in focusOutEvent.
void CIhmFaceAvantView::EffaceLcd()
{
    m_Texte.fill(' ');
    m_nIcones = 0;
    m_nClavier = m_nSouris = 0;
    update();
}

QImage CIhmFaceAvantView::Rendre()
{
    QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
    QPainter p(&image);
    Dessiner(p);
    return image;
}

void CIhmFaceAvantView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Dessiner(p);
}

void CIhmFaceAvantView::Dessiner(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The module's grey housing with its darker bezel around the display.
    p.fillRect(QRect(0, 0, kLargeur, kHauteur), QColor(0x31, 0x65, 0x9C));
    QPainterPath boitier;
    boitier.addRoundedRect(QRectF(4, 4, kLargeur - 8, kHauteur - 8), 10, 10);
    p.fillPath(boitier, QColor(0xD8, 0xD8, 0xD4));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawPath(boitier);
    p.fillRect(kLcd.adjusted(-8, -8, 8, 22), QColor(0x50, 0x55, 0x58));
    // The LCD: dark characters on a green-grey glass.
    const QColor verre(0xA8, 0xC0, 0x88);
    p.fillRect(kLcd.united(kIcones), verre);
    QFont police("Monospace");
    police.setStyleHint(QFont::TypeWriter);
    // 90 / 4 is 22 in integers, less 4 gives 18-pixel characters in rows 22.5 pixels high.
    police.setPixelSize(kLcd.height() / kLignes - 4);
    police.setBold(true);
    p.setFont(police);
    p.setPen(QColor(0x18, 0x20, 0x10));
    const double largeurCar = double(kLcd.width()) / kColonnes;
    const double hauteurLigne = double(kLcd.height()) / kLignes;
    for (int l = 0; l < kLignes; ++l)
        for (int c = 0; c < kColonnes; ++c) {
            const uint8_t car = m_Texte[static_cast<size_t>(l * kColonnes + c)];
            // Spaces and control codes leave the glass bare; bytes from 0x80 up are drawn as a
            // question mark.
            if (car <= ' ')
                continue;
            const QRectF cellule(kLcd.left() + c * largeurCar, kLcd.top() + l * hauteurLigne, largeurCar,
                                 hauteurLigne);
            p.drawText(cellule, Qt::AlignCenter, QString(QChar(car < 0x80 ? car : '?')));
        }
    // The icon row: one small mark per icon bit that is on.
    for (int i = 0; i < 25; ++i)
        if (m_nIcones & (1u << i))
            p.fillRect(QRect(kIcones.left() + 2 + i * 9, kIcones.top() + 3, 7, 8), QColor(0x18, 0x20, 0x10));
    // The six round keys, darker while pressed.
    const uint8_t presses = m_nSouris | m_nClavier;
    QFont petite = p.font();
    petite.setPixelSize(9);
    p.setFont(petite);
    for (const SToucheFace& t : kTouches) {
        const QRect r = RectTouche(t.bit);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush((presses & t.bit) ? QColor(0x60, 0x60, 0x68) : QColor(0xF4, 0xF4, 0xF0));
        p.drawEllipse(r);
        p.setPen((presses & t.bit) ? Qt::white : QColor(0x20, 0x20, 0x20));
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(t.nom));
    }
}

// The hit area is the round key, not its square: an offset of (9, 12) gives 225, equal to 15
// squared, and hits, while (12, 12) gives 288 and misses.
uint8_t CIhmFaceAvantView::ToucheA(const QPoint& point) const
{
    for (const SToucheFace& t : kTouches) {
        const QRect r = RectTouche(t.bit);
        const QPoint d = point - r.center();
        if (d.x() * d.x() + d.y() * d.y() <= (kTaille / 2) * (kTaille / 2))
            return t.bit;
    }
    return 0;
}

// While this holds, the left button and the keyboard change no key mask.
bool CIhmFaceAvantView::CoupureSecteur() const
{
    return m_pDoc && m_pDoc->GetMode() == FCT_MODE_SIMULATION && m_pDoc->GetEtatSimu() == 3;
}

// Sends the whole state of the keys rather than the change, so a release is the same command with
// fewer bits, and 0 means nothing is held.
void CIhmFaceAvantView::EnvoieTouches()
{
    update();
    if (!m_pDoc)
        return;
    // A target of -1 means that no mode applies, and nothing is sent.
    int32_t cible = -1;
    if (m_pDoc->GetMode() == FCT_MODE_SUPERVISION)
        cible = PROGLOAD_CIBLE_MODULE;
    else if (m_pDoc->GetMode() == FCT_MODE_SIMULATION)
        cible = m_pDoc->GetCibleSimulation();
    else if (m_pDoc->IsFaceAvant())
        cible = PROGLOAD_CIBLE_MODULE;
    if (cible < 0 || !m_pDoc->GetMonitor().IsVivant())
        return;
    uint8_t argument[16] = {};
    argument[0] = static_cast<uint8_t>(m_nSouris | m_nClavier);
    uint32_t out = 0;
    m_nDernierEnvoi = argument[0];
    // A failed command stops the monitoring, and later presses then end at the IsVivant test
    // above.
    if (!m_pDoc->GetBibliotheques().chargeur.PressTouche(cible, argument, &out))
        m_pDoc->GetMonitor().Stop();
}

void CIhmFaceAvantView::mousePressEvent(QMouseEvent* event)
{
    const uint8_t touche = ToucheA(event->position().toPoint());
    if (event->button() == Qt::LeftButton && touche != 0 && !CoupureSecteur()) {
        m_nSouris = touche;
        EnvoieTouches();
    }
    else if (event->button() == Qt::RightButton && (touche == FA_TOUCHE_SHIFT || touche == FA_TOUCHE_OK)) {
        // The right button presses SHIFT and OK together.
        m_nSouris = FA_TOUCHE_SHIFT | FA_TOUCHE_OK;
        EnvoieTouches();
    }
    QWidget::mousePressEvent(event);
}

void CIhmFaceAvantView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that hit no key left the mask at 0, so its release sends nothing.
    if (m_nSouris != 0) {
        m_nSouris = 0;
        EnvoieTouches();
    }
    QWidget::mouseReleaseEvent(event);
}

void CIhmFaceAvantView::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat would turn one held key into a stream of presses and releases for the target.
    if (event->isAutoRepeat() || CoupureSecteur()) {
        event->accept();
        return;
    }
    // Bits add up, so several keys can be held together. The mouse has its own mask, so releasing
    // its button does not release a key held on the keyboard.
    m_nClavier |= BitToucheClavier(event->key());
    EnvoieTouches();
    event->accept();
}

void CIhmFaceAvantView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || CoupureSecteur()) {
        event->accept();
        return;
    }
    m_nClavier &= static_cast<uint8_t>(~BitToucheClavier(event->key()));
    EnvoieTouches();
    event->accept();
}

void CIhmFaceAvantView::focusOutEvent(QFocusEvent* event)
{
    // No key stays pressed when the panel loses the focus.
    if (m_nSouris != 0 || m_nClavier != 0) {
        // The release events would go to another widget, so the zero mask has to be sent now.
        m_nSouris = m_nClavier = 0;
        EnvoieTouches();
    }
    QWidget::focusOutEvent(event);
}
