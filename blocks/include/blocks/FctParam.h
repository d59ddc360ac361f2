#pragma once
// The records a block exchanges with its parameter pages and value dialogs.
// In-process records: keys are native pointers into the type's descriptor,
// valid while the descriptor is loaded.
#include <cstdint>

inline constexpr int FCTMET_NB_PARAMS = 2048;
inline constexpr int FCTMET_NB_PINS_AUX = 10;
inline constexpr int FCTMET_NB_ENTREES = 20;
inline constexpr int FCTMET_NB_SORTIES = 20;

// {key, value}: the key is the head of a descriptor record (its name).
struct SFctParamEntree {
    const char* pCle = nullptr;
    uint32_t nValeur = 0;
};

// The parameter record: named parameters, third-group entries, then one
// connected flag per input. Value-initialise it ({}) before filling it.
struct FCTMET_DES_PARAM {
    SFctParamEntree params[FCTMET_NB_PARAMS];
    SFctParamEntree pinsAux[FCTMET_NB_PINS_AUX];
    uint8_t connectees[FCTMET_NB_ENTREES];
};

// The pin state record of value dialogs: per output its descriptor record
// and live value, then the connected flags of the inputs.
struct SFctEtatPins {
    SFctParamEntree sorties[FCTMET_NB_SORTIES];
    uint8_t connectees[FCTMET_NB_ENTREES];
};

class CFctBase;

// A parameter page of a block's sheet, as the block drives it.
class IFctParamPage {
public:
    virtual ~IFctParamPage() = default;
    // The page keeps its own copy of the record.
    virtual void LoadParams(const FCTMET_DES_PARAM& record) = 0;
    // The page writes its controls into the record.
    virtual void StoreParams(FCTMET_DES_PARAM& record) = 0;
    // Value dialogs: the pin state record in and out, and the block.
    virtual void LoadEtat(const SFctEtatPins& /*etat*/) {}
    virtual void StoreEtat(SFctEtatPins& /*etat*/) {}
    virtual void SetFct(CFctBase* /*bloc*/) {}
};

// A block's own pages: at most five.
struct SPagesParam {
    IFctParamPage* pages[5] = {};
    uint8_t nPages = 0;
};

// Answers of a sheet.
enum : int {
    FCT_IDOK = 1,
    FCT_IDCANCEL = 2,
};
