// The function-name catalogue and the parameter record exchange.
#include "FctTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "blocks/FctCatalogueTextes.h"
#include "blocks/FctParam.h"
#include "core/BaseCatalogue.h"
#include "platform/Notifier.h"

namespace {

// Fixture for the catalogue reader. Parse writes a small catalogue to a file and loads it, ErrorOf
// turns a refused one into its error code, and Proto gives the prototype that receives the texts.
class FctCatalogueTest : public FctTest {
protected:
    void SetUp() override
    {
        FctTest::SetUp();
        Define(DefBuilder(80, "ADDSUB").Entree("I1L").Entree("I2L").Sortie("O1R"));
        Define(DefBuilder(49, "CONST").Aux("O1R"));
        Define(DefBuilder(50, "SEC"));
        // The reader stores its texts in the prototypes, so each type a test expects to read needs
        // one before Parse runs.
        for (uint16_t type : {80, 49, 50}) {
            ASSERT_NE(CFctGraphe::CreatePrototype(type), nullptr);
        }
        // The expected version is static state shared by every reader: it has to match the default
        // "1.3" of Parse, and TearDown clears it again.
        CFctCatalogueTextes::SetVersionAttendue(1, 3);
    }
    void TearDown() override
    {
        CFctCatalogueTextes::ClearVersionAttendue();
        // The result is ignored because a test may have written no file.
        std::remove(path.c_str());
        FctTest::TearDown();
    }

    // Puts the two header lines before the body, so that a test gives only the part after them.
    // Returns what Load returns, 1 for a catalogue read to its end; a catalogue refused on its
    // contents leaves through CBaseCatalogException.
    int Parse(const std::string& body, const char* version = "1.3")
    {
        std::ofstream out(path, std::ios::binary);
        out << "$ test $\nCATALOGUEQ2 DATE 01/01/2026 VERSION " << version << "\n" << body;
        // Closing flushes the stream; Load opens the file by name and would otherwise find it
        // incomplete.
        out.close();
        CFctCatalogueTextes catalogue;
        return catalogue.Load(path.c_str());
    }

    int ErrorOf(const std::string& body, const char* version = "1.3")
    {
        try {
            Parse(body, version);
        } catch (const CBaseCatalogException& e) {
            return e.GetCodeErreur();
        }
        // Reached when nothing was thrown. It cannot be 0, which is itself one of the error codes
        // expected below.
        return -100;
    }

    static CFctBase* Proto(uint16_t type) { return CFctGraphe::FindBlocParType(type); }

    // ctest runs each test in its own process, side by side: every test
    // writes a file of its own.
    std::string path = ::testing::TempDir() + "Q2TxtCls_"
        + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_"
        + std::to_string(getpid()) + ".tq2";
};

} // namespace

TEST_F(FctCatalogueTest, EntriesReachThePrototypes)
{
    // A type line holds number, name and optional title. Input names follow on one line and output
    // names on the next, each line present only if the type has such pins: 80 has both, 50
    // neither, and 49 only the second, for its auxiliary pin. Choices stand between CHOIX and
    // FIN_CHOIX, with an optional title each.
    ASSERT_EQ(Parse("CATALOGUE_DES_NOMS_DE_FONCTIONS_STANDARD\n"
                    "80 Add_sub Addition_et_soustraction\n"
                    "E_1 E_2 // the input names\n"
                    "Q_1\n"
                    "CHOIX\n"
                    "0 Plus_fort\n"
                    "1\n"
                    "FIN_CHOIX\n"
                    "50 Seconde\n"
                    "49 Constante Valeur extra ignored\n"
                    "Sortie\n"
                    "FIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n"),
              1);
    std::string texte;
    CFctBase* addsub = Proto(80);
    EXPECT_EQ(addsub->GetLibelle(), "Add sub");
    EXPECT_EQ(addsub->GetTitreLigne(0), "Addition et soustraction");
    EXPECT_EQ(addsub->GetLibelleLigne(1), "0");
    EXPECT_EQ(addsub->GetTitreLigne(1), "Plus fort");
    EXPECT_EQ(addsub->GetLibelleLigne(2), "1");
    EXPECT_EQ(addsub->GetTitreLigne(2), "");
    addsub->GetDescription2(texte);
    EXPECT_EQ(texte, "E_1;E_2"); // pin names keep their underscores
    addsub->GetDescription3(texte);
    EXPECT_EQ(texte, "Q_1");
    EXPECT_EQ(Proto(50)->GetNomType(), "Seconde");
    EXPECT_EQ(Proto(50)->GetTitreLigne(0), "");
    EXPECT_EQ(Proto(49)->GetTitreLigne(0), "Valeur");
    Proto(49)->GetDescription3(texte);
    EXPECT_EQ(texte, "Sortie");
}

TEST_F(FctCatalogueTest, ErrorsStopTheParse)
{
    const std::string debut = "CATALOGUE_DES_NOMS_DE_FONCTIONS_STANDARD\n";
    // Code 7 is a version other than the expected one. Code 1 is a wrong opening line or a missing
    // end line. Code 0 covers faulty entries: a type without prototype (51, 0), a type line
    // without a name, a choice with three words.
    struct Case {
        std::string body;
        const char* version;
        int code;
    } cases[] = {
        {debut + "FIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n", "1.4", 7},
        {"AUTRE_CHOSE\n", "1.3", 1},
        {debut + "50 Seconde\n51 Inconnu Titre\nFIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n", "1.3", 0},
        {debut + "0 Rien Titre\nFIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n", "1.3", 0},
        {debut + "50\nFIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n", "1.3", 0},
        {debut + "50 Seconde\nCHOIX\n1 Un De_trop\nFIN_CHOIX\nFIN_CATALOGUE_DES_NOMS_DE_FONCTIONS\n", "1.3", 0},
        {debut + "50 Seconde\n", "1.3", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.body, c.version), c.code) << c.body;
    }
    // The types read before the error keep their texts.
    EXPECT_EQ(Proto(50)->GetNomType(), "Seconde");
}

TEST_F(FctCatalogueTest, MissingFileIsReported)
{
    platform::RecordingNotifier recorder;
    platform::ScopedNotifier scoped(recorder);
    CFctCatalogueTextes catalogue;
    // Unlike a faulty catalogue, a file that cannot be opened throws nothing: Load returns 0 and
    // the user is told through the notifier, with the path in the message.
    EXPECT_EQ(catalogue.Load("/nonexistent/Q2TxtCls_9.tq2"), 0);
    // An assertion rather than an expectation, since the next line indexes the first call.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_NE(recorder.calls[0].text.find("/nonexistent/Q2TxtCls_9.tq2"), std::string::npos);
}

TEST_F(FctTest, ParameterRecordCopiesBetweenBlocks)
{
    Define(DefBuilder(80).Entree("I1L").Param("P1_A", 1).Param("P2_B", 2).Aux("O1D_X", 3));
    // Shares P1_A at place 0 with type 80, but has another key at place 1 and another auxiliary
    // name behind the same "O1D".
    Define(DefBuilder(81).Param("P1_A", 0).Param("P9_C", 0).Aux("O1D_Y", 0));
    auto a = Make(80);
    a->SetParamMot(0, 11);
    a->SetParamMot(1, 22);
    // nValeurEdit is the value set while editing; nValeur, used in the live test below, is the one
    // of a run.
    a->GetPinAux(0)->nValeurEdit = 33;
    a->SetCommentaire("source");
    auto b = Make(80);
    b->CopyBloc(a.get());
    EXPECT_EQ(b->GetParamMot(0), 11u);
    EXPECT_EQ(b->GetParamMot(1), 22u);
    EXPECT_EQ(b->GetPinAux(0)->nValeurEdit, 33u);
    EXPECT_EQ(b->GetCommentaire(), "source");
    // The single snapshot also shows that the direct setters called on the source block take none;
    // only the copy does.
    ASSERT_EQ(document.undos.size(), 1u); // one snapshot for three changes
    EXPECT_EQ(document.undos[0], 39021u);
    EXPECT_EQ(document.endSteps, std::vector<int>{0});
    // Across types only the same key at the same place is carried.
    auto c = Make(81);
    c->CopyBloc(a.get());
    EXPECT_EQ(c->GetParamMot(0), 11u);
    EXPECT_EQ(c->GetParamMot(1), 0u);
    EXPECT_EQ(c->GetPinAux(0)->nValeurEdit, 33u); // "O1D" prefix
    // Applying equal values takes no snapshot.
    document.undos.clear();
    document.endSteps.clear();
    b->CopyBloc(a.get());
    EXPECT_TRUE(document.undos.empty());
    EXPECT_TRUE(document.endSteps.empty());
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    a->GetParams(*record);
    EXPECT_EQ(record->connectees[0], 0);
    EXPECT_STREQ(record->params[1].pCle, "P2_B");
    // Type 80 has two parameters, so the third place is unused; a null key marks it, and readers
    // must test for it before comparing keys.
    EXPECT_EQ(record->params[2].pCle, nullptr);
}

TEST_F(FctTest, LiveParametersGoToTheTarget)
{
    Define(DefBuilder(80).Param("P1_A", 1).Aux("O1D_X", 3));
    CFctGraphe graphe;
    graphe.Init(&document);
    CFctBase* bloc = graphe.NewBloc(80, &document);
    std::vector<int32_t> cibles;
    // Takes the place of the write to the running target and notes which target number each call
    // asks for.
    FctServices().writeParams = [&](int32_t cible, CFctGraphe* g) {
        EXPECT_EQ(g, &graphe);
        cibles.push_back(cible);
    };
    // In simulation, GetParams and SetParams work on the live values; the initial values 1 and 3
    // must come through unchanged.
    document.mode = FCT_MODE_SIMULATION;
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    bloc->GetParams(*record);
    EXPECT_EQ(record->params[0].nValeur, 0u); // the live value
    record->params[0].nValeur = 40;
    record->pinsAux[0].nValeur = 41;
    bloc->SetParams(*record);
    EXPECT_EQ(bloc->GetParamMot(0), 1u);
    EXPECT_EQ(bloc->GetParamMot2(0), 40u);
    // The third word of a parameter holds its state, next to the initial value and the live one.
    EXPECT_EQ(bloc->GetData()->params[0].pValeur->mot[2], FCT_ETAT_MODIFIE_LIVE);
    EXPECT_EQ(bloc->GetPinAux(0)->nValeur, 41u);
    EXPECT_EQ(bloc->GetPinAux(0)->nValeurEdit, 3u);
    EXPECT_EQ(bloc->GetPinAux(0)->nEtat, FCT_ETAT_MODIFIE_LIVE);
    EXPECT_TRUE(document.undos.empty());
    document.mode = FCT_MODE_SUPERVISION;
    // The same record is applied again with no value changed, and the target is still written:
    // live writes do not depend on a difference, as the snapshots of an edit do.
    bloc->SetParams(*record);
    document.langage = FCT_LANGAGE_LADDER;
    document.mode = FCT_MODE_SIMULATION;
    bloc->SetParams(*record);
    // In call order: simulation asks for target 1, supervision for 0, and simulation of a ladder
    // document for 2.
    EXPECT_EQ(cibles, (std::vector<int32_t>{1, 0, 2}));
    // A run starts and ends with each live value at its initial value, so
    // that only a change made during the run is there to keep.
    EXPECT_TRUE(graphe.HasValeursLive());
    graphe.ResetValeursLive();
    EXPECT_FALSE(graphe.HasValeursLive());
    EXPECT_EQ(bloc->GetParamMot2(0), bloc->GetParamMot(0));
    EXPECT_EQ(bloc->GetPinAux(0)->nValeur, 3u);
    // An operand changed alone is a change to keep as well.
    bloc->GetPinAux(0)->nValeur = 41;
    EXPECT_TRUE(graphe.HasValeursLive());
    graphe.ResetValeursLive();
    // Without a document nothing is exchanged.
    FctServices().documentActif = nullptr;
    auto orphan = Make(80);
    // Starts value-initialised, so a key that is still null shows that GetParams left the record
    // alone.
    auto vide = std::make_unique<FCTMET_DES_PARAM>();
    orphan->GetParams(*vide);
    EXPECT_EQ(vide->params[0].pCle, nullptr);
}

#include <dlfcn.h>

#include "abi/LogicDefs.h"

// The shipped catalogue files match the logic model's definitions: every
// prototype type is read with its pin lines, in both languages.
TEST_F(FctTest, ShippedCataloguesMatchTheLogicModel)
{
    // RTLD_NOW resolves every symbol here, so an incomplete library fails at this call and not in
    // the middle of the test.
    void* handle = dlopen((std::string(QUARN_BIN_DIR) + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
    ASSERT_NE(entry, nullptr);
    // Definitions now come from the library instead of Define. This has to be in place before the
    // prototypes are created, as they are built from it. The entry point is captured by value, so
    // the service does not refer to a local of the test.
    FctServices().getDefFonction = [entry](uint16_t type, SDefFonction* def) {
        return entry(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def) == LOGICDEFS_OK;
    };
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    ASSERT_EQ(CFctGraphe::Prototypes().GetCount(), 69u);
    for (POSITION pos = CFctGraphe::Prototypes().GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the block at pos and moves pos on, which is why the loop has no step of
        // its own.
        touched.push_back(static_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))->GetType());
    }
    CFctCatalogueTextes::SetVersionAttendue(1, 3);
    // Both catalogues write to the same prototypes, the second over the first. Language 0 comes
    // last because the French texts checked after the loop are its own.
    for (unsigned langue : {1u, 0u}) {
        const std::string path = std::string(QUARN_SOURCE_DIR) + "/data/Q2Ctlg/" +
                                 (langue ? "Q2TxtCls_1.tq2" : "Q2TxtCls_0.tq2");
        CFctCatalogueTextes catalogue;
        // Stops the test on failure: the checks below would otherwise read texts left by the
        // previous language.
        ASSERT_EQ(catalogue.Load(path.c_str()), 1) << path;
        // Each picture an input or output offers beyond the first has its
        // line: a name and the title of the block's sheet; no line more.
        int avecChoix = 0;
        for (POSITION pos = CFctGraphe::Prototypes().GetHeadPosition(); pos != nullptr;) {
            CFctBase* bloc = static_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            const int choix = bloc->GetNbEntreesBitmap();
            avecChoix += choix > 1;
            for (int k = 1; k < choix; ++k) {
                EXPECT_FALSE(bloc->GetLibelleLigne(k).empty()) << path << " type " << bloc->GetType() << " " << k;
                EXPECT_FALSE(bloc->GetTitreLigne(k).empty()) << path << " type " << bloc->GetType() << " " << k;
            }
            EXPECT_EQ(bloc->GetLibelleLigne(std::max(choix, 1)), "") << path << " type " << bloc->GetType();
        }
        EXPECT_EQ(avecChoix, 3) << path; // the on/off and analogue inputs, the on/off output
    }
    CFctCatalogueTextes::ClearVersionAttendue();
    CFctBase* addsub = CFctGraphe::FindBlocParType(80);
    EXPECT_EQ(addsub->GetNomType(), "Addition/soustraction");
    std::string texte;
    addsub->GetDescription2(texte);
    EXPECT_EQ(texte, "I1L_PROPAGATION_D'ERREUR;I2L_ENTREE_1;I3L_ENTREE_2;I4L_ENTREE_3");
    // Every pin finds its own text by its key (the whole description, with
    // its separators, would come back for a pin it lacks).
    for (POSITION pos = CFctGraphe::Prototypes().GetHeadPosition(); pos != nullptr;) {
        CFctBase* bloc = static_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        for (int i = 0; i < bloc->GetNbEntrees(); ++i) {
            bloc->GetTexteEntree(i, texte);
            EXPECT_TRUE(!texte.empty() && texte.find(';') == std::string::npos) << bloc->GetType() << " input " << i;
        }
        for (int i = 0; i < bloc->GetNbSorties(); ++i) {
            bloc->GetTexteSortie(i, texte);
            EXPECT_TRUE(!texte.empty() && texte.find(';') == std::string::npos) << bloc->GetType() << " output " << i;
        }
        for (int i = 0; i < bloc->GetNbPinsAux(); ++i) {
            bloc->GetTexteParamPin(i, texte);
            EXPECT_TRUE(!texte.empty() && texte.find(';') == std::string::npos) << bloc->GetType() << " pin " << i;
        }
    }
    CFctGraphe::FindBlocParType(2)->GetTexteEntree(0, texte);
    EXPECT_EQ(texte, "ENTREE 1");
    CFctGraphe::FindBlocParType(5)->GetTexteParamPin(0, texte);
    EXPECT_EQ(texte, "VALEUR DE PRESELECTION");
    EXPECT_EQ(CFctGraphe::FindBlocParType(159)->GetLibelle(), "Grille");
    // The prototypes were built from definitions the library filled in, so they are deleted while
    // it is still loaded.
    CFctGraphe::DeletePrototypes();
    dlclose(handle);
}

namespace {

// A page that sets one parameter by key when it stores.
struct PageCle : IFctParamPage {
    // Only the pointer to the key is kept, so the string must outlive the page; the tests pass
    // literals.
    PageCle(const char* cle, uint32_t valeur) : m_cle(cle), m_valeur(valeur) {}
    // Copies the whole record, since the sheet goes on to change the one it passes. The copy shows
    // the values as they were before StoreParams.
    void LoadParams(const FCTMET_DES_PARAM& record) override { copie = std::make_unique<FCTMET_DES_PARAM>(record); }
    void StoreParams(FCTMET_DES_PARAM& record) override
    {
        for (auto& e : record.params) {
            // Unused places have a null key, which strcmp must not be given.
            if (e.pCle != nullptr && std::strcmp(e.pCle, m_cle) == 0) {
                e.nValeur = m_valeur;
            }
        }
    }
    void LoadEtat(const SFctEtatPins& etat) override { etatRecu = etat; }
    // Writes to the first output whatever the key, so the value dialog test can tell what reached
    // the block.
    void StoreEtat(SFctEtatPins& etat) override { etat.sorties[0].nValeur = m_valeur; }
    void SetFct(CFctBase* bloc) override { fct = bloc; }
    const char* m_cle;
    uint32_t m_valeur;
    std::unique_ptr<FCTMET_DES_PARAM> copie;
    SFctEtatPins etatRecu{};
    CFctBase* fct = nullptr;
};

} // namespace

TEST_F(FctTest, ParameterSheetAppliesThePages)
{
    Define(DefBuilder(80).Sortie("O1R").Param("P1_A", 1).Param("P2_B", 2));
    auto bloc = Make(80);
    PageCle page("P2_B", 20);
    SPagesParam pages;
    pages.pages[0] = &page;
    pages.nPages = 1;
    std::vector<std::string> titres;
    int answer = FCT_IDOK;
    // Stands in for the dialog. It captures answer by reference, so the test switches between OK
    // and Cancel by changing that variable, and on OK it edits the comment as a user would while
    // the sheet is open.
    FctServices().runSheet = [&](CFctBase* b, SPagesParam& p, const std::string& titre, bool commune) {
        EXPECT_EQ(b, bloc.get());
        EXPECT_EQ(p.nPages, 1);
        titres.push_back(titre + (commune ? "+" : "-"));
        if (answer == FCT_IDOK) {
            b->SetCommentaire("changed");
        }
        return answer;
    };
    EXPECT_EQ(bloc->EditParamSheet(pages, "Titre"), FCT_IDOK);
    ASSERT_NE(page.copie, nullptr);
    // Loaded before stored: the page saw the initial 2, and the block holds 20 once the sheet is
    // closed.
    EXPECT_EQ(page.copie->params[1].nValeur, 2u);
    EXPECT_EQ(bloc->GetParamMot(1), 20u);
    EXPECT_EQ(document.undos, (std::vector<uint32_t>{39022, 39021}));
    EXPECT_EQ(document.endSteps, (std::vector<int>{0, 0})); // comment changed, then the parameter
    EXPECT_EQ(document.redraws, 1);
    answer = FCT_IDCANCEL;
    document.undos.clear();
    document.endSteps.clear();
    EXPECT_EQ(bloc->EditParamSheet(pages, "Titre"), FCT_IDCANCEL);
    // Cancel closes the step with 1, where an accepted change closes it with 0.
    EXPECT_EQ(document.endSteps, std::vector<int>{1});
    EXPECT_EQ(titres, (std::vector<std::string>{"Titre+", "Titre+"}));

    // The value dialog: no common page, the outputs forced on OK.
    answer = FCT_IDOK;
    document.mode = FCT_MODE_SIMULATION;
    PageCle valeur("P1_A", 1);
    SPagesParam pagesValeur;
    pagesValeur.pages[0] = &valeur;
    pagesValeur.nPages = 1;
    EXPECT_EQ(bloc->EditValeurSheet(pagesValeur, "Valeur"), FCT_IDOK);
    EXPECT_EQ(valeur.fct, bloc.get());
    EXPECT_EQ(valeur.etatRecu.sorties[0].pCle, bloc->GetSortieDescr(0));
    EXPECT_EQ(titres.back(), "Valeur-");
    ASSERT_EQ(forcages.size(), 1u);
    // The 1 comes from StoreEtat of the page: accepting the dialog forces the output once with the
    // value the page left in the state.
    EXPECT_EQ(bloc->GetPinValeur(0, FCT_GROUPE_SORTIE), 1u);
}
