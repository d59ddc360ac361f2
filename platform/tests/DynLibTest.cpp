/*
 * Checks library loading, symbol lookup and freeing, with the sample library for the success path
 * and absent names for the failures; the error text must name what was not found.
 */
#include "platform/DynLib.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DynLibTest, LoadsFindsAndFrees)
{
    ModuleHandle module = LoadLibrary(PLATFORM_SAMPLE_LIBRARY);
    ASSERT_NE(module, nullptr) << LastLibraryError();
    const auto add = FindFunction<int (*)(int, int)>(module, "SampleAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_EQ(FindSymbol(module, "Missing"), nullptr);
    EXPECT_NE(LastLibraryError().find("Missing"), std::string::npos);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(DynLibTest, FailuresGiveNullAndAReason)
{
    EXPECT_EQ(LoadLibrary("/nonexistent/folder/sharedvars.so"), nullptr);
    EXPECT_NE(LastLibraryError().find("sharedvars.so"), std::string::npos);
    EXPECT_EQ(FindSymbol(nullptr, "x"), nullptr);
    EXPECT_FALSE(LastLibraryError().empty());
    // Freeing a null handle counts as success, unlike looking up a symbol in one.
    EXPECT_TRUE(FreeLibrary(nullptr));
}
