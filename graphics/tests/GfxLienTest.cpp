#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GfxTestSupport.h"
#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/LangString.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "platform/Notifier.h"

namespace {

// A block with two outputs and two inputs of one data type; descriptors
// give the pins' sides.
class BlocTest final : public CFctBase {
public:
    explicit BlocTest(uint32_t type = 2, uint32_t modeType = 0) : m_nTypePin(type), m_nModeType(modeType)
    {
        m_nKind = OBJ_FONCTION;
        AllocData();
    }
    uint8_t GetNbEntrees() const override { return 2; }
    uint8_t GetNbSorties() const override { return 2; }
    uint32_t GetEntreeType(int) const override { return m_nTypePin; }
    uint32_t GetSortieType(int) const override { return m_nTypePin; }
    const char* GetEntreeDescr(int i) const override { return i == 0 ? "I1L" : "I2U"; }
    const char* GetSortieDescr(int i) const override { return i == 0 ? "O1R" : "sans"; }
    uint32_t GetModeType() const override { return m_nModeType; }

private:
    uint32_t m_nTypePin;
    uint32_t m_nModeType;
};

using Route = std::vector<CPoint>;

// A pin whose connection point is p: the middle of its right edge, or of
// its bottom edge for data type 3.
CGfxConnexion* Pin(uint32_t type, uint32_t numero, const CPoint& p, CFctBase* bloc = nullptr, bool type3 = false)
{
    const CSize taille = type3 ? GFX_TAILLE_PIN_TYPE3 : GFX_TAILLE_PIN;
    const CPoint hg = type3 ? CPoint(p.x - taille.cx / 2, p.y - taille.cy) : CPoint(p.x - taille.cx, p.y - 5);
    CGfxConnexion* pin = CGfxConnexion::Create(type, numero, taille, hg);
    if (bloc != nullptr) {
        ::AddAbonne(bloc, pin);
    }
    return pin;
}

// Two pins and a link between them, deleted in a sound order.
struct Liaison {
    Liaison(const CPoint& s, const CPoint& d, CFctBase* blocS = nullptr, CFctBase* blocD = nullptr, bool type3 = false)
        : source(Pin(GFX_PIN_SORTIE, 0, s, blocS, type3)), dest(Pin(GFX_PIN_ENTREE, 0, d, blocD, type3))
    {
    }
    ~Liaison()
    {
        delete source;
        delete dest;
    }
    CGfxLien* Lier(bool check = false) { return lien = CGfxLien::Create(source, dest, check); }
    CGfxConnexion* source;
    CGfxConnexion* dest;
    CGfxLien* lien = nullptr;
};

// A view manager with a 12-step mask and snap grid, in an editing view.
struct Feuille {
    Feuille()
    {
        vue.grille = &grille;
        gest.SetVue(&vue);
        gest.SetMasque(&masque);
        gest.SetZoneMasque(&zone);
    }
    void Place(CGfxConnexion* pin) { gest.Add(pin); }
    CIhmZone zone;
    FakeMasque masque{zone};
    FakeGrille grille;
    FakeVue vue;
    CGfxGestVue gest;
};

} // namespace

TEST(GfxLien, PlainRoutesOfTheWorkedExamples)
{
    const struct {
        CPoint s;
        CPoint d;
        Route route;
        bool arriere;
    } cas[] = {
        {{100, 50}, {200, 90}, {{100, 50}, {150, 50}, {150, 90}, {200, 90}}, false},
        {{200, 50}, {100, 90}, {{200, 50}, {215, 50}, {215, 70}, {79, 70}, {79, 90}, {100, 90}}, true},
        {{100, 50}, {100, 90}, {{100, 50}, {100, 50}, {100, 90}, {100, 90}}, false},
    };
    for (const auto& c : cas) {
        Liaison l(c.s, c.d);
        ASSERT_NE(l.Lier(), nullptr);
        EXPECT_EQ(l.lien->GetRoute(), c.route) << c.s.x << "->" << c.d.x;
        EXPECT_EQ(l.lien->IsArriere(), c.arriere);
        EXPECT_EQ(l.lien->GetLargeurPen(), 2);
    }
}

TEST(GfxLien, PlainRoutesOfDataType3RunOnTheOtherAxis)
{
    BlocTest blocS(3);
    BlocTest blocD(3);
    {
        Liaison l({100, 48}, {160, 108}, &blocS, &blocD, true);
        l.Lier();
        EXPECT_EQ(l.lien->GetRoute(), (Route{{100, 48}, {100, 78}, {160, 78}, {160, 108}}));
        EXPECT_EQ(l.lien->GetLargeurPen(), 3);
    }
    {
        Liaison l({100, 108}, {160, 48}, &blocS, &blocD, true);
        l.Lier();
        EXPECT_EQ(l.lien->GetRoute(),
            (Route{{100, 108}, {100, 123}, {130, 123}, {130, 22}, {160, 22}, {160, 48}}));
    }
}

TEST(GfxLien, DraggedSegmentIsKeptUntilItLeavesTheRoomBetweenThePins)
{
    Liaison l({100, 50}, {200, 90});
    l.Lier();
    ASSERT_TRUE(l.lien->HitTest({151, 70}));
    EXPECT_EQ(l.lien->GetTypeSegment(), 0);
    std::array<CPoint, 4> points;
    l.lien->GetSegmentPoints(points);
    EXPECT_EQ(points, (std::array<CPoint, 4>{CPoint(100, 50), CPoint(150, 50), CPoint(150, 90), CPoint(200, 90)}));
    l.lien->MoveSegment({CPoint(100, 50), CPoint(120, 50), CPoint(120, 90), CPoint(200, 90)});
    l.lien->LoadRoutePoints(true);
    EXPECT_TRUE(l.lien->IsSegmentDeplace());

    // The source moves 10 right: the dragged segment stays at 120.
    l.source->Move({10, 0}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{110, 50}, {120, 50}, {120, 90}, {200, 90}}));
    EXPECT_TRUE(l.lien->IsDecaleCoudes());

    // The next move shifts the kept bends with the pin.
    l.source->Move({15, 0}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{125, 50}, {135, 50}, {135, 90}, {200, 90}}));
    EXPECT_FALSE(l.lien->IsDecaleCoudes());

    // Less than 2 from the source: back to the middle.
    l.source->Move({10, 0}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{135, 50}, {167, 50}, {167, 90}, {200, 90}}));

    // Segments touching a pin cannot be dragged.
    ASSERT_TRUE(l.lien->HitTest({150, 50}));
    EXPECT_EQ(l.lien->GetTypeSegment(), 2);
}

TEST(GfxLien, ForwardRouteMovesItsVerticalOffMarkedCellsAndOtherLinks)
{
    Feuille f;
    Liaison l({100, 50}, {300, 90});
    f.Place(l.source);
    f.Place(l.dest);
    // Cells of column 16 between the pins' rows are taken.
    f.gest.SetRectMasque({192, 60, 203, 83}, OBJ_GFX_FONCTION);
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute(), (Route{{100, 50}, {180, 50}, {180, 90}, {300, 90}}));

    // Another link already runs down x = 180: the search goes on to 168.
    CGfxLien autre;
    f.vue.liensSegment = [&](const CPoint& a, const CPoint& b) {
        return a.x == 180 && b.x == 180 ? std::vector<CGfxLien*>{&autre} : std::vector<CGfxLien*>{};
    };
    delete l.lien;
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute(), (Route{{100, 50}, {168, 50}, {168, 90}, {300, 90}}));
    // Its own segments do not count.
    f.vue.liensSegment = [&](const CPoint&, const CPoint&) { return std::vector<CGfxLien*>{l.lien}; };
    f.gest.ClearRectMasque({192, 60, 203, 83}, OBJ_GFX_FONCTION);
    delete l.lien;
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute()[1], CPoint(192, 50));
}

TEST(GfxLien, BackwardRouteTakesTheFirstFreeRowBetweenThePins)
{
    Feuille f;
    Liaison l({200, 50}, {100, 90});
    f.Place(l.source);
    f.Place(l.dest);
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute(), (Route{{200, 50}, {216, 50}, {216, 72}, {84, 72}, {84, 90}, {100, 90}}));

    // A block across the middle row: the route takes row 60 instead.
    f.gest.SetRectMasque({96, 72, 204, 83}, OBJ_GFX_FONCTION);
    delete l.lien;
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute(), (Route{{200, 50}, {216, 50}, {216, 60}, {84, 60}, {84, 90}, {100, 90}}));
}

TEST(GfxLien, ASheetWithoutItsMaskKeepsTheVerticalSegmentsWhereTheyWere)
{
    Feuille f;
    f.gest.SetZoneMasque(nullptr);
    Liaison l({100, 50}, {200, 90});
    f.Place(l.source);
    f.Place(l.dest);
    // A new route has nothing to keep: the plain one.
    l.Lier();
    EXPECT_EQ(l.lien->GetRoute(), (Route{{100, 50}, {150, 50}, {150, 90}, {200, 90}}));
    l.dest->Move({100, 30}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{100, 50}, {150, 50}, {150, 120}, {300, 120}}));
    // The source passes the vertical: it stays at 150 (a plain route would
    // take the middle), its ends following the pins.
    l.source->Move({70, 0}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{170, 50}, {150, 50}, {150, 120}, {300, 120}}));

    // The destination passes behind the source: a new direction, a new
    // route; then the source moves past the first vertical, which stays.
    l.dest->Move({-250, 0}, true);
    EXPECT_TRUE(l.lien->IsArriere());
    EXPECT_EQ(l.lien->GetRoute(), (Route{{170, 50}, {185, 50}, {185, 85}, {29, 85}, {29, 120}, {50, 120}}));
    l.source->Move({30, -20}, true);
    EXPECT_EQ(l.lien->GetRoute(), (Route{{200, 30}, {185, 30}, {185, 85}, {29, 85}, {29, 120}, {50, 120}}));
}

TEST(GfxLien, BackwardSearchEndsWhenTheSnapStepOutrunsTheMaskStep)
{
    // With a snap step of 20 over a 12-cell mask, the row search starts
    // farther than one cell from the destination and walks away from it:
    // the area's edge ends the walk. The pins stand in the marked row, so
    // no vertical leaves the source's row free: the first bends stay at the
    // snapped margin (220), and the middle segment runs along the row one
    // step below (120) to the second vertical at 80.
    Feuille f;
    f.grille.pas = 20;
    f.grille.area = CRect(0, 0, 400, 400);
    Liaison l({200, 100}, {100, 100});
    f.Place(l.source);
    f.Place(l.dest);
    f.gest.SetRectMasque({0, 96, 400, 107}, OBJ_GFX_FONCTION);
    ASSERT_NE(l.Lier(), nullptr);
    EXPECT_TRUE(l.lien->IsArriere());
    EXPECT_EQ(l.lien->GetRoute(), (Route{{200, 100}, {220, 100}, {220, 120}, {80, 120}, {80, 100}, {100, 100}}));
}

TEST(GfxLien, RegisterInModelNamesBothEndsAndRefusesASecondFeed)
{
    BlocTest a;
    BlocTest b;
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier garde(notifier);
    Liaison l({100, 50}, {200, 90}, &a, &b);
    ASSERT_NE(l.Lier(true), nullptr);
    EXPECT_TRUE(b.IsEntreeConnectee(0));
    EXPECT_EQ(a.GetSortie(0)->nLiens, 1);
    EXPECT_FALSE(a.GetNomPin(0, FCT_GROUPE_SORTIE).empty());
    EXPECT_EQ(b.GetNomPin(0, FCT_GROUPE_ENTREE), a.GetNomPin(0, FCT_GROUPE_SORTIE));
    EXPECT_TRUE(l.source->IsConnectee());
    EXPECT_EQ(l.dest->GetOtherConnexion(), l.source);

    // The input is fed already: refused, with the message, no link left.
    CGfxConnexion* autre = Pin(GFX_PIN_SORTIE, 1, {100, 150}, &a);
    EXPECT_EQ(CGfxLien::Create(autre, l.dest, true), nullptr);
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_EQ(notifier.calls[0].text, LoadLangString(IDS_GFX_LIEN_REFUSE));
    EXPECT_EQ(a.GetSortie(0)->nLiens, 1);
    EXPECT_EQ(autre->GetNet(), nullptr); // the net went with its only link
    delete autre;

    // Deleting the link takes it out of the model at both ends.
    delete l.lien;
    EXPECT_FALSE(b.IsEntreeConnectee(0));
    EXPECT_EQ(a.GetSortie(0)->nLiens, 0);
}

TEST(GfxLien, SerializeWritesBothRoutes)
{
    Liaison l({100, 50}, {200, 90});
    l.Lier();
    std::vector<uint8_t> bloc(256);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    l.lien->Serialize(out);
    // kind, id, common part 35, shape part 12, backward, two lists of 4 points.
    EXPECT_EQ(out.GetOffset(), 8u + 35 + 12 + 1 + 2 * (2 + 4 * 8));

    CGfxLien lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(bloc.data() + 8, bloc.size() - 8);
    lu.Serialize(in);
    EXPECT_EQ(lu.GetRoute(), l.lien->GetRoute());
    EXPECT_EQ(lu.GetRouteLogique(), l.lien->GetRouteLogique());
    EXPECT_EQ(lu.GetFirstBend(), CPoint(150, 50));
}

TEST(GfxLien, ContainsSegmentAndJunctions)
{
    Liaison l({100, 50}, {200, 90});
    l.Lier();
    EXPECT_TRUE(l.lien->ContainsSegment({150, 60}, {150, 200}));
    EXPECT_TRUE(l.lien->ContainsSegment({150, 90}, {150, 95})); // touching ends
    EXPECT_FALSE(l.lien->ContainsSegment({151, 60}, {151, 200}));
    EXPECT_TRUE(l.lien->ContainsSegment({0, 50}, {100, 50}));

    // A second link from the same pin to (200, 130) parts at the shared bend.
    CGfxConnexion* dest2 = Pin(GFX_PIN_ENTREE, 0, {200, 130});
    CGfxLien* second = CGfxLien::Create(l.source, dest2, false);
    EXPECT_EQ(l.lien->GetPointJonction(*second), CPoint(150, 90));
    CGfxGestLien* net = l.source->GetNet();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->GetCount(), 2u);
    net->BuildJonctions();
    EXPECT_EQ(net->GetJonctions(), (std::vector<CPoint>{{150, 90}}));
    delete dest2; // takes its link along
    EXPECT_EQ(net->GetCount(), 1u);
}

TEST(GfxLien, LabelModeLabelsStandBelowAndAboveType3Pins)
{
    BlocTest blocS(3);
    BlocTest blocD(3);
    Liaison l({100, 48}, {160, 108}, &blocS, &blocD, true);
    l.Lier();
    l.lien->SetLiensVisibles(false);
    l.source->GetNet()->GetNote()->SetRectLogique({0, 0, 20, 10});
    const CRect debut = l.lien->GetRectEtiquette(false);
    const CRect fin = l.lien->GetRectEtiquette(true);
    EXPECT_EQ(debut, CRect(90, 52, 110, 62));
    EXPECT_EQ(fin, CRect(150, 86, 170, 96));
    EXPECT_TRUE(l.lien->HitTest({100, 55}));
    EXPECT_FALSE(l.lien->HitTest({100, 70}));
    EXPECT_EQ(l.lien->FindByPinName("zz", false, 0, true), nullptr);
    l.source->GetNet()->SetTexteNote("Pompe 1");
    EXPECT_EQ(l.lien->FindByPinName("pompe", false, 1, true), l.source);
    EXPECT_EQ(l.lien->FindByPinName("pompe", false, 2, false), nullptr);
    EXPECT_EQ(l.lien->FindByPinName("OMP", true, 0, false), nullptr);
    EXPECT_EQ(l.lien->FindByPinName("omp", true, 0, false), l.dest);
}

TEST(GfxConnexion, SidesHitAreasAndConnectionPoints)
{
    BlocTest bloc;
    const struct {
        uint32_t type;
        uint32_t numero;
        char cote;
        CRect hit;
    } cas[] = {
        {GFX_PIN_ENTREE, 0, 'L', {9, 10, 17, 21}},
        {GFX_PIN_ENTREE, 1, 'U', {10, 9, 16, 22}},
        {GFX_PIN_SORTIE, 0, 'R', {9, 10, 17, 21}},
        {GFX_PIN_SORTIE, 1, 'L', {9, 10, 17, 21}}, // no letter in "sans"
    };
    for (const auto& c : cas) {
        std::unique_ptr<CGfxConnexion> pin(CGfxConnexion::Create(c.type, c.numero, GFX_TAILLE_PIN, {10, 10}));
        ::AddAbonne(&bloc, pin.get());
        EXPECT_EQ(pin->GetCote(), c.cote) << c.type << c.numero;
        EXPECT_EQ(pin->GetRectHit(), c.hit) << c.type << c.numero;
        EXPECT_EQ(pin->GetPointConnexion(), CPoint(16, 15));
        EXPECT_EQ(pin->GetTypeDonnee(), 2u);
    }
    CGfxConnexion seul;
    EXPECT_EQ(seul.GetCote(), 'L');
    EXPECT_EQ(seul.GetTypeDonnee(), 0u);
    EXPECT_EQ(seul.GetCodeMasque(), OBJ_GFX_CONNEXION);

    // Below half size a pin is a 2 x 2 square.
    std::unique_ptr<CGfxConnexion> pin(CGfxConnexion::Create(GFX_PIN_ENTREE, 0, GFX_TAILLE_PIN, {40, 40}));
    pin->SetZoom(1, 3);
    EXPECT_EQ(pin->GetRect(), CRect(13, 13, 15, 15));
}

TEST(GfxConnexion, SerializeByMedium)
{
    Liaison l({100, 50}, {200, 90});
    l.Lier();
    l.source->GetNet()->SetTexteNote("Marche");
    auto taille = [&](uint32_t medium) {
        CBaseBufferTaille ar(medium);
        l.source->Serialize(ar);
        return ar.GetTaille();
    };
    // The clipboard also carries the links and the pin's own subscribers.
    EXPECT_GT(taille(MEDIUM_PRESSE_PAPIER), taille(MEDIUM_FICHIER));

    std::vector<uint8_t> bloc(512);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    l.source->GetNet()->Serialize(out);
    // kind, id, count, lines shown, text with its end.
    EXPECT_EQ(bloc[8], 1);
    EXPECT_EQ(bloc[10], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bloc[11])), "Marche");

    for (uint32_t medium : {MEDIUM_FICHIER, MEDIUM_PRESSE_PAPIER}) {
        CGfxGestLien* net = new CGfxGestLien();
        CBaseBuffer in(false, medium);
        in.SetBuffer(bloc.data() + 8, bloc.size() - 8);
        net->Serialize(in);
        EXPECT_EQ(net->GetTexteNote(), medium == MEDIUM_FICHIER ? "Marche" : "");
        delete net;
    }
}

TEST(GfxConnexion, ForcingTogglesOrAsksAndSkipsUnconnectedInputs)
{
    BlocTest bloc;
    std::unique_ptr<CGfxConnexion> sortie(CGfxConnexion::Create(GFX_PIN_SORTIE, 0, GFX_TAILLE_PIN, {0, 0}));
    std::unique_ptr<CGfxConnexion> entree(CGfxConnexion::Create(GFX_PIN_ENTREE, 0, GFX_TAILLE_PIN, {0, 20}));
    ::AddAbonne(&bloc, sortie.get());
    ::AddAbonne(&bloc, entree.get());
    int demandes = 0;
    GfxDocument().forcagePermanent = [&](CGfxObjet*, uint32_t& valeur) {
        ++demandes;
        EXPECT_EQ(valeur, 1u); // the proposed value
        return false;
    };
    entree->UpdateEtat(2, 0);
    EXPECT_EQ(demandes, 0);
    sortie->UpdateEtat(2, 0);
    EXPECT_EQ(demandes, 1);
    GfxDocument().forcagePermanent = nullptr;
    // Without a dialog the request ends.
    sortie->UpdateEtat(2, 0);
    EXPECT_EQ(bloc.GetPinEtat(0, FCT_GROUPE_SORTIE), FCT_ETAT_INITIAL);
}

TEST(GfxConnexion, DeletingThePinDeletesItsNetAndLinks)
{
    auto* source = Pin(GFX_PIN_SORTIE, 0, {100, 50});
    auto* dest = Pin(GFX_PIN_ENTREE, 0, {200, 90});
    CGfxLien* lien = CGfxLien::Create(source, dest, false);
    const uint32_t idLien = lien->GetId();
    CGfxGestLien* net = source->GetNet();
    ASSERT_NE(net, nullptr);
    const uint32_t idNet = net->GetId();
    delete source;
    EXPECT_EQ(FindObjet(idLien), nullptr);
    EXPECT_EQ(FindObjet(idNet), nullptr);
    EXPECT_EQ(dest->GetLien(), nullptr);
    delete dest;
}

TEST(GfxConnexion, LiveValueTextsAndPlaces)
{
    BlocTest binaire;
    BlocTest etape(2, 4099);
    BlocTest analogique(5);
    const struct {
        CFctBase* bloc;
        uint32_t valeur;
        uint32_t texte; // 0: the decimal value
    } cas[] = {
        {&binaire, 1, 38119}, {&binaire, 0, 38120}, {&binaire, 7, 38120}, {&etape, 1, 38118}, {&etape, 0, 38120},
        {&analogique, uint32_t(-12), 0},
        {&analogique, 0xFFF4, 0}, // the 16-bit word a number pin carries
    };
    for (const auto& c : cas) {
        std::unique_ptr<CGfxConnexion> pin(CGfxConnexion::Create(GFX_PIN_SORTIE, 0, GFX_TAILLE_PIN, {20, 30}));
        ::AddAbonne(c.bloc, pin.get());
        c.bloc->SetPinValeur(0, FCT_GROUPE_SORTIE, c.valeur, false);
        EXPECT_EQ(pin->GetTexteValeur(), c.texte != 0 ? LoadLangString(c.texte) : std::string("-12"));
    }
    std::unique_ptr<CGfxConnexion> sortie(CGfxConnexion::Create(GFX_PIN_SORTIE, 0, GFX_TAILLE_PIN, {20, 30}));
    std::unique_ptr<CGfxConnexion> entree(CGfxConnexion::Create(GFX_PIN_ENTREE, 0, GFX_TAILLE_PIN, {20, 30}));
    sortie->SetZoom(2, 1);
    entree->SetZoom(2, 1);
    EXPECT_EQ(sortie->GetRectValeur({30, 10}), CRect(56, 72, 86, 82));
    EXPECT_EQ(entree->GetRectValeur({30, 10}), CRect(10, 72, 40, 82));
}

TEST(GfxConnexion, TerminalPinsLeaveTheirOwnMaskCodes)
{
    BlocTest entree(2, 4096);
    BlocTest sortie(2, 4102);
    BlocTest autre(2, 4099);
    std::unique_ptr<CGfxConnexion> pins[3];
    CFctBase* blocs[3] = {&entree, &sortie, &autre};
    for (int i = 0; i < 3; ++i) {
        pins[i].reset(CGfxConnexion::Create(GFX_PIN_SORTIE, 0, GFX_TAILLE_PIN, {0, 0}));
        ::AddAbonne(blocs[i], pins[i].get());
    }
    EXPECT_EQ(pins[0]->GetCodeMasque(), OBJ_GFX_CONNEXION);
    GfxDocument().plotBord = [](CFctBase*) { return true; };
    EXPECT_EQ(pins[0]->GetCodeMasque(), 0x40000u);
    EXPECT_EQ(pins[1]->GetCodeMasque(), 0x80000u);
    EXPECT_EQ(pins[2]->GetCodeMasque(), OBJ_GFX_CONNEXION);
    GfxDocument().plotBord = nullptr;
}

TEST(GfxLien, ZoomRebuildsTheRouteFromItsLogicalBendsAndRenamingReachesTheDestination)
{
    BlocTest a;
    BlocTest b;
    Liaison l({100, 50}, {200, 90}, &a, &b);
    ASSERT_NE(l.Lier(true), nullptr);
    l.lien->SetZoom(3, 2);
    // Pins at 3/2: source (94,45,100,56) -> (141,68,150,84), destination
    // (194,85,200,96) -> (291,128,300,144); bends 150 * 3 / 2.
    EXPECT_EQ(l.lien->GetRoute(), (Route{{150, 76}, {225, 76}, {225, 136}, {300, 136}}));
    EXPECT_EQ(l.lien->GetFirstBend(), CPoint(225, 76));
    // The size goes through logical units (truncating), so the right edge rounds to 300.
    EXPECT_EQ(l.lien->GetRect(), CRect(149, 75, 300, 137));

    EXPECT_TRUE(l.source->RenommerLien("Pompe"));
    EXPECT_EQ(a.GetNomPin(0, FCT_GROUPE_SORTIE), "Pompe");
    EXPECT_EQ(b.GetNomPin(0, FCT_GROUPE_ENTREE), "Pompe");
    EXPECT_FALSE(l.dest->RenommerLien("Autre"));
    // A net with its own label keeps the pins' names.
    l.source->GetNet()->SetTexteNote("Etiquette");
    EXPECT_FALSE(l.source->RenommerLien("Autre"));
}

TEST(GfxConnexion, ABlockLeavingTakesThePinsOffTheirLinks)
{
    auto* a = new BlocTest();
    BlocTest b;
    Liaison l({100, 50}, {200, 90}, a, &b);
    ASSERT_NE(l.Lier(true), nullptr);
    delete a;
    EXPECT_EQ(l.source->GetBloc(), nullptr);
    EXPECT_EQ(l.source->GetLien(), nullptr);
    EXPECT_EQ(l.lien->GetSource(), nullptr);
    EXPECT_FALSE(b.IsEntreeConnectee(0));
    delete l.lien;
}
