// Object streams: writing a graph of objects, loading it back and relinking.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "BaseLoadTestSupport.h"
#include "core/BaseFile.h"
#include "core/BaseSerialiseList.h"
#include "core/LangString.h"
#include "platform/Notifier.h"

using namespace basetest;

namespace {

// The graph every round trip writes: a manager of three objects, one of them
// observed by a fourth object (a link), and a block observed by the first.
struct SourceGraph {
    // link subscribes to b but is not added to gest, so it can reach the stream only through b's
    // subscribers.
    SourceGraph()
    {
        a = new CFakeObjet(OBJ_GFX_TEXTE, 1, "a");
        b = new CFakeObjet(OBJ_GFX_FORME, 2, "b");
        c = new CFakeObjet(OBJ_GFX_TEXTE, 3, "c");
        link = new CFakeObjet(OBJ_GFX_LIEN, 4, "link");
        gest.AddObjet(a);
        gest.AddObjet(b);
        gest.AddObjet(c);
        AddAbonne(b, link);
    }
    // gest was built without the owner flag, so its objects are deleted explicitly, and link,
    // which it does not list, separately.
    ~SourceGraph() { gest.DeleteAll(); delete link; }

    void Write(CBaseBuffer& ar)
    {
        // The manager's record and id list go out before the objects they name, so a loader meets
        // ids whose objects it has not read yet and has to resolve them later.
        gest.Serialize(ar);
        gest.SerializeObjets(ar, 1);
    }

    CBaseGestObjet gest;
    CFakeObjet* a;
    CFakeObjet* b;
    CFakeObjet* c;
    CFakeObjet* link;
};

std::vector<std::string> Names(const CBaseGestObjet& gest)
{
    std::vector<std::string> out;
    for (POSITION pos = gest.GetHeadPosition(); pos != nullptr;) {
        // The cast is unchecked, so this helper is only for managers whose entries are all
        // CFakeObjet.
        out.push_back(static_cast<CFakeObjet*>(CBaseGestObjet::GetNext(pos))->m_strName);
    }
    return out;
}

// Checks the loaded copy of a SourceGraph and deletes it.
void CheckAndDeleteCopy(SourceGraph& source, CBaseGestObjet* copy)
{
    // A failed ASSERT leaves this helper only; the test that called it continues.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source.gest);
    EXPECT_NE(copy->GetId(), source.gest.GetId());
    EXPECT_EQ(Names(*copy), (std::vector<std::string>{"a", "b", "c"}));
    auto* b = static_cast<CFakeObjet*>(copy->GetHead());
    POSITION pos = copy->GetHeadPosition();
    // Called just to advance pos from a to b; the returned object is not needed.
    CBaseGestObjet::GetNext(pos);
    b = static_cast<CFakeObjet*>(CBaseGestObjet::GetAt(pos));
    EXPECT_NE(b, source.b);
    EXPECT_EQ(b->m_nValue, 2u);
    // link is the last object the source creates and ids grow, so an id above link's cannot be one
    // reused from the source.
    EXPECT_GT(b->GetId(), source.link->GetId()); // fresh ids
    auto* link = dynamic_cast<CFakeObjet*>(GetFirstAbonne(b));
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link, source.link);
    EXPECT_EQ(link->m_strName, "link");
    // The relation is checked from both ends, and the counts of 1 show that relinking did not
    // subscribe link twice.
    EXPECT_EQ(link->GetNbAbonnements(), 1u);
    EXPECT_EQ(CountAbonnes(b, 0), 1u);
    for (POSITION p = copy->GetHeadPosition(); p != nullptr;) {
        EXPECT_EQ(static_cast<CFakeObjet*>(CBaseGestObjet::GetNext(p))->m_nAfterLoad, 1);
    }
    EXPECT_EQ(link->m_nAfterLoad, 1);
    // link belongs to no manager, so it is deleted by hand. Setting the flag on copy then lets its
    // destructor take a, b and c.
    delete link;
    copy->SetAutoDelete(true);
    delete copy;
}

// Loads a whole stream from ar and returns the manager it held.
CBaseGestObjet* LoadGraph(CBaseBuffer& ar)
{
    CBaseLoadScope scope;
    LoadObjets(ar, 0, nullptr);
    CBaseGestObjet found;
    // Collects while the load is still open. found does not own what it lists, so the manager
    // survives it and passes to the caller, who must delete it. If none was loaded, the result is
    // null.
    CollectLoadedByKind(OBJ_GEST_OBJET, &found);
    scope.End(ar);
    EXPECT_EQ(found.GetCount(), 1u);
    return static_cast<CBaseGestObjet*>(found.GetHead());
}

// Loads bytes and returns the code of the exception raised, or 0xFFFFFFFF when the load succeeds.
// Unwinding destroys the scope before the handler runs, so the abort is complete by the time the
// caller looks at the registry.
uint32_t LoadFailureCode(std::vector<uint8_t> bytes, CBaseDocContext* document = nullptr,
                         std::string* detail = nullptr)
{
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    try {
        CBaseLoadScope scope;
        LoadObjets(in, 0, document);
        scope.End(in);
    } catch (const CBaseException& e) {
        if (detail != nullptr) {
            *detail = e.GetDetail();
        }
        return e.GetCode();
    }
    return 0xFFFFFFFF;
}

void PutDWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, the order the stream uses: 0x20000003 becomes 03 00 00 20.
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

class BaseLoadTest : public BaseCoreTest {
protected:
    void SetUp() override
    {
        BaseCoreTest::SetUp();
        m_nFirstNew = g_NextObjetId + 1;
    }
    void TearDown() override
    {
        // The dialog callback is global and may capture a test's locals by reference, so it is
        // cleared even when a test stops early.
        SetLoadWarningsDialog({});
        BaseCoreTest::TearDown();
    }

    FakeKinds m_kinds;
    platform::RecordingNotifier m_notifier;
    // Declared after m_notifier and therefore destroyed before it: the recorder outlives the time
    // it is installed.
    platform::ScopedNotifier m_scoped{m_notifier};
    uint32_t m_nFirstNew = 0;
};

TEST_F(BaseLoadTest, graphRoundTripsThroughMemoryWithNewIdsSameOrderAndRelinks)
{
    SourceGraph source;
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) { source.Write(ar); });
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    CheckAndDeleteCopy(source, LoadGraph(in));
    // A load without warnings must not show any message.
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(BaseLoadTest, graphRoundTripsThroughFilesOnDiskAndInMemory)
{
    SourceGraph source;
    // The process id in the name keeps test runs in parallel from writing to the same file.
    const std::string path = testing::TempDir() + "quarn-core-stream-" + std::to_string(getpid()) + ".bin";
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory);
        CBaseFile file(true, inMemory);
        ASSERT_TRUE(file.Create(path));
        source.Write(file);
        // Writing the same graph into the size counter must give the file's real length. It uses
        // the file medium so that both go through the same format.
        CBaseBufferTaille size(MEDIUM_FICHIER);
        source.Write(size);
        EXPECT_EQ(file.GetLength(), size.GetTaille());
        file.SetStoring(false);
        // Writing left the position at the end, so without the rewind the load would find nothing
        // to read.
        file.SeekToBegin();
        CheckAndDeleteCopy(source, LoadGraph(file));
    }
    std::filesystem::remove(path);
}

// A project file cut short anywhere is never read with stale values: a cut
// inside a record fails the load, a cut between records may load what came
// before it, and either way nothing is left behind.
TEST_F(BaseLoadTest, truncatedProjectFileFailsInsideARecordAndLeavesNothing)
{
    SourceGraph source;
    // The subscriber list goes last, so that a cut inside its words is not
    // caught by a later record.
    const std::vector<uint8_t> full = StoreStream(
        [&](CBaseBuffer& ar) {
            // Written record by record instead of through Write, because this test needs to fix
            // the order itself.
            source.gest.Serialize(ar);
            for (CBaseObjet* object : {source.a, source.b, source.c, source.link}) {
                object->Serialize(ar);
            }
            SerializeListesAbonnes(ar, source.b, 1);
        },
        MEDIUM_FICHIER);
    const std::set<uint32_t> recordKinds = {OBJ_GEST_OBJET, OBJ_SERIALISE_LIST, OBJ_LIST_ABONNE,
                                            OBJ_GFX_TEXTE,  OBJ_GFX_FORME,      OBJ_GFX_LIEN};
    // Tells whether a cut at this offset falls between two records, by checking that the four
    // bytes found there form one of the known kinds. Offset 0 counts as a boundary: an empty file
    // simply loads nothing.
    auto startsRecord = [&](size_t at) {
        if (at == 0) {
            return true;
        }
        uint32_t kind = 0;
        for (int i = 0; i < 4; ++i) {
            kind |= static_cast<uint32_t>(full[at + i]) << (8 * i);
        }
        return recordKinds.count(kind) != 0;
    };
    const std::string path = testing::TempDir() + "quarn-core-cut-" + std::to_string(getpid()) + ".bin";
    // Baselines taken before the loop. Each cut has to return to both, whether its load succeeded
    // or was refused, so a leak shows at the length that caused it.
    const size_t objets = g_MapObjets.GetCount();
    const int fakes = CFakeObjet::s_nVivants;
    int refused = 0;
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        {
            // The block closes the stream, which flushes it, before the file is opened again for
            // reading.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(full.data()), static_cast<std::streamsize>(length));
        }
        {
            CBaseFile in(false);
            ASSERT_TRUE(in.Open(path));
            // Marks the ids that the coming load will hand out. After a successful partial load
            // nobody owns the new objects, and DeleteObjectsFrom clears them by this mark.
            const uint32_t firstNew = g_NextObjetId + 1;
            try {
                CBaseLoadScope scope;
                LoadObjets(in, 0, nullptr);
                scope.End(in);
                EXPECT_TRUE(startsRecord(length)) << "a record cut short was loaded";
                DeleteObjectsFrom(firstNew);
            } catch (const CBaseException&) {
                // Nothing to delete here: the scope has already aborted the load while the
                // exception left the try block.
                ++refused;
            }
        }
        ExpectRegistryConsistent();
        ASSERT_EQ(g_MapObjets.GetCount(), objets);
        ASSERT_EQ(CFakeObjet::s_nVivants, fakes);
    }
    std::filesystem::remove(path);
    // Most offsets lie inside a record, so most loads must fail. Without this check, a test in
    // which hardly anything was refused could go unnoticed.
    EXPECT_GT(refused, static_cast<int>(full.size()) / 2);
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(BaseLoadTest, managerOfThreeWritesItsIdListRecord)
{
    SourceGraph source;
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) { source.gest.Serialize(ar); });
    // kind, id, count word, then the list: kind, own id, owner id, count, 3 ids
    ASSERT_EQ(bytes.size(), 4 + 4 + 2 + 4 + 4 + 4 + 2 + 12u);
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    uint32_t kind, id, listKind, listId, owner;
    uint16_t count, listCount;
    // The fields carry no names or separators, so they have to be read with the widths and in the
    // order in which they were written.
    in.ReadDWord(kind);
    in.ReadDWord(id);
    in.ReadWord(count);
    in.ReadDWord(listKind);
    in.ReadDWord(listId);
    in.ReadDWord(owner);
    in.ReadWord(listCount);
    EXPECT_EQ(kind, uint32_t(OBJ_GEST_OBJET));
    EXPECT_EQ(id, source.gest.GetId());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(listKind, uint32_t(OBJ_SERIALISE_LIST));
    // The id list is an object with an id of its own; its owner field is what ties it back to the
    // manager.
    EXPECT_NE(listId, id);
    EXPECT_EQ(owner, id);
    EXPECT_EQ(listCount, 3);
    for (CFakeObjet* o : {source.a, source.b, source.c}) {
        uint32_t stored = 0;
        in.ReadDWord(stored);
        EXPECT_EQ(stored, o->GetId());
    }
}

TEST_F(BaseLoadTest, afterLoadRunsOnBlocksThenViewManagersThenTheRest)
{
    // The document offers this view as the live one of its kind. The stored view record then
    // resolves to it instead of creating a second view.
    CFakeVue liveView(OBJ_VUE_EDIT);
    CFakeDocument document;
    document.lives.push_back(&liveView);
    auto* shape = new CFakeObjet(OBJ_GFX_FORME, 0, "shape");
    auto* block = new CFakeBloc(7);
    block->m_strName = "block";
    auto* text = new CFakeObjet(OBJ_GFX_TEXTE, 0, "text");
    CFakeVue sourceView(OBJ_VUE_EDIT);
    sourceView.AddObjet(shape);
    // The block is stored second, between the two graphics, so a loader that ran AfterLoad in
    // stream order would fail the journal check.
    sourceView.AddObjet(block);
    sourceView.AddObjet(text);
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) {
        sourceView.Serialize(ar);
        sourceView.SerializeObjets(ar, 0);
    });
    sourceView.DeleteAll();

    // Drops whatever was recorded while building and deleting the source, so that only entries
    // from the load are compared.
    Journal().clear();
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    {
        CBaseLoadScope scope;
        LoadObjets(in, OBJ_VUE_EDIT, &document);
        EXPECT_EQ(GetLoadDocument(), &document);
        EXPECT_EQ(GetLoadContextKind(), uint32_t(OBJ_VUE_EDIT));
        scope.End(in);
    }
    // Inside the last pass the order is that of the load map's buckets.
    ASSERT_EQ(Journal().size(), 4u);
    EXPECT_EQ(Journal()[0], "afterload block");
    EXPECT_EQ(Journal()[1], "afterload vue");
    // Compared as a set because the order within this pass is not fixed.
    EXPECT_EQ(std::set<std::string>(Journal().begin() + 2, Journal().end()),
              (std::set<std::string>{"afterload text", "afterload shape"}));
    // The pasted objects landed in the live view, in stored order.
    EXPECT_EQ(Names(liveView), (std::vector<std::string>{"shape", "block", "text"}));
    POSITION second = liveView.GetHeadPosition()->pNext;
    EXPECT_EQ(static_cast<CFakeBloc*>(CBaseGestObjet::GetAt(second))->m_nType, 7);
    // The loaded objects are on the heap and the view does not own them, so they are deleted
    // explicitly.
    liveView.DeleteAll();
}

TEST_F(BaseLoadTest, adjustmentMapsAPastedBlockToTheLiveOneWithTheSameId)
{
    // A paste into the supervision view: a block whose source still lives is
    // not duplicated; the pasted graphics show the live block.
    RegisterKindLoader(OBJ_FONCTION,
                       {[](CBaseBuffer& ar, const SBaseLoadContext&) {
                            uint16_t type = 0;
                            ar.ReadWord(type);
                            return std::unique_ptr<CBaseObjet>(new CFakeBloc(type));
                        },
                        [](CBaseObjet* object, uint32_t storedId, const SBaseLoadContext& ctx) -> CBaseObjet* {
                            CBaseObjet* live = FindObjet(storedId);
                            // Only a paste into the supervision view reuses the live block. The
                            // test against object keeps a block found under its own id from being
                            // deleted as its own duplicate.
                            if (ctx.nContextKind == OBJ_VUE_SUPERVISION && live != nullptr && live != object) {
                                delete object;
                                // Binds the stored id to the live block, so the pasted manager's
                                // id list resolves to it. Returning null tells the loader that the
                                // object it passed in no longer exists.
                                AddLoadedObjet(storedId, live);
                                return nullptr;
                            }
                            return object;
                        }});
    // Stays alive through the load, so FindObjet can find it under the stored id. It is on the
    // stack and must not be deleted with the copy.
    CFakeBloc live(3);
    CBaseGestObjet sourceGest;
    auto* graphic = new CFakeObjet(OBJ_GFX_TEXTE, 0, "graphic");
    sourceGest.AddObjet(&live);
    sourceGest.AddObjet(graphic);
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) {
        sourceGest.Serialize(ar);
        sourceGest.SerializeObjets(ar, 0);
    });
    // Unlisted before it is deleted, so that sourceGest keeps no stale pointer.
    sourceGest.RemoveObjet(graphic);
    delete graphic;

    const int fakes = CFakeObjet::s_nVivants;
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    CBaseGestObjet found;
    {
        CBaseLoadScope scope;
        LoadObjets(in, OBJ_VUE_SUPERVISION, nullptr);
        CollectLoadedByKind(OBJ_GEST_OBJET, &found);
        scope.End(in);
    }
    ASSERT_EQ(found.GetCount(), 1u);
    auto* copy = static_cast<CBaseGestObjet*>(found.GetHead());
    EXPECT_EQ(copy->GetHead(), &live);
    // The block built by the factory was deleted again by the adjustment, which leaves the new
    // graphic as the only addition.
    EXPECT_EQ(CFakeObjet::s_nVivants, fakes + 1); // only the graphic is new
    // The copy's head is the live block on the stack, so the copy must not delete its content;
    // only the tail is deleted by hand.
    delete copy->GetTail();
    delete copy;
    RegisterKindLoader(OBJ_FONCTION, {}); // back to the fixture's factory
    UnregisterKindLoader(OBJ_FONCTION);
}

// Streams that cannot be read to their end fail with a clear exception, and
// the abort leaves nothing behind (the fixture checks the registry).
TEST_F(BaseLoadTest, unreadableRecordsFailTheLoadAndTheAbortDeletesWhatItMade)
{
    SourceGraph source;
    const std::vector<uint8_t> good = StoreStream([&](CBaseBuffer& ar) { source.Write(ar); });

    // Each case builds its stream when it runs. All cases expect the same exception code, so
    // detailHas, a fragment of the detail text, is what shows that the load failed for the
    // intended reason.
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        const char* detailHas;
    };
    const Case cases[] = {
        {"unknown kind in the middle",
         [&] {
             // after the manager (10 bytes) and its id list (26 bytes)
             std::vector<uint8_t> b(good.begin(), good.begin() + 36);
             PutDWord(b, 0x20000003);
             PutDWord(b, 77);
             b.insert(b.end(), good.begin() + 36, good.end());
             return b;
         },
         "0x20000003"},
        {"view record without a document",
         [&] {
             std::vector<uint8_t> b = good;
             // Appended after a complete graph and loaded with a null document, so the abort has
             // to undo all that was read before this record.
             PutDWord(b, OBJ_VUE_LD_EDIT);
             PutDWord(b, 5);
             return b;
         },
         "0x10000040"},
        {"list whose owner is not in the stream",
         [&] {
             // A valid list record, but its owner id 999999 belongs to nothing in the stream.
             CBaseSerialiseList orphan(&source.gest, 999999);
             std::vector<uint8_t> tail = StoreStream([&](CBaseBuffer& ar) { orphan.Serialize(ar); });
             std::vector<uint8_t> b = good;
             b.insert(b.end(), tail.begin(), tail.end());
             return b;
         },
         "999999"},
        {"list naming an object not in the stream",
         [&] {
             CBaseGestObjet other;
             other.AddObjet(source.a);
             CFakeObjet stranger;
             // other lists two objects while only source.a is written, so the second id in the
             // list cannot be resolved.
             other.AddObjet(&stranger);
             std::vector<uint8_t> b = StoreStream([&](CBaseBuffer& ar) {
                 other.Serialize(ar);
                 source.a->Serialize(ar);
             });
             // Empties the list before stranger goes out of scope.
             other.RemoveAll();
             return b;
         },
         "absent"},
        {"object subscribed to itself",
         [&] {
             CFakeObjet lui(OBJ_GFX_FORME, 5, "lui");
             AddAbonne(&lui, &lui);
             std::vector<uint8_t> b = StoreStream([&](CBaseBuffer& ar) {
                 lui.Serialize(ar);
                 SerializeListesAbonnes(ar, &lui, 1);
             });
             // Undoes the self-subscription before lui is destroyed at the end of the case.
             RemoveAllAbonnes(&lui);
             return b;
         },
         "lui-m"},
        {"two objects subscribed to each other",
         [&] {
             CFakeObjet un(OBJ_GFX_FORME, 6, "un"), deux(OBJ_GFX_LIEN, 7, "deux");
             // Each object observes the other. Either link alone would be acceptable; it is the
             // second list that closes the loop.
             AddAbonne(&un, &deux);
             AddAbonne(&deux, &un);
             std::vector<uint8_t> b = StoreStream([&](CBaseBuffer& ar) {
                 un.Serialize(ar);
                 deux.Serialize(ar);
                 SerializeListesAbonnes(ar, &un, 1);
                 SerializeListesAbonnes(ar, &deux, 1);
             });
             RemoveAllAbonnes(&un);
             RemoveAllAbonnes(&deux);
             return b;
         },
         "boucle"},
        {"manager listing itself",
         [&] {
             std::vector<uint8_t> b = good;
             // The manager's own id stands first in its id list (after the
             // manager's record and the list's kind, id, owner and count).
             for (int i = 0; i < 4; ++i) {
                 // The manager's id is in bytes 4 to 7. Its record takes 10 bytes and the list's
                 // header 14 more, so the first listed id starts at byte 24; overwriting it makes
                 // the manager its own first element.
                 b[24 + i] = b[4 + i];
             }
             return b;
         },
         "propre liste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string detail;
        EXPECT_EQ(LoadFailureCode(c.bytes(), nullptr, &detail), CBaseException::kDonneesInattendues);
        EXPECT_NE(detail.find(c.detailHas), std::string::npos) << detail;
        ExpectRegistryConsistent();
        // The abort must also reset the load context, or the next load would start with the kind
        // of the failed one.
        EXPECT_EQ(GetLoadContextKind(), 0u);
    }
}

TEST_F(BaseLoadTest, refusingFactoryFailsTheLoad)
{
    // The factory answers with an empty pointer, which counts as a refusal. The load has to fail
    // as a whole rather than leave the object out of the manager that lists it.
    RegisterKindLoader(OBJ_GFX_TEXTE,
                       {[](CBaseBuffer&, const SBaseLoadContext&) { return std::unique_ptr<CBaseObjet>(); }, {}});
    SourceGraph source;
    std::string detail;
    EXPECT_EQ(LoadFailureCode(StoreStream([&](CBaseBuffer& ar) { source.Write(ar); }), nullptr, &detail),
              CBaseException::kDonneesInattendues);
    EXPECT_NE(detail.find("0x40020000"), std::string::npos);
}

TEST_F(BaseLoadTest, abortTakesPastedObjectsOutOfTheLiveViewAndKeepsLiveObjects)
{
    CFakeVue liveView(OBJ_VUE_EDIT);
    CFakeObjet before(OBJ_GFX_FORME, 0, "before");
    liveView.AddObjet(&before);
    CFakeDocument document;
    document.lives.push_back(&liveView);
    CFakeVue sourceView(OBJ_VUE_EDIT);
    CFakeObjet pasted(OBJ_GFX_TEXTE, 0, "pasted");
    sourceView.AddObjet(&pasted);
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) {
        sourceView.Serialize(ar);
        pasted.Serialize(ar);
    });
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    {
        CBaseLoadScope scope;
        LoadObjets(in, OBJ_VUE_EDIT, &document);
        // The live view already holds the pasted object before End is called. That is why an abort
        // has to take it out of the view again and cannot just drop the load's own records.
        EXPECT_EQ(Names(liveView), (std::vector<std::string>{"before", "pasted"}));
        // The caller fails before EndLoad: the scope aborts.
    }
    // The pasted object is gone and the one that was there before the load is untouched.
    EXPECT_EQ(Names(liveView), (std::vector<std::string>{"before"}));
    liveView.RemoveAll();
}

TEST_F(BaseLoadTest, duplicatedStoredIdKeepsTheLaterObjectAndDeletesTheEarlier)
{
    CFakeObjet twice(OBJ_GFX_TEXTE, 0, "first");
    CBaseGestObjet gest;
    gest.AddObjet(&twice);
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) {
        twice.m_strName = "first";
        gest.Serialize(ar);
        twice.Serialize(ar);
        twice.m_strName = "second";
        twice.Serialize(ar);
        // The qualified call bypasses the manager's own Serialize and writes just the base part.
        // The zero word that follows is the object count and completes an empty manager record
        // without an id list.
        gest.CBaseObjet::Serialize(ar); // a second, empty manager record under the same id
        ar.WriteWord(0);
    });
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    const int fakes = CFakeObjet::s_nVivants;
    CBaseGestObjet found;
    {
        CBaseLoadScope scope;
        LoadObjets(in, 0, nullptr);
        CollectLoadedByKind(OBJ_GEST_OBJET, &found);
        scope.End(in);
    }
    // Both records of twice were built on loading, but just the later one is left, in addition to
    // the original on the stack.
    EXPECT_EQ(CFakeObjet::s_nVivants, fakes + 1);
    ASSERT_EQ(found.GetCount(), 1u);
    auto* copy = static_cast<CBaseGestObjet*>(found.GetHead());
    // The id list written with the first manager record ends up in the manager that replaced it,
    // and its one id resolves to the later object.
    EXPECT_EQ(Names(*copy), (std::vector<std::string>{"second"}));
    copy->SetAutoDelete(true);
    delete copy;
}

TEST_F(BaseLoadTest, subscriberListOfAnObjectOutsideTheStreamIsDropped)
{
    CFakeObjet observed, outside(OBJ_GFX_LIEN, 0, "outside");
    AddAbonne(&observed, &outside);
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) {
        // observed itself is not written, so this list has an owner the stream does not contain.
        // An id list in that state fails the load; a subscriber list is dropped and the load
        // continues.
        SerializeListesAbonnes(ar, &observed, 1);
        outside.Serialize(ar);
    });
    RemoveAllAbonnes(&observed);
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    {
        CBaseLoadScope scope;
        LoadObjets(in, 0, nullptr);
        // Looks up by the stored id, not the new one, and takes the object out of the load's map:
        // a second call returns null, and the caller now has to delete it.
        CBaseObjet* loaded = TakeLoadedObjet(outside.GetId());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(TakeLoadedObjet(outside.GetId()), nullptr);
        EXPECT_EQ(static_cast<CFakeObjet*>(loaded)->GetNbAbonnements(), 0u);
        scope.End(in);
        delete loaded;
    }
}

TEST_F(BaseLoadTest, warningsAreShownOnceTheLoadEnds)
{
    // Runs a load with no content and adds the warnings by hand. It calls EndLoad directly, since
    // that is the step that shows them.
    auto runLoad = [&](uint32_t medium, const std::vector<std::string>& warnings) {
        std::vector<uint8_t> empty;
        CBaseBuffer in(false, medium);
        LoadObjets(in, 0, nullptr);
        for (const std::string& w : warnings) {
            AddLoadWarning(w);
        }
        EndLoad(in);
    };
    const std::string destroyed = LoadLangString(IDS_LOAD_FONCTION_DETRUITE);
    // A warning holds a number, a line break and a text. From a project file the message shows the
    // text followed by the number with its label; from the clipboard the number is left out.
    runLoad(MEDIUM_FICHIER, {"12\nBloc manquant"});
    ASSERT_EQ(m_notifier.calls.size(), 1u);
    EXPECT_EQ(m_notifier.calls[0].text,
              "Bloc manquant\n" + LoadLangString(IDS_LOAD_NUMERO_BLOC) + " 12\n" + destroyed);
    EXPECT_EQ(m_notifier.calls[0].style, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    runLoad(MEDIUM_PRESSE_PAPIER, {"12\nBloc manquant"});
    EXPECT_EQ(m_notifier.calls[1].text, "Bloc manquant\n" + destroyed);

    std::vector<std::string> listed;
    bool listedFromFile = false;
    // Once set, this callback receives the warnings unformatted, numbers included, with a flag
    // telling whether they come from a project file. The notifier is then not called, so its count
    // stays at 2.
    SetLoadWarningsDialog([&](const std::vector<std::string>& w, bool projectFile) {
        listed = w;
        listedFromFile = projectFile;
    });
    runLoad(MEDIUM_FICHIER, {"1\nx", "2\ny"});
    EXPECT_EQ(listed, (std::vector<std::string>{"1\nx", "2\ny"}));
    EXPECT_TRUE(listedFromFile);
    EXPECT_EQ(m_notifier.calls.size(), 2u);
    // Without the callback several warnings are joined into one message: the numbers 1 and 2 are
    // dropped, and x and y each take a line.
    SetLoadWarningsDialog({});
    runLoad(MEDIUM_PRESSE_PAPIER, {"1\nx", "2\ny"});
    ASSERT_EQ(m_notifier.calls.size(), 3u);
    EXPECT_EQ(m_notifier.calls[2].text, "x\ny\n" + destroyed);
    runLoad(MEDIUM_PRESSE_PAPIER, {});
    EXPECT_EQ(m_notifier.calls.size(), 3u);
}

TEST_F(BaseLoadTest, storingArchiveLoadsNothingAndFinishersRunAfterResolution)
{
    CBaseBuffer storing(true, MEDIUM_PRESSE_PAPIER);
    // An archive opened for storing has nothing to load, and the answer is null rather than an
    // exception.
    EXPECT_EQ(LoadObjet(storing), nullptr);

    SourceGraph source;
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) { source.Write(ar); });
    size_t seenCount = 0;
    // The finisher runs during the end of the load. A count of 3 shows that the manager had its
    // objects by then; it stays 0 if the finisher does not run, and also if it runs before the id
    // list is resolved.
    const int finisher = AddLoadFinisher([&](const SBaseLoadContext& ctx) {
        CBaseGestObjet managers;
        CollectLoadedByKind(OBJ_GEST_OBJET, &managers);
        if (managers.GetHead() != nullptr) {
            seenCount = static_cast<CBaseGestObjet*>(managers.GetHead())->GetCount();
        }
        EXPECT_FALSE(ctx.IsProjectFile());
    });
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(bytes.data(), bytes.size());
    CheckAndDeleteCopy(source, LoadGraph(in));
    // The finisher is registered globally and captures seenCount by reference, so it must be
    // removed before this test returns.
    RemoveLoadFinisher(finisher);
    EXPECT_EQ(seenCount, 3u);
}

TEST_F(BaseLoadTest, afterLoadThatThrowsAbortsTheLoad)
{
    struct CFragile : CFakeObjet {
        CFragile() : CFakeObjet(OBJ_GFX_NOTE) {}
        // Throws at a late stage, when the objects are already built. Such a failure must still
        // reach the caller with its own code and leave nothing behind.
        void AfterLoad(CBaseBuffer&) override { throw CBaseException(CBaseException::kDonneesInattendues); }
    };
    RegisterKindLoader(OBJ_GFX_NOTE, {[](CBaseBuffer&, const SBaseLoadContext&) {
                                          return std::unique_ptr<CBaseObjet>(new CFragile);
                                      },
                                      {}});
    CFragile fragile;
    std::vector<uint8_t> bytes = StoreStream([&](CBaseBuffer& ar) { fragile.Serialize(ar); });
    EXPECT_EQ(LoadFailureCode(bytes), CBaseException::kDonneesInattendues);
    UnregisterKindLoader(OBJ_GFX_NOTE);
}
