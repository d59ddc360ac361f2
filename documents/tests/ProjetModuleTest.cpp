// The project on a module of the shipped catalogue: the program header
// written from the module and its extensions, a change of extensions, the
// blocks an operating mode forbids, and the renumbering of links.
#include "DocTestSupport.h"
#include "DevMondeLogique.h"

#include <cstring>
#include <memory>

#include "blocks/FctGraphe.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/DevModeleLogique.h"
#include "core/LangString.h"
#include "ladder/FctLdDispatcher.h"

namespace {

// Runs project documents against modules and extensions of the shared catalogue world, and checks
// what ends up in the program header and the block graph. The fixture swaps in the logical model
// and the catalogue for the length of a test. A typical test looks up a catalogue module, selects
// its operating mode, hands it to InitNewDocument or SetModuleExtension, then reads the header
// bytes or blocks that result. Other tests build their own links or module, to watch renumbering
// and the search for elements that depend on an absent extension.
class ProjetModuleTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        DevMondeLogique& monde = DevMondeLogique::Get();
        ASSERT_EQ(monde.resultat, 1);
        // The model in force is kept before it is replaced, so that TearDown can put it back.
        modeleAvant = g_pDevModeleLogique;
        g_pDevModeleLogique = monde.modele.get();
        SetDevCatalogue(&monde.catalogue);
    }
    void TearDown() override
    {
        // The catalogue and the model are taken away before the base class cleans up, in the
        // reverse order of SetUp.
        SetDevCatalogue(nullptr);
        g_pDevModeleLogique = modeleAvant;
        DocTest::TearDown();
    }

    // The catalogue module, its operating mode set as the wizard does.
    static CDevQ2& Module(const char* nom, uint16_t mode)
    {
        auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(nom, OBJ_DEV_Q2));
        EXPECT_NE(module, nullptr) << nom;
        // The mode is set on the catalogue's own object and not on a copy, so a test asks for the
        // mode it needs each time it fetches the module.
        EXPECT_EQ(module->SetModeFonc(mode), 1);
        return *module;
    }
    static const CDevExtension* Extension(const char* nom)
    {
        auto* extension = dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom(nom, OBJ_DEV_EXTENSION));
        EXPECT_NE(extension, nullptr) << nom;
        return extension;
    }
    // The pointer goes straight into the live header, so later changes to the document show
    // through it.
    static const uint8_t* Entete(CIhmProjetDoc& doc) { return doc.GetGraphe()->GetEntete()->octets.data(); }

    IDevModeleLogique* modeleAvant = nullptr;
};

TEST_F(ProjetModuleTest, aNewProgramOnTheShippedModuleWithItsCommunicationExtensionFillsTheHeader)
{
    int titres = 0;
    IhmDocServices().refreshTitles = [&](CIhmProjetDoc&) { ++titres; };
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const CDevQ2& catalogue = Module("Q2M20RAD", FCT_LANGAGE_FBD);
    ASSERT_TRUE(doc.InitNewDocument(catalogue, {Extension("Q2XCOM01")}));
    // Setting up module and extension together refreshes the titles once.
    EXPECT_EQ(titres, 1);

    const CDevQ2& module = *doc.GetModule();
    EXPECT_EQ(module.GetNom(), "Q2M20RAD");
    EXPECT_EQ(module.GetModeFonc(), FCT_LANGAGE_FBD);
    const CDevExtension* com = module.GetExtension(2);
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->GetNom(), "Q2XCOM01");
    // Extensions are looked up by kind: the communication one answers to 2, and kind 3 stays empty
    // here.
    EXPECT_EQ(module.GetExtension(3), nullptr);

    const uint8_t* o = Entete(doc);
    const SDescModule& d = module.GetDesc();
    // The name fills its 8 bytes, 186 to 193, and the next field begins at 194. The length is
    // given because no NUL separates them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(o + 186), 8), "Q2M20RAD");
    // Just the low byte of the module code is compared here.
    EXPECT_EQ(o[194], d.code & 0xFF);
    // Bytes 199 and 200 are left out of this list; byte 200 holds the operating mode and is
    // checked separately.
    const std::vector<uint8_t> octetsModule{o[195], o[196], o[197], o[198], o[201], o[202], o[203]};
    EXPECT_EQ(octetsModule, (std::vector<uint8_t>{d.versionLogiciel[0], d.versionLogiciel[1], d.versionLogiciel[2],
                                                  d.caracteristiques, d.versionModeCDE[0], d.versionModeCDE[1],
                                                  d.versionModeCDE[2]}));
    EXPECT_EQ(o[200], FCT_LANGAGE_FBD);
    // The communication extension: its code, its versions 1.0 and 1.1 packed
    // in nibbles, its default link settings (19200 baud, slave 1, 250).
    EXPECT_EQ(std::vector<uint8_t>(o + 230, o + 241),
              (std::vector<uint8_t>{2, 0x10, 0x11, 0x00, 0x11, 0x01, 0x00, 250, 0, 0, 0}));
    // The header keeps 11 bytes for each of the two extension kinds, from 230 and from 241. The
    // second part is zero because no such extension was given.
    EXPECT_EQ(std::vector<uint8_t>(o + 241, o + 252), std::vector<uint8_t>(11, 0));
}

TEST_F(ProjetModuleTest, aChangeOfExtensionsKeepsTheLinkSettingsOfThoseThatStay)
{
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const CDevQ2& catalogue = Module("Q2M20RAD", FCT_LANGAGE_FBD);
    ASSERT_TRUE(doc.InitNewDocument(catalogue, {Extension("Q2XCOM01")}));
    // The address 42 differs from the default 1, so a rebuilt extension with fresh settings would
    // be noticed.
    doc.GetModule()->GetExtension(2)->GetLiaison().adresse = 42;

    ASSERT_TRUE(doc.SetModuleExtension(catalogue, {Extension("Q2XCOM01"), Extension("Q2XE8R08")}));
    const uint8_t* o = Entete(doc);
    EXPECT_EQ(doc.GetModule()->GetExtension(2)->GetLiaison().adresse, 42);
    // The address is byte 5 of the extension's 11, hence 230 + 5 = 235.
    EXPECT_EQ(o[235], 42);
    const CDevExtension* es = doc.GetModule()->GetExtension(3);
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(o[241], es->GetDesc().code);
    // The added extension comes with its default settings: byte 7 of its part, 241 + 7 = 248,
    // holds the same 250 as the communication extension does by default.
    EXPECT_EQ(o[248], 250);

    // Without extensions both header parts are cleared.
    ASSERT_TRUE(doc.SetModuleExtension(catalogue, {}));
    EXPECT_EQ(doc.GetModule()->GetCount(), 0u);
    // The pointer taken before this change is still used, which relies on the header staying in
    // place while its bytes are rewritten. The range covers both parts, 2 x 11 = 22 bytes.
    EXPECT_EQ(std::vector<uint8_t>(o + 230, o + 252), std::vector<uint8_t>(22, 0));
}

TEST_F(ProjetModuleTest, blocksThatTheModuleForbidsAreListedAndGoOnlyOnOk)
{
    Define(DefBuilder(7, "DISPLAY").Entree("I1L"));
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The small module forbids the display block in FBD.
    ASSERT_TRUE(doc.InitNewDocument(Module("Q2M10RDN", FCT_LANGAGE_FBD), {}));
    CFctGraphe* graphe = doc.GetGraphe();
    // This block is allowed by the module and shows that the filter leaves others alone.
    graphe->NewBloc(80, &doc);
    CFctBase* affichage = graphe->NewBloc(7, &doc);
    ASSERT_NE(affichage, nullptr);

    std::vector<std::vector<std::string>> listes;
    // The callback reads this variable by reference, so changing it later changes the next answer.
    bool accepter = false;
    IhmDocServices().confirmList = [&](CIhmProjetDoc&, const std::vector<std::string>& textes) {
        listes.push_back(textes);
        return accepter;
    };
    // Refusing the list makes the whole call fail and leaves both blocks in the graph.
    EXPECT_FALSE(doc.ApplyModeFonc(FCT_LANGAGE_FBD));
    EXPECT_EQ(graphe->GetBlocs().GetCount(), 2u);
    ASSERT_EQ(listes.size(), 1u);
    // Two fixed texts come first, followed by one line for the forbidden block.
    ASSERT_EQ(listes[0].size(), 3u);
    EXPECT_EQ(listes[0][0], LoadLangString(37226));
    EXPECT_EQ(listes[0][1], LoadLangString(37225));
    // The name is read here, while the block still exists; accepting the list removes it from the
    // graph.
    EXPECT_EQ(listes[0][2], affichage->GetNom() + " (DISPLAY)");

    accepter = true;
    EXPECT_TRUE(doc.ApplyModeFonc(FCT_LANGAGE_FBD));
    EXPECT_EQ(graphe->GetBlocs().GetCount(), 1u);
    // Nothing left to forbid: no question.
    EXPECT_TRUE(doc.ApplyModeFonc(FCT_LANGAGE_FBD));
    // Three calls gave two lists: one refused, one accepted, and none once the forbidden block was
    // gone.
    EXPECT_EQ(listes.size(), 2u);
}

class LienEssai : public IFctLienLibelle {
public:
    explicit LienEssai(int kind) : m_nKind(kind) {}
    int GetKindLien() const override { return m_nKind; }
    bool SetLibelle(const std::string& libelle) override
    {
        m_Libelle = libelle;
        return true;
    }
    int m_nKind;
    std::string m_Libelle;
};

TEST_F(ProjetModuleTest, renumberingTheLinksIsOneUndoableStep)
{
    auto doc = MakeProjet();
    LienEssai sortie(0), autre(1), troisieme(2);
    IhmDocServices().linkLabels = [&](CIhmProjetDoc&) {
        // The callback hands out plain pointers to local objects, which remain owned by the test.
        return std::vector<IFctLienLibelle*>{&sortie, &autre, &troisieme};
    };
    doc->OnRenumeroterLiens();
    EXPECT_EQ(sortie.m_Libelle, "L01");
    // A link of kind 1 is passed over and uses up no number, so the third link gets L02 and not
    // L03.
    EXPECT_EQ(autre.m_Libelle, "");
    EXPECT_EQ(troisieme.m_Libelle, "L02");
    EXPECT_EQ(doc->GetUndoLibelleId(), 39024u);
    EXPECT_TRUE(doc->IsModified());

    // Clearing the flag first shows that undoing is itself a change to be saved.
    doc->SetModifiedFlag(false);
    doc->OnEditUndo();
    EXPECT_EQ(doc->GetNbUndo(), 0);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjetModuleTest, elementsOfAnExtensionTheConfigurationLacksAreTheOnesFilteredOut)
{
    Define(DefBuilder(161, "LD_IN_TOR").Sortie("O1R").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
    RegisterBlocsLd();
    // A ladder mode whose inputs 7 and 8 are on an extension of the second
    // kind.
    CDevQ2 module;
    module.m_bAppliqueMode = false;
    CDevRemarqBloc* famille = module.AddModeFonc(FCT_LANGAGE_LADDER)->AddRemarqBloc(161, REGLE_LIMITE, 2);
    famille->AddPropVal(PROP_LETTRE, 'I');
    // A start of 7 with a limit of 2 covers inputs 7 and 8, and the property below ties them to
    // extension kind 2.
    famille->AddPropVal(PROP_DEBUT_NUMERO, 7);
    famille->AddPropVal(PROP_EXTENSION, 2);
    std::vector<std::unique_ptr<CFctBase>> elements;
    // Inputs 2 and 9 lie on either side of the range 7 to 8 and must stay unaffected.
    for (int index : {2, 7, 8, 9}) {
        elements.emplace_back(CFctGraphe::CreateBlocData(161));
        ASSERT_NE(elements.back(), nullptr);
        elements.back()->SetNumero(CFctBase::MakeNumeroBlocLd('I', static_cast<uint8_t>(index)));
    }
    // The module is captured by reference, so every call judges the same four elements against its
    // present state.
    const auto surExtension = [&module, &elements] {
        std::vector<bool> resultat;
        for (const auto& element : elements)
            resultat.push_back(CIhmProjetDoc::IsObjetSurExtension(element.get(), module));
        return resultat;
    };
    // No mode selected yet: nothing is taken.
    EXPECT_EQ(surExtension(), std::vector<bool>(4, false));
    ASSERT_EQ(module.SetModeFonc(FCT_LANGAGE_LADDER), 1);
    // Without the extension: its two inputs only.
    EXPECT_EQ(surExtension(), (std::vector<bool>{false, true, true, false}));
    // An extension of the other kind changes nothing; one of that kind
    // whose inputs name the first keeps that one.
    auto autre = std::make_unique<CDevExtension>();
    autre->GetDesc().typeCatalogue = 1;
    // The pointer is released because the module takes over the extension.
    module.AddObjet(autre.release());
    EXPECT_EQ(surExtension(), (std::vector<bool>{false, true, true, false}));
    auto extension = std::make_unique<CDevExtension>();
    extension->GetDesc().typeCatalogue = 2;
    extension->GetDesc().nbGroupesEntrees = 1;
    const std::string nom = elements[1]->GetNom(1);
    // The length must be strictly smaller than the field, since the copy below includes the final
    // NUL.
    ASSERT_LT(nom.size(), sizeof extension->GetDesc().entrees[0].nom);
    std::memcpy(extension->GetDesc().entrees[0].nom, nom.c_str(), nom.size() + 1);
    module.AddObjet(extension.release());
    // The extension is now present but names input 7 alone, so input 8 is still reported as
    // lacking.
    EXPECT_EQ(surExtension(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(ProjetModuleTest, aLadderProgramGetsTheRungGridAndFamiliesOfTheModulesLadderMode)
{
    // The block types are defined before the document is set up, because InitNewDocument creates
    // the grid and the elements itself.
    Define(DefBuilder(159, "LD_DISPATCHEUR").Param("P1", 0, 7).Param("P2", 0, 7));
    Define(DefBuilder(161, "LD_IN_TOR").Sortie("O1R").Param("P1_N0_SORTIE_PHYSIQUE", 0, 7));
    RegisterBlocsLd();
    CIhmProjetDoc doc(FCT_LANGAGE_LADDER);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.InitNewDocument(Module("Q2M10RDN", FCT_LANGAGE_LADDER), {}));
    CFctGraphe& graphe = *doc.GetGraphe();
    auto element = [&graphe](char lettre, int position) {
        return graphe.GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(position)));
    };
    auto* grille = dynamic_cast<CFctLdDispatcher*>(graphe.FindLdDispatcher());
    ASSERT_NE(nullptr, grille);
    EXPECT_EQ(120, grille->GetNbLignes());
    // The grid and the families the shipped ladder mode allows: I1-6, Q1-4,
    // M, T, C, V and A 1-15, and the one fast counter.
    EXPECT_EQ(1 + 6 + 4 + 5 * 15 + 1, graphe.GetBlocs().GetCount());
    CFctBase* i6 = element('I', 5);
    ASSERT_NE(nullptr, i6);
    // Positions count from 0 while the stored parameter counts from 1: the sixth input is at
    // position 5 with parameter 6, and position 6 does not exist.
    EXPECT_EQ(nullptr, element('I', 6));
    EXPECT_EQ(6u, i6->GetParamMot(0));
    ASSERT_NE(nullptr, element('K', 0));
    // The cell is filled by letter and position, and reading it back must give the very block held
    // by the graph.
    EXPECT_EQ(element('K', 0), [&] {
        grille->SetCelluleElement(1, 0, 'K', 0);
        return grille->GetBlocCellule(1, 0);
    }());

    // The module set again: a new grid, the same elements, the cells kept.
    grille->SetCelluleElement(0, 0, 'I', 5);
    ASSERT_TRUE(doc.SetModuleExtension(Module("Q2M10RDN", FCT_LANGAGE_LADDER), {}));
    auto* nouvelle = dynamic_cast<CFctLdDispatcher*>(graphe.FindLdDispatcher());
    ASSERT_NE(nullptr, nouvelle);
    EXPECT_EQ(1 + 6 + 4 + 5 * 15 + 1, graphe.GetBlocs().GetCount());
    // Comparing pointers shows that the element itself was kept, not replaced by an equal one; the
    // new grid's cell leads to it too.
    EXPECT_EQ(i6, element('I', 5));
    EXPECT_EQ(i6, nouvelle->GetBlocCellule(0, 0));
}

} // namespace
