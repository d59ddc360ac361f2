/*
 * Exercises the supervision box of a function block: its size and picture, the live value field
 * beside it, the forcing of its output and what it stores. Planche builds the scene for the tests
 * that need a box: a block subscribed to the box, the box held by a manager, and a view that
 * records invalidations. The document's mode, the forcing dialogs, the target and the picture
 * source are global hooks, which Planche clears at the end. Tests that read fields or force an
 * output first set the running mode and draw once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QImage>
#include <QPainter>

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxGestObjet.h"

namespace {

// The one id for which Planche's picture source gives a picture; another id gets a null image.
constexpr uint32_t kImage = 7121;

// A block with one output of a chosen data type and a 40 x 30 picture.
class BlocSup final : public CFctBase {
public:
    // AllocData runs in this body, where virtual calls already reach BlocSup, and the two members
    // are set before it, so a pin count or type read there is the chosen one.
    explicit BlocSup(uint32_t type = 2, uint32_t modeType = 0) : m_nType(type), m_nModeType(modeType)
    {
        m_nKind = OBJ_FONCTION;
        AllocData();
    }
    uint8_t GetNbEntrees() const override { return 1; }
    uint8_t GetNbSorties() const override { return 1; }
    uint32_t GetEntreeType(int) const override { return m_nType; }
    uint32_t GetSortieType(int) const override { return m_nType; }
    const char* GetEntreeDescr(int) const override { return "I1L"; }
    const char* GetSortieDescr(int) const override { return "O1R"; }
    uint32_t GetModeType() const override { return m_nModeType; }
    uint32_t GetBitmapSortie(int) const override { return kImage; }
    std::string GetLibelleLigne(int) override { return "Minuterie B01"; }
    // The analog forcing dialog must receive these bounds.
    int32_t GetPlageValeur2(int, int32_t& mini, int32_t& maxi) override
    {
        mini = -100;
        maxi = 100;
        return 1;
    }

private:
    uint32_t m_nType;
    uint32_t m_nModeType;
};

// A supervision view with a window and its two fonts.
class VueSup final : public IGfxVue {
public:
    VueSup()
    {
        // CreatePointFont counts in tenths of a point, so these are 9 and 10 point fonts.
        fontes[0].CreatePointFont(90, "Arial");
        fontes[1].CreatePointFont(100, "Arial");
    }
    uint32_t GetKindVue() const override { return GFX_VUE_SUPERVISION; }
    bool HasFenetre() const override { return true; }
    void Invalidate(const CRect& rect, bool) override { invalides.push_back(rect); }
    CFont* GetFonte(int index) override { return &fontes[index == 0 ? 0 : 1]; }
    uint8_t GetNumerateur() const override { return 1; }
    uint8_t GetDenominateur() const override { return 1; }
    IGfxGrille* GetGrille() override { return nullptr; }
    CPoint GetScrollPosition() const override { return {}; }
    std::vector<CGfxLien*> GetLiensSegment(const CPoint&, const CPoint&) override { return {}; }

    CFont fontes[2];
    std::vector<CRect> invalides;
};

// A box of a block in a supervision view, the document in a chosen mode.
struct Planche {
    // The picture source is installed before the block reaches the box, so the picture can be
    // found from the first request on.
    explicit Planche(uint32_t type = 2, uint32_t modeType = 0) : bloc(type, modeType)
    {
        SetBitmapResourceProvider([](uint32_t id) {
            QImage image;
            if (id == kImage) {
                image = QImage(40, 30, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
            }
            return image;
        });
        gest.SetVue(&vue);
        // The target takes every forcing.
        FctServices().writeForcage = [](int32_t, const SFctForcage&) { return true; };
        box = CGfxFctSupervision::Create({100, 50});
        ::AddAbonne(&bloc, box);
        gest.Add(box);
    }
    // The box leaves the manager and is deleted while the block, the view and the picture source
    // still exist. The hooks are cleared because they outlive the test: some lambdas put there
    // hold references to a test's locals and would dangle.
    ~Planche()
    {
        gest.Remove(box);
        delete box;
        SetBitmapResourceProvider(nullptr);
        GfxDocument().mode = nullptr;
        GfxDocument().forcagePermanent = nullptr;
        GfxDocument().forcageAnal = nullptr;
        FctServices().writeForcage = nullptr;
    }
    void Mode(int mode)
    {
        // Captured by copy, since the hook is called after this function has returned.
        GfxDocument().mode = [mode] { return mode; };
    }
    QImage Dessine()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(painter);
        box->Draw(dc);
        return image;
    }

    BlocSup bloc;
    VueSup vue;
    CGfxGestVue gest;
    CGfxFctSupervision* box = nullptr;
};

TEST(GfxFctSupervision, LiveValueTextAndBackground)
{
    const COLORREF force = GfxDocument().crForcage;
    const COLORREF actif = GfxDocument().crLienActif;
    // Type 2 is binary, with one text for 1 and another for 0; forcing 1 or 2 colours the
    // background, forcing 3 leaves it white. Type 5 reads the low 16 bits as a signed number:
    // 40000 - 65536 = -25536. Type 3 has no text.
    const struct {
        uint32_t type, valeur, forcage, modeType;
        bool etape;
        std::string texte;
        COLORREF fond;
    } cas[] = {
        {2, 1, 0, 0, false, LoadLangString(38119), 0xFFFFFF},
        {2, 0, 0, 0, false, LoadLangString(38120), 0xFFFFFF},
        {2, 0, 1, 0, false, LoadLangString(38120), force},
        {2, 1, 2, 0, false, LoadLangString(38119), force},
        {2, 1, 3, 0, false, LoadLangString(38119), 0xFFFFFF},
        // An active step shows its own text, unless drawn as a step.
        {2, 1, 0, 4099, false, LoadLangString(38118), actif},
        {2, 1, 0, 4099, true, LoadLangString(38119), 0xFFFFFF},
        {2, 0, 0, 4099, false, LoadLangString(38120), 0xFFFFFF},
        // Analog values are signed 16-bit numbers.
        {5, uint32_t(-12), 0, 0, false, "-12", 0xFFFFFF},
        {5, 40000, 1, 0, false, "-25536", force},
        {3, 1, 0, 0, false, "", 0xFFFFFF},
    };
    for (const auto& c : cas) {
        const SGfxTexteValeur v = CGfxFctSupervision::TexteValeur(c.type, c.valeur, c.forcage, c.modeType, c.etape);
        EXPECT_EQ(v.texte, c.texte) << c.type << " " << c.valeur;
        EXPECT_EQ(v.crFond, c.fond) << c.type << " " << c.valeur;
    }
}

TEST(GfxFctSupervision, TheBoxHoldsThePictureAndTheBoldNameAndFollowsTheZoom)
{
    Planche p;
    ASSERT_EQ(p.box->GetFonction(), &p.bloc);
    const CRect nom = p.box->GetRectNom();
    ASSERT_GT(nom.Width(), 0);
    EXPECT_EQ(nom.left, 15);
    EXPECT_EQ(p.box->GetTailleImage(), CSize(40, 30));
    const CSize taille = p.box->GetRect().Size();
    // The name starts 15 from the left, and a margin of 3 surrounds the content. A name 60 wide
    // gives max(40, 75) + 6 = 81; one 20 wide lets the picture decide, max(40, 35) + 6 = 46.
    EXPECT_EQ(taille, CSize(std::max(40, nom.Width() + 15) + 6, 30 + nom.Height() + 6));

    // The name is measured in bold: wider than in the plain second font.
    CMemoryDC dc(1, 1);
    dc.SelectObject(p.vue.fontes[1]);
    EXPECT_GT(nom.Width(), dc.GetTextExtent(p.bloc.GetNom()).cx);

    // At twice the size the picture doubles and the logical size holds.
    p.gest.SetZoom(2, 1);
    EXPECT_EQ(p.box->GetTailleImage(), CSize(80, 60));
    // The name width measured before the zoom still serves, as only the picture grows. With a name
    // 60 wide the box takes max(80, 75) + 6 = 86 pixels, or 43 logical units.
    EXPECT_EQ(p.box->GetRectLogique().Width(), (std::max(80, nom.Width() + 15) + 6) / 2);

    // A block leaving empties the box.
    ::RemoveAbonne(&p.bloc, p.box);
    EXPECT_EQ(p.box->GetFonction(), nullptr);
    EXPECT_EQ(p.box->GetLibelle(), nullptr);
}

TEST(GfxFctSupervision, TheValueFieldStandsRightOfTheBoxOnlyWhileTheProgramRuns)
{
    Planche p;
    p.Mode(3);
    p.Dessine();
    EXPECT_TRUE(p.box->GetChamps().empty());
    const CRect box = p.box->GetRect();
    // A point where the field would stand, level with the name; with no field there it must miss
    // the box.
    const CPoint dehors(box.right + 4, box.bottom - 8);
    EXPECT_FALSE(p.box->HitTest(dehors));

    p.Mode(2);
    p.bloc.SetPinValeur(0, FCT_GROUPE_SORTIE, 1, false);
    const QImage image = p.Dessine();
    ASSERT_EQ(p.box->GetChamps().size(), 1u);
    const CRect champ = p.box->GetChamps().front();
    // The field touches the right edge of the box and starts below the picture, beside the name.
    // It lies outside GetRect, yet HitTest must still find the box there.
    EXPECT_EQ(champ.left, box.right);
    EXPECT_GT(champ.top, box.top + 30);
    EXPECT_LT(champ.top, box.bottom);
    EXPECT_TRUE(p.box->HitTest(champ.CenterPoint()));
    int groupe = -1;
    int pin = -1;
    uint32_t type = 0;
    ASSERT_TRUE(p.box->GetChampAt(champ.CenterPoint(), groupe, pin, type));
    EXPECT_EQ(groupe, FCT_GROUPE_SORTIE);
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(type, 2u);
    EXPECT_FALSE(p.box->GetChampAt(box.CenterPoint(), groupe, pin, type));

    // The picture is drawn in its band and the value is written in the field.
    EXPECT_EQ(image.pixelColor(box.CenterPoint().x, box.top + 3 + 15), QColor(Qt::darkGreen));
    // The field of an unforced binary value is white, so a dark pixel is taken as text ink.
    bool texte = false;
    for (int x = champ.left; x < champ.right && !texte; ++x) {
        for (int y = champ.top; y < champ.bottom && !texte; ++y) {
            texte = image.pixelColor(x, y).lightness() < 100;
        }
    }
    EXPECT_TRUE(texte);

    // The bounds from depth 2 make room for the widest value on both sides.
    CRect bornes;
    p.box->GetBoundRect(bornes, 2);
    EXPECT_LT(bornes.left, box.left);
    EXPECT_GE(bornes.right, champ.right);

    // A state change invalidates the name band and the field; a refresh
    // that finds the value the field shows invalidates nothing.
    const auto champInvalide = [&] {
        // The intersection equals the field only if this one rectangle covers all of it; two
        // partial ones do not count.
        bool invalide = false;
        for (const CRect& r : p.vue.invalides) {
            invalide = invalide || (r & champ) == champ;
        }
        return invalide;
    };
    p.vue.invalides.clear();
    // The first refresh after the drawing invalidates the field although its value is still the
    // drawn 1; the second, with nothing changed or drawn between, stays silent.
    p.box->RedrawEtat(1, 0);
    EXPECT_TRUE(champInvalide());
    p.vue.invalides.clear();
    p.box->RedrawEtat(1, 0);
    EXPECT_TRUE(p.vue.invalides.empty());
    p.bloc.SetPinValeur(0, FCT_GROUPE_SORTIE, 0, false);
    p.box->RedrawEtat(1, 0);
    EXPECT_TRUE(champInvalide());
    // A value that came and went between two refreshes, drawn meanwhile,
    // is drawn again.
    p.vue.invalides.clear();
    // The last refresh saw 0 and the next sees 0 again, so comparing refreshes alone would miss
    // that the screen now shows 1.
    p.bloc.SetPinValeur(0, FCT_GROUPE_SORTIE, 1, false);
    p.Dessine();
    p.bloc.SetPinValeur(0, FCT_GROUPE_SORTIE, 0, false);
    p.box->RedrawEtat(1, 0);
    EXPECT_TRUE(champInvalide());
}

TEST(GfxFctSupervision, ForcingTogglesABinaryOutputOrAsksThroughTheDialogs)
{
    Planche p;
    p.Mode(2);
    p.Dessine();
    // This point is on the box and not on a field; forcing must reach the output from there too.
    const CPoint surBoite = p.box->GetRect().CenterPoint();

    // Action 1 on a free binary output toggles it.
    p.box->Forcer(1, 2, surBoite);
    EXPECT_EQ(p.bloc.GetPinValeur(0, FCT_GROUPE_SORTIE), 1u);
    EXPECT_EQ(p.bloc.GetPinEtat(0, FCT_GROUPE_SORTIE), 3u);

    // Action 2 proposes the toggled value; a cancel changes nothing.
    uint32_t propose = 99;
    // 99 is no binary value, so a 0 in propose proves that the dialog was asked. It is offered the
    // opposite of the current 1, and returning false must leave value and state alone.
    GfxDocument().forcagePermanent = [&](CGfxObjet*, uint32_t& valeur) {
        propose = valeur;
        return false;
    };
    p.box->Forcer(2, 2, surBoite);
    EXPECT_EQ(propose, 0u);
    EXPECT_EQ(p.bloc.GetPinValeur(0, FCT_GROUPE_SORTIE), 1u);
    EXPECT_EQ(p.bloc.GetPinEtat(0, FCT_GROUPE_SORTIE), 3u);
    // Accepting without touching the value applies the proposed 0. The state becomes 2, where
    // action 1 had left 3.
    GfxDocument().forcagePermanent = [&](CGfxObjet*, uint32_t&) { return true; };
    p.box->Forcer(2, 2, surBoite);
    EXPECT_EQ(p.bloc.GetPinValeur(0, FCT_GROUPE_SORTIE), 0u);
    EXPECT_EQ(p.bloc.GetPinEtat(0, FCT_GROUPE_SORTIE), 2u);
}

TEST(GfxFctSupervision, ForcingAnAnalogOutputAsksForAValueInTheOutputsRange)
{
    Planche p(5);
    p.Mode(2);
    p.Dessine();
    int32_t bornes[2] = {};
    GfxDocument().forcageAnal = [&](CGfxObjet*, int32_t mini, int32_t maxi, uint32_t& valeur) {
        bornes[0] = mini;
        bornes[1] = maxi;
        valeur = 42;
        return true;
    };
    // Action 1 toggles a binary output, but for type 5 it asks the dialog, and the 42 written
    // there becomes the output's value.
    p.box->Forcer(1, 2, p.box->GetRect().CenterPoint());
    EXPECT_EQ(bornes[0], -100);
    EXPECT_EQ(bornes[1], 100);
    EXPECT_EQ(p.bloc.GetPinValeur(0, FCT_GROUPE_SORTIE), 42u);
}

TEST(GfxFctSupervision, ClipboardCarriesTheBlockAndLoadingAddsOneComment)
{
    Planche p;
    auto taille = [&](uint32_t medium) {
        CBaseBufferTaille ar(medium);
        p.box->Serialize(ar);
        return ar.GetTaille();
    };
    EXPECT_GT(taille(MEDIUM_PRESSE_PAPIER), taille(MEDIUM_FICHIER));

    p.bloc.SetAfficheCommentaire(true);
    // A reading buffer without any bytes serves here; the second AfterLoad must find the comment
    // made by the first.
    CBaseBuffer ar(false, MEDIUM_FICHIER);
    p.box->AfterLoad(ar);
    p.box->AfterLoad(ar);
    CBaseGestObjet commentaires(false);
    CollectAbonnes(p.box, &commentaires, 1, OBJ_GFX_COMMENT);
    ASSERT_EQ(commentaires.GetCount(), 1);
    auto* commentaire = static_cast<CGfxComment*>(commentaires.GetHead());
    // The list only served to find the comment; it is emptied so that it keeps no pointer to the
    // object deleted below.
    commentaires.RemoveAll();
    EXPECT_TRUE(commentaire->IsAffiche());
    EXPECT_NE(p.gest.Find(commentaire), nullptr);
    // Planche deletes the box alone, so the test takes the comment out of the manager and then
    // deletes it.
    p.gest.Remove(commentaire);
    delete commentaire;
}

} // namespace
