// The shipped catalogue registered in the real logic-model library, and a
// project module re-registering its description there.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "DevMondeLogique.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "platform/Notifier.h"

namespace {

// Everything here is read back through the library's own read commands. DevMondeLogique::Get() has
// registered the catalogue in its constructor, so the test adds nothing and compares what comes
// back with the catalogue's objects.
TEST(DevLogicDefsTest, shippedCatalogueIsRegisteredWhole)
{
    DevMondeLogique& monde = DevMondeLogique::Get();
    // The handle is checked first: when dlopen fails the constructor returns early and modele
    // stays null, so the next line would dereference a null pointer.
    ASSERT_TRUE(monde.handle) << dlerror();
    ASSERT_TRUE(monde.modele->IsValid());
    ASSERT_EQ(1, monde.resultat) << monde.catalogue.GetLastError();

    for (CDevQ2* module : monde.catalogue.GetModules()) {
        auto lu = std::make_unique<SDescModule>();
        ASSERT_EQ(LOGICDEFS_OK, monde.modele->ModeleQ2(LOGICDEFS_CMD_LECTURE_MODULE,
                                                        static_cast<uint8_t>(module->GetCode()), lu.get()))
            << module->GetNom();
        EXPECT_EQ(module->GetCode(), lu->code);
        EXPECT_EQ(module->GetDesc().tailleFlash, lu->tailleFlash);

        // Every built-in type has a performance entry in the module's category.
        for (uint16_t id : {1, 7, 29, 86, 151, 159, 169, 170, 173}) {
            // Zeroed afresh for each id, so a read that returned OK without filling the entry
            // would fail both checks below.
            SPerformanceEntree entree{};
            EXPECT_EQ(LOGICDEFS_OK, monde.modele->ModelePerf(LOGICDEFS_CMD_LECTURE_PERF, id,
                                                             module->GetDesc().categPerf, nullptr, &entree))
                << module->GetNom() << " " << id;
            EXPECT_EQ(id, entree.typeId);
            EXPECT_GT(entree.tempsExecution, 0u);
        }
    }
    for (CDevExtension* extension : monde.catalogue.GetExtensions()) {
        auto lu = std::make_unique<SDescExtension>();
        const SDescExtension& d = extension->GetDesc();
        ASSERT_EQ(LOGICDEFS_OK, monde.modele->ModeleX(LOGICDEFS_CMD_LECTURE_EXTENSION,
                                                       static_cast<uint8_t>(d.typeCatalogue), d.code, lu.get()))
            << extension->GetNom();
        // A raw byte comparison over the whole structure, so it also covers the fields that have
        // no check of their own.
        EXPECT_EQ(0, std::memcmp(&d, lu.get(), sizeof d));
        EXPECT_EQ(extension->GetLibelle(), lu->designation);
    }
}

TEST(DevLogicDefsTest, projectModuleReplacesItsBlock)
{
    DevMondeLogique& monde = DevMondeLogique::Get();
    ASSERT_TRUE(monde.handle);
    ASSERT_EQ(1, monde.resultat);
    CDevQ2* source = monde.catalogue.GetModules().back();
    const uint8_t code = static_cast<uint8_t>(source->GetCode());

    // CopyModule and SetModeFonc are given neither a catalogue nor a model, so both globals are
    // set before the module is built.
    SetDevCatalogue(&monde.catalogue);
    g_pDevModeleLogique = monde.modele.get();
    CDevQ2 module;
    ASSERT_EQ(1, module.CopyModule(*source));
    const uint16_t ladder = module.GetModesFonc().back()->m_nNumero;
    ASSERT_EQ(1, module.SetModeFonc(ladder));
    ASSERT_EQ(1, module.SetModeFonc(ladder)); // twice: still one block

    auto lu = std::make_unique<SDescModule>();
    ASSERT_EQ(LOGICDEFS_OK, monde.modele->ModeleQ2(LOGICDEFS_CMD_LECTURE_MODULE, code, lu.get()));
    EXPECT_EQ(0, std::memcmp(&module.GetDesc(), lu.get(), sizeof(SDescModule)));
    EXPECT_EQ(module.GetLibelle(), lu->designation);
    // The first removal succeeds and the second finds no module under the code. That is how the
    // two SetModeFonc calls are shown to have left one block.
    EXPECT_EQ(LOGICDEFS_OK, monde.modele->ModeleQ2(LOGICDEFS_CMD_RETRAIT_MODULE, code, nullptr));
    EXPECT_EQ(LOGICDEFS_MODULE_INCONNU, monde.modele->ModeleQ2(LOGICDEFS_CMD_RETRAIT_MODULE, code, nullptr));
    // Put back for whoever reads it next.
    ASSERT_EQ(LOGICDEFS_OK, monde.modele->ModeleQ2(LOGICDEFS_CMD_AJOUT_MODULE, code, &module.GetDesc()));

    // The globals go back to null, while the catalogue and the model stay owned by the
    // process-wide object.
    g_pDevModeleLogique = nullptr;
    SetDevCatalogue(nullptr);
}

} // namespace
