#pragma once
// The ladder element classes: each is the ladder layer with its type code,
// family template and pictures, and adds its own checks and texts.
#include <cstdint>
#include <string>

#include "blocks/FctDisplayBase.h"
#include "core/CanalHorloge.h"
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

// Slot 43 of a ladder element for a pin of a group, reachable from any
// block that has screen mnemonics.
class IFctMnemoniqueLd {
public:
    virtual ~IFctMnemoniqueLd() = default;
    virtual int ConvertMnemoniques(int groupe, int pin, std::string& texte) = 0;
};

// Ladder element with screen mnemonics: slot 43 for a pin of a group.
template <uint16_t N>
class CFctStandardLDMnemo : public CFctStandardLD<N>, public IFctMnemoniqueLd {
public:
    using CFctBase::ConvertMnemoniques;
    int ConvertMnemoniques(int groupe, int pin, std::string& texte) override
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
    int CheckParamLd(CListeWarnings* warnings) override;
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    // Raw analog bytes (0-255 for 0.0-9.9 V) and tenths of a volt.
    static int ConvertOctetVersDixiemes(int octet);
    static int ConvertDixiemesVersOctet(int dixiemes);
    static std::string FormatDixiemes(int octet);
    // Operand k: an analog input's name, or the reference value.
    std::string GetNomOperande(int k);
    int GetDialogueParam() const override { return 2039; }
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {false, true, 0};
        return true;
    }
    bool IsPageLiee() const override { return false; }
};

class CFctLdCounter : public CFctStandardLDMnemo<152> {
public:
    CFctLdCounter();
    int CheckParamLd(CListeWarnings* warnings) override;
    int32_t GetPlageValeur(int, int32_t& mini, int32_t& maxi) override;
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    int GetDialogueParam() const override { return 2037; }
    // The live-value page, in simulation and monitoring.
    void EditValeur() override;
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {true, true, 0};
        return true;
    }
};

class CFctLdTimer : public CFctStandardLDMnemo<153> {
public:
    CFctLdTimer();
    int CheckParamLd(CListeWarnings* warnings) override;
    // Set-points A (and B for the two-duration modes) are not zero.
    int CheckConsignes(CListeWarnings* warnings);
    static bool IsModeReset(int mode);
    static bool IsModeDeuxDurees(int mode);
    int32_t GetPlageValeur(int, int32_t& mini, int32_t& maxi) override;
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    // A set-point or current value in the unit's form.
    static std::string FormatValeur(int unite, int16_t v);
    int GetDialogueParam() const override { return 2038; }
    // The live-value page of both delays, in simulation and monitoring.
    void EditValeur() override;
    // The marks and the mode's diagram.
    bool GetBoiteLd(SBoiteLd& boite) override;
    // The diagram bitmap of a mode, 0 outside 1-11.
    static uint32_t GetDiagramme(int mode);
};

// The text element shows its screen through the display base: the box is
// the screen picture with a modification line per embedded variable in use.
class CFctLdText : public CFctStandardLD<154>, public CFctDisplayBase {
public:
    CFctLdText();
    int CheckParamLd(CListeWarnings* warnings) override;
    // Every element whose value the text shows is placed in the grid.
    int CheckComposantsPoses(CListeWarnings* warnings);
    // Variable v's value input is linked to the source pin.
    bool IsVariableLiee(int v, const SFctPinRef& source) const;
    std::string GetTexteColonne(int colonne) override;
    // The summary is the screen, 4 lines of 18 tab-separated cells.
    std::string GetTexteParam() override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override { CalcRectEcran(this, dc, rect); }
    void DrawParam(IFctDc& dc, const SFctRect& rect) override { DrawEcran(this, dc, rect.left, rect.top); }
    // The text fills the screen from its first cell.
    void GetPositionTexte(const FCTMET_DES_PARAM&, int& colonne, int& ligne) override
    {
        colonne = 0;
        ligne = 0;
    }
    // The 72 screen characters with the variables' values in place, made
    // by the text page's builder (LdServices); without it the characters
    // as the parameters hold them.
    void GetTexteAffiche(std::string& texte, const FCTMET_DES_PARAM& params) override;
    // Variable v (0-3): -1 when not in use, else whether it may be changed
    // from the module's keys.
    int GetStyleLigne(int v) override;
    // Variable v's column and line counted from 1; (0, 0) when not in use.
    void GetPositionModif(int v, int& colonne, int& ligne) override;
    int GetDialogueParam() const override { return 436; }
    // Puts the words in use back to the definition's count.
    ~CFctLdText() override;
    // The text page writes into the element itself: nothing to apply.
    void ApplyParams(FCTMET_DES_PARAM&, SPagesParam&) override {}
    // Stored anywhere but in the project file, the text element takes the
    // link records of its variable inputs along. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Link records of the graph for inputs 2 to 9 (values and formats).
    void BuildLiensEntrees();
};

// A stored link of a file before format 15 from a source pin (its number
// and link kind) to a text element: variable 1 of the element shows that
// pin, with the pin's display-variable code, and its place moves left when
// the value's text would run past the end of its screen line. Nothing
// happens without an active document or when the element is in no graph.
void ConvertLienTexteAncien(CFctBase* source, int pin, uint32_t kind, CFctBase* texte);


// The clock: four channels, each an ON and an OFF event, dated or weekly,
// kept as parameter words: 0 lock, 1 the dated count a, then a dated events
// of 6 words {code, 0, month, day, hour, minute}, then the weekly count b,
// then b weekly events of 5 words {code, 31, day mask, hour, minute}.
// Event code: channel x 2, + 1 OFF, + 64 ON, + 128 weekly.
class CFctLdHorloge : public CFctStandardLD<155> {
public:
    CFctLdHorloge();
    ~CFctLdHorloge() override;
    int CheckParamLd(CListeWarnings* warnings) override;
    // A new element gets the default program.
    void InitData() override;
    // Words in use 3 + 6a + 5b; the entries from 3 on are made when missing.
    void SetNbPlages(int a, int b) override;
    // Frees the entries from 3 on.
    void ResetParams() override;
    // Word i of the program; past the words in use, 0 and bit 0 of erreur set.
    uint16_t GetMot(int i, uint8_t& erreur) const;
    // Decodes the program into count channel records.
    void GetPlages(SCanalHorloge* table, int count) const;
    // Rewrites the program from the four channel records: two events per
    // channel, ON then OFF, dated channels first.
    static void SetPlages(CFctBase& horloge, const SCanalHorloge* canaux);
    // Eight weekly events of no day at 00:00.
    void InitPlages();
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    int GetDialogueParam() const override { return 416; }
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {false, true, 0};
        return true;
    }
    // The clock page writes the channels itself when they changed, inside
    // one undo step; the record is not applied afterwards.
    void ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages) override;
};

// The coils that keep a bit (internal memory, discrete output): a blank
// summary, the memory page and a box with the retain mark alone.
template <uint16_t N>
class CFctLdBobineRemanente : public CFctStandardLD<N> {
public:
    std::string GetTexteParam() override { return " "; }
    int GetDialogueParam() const override { return 2040; }
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {true, false, 0};
        return true;
    }
};

class CFctLdMemoireInterne : public CFctLdBobineRemanente<156> {
public:
    CFctLdMemoireInterne();
    int CheckParamLd(CListeWarnings* warnings) override;
};

class CFctLdCompareCount : public CFctStandardLDMnemo<157> {
public:
    CFctLdCompareCount();
    int CheckParamLd(CListeWarnings* warnings) override;
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    std::string GetFormule();
    int GetDialogueParam() const override { return 2047; }
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {false, true, 0};
        return true;
    }
    bool IsPageLiee() const override { return false; }
};

class CFctLdInTor : public CFctStandardLD<161> {
public:
    CFctLdInTor();
    int CheckParamLd(CListeWarnings* warnings) override;
};

class CFctLdInBtZ : public CFctStandardLD<162> {
public:
    CFctLdInBtZ();
};

class CFctLdOutTor : public CFctLdBobineRemanente<166> {
public:
    CFctLdOutTor();
    int CheckParamLd(CListeWarnings* warnings) override;
};

class CFctLdOutBacklight : public CFctStandardLD<167> {
public:
    CFctLdOutBacklight();
    // No page of its own: the sheet holds the common page alone, and the
    // keys and the duration keep the values of the type definition.
    int CheckParamLd(CListeWarnings* warnings) override;
};

class CFctLdInEteHiver : public CFctStandardLD<168> {
public:
    CFctLdInEteHiver();
    int CheckParamLd(CListeWarnings* warnings) override;
};

class CFctLdHSCounter : public CFctStandardLDMnemo<173> {
public:
    CFctLdHSCounter();
    std::string GetTexteParam() override;
    std::string GetTexteColonne(int colonne) override;
    int GetDialogueParam() const override { return 2052; }
    bool GetBoiteLd(SBoiteLd& boite) override
    {
        boite = {true, true, 0};
        return true;
    }
    bool IsPageLiee() const override { return false; }
};
