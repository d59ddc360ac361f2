#pragma once
// What the main frame and the project document's application need of a
// document's view, without its concrete class: its document and kind, its
// zoom and scrolling, printing, and the find.
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class CGfxObjet;
class CIhmProjetDoc;
class CIhmRecherche;
class QAbstractScrollArea;

class IIhmVue {
public:
    virtual ~IIhmVue() = default;

    virtual CIhmProjetDoc* GetDocument() const = 0;
    virtual uint32_t GetKindVue() const = 0;
    // The view's scrolled area (its scroll bars and viewport).
    virtual QAbstractScrollArea& Zone() = 0;
    virtual void GetZoom(uint8_t& num, uint8_t& den) const = 0;
    virtual void SetZoom(uint8_t num, uint8_t den) = 0;
    // Prints the view on the application's printer without a dialog; false
    // when nothing was printed.
    virtual bool OnFilePrintDirect() = 0;
    // The next object of the view's document that carries the text, shown
    // and marked; false when nothing was shown.
    virtual bool ChercherSuivant(CIhmRecherche& recherche, const std::string& texte, bool casse, bool entier) = 0;
    // Shows one object as a find result: selected, in sight and marked.
    virtual void MarquerTrouve(CIhmRecherche& recherche, CGfxObjet* objet) = 0;
    // The part of the sheet its objects take, in the viewport's pixels,
    // clipped to what shows; empty when nothing shows.
    virtual QRect PartieUtilisee() = 0;
    // The places in use that the user watches first (the cells of a ladder
    // program's first rungs), in the same pixels; none when the view has
    // none apart.
    virtual std::vector<QRect> PartieSurveillee() = 0;
};
