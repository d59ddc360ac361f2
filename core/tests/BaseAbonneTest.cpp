// Subscriptions, notifications and the storing of subscriber lists.
#include <functional>
#include <memory>

#include "BaseTestSupport.h"

using namespace basetest;

namespace {

// A subscriber that runs an action inside its notification.
class CActif : public CFakeObjet {
public:
    using CFakeObjet::CFakeObjet;
    // The base call comes first, so the journal line for this notification stands before whatever
    // the action causes. The action runs on code 9 alone: the removal notice it may provoke on
    // this same object arrives with another code and does not start it again.
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CFakeObjet::OnNotify(source, code, payload, size);
        if (code == 9 && action) {
            // The copy keeps the callable alive while it runs. An action that deletes this object
            // also destroys the action member, and calling the member directly would end inside a
            // destroyed function.
            auto run = action;
            run(this, source);
        }
    }
    std::function<void(CActif*, CBaseObjet*)> action;
};

// Gives the subscribers in list order. A source without a list yields an empty vector, so a caller
// that must tell "no list" from "empty list" has to ask GetListAbonne.
std::vector<CBaseObjet*> Abonnes(const CBaseObjet* source)
{
    std::vector<CBaseObjet*> out;
    if (const CBaseListAbonne* list = GetListAbonne(source)) {
        // GetNext returns the element and moves pos on, which is why the loop header has no step
        // of its own.
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
            out.push_back(CBaseGestObjet::GetNext(pos));
        }
    }
    return out;
}

} // namespace

class BaseAbonneTest : public BaseCoreTest {};

TEST_F(BaseAbonneTest, subscribingAndLeavingTellBothSidesAndTheListFollows)
{
    CFakeObjet source, a;
    AddAbonne(&source, &a);
    EXPECT_EQ(a.m_Codes, (std::vector<uint32_t>{ABONNE_NOTIFY_ADD}));
    EXPECT_EQ(a.GetNbAbonnements(), 1u);
    EXPECT_EQ(source.m_nAddAbonne, 1);
    EXPECT_EQ(GetFirstAbonne(&source), &a);
    ASSERT_NE(GetListAbonne(&source), nullptr);
    EXPECT_EQ(GetListAbonne(&source)->GetKind(), OBJ_LIST_ABONNE);

    RemoveAbonne(&source, &a);
    EXPECT_EQ(a.m_Codes, (std::vector<uint32_t>{ABONNE_NOTIFY_ADD, ABONNE_NOTIFY_REMOVE}));
    EXPECT_EQ(a.GetNbAbonnements(), 0u);
    EXPECT_EQ(source.m_nRemoveAbonne, 1);
    // The last subscriber to leave takes the list with it: the lookup gives null, not an empty
    // list.
    EXPECT_EQ(GetListAbonne(&source), nullptr);
    EXPECT_EQ(GetFirstAbonne(&source), nullptr);

    RemoveAbonne(&source, &a); // no list: nothing
    RemoveAbonne(&source, nullptr);
    // Still the two codes from before: neither of the two calls above sent a notice.
    EXPECT_EQ(a.m_Codes.size(), 2u);
}

TEST_F(BaseAbonneTest, subscribingTwiceListsOnceButCountsTwice)
{
    CFakeObjet source, a;
    AddAbonne(&source, &a);
    AddAbonne(&source, &a);
    // The second AddAbonne adds no entry, yet it raises the subscriber's count and calls the
    // source's hook again. One entry therefore stands against two counts.
    EXPECT_EQ(Abonnes(&source), (std::vector<CBaseObjet*>{&a}));
    EXPECT_EQ(a.GetNbAbonnements(), 2u);
    EXPECT_EQ(source.m_nAddAbonne, 2);
    RemoveAllAbonnes(&source);
    EXPECT_EQ(GetListAbonne(&source), nullptr);
}

TEST_F(BaseAbonneTest, kindFilterAppliesToTheFirstLevelOnly)
{
    CFakeObjet source(OBJ_FONCTION, 0, "s");
    CFakeObjet text(OBJ_GFX_TEXTE, 0, "text"), shape(OBJ_GFX_FORME, 0, "shape");
    CFakeObjet underShape(OBJ_GFX_FORME, 0, "underShape"), underText(OBJ_GFX_FORME, 0, "underText");
    AddAbonne(&source, &text);
    AddAbonne(&source, &shape);
    AddAbonne(&shape, &underShape);
    AddAbonne(&text, &underText);
    Journal().clear();
    // The filter drops shape, which gets no line, but the walk still goes through it and reaches
    // underShape. Below the first level the filter is not applied: underText is heard although it
    // is no OBJ_GFX_TEXTE. The order is depth first, so underText comes before anything under
    // shape.
    NotifyAbonnes(&source, 3, nullptr, 0, 2, OBJ_GFX_TEXTE);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"notify text 3", "notify underText 3", "notify underShape 3"}));

    // Depths 0 and 1 mean the same thing, the direct subscribers alone, and a kind of 0 filters
    // nothing out.
    for (int depth : {0, 1}) {
        Journal().clear();
        NotifyAbonnes(&source, 3, nullptr, 0, depth, 0);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"notify text 3", "notify shape 3"}));
    }
    // The count covers direct subscribers, so the two objects one level down do not add to it. A
    // null source and a source without a list both count 0.
    EXPECT_EQ(CountAbonnes(&source, 0), 2u);
    EXPECT_EQ(CountAbonnes(&source, OBJ_GFX_FORME), 1u);
    EXPECT_EQ(CountAbonnes(nullptr, 0), 0u);
    EXPECT_EQ(CountAbonnes(&underText, 0), 0u);
    RemoveAllAbonnes(&source);
    RemoveAllAbonnes(&shape);
    RemoveAllAbonnes(&text);
}

TEST_F(BaseAbonneTest, destroyedSubscriberLeavesEveryListUnnotified)
{
    CFakeObjet s1, s2, kept;
    auto* a = new CFakeObjet;
    AddAbonne(&s1, a);
    AddAbonne(&s2, a);
    AddAbonne(&s2, &kept);
    // Subscribing has already written its own notices, so they are cleared to let the journal show
    // the deletion alone.
    Journal().clear();
    delete a;
    // A dying subscriber gets no ABONNE_NOTIFY_REMOVE, while the sources it leaves are still told,
    // as their counters show further down.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(GetListAbonne(&s1), nullptr);
    EXPECT_EQ(Abonnes(&s2), (std::vector<CBaseObjet*>{&kept}));
    EXPECT_EQ(s1.m_nRemoveAbonne, 1);
    EXPECT_EQ(s2.m_nRemoveAbonne, 1);
    RemoveAllAbonnes(&s2);
}

TEST_F(BaseAbonneTest, destroyedSourceReleasesItsSubscribers)
{
    // Declared outside the inner block so that both outlive the source and can be examined after
    // its destruction.
    CFakeObjet a, b;
    {
        CFakeObjet source;
        AddAbonne(&source, &a);
        AddAbonne(&source, &b);
    }
    EXPECT_EQ(a.GetNbAbonnements(), 0u);
    EXPECT_EQ(b.m_Codes.back(), ABONNE_NOTIFY_REMOVE);
}

TEST_F(BaseAbonneTest, subscribersMayLeaveOrDieInsideTheirNotification)
{
    enum Action { kDeleteSelf, kUnsubscribeSelf, kDeleteNext, kUnsubscribeNext, kDeleteSource, kUnsubscribeAll };
    for (Action action :
        {kDeleteSelf, kUnsubscribeSelf, kDeleteNext, kUnsubscribeNext, kDeleteSource, kUnsubscribeAll}) {
        SCOPED_TRACE(action);
        auto* source = new CFakeObjet(OBJ_FONCTION, 0, "s");
        auto* first = new CActif(OBJ_GFX_FORME, 0, "first");
        auto* second = new CActif(OBJ_GFX_FORME, 0, "second");
        auto* third = new CActif(OBJ_GFX_FORME, 0, "third");
        // The ids are taken while all four objects live. After the notification some of the
        // pointers may dangle, and an id can still be looked up.
        const uint32_t ids[] = {source->GetId(), first->GetId(), second->GetId(), third->GetId()};
        AddAbonne(source, first);
        AddAbonne(source, second);
        AddAbonne(source, third);
        // The subscriber that acts is the middle one: first has already been notified and third is
        // still to come, so the walk has to survive a change on either side of its position, as
        // well as the loss of the source itself.
        second->action = [&, action](CActif* self, CBaseObjet* src) {
            switch (action) {
            case kDeleteSelf: delete self; break;
            case kUnsubscribeSelf: RemoveAbonne(src, self); break;
            case kDeleteNext: delete third; break;
            case kUnsubscribeNext: RemoveAbonne(src, third); break;
            case kDeleteSource: delete src; break;
            case kUnsubscribeAll: RemoveAllAbonnes(src); break;
            }
        };
        Journal().clear();
        NotifyAbonnes(source, 9, nullptr, 0, 2, 0);
        // Only when second alone goes is third still subscribed at its turn. In the four other
        // cases it has left or died by then and must not hear code 9.
        const bool thirdHeard = action == kDeleteSelf || action == kUnsubscribeSelf;
        std::vector<std::string> expected = {"notify first 9", "notify second 9"};
        // Code 5 is the removal notice. It is sent from inside second's notification, so it stands
        // before third's 9: first 9, second 9, second 5, third 9. With kDeleteSelf the 5 is
        // missing, because a destroyed subscriber is not told.
        if (action == kUnsubscribeSelf) {
            expected.push_back("notify second 5");
        }
        if (action == kUnsubscribeNext) {
            expected.push_back("notify third 5");
        }
        // Deleting the source tells its subscribers just as RemoveAllAbonnes does, in list order,
        // including second, which is still inside its own notification.
        if (action == kUnsubscribeAll || action == kDeleteSource) {
            expected.insert(expected.end(), {"notify first 5", "notify second 5", "notify third 5"});
        }
        if (thirdHeard) {
            expected.push_back("notify third 9");
        }
        EXPECT_EQ(Journal(), expected);
        for (uint32_t id : ids) {
            // FindObjet gives null for an object that died during the action, and deleting null
            // does nothing, so the survivors of each case are freed exactly once.
            delete FindObjet(id);
        }
    }
}

TEST_F(BaseAbonneTest, collectAndDeleteFollowTheDepth)
{
    auto* source = new CFakeObjet(OBJ_FONCTION);
    auto* a = new CFakeObjet(OBJ_GFX_TEXTE);
    auto* b = new CFakeObjet(OBJ_GFX_FORME);
    auto* deep = new CFakeObjet(OBJ_GFX_TEXTE);
    AddAbonne(source, a);
    AddAbonne(source, b);
    AddAbonne(b, deep);
    CBaseGestObjet collected;
    // b fails the filter and is not collected, but it is still followed down to deep, which gives
    // a at the head and deep at the tail.
    CollectAbonnes(source, &collected, 2, OBJ_GFX_TEXTE);
    EXPECT_EQ(collected.GetCount(), 2u);
    EXPECT_EQ(collected.GetHead(), a);
    EXPECT_EQ(collected.GetTail(), deep);
    // Emptied first, so that collected holds no pointer to the objects deleted next.
    collected.RemoveAll();

    // Deleting b deletes nothing else, but the collected deep one must not
    // be deleted twice if b's destruction had taken it along.
    DeleteAbonnes(source, 2, 0);
    EXPECT_EQ(GetListAbonne(source), nullptr);
    // Of the four objects made here only source may be left, hence the one above m_nFakes.
    EXPECT_EQ(CFakeObjet::s_nVivants, m_nFakes + 1);
    delete source;
}

TEST_F(BaseAbonneTest, storedListOfTwoSubscribersIsTwentyTwoBytes)
{
    CFakeObjet source, a, b;
    AddAbonne(&source, &a);
    AddAbonne(&source, &b);
    MemStore store(64);
    SerializeListesAbonnes(store.ar, &source, 1);
    const std::vector<uint8_t> bytes = store.Written();
    // 4 bytes of kind, 4 of list id, 4 of source id, 2 of count and 2 x 4 of subscriber ids make
    // 22.
    ASSERT_EQ(bytes.size(), 22u);
    // The bytes are widened to uint32_t before the shift: a byte of 0x80 or more moved 24 places
    // would not fit a signed int.
    auto dword = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(dword(0), uint32_t(OBJ_LIST_ABONNE));
    EXPECT_EQ(dword(4), GetListAbonne(&source)->GetId());
    EXPECT_EQ(dword(8), source.GetId());
    // The count takes 16 bits, so the subscriber ids start at offset 14, which is no multiple of
    // four.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 2);
    EXPECT_EQ(dword(14), a.GetId());
    EXPECT_EQ(dword(18), b.GetId());

    // The size pass goes through the same serialization, so its total has to equal the bytes
    // really written.
    CBaseBufferTaille size(MEDIUM_PRESSE_PAPIER);
    SerializeListesAbonnes(size, &source, 1);
    EXPECT_EQ(size.GetTaille(), 22u);

    uint8_t readBack[22];
    std::copy(bytes.begin(), bytes.end(), readBack);
    CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
    in.SetBuffer(readBack, sizeof readBack);
    uint32_t kind = 0, id = 0;
    // The kind and the list's id are consumed by the reader, and Serialize takes up at the source
    // id, offset 8. Without these two reads every later field would be shifted by eight bytes.
    in.ReadDWord(kind);
    in.ReadDWord(id);
    CBaseListAbonne list;
    list.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(list.GetObservedId(), source.GetId());
    EXPECT_EQ(list.GetStoredIds(), (std::vector<uint32_t>{a.GetId(), b.GetId()}));
    RemoveAllAbonnes(&source);
}

TEST_F(BaseAbonneTest, subscriberChainsAreWrittenToTheDepth)
{
    // block <- graphic (0x40000020) <- pin <- link; block <- note <- frame
    CFakeObjet block(OBJ_FONCTION, 0, "block"), graphic(OBJ_GFX_FONCTION, 0, "graphic"),
        pin(OBJ_GFX_CONNEXION, 0, "pin"), link(OBJ_GFX_LIEN, 0, "link"), note(OBJ_GFX_NOTE, 0, "note"),
        frame(OBJ_GFX_SELECTION, 0, "frame");
    AddAbonne(&block, &graphic);
    AddAbonne(&graphic, &pin);
    AddAbonne(&pin, &link);
    AddAbonne(&block, &note);
    AddAbonne(&note, &frame);
    // Stores the subscribers of from, then reads the bytes back and returns the names in the order
    // written. It relies on each record being kind, id, value and name: with any other layout the
    // loop would lose step and fail or give wrong names.
    auto written = [&](int depth, CBaseObjet* from) {
        MemStore store(1024);
        SerializeAbonnes(store.ar, from, depth);
        std::vector<uint8_t> bytes = store.Written();
        std::vector<std::string> names;
        CBaseBuffer in(false, MEDIUM_PRESSE_PAPIER);
        in.SetBuffer(bytes.data(), bytes.size());
        while (!in.IsEnd()) {
            uint32_t kind, id, value;
            std::string name;
            in.ReadDWord(kind);
            in.ReadDWord(id);
            in.ReadDWord(value);
            in.ReadString(name);
            names.push_back(name);
        }
        return names;
    };
    // Writing is depth first: at depth 2 pin follows graphic and comes before note. The link is on
    // the third level and stays out. Depth 0 again equals depth 1.
    EXPECT_EQ(written(1, &block), (std::vector<std::string>{"graphic", "note"}));
    EXPECT_EQ(written(2, &block), (std::vector<std::string>{"graphic", "pin", "note", "frame"}));
    EXPECT_EQ(written(0, &block), (std::vector<std::string>{"graphic", "note"}));
    // From the block, chains are followed down to the first function-block
    // graphic; below it its subscribers (pins) and theirs (links) are written.
    EXPECT_EQ(written(SERIALISE_JUSQU_FONCTION, &block),
              (std::vector<std::string>{"graphic", "pin", "link", "note", "frame"}));
    // A cycle of subscriptions does not loop.
    AddAbonne(&frame, &note);
    // The start object shows up in its own result because it subscribes to frame, and the walk
    // stops there instead of writing frame again.
    EXPECT_EQ(written(SERIALISE_JUSQU_FONCTION, &note), (std::vector<std::string>{"frame", "note"}));
    // link is left out, as nothing subscribes to it and it has no list to empty.
    for (CFakeObjet* o : {&block, &graphic, &pin, &note, &frame}) {
        RemoveAllAbonnes(o);
    }
}

TEST_F(BaseAbonneTest, subscriberListIsRemovedFromTheMapWhenDeletedDirectly)
{
    CFakeObjet source, a;
    AddAbonne(&source, &a);
    // The list is deleted without passing through RemoveAbonne, so it has to take its own entry
    // out of the map; otherwise the lookup below would return a dangling pointer. Subscribing
    // again afterwards builds a new list.
    delete GetListAbonne(&source);
    EXPECT_EQ(GetListAbonne(&source), nullptr);
    AddAbonne(&source, &a);
    DeleteAllListesAbonnes();
    EXPECT_EQ(g_MapAbonnes.GetCount(), 0u);
}

TEST_F(BaseAbonneTest, subscriberInManyListsLeavesThemAllInTheMapsOrder)
{
    // Static because a local class cannot use automatic variables of the function around it. It
    // therefore outlasts the test body and is cleared just before the deletion it observes.
    static std::vector<CBaseObjet*> told;
    struct CSource : CFakeObjet {
        using CFakeObjet::CFakeObjet;
        void OnRemoveAbonne(CBaseObjet* abonne) override
        {
            CFakeObjet::OnRemoveAbonne(abonne);
            told.push_back(this);
        }
    };
    std::vector<std::unique_ptr<CSource>> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(std::make_unique<CSource>(OBJ_FONCTION, 0, "s" + std::to_string(i)));
    }
    CFakeObjet kept;
    auto* a = new CFakeObjet;
    for (auto& s : sources) {
        AddAbonne(s.get(), a);
        // This second subscriber keeps each list in existence once a is gone, so that its contents
        // can still be compared.
        AddAbonne(s.get(), &kept);
    }
    // A copy of one list holds the subscriber as well, filed nowhere.
    CBaseListAbonne copy;
    copy.Copy(GetListAbonne(sources[0].get()));
    EXPECT_EQ(copy.GetCount(), 2u);

    std::vector<CBaseObjet*> expected;
    // The order is read from the map itself before the deletion, so the test does not suppose that
    // it matches the order in which the sources were made.
    g_MapAbonnes.ForEachEntry([&](CBaseObjet* src, CBaseListAbonne*) { expected.push_back(src); });
    told.clear();
    delete a;
    EXPECT_EQ(told, expected);
    for (auto& s : sources) {
        EXPECT_EQ(s->m_nRemoveAbonne, 1);
        EXPECT_EQ(Abonnes(s.get()), (std::vector<CBaseObjet*>{&kept}));
    }
    // The copy is not in the map, so a walk of the map alone would have left it holding a pointer
    // to the deleted subscriber.
    EXPECT_EQ(copy.GetCount(), 1u);
    EXPECT_EQ(copy.GetHead(), &kept);
    for (auto& s : sources) {
        RemoveAllAbonnes(s.get());
    }
}
