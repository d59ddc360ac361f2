#pragma once
// User-visible texts by numeric identifier: the language text file first,
// then the built-in table. Texts are Windows-1252 bytes.
#include <cstdint>
#include <string>

std::string LoadLangString(uint32_t id);
