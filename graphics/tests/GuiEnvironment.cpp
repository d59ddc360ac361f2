// One QGuiApplication (offscreen platform) for the whole test program: fonts
// and text measuring need it.
#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

class GuiEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "graphics_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) {
            new QGuiApplication(argc, argv);
        }
    }
};

[[maybe_unused]] ::testing::Environment* const g_Env = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
