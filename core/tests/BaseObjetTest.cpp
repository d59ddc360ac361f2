// Identity, kind codes, the registry and its map.
#include <set>

#include "BaseTestSupport.h"
#include "core/BaseKinds.h"

using namespace basetest;

// Checks how core objects get their identity, how the root class stores itself, and how the kind
// table and the map behave. The registry tests run on BaseCoreTest, which counts objects before
// the body and again in TearDown, so whatever a test creates must be gone by its end. Ids come
// from one counter shared by the classes created here, buffers included. The kind and map tests
// use plain TEST because they create no registered objects.
class BaseObjetTest : public BaseCoreTest {};

TEST_F(BaseObjetTest, idsFollowTheCounterWhateverTheClass)
{
    // The counter holds the last id given, not the next one, so the first object below gets before
    // + 1.
    const uint32_t before = g_NextObjetId;
    CFakeObjet a;
    CBaseGestObjet b;
    CBaseBuffer c(true, MEDIUM_FICHIER);
    EXPECT_EQ(a.GetId(), before + 1);
    EXPECT_EQ(b.GetId(), before + 2);
    EXPECT_EQ(c.GetId(), before + 3);
    EXPECT_EQ(FindObjet(a.GetId()), &a);
    EXPECT_EQ(FindObjet(c.GetId()), &c);
    EXPECT_EQ(b.GetKind(), OBJ_GEST_OBJET);
    EXPECT_EQ(c.GetKind(), OBJ_BUFFER);
    EXPECT_EQ(a.GetGest(), nullptr);
}

TEST_F(BaseObjetTest, destroyedObjectsLeaveTheRegistryAndIdsAreNeverReused)
{
    uint32_t id = 0;
    {
        CFakeObjet a;
        id = a.GetId();
        EXPECT_TRUE(IsObjetAlive(&a, id));
    }
    EXPECT_EQ(FindObjet(id), nullptr);
    CFakeObjet b;
    EXPECT_GT(b.GetId(), id);
}

TEST_F(BaseObjetTest, lastObjectGoneFreesTheTableAndTheNextOneRefillsIt)
{
    if (g_MapObjets.GetCount() != 0) {
        // Tests of other classes in this program may keep objects for their
        // whole suite; ctest runs every test in a process of its own.
        GTEST_SKIP() << "objects of other suites alive";
    }
    // Allocated on the heap so that the test decides when the last object goes: the delete must
    // empty the registry before the next object is made.
    auto* only = new CFakeObjet;
    EXPECT_TRUE(g_MapObjets.HasTable());
    delete only;
    EXPECT_FALSE(g_MapObjets.HasTable());
    CFakeObjet again;
    EXPECT_EQ(g_MapObjets.GetCount(), 1u);
    EXPECT_EQ(FindObjet(again.GetId()), &again);
}

TEST_F(BaseObjetTest, storedObjectBeginsWithKindThenIdLittleEndian)
{
    MemStore store(16);
    CBaseObjet plain;
    plain.Serialize(store.ar);
    const uint32_t id = plain.GetId();
    const std::vector<uint8_t> expected = {0, 0, 0, 0, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16),
                                           uint8_t(id >> 24)};
    EXPECT_EQ(store.Written(), expected);

    MemStore second(16);
    CBaseGestObjet gest;
    CBaseObjet* asBase = &gest;
    // The qualified call skips any override, so only the root's kind and id are written. Byte 3 is
    // the top byte of the little-endian kind, hence 0x80 for a manager.
    asBase->CBaseObjet::Serialize(second.ar);
    EXPECT_EQ(second.Written()[3], 0x80);
    EXPECT_EQ(second.Written()[0], 0x00);
}

TEST_F(BaseObjetTest, loadingSideOfTheRootReadsNothing)
{
    uint8_t bytes[4] = {1, 2, 3, 4};
    CBaseBuffer ar(false, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(bytes, sizeof bytes);
    CBaseObjet plain;
    // CFakeObjet::Serialize relies on this: after the root call it reads its value at once, so
    // kind and id must already have been consumed.
    EXPECT_TRUE(plain.Serialize(ar));
    EXPECT_EQ(ar.GetOffset(), 0u);
}

TEST(BaseKindsTest, tableCodesAreDistinctAndFamiliesHold)
{
    std::set<uint32_t> seen;
    for (uint32_t kind : kAllKinds) {
        EXPECT_TRUE(seen.insert(kind).second) << std::hex << kind;
        const uint32_t family = kind >> 28;
        EXPECT_TRUE(family == 1 || family == 2 || family == 4 || family == 8) << std::hex << kind;
        if (family == 4 && kind != OBJ_GFX) {
            // The mask drops the family digit. Clearing the lowest set bit then leaves zero only
            // when at most one bit was set: 8 & 7 is 0, but 6 & 5 is 4.
            const uint32_t bits = kind & 0x0FFFFFFF;
            EXPECT_EQ(bits & (bits - 1), 0u) << "one bit per graphic class: " << std::hex << kind;
        }
    }
    EXPECT_EQ(seen.size(), 45u);
    EXPECT_TRUE(IsKnownKind(OBJ_GFX_LD_TEXTE));
    EXPECT_FALSE(IsKnownKind(0x20000003));
    EXPECT_TRUE(IsKindFonctionLike(OBJ_FONCTION));
    EXPECT_TRUE(IsKindFonctionLike(OBJ_GRAPHE));      // 0x20000007 holds every bit of 0x20000004
    EXPECT_FALSE(IsKindFonctionLike(OBJ_GEST_LIEN));
    EXPECT_TRUE(IsKindVue(OBJ_VUE_LD_TEXTES));
    EXPECT_FALSE(IsKindVue(OBJ_FONCTION));
}

TEST(BaseMapTest, iteratesBucketsInOrderNewestFirstWithinABucket)
{
    CBaseMap<uint32_t, int> map;
    EXPECT_FALSE(map.HasTable());
    // (key >> 4) % 17: 0x10 -> 1, 0x120 -> 1 (18 % 17), 0x20 -> 2, 0x05 -> 0.
    map.SetAt(0x10, 1);
    map.SetAt(0x20, 2);
    map.SetAt(0x120, 3);
    map.SetAt(0x05, 4);
    map.SetAt(0x10, 5); // replacing keeps the place
    std::vector<uint32_t> keys;
    for (const auto& [key, value] : map.Entries()) {
        keys.push_back(key);
    }
    // Bucket 0 holds 0x05, bucket 1 holds 0x120 ahead of the older 0x10, and bucket 2 holds 0x20.
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x05, 0x120, 0x10, 0x20}));
    EXPECT_EQ(*map.Lookup(0x10), 5);
    EXPECT_EQ(map.Lookup(0x30), nullptr);
    EXPECT_TRUE(map.RemoveKey(0x120));
    EXPECT_FALSE(map.RemoveKey(0x120));
    EXPECT_EQ(map.GetCount(), 3u);
    map.RemoveKey(0x10);
    map.RemoveKey(0x20);
    map.RemoveKey(0x05);
    EXPECT_FALSE(map.HasTable());
}
