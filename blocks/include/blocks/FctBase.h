#pragma once
// Root class of every function block, ladder element and the rung grid: the
// data record (pins, links, live values, parameters), the comment and display
// flags, the block stream, copying, published properties and forcing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "abi/DefFonction.h"
#include "core/BaseObjet.h"
#include "core/DevBase.h"
#include "blocks/FctServices.h"

class CBaseBuffer;
class CFctGraphe;
class CFctInfo;
struct FCTMET_DES_PARAM;
struct SFctEtatPins;
struct SPagesParam;
class IFctDc;
struct SFctRect;

// Pin groups.
enum : int {
    FCT_GROUPE_SORTIE = 0,
    FCT_GROUPE_ENTREE = 1,
    FCT_GROUPE_AUX = 2,
};

inline constexpr int FCT_NB_ENTREES = 20;
inline constexpr int FCT_NB_SORTIES = 20;
inline constexpr int FCT_NB_PINS_AUX = 10;
inline constexpr int FCT_NB_PARAMS = 2048;
inline constexpr int FCT_NB_LIENS = 64;
inline constexpr uint32_t FCT_ETAT_INITIAL = 4;
inline constexpr uint32_t FCT_ETAT_MODIFIE_LIVE = 3;
// A pin's forcing state word that holds it forced (1 or 2).
inline constexpr bool FctEtatForce(uint32_t etat)
{
    return etat == 1 || etat == 2;
}

// Mode words of the types.
enum : uint32_t {
    FCT_MODE_TYPE_ENTREE = 0x1000,
    FCT_MODE_TYPE_FONCTION = 0x1001,
    FCT_MODE_TYPE_METIER = 0x1002,
    FCT_MODE_TYPE_SFC = 0x1003,
    FCT_MODE_TYPE_LOGIQUE = 0x1004,
    FCT_MODE_TYPE_SORTIE = 0x1006,
};

// Notification codes and properties the block sends its graphics.
enum : uint32_t {
    FCT_PROP_NUMERO = 10,
    FCT_PROP_COMMENT_TEXTE = 11,
    FCT_PROP_AFFICHE = 12,
    FCT_PROP_TAILLE = 14,
    FCT_PROP_ETAT = 17,
    FCT_PROP_LD_CELLULE = 19,
    // Refresh of a block graphic; payload SAbonneData {a, b}.
    FCT_NOTIFY_GRAPHIQUE = 31,
};

// Texts of the load messages.
enum : uint32_t {
    IDS_FCT_PARAM_NON_RELU = 37114,     // "le paramètre %s n'a pas pu être relu"
    IDS_FCT_FONCTION = 37115,           // "Fonction %s (%d) : %s"
    IDS_FCT_VERSION = 37118,            // "la version (%d.%d) est différente ..."
    IDS_FCT_PINS_INCOHERENTES = 37119,  // "le nombre d'entrées (ou de sorties) ..."
    IDS_FCT_COMMENTAIRE_PERDU = 37597,  // "le commentaire de %s (%s)"
};

struct SFctSortieRec;
struct SFctPinAuxRec;

// Connection record of an input: what feeds it.
struct SFctConnexion {
    SFctSortieRec* pSource = nullptr;   // the fan-out record of an output
    SFctPinAuxRec* pSourceAux = nullptr; // the record of a third-group pin
    uint32_t nReserve = 0;
    // The forcing state of a ladder element's free logic input (a coil's),
    // which its rung feeds through a bit of its own: no source holds it.
    uint32_t nEtat = FCT_ETAT_INITIAL;
};

// Fan-out record of an output.
struct SFctSortieRec {
    uint8_t nLiens = 0;
    std::array<SFctConnexion*, FCT_NB_LIENS> liens{};
    uint16_t nReserve = 0;
    uint16_t nAdresse = 0;
    uint32_t nValeur = 0;
    uint32_t nEtat = FCT_ETAT_INITIAL;
};

// Record of a third-group pin.
struct SFctPinAuxRec {
    uint8_t nLiens = 0;
    std::array<SFctConnexion*, FCT_NB_LIENS> liens{};
    uint32_t nReserve = 0;
    uint16_t nAdresse = 0;
    uint16_t nReserve2 = 0;
    uint32_t nValeurEdit = 0;
    uint32_t nValeur = 0;
    uint32_t nEtat = FCT_ETAT_INITIAL;
};

struct SFctEntree {
    std::optional<std::string> nom;
    uint32_t nType = 0;
    std::unique_ptr<SFctConnexion> pRec;
};

struct SFctSortie {
    std::optional<std::string> nom;
    uint32_t nType = 0;
    std::unique_ptr<SFctSortieRec> pRec;
};

struct SFctPinAux {
    std::optional<std::string> nom;
    uint32_t nType = 0;
    uint8_t nAttr = 0;
    std::unique_ptr<SFctPinAuxRec> pRec;
};

// Value record of a parameter: edition value, live value, state, spare.
struct SFctValeur {
    uint32_t mot[4] = {0, 0, 0, 0};
};

struct SFctParam {
    const char* pCle = nullptr; // head of the descriptor's parameter record
    uint32_t nType = 0;
    uint8_t nAttr = 0;
    std::unique_ptr<SFctValeur> pValeur;
};

// The parameter slots of a block: as many as its kind has made (its type's
// parameters, the ranges of a time switch or clock in use, the words of a
// rung grid), up to FCT_NB_PARAMS. A slot past the last one made reads as
// an empty one (no key, no value), as a slot never given a value does: a
// block pays for the slots it uses, not for the largest kind's.
class CFctParams {
public:
    size_t size() const { return m_slots.size(); }
    // Slot i, or an empty slot past the last one made.
    const SFctParam& operator[](size_t i) const { return i < m_slots.size() ? m_slots[i] : Vide(); }
    // Slot i to write, made with those before it when missing (i below
    // FCT_NB_PARAMS).
    SFctParam& Slot(size_t i)
    {
        if (i >= m_slots.size()) {
            m_slots.resize(std::min<size_t>(i + 1, FCT_NB_PARAMS));
        }
        return m_slots.at(i);
    }
    // The slots from n on emptied (and given back).
    void Tronquer(size_t n)
    {
        if (n < m_slots.size()) {
            m_slots.resize(n);
        }
    }
    auto begin() { return m_slots.begin(); }
    auto end() { return m_slots.end(); }
    auto begin() const { return m_slots.begin(); }
    auto end() const { return m_slots.end(); }

private:
    static const SFctParam& Vide()
    {
        static const SFctParam vide;
        return vide;
    }
    std::vector<SFctParam> m_slots;
};

// The data record of one block.
struct SFctData {
    uint16_t nNumero = 0;
    uint16_t nType = 0;
    uint8_t nEntrees = 0;
    uint8_t nSorties = 0;
    uint8_t nPinsAux = 0;
    uint8_t nReserve = 0;
    uint16_t nMots = 0;
    std::array<SFctEntree, FCT_NB_ENTREES> entrees;
    std::array<SFctSortie, FCT_NB_SORTIES> sorties;
    std::array<SFctPinAux, FCT_NB_PINS_AUX> pinsAux;
    CFctParams params;
    uint8_t nVersionA = 0;
    uint8_t nVersionB = 0;
    // The id of the block that owns the record (the id cell).
    std::unique_ptr<uint32_t> pIdCell;
};

// One output or third-group pin of descriptor type 5, as collected.
struct SFctPinRef {
    CFctBase* pBloc = nullptr;
    int nPin = 0;
    int nGroupe = 0;
};

// Builds the pin graphics of a block (the block graphic's side).
class IFctPinBuilder {
public:
    virtual ~IFctPinBuilder() = default;
    // The block graphic's rectangle, block-relative.
    virtual void GetRect(int& left, int& top, int& right, int& bottom) = 0;
    // Creates a pin graphic (kind 1 input, 0 output) of the given index,
    // sized horizontal or vertical; returns its size.
    virtual void CreatePin(int kind, int index, bool vertical, int& cx, int& cy) = 0;
    // Creates a pin graphic left at its own size (a side letter that says
    // neither horizontal nor vertical).
    virtual void CreatePinSansTaille(int kind, int index) = 0;
    // Moves the last created pin and subscribes it to the graphic and block.
    virtual void PlacePin(int x, int y) = 0;
};

// The warning list of the coherence bar that the checks fill.
using CListeWarnings = std::list<CWarning>;

class CFctBase : public CBaseObjet {
public:
    CFctBase();
    ~CFctBase() override;

    // Block stream (stores and loads the common block data). Can throw
    // CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // The loader's end of load: ResolveReferences.
    void AfterLoad(CBaseBuffer& ar) override;
    // Files the pending load message and deletes the block, or takes the
    // first loaded graph. The block may no longer exist afterwards.
    virtual void ResolveReferences();

    virtual uint16_t GetType() const { return 0; }
    // The bytes of fixed fields that follow the comment in the block's
    // record of the project file: the three display flags.
    virtual size_t OctetsApresCommentaire() const { return 3; }
    virtual void EditParam(int /*ligne*/) {}
    virtual void EditValeur() {}
    // The coherence check (slot 10): 1 when the block is coherent, else 0
    // with one warning per place concerned filed in the list (none filed
    // with a null list).
    virtual int CheckParam(CListeWarnings* /*warnings*/) { return 1; }
    int CheckParam() { return CheckParam(nullptr); }
    virtual uint32_t GetMnemonique() const { return 0; }
    virtual uint32_t GetBitmap() const { return 0; }
    virtual uint32_t GetBitmapEntree(int) const { return 0; }
    virtual uint32_t GetBitmapSortie(int) const { return 0; }
    virtual bool IsBitmapEntreeSortieDiff(int) const { return false; }
    virtual int GetNbEntreesBitmap() const { return 0; }
    virtual std::string GetLibelle() { return {}; }
    virtual std::string GetLibelleLigne(int) { return {}; }
    virtual void CalcTaille(int& cx, int& cy);
    virtual std::string GetTitreLigne(int ligne) { return GetLibelleLigne(ligne); }
    virtual uint32_t SetModeType(uint32_t v) { return v; }
    virtual uint32_t GetModeType() const { return 0; }
    virtual void CopyBloc(CFctBase* source);
    virtual void PublishProprietes();
    virtual void PublishPropriete14(int valeur);
    virtual int LoadDescriptor() { return 0; }
    virtual void FreeDescriptor() {}
    // Descriptor counts and records; 0 or null without a descriptor.
    virtual uint8_t GetNbEntrees() const;
    virtual uint8_t GetNbSorties() const;
    virtual uint16_t GetNbParams() const;
    virtual uint8_t GetNbPinsAux() const;
    virtual uint32_t GetEntreeType(int i) const;
    virtual uint32_t GetSortieType(int i) const;
    virtual uint32_t GetPinAuxType(int i) const;
    virtual const char* GetEntreeDescr(int i) const;
    virtual const char* GetSortieDescr(int i) const;
    virtual const char* GetParamDescr(int i) const;
    virtual const char* GetPinAuxDescr(int i) const;
    virtual std::string GetNomType();
    virtual uint32_t GetParamAttr(int i) const;
    virtual uint32_t GetPinAuxAttr(int i) const;
    virtual void GetDescrOctets(uint8_t& a, uint8_t& b, uint8_t& c) const;
    virtual int ConvertMnemoniques(std::string& texte);
    virtual int GetNumeroPin(int groupe, int pin);
    virtual void InitData();
    virtual bool IsEntreeConnectee(int i) const;
    virtual int32_t GetPlageValeur(int /*param*/, int32_t& mini, int32_t& maxi);
    virtual int32_t GetPlageValeur2(int /*param*/, int32_t& mini, int32_t& maxi);
    virtual void SetDescriptions(const std::string&, const std::string&, const std::string&) {}
    virtual void SetEtatSorties(const SFctEtatPins& etat);
    virtual void SetParams(const FCTMET_DES_PARAM& record);
    virtual void GetDescription2(std::string& texte) { texte.clear(); }
    virtual void GetDescription3(std::string& texte) { texte.clear(); }
    virtual const SDefFonction* GetDescriptor() const { return nullptr; }
    virtual void CreateConnexions(IFctPinBuilder* /*graphic*/) {}
    // Anchor of a pin graphic by pin name; (-1, -1): no pin graphic.
    virtual void GetPositionPin(const char* /*nom*/, int& x, int& y) { x = -1; y = -1; }
    // The parameter summary and the annotation box beside the block.
    virtual void GetTexteParam(std::string& texte);
    virtual void CalcRectParam(IFctDc& dc, SFctRect& rect);
    virtual void DrawParam(IFctDc& dc, const SFctRect& rect);

    // Numbers and names.
    uint16_t GetNumero() const;
    void SetNumero(uint16_t numero);
    std::string GetNom(int which = 1);
    std::string GetNomLdVariante(int variante);
    static uint16_t MakeNumeroBlocLd(uint8_t lettre, uint8_t index)
    {
        return static_cast<uint16_t>(((lettre | 0x80) & 0xFF) << 8 | index);
    }
    // Whether a number is a ladder element's (its letter and index, as
    // MakeNumeroBlocLd makes it).
    static bool IsNumeroBlocLd(uint16_t numero) { return (numero & 0x8000) != 0; }
    uint8_t GetKindLd() const { return static_cast<uint8_t>((GetNumero() >> 8) & 127); }
    bool IsLadder() const;

    const std::string& GetCommentaire() const { return m_strCommentaire; }
    void SetCommentaire(const std::string& texte) { m_strCommentaire = texte; }
    bool IsCommentaireVide() const { return m_strCommentaire.empty(); }
    bool IsAfficheCommentaire() const { return m_bAfficheCommentaire != 0; }
    void SetAfficheCommentaire(bool v) { m_bAfficheCommentaire = v ? 1 : 0; }
    bool IsAfficheNumero() const { return m_bAfficheNumero != 0; }
    void SetAfficheNumero(bool v) { m_bAfficheNumero = v ? 1 : 0; }
    CFctGraphe* GetGraphe() const { return m_pGraphe; }
    void SetGraphe(CFctGraphe* graphe) { m_pGraphe = graphe; }
    // The document of the block's graph, else the active document.
    IFctDocument* GetDocument() const;
    int GetMode() const { return GetFctMode(GetDocument()); }

    // The data record.
    SFctData* GetData() const { return m_pData.get(); }
    void AllocData();
    void TakeData(CFctBase* other);
    // Hands the record over (the graph's table keeps pointing at it).
    std::unique_ptr<SFctData> ReleaseData() { return std::move(m_pData); }

    // Pins and links.
    SFctConnexion* GetEntree(int i) const;
    SFctSortieRec* GetSortie(int i) const;
    SFctPinAuxRec* GetPinAux(int i) const;
    std::string GetNomPin(int i, int groupe) const;
    void SetNomPin(int i, int groupe, const std::string& nom);
    void SetNomPinLd(int i, int groupe, int numero);
    void FreeNomPin(int i, int groupe);
    void SetLienEntree(int i, SFctSortieRec* source);
    void SetLienEntreeAux(int i, SFctPinAuxRec* source);
    SFctConnexion* AddLienSortie(int i, SFctConnexion* lien);
    SFctConnexion* AddLienPinAux(int i, SFctConnexion* lien);
    void RemoveLien(int i, int groupe, SFctConnexion* lien);
    uint32_t GetPinValeur(int i, int groupe) const;
    void SetPinValeur(int i, int groupe, uint32_t valeur, bool both);
    uint32_t GetPinEtat(int i, int groupe) const;
    void SetPinEtat(int i, int groupe, uint32_t etat);
    void ResetSorties();

    // Parameters.
    uint32_t GetParamMot(int i) const;
    uint32_t GetParamMot2(int i) const;
    void SetParamMot(int i, uint32_t valeur);
    uint32_t GetParam(int i) const;
    uint32_t GetValeurPinAux(int i) const;
    int GetNbParamMots() const;
    int FindParam(const char* cle) const;
    // The parameters FindParam searches, by key (the first of equal keys, as
    // FindParam finds it): built once, it matches many keys in linear time.
    std::unordered_map<std::string_view, int> IndexParams() const;
    int FindParamLockIhm() const;
    int FindPinAuxPrefixe(const char* nom) const;
    bool IsRemanent() const;
    void SetSortiePhysique(int a, int b);
    bool HasSortiePhysique() const;
    const char* GetDescrFin() const;
    CFctInfo* GetCompteurType() const;
    void DecCompteurType();
    uint32_t GetPinType(int groupe, int i) const;
    int CountEntreesType2() const;
    int CountSortiesType2() const;
    int GetPinType2ParRang(int groupe, int k) const;
    void CollectPinsType5(std::vector<SFctPinRef>& liste);
    void ValideValeursLive();
    bool IsValeursLiveModifiees() const;
    // A run starts and ends with every parameter's live value equal to its
    // initial value, in its initial state: only what is changed during the
    // run differs.
    void ResetValeursLive();

    // Pin states and forcing.
    void GetEtatPins(SFctEtatPins& etat) const;
    int ForcePin(int i, int groupe, int action, uint32_t valeur);
    void NotifyGraphiques(uint32_t a, uint32_t b);

    // Parameter record exchange.
    void GetParams(FCTMET_DES_PARAM& record) const;
    // Each page stores into the record, then the record is applied.
    virtual void ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages);
    // Each page stores into the state record, then it is applied.
    virtual void ApplyEtat(SPagesParam& pages, SFctEtatPins& etat);
    // The common parameter sheet with the block's own pages.
    int EditParamSheet(SPagesParam& pages, const std::string& titre);
    // The value dialog of a block.
    int EditValeurSheet(SPagesParam& pages, const std::string& titre);

    // Load messages.
    void SetMessageChargement(const std::string& message);
    const std::string* GetMessageChargement() const { return m_pMessage.get(); }
    void ShowErreurFonction(const std::string& texte);
    std::string FormatErreurFonction(const std::string& texte);
    // Unsubscribes and deletes the block's graphics, then the block.
    void DeleteAvecGraphiques();

    // Label work text of the text slots.
    const std::string& GetLibelleCourant() const { return m_strLibelle; }

    // Block-list column texts: 1 type name, 2 display name, 7 comment.
    virtual std::string GetTexteColonne(int colonne);
    // Pin graphics spread along the four sides of the block graphic by the
    // side letters of the pin names (fixed points for the SFC steps).
    void PlacePins(IFctPinBuilder* graphic);
    // The side letter of a pin's name; 'L' when it has none.
    char GetCotePin(int groupe, int i) const;
    // The explanatory text of a pin from the type's descriptions.
    void GetTexteEntree(int i, std::string& texte);
    void GetTexteSortie(int i, std::string& texte);
    void GetTexteParamPin(int i, std::string& texte);
    // Posts whether the block's state value is not 0 to its box graphics.
    void PublishEtatFonction();

    // Clamp of the time-switch and ladder-clock parameter table (channel
    // ranges): 3 + 6 p + 5 q entries, at most the table's size.
    virtual void SetNbPlages(int p, int q);
    // The display block recomputes its display mode when its value input
    // (input 1) is linked or unlinked.
    virtual void SetModeAffichage() {}
    // The display block recomputes its words in use after its parameters change.
    virtual void UpdateNbMots() {}
    // Resets the parameter table of a clock-like type before it is re-read.
    virtual void ResetParams() {}

protected:
    // The forcing itself: the pin's state and value, then the loader's
    // record; ForcePin runs it while the monitoring thread is held off.
    int EcrireForcage(int i, int groupe, int action, uint32_t valeur, int mode, bool ladder);
    // How many parameters FindParam and IndexParams search.
    int NbParamsCherches() const;
    // Reads the record of a previous format (ladder types of files before
    // format 15); the root reads nothing and answers false.
    virtual bool LoadDataAncien(CBaseBuffer& ar);
    bool SerializeData(CBaseBuffer& ar);
    bool LoadData(CBaseBuffer& ar);
    void MarkModified();
    void NotifyProprietes(uint32_t kind, uint32_t prop, const void* payload, uint32_t size, int depth);
    void FreeData();

    std::string m_strCommentaire;
    uint32_t m_bAfficheCommentaire = 0;
    uint32_t m_bAfficheNumero = 1;
    CFctGraphe* m_pGraphe = nullptr;
    std::unique_ptr<std::string> m_pMessage;
    std::unique_ptr<SFctData> m_pData;
    std::string m_strLibelle;
};

// Index of the previous-generation element code in a code table (count byte,
// then u32 codes); -1 when absent or the code is not known.
int FindCodeTypeQrn(const std::string& code, const uint8_t* table);
