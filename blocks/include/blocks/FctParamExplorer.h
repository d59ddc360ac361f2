#pragma once
// Look-ups of a value by its key name in a parameter record's name tables or
// in a block's parameter entries. -1 stands for "absent", which a stored -1
// cannot be told from: callers that store -1 use the index look-ups.
#include <cstdint>

#include "blocks/FctParam.h"

class CFctBase;

class CFctParamExplorer {
public:
    virtual ~CFctParamExplorer() = default;

    // First entry whose name equals text, over at most 2048 entries, ending
    // at a null name.
    static int FindIndex(const char* text, const SFctParamEntree* table);
    static int32_t GetValeur(const char* text, const SFctParamEntree* table);
    // First entry whose name begins with the first 3 characters of text, over
    // at most 10 entries, ending at a null name.
    static int FindIndexPrefixe(const char* text, const SFctParamEntree* table);
    static int32_t GetValeurPrefixe(const char* text, const SFctParamEntree* table);
    // First parameter entry of the block whose key contains text.
    static int FindParamIndex(const char* text, const CFctBase* bloc);
    // Its edition value (word 0).
    static int32_t GetParamValeur(const char* text, const CFctBase* bloc);
};
