// Sorting objects by position for the distribute commands.
#include "core/BaseArray.h"

#include <unordered_set>
#include <utility>

// Holds object pointers and bubble-sorts them by the left or top edge that the caller's callback
// gives, repeating passes of CompareAndSwap until one swaps nothing.
CBaseArray::CBaseArray(RectOf rectOf) : m_RectOf(std::move(rectOf)) {}

void CBaseArray::Sort(int mode, uint32_t command)
{
    if (mode != 0 || m_Objets.size() < 2) {
        return;
    }
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < m_Objets.size(); ++i) {
            // The call stands left of the ||, or it would be skipped after the first swap of a
            // pass.
            swapped = CompareAndSwap(i, command) || swapped;
        }
    }
}

bool CBaseArray::CompareAndSwap(size_t index, uint32_t command)
{
    if (!m_RectOf || index + 1 >= m_Objets.size()) {
        return false;
    }
    CBaseObjet* first = m_Objets[index];
    CBaseObjet* second = m_Objets[index + 1];
    // A null entry never moves, so objects are not sorted across it.
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const SBaseRect a = m_RectOf(*first);
    const SBaseRect b = m_RectOf(*second);
    // Strictly greater: equal edges keep their order, and the passes come to an end.
    bool greater = false;
    if (command == ID_REPARTIR_HORIZONTAL) {
        greater = a.left > b.left;
    } else if (command == ID_REPARTIR_VERTICAL) {
        greater = a.top > b.top;
    }
    if (greater) {
        std::swap(m_Objets[index], m_Objets[index + 1]);
    }
    return greater;
}

void CBaseArray::DeleteAll()
{
    std::unordered_set<CBaseObjet*> seen;
    std::vector<CBaseObjet*> objects;
    // Emptied first, so a destructor that looks at this array finds no dying pointers.
    objects.swap(m_Objets);
    for (CBaseObjet* object : objects) {
        if (object != nullptr && seen.insert(object).second) {
            delete object;
        }
    }
}
