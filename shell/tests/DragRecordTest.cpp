// The record of graphic objects on the clipboard and in drag and drop: its
// header, the sources a view accepts, the place test of the outlines, and
// objects copied from one view into another with new identities.
#include "AppTestSupport.h"

#include "views/BaseView.h"
#include "views/DragRect.h"

#include "core/BaseBuffer.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxRegister.h"
#include "graphics/GfxShapes.h"
#include "graphics/IhmZone.h"
#include "platform/Notifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// A base view made usable without any frame around it. The kind, the single zoom step, the grid's
// area and its zone are in place before OnInitialUpdate runs, so that call already finds them set.
class VueEssai : public CIhmBaseView {
public:
    explicit VueEssai(uint32_t kind)
    {
        m_nKind = kind;
        m_zooms = {{0x0101, 32949}};
        m_grille.SetArea(CRect(80, 20, 570, 370));
        m_grille.SetZone(std::make_unique<CIhmZone>());
        resize(700, 500);
        OnInitialUpdate();
    }
};

// Writes the header in place: the buffer works directly on the bytes of octets, which therefore
// has its final size before SetBuffer is called. The bytes start as zero, so whatever the header
// does not write stays zero.
QByteArray EnTete(const SEnTeteDrag& entete, size_t taille = kTailleEnTeteDrag)
{
    QByteArray octets(static_cast<qsizetype>(taille), '\0');
    CBaseBuffer ar(true, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(octets.data(), static_cast<size_t>(octets.size()));
    EcrireEnTeteDrag(ar, entete);
    return octets;
}

// Takes the bytes by value because data() needs a writable array; the caller's record is left as
// it was. The real size of the array goes to LireEnTeteDrag, which needs it to judge the length
// the header claims.
bool Lire(QByteArray octets, SEnTeteDrag& lu)
{
    CBaseBuffer ar(false, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(octets.data(), static_cast<size_t>(octets.size()));
    return LireEnTeteDrag(ar, static_cast<size_t>(octets.size()), lu);
}

} // namespace

TEST(DragRecord, TheHeaderCarriesTheProgramItsFormatAndTheSourceView)
{
    EnsureApp();
    // The values differ from one another, so two fields read back in the wrong order would show: 7
    // must return as fenetrePrincipale and 9 as fenetreSource. The leading 28 is the length the
    // record claims.
    SEnTeteDrag entete{28, InstanceProgramme(), 7, 9, GFX_VUE_EDITION, 129};
    const QByteArray octets = EnTete(entete);
    // The stored bytes are compared as well as the values read back. A round trip alone would
    // still pass if writer and reader changed the layout together, while records already written
    // would no longer match.
    const unsigned char format[] = {2, 7, 0, 0, 15, 0, 0};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(format), 7), octets.mid(12, 7));
    // Offset 27 is the last of the 28 bytes. The cast matters where char is signed, since 129
    // would otherwise read as -127.
    EXPECT_EQ(static_cast<uint8_t>(octets[27]), 129);
    SEnTeteDrag lu;
    ASSERT_TRUE(Lire(octets, lu));
    EXPECT_EQ(lu.typeVueSource, uint32_t(GFX_VUE_EDITION));
    EXPECT_EQ(lu.fenetreSource, 9u);
    EXPECT_EQ(lu.fenetrePrincipale, 7u);
}

TEST(DragRecord, RecordsOfAnotherProgramOrClaimingMoreThanTheyHoldAreRefused)
{
    EnsureApp();
    SEnTeteDrag lu;
    // Each refused record differs from the accepted one of the last line in one point: the program
    // instance, a claimed length of 4000, or a cut to 20 bytes where 28 are claimed. The last line
    // shows that the other values are not the reason.
    EXPECT_FALSE(Lire(EnTete({28, InstanceProgramme() + 1, 0, 0, GFX_VUE_EDITION, 129}), lu));
    EXPECT_FALSE(Lire(EnTete({4000, InstanceProgramme(), 0, 0, GFX_VUE_EDITION, 129}), lu));
    EXPECT_FALSE(Lire(EnTete({28, InstanceProgramme(), 0, 0, GFX_VUE_EDITION, 129}).left(20), lu));
    EXPECT_TRUE(Lire(EnTete({28, InstanceProgramme(), 0, 0, GFX_VUE_EDITION, 129}), lu));
}

TEST(DragRecord, ThePlaceTestOfAnOutline)
{
    // Several rows come in pairs that differ in one input. The values 0x1000000 and 0x1000020 give
    // kLibre inside and kRefuse once dehors is set. With 0x20000 as the second value, 0 is free
    // even with dehors set, but 0x40000020 is refused even without it.
    const struct {
        uint32_t m, c;
        bool dehors, secondaire;
        EPlace attendu;
    } cas[] = {
        {0, 0, false, false, EPlace::kLibre},
        {0x40000020, 0, false, false, EPlace::kLibre},
        {0, 0, true, false, EPlace::kRefuse},
        {0x10000, 0x100000, false, false, EPlace::kTerminal},
        {0x800000, 0x80000, false, false, EPlace::kTerminal},
        {0x1000000, 0x1000020, false, false, EPlace::kLibre},
        {0x1000000, 0x1000020, true, false, EPlace::kRefuse},
        {0, 0x20000, true, false, EPlace::kLibre},
        {0x40000020, 0x20000, false, false, EPlace::kRefuse},
        {0x40000004, 0x40000, false, true, EPlace::kLibre},
        {0x40000020, 0x40000020, false, false, EPlace::kRefuse},
        {0x40000004, 0x40000020, false, false, EPlace::kLibre},
        {0, 0x40000020, true, false, EPlace::kRefuse},
    };
    // The rows have no names, so a failure prints its two values in hexadecimal to be found again
    // in the table.
    for (const auto& c : cas)
        EXPECT_EQ(TestPlace(c.m, c.c, c.dehors, c.secondaire), c.attendu) << std::hex << c.m << " " << c.c;
}

TEST(DragRecord, OutlinesRoundTripAndAreRefusedOutsideTheSheet)
{
    CIhmDragRect contours;
    // The zoom is set on the writing side alone, yet the rectangles are expected back with the
    // coordinates they were added with: the record does not carry zoomed positions.
    contours.SetZoom(2, 1);
    // Add returns the new outline and AddRect hangs a second rectangle on it. That is why one
    // outline is read back below while GetNum gives 2, and why index 0 is the attached rectangle
    // and not the starting one.
    contours.Add(CRect(100, 100, 140, 130), 0x40000020).AddRect(CRect(150, 100, 160, 110), 0x40000);
    QByteArray octets(200, '\0');
    CBaseBuffer ecriture(true, MEDIUM_PRESSE_PAPIER);
    ecriture.SetBuffer(octets.data(), 200);
    contours.Serialize(ecriture);
    CIhmDragRect lu;
    CBaseBuffer lecture(false, MEDIUM_PRESSE_PAPIER);
    lecture.SetBuffer(octets.data(), 200);
    // Serialize writes the manager's eight-byte object header but does not read it, so the reader
    // has to step over it first. Without this, the count would be taken from the header's bytes.
    lecture.SkipEightBytes();
    lu.Serialize(lecture);
    ASSERT_EQ(lu.GetRects().size(), 1u);
    EXPECT_EQ(lu.GetRects()[0]->GetRectDepart(), CRect(100, 100, 140, 130));
    EXPECT_EQ(lu.GetRects()[0]->GetRectAt(0), CRect(150, 100, 160, 110));
    EXPECT_EQ(lu.GetRects()[0]->GetValeurAt(0), 0x40000u);
    EXPECT_EQ(lu.GetNum(), 2);

    CIhmGrille grille;
    grille.SetArea(CRect(80, 20, 570, 370));
    // Moved by 10, the outline covers 110 to 150 across and stays within the grid's 80 to 570.
    // Moved by 500, its left edge goes from 100 to 600, past the right edge.
    EXPECT_TRUE(lu.TestOutline(CPoint(10, 10), nullptr, &grille));
    EXPECT_FALSE(lu.TestOutline(CPoint(500, 0), nullptr, &grille));
}

// Two documents and three views: a edits docA, while b and s are an editing and a supervision view
// on the same docB. What leaves a therefore comes from another document for both receivers.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        RegisterGfxKindLoaders();
        docA.OnNewDocument();
        docB.OnNewDocument();
        a.SetDocument(&docA);
        b.SetDocument(&docB);
        s.SetDocument(&docB);
    }
    // The application exists before the views.
    struct Application {
        // Members are built in the order of their declaration, before SetUp runs. EnsureApp in
        // SetUp alone would come too late, since the views are widgets and need the application
        // when they are constructed.
        Application() { EnsureApp(); }
    } application;
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard{notifier};
    // Declared before the views, so destroyed after them: the views are given pointers to these
    // documents in SetUp.
    CIhmProjetDoc docA{FCT_LANGAGE_FBD};
    CIhmProjetDoc docB{FCT_LANGAGE_FBD};
    VueEssai a{GFX_VUE_EDITION};
    VueEssai b{GFX_VUE_EDITION};
    VueEssai s{GFX_VUE_SUPERVISION};
};

TEST_F(CopyTest, APasteTakesNewObjectsWithTheirLookAndAnUndoStep)
{
    auto* carre = new CGfxCarre;
    carre->SetRectLogique(CRect(120, 60, 160, 100));
    carre->SetCouleurFond(RGB(1, 2, 3));
    a.AddGfxObjet(carre);
    a.SelectObjet(carre);
    a.OnCopy();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kMimeObjetsQuarn));

    b.OnPaste();
    ASSERT_EQ(b.GetGestVue().GetCount(), 1);
    auto* copie = dynamic_cast<CGfxCarre*>(b.GetGestVue().GetHead());
    ASSERT_NE(copie, nullptr);
    EXPECT_NE(copie->GetId(), carre->GetId());
    EXPECT_EQ(copie->GetCouleurFond(), RGB(1, 2, 3));
    // The size is compared and not the place, because a paste may put the copy elsewhere. From 120
    // to 160 and from 60 to 100 gives 40 by 40.
    EXPECT_EQ(copie->GetRectLogique().Size(), CSize(40, 40));
    EXPECT_EQ(b.GetSelection().GetCount(), 1);
    EXPECT_EQ(docB.GetUndoLibelleId(), 39009u);

    // A second paste lands beside the first.
    b.OnPaste();
    ASSERT_EQ(b.GetGestVue().GetCount(), 2);
    EXPECT_FALSE(dynamic_cast<CGfxObjet*>(b.GetGestVue().GetTail())->GetRectLogique() == copie->GetRectLogique());
}

TEST_F(CopyTest, ASupervisionViewRefusesACutFromAnotherDocumentsEditingView)
{
    auto* carre = new CGfxCarre;
    carre->SetRectLogique(CRect(120, 60, 160, 100));
    a.AddGfxObjet(carre);
    a.SelectObjet(carre);
    a.OnCut();
    EXPECT_EQ(a.GetGestVue().GetCount(), 0);
    // The refused paste leaves the clipboard as it was, which the paste into b below relies on.
    s.OnPaste();
    EXPECT_EQ(s.GetGestVue().GetCount(), 0);
    // The editing view of another document takes it.
    b.OnPaste();
    EXPECT_EQ(b.GetGestVue().GetCount(), 1);
}

TEST_F(CopyTest, ADropFromAnotherViewCopiesAtTheDropPoint)
{
    auto* carre = new CGfxCarre;
    carre->SetRectLogique(CRect(120, 60, 160, 100));
    a.AddGfxObjet(carre);
    a.SelectObjet(carre);
    QMimeData data;
    // The record is handed over in a QMimeData of its own, so the drop is tested without a mouse
    // and without touching the clipboard.
    data.setData(kMimeObjetsQuarn, a.EcrireRecord(CIhmBaseView::kTransfertDrag, true));
    ASSERT_TRUE(b.DoDrop(data, CPoint(300, 200), false));
    EXPECT_EQ(a.GetGestVue().GetCount(), 1);
    ASSERT_EQ(b.GetGestVue().GetCount(), 1);
    // The outline's corner (the frame, a handle's width around the object)
    // lands on the snapped drop point.
    EXPECT_EQ(dynamic_cast<CGfxObjet*>(b.GetGestVue().GetHead())->GetRectLogique().TopLeft(), CPoint(306, 210));
    EXPECT_EQ(docB.GetUndoLibelleId(), 39004u);
}

TEST_F(CopyTest, ADropWhoseOutlinesLieAtTheIntLimitsIsRefusedAndChangesNothing)
{
    auto* carre = new CGfxCarre;
    carre->SetRectLogique(CRect(120, 60, 160, 100));
    a.AddGfxObjet(carre);
    a.SelectObjet(carre);
    const QByteArray record = a.EcrireRecord(CIhmBaseView::kTransfertDrag, true);
    // The first outline's rectangle: after the header, the outline manager's
    // object header and count, and the outline's own object header.
    constexpr qsizetype kRect = kTailleEnTeteDrag + 8 + 2 + 8;
    // Writes v as four bytes, lowest first, over what the record holds at that place. INT32_MAX
    // becomes FF FF FF 7F. The cast to unsigned comes before the shift so that negative values
    // give their plain bit pattern.
    const auto poser = [](QByteArray& octets, qsizetype at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            octets[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    struct Cas {
        const char* nom;
        int32_t left, top, right, bottom;
    };
    // Each case starts from the object's own 120, 60, 160, 100 and spoils it in one way. The first
    // three put one edge at a limit, where a width, a height or a move could overflow; the last
    // swaps left and right.
    const Cas cas[] = {
        {"right at INT_MAX", 120, 60, INT32_MAX, 100},
        {"left at INT_MIN", INT32_MIN, 60, 160, 100},
        {"bottom at INT_MAX", 120, 60, 160, INT32_MAX},
        {"turned inside out", 160, 60, 120, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QByteArray octets = record;
        poser(octets, kRect, c.left);
        poser(octets, kRect + 4, c.top);
        poser(octets, kRect + 8, c.right);
        poser(octets, kRect + 12, c.bottom);
        QMimeData data;
        data.setData(kMimeObjetsQuarn, octets);
        // A refusal must leave the view empty and the document unmodified. The cases share b and
        // docB, so each one also depends on the previous one having changed nothing.
        EXPECT_FALSE(b.DoDrop(data, CPoint(300, 200), false));
        EXPECT_EQ(b.GetGestVue().GetCount(), 0);
        EXPECT_FALSE(docB.IsModified());
    }
    // The outline at the furthest place a record may give, dragged as far
    // as the mouse can go: the place test stays within int.
    CIhmDragRect loin;
    // The edges lie at 1048576 and the move adds 268435456, which makes 269484032, far below the
    // int limit of 2147483647.
    loin.Add(CRect(-(1 << 20), -(1 << 20), 1 << 20, 1 << 20), 0x40000020);
    CIhmGrille grille;
    grille.SetArea(CRect(80, 20, 570, 370));
    for (const CPoint& decalage : {CPoint(1 << 28, 1 << 28), CPoint(-(1 << 28), -(1 << 28))})
        EXPECT_FALSE(loin.TestOutline(decalage, nullptr, &grille));
}
