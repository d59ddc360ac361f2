#pragma once
// An extension module: its description block, the link settings of the
// communication extension, and the module it is attached to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/DescModule.h"
#include "core/DevBase.h"

class CBaseBuffer;
class CDevQ2;
class CFctMetierExt;

// Code byte of the communication extension, whose link settings are shown.
inline constexpr uint8_t DEV_CODE_EXTENSION_COM = 2;

#pragma pack(push, 1)
// Link settings stored with the project after the description block.
struct SDevLiaison {
    uint8_t cablage;   // wiring and framing: 0, 1, 16, 17
    uint8_t vitesse;   // speed code: 1, 2, 16 to 21
    uint8_t adresse;   // slave address
    uint8_t parite;    // 0 none, 1 even, 2 odd
    uint32_t valeur;
};
#pragma pack(pop)
static_assert(sizeof(SDevLiaison) == 8, "link settings are 8 bytes");

class CDevExtension : public CDevBase {
public:
    CDevExtension();
    ~CDevExtension() override;
    CDevExtension(const CDevExtension&) = delete;
    CDevExtension& operator=(const CDevExtension&) = delete;

    bool Serialize(CBaseBuffer& ar) override;
    // Reads in the given project format; the settings part only from format 15.
    bool Serialize(CBaseBuffer& ar, uint32_t formatProjet);

    std::string GetParamText() const override;
    // Catalogue type, characteristics word, groups and versions; not the
    // code byte, the cycle share nor the link settings.
    void CopyFrom(const CDevBase& other) override;
    // The CDevBase part, the block and the link settings.
    void CopyExtension(const CDevExtension& other);
    uint16_t GetCode() const override { return m_Desc->code; }
    std::string GetNom() const override;

    uint32_t GetTypeCatalogue() const { return m_Desc->typeCatalogue; }
    std::string GetTypeText() const;
    static uint32_t TypeToNumExtension(uint32_t type);
    static uint32_t NumExtensionToType(uint32_t num);
    // One copy per catalogue extension, added to the manager, typed from its catalogue type.
    static void CopyExtensions(const std::vector<const CDevExtension*>& catalogue, CBaseGestObjet& gest);

    void RefreshTextes();
    void SetLiaisonDefaut();
    uint16_t GetMotCaracteristique() const { return m_Desc->caracteristiques; }

    SDescExtension& GetDesc() { return *m_Desc; }
    const SDescExtension& GetDesc() const { return *m_Desc; }
    SDevLiaison& GetLiaison() { return m_Liaison; }
    const SDevLiaison& GetLiaison() const { return m_Liaison; }

    CDevQ2* GetModule() const { return m_pModule; }
    void SetModule(CDevQ2* module) { m_pModule = module; }
    CFctMetierExt* GetFctMetierExt() const { return m_pFctMetierExt; }
    void SetFctMetierExt(CFctMetierExt* fct) { m_pFctMetierExt = fct; }

private:
    std::unique_ptr<SDescExtension> m_Desc;
    SDevLiaison m_Liaison{};
    CDevQ2* m_pModule = nullptr;
    CFctMetierExt* m_pFctMetierExt = nullptr; // not owned
};
