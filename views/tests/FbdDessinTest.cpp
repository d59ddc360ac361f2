// Drawing on the FBD sheet in the running program: link segments moved with
// the mouse, links shown as wires or as labels and their labels renamed,
// blocks named by a compilation marked in red, and the shapes of the drawing
// bar drawn, restyled and resized, each edit one undo step.
#include "FeuilleFbdEssai.h"
#include "RoutesEssai.h"

#include "editviews/IhmEditView.h"
#include "views/DrawBar.h"

#include "dialogs/IhmDlgHelp.h"

#include "core/LangString.h"

#include "graphics/GfxConnexion.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxSelection.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QMouseEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

enum : uint32_t {
    kUndo = 57643,
    kVerifier = 32916,
    kRenumeroterLiens = 32907,
    kCablageTexte = 32825,
    kCablageFilaire = 32826,
    kLienTexte = 32886,
    kLienFilaire = 32887,
    kLienLabel = 32888,
    kLigne = 32793,
    kRectangle = 32794,
    kTexte = 32902,
    kImage = 32912,
    kTraitSimple = 32786,
    kTraitDouble = 32787,
    kChoisirTrait = 33062,
    kEpaisseur = 32796,
    kAffecterTrait = 32797,
    kAffecterFond = 32798,
    kTraitTriple = 32788,
};

class FbdDessinTest : public FeuilleFbdEssai {
protected:
    void Ouvrir(const std::string& module = {})
    {
        FeuilleFbdEssai::Ouvrir(module);
        if (!HasFatalFailure())
            vue->resize(900, 700);
    }
    // A drag with the left button, the keys held all along.
    void Glisser(const CPoint& de, const CPoint& a, Qt::KeyboardModifiers touches = {})
    {
        QTest::mousePress(vue->viewport(), Qt::LeftButton, touches, Client(de));
        for (const CPoint& p : {CPoint((de.x + a.x) / 2, (de.y + a.y) / 2), a}) {
            QMouseEvent mouvement(QEvent::MouseMove, Client(p), vue->viewport()->mapToGlobal(Client(p)),
                Qt::NoButton, Qt::LeftButton, touches);
            QApplication::sendEvent(vue->viewport(), &mouvement);
        }
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, touches, Client(a));
    }
    // The rectangle of a shape at 1/1.
    static CRect Logique(CGfxObjet* objet) { return objet->GetRectLogique(); }
};

} // namespace

TEST_F(FbdDessinTest, ASelectedLinksSegmentFollowsTheMouseAtRightAnglesAsOneUndoStep)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* non = Bloc(23, CPoint(336, 240));
    CGfxLien* lien = Lier(entree, non);
    ASSERT_NE(lien, nullptr);
    const std::vector<CPoint> avant = lien->GetRoute();
    ASSERT_GE(avant.size(), 4u);
    // The middle segment runs down between the two blocks.
    const CPoint milieu(avant[1].x, (avant[1].y + avant[2].y) / 2);
    ASSERT_EQ(avant[1].x, avant[2].x);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(milieu));
    ASSERT_EQ(vue->GetLiensSelectionnes().size(), 1u);
    ASSERT_EQ(lien->GetTypeSegment(), 0);

    const int undo = doc->GetNbUndo();
    const CPoint arrivee(milieu.x + 48, milieu.y + 30);
    Glisser(milieu, arrivee);
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatAucun));
    const std::vector<CPoint>& apres = lien->GetRoute();
    EXPECT_TRUE(AngleDroit(*lien));
    // Sideways only, onto the grid: the ends stay on their pins.
    const int x = vue->GetGrilleFeuille().SnapPoint(arrivee).x;
    EXPECT_EQ(apres[1], CPoint(x, avant[1].y));
    EXPECT_EQ(apres[2], CPoint(x, avant[2].y));
    EXPECT_EQ(apres.front(), avant.front());
    EXPECT_EQ(apres.back(), avant.back());
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39007u);

    // Out of the page the segment does not follow.
    const CPoint dehors(vue->GetGrilleFeuille().GetRect().right + 40, milieu.y);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(x, milieu.y)));
    QTest::mouseMove(vue->viewport(), Client(dehors));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(dehors));
    EXPECT_EQ(lien->GetRoute()[1].x, x);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);

    // Undo puts the route back.
    while (doc->GetNbUndo() > undo)
        ASSERT_TRUE(Run(kUndo));
    Rattacher();
    const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 1u);
    EXPECT_EQ(liens[0]->GetRoute()[1].x, avant[1].x);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Boxes close together in columns, as a program read from a module is laid
// out: an input feeding a NOT (B01) three columns on, and an AND on the
// input's row feeding a chain of NOT gates whose second wire takes the
// column just left of B01. The input's wire, drawn last, must go around the
// AND and the chain's first box, where the only room is narrower than a
// cell of the sheet's mask.
TEST_F(FbdDessinTest, AWireDrawnLastBetweenCloseColumnsGoesAroundEveryBox)
{
    Ouvrir();
    CGfxFonction* b00 = Bloc(35, CPoint(45, 60));
    CGfxFonction* b03 = Bloc(2, CPoint(188, 26));
    CGfxFonction* b04 = Bloc(23, CPoint(260, 26));
    CGfxFonction* b01 = Bloc(23, CPoint(332, 26));
    CGfxFonction* b05 = Bloc(23, CPoint(332, 86));
    CGfxFonction* b06 = Bloc(23, CPoint(404, 38));
    CGfxFonction* b02 = Bloc(38, CPoint(569, 60));
    vue->GetGestVue().RebuildMasque();
    for (const auto& [de, a] : std::vector<std::pair<CGfxFonction*, CGfxFonction*>>{
             {b05, b06}, {b01, b02}, {b04, b05}, {b03, b04}, {b00, b03}, {b00, b01}})
        ASSERT_NE(Lier(de, a), nullptr);
    const std::vector<CGfxFonction*> boxes{b00, b03, b04, b01, b05, b06, b02};
    for (CGfxLien* lien : Objets<CGfxLien>(OBJ_GFX_LIEN)) {
        const std::vector<CPoint>& r = lien->GetRoute();
        for (size_t i = 1; i < r.size(); ++i)
            for (CGfxFonction* box : boxes) {
                CRect dedans = box->GetRect();
                dedans.DeflateRect(1, 1);
                const CRect segment(std::min(r[i - 1].x, r[i].x), std::min(r[i - 1].y, r[i].y),
                                    std::max(r[i - 1].x, r[i].x) + 1, std::max(r[i - 1].y, r[i].y) + 1);
                EXPECT_TRUE((dedans & segment).IsRectEmpty())
                    << "(" << r[i - 1].x << "," << r[i - 1].y << ")-(" << r[i].x << "," << r[i].y
                    << ") runs into the box at " << box->GetRect().left << "," << box->GetRect().top;
            }
    }
    // Nor does a wire lie along another source's wire: each input shows where
    // it is fed from (B00's and B04's wires both end in B01's column).
    const std::vector<CGfxLien*> liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    EXPECT_TRUE(SegmentsMeles(liens).empty()) << ::testing::PrintToString(SegmentsMeles(liens));
}

TEST_F(FbdDessinTest, LinksAreShownAsWiresOrAsLabelsPerGroup)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* non = Bloc(23, CPoint(300, 96));
    CGfxFonction* autre = Bloc(23, CPoint(300, 240));
    // New links in text mode: the menu item says so.
    ASSERT_TRUE(Run(kCablageTexte));
    EXPECT_FALSE(vue->m_bModeFilaireDefaut);
    EXPECT_TRUE(Frame()->Commande(kCablageTexte)->isChecked());
    EXPECT_FALSE(Frame()->Commande(kCablageFilaire)->isChecked());
    Tirer(PinDe(entree, GFX_PIN_SORTIE), PinDe(non, GFX_PIN_ENTREE));
    auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 1u);
    EXPECT_FALSE(liens[0]->AreLiensVisibles());

    // Without a selected link the link commands wait.
    EXPECT_FALSE(IsEnabled(kLienFilaire));
    vue->SelectLien(liens[0]);
    ASSERT_TRUE(IsEnabled(kLienFilaire));
    EXPECT_TRUE(Frame()->Commande(kLienTexte)->isChecked());
    ASSERT_TRUE(Run(kLienFilaire));
    EXPECT_TRUE(liens[0]->AreLiensVisibles());
    EXPECT_EQ(doc->GetUndoLibelleId(), 39026u);

    // A link joining a group takes its mode, whatever the default.
    vue->DeselectLiens();
    Tirer(PinDe(entree, GFX_PIN_SORTIE), PinDe(autre, GFX_PIN_ENTREE));
    liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 2u);
    EXPECT_TRUE(liens[1]->AreLiensVisibles());
    // The whole group goes back to labels.
    vue->SelectLien(liens[1]);
    ASSERT_TRUE(Run(kLienTexte));
    EXPECT_FALSE(liens[0]->AreLiensVisibles());
    EXPECT_FALSE(liens[1]->AreLiensVisibles());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdDessinTest, WhereAGroupsWiresPartTheWindowShowsARoundDotAtEveryZoom)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* haut = Bloc(23, CPoint(300, 60));
    CGfxFonction* bas = Bloc(23, CPoint(300, 240));
    Tirer(PinDe(entree, GFX_PIN_SORTIE), PinDe(haut, GFX_PIN_ENTREE));
    Tirer(PinDe(entree, GFX_PIN_SORTIE), PinDe(bas, GFX_PIN_ENTREE));
    const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 2u);
    for (const auto& [num, den] : {std::pair<uint8_t, uint8_t>(1, 1), {3, 2}}) {
        vue->SetZoom(num, den);
        ProcessEvents();
        const CPoint jonction = liens[0]->GetPointJonction(*liens[1]);
        ASSERT_NE(jonction, CPoint()) << int(num);
        // What the window paints: around the junction, a dot 10 pixels
        // across at 1/1 (15 at 3/2) in the wire's colour, where the wires
        // themselves are 2 (3) pixels wide.
        const QImage image = vue->viewport()->grab().toImage();
        const QPoint centre = Client(jonction);
        const int r = 3 * num / den;
        for (const QPoint& d : {QPoint(r, r), QPoint(-r, r), QPoint(r, -r), QPoint(-r, -r)})
            EXPECT_NE(image.pixelColor(centre + d), QColor(Qt::white)) << int(num) << " " << d.x() << "," << d.y();
        EXPECT_EQ(image.pixelColor(centre + QPoint(4 * r, 4 * r)), QColor(Qt::white)) << int(num);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdDessinTest, WhileALinkIsDrawnThePinsThatWouldRefuseItShowNoEntry)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* non = Bloc(23, CPoint(300, 96));
    CGfxFonction* autre = Bloc(23, CPoint(300, 240));
    const CPoint depart = PinDe(non, GFX_PIN_ENTREE)->GetPointConnexion();
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(depart.x - 1, depart.y)));
    ASSERT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatLien));
    const auto survoler = [this](const CPoint& p) {
        QMouseEvent mouvement(QEvent::MouseMove, Client(p), vue->viewport()->mapToGlobal(Client(p)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vue->viewport(), &mouvement);
        return vue->viewport()->cursor().shape();
    };
    // Input to input: refused; input to an output: the pin's own cursor;
    // empty page: cross.
    EXPECT_EQ(survoler(PinDe(autre, GFX_PIN_ENTREE)->GetRect().CenterPoint()), Qt::ForbiddenCursor);
    EXPECT_EQ(survoler(PinDe(entree, GFX_PIN_SORTIE)->GetRect().CenterPoint()), Qt::BitmapCursor);
    EXPECT_EQ(survoler(CPoint(400, 400)), Qt::CrossCursor);
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(400, 400)));
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatAucun));
    EXPECT_TRUE(Objets<CGfxLien>(OBJ_GFX_LIEN).empty());
}

TEST_F(FbdDessinTest, LabelsAreNumberedThenRenamedWhenNoOtherGroupUsesThem)
{
    Ouvrir();
    CGfxFonction* e1 = Bloc(35, CPoint(120, 96));
    CGfxFonction* e2 = Bloc(35, CPoint(120, 240));
    CGfxFonction* n1 = Bloc(23, CPoint(300, 96));
    CGfxFonction* n2 = Bloc(23, CPoint(300, 240));
    ASSERT_TRUE(Run(kCablageTexte));
    Tirer(PinDe(e1, GFX_PIN_SORTIE), PinDe(n1, GFX_PIN_ENTREE));
    Tirer(PinDe(e2, GFX_PIN_SORTIE), PinDe(n2, GFX_PIN_ENTREE));
    const auto liens = Objets<CGfxLien>(OBJ_GFX_LIEN);
    ASSERT_EQ(liens.size(), 2u);

    ASSERT_TRUE(Run(kRenumeroterLiens));
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[0]), "L01");
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[1]), "L02");

    // A click on the first link's label makes it the current link.
    EXPECT_FALSE(IsEnabled(kLienLabel));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(liens[0]->GetRectEtiquette(false).CenterPoint()));
    ASSERT_EQ(vue->GetLienCourant(), liens[0]);
    ASSERT_TRUE(IsEnabled(kLienLabel));

    const auto renommer = [this](const char* texte) {
        AnswerNextDialog([texte](QDialog& d) {
            auto* dialogue = dynamic_cast<CIhmDlgTextLien*>(&d);
            ASSERT_NE(dialogue, nullptr);
            dialogue->GetEdit()->setText(texte);
            d.accept();
        });
        EXPECT_TRUE(Run(kLienLabel));
    };
    // Another group's label, in any case, is refused.
    const int undo = doc->GetNbUndo();
    renommer("l02");
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().front(), QString::fromUtf8("Ce label existe déjà dans votre projet").toLatin1().toStdString());
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[0]), "L01");
    // The same text changes nothing.
    renommer("L01");
    EXPECT_EQ(doc->GetNbUndo(), undo);
    renommer("MOTEUR");
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[0]), "MOTEUR");
    EXPECT_EQ(doc->GetUndoLibelleId(), 39025u);
    // Numbered again, the typed label stays.
    ASSERT_TRUE(Run(kRenumeroterLiens));
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[0]), "MOTEUR");
    EXPECT_EQ(CIhmEditView::LibelleLien(liens[1]), "L01");
    EXPECT_EQ(messages.calls.size(), 1u);
}

TEST_F(FbdDessinTest, StepsOutsideAnyChartAreMarkedInRedByTheCheck)
{
    Ouvrir();
    CGfxFonction* a = nullptr;
    CGfxFonction* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(EtapesHorsGrafcet(a, b));
    CGfxFonction* entree = Bloc(35, CPoint(420, 96));
    ASSERT_NE(entree, nullptr);

    ASSERT_TRUE(Run(kVerifier));
    ASSERT_FALSE(messages.calls.empty());
    const auto marques = Objets<CGfxObjet>(OBJ_GFX_OBJ_FOUND);
    ASSERT_EQ(marques.size(), 2u);
    for (CGfxObjet* marque : marques) {
        CRect r = marque->GetRect();
        r.InflateRect(1, 1);
        EXPECT_TRUE(r == a->GetRect() || r == b->GetRect());
        EXPECT_NE(r, entree->GetRect());
    }
    // Red, and drawn over everything else.
    for (CGfxObjet* marque : marques)
        EXPECT_EQ(static_cast<CGfxForme*>(marque)->GetCouleurPen(), RGB(255, 0, 0));
    EXPECT_EQ(GfxObjetOf(vue->GetGestVue().GetTail()), marques.back());

    // Checked again, the markers are not doubled.
    messages.calls.clear();
    ASSERT_TRUE(Run(kVerifier));
    EXPECT_EQ(Objets<CGfxObjet>(OBJ_GFX_OBJ_FOUND).size(), 2u);
}

#ifdef QUARN_FAKELIBS_DIR
TEST_F(FbdDessinTest, TimeProgramModifiersFedByATimeSwitchPassTheCheckAndOthersAreMarkedInRed)
{
    InstallerMetier("metier_modif.so", 350);
    InstallerMetier("metier_201.so", 201);
    // A module with a clock whose performance category the sample
    // libraries have an entry for.
    Ouvrir("Q2M10RAD");
    // A business function between an input and an output compiles.
    CGfxFonction* entree = Bloc(35, CPoint(60, 420));
    CGfxFonction* metier = Bloc(201, CPoint(300, 420));
    CGfxFonction* sortie = Bloc(38, CPoint(540, 420));
    ASSERT_TRUE(entree && metier && sortie);
    ASSERT_NE(Lier(entree, metier), nullptr);
    ASSERT_NE(Lier(metier, sortie), nullptr);
    vue->GetGestVue().RebuildMasque();
    bool rapport = false;
    AnswerNextDialog([&](QDialog& dialogue) {
        rapport = true;
        dialogue.accept();
    });
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(WaitFor([&] { return rapport; }, std::chrono::seconds(60))) << ::testing::PrintToString(messages.Textes());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    EXPECT_TRUE(Objets<CGfxObjet>(OBJ_GFX_OBJ_FOUND).empty());

    // Two modifiers: one fed by the time switch's output, which gives it the
    // switch's program, and one fed by nothing.
    CGfxFonction* horloge = Bloc(29, CPoint(60, 96));
    CGfxFonction* relie = Bloc(350, CPoint(300, 96));
    CGfxFonction* libre = Bloc(350, CPoint(300, 240));
    ASSERT_TRUE(horloge && relie && libre);
    ASSERT_NE(Lier(horloge, relie), nullptr);
    vue->GetGestVue().RebuildMasque();
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().front().rfind(LoadLangString(37210), 0), 0u) << messages.Textes().front();
    const auto marques = Objets<CGfxObjet>(OBJ_GFX_OBJ_FOUND);
    ASSERT_EQ(marques.size(), 1u);
    CRect r = marques.front()->GetRect();
    r.InflateRect(1, 1);
    EXPECT_EQ(r, libre->GetRect());
    // Drawn in red around the unfed modifier only.
    const QImage image = vue->RendreImage();
    const CPoint scroll = vue->GetScrollPos();
    const auto rouge = [&](const CRect& r) {
        for (int x = r.left; x < r.right; ++x)
            for (int y : {r.top + 1, r.bottom - 2})
                if (image.pixel(x - scroll.x, y - scroll.y) == qRgb(255, 0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(rouge(libre->GetRect()));
    EXPECT_FALSE(rouge(relie->GetRect()));
    EXPECT_FALSE(rouge(horloge->GetRect()));
    EXPECT_FALSE(rouge(metier->GetRect()));

    // Fed too, it passes: the check reports no fault.
    ASSERT_NE(Lier(horloge, libre), nullptr);
    vue->GetGestVue().RebuildMasque();
    messages.calls.clear();
    rapport = false;
    AnswerNextDialog([&](QDialog& dialogue) {
        rapport = true;
        dialogue.accept();
    });
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(WaitFor([&] { return rapport; }, std::chrono::seconds(60))) << ::testing::PrintToString(messages.Textes());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
#endif

TEST_F(FbdDessinTest, ShapesAreDrawnRestyledAndResizedEachEditOneNamedUndoStep)
{
    Ouvrir();
    // A tool chosen twice is disarmed.
    ASSERT_TRUE(Run(kRectangle));
    EXPECT_EQ(vue->GetOutil(), uint32_t(kRectangle));
    EXPECT_TRUE(Frame()->Commande(kRectangle)->isChecked());
    ASSERT_TRUE(Run(kRectangle));
    EXPECT_EQ(vue->GetOutil(), 0u);
    EXPECT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatAucun));

    // A rectangle dragged on the page, snapped to the grid.
    ASSERT_TRUE(Run(kRectangle));
    Glisser(CPoint(203, 149), CPoint(301, 229));
    auto carres = Objets<CGfxCarre>(OBJ_GFX_CARRE);
    ASSERT_EQ(carres.size(), 1u);
    CGfxCarre* carre = carres[0];
    EXPECT_EQ(Logique(carre), CRect(204, 144, 300, 228));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39013u);
    EXPECT_EQ(vue->GetOutil(), 0u);
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    const QImage image = vue->RendreImage();
    const CPoint s = vue->GetScrollPos();
    EXPECT_EQ(image.pixel(carre->GetRect().left - s.x, carre->GetRect().top + 10 - s.y) & 0xFFFFFF, 0u);

    // The line colour chosen in the colour dialog goes to the selection.
    AnswerNextDialog<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(255, 0, 0));
        d.accept();
    });
    ASSERT_TRUE(Run(kChoisirTrait));
    EXPECT_EQ(carre->GetCouleurPen(), RGB(255, 0, 0));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39014u);
    ASSERT_TRUE(Run(kTraitDouble));
    EXPECT_EQ(carre->GetLargeurPen(), 2);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39016u);

    // The bottom-right handle grows it.
    const int undo = doc->GetNbUndo();
    CPoint poignee;
    for (int d = -6; d <= 6 && poignee == CPoint(); ++d) {
        const CPoint p(carre->GetRect().right + d, carre->GetRect().bottom + d);
        uint32_t code = 0;
        if (vue->GetSelection().FindHandle(p, code) && code == GFX_POIGNEE_BAS_DROITE)
            poignee = p;
    }
    ASSERT_NE(poignee, CPoint());
    Glisser(poignee, CPoint(poignee.x + 48, poignee.y + 24));
    EXPECT_EQ(Logique(carre), CRect(204, 144, 348, 252));
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39017u);
    // Dragged out past the sheet's left edge, the size is refused: the shape
    // stays, and the undo list gains no step that would do nothing.
    const CRect page = vue->GetGrilleFeuille().GetRect();
    ASSERT_GT(page.left - vue->GetScrollPos().x, 8);
    Glisser(CPoint(poignee.x + 48, poignee.y + 24), CPoint(page.left - 4, poignee.y + 24));
    EXPECT_EQ(Logique(carre), CRect(204, 144, 348, 252));
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);

    // With Alt the grid lets go; two selected shapes resized are two steps.
    ASSERT_TRUE(Run(kRectangle));
    Glisser(CPoint(401, 149), CPoint(463, 211), Qt::AltModifier);
    carres = Objets<CGfxCarre>(OBJ_GFX_CARRE);
    ASSERT_EQ(carres.size(), 2u);
    EXPECT_EQ(Logique(carres[1]), CRect(401, 149, 463, 211));
    vue->SelectObjet(carre);
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    const int avantDeux = doc->GetNbUndo();
    Glisser(CPoint(poignee.x + 48, poignee.y + 24), CPoint(poignee.x + 72, poignee.y + 48));
    EXPECT_EQ(doc->GetNbUndo(), avantDeux + 2);
    EXPECT_EQ(Logique(carre), CRect(204, 144, 372, 276));
    EXPECT_EQ(Logique(carres[1]), CRect(401, 149, 487, 235));
    vue->DeselectAll(true);

    // A line dragged up to the right keeps that direction.
    ASSERT_TRUE(Run(kLigne));
    Glisser(CPoint(420, 300), CPoint(516, 204));
    const auto lignes = Objets<CGfxLigne>(OBJ_GFX_LIGNE);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0]->GetDirection(), uint32_t(GFX_LIGNE_MONTANTE));
    EXPECT_EQ(Logique(lignes[0]), CRect(420, 204, 516, 300));
    // Its top-right end follows its handle; the direction stays.
    CPoint bout;
    for (int d = -6; d <= 6 && bout == CPoint(); ++d) {
        const CPoint p(lignes[0]->GetRect().right + d, lignes[0]->GetRect().top - d);
        uint32_t code = 0;
        if (vue->GetSelection().FindHandle(p, code) && code == GFX_POIGNEE_HAUT_DROITE)
            bout = p;
    }
    ASSERT_NE(bout, CPoint());
    Glisser(bout, CPoint(bout.x + 24, bout.y - 24));
    EXPECT_EQ(Logique(lignes[0]), CRect(420, 180, 540, 300));
    EXPECT_EQ(lignes[0]->GetDirection(), uint32_t(GFX_LIGNE_MONTANTE));

    // A text zone opens its editor at once.
    ASSERT_TRUE(Run(kTexte));
    Glisser(CPoint(120, 300), CPoint(240, 336));
    EXPECT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 1u);
    EXPECT_NE(vue->GetEditTexte(), nullptr);
    vue->CloseEditTexte();

    // Undo takes the last shape back.
    ASSERT_TRUE(Run(kUndo));
    Rattacher();
    EXPECT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 0u);
    EXPECT_EQ(Objets<CGfxCarre>(OBJ_GFX_CARRE).size(), 2u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdDessinTest, TextTypedWithTheTextToolShowsAndEscapeGivesAnEditedTextBack)
{
    Ouvrir();
    // A click with the text tool opens an edit with room for a line; what
    // is typed shows in it, and a click into it keeps it open.
    ASSERT_TRUE(Run(kTexte));
    Glisser(CPoint(300, 400), CPoint(300, 400));
    ASSERT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 1u);
    CGfxTexte* texte = Objets<CGfxTexte>(OBJ_GFX_TEXTE).front();
    CIhmCtrlColorEdit* edit = vue->GetEditTexte();
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->width(), 100);
    QTest::keyClicks(edit, "Pompe");
    EXPECT_EQ(edit->text(), "Pompe");
    const QImage vu = edit->grab().toImage();
    int sombres = 0;
    for (int x = 0; x < vu.width(); ++x)
        for (int y = 0; y < vu.height(); ++y)
            sombres += qGray(vu.pixel(x, y)) < 100;
    EXPECT_GT(sombres, 20) << "the typed characters are not drawn in the edit";
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    EXPECT_EQ(vue->GetEditTexte(), edit);
    // Return keeps the text: the sheet draws it in its zone.
    const int undo = doc->GetNbUndo();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    ASSERT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 1u);
    EXPECT_EQ(texte->GetTexteNote(), "Pompe");
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39022u);
    const CRect zone = texte->GetRect();
    EXPECT_GE(zone.Width(), 100);
    const QImage image = vue->RendreImage();
    const CPoint s = vue->GetScrollPos();
    int encre = 0;
    for (int x = zone.left + 3; x < zone.right - 3; ++x)
        for (int y = zone.top + 3; y < zone.bottom - 3; ++y)
            encre += qGray(image.pixel(x - s.x, y - s.y)) < 100;
    EXPECT_GT(encre, 20) << "the sheet does not draw the text";

    // Escape on an edited text gives its text back and changes nothing.
    doc->SetModifiedFlag(false);
    const int avant = doc->GetNbUndo();
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, Client(zone.CenterPoint()));
    edit = vue->GetEditTexte();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Vanne");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    EXPECT_EQ(texte->GetTexteNote(), "Pompe");
    EXPECT_EQ(doc->GetNbUndo(), avant);
    EXPECT_FALSE(doc->IsModified());

    // A zone dragged smaller than a line and left empty, its edit closed by
    // a click elsewhere, stays a framed zone of the size dragged, one step
    // to undo.
    ASSERT_TRUE(Run(kTexte));
    Glisser(CPoint(300, 504), CPoint(372, 528));
    ASSERT_NE(vue->GetEditTexte(), nullptr);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(600, 600)));
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    const auto zones = Objets<CGfxTexte>(OBJ_GFX_TEXTE);
    ASSERT_EQ(zones.size(), 2u);
    CGfxTexte* vide = zones.front() == texte ? zones.back() : zones.front();
    EXPECT_EQ(Logique(vide), CRect(300, 504, 372, 528));
    EXPECT_EQ(vide->GetTexteNote(), "");
    EXPECT_EQ(doc->GetUndoLibelleId(), 39013u);
    const QImage cadre = vue->RendreImage();
    const CPoint d = vue->GetScrollPos();
    const CRect r = vide->GetRect();
    int trait = 0;
    for (int x = r.left + 4; x < r.right - 4; ++x)
        trait += qGray(cadre.pixel(x - d.x, r.top - d.y)) < 100 || qGray(cadre.pixel(x - d.x, r.top + 1 - d.y)) < 100;
    EXPECT_GT(trait, r.Width() / 2) << "the empty zone's frame is not drawn";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdDessinTest, ASheetBorderDraggedBeyondTheWindowScrollsTheViewAsTheSheetGrows)
{
    Ouvrir();
    QScrollBar* h = vue->horizontalScrollBar();
    const CRect avant = vue->GetGrilleFeuille().GetRect();
    // The right border in sight, then dragged out of the window.
    h->setValue(std::max(0, avant.right - 600));
    const int depart = h->value();
    const CPoint bord(avant.right, avant.top + 10);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(bord));
    const QPoint dehors(vue->viewport()->width() + 60, Client(bord).y());
    QMouseEvent mouvement(QEvent::MouseMove, dehors, vue->viewport()->mapToGlobal(dehors), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(vue->viewport(), &mouvement);
    const CRect apres = vue->GetGrilleFeuille().GetRect();
    EXPECT_GT(apres.right, avant.right + 60);
    EXPECT_GT(h->value(), depart) << "the view did not follow the border";
    // Never further than the margin beyond the sheet.
    EXPECT_LE(h->value() + vue->viewport()->width(), apres.right + 100);
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, dehors);
    EXPECT_EQ(vue->GetGrilleFeuille().GetRect().bottom, avant.bottom);
}

TEST_F(FbdDessinTest, GroupingKeepsEveryShapeInOneFrame)
{
    Ouvrir();
    for (const auto& [de, a] : {std::pair{CPoint(203, 149), CPoint(301, 229)}, std::pair{CPoint(403, 149), CPoint(501, 229)}}) {
        ASSERT_TRUE(Run(kRectangle));
        Glisser(de, a);
    }
    ASSERT_EQ(Objets<CGfxCarre>(OBJ_GFX_CARRE).size(), 2u);
    constexpr uint32_t kToutSelectionner = 57642;
    constexpr uint32_t kGrouper = 32809;
    constexpr uint32_t kDissocier = 32810;
    ASSERT_TRUE(Run(kToutSelectionner));
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    ASSERT_TRUE(Run(kGrouper));
    // Both shapes stay selected, under the one permanent frame of the group.
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    EXPECT_EQ(vue->GetSelection().GetCount(), 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39001u);

    // Cleared, then a click on one shape selects the whole group.
    const auto cliquer = [this](const CPoint& p) {
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(p));
        ProcessEvents();
    };
    cliquer(CPoint(350, 330));
    EXPECT_TRUE(vue->ObjetsSelectionnes().empty());
    cliquer(CPoint(250, 190));
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 2u);

    // The group is kept with the sheet.
    cliquer(CPoint(350, 330));
    const std::filesystem::path chemin = Folder() / "Q2User" / "groupe.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    Rattacher();
    vue->resize(900, 700);
    cliquer(CPoint(450, 190));
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 2u);

    // Ungrouped, each shape is selected alone again.
    ASSERT_TRUE(Run(kDissocier));
    EXPECT_EQ(vue->GetSelection().GetCount(), 2);
    cliquer(CPoint(350, 330));
    cliquer(CPoint(250, 190));
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    // Undo groups them again.
    ASSERT_TRUE(Run(kUndo));
    Rattacher();
    vue->resize(900, 700);
    cliquer(CPoint(450, 190));
    EXPECT_EQ(vue->ObjetsSelectionnes().size(), 2u);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FbdDessinTest, APictureThatWouldLeaveThePageIsRefused)
{
    Ouvrir();
    const std::filesystem::path chemin = Folder() / "Q2User" / "motif.bmp";
    QImage motif(120, 80, QImage::Format_RGB32);
    motif.fill(Qt::blue);
    ASSERT_TRUE(motif.save(QString::fromStdString(chemin.string()), "BMP"));
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kImage));
    ASSERT_EQ(vue->GetOutil(), uint32_t(kImage));
    const CRect page = vue->GetGrilleFeuille().GetRect();
    const CPoint coin(page.right - 60, page.bottom - 60);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(coin));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(coin));
    EXPECT_TRUE(Objets<CGfxObjet>(OBJ_GFX_BITMAP).empty());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().front().substr(0, 40), "L'image que vous voulez introduire n'est");

    // Inside the page it takes its own size.
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kImage));
    const CPoint dedans(page.left + 120, page.top + 60);
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(dedans));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(dedans));
    const auto images = Objets<CGfxObjet>(OBJ_GFX_BITMAP);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->GetRectLogique().Width(), 120);
    EXPECT_EQ(images[0]->GetRectLogique().Height(), 80);
}

// A file that is no picture, or a picture file gone before the click, puts
// nothing on the sheet; a picture whose file went before a save is saved
// without its pixels once, told by its path, and the project then reopens and
// saves again without a word.
TEST_F(FbdDessinTest, APictureFileThatCannotBeReadPutsNothingOnTheSheetAndSavesCleanly)
{
    Ouvrir();
    const CRect page = vue->GetGrilleFeuille().GetRect();
    const CPoint dedans(page.left + 120, page.top + 60);
    const auto cliquer = [&] {
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(dedans));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(dedans));
    };
    const auto acces = [](const std::filesystem::path& fichier) {
        return "Erreur lors de l'acc\xe8s au fichier : " + fichier.string();
    };
    const std::filesystem::path texte = Folder() / "Q2User" / "notes.bmp";
    std::ofstream(texte) << "pas une image";
    AnswerNextFileDialog(texte);
    ASSERT_TRUE(Run(kImage));
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{acces(texte)});
    EXPECT_NE(vue->GetOutil(), uint32_t(kImage));
    cliquer();
    EXPECT_TRUE(Objets<CGfxObjet>(OBJ_GFX_BITMAP).empty());

    const std::filesystem::path chemin = Folder() / "Q2User" / "motif.bmp";
    QImage motif(40, 30, QImage::Format_RGB32);
    motif.fill(Qt::blue);
    ASSERT_TRUE(motif.save(QString::fromStdString(chemin.string()), "BMP"));
    messages.calls.clear();
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kImage));
    ASSERT_EQ(vue->GetOutil(), uint32_t(kImage));
    std::filesystem::remove(chemin);
    cliquer();
    EXPECT_TRUE(Objets<CGfxObjet>(OBJ_GFX_BITMAP).empty());
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{acces(chemin)});

    // Placed, then its file gone before the save.
    ASSERT_TRUE(motif.save(QString::fromStdString(chemin.string()), "BMP"));
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kImage));
    cliquer();
    ASSERT_EQ(Objets<CGfxObjet>(OBJ_GFX_BITMAP).size(), 1u);
    vue->RendreImage();
    std::filesystem::remove(chemin);
    messages.calls.clear();
    const std::filesystem::path projet = Folder() / "Q2User" / "image.qy2";
    ASSERT_TRUE(SaveCloseReopen(projet));
    Rattacher();
    EXPECT_EQ(messages.Textes(), std::vector<std::string>{acces(chemin)});
    EXPECT_EQ(Objets<CGfxObjet>(OBJ_GFX_BITMAP).size(), 1u);
    messages.calls.clear();
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "image2.qy2"));
    Rattacher();
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(Objets<CGfxObjet>(OBJ_GFX_BITMAP).size(), 1u);
}

TEST_F(FbdDessinTest, InSimulationAClickOnTheInputBlockHoldsItsValue)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* non = Bloc(23, CPoint(240, 96));
    CGfxFonction* sortie = Bloc(38, CPoint(400, 216));
    entree->GetBloc()->SetParamMot(0, 1);
    sortie->GetBloc()->SetParamMot(0, 1);
    Lier(entree, non);
    Lier(non, sortie);
    ASSERT_TRUE(Run(32812));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CFctBase* blocNon = non->GetBloc();
    const auto sortieNon = [&] {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = blocNon->GetSortie(0)->nValeur;
        m.Unlock();
        return v;
    };
    ASSERT_TRUE(WaitFor([&] { return sortieNon() == 1; }));

    // The hand over the input block, the arrow elsewhere.
    const auto survoler = [this](const CPoint& p) {
        QMouseEvent mouvement(QEvent::MouseMove, Client(p), vue->viewport()->mapToGlobal(Client(p)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vue->viewport(), &mouvement);
        return vue->viewport()->cursor().shape();
    };
    EXPECT_EQ(survoler(entree->GetRect().CenterPoint()), Qt::PointingHandCursor);
    EXPECT_EQ(survoler(CPoint(300, 400)), Qt::ArrowCursor);

    // A click on the input block asks the value its point is held at: its
    // output is held ON and the forcing goes to the simulator.
    AnswerNextDialog([](QDialog& d) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&d);
        ASSERT_NE(dialogue, nullptr);
        dialogue->GetRadios()->button(1)->setChecked(true);
        d.accept();
    });
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(entree->GetRect().CenterPoint()));
    CGfxConnexion* pin = PinDe(entree, GFX_PIN_SORTIE);
    EXPECT_EQ(pin->GetPinEtat(), 2u);
    EXPECT_EQ(pin->GetPinValeur(), 1u);
    EXPECT_EQ(PendingDialogAnswers(), 0u);

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(32811));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
}

TEST_F(FbdDessinTest, TheDrawingBarsArrowsSetTheWidthAndColoursOfTheSelectedShapeEachUndoable)
{
    Ouvrir();
    ASSERT_TRUE(Run(kRectangle));
    Glisser(CPoint(203, 149), CPoint(301, 229));
    const auto carres = Objets<CGfxCarre>(OBJ_GFX_CARRE);
    ASSERT_EQ(carres.size(), 1u);
    CGfxCarre* carre = carres[0];
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    const uint32_t traitAvant = carre->GetCouleurPen();
    const uint32_t fondAvant = carre->GetCouleurFond();
    const int largeurAvant = carre->GetLargeurPen();

    // Nothing selected: the width and colour buttons change the current
    // style only, the document takes no undo step.
    vue->DeselectAll(true);
    const int pasVide = doc->GetNbUndo();
    const bool modifie = doc->IsModified();
    for (uint32_t id : {kEpaisseur, kAffecterTrait, kAffecterFond})
        Run(id);
    EXPECT_EQ(doc->GetNbUndo(), pasVide);
    EXPECT_EQ(doc->IsModified(), modifie);
    vue->SelectObjet(carre);

    auto* barre = qobject_cast<CIhmDrawBar*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_DESSIN));
    ASSERT_NE(barre, nullptr);
    Frame()->MettreAJourCommandes();
    // A press on a button's arrow, as a user makes it.
    const auto fleche = [&](uint32_t id) {
        auto* bouton = qobject_cast<QToolButton*>(barre->widgetForAction(Frame()->Commande(id)));
        if (!bouton) {
            ADD_FAILURE() << id << " has no button";
            return;
        }
        EXPECT_TRUE(bouton->isEnabled()) << id;
        const QRect r = CIhmDrawBar::RectFleche(*bouton);
        EXPECT_FALSE(r.isEmpty()) << id;
        QTest::mouseClick(bouton, Qt::LeftButton, {}, r.center());
        ProcessEvents();
    };

    // The width arrow opens the three widths under the button; the triple
    // one goes to the selected shape.
    QStringList entrees;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            entrees << action->text();
        Frame()->Commande(kTraitTriple)->trigger();
        menu->close();
    });
    fleche(kEpaisseur);
    EXPECT_EQ(entrees, QStringList({Frame()->Commande(kTraitSimple)->text(), Frame()->Commande(kTraitDouble)->text(),
                           Frame()->Commande(kTraitTriple)->text()}));
    EXPECT_EQ(carre->GetLargeurPen(), 3);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39016u);

    // The colour arrows choose the colour at once and give it to the shape.
    AnswerNextDialog<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 0, 255));
        d.accept();
    });
    fleche(kAffecterTrait);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_EQ(carre->GetCouleurPen(), RGB(0, 0, 255));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39014u);
    AnswerNextDialog<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 200, 0));
        d.accept();
    });
    fleche(kAffecterFond);
    EXPECT_EQ(carre->GetCouleurFond(), RGB(0, 200, 0));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39015u);
    // The strips under the colour buttons show the view's new colours.
    uint32_t trait = 0;
    uint32_t fond = 0;
    barre->CouleursCourantes(trait, fond);
    EXPECT_EQ(trait, RGB(0, 0, 255));
    EXPECT_EQ(fond, RGB(0, 200, 0));
    // A cancelled dialog changes nothing.
    const int pas = doc->GetNbUndo();
    AnswerNextDialog<QColorDialog>([](QColorDialog& d) { d.reject(); });
    fleche(kAffecterFond);
    EXPECT_EQ(doc->GetNbUndo(), pas);
    EXPECT_EQ(carre->GetCouleurFond(), RGB(0, 200, 0));

    // Three undos bring the shape's width and colours back.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(kUndo));
    Rattacher();
    const auto apres = Objets<CGfxCarre>(OBJ_GFX_CARRE);
    ASSERT_EQ(apres.size(), 1u);
    EXPECT_EQ(apres[0]->GetLargeurPen(), largeurAvant);
    EXPECT_EQ(apres[0]->GetCouleurPen(), traitAvant);
    EXPECT_EQ(apres[0]->GetCouleurFond(), fondAvant);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(FbdDessinTest, APinDrawsThePointerOntoItsMiddleAndNamesItselfSooner)
{
    Ouvrir();
    vue->show();
    CGfxFonction* entree = Bloc(35, CPoint(120, 96));
    CGfxFonction* non = Bloc(23, CPoint(336, 240));
    CGfxConnexion* sortie = PinDe(entree, GFX_PIN_SORTIE);
    CGfxConnexion* cible = PinDe(non, GFX_PIN_ENTREE);
    ASSERT_NE(sortie, nullptr);
    ASSERT_NE(cible, nullptr);
    const int normal = vue->DelaiBulleNormal();
    const auto bouger = [&](const CPoint& p, Qt::MouseButtons boutons = Qt::NoButton) {
        QMouseEvent mouvement(QEvent::MouseMove, Client(p), vue->viewport()->mapToGlobal(Client(p)), Qt::NoButton,
            boutons, Qt::NoModifier);
        QApplication::sendEvent(vue->viewport(), &mouvement);
    };
    const auto pointeur = [&] { return vue->viewport()->mapFromGlobal(QCursor::pos()); };

    // Off the pins the tooltips keep their pace.
    bouger(CPoint(250, 330));
    EXPECT_FALSE(vue->IsPinPlace());
    EXPECT_EQ(vue->GetDelaiBulle(), normal);

    // Onto a corner of the pin: the pointer goes to its middle, once.
    const CRect r = sortie->GetRect();
    bouger(CPoint(r.left, r.top));
    ASSERT_TRUE(vue->IsPinPlace());
    EXPECT_EQ(pointeur(), Client(r.CenterPoint()));
    EXPECT_EQ(vue->GetDelaiBulle(), normal / 3);
    EXPECT_NE(vue->viewport()->cursor().shape(), Qt::ArrowCursor);
    // The pin's name shows after the shorter delay.
    EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(QToolTip::text().isEmpty());
    QToolTip::hideText();
    // Moving on the pin leaves the pointer where the user puts it.
    QCursor::setPos(vue->viewport()->mapToGlobal(Client(CPoint(r.left, r.top))));
    bouger(CPoint(r.left, r.top));
    EXPECT_EQ(pointeur(), Client(CPoint(r.left, r.top)));
    // Off it: the arrow and the usual delay again.
    bouger(CPoint(250, 330));
    EXPECT_FALSE(vue->IsPinPlace());
    EXPECT_EQ(vue->GetDelaiBulle(), normal);
    EXPECT_EQ(vue->viewport()->cursor().shape(), Qt::ArrowCursor);

    // While a link is drawn, the end pin draws the rubber line onto itself
    // and a release there links the two.
    const CPoint p = sortie->GetPointConnexion();
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(p.x - 1, p.y)));
    ASSERT_EQ(vue->GetEtat(), int(CIhmBaseView::kEtatLien));
    bouger(CPoint(250, 330), Qt::LeftButton);
    const CRect c = cible->GetRect();
    bouger(CPoint(c.right - 1, c.bottom - 1), Qt::LeftButton);
    EXPECT_TRUE(vue->IsPinPlace());
    EXPECT_EQ(pointeur(), Client(c.CenterPoint()));
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, pointeur());
    EXPECT_EQ(Objets<CGfxLien>(OBJ_GFX_LIEN).size(), 1u);
    EXPECT_TRUE(cible->IsConnectee());
    EXPECT_TRUE(messages.calls.empty());
}

// Saving while a text is being typed in place writes what the edit shows:
// the typed text goes into the file, a zone left empty goes in as the empty
// framed zone the user drew, and the save itself takes no undo step and
// leaves the project unmodified. A command on the selection given while a
// zone's edit is open ends the edit first and acts on the zone.
TEST_F(FbdDessinTest, ASelectionCommandOverATextZoneStillOpenEndsItsEditFirst)
{
    Ouvrir();
    // Align top, bring to front, delete.
    size_t zones = 0;
    for (const uint32_t commande : {32801u, 32807u, 57632u}) {
        SCOPED_TRACE(commande);
        ASSERT_TRUE(Run(kTexte));
        Glisser(CPoint(300, 500), CPoint(300, 500));
        ASSERT_NE(vue->GetEditTexte(), nullptr);
        ASSERT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), ++zones);
        Run(commande);
        EXPECT_EQ(vue->GetEditTexte(), nullptr);
        if (commande == 57632u)
            --zones;
        EXPECT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), zones);
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(FbdDessinTest, ATextStillBeingTypedWhenTheProjectIsSavedGoesIntoTheFile)
{
    Ouvrir();
    const std::filesystem::path chemin = Folder() / "Q2User" / "texte.qy2";
    // Typed, and saved with the edit still open.
    ASSERT_TRUE(Run(kTexte));
    Glisser(CPoint(300, 400), CPoint(300, 400));
    ASSERT_NE(vue->GetEditTexte(), nullptr);
    QTest::keyClicks(vue->GetEditTexte(), "Pompe");
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(57604));
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 1u);

    // A zone left empty, saved with its edit open.
    ASSERT_TRUE(Run(kTexte));
    Glisser(CPoint(300, 500), CPoint(300, 500));
    ASSERT_NE(vue->GetEditTexte(), nullptr);
    ASSERT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 2u);
    const int undo = doc->GetNbUndo();
    ASSERT_TRUE(Run(57603));
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetNbUndo(), undo);
    EXPECT_EQ(Objets<CGfxTexte>(OBJ_GFX_TEXTE).size(), 2u);
    ASSERT_TRUE(Run(57602));

    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(57601));
    ASSERT_NO_FATAL_FAILURE(Rattacher());
    std::vector<std::string> lus;
    for (CGfxTexte* texte : Objets<CGfxTexte>(OBJ_GFX_TEXTE))
        lus.push_back(texte->GetTexteNote());
    std::sort(lus.begin(), lus.end());
    EXPECT_EQ(lus, (std::vector<std::string>{"", "Pompe"}));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
