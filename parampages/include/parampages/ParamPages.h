#pragma once
// Installs the page maker of the block classes' parameter pages: the block
// model asks it for a page by the page's dialog id.
#include <cstdint>
#include <memory>

#include "blocks/FctParam.h"

// The page of a dialog id, or null for an id without a page here.
std::unique_ptr<IFctParamPage> CreeParamPage(uint32_t idDialogue);
void InstallParamPages();
