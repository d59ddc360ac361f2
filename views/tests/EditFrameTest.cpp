// The FBD edit frame in the running program: a new document's window is the
// edit frame over the document's sheet; blocks and links drawn by the base
// view at two zooms, selected by a rubber band, copied, dropped into another
// view, and brought back by undo, all through the command table.
#include "FeuilleFbdEssai.h"
#include "RecordEssai.h"

#include "editviews/IhmEditView.h"

#include "docs/ProjetDocApp.h"
#include "bars/BarFct.h"
#include "bars/BarStatus.h"
#include "bars/FctPalette.h"
#include "core/DevQ2.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "views/Recherche.h"
#include "graphics/IhmZone.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "platform/Notifier.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace {

enum : uint32_t {
    kNew = 57600,
    kCopy = 57634,
    kPaste = 57637,
    kSelectAll = 57642,
    kUndo = 57643,
    kClear = 57632,
    kZoom50 = 32952,
    kSimulation = 32812,
    kEdition = 32811,
    kBarreFonctions = 32790,
    kProprietes = 33111,
};

class EditFrameTest : public FeuilleFbdEssai {
protected:
    void Ouvrir()
    {
        FeuilleFbdEssai::Ouvrir();
        if (!HasFatalFailure())
            vue->resize(800, 600);
    }
    // The sheet opened with an input linked to a NOT, both copied: the
    // program and the copy's clipboard record.
    QByteArray CopieProgrammeNon(SProgrammeNon& programme)
    {
        Ouvrir();
        programme = ProgrammeNon(false);
        vue->SelectObjet(programme.entree);
        vue->SelectObjet(programme.non);
        return vue->EcrireRecord(CIhmBaseView::kTransfertCopie, false);
    }
    // A record put on the clipboard as another program would put it.
    static void PresserPapiers(const QByteArray& record)
    {
        auto* data = new QMimeData;
        data->setData(kMimeObjetsQuarn, record);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The boxes of the view.
    std::vector<CGfxFonction*> Boites() const
    {
        std::vector<CGfxFonction*> boites;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* box = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)))
                boites.push_back(box);
        return boites;
    }
    // The boxes of the view that are not among those given.
    std::vector<CGfxFonction*> Nouvelles(const std::vector<CGfxFonction*>& anciennes) const
    {
        std::vector<CGfxFonction*> nouvelles;
        for (CGfxFonction* box : Boites())
            if (std::find(anciennes.begin(), anciennes.end(), box) == anciennes.end())
                nouvelles.push_back(box);
        return nouvelles;
    }
    int NbLiens() const
    {
        int liens = 0;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            liens += vue->GetGestVue().GetNext(pos)->GetKind() == OBJ_GFX_LIEN ? 1 : 0;
        return liens;
    }
    // The link that ends on the first input of a box.
    static CGfxLien* LienVers(CGfxFonction* box)
    {
        CBaseGestObjet liens(false);
        CollectAbonnes(PinDe(box, GFX_PIN_ENTREE), &liens, 1, OBJ_GFX_LIEN);
        auto* lien = static_cast<CGfxLien*>(liens.GetHead());
        liens.RemoveAll();
        return lien;
    }
    size_t NbBlocs() const { return static_cast<size_t>(doc->GetGraphe()->GetBlocs().GetCount()); }
    void Glisser(const CPoint& de, const CPoint& a)
    {
        const CPoint s = vue->GetScrollPos();
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, QPoint(de.x - s.x, de.y - s.y));
        QTest::mouseMove(vue->viewport(), QPoint(a.x - s.x, a.y - s.y));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, QPoint(a.x - s.x, a.y - s.y));
    }
    static bool Blanc(const QImage& image, const CPoint& p, const CPoint& scroll = {})
    {
        return (image.pixel(p.x - scroll.x, p.y - scroll.y) & 0xFFFFFF) == 0xFFFFFF;
    }

};

} // namespace

TEST_F(EditFrameTest, ANewFbdDocumentOpensTheEditFrameOverItsSheet)
{
    Ouvrir();
    EXPECT_EQ(vue->GetKind(), uint32_t(GFX_VUE_EDITION));
    EXPECT_EQ(vue->GetDocument(), doc);
    // The module bar names the module chosen for the project.
    auto* module = qobject_cast<CIhmQ2BarStatus*>(cadre->findChild<QToolBar*>("59639"));
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->isVisible());
    EXPECT_EQ(module->GetTexte(CIhmQ2BarStatus::ID_MODULE).toStdString(), doc->GetModule()->GetNom());
    EXPECT_TRUE(module->GetItem(CIhmQ2BarStatus::ID_MODULE)->isVisibleTo(module));
    // The extensions' places take no room without extension.
    EXPECT_FALSE(module->GetItem(CIhmQ2BarStatus::ID_EXTENSION1)->isVisibleTo(module));
    EXPECT_TRUE(cadre->parentWidget()->windowTitle().endsWith(" - Edition"))
        << cadre->parentWidget()->windowTitle().toStdString();
    // The main frame's zoom box shows the view's steps at 100 %.
    EXPECT_EQ(Frame()->GetComboZoom()->count(), 7);
    EXPECT_EQ(Frame()->GetComboZoom()->currentText(), "100%");
    // Commands that act on a selection wait for one; a command of a view
    // that is not built yet stays disabled.
    EXPECT_FALSE(IsEnabled(kCopy));
    EXPECT_FALSE(IsEnabled(kClear));
    EXPECT_TRUE(IsEnabled(kSelectAll));
    // The sheet prints in edition, and an FBD program can be simulated.
    EXPECT_TRUE(IsEnabled(57609));
    EXPECT_TRUE(IsEnabled(kSimulation));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, BlocksAndLinksAreDrawnAtTheZoomAndARubberBandSelectsTwo)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(400, 220));
    CGfxLien* l1 = Lier(entree, non);
    Lier(non, sortie);
    ASSERT_EQ(NbBlocs(), 3u);

    const CRect r = non->GetRectLogique();
    QImage image = vue->RendreImage();
    // The box's frame, inside it the block's picture on white, and the
    // first link's wire between the two boxes.
    EXPECT_FALSE(Blanc(image, CPoint(r.left, (r.top + r.bottom) / 2)));
    const CPoint milieu((l1->GetRoute()[1].x + l1->GetRoute()[2].x) / 2, (l1->GetRoute()[1].y + l1->GetRoute()[2].y) / 2);
    EXPECT_FALSE(Blanc(image, milieu));
    EXPECT_TRUE(Blanc(image, CPoint(500, 120)));

    // Zoom 50 % through the command: the same drawing at half its place.
    ASSERT_TRUE(Run(kZoom50));
    EXPECT_EQ(Frame()->GetComboZoom()->currentText(), "50%");
    EXPECT_EQ(non->GetRect().left, r.left / 2);
    const CPoint scroll = vue->GetScrollPos();
    image = vue->RendreImage();
    EXPECT_FALSE(Blanc(image, CPoint(non->GetRect().left, (non->GetRect().top + non->GetRect().bottom) / 2), scroll));
    ASSERT_TRUE(Run(32949));

    // A rubber band around the first two blocks selects them alone.
    Glisser(CPoint(100, 80), CPoint(r.right + 10, r.bottom + 30));
    int boites = 0;
    for (CGfxObjet* objet : vue->ObjetsSelectionnes())
        boites += objet->GetKind() == OBJ_GFX_FONCTION ? 1 : 0;
    EXPECT_EQ(boites, 2);
    EXPECT_TRUE(IsEnabled(kCopy));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, LinksAreDrawnInTheProjectsEditingColour)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CGfxLien* lien = Lier(entree, non);
    ASSERT_NE(lien, nullptr);
    // A new project takes the workshop's colours; the third is the wires'
    // colour in edition.
    EXPECT_EQ(doc->GetCouleursLiens()[2], 0x000000u);
    doc->GetCouleursLiens()[2] = RGB(0, 160, 90);
    const auto& route = lien->GetRoute();
    const CPoint milieu((route[route.size() - 2].x + route.back().x) / 2, (route[route.size() - 2].y + route.back().y) / 2);
    const QImage image = vue->RendreImage();
    const CPoint s = vue->GetScrollPos();
    EXPECT_EQ(image.pixel(milieu.x - s.x, milieu.y - s.y) & 0xFFFFFF, 0x00A05Au);
}

TEST_F(EditFrameTest, EraseThenUndoBringsTheSheetBack)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    ASSERT_EQ(Boites().size(), 2u);
    const int objets = vue->GetGestVue().GetCount();

    ASSERT_TRUE(Run(kSelectAll));
    ASSERT_TRUE(Run(kClear));
    EXPECT_EQ(Boites().size(), 0u);
    EXPECT_EQ(NbBlocs(), 0u);
    // The pins, labels and links went with their boxes; the module's
    // terminals and their labels stay.
    EXPECT_EQ(vue->GetGestVue().GetCount(), static_cast<int>(2 * vue->GetPlots().size()));
    ASSERT_TRUE(IsEnabled(kUndo));

    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Boites().size(), 2u);
    EXPECT_EQ(NbBlocs(), 2u);
    EXPECT_EQ(vue->GetGestVue().GetCount(), objets);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, CopyAndPasteGiveNewBlocksWithTheirPinsAndTheLinkBetweenThem)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(400, 100));
    Lier(entree, non);
    // This link's far end stays behind: it is not copied.
    Lier(non, sortie);
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    ASSERT_TRUE(Run(kCopy));
    ASSERT_TRUE(IsEnabled(kPaste));
    ASSERT_TRUE(Run(kPaste));
    ASSERT_EQ(Boites().size(), 5u);
    EXPECT_EQ(NbBlocs(), 5u);
    const std::vector<CGfxFonction*> copies = Nouvelles({entree, non, sortie});
    ASSERT_EQ(copies.size(), 2u);
    CGfxFonction* copieNon = copies[0]->GetBloc()->GetType() == 23 ? copies[0] : copies[1];
    CGfxFonction* copieEntree = copieNon == copies[0] ? copies[1] : copies[0];
    EXPECT_EQ(PinsDe(copieNon).size(), PinsDe(non).size());
    EXPECT_EQ(PinsDe(copieEntree).size(), PinsDe(entree).size());
    EXPECT_EQ(CountAbonnes(copieNon, OBJ_GFX_NUM_BLOCK), 1u);
    EXPECT_NE(copieNon->GetBloc(), non->GetBloc());
    EXPECT_NE(copieNon->GetBloc()->GetNumero(), non->GetBloc()->GetNumero());
    // The link between the two copies joins their pins, in the program too.
    CGfxLien* lien = LienVers(copieNon);
    ASSERT_NE(lien, nullptr);
    EXPECT_EQ(lien->GetSource(), PinDe(copieEntree, GFX_PIN_SORTIE));
    EXPECT_TRUE(copieNon->GetBloc()->IsEntreeConnectee(0));
    EXPECT_EQ(NbLiens(), 3);
    // The copies stand clear of their originals and of the other block.
    for (CGfxFonction* copie : copies)
        for (CGfxFonction* original : {entree, non, sortie})
            EXPECT_TRUE((copie->GetRect() & original->GetRect()).IsRectEmpty());
    // The originals keep theirs.
    EXPECT_TRUE(non->GetBloc()->IsEntreeConnectee(0));
    EXPECT_TRUE(sortie->GetBloc()->IsEntreeConnectee(0));

    // The copy links on like any block.
    CGfxFonction* autreSortie = Bloc(38, CPoint(500, 300));
    ASSERT_NE(Lier(copieNon, autreSortie), nullptr);
    EXPECT_TRUE(autreSortie->GetBloc()->IsEntreeConnectee(0));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Records that another program could put on the clipboard: each is a copy
// of two linked blocks, altered; the paste into the sheet or its
// supervision sheet must never touch freed memory nor leave a subscription
// that a notification would follow for ever.
TEST_F(EditFrameTest, CraftedRecordsArePastedSafelyOrRefusedWithTheirMessage)
{
    using namespace record_essai;
    SProgrammeNon programme{};
    const QByteArray copie = CopieProgrammeNon(programme);
    ASSERT_FALSE(copie.isEmpty());
    const auto coller = [&](const QByteArray& record) {
        PresserPapiers(record);
        messages.calls.clear();
        return Run(kPaste);
    };

    // A block of a type this program does not have: it leaves the program
    // with its box when the paste ends, and the message names its number;
    // the other block is pasted.
    {
        QByteArray record = copie;
        qsizetype at = -1;
        for (int n = 0; (at = TrouverObjet(record, OBJ_FONCTION, n)) >= 0; ++n)
            if (uint8_t(record[at + 8]) == 23)
                break;
        ASSERT_GE(at, 0);
        PoserWord(record, at + 8, 200);
        ASSERT_TRUE(coller(record));
        // (The undo below makes the sheet's boxes anew.)
        const std::vector<CGfxFonction*> nouvelles = Nouvelles({programme.entree, programme.non});
        ASSERT_EQ(nouvelles.size(), 1u);
        EXPECT_EQ(nouvelles[0]->GetBloc()->GetType(), 35);
        EXPECT_EQ(NbBlocs(), 3u);
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_NE(messages.Textes()[0].find("200"), std::string::npos) << messages.Textes()[0];
        ASSERT_TRUE(Run(kUndo));
        EXPECT_EQ(NbBlocs(), 2u);
    }

    // Refused whole, with the reader's message: nothing joins the sheet.
    struct Cas {
        const char* nom;
        std::function<void(QByteArray&)> alterer;
    };
    const Cas cas[] = {
        {"an object subscribed to itself",
            [](QByteArray& record) {
                const qsizetype at = TrouverObjet(record, OBJ_LIST_ABONNE);
                ASSERT_GE(at, 0);
                PoserDWord(record, at + 14, LireDWord(record, at + 8));
            }},
        {"two objects subscribed to each other",
            [](QByteArray& record) {
                // A graphic observed by a graphic: the subscriber gets a
                // list of its own that names the observed one.
                qsizetype at = -1;
                for (int n = 0; (at = TrouverObjet(record, OBJ_LIST_ABONNE, n)) >= 0; ++n)
                    if (EstGraphique(record, LireDWord(record, at + 8)) && EstGraphique(record, LireDWord(record, at + 14)))
                        break;
                ASSERT_GE(at, 0);
                const uint32_t observe = LireDWord(record, at + 8);
                const uint32_t abonne = LireDWord(record, at + 14);
                QByteArray liste(18, '\0');
                PoserDWord(liste, 0, OBJ_LIST_ABONNE);
                PoserDWord(liste, 4, 0x7FFFFF00);
                PoserDWord(liste, 8, abonne);
                PoserWord(liste, 12, 1);
                PoserDWord(liste, 14, observe);
                record.append(liste);
                PoserDWord(record, 0, uint32_t(record.size()));
            }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QByteArray record = copie;
        c.alterer(record);
        if (HasFatalFailure())
            return;
        const std::vector<CGfxFonction*> avant = Boites();
        const int liens = NbLiens();
        ASSERT_TRUE(coller(record));
        EXPECT_TRUE(Nouvelles(avant).empty());
        EXPECT_EQ(NbLiens(), liens);
        EXPECT_EQ(NbBlocs(), 2u);
        ASSERT_EQ(messages.calls.size(), 1u);
        // The archive message names no detail: the language text of its code alone.
        EXPECT_NE(messages.Textes()[0].find("inattendues"), std::string::npos) << messages.Textes()[0];
        // The supervision sheet of the document refuses it alike.
        auto* supervision = dynamic_cast<CIhmBaseView*>(doc->GetLiveObjet(OBJ_VUE_SUPERVISION));
        ASSERT_NE(supervision, nullptr);
        messages.calls.clear();
        supervision->OnPaste();
        EXPECT_EQ(supervision->GetGestVue().GetCount(), 0);
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_NE(messages.Textes()[0].find("inattendues"), std::string::npos) << messages.Textes()[0];
    }
    // The sheet still works (the undo made its boxes anew): its blocks move
    // and notify as before.
    for (CGfxFonction* box : Boites())
        if (box->GetBloc()->GetType() == 23) {
            vue->SelectObjet(box);
            box->MoveTo(CPoint(260, 140));
            EXPECT_TRUE(box->GetBloc()->IsEntreeConnectee(0));
        }
}

// Edition > Coller, as a user pastes, of a copy whose box record names a
// kind no object has: refused whole, with the language text of the archive
// error's code alone. The same kind in the selection's note of its first
// object's kind (the first 0x40000020 of the record, before any object
// record) is no record kind: that copy pastes as it is, without a message.
TEST_F(EditFrameTest, ARecordOfAnUnknownKindPastedFromTheMenuIsRefusedWithItsMessage)
{
    using namespace record_essai;
    SProgrammeNon programme{};
    const QByteArray copie = CopieProgrammeNon(programme);
    // The box's own record: its kind, then the box's id.
    qsizetype boite = -1;
    for (int n = 0; (boite = TrouverObjet(copie, OBJ_GFX_FONCTION, n)) >= 0; ++n)
        if (LireDWord(copie, boite + 4) == programme.entree->GetId())
            break;
    ASSERT_GE(boite, 0);
    const qsizetype note = TrouverObjet(copie, OBJ_GFX_FONCTION);
    ASSERT_LT(note, boite);
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "the box's record" : "the selection's note");
        QByteArray record = copie;
        PoserDWord(record, refuse ? boite : note, 0x40000099);
        PresserPapiers(record);
        const std::vector<CGfxFonction*> avant = Boites();
        const int liens = NbLiens();
        messages.calls.clear();
        vue->setFocus();
        ASSERT_TRUE(ChoisirMenu(35093, kPaste)) << "Edition offers no paste";
        if (!refuse) {
            EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
            EXPECT_EQ(Nouvelles(avant).size(), 2u);
            EXPECT_EQ(NbLiens(), liens + 1);
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); })) << "no message";
        ASSERT_EQ(messages.calls.size(), 1u);
        // The text of code 2 alone, no reader's detail after it.
        const std::string texte = messages.Textes()[0];
        EXPECT_TRUE(texte.starts_with("Donn") && texte.ends_with("es inattendues")) << texte;
        EXPECT_TRUE(Nouvelles(avant).empty());
        EXPECT_EQ(NbLiens(), liens);
        EXPECT_EQ(NbBlocs(), 2u);
    }
}

TEST_F(EditFrameTest, TheUsualKeysSelectCopyPasteAndUndo)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    Frame()->activateWindow();
    vue->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    // The commands' states follow the selection without a menu being opened.
    QTest::keyClick(vue, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return Frame()->Commande(kCopy)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return Frame()->Commande(kPaste)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Boites().size(), 4u);
    EXPECT_EQ(NbLiens(), 2);
    EXPECT_TRUE(WaitFor([&] { return Frame()->Commande(kUndo)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(NbBlocs(), 2u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, BlocksPastedIntoTheNextProjectComeWithTheirPinsAndLinkOn)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    const size_t pinsNon = PinsDe(non).size();
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    ASSERT_TRUE(Run(kCopy));

    // A new project closes this one (not saved); the clipboard outlives it.
    AnswerMessage(platform::IDNO);
    ASSERT_NE(NewProject({}, false), nullptr);
    Rattacher();
    vue->resize(800, 600);
    ASSERT_TRUE(IsEnabled(kPaste));
    ASSERT_TRUE(Run(kPaste));
    const std::vector<CGfxFonction*> copies = Boites();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(NbBlocs(), 2u);
    CGfxFonction* copieNon = copies[0]->GetBloc()->GetType() == 23 ? copies[0] : copies[1];
    EXPECT_EQ(PinsDe(copieNon).size(), pinsNon);
    EXPECT_TRUE(copieNon->GetBloc()->IsEntreeConnectee(0));
    EXPECT_EQ(NbLiens(), 1);
    CGfxFonction* sortie = Bloc(38, CPoint(400, 300));
    ASSERT_NE(Lier(copieNon, sortie), nullptr);
    EXPECT_TRUE(sortie->GetBloc()->IsEntreeConnectee(0));
    ASSERT_EQ(messages.calls.size(), 1u);
}

// Blocks copied from a sheet and pasted into the next project land
// on its sheet, in the part of it the window shows, side by side as they
// were copied; scrolled elsewhere, the next paste follows the window.
TEST_F(EditFrameTest, BlocksPastedIntoAnotherProjectLandOnItsSheetWhereTheWindowLooks)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    const CSize ecart = non->GetRect().TopLeft() - entree->GetRect().TopLeft();
    const CPoint placeEntree = entree->GetRect().TopLeft();
    Frame()->activateWindow();
    vue->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(vue, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kCopy)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kPaste)->isEnabled(); }));

    AnswerMessage(platform::IDNO);
    ASSERT_NE(NewProject({}, false), nullptr);
    Rattacher();
    vue->resize(800, 600);
    const auto verifier = [this, &ecart](const std::vector<CGfxFonction*>& copies) {
        ASSERT_EQ(copies.size(), 2u);
        const CRect feuille = vue->GetGrilleFeuille().GetRect();
        const CRect visible = vue->GetClientRectLogique() & feuille;
        for (CGfxFonction* copie : copies) {
            const CRect r = copie->GetRect();
            EXPECT_EQ(r | visible, visible) << r.left << "," << r.top << " " << r.right << "," << r.bottom
                                            << " in " << visible.left << "," << visible.top << " " << visible.right
                                            << "," << visible.bottom;
        }
        CGfxFonction* copieEntree = copies[0]->GetBloc()->GetType() == 35 ? copies[0] : copies[1];
        CGfxFonction* copieNon = copieEntree == copies[0] ? copies[1] : copies[0];
        EXPECT_EQ(copieNon->GetRect().TopLeft() - copieEntree->GetRect().TopLeft(), ecart);
    };
    ASSERT_TRUE(ChoisirMenu(IDS_POP_EDITION, kPaste));
    const std::vector<CGfxFonction*> premieres = Boites();
    ASSERT_NO_FATAL_FAILURE(verifier(premieres));
    // The sheet is empty: the copies keep the places they had, snapped to
    // the grid.
    for (CGfxFonction* copie : premieres)
        if (copie->GetBloc()->GetType() == 35) {
            EXPECT_LE(std::abs(copie->GetRect().left - placeEntree.x), 6);
            EXPECT_LE(std::abs(copie->GetRect().top - placeEntree.y), 6);
        }

    // Scrolled to the sheet's far corner, where those places are not shown.
    vue->horizontalScrollBar()->setValue(vue->horizontalScrollBar()->maximum());
    vue->verticalScrollBar()->setValue(vue->verticalScrollBar()->maximum());
    ProcessEvents();
    ASSERT_FALSE(vue->GetClientRectLogique().PtInRect(premieres.front()->GetRect().TopLeft()));
    ASSERT_TRUE(ChoisirMenu(IDS_POP_EDITION, kPaste));
    ASSERT_NO_FATAL_FAILURE(verifier(Nouvelles(premieres)));
    EXPECT_EQ(NbBlocs(), 4u);
    EXPECT_EQ(NbLiens(), 2);
    ASSERT_EQ(messages.calls.size(), 1u);
}

// Two large blocks copied in one project and pasted again and again into
// the next, whose sheet is saved and reopened between the pastes: every
// copy finds a place where it covers no other block, pin or number label,
// and stays inside the sheet.
TEST_F(EditFrameTest, PastesOfOneCopyCoverNothingBeforeAndAfterAReopen)
{
    Ouvrir();
    const std::vector<uint16_t> permis = TypesFbdPermis();
    for (uint16_t type : {uint16_t(82), uint16_t(9)})
        ASSERT_NE(std::find(permis.begin(), permis.end(), type), permis.end()) << type;
    CGfxFonction* came = Bloc(82, CPoint(120, 100));
    CGfxFonction* gain = Bloc(9, CPoint(120 + came->GetRect().Width() + 60, 100));
    vue->SelectObjet(came);
    vue->SelectObjet(gain);
    ASSERT_TRUE(Run(kCopy));
    AnswerMessage(platform::IDNO);
    ASSERT_NE(NewProject({}, false), nullptr);
    Rattacher();
    vue->resize(800, 600);

    // What each box takes on the sheet: its own place, its pins and its
    // number label.
    const auto emprises = [this] {
        std::vector<std::vector<CRect>> pieces;
        for (CGfxFonction* box : Boites()) {
            std::vector<CRect> rects{box->GetRect()};
            CBaseGestObjet abonnes(false);
            CollectAbonnes(box, &abonnes, 1, 0);
            for (POSITION pos = abonnes.GetHeadPosition(); pos;)
                if (auto* objet = dynamic_cast<CGfxObjet*>(CBaseGestObjet::GetNext(pos)); objet && objet->IsVisible())
                    rects.push_back(objet->GetRect());
            abonnes.RemoveAll();
            pieces.push_back(rects);
        }
        return pieces;
    };
    const auto coller = [this, &emprises](int fois) {
        for (int i = 0; i < fois; ++i) {
            // A click on an empty place low in the window, then Ctrl+V.
            Frame()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
            QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, QPoint(60, vue->viewport()->height() - 40));
            vue->setFocus();
            ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kPaste)->isEnabled(); }));
            const size_t avant = Boites().size();
            QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(Boites().size(), avant + 2);
            const std::vector<std::vector<CRect>> pieces = emprises();
            const CRect feuille = vue->GetGrilleFeuille().GetRect();
            for (size_t a = 0; a < pieces.size(); ++a) {
                EXPECT_EQ(pieces[a][0] | feuille, feuille) << "box " << a << " leaves the sheet";
                for (size_t b = a + 1; b < pieces.size(); ++b)
                    for (const CRect& pa : pieces[a])
                        for (const CRect& pb : pieces[b])
                            EXPECT_TRUE((pa & pb).IsRectEmpty())
                                << "paste " << i << ": box " << a << " at " << pieces[a][0].left << ","
                                << pieces[a][0].top << " covers box " << b << " at " << pieces[b][0].left << ","
                                << pieces[b][0].top;
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(coller(2));
    const std::filesystem::path chemin = Folder() / "Q2User" / "collages.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    Rattacher();
    vue->resize(800, 600);
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(coller(2));
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "collages2.qy2"));
    Rattacher();
    vue->resize(800, 600);
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(coller(2));
    EXPECT_EQ(NbBlocs(), 12u);
    // At most the question whether to save the project the copy came from.
    EXPECT_LE(messages.calls.size(), 1u);
}

TEST_F(EditFrameTest, TheSheetIsSavedWithTheProjectAndReadBack)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    const CRect place = non->GetRectLogique();
    ASSERT_TRUE(Run(kZoom50));
    const std::filesystem::path chemin = Folder() / "Q2User" / "feuille.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(57604));
    ASSERT_TRUE(Run(57602));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(57601));
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_NE(fenetre, nullptr);
    cadre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
    ASSERT_NE(cadre, nullptr);
    vue = qobject_cast<CIhmEditView*>(cadre->GetVue());
    doc = &dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc();
    EXPECT_EQ(NbBlocs(), 2u);
    const std::vector<CGfxFonction*> boites = Boites();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[1]->GetRectLogique(), place);
    EXPECT_NE(boites[1]->GetBloc(), nullptr);
    uint8_t num = 0;
    uint8_t den = 0;
    vue->GetZoom(num, den);
    EXPECT_EQ(num * 256 + den, 0x0102);
    EXPECT_EQ(Frame()->GetComboZoom()->currentText(), "50%");
    int liens = 0;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        liens += vue->GetGestVue().GetNext(pos)->GetKind() == OBJ_GFX_LIEN ? 1 : 0;
    EXPECT_EQ(liens, 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A project file in which an object subscribes to itself (a notification
// would follow it for ever) is refused with the reader's message.
TEST_F(EditFrameTest, AProjectFileWithAnObjectSubscribedToItselfIsRefused)
{
    using namespace record_essai;
    Ouvrir();
    ProgrammeNon(false);
    const std::filesystem::path chemin = Folder() / "Q2User" / "abonne.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(57604));
    ASSERT_TRUE(Run(57602));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);

    QFile fichier(QString::fromStdString(chemin.string()));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QByteArray octets = fichier.readAll();
    fichier.close();
    const qsizetype at = TrouverObjet(octets, OBJ_LIST_ABONNE, 0, 0);
    ASSERT_GE(at, 0);
    PoserDWord(octets, at + 14, LireDWord(octets, at + 8));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(octets);
    fichier.close();

    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    Run(57601);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_EQ(messages.Textes().back(), "Le format de fichier n'est pas valide");
}

TEST_F(EditFrameTest, DraggedIntoAnotherDocumentsSheetTheBlocksAreCopied)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    QMimeData data;
    data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));

    CIhmProjetDoc autre(FCT_LANGAGE_FBD);
    autre.OnNewDocument();
    {
        CIhmEditView cible;
        cible.SetDocument(&autre);
        cible.resize(800, 600);
        cible.OnInitialUpdate();
        ASSERT_TRUE(cible.DoDrop(data, CPoint(300, 200), false));
        EXPECT_EQ(autre.GetGraphe()->GetBlocs().GetCount(), 2);
        int boites = 0;
        int liens = 0;
        for (POSITION pos = cible.GetGestVue().GetHeadPosition(); pos;) {
            CBaseObjet* objet = cible.GetGestVue().GetNext(pos);
            boites += objet->GetKind() == OBJ_GFX_FONCTION ? 1 : 0;
            liens += objet->GetKind() == OBJ_GFX_LIEN ? 1 : 0;
            if (objet->GetKind() == OBJ_GFX_FONCTION)
                PinsDe(static_cast<CGfxFonction*>(objet));
            if (objet->GetKind() == OBJ_GFX_LIEN) {
                EXPECT_NE(static_cast<CGfxLien*>(objet)->GetSource(), nullptr);
                EXPECT_NE(static_cast<CGfxLien*>(objet)->GetDestination(), nullptr);
            }
        }
        EXPECT_EQ(boites, 2);
        EXPECT_EQ(liens, 1);
        // The source keeps its blocks: a drop from another view copies.
        EXPECT_EQ(NbBlocs(), 2u);
        EXPECT_EQ(autre.GetUndoLibelleId(), 39004u);
        // Undo in the receiving document takes the drop back.
        autre.RestoreUndo();
        EXPECT_EQ(autre.GetGraphe()->GetBlocs().GetCount(), 0);
        EXPECT_EQ(cible.GetGestVue().GetCount(), 0);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, ErasingABlockTakesItsLinksOutOfTheProgram)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(400, 100));
    Lier(entree, non);
    Lier(non, sortie);
    CFctBase* blocSortie = sortie->GetBloc();
    ASSERT_TRUE(blocSortie->IsEntreeConnectee(0));
    vue->SelectObjet(non);
    vue->setFocus();
    QTest::keyPress(vue, Qt::Key_Delete);
    EXPECT_EQ(NbBlocs(), 2u);
    EXPECT_FALSE(blocSortie->IsEntreeConnectee(0));
    int liens = 0;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        liens += vue->GetGestVue().GetNext(pos)->GetKind() == OBJ_GFX_LIEN ? 1 : 0;
    EXPECT_EQ(liens, 0);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39006u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, FindShowsEachBlockThatCarriesTheTextThenSaysThereIsNoOther)
{
    Ouvrir();
    Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Bloc(38, CPoint(400, 100));
    const std::string nom = non->GetBloc()->GetNom(1);
    ASSERT_FALSE(nom.empty());

    ASSERT_TRUE(Run(57636));
    CIhmDlgRecherche* dialogue = Frame()->GetDlgRecherche();
    ASSERT_NE(dialogue, nullptr);
    dialogue->GetChamp()->setText(QString::fromStdString(nom).toLower());
    emit dialogue->suivant();
    const std::vector<CGfxObjet*> choisis = vue->ObjetsSelectionnes();
    ASSERT_EQ(choisis.size(), 1u);
    EXPECT_EQ(choisis.front(), non);
    ASSERT_NE(Frame()->GetMarqueur(vue->GetKind()), nullptr);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    emit dialogue->suivant();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().back(), "Pas d'autre bloc");
    dialogue->GetChamp()->setText("zzzz");
    emit dialogue->suivant();
    EXPECT_EQ(messages.Textes().back(), "Aucun bloc trouv\xE9");
    // Closing the dialog takes the marker away.
    dialogue->reject();
    EXPECT_EQ(Frame()->GetMarqueur(vue->GetKind()), nullptr);
}

TEST_F(EditFrameTest, APressOnAPinStartsALinkAndOnASelectedLinkASegmentMove)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CGfxLien* lien = Lier(entree, non);
    const CPoint s = vue->GetScrollPos();
    const auto client = [s](const CPoint& p) { return QPoint(p.x - s.x, p.y - s.y); };

    // From the output pin a link is drawn; this view leaves making it to
    // the FBD editing.
    const CPoint pin = PinDe(non, GFX_PIN_SORTIE)->GetPointConnexion();
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, client(CPoint(pin.x - 1, pin.y)));
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatLien));
    QTest::mouseMove(vue->viewport(), client(CPoint(pin.x + 60, pin.y + 40)));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, client(CPoint(pin.x + 60, pin.y + 40)));
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatAucun));

    // A click selects the link; pressed again, its segment moves.
    const std::vector<CPoint>& route = lien->GetRoute();
    const CPoint milieu((route[1].x + route[2].x) / 2, (route[1].y + route[2].y) / 2);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, client(milieu));
    ASSERT_EQ(vue->GetLiensSelectionnes().size(), 1u);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, client(milieu));
    EXPECT_EQ(vue->GetEtat(), lien->GetTypeSegment() == 2 ? int(CIhmBaseView::kEtatAucun) : int(CIhmBaseView::kEtatSegment));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, client(milieu));
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatAucun));
}

TEST_F(EditFrameTest, ClosingTheFrameClosesTheDocumentAfterItsSaveQuestion)
{
    Ouvrir();
    doc->SetModifiedFlag(true);
    // Cancel keeps the document and its frame.
    AnswerMessage(platform::IDCANCEL);
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    fenetre->close();
    ProcessEvents();
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(messages.calls.size(), 1u);
    AnswerMessage(platform::IDNO);
    fenetre->close();
    EXPECT_TRUE(WaitFor([this] { return Frame()->GetActiveProjetDoc() == nullptr; }));
    EXPECT_TRUE(Frame()->GetZoneMdi()->subWindowList().isEmpty());
}

TEST_F(EditFrameTest, BlockNumbersAreHiddenAndShownAllAtOnceAsOneUndoStep)
{
    Ouvrir();
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    CBaseGestObjet etiquettes(false);
    CollectAbonnes(non, &etiquettes, 1, OBJ_GFX_NUM_BLOCK);
    ASSERT_EQ(etiquettes.GetCount(), 1);
    auto* numero = dynamic_cast<CGfxObjet*>(etiquettes.GetHead());
    etiquettes.RemoveAll();
    ASSERT_TRUE(Run(33110));
    EXPECT_FALSE(numero->IsVisible());
    EXPECT_FALSE(non->GetBloc()->IsAfficheNumero());
    EXPECT_EQ(doc->GetUndoLibelleId(), 39021u);
    ASSERT_TRUE(Run(33109));
    EXPECT_TRUE(numero->IsVisible());
}

TEST_F(EditFrameTest, TheFunctionBarOpensItsFamiliesInEditionOnly)
{
    Ouvrir();
    auto* barre = qobject_cast<CIhmQ2BarFct*>(cadre->findChild<QToolBar*>("59640"));
    ASSERT_NE(barre, nullptr);
    CIhmQ2Button* entrees = barre->GetBouton(CIhmQ2BarFct::ID_ENTREES);
    ASSERT_NE(entrees, nullptr);
    const auto paletteMontree = [this] { return cadre->GetPalette() && cadre->GetPalette()->isVisible(); };
    QTest::mouseClick(entrees, Qt::LeftButton, {}, entrees->rect().center());
    ProcessEvents();
    ASSERT_TRUE(paletteMontree());
    cadre->GetPalette()->hide();

    // In simulation the bar stays, greyed: a click on a family opens no
    // palette, and the view popup's item of the bar is greyed.
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), FCT_MODE_SIMULATION);
    EXPECT_TRUE(barre->isVisible());
    EXPECT_FALSE(entrees->isEnabled());
    QTest::mouseClick(entrees, Qt::LeftButton, {}, entrees->rect().center());
    ProcessEvents();
    EXPECT_FALSE(paletteMontree());
    EXPECT_FALSE(ChoisirMenu(IDS_POP_AFFICHAGE, kBarreFonctions));
    EXPECT_TRUE(barre->isVisible());

    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(entrees->isEnabled());
    QTest::mouseClick(entrees, Qt::LeftButton, {}, entrees->rect().center());
    ProcessEvents();
    EXPECT_TRUE(paletteMontree());
    // Back in edition the item hides and shows the bar.
    ASSERT_TRUE(ChoisirMenu(IDS_POP_AFFICHAGE, kBarreFonctions));
    EXPECT_FALSE(barre->isVisible());
}

TEST_F(EditFrameTest, TheModuleBarsReferencesAndThePropertiesHaveTheirTips)
{
    Ouvrir();
    auto* module = qobject_cast<CIhmQ2BarStatus*>(cadre->findChild<QToolBar*>("59639"));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetItem(CIhmQ2BarStatus::ID_MODULE)->toolTip(), "Référence du contrôleur");
    for (uint32_t id : {CIhmQ2BarStatus::ID_EXTENSION1, CIhmQ2BarStatus::ID_EXTENSION2})
        EXPECT_EQ(module->GetItem(id)->toolTip(), "Référence de l'extension") << id;
    // The pointer over Fichier > Propriétés puts the program configuration's
    // prompt into the status line.
    QMenuBar* menus = Frame()->menuBar();
    QMenu* fichier = PopupParTexte(*menus, IDS_POP_FICHIER);
    ASSERT_NE(fichier, nullptr);
    QTest::mouseClick(menus, Qt::LeftButton, {}, menus->actionGeometry(fichier->menuAction()).center());
    ASSERT_TRUE(WaitFor([fichier] { return fichier->isVisible(); }));
    QTest::mouseMove(fichier, fichier->actionGeometry(Frame()->Commande(kProprietes)).center());
    ProcessEvents();
    const QList<QLabel*> panes = Frame()->statusBar()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(panes.begin(), panes.end(),
        [](const QLabel* pane) { return pane->text() == "Configuration du programme"; }));
    fichier->close();
}

TEST_F(EditFrameTest, TheGridSpacingItemsReadAsTheSpacingsTheySet)
{
    Ouvrir();
    QMenuBar* barre = Frame()->menuBar();
    QMenu* affichage = PopupParTexte(*barre, IDS_POP_AFFICHAGE);
    ASSERT_NE(affichage, nullptr);
    QMenu* grille = PopupParTexte(*affichage, IDS_POP_GRILLE);
    ASSERT_NE(grille, nullptr);
    constexpr uint32_t kPopEspacement = 35086;
    QMenu* espacement = PopupParTexte(*grille, kPopEspacement);
    ASSERT_NE(espacement, nullptr);
    const QStringList attendus = {"12px", "24px", "36px", "48px"};
    for (int i = 0; i < attendus.size(); ++i) {
        SCOPED_TRACE(attendus[i].toStdString());
        // Affichage > Grille > Espacement > the item, as a user goes.
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(affichage->menuAction()).center());
        ASSERT_TRUE(WaitFor([affichage] { return affichage->isVisible(); }));
        QTest::mouseMove(affichage, affichage->actionGeometry(grille->menuAction()).center());
        ASSERT_TRUE(WaitFor([grille] { return grille->isVisible(); }, std::chrono::seconds(3)));
        QTest::mouseMove(grille, grille->actionGeometry(espacement->menuAction()).center());
        ASSERT_TRUE(WaitFor([espacement] { return espacement->isVisible(); }, std::chrono::seconds(3)));
        QAction* item = espacement->actions().value(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), attendus[i]);
        const QPoint centre = espacement->actionGeometry(item).center();
        QTest::mouseMove(espacement, centre);
        QTest::mouseClick(espacement, Qt::LeftButton, {}, centre);
        ProcessEvents();
        ASSERT_NE(vue->GetGrilleFeuille().GetZone(), nullptr);
        EXPECT_EQ(vue->GetGrilleFeuille().GetZone()->GetPasY(), 12 * (i + 1));
        EXPECT_TRUE(item->isChecked());
    }
}
