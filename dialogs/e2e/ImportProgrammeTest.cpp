// A previous-generation project opened in the running program: File > Open
// on a ".qrn" file makes a ladder project titled after the file, Save asks
// for a name, and the saved project opens again with the same rungs.
#include "ProgrammeTestSupport.h"

#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "Q1FixtureTestSupport.h"
#include "blocks/FctGraphe.h"
#include "core/CanalHorloge.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmQ1Import.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctLdElements.h"
#include "ladder/IhmQ1Extraction.h"
#include "platform/Text.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

enum : uint32_t {
    kOpen = 57601,
    kClose = 57602,
    kSave = 57603,
};

class ImportProgrammeTest : public ProgrammeTest {
protected:
    CIhmLdDoc* Projet() const
    {
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return doc ? dynamic_cast<CIhmLdDoc*>(&doc->Doc()) : nullptr;
    }
    // Writes the old project under that name in the test's folder and opens
    // it with File > Open; its ladder document, or null.
    CIhmLdDoc* OuvrirAncien(const q1test::Q1Fixture& fixture, const std::string& nom)
    {
        const std::filesystem::path ancien = Folder() / nom;
        fixture.Ecrire(ancien.string());
        AnswerNextFileDialog(ancien);
        return Run(kOpen) ? Projet() : nullptr;
    }
    // The element of that letter and number (from 1); a test failure when
    // the graph has none.
    static CFctBase* Element(CFctGraphe& graphe, char lettre, int n)
    {
        CFctBase* b = graphe.GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
        EXPECT_NE(b, nullptr) << lettre << n;
        return b;
    }
    static std::vector<uint16_t> Cellules(const CFctLdDispatcher& grille)
    {
        std::vector<uint16_t> cellules;
        for (int r = 0; r < grille.GetNbLignes(); ++r)
            for (int c = 0; c < LD_NB_COLONNES; ++c)
                cellules.push_back(grille.GetCellule(r, c));
        return cellules;
    }
};

TEST_F(ImportProgrammeTest, anOldProjectBecomesALadderProjectThatSavesAndOpensAgain)
{
    ASSERT_TRUE(Start());
    // Two rungs joined at the left by a vertical link, a counter comment.
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    fixture.pages[0].commentaires = {"<Comment/>", "<Comment/>", "<Comment/>", "<Comment/>"};
    fixture.pages[0].valeurs = {"I1i2--SQ1", "I3----SQ2", "           ", "           "};
    fixture.pages[0].liens = "400";
    CIhmLdDoc* projet = OuvrirAncien(fixture, "pompe.qrn");
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_EQ(projet->GetTitle().rfind("pompe", 0), 0u) << projet->GetTitle();
    CFctLdDispatcher* grille = projet->GetGrille();
    ASSERT_NE(grille, nullptr);

    uint32_t key = 0;
    uint8_t p = 0;
    uint8_t sub = 0;
    ASSERT_TRUE(grille->DecodeCellule(1, 0, key, p));
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 1));
    ASSERT_TRUE(grille->DecodeCellule(1, 2, key, p));
    EXPECT_EQ(p, 1);
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 3));
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 4));
    ASSERT_TRUE(grille->DecodeCellule(1, LD_COLONNE_BOBINE, key, p, &sub));
    EXPECT_EQ(p, 0);
    EXPECT_GT(sub, 0);
    ASSERT_TRUE(grille->DecodeCellule(2, LD_COLONNE_BOBINE, key, p, &sub));
    EXPECT_EQ(p, 1);
    // The link value 4 falls on the page's second line: row 2, column 0.
    EXPECT_TRUE(grille->IsLienA(2, 0));
    EXPECT_TRUE(grille->IsLienB(1, 0));
    EXPECT_FALSE(grille->IsLienA(1, 0));
    EXPECT_EQ(projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0))->GetCommentaire(), "Pump delay");

    std::vector<SIhmResultatCheck> resultats;
    EXPECT_TRUE(projet->CheckLiensLd(resultats));
    for (const SIhmResultatCheck& r : resultats)
        ADD_FAILURE() << r.texte << " at " << r.ligne << "," << r.colonne;

    // Save asks for a name: the import has no file of its own.
    const std::vector<uint16_t> importees = Cellules(*grille);
    const std::filesystem::path nouveau = Folder() / "pompe.qy2";
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kSave));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(nouveau));
    ASSERT_TRUE(Run(kClose));

    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kOpen));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    ASSERT_NE(projet->GetGrille(), nullptr);
    EXPECT_EQ(Cellules(*projet->GetGrille()), importees);
    EXPECT_EQ(projet->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0))->GetCommentaire(), "Pump delay");
}

TEST_F(ImportProgrammeTest, aDamagedOldProjectIsReportedAndNothingOpens)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.pages[0].liens = "";
    std::string texte = fixture.Texte();
    texte.erase(texte.find("<links>"), std::string("<links></links>").size());
    const std::filesystem::path ancien = Folder() / "abime.qrn";
    std::ofstream(ancien, std::ios::binary) << texte;

    AnswerMessage(platform::IDOK);
    AnswerNextFileDialog(ancien);
    Run(kOpen);
    EXPECT_EQ(Projet(), nullptr);
    ASSERT_FALSE(messages.Textes().empty());
    EXPECT_NE(messages.Textes().back().find("abime.qrn"), std::string::npos) << messages.Textes().back();
}

} // namespace

namespace {

TEST_F(ImportProgrammeTest, elementSettingsRowCommentsHeaderAndPrintTextsComeAlong)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    fixture.blocs =
        "<Bloc_Properties>\r\n"
        "<Elements>\r\n"
        "<T1>\r\n<Comment>Pump delay</Comment>\r\n<Value>11031234</Value>\r\n<Remanent>1</Remanent>\r\n</T1>\r\n"
        "<T2>\r\n<Comment/>\r\n<Value>02041234</Value>\r\n</T2>\r\n"
        "<T3>\r\n<Comment/>\r\n<Value>07031234</Value>\r\n</T3>\r\n"
        "<C1>\r\n<Comment/>\r\n<Value>1250</Value>\r\n<Remanent>1</Remanent>\r\n</C1>\r\n"
        "<Q1>\r\n<Comment/>\r\n<Value>1</Value>\r\n</Q1>\r\n"
        "<Z2>\r\n<Comment/>\r\n<Value>0</Value>\r\n</Z2>\r\n"
        "<A1>\r\n<Comment/>\r\n<Value>1242</Value>\r\n</A1>\r\n"
        "<X1>\r\n<Comment/>\r\n<Value>HELLO $     WORLD</Value>\r\n</X1>\r\n"
        // A clock: channel 1 from Tuesday to Friday 08:30 to 17:45, channel
        // 2 written with day 7 (kept as it was), channels 3 and 4 cut short.
        "<R1>\r\n<Comment/>\r\n<Value>0250830174571</Value>\r\n</R1>\r\n"
        // Values cut short or not numbers convert nothing.
        "<T4>\r\n<Comment/>\r\n<Value>1</Value>\r\n</T4>\r\n"
        "<C2>\r\n<Comment/>\r\n<Value>x99999999999</Value>\r\n</C2>\r\n"
        "<A2>\r\n<Comment/>\r\n<Value>12</Value>\r\n</A2>\r\n"
        "</Elements>\r\n"
        "</Bloc_Properties>\r\n";
    CIhmLdDoc* projet = OuvrirAncien(fixture, "reglages.qrn");
    ASSERT_NE(projet, nullptr);
    CFctGraphe* graphe = projet->GetGraphe();
    const auto bloc = [graphe](char lettre, int n) { return Element(*graphe, lettre, n); };
    // Timers: unit 1 (operand 2), function 3 (parameter 1), 12 x 100 + 34;
    // unit 2: 123 x 10 + 4. A unit of 7 stops the conversion at the unit.
    CFctBase* t1 = bloc('T', 1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetCommentaire(), "Pump delay");
    EXPECT_EQ(t1->GetValeurPinAux(2), 1u);
    EXPECT_EQ(t1->GetParamMot(1), 3u);
    EXPECT_EQ(t1->GetValeurPinAux(0), 1234u);
    if (const int verrou = t1->FindParamLockIhm(); verrou >= 0) {
        EXPECT_EQ(t1->GetParamMot(verrou), 1u);
    }
    CFctBase* t2 = bloc('T', 2);
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->GetValeurPinAux(0), 1234u);
    EXPECT_EQ(t2->GetParamMot(1), 4u);
    CFctBase* t3 = bloc('T', 3);
    ASSERT_NE(t3, nullptr);
    EXPECT_NE(t3->GetValeurPinAux(0), 1234u);
    CFctBase* c2 = bloc('C', 2);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->GetValeurPinAux(0), 0u);
    // The clock: weekly channels, the first one switched on from day 2 to 5.
    auto* r1 = dynamic_cast<CFctLdHorloge*>(bloc('H', 1));
    ASSERT_NE(r1, nullptr);
    SCanalHorloge canaux[NB_CANAUX_HORLOGE];
    r1->GetPlages(canaux, NB_CANAUX_HORLOGE);
    EXPECT_NE(canaux[0].nCanal & 0x80, 0);
    EXPECT_EQ(canaux[0].nHeureOn, 8);
    EXPECT_EQ(canaux[0].nMinuteOn, 30);
    EXPECT_EQ(canaux[0].nHeureOff, 17);
    EXPECT_EQ(canaux[0].nMinuteOff, 45);
    const uint32_t jours[7] = {0, 1, 1, 1, 1, 0, 0};
    EXPECT_TRUE(std::equal(jours, jours + 7, canaux[0].jours));
    EXPECT_EQ(canaux[0].bOn, 1);
    EXPECT_EQ(canaux[1].jours[6], 0u);
    // The counter's preset, the output's retain, the key's code.
    CFctBase* c1 = bloc('C', 1);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->GetValeurPinAux(0), 250u);
    CFctBase* q1 = bloc('Q', 1);
    ASSERT_NE(q1, nullptr);
    EXPECT_EQ(q1->GetParamMot(0), 1u);
    if (CFctBase* z2 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('Z', 1))) {
        EXPECT_EQ(z2->GetParamMot(0), 4u);
    }
    // The comparator: mode 2 on 4.2 V.
    if (CFctBase* a1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('A', 0))) {
        EXPECT_EQ(a1->GetParamMot(0), 2u);
        EXPECT_EQ(a1->GetParamMot(1), 2u);
        EXPECT_EQ(a1->GetParamMot(2), 255u);
        EXPECT_EQ(a1->GetValeurPinAux(1), uint32_t(CFctLdCompare::ConvertDixiemesVersOctet(42)));
    }
    // The text: its two lines in the new display's codes.
    if (CFctBase* x1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('X', 0))) {
        EXPECT_EQ(x1->GetParamMot(0), 16u);
        std::string ecran;
        for (int i = 1; i <= 72; ++i)
            ecran += char(x1->GetParamMot(i));
        EXPECT_EQ(ecran.substr(0, 12), "HELLO \xac     ");
        EXPECT_EQ(ecran.substr(36, 12), "WORLD       ");
    }

    // The header: the texts, the version bytes, the input filter, the
    // password; the print settings' page texts.
    const auto& octets = graphe->GetEntete()->octets;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(octets.data() + 128)), "Project title");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(octets.data() + 160)), "Print title");
    EXPECT_EQ(octets[184], 2);
    EXPECT_EQ(octets[185], 2);
    EXPECT_EQ(octets[214], 1);
    EXPECT_EQ(octets[206] | octets[207] << 8, 2);
    const std::array<std::string, 6> entetes = {"Site", "Company", "Author", "Extra", "Print title", "Header"};
    EXPECT_EQ(AppSettings().m_PrintInfo.m_Textes, entetes);

    // The first line's comment is its row's.
    auto* cadre = qobject_cast<CIhmLdEditFrame*>(Frame()->GetZoneMdi()->activeSubWindow()->widget());
    ASSERT_NE(cadre, nullptr);
    const std::string* commentaire = cadre->GetVueLd()->GetFond().GetCommentaire(1);
    ASSERT_NE(commentaire, nullptr);
    EXPECT_EQ(*commentaire, "Start&stop");
}

} // namespace

namespace {

TEST_F(ImportProgrammeTest, fileImportOpensAnOldProjectBesideALadderProjectOnlyForReference)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    const std::filesystem::path ancien = Folder() / "voisin.qrn";
    fixture.Ecrire(ancien.string());
    constexpr uint32_t kImport = 32898;

    // Beside an FBD project: refused.
    ASSERT_NE(NewProject(), nullptr);
    AnswerNextFileDialog(ancien);
    ASSERT_TRUE(Run(kImport));
    ASSERT_EQ(messages.Textes().size(), 1u);
    EXPECT_EQ(messages.Textes()[0], LoadLangString(37235));
    EXPECT_EQ(DocumentsOuverts().size(), 1u);
    ASSERT_TRUE(Run(kClose));

    // Beside a ladder project: a second document, an import, with the
    // old rungs; the project stays the one being edited.
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    AnswerNextFileDialog(ancien);
    constexpr uint32_t kPopFichier = 35092;
    ASSERT_TRUE(ChoisirMenu(kPopFichier, kImport));
    EXPECT_EQ(messages.Textes().size(), 1u);
    const std::vector<CIhmProjetDocApp*> documents = DocumentsOuverts();
    ASSERT_EQ(documents.size(), 2u);
    const auto import = std::find_if(documents.begin(), documents.end(), [](CIhmProjetDocApp* d) { return d->IsImport(); });
    ASSERT_NE(import, documents.end());
    auto* ld = dynamic_cast<CIhmLdDoc*>(&(*import)->Doc());
    ASSERT_NE(ld, nullptr);
    ASSERT_NE(ld->GetGrille(), nullptr);
    uint32_t key = 0;
    uint8_t p = 0;
    EXPECT_TRUE(ld->GetGrille()->DecodeCellule(1, 0, key, p));
    // Its window is titled after its file, as an import.
    const std::string titre = "voisin " + LoadLangString(38125) + " - " + LoadLangString(38003) + "*";
    QStringList titres;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (fenetre->isVisible())
            titres << fenetre->windowTitle();
    EXPECT_TRUE(titres.contains(QString::fromStdString(platform::Cp1252ToUtf8(titre)))) << titres.join("|").toStdString();
}

} // namespace

namespace {

// An old text that showed a timer and a counter: the imported text shows
// their values under its two lines, linked as the text page links them, and
// keeps them through a save and an open.
TEST_F(ImportProgrammeTest, anOldTextShowsTheValuesOfItsVariablesAfterTheImportAndAReopen)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    fixture.blocs =
        "<Bloc_Properties>\r\n"
        "<Texts>\r\n"
        // Two lines of 12 characters, then the variables T1 and C1; X2
        // names an element the module does not have and C1 again.
        "<X1>\r\n<Comment/>\r\n<Value>TEMP \xe9t\xe9    COUNT       0T1A0C1B</Value>\r\n</X1>\r\n"
        "<X2>\r\n<Comment/>\r\n<Value>SECOND      LINE        0Y1A0C1B</Value>\r\n</X2>\r\n"
        // A comparator of mode 2 shows its reference value.
        "<A1>\r\n<Comment/>\r\n<Value>1242</Value>\r\n</A1>\r\n"
        "<X3>\r\n<Comment/>\r\n<Value>LEVEL                   0A1A</Value>\r\n</X3>\r\n"
        "</Texts>\r\n"
        "</Bloc_Properties>\r\n";
    CIhmLdDoc* projet = OuvrirAncien(fixture, "textes.qrn");
    ASSERT_NE(projet, nullptr);

    const auto verifier = [](CFctGraphe& graphe) {
        CFctBase* x1 = graphe.GetBloc(CFctBase::MakeNumeroBlocLd('X', 0));
        auto* texte = dynamic_cast<CFctLdText*>(x1);
        ASSERT_NE(texte, nullptr);
        // The timer's value on input 2 and its second link on input 3, the
        // counter's value on input 4.
        EXPECT_TRUE(x1->IsEntreeConnectee(2));
        EXPECT_TRUE(x1->IsEntreeConnectee(3));
        EXPECT_TRUE(x1->IsEntreeConnectee(4));
        EXPECT_FALSE(x1->IsEntreeConnectee(5));
        // Value fields after the labels on the rows under the old lines.
        EXPECT_EQ(x1->GetParamMot(73), 8u);
        EXPECT_EQ(x1->GetParamMot(74), 18u + 3u);
        EXPECT_EQ(x1->GetParamMot(76), 8u);
        EXPECT_EQ(x1->GetParamMot(77), 54u + 3u);
        EXPECT_EQ(x1->GetParamMot(79), 0u);
        FCTMET_DES_PARAM record{};
        x1->GetParams(record);
        std::string ecran;
        texte->GetTexteAffiche(ecran, record);
        ASSERT_GE(ecran.size(), 72u);
        // The accented letters in the display's codes.
        EXPECT_EQ(ecran.substr(0, 12), "TEMP \xa5t\xa5    ");
        EXPECT_EQ(ecran.substr(18, 3), "T1=");
        EXPECT_EQ(ecran.substr(36, 12), "COUNT       ");
        EXPECT_EQ(ecran.substr(54, 3), "C1=");
        // The fields show the elements' values, not the unknown mark.
        EXPECT_NE(ecran[21], '?') << ecran;
        EXPECT_NE(ecran[21], ' ') << ecran;
        EXPECT_NE(ecran[57], '?') << ecran;
        EXPECT_NE(ecran[57], ' ') << ecran;
        // An element the module lacks leaves its variable out.
        CFctBase* x2 = graphe.GetBloc(CFctBase::MakeNumeroBlocLd('X', 1));
        ASSERT_NE(x2, nullptr);
        EXPECT_FALSE(x2->IsEntreeConnectee(2));
        EXPECT_EQ(x2->GetParamMot(73), 0u);
        EXPECT_TRUE(x2->IsEntreeConnectee(4));
        CFctBase* x3 = graphe.GetBloc(CFctBase::MakeNumeroBlocLd('X', 2));
        ASSERT_NE(x3, nullptr);
        x3->GetParams(record);
        dynamic_cast<CFctLdText*>(x3)->GetTexteAffiche(ecran, record);
        EXPECT_EQ(ecran.substr(0, 12), "LEVEL       ");
        EXPECT_EQ(ecran.substr(18, 5), "A1 R=");
        EXPECT_EQ(x3->GetParamMot(74), 18u + 5u);
        EXPECT_NE(ecran[23], '?') << ecran;
        EXPECT_NE(ecran[23], ' ') << ecran;
    };
    {
        SCOPED_TRACE("imported");
        verifier(*projet->GetGraphe());
    }
    // The module property 4 (3 in the fixture) chose the module language.
    EXPECT_EQ(AppSettings().m_nLangue2, 2u);

    const std::filesystem::path nouveau = Folder() / "textes.qy2";
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kSave));
    ASSERT_TRUE(Run(kClose));
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kOpen));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    SCOPED_TRACE("saved and opened again");
    verifier(*projet->GetGraphe());
}

} // namespace

namespace {

// Odd old projects that still fit open; lines that hold something beyond
// the new grid refuse the whole conversion.
TEST_F(ImportProgrammeTest, oldProjectsBeyondTheNewGridAreRefusedWholeAndOddOnesOpen)
{
    ASSERT_TRUE(Start());
    struct SCas {
        const char* nom;
        std::function<void(q1test::Q1Fixture&)> changer;
    };
    const SCas ouverts[] = {
        {"links of a page beyond its lines", [](q1test::Q1Fixture& f) { f.pages[0].numero = "12"; }},
        {"an unknown module", [](q1test::Q1Fixture& f) { f.reference = "QR9-99ZZZ"; }},
        {"a value longer than the line", [](q1test::Q1Fixture& f) { f.pages[0].valeurs[3] = "I1I2I3I4I5I6I7--SQ4"; }},
    };
    int n = 0;
    for (const SCas& c : ouverts) {
        SCOPED_TRACE(c.nom);
        q1test::Q1Fixture fixture;
        c.changer(fixture);
        const std::filesystem::path ancien = Folder() / ("cas" + std::to_string(++n) + ".qrn");
        fixture.Ecrire(ancien.string());
        messages.calls.clear();
        AnswerNextFileDialog(ancien);
        ASSERT_TRUE(Run(kOpen));
        CIhmLdDoc* projet = Projet();
        ASSERT_NE(projet, nullptr);
        EXPECT_TRUE(messages.calls.empty());
        ASSERT_NE(projet->GetGrille(), nullptr);
        uint32_t key = 0;
        uint8_t p = 0;
        EXPECT_TRUE(projet->GetGrille()->DecodeCellule(1, 0, key, p));
        // Closed without saving it.
        AnswerMessage(platform::IDNO);
        ASSERT_TRUE(Run(kClose));
    }

    // The line numbers of the format reach 99: a module with a shorter
    // grid has no place for the last ones.
    q1test::Q1Fixture base;
    const std::filesystem::path chemin = Folder() / "base.qrn";
    base.Ecrire(chemin.string());
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    CIhmLdDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    const SCas hors[] = {
        {"a rung", [](q1test::Q1Fixture& f) { f.pages[0].valeurs[3] = "I1----  SQ4"; }},
        {"a link", [](q1test::Q1Fixture& f) { f.pages[0].liens = "100"; }},
        {"a comment", [](q1test::Q1Fixture& f) { f.pages[0].commentaires[3] = "<Comment>Lost</Comment>"; }},
        {"nothing", [](q1test::Q1Fixture&) {}},
    };
    for (const SCas& c : hors) {
        SCOPED_TRACE(c.nom);
        q1test::Q1Fixture fixture;
        fixture.pages[0].valeurs[3] = "           ";
        fixture.pages[0].liens = "000";
        fixture.numeros = {"1", "2", "3", "99"};
        c.changer(fixture);
        const std::filesystem::path ancien = Folder() / ("hors" + std::to_string(++n) + ".qrn");
        fixture.Ecrire(ancien.string());
        CIhmQ1Extraction extraction(ancien.string());
        ASSERT_TRUE(extraction.Load());
        projet->GetGrille()->InitGrille(40);
        EXPECT_EQ(IhmConvertirQ1(extraction, *projet), std::string(c.nom) == "nothing");
    }
}

} // namespace

namespace {

// An imported program exists nowhere as a project until it is saved:
// closing it asks first, Cancel keeps it, Yes saves it under a name asked.
TEST_F(ImportProgrammeTest, closingAnImportedProgramAsksToSaveItFirst)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    CIhmLdDoc* projet = OuvrirAncien(fixture, "ancien.qrn");
    ASSERT_NE(projet, nullptr);
    EXPECT_TRUE(projet->IsModified());

    AnswerMessage(platform::IDCANCEL);
    Run(kClose);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes()[0].find("ancien"), std::string::npos) << messages.Textes()[0];
    EXPECT_EQ(messages.calls[0].style & 0xF, unsigned(platform::MB_YESNOCANCEL));
    ASSERT_EQ(DocumentsOuverts().size(), 1u);

    const std::filesystem::path nouveau = Folder() / "ancien.qy2";
    AnswerMessage(platform::IDYES);
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kClose));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_TRUE(DocumentsOuverts().empty());
    AnswerNextFileDialog(nouveau);
    ASSERT_TRUE(Run(kOpen));
    projet = Projet();
    ASSERT_NE(projet, nullptr);
    uint32_t key = 0;
    uint8_t p = 0;
    ASSERT_NE(projet->GetGrille(), nullptr);
    EXPECT_TRUE(projet->GetGrille()->DecodeCellule(1, 0, key, p));
    EXPECT_FALSE(projet->IsModified());
}

} // namespace

namespace {

// Cells naming elements the module does not have stay empty, and the user
// is told how many once the old project is open: an old text used as a
// contact past the first column (its relay sixteen numbers on does not
// exist) and a coil on an output the module lacks. A text contact in the
// first column and a coil of an unknown function are no such loss.
TEST_F(ImportProgrammeTest, cellsOfElementsTheModuleLacksAreToldOnceAndTheProjectOpens)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    fixture.pages[0].valeurs = {"I1X3--SQ1", "X1----SQ2", "I2----SQ9", "I3----?Q3"};
    fixture.pages[0].liens = "000";
    const std::filesystem::path ancien = Folder() / "perdus.qrn";
    fixture.Ecrire(ancien.string());

    AnswerMessage(platform::IDOK);
    AnswerNextFileDialog(ancien);
    ASSERT_TRUE(Run(kOpen));
    CIhmLdDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes()[0], platform::FormatText(LoadLangString(37622), 2));
    EXPECT_EQ(messages.calls[0].style & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
    EXPECT_TRUE(messages.answers.empty());

    CFctLdDispatcher* grille = projet->GetGrille();
    ASSERT_NE(grille, nullptr);
    uint32_t key = 0;
    uint8_t p = 0;
    // I1, a wire, then the lost X3: the rest of the rung is as it was.
    EXPECT_TRUE(grille->DecodeCellule(1, 0, key, p));
    EXPECT_TRUE(grille->IsCelluleOccupee(1, 1));
    EXPECT_FALSE(grille->DecodeCellule(1, 2, key, p));
    EXPECT_EQ(grille->GetCellule(1, 2), 0);
    EXPECT_TRUE(grille->DecodeCellule(1, LD_COLONNE_BOBINE, key, p));
    // The text contact in the first column stays.
    ASSERT_TRUE(grille->DecodeCellule(2, 0, key, p));
    EXPECT_EQ(p, 0);
    // The coil on the output the module lacks and the coil of no known
    // function both stay empty.
    EXPECT_FALSE(grille->DecodeCellule(3, LD_COLONNE_BOBINE, key, p));
    EXPECT_FALSE(grille->DecodeCellule(4, LD_COLONNE_BOBINE, key, p));
    EXPECT_TRUE(projet->IsModified());
}

} // namespace

namespace {

// An old clock's channels and the retain texts of old elements, opened with
// File > Open: a channel whose start day follows its end day runs across
// the week's end; the retain texts are the new retain codes, and a timer or
// counter written without one reads as 0 (retentive).
TEST_F(ImportProgrammeTest, clockChannelsAcrossTheWeeksEndAndRetainTextsComeAlong)
{
    ASSERT_TRUE(Start());
    q1test::Q1Fixture fixture;
    fixture.reference = "QR1-20RDN";
    // Channels (start day, end day): (2, 5), (5, 2), (0 = Sunday, 3), and
    // (7, 1), which stays as it was.
    fixture.blocs =
        "<Bloc_Properties>\r\n"
        "<Elements>\r\n"
        "<R1>\r\n<Comment/>\r\n<Value>02508301745520800120003060022007100000000</Value>\r\n</R1>\r\n"
        "<T1>\r\n<Comment/>\r\n<Value>01031234</Value>\r\n<Remanent>0</Remanent>\r\n</T1>\r\n"
        "<T2>\r\n<Comment/>\r\n<Value>01031234</Value>\r\n<Remanent>1</Remanent>\r\n</T2>\r\n"
        "<T3>\r\n<Comment/>\r\n<Value>01031234</Value>\r\n</T3>\r\n"
        "<C1>\r\n<Comment/>\r\n<Value>0250</Value>\r\n<Remanent>0</Remanent>\r\n</C1>\r\n"
        "<C2>\r\n<Comment/>\r\n<Value>0250</Value>\r\n</C2>\r\n"
        "<M1>\r\n<Comment/>\r\n<Value>0</Value>\r\n<Remanent>0</Remanent>\r\n</M1>\r\n"
        "</Elements>\r\n"
        "</Bloc_Properties>\r\n";
    const std::filesystem::path ancien = Folder() / "semaine.qrn";
    fixture.Ecrire(ancien.string());
    constexpr uint32_t kPopFichier = 35092;
    AnswerNextFileDialog(ancien);
    ASSERT_TRUE(ChoisirMenu(kPopFichier, kOpen));
    CIhmLdDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    CFctGraphe* graphe = projet->GetGraphe();
    const auto bloc = [graphe](char lettre, int n) { return Element(*graphe, lettre, n); };

    auto* horloge = dynamic_cast<CFctLdHorloge*>(bloc('H', 1));
    ASSERT_NE(horloge, nullptr);
    SCanalHorloge canaux[NB_CANAUX_HORLOGE];
    horloge->GetPlages(canaux, NB_CANAUX_HORLOGE);
    // Monday first.
    const std::vector<std::vector<uint32_t>> jours = {
        {0, 1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}};
    for (size_t c = 0; c < jours.size(); ++c)
        EXPECT_EQ(std::vector<uint32_t>(canaux[c].jours, canaux[c].jours + 7), jours[c]) << "channel " << c;
    EXPECT_EQ(canaux[1].nHeureOn, 8);
    EXPECT_EQ(canaux[1].nHeureOff, 12);
    EXPECT_EQ(canaux[2].nHeureOn, 6);
    EXPECT_EQ(canaux[2].nHeureOff, 22);

    // Retain: 0 keeps the values through a power cut, 1 does not; none
    // written reads as 0.
    const std::vector<std::pair<CFctBase*, bool>> remanents = {{bloc('T', 1), true}, {bloc('T', 2), false},
        {bloc('T', 3), true}, {bloc('C', 1), true}, {bloc('C', 2), true}, {bloc('M', 1), true}};
    for (const auto& [element, remanent] : remanents) {
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->IsRemanent(), remanent) << element->GetNom(1);
    }
}

} // namespace

namespace {

// A project file keeps where its window stood: File > Import of that file
// puts the imported project's window there again, not maximised.
TEST_F(ImportProgrammeTest, anImportedProjectsWindowStandsWhereItsFileSaysItStood)
{
    constexpr uint32_t kPopFichier = 35092, kImport = 32898, kPopFenetre = 35108, kCascade = 57650;
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(fenetre->isMaximized());

    // Window > Cascade: the window is no longer maximised.
    ASSERT_TRUE(ChoisirMenu(kPopFenetre, kCascade));
    ASSERT_FALSE(fenetre->isMaximized());
    const QRect place = fenetre->geometry();

    const std::filesystem::path fichier = Folder() / "Q2User" / "place.qy2";
    AnswerNextFileDialog(fichier);
    ASSERT_TRUE(Run(kSave));
    ASSERT_TRUE(std::filesystem::exists(fichier));
    // The file imported beside the project.
    AnswerNextFileDialog(fichier);
    ASSERT_TRUE(ChoisirMenu(kPopFichier, kImport));
    ASSERT_EQ(DocumentsOuverts().size(), 2u);
    QMdiSubWindow* importee = nullptr;
    for (QMdiSubWindow* f : Frame()->GetZoneMdi()->subWindowList())
        if (f != fenetre && f->isVisible())
            importee = f;
    ASSERT_NE(importee, nullptr);
    EXPECT_FALSE(importee->isMaximized());
    EXPECT_EQ(importee->geometry(), place);
}

} // namespace
