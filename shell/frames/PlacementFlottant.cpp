#include "frames/PlacementFlottant.h"

#include "bars/BarreFonction.h"
#include "docs/ProjetDocApp.h"
#include "views/VueInterface.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVariant>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <utility>
#include <cstdint>

namespace {

// The places tried are this many pixels apart, the zone's edges included.
constexpr int kPas = 8;
// The recorder's corner: this far from the main window's right and bottom.
constexpr QSize kMargeCoin(24, 48);
// The property of a panel still to be placed (the place it was given
// then), and that of a window whose geometry changes bring a pass.
constexpr const char* kAPlacer = "PlacementAFaire";
constexpr const char* kSuivi = "PlacementSuivi";
// The place this code last gave a panel: one found elsewhere was put there by
// the user (or where the user left it in the last run).
constexpr const char* kPlaceDonnee = "PlacementDonne";
// The place a panel was centred at on its window: while it stays there, the
// first front panel placed beside it may still have it reduced.
constexpr const char* kCentre = "PlacementCentre";
constexpr const char* kNomSuivi = "SuiviFlottants";

int64_t Cout(const QRect& panneau, const std::vector<SZoneProtegee>& proteges)
{
    int64_t cout = 0;
    for (const SZoneProtegee& zone : proteges) {
        const QRect commun = panneau.intersected(zone.rect);
        if (!commun.isEmpty())
            cout += int64_t(commun.width()) * commun.height() * zone.poids;
    }
    return cout;
}

std::vector<int> Positions(int debut, int fin)
{
    std::vector<int> positions;
    for (int p = debut; p < fin; p += kPas)
        positions.push_back(p);
    positions.push_back(std::max(debut, fin));
    return positions;
}

// A widget's rectangle in the coordinates of `repere` (the screen's when
// null); a window's takes in its frame.
QRect RectDans(const QWidget& widget, const QWidget* repere)
{
    const auto* barre = qobject_cast<const QDockWidget*>(&widget);
    const bool fenetre = barre ? barre->isFloating() : widget.isWindow();
    QRect r = fenetre ? widget.frameGeometry() : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    if (repere)
        r.translate(-repere->mapToGlobal(QPoint(0, 0)));
    return r;
}

QMdiArea* ZoneMdi(QMainWindow& cadre)
{
    return cadre.findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly);
}

bool APlacer(const QWidget& panneau)
{
    return panneau.property(kAPlacer).isValid();
}

// The panel stands where this code last placed it: not moved by the user.
bool PlaceParLeCode(const QWidget& panneau)
{
    return panneau.property(kPlaceDonnee).toPoint() == panneau.pos();
}

// The front panels of the open documents, among the area's windows.
std::vector<QMdiSubWindow*> FacesAvant()
{
    std::vector<QMdiSubWindow*> faces;
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        if (CDocTemplate* modele = ModeleDe(*doc))
            for (const auto& [kind, fenetre] : modele->GetCadres(*doc))
                if (kind == ECadre::kFaceAvant && fenetre)
                    faces.push_back(fenetre);
    return faces;
}

// The main window's floating windows (the recorder's bar).
std::vector<QDockWidget*> BarresFlottantes(QMainWindow& cadre)
{
    std::vector<QDockWidget*> barres;
    for (QDockWidget* barre : cadre.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (barre->isFloating())
            barres.push_back(barre);
    return barres;
}

// The main window and the document windows of its area, which dock bars.
std::vector<QMainWindow*> FenetresABarres(QMainWindow& cadre)
{
    std::vector<QMainWindow*> fenetres = {&cadre};
    for (QMainWindow* fenetre : cadre.findChildren<QMainWindow*>())
        fenetres.push_back(fenetre);
    return fenetres;
}

// Where a floating window of the main window may stand: the screen, and
// the main window wherever it reaches past the screen's edge.
QRect Ecran(const QWidget& fenetre)
{
    const QScreen* ecran = fenetre.screen() ? fenetre.screen() : QGuiApplication::primaryScreen();
    return (ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768)).united(fenetre.frameGeometry());
}

// A panel's frame is known once it is shown: until then its size stands
// for it.
QSize TailleCadre(const QWidget& fenetre)
{
    return fenetre.isVisible() ? fenetre.frameGeometry().size() : fenetre.size();
}

QRect ZoneSousFenetre(const QMdiSubWindow& fenetre)
{
    const QMdiArea* zone = fenetre.mdiArea();
    return zone ? QRect(QPoint(0, 0), zone->viewport()->size()) : QRect();
}

// A panel whose place (frame included) lies partly outside its zone moved
// back inside it, as little as that takes.
void RamenerDans(QWidget& panneau, const QRect& place, const QRect& zone)
{
    const QPoint dedans(std::clamp(place.left(), zone.left(), std::max(zone.left(), zone.right() + 1 - place.width())),
        std::clamp(place.top(), zone.top(), std::max(zone.top(), zone.bottom() + 1 - place.height())));
    if (dedans != place.topLeft())
        panneau.move(dedans);
}

// The bars' layouts that wait run now, so that the bars stand where the
// user will see them.
void FinirMisesEnPage(QMainWindow& cadre)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QMainWindow* fenetre : FenetresABarres(cadre))
        if (fenetre->isVisible() && fenetre->layout())
            fenetre->layout()->activate();
}

// Where a panel may stand (on the screen), its size and the corner it is
// wanted in: a document window of the area (the front panel) inside the
// area, in its top right corner; a floating window of the main window (the
// recorder) on the screen, near the main window's bottom right corner,
// above the bars along its bottom.
struct SDemande {
    QRect zone;
    QSize taille;
    QPoint coin;
};

SDemande Demande(QMainWindow& cadre, QWidget& panneau)
{
    const QSize taille = TailleCadre(panneau);
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(&panneau)) {
        const QWidget* zone = fenetre->mdiArea() ? fenetre->mdiArea()->viewport() : nullptr;
        if (!zone)
            return {};
        const QRect ecran(zone->mapToGlobal(QPoint(0, 0)), zone->size());
        return {ecran, taille, QPoint(ecran.right() + 1 - taille.width(), ecran.top())};
    }
    const QRect principal = cadre.frameGeometry();
    return {Ecran(cadre), taille,
        QPoint(principal.right() - taille.width() - kMargeCoin.width(),
            principal.bottom() - taille.height() - kMargeCoin.height())};
}

// A panel's frame moved to that point of the screen.
void Deplacer(QWidget& panneau, const QPoint& ecran)
{
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(&panneau); fenetre && fenetre->parentWidget())
        fenetre->move(fenetre->parentWidget()->mapFromGlobal(ecran));
    else
        panneau.move(ecran);
    panneau.setProperty(kPlaceDonnee, panneau.pos());
}

// The panel placed where it covers the least, the places in `aussi` (other
// panels being placed) counted as panels.
QPoint MeilleurePlace(QMainWindow& cadre, QWidget& panneau, const std::vector<SZoneProtegee>& aussi,
    int64_t* cout = nullptr)
{
    const SDemande demande = Demande(cadre, panneau);
    std::vector<SZoneProtegee> zones = ZonesAProteger(cadre, nullptr, &panneau);
    zones.insert(zones.end(), aussi.begin(), aussi.end());
    const QPoint place = PlaceFlottante(demande.taille, demande.zone, zones, demande.coin);
    if (cout)
        *cout = Cout(QRect(place, demande.taille), zones);
    return place;
}

void Placer(QMainWindow& cadre, QWidget& panneau)
{
    if (!Demande(cadre, panneau).zone.isEmpty())
        Deplacer(panneau, MeilleurePlace(cadre, panneau, {}));
}

// The best places of a panel in each part of its zone (a grid of
// kParts x kParts), the best of all first: where a panel placed with others
// may stand so as to leave them room.
constexpr int kParts = 4;

std::vector<QPoint> PlacesReparties(const QSize& taille, const QRect& zone, const std::vector<SZoneProtegee>& proteges,
    const QPoint& prefere)
{
    struct SPlace {
        int64_t cout = INT64_MAX;
        int64_t distance = INT64_MAX;
        QPoint place;
    };
    std::vector<SPlace> parts(kParts * kParts);
    if (taille.width() >= zone.width() && taille.height() >= zone.height())
        return {zone.topLeft()};
    for (int y : Positions(zone.top(), zone.bottom() + 1 - taille.height()))
        for (int x : Positions(zone.left(), zone.right() + 1 - taille.width())) {
            const int64_t cout = Cout(QRect(QPoint(x, y), taille), proteges);
            const int64_t dx = x - prefere.x();
            const int64_t dy = y - prefere.y();
            const int64_t distance = dx * dx + dy * dy;
            const int i = std::min(kParts - 1, int(int64_t(x - zone.left()) * kParts / std::max(1, zone.width())));
            const int j = std::min(kParts - 1, int(int64_t(y - zone.top()) * kParts / std::max(1, zone.height())));
            SPlace& part = parts[size_t(j * kParts + i)];
            if (cout < part.cout || (cout == part.cout && distance < part.distance))
                part = {cout, distance, QPoint(x, y)};
        }
    std::sort(parts.begin(), parts.end(), [](const SPlace& a, const SPlace& b) {
        return a.cout != b.cout ? a.cout < b.cout : a.distance < b.distance;
    });
    std::vector<QPoint> places;
    for (const SPlace& part : parts)
        if (part.cout != INT64_MAX)
            places.push_back(part.place);
    return places;
}

// Panels placed together (the first run's front panel and recorder, or
// those that hide a bar after the window changed): the first of them tried
// in the best place of each part of its zone, the others then each in its
// best place off those before it; of the two orders, given and reversed,
// and of those tries, the one that covers the least in all. On a small
// window the large recorder may only find room when the front panel leaves
// it, and the other way round.
void PlacerEnsemble(QMainWindow& cadre, std::vector<QWidget*> ordre)
{
    std::vector<QWidget*> meilleurOrdre;
    std::vector<QPoint> meilleures;
    int64_t meilleurCout = INT64_MAX;
    for (int essai = 0; essai < (ordre.size() > 1 ? 2 : 1); ++essai) {
        if (essai == 1)
            std::reverse(ordre.begin(), ordre.end());
        const SDemande premiere = Demande(cadre, *ordre.front());
        if (premiere.zone.isEmpty())
            continue;
        const std::vector<SZoneProtegee> zones = ZonesAProteger(cadre, nullptr, ordre.front());
        const std::vector<QPoint> debuts = ordre.size() > 1
            ? PlacesReparties(premiere.taille, premiere.zone, zones, premiere.coin)
            : std::vector<QPoint>{PlaceFlottante(premiere.taille, premiere.zone, zones, premiere.coin)};
        for (const QPoint& debut : debuts) {
            std::vector<SZoneProtegee> places = {{QRect(debut, premiere.taille), kPoidsPanneau}};
            std::vector<QPoint> resultat = {debut};
            int64_t total = Cout(QRect(debut, premiere.taille), zones);
            for (size_t i = 1; i < ordre.size() && total < meilleurCout; ++i) {
                int64_t cout = 0;
                const QPoint place = MeilleurePlace(cadre, *ordre[i], places, &cout);
                total += cout;
                resultat.push_back(place);
                places.push_back({QRect(place, TailleCadre(*ordre[i])), kPoidsPanneau});
            }
            if (total < meilleurCout && resultat.size() == ordre.size()) {
                meilleurCout = total;
                meilleurOrdre = ordre;
                meilleures = resultat;
            }
        }
    }
    for (size_t i = 0; i < meilleurOrdre.size(); ++i)
        Deplacer(*meilleurOrdre[i], meilleures[i]);
}

// What the panels, where they stand, cover of the bars, the other panels
// and the first rungs in use; with `seul`, what that one of them covers.
int64_t CoutCouvert(QMainWindow& cadre, const std::vector<QWidget*>& panneaux, const QWidget* seul = nullptr)
{
    int64_t total = 0;
    for (QWidget* panneau : panneaux) {
        if (seul && panneau != seul)
            continue;
        std::vector<SZoneProtegee> zones = ZonesAProteger(cadre, nullptr, panneau);
        std::erase_if(zones, [](const SZoneProtegee& zone) { return zone.poids < kPoidsSurveille; });
        total += Cout(RectDans(*panneau, nullptr), zones);
    }
    // Those being placed are no zone of one another.
    for (size_t i = 0; i < panneaux.size(); ++i)
        for (size_t j = i + 1; j < panneaux.size(); ++j)
            if (!seul || panneaux[i] == seul || panneaux[j] == seul)
                total += Cout(RectDans(*panneaux[i], nullptr), {{RectDans(*panneaux[j], nullptr), kPoidsPanneau}});
    return total;
}

// The reduced form a panel may still take: the recorder's, unless it has it
// or the user chose its form (the front panel keeps its picture's size).
IPanneauReductible* Reductible(QWidget& panneau)
{
    QWidget* contenu = nullptr;
    if (auto* barre = qobject_cast<QDockWidget*>(&panneau))
        contenu = barre->widget();
    else if (auto* fenetre = qobject_cast<QMdiSubWindow*>(&panneau))
        contenu = fenetre->widget();
    auto* reductible = dynamic_cast<IPanneauReductible*>(contenu);
    return reductible && !reductible->IsReduit() && !reductible->IsFormeChoisie() ? reductible : nullptr;
}

// The panels placed together; while they cover a bar, each other or the
// first rungs in use, each panel that covers some of them and has a reduced
// form (the recorder, set now and then) takes it and all are placed again; a
// reduced form is kept unless the panels then cover more.
void PlacerOuReduire(QMainWindow& cadre, const std::vector<QWidget*>& panneaux)
{
    PlacerEnsemble(cadre, panneaux);
    int64_t cout = CoutCouvert(cadre, panneaux);
    std::vector<QWidget*> ordre;
    for (QWidget* panneau : panneaux)
        if (qobject_cast<QDockWidget*>(panneau))
            ordre.push_back(panneau);
    for (QWidget* panneau : panneaux)
        if (!qobject_cast<QDockWidget*>(panneau))
            ordre.push_back(panneau);
    for (QWidget* panneau : ordre) {
        if (cout == 0)
            return;
        IPanneauReductible* reductible = Reductible(*panneau);
        if (!reductible || CoutCouvert(cadre, panneaux, panneau) == 0)
            continue;
        reductible->Reduire(true);
        PlacerEnsemble(cadre, panneaux);
        const int64_t reduit = CoutCouvert(cadre, panneaux);
        if (reduit <= cout) {
            cout = reduit;
            continue;
        }
        reductible->Reduire(false);
        PlacerEnsemble(cadre, panneaux);
    }
}

// The frame of a front panel's picture, which shows no key and no part of
// its screen: a panel over that much of it hides nothing the run uses.
constexpr int kBordFace = 8;

// A panel centred on its window (the recorder a run opens there) that hides
// the keys or the screen of a front panel takes its reduced form, centred
// still, and the front panels this code placed are placed again (those the
// user placed stay): their keys are pressed during the run. Its full form
// comes back when the front panels would cover more with it.
void LaisserPlaceAuxFaces(QMainWindow& cadre, const std::vector<QMdiSubWindow*>& visibles,
    const std::vector<QWidget*>& placees, const std::vector<QDockWidget*>& flottantes)
{
    if (visibles.empty())
        return;
    const std::vector<QWidget*> faces(visibles.begin(), visibles.end());
    const auto replacer = [&] {
        if (!placees.empty())
            PlacerOuReduire(cadre, placees);
    };
    for (QDockWidget* barre : flottantes) {
        const QVariant centre = barre->property(kCentre);
        barre->setProperty(kCentre, QVariant());
        IPanneauReductible* reductible = Reductible(*barre);
        if (!centre.isValid() || centre.toPoint() != barre->pos() || !reductible)
            continue;
        const QWidget* fenetre = barre->parentWidget() ? barre->parentWidget()->window() : nullptr;
        const QRect recouvre = RectDans(*barre, nullptr);
        const auto cache = [&](QMdiSubWindow* face) {
            const QWidget* contenu = face->widget() ? face->widget() : face;
            return RectDans(*contenu, nullptr)
                .adjusted(kBordFace, kBordFace, -kBordFace, -kBordFace)
                .intersects(recouvre);
        };
        if (!fenetre || std::none_of(visibles.begin(), visibles.end(), cache))
            continue;
        // What the front panels cover counts the recorder as another panel.
        const int64_t avant = CoutCouvert(cadre, faces);
        const QPoint place = barre->pos();
        reductible->Reduire(true);
        Centrer(*barre, *fenetre);
        replacer();
        if (CoutCouvert(cadre, faces) <= avant)
            continue;
        reductible->Reduire(false);
        barre->move(place);
        GarderPlace(*barre);
        replacer();
    }
}

// The panels still to be placed are placed (the front panels first: their
// keys are pressed during the run, the recorder is set now and then); the
// others are brought back inside their zones, and one that hides a bar or
// the other panel there is placed again (one the user put there only after
// the main window changed size).
void Passe(QMainWindow& cadre, bool tailleChangee)
{
    std::vector<QMdiSubWindow*> faces;
    for (QMdiSubWindow* face : FacesAvant())
        if (face->isVisible() && !face->isMinimized() && !face->isMaximized() && !ZoneSousFenetre(*face).isEmpty())
            faces.push_back(face);
    std::vector<QDockWidget*> flottantes;
    for (QDockWidget* barre : BarresFlottantes(cadre))
        if (barre->isVisible())
            flottantes.push_back(barre);
    if (faces.empty() && flottantes.empty())
        return;
    FinirMisesEnPage(cadre);
    // Those still to be placed, each set apart from the others (a place
    // taken before the bars were laid out means nothing).
    std::vector<QWidget*> aPlacer;
    // A panel moved since it was shown (by the user) stays where it was put.
    const auto attend = [](QWidget& panneau) {
        if (!APlacer(panneau))
            return false;
        if (panneau.property(kAPlacer).toPoint() == panneau.pos())
            return true;
        panneau.setProperty(kAPlacer, QVariant());
        return false;
    };
    for (QMdiSubWindow* face : faces)
        if (attend(*face))
            aPlacer.push_back(face);
    for (QDockWidget* barre : flottantes)
        if (attend(*barre))
            aPlacer.push_back(barre);
    if (!aPlacer.empty()) {
        PlacerOuReduire(cadre, aPlacer);
        for (QWidget* panneau : aPlacer)
            panneau->setProperty(kAPlacer, QVariant());
    }
    // The front panels beside a recorder centred at the run's start, those
    // this code placed, now or in an earlier mode (one shown first in
    // monitoring), to be placed again.
    std::vector<QWidget*> placees;
    for (QMdiSubWindow* face : faces)
        if (PlaceParLeCode(*face))
            placees.push_back(face);
    LaisserPlaceAuxFaces(cadre, faces, placees, flottantes);
    // A panel the user put over a bar stays there, until the main window
    // changes size.
    // Those that hide a bar or each other are placed again together.
    std::vector<QWidget*> aReplacer;
    // The others this code placed: placed again with them, so that one
    // placed first (before the rungs took the widths of the run) leaves
    // room for the other.
    std::vector<QWidget*> donnees;
    const auto ramener = [&](QWidget& panneau, const QRect& place, const QRect& zone) {
        const bool choisie = !PlaceParLeCode(panneau);
        RamenerDans(panneau, place, zone);
        if ((!choisie || tailleChangee) && CouvreUneBarre(cadre, panneau))
            aReplacer.push_back(&panneau);
        else if (!choisie) {
            panneau.setProperty(kPlaceDonnee, panneau.pos());
            donnees.push_back(&panneau);
        }
    };
    for (QMdiSubWindow* face : faces)
        ramener(*face, face->geometry(), ZoneSousFenetre(*face));
    for (QDockWidget* barre : flottantes)
        ramener(*barre, barre->frameGeometry(), Ecran(cadre));
    if (aReplacer.empty())
        return;
    aReplacer.insert(aReplacer.end(), donnees.begin(), donnees.end());
    // Set apart while they are placed, as panels still to be placed are.
    for (QWidget* panneau : aReplacer)
        panneau->setProperty(kAPlacer, panneau->pos());
    PlacerOuReduire(cadre, aReplacer);
    for (QWidget* panneau : aReplacer)
        panneau->setProperty(kAPlacer, QVariant());
}

// Watches the main window, its area, the document windows and their docked
// bars, and makes a placement pass after they changed: once per turn of
// the event loop, after the events that changed them.
class CSuiviFlottants final : public QObject {
public:
    explicit CSuiviFlottants(QMainWindow& cadre) : QObject(&cadre), m_pCadre(&cadre)
    {
        setObjectName(kNomSuivi);
        Suivre(cadre);
        if (QMdiArea* zone = ZoneMdi(cadre))
            Suivre(*zone->viewport());
    }

    void Prevoir()
    {
        if (m_bPrevu)
            return;
        m_bPrevu = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bPrevu = false;
                const bool tailleChangee = std::exchange(m_bTailleChangee, false);
                if (!m_pCadre)
                    return;
                SuivreBarres();
                Passe(*m_pCadre, tailleChangee);
            },
            Qt::QueuedConnection);
    }

    // The document windows and their bars, as they come, and the front
    // panels, whose size follows their zoom.
    void SuivreBarres()
    {
        for (QMainWindow* fenetre : FenetresABarres(*m_pCadre)) {
            Suivre(*fenetre);
            for (QWidget* barre : fenetre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (qobject_cast<QDockWidget*>(barre) || qobject_cast<QToolBar*>(barre))
                    Suivre(*barre);
        }
        for (QMdiSubWindow* face : FacesAvant())
            Suivre(*face);
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Resize && objet == m_pCadre)
            m_bTailleChangee = true;
        // A front panel zoomed larger may pass its area's edge or hide a bar;
        // one moved by the user stays where it was put.
        if (qobject_cast<QMdiSubWindow*>(objet)) {
            if (evenement->type() == QEvent::Resize)
                Prevoir();
            return QObject::eventFilter(objet, evenement);
        }
        switch (evenement->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::ChildAdded:
            // A floating window moved by the user stays where it was put.
            if (const auto* barre = qobject_cast<QDockWidget*>(objet); !barre || !barre->isFloating())
                Prevoir();
            break;
        default:
            break;
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    void Suivre(QWidget& widget)
    {
        if (widget.property(kSuivi).toBool())
            return;
        widget.setProperty(kSuivi, true);
        widget.installEventFilter(this);
    }

    QPointer<QMainWindow> m_pCadre;
    bool m_bPrevu = false;
    bool m_bTailleChangee = false;
};

CSuiviFlottants* Suivi(QMainWindow& cadre)
{
    auto* suivi = cadre.findChild<CSuiviFlottants*>(kNomSuivi, Qt::FindDirectChildrenOnly);
    if (!suivi)
        qCritical("Floating panels: the main window's placement watcher is not installed");
    return suivi;
}

} // namespace

QPoint PlaceFlottante(const QSize& taille, const QRect& zone, const std::vector<SZoneProtegee>& proteges,
    const QPoint& prefere)
{
    if (taille.width() >= zone.width() && taille.height() >= zone.height())
        return zone.topLeft();
    const std::vector<int> xs = Positions(zone.left(), zone.right() + 1 - taille.width());
    const std::vector<int> ys = Positions(zone.top(), zone.bottom() + 1 - taille.height());
    QPoint meilleure = zone.topLeft();
    int64_t meilleurCout = INT64_MAX;
    int64_t meilleureDistance = INT64_MAX;
    for (int y : ys)
        for (int x : xs) {
            const int64_t cout = Cout(QRect(QPoint(x, y), taille), proteges);
            const int64_t dx = x - prefere.x();
            const int64_t dy = y - prefere.y();
            const int64_t distance = dx * dx + dy * dy;
            if (cout < meilleurCout || (cout == meilleurCout && distance < meilleureDistance)) {
                meilleure = QPoint(x, y);
                meilleurCout = cout;
                meilleureDistance = distance;
            }
        }
    return meilleure;
}

std::vector<SZoneProtegee> ZonesAProteger(QMainWindow& cadre, const QWidget* repere, const QWidget* panneau)
{
    std::vector<SZoneProtegee> zones;
    const auto visible = [&](const QWidget* widget) {
        return widget && widget->isVisible() && widget != panneau && !(panneau && panneau->isAncestorOf(widget));
    };
    const auto ajouter = [&](QWidget* widget, int poids) {
        if (visible(widget))
            zones.push_back({RectDans(*widget, repere), poids});
    };
    // The docked bars of the main window and of the document windows.
    for (QMainWindow* fenetre : FenetresABarres(cadre)) {
        if (!fenetre->isVisible())
            continue;
        for (QToolBar* barre : fenetre->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (!barre->isFloating())
                ajouter(barre, kPoidsBarre);
        // The status bar: the prompt line and the link's port.
        ajouter(fenetre->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly), kPoidsBarre);
        for (QDockWidget* barre : fenetre->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!visible(barre))
                continue;
            // A floating bar is another panel (but one still to be placed,
            // whose place means nothing yet); a docked list is read now and
            // then.
            auto* boutons = qobject_cast<CIhmBarreFonction*>(barre->widget());
            if (barre->isFloating()) {
                if (!APlacer(*barre))
                    ajouter(barre, kPoidsPanneau);
                continue;
            }
            if (!boutons || !boutons->isVisible()) {
                ajouter(barre, kPoidsBarre);
                continue;
            }
            // A bar of buttons: its title (with its buttons), and its
            // buttons or knobs with their names, are pressed and read during
            // the run; the rest of it is empty.
            const QRect tout = RectDans(*barre, repere);
            const QRect contenu = RectDans(*boutons, repere);
            zones.push_back({QRect(tout.topLeft(), QPoint(tout.right(), contenu.top() - 1)), kPoidsBarre});
            zones.push_back({QRect(contenu.topLeft(), boutons->sizeHint()).intersected(contenu), kPoidsBarre});
            for (QWidget* bouton : boutons->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                ajouter(bouton, kPoidsBarre);
        }
        // The tabs of docked bars stacked in one place: the user switches
        // bars with them.
        for (QTabBar* onglets : fenetre->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            ajouter(onglets, kPoidsBarre);
    }
    // The part in use of each sheet of the document windows.
    for (QAbstractScrollArea* zone : cadre.findChildren<QAbstractScrollArea*>()) {
        auto* vue = dynamic_cast<IIhmVue*>(zone);
        if (!vue || !zone->isVisible() || zone->window() != &cadre || (panneau && panneau->isAncestorOf(zone)))
            continue;
        const QPoint origine = RectDans(*zone->viewport(), repere).topLeft();
        const QRect partie = vue->PartieUtilisee();
        if (!partie.isEmpty())
            zones.push_back({partie.translated(origine), kPoidsUtilise});
        for (const QRect& surveillee : vue->PartieSurveillee())
            zones.push_back({surveillee.translated(origine), kPoidsSurveille});
    }
    // The other front panels.
    for (QMdiSubWindow* face : FacesAvant())
        if (!face->isMinimized() && !APlacer(*face))
            ajouter(face, kPoidsPanneau);
    return zones;
}

bool CouvreUneBarre(QMainWindow& cadre, QWidget& panneau)
{
    const QRect place = RectDans(panneau, nullptr);
    for (const SZoneProtegee& zone : ZonesAProteger(cadre, nullptr, &panneau))
        if (zone.poids >= kPoidsSurveille && zone.rect.intersects(place))
            return true;
    return false;
}

void PlacerQuandPret(QMainWindow& cadre, QWidget& panneau)
{
    Placer(cadre, panneau);
    panneau.setProperty(kAPlacer, panneau.pos());
    if (CSuiviFlottants* suivi = Suivi(cadre))
        suivi->Prevoir();
}

void GarderPlace(QWidget& panneau)
{
    panneau.setProperty(kAPlacer, QVariant());
    panneau.setProperty(kPlaceDonnee, QVariant());
    panneau.setProperty(kCentre, QVariant());
}

void Centrer(QWidget& panneau, const QWidget& fenetre)
{
    const QRect sur = fenetre.frameGeometry();
    const QSize taille = TailleCadre(panneau);
    panneau.move(sur.center() - QPoint(taille.width() / 2, taille.height() / 2));
    RamenerDans(panneau, QRect(panneau.pos(), taille), Ecran(fenetre));
    GarderPlace(panneau);
    panneau.setProperty(kCentre, panneau.pos());
}

void SuivreFlottants(QMainWindow& cadre)
{
    if (!cadre.findChild<CSuiviFlottants*>(kNomSuivi, Qt::FindDirectChildrenOnly))
        new CSuiviFlottants(cadre);
}

void ReplacerFlottants(QMainWindow& cadre)
{
    if (CSuiviFlottants* suivi = Suivi(cadre)) {
        suivi->SuivreBarres();
        suivi->Prevoir();
    }
}
