// The supervision sheet of a project in the running program: its own frame
// titled "Supervision", which closing only minimises, its graphics kept in
// the project file, and the sheet joining the windows when a run starts.
#include "FeuilleFbdEssai.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmSupervisionView.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "core/BaseKinds.h"
#include "documents/IhmProjetDoc.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "core/LangString.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmMonitorThread.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdFond.h"
#include "graphics/GfxSelection.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QListWidgetItem>
#include <QMenu>
#include <QScrollBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>

#include <cstring>
#include <map>

namespace {

enum : uint32_t { kSaveAs = 57604, kClose = 57602, kOpen = 57601, kEdition = 32811, kSimulation = 32812 };

class SupervisionViewTest : public ProgrammeTest {
protected:
    QMdiSubWindow* Fenetre() const
    {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (qobject_cast<CIhmSupervisionFrame*>(fenetre->widget()))
                return fenetre;
        return nullptr;
    }
    CIhmSupervisionView* Vue(CIhmProjetDoc& projet) const
    {
        return dynamic_cast<CIhmSupervisionView*>(projet.GetLiveObjet(OBJ_VUE_SUPERVISION));
    }
};

TEST_F(SupervisionViewTest, theSheetHasItsOwnFrameThatClosingMinimises)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    QMdiSubWindow* fenetre = Fenetre();
    ASSERT_NE(fenetre, nullptr);
    ASSERT_NE(Vue(*projet), nullptr);
    // Hidden until it is wanted; then titled "Supervision".
    EXPECT_TRUE(fenetre->isHidden());
    fenetre->showNormal();
    EXPECT_EQ(fenetre->windowTitle(), "Supervision");
    for (QAction* action : fenetre->systemMenu()->actions())
        EXPECT_FALSE(action->isVisible() && action->text().contains("Close")) << action->text().toStdString();
    EXPECT_FALSE(fenetre->close());
    ProcessEvents();
    ASSERT_EQ(Fenetre(), fenetre);
    EXPECT_TRUE(fenetre->isMinimized());
    EXPECT_NE(Frame()->GetActiveProjetDoc(), nullptr);
}

TEST_F(SupervisionViewTest, theSheetsGraphicsGoIntoTheProjectFileAndComeBack)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    auto* carre = new CGfxCarre;
    carre->SetRectLogique({100, 60, 160, 120});
    Vue(*projet)->GetGestVue().AddObjet(carre);
    const std::filesystem::path chemin = Folder() / "Q2User" / "supervision.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    CIhmSupervisionView* vue = Vue(*projet);
    ASSERT_NE(vue, nullptr);
    std::vector<CRect> carres;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos != nullptr;)
        if (auto* objet = dynamic_cast<CGfxObjet*>(CBaseGestObjet::GetNext(pos)); objet && objet->GetKind() == OBJ_GFX_CARRE)
            carres.push_back(objet->GetRect());
    ASSERT_EQ(carres.size(), 1u);
    // The sheet draws the square on its page.
    EXPECT_FALSE(vue->RendreImage().isNull());
}

TEST_F(SupervisionViewTest, aRunBringsTheSheetAmongTheWindowsBehindTheEditor)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    QMdiSubWindow* editeur = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(ProjetActif()->GetMode(), IIhmProjetDoc::kSimulation) << messages.Textes().front();
    QMdiSubWindow* fenetre = Fenetre();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_FALSE(fenetre->isHidden());
    // The editor keeps its size; the front panel stands over it.
    EXPECT_TRUE(editeur->isMaximized());
    EXPECT_EQ(Frame()->GetZoneMdi()->activeSubWindow(), editeur);
    QWidget* dessus = Frame()->GetZoneMdi()->subWindowList(QMdiArea::StackingOrder).back()->widget();
    EXPECT_STREQ(dessus->metaObject()->className(), "CIhmFaceAvantFrame");
    ASSERT_TRUE(Run(kEdition));
}

} // namespace

// Blocks copied from the FBD sheet onto the supervision sheet show the live
// blocks of the program, and a pin clicked there is forced and held.
namespace {

class SupervisionFeuilleTest : public FeuilleFbdEssai {
protected:
    // The document's supervision sheet and its window, restored at a size
    // that shows the blocks.
    void OuvrirSupervision(CIhmSupervisionView*& supervision, QMdiSubWindow*& fenetre)
    {
        supervision = dynamic_cast<CIhmSupervisionView*>(doc->GetLiveObjet(OBJ_VUE_SUPERVISION));
        ASSERT_NE(supervision, nullptr);
        fenetre = nullptr;
        for (QMdiSubWindow* f : Frame()->GetZoneMdi()->subWindowList())
            if (f->isAncestorOf(supervision))
                fenetre = f;
        ASSERT_NE(fenetre, nullptr);
        fenetre->showNormal();
        fenetre->resize(700, 500);
    }
    // Where a point of the sheet lies in its viewport.
    static QPoint DansVue(CIhmSupervisionView& supervision, const CPoint& point)
    {
        const CPoint s = supervision.GetScrollPos();
        return QPoint(point.x - s.x, point.y - s.y);
    }
    // A left click at a point of the sheet.
    void Cliquer(CIhmSupervisionView& supervision, const CPoint& centre)
    {
        const QPoint point = DansVue(supervision, centre);
        QTest::mousePress(supervision.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(supervision.viewport(), Qt::LeftButton, {}, point);
        ProcessEvents();
    }
    // "Forçage et maintien" on the object clicked last, held at 1 in the
    // forcing dialog.
    void MaintenirAUn(QMdiSubWindow* fenetre)
    {
        AnswerNextDialog([](QDialog& dialogue) {
            auto* forcage = dynamic_cast<CIhmDlgForcagePermanent*>(&dialogue);
            ASSERT_NE(forcage, nullptr) << dialogue.metaObject()->className();
            forcage->GetRadios()->button(1)->click();
            forcage->accept();
        });
        Frame()->GetZoneMdi()->setActiveSubWindow(fenetre);
        ProcessEvents();
        ASSERT_TRUE(Run(32891));
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    // The NOT program, its supervision sheet shown, and on it a supervision
    // block that watches the program's input.
    struct SurveillanceEntree {
        CGfxFonction* entree = nullptr;
        CGfxFonction* non = nullptr;
        CIhmSupervisionView* supervision = nullptr;
        QMdiSubWindow* fenetre = nullptr;
        CGfxFctSupervision* boite = nullptr;
    };
    void SurveillerEntree(SurveillanceEntree& s)
    {
        Ouvrir();
        const auto [entree, non, sortie] = ProgrammeNon(false);
        s.entree = entree;
        s.non = non;
        ASSERT_NO_FATAL_FAILURE(OuvrirSupervision(s.supervision, s.fenetre));
        s.boite = CGfxFctSupervision::Create(CPoint(120, 100));
        s.supervision->AddGfxObjet(s.boite);
        AddAbonne(entree->GetBloc(), s.boite);
        ASSERT_EQ(s.boite->GetFonction(), entree->GetBloc());
    }
    // The box of a block on the supervision sheet, null when none.
    static CGfxFonction* BoiteDe(CIhmSupervisionView& vue, CFctBase* bloc)
    {
        for (POSITION pos = vue.GetGestVue().GetHeadPosition(); pos != nullptr;)
            if (auto* box = dynamic_cast<CGfxFonction*>(CBaseGestObjet::GetNext(pos)); box && box->GetBloc() == bloc)
                return box;
        return nullptr;
    }
};

} // namespace

TEST_F(SupervisionFeuilleTest, blocksCopiedOntoTheSheetShowTheirLiveValuesAndAreForcedThere)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(false);
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    vue->OnCopy();

    CIhmSupervisionView* supervision = nullptr;
    QMdiSubWindow* fenetre = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirSupervision(supervision, fenetre));
    const SFctConnexion avant = *non->GetBloc()->GetEntree(0);
    supervision->OnPaste();
    // The copy shows the program's blocks and leaves their links.
    EXPECT_EQ(non->GetBloc()->GetEntree(0)->pSource, avant.pSource);
    CGfxFonction* copieEntree = BoiteDe(*supervision, entree->GetBloc());
    CGfxFonction* copieNon = BoiteDe(*supervision, non->GetBloc());
    ASSERT_NE(copieEntree, nullptr);
    ASSERT_NE(copieNon, nullptr);

    ASSERT_TRUE(Run(32812));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    CGfxConnexion* sortieNon = PinDe(copieNon, GFX_PIN_SORTIE);
    ASSERT_NE(sortieNon, nullptr);
    EXPECT_TRUE(WaitFor([&] { return sortieNon->GetTexteValeur() == "ON"; })) << sortieNon->GetTexteValeur();

    // The input's pin clicked on the supervision sheet, then held ON: the
    // NOT's output goes off, on both sheets.
    CGfxConnexion* pin = PinDe(copieEntree, GFX_PIN_SORTIE);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->GetBloc(), entree->GetBloc());
    EXPECT_EQ(PinDe(entree, GFX_PIN_SORTIE)->GetBloc(), entree->GetBloc());
    Cliquer(*supervision, pin->GetRect().CenterPoint());
    EXPECT_EQ(supervision->GetObjetForce(), pin);
    ASSERT_NO_FATAL_FAILURE(MaintenirAUn(fenetre));
    EXPECT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 0; }));
    EXPECT_TRUE(WaitFor([&] { return sortieNon->GetTexteValeur() == "OFF"; })) << sortieNon->GetTexteValeur();
    ASSERT_TRUE(Run(32811));
}

TEST_F(SupervisionFeuilleTest, anInputCopiedWithoutItsLinkIsForcedThroughTheEditingSheetsLink)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(false);
    // The NOT alone on the supervision sheet: its input shows no link there.
    vue->SelectObjet(non);
    vue->OnCopy();
    CIhmSupervisionView* supervision = nullptr;
    QMdiSubWindow* fenetre = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirSupervision(supervision, fenetre));
    supervision->OnPaste();
    CGfxFonction* copieNon = BoiteDe(*supervision, non->GetBloc());
    ASSERT_NE(copieNon, nullptr);
    CGfxConnexion* entreeNon = PinDe(copieNon, GFX_PIN_ENTREE);
    ASSERT_NE(entreeNon, nullptr);
    ASSERT_EQ(entreeNon->GetLien(), nullptr);
    ASSERT_TRUE(entreeNon->IsConnectee());

    ASSERT_TRUE(Run(32812));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    // Clicked there and held ON: the program's input, which feeds it on the
    // editing sheet, is forced; the NOT's output goes off.
    Cliquer(*supervision, entreeNon->GetRect().CenterPoint());
    EXPECT_EQ(supervision->GetObjetForce(), entreeNon);
    ASSERT_NO_FATAL_FAILURE(MaintenirAUn(fenetre));
    EXPECT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 0; }));
    EXPECT_TRUE(WaitFor([&] { return entreeNon->GetTexteValeur() == "ON"; })) << entreeNon->GetTexteValeur();
    ASSERT_TRUE(Run(32811));
}

// A block copied, then deleted from the program: pasted on the supervision
// sheet, its copy shows there as an unknown function, beside the copy of
// a block that lives, which shows that block. Neither is a block of the
// program: the check's report and the program stay as they were, and
// clearing the boxes from the sheet leaves the program's blocks.
TEST_F(SupervisionFeuilleTest, aCopyOfABlockGoneSincePastedOnTheSheetStaysOutOfTheProgram)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(true);
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    ASSERT_TRUE(Run(57634));
    vue->DeselectAll(true);
    vue->SelectObjet(non);
    ASSERT_TRUE(Run(57632));
    const size_t blocs = static_cast<size_t>(doc->GetGraphe()->GetBlocs().GetCount());
    ASSERT_EQ(blocs, 2u);
    // The check's report: its resource table, cell by cell.
    const auto rapport = [this] {
        std::vector<std::string> cellules;
        AnswerNextDialog<CIhmDlgCompilation>([&cellules](CIhmDlgCompilation& dialogue) {
            const CIhmCtrlFlexGrid* grille = dialogue.GetGrille();
            for (long r = 0; grille && r < grille->GetRows(); ++r)
                for (long c = 0; c < grille->GetCols(); ++c)
                    cellules.push_back(grille->GetTextMatrix(r, c));
            dialogue.reject();
        });
        EXPECT_TRUE(Run(32916));
        return cellules;
    };
    const std::vector<std::string> avant = rapport();
    ASSERT_FALSE(avant.empty());

    CIhmSupervisionView* supervision = nullptr;
    QMdiSubWindow* fenetre = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirSupervision(supervision, fenetre));
    Frame()->GetZoneMdi()->setActiveSubWindow(fenetre);
    Cliquer(*supervision, CPoint(60, 30));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(57637)->isEnabled(); }));
    ASSERT_TRUE(ChoisirMenu(35093, 57637));
    std::vector<CGfxFonction*> boites;
    for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
        if (auto* box = dynamic_cast<CGfxFonction*>(CBaseGestObjet::GetNext(pos)))
            boites.push_back(box);
    ASSERT_EQ(boites.size(), 2u);
    CGfxFonction* vivante = BoiteDe(*supervision, entree->GetBloc());
    ASSERT_NE(vivante, nullptr);
    CGfxFonction* inconnue = boites[0] == vivante ? boites[1] : boites[0];
    ASSERT_NE(inconnue->GetBloc(), nullptr);
    EXPECT_EQ(inconnue->GetBloc()->GetType(), 23);
    EXPECT_EQ(inconnue->GetBloc()->GetCommentaire(), LoadLangString(37102));
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().Find(inconnue->GetBloc()), nullptr);
    // The copy bears a number of its own: no block of the program bears it,
    // and its label shows it beside the live block's.
    const uint16_t numero = inconnue->GetBloc()->GetNumero();
    EXPECT_EQ(doc->GetGraphe()->GetBloc(numero), nullptr) << numero;
    std::map<const CGfxObjet*, std::string> labels;
    for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
        if (auto* label = dynamic_cast<CGfxNumBlock*>(CBaseGestObjet::GetNext(pos)))
            labels[label->GetAncre()] = label->GetTexteNote();
    EXPECT_EQ(labels[inconnue], CGfxNumBlock::Libelle(numero));
    EXPECT_EQ(labels[vivante], CGfxNumBlock::Libelle(entree->GetBloc()->GetNumero()));
    EXPECT_NE(labels[inconnue], labels[vivante]);
    EXPECT_EQ(static_cast<size_t>(doc->GetGraphe()->GetBlocs().GetCount()), blocs);
    EXPECT_EQ(rapport(), avant);

    // Both boxes cleared from the sheet: the program keeps its input.
    Frame()->GetZoneMdi()->setActiveSubWindow(fenetre);
    supervision->SelectionnerTout();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(57632)->isEnabled(); }));
    ASSERT_TRUE(Run(57632));
    EXPECT_EQ(BoiteDe(*supervision, entree->GetBloc()), nullptr);
    EXPECT_NE(doc->GetGraphe()->GetBlocs().Find(entree->GetBloc()), nullptr);
    EXPECT_EQ(static_cast<size_t>(doc->GetGraphe()->GetBlocs().GetCount()), blocs);
    EXPECT_EQ(rapport(), avant);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A record whose block is a business function that no installed library
// declares, pasted with Edition > Coller: one error box names the function,
// and the sheet and the program stay as they were.
TEST_F(SupervisionFeuilleTest, aPastedBusinessFunctionWhoseLibraryIsMissingIsToldOnce)
{
    Ouvrir();
    const auto [entree, non, sortie] = ProgrammeNon(false);
    FeuilleFbdEssai::Cliquer(non);
    ASSERT_TRUE(ChoisirMenu(35093, 57634)) << "Edition > Copier";
    const QMimeData* copie = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copie && copie->hasFormat(kMimeObjetsQuarn));
    QByteArray record = copie->data(kMimeObjetsQuarn);
    // The NOT's record (kind, id, type 23) made a business function's, code
    // 215.
    QByteArray bloc("\x04\x00\x00\x20", 4);
    const uint32_t id = non->GetBloc()->GetId();
    const uint16_t type = 23;
    bloc.append(reinterpret_cast<const char*>(&id), 4).append(reinterpret_cast<const char*>(&type), 2);
    const qsizetype at = record.indexOf(bloc);
    ASSERT_GE(at, 0);
    const uint32_t metier = 0x2000000d;
    const uint16_t code = 215;
    std::memcpy(record.data() + at, &metier, 4);
    std::memcpy(record.data() + at + 8, &code, 2);
    auto* donnees = new QMimeData;
    donnees->setData(kMimeObjetsQuarn, record);
    QApplication::clipboard()->setMimeData(donnees);

    const auto blocs = doc->GetGraphe()->GetBlocs().GetCount();
    const auto objets = vue->GetGestVue().GetCount();
    messages.calls.clear();
    FeuilleFbdEssai::Cliquer(entree);
    ASSERT_TRUE(ChoisirMenu(35093, 57637)) << "Edition > Coller";
    ASSERT_EQ(messages.Textes(), std::vector<std::string>{FormatLang(37202, 215)});
    EXPECT_EQ(messages.calls[0].style & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), blocs);
    EXPECT_EQ(vue->GetGestVue().GetCount(), objets);
}

TEST_F(SupervisionFeuilleTest, aSupervisionBlockIsForcedOnItsValueField)
{
    SurveillanceEntree s;
    ASSERT_NO_FATAL_FAILURE(SurveillerEntree(s));
    CGfxFonction* non = s.non;
    CIhmSupervisionView* supervision = s.supervision;
    CGfxFctSupervision* boite = s.boite;

    ASSERT_TRUE(Run(32812));
    ASSERT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    // Drawn in the run, the box shows its output's value in a field.
    supervision->RendreImage();
    ASSERT_EQ(boite->GetChamps().size(), 1u);
    Cliquer(*supervision, boite->GetChamps().front().CenterPoint());
    EXPECT_EQ(supervision->GetObjetForce(), boite);
    ASSERT_NO_FATAL_FAILURE(MaintenirAUn(s.fenetre));
    EXPECT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 0; }));
    // Released, the program follows the module's input again.
    ASSERT_TRUE(Run(32892));
    EXPECT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    ASSERT_TRUE(Run(32811));
}

TEST_F(SupervisionFeuilleTest, aSupervisionBlocksParametersOpenFromADoubleClickAndItsValueFieldGivesTheForcingMenu)
{
    SurveillanceEntree s;
    ASSERT_NO_FATAL_FAILURE(SurveillerEntree(s));
    CGfxFonction* non = s.non;
    CIhmSupervisionView* supervision = s.supervision;
    CGfxFctSupervision* boite = s.boite;
    supervision->RendreImage();

    // In edition a double click opens the block's parameters.
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    const QPoint surBoite = DansVue(*supervision, boite->GetRect().CenterPoint());
    QTest::mouseDClick(supervision->viewport(), Qt::LeftButton, {}, surBoite);
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    // The button let go once the dialog is closed.
    if (QApplication::mouseButtons() & Qt::LeftButton)
        QTest::mouseRelease(supervision->viewport(), Qt::LeftButton, {}, surBoite);
    EXPECT_EQ(PendingDialogAnswers(), 0u);

    // In a run the right button on its value field gives the forcing menu.
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_TRUE(WaitFor([&] { return Valeur(non->GetBloc(), 0) == 1; }));
    supervision->RendreImage();
    ASSERT_EQ(boite->GetChamps().size(), 1u);
    QStringList entrees;
    QTimer::singleShot(0, [&entrees] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entrees << action->text();
            menu->close();
        }
    });
    const QPoint point = DansVue(*supervision, boite->GetChamps().front().CenterPoint());
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, point, supervision->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(supervision->viewport(), &clicDroit);
    ProcessEvents();
    EXPECT_EQ(supervision->GetObjetForce(), boite);
    EXPECT_TRUE(entrees.contains(Frame()->Commande(32891)->text())) << entrees.join("|").toStdString();
    ASSERT_TRUE(Run(kEdition));
}

// A ladder project with I1 dropped from its bar into the first cell of the
// first rung, and its supervision sheet shown at a size that holds a page.
namespace {

class SupervisionLadderTest : public SupervisionViewTest {
protected:
    void Preparer()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        auto* cadre = qobject_cast<CIhmLdEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        fenetre->resize(1500, 1000);
        ProcessEvents();
        vue = cadre->GetVueLd();
        vue->RendreImage();
        doc = dynamic_cast<CIhmLdDoc*>(&dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc());
        ASSERT_NE(doc, nullptr);
        i1 = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t('I'), 0));
        ASSERT_NE(i1, nullptr);
        CIhmListeElementsLd* liste = cadre->GetListe(CIhmLdEditFrame::BarreDuType(i1->GetType()));
        ASSERT_NE(liste, nullptr);
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < liste->count() && !item; ++i)
            if (liste->item(i)->data(Qt::UserRole).toUInt() == i1->GetNumero())
                item = liste->item(i);
        ASSERT_NE(item, nullptr);
        std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
        const CRect& rect = vue->GetObjet(0, 0)->GetRect();
        const CPoint s = vue->GetScrollPos();
        Deposer(*vue, *data, QPoint((rect.left + rect.right) / 2 - s.x, (rect.top + rect.bottom) / 2 - s.y));
        ASSERT_EQ(vue->GetCellule(0, 0)->GetFonction(), i1);

        supervision = Vue(*doc);
        ASSERT_NE(supervision, nullptr);
        QMdiSubWindow* feuille = Fenetre();
        ASSERT_NE(feuille, nullptr);
        feuille->showNormal();
        feuille->resize(800, 600);
        ProcessEvents();
    }
    // A drag over a view's point and its drop: whether the view took the
    // move, and whether it took the drop.
    static std::pair<bool, bool> Deposer(CIhmBaseView& cible, const QMimeData& data, const QPoint& point)
    {
        QDragEnterEvent entree(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cible.viewport(), &entree);
        QDragMoveEvent survol(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cible.viewport(), &survol);
        const bool survolAccepte = entree.isAccepted() && survol.isAccepted();
        QDropEvent depot(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cible.viewport(), &depot);
        return {survolAccepte, depot.isAccepted()};
    }
    // The record of one object of the rungs, as a drag carries it.
    QMimeData* Glisser(CGfxObjet* objet)
    {
        vue->DeselectAll(true);
        vue->SelectObjet(objet);
        auto* data = new QMimeData;
        data->setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
        return data;
    }
    std::vector<CGfxFctSupervision*> Boites() const
    {
        std::vector<CGfxFctSupervision*> boites;
        for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
            if (auto* boite = dynamic_cast<CGfxFctSupervision*>(CBaseGestObjet::GetNext(pos)))
                boites.push_back(boite);
        return boites;
    }

    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    CFctBase* i1 = nullptr;
    CIhmSupervisionView* supervision = nullptr;
};

} // namespace

TEST_F(SupervisionLadderTest, aLadderCellDroppedOnTheSheetBecomesASupervisionBlockOfItsElement)
{
    ASSERT_NO_FATAL_FAILURE(Preparer());
    // The element carries a comment it shows.
    i1->SetCommentaire("Bouton marche");
    i1->SetAfficheCommentaire(true);
    // The cell dragged from the rungs onto the sheet.
    std::unique_ptr<QMimeData> data(Glisser(vue->GetCellule(0, 0)));
    const auto [survol, depot] = Deposer(*supervision, *data, QPoint(150, 120));
    EXPECT_TRUE(survol);
    EXPECT_TRUE(depot);
    const std::vector<CGfxFctSupervision*> boites = Boites();
    ASSERT_EQ(boites.size(), 1u);
    CGfxFctSupervision* boite = boites.front();
    EXPECT_EQ(boite->GetFonction(), i1);
    // Its comment stands on the sheet at the box's bottom-right corner, its
    // text written there.
    CGfxComment* commentaire = nullptr;
    for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
        if (auto* c = dynamic_cast<CGfxComment*>(CBaseGestObjet::GetNext(pos)))
            commentaire = c;
    ASSERT_NE(commentaire, nullptr) << "the dropped block's comment is not on the sheet";
    EXPECT_EQ(commentaire->GetTexteNote(), "Bouton marche");
    const CRect zone = commentaire->GetRect();
    EXPECT_EQ(zone.TopLeft(), boite->GetRect().BottomRight());
    EXPECT_GT(zone.Width(), 40);
    const QImage image = supervision->RendreImage();
    const CPoint s = supervision->GetScrollPos();
    int encre = 0;
    for (int x = zone.left; x < zone.right; ++x)
        for (int y = zone.top; y < zone.bottom; ++y)
            encre += qGray(image.pixel(x - s.x, y - s.y)) < 100;
    EXPECT_GT(encre, 30) << "the comment's text is not drawn beside the box";
    // The rungs keep their element.
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), i1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The sheet knows what lies on it: a cell dragged over a box already there is
// outlined in red and cannot be dropped; on a free place it lands.
TEST_F(SupervisionLadderTest, aLadderCellDroppedOverAnotherBoxIsRefusedAndLandsOnAFreePlace)
{
    ASSERT_NO_FATAL_FAILURE(Preparer());
    // The rungs keep the codes of their cells as well.
    EXPECT_EQ(vue->GetMasque().GetMasqueRect(vue->GetCellule(0, 0)->GetRect()) & 0x2000000u, 0x2000000u);
    std::unique_ptr<QMimeData> data(Glisser(vue->GetCellule(0, 0)));
    ASSERT_EQ(Deposer(*supervision, *data, QPoint(150, 120)), std::make_pair(true, true));
    ASSERT_EQ(Boites().size(), 1u);
    const CRect premiere = Boites().front()->GetRect();

    // Over the box: the move is refused, its outline drawn red, the drop
    // changes nothing.
    QDragEnterEvent entree(QPoint(150, 120), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(supervision->viewport(), &entree);
    QDragMoveEvent survol(QPoint(150, 120), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(supervision->viewport(), &survol);
    EXPECT_FALSE(survol.isAccepted());
    const QImage image = supervision->RendreImage();
    const CPoint s = supervision->GetScrollPos();
    int rouges = 0;
    for (int y = premiere.top - 20; y < premiere.bottom + 20; ++y)
        for (int x = premiere.left - 20; x < premiere.right + 20; ++x)
            rouges += image.valid(x - s.x, y - s.y) && image.pixel(x - s.x, y - s.y) == qRgb(255, 0, 0);
    EXPECT_GT(rouges, 20) << "no red outline over the box";
    QDropEvent depot(QPoint(150, 120), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(supervision->viewport(), &depot);
    EXPECT_FALSE(depot.isAccepted());
    ASSERT_EQ(Boites().size(), 1u);
    EXPECT_EQ(Boites().front()->GetRect(), premiere);

    // On a free place it lands, clear of the first box.
    EXPECT_EQ(Deposer(*supervision, *data, QPoint(450, 350)), std::make_pair(true, true));
    const std::vector<CGfxFctSupervision*> boites = Boites();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_TRUE((boites[0]->GetRect() & boites[1]->GetRect()).IsRectEmpty());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(SupervisionLadderTest, aPastedLadderCellIsFramedAsItsSupervisionBlockInsideTheVisibleSheet)
{
    ASSERT_NO_FATAL_FAILURE(Preparer());
    vue->DeselectAll(true);
    vue->SelectObjet(vue->GetCellule(0, 0));
    vue->OnCopy();
    // The sheet, in a small window, scrolled away from its origin: the
    // paste lands where the user looks.
    Fenetre()->resize(500, 300);
    ProcessEvents();
    ASSERT_GT(supervision->verticalScrollBar()->maximum(), 200);
    supervision->verticalScrollBar()->setValue(supervision->verticalScrollBar()->maximum());
    ProcessEvents();
    supervision->OnPaste();
    const std::vector<CGfxFctSupervision*> boites = Boites();
    ASSERT_EQ(boites.size(), 1u);
    CGfxFctSupervision* boite = boites.front();
    EXPECT_EQ(boite->GetFonction(), i1);
    const CRect visible = supervision->GetClientRectLogique();
    EXPECT_TRUE(visible.PtInRect(boite->GetRect().TopLeft())) << boite->GetRect().top << " " << visible.top;
    // Its frame is a block's frame around the box, with the handle margin,
    // not the cell's margin-less one.
    ASSERT_EQ(supervision->GetSelection().GetCount(), 1u);
    auto* cadre = dynamic_cast<CGfxSelection*>(supervision->GetSelection().GetHead());
    ASSERT_NE(cadre, nullptr);
    EXPECT_EQ(cadre->GetFirstObjet(), boite);
    EXPECT_EQ(cadre->GetStyleSelection(), boite->GetStyleSelection());
    CRect attendu;
    boite->GetBoundRect(attendu, 1);
    attendu.InflateRect(cadre->TaillePoignee(), cadre->TaillePoignee());
    EXPECT_EQ(cadre->GetRect(), attendu);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The user's way: the cell copied with Ctrl+C in the rungs, the sheet's
// window activated with a click, then Edition > Coller.
TEST_F(SupervisionLadderTest, aLadderCellCopiedWithTheKeysIsPastedOnTheSheetFromTheEditionMenu)
{
    ASSERT_NO_FATAL_FAILURE(Preparer());
    QMdiSubWindow* rungs = Frame()->GetZoneMdi()->subWindowList().value(0);
    for (QMdiSubWindow* f : Frame()->GetZoneMdi()->subWindowList())
        if (f != Fenetre() && f->isVisible() && qobject_cast<CIhmLdEditFrame*>(f->widget()))
            rungs = f;
    ASSERT_NE(rungs, nullptr);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    Frame()->GetZoneMdi()->setActiveSubWindow(rungs);
    ProcessEvents();
    const CRect& cellule = vue->GetCellule(0, 0)->GetRect();
    const CPoint s = vue->GetScrollPos();
    const QPoint centre((cellule.left + cellule.right) / 2 - s.x, (cellule.top + cellule.bottom) / 2 - s.y);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(vue->GetSelection().GetCount(), 1u);
    vue->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(57634)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
    ProcessEvents();
    const QMimeData* presse = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(presse && presse->hasFormat(kMimeObjetsQuarn)) << "Ctrl+C left nothing on the clipboard";

    Frame()->GetZoneMdi()->setActiveSubWindow(Fenetre());
    QTest::mouseClick(supervision->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ProcessEvents();
    EXPECT_EQ(Frame()->GetKindVueActive(), uint32_t(OBJ_VUE_SUPERVISION));
    supervision->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(57637)->isEnabled(); }));
    // Edition > Coller, clicked in the menu bar.
    ASSERT_TRUE(ChoisirMenu(35093, 57637)) << "Edition offers no paste over the sheet";
    ProcessEvents();
    const std::vector<CGfxFctSupervision*> boites = Boites();
    ASSERT_EQ(boites.size(), 1u) << "the paste put no supervision block on the sheet";
    EXPECT_EQ(boites.front()->GetFonction(), i1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(SupervisionLadderTest, aRungCommentDraggedOverTheSheetCannotBeDropped)
{
    ASSERT_NO_FATAL_FAILURE(Preparer());
    CGfxObjet* commentaire = vue->GetObjet(GFX_LD_COLONNE_COMMENTAIRE, 0);
    ASSERT_NE(commentaire, nullptr);
    ASSERT_EQ(commentaire->GetKind(), OBJ_GFX_LD_TEXTE);
    std::unique_ptr<QMimeData> data(Glisser(commentaire));
    const size_t avant = supervision->GetGestVue().GetCount();
    const auto [survol, depot] = Deposer(*supervision, *data, QPoint(150, 120));
    EXPECT_FALSE(survol);
    EXPECT_FALSE(depot);
    EXPECT_EQ(supervision->GetGestVue().GetCount(), avant);
    // The next drag, a cell's, is taken again.
    std::unique_ptr<QMimeData> cellule(Glisser(vue->GetCellule(0, 0)));
    EXPECT_TRUE(Deposer(*supervision, *cellule, QPoint(150, 120)).second);
    EXPECT_EQ(Boites().size(), 1u);
}

TEST_F(SupervisionFeuilleTest, shapesAreDrawnOnTheSheetWithTheDrawingToolsAndTheHandShowsWhereAClickForces)
{
    Ouvrir();
    CIhmSupervisionView* supervision = nullptr;
    QMdiSubWindow* fenetre = nullptr;
    ASSERT_NO_FATAL_FAILURE(OuvrirSupervision(supervision, fenetre));
    Frame()->GetZoneMdi()->setActiveSubWindow(fenetre);
    ProcessEvents();

    // The rectangle tool, then a drag on the sheet: one shape, one undo step.
    constexpr uint32_t kRectangle = 32794;
    ASSERT_TRUE(Run(kRectangle));
    EXPECT_EQ(supervision->GetOutil(), kRectangle);
    const CPoint s = supervision->GetScrollPos();
    const auto client = [&s](const CPoint& p) { return QPoint(p.x - s.x, p.y - s.y); };
    QTest::mousePress(supervision->viewport(), Qt::LeftButton, {}, client(CPoint(120, 96)));
    QMouseEvent mouvement(QEvent::MouseMove, client(CPoint(216, 168)),
        supervision->viewport()->mapToGlobal(client(CPoint(216, 168))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(supervision->viewport(), &mouvement);
    QTest::mouseRelease(supervision->viewport(), Qt::LeftButton, {}, client(CPoint(216, 168)));
    int carres = 0;
    for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
        carres += CBaseGestObjet::GetNext(pos)->GetKind() == OBJ_GFX_CARRE ? 1 : 0;
    EXPECT_EQ(carres, 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39013u);
    EXPECT_EQ(supervision->GetOutil(), 0u);

    // In a run the shape forces nothing: the arrow over it.
    ASSERT_TRUE(Run(32812));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    QMouseEvent survol(QEvent::MouseMove, client(CPoint(160, 130)),
        supervision->viewport()->mapToGlobal(client(CPoint(160, 130))), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(supervision->viewport(), &survol);
    EXPECT_EQ(supervision->viewport()->cursor().shape(), Qt::ArrowCursor);
    ASSERT_TRUE(Run(32811));
}

