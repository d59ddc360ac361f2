// The FBD edit frame in the running program: a new document's window is the
// edit frame over the document's sheet; blocks and links drawn by the base
// view at two zooms, selected by a rubber band, copied, dropped into another
// view, and brought back by undo, all through the command table.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmEditView.h"

#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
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
};

class EditFrameTest : public ProgrammeTest {
protected:
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Run(kNew));
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        cadre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = qobject_cast<CIhmEditView*>(cadre->GetVue());
        ASSERT_NE(vue, nullptr);
        doc = &dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc();
        vue->resize(800, 600);
    }

    // A block of the type with its box, pins and labels on the sheet.
    CGfxFonction* Bloc(uint16_t type, const CPoint& position)
    {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc);
        EXPECT_NE(bloc, nullptr) << type;
        CGfxFonction* box = GfxCreateGraphiques(bloc, &vue->GetGestVue());
        box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
        box->MoveTo(position);
        return box;
    }
    static CGfxConnexion* Pin(CGfxFonction* box, uint32_t type)
    {
        CBaseGestObjet pins(false);
        CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
        CGfxConnexion* trouve = nullptr;
        for (POSITION pos = pins.GetHeadPosition(); pos && !trouve;)
            if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos)); pin->GetType() == type)
                trouve = pin;
        pins.RemoveAll();
        return trouve;
    }
    CGfxLien* Lier(CGfxFonction* de, CGfxFonction* a)
    {
        CGfxLien* lien = CGfxLien::Create(Pin(de, GFX_PIN_SORTIE), Pin(a, GFX_PIN_ENTREE), true);
        EXPECT_NE(lien, nullptr);
        vue->AddGfxObjet(lien);
        return lien;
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

    CIhmEditFrame* cadre = nullptr;
    CIhmEditView* vue = nullptr;
    CIhmProjetDoc* doc = nullptr;
};

} // namespace

TEST_F(EditFrameTest, ANewFbdDocumentOpensTheEditFrameOverItsSheet)
{
    Ouvrir();
    EXPECT_EQ(vue->GetKind(), uint32_t(GFX_VUE_EDITION));
    EXPECT_EQ(vue->GetDocument(), doc);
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
    EXPECT_FALSE(IsEnabled(57609));
    EXPECT_FALSE(IsEnabled(kSimulation));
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
    ASSERT_TRUE(IsEnabled(kUndo));

    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Boites().size(), 2u);
    EXPECT_EQ(NbBlocs(), 2u);
    EXPECT_EQ(vue->GetGestVue().GetCount(), objets);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EditFrameTest, CopyAndPasteGiveNewBlocksWithTheLinkBetweenThem)
{
    Ouvrir();
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* non = Bloc(23, CPoint(240, 100));
    Lier(entree, non);
    vue->SelectObjet(entree);
    vue->SelectObjet(non);
    ASSERT_TRUE(Run(kCopy));
    ASSERT_TRUE(IsEnabled(kPaste));
    ASSERT_TRUE(Run(kPaste));
    const std::vector<CGfxFonction*> boites = Boites();
    ASSERT_EQ(boites.size(), 4u);
    EXPECT_EQ(NbBlocs(), 4u);
    for (size_t i = 2; i < boites.size(); ++i) {
        EXPECT_NE(boites[i]->GetBloc(), nullptr);
        EXPECT_NE(boites[i]->GetId(), entree->GetId());
        EXPECT_NE(boites[i]->GetId(), non->GetId());
    }
    int liens = 0;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        liens += vue->GetGestVue().GetNext(pos)->GetKind() == OBJ_GFX_LIEN ? 1 : 0;
    EXPECT_EQ(liens, 2);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
