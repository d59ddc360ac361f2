// The object manager and the object array.
#include <memory>

#include "BaseTestSupport.h"
#include "core/BaseArray.h"
#include "core/BaseSerialiseList.h"

using namespace basetest;

namespace {

// Walks from head to tail. GetNext returns the object at pos and moves pos on, which is why the
// loop has no step of its own; an empty manager gives an empty vector.
std::vector<CBaseObjet*> Contents(const CBaseGestObjet& gest)
{
    std::vector<CBaseObjet*> out;
    for (POSITION pos = gest.GetHeadPosition(); pos != nullptr;) {
        out.push_back(CBaseGestObjet::GetNext(pos));
    }
    return out;
}

// The same walk from the tail through GetPrev. Tests compare both directions because a list can
// have sound forward links and broken backward ones.
std::vector<CBaseObjet*> ContentsBackwards(const CBaseGestObjet& gest)
{
    std::vector<CBaseObjet*> out;
    for (POSITION pos = gest.GetTailPosition(); pos != nullptr;) {
        out.push_back(CBaseGestObjet::GetPrev(pos));
    }
    return out;
}

} // namespace

class BaseGestObjetTest : public BaseCoreTest {};

TEST_F(BaseGestObjetTest, addKeepsOrderHoldsEachObjectOnceAndRefusesNullAndItself)
{
    CBaseGestObjet gest;
    CFakeObjet a, b, c;
    POSITION first = gest.AddObjet(&a);
    gest.AddObjet(&b);
    // Adding an object already held gives back its existing position rather than null, so a caller
    // cannot tell a duplicate from a first add by testing for null.
    EXPECT_EQ(gest.AddObjet(&a), first);
    gest.AddObjet(&c);
    EXPECT_EQ(gest.AddObjet(nullptr), nullptr);
    // A manager is itself a CBaseObjet and could be passed as its own element, so AddObjet has to
    // refuse that case explicitly.
    EXPECT_EQ(gest.AddObjet(&gest), nullptr);
    EXPECT_EQ(Contents(gest), (std::vector<CBaseObjet*>{&a, &b, &c}));
    EXPECT_EQ(ContentsBackwards(gest), (std::vector<CBaseObjet*>{&c, &b, &a}));
    // a was offered twice but its hook ran once: the duplicate add must not count.
    EXPECT_EQ(a.m_nAddToGest, 1);
    EXPECT_EQ(gest.GetHead(), &a);
    EXPECT_EQ(gest.GetTail(), &c);
    EXPECT_EQ(gest.GetCount(), 3u);
    EXPECT_EQ(CBaseGestObjet::GetAt(nullptr), nullptr);
}

TEST_F(BaseGestObjetTest, removeUnlinksWithoutDeleting)
{
    CBaseGestObjet gest;
    CFakeObjet a, b, c, stranger;
    gest.AddObjet(&a);
    gest.AddObjet(&b);
    gest.AddObjet(&c);
    // The result tells whether the object was found. The objects here live on the stack, so a
    // removal that deleted them would be an invalid delete.
    EXPECT_TRUE(gest.RemoveObjet(&b));
    EXPECT_FALSE(gest.RemoveObjet(&stranger));
    EXPECT_EQ(Contents(gest), (std::vector<CBaseObjet*>{&a, &c}));
    // other shares only c with gest; stranger is not in gest and has to be passed over without
    // effect, which leaves a alone.
    CBaseGestObjet other;
    other.AddObjet(&c);
    other.AddObjet(&stranger);
    gest.RemoveObjets(&other);
    EXPECT_EQ(Contents(gest), (std::vector<CBaseObjet*>{&a}));
    gest.RemoveAll();
    EXPECT_TRUE(gest.IsEmpty());
    EXPECT_EQ(gest.GetHeadPosition(), nullptr);
    EXPECT_EQ(gest.GetHead(), nullptr);
    // An emptied manager must stay usable: b, removed earlier, can be added again and becomes the
    // only entry.
    gest.AddObjet(&b);
    EXPECT_EQ(Contents(gest), (std::vector<CBaseObjet*>{&b}));
}

TEST_F(BaseGestObjetTest, appendingFormsSkipDuplicateTestAndAddHook)
{
    CBaseGestObjet source;
    CFakeObjet a, b;
    source.AddObjet(&a);
    source.AddObjet(&b);
    CBaseGestObjet target;
    target.AddObjet(&a);
    // AddObjets appends without looking for duplicates: target already holds a, receives a and b,
    // and ends as a, a, b.
    target.AddObjets(&source);
    EXPECT_EQ(Contents(target), (std::vector<CBaseObjet*>{&a, &a, &b}));
    // The two calls come from source.AddObjet and target.AddObjet. The bulk append adds none,
    // which is why b, added singly only to source, stays at 1.
    EXPECT_EQ(a.m_nAddToGest, 2);
    EXPECT_EQ(b.m_nAddToGest, 1);

    CBaseGestObjet fromList;
    CBaseSerialiseList writing(&source, source.GetId());
    // Appends the objects of a list built over source, in the same order; a null list is accepted
    // and changes nothing.
    fromList.AddSerialiseList(&writing);
    fromList.AddSerialiseList(nullptr);
    EXPECT_EQ(Contents(fromList), (std::vector<CBaseObjet*>{&a, &b}));
}

TEST_F(BaseGestObjetTest, ownerDeletesItsObjectsOnDestructionAndDeleteAll)
{
    {
        CBaseGestObjet owner(true);
        owner.AddObjet(new CFakeObjet);
        owner.AddObjet(new CFakeObjet);
        CFakeObjet* twice = new CFakeObjet;
        owner.AddObjet(twice);
        // Declared after owner, so it is destroyed first and drops its pointer to twice while that
        // object still exists.
        CBaseGestObjet again;
        again.AddObjet(twice);
        owner.AddObjets(&again); // listed twice: still deleted once
        // Three objects are alive although owner has four entries, since twice fills two of them.
        // Destruction must bring the count back to m_nFakes exactly.
        EXPECT_EQ(CFakeObjet::s_nVivants, m_nFakes + 3);
    }
    EXPECT_EQ(CFakeObjet::s_nVivants, m_nFakes);

    CBaseGestObjet notOwner;
    notOwner.AddObjet(new CFakeObjet);
    notOwner.DeleteAll(); // deletes whatever the flag says
    EXPECT_TRUE(notOwner.IsEmpty());
}

TEST_F(BaseGestObjetTest, objectTakenAlongByAnotherIsNotDeletedTwice)
{
    struct CCascade : CFakeObjet {
        // Deleting the cascade also deletes its partner, which owner lists as its second entry.
        // When DeleteAll gets there the object is already gone, so it must notice this instead of
        // deleting a stale pointer.
        ~CCascade() override { delete partner; }
        CBaseObjet* partner = nullptr;
    };
    CBaseGestObjet owner(true);
    auto* cascade = new CCascade;
    cascade->partner = new CFakeObjet;
    owner.AddObjet(cascade);
    owner.AddObjet(cascade->partner);
    owner.DeleteAll();
    EXPECT_TRUE(owner.IsEmpty());
    EXPECT_EQ(CFakeObjet::s_nVivants, m_nFakes);
}

// Runs the four combinations of ownership flags. With target owning and source not, for example,
// Copy deletes previous, target then stops owning, and x and y are left for the test to delete.
TEST_F(BaseGestObjetTest, copyTakesTheFlagAndPassesOwnershipSoNothingIsDeletedTwice)
{
    struct Case {
        bool targetOwns;
        bool sourceOwns;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "target " << c.targetOwns << " source " << c.sourceOwns);
        const int fakes = CFakeObjet::s_nVivants;
        auto* source = new CBaseGestObjet(c.sourceOwns);
        auto* target = new CBaseGestObjet(c.targetOwns);
        auto* previous = new CFakeObjet;
        target->AddObjet(previous);
        // Read before Copy, which may delete previous. Afterwards the pointer must not be
        // dereferenced, so the liveness check takes the saved id along with it.
        const uint32_t previousId = previous->GetId();
        auto* x = new CFakeObjet;
        auto* y = new CFakeObjet;
        source->AddObjet(x);
        source->AddObjet(y);

        // Copy replaces the target's content, hands it the source's flag and clears that flag on
        // the source. If both kept it, x and y would be deleted by each manager.
        target->Copy(source);
        EXPECT_EQ(target->IsAutoDelete(), c.sourceOwns);
        EXPECT_FALSE(source->IsAutoDelete());
        EXPECT_EQ(Contents(*target), (std::vector<CBaseObjet*>{x, y}));
        // The target's flag from before the copy decides the fate of its old content: an owner
        // deletes it, any other manager merely lets go of it.
        EXPECT_EQ(IsObjetAlive(previous, previousId), !c.targetOwns);
        if (!c.targetOwns) {
            delete previous;
        }
        // The source goes first, to show that it no longer deletes x and y even when it owned them
        // before the copy.
        delete source;
        EXPECT_TRUE(IsObjetAlive(x, x->GetId()));
        delete target;
        // Here neither manager owned x and y after the copy, so they outlive both and are deleted
        // by hand to bring the count back.
        if (!c.sourceOwns) {
            delete x;
            delete y;
        }
        EXPECT_EQ(CFakeObjet::s_nVivants, fakes);
    }
}

TEST_F(BaseGestObjetTest, collectAndFindByKind)
{
    CBaseGestObjet gest;
    CFakeObjet a(OBJ_GFX_TEXTE), b(OBJ_GFX_FORME), c(OBJ_GFX_TEXTE);
    gest.AddObjet(&a);
    gest.AddObjet(&b);
    gest.AddObjet(&c);
    CBaseGestObjet texts;
    gest.CollectByKind(&texts, OBJ_GFX_TEXTE);
    gest.CollectByKind(nullptr, OBJ_GFX_TEXTE);
    EXPECT_EQ(Contents(texts), (std::vector<CBaseObjet*>{&a, &c}));

    POSITION pos = gest.GetHeadPosition();
    // pos is taken by reference and moved past each match: the first call returns a, the second
    // skips b and returns c, and the third finds nothing. pos is null once the list is used up.
    EXPECT_EQ(gest.FindNextByKind(pos, OBJ_GFX_TEXTE), &a);
    EXPECT_EQ(gest.FindNextByKind(pos, OBJ_GFX_TEXTE), &c);
    EXPECT_EQ(gest.FindNextByKind(pos, OBJ_GFX_TEXTE), nullptr);
    EXPECT_EQ(pos, nullptr);
}

TEST_F(BaseGestObjetTest, moveToTailReordersTheCommonObjects)
{
    struct Case {
        const char* mine;   // this manager's order, by letter
        const char* other;  // the other manager's order
        const char* result; // the other's order afterwards
    };
    const Case cases[] = {
        {"db", "abcde", "acedb"},
        {"bd", "abcde", "acebd"},
        {"xy", "abc", "abc"},   // nothing in common: unchanged
        {"", "abc", "abc"},
        {"cxa", "abc", "bca"},
        {"e", "abcde", "abcde"},
        {"abc", "abc", "abc"},
    };
    CFakeObjet pool[26];
    auto object = [&](char letter) { return &pool[letter - 'a']; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " into " + c.other);
        CBaseGestObjet mine, other;
        for (const char* p = c.mine; *p; ++p) {
            mine.AddObjet(object(*p));
        }
        for (const char* p = c.other; *p; ++p) {
            other.AddObjet(object(*p));
        }
        // Moves the objects both managers hold to the end of other, in the order of mine. For
        // "cxa" into "abc", x is not in other and is ignored, b stays in front, and c and a
        // follow: "bca".
        mine.MoveToTail(&other);
        std::string result;
        for (CBaseObjet* o : Contents(other)) {
            // Turns an object back into its letter by its index in pool, the inverse of object().
            // The pointer subtraction is valid because each object comes from that array.
            result += static_cast<char>('a' + (static_cast<CFakeObjet*>(o) - pool));
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ContentsBackwards(other).size(), result.size());
    }
}

// Long lists keep an index; they must answer exactly as a walk would.
TEST_F(BaseGestObjetTest, longListsAnswerLikeShortOnes)
{
    std::vector<std::unique_ptr<CFakeObjet>> pool;
    for (int i = 0; i < 80; ++i) {
        pool.push_back(std::make_unique<CFakeObjet>());
    }
    CBaseGestObjet gest;
    CBaseGestObjet twice;
    for (int i = 0; i < 60; ++i) {
        gest.AddObjet(pool[i].get());
    }
    // Takes indices 0, 3, up to 57, so 20 objects, and gest grows from 60 to 80 entries. Pool
    // objects 60 to 79 are never added and must be reported as absent.
    for (int i = 0; i < 60; i += 3) {
        twice.AddObjet(pool[i].get());
    }
    gest.AddObjets(&twice); // every third object now listed twice
    // The reference answer: a plain scan that returns the first position of an object, or null.
    // Find must agree with it even for objects listed twice.
    auto walk = [&](const CBaseObjet* o) {
        for (POSITION pos = gest.GetHeadPosition(); pos != nullptr; pos = pos->pNext) {
            if (pos->pObjet == o) {
                return pos;
            }
        }
        return POSITION(nullptr);
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& o : pool) {
            ASSERT_EQ(gest.Find(o.get()), walk(o.get()));
        }
        // Remove a spread of objects, some of them listed twice.
        for (int i = round; i < 80; i += 4) {
            gest.RemoveObjet(pool[i].get());
        }
    }
    CBaseObjet* present = gest.GetHead();
    CBaseGestObjet order;
    order.AddObjet(present);
    // A manager holding one object moves that object to the tail of gest. The comparison below
    // repeats the check after this reordering and after the last round of removals.
    order.MoveToTail(&gest);
    EXPECT_EQ(gest.GetTail(), present);
    for (const auto& o : pool) {
        ASSERT_EQ(gest.Find(o.get()), walk(o.get()));
    }
    gest.RemoveAll();
    EXPECT_EQ(gest.Find(pool[0].get()), nullptr);
}

namespace {

// Counts the comparisons the sort asks for.
class CountingArray : public CBaseArray {
public:
    using CBaseArray::CBaseArray;
    // Works only because Sort calls this virtual method for its comparisons. Forwarding to the
    // base keeps the resulting order unchanged.
    bool CompareAndSwap(size_t index, uint32_t command) override
    {
        ++comparisons;
        return CBaseArray::CompareAndSwap(index, command);
    }
    int comparisons = 0;
};

} // namespace

TEST_F(BaseGestObjetTest, arraySortsByLeftOrTopAndKeepsEqualsInOrder)
{
    // value = left * 100 + top
    CFakeObjet a(OBJ_GFX_FORME, 3 * 100 + 1, "a"), b(OBJ_GFX_FORME, 1 * 100 + 3, "b"),
        c(OBJ_GFX_FORME, 3 * 100 + 2, "c"), d(OBJ_GFX_FORME, 2 * 100 + 0, "d");
    // Supplies the rectangle the array sorts by. A value of 301 gives left 3 and top 1; the width
    // and height of 10 are the same for all.
    auto rectOf = [](const CBaseObjet& o) {
        const auto& f = static_cast<const CFakeObjet&>(o);
        const auto left = static_cast<int32_t>(f.m_nValue / 100);
        const auto top = static_cast<int32_t>(f.m_nValue % 100);
        return SBaseRect{left, top, left + 10, top + 10};
    };
    auto names = [](const CBaseArray& array) {
        std::string out;
        for (size_t i = 0; i < array.GetSize(); ++i) {
            out += static_cast<CFakeObjet*>(array.GetAt(i))->m_strName;
        }
        return out;
    };
    CountingArray array(rectOf);
    for (CFakeObjet* o : {&a, &b, &c, &d}) {
        array.Add(o);
    }
    array.Sort(0, ID_REPARTIR_HORIZONTAL);
    EXPECT_EQ(names(array), "bdac"); // a and c share left 3: a stays first
    array.Sort(0, ID_REPARTIR_VERTICAL);
    // The tops are d 0, a 1, c 2 and b 3, so this order differs from the one by left.
    EXPECT_EQ(names(array), "dacb");
    const int before = array.comparisons;
    // With 1 as first argument the sort makes no comparison at all, where 0 did sort.
    array.Sort(1, ID_REPARTIR_VERTICAL);
    EXPECT_EQ(array.comparisons, before);

    for (size_t size : {0u, 1u}) {
        CountingArray small(rectOf);
        if (size == 1) {
            small.Add(&a);
        }
        small.Sort(0, ID_REPARTIR_HORIZONTAL);
        EXPECT_EQ(small.comparisons, 0);
    }
}

TEST_F(BaseGestObjetTest, arrayDeleteAllDeletesEachElementOnce)
{
    CBaseArray array;
    auto* a = new CFakeObjet;
    // Offers the same object twice with a null between. DeleteAll has to skip the null and delete
    // a a single time.
    array.Add(a);
    array.Add(nullptr);
    array.Add(a);
    array.Add(new CFakeObjet);
    array.DeleteAll();
    EXPECT_EQ(array.GetSize(), 0u);
}
