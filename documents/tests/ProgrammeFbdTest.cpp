// FBD programs drawn as the editor draws them, compiled by the project
// document, run in the FBD simulator and watched by the monitoring thread;
// then read back from their image into a new document.
#include "ProgrammeTestSupport.h"

namespace {

class ProgrammeFbdTest : public ProgrammeTest {
protected:
    void SetUp() override
    {
        ProgrammeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Ouvrir(FCT_LANGAGE_FBD));
    }

    // Input I<n> (1-based physical input) of the module.
    CFctBase* Entree(int n)
    {
        CFctBase* bloc = Bloc(35);
        bloc->SetParamMot(0, uint32_t(n));
        return bloc;
    }
    CFctBase* Sortie(int n)
    {
        CFctBase* bloc = Bloc(38);
        bloc->SetParamMot(0, uint32_t(n));
        return bloc;
    }

    // I1 through a NOT to Q1; *entree receives the input block.
    void EntreeNonSortie(CFctBase** entree = nullptr)
    {
        CFctBase* in = Entree(1);
        if (entree != nullptr) {
            *entree = in;
        }
        CFctBase* non = Bloc(23);
        ASSERT_NO_FATAL_FAILURE(Relier(in, 0, non, 0));
        ASSERT_NO_FATAL_FAILURE(Relier(non, 0, Sortie(1), 0));
    }
    // The document's image as it now is.
    std::vector<uint8_t> Image() const { return {doc->GetImage(), doc->GetImage() + IHM_TAILLE_IMAGE}; }

    // The program read back from the document's image into a new document
    // has the same blocks, values and links, and every block is placed.
    void RelireEgal()
    {
        copie = NouveauDocument(FCT_LANGAGE_FBD);
        ASSERT_NE(nullptr, copie);
        std::vector<SFctPlacement> placement;
        ASSERT_TRUE(copie->DecompilerImage(*reinterpret_cast<const SImageProgramme*>(doc->GetImage()), &placement));
        EXPECT_EQ(Contenu(*doc->GetGraphe()), Contenu(*copie->GetGraphe()));
        EXPECT_EQ(size_t(copie->GetGraphe()->GetBlocs().GetCount()), placement.size());
        std::set<std::pair<int, int>> places;
        for (const SFctPlacement& p : placement) {
            EXPECT_TRUE(places.insert({p.x, p.y}).second) << "two blocks at " << p.x << "," << p.y;
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 490);
        }
        // The copy compiles to the same image.
        EXPECT_EQ(0, std::memcmp(doc->GetImage() + IMAGE_TAILLE_ENTETE, copie->GetImage() + IMAGE_TAILLE_ENTETE,
                                 IHM_TAILLE_IMAGE - IMAGE_TAILLE_ENTETE));
    }
};

TEST_F(ProgrammeFbdTest, inputThroughNotToOutputRunsAndReadsBack)
{
    CFctBase* in = Entree(1);
    CFctBase* non = Bloc(23);
    CFctBase* out = Sortie(1);
    ASSERT_NO_FATAL_FAILURE(Relier(in, 0, non, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(non, 0, out, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    EXPECT_FALSE(doc->IsImagePerimee());
    // The NOT's output and the output block's input share one address.
    const SModeleProgramme& modele = doc->GetModeleCompil()->Modele();
    EXPECT_GT(modele.entete.compteurSortiesBit, 0);
    EXPECT_EQ(modele.entete.compteurSortiesBit, doc->GetGraphe()->GetEntete()->octets[222]);

    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD));
    for (const uint8_t bit : {0, 1, 0}) {
        SCOPED_TRACE(int(bit));
        ASSERT_NO_FATAL_FAILURE(Entrees(bit));
        EXPECT_EQ(uint32_t(bit), Valeur(in, 0));
        EXPECT_EQ(uint32_t(bit ^ 1), Valeur(non, 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeFbdTest, notFollowsItsInputInOneCycle)
{
    CFctBase* in = Entree(1);
    CFctBase* non = Bloc(23);
    CFctBase* out = Sortie(1);
    ASSERT_NO_FATAL_FAILURE(Relier(in, 0, non, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(non, 0, out, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD, true));
    for (const uint8_t bit : {1, 0, 1}) {
        SCOPED_TRACE(int(bit));
        Pas(bit);
        EXPECT_EQ(uint32_t(bit ^ 1), Valeur(non, 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
}

TEST_F(ProgrammeFbdTest, delayRunsInSimulatedTime)
{
    CFctBase* in = Entree(1);
    CFctBase* tempo = Bloc(6);
    CFctBase* out = Sortie(1);
    tempo->GetPinAux(0)->nValeurEdit = 5; // 0.5 s on delay
    ASSERT_NO_FATAL_FAILURE(Relier(in, 0, tempo, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(tempo, 0, out, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    // 100 ms of module time per step.
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD, true, 10));
    int pas = 0;
    for (; pas < 20 && Valeur(tempo, 0) == 0; ++pas) {
        Pas(1);
    }
    EXPECT_EQ(1u, Valeur(tempo, 0));
    EXPECT_GE(pas, 4); // the first step may start inside a 100 ms tick
    EXPECT_LE(pas, 6);
    EXPECT_EQ(5u, Valeur(tempo, 1)); // the current value reached the preset
    Pas(0);
    EXPECT_EQ(0u, Valeur(tempo, 0));
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeFbdTest, counterReachesItsPreset)
{
    CFctBase* in = Entree(1);
    CFctBase* compteur = Bloc(5);
    CFctBase* out = Sortie(1);
    compteur->GetPinAux(0)->nValeurEdit = 3;
    ASSERT_NO_FATAL_FAILURE(Relier(in, 0, compteur, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(compteur, 0, out, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD, true));
    for (uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Pas(1);
        EXPECT_EQ(n, Valeur(compteur, 1));
        EXPECT_EQ(uint32_t(n == 3), Valeur(compteur, 0));
        Pas(0);
    }
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeFbdTest, twoStepChartMovesItsToken)
{
    CFctBase* i1 = Entree(1);
    CFctBase* i2 = Entree(2);
    CFctBase* initiale = Bloc(43);
    CFctBase* etape = Bloc(44);
    CFctBase* q1 = Sortie(1);
    CFctBase* q2 = Sortie(2);
    ASSERT_NO_FATAL_FAILURE(Relier(i1, 0, initiale, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(i2, 0, etape, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(initiale, 1, etape, 1));
    ASSERT_NO_FATAL_FAILURE(Relier(etape, 1, initiale, 1));
    ASSERT_NO_FATAL_FAILURE(Relier(initiale, 0, q1, 0));
    ASSERT_NO_FATAL_FAILURE(Relier(etape, 0, q2, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD, true));
    // {inputs, initial step, second step}: I1 moves the token to the second
    // step, I2 takes it back round the loop, which the initial step sees one
    // cycle later (it runs before the step that feeds it).
    const uint8_t suite[][3] = {{0, 1, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {0, 1, 0}, {1, 0, 1}};
    for (const auto& [bits, active1, active2] : suite) {
        SCOPED_TRACE(int(bits));
        Pas(bits);
        EXPECT_EQ(uint32_t(active1), Valeur(initiale, 0));
        EXPECT_EQ(uint32_t(active2), Valeur(etape, 0));
    }
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

TEST_F(ProgrammeFbdTest, timeSwitchFollowsTheSimulatedClock)
{
    CFctBase* horloge = Bloc(29);
    CFctBase* q1 = Sortie(1);
    ASSERT_NO_FATAL_FAILURE(Relier(horloge, 0, q1, 0));
    // Two periodic events, every week and every day: ON (code + 64) at
    // 00:01, OFF at 00:02; the simulated clock starts at midnight.
    horloge->ResetParams();
    horloge->SetNbPlages(0, 2);
    const uint32_t mots[] = {0, 0, 2, 1 + 64 + 128, 31, 127, 0, 1, 2 + 128, 31, 127, 0, 2};
    for (int i = 1; i < 13; ++i) {
        horloge->SetParamMot(i, mots[i]);
    }
    ASSERT_NO_FATAL_FAILURE(Compiler());
    // 10 s of module time per step.
    ASSERT_NO_FATAL_FAILURE(Simuler(PROGLOAD_CIBLE_SIMU_FBD, true, 100, 10));
    SHorlogeModule h{};
    uint32_t out = 0;
    auto minute = [&] {
        EXPECT_TRUE(e.chargeur.ReadHorloge(PROGLOAD_CIBLE_SIMU_FBD, &h, &out, doc->GetModule()));
        return int(h.horloge[2]) * 60 + int(h.horloge[1]);
    };
    int allume = 0;
    for (int i = 0; i < 20 && minute() < 3; ++i) {
        Pas(0);
        const int m = minute();
        EXPECT_EQ(uint32_t(m == 1), Valeur(horloge, 0)) << m << ":" << int(h.horloge[0]);
        allume += m == 1;
    }
    EXPECT_EQ(3, minute());
    EXPECT_GE(allume, 5);
    Arreter(PROGLOAD_CIBLE_SIMU_FBD);
    ASSERT_NO_FATAL_FAILURE(RelireEgal());
}

// The wait of a compilation runs the window's loop, where a queued call may
// ask for another compilation of the same document: that one is refused,
// and the one under way ends as it would alone, its thread's model left as
// it was built.
TEST_F(ProgrammeFbdTest, aCompilationAskedWhileOneRunsIsRefusedAndTheOneUnderWayEndsAsAlone)
{
    ASSERT_NO_FATAL_FAILURE(EntreeNonSortie());
    ASSERT_NO_FATAL_FAILURE(Compiler());
    const std::vector<uint8_t> seule = Image();

    int attentes = 0;
    uint32_t imbriquee = 0;
    const uint32_t code = doc->CompilerGraphe([&](const std::shared_ptr<platform::Travail>&) {
        ++attentes;
        imbriquee = doc->CompilerGraphe();
    });
    EXPECT_EQ(1, attentes);
    EXPECT_EQ(uint32_t(IHM_COMPIL_NON_LANCEE), imbriquee);
    EXPECT_FALSE(IsErreurCompilateur(code)) << code;
    EXPECT_EQ(seule, Image());
    // Once it is done, the next one runs.
    EXPECT_FALSE(IsErreurCompilateur(doc->CompilerGraphe()));
    EXPECT_TRUE(Messages().empty());
}

// A call run by the compilation's wait may change the program, here by
// deleting a block: as an edit does (an undo step, then the document
// deletes it and tells the views), or as the sheet takes a block away with
// its box, before anything is told. The thread's image and addresses belong
// to a program that is gone, and to a block that is too. The program as it
// now is compiles again, and the document holds what it compiles to alone.
TEST_F(ProgrammeFbdTest, aProgramChangedDuringTheCompilationsWaitIsCompiledAgainAsItNowIs)
{
    const std::pair<const char*, std::function<void(CIhmProjetDoc&, CFctBase*)>> suppressions[] = {
        {"an edit",
         [](CIhmProjetDoc& d, CFctBase* bloc) {
             d.SaveUndo(0, true);
             d.SupprimerBlocs({bloc});
         }},
        {"the graph alone",
         [](CIhmProjetDoc& d, CFctBase* bloc) {
             d.GetGraphe()->RemoveObjet(bloc);
             delete bloc;
         }},
    };
    // The sheet lets go of the blocks' boxes; none here.
    IhmDocServices().releaseBlocks = [](CIhmProjetDoc&, const std::vector<CFctBase*>&) {};
    for (const auto& [nom, supprimer] : suppressions) {
        SCOPED_TRACE(nom);
        doc = NouveauDocument(FCT_LANGAGE_FBD);
        ASSERT_NE(nullptr, doc);
        CFctBase* in = nullptr;
        ASSERT_NO_FATAL_FAILURE(EntreeNonSortie(&in));
        CFctBase* autre = Bloc(23);
        ASSERT_NO_FATAL_FAILURE(Relier(in, 0, autre, 0));
        ASSERT_NO_FATAL_FAILURE(Relier(autre, 0, Sortie(2), 0));
        doc->GetGraphe()->GetEntete()->octets[210] = 1;

        int attentes = 0;
        const uint32_t code = doc->CompilerGraphe([&](const std::shared_ptr<platform::Travail>&) {
            if (++attentes == 1) {
                supprimer(*doc, autre);
            }
        });
        EXPECT_EQ(2, attentes);
        ASSERT_FALSE(IsErreurCompilateur(code)) << code;
        EXPECT_FALSE(doc->IsImagePerimee());
        const std::vector<uint8_t> image = Image();
        ASSERT_NO_FATAL_FAILURE(Compiler());
        EXPECT_TRUE(image == Image())
            << "the image of the program as it was";
        EXPECT_TRUE(Messages().empty());
        ASSERT_NO_FATAL_FAILURE(RelireEgal());
    }
}

// A program changed during every wait is never caught up with: after a few
// compilations none is reported made, the image stays stale and no model of
// a program that is gone is kept; once the changes stop, it compiles.
TEST_F(ProgrammeFbdTest, aProgramChangedDuringEveryWaitIsLeftStaleWithNoModelKept)
{
    ASSERT_NO_FATAL_FAILURE(EntreeNonSortie());
    ASSERT_NO_FATAL_FAILURE(Compiler());
    const std::vector<uint8_t> avant = Image();

    int attentes = 0;
    const uint32_t code = doc->CompilerGraphe([&](const std::shared_ptr<platform::Travail>&) {
        Entree(2 + attentes++);
    });
    EXPECT_EQ(3, attentes);
    EXPECT_EQ(uint32_t(IHM_COMPIL_NON_LANCEE), code);
    EXPECT_TRUE(doc->IsImagePerimee());
    EXPECT_EQ(nullptr, doc->GetModeleCompil());
    EXPECT_EQ(avant, Image());
    ASSERT_NO_FATAL_FAILURE(Compiler());
    EXPECT_FALSE(doc->IsImagePerimee());
    EXPECT_NE(avant, Image());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ProgrammeFbdTest, anImageTheDecompilerRefusesLeavesTheDocumentAsItWas)
{
    CFctBase* non = Bloc(23);
    ASSERT_NO_FATAL_FAILURE(Relier(Entree(1), 0, non, 0));
    ASSERT_NO_FATAL_FAILURE(Compiler());
    auto image = std::make_unique<SImageProgramme>();
    std::memcpy(image.get(), doc->GetImage(), sizeof *image);
    image->zone2[0] = 250; // a function type the logic model does not know
    copie = NouveauDocument(FCT_LANGAGE_FBD);
    ASSERT_NE(nullptr, copie);
    CFctGraphe* avant = copie->GetGraphe();
    EXPECT_FALSE(copie->DecompilerImage(*image));
    EXPECT_EQ(avant, copie->GetGraphe());
    EXPECT_EQ(0, copie->GetGraphe()->GetBlocs().GetCount());
    EXPECT_FALSE(copie->IsModified());
    EXPECT_EQ(1u, Messages().size()); // the decompiler's error, shown once
}

} // namespace
