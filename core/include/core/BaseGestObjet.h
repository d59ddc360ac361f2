#pragma once
// Ordered container of persistent objects, optionally owning them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/BaseObjet.h"

class CBaseSerialiseList;

// A node of a manager's list; a position is a pointer to one (null = none).
struct CBaseNode {
    CBaseNode* pNext = nullptr;
    CBaseNode* pPrev = nullptr;
    CBaseObjet* pObjet = nullptr;
    uint32_t nId = 0; // the object's id, to tell later whether it still lives
    bool bSuivi = false; // counted by the list's OnLinked when linked
};
using POSITION = CBaseNode*;

// Object pointers in insertion order, each held once (AddObjet refuses
// duplicates; AddObjets and AddSerialiseList append as they are told). With
// auto-delete set the manager deletes its objects when emptied by DeleteAll,
// by Copy and on destruction. Stored as kind, id, a 16-bit count and a stored
// id list (CBaseSerialiseList) that the loader resolves.
class CBaseGestObjet : public CBaseObjet {
public:
    // Empty, not owning, kind OBJ_GEST_OBJET.
    CBaseGestObjet();
    // Empty, owning as told, kind OBJ_GEST_OBJET until a derived class sets
    // its own.
    explicit CBaseGestObjet(bool autoDelete);
    ~CBaseGestObjet() override;

    // Storing: kind, id, the count as a word, then the stored id list of the
    // objects. Loading: reads the count and discards it (the list arrives as
    // a separate record). Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Empties this list (deleting its objects when it owns them), appends the
    // other manager's objects and takes its auto-delete flag. When the other
    // manager owned its objects, ownership passes to this one: the other's
    // flag is cleared, so that no object ever has two owning managers.
    void Copy(CBaseObjet* other) override;

    // Unlinks the head object and deletes it, until the list is empty. An
    // object already destroyed meanwhile (listed twice, or taken along by the
    // destruction of another) is only unlinked.
    virtual void DeleteAll();
    // Storing only: every object's record, then its subscriber lists to the
    // depth, then, when depth is not 0, its subscribers to the depth.
    virtual bool SerializeObjets(CBaseBuffer& ar, int depth);
    // Null or this manager itself: 0. Already held: its position, nothing
    // else. Otherwise OnAddToGest(this) on the object, then appended.
    virtual POSITION AddObjet(CBaseObjet* object);
    // Appends the objects a writing-form stored list refers to, in order,
    // without duplicate test or OnAddToGest.
    virtual void AddSerialiseList(const CBaseSerialiseList* list);
    // Appends every object of the other manager, in order, without duplicate
    // test or OnAddToGest.
    virtual void AddObjets(const CBaseGestObjet* other);
    // Removes (without deleting) every object the other manager holds.
    virtual void RemoveObjets(const CBaseGestObjet* other);
    // Unlinks the object without deleting it; false when it was not held.
    virtual bool RemoveObjet(CBaseObjet* object);

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // The object at pos; pos moves to the next (previous) node, null after
    // the last.
    static CBaseObjet* GetNext(POSITION& pos);
    static CBaseObjet* GetPrev(POSITION& pos);
    static CBaseObjet* GetAt(POSITION pos) { return pos ? pos->pObjet : nullptr; }
    CBaseObjet* GetHead() const { return GetAt(m_pHead); }
    CBaseObjet* GetTail() const { return GetAt(m_pTail); }
    size_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION Find(const CBaseObjet* object) const;

    // Empties the list without deleting the objects.
    void RemoveAll();
    void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
    bool IsAutoDelete() const { return m_bAutoDelete; }

    // AddObjet on target for every object of this kind, in order.
    void CollectByKind(CBaseGestObjet* target, uint32_t kind) const;
    // Advances pos object by object; returns the first object of the kind,
    // null (and pos null) when the list ends first.
    CBaseObjet* FindNextByKind(POSITION& pos, uint32_t kind) const;
    // The objects of this manager that other holds move, in this manager's
    // order, to the end of other's list; the rest keep their order.
    void MoveToTail(CBaseGestObjet* other) const;

protected:
    // Told after a node is linked and before it is unlinked (not during the
    // CBaseGestObjet destructor: a derived class that needs it empties its
    // list in its own destructor).
    virtual void OnLinked(CBaseNode* node, bool linked);

    POSITION AppendNode(CBaseObjet* object);
    POSITION InsertAfterNode(POSITION after, CBaseObjet* object);
    void UnlinkNode(POSITION pos);

private:
    // Where an object stands in a long list, so that AddObjet and Find do not
    // walk it: how many nodes hold it, and its node when there is one.
    struct SPlace {
        uint32_t nNodes = 0;
        CBaseNode* pNode = nullptr; // valid when nNodes is 1; null: walk the list
    };
    static constexpr size_t kIndexFrom = 24;
    void IndexLink(CBaseNode* node);
    void IndexUnlink(CBaseNode* node);

    std::unique_ptr<std::unordered_map<const CBaseObjet*, SPlace>> m_pIndex;
    CBaseNode* m_pHead = nullptr;
    CBaseNode* m_pTail = nullptr;
    size_t m_nCount = 0;
    bool m_bAutoDelete = false;
};
