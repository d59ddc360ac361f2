#pragma once
// A small array of object pointers that the distribute commands sort by
// position.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/BaseObjet.h"
#include "core/BaseTypes.h"

// Commands that sort an array of objects by their rectangles.
enum : uint32_t {
    ID_REPARTIR_HORIZONTAL = 32805, // by left coordinate
    ID_REPARTIR_VERTICAL = 32806,   // by top coordinate
};

// Does not own its elements (DeleteAll deletes them on request).
class CBaseArray {
public:
    // Gives the rectangle of an element; the graphic objects supply it.
    using RectOf = std::function<SBaseRect(const CBaseObjet&)>;

    explicit CBaseArray(RectOf rectOf = {});
    virtual ~CBaseArray() = default;

    // Mode 0: bubble sort, passes over indexes 0 to size - 2 until one makes
    // no swap. Other modes do nothing.
    virtual void Sort(int mode, uint32_t command);
    // Swaps elements index and index + 1 when the first one's left (command
    // ID_REPARTIR_HORIZONTAL) or top (ID_REPARTIR_VERTICAL) coordinate is
    // strictly greater; returns whether it swapped. Equal elements keep
    // their order.
    virtual bool CompareAndSwap(size_t index, uint32_t command);
    // Deletes every non-null element (each once) and empties the array.
    void DeleteAll();

    void Add(CBaseObjet* object) { m_Objets.push_back(object); }
    size_t GetSize() const { return m_Objets.size(); }
    CBaseObjet* GetAt(size_t index) const { return m_Objets.at(index); }
    void SetAt(size_t index, CBaseObjet* object) { m_Objets.at(index) = object; }
    void RemoveAll() { m_Objets.clear(); }

private:
    std::vector<CBaseObjet*> m_Objets;
    RectOf m_RectOf;
};
