#pragma once
// Pins of function blocks and the nets of links that leave one pin.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GfxForme.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/IhmZone.h"

class CFctBase;
class CGfxGestLien;
class CGfxLien;
class CGfxNote;
struct SFctConnexion;

// Pin kinds.
enum : uint32_t {
    GFX_PIN_SORTIE = 0,
    GFX_PIN_ENTREE = 1,
    GFX_PIN_AUX = 2,
};

// Pin sizes shared with the block graphics: ordinary pins and pins of data
// type 3.
inline constexpr CSize GFX_TAILLE_PIN{6, 11};
inline constexpr CSize GFX_TAILLE_PIN_TYPE3{11, 8};

// Settings of the project document that pins and links draw with, and the
// document's working mode (1 supervision, 2 simulation, 3 edition). The
// document fills them; the defaults stand until it does.
struct SGfxDocument {
    COLORREF crForcage = 0x00FFFF;
    COLORREF crPinType3 = 0xC0C0C0;
    COLORREF crPinType5 = 0x80FFFF;
    COLORREF crLien = 0x000000;
    COLORREF crLienInactif = 0x000000;
    COLORREF crLienActif = 0x0000FF;
    // The mode of the open document, 0 when there is none.
    std::function<int()> mode;
    // The forcing dialogs: true on OK, with the value to force.
    std::function<bool(CGfxObjet* pin, uint32_t& valeur)> forcagePermanent;
    std::function<bool(CGfxObjet* pin, int32_t mini, int32_t maxi, uint32_t& valeur)> forcageAnal;
    // Whether a sheet terminal block stands against a side of the sheet (its
    // pins then leave their own mask codes).
    std::function<bool(CFctBase* bloc)> plotBord;
    // Whether the supervision view may force the pins of a block.
    std::function<bool(CFctBase* bloc)> forcageSupervision;
};
SGfxDocument& GfxDocument();
int GfxModeDocument();

// The next link name of a graph ("L01", "L02", ...), taken from its counter.
std::string GfxNomLienSuivant(CFctBase* bloc);

class CGfxConnexion : public CGfxForme {
public:
    CGfxConnexion();
    // Switches the net's ownership of its links off and destroys it, then
    // deletes the links attached to the pin.
    ~CGfxConnexion() override;

    static CGfxConnexion* Create(uint32_t type, uint32_t numero, const CSize& taille, const CPoint& position);

    // Middle of the bottom edge for data type 3, of the right edge otherwise.
    CPoint GetPointConnexion() const;
    uint32_t GetTypeDonnee() const;
    bool IsEntree() const { return m_nType == GFX_PIN_ENTREE; }
    uint32_t GetType() const { return m_nType; }
    uint32_t GetNumero() const { return m_nNumero; }
    // Side letter of the pin's descriptor; 'L' without one.
    char GetCote() const;
    bool IsConnectee() const;
    std::string GetNomLien() const;
    void NommerLien();
    void SetNomLien(const std::string& nom);
    bool RenommerLien(const std::string& nom);
    CGfxLien* GetLien() const;
    CGfxConnexion* GetOtherConnexion() const;
    void CreateNet();
    CGfxGestLien* GetNet() const;
    CFctBase* GetBloc() const;

    // Block model forwarding, by pin kind and number.
    // The input record of an input pin, null otherwise.
    SFctConnexion* GetConnexionEntree() const;
    // Removes a model link at this pin: an input's own, or one of an
    // output's (auxiliary pin's) fan-out.
    void RemoveLien(SFctConnexion* lien);
    uint32_t GetPinValeur() const;
    uint32_t GetPinEtat() const;
    void NotifyBlock(uint32_t valeur);

    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    void OnRemoveAbonne(CBaseObjet* abonne) override;
    bool HitTest(const CPoint& point) override;
    void GetBoundRect(CRect& rect, int depth) override;
    void Draw(CDC& dc) override;
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    const char* GetLibelle() override;
    void SetGest(CBaseGestObjet* gest) override;
    uint32_t GetCodeMasque() override;
    // Forcing: 1 toggles, 2 asks.
    void UpdateEtat(uint32_t action, uint32_t arg2) override;
    // Invalidates the room of the widest value the pin can show, when what
    // the pin shows there changed since it was last invalidated or drawn.
    void RedrawEtat(int depth, uint32_t etat) override;

    // The hit area: the rectangle widened across the pin's side.
    CRect GetRectHit() const;
    // Where the live value stands for a text of the size.
    CRect GetRectValeur(const CSize& taille) const;
    // The live value text, empty when none is shown.
    std::string GetTexteValeur() const;

private:
    // What the pin shows beside it in simulation and supervision: its live
    // value and the colour behind it; nothing in edition.
    struct SValeurMontree {
        std::string texte;
        COLORREF fond = 0xFFFFFF;
        bool operator==(const SValeurMontree&) const = default;
    };
    SValeurMontree ValeurMontree() const;
    void UpdateStyle();
    void ForcePin(uint32_t action);

    // The value shown when the pin last asked for its room to be drawn
    // again, and whether a drawing since then showed another one (a value
    // that came and went between two refreshes).
    SValeurMontree m_valeurMarquee;
    bool m_bValeurMarquee = false;
    bool m_bDessinDifferent = false;

    CFctBase* m_pBloc = nullptr;
    uint32_t m_nIdBloc = 0;
    CGfxGestLien* m_pNet = nullptr;
    uint32_t m_nIdNet = 0;
    uint32_t m_nType = GFX_PIN_ENTREE;
    uint32_t m_nNumero = 0;
    std::string m_strLibelle;
};

// The links leaving one source pin: drawn together with the dots where they
// part, or as labels at both ends.
class CGfxGestLien : public CBaseGestObjet {
public:
    CGfxGestLien();
    ~CGfxGestLien() override;

    void Draw(CDC& dc);
    void GetBoundRect(CRect& rect) const;
    // Destroys the net when its last link leaves.
    bool RemoveObjet(CBaseObjet* object) override;
    void DeleteAll() override;
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    bool SerializeLiens(CBaseBuffer& ar);
    void SetGestVue(CGfxGestVue* gest, bool flag);
    CGfxGestVue* GetGestVue() const;
    // Adds its links (all, or only those lacking a pin) to another manager.
    void GetLiens(bool tous, CBaseGestObjet* cible) const;
    void SetTexteNote(const std::string& texte);
    std::string GetTexteNote() const;
    CGfxNote* GetNote() const { return m_pNote; }
    bool AreLiensVisibles() const { return m_bLignes; }
    void SetLiensVisibles(bool lignes) { m_bLignes = lignes; }
    const std::vector<CPoint>& GetJonctions() const { return m_Jonctions; }
    void BuildJonctions();

private:
    CIhmZone m_Zone;
    CGfxGestVue* m_pGestVue = nullptr;
    uint32_t m_nIdGestVue = 0;
    bool m_bLignes = true;
    CGfxNote* m_pNote = nullptr;
    std::vector<CPoint> m_Jonctions;
    bool m_bDestruction = false;
};

// The pin graphic of the editing sheet (view kind GFX_VUE_EDITION) that
// stands for a pin graphic of the supervision sheet: the same block's pin of
// the same group and number, which carries the link the supervision sheet
// may not show. Null for a pin of another sheet, or when none is found.
CGfxConnexion* GfxFindConnexionLiee(CGfxConnexion* pin);
// Every pin graphic of the block, on every sheet, of that group and number
// (GFX_PIN_ENTREE, GFX_PIN_SORTIE, GFX_PIN_AUX) shows its state again.
void GfxRedrawConnexion(CFctBase* bloc, uint32_t type, uint32_t numero);
// Unsubscribes a graphic from its block: it no longer shows the block nor
// hears of it (a rung cell letting its element go).
void GfxRemoveGraphique(CFctBase* bloc, CBaseAbonne* graphique);
