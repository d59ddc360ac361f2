#pragma once
// The sheet of the ladder editor: the layout of the rung grid (a row-number
// band, five contact columns, the coil column and the comment column), its
// background, one cell object per place and one comment text per row, the
// row comments of the program, point-to-cell mapping and the live power
// flow across the grid.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GfxCxnPath.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/IhmZone.h"

class CFctGraphe;
class CFctLdDispatcher;

// What a project file's load names of a row comment it dropped.
enum : uint32_t { IDS_GFX_COMMENTAIRE_LIGNE_PERDU = 37599 }; // "le commentaire de la ligne %d"
class CGfxGestVue;

inline constexpr int GFX_LD_LARGEUR_NUMEROS = 30;
inline constexpr int GFX_LD_HAUTEUR_ENTETE = 20;
inline constexpr uint8_t GFX_LD_HAUTEUR_LIGNE = 70;
inline constexpr int GFX_LD_NB_COLONNES = 7;
inline constexpr int GFX_LD_COLONNE_COMMENTAIRE = 6;

class CGfxLdFond : public CGfxForme, public CIhmZone {
public:
    CGfxLdFond();
    ~CGfxLdFond() override;

    // The manager the cells and texts are added to (the sheet's view
    // manager); without one they are owned by nobody but the sheet's caller.
    void SetGestCellules(CBaseGestObjet* gest) { m_pGestCellules = gest; }

    // Attaches a program graph and builds its cells; false for a null graph
    // or one without rung grid.
    bool SetProgramme(CFctGraphe* programme);
    CFctGraphe* GetProgramme() const { return m_pProgramme; }
    CFctLdDispatcher* GetGrille() const;
    void LibererCellules();
    bool IsConstruit() const { return m_bConstruit; }

    // Geometry.
    int GetNbLignes() const { return m_nLignes; }
    int GetLargeurColonne(int colonne) const;
    int GetXColonne(int colonne) const;
    int GetHauteurLigne(int ligne) const;
    int GetYLigne(int ligne) const;
    int GetHauteurTotale() const;
    int GetHauteurEnTete(bool avec) const { return avec ? GFX_LD_HAUTEUR_ENTETE : 0; }
    CSize GetTailleMinCellule() const;
    CSize GetTailleMinComment() const;
    void SetZoomGrille(uint8_t numerateur, uint8_t denominateur);
    uint8_t GetZoomNumerateur() const { return m_nZoomNum; }
    uint8_t GetZoomDenominateur() const { return m_nZoomDen; }

    // Cells.
    CGfxObjet* GetCellule(int colonne, int ligne) const;
    CGfxLdCellule* GetCelluleLd(int colonne, int ligne) const;
    void RedrawCellule(int colonne, int ligne);
    bool FindCellule(const CGfxObjet* objet, int& colonne, int& ligne) const;
    void GetColLigneAt(const CPoint& point, int& colonne, int& ligne) const;
    CGfxObjet* GetCelluleVoisine(const CPoint& point, int mouvement, int n) const;
    CGfxObjet* GetCelluleAt(const CPoint& point) const;
    void GetCellulesRect(std::vector<CGfxObjet*>& liste, const CPoint& de, const CPoint& a, bool lignesEntieres) const;
    CGfxLdCellule* GetCelluleLien(const CPoint& point, uint32_t& code) const;
    void GetPointsConnexion(const CPoint& point, CPoint& gauche, CPoint& droite) const;
    CPoint ClampPoint(const CPoint& point) const;
    bool IsLigneUtilisee(int ligne) const;
    CRect GetRectUtilise() const;
    CRect GetRectLigne(int ligne) const;
    CRect GetRectLigneAt(const CPoint& point) const;
    int GetLigneAt(const CPoint& point) const;
    std::string GetTitreColonne(int colonne) const;
    // The width a column's box needs to show its title whole in the header
    // band, and the sheet width at which every column gets that much.
    int GetLargeurTitre(int colonne) const;
    int GetLargeurTitres() const;

    // Drawing.
    void Draw(CDC& dc) override;
    void DrawEnTete(CDC& dc);
    void DrawSeparateurs(CDC& dc);
    void DrawCellules(CDC& dc);

    // Live states.
    void ResetEtats();
    void RedrawEtats();
    void PropagerEtats();

    // Row comments.
    std::string* SetCommentaire(int ligne, const std::string& texte);
    std::string* GetCommentaire(int ligne);
    void ViderCommentaires();
    void SupprimerCommentaires();
    size_t GetNbCommentaires() const { return m_Commentaires.size(); }

    void SetSize(const CSize& size) override;
    // The object part, grid zoom, then the row comments. Can throw
    // CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    uint32_t GetCodeMasque() override { return 0; }

    // Snapping to the top-left corner of the cell holding a point.
    CPoint SnapPoint(const CPoint& point) const override;

    // The rubber band's view of the sheet.
    IGfxLdFond* GetInterfaceLd() { return &m_Interface; }

private:
    class CInterface final : public IGfxLdFond {
    public:
        explicit CInterface(CGfxLdFond& fond) : m_Fond(fond) {}
        SGfxLdCase GetCelluleLien(const CPoint& point, uint32_t& code) override;
        SGfxLdCase GetCelluleAt(const CPoint& point) override;
        CPoint GetPointConnexion(const SGfxLdCase& cellule, bool droite) override;
        CRect GetRectCellule(const SGfxLdCase& cellule) override;
        CPoint SnapPoint(const CPoint& point) override { return m_Fond.SnapPoint(point); }
        std::vector<SGfxLdCase> GetCellulesLigne(const CPoint& a, const CPoint& b) override;
        bool SetEtatConnexion(const SGfxLdCase& cellule, uint32_t etat, bool pose) override;

    private:
        SGfxLdCase Case(const CGfxObjet* objet) const;
        CGfxLdFond& m_Fond;
    };

    void ConstruireCellules();
    void PlacerCellules();
    // Power flow of one row from a column to the right.
    void Propager(int ligne, int colonne, uint32_t venu, std::vector<uint8_t>& vus);
    void AjouteObjet(CGfxObjet* objet);
    // Marks a cell's right edge (its vertical wire) as powered.
    void Alimente(int colonne, int ligne);

    CFont m_Font;
    std::array<std::string, GFX_LD_NB_COLONNES> m_Titres;
    std::map<uint16_t, std::unique_ptr<std::string>> m_Commentaires;
    bool m_bConstruit = false;
    int m_nLignes = 0;
    std::vector<uint8_t> m_Hauteurs;
    std::array<std::vector<CGfxObjet*>, GFX_LD_NB_COLONNES> m_Cellules;
    uint8_t m_nZoomNum = 1;
    uint8_t m_nZoomDen = 1;
    CFctGraphe* m_pProgramme = nullptr;
    CBaseGestObjet* m_pGestCellules = nullptr;
    CInterface m_Interface{*this};
};
