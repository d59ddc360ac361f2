// The settings file: its exact bytes, its reading back, the files that are
// refused and deleted, and the accessors of the refresh periods and speeds.
#include "AtelierApp.h"
#include "Language.h"
#include "Settings.h"
#include "AppTestSupport.h"

#include "core/BaseException.h"
#include "core/BaseFile.h"
#include "platform/Notifier.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Checks the settings file byte by byte. Bytes builds an expected image field by field, Stored()
// gives the image the settings write, and WriteFile() puts good or damaged images on the disk for
// ReadSettingsFile(). The tests built on SettingsFileTest record the notifications, so that a
// silent refusal can be told from a reported one. The last two tests leave the file layout: one
// sets the document in use through a hook, the other shares a profile between two handles, and
// both clear the global state they set.
struct Bytes {
    std::vector<uint8_t> data;
    // Text goes out with its closing zero and no length in front, so an empty string still takes
    // one byte.
    Bytes& str(const std::string& s)
    {
        data.insert(data.end(), s.begin(), s.end());
        data.push_back(0);
        return *this;
    }
    Bytes& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // Least significant byte first, here and in u32(): 0x2000000A gives 0A 00 00 20.
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // The double's bit pattern goes out low half first. It is copied with memcpy because reading
    // it through a pointer to another type is undefined.
    Bytes& f64(double d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
    }
};

// The settings' file bytes; withoutId: with the print settings' object
// identifier, which differs from one object to another, zeroed.
std::vector<uint8_t> Stored(CAppSettings& settings, bool withoutId = false)
{
    // One file object serves both ways: it is written, rewound, then switched to reading with
    // SetStoring(false) before its bytes are taken out.
    CBaseFile file(true, true);
    file.NewFile();
    settings.SerializeInfos(file);
    const uint64_t length = file.GetLength();
    file.SeekToBegin();
    std::vector<uint8_t> bytes(length);
    file.SetStoring(false);
    file.ReadBytes(bytes.data(), bytes.size());
    // 25 is the brand with its closing zero (13) and three 32-bit values (12). The folder with its
    // zero and four more bytes stand before the identifier: for the folder "W/" it is at 25 + 2 +
    // 1 + 4 = 32.
    if (withoutId)
        std::fill_n(bytes.begin() + 25 + settings.m_strDossierUtilisateur.size() + 1 + 4, 4, 0);
    return bytes;
}

// The stream is a temporary that ends with the statement, so the file is closed and complete when
// the function returns.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The order of the members counts: path is built from folder, and guard refers to notifier, which
// must be built before it and destroyed after it.
class SettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = ScratchFolder("settings");
    std::filesystem::path path = folder / "Infos.env";
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard{notifier};
};

} // namespace

TEST_F(SettingsFileTest, defaultsAreStoredInTheFileLayout)
{
    CAppSettings settings;
    settings.m_strDossierUtilisateur = "W/";
    settings.m_strPort = "ttyS0";
    Bytes expected;
    expected.str("ALDERVANE_Q2").u32(4).u32(0).u32(0).str("W/");
    // The print settings' identifier differs from one object to another, so it is taken from this
    // object and not written as a constant.
    expected.u32(0x2000000A).u32(settings.m_PrintInfo.GetId()).u32(1).u32(1);
    expected.u8(1).u8(0).u8(1).u8(1).u8(1).u8(0).u8(0).u8(0).u8(1).u8(1).u8(1);
    for (int i = 0; i < 4; ++i)
        expected.f64(0.3937007874015748);
    for (int i = 0; i < 6; ++i)
        expected.str("");
    // An empty modem block is just its length, 0. A placement that was not kept still takes its
    // length, 44, and 44 zero bytes.
    expected.u8(0).str("").str("").str("ttyS0").u32(0).u32(44);
    for (int i = 0; i < 44; ++i)
        expected.u8(0);
    expected.u8(1).u16(0);
    for (uint32_t c : {0x0000FFu, 0xFF0000u, 0x000000u, 0x00FF00u, 0xFFC000u, 0xC0C0FFu, 0xFFFFFFu, 0xFFFFFFu})
        expected.u32(c);
    expected.u8(0).u32(0).u8(1).u32(0).u8(1).u8(1).u8(0);
    for (uint16_t v : {100, 100, 500, 300, 10, 10})
        expected.u16(v);
    expected.u32(1).u8(0);
    EXPECT_EQ(Stored(settings), expected.data);
}

TEST_F(SettingsFileTest, writtenSettingsReadBackWhole)
{
    CAppSettings written;
    written.m_strDossierUtilisateur = "/home/u/Q2User/";
    written.m_PrintInfo.m_Textes[4] = "Page {P}";
    written.m_PrintInfo.m_Marges[2] = 1.5;
    written.m_bModem = true;
    written.m_strTelephone = "0123";
    const uint8_t block[] = {9, 8, 7};
    written.SetModemBlock(block, 3);
    SWindowPlacement placement;
    placement.showCmd = SWindowPlacement::SW_SHOWMAXIMIZED;
    placement.left = -20;
    placement.bottom = 700;
    written.m_Placement = placement;
    written.m_CouleursLiens[7] = 0x123456;
    written.m_bBienvenue = false;
    written.m_nPeriodeSupervisionFbd = 250;
    written.m_nAcceleration = 0x01020304;
    ASSERT_TRUE(CAtelierApp::WriteSettingsFile(path.string(), written));

    CAppSettings read;
    CAtelierApp::ReadSettingsFile(path.string(), read);
    EXPECT_TRUE(notifier.calls.empty());
    // The identifiers are zeroed on both sides, so that two objects holding the same settings
    // compare equal.
    EXPECT_EQ(Stored(read, true), Stored(written, true));
    EXPECT_EQ(read.m_ModemBloc, std::vector<uint8_t>({9, 8, 7}));
    ASSERT_TRUE(read.m_Placement);
    EXPECT_EQ(read.m_Placement->left, -20);
    EXPECT_EQ(read.m_PrintInfo.m_Textes[4], "Page {P}");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(SettingsFileTest, aFileOfAnotherVersionOrBrandIsDeletedSilently)
{
    CAppSettings source;
    std::vector<uint8_t> bytes = Stored(source);
    // The brand fills bytes 0 to 12 with its closing zero, so byte 13 is the low byte of the
    // version and byte 0 the brand's first letter.
    for (auto change : {13, 0}) {
        std::vector<uint8_t> foreign = bytes;
        foreign[change] = change == 13 ? 3 : 'X'; // version 3, or brand "XLDERVANE_Q2"
        WriteFile(path, foreign);
        CAppSettings read;
        // Set beforehand to show that the refusal comes before the folder is taken from the file.
        read.m_strDossierUtilisateur = "kept";
        CAtelierApp::ReadSettingsFile(path.string(), read);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(read.m_strDossierUtilisateur, "kept");
    }
    EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(SettingsFileTest, aMissingFileLeavesTheDefaults)
{
    CAppSettings read;
    CAtelierApp::ReadSettingsFile(path.string(), read);
    EXPECT_TRUE(notifier.calls.empty());
    EXPECT_EQ(read.m_nPeriodeSupervisionLd, 500);
    EXPECT_TRUE(read.m_bBienvenue);
}

TEST_F(SettingsFileTest, aBadFileKeepsWhatWasReadIsToldAndDeleted)
{
    CAppSettings source;
    source.m_strDossierUtilisateur = "read first";
    const std::vector<uint8_t> good = Stored(source);
    // Offset of the modem block's length: after the four strings that
    // follow the print settings.
    const size_t modem = good.size() - (44 + 4 + 1 + 2 + 32 + 1 + 4 + 1 + 4 + 1 + 1 + 1 + 12 + 4 + 1) - 4;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The sum above is 113, so the modem block's length stands 117 bytes before the end. The block
    // is empty, so the placement's length follows at modem + 4, and changing its low byte turns 44
    // into 45.
    std::vector<uint8_t> placement45 = good;
    placement45[modem + 4] = 45;
    cases.push_back({"placement length 45", placement45});
    std::vector<uint8_t> hugeModem = good;
    // The high byte of the length: the file now announces 0x7F000000 bytes of modem block, far
    // more than it holds.
    hugeModem[modem + 3] = 0x7F;
    cases.push_back({"modem block past the end", hugeModem});
    // Cuts after 1, 8, 15 ... bytes, short of the full size, so that the reading also stops inside
    // a field.
    for (size_t cut = 1; cut < good.size(); cut += 7)
        cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + cut)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.bytes.size()));
        notifier.calls.clear();
        WriteFile(path, c.bytes);
        CAppSettings read;
        CAtelierApp::ReadSettingsFile(path.string(), read);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(notifier.calls.size(), 1u);
        EXPECT_EQ(notifier.calls[0].text, "Erreur lors de l'acc\xE8s au fichier : Infos.env");
        // The two cases of full length are damaged after the folder, which must therefore have
        // been read. A cut file may end before it, so nothing is checked there.
        if (c.bytes.size() == good.size()) {
            EXPECT_EQ(read.m_strDossierUtilisateur, "read first");
        }
    }
}

// A damaged file may hold values no dialog could have stored: each such
// value keeps the setting in force, and the rest of the file is read.
TEST_F(SettingsFileTest, valuesOutOfTheirRangeKeepTheSettingInForce)
{
    // Values to be refused stand beside good ones (250, language 9, the margin 2.5, the second
    // text). The good ones come back only if the reader passes over a bad value without losing its
    // place in the file.
    CAppSettings written;
    written.m_strPort = std::string(CAppSettings::kPortMax + 1, 'p');
    written.m_strTelephone = std::string(300, '1');
    written.m_strDossierUtilisateur = std::string(5000, 'd');
    written.m_nPeriodeSimuLd = 0;
    written.m_nPeriodeSupervisionFbd = 250;
    written.m_nCyclesLd = 0;
    written.m_nCyclesFbd = 300;
    written.m_nAcceleration = 0;
    written.m_nLangue2 = 77;
    written.m_nLangue3 = 9;
    written.m_PrintInfo.m_Marges = {std::nan(""), -1.0, 1e300, 2.5};
    written.m_PrintInfo.m_Textes[0] = std::string(2000, 't');
    written.m_PrintInfo.m_Textes[1] = "Page {P}";
    written.m_bBienvenue = false;
    ASSERT_TRUE(CAtelierApp::WriteSettingsFile(path.string(), written));

    const CAppSettings defaults;
    CAppSettings read;
    // Given before the reading, so that the test can see the value in force being kept when the
    // file's own is too long.
    read.m_strPort = "ttyS0";
    read.m_strDossierUtilisateur = "/home/u/Q2User/";
    CAtelierApp::ReadSettingsFile(path.string(), read);
    EXPECT_TRUE(notifier.calls.empty());
    EXPECT_EQ(read.m_strPort, "ttyS0");
    EXPECT_EQ(read.m_strTelephone, "");
    EXPECT_EQ(read.m_strDossierUtilisateur, "/home/u/Q2User/");
    EXPECT_EQ(read.m_nPeriodeSimuLd, defaults.m_nPeriodeSimuLd);
    EXPECT_EQ(read.m_nPeriodeSupervisionFbd, 250);
    EXPECT_EQ(read.m_nCyclesLd, defaults.m_nCyclesLd);
    EXPECT_EQ(read.m_nCyclesFbd, defaults.m_nCyclesFbd);
    EXPECT_EQ(read.m_nAcceleration, 1u);
    EXPECT_EQ(read.m_nLangue2, defaults.m_nLangue2);
    EXPECT_EQ(read.m_nLangue3, 9u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.m_PrintInfo.m_Marges[i], defaults.m_PrintInfo.m_Marges[i]) << i;
    EXPECT_EQ(read.m_PrintInfo.m_Marges[3], 2.5);
    EXPECT_EQ(read.m_PrintInfo.m_Textes[0], defaults.m_PrintInfo.m_Textes[0]);
    EXPECT_EQ(read.m_PrintInfo.m_Textes[1], "Page {P}");
    EXPECT_FALSE(read.m_bBienvenue);
}

TEST(SettingsTest, periodsAndSpeedFollowTheDocumentInUse)
{
    // Static, so that the hook's lambda, which captures nothing, can read it, and each step can
    // change the document in use by assigning to it.
    static SDocumentEnCours doc;
    SetDocumentEnCoursHook([]() -> std::optional<SDocumentEnCours> { return doc; });
    CAppSettings settings;
    struct Row {
        int mode, kind;
        uint16_t period;
        uint8_t cycles;
    };
    // 7 differs from the 10 that kind 2 gives, so the rows show which count was read. Kind 5 is
    // neither and gives 255.
    settings.m_nCyclesLd = 7;
    // clang-format off
    const Row rows[] = {
        {2, 1, 100, 7}, {1, 1, 500, 7}, {1, 2, 300, 10}, {2, 2, 100, 10},
        {3, 1, 100, 7}, {2, 5, 100, 255},
    };
    // clang-format on
    for (const Row& row : rows) {
        doc = {row.mode, row.kind};
        EXPECT_EQ(settings.GetModeSetting(), row.period) << row.mode << "/" << row.kind;
        EXPECT_EQ(settings.GetKindSetting(), row.cycles) << row.mode << "/" << row.kind;
    }

    // Mode 1 with kind 2 writes the FBD supervision period. In mode 3 the FBD simulation period
    // stays at 100, although 1 is given.
    doc = {1, 2};
    settings.SetModeSetting(333);
    EXPECT_EQ(settings.m_nPeriodeSupervisionFbd, 333);
    doc = {3, 2};
    settings.SetModeSetting(1);
    EXPECT_EQ(settings.m_nPeriodeSimuFbd, 100);

    // The cycle count changes only while this flag is set. The flag is global, so it is cleared
    // again before the test goes on.
    g_bVitesseSimuActive = false;
    settings.SetKindSetting(3);
    EXPECT_EQ(settings.m_nCyclesFbd, 10);
    g_bVitesseSimuActive = true;
    settings.SetKindSetting(3);
    EXPECT_EQ(settings.m_nCyclesFbd, 3);
    g_bVitesseSimuActive = false;

    settings.m_nAcceleration = 0x0A0B0C0D;
    // First the cycles for the document's kind (2, so 3 and not the 7 of kind 1), then the
    // acceleration from its high byte down.
    EXPECT_EQ(settings.VitesseSimu(), (std::array<uint8_t, 5>{3, 0x0A, 0x0B, 0x0C, 0x0D}));

    SetDocumentEnCoursHook(nullptr);
    // Without a hook there is no document in use, and the accessors fall back to 100 and 255.
    EXPECT_EQ(settings.GetModeSetting(), 100);
    EXPECT_EQ(settings.GetKindSetting(), 255);
}

namespace {

// A handle on the profile taken while another is out: the same values, its
// own place in the groups, and nothing written to the file until the last
// handle goes (a profile of its own on the file locked, read and wrote it
// on the user-interface thread, synced to the disk each time).
TEST(ProfilTest, aHandleTakenWhileAnotherIsOutSharesTheProfileAndLeavesTheFileToTheWriter)
{
    const std::filesystem::path dossier = ScratchFolder("profil");
    std::filesystem::create_directories(dossier);
    const std::string fichier = (dossier / "profil.ini").string();
    SetProfileFile(fichier);
    // The file as it is on the disk (a QSettings of this process would see
    // the values kept in memory).
    const auto surDisque = [&] {
        std::ifstream in(fichier);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    {
        auto dehors = OpenProfile();
        dehors->beginGroup("Cadre");
        dehors->setValue("avant", 1);
        {
            auto dedans = OpenProfile();
            // The second handle starts at the profile's root and not in the group the first one
            // has open, so it needs the whole key.
            EXPECT_EQ(dedans->value("Cadre/avant").toInt(), 1);
            dedans->setValue("dedans", 2);
        }
        EXPECT_EQ(surDisque().find("dedans"), std::string::npos);
        // The first handle is back in its own group.
        dehors->setValue("apres", 3);
    }
    // Both handles are gone here. The file is read back from its own root, which is why the keys
    // carry the 2.0 group in front.
    EnregistrerProfil();
    const QSettings lu(QString::fromStdString(fichier), QSettings::IniFormat);
    EXPECT_EQ(lu.value("2.0/dedans").toInt(), 2);
    EXPECT_EQ(lu.value("2.0/Cadre/avant").toInt(), 1);
    EXPECT_EQ(lu.value("2.0/Cadre/apres").toInt(), 3);
    // The profile leaves the file before the folder that holds it is removed.
    SetProfileFile({});
    std::filesystem::remove_all(dossier);
}

} // namespace
