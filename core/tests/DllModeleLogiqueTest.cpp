// The logic-model, decompiler and serial-link wrappers, with fakes and with
// the real libraries; the logic-model wrapper as the device model's.
#include <cstring>
#include <memory>

#include "DllTestSupport.h"
#include "ModelBuilder.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"

using namespace dlltest;

namespace {

class DllModeleLogiqueTest : public DllTest {
protected:
    CDllEnsemble e;
};

TEST_F(DllModeleLogiqueTest, unboundWrapperRefusesWithCodeFourWithoutCalling)
{
    CDllDC41& m = e.modeleLogique;
    auto desc = std::make_unique<SDescModule>();
    EXPECT_FALSE(m.AddDescModule(0x10, desc.get()));
    const auto boite = UneBoite();
    EXPECT_EQ(T("Erreur inconnue\n(erreur n° DC41_4)"), boite.text);
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), boite.style);
    // The raw call returns the refusal code itself, where AddDescModule turned it into false and a
    // box. The list is emptied next so that UneBoite below counts from zero.
    EXPECT_EQ(uint32_t(LOGICDEFS_REFUS), m.ModeleQ2(LOGICDEFS_CMD_LECTURE_MODULE, 0x10, desc.get()));
    m_Notifier.calls.clear();
    // The definition fetch checks its entry instead: 37078.
    auto def = std::make_unique<SDefFonction>();
    EXPECT_FALSE(m.GetDefFonction(35, def.get()));
    EXPECT_EQ(T("Module  : Erreur fonction modèle logique inconnue."), UneBoite().text);
}

TEST_F(DllModeleLogiqueTest, argumentsAndCodesThroughAFake)
{
    CDllDC41& m = e.modeleLogique;
    ASSERT_TRUE(m.Load(Fake("fake_entrees.so")));
    // EtatFake resets the state, so it has to come after the load and before the calls to be
    // observed; commandes[0] is then the first of them.
    SFakeEtat* etat = EtatFake(m);
    ASSERT_NE(nullptr, etat);
    auto perf = std::make_unique<SPerformances>();
    ASSERT_TRUE(m.AddPerformances(9, perf.get()));
    // (version, sub-key, key, size, record, result)
    EXPECT_EQ(LOGICDEFS_CMD_AJOUT_PERF, etat->commandes[0]);
    // Counted from 0, argument 4 is the record and 5 the result. Adding a record has nothing to
    // fill in, so the result pointer is null.
    EXPECT_EQ(reinterpret_cast<intptr_t>(perf.get()), etat->arguments[4]);
    EXPECT_EQ(0, etat->arguments[5]);
    etat->codeParDefaut = 7;
    auto ext = std::make_unique<SDescExtension>();
    EXPECT_FALSE(m.AddDescExtension(1, 2, ext.get()));
    EXPECT_EQ(T("Modèle d'extension inconnu\n(erreur n° DC41_7)"), UneBoite().text);
    // A performance entry that is not there is an answer, not an error.
    etat->codeParDefaut = LOGICDEFS_PERF_ENTREE_INCONNUE;
    SPerformanceEntree entree{};
    EXPECT_FALSE(m.GetPerformance(9, 35, &entree));
    EXPECT_TRUE(m_Notifier.calls.empty());
    etat->codeParDefaut = LOGICDEFS_REFUS;
    // The return value is false in both cases, so a caller cannot tell a missing entry from a
    // refusal by it; the difference is whether a box appears.
    EXPECT_FALSE(m.GetPerformance(9, 35, &entree));
    EXPECT_EQ(1u, m_Notifier.calls.size());
}

TEST_F(DllModeleLogiqueTest, realLibraryStoresAndGivesBackWhatIsRegistered)
{
    CDllDC41& m = e.modeleLogique;
    ASSERT_TRUE(m.Load(Reelle("logicdefs.so")));
    SDllVersion version{};
    ASSERT_TRUE(m.ReadVersion(&version));
    EXPECT_EQ(LOGICDEFS_COMPOSANT, version.composant);
    std::string texte;
    m.GetVersionText(texte);
    EXPECT_EQ(std::to_string(LOGICDEFS_VERSION_MAJEUR) + "." + std::to_string(LOGICDEFS_VERSION_MINEUR), texte);

    auto def = std::make_unique<SDefFonction>();
    ASSERT_TRUE(m.GetDefFonction(23, def.get()));
    EXPECT_EQ(23, def->typeId);
    EXPECT_FALSE(m.GetDefFonction(199, def.get()));
    EXPECT_EQ(T("Modèle logique inconnu\n(erreur n° DC41_1)"), UneBoite().text);
    m_Notifier.calls.clear();

    // A code never registered, removed with reports off: 0 and nothing shown.
    constexpr uint8_t kCode = 0x7D;
    m.SetReportErrors(false);
    // The first removal clears whatever may be registered under the code, so the second is certain
    // to find nothing.
    m.RemoveDescModule(kCode);
    EXPECT_FALSE(m.RemoveDescModule(kCode));
    m.SetReportErrors(true);
    EXPECT_TRUE(m_Notifier.calls.empty());

    // Installed as the device model's logic model, a module re-registers its
    // description under its code, with its label.
    g_pDevModeleLogique = &m;
    CDevQ2 module;
    module.GetDesc().code = kCode;
    module.SetLibelle("MON MODULE");
    // Registration replaces an existing description and does not create one, so the answer is 0
    // here and becomes 1 once the wrapper has added the code.
    EXPECT_EQ(0, module.RegisterDescModule()) << "a code never registered is not added";
    EXPECT_TRUE(m_Notifier.calls.empty());
    ASSERT_TRUE(m.AddDescModule(kCode, &module.GetDesc()));
    EXPECT_EQ(1, module.RegisterDescModule());
    auto lu = std::make_unique<SDescModule>();
    ASSERT_TRUE(m.GetDescModule(kCode, lu.get()));
    EXPECT_STREQ("MON MODULE", lu->designation);
    g_pDevModeleLogique = nullptr;
    EXPECT_TRUE(m.RemoveDescModule(kCode));
    EXPECT_TRUE(m_Notifier.calls.empty());
}

TEST_F(DllModeleLogiqueTest, decompilerDetailWordNamesTheMissingType)
{
    ASSERT_TRUE(e.modeleLogique.Load(Fake("fake_entrees.so")));
    ASSERT_TRUE(e.decompilateur.Load(Fake("fake_entrees.so")));
    SFakeEtat* etat = EtatFake(e.decompilateur);
    ASSERT_NE(nullptr, etat);
    etat->codeParDefaut = 10;
    // The detail word supplies the number in the text, 212, while the returned code 10 chooses the
    // message and its suffix DC45_10.
    etat->detail = 212;
    auto modele = std::make_unique<SModeleProgramme>();
    auto image = std::make_unique<SImageProgramme>();
    uint32_t out = 0;
    // Shown whatever the switch.
    e.decompilateur.SetReportErrors(false);
    EXPECT_FALSE(e.decompilateur.Decompile(modele.get(), image.get(), &out));
    EXPECT_EQ(10u, out);
    EXPECT_EQ(T("Modèle fonction n° 212 non chargé\n(erreur n° DC45_10)"), UneBoite().text);
    // (version, model, image, logicdefs, detail, allocation, release)
    EXPECT_EQ(reinterpret_cast<intptr_t>(e.modeleLogique.GetHandle()), etat->arguments[3]);
    // The library allocates through the program's own pair of functions, so the program can
    // release the rebuilt blocks itself, as DecompFreeModele does in the next test.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&DecompAllocObjet), etat->arguments[5]);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&DecompFreeObjet), etat->arguments[6]);
}

TEST_F(DllModeleLogiqueTest, realDecompilerRebuildsACompiledProgram)
{
    ASSERT_TRUE(e.modeleLogique.Load(Reelle("logicdefs.so")));
    ASSERT_TRUE(e.compilateur.Load(Reelle("progbuild.so")));
    ASSERT_TRUE(e.decompilateur.Load(Reelle("progparse.so")));
    ASSERT_TRUE(e.communication.Load(Reelle("seriallink.so")));
    SDllVersion version{};
    ASSERT_TRUE(e.decompilateur.ReadVersion(&version));
    EXPECT_EQ(PROGPARSE_COMPOSANT, version.composant);
    ASSERT_TRUE(e.communication.ReadVersion(&version));
    EXPECT_EQ(47, version.composant);

    constexpr uint8_t kCode = 0x7E;
    auto desc = std::make_unique<SDescModule>();
    // Zeroed first, so the fields not set below reach the compiler as 0 rather than as leftovers.
    std::memset(desc.get(), 0, sizeof *desc);
    desc->code = kCode;
    desc->parametres = {8192, 1};
    desc->viBit = {256, 1};
    desc->viByte = {256, 1};
    desc->sortiesBit = {512, 1};
    desc->sortiesByte = {256, 1};
    desc->programmeByte = 8192;
    desc->programmeInitByte = 16384;
    desc->tailleFlash = 256;
    desc->cycleTotal = 10;
    // The code is normally absent at this point, so its removal would show a box and spoil the
    // final check that there was none.
    e.modeleLogique.SetReportErrors(false);
    e.modeleLogique.RemoveDescModule(kCode);
    e.modeleLogique.SetReportErrors(true);
    ASSERT_TRUE(e.modeleLogique.AddDescModule(kCode, desc.get()));

    modelbuilder::ModelBuilder mb;
    auto def = std::make_unique<SDefFonction>();
    const uint16_t types[] = {35, 23, 38};
    int slots[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.modeleLogique.GetDefFonction(types[i], def.get()));
        slots[i] = mb.Add(*def, uint16_t(i + 1));
    }
    mb.Link(slots[0], 0, slots[1], 0);
    mb.Link(slots[1], 0, slots[2], 0);
    mb.Model().entete.nbPeriodesBase = 1;
    // The shared pointer has an empty owner and just borrows the builder's model, so the builder
    // must stay alive until the compilation has finished.
    const PCompilation compilation =
        e.compilateur.BeginCompile(2, std::shared_ptr<SModeleProgramme>(std::shared_ptr<void>(), &mb.Model()),
                                   kCode, 0, 0);
    ASSERT_NE(nullptr, compilation);
    ASSERT_TRUE(compilation->Attendre(60000));
    ASSERT_EQ(0u, compilation->GetResultat());
    const SImageProgramme* image = compilation->image.get();

    auto modele = std::make_unique<SModeleProgramme>();
    // Starts at 1 so that the 0 expected below must have been written by the call.
    uint32_t out = 1;
    ASSERT_TRUE(e.decompilateur.Decompile(modele.get(), image, &out));
    EXPECT_EQ(0u, out);
    std::vector<uint16_t> lus;
    // The table may have empty slots, which are skipped. The order of the rest must match the
    // build order: 35, 23, 38.
    for (const SFctCompil* bloc : modele->fonctions) {
        if (bloc) {
            lus.push_back(bloc->typeId);
        }
    }
    EXPECT_EQ(std::vector<uint16_t>(std::begin(types), std::end(types)), lus);
    DecompFreeModele(*modele);
    // Releasing also clears the slots, so the model keeps no pointer to a freed block.
    for (const SFctCompil* bloc : modele->fonctions) {
        EXPECT_EQ(nullptr, bloc);
    }
    EXPECT_TRUE(m_Notifier.calls.empty());
    e.modeleLogique.RemoveDescModule(kCode);
}

} // namespace
