#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmFaceAvantFrame.h"

#include "abi/ProgLoad.h"
#include "docs/ProjetDocApp.h"
#include "documents/IhmProjetDoc.h"
#include "frames/MainFrame.h"
#include "gdi/Dc.h"
#include "gdi/Polices.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxNoteMultiPolices.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr int kLargeur = 340;
constexpr int kHauteur = 215;
const QRect kLcd(21, 32, 235, 90);
const QRect kIcones(21, 121, 235, 14);
constexpr int kTaille = 30;
constexpr int kLignes = 4;
constexpr int kColonnes = 18;

struct SToucheFace {
    uint8_t bit;
    int x;
    const char* nom;
};
constexpr SToucheFace kTouches[] = {
    {FA_TOUCHE_SHIFT, 294, "SHIFT"}, {FA_TOUCHE_OK, 226, "OK"},   {FA_TOUCHE_DROITE, 177, ">"},
    {FA_TOUCHE_HAUT, 128, "^"},      {FA_TOUCHE_BAS, 79, "v"},    {FA_TOUCHE_GAUCHE, 30, "<"},
};
constexpr int kYTouches = 169;

// The icon row: each icon's place inside the row and its picture (icon i
// is bit i of the icon word; icons sharing a place are alternatives drawn
// over one another). A negative offset is kept as its 32-bit word.
constexpr SGfxIconeDef kIconesFace[] = {
    {11, 2, 1022},  {15, 0, 1023},  {6, 0, 1036},   {41, 0, 1028},  {41, 0, 1029},  {41, 0, 1026},  {41, 0, 1030},
    {41, 0, 1031},  {41, 0, 1027},  {64, 1, 1048},  {63, 0, 1035},  {65, -1u, 1043}, {89, 0, 1049}, {112, 1, 1047},
    {113, 0, 1034}, {113, -2u, 1040}, {138, 0, 1024}, {155, 0, 1044}, {154, 0, 1045}, {159, 0, 1046}, {167, 0, 1038},
    {162, 2, 1041}, {173, 1, 1039}, {189, 1, 1025}, {207, 0, 1037},
};

// The key cursors: a hand over a key (picture 305), the hand pressing it
// while it is held (306), both with the fingertip as hot spot. Without its
// picture the system's pointing hand stands in.
QCursor CurseurImage(uint32_t id)
{
    const GfxImage image = LoadBitmapResource(id);
    return image ? QCursor(QPixmap::fromImage(*image), 10, 5) : QCursor(Qt::PointingHandCursor);
}

// Numerator and denominator of a zoom key.
uint8_t Num(uint16_t cle)
{
    return static_cast<uint8_t>(cle >> 8);
}
uint8_t Den(uint16_t cle)
{
    return static_cast<uint8_t>(cle & 0xFF);
}

} // namespace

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

CIhmFaceAvantView::CIhmFaceAvantView(CIhmProjetDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_curseurs{CurseurImage(305), CurseurImage(306)}
{
    m_Texte.fill(' ');
    setFocusPolicy(Qt::StrongFocus);
    // The cursor follows the pointer over the keys.
    setMouseTracking(true);
    setFixedSize(kLargeur, kHauteur);
    setObjectName("FaceAvant");
    // The icon row stands on a white strip under the display's text.
    m_barreIcones.Create(kIconesFace, static_cast<uint32_t>(std::size(kIconesFace)), 0xFFFFFF, true);
    m_barreIcones.MoveTo(CPoint(kIcones.left(), kIcones.top() + 1));
    m_minuterieRelache.setSingleShot(true);
    m_minuterieRelache.setInterval(kAttenteRepetition);
    connect(&m_minuterieRelache, &QTimer::timeout, this, &CIhmFaceAvantView::FinirRelache);
}

QSize CIhmFaceAvantView::sizeHint() const
{
    return {kLargeur * m_nNum / m_nDen, kHauteur * m_nNum / m_nDen};
}

const std::vector<CIhmFaceAvantView::SZoomFace>& CIhmFaceAvantView::Zooms()
{
    static const std::vector<SZoomFace> zooms = {
        {0x0302, 32947}, // 150 %
        {0x0101, 32949}, // 100 %
        {0x0102, 32952}, // 50 %
    };
    return zooms;
}

void CIhmFaceAvantView::SetZoom(uint8_t num, uint8_t den)
{
    m_nNum = num == 0 ? 1 : num;
    m_nDen = den == 0 ? 1 : den;
    setFixedSize(sizeHint());
    AjusteFenetre();
    update();
}

void CIhmFaceAvantView::AjusteFenetre()
{
    if (auto* cadre = qobject_cast<CIhmFaceAvantFrame*>(parentWidget()))
        cadre->Ajuster();
}

void CIhmFaceAvantView::RelacherTouches()
{
    m_relache.reset();
    m_minuterieRelache.stop();
    m_touchesTenues.clear();
    if (m_nSouris != 0 || m_nClavier != 0) {
        m_nSouris = m_nClavier = 0;
        EnvoieTouches();
    }
}

bool CIhmFaceAvantView::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    const auto& zooms = Zooms();
    const auto it = std::find_if(zooms.begin(), zooms.end(), [id](const SZoomFace& z) { return z.commande == id; });
    if (it == zooms.end())
        return false;
    if (ui) {
        ui->SetCheck(it->cle == GetZoom());
        return true;
    }
    // The main frame's zoom box follows, and applies the zoom.
    if (auto* cadre = qobject_cast<CIhmMainFrame*>(window()))
        cadre->ChoisirZoomCommande(id);
    else
        SetZoom(Num(it->cle), Den(it->cle));
    return true;
}

QRectF CIhmFaceAvantView::RectCaractere(int ligne, int colonne)
{
    const double largeur = double(kLcd.width()) / kColonnes;
    const double hauteur = double(kLcd.height()) / kLignes;
    return {kLcd.left() + colonne * largeur, kLcd.top() + ligne * hauteur, largeur, hauteur};
}

QFont CIhmFaceAvantView::PoliceEcran(uint32_t index)
{
    return PoliceEcran(CGfxNoteMultiPolices(0), index);
}

QFont CIhmFaceAvantView::PoliceEcran(const CGfxNoteMultiPolices& ecran, uint32_t index)
{
    const SGfxPolice* police = ecran.GetPolice(index);
    QFont fonte = Police(police ? QString::fromStdString(police->face) : QString());
    fonte.setPixelSize(kLcd.height() / kLignes - 4);
    fonte.setBold(true);
    return fonte;
}

QRect CIhmFaceAvantView::RectTouche(uint8_t bit)
{
    for (const SToucheFace& t : kTouches)
        if (t.bit == bit)
            return {t.x, kYTouches, kTaille, kTaille};
    return {};
}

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
    // Only taken when free: a screen the monitoring thread holds now (an
    // exchange can keep it for seconds) is read at the next refresh, and
    // the window does not wait on it.
    if (!m.IsVivant() || !m.Lock(0))
        return;
    const SEcranSupervision& ecran = m.GetEcran();
    std::array<uint8_t, 72> texte{};
    std::copy(std::begin(ecran.ecran.texte), std::end(ecran.ecran.texte), texte.begin());
    uint32_t icones = ecran.ecran.icones;
    // In simulation the status byte lights the icons from the fourth on.
    if (m_pDoc->GetMode() == FCT_MODE_SIMULATION)
        icones |= static_cast<uint32_t>(ecran.ecran.clignotement) << 3;
    m.Unlock();
    if (texte == m_Texte && icones == m_nIcones)
        return;
    m_Texte = texte;
    m_nIcones = icones;
    m_barreIcones.SetEtats(icones);
    const QRect zone = kLcd.united(kIcones);
    update(QRect(zone.topLeft() * m_nNum / m_nDen, zone.size() * m_nNum / m_nDen).adjusted(-2, -2, 2, 2));
}

void CIhmFaceAvantView::EffaceLcd()
{
    m_Texte.fill(' ');
    m_nIcones = 0;
    m_barreIcones.SetEtats(0);
    m_nClavier = m_nSouris = 0;
    update();
}

QImage CIhmFaceAvantView::Rendre()
{
    QImage image(sizeHint(), QImage::Format_RGB32);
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
    p.setRenderHint(QPainter::TextAntialiasing);
    // The face is drawn in its own units and scaled by the zoom, so that it
    // stays sharp at every size.
    p.scale(double(m_nNum) / m_nDen, double(m_nNum) / m_nDen);
    p.fillRect(QRect(0, 0, kLargeur, kHauteur), QColor(0x31, 0x65, 0x9C));

    // The module's housing: light grey, with the terminal strips along the
    // top and the bottom and a darker front plate.
    QPainterPath boitier;
    boitier.addRoundedRect(QRectF(4, 4, kLargeur - 8, kHauteur - 8), 10, 10);
    QLinearGradient teinte(0, 4, 0, kHauteur - 4);
    teinte.setColorAt(0, QColor(0xE6, 0xE6, 0xE2));
    teinte.setColorAt(1, QColor(0xC8, 0xC8, 0xC4));
    p.fillPath(boitier, teinte);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.drawPath(boitier);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0.8));
    for (int i = 0; i < 12; ++i) {
        // The terminal screws: a slotted circle each.
        for (int y : {12, kHauteur - 12}) {
            const QPointF centre(24 + i * 26.5, y);
            p.setBrush(QColor(0xB0, 0xB0, 0xAC));
            p.drawEllipse(centre, 4.5, 4.5);
            p.drawLine(centre + QPointF(-3, 0), centre + QPointF(3, 0));
        }
    }
    QPainterPath plaque;
    plaque.addRoundedRect(QRectF(12, 22, kLargeur - 24, kHauteur - 44), 6, 6);
    p.fillPath(plaque, QColor(0x4A, 0x4E, 0x54));

    // The display's bezel and glass, lit green, with the LCD text in cells
    // of 18 columns by 4 lines.
    p.fillRect(kLcd.adjusted(-5, -5, 5, kIcones.bottom() - kLcd.bottom() + 5), QColor(0x26, 0x28, 0x2A));
    QLinearGradient verre(0, kLcd.top(), 0, kIcones.bottom());
    verre.setColorAt(0, QColor(0xB4, 0xCC, 0x90));
    verre.setColorAt(1, QColor(0x9C, 0xB8, 0x7C));
    p.fillRect(kLcd.united(kIcones), verre);
    // Each code of the module's screen character set is drawn as its glyph
    // in the display's fonts, as the display's text object (made for the
    // paint) maps it.
    const CGfxNoteMultiPolices ecran(0);
    const QFont polices[2] = {PoliceEcran(ecran, 0), PoliceEcran(ecran, 1)};
    p.setPen(QColor(0x18, 0x20, 0x10));
    for (int l = 0; l < kLignes; ++l)
        for (int c = 0; c < kColonnes; ++c) {
            const uint8_t car = m_Texte[static_cast<size_t>(l * kColonnes + c)];
            // Nothing for a blank or a cell the module has not written (0).
            const std::optional<SGfxGlyphe> glyphe = ecran.GetGlyphe(car);
            if (car == ' ' || car == 0 || !glyphe)
                continue;
            p.setFont(polices[glyphe->nPolice == 1 ? 1 : 0]);
            p.drawText(RectCaractere(l, c), Qt::AlignCenter,
                       DrawnText(std::string(1, static_cast<char>(glyphe->nCode))));
        }

    // The icon row: the icons that are on, in their places. The drawing
    // context leaves its own settings on the painter (an opaque white
    // background among them), which the key signs drawn after must not get.
    p.save();
    {
        CDC dc(p);
        m_barreIcones.Draw(dc);
    }
    p.restore();

    // The six round keys, sunk while pressed, each with its sign.
    const uint8_t presses = m_nSouris | m_nClavier;
    QFont touche = Police(QStringLiteral("Monospace"));
    touche.setStyleHint(QFont::TypeWriter);
    touche.setPixelSize(10);
    touche.setBold(true);
    p.setFont(touche);
    for (const SToucheFace& t : kTouches) {
        const QRect r = RectTouche(t.bit);
        const bool enfoncee = (presses & t.bit) != 0;
        QRadialGradient relief(r.center() - QPoint(5, 5), kTaille);
        relief.setColorAt(0, enfoncee ? QColor(0x70, 0x70, 0x78) : QColor(0xFF, 0xFF, 0xFC));
        relief.setColorAt(1, enfoncee ? QColor(0x40, 0x40, 0x48) : QColor(0xC0, 0xC0, 0xBC));
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
        p.setBrush(relief);
        p.drawEllipse(r);
        p.setPen(enfoncee ? Qt::white : QColor(0x20, 0x20, 0x20));
        // A word fits the key in a smaller type than a sign.
        touche.setPixelSize(std::strlen(t.nom) > 2 ? 7 : 10);
        p.setFont(touche);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(t.nom));
    }
}

uint8_t CIhmFaceAvantView::ToucheA(const QPoint& ecran) const
{
    const QPoint point = ecran * m_nDen / m_nNum;
    for (const SToucheFace& t : kTouches) {
        const QRect r = RectTouche(t.bit);
        const QPoint d = point - r.center();
        if (d.x() * d.x() + d.y() * d.y() <= (kTaille / 2) * (kTaille / 2))
            return t.bit;
    }
    return 0;
}

bool CIhmFaceAvantView::CoupureSecteur() const
{
    return m_pDoc && m_pDoc->GetMode() == FCT_MODE_SIMULATION && m_pDoc->GetEtatSimu() == 3;
}

int32_t CIhmFaceAvantView::CibleTouches() const
{
    if (m_pDoc->GetMode() == FCT_MODE_SUPERVISION)
        return PROGLOAD_CIBLE_MODULE;
    if (m_pDoc->GetMode() == FCT_MODE_SIMULATION)
        return m_pDoc->GetCibleSimulation();
    if (m_pDoc->IsFaceAvant())
        return PROGLOAD_CIBLE_MODULE;
    return -1;
}

void CIhmFaceAvantView::EnvoieTouches()
{
    update();
    if (!m_pDoc)
        return;
    CIhmMonitorThread& monitor = m_pDoc->GetMonitor();
    if (CibleTouches() < 0 || !monitor.IsVivant())
        return;
    m_nDernierEnvoi = static_cast<uint8_t>(m_nSouris | m_nClavier);
    // The monitoring thread writes the key byte to its target before the
    // target's next round and holds it until a round took it: a tap shorter
    // than a cycle still reaches the module. A failed write ends the thread.
    monitor.PresserTouches(m_nDernierEnvoi);
}

void CIhmFaceAvantView::mousePressEvent(QMouseEvent* event)
{
    const uint8_t touche = ToucheA(event->position().toPoint());
    if (event->button() == Qt::LeftButton && touche != 0 && !CoupureSecteur()) {
        setCursor(m_curseurs[1]);
        m_nSouris = touche;
        EnvoieTouches();
    }
    else if (event->button() == Qt::RightButton && (touche == FA_TOUCHE_SHIFT || touche == FA_TOUCHE_OK)) {
        // The right button presses SHIFT and OK together.
        setCursor(m_curseurs[1]);
        m_nSouris = FA_TOUCHE_SHIFT | FA_TOUCHE_OK;
        EnvoieTouches();
    }
    QWidget::mousePressEvent(event);
}

void CIhmFaceAvantView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nSouris != 0) {
        m_nSouris = 0;
        EnvoieTouches();
    }
    MajCurseur(event->position().toPoint(), event->buttons());
    QWidget::mouseReleaseEvent(event);
}

void CIhmFaceAvantView::mouseMoveEvent(QMouseEvent* event)
{
    MajCurseur(event->position().toPoint(), event->buttons());
    QWidget::mouseMoveEvent(event);
}

void CIhmFaceAvantView::MajCurseur(const QPoint& point, Qt::MouseButtons boutons)
{
    // The keys answer only while they reach a module or a simulator.
    const uint8_t touche = m_pDoc && CibleTouches() >= 0 ? ToucheA(point) : 0;
    if (touche == 0) {
        unsetCursor();
        return;
    }
    const bool appui = (boutons & Qt::LeftButton)
        || ((boutons & Qt::RightButton) && (touche == FA_TOUCHE_SHIFT || touche == FA_TOUCHE_OK));
    setCursor(m_curseurs[appui ? 1 : 0]);
}

void CIhmFaceAvantView::keyPressEvent(QKeyEvent* event)
{
    const int touche = event->key();
    // A window system that repeats a held key as a release and a press at
    // one instant: the press takes back the release, the key stays down.
    if (m_relache && m_relache->nTouche == touche && m_relache->nInstant == event->timestamp()) {
        m_relache.reset();
        m_minuterieRelache.stop();
        event->accept();
        return;
    }
    FinirRelache();
    // A key held down is pressed once: its repeats, whether or not the
    // window system marks them, send nothing more.
    if (event->isAutoRepeat() || m_touchesTenues.count(touche) != 0 || CoupureSecteur()) {
        event->accept();
        return;
    }
    m_touchesTenues.insert(touche);
    m_nClavier |= BitToucheClavier(touche);
    EnvoieTouches();
    event->accept();
}

void CIhmFaceAvantView::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    FinirRelache();
    // A release from the window system waits a moment for a press of the
    // same key at the same instant, which would make it a repeat.
    if (event->timestamp() != 0) {
        m_relache = SRelache{event->key(), event->timestamp()};
        m_minuterieRelache.start();
        return;
    }
    Relacher(event->key());
}

void CIhmFaceAvantView::FinirRelache()
{
    m_minuterieRelache.stop();
    if (const std::optional<SRelache> relache = std::exchange(m_relache, std::nullopt))
        Relacher(relache->nTouche);
}

void CIhmFaceAvantView::Relacher(int touche)
{
    m_touchesTenues.erase(touche);
    if (CoupureSecteur())
        return;
    m_nClavier &= static_cast<uint8_t>(~BitToucheClavier(touche));
    EnvoieTouches();
}

void CIhmFaceAvantView::focusOutEvent(QFocusEvent* event)
{
    // No key stays pressed when the panel loses the focus, which takes
    // their releases elsewhere.
    m_relache.reset();
    m_minuterieRelache.stop();
    m_touchesTenues.clear();
    if (m_nSouris != 0 || m_nClavier != 0) {
        m_nSouris = m_nClavier = 0;
        EnvoieTouches();
    }
    QWidget::focusOutEvent(event);
}
