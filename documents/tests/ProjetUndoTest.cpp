// The undo ring: snapshots in memory, blocks of ten moved onto the temporary
// files, undo through both, dropped steps and failures.
#include "DocTestSupport.h"

#include <cstdio>

#include "core/LangString.h"

namespace {

class ProjetUndoTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = MakeProjet();
    }
    void TearDown() override
    {
        doc.reset();
        DocTest::TearDown();
    }

    // n edits, each a snapshot then a new title "t<i+1>" (the first
    // snapshot holds "t0").
    void Editer(int debut, int n)
    {
        for (int i = debut; i < debut + n; ++i) {
            doc->SetTitre("t" + std::to_string(i));
            doc->SaveUndo(39001u + static_cast<uint32_t>(i % 9), false);
            doc->SetTitre("t" + std::to_string(i + 1));
        }
    }

    std::unique_ptr<CIhmProjetDoc> doc;
};

TEST_F(ProjetUndoTest, TenSnapshotsGoToTheFirstFileAndComeBackInOrder)
{
    ASSERT_EQ(doc->GetNbUndoFichiers(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::filesystem::path(doc->GetUndoFichierPath(i)).filename().string().substr(0, 3), "und");
    }
    Editer(0, 10);
    EXPECT_EQ(doc->GetNbUndo(), 10);
    EXPECT_EQ(doc->GetUndoLibelle(), LoadLangString(39001));
    // One block of ten records in the first file, each framed by its length.
    const std::vector<uint8_t> fichier = ReadFile(doc->GetUndoFichierPath(0));
    size_t position = 0;
    int records = 0;
    while (position + 4 <= fichier.size()) {
        uint32_t l = 0;
        std::memcpy(&l, &fichier[position], 4);
        ASSERT_LE(position + l + 8, fichier.size());
        uint32_t fin = 0;
        std::memcpy(&fin, &fichier[position + 4 + l], 4);
        EXPECT_EQ(fin, l);
        position += l + 8;
        ++records;
    }
    EXPECT_EQ(records, 10);
    EXPECT_TRUE(ReadFile(doc->GetUndoFichierPath(1)).empty());

    for (int i = 9; i >= 0; --i) {
        doc->RestoreUndo();
        EXPECT_EQ(doc->GetTitre(), "t" + std::to_string(i));
        EXPECT_EQ(doc->GetNbUndo(), i);
    }
    EXPECT_TRUE(doc->GetUndoLibelle().empty());
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "t0");
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ProjetUndoTest, SixtySnapshotsReachBackFifty)
{
    Editer(0, 60);
    EXPECT_EQ(doc->GetNbUndo(), 60);
    for (int i = 59; i >= 10; --i) {
        doc->RestoreUndo();
        ASSERT_EQ(doc->GetTitre(), "t" + std::to_string(i));
    }
    // The oldest block was lost when the files came round: the count drops to 0.
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "t10");
    EXPECT_EQ(doc->GetNbUndo(), 0);
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "t10");
}

TEST_F(ProjetUndoTest, NewSnapshotsAfterUndoOverwriteTheDeadRecords)
{
    Editer(0, 25);
    for (int i = 0; i < 12; ++i) {
        doc->RestoreUndo();
    }
    ASSERT_EQ(doc->GetTitre(), "t13");
    Editer(100, 20);
    EXPECT_EQ(doc->GetNbUndo(), 33);
    for (int i = 119; i >= 100; --i) {
        doc->RestoreUndo();
        ASSERT_EQ(doc->GetTitre(), "t" + std::to_string(i));
    }
    for (int i = 12; i >= 0; --i) {
        doc->RestoreUndo();
        ASSERT_EQ(doc->GetTitre(), "t" + std::to_string(i));
    }
    EXPECT_EQ(doc->GetNbUndo(), 0);
}

TEST_F(ProjetUndoTest, UndoBringsBackTheGraphAndTheModule)
{
    doc->SaveUndo(39006u, false);
    CFctGraphe* graphe = doc->GetGraphe();
    graphe->NewBloc(80, doc.get());
    std::strcpy(doc->GetModule()->GetDesc().nom, "AUTRE");
    doc->OnDocModifie(0);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(graphe->GetBlocs().GetCount(), 3u);
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), 2u);
    ASSERT_NE(doc->GetGraphe()->GetBloc(numeroDeux), nullptr);
    EXPECT_EQ(doc->GetGraphe()->GetBloc(numeroDeux)->GetCommentaire(), "deux");
    EXPECT_STREQ(doc->GetModule()->GetDesc().nom, "TQ2S");
    ASSERT_NE(doc->GetModule()->GetExtension(2), nullptr);
}

TEST_F(ProjetUndoTest, DroppingTheLastSnapshotInMemoryOrOnFile)
{
    Editer(0, 12);
    // In memory: the twelfth snapshot goes; undo then reads the eleventh.
    doc->OnDocModifie(1);
    EXPECT_EQ(doc->GetNbUndo(), 11);
    doc->SetTitre("x");
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "t10");
    // The ring is empty: the tenth snapshot is taken off the file unread.
    doc->OnDocModifie(1);
    EXPECT_EQ(doc->GetNbUndo(), 9);
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "t8");
    EXPECT_EQ(doc->GetNbUndo(), 8);
}

TEST_F(ProjetUndoTest, AnUnreadableSnapshotLeavesTheDocumentAndDisablesUndo)
{
    Editer(0, 10);
    // Spoil the last record of the first file.
    const std::string chemin = doc->GetUndoFichierPath(0);
    std::vector<uint8_t> fichier = ReadFile(chemin);
    uint32_t l = 0;
    std::memcpy(&l, &fichier[fichier.size() - 4], 4);
    std::fill(fichier.end() - 4 - l, fichier.end() - 4, 0xFF);
    WriteFile(chemin, fichier);
    doc->SetTitre("courant");
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "courant");
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), 2u);
    EXPECT_STREQ(doc->GetModule()->GetDesc().nom, "TQ2S");
    EXPECT_FALSE(doc->IsUndoActif());
    EXPECT_EQ(Messages(), std::vector<std::string>{LoadLangString(37129)});
    // Disabled for good; a snapshot that invalidates the image still says so.
    EXPECT_FALSE(doc->IsImagePerimee());
    doc->SaveUndo(39021u, true);
    EXPECT_TRUE(doc->IsImagePerimee());
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "courant");
}

TEST_F(ProjetUndoTest, TheTemporaryFilesGoWithTheDocument)
{
    std::vector<std::string> chemins;
    for (int i = 0; i < doc->GetNbUndoFichiers(); ++i) {
        chemins.push_back(doc->GetUndoFichierPath(i));
        EXPECT_TRUE(std::filesystem::exists(chemins.back()));
    }
    doc.reset();
    for (const std::string& chemin : chemins) {
        EXPECT_FALSE(std::filesystem::exists(chemin));
    }
}

} // namespace
