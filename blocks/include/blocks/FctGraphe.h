#pragma once
// The model of one program: its blocks (FBD blocks, or ladder elements and
// the rung grid), extended business blocks, usage records, element groups,
// the header record with its two block tables and the bit-move map; and the
// static block factory with the prototype blocks.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctLien.h"
#include "core/BaseGestObjet.h"

class CBaseBuffer;
class CFctModeleCompil;
struct SEnteteProgramme;
struct SFctPlacement;
struct SModeleProgramme;

inline constexpr int FCT_TAILLE_ENTETE_STOCKEE = 258;
inline constexpr int FCT_NB_TABLE_BLOCS = 256;
inline constexpr int FCT_NB_TABLE_EXT = 16;

// Texts of the graph's messages.
enum : uint32_t {
    IDS_FCT_GRAPHE_PLEIN = 37061,     // "Impossible d'ajouter cette fonction au graphe programme."
    IDS_FCT_BINAIRE_METIER = 37116,   // "Quarnware 2 ne possède pas le binaire chargeable ..."
    IDS_FCT_MAX_EXEMPLAIRES = 37227,  // "Le nombre maximum d'exemplaire de la fonction %s a été atteint."
    IDS_FCT_TITRE = 38091,            // "Titre"
    IDS_FCT_AUTEUR = 38092,           // "Auteur"
};

// The header record: the stored bytes (0-257, and two more), then the
// extended block table and the block table (data records, contiguous from
// entry 0, a null entry ends the used part).
struct SFctEntete {
    std::array<uint8_t, 260> octets{};
    std::array<SFctData*, FCT_NB_TABLE_EXT> tableExt{};
    std::array<SFctData*, FCT_NB_TABLE_BLOCS> tableBlocs{};
};

// A bit-move entry.
struct CFctDeplacementBitInfo {
    virtual ~CFctDeplacementBitInfo() = default;
    uint32_t nPremier = 0;
    uint32_t nSecond = 0;
};

// A module limit for one type, as UpdateInfos takes it.
struct SFctLimite {
    uint16_t nType = 0;
    uint16_t nMaximum = 0;
    uint32_t nMode = 0;
    std::list<SPropVal> proprietes;
};

// A link graphic as RenumeroteLiens sees it.
class IFctLienLibelle {
public:
    virtual ~IFctLienLibelle() = default;
    // 0 output link, 2 third-group link, others are not labelled.
    virtual int GetKindLien() const = 0;
    // Whether the graphic took the label.
    virtual bool SetLibelle(const std::string& libelle) = 0;
};

// Makes a fresh block of a compiled-in class.
using FctCreateur = std::function<CFctBase*()>;

class CFctGraphe : public CBaseObjet {
public:
    CFctGraphe();
    ~CFctGraphe() override;

    // Stores the owner and fills the header; for an FBD document one usage
    // record per prototype. 1, or 0 when the header cannot be made.
    int Init(IFctDocument* document);
    IFctDocument* GetDocument() const { return m_pDocument; }
    // The other graph's counters and stored ids, then its block objects
    // (which leave the other graph: no block is held by two graphs).
    void Copy(CBaseObjet* other) override;

    // ------------------------------------------------ factory and prototypes
    // Installs (or replaces) the class of a type code.
    static void RegisterBloc(uint16_t type, FctCreateur createur);
    // The compiled-in templates for the 72 codes, as at start-up.
    static void RegisterBlocsStandard();
    static bool IsTypeCompile(uint16_t type);
    // The block of a type: its class, else a library block, else a
    // placeholder that keeps the code. Null only when allocation fails.
    static CFctBase* CreateBloc(uint16_t type);
    // CreateBloc, the type's descriptor loaded when it is not yet, and a
    // fresh data record.
    static CFctBase* CreateBlocData(uint16_t type);
    static CFctBase* CreatePrototype(uint16_t type);
    static void CreatePrototypesFbd();
    static void CreatePrototypesLd();
    static void DeletePrototypes();
    static CBaseGestObjet& Prototypes();
    static CFctBase* FindBlocParType(uint16_t type);
    static CFctBase* FindPrototypeParMnemonique(uint32_t code);
    static bool IsTypeLadder(uint16_t type) { return type >= 151 && type <= 174; }
    static uint32_t GetCaractereNumero(int n);
    static int FindNumeroCaractere(uint32_t c);
    // The block-number label: "B%02d".
    static std::string FormatNumeroBloc(uint16_t numero);
    // The loader entry of blocks (type word, then the factory).
    static void RegisterLoaders();

    // ------------------------------------------------ adding and removing
    CFctBase* NewBloc(uint16_t type, IFctDocument* document = nullptr);
    // Takes a block made outside the graph (a pasted one) as NewBloc takes
    // a new one: a business block must find free slots (else it is deleted,
    // with the message that says why, and false comes back); then it is
    // numbered into the graph.
    bool AdopterBloc(CFctBase* bloc);
    int AddBloc(CFctBase* bloc, int numbering);
    int AttachBloc(CFctBase* bloc);
    void RemoveObjet(CFctBase* bloc);
    void DeleteBlocs();
    void DeleteBlocsExt();
    void RemoveBlocsInterdits(CBaseGestObjet& liste);
    // Removes and deletes every extended business-function block whose
    // type and slot the module configuration no longer offers.
    void PurgeMetierExt(const std::function<bool(uint16_t type, uint8_t index)>& offert);

    // ------------------------------------------------ look-ups
    CBaseGestObjet& GetBlocs() { return m_Blocs; }
    CBaseGestObjet& GetBlocsExt() { return m_BlocsExt; }
    // The module slots each business type of the program holds: reserved
    // by its first block, given back when its last block leaves.
    std::map<uint16_t, int>& GetSlotsMetier() { return m_SlotsMetier; }
    CBaseGestObjet& GetInfos() { return m_Infos; }
    CFctInfo* FindInfo(uint16_t type) const;
    CFctBase* GetBloc(uint16_t numero) const;
    CFctBase* FindBlocGraphique(const SFctData* data) const;
    bool IsNumeroUtilise(uint16_t numero) const;
    CFctBase* FindLdDispatcher() const;
    CFctBase* FindMetierExt(uint16_t type, uint8_t index) const;
    void ForEachBlocType(IFctVisiteur* visiteur, uint16_t type);
    void ForEachElementLd(IFctVisiteur* visiteur, uint16_t type);
    bool FindElementLd(uint16_t type);
    void ApplyValeursLive();
    // Whether a parameter's live value differs from its initial value.
    bool HasValeursLive() const;
    // Every parameter's live value back to its initial value.
    void ResetValeursLive();
    void RefreshBlocs();
    void ClearSortiesLive();
    // Every pin's forcing state word: outputs', third-group pins' and the
    // ladder coils' inputs'.
    void ForEachEtatPin(const std::function<void(uint32_t&)>& f);
    // Every forced pin back to free, once the run that held it has ended.
    void OublierForcages();
    void CollectSortiesType(std::vector<SFctPinRef>& liste, uint16_t type);
    void CollectSortiesType5(std::vector<SFctPinRef>& liste);
    void IndexBlocs(std::map<uint16_t, CFctBase*>& map) const;
    void FindTexte(const std::string& texte, CBaseGestObjet& results, bool casse, bool entier, int kind);
    // Whether a candidate text answers a search: equal to it under whole
    // word, else holding it; both upper-cased unless the case matters.
    static bool TexteCorrespond(const std::string& candidat, const std::string& texte, bool casse, bool entier);
    CFctBase* FindEntreeSource(const SFctConnexion* e, int& entree) const;

    // ------------------------------------------------ header and tables
    SFctEntete* GetEntete() const { return m_pEntete.get(); }
    SFctData** GetTableEntete() const { return m_pEntete ? m_pEntete->tableBlocs.data() : nullptr; }
    int AddTableBloc(SFctData* data);
    int AddTableExt(SFctData* data);
    int RemoveTableBloc(const SFctData* data);
    int RemoveTableExt(const SFctData* data);
    int CountTableBlocs(int& count) const;
    uint8_t GetBlocParIndex(int i) const { return i >= 0 && i < 512 ? m_TableElements[i][0] : 0; }
    // The program's forced physical outputs: three banks of 8 bits.
    uint8_t* GetSortiesForcees() { return m_SortiesForcees.data(); }

    // ------------------------------------------------ numbering
    uint8_t NextNumeroLibre();
    // A free number taken for a block kept outside the program: the
    // program's next block starts looking after it.
    uint8_t TakeNumeroLibre();
    void RenumeroteBlocs();
    void RenumeroteLiens(const std::vector<IFctLienLibelle*>& liens);
    uint8_t GetNextNumero() const { return m_nNextNumero; }
    uint16_t GetNextLibelle() const { return m_nNextLibelle; }
    // The number of the next link name, the counter then moving on (it is
    // stored with the graph, so that names go on after a reopening).
    uint16_t TakeNextLibelle() { return m_nNextLibelle++; }

    // ------------------------------------------------ groups, bit moves, limits
    CFctGroupe* FindOrAddGroupe(uint16_t type, uint32_t valeur);
    CFctGroupe* FindGroupe(uint16_t numero) const;
    size_t GetNbGroupes() const { return m_Groupes.size(); }
    void ClearGroupes();
    void ForEachBlocGroupe(uint16_t numero, IFctVisiteur* visiteur);
    bool GetDeplacementBit1(uint16_t key, uint32_t& out) const;
    bool GetDeplacementBit2(uint16_t key, uint32_t& out) const;
    void SetDeplacementBit(uint16_t key, uint32_t first, uint32_t second);
    void CopyDeplacementsBit(CFctGraphe* target) const;
    void UpdateInfos(const std::vector<SFctLimite>& limites, IFctVisiteur* visiteur);
    void CollectNomsCompare(const std::vector<std::string>& noms, std::vector<std::string>& utilises);
    void RemoveLienPartout(SFctConnexion* lien);

    // ------------------------------------------------ persistence
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void AfterLoad(CBaseBuffer& ar) override;
    void BuildLiens(const SFctConnexion* filtre);
    void SerializeLiens(CBaseBuffer& ar);
    CBaseGestObjet& GetLiens() { return m_Liens; }

    // ------------------------------------------------ read-back programs
    // Makes one block per record of a decompiled model's function list (its
    // number, operand and parameter values) and joins their pins as the
    // records' links say. Returns the number of records that could not
    // become a block (a type without class or definition).
    int CreateBlocsTable(const SModeleProgramme& modele);
    // Takes the stored part of a program header, then clears the vertical
    // links of the rung grid that have no partner in the next or previous row.
    void RestoreEntete(const SEnteteProgramme& entete);
    // Places the blocks column by column by their generation rank in a
    // compiled model (highest rank, the inputs, on the left): 144 units
    // across and twice the grid step down, both halved while the layout is
    // wider than largeur or higher than hauteur, down to 12.
    std::vector<SFctPlacement> ArrangeBlocs(const CFctModeleCompil& compile, int largeur, int hauteur,
                                            int pasGrille) const;

private:
    void RelinkLiens(CBaseBuffer& ar);
    // f(block) for each block of the list, in order.
    template <typename F>
    void ForEach(F f) const
    {
        for (POSITION pos = m_Blocs.GetHeadPosition(); pos != nullptr;) {
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
                f(bloc);
            }
        }
    }

    IFctDocument* m_pDocument = nullptr;
    CBaseGestObjet m_Infos{true};
    CBaseGestObjet m_Blocs{false};
    uint32_t m_nIdBlocs = 0;
    CBaseGestObjet m_BlocsExt{false};
    uint32_t m_nIdBlocsExt = 0;
    CBaseGestObjet m_Liens{true};
    uint32_t m_nIdLiens = 0xFFFFFFFF;
    uint8_t m_nNextNumero = 0;
    uint16_t m_nNextLibelle = 1;
    std::unique_ptr<SFctEntete> m_pEntete;
    std::array<std::array<uint8_t, 4>, 512> m_TableElements{};
    std::map<uint16_t, CFctDeplacementBitInfo> m_DeplacementsBit;
    std::list<CFctGroupe*> m_Groupes;
    std::array<uint8_t, 3> m_SortiesForcees{};
    std::map<uint16_t, int> m_SlotsMetier;
    bool m_bDestruction = false;
};

// Reads the graph header of a project file before format 15 into the stored
// header bytes (FCT_TAILLE_ENTETE_STOCKEE of them). Those files store it as a
// size word and that many bytes, laid out as today's from the start but of
// a size that changed with the versions: what the stored part holds today is
// taken, anything beyond it skipped, and a shorter header leaves the bytes
// it lacks as they were.
void ReadEnteteAncienGraphe(CBaseBuffer& ar, uint8_t* entete);
