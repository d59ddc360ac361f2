#pragma once
// The search bar of the ladder frame: every element the program uses in its
// rungs and every block on its supervision sheet, one row each (its
// function, its I/O text, the view it lives in); a double
// click on a row shows the element in its view, framed by the find marker.
// "Aucun élément utilisé" stands in the bar while the program uses none.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGfxObjet;
class CIhmBaseView;
class CIhmCtrlList;

class CIhmRechercheElem : public QWidget {
    Q_OBJECT
public:
    enum : uint32_t { IDS_AUCUN_ELEMENT = 36356 };

    explicit CIhmRechercheElem(QWidget* parent = nullptr);

    // The texts of an object's row: function, I/O text (a coil's code in
    // front), view; empty for an object the bar does not list.
    struct SLigne {
        std::string fonction;
        std::string es;
        std::string vue;
    };
    static SLigne Textes(CGfxObjet* objet);

    // Shows the objects in this order; the same objects in the same order
    // keep their rows unless an element changed since (SetModifie).
    void SetListe(const std::vector<CGfxObjet*>& objets);
    // An element changed: the next SetListe writes the rows again.
    static void SetModifie();
    // How many times the rows were written (the same list keeps them).
    int GetNbConstructions() const { return m_nConstructions; }
    CIhmCtrlList* GetListe() const { return m_pListe; }
    const std::vector<CGfxObjet*>& GetObjets() const { return m_Objets; }

    // The view that shows the object of a row: the rung view for a ladder
    // cell; set by the frame.
    void SetVueLd(CIhmBaseView* vue) { m_pVueLd = vue; }
    // The supervision view of the document, for its blocks' rows; set by
    // the frame (the sheet may come and go with its frame).
    void SetSupervision(std::function<CIhmBaseView*()> fn) { m_SupervisionDe = std::move(fn); }
    // The selected rows' objects shown in their view; false when nothing
    // could be shown.
    bool AllerA();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AjusterColonnes();

    CIhmCtrlList* m_pListe = nullptr;
    std::vector<CGfxObjet*> m_Objets;
    std::vector<uint32_t> m_Ids;
    QPointer<CIhmBaseView> m_pVueLd;
    std::function<CIhmBaseView*()> m_SupervisionDe;
    int m_nConstructions = 0;
};
