/*
 * Finds a compiled-in text by binary search, which relies on the generated table being in
 * ascending id order.
 */
#include "texts/BuiltinTexts.h"

#include "TextTableEntry.h"

#include <algorithm>

namespace texts {

std::optional<std::string_view> FindBuiltinText(uint32_t id)
{
    const detail::TextTableEntry* const end = detail::kBuiltinTexts + detail::kBuiltinTextCount;
    const auto* found = std::lower_bound(detail::kBuiltinTexts, end, id,
        [](const detail::TextTableEntry& entry, uint32_t wanted) { return entry.id < wanted; });
    // The search stops at the first id not below the wanted one, so a larger id or the end means
    // there is no such text.
    if (found == end || found->id != id)
        return std::nullopt;
    return std::string_view(found->text, found->length);
}

size_t BuiltinTextCount()
{
    return detail::kBuiltinTextCount;
}

} // namespace texts
