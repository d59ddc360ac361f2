#pragma once
// The parameter pages a block class shows in its sheet belong to the page
// library, which installs one maker here; a block asks it for a page by its
// dialog id. Without a maker (or for an id it does not know) the block's
// sheet shows the common comment page alone.
#include <cstdint>
#include <functional>
#include <memory>

#include "blocks/FctParam.h"

using FctCreateurPage = std::function<std::unique_ptr<IFctParamPage>(uint32_t idDialogue)>;

// Installs the maker (an empty one removes it).
void SetFctCreateurPage(FctCreateurPage createur);
// A new page of the dialog id, or null.
std::unique_ptr<IFctParamPage> CreateFctPage(uint32_t idDialogue);
