#pragma once
// The ladder element classes: each is the ladder layer with its type code,
// family template and pictures, and adds its own checks and texts.
#include <cstdint>
#include <string>

#include "ladder/FctStandardLD.h"

// One screen mnemonic of a class: pin number, pattern, display-variable code.
struct SMnemoniqueLd {
    int nPin;
    const char* pszMotif;
    int nCode;
};

// The mnemonic of pin number k of an element named nom: the pattern of the
// table with every '_' replaced by the element-number character; "?" and 0
// when k is not in the table.
int ConvertMnemoniqueLd(const SMnemoniqueLd* table, int count, int k, const std::string& nom,
                        std::string& texte);

// Ladder element with screen mnemonics: slot 43 for a pin of a group.
template <uint16_t N>
class CFctStandardLDMnemo : public CFctStandardLD<N> {
public:
    using CFctBase::ConvertMnemoniques;
    int ConvertMnemoniques(int groupe, int pin, std::string& texte)
    {
        return ConvertMnemoniquesNumero(this->GetNumeroPin(groupe, pin), texte);
    }
    int ConvertMnemoniquesNumero(int k, std::string& texte)
    {
        return ConvertMnemoniqueLd(s_pTable, s_nTable, k, this->GetNom(1), texte);
    }

protected:
    inline static const SMnemoniqueLd* s_pTable = nullptr;
    inline static int s_nTable = 0;
};

// Warnings of the ladder checks.
enum : uint32_t {
    IDS_LD_PRESELECTION_NULLE = 41003,  // "Valeur de présélection nulle"
    IDS_LD_RESET_NON_CONNECTE = 41004,  // "%s Entrée reset non connectée"
    IDS_LD_ENTREE_NON_CONNECTEE = 41005, // "Entrée %s non connectée"
    IDS_LD_REFERENCE_NULLE = 41012,     // "Valeur de référence nulle"
    IDS_LD_HYSTERESIS_NULLE = 41013,    // "Valeur d'hystérésis nulle"
    IDS_LD_HORLOGE_NON_PROGRAMMEE = 41014,
    IDS_LD_HORLOGE_TOUJOURS_ACTIVE = 41015,
    IDS_LD_CONTACT_INUTILISE = 41016,   // "Le contact en sortie de la bobine %s n'est pas utilisé"
    IDS_LD_ETE_HIVER = 41017,           // "Aucun changement heure d'été programmé"
    IDS_LD_COMPTEURS_IDENTIQUES = 41019,
    IDS_LD_ENTREE_TOR = 41020,          // "%s Entrée %s déjà utilisée en Tout Ou Rien"
    IDS_LD_ENTREE_ANALOGIQUE = 41021,   // "%s Entrée %s déjà utilisée dans un comparateur analogique"
    IDS_LD_BOBINE_MULTIPLE = 41022,     // "Bobine %s utilisée plusieurs fois"
    IDS_LD_COMPOSANT_NON_POSE = 41023,  // "Composant %s non posé"
    IDS_LD_TEMPO_NULLE = 41024,         // "Valeur de temporisation nulle"
};

class CFctLdCompare : public CFctStandardLDMnemo<151> {
public:
    CFctLdCompare();
};

class CFctLdCounter : public CFctStandardLDMnemo<152> {
public:
    CFctLdCounter();
};

class CFctLdTimer : public CFctStandardLDMnemo<153> {
public:
    CFctLdTimer();
};

class CFctLdText : public CFctStandardLD<154> {
public:
    CFctLdText();
};

class CFctLdHorloge : public CFctStandardLD<155> {
public:
    CFctLdHorloge();
};

class CFctLdMemoireInterne : public CFctStandardLD<156> {
public:
    CFctLdMemoireInterne();
};

class CFctLdCompareCount : public CFctStandardLDMnemo<157> {
public:
    CFctLdCompareCount();
};

class CFctLdInTor : public CFctStandardLD<161> {
public:
    CFctLdInTor();
};

class CFctLdInBtZ : public CFctStandardLD<162> {
public:
    CFctLdInBtZ();
};

class CFctLdOutTor : public CFctStandardLD<166> {
public:
    CFctLdOutTor();
};

class CFctLdOutBacklight : public CFctStandardLD<167> {
public:
    CFctLdOutBacklight();
};

class CFctLdInEteHiver : public CFctStandardLD<168> {
public:
    CFctLdInEteHiver();
};

class CFctLdHSCounter : public CFctStandardLDMnemo<173> {
public:
    CFctLdHSCounter();
};
