#pragma once
// The box of a function block on an FBD sheet (the block's own picture in a
// thin black frame) and the terminals of the module's physical inputs and
// outputs, onto which blocks not wired to a physical point are placed.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxSelection.h"

class CFctBase;
class CGfxNote;
class CGfxPlotES;

// Mask codes of blocks placed on terminals and of the terminals.
enum : uint32_t {
    GFX_MASQUE_ENTREE_PLACEE = 0x40000,
    GFX_MASQUE_SORTIE_PLACEE = 0x80000,
    GFX_MASQUE_ENTREE_LIBRE = 0x100000,
    GFX_MASQUE_SORTIE_LIBRE = 0x200000,
    GFX_MASQUE_PLOT_ENTREE = 0x10000,
    GFX_MASQUE_PLOT_SORTIE = 0x800000,
};

// Notifications from the block: a new display variant (one byte), and the
// entry or exit picture (one byte, 0 entry).
enum : uint32_t {
    GFX_NOTIFY_VARIANTE = 14,
    GFX_NOTIFY_IMAGE_ES = 17,
};

class CGfxFonction final : public CGfxForme, public IGfxBloc {
public:
    CGfxFonction();
    // Gives the picture back to the block.
    ~CGfxFonction() override;
    // A box at a point; the block attaches when it subscribes.
    static CGfxFonction* Create(const CPoint& position);

    // The root part, then the variant byte; on a medium other than the
    // project file, the block's record follows. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    // The picture centred on white, then the frame.
    void Draw(CDC& dc) override;
    // The block's line label for the variant; null without block.
    const char* GetLibelle() override;
    uint32_t GetCodeMasque() override;
    void UpdateEtat(uint32_t etat, uint32_t mode) override;
    void RedrawEtat(int depth, uint32_t etat) override;
    // A terminal block (the selection keeps its frame against a side).
    bool HasFlagBloc() const override { return IsTerminalBlock(); }

    // The block's parameter sheet for the variant; 0 without block.
    int EditParam();
    bool IsTerminalBlock() const;
    uint8_t GetParamByte() const { return m_nVariante; }
    CFctBase* GetBloc() const;
    CGfxPlotES* GetTerminal() const;
    uint32_t GetImage() const { return m_nImage; }

private:
    void SetImage(uint32_t id);

    CFctBase* m_pBloc = nullptr;
    uint32_t m_nIdBloc = 0;
    CGfxPlotES* m_pTerminal = nullptr;
    uint32_t m_nIdTerminal = 0;
    uint8_t m_nVariante = 0;
    uint32_t m_nImage = 0; // picture id handed by the block
    // The picture when the box last asked to be drawn again for its state.
    uint32_t m_nImageMarquee = UINT32_MAX;
    GfxImage m_image;
    std::string m_strLibelle;
};

// Size of the description record of a terminal.
inline constexpr size_t GFX_TAILLE_DESCR_PLOT = 289;
using SGfxDescrPlot = std::array<uint8_t, GFX_TAILLE_DESCR_PLOT>;

class CGfxPlotES final : public CGfxForme {
public:
    CGfxPlotES();
    static CGfxPlotES* Create(const CPoint& position, const CSize& taille);

    // The root part, then number, family, direction, code, the record with
    // its length, the label. A record length other than 289 throws
    // CBaseException. Loading sets the size to 40 x 36.
    bool Serialize(CBaseBuffer& ar) override;
    void AfterLoad(CBaseBuffer& ar) override;
    void OnAddAbonne(CBaseObjet* abonne) override;
    void OnRemoveAbonne(CBaseObjet* abonne) override;
    const char* GetLibelle() override { return m_strTexte.c_str(); }
    uint32_t GetCodeMasque() override;
    uint32_t GetCodeMasqueAlt() const;

    void SetDescription(uint16_t numero, uint16_t famille, uint32_t code, const SGfxDescrPlot& descr,
        uint8_t direction);
    bool IsSame(uint16_t numero, uint16_t famille, uint8_t direction) const;
    bool IsSameDescription(uint16_t numero, uint32_t code, uint16_t famille, const SGfxDescrPlot& descr,
        uint8_t direction) const;
    // The text is one of the block type names the terminal accepts.
    bool AcceptsName(const std::string& texte) const;
    // Only blocks of the terminal mode types, by their descriptor text.
    bool AcceptsBlock(const CFctBase* bloc) const;
    // The label with its "_" shown as blanks.
    void SetLibelle(const std::string& texte);
    // The shown text is what follows the name's first "-".
    void SetNom(const std::string& nom);
    const std::string& GetNom() const { return m_strNom; }
    const std::string& GetLibelleES() const { return m_strLibelle; }
    // Offsets the rectangle to be centred vertically on the terminal and
    // flush with its right edge (placed-input codes) or its left edge.
    CPoint CalcDecalage(CRect& rect, uint32_t codeMasque) const;
    // Moves a block graphic onto the terminal.
    void AlignObjet(CGfxObjet* objet) const;
    uint32_t GetObjetAttache() const { return m_bOccupe; }
    // The text of the label note: the name's first part, then the label up
    // to its first ":" on a second line.
    std::string GetTexteNote() const;
    // Gives the subscribed label note its text, size and place.
    void MajNote();

    uint16_t GetNumero() const { return m_nNumero; }
    uint16_t GetFamille() const { return m_nFamille; }
    uint8_t GetDirection() const { return m_nDirection; }
    uint32_t GetCode() const { return m_nCode; }
    const SGfxDescrPlot& GetDescription() const { return m_descr; }

private:
    uint16_t m_nNumero = 0;
    uint16_t m_nFamille = 0;
    uint8_t m_nDirection = 1;
    uint32_t m_nCode = 0;
    SGfxDescrPlot m_descr{};
    uint32_t m_bOccupe = 0;
    std::string m_strLibelle;
    std::string m_strNom;
};

// The fixed size of a terminal.
inline constexpr CSize GFX_TAILLE_PLOT{40, 36};

class CBaseGestObjet;
class CGfxLien;
struct SFctConnexion;
struct SFctPinAuxRec;
struct SFctSortieRec;

// The graphics of a block on a sheet: its box subscribed to it, the pin
// graphics spread on the box's sides, its number label and its hidden
// comment, each added to the manager when one is given. Returns the box,
// null without block.
CGfxFonction* GfxCreateGraphiques(CFctBase* bloc, CBaseGestObjet* gest);
// The number label and the hidden comment of a box, both at (0, 0) and
// subscribed to the box and to the block.
void GfxCreateEtiquettes(CFctBase* bloc, CGfxFonction* box, CBaseGestObjet* gest);
// The wire of a link the block model holds, found in a list of pin
// graphics: from the source pin (the output whose fan-out record is
// sortie, or else the third-group pin whose record is aux) to the input pin
// whose record is entree. The source gets its net first; the model is not
// asked again. Null when either pin is not in the list.
CGfxLien* GfxCreateLienGraphique(const CBaseGestObjet& pins, const SFctSortieRec* sortie, const SFctPinAuxRec* aux,
    const SFctConnexion* entree);
