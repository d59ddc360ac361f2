// The program's own wrappers: the nine libraries loaded from a program folder
// in their order, the logic model installed for the device model, the
// business-function libraries found beside them and merged into the
// catalogue's performance records, then the exit order. A test program of its
// own: the global wrappers live in the object registry for the whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "core/DevCatalogue.h"
#include "core/DevModeleLogique.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

class DllGlobalsTest : public ::testing::Test {
protected:
    DllGlobalsTest() : m_dir(fs::temp_directory_path() / ("quarn_globals_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        // The real libraries, and the ladder simulator's stand-in while it is
        // not built.
        for (const char* nom : {"sharedvars.so", "blockplay.so", "logicdefs.so", "progbuild.so", "livewatch.so",
                                "progparse.so", "progload.so", "seriallink.so", "rungplay.so"}) {
            const fs::path reelle = fs::path(QUARN_BIN_DIR) / nom;
            fs::copy_file(fs::exists(reelle) ? reelle : fs::path(QUARN_FAKELIBS_DIR) / "fake_entrees.so", m_dir / nom);
        }
        fs::create_directories(m_dir / "Q2DC1A" / "Q2DC1A00201");
        fs::copy_file(fs::path(QUARN_FAKELIBS_DIR) / "metier_201.so", m_dir / "Q2DC1A/Q2DC1A00201/Q2DC1A00201.so");
        platform::SetProgramFolder(m_dir.string() + "/");
    }
    ~DllGlobalsTest() override
    {
        platform::SetProgramFolder({});
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    platform::RecordingNotifier m_Notifier;
    platform::ScopedNotifier m_Scoped{m_Notifier};
};

TEST_F(DllGlobalsTest, startUpAndExit)
{
    ASSERT_TRUE(LoadAllLibraries());
    for (const auto& b : DllEnsemble().Bibliotheques()) {
        EXPECT_TRUE(b.wrapper->IsLoaded()) << b.fichier;
        EXPECT_EQ((m_dir / b.fichier).string(), b.wrapper->GetPath());
        EXPECT_NE(255, b.wrapper->GetVersionMajeur()) << b.fichier;
    }
    EXPECT_EQ(&g_DllModeleLogique, g_pDevModeleLogique);
    EXPECT_EQ(44, [] {
        SDllVersion v{};
        g_DllSimulationFbd.GetVersionFirmware(&v);
        return v.composant;
    }());

    ScanAllMetiers();
    ASSERT_EQ(1u, g_GestMetier.GetCount());
    EXPECT_EQ(0u, g_GestMetierCtlg.GetCount());
    // The catalogue read after the scan lists the business function in the
    // performance record of its category.
    ASSERT_EQ(1, DevCatalogue().Load(std::string(QUARN_SOURCE_DIR) + "/data/Q2Ctlg/Q2dc15_ctlg.tq2",
                                     &g_DllModeleLogique));
    SPerformanceEntree entree{};
    ASSERT_TRUE(g_DllModeleLogique.GetPerformance(1, 201, &entree));
    EXPECT_EQ(25u, entree.tempsExecution);
    EXPECT_FALSE(g_DllModeleLogique.GetPerformance(2, 201, &entree));
    EXPECT_TRUE(m_Notifier.calls.empty());

    UnloadAllLibraries();
    EXPECT_EQ(nullptr, g_pDevModeleLogique);
    EXPECT_EQ(0u, g_GestMetier.GetCount());
    for (const auto& b : DllEnsemble().Bibliotheques()) {
        const bool reste = b.wrapper == &g_DllVariables || b.wrapper == &g_DllSimulationLd;
        EXPECT_EQ(reste, b.wrapper->IsLoaded()) << b.fichier;
    }
}

} // namespace
