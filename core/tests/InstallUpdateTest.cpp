// The update installers of the catalogue and of the module-software images,
// on a program folder of their own with scripted answers of the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/InstallBinaire.h"
#include "core/InstallCatalogue.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Module-software image header: version bytes A..E at offsets 11..15.
std::string Image(uint8_t c, uint8_t d)
{
    // Only offsets 11 to 14 are filled, and E at offset 15 stays zero. C and D are the pair the
    // tests vary: Image(3, 2) stands for version 3.2.
    std::string octets(32, '\0');
    octets[11] = 1;
    octets[12] = 5;
    octets[13] = static_cast<char>(c);
    octets[14] = static_cast<char>(d);
    return octets;
}

// Sets up a program folder with a current catalogue, a delivered copy of it and one current image.
// The two catalogues differ only by livraison.txt, so finding that file in Q2Ctlg tells that the
// delivered tree has taken its place.
class InstallUpdateTest : public ::testing::Test {
protected:
    InstallUpdateTest()
        : m_dir(fs::temp_directory_path() / ("quarn_install_" + std::to_string(::getpid()))), m_garde(m_notifier)
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        platform::SetProgramFolder(m_dir.string() + "/");
        const fs::path livre = fs::path(QUARN_SOURCE_DIR) / "data" / "Q2Ctlg";
        fs::copy(livre, m_dir / "Q2Ctlg", fs::copy_options::recursive);
        fs::copy(livre, m_dir / "Q2CtlgNew", fs::copy_options::recursive);
        Ecrire("Q2CtlgNew/livraison.txt", "nouveau");
        Ecrire("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2", Image(3, 1));
    }
    ~InstallUpdateTest() override
    {
        // The program folder setting outlives the fixture, so it is changed here before the folder
        // it names is removed.
        platform::SetProgramFolder({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string P(const std::string& relative) const { return (m_dir / relative).string(); }
    // Opening the stream empties an existing file, so a second call replaces the whole content;
    // binary mode keeps the image bytes as they are.
    void Ecrire(const std::string& relative, const std::string& contenu)
    {
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative, std::ios::binary) << contenu;
    }
    // Replaces a piece of the new catalogue's main file.
    void ModifierCatalogue(const std::string& avant, const std::string& apres)
    {
        const std::string chemin = P("Q2CtlgNew/Q2dc15_ctlg.tq2");
        std::ifstream in(chemin, std::ios::binary);
        std::string texte((std::istreambuf_iterator<char>(in)), {});
        // The same file is written again below, so the reading stream is closed first.
        in.close();
        const size_t pos = texte.find(avant);
        // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes
        // on with the unmodified catalogue.
        ASSERT_NE(std::string::npos, pos) << avant;
        texte.replace(pos, avant.size(), apres);
        Ecrire("Q2CtlgNew/Q2dc15_ctlg.tq2", texte);
    }
    // The texts come in the order in which the boxes were shown, so comparing the whole vector
    // also proves that no further box appeared.
    std::vector<std::string> Textes() const
    {
        std::vector<std::string> textes;
        for (const auto& call : m_notifier.calls) {
            textes.push_back(call.text);
        }
        return textes;
    }
    // Judges by names alone: the main file is there, the mark of the delivery is not, and no old
    // tree is left aside. A main file with damaged content would pass, so a test that can damage
    // it must read it as well.
    bool CatalogueInchange() const
    {
        return fs::exists(P("Q2Ctlg/Q2dc15_ctlg.tq2")) && !fs::exists(P("Q2Ctlg/livraison.txt")) &&
               !fs::exists(P("Q2CtlgOld"));
    }

    fs::path m_dir;
    platform::RecordingNotifier m_notifier;
    platform::ScopedNotifier m_garde;
};

// The check is not a mere query: it deletes an update folder that has nothing in it and then
// answers 0. The fixture delivers a catalogue but no images, hence the 1 and the 0 at the start.
TEST_F(InstallUpdateTest, pendingCheckRemovesAnEmptyUpdateFolder)
{
    EXPECT_EQ(1, CDevInstallCatalogue::IsPending());
    EXPECT_EQ(0, CDevInstallBinaire::IsPending());
    fs::create_directory(P("Q2dc27New"));
    EXPECT_EQ(0, CDevInstallBinaire::IsPending());
    EXPECT_FALSE(fs::exists(P("Q2dc27New")));
    Ecrire("q2dc27new/Q2dc27_3_ZZ_5_0_012345----.bq2", Image(3, 2)); // any case
    EXPECT_EQ(1, CDevInstallBinaire::IsPending());
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(InstallUpdateTest, compatibleCatalogueGoesStraightToTheConfirmation)
{
    // One answer is enough, because a delivery with unchanged versions brings up neither a list
    // nor the question whether to continue.
    m_notifier.answers = {platform::IDYES};
    CDevInstallCatalogue installeur;
    EXPECT_EQ(1, installeur.Install());

    EXPECT_EQ(std::vector<std::string>{LoadLangString(TXT_INSTALL_CATALOGUE_CONFIRMER)}, Textes());
    EXPECT_TRUE(installeur.IsInstalled());
    EXPECT_TRUE(fs::exists(P("Q2Ctlg/livraison.txt")));
    EXPECT_TRUE(fs::exists(P("Q2Ctlg/Q2dc15_ctlg.tq2")));
    EXPECT_FALSE(fs::exists(P("Q2CtlgNew")));
    EXPECT_FALSE(fs::exists(P("Q2CtlgOld")));
}

TEST_F(InstallUpdateTest, catalogueListsAndRefusals)
{
    // A list box is its heading followed by one name per line; only the module whose version is
    // altered may appear in it.
    const std::string incompatibles = LoadLangString(TXT_INSTALL_MODULES_INCOMPATIBLES) + "\nQ2M10RAD";
    const std::string etendus = LoadLangString(TXT_INSTALL_MODULES_ETENDUS) + "\nQ2M10RAD";
    const std::string continuer = LoadLangString(TXT_INSTALL_CONTINUER);
    const std::string confirmer = LoadLangString(TXT_INSTALL_CATALOGUE_CONFIRMER);
    const std::string echec = LoadLangString(TXT_INSTALL_ECHEC);
    // Every box takes one scripted answer: OK for a list, then the question.
    struct Cas {
        const char* version;
        std::vector<int> reponses;
        std::vector<std::string> textes;
        bool installe;
    };
    // The untouched entry has 3.2.0. Another major number, 4.0.0 or 2.2.0, puts the module on the
    // incompatible list, and the higher minor of 3.5.1 on the extended one. The user closes the
    // list, then answers whether to continue, then confirms; a no at either question ends in the
    // failure message. That last box lies beyond the script and needs no answer of its own.
    const Cas cas[] = {
        {"4.0.0", {platform::IDOK, platform::IDNO}, {incompatibles, continuer, echec}, false},
        {"2.2.0", {platform::IDOK, platform::IDYES, platform::IDNO}, {incompatibles, continuer, confirmer, echec}, false},
        {"4.0.0", {platform::IDOK, platform::IDYES, platform::IDYES}, {incompatibles, continuer, confirmer}, true},
        {"3.5.1", {platform::IDOK, platform::IDNO}, {etendus, continuer, echec}, false},
        {"3.5.1", {platform::IDOK, platform::IDYES, platform::IDYES}, {etendus, continuer, confirmer}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        // An installed case leaves its mark in Q2Ctlg, and each case uses up Q2CtlgNew, so both
        // trees are laid out again.
        fs::remove_all(P("Q2CtlgNew"));
        fs::remove_all(P("Q2Ctlg"));
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "data" / "Q2Ctlg", P("Q2Ctlg"), fs::copy_options::recursive);
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "data" / "Q2Ctlg", P("Q2CtlgNew"), fs::copy_options::recursive);
        Ecrire("Q2CtlgNew/livraison.txt", "nouveau");
        ModifierCatalogue("2 HARD_CLOCK KEYBOARD_DISPLAY 3.2.0", std::string("2 HARD_CLOCK KEYBOARD_DISPLAY ") + c.version);
        m_notifier.calls.clear();
        m_notifier.answers.assign(c.reponses.begin(), c.reponses.end());

        CDevInstallCatalogue installeur;
        EXPECT_EQ(c.installe ? 1 : 0, installeur.Install());
        EXPECT_EQ(c.textes, Textes());
        EXPECT_EQ(c.installe, installeur.IsInstalled());
        EXPECT_EQ(c.installe, fs::exists(P("Q2Ctlg/livraison.txt")));
        EXPECT_TRUE(fs::exists(P("Q2Ctlg/Q2dc15_ctlg.tq2")));
        // A refused delivery is deleted just like an installed one, so it is not offered again at
        // the next start.
        EXPECT_FALSE(fs::exists(P("Q2CtlgNew")));
    }
}

TEST_F(InstallUpdateTest, unreadableCatalogueIsDeletedWithItsMessage)
{
    struct Cas {
        const char* avant;
        const char* apres;
        uint32_t message;
    };
    // A catalogue with another major format number has a message of its own, while a wrong
    // identifying word gives the general one. Both are refused before any question, so no answers
    // are scripted.
    const Cas cas[] = {
        {"VERSION 1.3", "VERSION 2.0", TXT_INSTALL_CATALOGUE_INCOMPATIBLE},
        {"CATALOGUE_DES_CONTROLEURS_Q2", "CATALOGUE_DES_CONTROLEURS_Q3", TXT_INSTALL_ERREUR_INCONNUE},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.apres);
        fs::remove_all(P("Q2CtlgNew"));
        // Only the delivery is renewed for each case; the current catalogue must come through all
        // of them untouched.
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "data" / "Q2Ctlg", P("Q2CtlgNew"), fs::copy_options::recursive);
        ModifierCatalogue(c.avant, c.apres);
        m_notifier.calls.clear();

        CDevInstallCatalogue installeur;
        EXPECT_EQ(0, installeur.Install());
        EXPECT_EQ((std::vector<std::string>{LoadLangString(c.message), LoadLangString(TXT_INSTALL_ECHEC)}), Textes());
        EXPECT_FALSE(fs::exists(P("Q2CtlgNew")));
        EXPECT_TRUE(CatalogueInchange());
    }
    // No catalogue file at all in the update folder.
    Ecrire("Q2CtlgNew/autre.txt", "x");
    m_notifier.calls.clear();
    // The loop left no Q2CtlgNew, so the folder now holds autre.txt alone. Since it is not empty,
    // the installer has to find out for itself that the main file is missing.
    EXPECT_EQ(0, CDevInstallCatalogue().Install());
    EXPECT_EQ(LoadLangString(TXT_INSTALL_ERREUR_INCONNUE), Textes().at(0));
    EXPECT_TRUE(CatalogueInchange());
}

// An installer whose move of the new tree into place fails half-way, as a
// full disk or a power cut would leave it.
class CInstallCatalogueEnPanne : public CDevInstallCatalogue {
protected:
    // Ignores the source and leaves a target with a broken main file, then reports failure. The
    // installer must therefore clear away the half-made target before the old catalogue can
    // return.
    bool MoveFolder(const std::string&, const std::string& target) override
    {
        fs::create_directories(target);
        std::ofstream(target + "/Q2dc15_ctlg.tq2") << "moitie";
        return false;
    }
};

TEST_F(InstallUpdateTest, failedMoveKeepsTheCurrentCatalogue)
{
    m_notifier.answers = {platform::IDYES};
    CInstallCatalogueEnPanne installeur;
    EXPECT_EQ(0, installeur.Install());

    EXPECT_FALSE(installeur.IsInstalled());
    EXPECT_EQ(LoadLangString(TXT_INSTALL_ECHEC), Textes().back());
    EXPECT_TRUE(CatalogueInchange());
    // The half-made tree also has a file of this name, so only the content tells that the former
    // catalogue is back: its first line is the heading and not "moitie".
    std::ifstream in(P("Q2Ctlg/Q2dc15_ctlg.tq2"));
    std::string debut;
    std::getline(in, debut);
    EXPECT_EQ("$ Quarn2 module catalogue.", debut);
    EXPECT_FALSE(fs::exists(P("Q2CtlgNew")));
}

TEST_F(InstallUpdateTest, anInterruptedReplacementIsFinishedAtTheNextStart)
{
    // Stopped after the current catalogue was put aside: it comes back, and
    // the update is still offered.
    fs::rename(P("Q2Ctlg"), P("Q2CtlgOld"));
    // The pending check repairs before it answers. With Q2CtlgOld present and Q2Ctlg missing, the
    // old tree gets its name back; Q2CtlgNew is still there, so the answer is 1.
    EXPECT_EQ(1, CDevInstallCatalogue::IsPending());
    EXPECT_TRUE(CatalogueInchange());

    // Stopped after the new tree was in place: the old one goes.
    fs::remove_all(P("Q2CtlgNew"));
    // Now both trees exist, which means the replacement had succeeded: the current one is kept
    // with its mark and the old one deleted. No delivery remains, so the answer is 0.
    fs::copy(P("Q2Ctlg"), P("Q2CtlgOld"), fs::copy_options::recursive);
    Ecrire("Q2Ctlg/livraison.txt", "nouveau");
    EXPECT_EQ(0, CDevInstallCatalogue::IsPending());
    EXPECT_TRUE(fs::exists(P("Q2Ctlg/livraison.txt")));
    EXPECT_FALSE(fs::exists(P("Q2CtlgOld")));

    // Images alike.
    fs::rename(P("Q2dc27"), P("Q2dc27Old"));
    // The answer is 0 because no new images were delivered, yet the set put aside is restored all
    // the same.
    EXPECT_EQ(0, CDevInstallBinaire::IsPending());
    EXPECT_TRUE(fs::exists(P("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2")));
    EXPECT_FALSE(fs::exists(P("Q2dc27Old")));
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(InstallUpdateTest, imagesListsVariantsAndRefusals)
{
    const std::string continuer = LoadLangString(TXT_INSTALL_CONTINUER);
    const std::string echec = LoadLangString(TXT_INSTALL_ECHEC);
    // This image takes the version under test, while the AA image beside it is always 3.2, so a
    // list must name this one only.
    const std::string nom = "Q2dc27_3_CD_5_0_012345----.bq2";
    struct Cas {
        uint8_t c, d;
        bool catalogueInstalle;
        std::vector<int> reponses;
        std::vector<std::string> textes;
        bool installe;
    };
    // Compatible images that follow an installed catalogue go in without a single box. Without
    // that catalogue, or with an image on a list, the user is asked whether to continue, and only
    // once even when both hold, as with 2.2. Older minors such as 3.0 are on no list.
    const Cas cas[] = {
        {3, 2, true, {}, {}, true},
        {3, 0, false, {platform::IDYES}, {continuer}, true},
        {3, 2, false, {platform::IDNO}, {continuer, echec}, false},
        {4, 2, true, {platform::IDOK, platform::IDNO}, {LoadLangString(TXT_INSTALL_BINAIRES_INCOMPATIBLES) + "\n" + nom, continuer, echec}, false},
        {2, 2, false, {platform::IDOK, platform::IDYES}, {LoadLangString(TXT_INSTALL_BINAIRES_INCOMPATIBLES) + "\n" + nom, continuer}, true},
        {3, 3, true, {platform::IDOK, platform::IDNO}, {LoadLangString(TXT_INSTALL_BINAIRES_ETENDUS) + "\n" + nom, continuer, echec}, false},
        {3, 3, true, {platform::IDOK, platform::IDYES}, {LoadLangString(TXT_INSTALL_BINAIRES_ETENDUS) + "\n" + nom, continuer}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << int(c.c) << "." << int(c.d) << " " << c.catalogueInstalle);
        Ecrire("Q2dc27New/Q2dc27_3_AA_5_0_012345----.bq2", Image(3, 2));
        Ecrire("Q2dc27New/" + nom, Image(c.c, c.d));
        // A file that is no image shows that the folder is taken over whole and that such a file
        // does not end up on a list.
        Ecrire("Q2dc27New/lisezmoi.txt", "notes");
        m_notifier.calls.clear();
        m_notifier.answers.assign(c.reponses.begin(), c.reponses.end());

        CDevInstallBinaire installeur;
        EXPECT_EQ(c.installe ? 1 : 0, installeur.Install(c.catalogueInstalle));
        EXPECT_EQ(c.textes, Textes());
        EXPECT_FALSE(fs::exists(P("Q2dc27New")));
        EXPECT_FALSE(fs::exists(P("Q2dc27Old")));
        EXPECT_EQ(c.installe, fs::exists(P("Q2dc27/" + nom)));
        EXPECT_EQ(c.installe, fs::exists(P("Q2dc27/lisezmoi.txt")));
        // The new set replaces the old one and is not merged into it: after an installation the AB
        // image is gone, after a refusal it is still there.
        EXPECT_EQ(!c.installe, fs::exists(P("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2")));
        if (c.installe) {
            // Back to the first set for the next case.
            fs::remove_all(P("Q2dc27"));
            Ecrire("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2", Image(3, 1));
        }
    }
}

// The folder is not empty but holds no image. It is refused with the failure message alone,
// without a question, and then deleted.
TEST_F(InstallUpdateTest, updateFolderWithoutImagesIsRefused)
{
    Ecrire("Q2dc27New/lisezmoi.txt", "notes");
    EXPECT_EQ(0, CDevInstallBinaire().Install(true));
    EXPECT_EQ(std::vector<std::string>{LoadLangString(TXT_INSTALL_ECHEC)}, Textes());
    EXPECT_TRUE(fs::exists(P("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2")));
    EXPECT_FALSE(fs::exists(P("Q2dc27New")));
}

TEST_F(InstallUpdateTest, startUpInstallsTheCatalogueThenTheImages)
{
    Ecrire("Q2dc27New/Q2dc27_3_CD_5_0_012345----.bq2", Image(3, 2));
    // The answers are OK for the notice of a new catalogue, yes to its confirmation and OK for the
    // notice of new images. The images ask nothing more, since they are compatible and the
    // catalogue has just been installed.
    m_notifier.answers = {platform::IDOK, platform::IDYES, platform::IDOK};
    InstallPendingUpdates(0);

    EXPECT_EQ((std::vector<std::string>{LoadLangString(TXT_INSTALL_NOUVEAU_CATALOGUE),
                                        LoadLangString(TXT_INSTALL_CATALOGUE_CONFIRMER),
                                        LoadLangString(TXT_INSTALL_NOUVEAUX_BINAIRES)}),
              Textes());
    EXPECT_TRUE(fs::exists(P("Q2Ctlg/livraison.txt")));
    EXPECT_TRUE(fs::exists(P("Q2dc27/Q2dc27_3_CD_5_0_012345----.bq2")));
    EXPECT_FALSE(fs::exists(P("Q2dc27/Q2dc27_3_AB_5_0_012345----.bq2")));

    // Images without a new catalogue wait for one.
    Ecrire("Q2dc27New/Q2dc27_3_EF_5_0_012345----.bq2", Image(3, 2));
    m_notifier.calls.clear();
    // The first call used up Q2CtlgNew, so this one finds images alone: it shows nothing and
    // leaves them in their folder.
    InstallPendingUpdates(0);
    EXPECT_TRUE(m_notifier.calls.empty());
    EXPECT_TRUE(fs::exists(P("Q2dc27New/Q2dc27_3_EF_5_0_012345----.bq2")));
}

} // namespace
