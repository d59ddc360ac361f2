// The per-type template's parameter sheet, its guard on stored mode words
// and the default parameter box.
#include "FbdDefTestSupport.h"

#include "blocks/FctParam.h"
#include "blocks/FctParamBox.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"

namespace {

// A page that records the block it is handed (it lives only while the
// sheet runs).
struct PageVide : IFctParamPage {
    explicit PageVide(std::vector<CFctBase*>& fcts) : m_fcts(fcts) {}
    void LoadParams(const FCTMET_DES_PARAM&) override {}
    void StoreParams(FCTMET_DES_PARAM&) override {}
    void SetFct(CFctBase* bloc) override { m_fcts.push_back(bloc); }
    // The vector belongs to the test and must outlive the page, which is destroyed while the test
    // still reads the list.
    std::vector<CFctBase*>& m_fcts;
};

// A class of the template with one page of its own and one without.
class CFctAvecPage final : public CFctStandardFBD<81> {
public:
    explicit CFctAvecPage(bool donneBloc) : m_bDonneBloc(donneBloc) {}
    void EditParam(int ligne) override { EditParamAvecPage(ligne, 2018, m_bDonneBloc); }

private:
    bool m_bDonneBloc;
};

class CFctSansPage final : public CFctStandardFBD<81> {
public:
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

struct Feuille {
    int nPages = -1;
    // Only good for a null check once the sheet has closed, because the page it pointed to is gone
    // by then.
    IFctParamPage* page = nullptr;
    std::string titre;
    bool commune = false;
};

} // namespace

TEST_F(FctTest, ParameterSheetOfTheTemplateTitleAndPages)
{
    Define(DefBuilder(81).Sortie("O1R").Param("P1"));
    touched.push_back(81);
    std::vector<Feuille> feuilles;
    FctServices().runSheet = [&](CFctBase*, SPagesParam& p, const std::string& titre, bool commune) {
        feuilles.push_back({p.nPages, p.pages[0], titre, commune});
        return FCT_IDCANCEL;
    };
    CFctSansPage sans;
    sans.LoadDescriptor();
    sans.AllocData();
    sans.SetDescriptions("Mul;Multiplication\nB;Bloc", "", "");
    // Each description line is "short;long" and the sheet takes the long half as its title: row 1
    // gives "Bloc", while 256 comes back to the first row's "Multiplication".
    sans.EditParam(1);
    sans.EditParam(256);
    ASSERT_EQ(feuilles.size(), 2u);
    EXPECT_EQ(feuilles[0].nPages, 0);
    EXPECT_EQ(feuilles[0].titre, "Bloc");
    EXPECT_TRUE(feuilles[0].commune);
    EXPECT_EQ(feuilles[1].titre, "Multiplication");

    // Without a page library the class's page is missing: common page only.
    CFctAvecPage avec(true);
    avec.AllocData();
    // The descriptions were set through the other class only; the title still comes out because
    // both derive from CFctStandardFBD<81> and share its per-type data.
    avec.EditParam(0);
    EXPECT_EQ(feuilles.back().nPages, 0);
    EXPECT_EQ(feuilles.back().titre, "Multiplication");

    std::vector<uint32_t> dialogues;
    std::vector<CFctBase*> fcts;
    SetFctCreateurPage([&](uint32_t dialogue) {
        dialogues.push_back(dialogue);
        return std::unique_ptr<IFctParamPage>(std::make_unique<PageVide>(fcts));
    });
    avec.EditParam(0);
    EXPECT_EQ(feuilles.back().nPages, 1);
    EXPECT_NE(feuilles.back().page, nullptr);
    CFctAvecPage anonyme(false);
    anonyme.AllocData();
    anonyme.EditParam(0);
    EXPECT_EQ(feuilles.back().nPages, 1);
    EXPECT_EQ(fcts, std::vector<CFctBase*>{&avec}); // only the first hands its block over
    EXPECT_EQ(dialogues, (std::vector<uint32_t>{2018, 2018}));
    // The factory holds references to this test's local vectors, so it is removed before they go
    // out of scope.
    SetFctCreateurPage({});
}

// Each case writes a block under one mode word, puts the type back to its initial word, then loads
// the bytes into a second block. For type 80, which starts at 0x1001, a stored 0x1006 is taken
// over, while 0x1003 leaves 0x1001 in place.
TEST_F(FctTest, StoredModeWordReplacesTheTypesOnlyWhenItFits)
{
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R"));
    Define(DefBuilder(43).Entree("I1L").Sortie("O1R"));
    struct Cas {
        uint16_t type;
        uint32_t stocke;
        uint32_t attendu;
    };
    // clang-format off
    const Cas cas[] = {
        {80, 0x1006, 0x1006},  // another known category: every block of the type follows
        {80, 0x1004, 0x1004},
        {80, 0x1003, 0x1001},  // into the chart category: kept
        {80, 0x7777, 0x1001},  // unknown word: kept
        {43, 0x1001, 0x1003},  // out of the chart category: kept
        {43, 0x1003, 0x1003},
    };
    // clang-format on
    for (const Cas& c : cas) {
        auto bloc = Make(c.type);
        auto autre = Make(c.type);
        bloc->SetModeType(c.stocke);
        std::vector<uint8_t> bytes = StoreObjet(*bloc);
        // The word is shared by the whole type, so without this reset the stored value would still
        // be in force and a refused word would look accepted.
        bloc->SetModeType(FctModeTypeInitial(c.type));
        ReadBloc(*autre, bytes);
        // Asks the block that was not loaded: a word read into the other one must show here too.
        EXPECT_EQ(bloc->GetModeType(), c.attendu) << c.type << " " << c.stocke;
    }
}

TEST_F(FctTest, ClipboardCarriesTheSubscriberListsAfterTheModeWord)
{
    struct Graphique : CBaseAbonne {
        void OnNotify(CBaseObjet*, uint32_t, const void*, uint32_t) override {}
    };
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R"));
    auto bloc = Make(80);
    Graphique graphique;
    AddAbonne(bloc.get(), &graphique);
    // Writes either the whole block or its subscriber lists alone, then cuts the buffer to the
    // bytes written so that end() marks the stream's end.
    auto ecrit = [&](uint32_t medium, bool listesSeules) {
        std::vector<uint8_t> bytes(1 << 16);
        CBaseBuffer out(true, medium);
        out.SetVersion(0, 0, 0, 15);
        out.SetBuffer(bytes.data(), bytes.size());
        if (listesSeules) {
            SerializeListesAbonnes(out, bloc.get(), 1);
        } else {
            bloc->Serialize(out);
        }
        bytes.resize(out.GetOffset());
        return bytes;
    };
    const std::vector<uint8_t> fichier = ecrit(MEDIUM_FICHIER, false);
    const std::vector<uint8_t> listes = ecrit(MEDIUM_PRESSE_PAPIER, true);
    const std::vector<uint8_t> pressePapier = ecrit(MEDIUM_PRESSE_PAPIER, false);
    // Empty lists would make the comparison of the tail below pass without proving anything.
    ASSERT_FALSE(listes.empty());
    // 0x1001, the initial word of type 80, low byte first.
    const std::vector<uint8_t> mode = {0x01, 0x10, 0, 0};
    ASSERT_GE(fichier.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(fichier.end() - 4, fichier.end()), mode);
    ASSERT_GE(pressePapier.size(), listes.size() + 4);
    // Counted from the end: the lists come last, and the four bytes just before them are the mode
    // word.
    EXPECT_EQ(std::vector<uint8_t>(pressePapier.end() - listes.size() - 4, pressePapier.end() - listes.size()), mode);
    EXPECT_EQ(std::vector<uint8_t>(pressePapier.end() - listes.size(), pressePapier.end()), listes);
    // Declared after the block, the subscriber is destroyed first, so the two are unlinked while
    // both still exist.
    RemoveAllAbonnes(bloc.get());
}

TEST_F(FctTest, DefaultParameterBoxSaysNoParameters)
{
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R"));
    auto bloc = Make(80);
    std::string texte;
    bloc->GetTexteParam(texte);
    EXPECT_EQ(texte, "Pas de param\xE8tres");
    FakeDc dc;
    SFctRect rect;
    bloc->CalcRectParam(dc, rect);
    EXPECT_EQ(dc.mesures, 1);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, -1);
    // The text has 17 characters of width 7, plus one unit of margin on each side: 119 + 2 = 121.
    EXPECT_EQ(rect.Width(), 7 * 17 + 2);
    EXPECT_EQ(rect.Height(), 13 + 2);
    bloc->DrawParam(dc, {5, 6, 100, 30});
    ASSERT_EQ(dc.textes.size(), 1u);
    EXPECT_EQ(dc.textes[0].texte, texte);
    EXPECT_EQ(dc.textes[0].rect.left, 5);
    EXPECT_EQ(dc.textes[0].flags, FCT_DT_EXPANDTABS);
}
