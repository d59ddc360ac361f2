// The project document without its file: modes, titles, the modified flag,
// the date format, renumbering and the import road.
#include "DocTestSupport.h"

#include "core/LangString.h"

namespace {

using ProjetDocTest = DocTest;

// Drives a project document in memory and checks its state after each action, without reading a
// real project file. The tests put callbacks in IhmDocServices that count calls or answer for the
// user interface, so a callback has to be in place before the action it observes. An edit runs
// from SaveUndo to EndUndoStep, and its effects show in the modified flag, the undo count and the
// undo label. Configuration tests send a whole settings structure through a fake sheet, then read
// the result from the program header bytes.
TEST_F(ProjetDocTest, ANewDocumentStartsInEditionWithItsDefaults)
{
    std::vector<int> modes;
    IhmDocServices().modeChanged = [&](CIhmProjetDoc&, int mode) { modes.push_back(mode); };
    // Six different values in falling order show that the colours are taken over one by one and in
    // order. The callback is set before the document is built, so it is there whenever the colours
    // are asked for.
    IhmDocServices().linkColours = [] { return std::array<uint32_t, 6>{9, 8, 7, 6, 5, 4}; };
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetMode(), FCT_MODE_EDITION);
    // Exactly one notification is expected from construction and OnNewDocument together.
    EXPECT_EQ(modes, std::vector<int>{FCT_MODE_EDITION});
    EXPECT_EQ(doc.GetLangage(), FCT_LANGAGE_FBD);
    EXPECT_EQ(CIhmProjetDoc(FCT_LANGAGE_LADDER).GetLangage(), FCT_LANGAGE_LADDER);
    EXPECT_EQ(doc.GetEtatCible(), IHM_ETAT_STOP);
    // The bytes are shift, enabled, start month, start week, end month, end week. The default is
    // therefore a disabled rule with no shift, from week 5 of month 3 to week 5 of month 10.
    EXPECT_EQ(doc.GetHeureEte(), (std::array<uint8_t, 6>{0, 0, 3, 5, 10, 5}));
    EXPECT_EQ(doc.GetCouleursLiens(), (std::array<uint32_t, 6>{9, 8, 7, 6, 5, 4}));
    EXPECT_NE(doc.GetModule(), nullptr);
    EXPECT_EQ(doc.GetImage()[0], 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetNbUndo(), 0);

    doc.SetMode(FCT_MODE_SIMULATION);
    EXPECT_EQ(doc.GetMode(), FCT_MODE_SIMULATION);
    EXPECT_EQ(LoadLangString(CIhmProjetDoc::GetModeLabelId(FCT_MODE_SUPERVISION)), "MODE MONITORING");
    EXPECT_EQ(LoadLangString(CIhmProjetDoc::GetModeLabelId(FCT_MODE_SIMULATION)), "MODE SIMULATION");
    EXPECT_EQ(LoadLangString(CIhmProjetDoc::GetModeLabelId(FCT_MODE_EDITION)), "MODE EDITION");
    // Closing goes back to edition first.
    doc.OnCloseDocument();
    EXPECT_EQ(doc.GetMode(), FCT_MODE_EDITION);
    EXPECT_EQ(modes.back(), FCT_MODE_EDITION);
}

TEST_F(ProjetDocTest, TitlesComeFromTheProgramHeader)
{
    auto doc = MakeProjet();
    uint8_t* o = doc->GetGraphe()->GetEntete()->octets.data();
    // The 32 bytes of the text field are cleared first so that the 7 copied letters are followed
    // by a NUL.
    std::memset(o + 128, 0, 32);
    std::memcpy(o + 128, "Atelier", 7);
    // A name filling its 24 bytes has no NUL of its own.
    std::memset(o + 160, 'N', 24);
    // The version sits right behind the name, at 160 + 24 = 184. A name read up to a NUL would run
    // on into these two bytes.
    o[184] = 3;
    o[185] = 12;
    const std::string nom(24, 'N');
    EXPECT_EQ(doc->GetTitreModule(), nom + "\nAtelier - 3.12");
    EXPECT_EQ(doc->GetModuleIdentite(), nom + "\nAtelier\n3.12\nEssai");
    // With an empty title the identity loses its fourth line, including the line break before it.
    doc->SetTitre("");
    EXPECT_EQ(doc->GetModuleIdentite(), nom + "\nAtelier\n3.12");
}

TEST_F(ProjetDocTest, DateFormatKeepsOnlyItsThreeCodes)
{
    auto doc = MakeProjet();
    for (const auto& [code, garde] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {255, 0}}) {
        // Starting from 1 shows that a refused code is replaced by 0. If the setter merely ignored
        // it, the 1 would still be there.
        doc->SetFormatDate(1);
        doc->SetFormatDate(code);
        EXPECT_EQ(doc->GetFormatDate(), garde) << code;
        EXPECT_EQ(doc->GetGraphe()->GetEntete()->octets[215], garde);
    }
}

TEST_F(ProjetDocTest, EditsMarkTheDocumentAndRefreshTheTitles)
{
    int titres = 0;
    // The counter is hooked up before MakeProjet, so a refresh made while building the document
    // would also be counted.
    IhmDocServices().refreshTitles = [&](CIhmProjetDoc&) { ++titres; };
    auto doc = MakeProjet();
    EXPECT_FALSE(doc->IsModified());
    // The block model reaches the document through its interface.
    IFctDocument& fct = *doc;
    // The second argument 0 leaves the program image valid, as the check after the step shows.
    fct.SaveUndo(39021u, 0);
    fct.EndUndoStep(0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(titres, 1);
    EXPECT_EQ(doc->GetNbUndo(), 1);
    EXPECT_FALSE(doc->IsImagePerimee());
    // A step ended with nothing changed drops its snapshot.
    fct.SaveUndo(39022u, 0);
    // The argument 1 reports that nothing changed, so the snapshot just taken is removed and the
    // label of the earlier step is on top again.
    fct.EndUndoStep(1);
    EXPECT_EQ(doc->GetNbUndo(), 1);
    EXPECT_EQ(doc->GetUndoLibelle(), LoadLangString(39021));
    // A block added or removed makes the image stale.
    doc->GetGraphe()->NewBloc(80, doc.get());
    EXPECT_TRUE(doc->IsImagePerimee());
}

TEST_F(ProjetDocTest, RenumberingIsOneUndoableStep)
{
    auto doc = MakeProjet();
    CFctGraphe* graphe = doc->GetGraphe();
    // The head is the block to remove only if the graph holds exactly two blocks. With another
    // count the pointer stays null and the test stops at the assertion.
    CFctBase* premier = graphe->GetBlocs().GetCount() == 2 ? dynamic_cast<CFctBase*>(graphe->GetBlocs().GetHead()) : nullptr;
    ASSERT_NE(premier, nullptr);
    const uint16_t numeroPremier = premier->GetNumero();
    graphe->RemoveObjet(premier);
    // RemoveObjet takes the block out of the graph without destroying it, so the caller has to
    // delete it.
    delete premier;
    graphe->NewBloc(80, doc.get());
    // The flag is cleared after the preparation, so that finding it set below can only come from
    // the renumbering.
    doc->SetModifiedFlag(false);
    doc->OnRenumeroterFonctions();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoLibelle(), LoadLangString(39023));
    // The remaining block moves up to the number freed by the removed one.
    EXPECT_EQ(Commentaire(graphe, "deux")->GetNumero(), numeroPremier);
    doc->RestoreUndo();
    // The graph is asked from the document again after the restore instead of using the pointer
    // taken before it.
    EXPECT_EQ(Commentaire(doc->GetGraphe(), "deux")->GetNumero(), numeroDeux);
    EXPECT_EQ(doc->GetNbUndo(), 0);
}

TEST_F(ProjetDocTest, AnImportIsKnownByItsExtensionInAnyCaseAndHasNoPath)
{
    const std::string chemin = Chemin("ANCIEN.QRN");
    WriteFile(chemin, {1, 2, 3});
    {
        // No import available: the access message and no document.
        CIhmProjetDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(chemin));
        // The document counts as an import from its file name, even though the opening failed.
        EXPECT_TRUE(doc.IsImportDocument());
        EXPECT_EQ(Messages(), std::vector<std::string>{platform::FormatText(LoadLangString(37095), chemin)});
        EXPECT_EQ(recorder.calls[0].style, platform::MB_OK | platform::MB_ICONERROR);
    }
    std::vector<std::string> lus;
    IhmDocServices().importFile = [&](CIhmProjetDoc&, const std::string& path) {
        lus.push_back(path);
        return true;
    };
    CIhmProjetDoc doc(FCT_LANGAGE_LADDER);
    ASSERT_TRUE(doc.OnOpenDocument(chemin));
    EXPECT_EQ(lus, std::vector<std::string>{chemin});
    // The path stays empty after an import, so a later save cannot write over the imported file
    // without asking.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), "ANCIEN");
    // Save asks for a name.
    int demandes = 0;
    IhmDocServices().askSavePath = [&](const CIhmDocument&) {
        ++demandes;
        // An empty path means that no name was chosen, and the save then returns false.
        return std::string();
    };
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(demandes, 1);
    // "qrn" elsewhere in the name is no import.
    CIhmProjetDoc autre;
    EXPECT_FALSE(autre.OnOpenDocument(Chemin("qrn.dir/x.qy2")));
    EXPECT_FALSE(autre.IsImportDocument());
}

} // namespace

namespace {

TEST_F(ProjetDocTest, ModuleSlotsAreTakenAndGivenBackWithinTheirBounds)
{
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CDevQ2& module = *doc.GetModule();
    module.GetDesc().nbSlotsMetier = 6;
    module.GetDesc().categPerf = 3;
    // Capacity and free count both start at 6, so the module begins with all its slots free.
    module.m_nSlotsMetier = 6;
    // The block model sees the same slots.
    IFctSlotsModule& slots = doc;
    EXPECT_EQ(slots.GetCategoriePerf(), 3);
    // A refused request takes nothing: 7 exceeds the 6 free slots and the count stays at 6.
    EXPECT_FALSE(doc.PrendreRessource(7));
    EXPECT_EQ(doc.GetRessourceLibre(), 6);
    EXPECT_TRUE(slots.ReserveSlots(4));
    EXPECT_EQ(slots.GetNbSlotsLibres(), 2);
    // Both interfaces draw on one count: 6 - 4 = 2 through the block model, then 2 - 2 = 0 here,
    // so one more is refused.
    EXPECT_TRUE(doc.PrendreRessource(2));
    EXPECT_FALSE(doc.PrendreRessource(1));
    // Giving back 7 to a count of 0 would pass the capacity of 6 and is refused whole. Giving back
    // 6 fills it, after which even 1 is too many.
    EXPECT_FALSE(doc.RendreRessource(7));
    EXPECT_TRUE(doc.RendreRessource(6));
    EXPECT_FALSE(doc.RendreRessource(1));
    EXPECT_EQ(doc.GetRessourceLibre(), 6);
}

} // namespace

namespace {

class ProjetConfigTest : public DocTest {
protected:
    // The sheet answers OK after applying edit, or Cancel.
    void Feuille(std::function<void(SIhmConfigProgramme&)> edit, bool ok = true)
    {
        // The callback outlives this call, so edit and ok are captured by value.
        IhmDocServices().runConfigSheet = [this, edit, ok](CIhmProjetDoc&, SIhmConfigProgramme& config) {
            // The settings are copied before edit runs, so vu shows what the document offered and
            // not what the test changed.
            vu = config;
            edit(config);
            return ok;
        };
    }
    SIhmConfigProgramme vu;
};

TEST_F(ProjetConfigTest, OkWithoutAChangeOrCancelTakesNoStep)
{
    auto doc = MakeProjet();
    Feuille([](SIhmConfigProgramme&) {});
    doc->OnConfigurationProgramme();
    EXPECT_EQ(vu.nom, "Pompe");
    EXPECT_EQ(vu.titre, "Essai");
    EXPECT_TRUE(vu.avecExtension);
    EXPECT_EQ(doc->GetNbUndo(), 0);
    EXPECT_FALSE(doc->IsModified());
    // The title is really changed in the structure, but the Cancel answer must keep it from
    // reaching the document.
    Feuille([](SIhmConfigProgramme& c) { c.titre = "Autre"; }, false);
    doc->OnConfigurationProgramme();
    EXPECT_EQ(doc->GetTitre(), "Essai");
    EXPECT_EQ(doc->GetNbUndo(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ProjetConfigTest, ChangesGoIntoTheHeaderAsOneStep)
{
    auto doc = MakeProjet();
    // The module needs its clock flag for the summer-time settings to be taken over.
    doc->GetModule()->m_bHorloge = 1;
    doc->GetHeureEte() = {0, 0, 3, 5, 10, 5};
    Feuille([](SIhmConfigProgramme& c) {
        // This name has 25 characters for a field of 24, so its last letter is dropped and no NUL
        // is stored.
        c.nom = "Station de pompage longue";
        c.texte = "Atelier";
        c.versionMajeure = 2;
        c.versionMineure = 7;
        c.multiplicateur = 300;
        c.option212 = 1;
        c.option214 = 1;
        c.protege = true;
        c.secondeOption = false;
        c.titre = "Nouveau";
        c.heureEteActive = 1;
        c.debutMois = 4;
        c.finSemaine = 2;
        c.formatDate = 2;
        c.extension.adresse = 9;
    });
    doc->OnConfigurationProgramme();
    const uint8_t* o = doc->GetGraphe()->GetEntete()->octets.data();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(o + 160), 24), "Station de pompage longu");
    EXPECT_STREQ(reinterpret_cast<const char*>(o + 128), "Atelier");
    EXPECT_EQ(o[184], 2);
    EXPECT_EQ(o[185], 7);
    // The period is stored low byte first: 300 gives 44 in byte 210 and 1 in byte 211, as 44 + 256
    // = 300.
    EXPECT_EQ(o[210] | (o[211] << 8), 300);
    EXPECT_EQ(o[212], 1);
    EXPECT_EQ(o[214], 1);
    EXPECT_EQ(o[204], 1 + 16);
    EXPECT_EQ(o[215], 2);
    EXPECT_EQ(doc->GetTitre(), "Nouveau");
    // Enabling the rule also sets the shift to 60. Start month 4 and end week 2 come from the
    // sheet, while start week 5 and end month 10 keep their values.
    EXPECT_EQ(doc->GetHeureEte(), (std::array<uint8_t, 6>{60, 1, 4, 5, 10, 2}));
    EXPECT_EQ(doc->GetModule()->GetExtension(2)->GetLiaison().adresse, 9);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoLibelle(), LoadLangString(39020));
    // The execution period changed in an FBD program.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].text, LoadLangString(36170));
    EXPECT_EQ(recorder.calls[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
    doc->RestoreUndo();
    EXPECT_EQ(doc->GetTitre(), "Essai");
    // One restore undoes the title and the header together, and the low period byte goes from 44
    // back to 1.
    EXPECT_EQ(doc->GetGraphe()->GetEntete()->octets[210], 1);
}

TEST_F(ProjetConfigTest, WithoutAClockTheSummerRuleStaysAndALadderPeriodNeedsNoWarning)
{
    CIhmProjetDoc doc(FCT_LANGAGE_LADDER);
    ASSERT_TRUE(doc.OnNewDocument());
    Feuille([](SIhmConfigProgramme& c) {
        c.multiplicateur = 4;
        c.heureEteActive = 1;
    });
    doc.OnConfigurationProgramme();
    EXPECT_EQ(doc.GetGraphe()->GetEntete()->octets[210], 4);
    EXPECT_EQ(doc.GetHeureEte(), (std::array<uint8_t, 6>{0, 0, 3, 5, 10, 5}));
    EXPECT_TRUE(recorder.calls.empty());
    // The period change still makes an undo step, although the summer-time part was left out.
    EXPECT_EQ(doc.GetNbUndo(), 1);
}

} // namespace
