#pragma once
// The function-name catalogue: the names, titles, pin names and choice texts
// of the compiled-in types, read once at start-up (after the prototypes
// exist) from "Q2TxtCls_<language>.tq2" in the catalogue folder and handed
// to each type's prototype.
#include <cstdint>
#include <string>

#include "core/BaseCatalogue.h"

inline constexpr const char* FCT_FICHIER_NOMS = "Q2TxtCls_%u.tq2";

enum : uint32_t {
    IDS_FCT_ACCES_FICHIER = 37095, // "Erreur lors de l'accès au fichier : %s"
};

class CFctCatalogueTextes : public CBaseCatalogue {
public:
    // path null: the file of the interface language in the catalogue
    // folder. 1 once parsed; 0 (after telling the user) when the file cannot
    // be opened. Can throw CBaseCatalogException (parsing stops there; the
    // types read so far keep their texts).
    int Load(const char* path);
    // Can throw CBaseCatalogException.
    void Parse();

    // The default file of a language.
    static std::string GetDefaultPath(unsigned langue);
    // The interface language of the default file (0 French, 1 English).
    static void SetLangue(unsigned langue);
    // The version the header must carry: the module catalogue's. Without
    // one any version is taken.
    static void SetVersionAttendue(uint16_t majeure, uint16_t mineure);
    static void ClearVersionAttendue();

private:
    bool NextLine();
    std::string FirstToken();

    bool m_bFin = false;
};
