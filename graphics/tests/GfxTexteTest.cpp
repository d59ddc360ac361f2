/*
 * Exercises the objects that show text: plain notes, stored texts, block labels, two-font notes,
 * search outlines and block comments. Three means are used: stream round trips with exact byte
 * counts, drawing into a memory device context whose pixels are then counted, and subscriptions to
 * small fake boxes and blocks. Labels and comments take their place from a box and their content
 * from a block, so the tests subscribe them to both, then remove one or the other to see what
 * remains. Expected text sizes are measured with the same fonts rather than written as numbers,
 * since they depend on the fonts installed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxTestSupport.h"
#include "core/BaseBuffer.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxNoteMultiPolices.h"
#include "graphics/GfxTexte.h"

namespace {

std::vector<uint8_t> Store(CGfxObjet& objet)
{
    std::vector<uint8_t> bloc(512);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bloc.data(), bloc.size());
    objet.Serialize(out);
    bloc.resize(out.GetOffset());
    return bloc;
}

void Load(CGfxObjet& objet, std::vector<uint8_t>& bloc)
{
    // Starts 8 bytes in because Serialize on an existing object does not read that part back.
    // Reaching the end exactly proves that reader and writer agree on the length; a field missing
    // on either side shows up here.
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(bloc.data() + 8, bloc.size() - 8);
    objet.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
}

// Right and bottom are excluded, as in CRect. Only exact matches count, so pixels blended at the
// edge of a letter are ignored, and the tests ask for zero or for more than zero, not for a
// precise number.
int CountPixels(const CMemoryDC& dc, const CRect& zone, COLORREF couleur)
{
    int n = 0;
    for (int y = zone.top; y < zone.bottom; ++y) {
        for (int x = zone.left; x < zone.right; ++x) {
            n += dc.GetPixel(x, y) == couleur ? 1 : 0;
        }
    }
    return n;
}

// Supplies a block's number, comment and shown flag. The text is handed out by address, so a test
// can change commentaire and then notify. SetCommentaireAffiche writes to a public field, which
// shows whether the graphic side really passed its change on to the block.
class FakeBloc final : public CBaseObjet, public IGfxBlocSource {
public:
    explicit FakeBloc(uint32_t numero) : m_nNumero(numero) { m_nKind = OBJ_FONCTION; }
    uint32_t GetNumeroBloc() const override { return m_nNumero; }
    const std::string* GetCommentaire() const override { return &commentaire; }
    bool IsCommentaireAffiche() const override { return affiche; }
    void SetCommentaireAffiche(bool a) override { affiche = a; }

    std::string commentaire;
    bool affiche = true;

private:
    uint32_t m_nNumero;
};

// A bare graphic object whose kind makes it acceptable as the box that a label or comment attaches
// to.
class FakeBoite final : public CGfxObjet {
public:
    FakeBoite() { m_nKind = OBJ_GFX_FONCTION; }
};

} // namespace

TEST(GfxNote, FontFollowsTheZoomAndKeepsItsStoredSize)
{
    CGfxNote note;
    note.SetRectLogique({0, 0, 50, 20});
    // Automatic sizing is on for a new note. It is turned off so that the changes of font and zoom
    // are tested without the rectangle moving too.
    note.SetAutoSize(0);
    note.SetFont("DejaVu Sans", 100, nullptr);
    note.SetZoom(2, 1);
    ASSERT_NE(note.GetFont(), nullptr);
    // The size is in tenths of a point: 100 at zoom 2/1 becomes 200, and 200 * 96 / 720 rounds to
    // 27 pixels. At 1/1 the result is 13. The minus sign asks for a character height instead of a
    // cell height. GetTaille must stay at 100, otherwise zooming would slowly alter the stored
    // size.
    EXPECT_EQ(note.GetFont()->GetLogFont().lfHeight, -MulDiv(200, 96, 720));
    EXPECT_EQ(note.GetTaille(), 100u);
    note.SetZoom(1, 1);
    EXPECT_EQ(note.GetFont()->GetLogFont().lfHeight, -MulDiv(100, 96, 720));
}

TEST(GfxNote, StreamCarriesFaceSizeFormatAndColourButNotTheText)
{
    CGfxNote note;
    note.SetRectLogique({1, 2, 30, 40});
    note.SetFont("DejaVu Sans", 120, nullptr);
    note.SetFormat(DT_WORDBREAK);
    note.SetCouleurTexte(0x00ABCDEF);
    note.SetTexte("bonjour");
    std::vector<uint8_t> bloc = Store(note);
    // The face name takes its 11 letters plus the terminator, so the total is 8 + 35 + 12 + 12 +
    // 12 = 79 bytes. The text "bonjour" adds nothing.
    EXPECT_EQ(bloc.size(), 8u + 35u + 12u + sizeof("DejaVu Sans") + 12u);

    CGfxNote lu;
    Load(lu, bloc);
    EXPECT_EQ(lu.GetFace(), "DejaVu Sans");
    ASSERT_NE(lu.GetFont(), nullptr);
    EXPECT_EQ(lu.GetTaille(), 120u);
    EXPECT_EQ(lu.GetFormat(), uint32_t(DT_WORDBREAK));
    EXPECT_EQ(lu.GetCouleurTexte(), 0x00ABCDEFu);
    EXPECT_FALSE(lu.HasTexte());

    CGfxNote sansFonte;
    std::vector<uint8_t> court = Store(sansFonte);
    // Without a font the name shrinks to its terminator, one byte, and the 12 bytes after it are
    // still written. Reading that empty name must leave the note without a font instead of
    // creating one.
    EXPECT_EQ(court.size(), 8u + 35u + 12u + 1u + 12u);
    CGfxNote relu;
    Load(relu, court);
    EXPECT_EQ(relu.GetFont(), nullptr);
}

TEST(GfxNote, AutoSizeFitsTheMeasuredTextInLogicalUnits)
{
    CGfxNote note;
    note.SetRectLogique({10, 10, 11, 11});
    note.SetFont("DejaVu Sans", 100, nullptr);
    note.SetTexte("Texte\tlong");
    note.SetZoom(2, 1);

    // One pixel is enough, because DT_CALCRECT measures and does not draw. The font selected is
    // the note's zoomed one, so the measure is in view pixels and must be divided by 2 to compare
    // with the logical rectangle.
    CMemoryDC mesure(1, 1);
    mesure.SelectObject(*note.GetFont());
    CRect attendu(0, 0, 0, 0);
    // The tab in the text makes DT_EXPANDTABS matter: without it the width measured here would
    // differ from the one the note computes.
    mesure.DrawText("Texte\tlong", attendu, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    // measured + border (2 view pixels at 2/1) on each side, in logical units
    EXPECT_EQ(note.GetRectLogique().Width(), (attendu.Width() + 4) / 2);
    EXPECT_EQ(note.GetRectLogique().Height(), (attendu.Height() + 4) / 2);

    // Only the height when the mode says so.
    note.SetAutoSize(GFX_AUTOSIZE_HAUTEUR);
    // The height of 1 is deliberately wrong and the width of 100 arbitrary, so the checks show
    // which of the two AutoSize replaced.
    note.SetSize({100, 1});
    note.AutoSize(nullptr, false);
    EXPECT_EQ(note.GetRectLogique().Width(), 100);
    EXPECT_EQ(note.GetRectLogique().Height(), (attendu.Height() + 4) / 2);
}

TEST(GfxNote, DrawsItsTextInsideTheFrameAndNothingWithoutText)
{
    const COLORREF bleu = RGB(0, 0, 255);
    CGfxNote note;
    note.SetRectLogique({0, 0, 200, 40});
    note.SetAutoSize(0);
    note.SetFont("DejaVu Sans", 100, nullptr);
    note.SetCouleurTexte(bleu);
    CMemoryDC vide(220, 60);
    note.Draw(vide);
    // The counted zone leaves out the outermost pixels, where the frame is drawn, and so looks at
    // the inside only.
    EXPECT_EQ(CountPixels(vide, {1, 1, 199, 39}, bleu), 0);

    note.SetTexte("WWW");
    CMemoryDC dc(220, 60);
    note.Draw(dc);
    EXPECT_GT(CountPixels(dc, {1, 1, 199, 39}, bleu), 0);
    EXPECT_EQ(CountPixels(dc, {0, 41, 220, 60}, bleu), 0);

    // A text shown from elsewhere follows its owner.
    std::string commentaire = "abc";
    // The note keeps the address, not a copy: the new content shows without another call. The
    // string must therefore stay alive for as long as the note reads it.
    note.SetTextePtr(&commentaire);
    commentaire = "changed";
    EXPECT_EQ(note.GetTexteNote(), "changed");
}

TEST(GfxTexte, StreamAddsTheTextAndTurnsAutoSizeOff)
{
    CGfxTexte texte;
    EXPECT_EQ(texte.GetAutoSizeMode(), 0u);
    EXPECT_EQ(texte.GetEditStyle(), GFX_TEXTE_STYLE_EDIT);
    EXPECT_EQ(texte.GetCodeMasque(), OBJ_GFX_FORME);
    texte.SetTexte("Marche\r\nArret");
    std::vector<uint8_t> bloc = Store(texte);
    CGfxTexte lu;
    // A non-zero mode is set first so that the 0 checked after loading can only come from the load
    // itself, since a new text already starts at 0.
    lu.SetAutoSize(3);
    Load(lu, bloc);
    EXPECT_EQ(lu.GetTexteNote(), "Marche\r\nArret");
    EXPECT_EQ(lu.GetAutoSizeMode(), 0u);
}

TEST(GfxNumBlock, LabelsAndAnchorsFromItsBlock)
{
    // Numbers are padded to two digits but not cut, so 7 gives B07 and 123 keeps its three digits.
    EXPECT_EQ(CGfxNumBlock::Libelle(7), "B07");
    EXPECT_EQ(CGfxNumBlock::Libelle(123), "B123");

    CGfxNumBlock label;
    EXPECT_EQ(label.GetTexteNote(), "BXX");
    EXPECT_EQ(label.GetCodeMasque(), 0u);
    FakeBoite boite;
    boite.SetRectLogique({100, 100, 160, 150});
    ::AddAbonne(&boite, &label);
    // Subscribing to the box is what sets the anchor; no separate call is made. The text stays
    // "BXX" until the block, subscribed next, gives its number.
    EXPECT_EQ(label.GetAncre(), &boite);

    FakeBloc bloc(7);
    ::AddAbonne(&bloc, &label);
    EXPECT_EQ(label.GetTexteNote(), "B07");
    // The label starts 12 to the right of the box, 160 + 12, and its bottom rests on the top edge
    // of the box at 100.
    EXPECT_EQ(label.GetRect().left, 172);
    EXPECT_EQ(label.GetRect().bottom, 100);

    const uint32_t numero = 42;
    // The new number comes from the payload: the block itself still answers 7, yet the label must
    // show B42.
    label.OnNotify(&bloc, GFX_NOTIFY_NUMERO_BLOC, &numero, sizeof numero);
    EXPECT_EQ(label.GetTexteNote(), "B42");
    label.OnNotify(&bloc, GFX_NOTIFY_NUMERO_BLOC, &numero, 2);
    EXPECT_EQ(label.GetTexteNote(), "B42");

    // Without an anchor a move is ignored.
    RemoveAbonne(&boite, &label);
    EXPECT_EQ(label.GetAncre(), nullptr);
    const CRect avant = label.GetRect();
    label.MoveTo({0, 0});
    EXPECT_EQ(label.GetRect(), avant);
    RemoveAbonne(&bloc, &label);
}

TEST(GfxNoteMultiPolices, CharacterMapSendsSpecialCodesToTheSecondFont)
{
    CGfxNoteMultiPolices note(12);
    EXPECT_EQ(note.GetPolice(0)->face, "Q2normalFont");
    EXPECT_EQ(note.GetPolice(1)->face, "Q2specialFont");
    int normaux = 0;
    int speciaux = 0;
    // The counter is wider than a byte on purpose: a uint8_t would wrap from 0xFF to 0 and the
    // loop would not end.
    for (unsigned c = 0; c <= 0xFF; ++c) {
        const auto g = note.GetGlyphe(static_cast<uint8_t>(c));
        // The line feed separates lines and has no glyph. That leaves 255 codes, which the two
        // totals below share out as 210 + 45.
        if (c == 0x0A) {
            EXPECT_FALSE(g.has_value());
            continue;
        }
        ASSERT_TRUE(g.has_value()) << c;
        if (g->nPolice == 0) {
            EXPECT_EQ(g->nCode, c);
            ++normaux;
        } else {
            ++speciaux;
        }
    }
    EXPECT_EQ(normaux, 210);
    EXPECT_EQ(speciaux, 45);
    EXPECT_EQ(note.GetGlyphe(0x80)->nPolice, 1u);
    // The code drawn in the second font can differ from the one in the text: 0x80 is drawn as 0xA0
    // and 0x1E as 0x3E.
    EXPECT_EQ(note.GetGlyphe(0x80)->nCode, 0xA0);
    EXPECT_EQ(note.GetGlyphe(0x1E)->nCode, 0x3E);
}

TEST(GfxNoteMultiPolices, LinesSpanTheWidestLineAndStackTheirHeights)
{
    auto note = CreateGfxNoteMultiPolices({0, 0}, {200, 100}, "AB\nW", 12);
    CMemoryDC dc(1, 1);
    CRect etendue;
    note->CalcTextRect(dc, etendue);

    CFont normale;
    // CreatePointFont counts in tenths of a point, so 120 matches the size 12 given to the note.
    normale.CreatePointFont(120, "Q2normalFont");
    dc.SelectObject(normale);
    const CSize a = dc.GetTextExtent("A");
    const CSize b = dc.GetTextExtent("B");
    const CSize w = dc.GetTextExtent("W");
    EXPECT_EQ(etendue.left, 1);
    EXPECT_EQ(etendue.top, 1);
    // Characters are measured one by one and added, not as the string "AB", because neighbours may
    // use different fonts. The widest line gives the width. Each line is as high as its tallest
    // character, and the lines are stacked.
    EXPECT_EQ(etendue.Width(), std::max(a.cx + b.cx, w.cx));
    EXPECT_EQ(etendue.Height(), std::max(a.cy, b.cy) + w.cy);
}

TEST(GfxObjFound, DrawsAnOutlineWithTheUnzoomedPen)
{
    auto found = CreateGfxObjFound({0, 0}, {20, 20}, RGB(0, 0, 255), GFX_FORME_RECTANGLE, 2);
    found->SetZoom(2, 1);
    EXPECT_EQ(found->GetCodeMasque(), 0u);
    CMemoryDC dc(50, 50);
    found->Draw(dc);
    // At 2/1 the 20 x 20 rectangle covers 40 x 40 pixels, so (0, 20) is halfway down the left side
    // and (20, 20) is the centre, which must stay unpainted.
    EXPECT_EQ(dc.GetPixel(0, 20), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 20), RGB(255, 255, 255)); // 2 pixels of pen, not 4
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 255, 255));
}

TEST(GfxComment, FollowsItsBlockAndFoldsBehindItsIcon)
{
    const COLORREF rouge = RGB(255, 0, 0);
    const COLORREF vert = RGB(0, 255, 0);
    const COLORREF bleu = RGB(0, 0, 255);
    // The two icons are plain 8 x 8 squares, red for the shown state and green for the folded one,
    // so one pixel tells which was drawn. Other identifiers get a null image.
    SetBitmapResourceProvider([&](uint32_t id) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(id == IDB_GFX_COMMENT_AFFICHE ? QColor(Qt::red) : QColor(Qt::green));
        return id == IDB_GFX_COMMENT_AFFICHE || id == IDB_GFX_COMMENT_CACHE ? image : QImage();
    });

    FakeBoite boite;
    boite.SetRectLogique({10, 10, 50, 40});
    FakeBloc bloc(3);
    bloc.commentaire = "WWWW";
    CGfxComment comment;
    comment.SetFont("DejaVu Sans", 100, nullptr);
    comment.SetCouleurTexte(bleu);
    ::AddAbonne(&boite, &comment);
    ::AddAbonne(&bloc, &comment);
    EXPECT_EQ(comment.GetOwner(), &boite);
    EXPECT_EQ(comment.GetTexteNote(), "WWWW");
    EXPECT_EQ(comment.GetRect().TopLeft(), CPoint(50, 40)); // the box's bottom-right
    EXPECT_EQ(comment.GetIconRect(), CRect(50, 40, 58, 48));
    // The last pixel inside the icon, since its right and bottom edges, 58 and 48, are excluded.
    EXPECT_TRUE(comment.HitTestIcon({57, 47}));

    CRect texte;
    comment.GetTextRect(texte);
    // The text begins after the 8-pixel icon with one pixel on either side of it: 50 + 1 + 8 + 1 =
    // 60.
    EXPECT_EQ(texte.left, 50 + 1 + 8 + 1);

    CMemoryDC dc(200, 120);
    comment.Draw(dc);
    EXPECT_EQ(dc.GetPixel(51, 41), rouge);
    // Counting starts at x = 60, to the right of the icon, so that only the text is considered.
    EXPECT_GT(CountPixels(dc, {60, 40, 200, 120}, bleu), 0);

    // Hiding folds the block's comment; the object itself stays visible.
    comment.SetVisible(false);
    // The request to hide is passed to the block as a flag. The object has to remain visible, or
    // its icon could no longer be clicked to unfold the text.
    EXPECT_TRUE(comment.IsVisible());
    EXPECT_FALSE(bloc.affiche);
    CMemoryDC plie(200, 120);
    comment.Draw(plie);
    EXPECT_EQ(plie.GetPixel(51, 41), vert);
    EXPECT_EQ(CountPixels(plie, {60, 40, 200, 120}, bleu), 0);

    // A text change of the block is taken again.
    bloc.commentaire = "W";
    const int large = comment.GetRectLogique().Width();
    // Changing the string is not enough to resize the comment; the notification makes it measure
    // again, and "W" must come out narrower than "WWWW".
    comment.OnNotify(&bloc, GFX_NOTIFY_COMMENTAIRE, nullptr, 0);
    EXPECT_LT(comment.GetRectLogique().Width(), large);

    // Without owner a move is ignored and nothing counts as shown.
    RemoveAbonne(&boite, &comment);
    EXPECT_EQ(comment.GetOwner(), nullptr);
    // The block is set back to shown so that IsAffiche can be false for one reason only, the
    // missing owner.
    bloc.affiche = true;
    EXPECT_FALSE(comment.IsAffiche());
    const CRect avant = comment.GetRect();
    comment.MoveTo({0, 0});
    EXPECT_EQ(comment.GetRect(), avant);
    RemoveAbonne(&bloc, &comment);
    EXPECT_FALSE(comment.HasTexte());
    // The provider is shared by the whole process, so it is removed to keep these test icons out
    // of later tests.
    SetBitmapResourceProvider(nullptr);
}

TEST(GfxComment, StreamSkipsTheShapeSettings)
{
    CGfxComment comment;
    comment.SetRectLogique({1, 2, 3, 4});
    comment.SetFont("DejaVu Sans", 80, nullptr);
    std::vector<uint8_t> bloc = Store(comment);
    // The 12 bytes of shape settings that other notes write are absent: 8 + 35 + 12 + 12 = 67.
    // Border and fill therefore cannot come from the stream, and a loaded comment keeps the values
    // its constructor gave it.
    EXPECT_EQ(bloc.size(), 8u + 35u + sizeof("DejaVu Sans") + 12u);
    CGfxComment lu;
    Load(lu, bloc);
    EXPECT_EQ(lu.GetTaille(), 80u);
    EXPECT_FALSE(lu.HasBordure());
    EXPECT_TRUE(lu.IsCreux());
}
