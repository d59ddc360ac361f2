#pragma once
// Business-function blocks: function types declared by a library loaded at
// run time. The block's pins and parameters come from the type definition of
// the library's function code; its editor, parameter box and parameter
// summary come from the library. The extended variant occupies a module
// extension slot and lives in the graph's extended list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "abi/DefFonction.h"
#include "blocks/FctBase.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamBox.h"

class CDllMetier;
class CFctGraphe;

enum : uint32_t {
    IDS_FCT_SLOTS_MODULE = 37008, // "Le nombre maximum de slots du module est atteint."
    IDD_FCT_PARAM_METIER = 361,
};

// A type definition and the library that declares it; shared by the blocks
// of that type made while it is the prototype's.
class CFctMetierDef {
public:
    explicit CFctMetierDef(CDllMetier* dll) : m_pDll(dll) {}
    virtual ~CFctMetierDef() = default;

    // 1 when loaded, and 1 without a library (no descriptor then); else the
    // logic model's definition of the library's function code, 0 without it.
    int LoadDescriptor();
    // A definition given by its maker (module configuration, tests).
    void SetDescriptor(std::unique_ptr<SDefFonction> def) { m_pDescriptor = std::move(def); }
    const SDefFonction* GetDescriptor() const { return m_pDescriptor.get(); }
    CDllMetier* GetDll() const { return m_pDll; }

private:
    std::unique_ptr<SDefFonction> m_pDescriptor;
    CDllMetier* m_pDll = nullptr;
    uint32_t m_nReserve = 0;
};

// What the business parameter page adds to a parameter page (the page is
// both): it is built with the library's description record.
class IFctPageMetier {
public:
    virtual ~IFctPageMetier() = default;
    virtual void SetDescription(const uint8_t* description) = 0;
};

// The document's module slots, as the business blocks reserve them. A
// document that does not offer them lets every business block in.
class IFctSlotsModule {
public:
    virtual ~IFctSlotsModule() = default;
    virtual uint8_t GetCategoriePerf() const = 0;
    virtual int GetNbSlotsLibres() const = 0;
    virtual bool ReserveSlots(int n) = 0;
    virtual void RendSlots(int n) = 0;
};

class CFctMetier : public CFctBase {
public:
    explicit CFctMetier(std::shared_ptr<CFctMetierDef> def);
    ~CFctMetier() override;

    // The block stream; on any medium but the project file, the block's
    // subscriber list as well.
    bool Serialize(CBaseBuffer& ar) override;
    uint16_t GetType() const override;
    void EditParam(int ligne) override;
    int GetNbEntreesBitmap() const override { return 16; }
    // The library's pictures: the block, its input (idle) and output
    // (active) pictures of each variant; 0 where the library has none.
    uint32_t GetBitmap() const override;
    uint32_t GetBitmapEntree(int i) const override;
    uint32_t GetBitmapSortie(int i) const override;
    bool IsBitmapEntreeSortieDiff(int i) const override;
    std::string GetLibelle() override;
    std::string GetLibelleLigne(int ligne) override;
    uint32_t GetModeType() const override { return FCT_MODE_TYPE_METIER; }
    int LoadDescriptor() override;
    void FreeDescriptor() override;
    const SDefFonction* GetDescriptor() const override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
    // The parameters named by the library's description; unchanged when the
    // library does not answer.
    void GetTexteParam(std::string& texte) override;
    // The business parameter page in the block's sheet.
    virtual void EditParamMetier(int ligne);
    // The library edits the parameters itself.
    void EditParamLibrairie();

    // The summary of a description record.
    std::string GetResume(const uint8_t* description) const;
    CDllMetier* GetDll() const;
    const std::shared_ptr<CFctMetierDef>& GetDefinition() const { return m_pDef; }

protected:
    // The picture id of a place of the library's bitmap table; 0 without it.
    uint32_t IdImage(int index) const;
    // Whether the library draws the parameter box itself.
    bool IsAffichageLibrairie() const;
    // When it does, hands it the block's parameters first.
    bool EnvoieParamsLibrairie();

    std::shared_ptr<CFctMetierDef> m_pDef;
};

class CFctMetierExt : public CFctMetier {
public:
    explicit CFctMetierExt(std::shared_ptr<CFctMetierDef> def);
    ~CFctMetierExt() override;
    void SetIndexSlot(uint8_t index) { SetParamMot(0, index); }
    uint8_t GetIndexSlot() const { return static_cast<uint8_t>(GetParam(0)); }
    // The business pages alone; confirming applies what they stored.
    void EditParamMetier(int ligne) override;
};

enum : uint32_t {
    IDS_FCT_METIER_MANQUANTE = 37202, // "La fonction métier d'extension n°%d est manquante."
};

// The part of a parameter name after "PA" and the digits and underscores
// that follow it; the whole name when it does not start with "PA".
std::string SkipParamPrefix(const std::string& nom);
// The bit field of a value word that a business parameter designates
// (first bit 1-based; a first bit or a width of 0 means the whole word),
// and the word with the field replaced. A field that starts beyond the
// word reads 0 and leaves the word as it is.
uint32_t LitChampBits(uint32_t mot, int premierBit, int largeur);
uint32_t EcritChampBits(uint32_t mot, int premierBit, int largeur, uint32_t valeur);

// A block of the type, its definition shared with the prototype of that type
// when there is one; null without a library.
CFctBase* CreateMetier(uint16_t type, CDllMetier* dll);
// Module slots the function needs in a performance category (0 when the
// library has no entry for it).
int GetNbSlots(CFctBase* bloc, uint8_t categorie);
// Reserves the slots of the first block of a business type entering a
// graph; 0 (with the block's load message) when the module has too few.
int CheckSlotsMetier(CFctGraphe* graphe, CFctBase* bloc);
// Gives the type's slots back when the last block of the type leaves the
// graph (the graph calls it for every block it lets go).
void LibereSlotsMetier(CFctGraphe* graphe, CFctBase* bloc);
// Reserves anew, in program order, the slots of every business type of the
// graph, on a module just put in place of another (whose slots were all
// free again); a type the module has no room for holds none.
void ReserveSlotsGraphe(CFctGraphe* graphe);
// Lets the factory make business blocks from the libraries that findDll
// knows, and the graph check their slots; files the loader of stored
// business-function blocks (kind OBJ_FCT_METIER_EXT).
void InstallFctMetier(std::function<CDllMetier*(uint16_t type)> findDll);
