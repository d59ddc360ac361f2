#pragma once
// The box of a function block in the supervision view: the block's picture,
// its name in bold below it and, while the program runs (simulation or
// monitoring), the live value of its first output in a field just outside
// the box's right edge. A click on that field forces the output.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxObjet.h"

class CFctBase;
class IGfxVue;

// What a live value shows: its text and the colour behind it.
struct SGfxTexteValeur {
    std::string texte;
    COLORREF crFond = 0xFFFFFF;
    bool operator==(const SGfxTexteValeur&) const = default;
};

class CGfxFctSupervision final : public CGfxObjet {
public:
    CGfxFctSupervision();
    static CGfxFctSupervision* Create(const CPoint& position);

    // The root part; on a medium other than the project file the block's
    // record follows. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Gives the block its comment (when the box has none yet), added to the
    // box's manager and shown by the block's flag.
    void AfterLoad(CBaseBuffer& ar) override;
    // The block joining (4) is kept and the box measured; leaving (5) clears it.
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    void OnAddToGest(CBaseGestObjet* gest) override;
    // The box, or in simulation and monitoring its value field.
    bool HitTest(const CPoint& point) override;
    // From depth 2, widened on both sides by the widest analog value.
    void GetBoundRect(CRect& rect, int depth) override;
    void Draw(CDC& dc) override;
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    // The block's line label; null without block or before measuring.
    const char* GetLibelle() override;
    // The text of the pin whose field is under the point, else the block's
    // line label.
    const char* GetLibelle(const CPoint& point);
    SGfxStyleSelection GetStyleSelection() override { return {1, 0, 0}; }
    // Asks for the name band and the value field to be drawn again when the
    // value shown changed since the box last asked or was drawn otherwise.
    void RedrawEtat(int depth, uint32_t etat) override;

    CFctBase* GetFonction() const;
    // The block's parameter dialog; 0 without block.
    int EditParam();
    // The field under a point: its pin (group, index) and data type.
    bool GetChampAt(const CPoint& point, int& groupe, int& pin, uint32_t& type) const;
    uint32_t GetValeur(int groupe, int pin) const;
    uint32_t GetForcage(int groupe, int pin) const;
    // Forces the pin under the point (the first output when the point is on
    // the box outside any field): action 1 toggles (or sends a forced
    // value), action 2 asks through the forcing dialogs.
    void Forcer(uint32_t action, uint32_t mode, const CPoint& point);
    // Measures the box on a context with the view's fonts: its logical size,
    // (0, 0) without a view or block.
    CSize CalcTaille(CDC* dc);

    // The text and background of a value: type 2 binary, 5 analog; an
    // active step shows its own text on the document's active colour.
    static SGfxTexteValeur TexteValeur(uint32_t type, uint32_t valeur, uint32_t forcage, uint32_t modeType,
        bool etape);
    // The measuring sample of a value type ("OFF", or -99999 for analog).
    static std::string EchantillonValeur(uint32_t type);

    // The field rectangles of the last drawing.
    const std::vector<CRect>& GetChamps() const { return m_champs; }
    // The name line, relative to the name band (after measuring).
    CRect GetRectNom() const { return m_noms.empty() ? CRect() : m_noms.front().rect; }
    CSize GetTailleImage() const { return m_tailleImage; }

private:
    struct SNom {
        CRect rect;
        std::string texte;
    };

    IGfxVue* Vue() const;
    bool HasFenetre() const;
    // What the value field shows: the first output's value and the colour
    // behind it in a run; nothing otherwise.
    SGfxTexteValeur ValeurMontree() const;
    CFont* FonteValeur() const;
    // A bold version of the view's second font.
    CFont FonteNom() const;
    // Re-measures on the view's context and resizes the box.
    void Remesure();
    void DrawNom(CDC& dc, const CRect& bande);
    void DrawValeur(CDC& dc, const CRect& rect, uint32_t type, uint32_t valeur, uint32_t forcage, bool etape);
    // The band below the picture and the value field of output 0, placed
    // for the current rectangle.
    CRect GetBandeNom() const;
    CRect GetRectValeur(CDC& dc) const;
    int Zoom(int v) const { return v * m_nNumerateur / m_nDenominateur; }

    CFctBase* m_pBloc = nullptr;
    uint32_t m_nIdBloc = 0;
    CSize m_tailleImage;
    int m_nHauteurNom = 0;
    int m_nHauteurChamp = 0;
    std::vector<SNom> m_noms;
    std::vector<CRect> m_champs;
    std::vector<CRect> m_champs2;
    std::string m_strLibelle;
    // The value shown when the box last asked for its field to be drawn
    // again, and whether a drawing since then showed another one (a value
    // that came and went between two refreshes).
    SGfxTexteValeur m_valeurMarquee;
    bool m_bValeurMarquee = false;
    bool m_bDessinDifferent = false;
};
