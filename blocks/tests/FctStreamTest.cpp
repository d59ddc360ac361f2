// The block stream and the graph's section of the project file, read back
// through the object loader as a document reads them.
#include "FctTestSupport.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseLoad.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

constexpr uint8_t kFormat = 15;

class DocContext : public CBaseDocContext {
public:
    explicit DocContext(CFctGraphe* graphe) : m_pGraphe(graphe) {}
    CBaseObjet* GetLiveObjet(uint32_t kind) override { return kind == OBJ_GRAPHE ? m_pGraphe : nullptr; }

private:
    CFctGraphe* m_pGraphe;
};

class FctStreamTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        CFctGraphe::RegisterLoaders();
        notifier = std::make_unique<platform::ScopedNotifier>(recorder);
    }
    void TearDown() override
    {
        notifier.reset();
        UnregisterKindLoader(OBJ_FONCTION);
        UnregisterKindLoader(OBJ_FCT_LIEN);
        FctTest::TearDown();
    }

    // Reads a stream into target through the loader, as a document does.
    void Load(std::vector<uint8_t>& bytes, CFctGraphe& target, uint32_t medium = MEDIUM_FICHIER,
              uint8_t format = kFormat)
    {
        DocContext context(&target);
        CBaseBuffer in(false, medium);
        in.SetVersion(0, 0, 0, format);
        in.SetBuffer(bytes.data(), bytes.size());
        CBaseLoadScope scope;
        LoadObjets(in, 0, &context);
        scope.End(in);
    }

    // Reads a file section of the given format; a header of a format
    // before 15 is read as the current form stores it (length and bytes).
    void LoadFormat(std::vector<uint8_t>& bytes, CFctGraphe& target, uint8_t format)
    {
        FctServices().readEnteteAncien = [](CBaseBuffer& ar, uint8_t* entete) {
            uint16_t n = 0;
            ar.ReadWord(n);
            ar.ReadBytes(entete, n);
        };
        Load(bytes, target, MEDIUM_FICHIER, format);
    }

    platform::RecordingNotifier recorder;
    std::unique_ptr<platform::ScopedNotifier> notifier;
};

} // namespace

TEST_F(FctStreamTest, BlockRecordBytes)
{
    Define(DefBuilder(80).Entree("I1L").Param("P1", 5));
    auto bloc = Make(80);
    bloc->SetNumero(3);
    bloc->SetCommentaire("ab");
    const std::vector<uint8_t> bytes = StoreObjet(*bloc, MEDIUM_FICHIER);
    const uint8_t expected[] = {
        0x50, 0x00,                         // type
        1, 2,                               // version bytes
        1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, // one input: type 2, no name
        0, 0, 0, 0,                         // no output
        1, 0, 0, 0, 2, 0, 0, 0, 'P', '1', 0, 5, 0, 0, 0,
        0, 0, 0, 0,                         // no third-group pin
        3, 0, 0, 0,                         // number
        'a', 'b', 0, 0, 1, 1,               // comment, flags, constant
        0x01, 0x10, 0, 0,                   // mode word
    };
    ASSERT_EQ(bytes.size(), 8 + sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data() + 8, expected, sizeof(expected)), 0);
    uint32_t kind = 0;
    std::memcpy(&kind, bytes.data(), 4);
    EXPECT_EQ(kind, OBJ_FONCTION);
}

TEST_F(FctStreamTest, FileCarriesNamesAndNumberClipboardDoesNot)
{
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R").Aux("O2D", 4).Param("P1_A", 1).Param("P2_B", 2));
    auto bloc = Make(80);
    bloc->SetNumero(12);
    bloc->SetNomPin(0, FCT_GROUPE_ENTREE, "L05");
    bloc->SetNomPin(0, FCT_GROUPE_AUX, "L06");
    bloc->SetParamMot(1, 77);
    bloc->GetPinAux(0)->nValeurEdit = 9;
    bloc->SetCommentaire("Pompe");
    bloc->SetAfficheCommentaire(true);
    for (uint32_t medium : {uint32_t{MEDIUM_FICHIER}, uint32_t{MEDIUM_PRESSE_PAPIER}}) {
        std::vector<uint8_t> bytes = StoreObjet(*bloc, medium);
        auto copie = Make(80);
        const bool toutLu = ReadBloc(*copie, bytes, medium);
        const bool fichier = medium == MEDIUM_FICHIER;
        EXPECT_EQ(copie->GetNumero(), fichier ? 12 : 0);
        EXPECT_EQ(copie->GetNomPin(0, FCT_GROUPE_ENTREE), fichier ? "L05" : "");
        EXPECT_EQ(copie->GetNomPin(0, FCT_GROUPE_AUX), fichier ? "L06" : "");
        EXPECT_EQ(copie->GetParamMot(1), 77u);
        EXPECT_EQ(copie->GetPinAux(0)->nValeurEdit, 9u);
        EXPECT_EQ(copie->GetCommentaire(), "Pompe");
        EXPECT_TRUE(copie->IsAfficheCommentaire());
        EXPECT_TRUE(copie->IsAfficheNumero());
        EXPECT_EQ(copie->GetMessageChargement(), nullptr);
        EXPECT_TRUE(toutLu || !fichier);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FctStreamTest, LoadingAMissingKeyOrVersionReportsAndGoesOn)
{
    Define(DefBuilder(80, "ADDSUB").Param("P1_A", 1).Param("P2_B", 2).Aux("O1D"));
    auto bloc = Make(80);
    bloc->SetParamMot(1, 55);
    bloc->SetModeType(0x1004);
    std::vector<uint8_t> bytes = StoreObjet(*bloc, MEDIUM_FICHIER);
    bloc->SetModeType(FCT_MODE_TYPE_FONCTION);
    // Another version, a renamed first key and a renamed third-group pin.
    bytes[10] = 7;
    const auto key = std::search(bytes.begin(), bytes.end(), std::begin("P1_A"), std::end("P1_A") - 1);
    ASSERT_NE(key, bytes.end());
    *(key + 1) = '9';
    const auto aux = std::search(bytes.begin(), bytes.end(), std::begin("O1D"), std::end("O1D") - 1);
    ASSERT_NE(aux, bytes.end());
    *aux = 'X';
    auto copie = Make(80);
    ReadBloc(*copie, bytes, MEDIUM_FICHIER);
    // The keys that cannot be read back are told in one message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Fonction ADDSUB (80) : la version (7.2) est diff\xE9rente de celle de Quarnware 2 (1.2).");
    EXPECT_EQ(messages[1], "Fonction ADDSUB (80) : le param\xE8tre P9_A, X1D n'a pas pu \xEAtre relu");
    EXPECT_EQ(copie->GetParamMot(1), 55u);
    EXPECT_EQ(copie->GetMessageChargement(), nullptr);
    // The stored mode word now holds for every block of the type.
    EXPECT_EQ(bloc->GetModeType(), 0x1004u);
}

TEST_F(FctStreamTest, OversizedCountsAndLengthsAreRefused)
{
    Define(DefBuilder(80).Entree("I1L").Param("P1", 5));
    auto bloc = Make(80);
    const std::vector<uint8_t> good = StoreObjet(*bloc, MEDIUM_FICHIER);
    struct Case {
        size_t offset;
        uint32_t value;
    } cases[] = {
        {12, 0x7FFFFFFF}, // input count
        {20, 0xFFFFFFFF}, // input name length
        {28, 0xFFFFFF00}, // parameter count
        {32, 0xFFFFFFFE}, // key length
        {43, 5000},       // third-group count
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        auto copie = Make(80);
        EXPECT_THROW(ReadBloc(*copie, bytes), CBaseException) << c.offset;
        EXPECT_LE(copie->GetData()->nMots, FCT_NB_PARAMS);
    }
}

TEST_F(FctStreamTest, GraphRoundTripThroughTheLoader)
{
    Define(DefBuilder(80, "ADDSUB").Entree("I1L").Sortie("O1R").Param("P1", 5));
    CFctGraphe source;
    source.Init(&document);
    CFctBase* a = source.NewBloc(80, &document);
    CFctBase* b = source.NewBloc(80, &document);
    b->SetParamMot(0, 99);
    b->SetCommentaire("deux");
    std::memcpy(&source.GetEntete()->octets[160], "Mon titre", 10);
    std::vector<uint8_t> bytes = StoreObjet(source, MEDIUM_FICHIER);

    CFctGraphe target;
    target.Init(&document);
    Load(bytes, target);
    ASSERT_EQ(target.GetBlocs().GetCount(), 2u);
    CFctBase* b2 = target.GetBloc(b->GetNumero());
    ASSERT_NE(b2, nullptr);
    EXPECT_NE(b2, b);
    EXPECT_EQ(b2->GetParamMot(0), 99u);
    EXPECT_EQ(b2->GetCommentaire(), "deux");
    EXPECT_EQ(b2->GetGraphe(), &target);
    EXPECT_NE(target.GetBloc(a->GetNumero()), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(&target.GetEntete()->octets[160]), "Mon titre");
    EXPECT_EQ(target.GetNextNumero(), source.GetNextNumero());
    int count = 0;
    target.CountTableBlocs(count);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(recorder.calls.empty());
    // Stored again, the section is the same but for the objects' ids.
    std::vector<uint8_t> again = StoreObjet(target, MEDIUM_FICHIER);
    EXPECT_EQ(again.size(), bytes.size());
}

TEST_F(FctStreamTest, PinCountMismatchRemovesTheBlockAfterLoading)
{
    Define(DefBuilder(80, "ADDSUB").Entree("I1L").Entree("I2L"));
    CFctGraphe source;
    source.Init(&document);
    source.NewBloc(80, &document);
    source.NewBloc(80, &document)->FreeDescriptor();
    std::vector<uint8_t> bytes = StoreObjet(source, MEDIUM_FICHIER);
    // The logic model now gives the type three inputs.
    Define(DefBuilder(80, "ADDSUB").Entree("I1L").Entree("I2L").Entree("I3L"));
    CFctGraphe target;
    target.Init(&document);
    Load(bytes, target);
    EXPECT_TRUE(target.GetBlocs().IsEmpty());
    int count = 0;
    target.CountTableBlocs(count);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(recorder.calls.size(), 1u); // the list of the two warnings in one box
    EXPECT_NE(recorder.calls[0].text.find("le nombre d'entr\xE9" "es (ou de sorties) n'est pas coh\xE9rent"),
              std::string::npos);
    EXPECT_NE(recorder.calls[0].text.find("B00"), std::string::npos);
}

TEST_F(FctStreamTest, UnknownTypeLeavesAWarningAndTheProgram)
{
    Define(DefBuilder(80).Entree("I1L"));
    CFctGraphe source;
    source.Init(&document);
    CFctBase* bloc = source.NewBloc(80, &document);
    bloc->SetNumero(4);
    std::vector<uint8_t> bytes = StoreObjet(source, MEDIUM_FICHIER);
    // Make the stored type unknown: 200, with no prototype and no library.
    const uint8_t pattern[] = {0x04, 0x00, 0x00, 0x20};
    auto it = std::search(bytes.begin() + 8, bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(it, bytes.end());
    *(it + 8) = 200;
    CFctGraphe target;
    target.Init(&document);
    Load(bytes, target);
    EXPECT_TRUE(target.GetBlocs().IsEmpty());
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_NE(recorder.calls[0].text.find("La fonction n\xB0" "200 n'est pas disponible dans le module s\xE9lectionn\xE9."),
              std::string::npos);
    EXPECT_GT(document.modified, 0);
}

TEST_F(FctStreamTest, LadderLinksTravelAsLinkRecords)
{
    Define(DefBuilder(156).Entree("I1L").Sortie("O1R"));
    Define(DefBuilder(166).Entree("I1L").Entree("I2L"));
    // With no outputs and no operands the text element's record reads the
    // same in the old layout as in the current one.
    Define(DefBuilder(154).Entree("I1L").Entree("I2L", TYPE_DONNEE_S16).Param("P1_DESCR_CHAINE", 16));
    document.langage = FCT_LANGAGE_LADDER;
    CFctGraphe source;
    source.Init(&document);
    CFctBase* m = source.NewBloc(156, &document);
    CFctBase* q = source.NewBloc(166, &document);
    CFctBase* x = source.NewBloc(154, &document);
    m->SetNumero(CFctBase::MakeNumeroBlocLd('M', 1));
    q->SetNumero(CFctBase::MakeNumeroBlocLd('Q', 2));
    x->SetNumero(CFctBase::MakeNumeroBlocLd('X', 1));
    for (CFctBase* destination : {q, x}) {
        m->AddLienSortie(0, destination->GetEntree(1));
        destination->SetLienEntree(1, m->GetSortie(0));
    }
    std::vector<uint8_t> bytes = StoreObjet(source, MEDIUM_FICHIER);
    EXPECT_TRUE(source.GetLiens().IsEmpty()); // written, then dropped

    struct SAppel {
        CFctBase* source;
        int pin;
        uint32_t kind;
        CFctBase* texte;
    };
    for (uint8_t format : {kFormat, uint8_t{14}}) {
        std::vector<SAppel> appels;
        FctServices().convertLienTexteAncien = [&](CFctBase* s, int pin, uint32_t kind, CFctBase* t) {
            appels.push_back({s, pin, kind, t});
        };
        CFctGraphe target;
        target.Init(&document);
        LoadFormat(bytes, target, format);
        CFctBase* m2 = target.GetBloc(m->GetNumero());
        CFctBase* q2 = target.GetBloc(q->GetNumero());
        CFctBase* x2 = target.GetBloc(x->GetNumero());
        ASSERT_NE(m2, nullptr);
        ASSERT_NE(q2, nullptr);
        ASSERT_NE(x2, nullptr);
        EXPECT_TRUE(q2->IsEntreeConnectee(1));
        EXPECT_EQ(q2->GetEntree(1)->pSource, m2->GetSortie(0));
        const SFctSortieRec* sortie = m2->GetSortie(0);
        const auto fin = sortie->liens.begin() + sortie->nLiens;
        EXPECT_NE(std::find(sortie->liens.begin(), fin, q2->GetEntree(1)), fin);
        EXPECT_TRUE(target.GetLiens().IsEmpty());
        EXPECT_EQ(x2->GetMessageChargement(), nullptr);
        // A link of an old file that ends at a text element goes to its
        // converter instead of being made.
        const bool ancien = format < kFormat;
        EXPECT_EQ(x2->IsEntreeConnectee(1), !ancien);
        EXPECT_EQ(sortie->nLiens, ancien ? 1 : 2);
        ASSERT_EQ(appels.size(), ancien ? 1u : 0u);
        if (ancien) {
            EXPECT_EQ(appels[0].source, m2);
            EXPECT_EQ(appels[0].pin, 0);
            EXPECT_EQ(appels[0].kind, uint32_t{FCT_LIEN_SORTIE});
            EXPECT_EQ(appels[0].texte, x2);
        }
    }
}

TEST_F(FctStreamTest, OldFormatsOfTheHeader)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    // Format 11: old header, then 204 bytes to skip; no link-list id.
    std::vector<uint8_t> bytes;
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(static_cast<uint16_t>(v));
        put16(static_cast<uint16_t>(v >> 16));
    };
    put16(3);
    put16(7);
    put32(0);
    put32(0);
    put16(2); // the fake old header: a length and bytes
    bytes.push_back('T');
    bytes.push_back('x');
    put16(204);
    bytes.insert(bytes.end(), 204, 0xEE);
    FctServices().readEnteteAncien = [](CBaseBuffer& ar, uint8_t* entete) {
        uint16_t n = 0;
        ar.ReadWord(n);
        ar.ReadBytes(entete + 160, n);
    };
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetVersion(0, 0, 0, 11);
    in.SetBuffer(bytes.data(), bytes.size());
    graphe.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(graphe.GetNextNumero(), 3);
    EXPECT_EQ(graphe.GetNextLibelle(), 7);
    EXPECT_EQ(graphe.GetEntete()->octets[160], 'T');
    // Without a reader of the old header the file is refused.
    FctServices().readEnteteAncien = nullptr;
    CBaseBuffer in2(false, MEDIUM_FICHIER);
    in2.SetVersion(0, 0, 0, 12);
    in2.SetBuffer(bytes.data(), bytes.size());
    EXPECT_THROW(graphe.Serialize(in2), CBaseException);
    // A stored header size other than 258 is skipped.
    std::vector<uint8_t> autre;
    bytes.swap(autre);
    put16(1);
    put16(1);
    put32(0);
    put32(0);
    put16(4);
    put32(0xAAAAAAAA);
    put32(0x12345678);
    CBaseBuffer in3(false, MEDIUM_FICHIER);
    in3.SetVersion(0, 0, 0, kFormat);
    in3.SetBuffer(bytes.data(), bytes.size());
    graphe.Serialize(in3);
    EXPECT_TRUE(in3.IsEnd());
}

// Link names come from the graph's counter, which is stored with it: after
// a save and a reopening new names go on from where they were.
TEST_F(FctStreamTest, LinkNamesGoOnFromTheStoredCounter)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    EXPECT_EQ(graphe.TakeNextLibelle(), 1);
    EXPECT_EQ(graphe.TakeNextLibelle(), 2);
    std::vector<uint8_t> octets(8192);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetVersion(0, 0, 0, 15);
    out.SetBuffer(octets.data(), octets.size());
    graphe.Serialize(out);

    // The graph's own fields follow its kind and id.
    CFctGraphe relu;
    relu.Init(&document);
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetVersion(0, 0, 0, 15);
    in.SetBuffer(octets.data() + 8, out.GetOffset() - 8);
    relu.Serialize(in);
    EXPECT_EQ(relu.TakeNextLibelle(), 3);
    EXPECT_EQ(relu.TakeNextLibelle(), 4);
    EXPECT_EQ(graphe.TakeNextLibelle(), 3);
}

// A damaged block holding thousands of unknown parameter keys tells them in
// one message.
TEST_F(FctStreamTest, ThousandsOfUnknownKeysGiveOneMessage)
{
    Define(DefBuilder(80, "ADDSUB").Param("P1_A", 1).Param("P2_B", 2));
    auto bloc = Make(80);
    std::vector<uint8_t> bytes = StoreObjet(*bloc, MEDIUM_FICHIER);
    const auto premiere = std::search(bytes.begin(), bytes.end(), std::begin("P1_A"), std::end("P1_A") - 1);
    const auto seconde = std::search(bytes.begin(), bytes.end(), std::begin("P2_B"), std::end("P2_B") - 1);
    ASSERT_NE(premiere, bytes.end());
    ASSERT_NE(seconde, bytes.end());
    uint32_t longueur = 0;
    std::memcpy(&longueur, &*(premiere - 4), 4);
    // The count, then (length, key and its NUL, value) for each parameter.
    const size_t debut = static_cast<size_t>(premiere - bytes.begin()) - 8;
    const size_t fin = static_cast<size_t>(seconde - bytes.begin()) + longueur + 1 + 4;
    std::vector<uint8_t> abime(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(debut));
    auto put32 = [&abime](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            abime.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    constexpr uint32_t kCles = 5000;
    put32(kCles);
    for (uint32_t k = 0; k < kCles; ++k) {
        const std::string cle = platform::Format("Z%04u", k);
        put32(static_cast<uint32_t>(cle.size()));
        abime.insert(abime.end(), cle.begin(), cle.end());
        abime.push_back(0);
        put32(k);
    }
    abime.insert(abime.end(), bytes.begin() + static_cast<std::ptrdiff_t>(fin), bytes.end());

    auto copie = Make(80);
    ReadBloc(*copie, abime, MEDIUM_FICHIER);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Z0000, Z0001"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("(5000)"), std::string::npos) << messages[0];
}

// A block pasted into an editing view joins the open document's graph as a
// new block does: numbered, unless a business block finds no free slot, when
// it is dropped with the reason and the rest of the paste still loads.
TEST_F(FctStreamTest, APastedBlockJoinsTheGraphUnlessABusinessBlockFindsNoSlot)
{
    struct CFctMetierFake final : CFctStandardFBD<201> {
        uint32_t GetModeType() const override { return FCT_MODE_TYPE_METIER; }
    };
    Define(DefBuilder(80).Entree("I1L").Param("P1", 5));
    Define(DefBuilder(201).Entree("I1L"));
    FctServices().createMetier = [](uint16_t) -> CFctBase* { return new CFctMetierFake(); };
    bool libre = true;
    FctServices().checkSlotsMetier = [&libre](CFctGraphe*, CFctBase* bloc) {
        if (!libre)
            bloc->SetMessageChargement("plus de slots");
        return libre;
    };
    CFctGraphe graphe;
    graphe.Init(&document);
    auto standard = Make(80);
    auto metier = std::unique_ptr<CFctBase>(CFctGraphe::CreateBlocData(201));
    ASSERT_NE(metier, nullptr);
    std::vector<uint8_t> bytes = StoreObjet(*standard, MEDIUM_PRESSE_PAPIER);
    const std::vector<uint8_t> suite = StoreObjet(*metier, MEDIUM_PRESSE_PAPIER);
    bytes.insert(bytes.end(), suite.begin(), suite.end());

    std::vector<uint8_t> copie = bytes;
    Load(copie, graphe, MEDIUM_PRESSE_PAPIER);
    ASSERT_EQ(graphe.GetBlocs().GetCount(), 2);
    std::set<uint16_t> numeros;
    for (POSITION pos = graphe.GetBlocs().GetHeadPosition(); pos;)
        numeros.insert(static_cast<CFctBase*>(graphe.GetBlocs().GetNext(pos))->GetNumero());
    EXPECT_EQ(numeros.size(), 2u);

    libre = false;
    copie = bytes;
    Load(copie, graphe, MEDIUM_PRESSE_PAPIER);
    EXPECT_EQ(graphe.GetBlocs().GetCount(), 3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "plus de slots");
    FctServices().checkSlotsMetier = nullptr;
    FctServices().createMetier = nullptr;
}
