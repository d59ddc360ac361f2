#pragma once
// Small records owned by the program graph: the stored form of one link, a
// family of ladder elements, and the per-type usage record.
#include <cstdint>
#include <list>

#include "core/BaseObjet.h"
#include "core/DevModeFonc.h" // SPropVal: a module's property value for a type

class CBaseBuffer;
class CFctGraphe;
class CFctBase;

// Kinds of link records.
enum : uint32_t {
    FCT_LIEN_SORTIE = 0,
    FCT_LIEN_PIN_AUX = 2,
    FCT_LIEN_INDEFINI = 255,
};

// One connection between a pin of one block and an input of another, as
// written to and read from a stream.
class CFctLien final : public CBaseObjet {
public:
    CFctLien();
    // The object part, then source number (word), source pin (byte), kind
    // (byte), destination number (word), destination input (byte).
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;

    uint16_t m_nSource = 0;
    uint8_t m_nPinSource = 0;
    uint32_t m_nKindLien = FCT_LIEN_INDEFINI;
    uint16_t m_nDestination = 0;
    uint8_t m_nEntree = 0;
};

// Called with each block of a walk.
class IFctVisiteur {
public:
    virtual ~IFctVisiteur() = default;
    virtual void Visit(CFctBase* bloc) = 0;
};

// A family of ladder elements of one type.
class CFctGroupe {
public:
    CFctGroupe() = default;
    virtual ~CFctGroupe() = default;
    void ForEachBloc(IFctVisiteur* visiteur);
    uint32_t GetBitmapId(int colonne) const;

    uint16_t m_nType = 0;
    uint16_t m_nNumero = 0;
    uint32_t m_nLettre = 0;
    CFctGraphe* m_pGraphe = nullptr;
};

// Bitmap id of a family letter, column 0 to 3; 460 for an unknown letter.
uint32_t GetBitmapLettre(uint32_t lettre, int colonne);

// Modes of a usage record.
enum : uint32_t {
    FCT_INFO_LIBRE = 0,
    FCT_INFO_INTERDIT = 1,
    FCT_INFO_LIMITE = 2,
};

// How many blocks of one type a program holds, and the module's limit.
class CFctInfo final : public CBaseObjet {
public:
    explicit CFctInfo(uint16_t type = 0);
    // Counts one more; whether the mode allows it (the count stays raised
    // when it does not).
    int AddInstance();
    // Counts one less, never below 0.
    void RemoveInstance();
    void Reset();

    uint32_t m_nCount = 0;
    uint32_t m_nMaximum = 0;
    uint32_t m_nMode = FCT_INFO_LIBRE;
    uint16_t m_nType = 0;
    std::list<SPropVal> m_Proprietes;
};
