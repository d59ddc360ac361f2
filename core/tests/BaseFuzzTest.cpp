// Seeded random inputs for the memory archive readers and the object-stream
// loader: no crash, no read outside the block, no leak, registry consistent.
#include <random>

#include "BaseLoadTestSupport.h"
#include "platform/Notifier.h"

using namespace basetest;

// Runs seeded random input through the memory archive and the object loader, where a
// CBaseException is an accepted outcome. The first test makes random reads on small random blocks
// and checks that the offset stays inside. The second stores a valid stream of objects, damages a
// copy in each round and loads it. After each round the counts of registered objects, live fakes
// and subscriptions must be back at the fixture's values, whether the load succeeded or was
// refused.
class BaseFuzzTest : public BaseCoreTest {
protected:
    FakeKinds m_kinds;
    platform::RecordingNotifier m_notifier;
    // Declared after m_notifier because it refers to it: members are built in this order and
    // destroyed in reverse.
    platform::ScopedNotifier m_scoped{m_notifier};
};

TEST_F(BaseFuzzTest, memoryReadersOnRandomBlocks)
{
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        const size_t size = random() % 40;
        // Exactly size bytes on the heap, so that the sanitizers see any
        // read past the end.
        std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
        for (size_t i = 0; i < size; ++i) {
            // At least a quarter of the bytes are zero, so that strings often find a terminator
            // inside the block.
            block[i] = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
        }
        CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
        // About one round in ten reads from an archive that was given no block.
        if (random() % 10 != 0) {
            in.SetBuffer(block.get(), size);
        }
        for (int step = 0; step < 12; ++step) {
            // Caught inside the loop, so that the next reads go on with the same archive after a
            // failure.
            try {
                switch (random() % 10) {
                case 0: { uint8_t v; in.ReadByte(v); break; }
                case 1: { uint16_t v; in.ReadWord(v); break; }
                case 2: { uint32_t v; in.ReadDWord(v); break; }
                case 3: { std::string t; in.ReadString(t); break; }
                case 4: { std::string t; in.ReadFixedString(t, random() % 12); break; }
                case 5: { SBaseRect r; in.ReadRect(r); break; }
                case 6: { SBasePoint p; in.ReadPoint(p); break; }
                case 7: { uint8_t raw[16]; in.ReadBytes(raw, random() % 16); break; }
                case 8: { bool b; in.ReadBool(b); break; }
                default: in.Skip(random() % 9); break;
                }
            } catch (const CBaseException& e) {
                EXPECT_LE(e.GetCode(), 2u);
            }
            ASSERT_LE(in.GetOffset(), size);
        }
    }
}

TEST_F(BaseFuzzTest, loaderOnMutatedStreams)
{
    // A stream with managers, nested managers, blocks and subscriber lists.
    std::vector<uint8_t> valid;
    {
        CBaseGestObjet outer(true);
        auto* inner = new CBaseGestObjet;
        auto* block = new CFakeBloc(12);
        auto* text = new CFakeObjet(OBJ_GFX_TEXTE, 5, "text");
        auto* link = new CFakeObjet(OBJ_GFX_LIEN, 6, "link");
        outer.AddObjet(block);
        outer.AddObjet(text);
        outer.AddObjet(inner);
        inner->AddObjet(text);
        AddAbonne(block, text);
        AddAbonne(text, link);
        valid = StoreStream([&](CBaseBuffer& ar) {
            outer.Serialize(ar);
            inner->Serialize(ar);
            outer.SerializeObjets(ar, 2);
        });
        // The text object is in both managers, so inner lets go of it while it still exists. The
        // link object was added to neither and has to be deleted here.
        inner->RemoveAll();
        delete link;
    }
    ASSERT_GT(valid.size(), 100u);

    std::mt19937 random(4094);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = valid;
        const int mutations = 1 + static_cast<int>(random() % 4);
        // Stops once a cut has emptied the stream, since the modulo below would divide by zero.
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            const size_t at = random() % bytes.size();
            switch (random() % 5) {
            case 0: bytes[at] = static_cast<uint8_t>(random()); break;
            case 1: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
            case 2: bytes.resize(at); break;
            case 3: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random() % 3)); break;
            default: {
                // a small count or id somewhere: plausible values reach deeper
                const uint8_t small[] = {static_cast<uint8_t>(random() % 8), 0, 0, 0};
                // Near the end fewer than four bytes are overwritten: two when at is size - 2.
                std::copy(small, small + std::min<size_t>(4, bytes.size() - at), bytes.begin() + static_cast<long>(at));
                break;
            }
            }
        }
        // Taken before the archive is built, because the archive itself uses up this id; the
        // loaded objects start at the next one.
        const uint32_t firstNew = g_NextObjetId + 1;
        std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), block.get());
        {
            CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
            in.SetBuffer(block.get(), bytes.size());
            try {
                CBaseLoadScope scope;
                LoadObjets(in, 0, nullptr);
                scope.End(in);
                ++loaded;
                DeleteObjectsFrom(firstNew + 1); // all but the archive itself
            } catch (const CBaseException&) {
                ++refused;
            }
        }
        // Checked after the archive is destroyed, so that it is not counted.
        ASSERT_EQ(g_MapObjets.GetCount(), m_nObjets) << "round " << round;
        ASSERT_EQ(CFakeObjet::s_nVivants, m_nFakes) << "round " << round;
        ASSERT_EQ(g_MapAbonnes.GetCount(), m_nAbonnes) << "round " << round;
    }
    RecordProperty("loaded", loaded);
    // Both outcomes must occur, or the mutations would be too harsh or too mild to test anything.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}
