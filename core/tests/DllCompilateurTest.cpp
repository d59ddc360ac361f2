// The compiler wrapper and its compile thread, against a fake entry and the
// real compiler.
#include <cstring>
#include <memory>

#include "DllTestSupport.h"
#include "ModelBuilder.h"
#include "core/DllEnsemble.h"

using namespace dlltest;

namespace {

class DllCompilateurTest : public DllTest {
protected:
    CDllEnsemble m_Ensemble;
};

// A model held by nobody else: the test waits for each compilation.
std::shared_ptr<SModeleProgramme> Modele(modelbuilder::ModelBuilder& mb)
{
    return std::shared_ptr<SModeleProgramme>(std::shared_ptr<void>(), &mb.Model());
}

TEST_F(DllCompilateurTest, threadClearsTheImageCompilesStoresTheCodeAndSignals)
{
    ASSERT_TRUE(m_Ensemble.modeleLogique.Load(Fake("fake_entrees.so")));
    ASSERT_TRUE(m_Ensemble.compilateur.Load(Fake("fake_entrees.so")));
    SFakeEtat* etat = EtatFake(m_Ensemble.compilateur);
    ASSERT_NE(nullptr, etat);
    etat->codeParDefaut = 71;
    modelbuilder::ModelBuilder mb;

    struct Cas {
        uint16_t ext1, ext2;
    };
    for (const Cas c : {Cas{0, 0}, Cas{0x21, 0}, Cas{0x21, 0x32}}) {
        etat->imageNonNulle = 0;
        const PCompilation compilation = m_Ensemble.compilateur.BeginCompile(2, Modele(mb), 0x84, c.ext1, c.ext2);
        ASSERT_NE(nullptr, compilation);
        ASSERT_TRUE(compilation->Attendre(60000));
        EXPECT_EQ(71u, compilation->GetResultat());
        EXPECT_FALSE(IsErreurCompilateur(compilation->GetResultat()));
        EXPECT_EQ(0, etat->imageNonNulle) << "the image reached the compiler uncleared";
        // (command, version, model, module code, ext1, ext2, reserved, image,
        //  report, characters, logicdefs): the image and the report are the
        //  compilation's own.
        const intptr_t* a = etat->arguments;
        EXPECT_EQ(0, a[0]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(&mb.Model()), a[1]);
        EXPECT_EQ(0x84, etat->codesCompilation[0]);
        // An extension without a code is passed as no address.
        EXPECT_EQ(c.ext1 ? c.ext1 : -1, etat->codesCompilation[1]);
        EXPECT_EQ(c.ext2 ? c.ext2 : -1, etat->codesCompilation[2]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(compilation->image.get()), a[6]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(&compilation->rapport), a[7]);
        const auto* caracteres = reinterpret_cast<const uint32_t*>(a[8]);
        ASSERT_NE(nullptr, caracteres);
        EXPECT_EQ(28u, caracteres[0]);
        EXPECT_EQ(uint32_t('1'), caracteres[1]);
        EXPECT_EQ(uint32_t('H'), caracteres[17]);
        EXPECT_EQ(uint32_t('J'), caracteres[18]);
        EXPECT_EQ(uint32_t('V'), caracteres[28]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(m_Ensemble.modeleLogique.GetHandle()), a[9]);
    }
    EXPECT_TRUE(m_Notifier.calls.empty()) << "the thread shows nothing";
}

TEST_F(DllCompilateurTest, withoutItsEntryNothingStarts)
{
    modelbuilder::ModelBuilder mb;
    EXPECT_EQ(nullptr, m_Ensemble.compilateur.BeginCompile(2, Modele(mb), 1, 0, 0));
    EXPECT_EQ(T("Module  : Erreur fonction compilateur inconnue.."), UneBoite().text);
}

TEST_F(DllCompilateurTest, realCompilerBuildsAnImageFromAModel)
{
    ASSERT_TRUE(m_Ensemble.modeleLogique.Load(Reelle("logicdefs.so")));
    ASSERT_TRUE(m_Ensemble.compilateur.Load(Reelle("progbuild.so")));
    SDllVersion version{};
    ASSERT_TRUE(m_Ensemble.compilateur.ReadVersion(&version));
    EXPECT_EQ(PROGBUILD_COMPOSANT, version.composant);

    // A module of code 0x7B with room for a small program.
    constexpr uint8_t kCode = 0x7B;
    auto module = std::make_unique<SDescModule>();
    modelbuilder::DescribeSmallModule(*module, kCode);
    m_Ensemble.modeleLogique.SetReportErrors(false);
    m_Ensemble.modeleLogique.RemoveDescModule(kCode);
    m_Ensemble.modeleLogique.SetReportErrors(true);
    ASSERT_TRUE(m_Ensemble.modeleLogique.AddDescModule(kCode, module.get()));

    // A discrete input through a NOT gate to a discrete output.
    modelbuilder::ModelBuilder mb;
    auto def = std::make_unique<SDefFonction>();
    ASSERT_TRUE(m_Ensemble.modeleLogique.GetDefFonction(35, def.get()));
    const int entree = mb.Add(*def, 1);
    ASSERT_TRUE(m_Ensemble.modeleLogique.GetDefFonction(23, def.get()));
    const int non = mb.Add(*def, 2);
    ASSERT_TRUE(m_Ensemble.modeleLogique.GetDefFonction(38, def.get()));
    const int sortie = mb.Add(*def, 3);
    mb.Link(entree, 0, non, 0);
    mb.Link(non, 0, sortie, 0);
    mb.Model().entete.nbPeriodesBase = 1;

    const PCompilation compilation = m_Ensemble.compilateur.BeginCompile(2, Modele(mb), kCode, 0, 0);
    ASSERT_NE(nullptr, compilation);
    ASSERT_TRUE(compilation->Attendre(60000));
    EXPECT_EQ(0u, compilation->GetResultat());
    const SRapportRessources& rapport = compilation->rapport;
    EXPECT_GT(rapport.programme.utilise, 0u);
    EXPECT_LE(rapport.programme.utilise, rapport.programme.disponible);
    // The image was cleared before the compiler wrote it: its last bytes,
    // beyond the three-block program, are zero.
    const auto* fin_image = reinterpret_cast<const uint8_t*>(compilation->image.get()) + sizeof(SImageProgramme) - 16;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(0, fin_image[i]);
    }
    EXPECT_TRUE(m_Notifier.calls.empty());
    m_Ensemble.modeleLogique.RemoveDescModule(kCode);
}

} // namespace
