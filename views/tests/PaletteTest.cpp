// The function bar and its palette in the running program: each family
// button of a new FBD document's edit frame opens a palette of the types
// that the module allows, every one with a picture; a type taken from the
// palette and dropped on the sheet becomes a block of the program.
#include "FeuilleFbdEssai.h"

#include "editviews/IhmEditView.h"

#include "bars/BarFct.h"
#include "bars/FctPalette.h"
#include "bars/Q2Button.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"

#include "blocks/FbdTimers.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParamBox.h"
#include "core/DevQ2.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxIcone.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr uint32_t kFamilles[] = {32961, 32962, 32963, 32964, 32965};
constexpr uint32_t kBarreFonctions = 32790;

class PaletteTest : public FeuilleFbdEssai {
protected:
    void Ouvrir()
    {
        FeuilleFbdEssai::Ouvrir();
        if (!HasFatalFailure())
            vue->resize(800, 600);
    }
    // The types of the palette shown.
    std::vector<uint16_t> TypesPalette() const
    {
        std::vector<uint16_t> types;
        for (CGfxIcone* icone : cadre->GetPalette()->GetVue().GetIcones())
            types.push_back(icone->GetFonction()->GetType());
        return types;
    }
};

// Whether a picture holds something besides white.
bool Dessinee(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

} // namespace

TEST_F(PaletteTest, TheFamiliesListEveryFbdTypeTheModuleAllowsEachWithAPicture)
{
    Ouvrir();
    auto* barre = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreFonctions());
    ASSERT_NE(barre, nullptr);
    EXPECT_TRUE(barre->isVisible());
    EXPECT_TRUE(IsEnabled(kBarreFonctions));
    // Its buttons are skinned: shaped by their picture, caption painted on.
    for (uint32_t famille : kFamilles) {
        auto* bouton = dynamic_cast<CIhmQ2ButtonFct*>(barre->GetBouton(famille));
        ASSERT_NE(bouton, nullptr) << famille;
        EXPECT_FALSE(bouton->GetForme().isEmpty());
        EXPECT_NE(bouton->GetForme(), QRegion(bouton->rect())) << "the picture's corners are outside";
    }

    // What the module's FBD mode forbids is left out; every other FBD type
    // shows in the palette of exactly one family.
    const std::vector<uint16_t> permis = TypesFbdPermis();
    const std::set<uint16_t> attendus(permis.begin(), permis.end());
    ASSERT_GT(attendus.size(), 40u);

    std::set<uint16_t> vus;
    for (uint32_t famille : kFamilles) {
        ASSERT_TRUE(IsEnabled(famille)) << famille;
        ASSERT_TRUE(Run(famille)) << famille;
        ASSERT_NE(cadre->GetPalette(), nullptr);
        EXPECT_TRUE(cadre->GetPalette()->isVisible()) << famille;
        const std::vector<uint16_t> types = TypesPalette();
        EXPECT_FALSE(types.empty()) << famille;
        for (uint16_t type : types) {
            EXPECT_TRUE(vus.insert(type).second) << "type " << type << " in two families";
            EXPECT_TRUE(attendus.count(type)) << "type " << type << " is not allowed";
        }
        for (CGfxIcone* icone : cadre->GetPalette()->GetVue().GetIcones())
            EXPECT_TRUE(Dessinee(icone->GetImage())) << icone->GetFonction()->GetType();
        // The palette draws its icons over its navy background.
        const QImage image = cadre->GetPalette()->GetVue().RendreImage();
        EXPECT_TRUE(Dessinee(image));
    }
    EXPECT_EQ(vus, attendus);

    // The bar hides and shows again through its command.
    ASSERT_TRUE(Run(kBarreFonctions));
    EXPECT_FALSE(barre->isVisible());
    ASSERT_TRUE(Run(kBarreFonctions));
    EXPECT_TRUE(barre->isVisible());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The pointer coming over a family's button with no mouse button down opens
// that family's palette, as a click does, in edition only; each button's
// tooltip is its command's tip.
TEST_F(PaletteTest, ThePointerOverAFamilysButtonOpensItsPaletteAndTheButtonShowsItsCommandsTip)
{
    Ouvrir();
    auto* barre = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreFonctions());
    ASSERT_NE(barre, nullptr);
    const auto survoler = [&](CIhmQ2Button* bouton) {
        const QPoint centre = bouton->rect().center();
        QMouseEvent dehors(QEvent::MouseMove, QPointF(-5, -5), bouton->mapToGlobal(QPointF(-5, -5)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bouton, &dehors);
        QMouseEvent dedans(QEvent::MouseMove, QPointF(centre), bouton->mapToGlobal(QPointF(centre)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bouton, &dedans);
        ProcessEvents();
    };
    const char* bulles[] = {"Entr\xc3\xa9" "es", "Sorties", "Logique", "S\xc3\xa9quence", "Fonctions"};
    for (size_t i = 0; i < std::size(kFamilles); ++i) {
        const uint32_t famille = kFamilles[i];
        SCOPED_TRACE(famille);
        CIhmQ2Button* bouton = barre->GetBouton(famille);
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->toolTip().toStdString(), bulles[i]);
        ASSERT_TRUE(Run(famille));
        const std::vector<uint16_t> cliques = TypesPalette();
        cadre->GetPalette()->hide();
        survoler(bouton);
        ASSERT_NE(cadre->GetPalette(), nullptr);
        EXPECT_TRUE(cadre->GetPalette()->isVisible());
        EXPECT_EQ(TypesPalette(), cliques);
        cadre->GetPalette()->hide();
    }
    // In a run, blocks are not placed: nothing opens.
    doc->SetMode(IIhmProjetDoc::kSimulation);
    survoler(barre->GetBouton(kFamilles[0]));
    EXPECT_FALSE(cadre->GetPalette()->isVisible());
    doc->SetMode(IIhmProjetDoc::kEdition);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// With a family's palette open under the pointer, the pointer moving on to
// another family's button, as the window system reports it (the pop-up
// holds the mouse), opens that family's palette in its place; and back on
// the first button, the first family's again. The button left loses its
// hover face.
TEST_F(PaletteTest, ThePointerMovingFromOneFamilysButtonToAnotherSwitchesTheOpenPalette)
{
    Ouvrir();
    auto* barre = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreFonctions());
    ASSERT_NE(barre, nullptr);
    // What each family's palette lists, from a click on its button.
    std::map<uint32_t, std::vector<uint16_t>> listes;
    for (uint32_t famille : {kFamilles[0], kFamilles[4], kFamilles[2]}) {
        ASSERT_TRUE(Run(famille));
        listes[famille] = TypesPalette();
        cadre->GetPalette()->hide();
    }
    ASSERT_NE(listes[kFamilles[0]], listes[kFamilles[4]]);
    QTest::mouseMove(vue->viewport(), QPoint(10, 10));
    ProcessEvents();
    const auto survoler = [&](uint32_t famille) {
        CIhmQ2Button* bouton = barre->GetBouton(famille);
        QTest::mouseMove(bouton, bouton->rect().center());
        ProcessEvents();
    };
    survoler(kFamilles[0]);
    ASSERT_TRUE(cadre->GetPalette()->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), cadre->GetPalette());
    EXPECT_EQ(TypesPalette(), listes[kFamilles[0]]);
    for (uint32_t famille : {kFamilles[4], kFamilles[2], kFamilles[0]}) {
        SCOPED_TRACE(famille);
        survoler(famille);
        EXPECT_TRUE(cadre->GetPalette()->isVisible());
        EXPECT_EQ(TypesPalette(), listes[famille]);
        for (uint32_t autre : kFamilles)
            EXPECT_EQ(barre->GetBouton(autre)->IsSurvol(), autre == famille) << autre;
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(PaletteTest, ATypeDraggedFromThePaletteOntoTheSheetBecomesABlock)
{
    Ouvrir();
    ASSERT_TRUE(Run(CIhmQ2BarFct::ID_LOGIQUE));
    CIhmQ2FctView& palette = cadre->GetPalette()->GetVue();
    const std::vector<CGfxIcone*> icones = palette.GetIcones();
    ASSERT_FALSE(icones.empty());
    CGfxIcone* icone = icones.front();
    const uint16_t type = icone->GetFonction()->GetType();
    const int objetsPalette = palette.GetGestVue().GetCount();

    const CRect r = icone->GetRectLogique();
    QMimeData data;
    data.setData(kMimeObjetsQuarn, palette.RecordNouveauBloc(icone, r.CenterPoint()));
    ASSERT_FALSE(data.data(kMimeObjetsQuarn).isEmpty());
    // The temporary block left the palette with its drag.
    EXPECT_EQ(palette.GetGestVue().GetCount(), objetsPalette);

    ASSERT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), 0);
    ASSERT_TRUE(vue->DoDrop(data, CPoint(240, 120), false));
    ASSERT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), 1);
    auto* bloc = dynamic_cast<CFctBase*>(doc->GetGraphe()->GetBlocs().GetHead());
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->GetType(), type);
    // Its box stands on the sheet where it was dropped, and is drawn.
    CGfxFonction* box = nullptr;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos && !box;)
        if (auto* b = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)); b && b->GetBloc() == bloc)
            box = b;
    ASSERT_NE(box, nullptr);
    // The drop point is the outline's corner, pins included.
    const CRect place = box->GetRectLogique();
    EXPECT_NEAR(place.left, 240, 24);
    EXPECT_NEAR(place.top, 120, 24);
    const QImage image = vue->RendreImage();
    EXPECT_NE(image.pixel(place.left, place.CenterPoint().y) & 0xFFFFFF, 0xFFFFFFu);

    // It arrives with the pins that the editor gives a block of its type,
    // tied to its block, and takes a link.
    const size_t pins = PinsDe(Bloc(type, CPoint(80, 400))).size();
    EXPECT_EQ(PinsDe(box).size(), pins);
    CGfxFonction* entree = Bloc(35, CPoint(80, 300));
    ASSERT_NE(Lier(entree, box), nullptr);
    EXPECT_TRUE(bloc->IsEntreeConnectee(0));

    // A second drop of the same type is a second block, with pins of its own.
    ASSERT_TRUE(vue->DoDrop(data, CPoint(360, 240), false));
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), 4);
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        if (auto* b = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)))
            PinsDe(b);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(PaletteTest, EveryFbdTypeShipsItsPalettePictureAndTheSheetAndSupervisionPictures)
{
    Ouvrir();
    CBaseGestObjet& prototypes = CFctGraphe::Prototypes();
    int types = 0;
    for (POSITION pos = prototypes.GetHeadPosition(); pos;) {
        auto* proto = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (!proto || proto->IsLadder() || proto->GetType() >= 200)
            continue;
        ++types;
        std::vector<uint32_t> ids{proto->GetBitmap()};
        for (int i = 0; i < 16; ++i) {
            for (uint32_t id : {proto->GetBitmapEntree(i), proto->GetBitmapSortie(i)}) {
                if (id != 0)
                    ids.push_back(id);
            }
        }
        for (uint32_t id : ids) {
            const GfxImage image = LoadBitmapResource(id);
            ASSERT_TRUE(image && !image->isNull()) << "type " << proto->GetType() << " picture " << id;
            EXPECT_TRUE(Dessinee(*image)) << id;
            // A box is 36 pixels wide: its picture stands inside it.
            EXPECT_TRUE(proto->GetModeType() == FCT_MODE_TYPE_SFC || image->width() <= 36) << id;
        }
    }
    EXPECT_GT(types, 40);
}

// The pictures the parameter boxes draw: the marks of their lines, the
// monostable's function pictures and the ladder timer's diagrams of its
// eleven modes, each at the size its box gives it room for.
TEST_F(PaletteTest, theParameterBoxesPicturesShip)
{
    Ouvrir();
    std::vector<std::pair<uint32_t, QSize>> images = {{IDB_FCT_REMANENT, {13, 13}}, {IDB_FCT_NON_REMANENT, {13, 13}},
        {IDB_FBD_FONCTION_B, {72, 52}}, {IDB_FBD_FONCTION_H, {72, 52}}};
    for (uint32_t id = 1011; id <= 1021; ++id)
        images.push_back({id, {100, 52}});
    for (const auto& [id, taille] : images) {
        const GfxImage image = LoadBitmapResource(id);
        ASSERT_TRUE(image && !image->isNull()) << id;
        EXPECT_EQ(image->size(), taille) << id;
        EXPECT_TRUE(Dessinee(*image)) << id;
    }
    // Set and clear marks differ.
    EXPECT_NE(*LoadBitmapResource(IDB_FCT_REMANENT), *LoadBitmapResource(IDB_FCT_NON_REMANENT));
}

// The front-panel ESC and OK keys and the pulse-width output, which only a
// program read from a file brings (no palette lists them): their boxes on
// the sheet show their own pictures, the keys' released and pressed
// pictures in their colours.
TEST_F(PaletteTest, theKeyAndPulseWidthBoxesShowTheirOwnPictures)
{
    Ouvrir();
    // Whether the picture's drawn pixels stand somewhere in the view, at
    // their own places (its white is the sheet's).
    const auto montree = [](const QImage& vue, const QImage& image) {
        std::vector<std::pair<QPoint, QRgb>> traits;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    traits.push_back({QPoint(x, y), image.pixel(x, y) & 0xFFFFFF});
        for (int y = 0; y + image.height() <= vue.height(); ++y)
            for (int x = 0; x + image.width() <= vue.width(); ++x)
                if (std::all_of(traits.begin(), traits.end(), [&](const auto& t) {
                        return (vue.pixel(x + t.first.x(), y + t.first.y()) & 0xFFFFFF) == t.second;
                    }))
                    return true;
        return false;
    };
    const struct {
        uint16_t type;
        uint32_t repos, actif;
        QRgb couleurRepos, couleurActif;
    } cas[] = {{54, 725, 726, 0xC00000, 0xFF0000}, {55, 727, 728, 0x808040, 0x00FF00}, {37, 345, 345, 0, 0}};
    int x = 120;
    for (const auto& c : cas) {
        CGfxFonction* box = Bloc(c.type, CPoint(x, 160));
        ASSERT_NE(box, nullptr);
        x += 140;
        CFctBase* bloc = box->GetBloc();
        EXPECT_EQ(bloc->GetBitmapEntree(0), c.repos);
        EXPECT_EQ(bloc->GetBitmapSortie(0), c.actif);
        const GfxImage repos = LoadBitmapResource(c.repos);
        const GfxImage actif = LoadBitmapResource(c.actif);
        ASSERT_TRUE(repos && actif && !repos->isNull() && !actif->isNull()) << c.type;
        EXPECT_LE(repos->width(), 36);
        if (c.couleurRepos) {
            // A key in its colour, bearing its white name.
            EXPECT_EQ(repos->pixel(repos->width() / 2, 10) & 0xFFFFFF, c.couleurRepos) << c.repos;
            EXPECT_EQ(actif->pixel(actif->width() / 2, 10) & 0xFFFFFF, c.couleurActif) << c.actif;
        } else {
            EXPECT_TRUE(Dessinee(*repos));
        }
    }
    vue->resize(800, 400);
    ProcessEvents();
    const QImage image = vue->RendreImage();
    for (const auto& c : cas)
        EXPECT_TRUE(montree(image, *LoadBitmapResource(c.repos))) << "picture " << c.repos;
}
