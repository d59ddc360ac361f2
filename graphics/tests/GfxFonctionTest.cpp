/*
 * Tests the box of a function block, its terminals, its pins and the drawing surface against small
 * fake blocks. The parts talk through subscriptions: AddAbonne ties a block or a terminal to a
 * box, and size, picture, mask code and the point written into the block follow from it, until
 * RemoveAbonne or a destructor undoes the tie. Pictures sit in a global cache counted by use,
 * filled by a provider that the test takes away again. Stream tests write with one object and read
 * with a fresh one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "abi/DefFonction.h"
#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctDc.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxNote.h"
#include "graphics/GfxTexte.h"

namespace {

// A block whose descriptor ends with a chosen text; its physical-point
// parameter is the first parameter.
class BlocPlot final : public CFctBase {
public:
    // make_unique zeroes the descriptor and strncpy copies at most one byte less than the field
    // holds, so the text stays terminated even when cut. A null fin leaves the block without a
    // descriptor. Slot 0 gets a value object because the terminal's point is stored there.
    BlocPlot(uint32_t modeType, const char* fin) : m_nModeType(modeType)
    {
        m_nKind = OBJ_FONCTION;
        AllocData();
        SFctParam& param = GetData()->params.Slot(0);
        param.pCle = "N0_SORTIE_PHYSIQUE";
        param.pValeur = std::make_unique<SFctValeur>();
        if (fin != nullptr) {
            m_def = std::make_unique<SDefFonction>();
            std::strncpy(m_def->classeES, fin, sizeof(m_def->classeES) - 1);
        }
    }
    const SDefFonction* GetDescriptor() const override { return m_def.get(); }
    uint32_t GetModeType() const override { return m_nModeType; }
    void CalcTaille(int& cx, int& cy) override
    {
        cx = 48;
        cy = 36;
    }
    // Input and output pictures use separate hundreds, so an id tells both the side and the
    // variant: 202 is the output picture of variant 2.
    uint32_t GetBitmapEntree(int variante) const override { return 100 + static_cast<uint32_t>(variante); }
    uint32_t GetBitmapSortie(int variante) const override { return 200 + static_cast<uint32_t>(variante); }
    std::string GetLibelleLigne(int ligne) override { return "ligne " + std::to_string(ligne); }
    void EditParam(int ligne) override { edits.push_back(ligne); }
    // The third character gives the pin's side, here U. The text is in capitals, unlike that of
    // GetDescription2, so a test can tell which of the two a label comes from.
    const char* GetEntreeDescr(int) const override { return "I1U_COMPTAGE"; }
    const char* GetSortieDescr(int) const override { return "O1D_SORTIE"; }
    uint8_t GetNbEntrees() const override { return 1; }
    uint8_t GetNbSorties() const override { return 1; }
    void GetDescription2(std::string& texte) override { texte = "I1U_Comptage_haut"; }
    void GetDescription3(std::string& texte) override { texte = "O1D_Sortie_du_compteur"; }

    uint32_t PointPhysique() const { return GetParamMot(0); }
    std::vector<int> edits;

private:
    uint32_t m_nModeType;
    std::unique_ptr<SDefFonction> m_def;
};

// Builds a terminal description as raw bytes: byte 32 holds the number of names and name i starts
// at 33 + 32 x i, so the second is at 65. The other bytes stay zero, which ends a name shorter
// than its 32 bytes.
SGfxDescrPlot Description(const std::vector<std::string>& noms)
{
    SGfxDescrPlot d{};
    d[32] = static_cast<uint8_t>(noms.size());
    for (size_t i = 0; i < noms.size(); ++i) {
        std::memcpy(&d[33 + 32 * i], noms[i].data(), noms[i].size());
    }
    return d;
}

TEST(GfxFonction, MaskCodeByDescriptorModeTypeAndTerminal)
{
    // libre is the code while the block sits on no terminal, place the code once a terminal is
    // subscribed to the box.
    struct Cas {
        uint32_t mode;
        const char* fin;
        uint32_t libre;
        uint32_t place;
    };
    const Cas cas[] = {
        {FCT_MODE_TYPE_ENTREE, "TOR", 0x100000, 0x40000},
        {FCT_MODE_TYPE_SORTIE, "TOR", 0x200000, 0x80000},
        {FCT_MODE_TYPE_ENTREE, "S16", 0x100000, 0x40000},
        {FCT_MODE_TYPE_FONCTION, "TOR", 0x40000020, 0x40000020},
        // A key or constant input uses no terminal.
        {FCT_MODE_TYPE_ENTREE, "NON_CONNECTEE", 0x40000020, 0x40000020},
        {FCT_MODE_TYPE_ENTREE, nullptr, 0x40000020, 0x40000020},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fin != nullptr ? c.fin : "no descriptor");
        BlocPlot bloc(c.mode, c.fin);
        CGfxFonction box;
        EXPECT_EQ(box.GetCodeMasque(), 0u);
        AddAbonne(&bloc, &box);
        EXPECT_EQ(box.GetCodeMasque(), c.libre);
        CGfxPlotES plot;
        AddAbonne(&plot, &box);
        EXPECT_EQ(box.GetCodeMasque(), c.place);
        RemoveAbonne(&plot, &box);
        EXPECT_EQ(box.GetCodeMasque(), c.libre);
        // The mode alone decides this: an input block without a descriptor still counts as a
        // terminal block.
        EXPECT_EQ(box.IsTerminalBlock(), c.mode != FCT_MODE_TYPE_FONCTION);
    }
}

TEST(GfxFonction, TheBlockGivesSizePictureAndLabelAndTheTerminalItsPoint)
{
    BlocPlot bloc(FCT_MODE_TYPE_ENTREE, "NON_CONNECTEE");
    CGfxFonction box;
    EXPECT_EQ(box.GetLibelle(), nullptr);
    EXPECT_EQ(box.EditParam(), 0);
    AddAbonne(&bloc, &box);
    EXPECT_EQ(box.GetRectLogique().Width(), 48);
    EXPECT_EQ(box.GetRectLogique().Height(), 36);
    EXPECT_EQ(box.GetImage(), 100u);

    const uint8_t variante = 2;
    // The value travels as a pointer and a size, here one byte. The variant moves the picture from
    // 100 to 102 and is also the line number given to the label and to EditParam.
    box.OnNotify(&bloc, GFX_NOTIFY_VARIANTE, &variante, 1);
    EXPECT_EQ(box.GetParamByte(), 2);
    EXPECT_EQ(box.GetImage(), 102u);
    EXPECT_STREQ(box.GetLibelle(), "ligne 2");
    EXPECT_EQ(box.EditParam(), 1);
    EXPECT_EQ(bloc.edits, std::vector<int>{2});
    const uint8_t sortie = 1;
    box.OnNotify(&bloc, GFX_NOTIFY_IMAGE_ES, &sortie, 1);
    // Turning to the output side keeps the variant: 200 + 2.
    EXPECT_EQ(box.GetImage(), 202u);

    // Number 5 of family 0x103: (5 + 1) | 3 x 32, only the family's low byte.
    CGfxPlotES plot;
    plot.SetDescription(5, 0x103, 0, SGfxDescrPlot{}, 1);
    AddAbonne(&plot, &box);
    // 6 | 96 = 102. The number is stored plus one, so number 0 of family 0 would still differ from
    // the 0 that stands for no terminal.
    EXPECT_EQ(bloc.PointPhysique(), 6u | 3u * 32u);
    RemoveAbonne(&plot, &box);
    EXPECT_EQ(bloc.PointPhysique(), 0u);

    // The box keeps its variant through a stream; the block is not in a file.
    std::vector<uint8_t> octets(256);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(octets.data(), octets.size());
    box.Serialize(out);
    const size_t taille = out.GetOffset();
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Serialize writes 8 bytes at the head that it does not read back itself, so the reader starts
    // after them. IsEnd then shows that writing and reading agree on the length of the rest.
    in.SetBuffer(octets.data() + 8, taille - 8);
    CGfxFonction lu;
    lu.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(lu.GetParamByte(), 2);
}

TEST(GfxFonction, BoxesShareTheirPicturesAndTheLastOneFreesIt)
{
    int charges = 0;
    // charges is captured by reference, so this provider must not outlive the test; it is replaced
    // and then removed below.
    SetBitmapResourceProvider([&charges](uint32_t id) {
        ++charges;
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(id == 100 ? Qt::red : Qt::blue);
        return image;
    });
    // Declared outside the inner scope, so the block outlives both boxes.
    BlocPlot bloc(FCT_MODE_TYPE_ENTREE, nullptr);
    {
        auto a = std::make_unique<CGfxFonction>();
        auto b = std::make_unique<CGfxFonction>();
        AddAbonne(&bloc, a.get());
        AddAbonne(&bloc, b.get());
        // Two boxes, one picture loaded once.
        EXPECT_EQ(charges, 1);
        EXPECT_EQ(GfxBitmapUtilisations(100), 2);
        // One box shows its output picture: both are loaded, each once used.
        const uint8_t sortie = 1;
        a->OnNotify(&bloc, GFX_NOTIFY_IMAGE_ES, &sortie, 1);
        EXPECT_EQ(charges, 2);
        EXPECT_EQ(GfxBitmapUtilisations(100), 1);
        EXPECT_EQ(GfxBitmapUtilisations(200), 1);
        // Back to its input picture: still loaded, nothing read again.
        const uint8_t entree = 0;
        a->OnNotify(&bloc, GFX_NOTIFY_IMAGE_ES, &entree, 1);
        EXPECT_EQ(charges, 2);
        // Picture 100 had stayed loaded because b still used it, so a only adds a use. Picture 200
        // loses its last one.
        EXPECT_EQ(GfxBitmapUtilisations(100), 2);
        EXPECT_EQ(GfxBitmapUtilisations(200), 0);
        b.reset();
        EXPECT_EQ(GfxBitmapUtilisations(100), 1);
        a.reset();
        EXPECT_EQ(GfxBitmapUtilisations(100), 0);
    }
    // A picture the program lacks is neither kept nor counted.
    SetBitmapResourceProvider([](uint32_t) { return QImage(); });
    EXPECT_EQ(GfxGetBitmap(100), nullptr);
    EXPECT_EQ(GfxBitmapUtilisations(100), 0);
    // The failed load counted no use, and a release without one must be tolerated.
    GfxReleaseBitmap(100);
    SetBitmapResourceProvider(nullptr);
}

TEST(GfxPlotES, AnOccupiedTerminalIsBlueAndTurnsWhiteWhenTheBlockLeaves)
{
    FakeGestVue vue;
    auto* plot = CGfxPlotES::Create(CPoint(100, 50), GFX_TAILLE_PLOT);
    vue.AddObjet(plot);
    plot->SetGest(&vue);
    EXPECT_EQ(plot->GetCouleurFond(), 0xFFFFFFu);
    {
        // At the closing brace the box goes first and the block after it, as locals are destroyed
        // in reverse order. The terminal lives on and must return to its free state.
        BlocPlot bloc(FCT_MODE_TYPE_ENTREE, "NON_CONNECTEE");
        CGfxFonction box;
        AddAbonne(&bloc, &box);
        AddAbonne(plot, &box);
        EXPECT_EQ(plot->GetObjetAttache(), 1u);
        // A COLORREF keeps blue in its highest colour byte: 0xFF8080 is blue 255 with green and
        // red at 128.
        EXPECT_EQ(plot->GetCouleurFond(), 0xFF8080u);
        // Cleared last, so what is recorded afterwards comes only from the box and the block going
        // away.
        vue.invalides.clear();
    }
    EXPECT_EQ(plot->GetObjetAttache(), 0u);
    EXPECT_EQ(plot->GetCouleurFond(), 0xFFFFFFu);
    ASSERT_FALSE(vue.invalides.empty());
    // A union equal to the invalidated rectangle means that it already covers the whole terminal.
    EXPECT_EQ(vue.invalides.back() | plot->GetRect(), vue.invalides.back());
    vue.RemoveAll();
    delete plot;
}

TEST(GfxPlotES, StreamRoundTripAndARecordOfTheWrongLength)
{
    CGfxPlotES plot;
    // Mind the argument order: the family 2 comes before 0xABCD here, but after it in
    // IsSameDescription.
    plot.SetDescription(7, 2, 0xABCD, Description({"ENTREE_TOR", "ENTREE_ANA"}), 0);
    plot.SetLibelle("Bouton_marche");
    std::vector<uint8_t> octets(1024);
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(octets.data(), octets.size());
    plot.Serialize(out);
    // Cut to the bytes written, because the offset of the record length is counted back from the
    // end.
    octets.resize(out.GetOffset());

    CGfxPlotES lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(octets.data() + 8, octets.size() - 8);
    lu.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_TRUE(lu.IsSameDescription(7, 0xABCD, 2, Description({"ENTREE_TOR", "ENTREE_ANA"}), 0));
    EXPECT_FALSE(lu.IsSameDescription(7, 0xABCD, 2, Description({"ENTREE_TOR", "AUTRE"}), 0));
    EXPECT_TRUE(lu.IsSame(7, 2, 0));
    EXPECT_FALSE(lu.IsSame(7, 2, 1));
    EXPECT_EQ(lu.GetLibelleES(), "Bouton marche");
    EXPECT_EQ(lu.GetRectLogique().Width(), 40);
    EXPECT_EQ(lu.GetRectLogique().Height(), 36);

    // The record length stands just before the record and the label.
    const size_t longueur = octets.size() - 2 - 289 - (lu.GetLibelleES().size() + 1);
    // The tail is 2 bytes of length, 289 of record and the label with its terminator, 13 + 1, so
    // 305 in all. The changed byte makes the length differ from 289, and reading must throw
    // instead of taking the record.
    octets[longueur] = 0x20;
    CGfxPlotES faux;
    CBaseBuffer mauvais(false, MEDIUM_FICHIER);
    mauvais.SetBuffer(octets.data() + 8, octets.size() - 8);
    EXPECT_THROW(faux.Serialize(mauvais), CBaseException);
}

TEST(GfxPlotES, AcceptedBlockNames)
{
    CGfxPlotES plot;
    plot.SetDescription(0, 0, 0, Description({"TOR", "NON_CONNECTEE"}), 1);
    // Names are compared with their case, and an empty name is refused.
    EXPECT_TRUE(plot.AcceptsName("TOR"));
    EXPECT_FALSE(plot.AcceptsName("tor"));
    EXPECT_FALSE(plot.AcceptsName(""));
    BlocPlot entree(FCT_MODE_TYPE_ENTREE, "NON_CONNECTEE");
    BlocPlot fonction(FCT_MODE_TYPE_FONCTION, "NON_CONNECTEE");
    BlocPlot sansDescr(FCT_MODE_TYPE_SORTIE, nullptr);
    // The terminal was described with direction 1, an input. The function block carries a listed
    // text and is still refused for its mode; a block without a descriptor has no text to look up.
    EXPECT_TRUE(plot.AcceptsBlock(&entree));
    EXPECT_FALSE(plot.AcceptsBlock(&fonction));
    EXPECT_FALSE(plot.AcceptsBlock(&sansDescr));
    EXPECT_FALSE(plot.AcceptsBlock(nullptr));
    EXPECT_EQ(plot.GetCodeMasque(), 0x10000u);
    // The same code as the box of a free input block gives.
    EXPECT_EQ(plot.GetCodeMasqueAlt(), 0x100000u);
}

TEST(GfxPlotES, ShownTextAndLabelNote)
{
    struct Cas {
        const char* nom;
        const char* libelle;
        const char* montre;
        const char* note;
    };
    // The name splits at its first dash: what follows is shown and what precedes heads the note,
    // so A-B-C gives B-C and A. Without a dash the whole name serves for both. The label adds a
    // second line, cut at its colon and with underscores turned into spaces; an empty label adds
    // none.
    const Cas cas[] = {
        {"I1", "", "I1", "I1"},
        {"DIN-I3", "Bouton_marche:vert", "I3", "DIN\nBouton marche"},
        {"A-B-C", "sans deux-points", "B-C", "A\nsans deux-points"},
    };
    for (const Cas& c : cas) {
        CGfxPlotES plot;
        plot.SetNom(c.nom);
        plot.SetLibelle(c.libelle);
        EXPECT_STREQ(plot.GetLibelle(), c.montre);
        EXPECT_EQ(plot.GetTexteNote(), c.note);
    }

    // The note of an output terminal starts 10 right of it, an input
    // terminal's note ends 10 left of it; both level with its top.
    for (uint8_t direction : {0, 1}) {
        auto* plot = CGfxPlotES::Create(CPoint(100, 40), GFX_TAILLE_PLOT);
        plot->SetDescription(0, 0, 0, SGfxDescrPlot{}, direction);
        plot->SetNom("DIN-I3");
        CGfxNote note;
        note.SetAutoSize(1);
        AddAbonne(plot, &note);
        plot->MajNote();
        EXPECT_EQ(note.GetTexteNote(), "DIN");
        EXPECT_EQ(note.GetRect().top, 40);
        // The terminal is 40 wide, so its right edge is 140 and the note starts at 150. For an
        // input the note ends at 100 - 10 = 90, and its text is aligned right, towards the
        // terminal.
        if (direction == 0) {
            EXPECT_EQ(note.GetRect().left, 150);
            EXPECT_EQ(note.GetFormat(), static_cast<uint32_t>(DT_LEFT));
        } else {
            EXPECT_EQ(note.GetRect().right, 90);
            EXPECT_EQ(note.GetFormat(), static_cast<uint32_t>(DT_RIGHT));
        }
        EXPECT_TRUE(note.IsCreux());
        // The note lives until the end of this turn, so the tie is cut before the terminal is
        // deleted.
        RemoveAbonne(plot, &note);
        delete plot;
    }
}

TEST(GfxPlotES, BlocksSitCentredAndFlushByTheirMaskCode)
{
    auto* plot = CGfxPlotES::Create(CPoint(100, 41), GFX_TAILLE_PLOT); // centre y = 59
    const struct {
        uint32_t code;
        CRect attendu;
    } cas[] = {
        {0x100000, CRect(120, 49, 140, 69)},
        {0x40000, CRect(120, 49, 140, 69)},
        {0x200000, CRect(100, 49, 120, 69)},
        {0x40000020, CRect(100, 49, 120, 69)},
    };
    for (const auto& c : cas) {
        CRect r(0, 0, 20, 21); // centre 10: 59 - 10 = 49
        // CalcDecalage moves the rectangle and returns the shift; r starts at (0, 0), so both give
        // the same corner. The two input codes go flush right, 140 - 20 = 120, the other two flush
        // left at 100.
        const CPoint decalage = plot->CalcDecalage(r, c.code);
        EXPECT_EQ(r.TopLeft(), c.attendu.TopLeft());
        EXPECT_EQ(decalage, c.attendu.TopLeft());
    }

    // A placed input block goes flush right on the terminal when it loads.
    BlocPlot bloc(FCT_MODE_TYPE_ENTREE, "TOR");
    CGfxFonction box;
    AddAbonne(&bloc, &box); // 48 x 36
    AddAbonne(plot, &box);
    CBaseBuffer ar(false, MEDIUM_FICHIER);
    plot->AfterLoad(ar);
    // 140 - 48 = 92 and 59 - 18 = 41: AfterLoad alone has moved the box.
    EXPECT_EQ(box.GetRect(), CRect(92, 41, 140, 77));
    RemoveAbonne(plot, &box);
    delete plot;
}

TEST(GfxConnexion, SideAndTextComeFromTheBlockModel)
{
    BlocPlot bloc(FCT_MODE_TYPE_FONCTION, nullptr);
    auto* entree = CGfxConnexion::Create(GFX_PIN_ENTREE, 0, CSize(6, 10), CPoint(0, 0));
    auto* sortie = CGfxConnexion::Create(GFX_PIN_SORTIE, 0, CSize(6, 10), CPoint(0, 0));
    // Without a block the input pin falls back to the left side and has no text.
    EXPECT_EQ(entree->GetCote(), 'L');
    EXPECT_EQ(entree->GetLibelle(), nullptr);
    AddAbonne(&bloc, entree);
    AddAbonne(&bloc, sortie);
    EXPECT_EQ(entree->GetCote(), 'U');
    EXPECT_EQ(sortie->GetCote(), 'D');
    // The label is what follows the first underscore, with the next ones turned into spaces. Its
    // lower case shows that it comes from GetDescription2 and GetDescription3.
    EXPECT_STREQ(entree->GetLibelle(), "Comptage haut");
    EXPECT_STREQ(sortie->GetLibelle(), "Sortie du compteur");
    delete entree;
    delete sortie;
}

TEST(GfxFctDc, TheBlockModelMeasuresAndDrawsThroughTheDeviceContext)
{
    CMemoryDC dc(200, 100);
    CGfxFctDc surface(dc);
    SFctRect mesure;
    surface.DrawText("Pas\tde", mesure, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    CRect attendu;
    DrawTextDC(dc, "Pas\tde", attendu, DT_CALCRECT | DT_EXPANDTABS);
    // The surface has flags and a rectangle type of its own, and must measure exactly as the
    // device context does with the matching DT_ flags.
    EXPECT_EQ(mesure, (SFctRect{attendu.left, attendu.top, attendu.right, attendu.bottom}));
    EXPECT_GT(mesure.Width(), 0);

    int cx = 1;
    int cy = 1;
    // cx starts at 1, so the 0 found afterwards was written by the failed call.
    EXPECT_FALSE(surface.GetBitmapSize(0xFFFFFF, cx, cy));
    EXPECT_EQ(cx, 0);

    // A table's grid lands on the image.
    SFctRect table;
    CalcRectTableau(surface, "a\tb\n", table, 2, false);
    table.Offset(10, 10);
    DrawTableau(surface, "a\tb\n", table, 2, false);
    // pixel returns alpha in the top byte, masked off here; 0 is black, the grid's corner after
    // the shift by 10.
    EXPECT_EQ(dc.GetImage().pixel(10, 10) & 0xFFFFFF, 0u);
}

// Three left inputs and one right output on a box 36 wide and 48 high.
class BlocTroisEntrees final : public CFctBase {
public:
    BlocTroisEntrees()
    {
        m_nKind = OBJ_FONCTION;
        AllocData();
    }
    uint8_t GetNbEntrees() const override { return 3; }
    uint8_t GetNbSorties() const override { return 1; }
    const char* GetEntreeDescr(int i) const override { return i == 0 ? "I1L_A" : i == 1 ? "I2L_B" : "I3L_C"; }
    const char* GetSortieDescr(int) const override { return "O1R_S"; }
    void CalcTaille(int& cx, int& cy) override
    {
        cx = 36;
        cy = 48;
    }
};

TEST(GfxFonction, TheGraphicsOfABlockAreItsBoxPinsNumberAndHiddenComment)
{
    EXPECT_EQ(GfxCreateGraphiques(nullptr, nullptr), nullptr);
    // Declared before the manager, so the block still exists when the manager is destroyed.
    BlocTroisEntrees bloc;
    bloc.SetNumero(7);
    bloc.SetAfficheCommentaire(true);
    CBaseGestObjet gest(true);
    CGfxFonction* box = GfxCreateGraphiques(&bloc, &gest);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBloc(), &bloc);
    EXPECT_EQ(box->GetRect(), CRect(0, 0, 36, 48));

    std::vector<CRect> entrees;
    std::vector<CRect> sorties;
    int numeros = 0;
    int commentaires = 0;
    // Pins are gathered in the manager's order, which must be the order of their numbers for the
    // comparisons below.
    for (POSITION pos = gest.GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
        if (auto* pin = dynamic_cast<CGfxConnexion*>(objet)) {
            EXPECT_EQ(pin->GetBloc(), &bloc);
            (pin->IsEntree() ? entrees : sorties).push_back(pin->GetRect());
        } else if (auto* label = dynamic_cast<CGfxNumBlock*>(objet)) {
            ++numeros;
            EXPECT_EQ(label->GetTexteNote(), "B07");
        } else if (objet->GetKind() == OBJ_GFX_COMMENT) {
            ++commentaires;
        }
    }
    // 48 / 4 = 12 apart, less half a pin height (11 / 2).
    const std::vector<CRect> attenduEntrees = {CRect(-7, 7, -1, 18), CRect(-7, 19, -1, 30), CRect(-7, 31, -1, 42)};
    // Input centres lie at 12, 24 and 36, so the tops are 12 - 5 = 7, 19 and 31. The pins are 6
    // wide and end just left of the box, at -1.
    EXPECT_EQ(entrees, attenduEntrees);
    // 48 / 2 = 24, brought to 24.
    EXPECT_EQ(sorties, std::vector<CRect>{CRect(36, 19, 42, 30)});
    EXPECT_EQ(numeros, 1);
    EXPECT_EQ(commentaires, 1);
    // The comment starts hidden: the block's flag says so.
    EXPECT_FALSE(bloc.IsAfficheCommentaire());
    EXPECT_EQ(CountAbonnes(box, OBJ_GFX_CONNEXION), 4u);
    // Kind 0 counts subscribers of every kind: the box, four pins, the number and the comment, 1 +
    // 4 + 1 + 1 = 7.
    EXPECT_EQ(CountAbonnes(&bloc, 0), 7u);
}

} // namespace
