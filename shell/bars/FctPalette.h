#pragma once
// The function palette: a small pop-up that shows the function types of one
// family of the function bar as a grid of pictures. Pressing a picture
// drags a new block of that type, in the clipboard and drag record of the
// graphic objects, to any editing view that takes it.
#include "views/BaseView.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QMimeData;

class CFctBase;
class CGfxIcone;
class CGfxTexte;
class CIhmProjetDoc;
class CIhmQ2Button;

// The function types of a family (mode word 0x1000 inputs, 0x1001
// functions, 0x1003 steps, 0x1004 logic, 0x1006 outputs) that the
// document's module allows in its language: their prototypes, in type
// order. Types that the module's operating mode forbids are left out.
std::vector<CFctBase*> ListeFonctionsFamille(const CIhmProjetDoc& doc, uint32_t famille);

class CIhmQ2FctView : public CIhmBaseView {
    Q_OBJECT
public:
    enum : int { kColonnes = 4 };
    // Palette kinds: pictures of FBD types, or a numbered list of ladder
    // elements with their comments.
    enum : int { kImages = 1, kListe = 2 };
    // Room of a comment beside its ladder icon.
    enum : int { kLargeurCommentaire = 100 };
    int GetGenre() const { return m_nGenre; }
    // The columns of the list: one up to 16 elements, else two.
    static int ColonnesListe(size_t elements) { return elements <= 16 ? 1 : 2; }

    explicit CIhmQ2FctView(QWidget* parent = nullptr);
    ~CIhmQ2FctView() override;

    // Empties the palette and shows one icon per function, in rows of
    // kColonnes, neighbours sharing their borders.
    void Fill(const std::vector<CFctBase*>& fonctions);
    // The size of the icons laid out, in pixels.
    QSize GetTailleContenu() const { return m_taille; }
    // The icons, in the order of the list.
    std::vector<CGfxIcone*> GetIcones();
    // The drag record of a new block of the icon's type, its box's centre at
    // the point (logical): what pressing the icon drags. Empty when the
    // type cannot be made.
    QByteArray RecordNouveauBloc(CGfxIcone* icone, const CPoint& point);

    // The icon under a point of the view, null when none.
    CGfxIcone* IconeEn(const CPoint& point);
    // What dragging a ladder element (or one of its channels, -1 for the
    // element itself) carries; the rung view's frame gives it.
    using FnGlisserLd = std::function<QMimeData*(CFctBase* element, int canal)>;
    void SetGlisserLd(FnGlisserLd fn) { m_glisserLd = std::move(fn); }
    // The drag data of the ladder icon's cell under a point, null when none.
    QMimeData* DonneesLd(const CPoint& point);

    // The comments of a ladder list are edited in place while this answers
    // true (the document in edition); ecrire takes a comment typed for an
    // element.
    void SetEditionCommentaires(std::function<bool()> permise,
        std::function<void(CFctBase* element, const std::string& commentaire)> ecrire)
    {
        m_editionPermise = std::move(permise);
        m_ecrireCommentaire = std::move(ecrire);
    }
    // The comment text beside an element's icon under a point, null when none.
    CGfxTexte* CommentaireEn(const CPoint& point);
    // The objects under the mouse: the icon (its cell drawn highlighted) and
    // the comment (on gold).
    CGfxIcone* GetIconeSurvolee() const { return m_pIconeSurvol; }
    CGfxTexte* GetTexteSurvole() const { return m_pTexteSurvol; }
    // Starts editing a comment in place, on white; a typed character
    // replaces it. False outside edition.
    bool EditerCommentaire(CGfxTexte* texte, const std::string& saisie = {});
    // The mouse at a logical point: what lies under it is highlighted.
    void Survoler(const CPoint& point);
    void OublierSurvol();

protected:
    void OnEraseBkgnd(CDC& dc, const CRect& visible) override;
    void OnDraw(CDC& dc, const CRect& visible) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void FillListe(const std::vector<CFctBase*>& elements);
    // The temporary block of a drag and its box, selected in the view.
    CFctBase* PreparerBloc(CGfxIcone* icone, const CPoint& point);
    void OublierBloc(CFctBase* bloc);

    QSize m_taille;
    int m_nGenre = kImages;
    FnGlisserLd m_glisserLd;
    // The comment text of each element of a ladder list.
    std::map<CGfxTexte*, CFctBase*> m_commentaires;
    CGfxIcone* m_pIconeSurvol = nullptr;
    CGfxTexte* m_pTexteSurvol = nullptr;
    CPoint m_pointSurvol;
    std::function<bool()> m_editionPermise;
    std::function<void(CFctBase*, const std::string&)> m_ecrireCommentaire;
};

// The pop-up window around the palette view; it hides itself when the user
// clicks elsewhere or a drag starts.
class CIhmQ2FctWnd : public QFrame {
    Q_OBJECT
public:
    // Identifier of the view inside the window.
    enum : uint32_t { ID_VUE = 34281 };

    explicit CIhmQ2FctWnd(QWidget* parent = nullptr);
    // Fills the palette and sizes the window to it.
    void Fill(const std::vector<CFctBase*>& fonctions);
    CIhmQ2FctView& GetVue() { return *m_pVue; }
    bool IsFilled() const { return m_bRempli; }

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CIhmQ2FctView* m_pVue;
    bool m_bRempli = false;
    // The bar's button the pointer was last seen on while the pop-up holds
    // the mouse.
    QPointer<CIhmQ2Button> m_pBoutonSurvole;
};
