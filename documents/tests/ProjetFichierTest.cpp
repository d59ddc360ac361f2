// The project file written and read back: its header bytes, its fields in
// order, the save through a temporary file, and the read on a worker.
#include "DocTestSupport.h"

#include <unistd.h>

#include "core/LangString.h"

namespace {

using ProjetFichierTest = DocTest;

TEST_F(ProjetFichierTest, RoundTripOfAGraphAndAModuleWithItsExtension)
{
    auto doc = MakeProjet();
    const std::string chemin = Chemin("essai.qy2");
    ASSERT_TRUE(doc->DoSave(chemin));
    const std::vector<uint8_t> octets = ReadFile(chemin);

    // The header: signature, language, version A, version B, 61 zeros.
    Bytes entete;
    entete.str("ALDERVANE_Q2").u16(2).u8(0).u8(0).u8(0).u8(15).u8(0).u8(0).u8(2).u8(0).u8(7).zeros(61);
    ASSERT_EQ(entete.b.size(), IHM_TAILLE_ENTETE_FICHIER);
    ASSERT_GT(octets.size(), IHM_TAILLE_ENTETE_FICHIER);
    EXPECT_TRUE(std::equal(entete.b.begin(), entete.b.end(), octets.begin()));
    // An empty picture table, the six colours, the title, then the
    // summer-time rule in file order: enabled, start week, start month, end
    // week, end month, shift.
    Bytes suite;
    suite.u32(OBJ_TABLE_BITMAPS).u32(0).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).str("Essai");
    suite.u16(6).u8(1).u8(5).u8(3).u8(5).u8(10).u8(60).u32(0);
    EXPECT_TRUE(std::equal(suite.b.begin(), suite.b.end(), octets.begin() + IHM_TAILLE_ENTETE_FICHIER));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), chemin);
    EXPECT_EQ(doc->GetTitle(), "essai.qy2");

    CIhmProjetDoc lu;
    ASSERT_TRUE(lu.OnOpenDocument(chemin));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(lu.GetLangage(), FCT_LANGAGE_FBD);
    EXPECT_EQ(lu.GetTitre(), "Essai");
    EXPECT_EQ(lu.GetHeureEte(), (std::array<uint8_t, 6>{60, 1, 3, 5, 10, 5}));
    EXPECT_EQ(lu.GetCouleursLiens(), (std::array<uint32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(0, std::memcmp(lu.GetImage(), doc->GetImage(), IHM_TAILLE_IMAGE));
    EXPECT_STREQ(lu.GetModule()->GetDesc().nom, "TQ2S");
    EXPECT_EQ(lu.GetModule()->GetModeFonc(), 2);
    ASSERT_NE(lu.GetModule()->GetExtension(2), nullptr);
    EXPECT_EQ(lu.GetModule()->GetExtension(2)->GetNom(), "COM");
    ASSERT_EQ(lu.GetGraphe()->GetBlocs().GetCount(), 2u);
    CFctBase* b = lu.GetGraphe()->GetBloc(numeroDeux);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetParamMot(0), 99u);
    EXPECT_EQ(b->GetCommentaire(), "deux");
    EXPECT_EQ(b->GetGraphe(), lu.GetGraphe());
    EXPECT_STREQ(reinterpret_cast<const char*>(&lu.GetGraphe()->GetEntete()->octets[160]), "Pompe");
    EXPECT_FALSE(lu.IsModified());
    EXPECT_FALSE(lu.IsImagePerimee());
    EXPECT_FALSE(lu.IsConverti());

    // Saved again, the same bytes.
    const std::string copie = Chemin("copie.qy2");
    ASSERT_TRUE(lu.OnSaveDocument(copie));
    // Saved again, the same bytes up to the object stream, whose object ids
    // are those of the new objects.
    const std::vector<uint8_t> encore = ReadFile(copie);
    CBaseBufferTaille module(MEDIUM_FICHIER);
    lu.GetModule()->Serialize(module);
    const size_t flux = IHM_TAILLE_ENTETE_FICHIER + suite.b.size() + module.GetTaille() + 4 + IHM_TAILLE_IMAGE;
    ASSERT_EQ(encore.size(), octets.size());
    ASSERT_LT(flux, octets.size());
    EXPECT_TRUE(std::equal(octets.begin(), octets.begin() + static_cast<long>(flux), encore.begin()));
    uint32_t kindGraphe = 0;
    std::memcpy(&kindGraphe, &encore[flux], 4);
    EXPECT_EQ(kindGraphe, OBJ_GRAPHE);
}

TEST_F(ProjetFichierTest, ASaveReplacesTheFileAndLeavesNoTemporaryBehind)
{
    auto doc = MakeProjet();
    const std::string chemin = Chemin("essai.qy2");
    WriteFile(chemin, {'o', 'l', 'd'});
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(doc->OnSaveDocument(chemin));
    EXPECT_FALSE(doc->IsModified());
    size_t fichiers = 0;
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        (void)entree;
        ++fichiers;
    }
    EXPECT_EQ(fichiers, 1u);
    EXPECT_GT(ReadFile(chemin).size(), IHM_TAILLE_IMAGE);
    // The old file's permissions stay.
    std::filesystem::permissions(chemin, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    ASSERT_TRUE(doc->OnSaveDocument(chemin));
    EXPECT_EQ(std::filesystem::status(chemin).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(ProjetFichierTest, AFailedSaveKeepsTheModifiedFlag)
{
    auto doc = MakeProjet();
    doc->SetModifiedFlag(true);
    const std::string chemin = Chemin("absent/essai.qy2");
    EXPECT_FALSE(doc->OnSaveDocument(chemin));
    ASSERT_EQ(recorder.calls.size(), 1u);
    // The cause is named: the folder is missing, not the file read-only;
    // no file was there to keep.
    EXPECT_EQ(recorder.calls[0].text, platform::FormatText(LoadLangString(37620), chemin, LoadLangString(37612)));
    EXPECT_EQ(recorder.calls[0].style, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjetFichierTest, TheFileIsWrittenDuringTheWaitAsTheDocumentWasWhenTheSaveStarted)
{
    auto doc = MakeProjet();
    doc->SetModifiedFlag(true);
    const std::string chemin = Chemin("essai.qy2");
    bool attendu = false;
    IhmTransfertServices().attendreEchange = [&](const std::shared_ptr<platform::Travail>& travail) {
        attendu = true;
        // A close asked by a call the wait runs is refused under it.
        EXPECT_TRUE(AttenteEnCours());
        // Such a call changes the document.
        doc->SetTitre("Autre");
        doc->SetModified();
        ASSERT_TRUE(travail->Attendre(60000));
    };
    ASSERT_TRUE(doc->OnSaveDocument(chemin));
    EXPECT_TRUE(attendu);
    EXPECT_FALSE(AttenteEnCours());
    // The change made meanwhile is not in the file, and still to be saved.
    EXPECT_TRUE(doc->IsModified());
    CIhmProjetDoc lu;
    ASSERT_TRUE(lu.OnOpenDocument(chemin));
    EXPECT_EQ(lu.GetTitre(), "Essai");
}

TEST_F(ProjetFichierTest, TheFileIsReadDuringTheWaitAndParsedWholeAfterIt)
{
    auto doc = MakeProjet();
    const std::string chemin = Chemin("essai.qy2");
    ASSERT_TRUE(doc->DoSave(chemin));
    CIhmProjetDoc lu;
    bool attendu = false;
    IhmTransfertServices().attendreEchange = [&](const std::shared_ptr<platform::Travail>& travail) {
        attendu = true;
        // A close asked by a call the wait runs is refused under it, and
        // nothing of the file is in the document yet.
        EXPECT_TRUE(AttenteEnCours());
        EXPECT_EQ(lu.GetTitre(), "");
        EXPECT_EQ(lu.GetGraphe()->GetBlocs().GetCount(), 0u);
        EXPECT_TRUE(lu.GetPathName().empty());
        ASSERT_TRUE(travail->Attendre(60000));
    };
    ASSERT_TRUE(lu.OnOpenDocument(chemin));
    EXPECT_TRUE(attendu);
    EXPECT_FALSE(AttenteEnCours());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(lu.GetPathName(), chemin);
    EXPECT_EQ(lu.GetTitre(), "Essai");
    EXPECT_EQ(lu.GetGraphe()->GetBlocs().GetCount(), doc->GetGraphe()->GetBlocs().GetCount());
    EXPECT_EQ(lu.GetGraphe()->GetBloc(numeroDeux)->GetCommentaire(), "deux");
    EXPECT_FALSE(lu.IsModified());
}

TEST_F(ProjetFichierTest, AFileThatCannotBeReadGivesTheAccessMessageAndNoDocument)
{
    const std::string ferme = Chemin("ferme.qy2");
    WriteFile(ferme, {1, 2, 3});
    std::filesystem::permissions(ferme, std::filesystem::perms::none);
    std::filesystem::create_directory(Chemin("dossier.qy2"));
    const bool root = ::geteuid() == 0;
    for (const std::string& chemin : {Chemin("absent.qy2"), Chemin("dossier.qy2"), root ? Chemin("absent") : ferme}) {
        SCOPED_TRACE(chemin);
        recorder.calls.clear();
        bool attendu = false;
        IhmTransfertServices().attendreEchange = [&](const std::shared_ptr<platform::Travail>& travail) {
            attendu = true;
            travail->Attendre(60000);
        };
        CIhmProjetDoc lu;
        EXPECT_FALSE(lu.OnOpenDocument(chemin));
        EXPECT_TRUE(attendu);
        EXPECT_EQ(Messages(), std::vector<std::string>{platform::FormatText(LoadLangString(37095), chemin)});
        EXPECT_EQ(recorder.calls[0].style, platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_TRUE(lu.GetPathName().empty());
        EXPECT_EQ(lu.GetGraphe()->GetBlocs().GetCount(), 0u);
    }
}

TEST_F(ProjetFichierTest, AStaleImageIsStoredAsZeros)
{
    auto doc = MakeProjet();
    doc->SaveUndo(39021u, true);
    EXPECT_TRUE(doc->IsImagePerimee());
    const std::string chemin = Chemin("essai.qy2");
    ASSERT_TRUE(doc->OnSaveDocument(chemin));
    CIhmProjetDoc lu;
    ASSERT_TRUE(lu.OnOpenDocument(chemin));
    EXPECT_EQ(lu.GetImage()[0], 0);
    EXPECT_EQ(lu.GetImage()[IHM_TAILLE_IMAGE - 1], 0);
    // The snapshot taken with it kept the real bytes.
    doc->GetImage()[0] = 0x11;
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetImage()[0], 0x55);
    EXPECT_EQ(doc->GetImage()[IHM_TAILLE_IMAGE - 1], 0xAA);
}

} // namespace
