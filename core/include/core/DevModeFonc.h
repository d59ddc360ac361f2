#pragma once
// Operating modes of a base module and their remarkable items: overrides of
// memory sizes, cycle figures and input/output groups, extensions taken out,
// and constraints on function types read by the block model.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "abi/DescModule.h"
#include "core/BaseObjet.h"

class CDevQ2;

// Kinds of remarkable items.
enum DEV_REMARQ : uint32_t {
    REMARQ_MEM = 1,
    REMARQ_PERF = 2,
    REMARQ_ES = 3,
    REMARQ_BLOC = 4,
    REMARQ_EXT = 5,
};

// Rules of a remarkable block.
enum DEV_REGLE_BLOC : uint32_t {
    REGLE_INTERDITE = 1,
    REGLE_LIMITE = 2,
};

// Constraint keys of a remarkable block; a line's pairs end with (5, 5).
enum DEV_PROP_BLOC : uint32_t {
    PROP_AUTRE = 0,
    PROP_MAXLIGNELD = 1,
    PROP_DEBUT_NUMERO = 2,
    PROP_LETTRE = 3,
    PROP_EXTENSION = 4,
    PROP_FIN = 5,
};

// The action codes of a mode's extension item: forbidden in the mode (the
// catalogue's "INTERDITE"), and taken out of the module.
inline constexpr uint32_t REMARQ_EXT_INTERDITE = 1;
inline constexpr uint32_t REMARQ_EXT_RETRAIT = 12;

struct SPropVal {
    uint32_t cle;
    uint32_t valeur;
};

class CDevRemarqElem {
public:
    explicit CDevRemarqElem(uint32_t kind) : m_nKind(kind) {}
    virtual ~CDevRemarqElem() = default;
    virtual void Apply(CDevQ2& module) const = 0;
    uint32_t GetKind() const { return m_nKind; }

private:
    uint32_t m_nKind;
};

class CDevRemarqMem : public CDevRemarqElem {
public:
    CDevRemarqMem(uint8_t memoire, uint32_t tailleElement, uint32_t valeur)
        : CDevRemarqElem(REMARQ_MEM), m_nMemoire(memoire), m_nTailleElement(tailleElement), m_nValeur(valeur)
    {
    }
    void Apply(CDevQ2& module) const override;
    uint8_t m_nMemoire;
    uint32_t m_nTailleElement;
    uint32_t m_nValeur;
};

class CDevRemarqPerf : public CDevRemarqElem {
public:
    CDevRemarqPerf(uint8_t index, uint32_t valeur) : CDevRemarqElem(REMARQ_PERF), m_nIndex(index), m_nValeur(valeur) {}
    void Apply(CDevQ2& module) const override;
    uint8_t m_nIndex;
    uint32_t m_nValeur;
};

class CDevRemarqES : public CDevRemarqElem {
public:
    CDevRemarqES(const SDescGroupeES& groupe, uint8_t index, uint32_t premiereTable)
        : CDevRemarqElem(REMARQ_ES), m_Groupe(groupe), m_nIndex(index), m_nPremiereTable(premiereTable)
    {
    }
    void Apply(CDevQ2& module) const override;
    SDescGroupeES m_Groupe;
    uint8_t m_nIndex;
    uint32_t m_nPremiereTable; // not 0: the first (inputs) table
};

class CDevRemarqBloc : public CDevRemarqElem {
public:
    CDevRemarqBloc(uint16_t typeId, uint16_t limite, uint32_t regle)
        : CDevRemarqElem(REMARQ_BLOC), m_nTypeId(typeId), m_nLimite(limite), m_nRegle(regle)
    {
    }
    void Apply(CDevQ2&) const override {}
    void AddPropVal(uint32_t cle, uint32_t valeur) { m_PropVals.push_back({cle, valeur}); }
    // True and the value of the first pair with that key; else false and 0.
    bool GetPropVal(uint32_t cle, uint32_t* valeur) const;
    uint16_t m_nTypeId;
    uint16_t m_nLimite;
    uint32_t m_nRegle;
    std::vector<SPropVal> m_PropVals;
};

class CDevRemarqExt : public CDevRemarqElem {
public:
    CDevRemarqExt(std::string nom, uint32_t action) : CDevRemarqElem(REMARQ_EXT), m_Nom(std::move(nom)), m_nAction(action) {}
    void Apply(CDevQ2& module) const override;
    std::string m_Nom;
    uint32_t m_nAction;
};

// The mode's text in the user's language (from the catalogue texts file).
class CDevModeFoncText : public CBaseObjet {
public:
    using CBaseObjet::Copy;
    void Copy(const CDevModeFoncText& other) { m_Texte = other.m_Texte; }
    std::string m_Texte;
};

class CDevModeFonc : public CBaseObjet {
public:
    using Liste = std::list<std::unique_ptr<CDevRemarqElem>>;

    CDevModeFonc() = default;
    CDevModeFonc(const CDevModeFonc&) = delete;
    CDevModeFonc& operator=(const CDevModeFonc&) = delete;

    // Writes the mode's versions and text into the module's working block,
    // then applies every item in list order.
    void Apply(CDevQ2& module) const;
    // Name, number, versions, texts and a copy of every item, in order.
    void CopyMode(const CDevModeFonc& other);

    void AddRemarqMem(uint8_t memoire, uint32_t valeur, uint32_t tailleElement);
    void AddRemarqPerf(uint32_t valeur, uint8_t index);
    void AddRemarqES(const SDescGroupeES& groupe, uint8_t index, uint32_t premiereTable);
    void AddRemarqExt(const std::string& nom, uint32_t action);
    CDevRemarqBloc* AddRemarqBloc(uint16_t typeId, uint32_t regle, uint16_t limite);

    // The first block item of the given function type, or null.
    const CDevRemarqBloc* FindRemarqBloc(uint16_t typeId) const;
    const Liste& GetRemarques() const { return m_Remarques; }

    std::string m_Nom = "Q2DC27";
    uint8_t m_nVersionA = 0;
    uint8_t m_nVersionB = 0;
    std::string m_Texte;
    uint8_t m_nVersionC = 0;
    uint8_t m_nVersionD = 0;
    uint8_t m_nVersionE = 0;
    uint16_t m_nNumero = 0;
    CDevModeFoncText m_TexteLangue;

private:
    Liste m_Remarques;
};

// Steps pos through a mode's item list and returns the next block item, pos
// then standing after it; null with pos at the end when none is left.
const CDevRemarqBloc* GetNextRemarqBloc(const CDevModeFonc::Liste& liste, CDevModeFonc::Liste::const_iterator& pos);
