#pragma once
// Where a floating panel opens (the front panel among the document windows;
// the recorder, which a run opens centred on the main window or where the
// last run left it, once the main window changed size): inside its zone,
// over as little as possible of what the user must reach there (the tool
// bars, the docked bars and their tabs first, then the other panel, the
// cells of the first rungs of a ladder program, and the rest of a sheet in
// use); and where it stays when the main window shrinks (brought back inside
// its zone, and placed again when it then hides a bar). A panel with a
// reduced form (the recorder, the front panel at half size) takes it when no
// place of the full one leaves the bars, the other panel and the first rungs
// alone: a free place of the reduced form if there is one, else the one
// where it covers the least (the recorder first, then the front panel).
//
// A panel shown before the bars of a mode are in place is placed once they
// are: the bars' own geometry changes, the main window's and its area's,
// bring a placement pass (a queued call, after the pending layouts ran).
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QMainWindow;
class QWidget;

// A part of the window the user must reach, and how much covering it costs
// for each pixel covered.
struct SZoneProtegee {
    QRect rect;
    int poids = 1;
};
// The rest of a sheet, the empty part of a docked bar under its buttons and
// the screen around the main window cost nothing: among those places the
// one nearest to the panel's corner is taken.
enum : int {
    // The rungs or blocks in use, whose live states the run shows.
    kPoidsUtilise = 40,
    // The cells in use of the first rungs in use, which a new program's run
    // shows first: a panel that finds no place off them covers as few of
    // them as it can, rather than a bar or another panel.
    kPoidsSurveille = 2000,
    // Another floating panel.
    kPoidsPanneau = 20000,
    // A tool bar, a docked list (the used blocks' live values, coherence,
    // search) and the tabs that stack docked bars, the buttons, knobs and
    // title of a docked bar of buttons.
    kPoidsBarre = 1000000
};

// A panel that has a reduced form, smaller, that keeps what a run uses most.
class IPanneauReductible {
public:
    virtual ~IPanneauReductible() = default;
    virtual bool IsReduit() const = 0;
    // Takes the reduced form or the full one; the panel's window takes the
    // new size.
    virtual void Reduire(bool reduit) = 0;
    // The user chose the panel's form (its size): placement keeps it.
    virtual bool IsFormeChoisie() const { return false; }
};

// The top-left corner, in the zone's coordinates, of a panel of that size
// inside the zone that covers the least weight; among equal places the one
// nearest to `prefere` (the corner the panel is wanted in). A panel larger
// than the zone keeps to its top left.
QPoint PlaceFlottante(const QSize& taille, const QRect& zone, const std::vector<SZoneProtegee>& proteges,
    const QPoint& prefere);

// What the user must reach in the main window, in the coordinates of
// `repere` (the screen's when null): the docked bars and their tabs, the
// parts of the sheets in use, the other floating panels (but those still to
// be placed); `panneau` and what it holds are left out.
std::vector<SZoneProtegee> ZonesAProteger(QMainWindow& cadre, const QWidget* repere, const QWidget* panneau);

// Whether a panel placed there covers a tool bar, a docked bar, its tabs,
// the first rungs in use, or another panel.
bool CouvreUneBarre(QMainWindow& cadre, QWidget& panneau);

// A panel that shows now (the front panel, or a floating window of the main
// window): placed at once where the bars are now, and again by the next
// placement pass, once the bars of the mode are in place.
void PlacerQuandPret(QMainWindow& cadre, QWidget& panneau);
// The panel was put where the user left it, or where its window opens it:
// the passes keep it there, as a place the user gave, until the main window
// changes size and it then hides a bar.
void GarderPlace(QWidget& panneau);

// The panel centred on the window (its frame on the window's frame), inside
// the screen, and kept there as a place the user gave; a front panel placed
// next, which it covers, may still have it take its reduced form, centred.
void Centrer(QWidget& panneau, const QWidget& fenetre);

// From start-up on: the floating panels follow the main window, its area
// and the docked bars of its windows (a change of size or place, a bar
// shown or hidden): kept inside their zones, and placed again when they
// hide a bar.
void SuivreFlottants(QMainWindow& cadre);
// A placement pass, once the bars of a document window came or went (a
// change of mode) and their layouts ran.
void ReplacerFlottants(QMainWindow& cadre);
