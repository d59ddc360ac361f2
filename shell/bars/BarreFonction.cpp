/*
 * Shows elements of a simulated program as clickable pictures, or its analogue inputs as knobs, in
 * dockable bars of a main window. The two Remplir functions ask DockBarre for the bar, which is
 * found by object name or made, then hand the list to its panel, which deletes its old controls
 * and builds new ones. A click runs through Basculer to the element's pin and leaves the panel as
 * elementBascule. Painting reads the pin again, and a timer repeats it while the panel is visible.
 * LayoutButtons and paintEvent compute the same grid separately, so their constants must change
 * together.
 */
#include "bars/BarreFonction.h"

#include "bars/DialogBar.h"

#include "blocks/FctBase.h"
#include "controls/IhmCtrlRotary.h"
#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "core/BaseObjet.h"
#include "graphics/GfxBitmapFns.h"
#include "platform/Text.h"

#include <QHelpEvent>
#include <QMainWindow>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kFondBarre(0xF4, 0xDA, 0x66);
const QColor kBande(0xD6, 0xD3, 0xCE);
// The picture of an analogue input's knob with room for its caption, and
// the cursor shown while a knob is turned (its hot spot in its middle).
constexpr uint32_t kImageRotatif = 1058;
constexpr uint32_t kCurseurRotatif = 1056;

// One function shared by all the buttons, handed out by reference so that the setter can replace
// it. Being a local static, it is built at first use and depends on no initialisation order
// between source files.
std::function<bool()>& SortiesEteintes()
{
    static std::function<bool()> fn;
    return fn;
}

// An id of 0 or a failed load gives a null QImage, which the callers test to fall back on a drawn
// picture.
QImage Image(uint32_t id)
{
    const GfxImage image = id ? LoadBitmapResource(id) : GfxImage();
    return image ? *image : QImage();
}

// A face drawn when the program has no picture for the element.
QImage FaceDessinee(bool allume)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QColor(0x31, 0x65, 0x9C));
    peintre.setBrush(allume ? QColor(0xE0, 0x30, 0x30) : QColor(0xCE, 0xD3, 0xD6));
    peintre.drawEllipse(QRect(6, 6, 20, 20));
    return image;
}

// The knob drawn when the program has no picture for it: a dark dial on
// the left, where the needle turns, and on the right the dark windows of
// its caption and, under it, of the value; blue is left out for the bar to
// show through. Drawn without smoothing: the knob takes out the exact blue
// only, and a smoothed edge would leave a ring of blended blue around the
// dial.
QImage BoutonRotatif()
{
    // The dial's centre falls at (23, 25) with a radius of 22, so it covers about x 1 to 45 and
    // stays clear of the windows, which start at x 51.
    QImage image(96, 50, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing, false);
    const QPoint centre((96 - 50) / 2, 25);
    peintre.setPen(QPen(QColor(0x31, 0x65, 0x9C), 2));
    peintre.setBrush(QColor(0x40, 0x40, 0x40));
    peintre.drawEllipse(centre, 22, 22);
    peintre.setPen(QColor(0x31, 0x65, 0x9C));
    peintre.setBrush(QColor(0x20, 0x20, 0x20));
    peintre.drawRect(QRect(51, 19, 42, 16));
    peintre.drawRect(QRect(56, 2, 25, 16));
    return image;
}

QString Texte(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

// ---------------------------------------------------------------------------

CIhmQ2SimuWndBtn::CIhmQ2SimuWndBtn(CFctBase* element, QWidget* parent)
    : QWidget(parent), m_pElement(element), m_nIdElement(element ? element->GetId() : 0)
{
    setObjectName(element ? Texte(element->GetNom(1)) : QString());
    // The element's two pictures: off first, on second.
    m_off = element ? Image(element->GetBitmapSortie(0)) : QImage();
    m_on = element ? Image(element->GetBitmapSortie(1)) : QImage();
    // The two pictures fall back separately: an element with only one picture keeps it and gets a
    // drawn face for the other state.
    if (m_off.isNull())
        m_off = FaceDessinee(false);
    if (m_on.isNull())
        m_on = FaceDessinee(true);
    // The off picture alone sets the size. The on picture is drawn from the same corner, so a
    // larger one is cut at the widget's edge.
    setFixedSize(m_off.size());
    setCursor(Qt::PointingHandCursor);
}

void CIhmQ2SimuWndBtn::SetSortiesEteintes(std::function<bool()> fn)
{
    // An empty function removes the override. Nothing is repainted here: buttons on show follow at
    // their next refresh.
    SortiesEteintes() = std::move(fn);
}

bool CIhmQ2SimuWndBtn::HasSortiesEteintes()
{
    return bool(SortiesEteintes());
}

bool CIhmQ2SimuWndBtn::IsAllume() const
{
    // The element can disappear while its button remains. The id was copied at construction, so
    // nothing is read through the pointer before this check.
    if (!m_pElement || !IsObjetAlive(m_pElement, m_nIdElement))
        return false;
    // The function is tested before it is called, since calling an empty std::function throws. The
    // override changes only the picture: Basculer reads the pin itself, so a click on a coil shown
    // off whose pin is 1 still asks for 0.
    if (m_pElement->GetType() == kTypeSortieTor && SortiesEteintes() && SortiesEteintes()())
        return false;
    // Rank 0 is the first output, and a negative pin means there is none, which shows as off. Only
    // the exact value 1 counts as on.
    const int pin = m_pElement->GetPinType2ParRang(FCT_GROUPE_SORTIE, 0);
    return pin >= 0 && m_pElement->GetPinValeur(pin, FCT_GROUPE_SORTIE) == 1;
}

void CIhmQ2SimuWndBtn::Basculer(int action)
{
    if (!m_pElement || !IsObjetAlive(m_pElement, m_nIdElement))
        return;
    const int pin = m_pElement->GetPinType2ParRang(FCT_GROUPE_SORTIE, 0);
    if (pin < 0)
        return;
    // A value of 1 becomes 0 and anything else becomes 1, the same test as in IsAllume: 0 gives 1,
    // 1 gives 0, 7 gives 1.
    const uint32_t valeur = m_pElement->GetPinValeur(pin, FCT_GROUPE_SORTIE) == 1 ? 0 : 1;
    m_pElement->NotifyGraphiques(2, 0);
    m_pElement->ForcePin(pin, FCT_GROUPE_SORTIE, action, valeur);
    m_pElement->NotifyGraphiques(2, 0);
    update();
    // Emitted after the forcing, so a directly connected slot runs once the pin has been written.
    // The early returns above emit nothing.
    emit bascule(m_pElement, action);
}

void CIhmQ2SimuWndBtn::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // The state is not cached: it is worked out at each paint, so a plain update() is enough to
    // follow the live value.
    peintre.drawImage(0, 0, IsAllume() ? m_on : m_off);
}

void CIhmQ2SimuWndBtn::mousePressEvent(QMouseEvent* event)
{
    // Only the left button on a discrete input contact uses action 5. The right button uses 1
    // there too, and other elements get 1 from either button. The type is read last, once the
    // element is known to exist.
    const bool entree = m_pElement && IsObjetAlive(m_pElement, m_nIdElement)
        && m_pElement->GetType() == kTypeEntreeTor;
    if (event->button() == Qt::LeftButton)
        Basculer(entree ? 5 : 1);
    else if (event->button() == Qt::RightButton)
        Basculer(1);
}

void CIhmQ2SimuWndBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of two quick clicks as a double click. Handling it as a press
    // makes both count, so a pin that follows its forcing goes from 0 to 1 and back to 0.
    mousePressEvent(event);
}

// ---------------------------------------------------------------------------

CIhmBarreFonction::CIhmBarreFonction(QWidget* parent) : QWidget(parent), m_pRafraichir(new QTimer(this))
{
    setObjectName("CIhmBarreFonction");
    // Five repaints a second at most. The timer is only prepared here: showEvent starts it and
    // hideEvent stops it, so a hidden bar costs nothing.
    m_pRafraichir->setInterval(200);
    connect(m_pRafraichir, &QTimer::timeout, this, [this] { RedrawButtons(); });
}

void CIhmBarreFonction::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pRafraichir->start();
}

void CIhmBarreFonction::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pRafraichir->stop();
}

void CIhmBarreFonction::DeleteButtons()
{
    // The deletion is immediate, not deferred, so this must not run from a slot called by one of
    // these controls while its own handler is still active. Clearing the lists afterwards leaves
    // no stale pointer for the layout or the paint.
    for (CIhmQ2SimuWndBtn* bouton : m_boutons)
        delete bouton;
    m_boutons.clear();
    for (CIhmCtrlRotary* rotatif : m_rotatifs)
        delete rotatif;
    m_rotatifs.clear();
}

void CIhmBarreFonction::CreateRotaries(const std::vector<SEntreeAnalogique>& entrees, uint8_t* table)
{
    // Buttons go as well as old knobs, so a bar holds one kind of control at a time.
    DeleteButtons();
    const QImage image = Image(kImageRotatif);
    const QImage curseur = Image(kCurseurRotatif);
    for (const SEntreeAnalogique& entree : entrees) {
        auto* rotatif = new CIhmCtrlRotary(this);
        rotatif->setObjectName(Texte(entree.nom));
        // The knob writes the input's name in its own window.
        QString nom = Texte(entree.nom);
        if (m_bMinuscules && nom.size() > 1)
            nom = nom.left(1) + nom.mid(1).toLower();
        // The name was decoded to a QString first so that lower-casing handles accented letters
        // too. The caption goes back to the code page the name came in.
        rotatif->SetCaption(platform::Utf8ToCp1252(nom.toStdString()));
        rotatif->SetKnobImage(image.isNull() ? BoutonRotatif() : image);
        rotatif->setFixedSize(image.isNull() ? QSize(96, 50) : image.size());
        if (!curseur.isNull())
            rotatif->SetCurseurRotation(QCursor(QPixmap::fromImage(curseur), curseur.width() / 2, curseur.height() / 2));
        rotatif->SetLinkedBlock(entree.place);
        // Turning a knob writes into this table later, so the table has to stay valid until the
        // knobs are deleted.
        rotatif->SetAnalogInputTable(table);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        rotatif->show();
        m_rotatifs.push_back(rotatif);
    }
    LayoutButtons();
}

// A control's index in this list fixes its row and column in both LayoutButtons and paintEvent, so
// the order must be the same for both.
std::vector<std::pair<QWidget*, QString>> CIhmBarreFonction::Controles() const
{
    std::vector<std::pair<QWidget*, QString>> controles;
    for (CIhmQ2SimuWndBtn* bouton : m_boutons)
        controles.emplace_back(bouton, bouton->GetElement() ? NomAffiche(bouton->GetElement()) : QString());
    // A knob bears its name itself.
    for (CIhmCtrlRotary* rotatif : m_rotatifs)
        controles.emplace_back(rotatif, QString());
    return controles;
}

void CIhmBarreFonction::CreateButtons(const std::vector<CFctBase*>& elements)
{
    DeleteButtons();
    for (CFctBase* element : elements) {
        auto* bouton = new CIhmQ2SimuWndBtn(element, this);
        connect(bouton, &CIhmQ2SimuWndBtn::bascule, this, &CIhmBarreFonction::elementBascule);
        bouton->show();
        m_boutons.push_back(bouton);
    }
    LayoutButtons();
}

void CIhmBarreFonction::SetParLigne(int parLigne)
{
    // The layout and the paint divide by this number, so it is kept at 1 or more.
    m_nParLigne = std::max(1, parLigne);
    LayoutButtons();
}

void CIhmBarreFonction::SetLargeurMinimale(int largeur)
{
    m_nLargeurMinimale = largeur;
    LayoutButtons();
}

void CIhmBarreFonction::LayoutButtons()
{
    const auto controles = Controles();
    if (controles.empty()) {
        m_taille = QSize(std::max(60, m_nLargeurMinimale), 60);
        updateGeometry();
        update();
        return;
    }
    // The first control's size serves for the whole grid, which therefore expects controls of one
    // size.
    const QSize b = controles.front().first->size();
    int droite = 0;
    int bas = 0;
    for (size_t k = 0; k < controles.size(); ++k) {
        const int ligne = static_cast<int>(k) / m_nParLigne;
        const int colonne = static_cast<int>(k) % m_nParLigne;
        // With 32 by 32 buttons, six to a row, index 7 is row 1, column 1: x = 27 + 47 = 74 and y
        // = 36 + 77 = 113. The 45 pixels between rows hold the band's edges and the next row's
        // names.
        const QPoint place(27 + colonne * (b.width() + 15), 36 + ligne * (b.height() + 45));
        controles[k].first->move(place);
        droite = std::max(droite, place.x() + b.width());
        bas = std::max(bas, place.y() + b.height());
    }
    // Two 32 by 32 buttons end at x 106 and y 68, which gives a bar of 133 by 89 unless the
    // minimum width is larger.
    m_taille = QSize(std::max(droite + 27, m_nLargeurMinimale), bas + 21);
    setMinimumSize(m_taille);
    updateGeometry();
    update();
}

void CIhmBarreFonction::RedrawButtons(CFctBase* element)
{
    // The pointer is only compared, never followed, and null selects all the buttons. Knobs are
    // not concerned.
    for (CIhmQ2SimuWndBtn* bouton : m_boutons)
        if (!element || bouton->GetElement() == element)
            bouton->update();
}

QString CIhmBarreFonction::NomAffiche(CFctBase* element) const
{
    QString nom = Texte(element->GetNom(1));
    if (m_bMinuscules && nom.size() > 1)
        nom = nom.left(1) + nom.mid(1).toLower();
    return nom;
}

void CIhmBarreFonction::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), kFondBarre);
    const auto controles = Controles();
    if (controles.empty())
        return;
    const QSize b = controles.front().first->size();
    // Rounds up: 8 controls at 6 to a row give (8 + 5) / 6 = 2 rows.
    const int lignes = (static_cast<int>(controles.size()) + m_nParLigne - 1) / m_nParLigne;
    for (int r = 0; r < lignes; ++r) {
        const int n = std::min<int>(m_nParLigne, static_cast<int>(controles.size()) - r * m_nParLigne);
        // The band stops after the row's last control, with 15 pixels to its left and right and 9
        // above and below. For two 32-pixel buttons it starts at 12 and is 109 wide, ending at
        // 121, 15 past the button's edge at 106.
        const QRect bande(12, 27 + r * (b.height() + 45), 27 + n * (b.width() + 15) - 12, b.height() + 18);
        peintre.fillRect(bande, kBande);
        // Light edges at the top and left, dark ones at the bottom and right, make the band look
        // raised.
        peintre.setPen(Qt::white);
        peintre.drawLine(bande.topLeft(), bande.topRight());
        peintre.drawLine(bande.topLeft(), bande.bottomLeft());
        peintre.setPen(Qt::black);
        peintre.drawLine(bande.bottomLeft(), bande.bottomRight());
        peintre.drawLine(bande.topRight(), bande.bottomRight());
    }
    peintre.setPen(Qt::black);
    for (size_t k = 0; k < controles.size(); ++k) {
        if (controles[k].second.isEmpty())
            continue;
        const int ligne = static_cast<int>(k) / m_nParLigne;
        const int colonne = static_cast<int>(k) % m_nParLigne;
        // The name may spread 7 pixels past each side of its button. Columns are 15 pixels apart,
        // so neighbouring zones keep one pixel between them. The zone's 18 pixels end where the
        // band begins, 9 + 18 = 27 in the first row.
        const QRect zone(27 + colonne * (b.width() + 15) - 7, 9 + ligne * (b.height() + 45), b.width() + 14, 18);
        peintre.drawText(zone, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, controles[k].second);
    }
}

bool CIhmBarreFonction::event(QEvent* event)
{
    // The buttons set no tooltip of their own, so Qt passes the request up to the bar with the
    // position mapped to it, which is why it can be compared with the buttons' geometry.
    if (event->type() == QEvent::ToolTip) {
        auto* aide = static_cast<QHelpEvent*>(event);
        for (CIhmQ2SimuWndBtn* bouton : m_boutons)
            if (bouton->geometry().contains(aide->pos()) && bouton->GetElement()) {
                const std::string& commentaire = bouton->GetElement()->GetCommentaire();
                if (!commentaire.empty())
                    QToolTip::showText(aide->globalPos(), Texte(commentaire), this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------

namespace {

// This name is the key for finding a bar again and for its place in a saved layout, so changing
// its form would lose both.
QString NomBarre(uint32_t id)
{
    return QStringLiteral("Boutons%1").arg(id);
}

} // namespace

namespace {

// The dock of a bar of buttons, made the first time it has something to
// hold (null until then), on the side given unless the frame's saved layout
// (restored before the bar existed) puts it elsewhere.
CIhmDialogBar* DockBarre(QMainWindow& cadre, const SBarreBoutons& b, bool creer,
    Qt::DockWidgetArea cote = Qt::RightDockWidgetArea)
{
    // A floating bar is still a child of the frame, so it is found here as well and not made
    // twice.
    auto* dock = cadre.findChild<CIhmDialogBar*>(NomBarre(b.id), Qt::FindDirectChildrenOnly);
    if (!dock && creer) {
        auto* panneau = new CIhmBarreFonction;
        panneau->SetMinuscules(b.minuscules);
        panneau->SetParLigne(b.parLigne);
        dock = new CIhmDialogBar(QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(b.titre))), panneau,
            b.id, &cadre);
        // Replaces the bare number set by the bar's constructor. It has to come before
        // restoreDockWidget, which looks up the saved place by object name and answers false when
        // there is none.
        dock->setObjectName(NomBarre(b.id));
        // A single knob or a column of buttons is narrower than the bar's
        // title: the bar is as wide as its title with the title's buttons,
        // docked or floating.
        const QStyle* style = dock->style();
        const int bouton = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, dock)
            + 2 * style->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, dock);
        // Text, both margins, both frame edges, the close and float buttons, and 8 spare pixels.
        // With a text of 100, margins of 2, a frame of 1 and buttons of 20, that is 100 + 4 + 2 +
        // 40 + 8 = 154.
        const int titre = dock->fontMetrics().horizontalAdvance(dock->windowTitle())
            + 2 * style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock)
            + 2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, dock) + 2 * bouton + 8;
        panneau->SetLargeurMinimale(titre);
        if (!cadre.restoreDockWidget(dock))
            cadre.addDockWidget(cote, dock);
    }
    return dock;
}

} // namespace

CIhmBarreFonction* GetBarreBoutons(QMainWindow& cadre, uint32_t id)
{
    auto* barre = cadre.findChild<CIhmDialogBar*>(NomBarre(id), Qt::FindDirectChildrenOnly);
    // Null both when the bar was not made yet and when its panel is of another class.
    return barre ? qobject_cast<CIhmBarreFonction*>(barre->GetPanneau()) : nullptr;
}

CIhmDialogBar* RemplirBarreBoutons(QMainWindow& cadre, const SBarreBoutons& barre, const std::vector<CFctBase*>& elements,
    Qt::DockWidgetArea cote)
{
    // An empty list never makes a bar, but one already made is still found and emptied below. The
    // side given counts only when the bar is made.
    CIhmDialogBar* dock = DockBarre(cadre, barre, !elements.empty(), cote);
    if (auto* panneau = dock ? qobject_cast<CIhmBarreFonction*>(dock->GetPanneau()) : nullptr)
        panneau->CreateButtons(elements);
    return dock;
}

CIhmDialogBar* RemplirBarreAnalogique(QMainWindow& cadre, const SBarreBoutons& barre,
    const std::vector<CIhmBarreFonction::SEntreeAnalogique>& entrees, uint8_t* table)
{
    // Without a table the knobs would have nowhere to write, so this is treated as an empty list:
    // no bar is made, and an existing one loses its knobs.
    const bool boutons = !entrees.empty() && table;
    // Beside the rungs on the left: the front panel of the simulation stands
    // over the frame's top right corner and the recorder over its bottom.
    CIhmDialogBar* dock = DockBarre(cadre, barre, boutons, Qt::LeftDockWidgetArea);
    if (auto* panneau = dock ? qobject_cast<CIhmBarreFonction*>(dock->GetPanneau()) : nullptr)
        // Each simulation starts its inputs at 0 V: new knobs at 0.
        panneau->CreateRotaries(boutons ? entrees : std::vector<CIhmBarreFonction::SEntreeAnalogique>(), table);
    return dock;
}
