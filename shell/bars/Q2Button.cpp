/*
 * Draws buttons from four pictures, one per state, and cuts them to the outline left by a
 * transparent colour. The creation methods fill the faces, then AppliquerForme takes the size,
 * mask and clip region from the normal one; paintEvent picks the face from the button's state.
 * Hover changes, whether from the button's own events or from a pop-up that holds the mouse, go
 * through SetSurvol, which repaints and reports them. The prompt callback and its timer are shared
 * by all the buttons, while each button has its own hover callback.
 */
#include "bars/Q2Button.h"

#include "gdi/Polices.h"
#include "graphics/GfxBitmapFns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr QRgb kOmbre = qRgb(192, 192, 192);
// Room around a caption.
constexpr int kMargeLegende = 5;

// Id 0 and a resource that fails to load both give a null image, which callers test to fall back
// on another face or to give up.
QImage Image(uint32_t id)
{
    if (id == 0)
        return {};
    const GfxImage image = LoadBitmapResource(id);
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Returned by reference: SetInvite replaces the function in place, and the timer finds the current
// one when it fires.
std::function<void(uint32_t)>& Invite()
{
    static std::function<void(uint32_t)> invite;
    return invite;
}

// One timer for every bar: leaving a button and entering the next one
// within the wait keeps the status line on the new prompt.
QTimer& MinuterieInvite()
{
    static QPointer<QTimer> minuterie;
    // The timer belongs to the application object and dies with it; the QPointer then reads null
    // instead of dangling.
    if (!minuterie) {
        minuterie = new QTimer(QCoreApplication::instance());
        minuterie->setSingleShot(true);
        minuterie->setInterval(CIhmQ2Button::kDelaiInviteMs);
        QObject::connect(minuterie, &QTimer::timeout, [] {
            if (Invite())
                Invite()(0);
        });
    }
    return *minuterie;
}

} // namespace

void CIhmQ2Button::SetInvite(std::function<void(uint32_t id)> invite)
{
    Invite() = std::move(invite);
}

bool CIhmQ2Button::HasInvite()
{
    return bool(Invite());
}

CIhmQ2Button::CIhmQ2Button(QWidget* parent) : QAbstractButton(parent)
{
    // Without tracking, moves arrive only while a mouse button is held, and mouseMoveEvent could
    // not see a plain hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
}

// Sized in pixels, not points, so that captions keep their proportion to the bitmaps whatever the
// screen's resolution.
const QFont& CIhmQ2Button::PoliceBarres()
{
    static const QFont police = [] {
        QFont f = Police(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(12);
        f.setWeight(QFont::Normal);
        return f;
    }();
    return police;
}

// Nothing in the button changes until the normal picture has loaded, so a false leaves it as it
// was. setParent hides a widget, hence the show at the end.
bool CIhmQ2Button::Create(QWidget* parent, int x, int y, QRgb transparent, uint32_t id, uint32_t normal,
    uint32_t enfonce, uint32_t survol, uint32_t inactif)
{
    if (normal == 0 || parent == nullptr)
        return false;
    const QImage face = Image(normal);
    if (face.isNull())
        return false;
    setParent(parent);
    m_nId = id;
    m_transparent = transparent;
    m_faces[kNormal] = face;
    // A missing picture is the normal one, shared.
    const uint32_t autres[] = {enfonce, survol, inactif};
    // The pictures go to indices 1 to 3, after the normal one: the order of this array must follow
    // that of the face constants.
    for (int i = 0; i < 3; ++i) {
        const QImage image = Image(autres[i]);
        m_faces[i + 1] = image.isNull() ? face : image;
    }
    if (m_nIdAlternate != 0)
        m_alternate = Image(m_nIdAlternate);
    ++m_nConstructions;
    move(x, y);
    AppliquerForme();
    show();
    return true;
}

std::array<QImage, CIhmQ2Button::kNbFaces> CIhmQ2Button::FacesDessinees(QSize taille)
{
    std::array<QImage, kNbFaces> faces;
    const QColor fonds[] = {QColor(0x9F, 0xBF, 0xE0), QColor(0x31, 0x65, 0x9C), QColor(0xF4, 0xDA, 0x66),
        QColor(0xCE, 0xD3, 0xD6)};
    for (int i = 0; i < kNbFaces; ++i) {
        QImage face(taille, QImage::Format_RGB32);
        // Pixels outside the rounded rectangle stay in this colour; it has to be passed as the
        // transparent colour for the corners to be cut off.
        face.fill(kRougePur);
        QPainter peintre(&face);
        peintre.setBrush(fonds[i]);
        peintre.setPen(QColor(0x31, 0x65, 0x9C));
        // The outline extends one pixel past the rectangle's size: for a 40 by 20 face the
        // rectangle is 39 by 19 and the line still reaches column 39 and row 19.
        peintre.drawRoundedRect(QRect(QPoint(0, 0), taille - QSize(1, 1)), 6, 6);
        faces[static_cast<size_t>(i)] = face;
    }
    return faces;
}

void CIhmQ2Button::CreateFaces(QWidget* parent, int x, int y, QRgb transparent, uint32_t id,
    const std::array<QImage, kNbFaces>& faces)
{
    setParent(parent);
    m_nId = id;
    m_transparent = transparent;
    m_faces = faces;
    ++m_nConstructions;
    move(x, y);
    AppliquerForme();
    show();
}

bool CIhmQ2Button::CreateText(QWidget* parent, int x, int y, QRgb transparent, uint32_t id, const QString& legende,
    QRgb couleurTexte)
{
    if (parent == nullptr)
        return false;
    setParent(parent);
    m_nId = id;
    m_transparent = transparent;
    m_couleursTexte.fill(couleurTexte);
    m_strLegende = legende;
    const QImage face = Compose(IDB_TEXTE_GAUCHE, IDB_TEXTE_MILIEU, IDB_TEXTE_DROITE, legende, couleurTexte,
        transparent, PoliceBarres());
    if (face.isNull())
        return false;
    // The four states share one picture here; the colours and caption kept above let SetCaption
    // compose them again.
    m_faces.fill(face);
    ++m_nConstructions;
    move(x, y);
    AppliquerForme();
    show();
    return true;
}

void CIhmQ2Button::SetCaption(const QString& legende, const QFont* police)
{
    // Only the text is compared: the same caption with another font changes nothing.
    if (legende == m_strLegende)
        return;
    m_strLegende = legende;
    for (int i = 0; i < kNbFaces; ++i) {
        // With a font given, all faces use the second set of pieces and one colour; otherwise each
        // face takes its own stored colour. A face that cannot be composed keeps its old picture.
        const QImage face = police
            ? Compose(IDB_TEXTE2_GAUCHE, IDB_TEXTE2_MILIEU, IDB_TEXTE2_DROITE, legende, kCreme, m_transparent, *police)
            : Compose(IDB_TEXTE_GAUCHE, IDB_TEXTE_MILIEU, IDB_TEXTE_DROITE, legende, m_couleursTexte[i], m_transparent,
                PoliceBarres());
        if (!face.isNull())
            m_faces[i] = face;
    }
    ++m_nConstructions;
    AppliquerForme();
    // The bar lays its items out again around the new size.
    if (parentWidget())
        parentWidget()->updateGeometry();
}

// Writes over the pixels the faces already have, erasing nothing, so a second call adds its text
// to the first. The size and shape stay the same, so a repaint is enough.
void CIhmQ2Button::PaintCaption(const QString& texte, const std::array<QRgb, kNbFaces>& couleurs)
{
    for (int i = 0; i < kNbFaces; ++i) {
        if (m_faces[i].isNull())
            continue;
        QImage face = m_faces[i].copy();
        QPainter peintre(&face);
        // Clipped to the normal face's shape, so that no text lands on its transparent pixels.
        peintre.setClipRegion(FormeDe(m_faces[kNormal], m_transparent));
        peintre.setFont(PoliceBarres());
        peintre.setPen(QColor::fromRgb(couleurs[i]));
        peintre.drawText(face.rect(), Qt::AlignCenter | Qt::TextSingleLine, texte);
        peintre.end();
        m_faces[i] = face;
    }
    m_couleursTexte = couleurs;
    update();
}

void CIhmQ2Button::SetAlternateBitmap(uint32_t id)
{
    m_nIdAlternate = id;
    m_alternate = Image(id);
}

void CIhmQ2Button::SetAlternate(bool alternate)
{
    m_bAlternate = alternate;
    update();
}

// Starts from the full rectangle and takes out each run of the key colour. In a row of 10 pixels
// with the key at 0 to 2 and 8 to 9, two strips leave and 3 to 7 remain. The top byte is masked
// off on both sides, so alpha does not affect the match.
QRegion CIhmQ2Button::FormeDe(const QImage& image, QRgb transparent)
{
    QRegion forme(image.rect());
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb cle = transparent & 0xFFFFFF;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // Runs of transparent pixels leave the shape together.
        for (int x = 0; x < pixels.width();) {
            if ((ligne[x] & 0xFFFFFF) != cle) {
                ++x;
                continue;
            }
            const int debut = x;
            while (x < pixels.width() && (ligne[x] & 0xFFFFFF) == cle)
                ++x;
            forme -= QRegion(debut, y, x - debut, 1);
        }
    }
    return forme;
}

QImage CIhmQ2Button::Compose(uint32_t gauche, uint32_t milieu, uint32_t droite, const QString& legende, QRgb texte,
    QRgb fond, const QFont& police)
{
    const QImage g = Image(gauche);
    const QImage m = Image(milieu);
    const QImage d = Image(droite);
    if (g.isNull() || m.isNull() || d.isNull())
        return {};
    // With end pieces 6 wide, a middle piece of 10 and a text of 41, the centre is 41 + 5 = 46 and
    // the face 58. The middle is drawn at 6, 16, 26, 36 and 46, the last copy cut to 6 so that it
    // stops where the right end begins.
    int largeurTexte = QFontMetrics(police).horizontalAdvance(legende);
    if (!legende.isEmpty())
        largeurTexte += kMargeLegende;
    const int hauteur = std::max({g.height(), m.height(), d.height()});
    const int centre = std::max(largeurTexte, m.width());
    QImage face(g.width() + centre + d.width(), hauteur, QImage::Format_RGB32);
    face.fill(fond);
    QPainter peintre(&face);
    peintre.drawImage(0, 0, g);
    for (int x = g.width(); x < g.width() + centre; x += m.width())
        peintre.drawImage(x, 0, m, 0, 0, std::min(m.width(), g.width() + centre - x), m.height());
    peintre.drawImage(g.width() + centre, 0, d);
    peintre.setFont(police);
    const QRect zone(g.width(), 0, centre, hauteur);
    // The shadow goes first, under the text. Moving the left edge by 2 and the bottom by -2 shifts
    // the centred text one pixel right and one up.
    peintre.setPen(QColor::fromRgb(kOmbre));
    peintre.drawText(zone.adjusted(2, 0, 0, -2), Qt::AlignCenter | Qt::TextSingleLine, legende);
    peintre.setPen(QColor::fromRgb(texte));
    peintre.drawText(zone, Qt::AlignCenter | Qt::TextSingleLine, legende);
    return face;
}

// To be called whenever the normal face changes size or outline: the other faces are drawn through
// its shape too.
void CIhmQ2Button::AppliquerForme()
{
    const QImage& face = m_faces[kNormal];
    m_forme = FormeDe(face, m_transparent);
    setFixedSize(face.size());
    // An empty shape takes no mouse at all (an empty mask would mean none).
    setMask(m_forme.isEmpty() ? QRegion(-1, -1, 1, 1) : m_forme);
    update();
}

QSize CIhmQ2Button::sizeHint() const
{
    return m_faces[kNormal].size();
}

// The order of the tests is the priority: a disabled button looks disabled even when checked, and
// a pressed one hides its hover.
CIhmQ2Button::EFace CIhmQ2Button::GetFaceCourante() const
{
    if (!isEnabled())
        return kInactif;
    if (isDown() || isChecked())
        return kEnfonce;
    if (m_bSurvol)
        return kSurvol;
    return kNormal;
}

void CIhmQ2Button::paintEvent(QPaintEvent*)
{
    const EFace face = GetFaceCourante();
    // The alternate picture replaces the normal face only; the other states show through it.
    const QImage& image = face == kNormal && m_bAlternate && !m_alternate.isNull() ? m_alternate : m_faces[face];
    if (image.isNull())
        return;
    QPainter peintre(this);
    peintre.setClipRegion(m_forme);
    peintre.drawImage(0, 0, image);
}

bool CIhmQ2Button::hitButton(const QPoint& pos) const
{
    // Without m_bPrecis, transparent pixels within the bounding rectangle count as hits too.
    const QRect bornes = m_forme.boundingRect();
    return bornes.contains(pos) && (!m_bPrecis || m_forme.contains(pos));
}

void CIhmQ2Button::SetSurvol(bool survol)
{
    if (survol == m_bSurvol)
        return;
    // Set before anyone is told, so that a callback leading back here with the same state stops at
    // the test above.
    m_bSurvol = survol;
    update();
    if (m_bDansBarre) {
        if (survol) {
            // Stopping the wait first keeps the previous button's pending 0 from wiping the prompt
            // sent next.
            MinuterieInvite().stop();
            if (Invite())
                Invite()(m_nId);
        } else
            MinuterieInvite().start();
    }
    if (m_survol)
        m_survol(m_nId, survol);
}

void CIhmQ2Button::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // While pressed, the button still receives moves from outside its bounds, so the position is
    // tested each time.
    SetSurvol(isEnabled() && hitButton(event->position().toPoint()));
}

// Lets a pop-up that holds the mouse pass on the pointer's screen position, as the button gets no
// moves of its own then. A hidden or disabled button loses its hover.
void CIhmQ2Button::SuivrePointeur(const QPoint& ecran)
{
    SetSurvol(isVisible() && isEnabled() && hitButton(mapFromGlobal(ecran)));
}

void CIhmQ2Button::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    SetSurvol(false);
}

void CIhmQ2Button::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A disabled widget gets no mouse events, so its hover has to be ended here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        SetSurvol(false);
}
