// A previous-generation project opened in the running program: File > Open
// on a ".qrn" file makes a ladder project titled after the file, Save asks
// for a name, and the saved project opens again with the same rungs.
#include "ProgrammeTestSupport.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "Q1FixtureTestSupport.h"
#include "blocks/FctGraphe.h"
#include "core/DevQ2.h"
#include "editors/IhmLdDoc.h"
#include "ladder/FctLdDispatcher.h"

#include <vector>

namespace {

enum : uint32_t {
    kOpen = 57601,
    kClose = 57602,
    kSave = 57603,
};

class ImportProgrammeTest : public ProgrammeTest {
protected:
    CIhmLdDoc* Projet() const
    {
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return doc ? dynamic_cast<CIhmLdDoc*>(&doc->Doc()) : nullptr;
    }
    static std::vector<uint16_t> Cellules(const CFctLdDispatcher& grille)
    {
        std::vector<uint16_t> cellules;
        for (int r = 0; r < grille.GetNbLignes(); ++r)
            for (int c = 0; c < LD_NB_COLONNES; ++c)
                cellules.push_back(grille.GetCellule(r, c));
        return cellules;
    }
};

TEST_F(ImportProgrammeTest, anOldProjectBecomesALadderProjectThatSavesAndOpensAgain)
{
    ASSERT_TRUE(Start());
    // Two rungs joined at the left by a vertical link, a counter comment.
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    fixture.pages[0].commentaires = {"<Comment/>", "<Comment/>", "<Comment/>", "<Comment/>"};
    fixture.pages[0].valeurs = {"I1i2--SQ1", "I3----SQ2", "           ", "           "};
    fixture.pages[0].liens = "400";
    const std::filesystem::path ancien = Folder() / "pompe.qrn";
    fixture.Ecrire(ancien.string());

    AnswerNextFileDialog(ancien);
    ASSERT_TRUE(Run(kOpen));
    CIhmLdDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetTitle().rfind("pompe", 0), 0u) << projet->GetTitle();
    CFctLdDispatcher* grille = projet->GetGrille();
    ASSERT_NE(grille, nullptr);

    uint32_t key = 0;
    uint8_t p = 0;
    uint8_t sub = 0;
    ASSERT_TRUE(grille->DecodeCellule(1, 0, key, p));
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 1));
    ASSERT_TRUE(grille->DecodeCellule(1, 2, key, p));
    EXPECT_EQ(p, 1);
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 3));
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 4));
    ASSERT_TRUE(grille->DecodeCellule(1, LD_COLONNE_BOBINE, key, p, &sub));
    EXPECT_EQ(p, 0);
    EXPECT_GT(sub, 0);
    ASSERT_TRUE(grille->DecodeCellule(2, LD_COLONNE_BOBINE, key, p, &sub));
    EXPECT_EQ(p, 1);
    // The link value 4 falls on the page's second line: row 2, column 0.
    EXPECT_TRUE(grille->IsLienA(2, 0));
    EXPECT_TRUE(grille->IsLienB(1, 0));
    EXPECT_FALSE(grille->IsLienA(1, 0));
    EXPECT_EQ(projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0))->GetCommentaire(), "Pump delay");

    std::vector<SIhmResultatCheck> resultats;
    EXPECT_TRUE(projet->CheckLiensLd(resultats));
    for (const SIhmResultatCheck& r : resultats)
        ADD_FAILURE() << r.texte << " at " << r.ligne << "," << r.colonne;

    // Save asks for a name: the import has no file of its own.
    const std::vector<uint16_t> importees = Cellules(*grille);
    const std::filesystem::path nouveau = Folder() / "pompe.qy2";
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kSave));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(nouveau));
    ASSERT_TRUE(Run(kClose));

    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kOpen));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    ASSERT_NE(projet->GetGrille(), nullptr);
    EXPECT_EQ(Cellules(*projet->GetGrille()), importees);
    EXPECT_EQ(projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0))->GetCommentaire(), "Pump delay");
}

TEST_F(ImportProgrammeTest, aDamagedOldProjectIsReportedAndNothingOpens)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.pages[0].liens = "";
    std::string texte = fixture.Texte();
    texte.erase(texte.find("<links>"), std::string("<links></links>").size());
    const std::filesystem::path ancien = Folder() / "abime.qrn";
    std::ofstream(ancien, std::ios::binary) << texte;

    AnswerMessage(platform::IDOK);
    AnswerNextFileDialog(ancien);
    Run(kOpen);
    EXPECT_EQ(Projet(), nullptr);
    ASSERT_FALSE(messages.Textes().empty());
    EXPECT_NE(messages.Textes().back().find("abime.qrn"), std::string::npos) << messages.Textes().back();
}

} // namespace
