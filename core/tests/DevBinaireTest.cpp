// Module-software images: checksum rule, header reads and the choice of an
// image among the files of the image folder.
#include <gtest/gtest.h>

#include <vector>

#include "DevTestSupport.h"
#include "core/DevBinaire.h"
#include "core/DevChemins.h"
#include "platform/Notifier.h"

namespace {

// Checks the reader of module-software images, both on byte buffers and on files of the test data.
// The fixture points the program folder at that data before each test, since FindImage is given no
// path, and resets it afterwards. Image builds the full path for the tests that open one file
// directly.
class DevBinaireTest : public ::testing::Test {
protected:
    void SetUp() override { SetDevProgramFolder(DevTestData("")); }
    void TearDown() override { SetDevProgramFolder(""); }
    static std::string Image(const char* name) { return DevTestData(std::string("Q2dc27/") + name); }
};

TEST_F(DevBinaireTest, checksumOverABuffer)
{
    CDevBinaire binaire("");
    // In the accepted buffers the first two bytes, high byte first, plus the sum of the others
    // give 0xFFFF: here 0xFFFF + 0, below 0xFFFE + 1. Cutting off the 1 breaks the sum.
    const uint8_t vide[] = {0xFF, 0xFF};
    EXPECT_TRUE(binaire.Verify(vide, 2));
    const uint8_t un[] = {0xFF, 0xFE, 0x01};
    EXPECT_TRUE(binaire.Verify(un, 3));
    EXPECT_FALSE(binaire.Verify(un, 2));
    EXPECT_FALSE(binaire.Verify(vide, 1));

    // Every byte counts, beyond 65,535 bytes too.
    std::vector<uint8_t> long_(70000, 0);
    // A 16-bit length would wrap 70000 to 4464 and miss this last byte.
    long_[69999] = 1;
    long_[0] = 0xFF;
    long_[1] = 0xFE;
    EXPECT_TRUE(binaire.Verify(long_.data(), long_.size()));
}

TEST_F(DevBinaireTest, headerOfAnImageFile)
{
    CDevBinaire binaire(Image("Q2DC27_3_CD_5_0_012345----.bq2"));
    EXPECT_EQ("Q2DC27_3_CD_5_0_012345----.bq2", binaire.GetFileName());
    uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
    ASSERT_TRUE(binaire.ReadVersionAB(&a, &b));
    EXPECT_EQ(1, a);
    EXPECT_EQ(5, b);
    ASSERT_TRUE(binaire.ReadVersionCDE(&c, &d, &e));
    EXPECT_EQ(3, c);
    EXPECT_EQ(1, e);
    size_t length = 0;
    ASSERT_TRUE(binaire.GetLength(&length));
    EXPECT_EQ(32u, length);
    // With no buffer given, Verify checks the file itself.
    EXPECT_TRUE(binaire.Verify(nullptr, 0));
    uint8_t petit[16];
    // Sixteen bytes cannot hold the 32-byte image, so nothing is read.
    EXPECT_EQ(0u, binaire.ReadImage(petit, sizeof petit));

    EXPECT_FALSE(CDevBinaire(Image("Q2DC27_4_AA_5_0_012345----.bq2")).Verify(nullptr, 0));
    CDevBinaire absent(Image("absent.bq2"));
    EXPECT_FALSE(absent.ReadVersionAB(&a, &b));
    EXPECT_FALSE(absent.Verify(nullptr, 0));
}

TEST_F(DevBinaireTest, findImageKeepsTheHighestVersionLastOnATie)
{
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier scoped(notifier);
    auto image = FindImage("Q2DC27", 3, 0, 5, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ("Q2DC27_3_EF_5_0_012345----.bq2", image->GetFileName());
    auto autre = FindImage("Q2DC27", 3, 0, 6, 0);
    ASSERT_TRUE(autre);
    EXPECT_EQ("Q2DC27_3_GH_6_0_012345----.bq2", autre->GetFileName());
    EXPECT_TRUE(notifier.calls.empty());

    EXPECT_EQ(nullptr, FindImage("Q2DC27", 9, 0, 5, 0));
    ASSERT_EQ(1u, notifier.calls.size());
    EXPECT_NE(std::string::npos, notifier.calls[0].text.find("Q2dc27/Q2DC27_9_??_5_0_012345----.bq2"));
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), notifier.calls[0].style);
}

} // namespace
