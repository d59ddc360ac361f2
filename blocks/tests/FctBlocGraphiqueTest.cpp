/*
 * Checks what a function block hands to its graphics: the places of its pins, the texts of those
 * pins and the state byte for its box. Each test defines its block types with Define before Make
 * builds the blocks. Results are then read from PinBuilderRecord for the places, from the block's
 * own text getters, or from a BoxGraphic subscribed to the block.
 */
#include "FctFakeDC.h"
#include "FctTestSupport.h"

#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"

namespace {

TEST_F(FctTest, PinsSpreadOnTheSidesAtMultiplesOf12)
{
    Define(DefBuilder(80, "SPREAD")
               .Entree("I1L_A")
               .Entree("I2L_B")
               .Entree("I3L_C")
               .Entree("I1U_HAUT")
               .Sortie("O1R_S")
               .Sortie("O1D_BAS")
               .Aux("O2R_AUX"));
    auto bloc = Make(80);
    PinBuilderRecord pins;
    pins.rect = SFctRect{10, 20, 46, 68};
    bloc->PlacePins(&pins);
    // Positions count from the block's own corner: the rectangle is 36 x 48, so the right side is
    // x = 36, not 46. Three left pins give 48 / 4 = 12 as step. The 5 taken off centres a pin 11
    // long on its multiple of 12. The order counts too: left, upper, right, then lower side.
    const std::vector<std::array<int, 4>> attendu = {
        {FCT_GROUPE_ENTREE, 0, -7, 12 - 5},
        {FCT_GROUPE_ENTREE, 1, -7, 24 - 5},
        {FCT_GROUPE_ENTREE, 2, -7, 36 - 5},
        {FCT_GROUPE_ENTREE, 3, 24 - 5, -9},  // 36 / 2 = 18 goes up to 24
        {FCT_GROUPE_SORTIE, 0, 36, 12 - 5},  // 48 / 3 = 16, brought to 12
        {FCT_GROUPE_AUX, 0, 36, 36 - 5},     // 2 x 16 = 32, brought to 36
        {FCT_GROUPE_SORTIE, 1, 24 - 5, 47},  // numbered from 1 after the right side
    };
    EXPECT_EQ(pins.Places(), attendu);

    EXPECT_EQ(bloc->GetCotePin(FCT_GROUPE_ENTREE, 3), 'U');
    EXPECT_EQ(bloc->GetCotePin(FCT_GROUPE_AUX, 0), 'R');
    // Output 7 and group 5 do not exist; both fall back to the left side.
    EXPECT_EQ(bloc->GetCotePin(FCT_GROUPE_SORTIE, 7), 'L');
    EXPECT_EQ(bloc->GetCotePin(5, 0), 'L');
}

TEST_F(FctTest, PinTextsFromTheDescriptions)
{
    Define(DefBuilder(81, "TEXTES").Entree("I1L_COMPTAGE_UP").Entree("I9L_X").Sortie("O1R_SORTIE").Aux("O2R_VAL"));
    auto bloc = Make(81);
    // The keys say COMPTAGE_UP and the text Comptage_haut, so only the "I1L" part can tie a text
    // to its pin. Auxiliary pins look in the output description.
    bloc->SetDescriptions("Compteur", "I1L_Comptage_haut;I2L_Remise_a_zero", "O1R_Sortie;O2R_Valeur_courante");
    std::string texte;
    bloc->GetTexteEntree(0, texte);
    EXPECT_EQ(texte, "Comptage haut");
    bloc->GetTexteSortie(0, texte);
    EXPECT_EQ(texte, "Sortie");
    bloc->GetTexteParamPin(0, texte);
    EXPECT_EQ(texte, "Valeur courante");
    // No entry for the pin: the whole description, reduced alike.
    bloc->GetTexteEntree(1, texte);
    EXPECT_EQ(texte, "Comptage haut;I2L Remise a zero");

    // Block-list columns: type name, display name, comment, else nothing.
    bloc->SetCommentaire("pompe");
    EXPECT_EQ(bloc->GetTexteColonne(1), "Compteur");
    EXPECT_EQ(bloc->GetTexteColonne(2), bloc->GetNom(1));
    EXPECT_EQ(bloc->GetTexteColonne(7), "pompe");
    EXPECT_EQ(bloc->GetTexteColonne(3), "");
}

// A box graphic that keeps the state bytes it is sent.
class BoxGraphic final : public CBaseAbonne {
public:
    BoxGraphic() { m_nKind = OBJ_GFX_FONCTION; }
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CBaseAbonne::OnNotify(source, code, payload, size);
        // The byte is copied during the call, so the payload pointer is never kept.
        if (code == FCT_PROP_ETAT && size == 1) {
            etats.push_back(*static_cast<const uint8_t*>(payload));
        }
    }
    std::vector<uint8_t> etats;
};

TEST_F(FctTest, BoxShowsTheValueFeedingTheFirstInput)
{
    Define(DefBuilder(82, "ETAT").Entree("I1L_A").Sortie("O1R_S"));
    Define(DefBuilder(35, "ENTREE").Sortie("O1R_S"));
    auto bloc = Make(82);
    auto entree = Make(35);
    BoxGraphic boite;
    BoxGraphic boiteEntree;
    AddAbonne(bloc.get(), &boite);
    AddAbonne(entree.get(), &boiteEntree);

    bloc->PublishEtatFonction(); // nothing linked
    // The link gives access to the output itself: values written to it afterwards are seen at the
    // next publication, where 5 is sent as 1.
    bloc->SetLienEntree(0, entree->GetSortie(0));
    entree->GetSortie(0)->nValeur = 5;
    bloc->PublishEtatFonction();
    entree->GetSortie(0)->nValeur = 0;
    bloc->PublishEtatFonction();
    EXPECT_EQ(boite.etats, (std::vector<uint8_t>{0, 1, 0}));

    // An input block shows its own output.
    entree->GetSortie(0)->nValeur = 1;
    entree->PublishEtatFonction();
    EXPECT_EQ(boiteEntree.etats, (std::vector<uint8_t>{1}));
    // The boxes are declared after the blocks and so are destroyed before them; they must be
    // unsubscribed while both still exist.
    RemoveAbonne(bloc.get(), &boite);
    RemoveAbonne(entree.get(), &boiteEntree);
}

} // namespace
