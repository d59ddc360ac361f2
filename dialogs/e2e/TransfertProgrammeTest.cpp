// A program written to a module, compared with it and read back, through the
// running program and a fake module on a pseudo-terminal, as a user does it:
// PC > Module with its write options, confirmation and progress, Compare,
// Module > PC; and a line pulled in the middle of a write.
#include "ModuleBrancheEssai.h"

namespace {

using TransfertProgrammeTest = ModuleBrancheTest;

TEST_F(TransfertProgrammeTest, pcToModuleWritesTheProgramWithItsOptionsConfirmationAndProgress)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));

    // PC > Module: the write options, the confirmation, the transfer.
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    EXPECT_EQ(splashs, std::vector<std::string>{"Ecriture dans le module réussie."});
    EXPECT_TRUE(Contient("Le programme contenu dans le module va être détruit."));
    EXPECT_TRUE(pty->Module().ProgramPresent());
    EXPECT_FALSE(projet->IsImagePerimee());
    EXPECT_EQ(attentes, std::vector<std::string>{
        "Transfert du programme du PC vers le module en cours...\nVeuillez patienter !"});
    ForgetDialogAnswers();
}

TEST_F(TransfertProgrammeTest, aProgramWrittenComparesIdenticalAndReadsBackEqual)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60)));
    ForgetDialogAnswers();
    std::vector<uint8_t> image(projet->GetImage(), projet->GetImage() + IHM_TAILLE_IMAGE);

    // Compare: identical.
    messages.calls.clear();
    ASSERT_TRUE(Run(kComparer));
    ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(Textes(), std::vector<std::string>{
        "Les contenus de la \"fenêtre programme\" et du module sont identiques."});

    // Module > PC: the project is closed (not saved) and the program read
    // back opens in a new document of the module.
    messages.calls.clear();
    AnswerMessage(platform::IDNO);
    projet->SetTitre("Ecrit");
    ASSERT_TRUE(Run(kModulePc));
    CIhmProjetDoc* relu = nullptr;
    // The project written is told from the new one by a title of its own
    // (the new document may take its place in memory).
    ASSERT_TRUE(WaitFor([&] { return (relu = Projet()) != nullptr && relu->GetTitre().empty(); },
                        std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    EXPECT_EQ(Textes(), std::vector<std::string>{"Enregistrer les modifications apportées à SansTitre ?"});
    EXPECT_EQ(relu->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_TRUE(relu->IsModified());
    EXPECT_EQ(relu->GetGraphe()->GetBlocs().GetCount(), 3);
    // Compiled again, the program read back gives the image written.
    uint32_t code = 0;
    ASSERT_TRUE(relu->CompileProgramme(code, 0, false, 0)) << code;
    EXPECT_EQ(0, std::memcmp(relu->GetImage() + IMAGE_TAILLE_ENTETE, image.data() + IMAGE_TAILLE_ENTETE,
                             IHM_TAILLE_IMAGE - IMAGE_TAILLE_ENTETE));
}

TEST_F(TransfertProgrammeTest, aModuleInRunLeftRunningGetsNothingWritten)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    pty->Module().SetRunning(true);
    pty->Module().ClearRequests();
    // "Voulez-vous arrêter le module ?" No.
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_EQ(Textes().size(), 1u);
    EXPECT_EQ(Textes()[0].substr(0, 60), std::string("Impossible d'écrire un programme dans le module quand il est").substr(0, 60));
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        EXPECT_NE(r.function, 16) << "a write to " << std::hex << r.address;
    EXPECT_TRUE(pty->Module().Running());
    EXPECT_FALSE(pty->Module().ProgramPresent());
}

TEST_F(TransfertProgrammeTest, aLinePulledInTheMiddleOfAWriteIsReportedAndNeverAsWritten)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    // The line goes away after a few blocks of the program.
    pty->Module().PushFaultAfter(40, testsupport::Fault::Vanish);
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return messages.calls.size() >= 2; }, std::chrono::seconds(90)))
        << ::testing::PrintToString(Textes());
    ProcessEvents();
    EXPECT_TRUE(pty->Vanished());
    EXPECT_TRUE(splashs.empty());
    EXPECT_TRUE(Contient("DC46") || Contient("liaison") || Contient("communication"))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
}

} // namespace
