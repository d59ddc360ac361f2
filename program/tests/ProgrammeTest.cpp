// The program started whole through its composition root, driven as a user
// drives it.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "frames/EditFrame.h"
#include "frames/Menus.h"
#include "bars/BarFct.h"
#include "bars/FctPalette.h"
#include "bars/Q2ToolBar.h"
#include "Services.h"
#include "dialogs/ModemPanel.h"
#include "views/BaseView.h"

#include "blocks/FbdBlocs.h"
#include "blocks/FctGraphe.h"
#include "Language.h"
#include "blocks/FctServices.h"
#include "core/DevCatalogue.h"
#include "core/DevQ2.h"
#include "controls/IhmCtrlList.h"
#include "dialogs/IhmChoixModule.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Text.h"
#include "platform/Travail.h"
#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxForme.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxNote.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"
#include "graphics/GfxConnexion.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

enum : uint32_t { kNew = 57600, kOpen = 57601, kClose = 57602, kSaveAs = 57604, kCut = 57635, kSelectAll = 57642 };

class ProgrammeDemarreTest : public ProgrammeTest {};

// The services whose real implementation is a dialog or a view not yet in
// the program, with what will install it. This list only shrinks: a service
// installed must leave it.
const std::map<std::string, std::string> kEnAttente = {};

} // namespace

TEST_F(ProgrammeDemarreTest, everyServiceIsInstalledAtStartUpButThePendingOnes)
{
    ASSERT_TRUE(Start());
    std::set<std::string> vus;
    for (const SServiceProgramme& service : ServicesProgramme()) {
        vus.insert(service.nom);
        const bool attendu = kEnAttente.count(service.nom) != 0;
        if (!service.installe && !attendu)
            ADD_FAILURE() << service.nom << " is not installed at start-up";
        if (service.installe && attendu)
            ADD_FAILURE() << service.nom << " is installed now: take it off the pending list";
    }
    for (const auto& [nom, par] : kEnAttente)
        EXPECT_TRUE(vus.count(nom)) << nom << " (pending on " << par << ") is no service of the program";
}

TEST_F(ProgrammeDemarreTest, fileNewOpensADocumentWindowAndCloseAsksToSaveItOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(App().IsStarted());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    ChoisirModule();
    EXPECT_TRUE(Run(kNew));
    IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
    ASSERT_NE(doc, nullptr);
    int visibles = 0;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        visibles += fenetre->isVisible() ? 1 : 0;
    EXPECT_GE(visibles, 1);

    // A modified document asks before it closes; No closes it unsaved.
    dynamic_cast<CIhmProjetDocApp*>(doc)->Doc().SetModifiedFlag(true);
    AnswerMessage(platform::IDNO);
    EXPECT_TRUE(Run(kClose));
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
}

TEST_F(ProgrammeDemarreTest, aProjectSavedThroughTheFileDialogOpensAgainThroughIt)
{
    ASSERT_TRUE(Start());
    ChoisirModule();
    ASSERT_TRUE(Run(kNew));
    const std::filesystem::path chemin = Folder() / "Q2User" / "essai.qy2";
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kSaveAs));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(chemin));
    EXPECT_TRUE(Run(kClose));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kOpen));
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(Frame()->GetActiveProjetDoc()->GetPathName(), chemin.string());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// File > Open reads the file on a worker under a command's wait. Here the
// program's wait is held until its loop has turned a few times: a close
// queued meanwhile (the close box clicked on a busy window) runs in that
// loop and is refused, the wait cursor shows, and once the wait ends the
// project opens whole.
TEST_F(ProgrammeDemarreTest, fileOpenReadsTheFileWhileTheLoopTurnsAndRefusesACloseQueuedMeanwhile)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    CFctBase* bloc = projet->GetGraphe()->NewBloc(uint16_t(2), projet);
    ASSERT_NE(bloc, nullptr);
    bloc->SetCommentaire("Pompe");
    const uint16_t numero = bloc->GetNumero();
    const size_t blocs = projet->GetGraphe()->GetBlocs().GetCount();
    const std::filesystem::path chemin = Folder() / "Q2User" / "tenu.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kSaveAs));
    ASSERT_TRUE(Run(kClose));

    SIhmTransfertServices& services = IhmTransfertServices();
    const auto reelle = services.attendreEchange;
    ASSERT_TRUE(reelle);
    int attentes = 0;
    int tours = 0;
    bool essaye = false;
    bool ferme = true;
    bool sablier = false;
    services.attendreEchange = [&](const std::shared_ptr<platform::Travail>& lecture) {
        ++attentes;
        // The program's wait waits for this work, which ends once the read
        // has and the loop has turned.
        auto tenue = std::make_shared<platform::Travail>();
        QTimer::singleShot(0, Frame(), [&] {
            essaye = true;
            ferme = CloseCurrentDocument(Frame(), false);
        });
        QTimer tour;
        QObject::connect(&tour, &QTimer::timeout, [&] {
            ++tours;
            sablier = sablier || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            if (tours >= 3 && essaye && lecture->IsTermine())
                tenue->Terminer(1);
        });
        tour.start(1);
        reelle(tenue);
    };
    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    const bool ouvert = Run(kOpen);
    services.attendreEchange = reelle;
    ASSERT_TRUE(ouvert);
    // The header read that chooses the template waits too when the disk
    // (or a loaded machine) is slow: one wait at least.
    EXPECT_GE(attentes, 1);
    EXPECT_GE(tours, 3);
    EXPECT_TRUE(essaye);
    EXPECT_FALSE(ferme);
    EXPECT_TRUE(sablier);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(projet->GetPathName(), chemin.string());
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
    ASSERT_NE(projet->GetGraphe()->GetBloc(numero), nullptr);
    EXPECT_EQ(projet->GetGraphe()->GetBloc(numero)->GetCommentaire(), "Pompe");
    EXPECT_FALSE(projet->IsModified());
}

TEST_F(ProgrammeDemarreTest, theModelsSeeTheActiveDocumentAndThePicturesOfTheProgramFolder)
{
    std::filesystem::create_directories(Folder() / "Images");
    QImage rouge(5, 3, QImage::Format_RGB32);
    rouge.fill(Qt::red);
    ASSERT_TRUE(rouge.save(QString::fromStdString((Folder() / "Images" / "4242.png").string())));
    ASSERT_TRUE(Start());

    EXPECT_EQ(GetActiveFctDocument(), nullptr);
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(GetActiveFctDocument(), projet);
    EXPECT_EQ(GfxModeDocument(), projet->GetMode());
    // A new document is on the module chosen at New: the ladder checks get
    // its input names.
    std::vector<std::string> noms;
    EXPECT_TRUE(LdServices().listNomsS16(projet, noms));

    const GfxImage image = LoadBitmapResource(4242);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(5, 3));
    EXPECT_EQ(LoadBitmapResource(4243), nullptr);
    int cx = 0, cy = 0;
    EXPECT_TRUE(FctServices().bitmapSize(4242, cx, cy));
    EXPECT_EQ(cx, 5);

    EXPECT_TRUE(Run(kClose));
    EXPECT_EQ(GetActiveFctDocument(), nullptr);

    // The function names read at start-up give every pin its own text, in
    // the program's language whatever the machine's: French, as no other
    // language's texts are installed.
    std::string texte;
    CFctGraphe::FindBlocParType(2)->GetTexteEntree(0, texte);
    EXPECT_EQ(texte, "ENTREE 1");
}

TEST_F(ProgrammeDemarreTest, aWorkerThreadsMessageIsShownOnTheUserInterfaceThread)
{
    ASSERT_TRUE(Start());
    int reponse = 0;
    std::thread travail([&reponse] { reponse = MessageBoxStr("depuis le fil", platform::MB_YESNO); });
    travail.join();
    // The worker went on with the default answer; the box comes once the
    // user-interface thread runs its events.
    EXPECT_EQ(reponse, platform::IDYES);
    ASSERT_TRUE(WaitFor([this] { return !messages.calls.empty(); }));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, "depuis le fil");
    EXPECT_TRUE(messages.surThreadIhm[0]);
}

TEST_F(ProgrammeDemarreTest, aFileWithABadHeaderGivesOneMessageAndOpensNothing)
{
    const std::filesystem::path chemin = Folder() / "abime.qy2";
    std::ofstream(chemin, std::ios::binary) << std::string("QUARNWARE2\x01\x02\x03 pas un projet", 26);
    ASSERT_TRUE(Start());
    AnswerNextFileDialog(chemin);
    EXPECT_TRUE(Run(kOpen));
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
}

namespace {

// The data of a block record (after its type and version bytes) as the
// program writes it: pin types, parameters and operands with their values.
struct SDonneesBloc {
    size_t debut = 0;
    size_t fin = 0;
    std::vector<uint32_t> entrees;
    std::vector<uint32_t> sorties;
    std::map<std::string, uint32_t> valeurs; // parameters and operands by name
    std::vector<std::string> operandes;
};

uint32_t Mot32(const std::string& f, size_t& p)
{
    uint32_t v = 0;
    std::memcpy(&v, f.data() + p, 4);
    p += 4;
    return v;
}

SDonneesBloc LireDonnees(const std::string& f, size_t debut)
{
    SDonneesBloc d;
    d.debut = debut;
    size_t p = debut;
    const auto nom = [&] {
        const uint32_t n = Mot32(f, p);
        std::string s = f.substr(p, n);
        p += n + 1;
        return s;
    };
    const auto nomPin = [&] {
        if (const uint32_t n = Mot32(f, p))
            p += n + 1;
    };
    for (auto* pins : {&d.entrees, &d.sorties})
        for (uint32_t i = 0, n = Mot32(f, p); i < n; ++i) {
            pins->push_back(Mot32(f, p));
            nomPin();
        }
    for (uint32_t i = 0, n = Mot32(f, p); i < n; ++i) {
        const std::string cle = nom();
        d.valeurs[cle] = Mot32(f, p);
    }
    for (uint32_t i = 0, n = Mot32(f, p); i < n; ++i) {
        const std::string cle = nom();
        d.valeurs[cle] = Mot32(f, p);
        d.operandes.push_back(cle);
        nomPin();
    }
    d.fin = p;
    return d;
}

// The same data in the layout of the older formats for the comparator, the
// timer and the text element (its items given).
std::string DonneesAnciennes(uint16_t type, const SDonneesBloc& d, const std::vector<uint32_t>& itemsTexte)
{
    std::string o;
    const auto mot = [&o](uint32_t v) { o.append(reinterpret_cast<const char*>(&v), 4); };
    const auto nom = [&](const std::string& s) {
        mot(static_cast<uint32_t>(s.size()));
        o += s;
        o += '\0';
    };
    const auto pins = [&](const std::vector<uint32_t>& types) {
        mot(static_cast<uint32_t>(types.size()));
        for (uint32_t t : types) {
            mot(t);
            mot(0); // no label
        }
    };
    const auto items = [&](const std::vector<std::string>& noms) {
        mot(static_cast<uint32_t>(noms.size()));
        for (const std::string& n : noms) {
            nom(n);
            mot(d.valeurs.at(n));
        }
    };
    if (type == 154) {
        pins({2, 5});
        mot(0);
        mot(static_cast<uint32_t>(itemsTexte.size()));
        for (uint32_t v : itemsTexte) {
            nom("P");
            mot(v);
        }
        mot(0);
        return o;
    }
    const bool tempo = type == 153;
    pins(tempo ? d.entrees : std::vector<uint32_t>{});
    pins(d.sorties);
    items(tempo ? std::vector<std::string>{"P1_RECUP_COUPURE_SECT", "P2_MODE", "O6R_UNITE_CONSIGNE", "P3_LOCKIHM"}
                : std::vector<std::string>{"P1_TYPE_COMP", "O5R_VALEUR_REF", "P2_ENTREE_ANAL_X1",
                                           "P3_ENTREE_ANAL_X2", "P4_POTARD", "P5_LOCKIHM"});
    const std::vector<std::string> autres = tempo ? std::vector<std::string>{d.operandes[0], d.operandes[1]}
                                                  : std::vector<std::string>{d.operandes[0]};
    mot(static_cast<uint32_t>(autres.size()));
    for (const std::string& n : autres) {
        nom(n);
        mot(d.valeurs.at(n));
        mot(0);
    }
    return o;
}

} // namespace

// A project of format 14 stores its program's header in the older form,
// whose size changed with the versions: File > Open reads what it holds,
// warns once that the file is converted and keeps the program.
TEST_F(ProgrammeDemarreTest, fileOpenReadsTheProgramHeaderOfAnOlderFormat)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    uint8_t* entete = projet->GetGraphe()->GetEntete()->octets.data();
    std::memcpy(entete + 128, "Auteur ancien", 14);
    std::memcpy(entete + 160, "Vieux titre", 12);
    entete[184] = 3;
    entete[185] = 4;
    ASSERT_NE(projet->GetGraphe()->NewBloc(uint16_t(2), projet), nullptr);
    const std::filesystem::path chemin = Folder() / "Q2User" / "ancien.qy2";
    ASSERT_TRUE(SaveAsClose(chemin));

    ASSERT_TRUE(RewriteAsFormat14(chemin, "Vieux titre"));

    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{LoadLangString(37223)});
    EXPECT_TRUE(projet->IsConverti());
    const uint8_t* relu = projet->GetGraphe()->GetEntete()->octets.data();
    EXPECT_STREQ(reinterpret_cast<const char*>(relu + 128), "Auteur ancien");
    EXPECT_STREQ(reinterpret_cast<const char*>(relu + 160), "Vieux titre");
    EXPECT_EQ(relu[184], 3);
    EXPECT_EQ(relu[185], 4);
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), 1u);
}

// A ladder project of format 14 whose text element showed a timer's value
// through a link of its own, opened with File > Open: the text shows the
// timer's value through its value inputs, with the timer's code, and the
// value's place moves so that it ends within its line.
TEST_F(ProgrammeDemarreTest, fileOpenConvertsAnOlderLinkToATextElementOfTheFileRead)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject({}, /*ladder=*/true);
    ASSERT_NE(projet, nullptr);
    CFctGraphe* graphe = projet->GetGraphe();
    std::memcpy(graphe->GetEntete()->octets.data() + 160, "Texte ancien", 13);
    CFctBase* t1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0));
    CFctBase* x1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('X', 0));
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(x1, nullptr);
    // The older files linked the timer's current value to the text alone.
    x1->SetLienEntree(2, t1->GetSortie(1));
    t1->AddLienSortie(1, x1->GetEntree(2));
    const uint32_t idTexte = x1->GetId();
    std::map<uint32_t, uint16_t> anciens; // the blocks written the older way, by id
    for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;)
        if (auto* bloc = dynamic_cast<CFctBase*>(graphe->GetBlocs().GetNext(pos)))
            if (bloc->GetType() == 151 || bloc->GetType() == 153 || bloc->GetType() == 154)
                anciens[bloc->GetId()] = bloc->GetType();
    const std::filesystem::path chemin = Folder() / "Q2User" / "texte14.qy2";
    ASSERT_TRUE(SaveAsClose(chemin));

    ASSERT_TRUE(RewriteAsFormat14(chemin, "Texte ancien"));
    std::ifstream lu(chemin, std::ios::binary);
    std::string f((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
    lu.close();
    size_t reecrits = 0;
    for (const auto& [id, type] : anciens) {
        std::string entete("\x04\x00\x00\x20", 4);
        entete.append(reinterpret_cast<const char*>(&id), 4);
        entete.append(reinterpret_cast<const char*>(&type), 2);
        const size_t at = f.find(entete);
        ASSERT_NE(at, std::string::npos) << id;
        const SDonneesBloc d = LireDonnees(f, at + entete.size() + 2);
        // X1 shows an element's value (kind 8) at column 15 of line 0.
        const std::vector<uint32_t> items = id == idTexte ? std::vector<uint32_t>{0x08, 15, 0} : std::vector<uint32_t>{};
        f.replace(d.debut, d.fin - d.debut, DonneesAnciennes(type, d, items));
        ++reecrits;
    }
    ASSERT_EQ(reecrits, anciens.size());
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << f;

    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_FICHIER, kOpen));
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{LoadLangString(37223)});
    graphe = projet->GetGraphe();
    t1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('T', 0));
    x1 = graphe->GetBloc(CFctBase::MakeNumeroBlocLd('X', 0));
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(x1, nullptr);
    // Value 1's input shows the timer's value, its format input the timer's
    // unit.
    ASSERT_NE(x1->GetEntree(2), nullptr);
    EXPECT_EQ(x1->GetEntree(2)->pSource, t1->GetSortie(1));
    ASSERT_NE(x1->GetEntree(3), nullptr);
    const int unite = t1->FindPinAuxPrefixe("O6R_UNITE_CONSIGNE");
    ASSERT_GE(unite, 0);
    EXPECT_EQ(x1->GetEntree(3)->pSourceAux, t1->GetPinAux(unite));
    // The timer's code; "T1  CA=" then 8 characters do not fit from column
    // 15: they start at column 10.
    std::string mnemonique;
    auto* source = dynamic_cast<IFctMnemoniqueLd*>(t1);
    ASSERT_NE(source, nullptr);
    const int code = source->ConvertMnemoniques(FCT_GROUPE_SORTIE, 1, mnemonique);
    ASSERT_EQ(mnemonique.size() - mnemonique.find('=') - 1, 8u) << mnemonique;
    EXPECT_EQ(x1->GetParamMot(x1->FindParam("P74_DESCR_VAL1")), 0x08u);
    EXPECT_EQ(x1->GetParamMot(x1->FindParam("P76")), static_cast<uint32_t>(code));
    EXPECT_EQ(x1->GetParamMot(x1->FindParam("P75")), 10u);
}

// A project of an older format keeps only its module's name: after it is
// read, the module configuration takes its description from the catalogue.
TEST_F(ProgrammeDemarreTest, aModuleKnownOnlyByItsNameTakesTheCataloguesDescription)
{
    ASSERT_TRUE(Start());
    ASSERT_FALSE(DevCatalogue().GetModules().empty());
    const CDevQ2& reference = *DevCatalogue().GetModules().front();
    ASSERT_NE(reference.GetDesc().tailleFlash, 0u);
    ASSERT_TRUE(Run(kNew));
    CIhmProjetDoc* projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    CDevQ2& module = *projet->GetModule();
    SDescModule& desc = module.GetDesc();
    desc = SDescModule{};
    std::memcpy(desc.nom, reference.GetDesc().nom, sizeof desc.nom);
    IhmDocServices().checkModule(*projet, module, false);
    EXPECT_EQ(desc.tailleFlash, reference.GetDesc().tailleFlash);
    EXPECT_EQ(desc.cycleTotal, reference.GetDesc().cycleTotal);
    EXPECT_FALSE(module.GetModesFonc().empty());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The cycle of the filtered analogue input now comes from that module.
    uint16_t periode = 0;
    uint32_t cycle = 0;
    ASSERT_TRUE(FbdServices().tempsCycle(periode, cycle));
    EXPECT_EQ(cycle, reference.GetDesc().cycleTotal);
}

// A project holding blocks, a link net and graphic objects of the edit view
// saves and reopens equal through the document's own save and open.
TEST_F(ProgrammeDemarreTest, aProjectWithGraphicObjectsSavesAndReopensEqual)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run(kNew));
    CIhmProjetDoc* projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    auto* vue = dynamic_cast<CIhmBaseView*>(projet->GetLiveObjet(OBJ_VUE_EDIT));
    ASSERT_NE(vue, nullptr) << "no edit view registered with the document";
    CGfxGestVue& gest = vue->GetGestVue();
    const size_t avant = gest.GetCount();
    auto* carre = new CGfxCarre;
    carre->SetRectLogique({12, 24, 60, 72});
    auto* texte = new CGfxTexte;
    texte->SetRectLogique({100, 24, 160, 48});
    auto* note = new CGfxNote;
    note->SetRectLogique({200, 24, 260, 72});
    auto* ligne = new CGfxLigne;
    ligne->SetRectLogique({12, 120, 120, 132});
    for (CGfxObjet* objet : {static_cast<CGfxObjet*>(carre), static_cast<CGfxObjet*>(texte),
             static_cast<CGfxObjet*>(note), static_cast<CGfxObjet*>(ligne)})
        gest.AddObjet(objet);
    CFctGraphe& graphe = *projet->GetGraphe();
    const size_t blocsAvant = graphe.GetBlocs().GetCount();
    CFctBase* et = graphe.NewBloc(2, projet);
    ASSERT_NE(et, nullptr);
    ASSERT_EQ(graphe.AddBloc(et, 1), 1);
    const uint16_t numero = et->GetNumero();

    const std::filesystem::path chemin = Folder() / "Q2User" / "tout.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    vue = dynamic_cast<CIhmBaseView*>(projet->GetLiveObjet(OBJ_VUE_EDIT));
    ASSERT_NE(vue, nullptr);
    std::multiset<uint32_t> kinds;
    std::map<uint32_t, CRect> rects;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos != nullptr;) {
        auto* objet = dynamic_cast<CGfxObjet*>(CBaseGestObjet::GetNext(pos));
        ASSERT_NE(objet, nullptr);
        kinds.insert(objet->GetKind());
        // The module's terminals carry label notes of their own.
        if (objet->GetKind() != OBJ_GFX_NOTE || objet->GetRectLogique() == CRect(200, 24, 260, 72))
            rects[objet->GetKind()] = objet->GetRectLogique();
    }
    EXPECT_EQ(vue->GetGestVue().GetCount(), avant + 4);
    for (uint32_t kind : {OBJ_GFX_CARRE, OBJ_GFX_TEXTE, OBJ_GFX_LIGNE})
        EXPECT_EQ(kinds.count(kind), 1u) << std::hex << kind;
    EXPECT_EQ(kinds.count(OBJ_GFX_NOTE), 1u + kinds.count(OBJ_GFX_PLOT_ES));
    EXPECT_EQ(rects[OBJ_GFX_CARRE], CRect(12, 24, 60, 72));
    EXPECT_EQ(rects[OBJ_GFX_NOTE], CRect(200, 24, 260, 72));
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocsAvant + 1);
    ASSERT_NE(projet->GetGraphe()->GetBloc(numero), nullptr);
    EXPECT_EQ(projet->GetGraphe()->GetBloc(numero)->GetType(), 2);
}

TEST_F(ProgrammeDemarreTest, theModemPanelDeclaresAModemAndEditsItsCalls)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(ModemPanneau(), nullptr);
    ModemsDeclares().clear();
    // Without a name OK stays off; a name and a port declare the modem.
    AnswerNextDialog([](QDialog& dialogue) {
        auto* ok = dialogue.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled());
        dialogue.findChild<QLineEdit*>(CIhmModemPanneau::kNom)->setText("Bureau");
        dialogue.findChild<QComboBox*>(CIhmModemPanneau::kPort)->setEditText("ttyUSB1");
        dialogue.findChild<QLineEdit*>(CIhmModemPanneau::kInit)->setText("AT&F");
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    });
    ASSERT_TRUE(ModemPanneau()->AjouterModem());
    ASSERT_EQ(ModemsDeclares().size(), 1u);
    EXPECT_EQ(ModemsDeclares()[0].nom, "Bureau");
    EXPECT_EQ(ModemsDeclares()[0].port, "ttyUSB1");
    EXPECT_EQ(ModemsDeclares()[0].init, "AT&F");

    SModemConfig config;
    AnswerNextDialog([](QDialog& dialogue) {
        auto* vitesse = dialogue.findChild<QComboBox*>(CIhmModemPanneau::kVitesse);
        vitesse->setCurrentIndex(vitesse->findData(9600u));
        dialogue.findChild<QSpinBox*>(CIhmModemPanneau::kGarde)->setValue(1500);
        dialogue.findChild<QComboBox*>(CIhmModemPanneau::kFormat)->setCurrentIndex(1);
        dialogue.accept();
    });
    ASSERT_TRUE(ModemPanneau()->EditerConfiguration(ModemsDeclares()[0], config));
    EXPECT_EQ(config.vitesse, 9600u);
    EXPECT_EQ(config.delaiGarde, 1500);
    EXPECT_EQ(config.format, 1);
    // What the panel gives is a configuration the program keeps.
    const std::vector<uint8_t> bloc = config.Encode();
    EXPECT_TRUE(SModemConfig::Decode(bloc.data(), bloc.size()).has_value());

    AnswerNextDialog([](QDialog& dialogue) { dialogue.reject(); });
    EXPECT_FALSE(ModemPanneau()->AjouterModem());
    EXPECT_EQ(ModemsDeclares().size(), 1u);
    ModemsDeclares().clear();
}

// The pointer over a button of a bar puts what the button's command does in
// the status line, on the main bar as on the function bar; once the pointer
// has left the buttons the status line is idle again.
TEST_F(ProgrammeDemarreTest, thePointerOverABarsButtonPutsItsCommandsPromptInTheStatusLine)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    CIhmMainFrame* cadre = Frame();
    QLabel* invite = cadre->GetPaneInvite();
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(invite->text().isEmpty());
    // The pointer moving over a button, no mouse button down, as the
    // window system reports it to the button.
    const auto bouger = [&](QWidget* bouton, QPoint point) {
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(point), bouton->mapToGlobal(QPointF(point)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bouton, &mouvement);
        ProcessEvents();
    };
    QWidget* dernier = nullptr;
    const auto survoler = [&](QWidget* bouton) {
        ASSERT_NE(bouton, nullptr);
        if (dernier) {
            bouger(dernier, QPoint(-5, -5));
            QEvent sortie(QEvent::Leave);
            QCoreApplication::sendEvent(dernier, &sortie);
        }
        bouger(bouton, bouton->rect().center());
        dernier = bouton;
    };

    auto* edition = qobject_cast<CIhmEditFrame*>(cadre->GetZoneMdi()->activeSubWindow()->widget());
    ASSERT_NE(edition, nullptr);
    auto* fonctions = qobject_cast<CIhmQ2BarFct*>(edition->GetBarreFonctions());
    ASSERT_NE(fonctions, nullptr);
    survoler(fonctions->GetBouton(CIhmQ2BarFct::ID_ENTREES));
    EXPECT_EQ(invite->text(), QString::fromUtf8("Ouvre la palette des blocs d'entrée"));
    // The pointer on that button also opened the family's palette.
    if (edition->GetPalette())
        edition->GetPalette()->hide();

    auto* principale = qobject_cast<CIhmQ2ToolBar*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(principale, nullptr);
    QWidget* ouvrir = principale->GetItem(kOpen);
    survoler(ouvrir);
    EXPECT_EQ(invite->text(), "Ouvre un programme existant");
    EXPECT_EQ(ouvrir->toolTip(), "Ouvrir");

    bouger(ouvrir, QPoint(-5, -5));
    EXPECT_TRUE(WaitFor([&] { return invite->text().isEmpty(); }, std::chrono::seconds(5))) << invite->text().toStdString();
}

// The pointer resting on a menu item puts the item's prompt in the status
// line, whether the command can be run or not: in a new program with
// nothing selected, Sélectionner tout can be chosen and Couper cannot, and
// each tells what it does.
TEST_F(ProgrammeDemarreTest, thePointerOnAMenuItemPutsItsPromptInTheStatusLineEnabledOrNot)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    CIhmMainFrame* cadre = Frame();
    QLabel* invite = cadre->GetPaneInvite();
    ASSERT_NE(invite, nullptr);
    QMenuBar* barre = cadre->menuBar();
    QMenu* edition = PopupParTexte(*barre, IDS_POP_EDITION);
    ASSERT_NE(edition, nullptr);
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(edition->menuAction()).center());
    ASSERT_TRUE(WaitFor([edition] { return edition->isVisible(); }));
    const struct {
        uint32_t commande;
        bool active;
        const char* invite;
    } items[] = {
        {kSelectAll, true, "Sélectionne le document entier"},
        {kCut, false, "Supprime la sélection et la place dans le Presse-papiers"},
        {kSelectAll, true, "Sélectionne le document entier"},
    };
    for (const auto& item : items) {
        QAction* action = cadre->Commande(item.commande);
        ASSERT_TRUE(edition->actions().contains(action)) << item.commande;
        EXPECT_EQ(action->isEnabled(), item.active) << item.commande;
        QTest::mouseMove(edition, edition->actionGeometry(action).center());
        ProcessEvents();
        EXPECT_EQ(edition->activeAction(), action) << item.commande;
        EXPECT_EQ(invite->text(), QString::fromUtf8(item.invite)) << item.commande;
    }
    // A click on the disabled item runs nothing and leaves the menu up.
    QTest::mouseClick(edition, Qt::LeftButton, {}, edition->actionGeometry(cadre->Commande(kCut)).center());
    ProcessEvents();
    EXPECT_TRUE(edition->isVisible());
    EXPECT_TRUE(messages.calls.empty());
    edition->close();
}

namespace {

// A catalogue of the program folder damaged as a hand edit damages it, and
// the message the start gives for it.
struct SCatalogueAbime {
    const char* nom;
    std::function<void(std::vector<std::string>&)> abimer;
    const char* message; // UTF-8, after the file's name
};

void PrintTo(const SCatalogueAbime& c, std::ostream* os)
{
    *os << c.nom;
}

int LigneDe(const std::vector<std::string>& lignes, const std::string& texte)
{
    const auto it = std::find(lignes.begin(), lignes.end(), texte);
    EXPECT_NE(it, lignes.end()) << texte;
    return int(it - lignes.begin());
}

const SCatalogueAbime kCataloguesAbimes[] = {
    {"aSeventhTokenOnTheHeaderLine",
        [](auto& l) { l[size_t(LigneDe(l, "CATALOGUEQ2 DATE 12/12/2026 VERSION 1.3"))] += " EXTRA"; },
        "Erreur ligne 34, chaîne incorrecte : 1.3"},
    {"aFileCutAfterItsSixtiethLine", [](auto& l) { l.resize(60); },
        "Erreur ligne 60, chaîne lue : , chaîne attendue : FIN_EQUIVALENTS"},
};

class CatalogueAbimeTest : public ProgrammeTest, public ::testing::WithParamInterface<SCatalogueAbime> {};

} // namespace

// A damaged module catalogue stops the start with one message that sends
// whoever mends it to the place: the file's own line, counted from 1 as an
// editor counts it, and the keyword still to come in a file cut short.
TEST_P(CatalogueAbimeTest, theStartStopsWithAMessageNamingTheLineAndWhatIsWrongThere)
{
    ASSERT_NO_FATAL_FAILURE(ChangeCatalogueFile("Q2dc15_ctlg.tq2", [this](std::vector<std::string>& lignes) {
        ASSERT_GT(lignes.size(), 60u);
        GetParam().abimer(lignes);
    }));
    EXPECT_FALSE(Start());
    ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
    const std::string texte = platform::Cp1252ToUtf8(messages.Textes().front());
    EXPECT_EQ(texte.substr(texte.find(" : ") + 3), GetParam().message) << texte;
    EXPECT_NE(texte.find("Q2dc15_ctlg.tq2 : "), std::string::npos) << texte;
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueAbimeTest, ::testing::ValuesIn(kCataloguesAbimes),
    [](const auto& info) { return std::string(info.param.nom); });

// A choice category's member that the file does not describe is told once
// and stays out of the module choice; the program starts all the same.
TEST_F(ProgrammeDemarreTest, aChoiceCategoryMemberTheFileDoesNotDescribeIsToldAndTheStartGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(ChangeCatalogueFile("Q2dc15_ctlg.tq2", [](std::vector<std::string>& lignes) {
        lignes[size_t(LigneDe(lignes, "Q2P10RDN"))] = "Q2M99XXX";
    }));
    ASSERT_TRUE(Start());
    ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(platform::Cp1252ToUtf8(messages.Textes().front()),
              "Q2dc15_ctlg.tq2 : L'élément de référence catalogue Q2M99XXX n'existe pas dans le fichier catalogue.");
    EXPECT_EQ(messages.calls.front().style & 0xF0u, unsigned(platform::MB_ICONWARNING));
    // The category lists its two other members, in their order.
    QStringList listes;
    AnswerNextDialog<CIhmChoixModule>([&](CIhmChoixModule& assistant) {
        assistant.ChoisirCategorie(0);
        CIhmCtrlList* liste = assistant.GetListeModules();
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (auto* module = static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>()))
                listes << QString::fromStdString(module->GetNom());
        ASSERT_TRUE(SelectionnerModule(assistant, "Q2M26RDN"));
        assistant.Terminer();
    });
    ASSERT_TRUE(Run(kNew));
    EXPECT_EQ(listes, (QStringList{"Q2M10RDN", "Q2M26RDN"}));
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
}
