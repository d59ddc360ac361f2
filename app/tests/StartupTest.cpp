// The program's start-up and shut-down from its real program folder: every
// library, the shipped catalogue and the function names, with no message.
#include "Startup.h"

#include "core/DevCatalogue.h"
#include "core/DllEnsemble.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(StartupTest, programFolderStartsWithoutAMessageAndShutsDown)
{
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard(notifier);
    platform::SetProgramFolder(QUARN_BIN_DIR);

    ASSERT_TRUE(StartUp());
    for (const auto& call : notifier.calls)
        ADD_FAILURE() << "message at start-up: " << call.text;
    EXPECT_NE(g_DllChargeur.GetHandle(), nullptr);
    EXPECT_FALSE(DevCatalogue().GetModules().empty());

    ShutDown();
    EXPECT_EQ(g_DllChargeur.GetHandle(), nullptr);
    platform::SetProgramFolder(std::string());
}
