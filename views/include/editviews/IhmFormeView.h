#pragma once
// The drawing layer of the sheets on which free graphics are drawn: the
// tools of the drawing bar (line, rectangle, ellipse, text zone, picture),
// the current drawing style (line and fill colours, line width, border),
// that style applied to the selected shapes, and the selected shapes resized
// by the handles of their frames. Every edit is one undo step of the
// document.
#include "editviews/IhmMasque.h"
#include "views/BaseView.h"

#include <cstdint>
#include <string>
#include <vector>

class CGfxSelection;

class CGfxTexte;

class CIhmFormeView : public CIhmBaseView {
    Q_OBJECT
public:
    // Commands of the drawing tools and of the style.
    enum : uint32_t {
        ID_TRAIT_SIMPLE = 32786,
        ID_TRAIT_DOUBLE = 32787,
        ID_TRAIT_TRIPLE = 32788,
        ID_OUTIL_LIGNE = 32793,
        ID_OUTIL_RECTANGLE = 32794,
        ID_OUTIL_ELLIPSE = 32795,
        ID_EPAISSEUR = 32796,
        ID_AFFECTER_TRAIT = 32797,
        ID_AFFECTER_FOND = 32798,
        ID_OUTIL_TEXTE = 32902,
        ID_OUTIL_IMAGE = 32912,
        ID_BORDURE = 32913,
        ID_CHOISIR_TRAIT = 33062,
        ID_CHOISIR_FOND = 33063,
        // The sheet's background picture.
        ID_FOND_CHOISIR = 33115,
        ID_FOND_RETIRER = 33116,
        ID_FOND_AFFICHER = 33117,
    };
    // Interaction states of the drawing layer (the base view's drawing
    // state, 2, is the shape being drawn).
    enum : int { kEtatOutilArme = 1, kEtatTaille = 3 };
    // Which part of the style ApplyStyle gives the selected shapes.
    enum : uint32_t { kStyleTrait = 7, kStyleFond = 8, kStyleEpaisseur = 9, kStyleBordure = 18 };
    // Undo step names and the message of a picture out of the page.
    enum : uint32_t {
        IDS_IMAGE_HORS_ZONE = 37211,
        IDS_FILTRE_BMP = 36017,
        IDS_UNDO_FORME = 39013,
        IDS_UNDO_COULEUR_TRAIT = 39014,
        IDS_UNDO_COULEUR_FOND = 39015,
        IDS_UNDO_EPAISSEUR = 39016,
        IDS_UNDO_TAILLE = 39017,
        IDS_UNDO_BORDURE = 39028,
        IDS_UNDO_FOND = 39027,
        IDS_IMAGE_ILLISIBLE = 37157,
        IDS_FILTRE_IMAGES = 35186,
        IDS_POP_FOND = 35105,
        IDS_TOUS_FICHIERS = 61442,
    };

    explicit CIhmFormeView(QWidget* parent = nullptr);
    ~CIhmFormeView() override;

    // The grid and the occupancy mask get their step objects the first
    // time the view is shown.
    void OnInitialUpdate() override;
    // The occupancy mask of the sheet: what lies in each cell of the routing
    // grid, kept by the view's object manager.
    CIhmMasque& GetMasque() { return m_masque; }

    // Arms the tool of a command; the armed tool chosen again is disarmed.
    void SelectTool(uint32_t outil);
    uint32_t GetOutil() const { return m_nOutil; }
    // Gives the selected shapes one part of the current style.
    void ApplyStyle(uint32_t code);
    void ResetInteraction() override;

    uint32_t GetCouleurTrait() const override { return m_crTrait; }
    uint32_t GetCouleurFond() const override { return m_crFond; }
    void SetCouleurTrait(uint32_t couleur) { m_crTrait = couleur; }
    void SetCouleurFondCourante(uint32_t couleur) { m_crFond = couleur; }
    uint32_t GetStyleTrait() const { return m_nStyleTrait; }
    bool IsBordure() const { return m_bBordure; }
    const std::string& GetFichierImage() const { return m_strImage; }
    void SetFichierImage(const std::string& fichier) { m_strImage = fichier; }

    bool OnCmdMsg(uint32_t id, SCmdUI* ui) override;
    // Outside edition: the hand over what a click acts on (an input block, a
    // pin that may be forced), else the arrow.
    void SetRunCursor(const CPoint& point);

protected:
    // The press of the drawing layer: a shape started with a tool armed, a
    // resize started on a handle; false when the press is not its own.
    bool BeginToolAction(const CPoint& point, bool alt);
    // The move of the drawing layer; false when it is not its own.
    bool TrackToolMove(const CPoint& point, bool alt, bool bouton);
    // The release of the drawing layer; false when it is not its own.
    bool EndToolAction();
    void CreateShape(uint32_t outil);
    void BeginResize();
    void TrackResize(const CPoint& delta);
    void EndResize();

    void OnDraw(CDC& dc, const CRect& visible) override;
    // The mask's cells over the sheet, when the mask is shown for diagnosis.
    void DrawMasque(CDC& dc) const;
    // The mask's step object, given to the object manager once.
    void PreparerMasque();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The drawing commands are allowed (the drawing popup is shown).
    bool DessinPermis() const;
    void ChoisirCouleur(bool trait);
    void ChoisirImage();
    // The sheet's background picture may be changed: in edition, on a
    // sheet that shows it (not under the rungs of a ladder program).
    bool FondModifiable() const;
    // A picture file chosen in the file dialog becomes the background (one
    // undo step); a file that cannot be read as a picture changes nothing.
    void ChoisirFond();
    // The background picture is removed (one undo step).
    void RetirerFond();
    // The picture's size at the view's zoom; empty when it cannot be read.
    CSize TailleImage() const;
    // Whether the file is a picture that can be read; when it is not, the
    // access message with its path.
    static bool ImageLisible(const std::string& fichier);
    void CurseurPoignee(uint32_t poignee);

    CIhmMasque m_masque;
    uint32_t m_crTrait = 0x000000;
    uint32_t m_crFond = 0xFFFFFF;
    uint32_t m_nStyleTrait = 1;
    bool m_bBordure = true;
    bool m_bPoigneeSaisie = false;
    uint32_t m_nPoignee = 0;
    std::string m_strImage;
    // While resizing: each frame of the selection with its object's
    // rectangle as it follows the mouse.
    struct SSuivi {
        CGfxSelection* cadre;
        CRect rect;
    };
    std::vector<SSuivi> m_suivis;
};
