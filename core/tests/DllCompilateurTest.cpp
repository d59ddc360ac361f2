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
    std::unique_ptr<SImageProgramme> m_Image = std::make_unique<SImageProgramme>();
    SRapportRessources m_Rapport{};
};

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
        std::memset(m_Image.get(), 0x5A, sizeof(SImageProgramme));
        etat->imageNonNulle = 0;
        uint32_t resultat = 0xFFFF;
        platform::Event fin(true);
        ASSERT_TRUE(m_Ensemble.compilateur.BeginCompile(2, &mb.Model(), 0x84, c.ext1, c.ext2, m_Image.get(),
                                                        &m_Rapport, &resultat, &fin));
        ASSERT_TRUE(fin.Wait(60000));
        EXPECT_EQ(71u, resultat);
        EXPECT_FALSE(IsErreurCompilateur(resultat));
        EXPECT_EQ(0, etat->imageNonNulle) << "the image reached the compiler uncleared";
        // (command, version, model, module code, ext1, ext2, reserved, image,
        //  report, characters, logicdefs)
        const intptr_t* a = etat->arguments;
        EXPECT_EQ(0, a[0]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(&mb.Model()), a[1]);
        EXPECT_EQ(0x84, etat->codesCompilation[0]);
        // An extension without a code is passed as no address.
        EXPECT_EQ(c.ext1 ? c.ext1 : -1, etat->codesCompilation[1]);
        EXPECT_EQ(c.ext2 ? c.ext2 : -1, etat->codesCompilation[2]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(m_Image.get()), a[6]);
        EXPECT_EQ(reinterpret_cast<intptr_t>(&m_Rapport), a[7]);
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

TEST_F(DllCompilateurTest, withoutItsEntryNothingStartsAndNothingIsSignalled)
{
    uint32_t resultat = 5;
    platform::Event fin(true);
    modelbuilder::ModelBuilder mb;
    EXPECT_FALSE(m_Ensemble.compilateur.BeginCompile(2, &mb.Model(), 1, 0, 0, m_Image.get(), &m_Rapport, &resultat,
                                                     &fin));
    EXPECT_EQ(T("Module  : Erreur fonction compilateur inconnue.."), UneBoite().text);
    EXPECT_FALSE(fin.IsSet());
    EXPECT_EQ(5u, resultat);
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

    std::memset(m_Image.get(), 0x5A, sizeof(SImageProgramme));
    uint32_t resultat = 0xFFFF;
    platform::Event fin(true);
    ASSERT_TRUE(m_Ensemble.compilateur.BeginCompile(2, &mb.Model(), kCode, 0, 0, m_Image.get(), &m_Rapport,
                                                    &resultat, &fin));
    ASSERT_TRUE(fin.Wait(60000));
    EXPECT_EQ(0u, resultat);
    EXPECT_GT(m_Rapport.programme.utilise, 0u);
    EXPECT_LE(m_Rapport.programme.utilise, m_Rapport.programme.disponible);
    // The image was cleared before the compiler wrote it: its last bytes,
    // beyond the three-block program, are zero.
    const auto* fin_image = reinterpret_cast<const uint8_t*>(m_Image.get()) + sizeof(SImageProgramme) - 16;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(0, fin_image[i]);
    }
    EXPECT_TRUE(m_Notifier.calls.empty());
    m_Ensemble.modeleLogique.RemoveDescModule(kCode);
}

} // namespace
