#pragma once
// The base module of a project or of the catalogue: its working description
// block (what the logic model, the compiler and the loader read), the
// catalogue copy it is restored from before a mode is applied, its operating
// modes, its compatible extensions and its extensions (owned children).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/DescModule.h"
#include "core/DevBase.h"
#include "core/DevModeFonc.h"

class CDllDC46;

class CBaseBuffer;
class CDevExtension;
struct SEnteteProgramme;

// The newest project format; older formats are read as they were written.
inline constexpr uint32_t DEV_FORMAT_PROJET = 15;

class CDevQ2 : public CDevBase {
public:
    CDevQ2();
    ~CDevQ2() override;
    CDevQ2(const CDevQ2&) = delete;
    CDevQ2& operator=(const CDevQ2&) = delete;

    // Writes or reads the module and its extensions in the newest format.
    bool Serialize(CBaseBuffer& ar) override;
    // Reads in the given project format (storing always writes the newest).
    // Throws CBaseException on a wrong block size or a short stream.
    bool Serialize(CBaseBuffer& ar, uint32_t formatProjet);

    // Attaches an extension as a child (the module owns its children).
    POSITION AddObjet(CBaseObjet* objet) override;

    void CopyFrom(const CDevBase& other) override;
    void CopyTextes(const CDevBase& other, bool withLabel) override;
    uint16_t GetCode() const override { return m_pDesc->code; }
    std::string GetNom() const override;
    std::string GetParamText() const override;

    // Copies the catalogue fields of one block into another: everything but
    // the designation, code word, name and mode text.
    static void CopyDescFields(SDescModule& destination, const SDescModule& source);

    // A whole copy of another module (texts, code and name, mode, catalogue
    // fields, extensions), then the selected mode is applied; its result.
    int CopyModule(const CDevQ2& other);
    // Takes the catalogue module of the same name; 0 when there is none.
    int RefreshFromCatalogue();

    // Restores the catalogue copy, applies the mode (0: the first one) and,
    // when the mode-apply flag is set, registers the block; 0 on failure or
    // when no mode has that number.
    int SetModeFonc(uint16_t numero);
    // Removes the block kept under the code byte, then adds this one; 0 on failure.
    int RegisterDescModule();
    uint16_t GetModeFonc() const { return m_nModeFonc; }
    CDevModeFonc* FindModeFonc(uint16_t numero) const;
    // The selected mode object, or null.
    CDevModeFonc* GetModeFoncCourant() const;
    CDevModeFonc* AddModeFonc(uint16_t numero);
    const std::vector<std::unique_ptr<CDevModeFonc>>& GetModesFonc() const { return m_Modes; }

    bool IsExtensionCompatible(const CDevBase& extension) const;
    void AddExtensionCompatible(const std::string& nom) { m_ExtensionsCompatibles.push_back(nom); }
    void RemoveExtensionCompatible(const std::string& nom);
    const std::vector<std::string>& GetExtensionsCompatibles() const { return m_ExtensionsCompatibles; }
    int CountExtensionsCompatibles() const;
    // The first child of device type 2 or 3, null for any other type.
    CDevExtension* GetExtension(uint32_t typeDevice) const;
    static uint32_t NumExtensionToType(uint32_t num);
    // 1 when the list names exactly this module's extensions.
    int CompareExtensions(const std::vector<const CDevBase*>& devices) const;

    // The group of that name: first table (flag 1) first, then the second (flag 0).
    SDescGroupeES* FindGroupeES(const std::string& nom, int* index, int* premiereTable);
    void ListNomsS16(std::vector<std::string>& liste) const;
    void ListNomsEntrees(std::vector<std::string>& liste) const;
    uint8_t GetNumeroCaracteristique() const { return m_pDesc->caracteristiques; }
    void GetVersionModeFonc(uint8_t* majeur, uint8_t* mineur) const;
    static CDevQ2* FindModuleParLibelle(const std::string& libelle);
    // The catalogue module of the module on the link, from its identification
    // record (loader command 2); null, after telling the user when the
    // catalogue has no such module.
    static CDevQ2* IdentifyModule(CDllDC46& chargeur);
    // The catalogue's module of an identification already read (102 bytes);
    // null, after the message, when the catalogue does not know it.
    static CDevQ2* IdentifyModule(const uint8_t* ident);

    // Parts of the module text shown in the configuration picture.
    enum PartieTexte { TEXTE_TOUT = 0, TEXTE_CYCLE = 1, TEXTE_DATE = 2, TEXTE_HEURE_ETE = 3 };
    // The lines of the module text from the program header and the 6-byte
    // summer-time record (may be null; bytes 2-5: start month, start Sunday,
    // end month, end Sunday, from 1), each line ended by a newline. The
    // summer-time lines come only for a module with a real-time clock.
    std::string GetTexteModule(const SEnteteProgramme& entete, const uint8_t* heureEte, int partie) const;

    SDescModule& GetDesc() { return *m_pDesc; }
    const SDescModule& GetDesc() const { return *m_pDesc; }
    SDescModule& GetDescCatalogue() { return *m_pDescCatalogue; }
    // Saves the working block as the catalogue copy.
    void SaveDescCatalogue() { *m_pDescCatalogue = *m_pDesc; }

    bool m_bAppliqueMode = true;
    uint32_t m_nSlotsMetier = 0;
    uint16_t m_nNombre1 = 255;
    uint16_t m_nNombre2 = 255;
    uint32_t m_bHorloge = 0;
    uint32_t m_bClavierAfficheur = 0;

private:
    // Replaces the operating modes by copies of other's.
    void CopyModesFrom(const CDevQ2& other);
    void CopyExtensionsFrom(const CDevQ2& other);

    std::unique_ptr<SDescModule> m_pDesc;
    std::vector<std::string> m_ExtensionsCompatibles;
    uint16_t m_nModeFonc = 0;
    std::vector<std::unique_ptr<CDevModeFonc>> m_Modes;
    std::unique_ptr<SDescModule> m_pDescCatalogue;
};
