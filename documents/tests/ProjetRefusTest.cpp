// Project files refused by their header or cut short, and the older formats
// that are read with a warning.
#include "DocTestSupport.h"

#include "core/LangString.h"

namespace {

// Feeds hand-made, shortened and older project files to the document and checks which open, which
// messages appear, and that a refusal leaves the new document empty. Fichier builds the bytes for
// a chosen mark and format, and Ouvrir writes them to disk and opens them. Opening an older format
// sets the converted state, which later makes a save ask for confirmation and a new name. Further
// tests read the header alone or stop after the image.
class ProjetRefusTest : public DocTest {
protected:
    // A file of the given header whose body holds an empty module, an image
    // and no objects, laid out for that format.
    std::vector<uint8_t> Fichier(const std::string& marque, uint8_t format, uint8_t logiciel = 0)
    {
        Bytes f;
        f.str(marque).u16(1).u8(0).u8(0).u8(0).u8(format).u8(logiciel).u8(0).u8(2).u8(0).u8(7).zeros(61);
        // From format 9 on, a picture table and six colours come before the title; older files go
        // straight to the title.
        if (format >= 9) {
            f.u32(OBJ_TABLE_BITMAPS).u32(0);
            f.u32(7).u32(7).u32(7).u32(7).u32(7).u32(7);
        }
        // The length 6 is followed by enabled 1, start week 2, start month 4, end week 3, end
        // month 9 and shift 60. In the document's own order this becomes 60, 1, 4, 2, 9, 3.
        f.str("Ancien").u16(6).u8(1).u8(2).u8(4).u8(3).u8(9).u8(60).u32(0);
        f.u32(OBJ_DEV_Q2).u16(255).u16(255);
        // The module description has three layouts: a 32-bit length with the present structure
        // from format 15, a 32-bit length of 27628 for formats 11 to 14, and a 16-bit length
        // before that.
        if (format >= 15) {
            f.u32(sizeof(SDescModule)).zeros(sizeof(SDescModule)).u32(0);
        } else if (format >= 11) {
            f.u32(27628).zeros(27628).u32(0);
        } else {
            f.u16(sizeof(SDescModule)).zeros(sizeof(SDescModule));
        }
        f.u16(0);
        // The first image byte is not zero, so an image that was read differs from the blank one
        // of a new document. The file ends here, without an object stream.
        f.u32(IHM_TAILLE_IMAGE).u8(0x55).zeros(IHM_TAILLE_IMAGE - 1);
        return f.b;
    }

    bool Ouvrir(CIhmProjetDoc& doc, const std::vector<uint8_t>& octets)
    {
        // Successive calls overwrite the same file, so a test holds one such file at a time.
        const std::string chemin = Chemin("f.qy2");
        WriteFile(chemin, octets);
        return doc.OnOpenDocument(chemin);
    }
};

TEST_F(ProjetRefusTest, HeadersAreCheckedInOrderWithTheirMessages)
{
    struct Cas {
        const char* marque;
        uint8_t format;
        uint8_t logiciel;
        // The message numbers are listed in the order in which they must appear.
        std::vector<uint32_t> messages;
        bool ouvert;
    };
    // The mark must match in case and fit the format: one mark is refused at 13 and accepted at
    // 14, the other is accepted at 13 and refused at 14. Format 6 is refused without a message,
    // and format 16 gives two.
    const Cas cas[] = {
        {"ALDERVANE_Q3", 15, 0, {37014}, false},
        {"aldervane_q2", 15, 0, {37014}, false},
        {"ALDERVANE_Q2", 13, 0, {37014}, false},
        {"HALVICK_Y2", 14, 0, {37014}, false},
        {"ALDERVANE_Q2", 16, 0, {37188, 37015}, false},
        {"ALDERVANE_Q2", 15, 1, {37182}, false},
        {"HALVICK_Y2", 6, 0, {}, false},
        {"HALVICK_Y2", 13, 0, {37223}, true},
        // Before format 11 the module takes its description from the catalogue,
        // which has none for it here.
        {"HALVICK_Y2", 9, 0, {37236, 37223}, true},
        {"HALVICK_Y2", 8, 0, {37236, 37223}, true},
        {"HALVICK_Y2", 7, 0, {37236, 37223}, true},
        {"ALDERVANE_Q2", 14, 0, {37223}, true},
        {"ALDERVANE_Q2", 15, 0, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.marque) + " " + std::to_string(c.format));
        recorder.calls.clear();
        CIhmProjetDoc doc;
        EXPECT_EQ(Ouvrir(doc, Fichier(c.marque, c.format, c.logiciel)), c.ouvert);
        std::vector<std::string> attendus;
        for (uint32_t id : c.messages) {
            attendus.push_back(LoadLangString(id));
        }
        EXPECT_EQ(Messages(), attendus);
        // A file counts as converted if it opened and its format is below 15.
        EXPECT_EQ(doc.IsConverti(), c.ouvert && c.format < 15);
        if (c.ouvert) {
            EXPECT_EQ(doc.GetTitre(), "Ancien");
            EXPECT_EQ(doc.GetHeureEte(), (std::array<uint8_t, 6>{60, 1, 4, 2, 9, 3}));
            EXPECT_EQ(doc.GetImage()[0], 0x55);
            EXPECT_EQ(doc.GetLangage(), FCT_LANGAGE_LADDER);
            EXPECT_EQ(doc.GetPathName(), Chemin("f.qy2"));
        } else {
            EXPECT_TRUE(doc.GetPathName().empty());
            EXPECT_TRUE(doc.GetTitre().empty());
        }
    }
}

TEST_F(ProjetRefusTest, AConvertedFileIsSavedUnderANewNameAfterAQuestion)
{
    CIhmProjetDoc doc;
    ASSERT_TRUE(Ouvrir(doc, Fichier("ALDERVANE_Q2", 14)));
    // Opening the older file has already shown its warning, so the record is emptied before the
    // save is watched.
    recorder.calls.clear();
    std::vector<std::string> demandes;
    IhmDocServices().askSavePath = [&](const CIhmDocument&) {
        demandes.push_back("?");
        return Chemin("neuf.qy2");
    };
    recorder.answers = {platform::IDNO};
    EXPECT_FALSE(doc.OnFileSave());
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].text, LoadLangString(37223) + "\n" + LoadLangString(38021));
    EXPECT_EQ(recorder.calls[0].style, platform::MB_YESNO | platform::MB_ICONWARNING);
    // Answering No ends the save before a path is asked for.
    EXPECT_TRUE(demandes.empty());

    recorder.answers = {platform::IDYES};
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_EQ(demandes.size(), 1u);
    EXPECT_EQ(doc.GetPathName(), Chemin("neuf.qy2"));
    // Saving under the new name clears the converted state, which is why the next save goes
    // straight to that file.
    EXPECT_FALSE(doc.IsConverti());
    // Now in the newest format, a save asks nothing.
    recorder.calls.clear();
    EXPECT_TRUE(doc.OnFileSave());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(demandes.size(), 1u);
}

TEST_F(ProjetRefusTest, CutFilesAreRefusedAndChangeNothingOpen)
{
    auto ouvert = MakeProjet();
    const std::string chemin = Chemin("bon.qy2");
    ASSERT_TRUE(ouvert->OnSaveDocument(chemin));
    const std::vector<uint8_t> bon = ReadFile(chemin);
    // The cuts run from an empty file through the header and its exact end to a file lacking one
    // final byte, so a loss at the very end must be noticed as well.
    const size_t coupes[] = {0, 5, 13, 40, IHM_TAILLE_ENTETE_FICHIER, 100, 20000, bon.size() - IHM_TAILLE_IMAGE,
                             bon.size() - 30, bon.size() - 1};
    for (size_t coupe : coupes) {
        SCOPED_TRACE(coupe);
        recorder.calls.clear();
        CIhmProjetDoc doc;
        EXPECT_FALSE(Ouvrir(doc, std::vector<uint8_t>(bon.begin(), bon.begin() + coupe)));
        EXPECT_EQ(Messages(), std::vector<std::string>{LoadLangString(37014)});
        // Whatever was read before the cut must not remain in the document: no blocks, path, title
        // or modified flag.
        EXPECT_EQ(doc.GetGraphe()->GetBlocs().GetCount(), 0u);
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_TRUE(doc.GetTitre().empty());
        EXPECT_FALSE(doc.IsModified());
    }
    // The document already open is as it was, and the good file still opens.
    EXPECT_EQ(ouvert->GetGraphe()->GetBlocs().GetCount(), 2u);
    EXPECT_EQ(ouvert->GetTitre(), "Essai");
    recorder.calls.clear();
    CIhmProjetDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(chemin));
    EXPECT_EQ(doc.GetGraphe()->GetBlocs().GetCount(), 2u);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ProjetRefusTest, OddLengthsAreSkippedAndTheirRecordsKept)
{
    // Summer-time length 2 and image length 3: those bytes are passed over.
    Bytes f;
    f.str("ALDERVANE_Q2").u16(2).u8(0).u8(0).u8(0).u8(15).u8(0).u8(0).u8(2).u8(0).u8(7).zeros(61);
    f.u32(OBJ_TABLE_BITMAPS).u32(0).zeros(24);
    // The length says 2 instead of 6, so the two bytes are skipped and the default rule stays. The
    // fields behind them are still read from the right place.
    f.str("T").u16(2).u8(9).u8(9).u32(0);
    f.u32(OBJ_DEV_Q2).u16(255).u16(255).u32(sizeof(SDescModule)).zeros(sizeof(SDescModule)).u32(0).u16(0);
    f.u32(3).u8(1).u8(2).u8(3);
    CIhmProjetDoc doc;
    ASSERT_TRUE(Ouvrir(doc, f.b));
    EXPECT_EQ(doc.GetHeureEte(), (std::array<uint8_t, 6>{0, 0, 3, 5, 10, 5}));
    // The three image bytes are passed over too; had they been copied, the first byte would be 1.
    EXPECT_EQ(doc.GetImage()[0], 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ProjetRefusTest, TheLanguageIsReadFromTheHeaderAlone)
{
    const std::string chemin = Chemin("f.qy2");
    std::vector<uint8_t> f = Fichier("ALDERVANE_Q2", 15);
    // The body is cut off completely, which shows that the language needs nothing beyond the
    // header.
    f.resize(IHM_TAILLE_ENTETE_FICHIER);
    WriteFile(chemin, f);
    EXPECT_EQ(CIhmProjetDoc::ReadLangageFichier(chemin), FCT_LANGAGE_LADDER);
    WriteFile(chemin, Fichier("ALDERVANE_Q2", 16));
    // A refused header gives 0 in place of a language, after the same two messages as a normal
    // opening; a missing file gives 0 as well.
    EXPECT_EQ(CIhmProjetDoc::ReadLangageFichier(chemin), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{LoadLangString(37188), LoadLangString(37015)}));
    EXPECT_EQ(CIhmProjetDoc::ReadLangageFichier(Chemin("absent.qy2")), 0);
}

} // namespace

namespace {

TEST_F(ProjetRefusTest, ProgramOnlyReadsUpToTheImage)
{
    auto projet = MakeProjet();
    const std::string chemin = Chemin("bon.qy2");
    ASSERT_TRUE(projet->OnSaveDocument(chemin));
    CIhmProjetDoc doc;
    // The restriction is set before opening, since it decides how far the file is read.
    doc.SetProgrammeSeul(true);
    ASSERT_TRUE(doc.OnOpenDocument(chemin));
    // The saved project has two blocks, but they are stored behind the image and so are not
    // loaded.
    EXPECT_EQ(doc.GetGraphe()->GetBlocs().GetCount(), 0u);
    EXPECT_STREQ(doc.GetModule()->GetDesc().nom, "TQ2S");
    // Checking the last image byte shows that the image was read to its end.
    EXPECT_EQ(doc.GetImage()[IHM_TAILLE_IMAGE - 1], 0xAA);
    // Nothing after the image runs: no conversion warning for an older file.
    CIhmProjetDoc ancien;
    ancien.SetProgrammeSeul(true);
    recorder.calls.clear();
    // A full opening of this format would warn and mark the document as converted; stopping after
    // the image leaves both out.
    ASSERT_TRUE(Ouvrir(ancien, Fichier("ALDERVANE_Q2", 14)));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(ancien.IsConverti());
}

} // namespace
