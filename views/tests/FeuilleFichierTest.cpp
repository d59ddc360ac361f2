// An FBD sheet holding every kind it can store goes through one project file
// in the running program and comes back equal: a block of every FBD type the
// module allows, a business-function block, links, shapes and a text zone.
#include "FeuilleFbdEssai.h"
#include "FichierAbime.h"

#include "core/DevQ2.h"
#include "core/LangString.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

enum : uint32_t { kOpen = 57601, kClose = 57602, kMenuFichier = 35092 };

// What the test compares of a block, by its type.
struct SBlocLu {
    std::string commentaire;
    std::vector<uint32_t> params;
    size_t pins = 0;
};

class FeuilleFichierTest : public FeuilleFbdEssai {
protected:
    // An input, a NOT and an output on one line at height y, linked in
    // that order.
    SProgrammeNon ChaineNon(int y)
    {
        SProgrammeNon p{Bloc(35, CPoint(60, y)), Bloc(23, CPoint(240, y)), Bloc(38, CPoint(420, y))};
        EXPECT_NE(Lier(p.entree, p.non), nullptr);
        EXPECT_NE(Lier(p.non, p.sortie), nullptr);
        return p;
    }
    // The blocks of the sheet by type (each type once), with their pins.
    std::map<uint16_t, SBlocLu> Blocs()
    {
        std::map<uint16_t, SBlocLu> blocs;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* box = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos))) {
                CFctBase* bloc = box->GetBloc();
                if (!bloc) {
                    ADD_FAILURE() << "a box without block";
                    continue;
                }
                SBlocLu& lu = blocs[bloc->GetType()];
                lu.commentaire = bloc->GetCommentaire();
                for (int i = 0; i < bloc->GetNbParams(); ++i)
                    lu.params.push_back(bloc->GetParamMot(i));
                lu.pins = PinsDe(box).size();
            }
        return blocs;
    }
    // How many objects of each kind the sheet holds.
    std::map<uint32_t, int> Kinds()
    {
        std::map<uint32_t, int> kinds;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            ++kinds[vue->GetGestVue().GetNext(pos)->GetKind()];
        return kinds;
    }
    // The logical rectangles of the shapes of one kind.
    std::vector<CRect> Rects(uint32_t kind)
    {
        std::vector<CRect> rects;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* objet = dynamic_cast<CGfxObjet*>(vue->GetGestVue().GetNext(pos)); objet->GetKind() == kind)
                rects.push_back(objet->GetRectLogique());
        return rects;
    }
};

} // namespace

TEST_F(FeuilleFichierTest, EveryStoredKindOfTheSheetComesBackFromTheProjectFile)
{
#ifdef QUARN_FAKELIBS_DIR
    InstallerMetier("metier_201.so", 201);
#endif
    Ouvrir();
    vue->resize(800, 600);

    // A block of every FBD type the module allows, each with a comment.
    std::vector<uint16_t> types = TypesFbdPermis();
#ifdef QUARN_FAKELIBS_DIR
    types.push_back(201);
#endif
    ASSERT_GT(types.size(), 40u);
    int i = 0;
    for (uint16_t type : types) {
        CGfxFonction* box = Bloc(type, CPoint(60 + (i % 8) * 180, 60 + (i / 8) * 180));
        ASSERT_NE(box, nullptr) << type;
        box->GetBloc()->SetCommentaire("bloc " + std::to_string(type));
        ++i;
    }
    ChaineNon(1500);
    // Shapes and a text zone.
    vue->AddGfxObjet(CreateGfxCarre(CPoint(60, 1700), CSize(120, 60), false, true, 2, 0xFF, 0xFFFFFF).release());
    vue->AddGfxObjet(CreateGfxEllipse(CPoint(240, 1700), CSize(90, 60), true, true, 1, 0xFF00, 0).release());
    vue->AddGfxObjet(CreateGfxLigne(CPoint(420, 1700), CSize(100, 50), 3, 0xFF0000, GFX_LIGNE_MONTANTE).release());
    auto texte = std::make_unique<CGfxTexte>();
    texte->MoveTo(CPoint(600, 1700));
    texte->SetSize(CSize(150, 40));
    texte->SetTexte("Pompe de relevage");
    vue->AddGfxObjet(texte.release());

    const std::map<uint16_t, SBlocLu> blocs = Blocs();
    const std::map<uint32_t, int> kinds = Kinds();
    const std::vector<CRect> carres = Rects(OBJ_GFX_CARRE);
    const std::vector<CRect> ellipses = Rects(OBJ_GFX_ELLIPSE);
    const std::vector<CRect> lignes = Rects(OBJ_GFX_LIGNE);
    ASSERT_EQ(blocs.size(), types.size());
    ASSERT_EQ(kinds.at(OBJ_GFX_LIEN), 2);

    const std::filesystem::path chemin = Folder() / "Q2User" / "tout.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    Rattacher();

    EXPECT_EQ(static_cast<size_t>(doc->GetGraphe()->GetBlocs().GetCount()), types.size() + 3);
    const std::map<uint16_t, SBlocLu> relus = Blocs();
    ASSERT_EQ(relus.size(), blocs.size());
    for (const auto& [type, avant] : blocs) {
        const SBlocLu& apres = relus.at(type);
        EXPECT_EQ(apres.commentaire, avant.commentaire) << type;
        EXPECT_EQ(apres.params, avant.params) << type;
        EXPECT_EQ(apres.pins, avant.pins) << type;
    }
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_EQ(Rects(OBJ_GFX_CARRE), carres);
    EXPECT_EQ(Rects(OBJ_GFX_ELLIPSE), ellipses);
    EXPECT_EQ(Rects(OBJ_GFX_LIGNE), lignes);
    bool texteRelu = false;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        if (auto* zone = dynamic_cast<CGfxTexte*>(vue->GetGestVue().GetNext(pos)))
            texteRelu = texteRelu || zone->GetTexteNote() == "Pompe de relevage";
    EXPECT_TRUE(texteRelu);
    // The links are in the program again: the NOT and the output are fed.
    int alimentes = 0;
    for (POSITION pos = doc->GetGraphe()->GetBlocs().GetHeadPosition(); pos;) {
        auto* bloc = static_cast<CFctBase*>(doc->GetGraphe()->GetBlocs().GetNext(pos));
        if ((bloc->GetType() == 23 || bloc->GetType() == 38) && bloc->IsEntreeConnectee(0))
            ++alimentes;
    }
    EXPECT_EQ(alimentes, 2);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A project whose file has a damaged comment opens through File > Open with
// everything else: the damaged comment alone goes, and one message names
// it. Where the damage leaves no sure end to the comment, the file is
// refused as before (37014) and nothing opens.
TEST_F(FeuilleFichierTest, ADamagedCommentGoesAloneAndTheRestOpens)
{
    Ouvrir();
    vue->resize(800, 600);
    const auto [entree, non, sortie] = ChaineNon(100);
    entree->GetBloc()->SetCommentaire("Bouton marche");
    non->GetBloc()->SetCommentaire("Inverse l'entree");
    sortie->GetBloc()->SetCommentaire("Pompe");
    auto zone = std::make_unique<CGfxTexte>();
    zone->MoveTo(CPoint(60, 300));
    zone->SetSize(CSize(150, 40));
    zone->SetTexte("Pompe de relevage");
    vue->AddGfxObjet(zone.release());
    const std::filesystem::path sain = Folder() / "Q2User" / "sain.qy2";
    ASSERT_TRUE(SaveAsClose(sain));
    const CFichierAbime fichier(sain);
    const auto fin = [&](const std::string& texte) { return fichier.Fin(texte); };

    struct SCas {
        const char* nom;
        std::string fichier;
        const char* perdu; // the comment or text that goes; null: refused
    };
    const auto sans = [&](size_t at, size_t n) { return fichier.Sans(at, n); };
    const auto avec = [&](size_t at, char c) { return fichier.Avec(at, c); };
    const size_t finNon = fin("Inverse l'entree");
    const SCas cas[] = {
        {"a block's comment without its end byte", sans(finNon, 1), "Inverse l'entree"},
        {"a block's comment too long: its end byte written over", avec(finNon, 'x'), "Inverse l'entree"},
        {"a sheet text without its end byte", sans(fin("Pompe de relevage"), 1), "Pompe de relevage"},
        {"a comment without its end byte nor the flags after it", sans(finNon, 4), nullptr},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::filesystem::path chemin = Folder() / "Q2User" / "abime.qy2";
        std::ofstream(chemin, std::ios::binary | std::ios::trunc) << c.fichier;
        messages.calls.clear();
        AnswerNextFileDialog(chemin);
        Run(kOpen);
        if (!c.perdu) {
            ASSERT_EQ(messages.calls.size(), 1u);
            EXPECT_EQ(messages.Textes().front(), LoadLangString(37014));
            EXPECT_EQ(Frame()->GetZoneMdi()->subWindowList().size(), 0);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(Rattacher());
        // Every block, link and comment is there, but the damaged one.
        std::map<uint16_t, std::string> commentaires;
        for (POSITION pos = doc->GetGraphe()->GetBlocs().GetHeadPosition(); pos;) {
            auto* bloc = static_cast<CFctBase*>(doc->GetGraphe()->GetBlocs().GetNext(pos));
            commentaires[bloc->GetType()] = bloc->GetCommentaire();
        }
        const std::map<uint16_t, std::string> attendus = {
            {35, "Bouton marche"}, {23, std::string(c.perdu) == "Inverse l'entree" ? "" : "Inverse l'entree"}, {38, "Pompe"}};
        EXPECT_EQ(commentaires, attendus);
        EXPECT_EQ(Kinds()[OBJ_GFX_FONCTION], 3);
        EXPECT_EQ(Kinds()[OBJ_GFX_LIEN], 2);
        EXPECT_EQ(Kinds()[OBJ_GFX_TEXTE], std::string(c.perdu) == "Pompe de relevage" ? 0 : 1);
        // One message names what went.
        ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
        const std::string texte = messages.Textes().front();
        EXPECT_NE(texte.find("abime.qy2"), std::string::npos) << texte;
        std::string nom = LoadLangString(37598);
        if (std::string(c.perdu) == "Inverse l'entree")
            for (POSITION pos = doc->GetGraphe()->GetBlocs().GetHeadPosition(); pos;)
                if (auto* bloc = static_cast<CFctBase*>(doc->GetGraphe()->GetBlocs().GetNext(pos)); bloc->GetType() == 23)
                    nom = FormatLang(37597, bloc->GetNom(1), bloc->GetNomType());
        EXPECT_NE(texte.find("- " + nom + "\n"), std::string::npos) << texte;
        ASSERT_TRUE(Run(kClose));
    }
}

// A block of a type this program does not have leaves the sheet with all
// that hangs on it: its box, its pins and their links, its number label and
// its comment. None of them is saved and read back without its block.
TEST_F(FeuilleFichierTest, ABlockOfAnUnknownTypeLeavesWithEveryGraphicOfItsOwn)
{
    Ouvrir();
    vue->resize(800, 600);
    const auto [entree, non, sortie] = ChaineNon(100);
    // Each block selected: the selection is saved with the sheet.
    vue->DeselectAll(true);
    for (CGfxFonction* box : {entree, non, sortie})
        vue->SelectObjet(box);
    ASSERT_EQ(vue->GetSelection().GetCount(), 3u);
    const std::filesystem::path sain = Folder() / "Q2User" / "sain.qy2";
    ASSERT_TRUE(SaveAsClose(sain));

    // The first block record's type written over with 200, as a file made
    // for another module holds a type this one lacks.
    std::ifstream lu(sain, std::ios::binary);
    std::string octets((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
    const size_t bloc = octets.find(std::string("\x04\x00\x00\x20", 4), 8);
    ASSERT_NE(bloc, std::string::npos);
    const uint16_t type = uint8_t(octets[bloc + 8]) | uint8_t(octets[bloc + 9]) << 8;
    ASSERT_TRUE(type == 35 || type == 23 || type == 38) << type;
    octets[bloc + 8] = char(200);
    octets[bloc + 9] = 0;
    const std::filesystem::path chemin = Folder() / "Q2User" / "inconnu.qy2";
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;

    // What is left on the sheet belongs to the two blocks that stay.
    const auto verifier = [&](const char* quand) {
        SCOPED_TRACE(quand);
        std::map<uint32_t, int> kinds = Kinds();
        EXPECT_EQ(kinds[OBJ_GFX_FONCTION], 2);
        EXPECT_EQ(kinds[OBJ_GFX_NUM_BLOCK], 2);
        EXPECT_EQ(kinds[OBJ_GFX_COMMENT], 2);
        // The NOT gate is linked to both others: with any block gone, one
        // link stays only when the gate does.
        EXPECT_EQ(kinds[OBJ_GFX_LIEN], type == 23 ? 0 : 1);
        size_t pins = 0;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;) {
            CBaseObjet* objet = vue->GetGestVue().GetNext(pos);
            if (auto* box = dynamic_cast<CGfxFonction*>(objet)) {
                ASSERT_NE(box->GetBloc(), nullptr);
                EXPECT_NE(box->GetBloc()->GetType(), type);
                pins += PinsDe(box).size();
            } else if (auto* lien = dynamic_cast<CGfxLien*>(objet)) {
                // Both ends of a link stay, on blocks that stay.
                ASSERT_TRUE(lien->GetSource() && lien->GetDestination()) << "a link with an end gone, type " << type;
                EXPECT_NE(lien->GetSource()->GetBloc(), nullptr);
                EXPECT_NE(lien->GetDestination()->GetBloc(), nullptr);
            } else if (auto* pin = dynamic_cast<CGfxConnexion*>(objet)) {
                EXPECT_NE(pin->GetBloc(), nullptr) << "a pin without block";
            } else if (auto* numero = dynamic_cast<CGfxNumBlock*>(objet)) {
                EXPECT_NE(numero->GetAncre(), nullptr) << numero->GetTexteNote();
                EXPECT_NE(numero->GetTexteNote(), "BXX");
            }
        }
        EXPECT_EQ(size_t(kinds[OBJ_GFX_CONNEXION]), pins);
        // No selection frame is left framing nothing.
        for (POSITION pos = vue->GetSelection().GetHeadPosition(); pos;)
            EXPECT_GT(CountAbonnes(vue->GetSelection().GetNext(pos), 0), 0u);
        EXPECT_EQ(int(doc->GetGraphe()->GetBlocs().GetCount()), 2);
    };
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    ASSERT_NO_FATAL_FAILURE(Rattacher());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes().front().find("200 n'est pas disponible"), std::string::npos)
        << messages.Textes().front();
    verifier("opened");

    // The program is no longer its file's: Fichier > Fermer asks whether to
    // save it, and Annuler keeps it open.
    messages.calls.clear();
    AnswerMessage(platform::IDCANCEL);
    ASSERT_TRUE(ChoisirMenu(kMenuFichier, kClose));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes().front().find("Enregistrer les modifications"), std::string::npos)
        << messages.Textes().front();
    ASSERT_NO_FATAL_FAILURE(Rattacher());
    verifier("kept open");

    // Saved as it now is and opened again: nothing of the block comes back,
    // and the file opened is the program.
    messages.calls.clear();
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "sans.qy2"));
    ASSERT_NO_FATAL_FAILURE(Rattacher());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    verifier("saved and opened again");
    EXPECT_FALSE(doc->IsModified());
}
