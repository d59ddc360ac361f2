#pragma once
// The texts the dialogs put in their widgets: a language text by its id, and
// a text in the program's code page, each as a Qt string.
#include "core/LangString.h"
#include "platform/Text.h"

#include <QString>

#include <cstdint>
#include <string>

namespace textesqt {

inline QString Q(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

inline QString T(uint32_t id)
{
    return Q(LoadLangString(id));
}

} // namespace textesqt
