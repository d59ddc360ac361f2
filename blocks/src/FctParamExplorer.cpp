/*
 * Looks up keys in parameter tables, or in the parameters of a block, and gives back an index or a
 * value, with -1 when nothing fits. Each value getter runs the matching index search first. A null
 * argument ends a search at once, and the first null key ends the table, so entries behind a gap
 * are not reached.
 */
#include "blocks/FctParamExplorer.h"

#include <cstring>

#include "blocks/FctBase.h"

int CFctParamExplorer::FindIndex(const char* text, const SFctParamEntree* table)
{
    if (text == nullptr || table == nullptr) {
        return -1;
    }
    for (int i = 0; i < FCTMET_NB_PARAMS; ++i) {
        if (table[i].pCle == nullptr) {
            return -1;
        }
        if (std::strcmp(table[i].pCle, text) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t CFctParamExplorer::GetValeur(const char* text, const SFctParamEntree* table)
{
    const int i = FindIndex(text, table);
    return i < 0 ? -1 : static_cast<int32_t>(table[i].nValeur);
}

int CFctParamExplorer::FindIndexPrefixe(const char* text, const SFctParamEntree* table)
{
    if (text == nullptr || table == nullptr) {
        return -1;
    }
    // At most three characters are compared: "I1L_SET" finds the first key starting with "I1L". An
    // empty text gives n = 0 and fits the first key.
    const size_t n = strnlen(text, 3);
    for (int i = 0; i < FCTMET_NB_PINS_AUX; ++i) {
        if (table[i].pCle == nullptr) {
            return -1;
        }
        if (std::strncmp(table[i].pCle, text, n) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t CFctParamExplorer::GetValeurPrefixe(const char* text, const SFctParamEntree* table)
{
    const int i = FindIndexPrefixe(text, table);
    return i < 0 ? -1 : static_cast<int32_t>(table[i].nValeur);
}

int CFctParamExplorer::FindParamIndex(const char* text, const CFctBase* bloc)
{
    const SFctData* data = bloc ? bloc->GetData() : nullptr;
    if (data == nullptr || text == nullptr) {
        return -1;
    }
    for (int i = 0; i < FCT_NB_PARAMS; ++i) {
        const char* key = data->params[i].pCle;
        if (key == nullptr) {
            return -1;
        }
        // The text may stand anywhere in the key; the first parameter that contains it wins.
        if (std::strstr(key, text) != nullptr) {
            return i;
        }
    }
    return -1;
}

int32_t CFctParamExplorer::GetParamValeur(const char* text, const CFctBase* bloc)
{
    const int i = FindParamIndex(text, bloc);
    // An index of 0 or more implies that bloc is not null.
    return i < 0 ? -1 : static_cast<int32_t>(bloc->GetParamMot(i));
}
