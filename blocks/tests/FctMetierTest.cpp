/*
 * Exercises business function blocks, whose code lives in a loadable library, against a sample
 * library declaring function code 201. The fixture puts a matching definition in the logic model,
 * loads the library and makes a slot-counting document the active one. Tests then build blocks
 * directly through CreateMetier, or through a graph once InstallFctMetier has mapped the code to
 * the library. Editors never open: a test puts its own function in FctServices().runSheet and
 * inspects or changes the parameters while the block believes its sheet is running. Blocks made in
 * a test body are destroyed before TearDown unloads the library they use.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include <cstring>

#include "blocks/FctMetier.h"
#include "blocks/FctPagesBlocs.h"
#include "core/BaseKinds.h"
#include "core/DllMetier.h"
#include "core/LangString.h"

namespace {

// A document with module slots.
class DocumentSlots : public FakeDocument, public IFctSlotsModule {
public:
    uint8_t GetCategoriePerf() const override { return 1; }
    int GetNbSlotsLibres() const override { return libres; }
    bool ReserveSlots(int n) override
    {
        // Grants any request without looking at the count, so a refusal can only come from a
        // caller that reads GetNbSlotsLibres first.
        libres -= n;
        reserves.push_back(n);
        return true;
    }
    void RendSlots(int n) override
    {
        libres += n;
        rendus.push_back(n);
    }
    // A single free slot is enough to show sharing: the first block takes it, and a second block
    // of the same code must still be accepted with 0 left.
    int libres = 1;
    // One entry per call, so a test checks both how many slots were asked for and how many times.
    std::vector<int> reserves;
    std::vector<int> rendus;
};

class MetierTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        Define(DefBuilder(201, "ECHANTILLON").Entree("I1L_IN").Sortie("O1R_OUT").Param("P1").Param("P2").Param("P3")
                   .Param("P4").Param("P5").Aux("O1R_AUX"));
        touched.clear(); // no compiled-in class to restore for a business type
    #ifndef QUARN_FAKELIBS_DIR
        // Leaves SetUp at once and the test body is not run, but TearDown still is.
        GTEST_SKIP() << "sample business library not built";
#else
        ASSERT_TRUE(dll.Load(std::string(QUARN_FAKELIBS_DIR) + "/metier_201.so"));
#endif
        FctServices().documentActif = [this] { return &doc; };
    }
    void TearDown() override
    {
        // The page maker of the sheet test captures that test's locals by reference, so it must
        // not outlive the test.
        SetFctCreateurPage({});
        dll.Unload();
        FctTest::TearDown();
    }
    // Returns a block with its data allocated, which the tests need before they write parameter
    // words. A failed creation is only a non-fatal failure here and gives null, so callers assert
    // on the result.
    std::unique_ptr<CFctMetier> Bloc()
    {
        std::unique_ptr<CFctMetier> bloc(dynamic_cast<CFctMetier*>(CreateMetier(201, &dll)));
        EXPECT_NE(bloc, nullptr);
        if (bloc) {
            bloc->AllocData();
        }
        return bloc;
    }

    CDllMetier dll;
    DocumentSlots doc;
};

// Copies the characters without a final zero. The name ends properly only because the record was
// zero-filled beforehand, and the caller must leave room for it.
void Nom(std::vector<uint8_t>& d, size_t offset, const char* nom)
{
    std::memcpy(&d[offset], nom, std::strlen(nom));
}

// Builds a description record by hand, one entry in each of its three tables, and checks the text
// made from it and from the block's parameter words.
TEST_F(MetierTest, SummaryNamesValuesNumbersAndChoices)
{
    auto bloc = Bloc();
    ASSERT_NE(bloc, nullptr);
    bloc->SetParamMot(0, 72);
    bloc->SetParamMot(1, 0);
    bloc->SetParamMot(2, 73);
    // Stored as the unsigned word 0xFFFFFFFB; the summary must print it signed, as -5.
    bloc->SetParamMot(3, static_cast<uint32_t>(-5));
    bloc->SetParamMot(4, 2);
    std::vector<uint8_t> d(DC1A_TAILLE_DESCRIPTION, 0);
    d[DC1A_DESC_NB_104] = 1; // values of parameters 1-3
    Nom(d, DC1A_DESC_OFFSET_104, "PA1_CODE");
    d[DC1A_DESC_OFFSET_104 + 36] = 1;
    // With 1 and 3 here the entry takes in the words 72, 0 and 73, shown as the characters H,
    // nothing and I. The zero keeps its place between separators, hence "H :  : I".
    d[DC1A_DESC_OFFSET_104 + 38] = 3;
    d[DC1A_DESC_NB_128] = 1; // parameter 4 as a number
    Nom(d, DC1A_DESC_OFFSET_128, "PA02__SEUIL");
    // Parameter numbers in the record count from 1 while SetParamMot counts from 0, so 4 selects
    // the word at index 3.
    d[9564] = 4; // the first numeric entry's parameter number
    d[DC1A_DESC_NB_372] = 1; // parameter 5 matching two choices
    Nom(d, DC1A_DESC_OFFSET_372, "MODE");
    d[DC1A_DESC_OFFSET_372 + 36] = 5;
    const char* choix[] = {"Lent", "Rapide", "Vite"};
    // Parameter 5 holds 2, which two choices share. Both labels are printed with nothing between
    // them, giving RapideVite, and Lent with value 1 is left out.
    const uint8_t valeurs[] = {1, 2, 2};
    for (int c = 0; c < 3; ++c) {
        // Each choice takes 33 bytes, its value followed by its label: for c = 2 the value is at
        // 107 and the label starts at 108 from the entry.
        d[DC1A_DESC_OFFSET_372 + 41 + 33 * c] = valeurs[c];
        Nom(d, DC1A_DESC_OFFSET_372 + 42 + 33 * c, choix[c]);
    }
    EXPECT_EQ(bloc->GetResume(d.data()), "CODE : H :  : I\nSEUIL : -5\nMODE : RapideVite");

    // Counts past the record's tables read only the entries it has.
    d[DC1A_DESC_NB_372] = 255;
    d[DC1A_DESC_NB_104] = 255;
    d[DC1A_DESC_NB_128] = 255;
    EXPECT_FALSE(bloc->GetResume(d.data()).empty());

    // With all three counts at 0 there is no line at all, not even an empty one.
    std::vector<uint8_t> vide(DC1A_TAILLE_DESCRIPTION, 0);
    EXPECT_EQ(bloc->GetResume(vide.data()), "");

    // The digits and underscores after PA belong to the prefix, even in two groups; a name without
    // such a prefix comes back unchanged.
    EXPECT_EQ(SkipParamPrefix("PA12_3_NOM"), "NOM");
    EXPECT_EQ(SkipParamPrefix("Seuil"), "Seuil");
}

TEST_F(MetierTest, BlockReadsItsTypeFromTheDefinitionAndItsBoxFromTheLibrary)
{
    auto bloc = Bloc();
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->GetType(), 201);
    EXPECT_EQ(bloc->GetKind(), static_cast<uint32_t>(OBJ_FONCTION));
    EXPECT_EQ(bloc->GetModeType(), static_cast<uint32_t>(FCT_MODE_TYPE_METIER));
    EXPECT_EQ(bloc->GetNbEntrees(), 1);
    EXPECT_EQ(bloc->GetNbEntreesBitmap(), 16);
    // The sample library describes one value of parameter 1.
    std::string texte = "avant";
    bloc->GetTexteParam(texte);
    // The parameter word is still 0, so nothing follows the separator, and the earlier content
    // "avant" is replaced rather than extended.
    EXPECT_EQ(texte, "Seuil : ");
    bloc->SetParamMot(0, 'A');
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, "Seuil : A");

    // A block whose library does not answer keeps the text; without a
    // definition it answers nothing.
    CFctMetier sansDll(std::make_shared<CFctMetierDef>(nullptr));
    // The definition object exists but has no library behind it. LoadDescriptor reports this with
    // 1, and the getters then answer 0 or null.
    EXPECT_EQ(sansDll.LoadDescriptor(), 1);
    EXPECT_EQ(sansDll.GetType(), 0);
    EXPECT_EQ(sansDll.GetDescriptor(), nullptr);
    // The string still holds the previous block's text, which shows that a failed call leaves its
    // argument alone.
    sansDll.GetTexteParam(texte);
    EXPECT_EQ(texte, "Seuil : A");
    FakeDcCompact dc;
    SFctRect rect;
    sansDll.CalcRectParam(dc, rect);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(CreateMetier(201, nullptr), nullptr);

    CFctMetierExt ext(bloc->GetDefinition());
    EXPECT_EQ(ext.GetKind(), static_cast<uint32_t>(OBJ_FCT_METIER_EXT));
    ext.AllocData();
    ext.SetIndexSlot(3);
    EXPECT_EQ(ext.GetIndexSlot(), 3);
}

TEST_F(MetierTest, TheLibraryGetsTheValuesWithoutThisProgramsKeysAndGivesThemBack)
{
    auto bloc = Bloc();
    ASSERT_NE(bloc, nullptr);
    bloc->SetParamMot(0, 0x1234);
    bloc->SetParamMot(4, 77);
    // While its editor runs, the library holds the record it was given: the
    // keys, addresses of this program, travel as 0, each value 4 bytes on.
    std::vector<uint8_t> recu(16484, 0xEE);
    FctServices().runSheet = [&](CFctBase*, SPagesParam&, const std::string&, bool) {
        EXPECT_TRUE(dll.GetParams(recu.data()));
        // The user changed the first parameter in the library's editor.
        std::vector<uint8_t> modifie = recu;
        // Bytes 4 to 7 are the first value, low byte first. Changing the two low bytes turns
        // 0x1234 into 0x4321.
        modifie[4] = 0x21;
        modifie[5] = 0x43;
        EXPECT_TRUE(dll.SetParams(modifie.data()));
        return static_cast<int>(FCT_IDOK);
    };
    bloc->EditParamLibrairie();
    // The function captures this test's locals by reference, so it is removed as soon as the
    // editor call is over.
    FctServices().runSheet = {};
    uint32_t cle = 0xFFFFFFFF;
    uint32_t valeur = 0;
    for (int i : {0, 4}) {
        // An entry is 8 bytes, key then value: entry 4 has its key at 32 and its value at 36.
        std::memcpy(&cle, &recu[8 * i], 4);
        EXPECT_EQ(cle, 0u) << i;
    }
    std::memcpy(&valeur, &recu[4], 4);
    EXPECT_EQ(valeur, 0x1234u);
    std::memcpy(&valeur, &recu[8 * 4 + 4], 4);
    EXPECT_EQ(valeur, 77u);
    // The values came back; the block kept its own keys.
    EXPECT_EQ(bloc->GetParamMot(0), 0x4321u);
    EXPECT_EQ(bloc->GetParamMot(4), 77u);
    ASSERT_NE(bloc->GetParamDescr(0), nullptr);
    EXPECT_STREQ(bloc->GetParamDescr(0), "P1");
}

TEST_F(MetierTest, SlotsReservedByTheFirstBlockAndGivenBackByTheLast)
{
    InstallFctMetier([this](uint16_t type) { return type == 201 ? &dll : nullptr; });
    CFctGraphe graphe;
    graphe.Init(&doc);
    CFctBase* premier = graphe.NewBloc(201, &doc);
    ASSERT_NE(premier, nullptr);
    ASSERT_NE(dynamic_cast<CFctMetier*>(premier), nullptr);
    // No slot is free any more, yet this succeeds because the code's slot is already held; the
    // reservation list stays at one entry.
    CFctBase* second = graphe.NewBloc(201, &doc);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc.reserves, (std::vector<int>{1}));
    EXPECT_EQ(doc.libres, 0);
    delete premier;
    EXPECT_TRUE(doc.rendus.empty());
    delete second;
    EXPECT_EQ(doc.rendus, (std::vector<int>{1}));
    // Taken out of the graph first (as the sheet deletes a block): the slot
    // goes back then, and only once.
    CFctBase* troisieme = graphe.NewBloc(201, &doc);
    ASSERT_NE(troisieme, nullptr);
    EXPECT_EQ(doc.reserves, (std::vector<int>{1, 1}));
    // Leaving the graph counts as the last use, so the delete that follows must not give the slot
    // back a second time.
    graphe.RemoveObjet(troisieme);
    EXPECT_EQ(doc.rendus, (std::vector<int>{1, 1}));
    delete troisieme;
    EXPECT_EQ(doc.rendus, (std::vector<int>{1, 1}));

    // No slot left: the block is refused with the reason.
    doc.libres = 0;
    messages.clear();
    EXPECT_EQ(graphe.NewBloc(201, &doc), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(LoadLangString(IDS_FCT_SLOTS_MODULE)), std::string::npos);
    EXPECT_NE(messages[0].find("(201)"), std::string::npos);
}

// The business page as the dialogs would make it.
class PageMetier : public IFctParamPage, public IFctPageMetier {
public:
    void SetDescription(const uint8_t* d) override { *valeurs = d[DC1A_DESC_NB_104]; }
    void LoadParams(const FCTMET_DES_PARAM& r) override { *charge = r.params[0].nValeur; }
    // Plays the user's edit: whatever was loaded, the first value leaves the page as Z.
    void StoreParams(FCTMET_DES_PARAM& r) override { r.params[0].nValeur = 'Z'; }
    int* valeurs = nullptr;
    uint32_t* charge = nullptr;
};

TEST_F(MetierTest, SheetsCarryTheBusinessPage)
{
    int valeurs = -1;
    uint32_t charge = 0;
    SetFctCreateurPage([&](uint32_t id) -> std::unique_ptr<IFctParamPage> {
        EXPECT_EQ(id, static_cast<uint32_t>(IDD_FCT_PARAM_METIER));
        auto p = std::make_unique<PageMetier>();
        p->valeurs = &valeurs;
        p->charge = &charge;
        return p;
    });
    std::vector<bool> communes;
    FctServices().runSheet = [&](CFctBase*, SPagesParam& pages, const std::string& titre, bool commune) {
        communes.push_back(commune);
        EXPECT_EQ(titre, "ECHANTILLON");
        EXPECT_EQ(pages.nPages, 1);
        // The description must have reached the page before the sheet runs; -1 would mean it had
        // not.
        EXPECT_EQ(valeurs, 1);
        return FCT_IDOK;
    };
    auto bloc = Bloc();
    ASSERT_NE(bloc, nullptr);
    bloc->SetParamMot(0, 'A');
    bloc->EditParam(0);
    EXPECT_EQ(charge, static_cast<uint32_t>('A'));
    EXPECT_EQ(bloc->GetParamMot(0), static_cast<uint32_t>('Z'));

    CFctMetierExt ext(bloc->GetDefinition());
    ext.AllocData();
    ext.SetParamMot(0, 'B');
    ext.EditParam(0);
    EXPECT_EQ(charge, static_cast<uint32_t>('B'));
    EXPECT_EQ(ext.GetParamMot(0), static_cast<uint32_t>('Z'));
    // The last argument of runSheet tells the two kinds of block apart: true for the ordinary
    // block edited first, false for the extended one.
    EXPECT_EQ(communes, (std::vector<bool>{true, false}));
}

} // namespace

#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"

// A business block keeps its library's function code when the logic model
// lacks its definition; an extended block reads back through the library
// that declares its code, and a code no library declares stops the load with
// one message.
TEST_F(MetierTest, StoredBusinessBlocksKeepAndFindTheirFunction)
{
    // Removes the definition made by SetUp, so the type 201 found below can only come from the
    // library.
    defs.erase(201);
    {
        auto sansDefinition = Bloc();
        ASSERT_NE(sansDefinition, nullptr);
        EXPECT_EQ(sansDefinition->GetDescriptor(), nullptr);
        EXPECT_EQ(sansDefinition->GetType(), 201);
    }
    Define(DefBuilder(201, "ECHANTILLON").Param("P1"));

    InstallFctMetier([this](uint16_t code) { return code == 201 ? &dll : nullptr; });
    auto def = std::make_shared<CFctMetierDef>(&dll);
    def->LoadDescriptor();
    CFctMetierExt ext(def);
    ext.AllocData();
    ext.SetIndexSlot(2);
    std::vector<uint8_t> octets(8192);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(octets.data(), octets.size());
    ext.Serialize(out);
    // Cut to the length written, so reading gets exactly the stored bytes. The reader below
    // captures the vector by reference and will also see the byte changed later.
    octets.resize(out.GetOffset());

    const auto lire = [&octets]() -> std::unique_ptr<CBaseObjet> {
        CBaseBuffer in(false, MEDIUM_FICHIER);
        in.SetVersion(2, 0, 0, 15);
        in.SetBuffer(octets.data(), octets.size());
        CBaseLoadScope scope;
        CBaseObjet* lu = LoadObjet(in);
        // Closes the load after the object is read. When LoadObjet throws, this is skipped, and
        // the test calls AbortLoad itself.
        scope.End(in);
        return std::unique_ptr<CBaseObjet>(lu);
    };
    {
        std::unique_ptr<CBaseObjet> lu = lire();
        auto* bloc = dynamic_cast<CFctMetierExt*>(lu.get());
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(bloc->GetKind(), OBJ_FCT_METIER_EXT);
        EXPECT_EQ(bloc->GetType(), 201);
        EXPECT_EQ(bloc->GetIndexSlot(), 2);
    }
    EXPECT_TRUE(messages.empty());

    // The code word follows the kind and the id.
    octets[8] = 202;
    try {
        lire();
        ADD_FAILURE() << "a block of no library was read";
    } catch (const CBaseException& e) {
        // This code says the user has already been told, which is why exactly one message is
        // expected below.
        EXPECT_EQ(e.GetCode(), CBaseException::kDejaSignale);
        AbortLoad();
    }
    ASSERT_EQ(messages.size(), 1u);
    // The literal is split after \xB0 because a hexadecimal escape would otherwise swallow the
    // digits 202.
    EXPECT_EQ(messages[0], "La fonction m\xE9tier d'extension n\xB0" "202 est manquante.");
    UnregisterKindLoader(OBJ_FCT_METIER_EXT);
}
