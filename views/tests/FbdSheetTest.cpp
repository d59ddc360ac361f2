// The FBD sheet in the running program: the module's terminals along the
// page's sides, an I/O block dropped onto a terminal (in the drag record the
// base view writes, as the function palette does), links drawn with the
// mouse from pin to pin under the connection rules, saved and read back.
#include "FeuilleFbdEssai.h"
#include "PeinturesEssai.h"

#include "editviews/IhmEditView.h"

#include "bars/BarFct.h"
#include "bars/FctPalette.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"

#include "blocks/FctGraphe.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgParam.h"
#include "dialogs/IhmDlgTransfert.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "documents/IhmMonitorThread.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "core/BaseAbonne.h"
#include "core/DllDC42.h"
#include "core/LangString.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxIcone.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <set>

namespace {

enum : uint32_t {
    kUndo = 57643,
    kSaveAs = 57604,
    kClose = 57602,
    kOpen = 57601,
    kEdition = 32811,
    kSimulation = 32812,
    kSelectAll = 57642,
    kClear = 57632,
    kChoixModule = 32920,
    kCut = 57635,
    kCopy = 57634,
    kPaste = 57637,
    kVerifier = 32916,
    kParametrage = 32834,
};

class FbdSheetTest : public FeuilleFbdEssai {
protected:
    // A click on the block, then Ctrl+C and Ctrl+V on the sheet: the copy
    // the paste made.
    void CopierColler(CGfxFonction* bloc, CGfxFonction*& copie)
    {
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        Cliquer(bloc);
        vue->setFocus();
        ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kCopy)->isEnabled(); }));
        QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
        const auto avant = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
        QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
        ProcessEvents();
        copie = nullptr;
        for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
            if (std::find(avant.begin(), avant.end(), box) == avant.end())
                copie = box;
        ASSERT_NE(copie, nullptr);
    }
    void Ouvrir(const std::string& module)
    {
        FeuilleFbdEssai::Ouvrir(module);
        if (!HasFatalFailure())
            vue->resize(900, 700);
    }
    void Rattacher()
    {
        FeuilleFbdEssai::Rattacher();
        if (!HasFatalFailure())
            vue->resize(900, 700);
    }
    std::vector<CGfxPlotES*> Plots(uint8_t direction) const
    {
        std::vector<CGfxPlotES*> liste;
        for (CGfxPlotES* plot : vue->GetPlots())
            if (plot->GetDirection() == direction)
                liste.push_back(plot);
        return liste;
    }
    // The pin of a kind of a block's box, among the sheet's pins.
    CGfxConnexion* Pin(CGfxFonction* box, uint32_t type) const
    {
        for (CGfxConnexion* pin : Objets<CGfxConnexion>(OBJ_GFX_CONNEXION))
            if (pin->GetBloc() == box->GetBloc() && pin->GetType() == type)
                return pin;
        return nullptr;
    }
    // The sample project opened from the command line, its window at the
    // fixture's size.
    void OuvrirExemple()
    {
        const auto projet = Folder() / "fbd.qy2";
        std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", projet);
        ASSERT_TRUE(Start({QString::fromStdString(projet.string())}));
        Rattacher();
    }
    // The box of the sample's block of that type.
    CGfxFonction* BoiteDeType(uint16_t type) const
    {
        for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
            if (box->GetBloc()->GetType() == type)
                return box;
        return nullptr;
    }
    // The link between the blocks of two boxes.
    CGfxLien* LienEntre(CGfxFonction* de, CGfxFonction* a) const
    {
        for (CGfxLien* lien : Objets<CGfxLien>(OBJ_GFX_LIEN))
            if (lien->GetSource() && lien->GetDestination() && lien->GetSource()->GetBloc() == de->GetBloc()
                && lien->GetDestination()->GetBloc() == a->GetBloc())
                return lien;
        return nullptr;
    }
    // A right click at a point of the sheet, then the command's item chosen
    // with the mouse in the menu that opens; the texts of the menu's items.
    QStringList ClicDroitPuisChoix(const CPoint& point, uint32_t commande)
    {
        bool choisi = false;
        const QStringList entrees = RightClickAndChoose(*vue->viewport(), Client(point), commande, choisi);
        EXPECT_TRUE(choisi) << "no enabled item of " << commande << " in " << entrees.join("|").toStdString();
        return entrees;
    }
};

} // namespace

TEST_F(FbdSheetTest, TheTwelveInputModuleShowsItsInputsLeftAndItsOutputsRight)
{
    Ouvrir("Q2M20RAD");
    const std::vector<CGfxPlotES*> entrees = Plots(1);
    const std::vector<CGfxPlotES*> sorties = Plots(0);
    ASSERT_EQ(entrees.size(), 12u);
    ASSERT_FALSE(sorties.empty());
    const char* noms[] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9", "IA", "IB", "IC"};
    const CRect page = vue->GetGrilleFeuille().GetRect();
    for (size_t i = 0; i < entrees.size(); ++i) {
        EXPECT_EQ(entrees[i]->GetNom(), noms[i]);
        EXPECT_EQ(entrees[i]->GetRect().right, page.left + 1);
        if (i > 0) {
            EXPECT_GT(entrees[i]->GetRect().top, entrees[i - 1]->GetRect().bottom);
        }
        EXPECT_LE(entrees[i]->GetRect().bottom, page.bottom);
    }
    for (CGfxPlotES* sortie : sorties) {
        EXPECT_EQ(sortie->GetRect().left, page.right - 1);
        EXPECT_EQ(sortie->GetNom().substr(0, 1), "Q");
    }
    // Drawn: the terminal's outline in black, its inside white.
    const QImage image = vue->RendreImage();
    const CPoint s = vue->GetScrollPos();
    const CRect r = entrees[0]->GetRect();
    EXPECT_EQ(image.pixel(r.left - s.x, r.CenterPoint().y - s.y) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(r.CenterPoint().x - s.x + 5, r.top + 3 - s.y) & 0xFFFFFF, 0xFFFFFFu);

    // A wider page takes the output column along.
    CRect large = page;
    large.right += 120;
    ASSERT_TRUE(vue->SetZoneDessin(large));
    for (CGfxPlotES* sortie : sorties)
        EXPECT_EQ(sortie->GetRect().left, large.right - 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdSheetTest, LinksFollowTheConnectionRules)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* entree = Bloc(35, CPoint(180, 120));
    CGfxFonction* non = Bloc(23, CPoint(300, 120));
    CGfxFonction* et = Bloc(23, CPoint(300, 240));
    ASSERT_TRUE(entree && non && et);

    // Output to input: linked, one undo step named "Liaison".
    Tirer(Pin(entree, GFX_PIN_SORTIE), Pin(non, GFX_PIN_ENTREE));
    auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 1u);
    EXPECT_TRUE(AngleDroit(*liens[0]));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39018u);

    struct Cas {
        CGfxConnexion* de;
        CGfxConnexion* a;
        const char* message;
    };
    const Cas cas[] = {
        {Pin(non, GFX_PIN_ENTREE), Pin(et, GFX_PIN_ENTREE), "On ne connecte pas une entrée sur une autre entrée"},
        {Pin(non, GFX_PIN_SORTIE), Pin(et, GFX_PIN_SORTIE), "On ne connecte pas une sortie sur une autre sortie"},
        {Pin(et, GFX_PIN_SORTIE), Pin(non, GFX_PIN_ENTREE), "Votre entrée est déjà connectée"},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(c.de && c.a);
        messages.calls.clear();
        Tirer(c.de, c.a);
        ASSERT_EQ(messages.calls.size(), 1u) << c.message;
        EXPECT_EQ(messages.Textes().front(), QString::fromUtf8(c.message).toLatin1().toStdString());
        EXPECT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), 1u);
    }
    // One output feeds several inputs.
    messages.calls.clear();
    Tirer(Pin(entree, GFX_PIN_SORTIE), Pin(et, GFX_PIN_ENTREE));
    EXPECT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), 2u);
    EXPECT_TRUE(messages.calls.empty());
    // Undo takes the last link back.
    ASSERT_TRUE(Run(kUndo));
    Rattacher();
    EXPECT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), 1u);
    // The terminals come back with the snapshot, once each.
    EXPECT_EQ(vue->GetPlots().size(), 20u);
    EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), 20u);
}

TEST_F(FbdSheetTest, ADrawnProgramIsSavedReadBackWithItsTerminalsAndCompiles)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* entree = Bloc(35, CPoint(180, 120));
    CGfxFonction* non = Bloc(23, CPoint(300, 120));
    Tirer(Pin(entree, GFX_PIN_SORTIE), Pin(non, GFX_PIN_ENTREE));
    ASSERT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), 1u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    const std::filesystem::path chemin = Folder() / "Q2User" / "dessin.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    Rattacher();
    // The terminals read with the sheet are found again, not doubled.
    EXPECT_EQ(Plots(1).size(), 12u);
    EXPECT_EQ(Plots(0).size(), 8u);
    EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), 20u);
    EXPECT_EQ(Objets<CGfxFonction>(OBJ_GFX_FONCTION).size(), 2u);
    const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 1u);
    EXPECT_TRUE(AngleDroit(*liens[0]));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The program drawn on the sheet compiles.
    const uint32_t code = doc->CompilerGraphe();
    EXPECT_FALSE(IsErreurCompilateur(code)) << code;

    // Two links drawn after the reopening take names no link has yet.
    const std::string premier = CIhmEditView::LibelleLien(liens[0]);
    ASSERT_FALSE(premier.empty());
    CGfxFonction* nonRelu = nullptr;
    for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
        if (box->GetBloc() && box->GetBloc()->GetType() == 23)
            nonRelu = box;
    ASSERT_NE(nonRelu, nullptr);
    CGfxFonction* e2 = Bloc(35, CPoint(180, 300));
    CGfxFonction* n2 = Bloc(23, CPoint(300, 300));
    CGfxFonction* n3 = Bloc(23, CPoint(300, 420));
    Tirer(Pin(e2, GFX_PIN_SORTIE), Pin(n2, GFX_PIN_ENTREE));
    Tirer(Pin(nonRelu, GFX_PIN_SORTIE), Pin(n3, GFX_PIN_ENTREE));
    std::set<std::string> noms;
    for (CGfxLien* lien : Objets<CGfxLien>(OBJ_GFX_LIEN))
        noms.insert(CIhmEditView::LibelleLien(lien));
    EXPECT_EQ(noms.size(), 3u) << ::testing::PrintToString(noms);
    EXPECT_EQ(noms.count(premier), 1u);
}

TEST_F(FbdSheetTest, AnInputBlockDroppedOverATerminalIsAttachedToIt)
{
    Ouvrir("Q2M20RAD");
    CGfxPlotES* i1 = Plots(1)[0];
    CGfxPlotES* i2 = Plots(1)[1];
    // Over I1 and a little of I2: the larger overlap wins.
    CGfxFonction* entree = Bloc(35, CPoint(i1->GetRect().left + 10, i1->GetRect().top + 20));
    vue->DeselectAll(true);
    vue->SelectObjet(entree);
    vue->AttachDroppedObjets();
    ASSERT_EQ(entree->GetTerminal(), i1);
    EXPECT_EQ(i1->GetObjetAttache(), 1u);
    EXPECT_EQ(i2->GetObjetAttache(), 0u);
    // Standing on the terminal against the page, its output pin inside.
    EXPECT_EQ(entree->GetRect().right, i1->GetRect().right);
    // An output terminal does not take an input block.
    CGfxFonction* autre = Bloc(35, CPoint(Plots(0)[0]->GetRect().left + 5, Plots(0)[0]->GetRect().top));
    vue->DeselectAll(true);
    vue->SelectObjet(autre);
    vue->AttachDroppedObjets();
    EXPECT_EQ(autre->GetTerminal(), nullptr);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A message that lets the sheet paint while it shows, as the message box's
// own loop does.
class MessagePeint : public platform::Notifier {
public:
    explicit MessagePeint(QWidget* vue) : m_pVue(vue) {}
    int Show(const std::string& texte, unsigned, unsigned) override
    {
        textes.push_back(texte);
        m_pVue->repaint();
        return platform::IDOK;
    }
    std::vector<std::string> textes;

private:
    QWidget* m_pVue;
};

// At 100 % and at 150 %: the block, its number label, its pins and its
// frame are painted where the block went, and nothing of them stays where
// it was dropped. Where another block stands beside the terminal, the
// refused one goes past it, clear of its box, pins and number label.
TEST_F(FbdSheetTest, ABlockATerminalRefusesLeavesNoPictureOfItselfOverTheTerminal)
{
    Ouvrir("Q2M20RAD");
    ProcessEvents();
    struct Cas {
        uint32_t zoom;
        bool voisin;
    };
    for (const Cas c : {Cas {32949u, false}, Cas {32947u, false}, Cas {32949u, true}, Cas {32947u, true}}) {
        SCOPED_TRACE(testing::Message() << c.zoom << (c.voisin ? " beside a block" : ""));
        ASSERT_TRUE(Run(c.zoom));
        ProcessEvents();
        CGfxPlotES* i3 = Plots(1)[2];
        CGfxFonction* voisin = c.voisin ? Deposer(23, CPoint(i3->GetRect().right + 16, i3->GetRect().top)) : nullptr;
        ProcessEvents();
        vue->RendreImage();
        MessagePeint message(vue->viewport());
        const platform::ScopedNotifier garde(message);
        // An analog input dropped onto a discrete input's terminal.
        CGfxFonction* analogique = Deposer(33, CPoint(i3->GetRect().left + 6, i3->GetRect().top + 6));
        ASSERT_NE(analogique, nullptr);
        ASSERT_EQ(message.textes.size(), 1u);
        EXPECT_EQ(message.textes[0], LoadLangString(37125));
        EXPECT_EQ(analogique->GetTerminal(), nullptr);
        ProcessEvents();
        EXPECT_EQ(PixelsPerimes(*vue), 0);
        EXPECT_GT(analogique->GetRect().left, i3->GetRect().right);
        if (voisin) {
            CRect place;
            analogique->GetBoundRect(place, 1);
            // The neighbour's box, pins and number label.
            CRect occupe;
            voisin->GetBoundRect(occupe, 1);
            EXPECT_TRUE((place & occupe).IsRectEmpty())
                << place.left << "," << place.top << " " << place.right << "," << place.bottom << " over "
                << occupe.left << "," << occupe.top << " " << occupe.right << "," << occupe.bottom;
            vue->SelectObjet(voisin);
        }
        ASSERT_TRUE(Run(kClear));
        ProcessEvents();
    }
}

// A terminal pressed and dragged down and across the sheet, at 100 % and at
// 150 %, on either side: it keeps its place beside the sheet and only moves
// down its side, clear of the terminal before it.
TEST_F(FbdSheetTest, ADraggedTerminalOnlyMovesDownItsSideOfTheSheet)
{
    Ouvrir("Q2M20RAD");
    struct Cas {
        uint32_t zoom;
        uint8_t direction;
        int dx;     // the drag's sideways move, into the sheet
        size_t fin; // which terminal, from the last of the side
    };
    // Each terminal goes down into the free room below it.
    const Cas cas[] = {{32949, 1, 100, 1}, {32949, 0, -100, 1}, {32947, 1, 120, 2}, {32947, 0, -120, 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.zoom) + (c.direction ? " input" : " output"));
        ASSERT_TRUE(Run(c.zoom));
        ProcessEvents();
        const std::vector<CGfxPlotES*> plots = Plots(c.direction);
        ASSERT_GE(plots.size(), 2u);
        CGfxPlotES* borne = plots[plots.size() - c.fin];
        // The terminal and the room below it in sight.
        vue->horizontalScrollBar()->setValue(borne->GetRect().left - 300);
        vue->verticalScrollBar()->setValue(borne->GetRect().top - 300);
        ProcessEvents();
        const CRect avant = borne->GetRect();
        const CPoint prise = avant.CenterPoint();
        const CPoint lacher(prise.x + c.dx, prise.y + avant.Height() + 12 * avant.Height() / 36);
        vue->DeselectAll(true);
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(prise));
        ASSERT_TRUE(vue->IsSelectionPlots());
        const CRect cadre = vue->RectSelection();
        QMimeData data;
        data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
        const Qt::DropActions effets = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entre(Client(prise), effets, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &entre);
        const QImage surPlace = vue->RendreImage().copy();
        QDragMoveEvent bouge(Client(lacher), effets, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &bouge);
        ASSERT_TRUE(bouge.isAccepted());
        // While dragged, its outline is drawn where it will land: in its
        // column, not under the mouse across the sheet.
        const QImage enRoute = vue->RendreImage().copy();
        ASSERT_EQ(surPlace.size(), enRoute.size());
        QRect change;
        for (int y = 0; y < enRoute.height(); ++y)
            for (int x = 0; x < enRoute.width(); ++x)
                if (surPlace.pixel(x, y) != enRoute.pixel(x, y))
                    change |= QRect(x, y, 1, 1);
        EXPECT_GT(change.bottom(), Client(avant.BottomRight()).y());
        EXPECT_GE(change.left(), Client(cadre.TopLeft()).x() - 1);
        EXPECT_LE(change.right(), Client(cadre.BottomRight()).x() + 1);
        QDropEvent depose(Client(lacher), effets, &data, Qt::LeftButton, {});
        depose.setDropAction(entre.dropAction());
        QApplication::sendEvent(vue->viewport(), &depose);
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(lacher));
        const CRect apres = borne->GetRect();
        EXPECT_EQ(apres.left, avant.left);
        EXPECT_EQ(apres.Width(), avant.Width());
        EXPECT_GT(apres.top, avant.bottom);
        // Beside the sheet as the other terminals of its side.
        EXPECT_EQ(apres.left, plots.front()->GetRect().left);
        for (CGfxPlotES* autre : plots) {
            if (autre != borne) {
                EXPECT_TRUE((autre->GetRect() & apres).IsRectEmpty()) << "over terminal " << autre->GetRect().top;
            }
        }
        // Dragged across the sheet to the height of the terminal before it,
        // it has no place there: the outline is refused.
        vue->DeselectAll(true);
        const CPoint reprise = apres.CenterPoint();
        const CRect voisin = plots[plots.size() - c.fin - 1]->GetRect();
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(reprise));
        ASSERT_TRUE(vue->IsSelectionPlots());
        QMimeData encore;
        encore.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
        QDragEnterEvent revient(Client(reprise), effets, &encore, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &revient);
        QDragMoveEvent dessus(Client(CPoint(reprise.x + c.dx, voisin.CenterPoint().y)), effets, &encore,
            Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &dessus);
        EXPECT_FALSE(dessus.isAccepted());
        QDragLeaveEvent quitte;
        QApplication::sendEvent(vue->viewport(), &quitte);
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(reprise));
        EXPECT_EQ(borne->GetRect(), apres);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// With the mask display asked for at start-up, the sheet paints the cells
// its objects take: the terminals' in red, a block's in blue.
TEST_F(FbdSheetTest, WithTheMaskDisplayTheSheetPaintsTheCellsItsObjectsTake)
{
    qputenv("QUARN_AFFICHE_MASQUE", "1");
    Ouvrir("Q2M20RAD");
    qunsetenv("QUARN_AFFICHE_MASQUE");
    const CRect feuille = vue->GetGrilleFeuille().GetRect();
    ASSERT_NE(Deposer(23, CPoint(feuille.left + 200, feuille.top + 200)), nullptr);
    ProcessEvents();
    const QImage image = vue->RendreImage().copy();
    int rouges = 0;
    int bleus = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            rouges += p == 0xFF0000;
            bleus += p == 0x0000FF;
        }
    EXPECT_GT(rouges, 100);
    EXPECT_GT(bleus, 20);
}

TEST_F(FbdSheetTest, AProgramOnTheTerminalsComesBackWholeAndItsInputsTerminalSwitchesTheOutput)
{
    Ouvrir("Q2M20RAD");
    // The input and the output taken from the palette and dropped onto I1
    // and Q1 (beside the page) stand on them.
    CGfxPlotES* i1 = Plots(1)[0];
    CGfxPlotES* q1 = Plots(0)[0];
    CGfxFonction* entree = Deposer(35, CPoint(i1->GetRect().left + 6, i1->GetRect().top + 6));
    ASSERT_NE(entree, nullptr);
    ASSERT_EQ(entree->GetTerminal(), i1);
    EXPECT_LT(entree->GetRect().left, vue->GetGrilleFeuille().GetRect().left);
    CGfxFonction* sortie = Deposer(38, CPoint(q1->GetRect().left + 6, q1->GetRect().top + 6));
    ASSERT_NE(sortie, nullptr);
    ASSERT_EQ(sortie->GetTerminal(), q1) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_GT(sortie->GetRect().right, vue->GetGrilleFeuille().GetRect().right);
    CGfxFonction* non = Bloc(23, CPoint(300, 180));
    Tirer(Pin(entree, GFX_PIN_SORTIE), Pin(non, GFX_PIN_ENTREE));
    Tirer(Pin(non, GFX_PIN_SORTIE), Pin(sortie, GFX_PIN_ENTREE));
    auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 2u);
    for (CGfxLien* lien : liens)
        EXPECT_TRUE(AngleDroit(*lien));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // Saved and read back: the same blocks, links and attachments.
    const std::filesystem::path chemin = Folder() / "Q2User" / "bornes.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    Rattacher();
    const auto boites = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
    ASSERT_EQ(boites.size(), 3u);
    liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 2u);
    for (CGfxLien* lien : liens)
        EXPECT_TRUE(AngleDroit(*lien));
    CGfxFonction* lueEntree = nullptr;
    CGfxFonction* lueNon = nullptr;
    CGfxFonction* lueSortie = nullptr;
    for (CGfxFonction* box : boites)
        (box->GetBloc()->GetType() == 35 ? lueEntree : box->GetBloc()->GetType() == 23 ? lueNon : lueSortie) = box;
    ASSERT_TRUE(lueEntree && lueNon && lueSortie);
    EXPECT_EQ(lueEntree->GetTerminal(), Plots(1)[0]);
    EXPECT_EQ(lueSortie->GetTerminal(), Plots(0)[0]);
    EXPECT_TRUE(lueNon->GetBloc()->IsEntreeConnectee(0));
    EXPECT_TRUE(lueSortie->GetBloc()->IsEntreeConnectee(0));

    // In simulation a click on the input's terminal holds the input ON: the
    // NOT's output goes off.
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    const auto valeur = [&] {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = lueNon->GetBloc()->GetSortie(0)->nValeur;
        m.Unlock();
        return v;
    };
    ASSERT_TRUE(WaitFor([&] { return valeur() == 1; }));
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        dialogue->GetRadios()->button(1)->click();
        dialogue->accept();
    });
    const CPoint borne = Plots(1)[0]->GetRect().CenterPoint();
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(borne));
    ProcessEvents();
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_TRUE(WaitFor([&] { return valeur() == 0; }));

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}

// A project of the older format 14 keeps only its module's name: opened by
// File > Open, its sheet still shows the module's terminals with the blocks
// that stood on them, where they stood, and a save keeps them so.
TEST_F(FbdSheetTest, AnOlderProjectOpensWithItsTerminalsAndTheBlocksOnThem)
{
    Ouvrir("Q2M20RAD");
    std::memcpy(doc->GetGraphe()->GetEntete()->octets.data() + 160, "Feuille ancienne", 17);
    CGfxFonction* entree = Deposer(35, CPoint(Plots(1)[2]->GetRect().left + 6, Plots(1)[2]->GetRect().top + 6));
    CGfxFonction* sortie = Deposer(38, CPoint(Plots(0)[1]->GetRect().left + 6, Plots(0)[1]->GetRect().top + 6));
    ASSERT_TRUE(entree && sortie);
    ASSERT_EQ(entree->GetTerminal(), Plots(1)[2]);
    ASSERT_EQ(sortie->GetTerminal(), Plots(0)[1]);
    const CRect rectEntree = entree->GetRect();
    const CRect rectSortie = sortie->GetRect();
    const std::filesystem::path chemin = Folder() / "Q2User" / "ancien.qy2";
    ASSERT_TRUE(SaveAsClose(chemin));
    ASSERT_TRUE(RewriteAsFormat14(chemin, "Feuille ancienne"));

    const auto verifier = [&](const char* quand) {
        SCOPED_TRACE(quand);
        Rattacher();
        ASSERT_EQ(Plots(1).size(), 12u);
        ASSERT_EQ(Plots(0).size(), 8u);
        EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), 20u);
        const auto boites = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
        ASSERT_EQ(boites.size(), 2u);
        for (CGfxFonction* box : boites) {
            const bool estEntree = box->GetBloc()->GetType() == 35;
            EXPECT_EQ(box->GetTerminal(), estEntree ? Plots(1)[2] : Plots(0)[1]);
            EXPECT_EQ(box->GetRect(), estEntree ? rectEntree : rectSortie);
        }
    };
    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{LoadLangString(37223)});
    verifier("opened");
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "converti.qy2"));
    verifier("saved and reopened");
}

TEST_F(FbdSheetTest, ABlockDraggedAShortWayOverItsOwnCellsMoves)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* non = Deposer(23, CPoint(300, 240));
    ASSERT_NE(non, nullptr);
    const CRect avant = non->GetRect();
    const CPoint prise = avant.CenterPoint();
    // Pressed on the block and dragged two grid steps to the right: the
    // outline lands mostly on the block's own cells, which a move frees.
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(prise));
    ASSERT_EQ(vue->GetSelection().GetCount(), 1);
    QMimeData data;
    data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    const QPoint arrivee = Client(CPoint(prise.x + 24, prise.y));
    const Qt::DropActions effets = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent entre(Client(prise), effets, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &entre);
    ASSERT_TRUE(entre.isAccepted());
    QDragMoveEvent bouge(arrivee, effets, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &bouge);
    EXPECT_TRUE(bouge.isAccepted()) << "the outline is refused over the block's own place";
    // The drop carries the action the view chose when the drag came in.
    EXPECT_EQ(entre.dropAction(), Qt::MoveAction);
    QDropEvent depose(arrivee, effets, &data, Qt::LeftButton, {});
    depose.setDropAction(entre.dropAction());
    QApplication::sendEvent(vue->viewport(), &depose);
    // It lands two steps to the right, its outline's corner on the grid.
    EXPECT_NEAR(non->GetRect().left, avant.left + 24, 6);
    EXPECT_NEAR(non->GetRect().top, avant.top, 6);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39007u);
    EXPECT_EQ(Objets<CGfxFonction>(OBJ_GFX_FONCTION).size(), 1u);
    // The block holds its new cells: a copy of it dragged onto them is
    // refused.
    vue->DeselectAll(true);
    vue->SelectObjet(non);
    QMimeData copie;
    copie.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    QDragEnterEvent encore(arrivee, effets, &copie, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vue->viewport(), &encore);
    QDragMoveEvent dessus(Client(CPoint(prise.x + 36, prise.y)), effets, &copie, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vue->viewport(), &dessus);
    EXPECT_FALSE(dessus.isAccepted());
    QDragLeaveEvent quitte;
    QApplication::sendEvent(vue->viewport(), &quitte);
}

TEST_F(FbdSheetTest, AnArrowKeyMoveStopsAgainstTheNextBlockInsteadOfBeingRefused)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* a = Deposer(23, CPoint(240, 240));
    CGfxFonction* b = Deposer(23, CPoint(360, 240));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    vue->DeselectAll(true);
    vue->SelectObjet(a);
    const CRect depart = vue->RectSelection();
    vue->setFocus();
    // Held down, the steps grow to 10; the last ones meet the other block.
    for (int i = 0; i < 30; ++i)
        QTest::keyPress(vue, Qt::Key_Right);
    QTest::keyRelease(vue, Qt::Key_Right);
    const CRect arrivee = vue->RectSelection();
    EXPECT_GT(arrivee.left, depart.left);
    EXPECT_LT(a->GetRect().right, b->GetRect().left);
    // Against the block: not even the shortest step is left.
    QTest::keyPress(vue, Qt::Key_Right);
    QTest::keyRelease(vue, Qt::Key_Right);
    EXPECT_EQ(vue->RectSelection(), arrivee);
    // Away from it the keys still move it.
    QTest::keyPress(vue, Qt::Key_Left);
    QTest::keyRelease(vue, Qt::Key_Left);
    EXPECT_EQ(vue->RectSelection().left, arrivee.left - 2);
}

TEST_F(FbdSheetTest, ArrowKeysHeldTogetherMoveTheSelectionAlongBothAxes)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* a = Deposer(23, CPoint(240, 240));
    ASSERT_NE(a, nullptr);
    vue->DeselectAll(true);
    vue->SelectObjet(a);
    const CRect depart = vue->RectSelection();
    vue->setFocus();
    // The keys as the keyboard gives them: Right pressed and held, then
    // Down pressed and held, Down repeating (a repeat is a release and a
    // press both marked so), then both let go.
    const auto touche = [this](QEvent::Type type, int key, bool repetee) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repetee);
        QApplication::sendEvent(vue, &e);
    };
    touche(QEvent::KeyPress, Qt::Key_Right, false);  // step 2, right
    touche(QEvent::KeyPress, Qt::Key_Down, false);   // step 4, both
    touche(QEvent::KeyRelease, Qt::Key_Down, true);
    touche(QEvent::KeyPress, Qt::Key_Down, true);    // step 6, both
    touche(QEvent::KeyRelease, Qt::Key_Down, false);
    touche(QEvent::KeyRelease, Qt::Key_Right, false);
    const CRect arrivee = vue->RectSelection();
    EXPECT_EQ(arrivee.left - depart.left, 2 + 4 + 6);
    EXPECT_EQ(arrivee.top - depart.top, 4 + 6);
    // Once let go, one key moves along its own axis only.
    touche(QEvent::KeyPress, Qt::Key_Up, false);
    touche(QEvent::KeyRelease, Qt::Key_Up, false);
    EXPECT_EQ(vue->RectSelection().left, arrivee.left);
    EXPECT_EQ(vue->RectSelection().top, arrivee.top - 2);

    // A menu opened with the mouse and closed with Escape gives the keys
    // back to the sheet: the very next arrow moves the selection. (The
    // palette the block came from is put away first, as a click does.)
    if (QWidget* palette = QApplication::activePopupWidget())
        palette->close();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QApplication::setActiveWindow(Frame());
    vue->setFocus();
    ASSERT_TRUE(WaitFor([this] { return QApplication::focusWidget() == vue; }));
    QMenuBar* barre = Frame()->menuBar();
    QMenu* edition = PopupParTexte(*barre, 35093);
    ASSERT_NE(edition, nullptr);
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(edition->menuAction()).center());
    ASSERT_TRUE(WaitFor([edition] { return edition->isVisible(); }));
    QTest::keyClick(edition, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([edition] { return !edition->isVisible(); }));
    // A closed popup gives the activation back to the window under it on a
    // desktop; the offscreen platform leaves it with the popup.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    ProcessEvents();
    const CRect avantMenu = vue->RectSelection();
    QWidget* cible = QApplication::focusWidget();
    ASSERT_NE(cible, nullptr);
    QTest::keyClick(cible, Qt::Key_Right);
    ProcessEvents();
    EXPECT_EQ(cible, vue) << cible->metaObject()->className();
    EXPECT_EQ(vue->RectSelection().left, avantMenu.left + 2);
    EXPECT_EQ(barre->activeAction(), nullptr);
}

TEST_F(FbdSheetTest, ABlockDraggedNextToAnotherOnItsRowIsReachedAroundItNotThroughIt)
{
    // The sample project: B00 feeds B01 on its row and B03 further down.
    const auto projet = Folder() / "fbd.qy2";
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", projet);
    ASSERT_TRUE(Start({QString::fromStdString(projet.string())}));
    Rattacher();
    CGfxFonction* b01 = nullptr;
    CGfxFonction* b03 = nullptr;
    for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION)) {
        const uint16_t type = box->GetBloc()->GetType();
        if (type == 23) {
            b01 = box;
        } else if (type != 35 && type != 38) {
            b03 = box;
        }
    }
    ASSERT_TRUE(b01 && b03);
    CGfxLien* lien = nullptr;
    for (CGfxLien* l : Objets<CGfxLien>(OBJ_GFX_LIEN))
        if (l->GetDestination() && l->GetDestination()->GetBloc() == b03->GetBloc())
            lien = l;
    ASSERT_NE(lien, nullptr);
    // B03 dragged with the mouse to the right of B01, on its row.
    vue->DeselectAll(true);
    const CRect avant = b03->GetRect();
    const CPoint prise = avant.CenterPoint();
    const CPoint cible(b01->GetRect().right + 120 + avant.Width() / 2, b01->GetRect().top + avant.Height() / 2);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(prise));
    ASSERT_EQ(vue->GetSelection().GetCount(), 1);
    QMimeData data;
    data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    const Qt::DropActions effets = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent entre(Client(prise), effets, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &entre);
    QDragMoveEvent bouge(Client(cible), effets, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &bouge);
    QDropEvent depose(Client(cible), effets, &data, Qt::LeftButton, {});
    depose.setDropAction(entre.dropAction());
    QApplication::sendEvent(vue->viewport(), &depose);
    ProcessEvents();
    ASSERT_GT(b03->GetRect().left, b01->GetRect().right) << "B03 did not land right of B01";
    ASSERT_LT(b03->GetRect().top, b01->GetRect().bottom);
    // Every segment of B00-B03 keeps out of B01's box (and of B03's own,
    // its pin aside).
    const std::vector<CPoint>& route = lien->GetRoute();
    ASSERT_GE(route.size(), 4u);
    const auto traverse = [](CRect boite, const CPoint& a, const CPoint& b) {
        boite.DeflateRect(1, 1);
        const CRect segment(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        return !(boite & segment).IsRectEmpty();
    };
    for (size_t i = 1; i < route.size(); ++i) {
        EXPECT_TRUE(route[i].x == route[i - 1].x || route[i].y == route[i - 1].y) << "segment " << i;
        EXPECT_FALSE(traverse(b01->GetRect(), route[i - 1], route[i]))
            << "segment " << i << " (" << route[i - 1].x << "," << route[i - 1].y << ")-(" << route[i].x << ","
            << route[i].y << ") crosses B01";
        if (i + 1 < route.size()) {
            EXPECT_FALSE(traverse(b03->GetRect(), route[i - 1], route[i])) << "segment " << i << " crosses B03";
        }
    }
    // No link of the sheet runs across a terminal's box.
    for (CGfxLien* l : Objets<CGfxLien>(OBJ_GFX_LIEN)) {
        const std::vector<CPoint>& points = l->GetRoute();
        for (uint8_t cote : {uint8_t(0), uint8_t(1)})
            for (CGfxPlotES* borne : Plots(cote))
                for (size_t i = 1; i < points.size(); ++i)
                    EXPECT_FALSE(traverse(borne->GetRect(), points[i - 1], points[i]))
                        << "a link crosses the terminal at " << borne->GetRect().top;
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdSheetTest, ATerminalDraggedWithCtrlIsNotCopied)
{
    Ouvrir("Q2M20RAD");
    CGfxPlotES* borne = Plots(1)[1];
    const int haut = borne->GetRect().top;
    const QPoint prise = Client(borne->GetRect().CenterPoint());
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, prise);
    ASSERT_TRUE(vue->IsSelectionPlots());
    QMimeData data;
    data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    const QPoint plusBas = Client(CPoint(borne->GetRect().CenterPoint().x, borne->GetRect().CenterPoint().y + 24));
    const Qt::DropActions effets = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent entre(prise, effets, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vue->viewport(), &entre);
    EXPECT_EQ(entre.dropAction(), Qt::IgnoreAction) << "a terminal's copy is offered";
    QDragMoveEvent copie(plusBas, effets, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vue->viewport(), &copie);
    EXPECT_FALSE(copie.isAccepted());
    EXPECT_FALSE(vue->DoDrop(data, vue->RectSelection().TopLeft() + CPoint(0, 24), true));
    EXPECT_EQ(borne->GetRect().top, haut);
    // Without Ctrl the same drag moves it.
    QDragMoveEvent deplace(plusBas, effets, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &deplace);
    EXPECT_TRUE(deplace.isAccepted());
    EXPECT_EQ(deplace.dropAction(), Qt::MoveAction);
    QDragLeaveEvent quitte;
    QApplication::sendEvent(vue->viewport(), &quitte);
}

// A block standing on a terminal keeps its number label clear of the
// terminal's label, at every zoom: an output on Q1 labels itself above and
// right of its box, the terminal beside it.
TEST_F(FbdSheetTest, ABlockOnATerminalKeepsItsLabelClearOfTheTerminalsLabelAtEveryZoom)
{
    Ouvrir("Q2M20RAD");
    CGfxPlotES* i1 = Plots(1)[0];
    CGfxPlotES* q1 = Plots(0)[0];
    CGfxFonction* entree = Deposer(35, CPoint(i1->GetRect().left + 6, i1->GetRect().top + 6));
    CGfxFonction* sortie = Deposer(38, CPoint(q1->GetRect().left + 6, q1->GetRect().top + 6));
    ASSERT_TRUE(entree && sortie);
    ASSERT_EQ(sortie->GetTerminal(), q1);
    const auto etiquette = [](CGfxObjet* porteur, uint32_t kind) -> CGfxObjet* {
        CBaseGestObjet abonnes(false);
        CollectAbonnes(porteur, &abonnes, 1, kind);
        return abonnes.GetCount() > 0 ? dynamic_cast<CGfxObjet*>(abonnes.GetHead()) : nullptr;
    };
    // The zooms the view offers (400 % to 25 %).
    int zooms = 0;
    for (uint32_t zoom = 32945; zoom <= 32953; ++zoom) {
        if (!Run(zoom))
            continue;
        ++zooms;
        vue->RendreImage();
        for (auto [box, plot] : {std::pair{entree, i1}, std::pair{sortie, q1}}) {
            CGfxObjet* numero = etiquette(box, OBJ_GFX_NUM_BLOCK);
            CGfxObjet* nom = etiquette(plot, OBJ_GFX_NOTE);
            ASSERT_TRUE(numero && nom);
            const CRect a = numero->GetRect();
            const CRect b = nom->GetRect();
            CRect commun;
            EXPECT_FALSE(commun.IntersectRect(a, b)) << "zoom " << zoom << " " << a.left << "," << a.top << "," << a.right
                                                     << "," << a.bottom << " over " << b.left << "," << b.top << ","
                                                     << b.right << "," << b.bottom;
        }
    }
    EXPECT_GE(zooms, 5);
}

// Clearing a selection that takes in the terminals (a rubber band over the
// page's edge) leaves the terminals, which belong to the module: the next
// module change lays them out again.
TEST_F(FbdSheetTest, ClearingASelectionOverTheTerminalsKeepsThemForTheNextModuleChange)
{
    Ouvrir("Q2M20RAD");
    const size_t plots = vue->GetPlots().size();
    ASSERT_GT(plots, 0u);
    const size_t noms = Objets<CGfxNote>(OBJ_GFX_NOTE).size();
    CGfxPlotES* i1 = Plots(1)[0];
    CGfxFonction* entree = Deposer(35, CPoint(i1->GetRect().left + 6, i1->GetRect().top + 6));
    ASSERT_NE(entree, nullptr);
    ASSERT_TRUE(Run(kSelectAll));
    vue->SelectObjetsInRect(CRect(-100, -100, 3000, 3000));
    ASSERT_TRUE(Run(kClear));
    EXPECT_EQ(vue->GetPlots().size(), plots);
    EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), plots);
    EXPECT_EQ(Objets<CGfxNote>(OBJ_GFX_NOTE).size(), noms);
    EXPECT_TRUE(Objets<CGfxFonction>(OBJ_GFX_FONCTION).empty());
    // Another module: its terminals replace these.
    ChoisirModule("Q2M10RDN", IIhmProjetDoc::kLangageFbd);
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_FALSE(vue->GetPlots().empty());
    EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), vue->GetPlots().size());
}

// Copy and Cut over a rubber band that takes the terminals put on the
// clipboard what a paste can place: the block, without second terminals or
// names; the next module change then finds one terminal per place.
TEST_F(FbdSheetTest, CopyOrCutOverTheTerminalsPastesTheBlockWithoutSecondTerminals)
{
    Ouvrir("Q2M20RAD");
    const size_t plots = vue->GetPlots().size();
    ASSERT_GT(plots, 0u);
    const size_t noms = Objets<CGfxNote>(OBJ_GFX_NOTE).size();
    ASSERT_NE(Deposer(23, CPoint(300, 200)), nullptr);
    const size_t nomsDuBloc = Objets<CGfxNote>(OBJ_GFX_NOTE).size() - noms;
    const auto coller = [&](uint32_t commande, size_t blocs) {
        vue->DeselectAll(true);
        vue->SelectObjetsInRect(CRect(-100, -100, 3000, 3000));
        ASSERT_GT(vue->GetSelection().GetCount(), 1u);
        ASSERT_TRUE(Run(commande));
        ASSERT_TRUE(Run(kPaste));
        EXPECT_EQ(Objets<CGfxFonction>(OBJ_GFX_FONCTION).size(), blocs) << commande;
        EXPECT_EQ(vue->GetPlots().size(), plots) << commande;
        EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), plots) << commande;
        EXPECT_EQ(Objets<CGfxNote>(OBJ_GFX_NOTE).size(), noms + nomsDuBloc * blocs) << commande;
    };
    coller(kCopy, 2);
    coller(kCut, 2);
    ChoisirModule("Q2M10RDN", IIhmProjetDoc::kLangageFbd);
    ASSERT_TRUE(Run(kChoixModule));
    EXPECT_FALSE(vue->GetPlots().empty());
    EXPECT_EQ(Objets<CGfxPlotES>(OBJ_GFX_PLOT_ES).size(), vue->GetPlots().size());
}

// A number below zero is shown signed beside its pin in simulation: a gain
// whose offset is -150, its input left free, reads -150 on its output.
TEST_F(FbdSheetTest, ANegativeNumberIsShownSignedBesideItsPinInSimulation)
{
    Ouvrir("Q2M20RAD");
    CGfxFonction* gain = Bloc(9, CPoint(300, 200));
    ASSERT_NE(gain, nullptr);
    CFctBase* bloc = gain->GetBloc();
    for (const auto& [nom, valeur] : {std::pair{"P1", 3}, std::pair{"P2", -7}, std::pair{"P3", -150},
             std::pair{"P4", 2000}, std::pair{"P5", -1000}}) {
        ASSERT_GE(bloc->FindParam(nom), 0) << nom;
        bloc->SetParamMot(bloc->FindParam(nom), uint32_t(valeur));
    }
    CGfxConnexion* sortie = Pin(gain, GFX_PIN_SORTIE);
    ASSERT_NE(sortie, nullptr);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_TRUE(WaitFor([&] { return sortie->GetTexteValeur() == "-150"; })) << sortie->GetTexteValeur();
    ASSERT_TRUE(Run(kEdition));
}

// The compile report names the special functions the program holds: a
// resettable initial step as RESET-INIT with its count, a display block as
// DISPLAY with the watchdog reminder that goes with it.
TEST_F(FbdSheetTest, TheCompileReportNamesTheResetInitStepAndTheDisplayBlockEachAsItself)
{
    Ouvrir("Q2M20RAD");
    const auto verifier = [&] {
        std::string avertissements;
        bool vu = false;
        AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
            vu = true;
            avertissements = platform::Cp1252ToUtf8(rapport.GetAvertissements());
            rapport.accept();
        });
        EXPECT_TRUE(Run(kVerifier));
        EXPECT_TRUE(WaitFor([&] { return vu; }, std::chrono::seconds(60)))
            << ::testing::PrintToString(messages.Textes());
        return avertissements;
    };
    ASSERT_NE(Deposer(42, CPoint(300, 200)), nullptr);
    std::string texte = verifier();
    EXPECT_NE(texte.find("Utilisation de la fonction \"RESET-INIT\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("La fonction est utilisée 1 fois."), std::string::npos) << texte;
    EXPECT_EQ(texte.find("DISPLAY"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Watchdog"), std::string::npos) << texte;

    ASSERT_NE(Deposer(7, CPoint(300, 400)), nullptr);
    texte = verifier();
    EXPECT_NE(texte.find("Utilisation de la fonction \"DISPLAY\""), std::string::npos) << texte;
    EXPECT_NE(texte.find("La fonction DISPLAY allonge la durée du cycle."), std::string::npos) << texte;
    EXPECT_NE(texte.find("Watchdog"), std::string::npos) << texte;
    EXPECT_NE(texte.find("La fonction est utilisée 1 fois."), std::string::npos) << texte;
}

// The report gives the time a cycle leaves the program in milliseconds (the
// module's 10 ms base period less the 2 ms its system keeps) beside the
// program's estimated time, and titles the memory zones above its grid.
TEST_F(FbdSheetTest, TheCompileReportGivesTheTimeAllowedInMillisecondsUnderItsZonesTitle)
{
    Ouvrir("Q2M20RAD");
    ASSERT_NE(Deposer(42, CPoint(300, 200)), nullptr);
    std::string titre;
    std::string disponible;
    bool vu = false;
    AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
        vu = true;
        if (auto* label = rapport.findChild<QLabel*>(QString::number(CIhmDlgCompilation::IDC_ZONES_MEMOIRE)))
            titre = label->isVisibleTo(&rapport) ? label->text().toStdString() : "(hidden)";
        if (auto* grille = rapport.findChild<CIhmCtrlFlexGrid*>(QString::number(CIhmDlgCompilation::IDC_GRILLE)))
            for (long ligne = 0; ligne < grille->GetRows(); ++ligne)
                if (grille->GetTextMatrix(ligne, 0).find("e estim") != std::string::npos)
                    disponible = grille->GetTextMatrix(ligne, 2);
        rapport.accept();
    });
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(WaitFor([&] { return vu; }, std::chrono::seconds(60))) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(titre, "Zones mémoire");
    EXPECT_EQ(disponible, "8");
}


// The report's table ends 6 pixels under its last row, whatever room the
// dialog's layout had for it; its texts are white on the dialogs' blue.
TEST_F(FbdSheetTest, TheCompileReportsTableEndsUnderItsLastRowAndItsTextsAreWhiteOnBlue)
{
    Ouvrir("Q2M20RAD");
    ASSERT_NE(Deposer(42, CPoint(300, 200)), nullptr);
    bool vu = false;
    AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
        vu = true;
        QCoreApplication::processEvents();
        auto* grille = rapport.findChild<CIhmCtrlFlexGrid*>(QString::number(CIhmDlgCompilation::IDC_GRILLE));
        ASSERT_NE(grille, nullptr);
        ASSERT_TRUE(grille->isVisible());
        int lignes = 0;
        for (int r = 0; r < grille->GetRowCount(); ++r)
            lignes += grille->CGridCtrl::GetRowHeight(r);
        EXPECT_NEAR(grille->height(), lignes + 6, 1);

        auto* titre = rapport.findChild<QLabel*>(QString::number(CIhmDlgCompilation::IDC_ZONES_MEMOIRE));
        ASSERT_NE(titre, nullptr);
        const QImage image = rapport.grab().toImage();
        const QRect zone(titre->mapTo(&rapport, QPoint(0, 0)), titre->size());
        int blancs = 0;
        int bleus = 0;
        int sombres = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                blancs += std::min({c.red(), c.green(), c.blue()}) > 220;
                bleus += c == QColor(49, 101, 156);
                sombres += std::max({c.red(), c.green(), c.blue()}) < 40;
            }
        EXPECT_GT(blancs, 10);
        EXPECT_GT(bleus, zone.width() * zone.height() / 2);
        EXPECT_EQ(sombres, 0);
        rapport.accept();
    });
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(WaitFor([&] { return vu; }, std::chrono::seconds(60))) << ::testing::PrintToString(messages.Textes());
}

TEST_F(FbdSheetTest, ArrowKeysMoveASelectedTerminalUpAndDownOnly)
{
    Ouvrir("Q2M10RDN");
    CGfxPlotES* i1 = Plots(1)[0];
    const CRect depart = i1->GetRect();
    // A click on the terminal selects it, as a user does.
    const CPoint s = vue->GetScrollPos();
    const CPoint centre = depart.CenterPoint();
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, QPoint(centre.x - s.x, centre.y - s.y));
    ASSERT_TRUE(vue->IsSelectionPlots());
    QTest::keyClick(vue, Qt::Key_Right);
    EXPECT_EQ(i1->GetRect(), depart);
    QTest::keyClick(vue, Qt::Key_Down);
    CRect attendu = depart;
    attendu.OffsetRect(0, 2);
    EXPECT_EQ(i1->GetRect(), attendu);
    QTest::keyClick(vue, Qt::Key_Up);
    EXPECT_EQ(i1->GetRect(), depart);
}

TEST_F(FbdSheetTest, TheLinkMenuOfARightClickErasesTheClickedLinkNotTheFormerSelection)
{
    // Each case: what is selected before the right click on the vertical
    // segment of B01's link to B02, and how many links go with the menu's
    // Effacer: the clicked one, with the other selected links only when it
    // is one of them. Blocks, shapes and texts always stay.
    struct SCas {
        const char* nom;
        bool toutSelectionner;
        bool autreLienSelectionne;
        bool clicSurLAutreAussi;
        bool autrePart;
    };
    const SCas cas[] = {
        {"the whole sheet selected (links too)", true, false, false, true},
        {"another link selected, the clicked one not", false, true, false, false},
        {"two links selected, the click on one of them", false, true, true, true},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (!vue) {
            ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
        } else {
            ASSERT_TRUE(Run(kUndo));
            Rattacher();
        }
        CGfxFonction* b00 = BoiteDeType(35);
        CGfxFonction* b01 = BoiteDeType(23);
        CGfxFonction* b02 = BoiteDeType(38);
        ASSERT_TRUE(b00 && b01 && b02);
        CGfxLien* clique = LienEntre(b01, b02);
        CGfxLien* autre = LienEntre(b00, b01);
        ASSERT_TRUE(clique && autre);
        const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
        const size_t autres = vue->GetGestVue().GetCount() - liens.size();
        vue->setFocus();
        if (c.toutSelectionner) {
            QTest::keyClick(vue, Qt::Key_A, Qt::ControlModifier);
            ProcessEvents();
            ASSERT_GT(vue->GetSelection().GetCount(), 3u);
        }
        const std::vector<CPoint> route = clique->GetRoute();
        ASSERT_EQ(route.size(), 4u);
        const CPoint vertical((route[1].x + route[2].x) / 2, (route[1].y + route[2].y) / 2);
        if (c.autreLienSelectionne) {
            const std::vector<CPoint> r = autre->GetRoute();
            QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(CPoint((r[0].x + r[1].x) / 2, r[0].y)));
            if (c.clicSurLAutreAussi)
                QTest::mouseClick(vue->viewport(), Qt::LeftButton, Qt::ShiftModifier, Client(vertical));
            ProcessEvents();
        }
        ClicDroitPuisChoix(vertical, kClear);
        const auto restants = Objets<CGfxLien>(OBJ_GFX_LIEN);
        const auto reste = [&restants](CGfxLien* l) { return std::find(restants.begin(), restants.end(), l) != restants.end(); };
        EXPECT_FALSE(reste(clique));
        EXPECT_EQ(reste(autre), !c.autrePart);
        if (c.toutSelectionner)
            EXPECT_TRUE(restants.empty());
        else
            EXPECT_EQ(restants.size(), liens.size() - (c.autrePart ? 2 : 1));
        EXPECT_EQ(vue->GetGestVue().GetCount() - restants.size(), autres) << "a block, pin, label or shape went";
        EXPECT_EQ(Objets<CGfxFonction>(OBJ_GFX_FONCTION).size(), 4u);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdSheetTest, RepeatedPastesOfABlockTakeTheFreePlacesNearestToItWhollyInsideTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    CGfxFonction* b02 = BoiteDeType(38);
    ASSERT_NE(b02, nullptr);
    // What a box takes on the sheet: its own place, its pins, number label
    // and comment icon.
    const auto pieces = [](CGfxFonction* box) {
        std::vector<CRect> rects{box->GetRect()};
        CBaseGestObjet abonnes(false);
        CollectAbonnes(box, &abonnes, 1, 0);
        for (POSITION pos = abonnes.GetHeadPosition(); pos;)
            if (auto* objet = dynamic_cast<CGfxObjet*>(CBaseGestObjet::GetNext(pos)); objet && objet->IsVisible())
                rects.push_back(objet->GetRect());
        abonnes.RemoveAll();
        return rects;
    };
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    Cliquer(b02);
    ASSERT_EQ(vue->GetSelection().GetCount(), 1u);
    vue->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kCopy)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
    const CRect zone = vue->GetClientRectLogique() & vue->GetGrilleFeuille().GetRect();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto avant = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
        QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
        ProcessEvents();
        const auto boites = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
        ASSERT_EQ(boites.size(), avant.size() + 1);
        CGfxFonction* copie = nullptr;
        for (CGfxFonction* box : boites)
            if (std::find(avant.begin(), avant.end(), box) == avant.end())
                copie = box;
        ASSERT_NE(copie, nullptr);
        for (const CRect& r : pieces(copie)) {
            EXPECT_EQ(r | zone, zone) << "a piece at " << r.left << "," << r.top << " " << r.Width() << "x" << r.Height()
                                      << " outside the visible sheet";
            for (CGfxFonction* autre : avant)
                for (const CRect& a : pieces(autre))
                    EXPECT_TRUE((r & a).IsRectEmpty()) << "the copy at " << copie->GetRect().left << ","
                                                       << copie->GetRect().top << " covers the block at "
                                                       << autre->GetRect().left << "," << autre->GetRect().top;
            for (CGfxLien* lien : Objets<CGfxLien>(OBJ_GFX_LIEN))
                for (size_t k = 1; k < lien->GetRoute().size(); ++k) {
                    const CPoint& a = lien->GetRoute()[k - 1];
                    const CPoint& b = lien->GetRoute()[k];
                    const CRect segment(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                        std::max(a.y, b.y) + 1);
                    EXPECT_TRUE((r & segment).IsRectEmpty()) << "a wire runs over the copy at "
                                                             << copie->GetRect().left << "," << copie->GetRect().top;
                }
            for (CGfxObjet* texte : Objets<CGfxObjet>(OBJ_GFX_TEXTE))
                EXPECT_TRUE((r & texte->GetRect()).IsRectEmpty()) << "the copy at " << copie->GetRect().left << ","
                                                                  << copie->GetRect().top << " covers the sheet's text";
        }
        // Room there is around B02: each copy takes a place close to it,
        // never a far corner of the sheet.
        const CSize ecart = copie->GetRect().TopLeft() - b02->GetRect().TopLeft();
        EXPECT_LE(std::max(std::abs(ecart.cx), std::abs(ecart.cy)), 10 * 12)
            << "B02 at " << b02->GetRect().left << "," << b02->GetRect().top << ", its copy at "
            << copie->GetRect().left << "," << copie->GetRect().top;
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Links drawn with the mouse from B03's output of the sample to a pasted
// copy of B03 close beside it, and back to B03's own input, at 100 % and
// at 150 %; then the whole sheet copied and pasted. No route runs into a
// block's box (its own blocks' included) or along another net's wire, and
// the pasted links keep their originals' shapes, moved with the copy.
// Links drawn from one output to three inputs of a block standing close
// beside it: each takes a vertical of its own where the room between the
// pins holds one, so the dots where the wires part stand off the inputs'
// arrows; none runs into a box.
TEST_F(FbdSheetTest, LinksOfOneOutputToCloseInputsTakeVerticalsOfTheirOwnAndPartOffThePins)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    uint16_t kEt = 0;
    for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
        if (const uint16_t type = box->GetBloc()->GetType(); type != 35 && type != 23 && type != 38)
            kEt = type;
    ASSERT_NE(kEt, 0);
    CGfxFonction* b03 = BoiteDeType(kEt);
    ASSERT_NE(b03, nullptr);
    const auto entree = [this](CGfxFonction* box, uint32_t numero) -> CGfxConnexion* {
        for (CGfxConnexion* pin : Objets<CGfxConnexion>(OBJ_GFX_CONNEXION))
            if (pin->GetBloc() == box->GetBloc() && pin->GetType() == GFX_PIN_ENTREE && pin->GetNumero() == numero)
                return pin;
        return nullptr;
    };
    CGfxFonction* copie = nullptr;
    ASSERT_NO_FATAL_FAILURE(CopierColler(b03, copie));
    // The copy, still selected, moved right with the arrow key: room for a
    // few verticals between the pins.
    const int gauche = copie->GetRect().left;
    for (int i = 0; i < 24; ++i)
        QTest::keyClick(vue, Qt::Key_Right);
    ProcessEvents();
    ASSERT_GT(copie->GetRect().left - b03->GetRect().right, 36) << gauche << " " << copie->GetRect().left;
    for (uint32_t numero : {0u, 1u, 2u}) {
        ASSERT_NE(entree(copie, numero), nullptr);
        Tirer(Pin(b03, GFX_PIN_SORTIE), entree(copie, numero));
        ProcessEvents();
    }
    std::vector<CGfxLien*> liens;
    for (CGfxLien* lien : Objets<CGfxLien>(OBJ_GFX_LIEN))
        if (lien->GetSource() == Pin(b03, GFX_PIN_SORTIE) && lien->GetDestination()
            && lien->GetDestination()->GetBloc() == copie->GetBloc())
            liens.push_back(lien);
    ASSERT_EQ(liens.size(), 3u) << ::testing::PrintToString(messages.Textes());
    std::set<int> verticales;
    for (CGfxLien* lien : liens) {
        const std::vector<CPoint>& r = lien->GetRoute();
        std::string trace;
        for (const CPoint& p : r)
            trace += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        SCOPED_TRACE(trace);
        ASSERT_TRUE(AngleDroit(*lien));
        ASSERT_EQ(r.size(), 4u);
        verticales.insert(r[1].x);
        for (size_t i = 1; i < r.size(); ++i)
            for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION)) {
                CRect dedans = box->GetRect();
                dedans.DeflateRect(1, 1);
                const CRect segment(std::min(r[i - 1].x, r[i].x), std::min(r[i - 1].y, r[i].y),
                    std::max(r[i - 1].x, r[i].x) + 1, std::max(r[i - 1].y, r[i].y) + 1);
                EXPECT_TRUE((dedans & segment).IsRectEmpty()) << "into the box at " << box->GetRect().left;
            }
    }
    EXPECT_EQ(verticales.size(), 3u);
    // The dots, 10 pixels across, stand clear of the inputs' pins.
    CGfxGestLien* net = liens.front()->GetNet();
    ASSERT_NE(net, nullptr);
    net->BuildJonctions();
    EXPECT_FALSE(net->GetJonctions().empty());
    for (const CPoint& point : net->GetJonctions())
        for (uint32_t numero : {0u, 1u, 2u}) {
            CRect pin = entree(copie, numero)->GetRect();
            pin.InflateRect(5, 5);
            EXPECT_FALSE(pin.PtInRect(point)) << point.x << "," << point.y << " on input " << numero;
        }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdSheetTest, LinksKeepOutOfEveryBoxAndOffOtherNetsAndPastedOnesFollowTheirCopy)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    // Whether a segment runs into a box (along its edge is not into it).
    const auto dans = [](CRect boite, const CPoint& a, const CPoint& b) {
        boite.DeflateRect(1, 1);
        const CRect segment(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        return !(boite & segment).IsRectEmpty();
    };
    // Whether two segments lie on one line with a common stretch.
    const auto sur = [](const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
        if (a.x == b.x && c.x == d.x && a.x == c.x)
            return std::max(std::min(a.y, b.y), std::min(c.y, d.y)) < std::min(std::max(a.y, b.y), std::max(c.y, d.y));
        if (a.y == b.y && c.y == d.y && a.y == c.y)
            return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) < std::min(std::max(a.x, b.x), std::max(c.x, d.x));
        return false;
    };
    const auto sain = [&](const char* quand) {
        SCOPED_TRACE(quand);
        const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
        for (CGfxLien* lien : liens) {
            const std::vector<CPoint>& r = lien->GetRoute();
            ASSERT_TRUE(AngleDroit(*lien));
            for (size_t i = 1; i < r.size(); ++i) {
                for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
                    EXPECT_FALSE(dans(box->GetRect(), r[i - 1], r[i]))
                        << "(" << r[i - 1].x << "," << r[i - 1].y << ")-(" << r[i].x << "," << r[i].y
                        << ") runs into the box at " << box->GetRect().left << "," << box->GetRect().top;
                for (CGfxLien* autre : liens) {
                    if (autre->GetSource() == lien->GetSource())
                        continue;
                    const std::vector<CPoint>& q = autre->GetRoute();
                    for (size_t j = 1; j < q.size(); ++j)
                        EXPECT_FALSE(sur(r[i - 1], r[i], q[j - 1], q[j]))
                            << "(" << r[i - 1].x << "," << r[i - 1].y << ")-(" << r[i].x << "," << r[i].y
                            << ") runs along another net's wire";
                }
            }
        }
    };
    // B03: the sample's AND gate, the block that is not its input, NOT or
    // output.
    uint16_t kEt = 0;
    for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
        if (const uint16_t type = box->GetBloc()->GetType(); type != 35 && type != 23 && type != 38)
            kEt = type;
    ASSERT_NE(kEt, 0);
    const auto entree = [this](CGfxFonction* box, uint32_t numero) -> CGfxConnexion* {
        for (CGfxConnexion* pin : Objets<CGfxConnexion>(OBJ_GFX_CONNEXION))
            if (pin->GetBloc() == box->GetBloc() && pin->GetType() == GFX_PIN_ENTREE && pin->GetNumero() == numero)
                return pin;
        return nullptr;
    };
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    vue->setFocus();
    // The whole sheet copied and pasted: each pasted link has its
    // original's route, moved by the copy's offset, and runs along none of
    // the original nets.
    const auto originaux = Objets<CGfxLien>(OBJ_GFX_LIEN);
    std::vector<std::vector<CPoint>> routes;
    for (CGfxLien* lien : originaux)
        routes.push_back(lien->GetRoute());
    QTest::keyClick(vue, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(vue, Qt::Key_C, Qt::ControlModifier);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, QPoint(vue->viewport()->width() - 30, 30));
    QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
    ProcessEvents();
    const auto tous = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(tous.size(), 2 * originaux.size());
    sain("sheet pasted");
    size_t suivies = 0;
    for (CGfxLien* lien : tous) {
        if (std::find(originaux.begin(), originaux.end(), lien) != originaux.end())
            continue;
        const std::vector<CPoint>& r = lien->GetRoute();
        for (const std::vector<CPoint>& origine : routes) {
            if (origine.size() != r.size())
                continue;
            // At 150 % each pin's place is rounded on its own: a pixel
            // either way.
            const CSize ecart = r.front() - origine.front();
            bool pareil = std::abs(ecart.cx) + std::abs(ecart.cy) > 2;
            for (size_t i = 0; i < r.size() && pareil; ++i) {
                const CSize e = r[i] - origine[i];
                pareil = std::abs(e.cx - ecart.cx) <= 1 && std::abs(e.cy - ecart.cy) <= 1;
            }
            if (pareil) {
                ++suivies;
                break;
            }
        }
    }
    EXPECT_EQ(suivies, originaux.size()) << "pasted links without their original's shape";
    for (const char* zoom : {"100%", "150%"}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(ChoisirZoom(zoom));
        CGfxFonction* b03 = BoiteDeType(kEt);
        ASSERT_NE(b03, nullptr);
        vue->DeselectAll(true);
        CGfxFonction* copie = nullptr;
        ASSERT_NO_FATAL_FAILURE(CopierColler(b03, copie));
        // On the first round the copy stands close beside B03: the room
        // between the pins is less than a cell of the sheet's mask.
        if (std::string(zoom) == "100%") {
            ASSERT_LT(copie->GetRect().left - b03->GetRect().right, 24);
        }
        const size_t liens = Objets<CGfxLien>(OBJ_GFX_LIEN).size();
        // The copy of the second round came with B03's own link back to
        // its second input.
        const bool premier = std::string(zoom) == "100%";
        for (uint32_t numero : {0u, premier ? 1u : 2u, premier ? 2u : 3u}) {
            ASSERT_NE(entree(copie, numero), nullptr);
            Tirer(Pin(b03, GFX_PIN_SORTIE), entree(copie, numero));
            ProcessEvents();
        }
        // And back to one of B03's own free inputs, around its box.
        Tirer(Pin(b03, GFX_PIN_SORTIE), entree(b03, premier ? 1 : 2));
        ProcessEvents();
        ASSERT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), liens + 4) << ::testing::PrintToString(messages.Textes());
        sain("links drawn");
    }

    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Right after the project opens, the first right click on a block that the
// file did not select makes it the selection alone, and the menu's
// "Fenêtre de paramétrage" opens that block's parameters.
TEST_F(FbdSheetTest, TheFirstRightClickAfterOpeningOffersTheClickedBlocksParameterWindow)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirExemple());
    CGfxFonction* et = BoiteDeType(2);
    ASSERT_NE(et, nullptr);
    ASSERT_EQ(vue->GetSelection().GetCount(), 2u) << "the file brings B00 and B01 selected";
    QString titre;
    AnswerNextDialog<CIhmDlgParam>([&](CIhmDlgParam& dialogue) {
        titre = dialogue.windowTitle();
        dialogue.reject();
    });
    bool choisi = false;
    const QStringList entrees =
        RightClickAndChoose(*vue->viewport(), Client(et->GetRect().CenterPoint()), kParametrage, choisi);
    EXPECT_TRUE(choisi) << entrees.join("|").toStdString();
    EXPECT_EQ(titre, "ET logique");
    EXPECT_EQ(vue->GetSelection().GetCount(), 1u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
