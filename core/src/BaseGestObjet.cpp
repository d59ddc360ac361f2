// The owning object manager.
#include "core/BaseGestObjet.h"

#include <vector>

#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseSerialiseList.h"

CBaseGestObjet::CBaseGestObjet()
{
    m_nKind = OBJ_GEST_OBJET;
}

CBaseGestObjet::CBaseGestObjet(bool autoDelete) : m_bAutoDelete(autoDelete)
{
    // Derived classes set their own kind; a plain manager built this way is
    // still stored as one that the loader knows.
    m_nKind = OBJ_GEST_OBJET;
}

CBaseGestObjet::~CBaseGestObjet()
{
    if (m_bAutoDelete) {
        // Non-virtual on purpose: a derived DeleteAll is already gone.
        CBaseGestObjet::DeleteAll();
    }
    RemoveAll();
}

bool CBaseGestObjet::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        if (m_nCount > 0xFFFF) {
            CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "plus de 65535 objets");
        }
        ar.WriteWord(static_cast<uint16_t>(m_nCount));
        CBaseSerialiseList list(this, GetId());
        list.Serialize(ar);
    } else {
        uint16_t ignored = 0;
        ar.ReadWord(ignored);
    }
    return true;
}

void CBaseGestObjet::Copy(CBaseObjet* other)
{
    CBaseObjet::Copy(other);
    auto* source = dynamic_cast<CBaseGestObjet*>(other);
    if (source == this) {
        return;
    }
    if (m_bAutoDelete) {
        DeleteAll();
    } else {
        RemoveAll();
    }
    if (source == nullptr) {
        return;
    }
    AddObjets(source);
    m_bAutoDelete = source->m_bAutoDelete;
    source->m_bAutoDelete = false;
}

void CBaseGestObjet::DeleteAll()
{
    while (m_pHead != nullptr) {
        CBaseObjet* object = m_pHead->pObjet;
        const uint32_t id = m_pHead->nId;
        UnlinkNode(m_pHead);
        if (IsObjetAlive(object, id)) {
            delete object;
        }
    }
}

bool CBaseGestObjet::SerializeObjets(CBaseBuffer& ar, int depth)
{
    if (!ar.IsStoring()) {
        return true;
    }
    for (POSITION pos = m_pHead; pos != nullptr;) {
        CBaseObjet* object = GetNext(pos);
        object->Serialize(ar);
        SerializeListesAbonnes(ar, object, depth);
        if (depth != 0) {
            SerializeAbonnes(ar, object, depth);
        }
    }
    return true;
}

POSITION CBaseGestObjet::AddObjet(CBaseObjet* object)
{
    if (object == nullptr || object == this) {
        return nullptr;
    }
    if (POSITION pos = Find(object)) {
        return pos;
    }
    object->OnAddToGest(this);
    return AppendNode(object);
}

void CBaseGestObjet::AddSerialiseList(const CBaseSerialiseList* list)
{
    if (list == nullptr || list->GetCount() == 0) {
        return;
    }
    for (CBaseObjet* object : list->GetObjets()) {
        if (object != nullptr && object != this) {
            AppendNode(object);
        }
    }
}

void CBaseGestObjet::AddObjets(const CBaseGestObjet* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    for (POSITION pos = other->m_pHead; pos != nullptr;) {
        CBaseObjet* object = GetNext(pos);
        if (object != this) {
            AppendNode(object);
        }
    }
}

void CBaseGestObjet::RemoveObjets(const CBaseGestObjet* other)
{
    if (other == nullptr) {
        return;
    }
    if (other == this) {
        RemoveAll();
        return;
    }
    for (POSITION pos = other->m_pHead; pos != nullptr;) {
        RemoveObjet(GetNext(pos));
    }
}

bool CBaseGestObjet::RemoveObjet(CBaseObjet* object)
{
    POSITION pos = Find(object);
    if (pos == nullptr) {
        return false;
    }
    UnlinkNode(pos);
    return true;
}

CBaseObjet* CBaseGestObjet::GetNext(POSITION& pos)
{
    CBaseObjet* object = pos->pObjet;
    pos = pos->pNext;
    return object;
}

CBaseObjet* CBaseGestObjet::GetPrev(POSITION& pos)
{
    CBaseObjet* object = pos->pObjet;
    pos = pos->pPrev;
    return object;
}

POSITION CBaseGestObjet::Find(const CBaseObjet* object) const
{
    if (object == nullptr) {
        return nullptr;
    }
    if (m_pIndex) {
        auto it = m_pIndex->find(object);
        if (it == m_pIndex->end()) {
            return nullptr;
        }
        if (it->second.nNodes == 1 && it->second.pNode != nullptr) {
            return it->second.pNode;
        }
    }
    for (POSITION pos = m_pHead; pos != nullptr; pos = pos->pNext) {
        if (pos->pObjet == object) {
            return pos;
        }
    }
    return nullptr;
}

void CBaseGestObjet::RemoveAll()
{
    while (m_pHead != nullptr) {
        UnlinkNode(m_pHead);
    }
}

void CBaseGestObjet::CollectByKind(CBaseGestObjet* target, uint32_t kind) const
{
    if (target == nullptr) {
        return;
    }
    // The target may be this manager: walk a snapshot.
    std::vector<CBaseObjet*> objects;
    for (POSITION pos = m_pHead; pos != nullptr;) {
        objects.push_back(GetNext(pos));
    }
    for (CBaseObjet* object : objects) {
        if (object->GetKind() == kind) {
            target->AddObjet(object);
        }
    }
}

CBaseObjet* CBaseGestObjet::FindNextByKind(POSITION& pos, uint32_t kind) const
{
    while (pos != nullptr) {
        CBaseObjet* object = GetNext(pos);
        if (object->GetKind() == kind) {
            return object;
        }
    }
    return nullptr;
}

void CBaseGestObjet::MoveToTail(CBaseGestObjet* other) const
{
    if (other == nullptr || other == this) {
        return;
    }
    POSITION previous = nullptr;
    for (POSITION pos = m_pHead; pos != nullptr;) {
        CBaseObjet* object = GetNext(pos);
        POSITION there = other->Find(object);
        if (there == nullptr) {
            continue;
        }
        if (previous == nullptr) {
            other->UnlinkNode(there);
            previous = other->AppendNode(object);
        } else if (there != previous) {
            other->UnlinkNode(there);
            previous = other->InsertAfterNode(previous, object);
        }
    }
}

POSITION CBaseGestObjet::AppendNode(CBaseObjet* object)
{
    return InsertAfterNode(m_pTail, object);
}

POSITION CBaseGestObjet::InsertAfterNode(POSITION after, CBaseObjet* object)
{
    auto* node = new CBaseNode;
    node->pObjet = object;
    node->nId = object->GetId();
    node->pPrev = after;
    node->pNext = after ? after->pNext : m_pHead;
    if (node->pNext != nullptr) {
        node->pNext->pPrev = node;
    } else {
        m_pTail = node;
    }
    if (after != nullptr) {
        after->pNext = node;
    } else {
        m_pHead = node;
    }
    ++m_nCount;
    IndexLink(node);
    OnLinked(node, true);
    return node;
}

void CBaseGestObjet::OnLinked(CBaseNode*, bool) {}

void CBaseGestObjet::IndexLink(CBaseNode* node)
{
    if (!m_pIndex) {
        if (m_nCount < kIndexFrom) {
            return;
        }
        m_pIndex = std::make_unique<std::unordered_map<const CBaseObjet*, SPlace>>();
        for (CBaseNode* n = m_pHead; n != nullptr; n = n->pNext) {
            SPlace& place = (*m_pIndex)[n->pObjet];
            place.pNode = ++place.nNodes == 1 ? n : nullptr;
        }
        return;
    }
    SPlace& place = (*m_pIndex)[node->pObjet];
    place.pNode = ++place.nNodes == 1 ? node : nullptr;
}

void CBaseGestObjet::IndexUnlink(CBaseNode* node)
{
    if (!m_pIndex) {
        return;
    }
    auto it = m_pIndex->find(node->pObjet);
    if (it != m_pIndex->end() && --it->second.nNodes == 0) {
        m_pIndex->erase(it);
    } else if (it != m_pIndex->end()) {
        it->second.pNode = nullptr; // which node remains is found by walking
    }
}

void CBaseGestObjet::UnlinkNode(POSITION pos)
{
    OnLinked(pos, false);
    IndexUnlink(pos);
    if (pos->pPrev != nullptr) {
        pos->pPrev->pNext = pos->pNext;
    } else {
        m_pHead = pos->pNext;
    }
    if (pos->pNext != nullptr) {
        pos->pNext->pPrev = pos->pPrev;
    } else {
        m_pTail = pos->pPrev;
    }
    --m_nCount;
    delete pos;
    if (m_nCount == 0) {
        m_pIndex.reset();
    }
}
