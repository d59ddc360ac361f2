#include "core/LangString.h"

// Placeholder until the language resources land: every text is absent.
std::string LoadLangString(uint32_t)
{
    return {};
}
