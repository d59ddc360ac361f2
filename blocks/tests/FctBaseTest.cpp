// The block root class and the per-type templates, on blocks made from
// small definition records.
#include "FbdDefTestSupport.h"

#include "blocks/FctParam.h"
#include "blocks/FctParamExplorer.h"

namespace {

// A class with fixed pin anchors, as the chart classes have.
class CFctAncres final : public CFctStandardFBD<44> {
public:
    // A pin name starting with "INV" gets -1, -1, which CreateConnexions takes as no anchor and
    // skips. Other names, and a null name, share the point 24, 12, so a test can work out each
    // expected position from the side letter alone.
    void GetPositionPin(const char* nom, int& x, int& y) override
    {
        // The null test has to come first, because strncmp must not be given a null pointer.
        if (nom != nullptr && std::strncmp(nom, "INV", 3) == 0) {
            x = y = -1;
            return;
        }
        x = 24;
        y = 12;
    }
};

} // namespace

// The expected sizes fit 12 units per pin on the fuller side plus 12, and never less than 36. Four
// pins on the left give a height of 5 x 12 = 60, and three on top give a width of 4 x 12 = 48. In
// the third case "I2" has to count as a top pin, otherwise two pins would give 36.
TEST_F(FctTest, SizeFollowsPinSides)
{
    struct Case {
        std::vector<const char*> entrees, sorties;
        int cx, cy;
    } cases[] = {
        {{}, {}, 36, 36},
        {{"I1L_A", "I2L_B", "I3L_C", "I4L_D"}, {}, 36, 60},
        // A name without a side letter keeps the previous pin's side.
        {{"I1U_A", "I2", "I3U"}, {"O1R_Q"}, 48, 36},
        {{"I1L"}, {"O1D", "O2D", "O3D"}, 48, 36},
    };
    for (const Case& c : cases) {
        DefBuilder b(80);
        for (const char* e : c.entrees) {
            b.Entree(e);
        }
        for (const char* s : c.sorties) {
            b.Sortie(s);
        }
        // Every case defines type 80 again with other pins, so the definition of the case before
        // is dropped first.
        defs.clear();
        touched.clear();
        Define(b);
        auto bloc = Make(80);
        int cx = 0, cy = 0;
        bloc->CalcTaille(cx, cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
        bloc->FreeDescriptor();
    }
}

TEST_F(FctTest, NewRecordFollowsDescriptor)
{
    Define(DefBuilder(80, "ADDSUB")
               .Entree("I1L_A")
               .Entree("INV1L", TYPE_DONNEE_S16)
               .Sortie("O12R_Q", TYPE_DONNEE_S16)
               .Aux("O1D_OPE", 77)
               .Param("P1_VAL", 5)
               .Param("P2_RECUP_COUPURE_SECT", 0));
    auto bloc = Make(80);
    const SFctData* data = bloc->GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->nType, 80);
    EXPECT_EQ(data->nEntrees, 2);
    EXPECT_EQ(data->nMots, 2);
    EXPECT_EQ(data->nVersionA, 1);
    EXPECT_EQ(*data->pIdCell, bloc->GetId());
    // An ordinary input starts without a name, while the input whose key begins with "INV" starts
    // with that key as its name.
    EXPECT_EQ(bloc->GetNomPin(0, FCT_GROUPE_ENTREE), "");
    EXPECT_EQ(bloc->GetNomPin(1, FCT_GROUPE_ENTREE), "INV1L");
    EXPECT_EQ(bloc->GetPinAux(0)->nValeurEdit, 77u);
    EXPECT_EQ(bloc->GetSortie(0)->nEtat, FCT_ETAT_INITIAL);
    EXPECT_EQ(bloc->GetParamMot(0), 5u);
    // O12R_Q gives its two digits, 12, but I1L_A gives 0. The result is therefore not in every
    // case the number written in the key.
    EXPECT_EQ(bloc->GetNumeroPin(FCT_GROUPE_SORTIE, 0), 12);
    EXPECT_EQ(bloc->GetNumeroPin(FCT_GROUPE_ENTREE, 0), 0);
    EXPECT_EQ(bloc->GetSortie(1), nullptr);
    EXPECT_EQ(bloc->FindParam("P1_VAL"), 0);
    // FindParam wants the whole key, so a key cut short is not found. The prefix search below
    // accepts "O1D_AUTRE" for O1D_OPE because the first three characters agree.
    EXPECT_EQ(bloc->FindParam("P1_VA"), -1);
    EXPECT_EQ(bloc->FindPinAuxPrefixe("O1D_AUTRE"), 0);
    EXPECT_EQ(bloc->FindPinAuxPrefixe("O2D"), -1);
    EXPECT_EQ(bloc->FindParamLockIhm(), -1);
    // The retentive parameter at 0 means retentive; 1 means not.
    EXPECT_TRUE(bloc->IsRemanent());
    bloc->SetParamMot(1, 1);
    EXPECT_FALSE(bloc->IsRemanent());
    // The number is padded to two digits, and a new block has number 0 until SetNumero is called.
    EXPECT_EQ(bloc->GetNom(), "B00");
    bloc->SetNumero(7);
    EXPECT_EQ(bloc->GetNom(), "B07");
}

TEST_F(FctTest, BlockWithoutDescriptorAnswersNothing)
{
    std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(80)); // no definition, no record
    int cx = 0, cy = 0;
    bloc->CalcTaille(cx, cy);
    EXPECT_EQ(cx, 36);
    EXPECT_EQ(bloc->GetNbEntrees(), 0);
    EXPECT_EQ(bloc->GetEntreeDescr(0), nullptr);
    EXPECT_EQ(bloc->GetNomType(), "");
    EXPECT_EQ(bloc->GetNumero(), 0);
    EXPECT_EQ(bloc->GetParamMot(3), 0u);
    EXPECT_EQ(bloc->FindParam("X"), -1);
    EXPECT_EQ(bloc->ForcePin(0, FCT_GROUPE_SORTIE, 1, 1), 0);
    EXPECT_EQ(CFctParamExplorer::FindParamIndex("X", bloc.get()), -1);
    // An absent parameter reads as -1 here, whereas GetParamMot gives 0 for a missing word.
    EXPECT_EQ(CFctParamExplorer::GetParamValeur("X", bloc.get()), -1);
}

TEST_F(FctTest, LinksFanOutAndValues)
{
    Define(DefBuilder(80).Entree("I1L").Entree("I2L").Sortie("O1R").Aux("O2D"));
    auto a = Make(80);
    auto b = Make(80);
    SFctConnexion* in0 = b->GetEntree(0);
    // A link has two ends that are set apart: AddLienSortie enters the input in the output's list,
    // and SetLienEntree points the input at its source.
    ASSERT_EQ(a->AddLienSortie(0, in0), in0);
    b->SetLienEntree(0, a->GetSortie(0));
    b->SetLienEntreeAux(1, a->GetPinAux(0));
    EXPECT_TRUE(b->IsEntreeConnectee(0));
    EXPECT_TRUE(b->IsEntreeConnectee(1));
    a->SetPinValeur(0, FCT_GROUPE_SORTIE, 42, false);
    a->SetPinValeur(0, FCT_GROUPE_AUX, 9, true);
    // The input reads through its link, so it shows the 42 and the 9 written on the pins of the
    // other block, with nothing written to the input itself.
    EXPECT_EQ(b->GetPinValeur(0, FCT_GROUPE_ENTREE), 42u);
    EXPECT_EQ(b->GetPinValeur(1, FCT_GROUPE_ENTREE), 9u);
    EXPECT_EQ(a->GetPinAux(0)->nValeurEdit, 9u);
    EXPECT_GE(document.modified, 3);

    // Fan-out: 64 links at most; the last entry fills a hole.
    SFctConnexion extra[70];
    // Starts at 1 because in0 already holds the first place. extra[1] to extra[63] bring the list
    // to 64, and extra[64] is the one refused with null.
    for (int k = 1; k < FCT_NB_LIENS; ++k) {
        ASSERT_NE(a->AddLienSortie(0, &extra[k]), nullptr);
    }
    EXPECT_EQ(a->AddLienSortie(0, &extra[64]), nullptr);
    a->SetNomPin(0, FCT_GROUPE_SORTIE, "L01");
    a->SetNomPin(0, FCT_GROUPE_SORTIE, "L02"); // kept: the pin has a name
    EXPECT_EQ(a->GetNomPin(0, FCT_GROUPE_SORTIE), "L01");
    // in0 sat in place 0, so the last entry, extra[63], moves there and the count falls to 63. The
    // list stays without gaps but its order changes, so an index into it must not be kept across a
    // removal.
    a->RemoveLien(0, FCT_GROUPE_SORTIE, in0);
    const SFctSortieRec* rec = a->GetSortie(0);
    EXPECT_EQ(rec->nLiens, 63);
    EXPECT_EQ(rec->liens[0], &extra[63]);
    for (int k = 1; k < FCT_NB_LIENS; ++k) {
        a->RemoveLien(0, FCT_GROUPE_SORTIE, &extra[k]);
    }
    EXPECT_EQ(rec->nLiens, 0);
    // The name L01 goes with the last link, which leaves the pin free to take a new name.
    EXPECT_EQ(a->GetNomPin(0, FCT_GROUPE_SORTIE), "");
    b->SetNomPinLd(0, FCT_GROUPE_ENTREE, 3);
    EXPECT_EQ(b->GetNomPin(0, FCT_GROUPE_ENTREE), "L03");
    // An input has a single source, so no link needs to be named, and null is passed. The pin name
    // L03 is cleared along with the link.
    b->RemoveLien(0, FCT_GROUPE_ENTREE, nullptr);
    EXPECT_FALSE(b->IsEntreeConnectee(0));
    EXPECT_EQ(b->GetNomPin(0, FCT_GROUPE_ENTREE), "");
}

TEST_F(FctTest, ParametersByMode)
{
    Define(DefBuilder(80).Param("P1_A", 10, TYPE_DONNEE_S16).Param("P2_LOCKIHM", 0).Aux("O1D", 3));
    auto bloc = Make(80);
    // mot[1] is the live word, which GetParam returns in simulation, while the edited word stays
    // at 10. The parameter is of type S16, so only the low 16 bits count in the comparison:
    // 0x1000A and 10 both give 10.
    bloc->GetData()->params[0].pValeur->mot[1] = 0x10000 + 10; // equal on 16 bits
    EXPECT_EQ(bloc->FindParamLockIhm(), 1);
    EXPECT_EQ(bloc->GetParam(0), 10u);
    EXPECT_TRUE(bloc->IsValeursLiveModifiees()); // third-group pin: 3 against 0
    bloc->GetPinAux(0)->nValeur = 3;
    // With the pin now equal at 3, this also shows that the differing high half of the parameter's
    // live word is not taken as a change.
    EXPECT_FALSE(bloc->IsValeursLiveModifiees());
    bloc->GetPinAux(0)->nValeur = 8;
    EXPECT_TRUE(bloc->IsValeursLiveModifiees());
    document.mode = FCT_MODE_SIMULATION;
    EXPECT_EQ(bloc->GetParam(0), 0x10000u + 10);
    EXPECT_EQ(bloc->GetValeurPinAux(0), 8u);
    // Copies the live values over the edited ones. The whole 32-bit word is taken, so the
    // parameter becomes 0x1000A and not the 10 that the comparison sees.
    bloc->ValideValeursLive();
    EXPECT_EQ(bloc->GetParamMot(0), 0x10000u + 10);
    EXPECT_EQ(bloc->GetPinAux(0)->nValeurEdit, 8u);
    EXPECT_FALSE(bloc->IsValeursLiveModifiees());
    bloc->SetParamMot(FCT_NB_PARAMS, 1); // out of the table: ignored
    // The record holds its type's two slots: a word past them reads as an
    // empty slot, and a write there is ignored as past the table.
    EXPECT_EQ(bloc->GetData()->params.size(), 2u);
    bloc->SetParamMot(2, 1);
    EXPECT_EQ(bloc->GetParamMot(2), 0u);
    EXPECT_EQ(bloc->GetData()->params[2].pCle, nullptr);
    EXPECT_EQ(bloc->GetData()->params[FCT_NB_PARAMS + 5].pValeur, nullptr);
    EXPECT_EQ(bloc->GetData()->params.size(), 2u);
}

TEST_F(FctTest, PhysicalOutputParameter)
{
    Define(DefBuilder(161).Param("P1_N0_SORTIE_PHYSIQUE", 0));
    auto bloc = Make(161);
    EXPECT_FALSE(bloc->HasSortiePhysique());
    bloc->SetSortiePhysique(5, 3);
    // Group and number share one word: 3 x 32 + 5 = 101. Zero is the value for no physical output,
    // as the check before the call shows.
    EXPECT_EQ(bloc->GetParamMot(0), 3u * 32 + 5);
    EXPECT_TRUE(bloc->HasSortiePhysique());
}

TEST_F(FctTest, ForcingRecordsAndStates)
{
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R", TYPE_DONNEE_S16).Sortie("O2R"));
    auto a = Make(80);
    // The two addresses differ in both bytes, so the record written shows which pin was used and
    // in which order its bytes go.
    a->GetSortie(0)->nAdresse = 0x1234;
    a->GetSortie(1)->nAdresse = 0x0056;
    // cible is the target the write is expected on: 1 for simulation in FBD, 2 for simulation in
    // ladder, 0 for supervision, and -1 when nothing may be written. kind is 2 for the S16 output,
    // pin 0, and 0 for pin 1.
    struct Case {
        int mode, langage, pin, etat, action;
        int result;
        uint32_t etatApres;
        int cible;
        uint8_t kind, actionByte;
    } cases[] = {
        {FCT_MODE_SIMULATION, FCT_LANGAGE_FBD, 0, 4, 1, 1, 3, 1, 2, 1},
        {FCT_MODE_SIMULATION, FCT_LANGAGE_LADDER, 1, 4, 2, 1, 2, 2, 0, 2},
        {FCT_MODE_SUPERVISION, FCT_LANGAGE_FBD, 1, 4, 3, 1, 3, 0, 0, 3},
        // Action 5 is action 1 outside simulation.
        {FCT_MODE_SUPERVISION, FCT_LANGAGE_FBD, 0, 4, 5, 1, 3, 0, 2, 1},
        // Actions 1 and 5 leave a pin forced with state 1 or 2 alone.
        {FCT_MODE_SIMULATION, FCT_LANGAGE_FBD, 0, 2, 1, 0, 2, -1, 0, 0},
        {FCT_MODE_SIMULATION, FCT_LANGAGE_FBD, 0, 1, 5, 0, 1, -1, 0, 0},
        {FCT_MODE_SIMULATION, FCT_LANGAGE_FBD, 0, 4, 7, 0, 4, -1, 0, 0},
    };
    for (const Case& c : cases) {
        document.mode = c.mode;
        document.langage = c.langage;
        forcages.clear();
        // Forcing changes the state, so each case sets its own starting state and does not inherit
        // that of the case before.
        a->SetPinEtat(c.pin, FCT_GROUPE_SORTIE, c.etat);
        EXPECT_EQ(a->ForcePin(c.pin, FCT_GROUPE_SORTIE, c.action, 0xABCD), c.result) << c.action;
        EXPECT_EQ(a->GetPinEtat(c.pin, FCT_GROUPE_SORTIE), c.etatApres);
        if (c.cible < 0) {
            EXPECT_TRUE(forcages.empty());
            continue;
        }
        ASSERT_EQ(forcages.size(), 1u);
        EXPECT_EQ(forcages[0].first, c.cible);
        // Byte 0 is the kind and byte 1 the action. The address and the value follow, high byte
        // first, so 0xABCD is stored as AB then CD. The remaining bytes up to 32 have to be zero.
        const uint8_t* o = forcages[0].second.octets;
        EXPECT_EQ(o[0], c.kind);
        EXPECT_EQ(o[1], c.actionByte);
        const uint16_t adresse = c.pin == 0 ? 0x1234 : 0x0056;
        EXPECT_EQ(o[2], adresse >> 8);
        EXPECT_EQ(o[3], adresse & 0xFF);
        EXPECT_EQ(o[4], 0xAB);
        EXPECT_EQ(o[5], 0xCD);
        for (int k = 6; k < 32; ++k) {
            EXPECT_EQ(o[k], 0);
        }
    }
    // An input uses its source's address; an unconnected input forces nothing.
    auto b = Make(80);
    document.mode = FCT_MODE_SIMULATION;
    // State 4 lets action 1 through. With state 1 or 2 the call would write nothing, as in the
    // cases above.
    a->SetPinEtat(1, FCT_GROUPE_SORTIE, 4);
    EXPECT_EQ(b->ForcePin(0, FCT_GROUPE_ENTREE, 1, 1), 0);
    b->SetLienEntree(0, a->GetSortie(1));
    forcages.clear();
    EXPECT_EQ(b->ForcePin(0, FCT_GROUPE_ENTREE, 1, 1), 1);
    ASSERT_EQ(forcages.size(), 1u);
    EXPECT_EQ(forcages[0].second.octets[3], 0x56);
    // The forced value lands on the source output of the other block, since the input has no value
    // of its own.
    EXPECT_EQ(a->GetPinValeur(1, FCT_GROUPE_SORTIE), 1u);

    // A forcing the target refuses leaves the pin's value and state as they
    // were, for each forcing action.
    FctServices().writeForcage = [](int32_t, const SFctForcage&) { return false; };
    for (int action : {1, 2, 3, 5}) {
        SCOPED_TRACE(action);
        a->SetPinEtat(0, FCT_GROUPE_SORTIE, 4);
        a->SetPinValeur(0, FCT_GROUPE_SORTIE, 7, false);
        EXPECT_EQ(a->ForcePin(0, FCT_GROUPE_SORTIE, action, 0xABCD), 0);
        EXPECT_EQ(a->GetPinEtat(0, FCT_GROUPE_SORTIE), 4u);
        EXPECT_EQ(a->GetPinValeur(0, FCT_GROUPE_SORTIE), 7u);
    }
}

TEST_F(FctTest, ContactToggleOfForcedPhysicalOutputs)
{
    Define(DefBuilder(161).Param("P1_N0_SORTIE_PHYSIQUE", 0));
    CFctGraphe graphe;
    // The banks of forced outputs belong to the graph, so the block has to be attached to one
    // before ForcePin can reach them.
    graphe.Init(&document);
    auto bloc = Make(161);
    bloc->SetGraphe(&graphe);
    document.mode = FCT_MODE_SIMULATION;
    document.langage = FCT_LANGAGE_LADDER;
    // param is 32 x group + number, with numbers counted from 1. In group 0, 9 falls in bank 1 at
    // bit (9 - 1) % 8 = 0, and 104 = 3 x 32 + 8 falls in bank 2 at bit 7. For 33 and 120 the call
    // succeeds but no bank changes. The cases with result 0 are refused, among them 96 = 3 x 32 +
    // 0, whose number is 0.
    struct Case {
        uint32_t param;
        int result, bank;
        uint8_t bit;
    } cases[] = {
        {1, 1, 0, 0x01}, {8, 1, 0, 0x80}, {9, 1, 1, 0x01}, {16, 1, 1, 0x80},
        {97, 1, 2, 0x01}, {104, 1, 2, 0x80}, {65, 0, -1, 0}, {96, 0, -1, 0},
        {33, 1, -1, 0}, {120, 1, -1, 0}, {17, 0, -1, 0}, {0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        uint8_t* banks = graphe.GetSortiesForcees();
        // Cleared for each case, so a bit left by an earlier one cannot be read as this one's
        // result.
        banks[0] = banks[1] = banks[2] = 0;
        bloc->SetParamMot(0, c.param);
        EXPECT_EQ(bloc->ForcePin(0, FCT_GROUPE_SORTIE, 5, 1), c.result) << c.param;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(banks[k], k == c.bank ? c.bit : 0) << c.param;
        }
    }
    // In these cases the bank bit takes the place of a forcing record, so nothing is sent to the
    // target.
    EXPECT_TRUE(forcages.empty());
    bloc->SetGraphe(nullptr);
}

TEST_F(FctTest, PinStateRecordForcesChangedOutputs)
{
    Define(DefBuilder(80).Entree("I1L").Sortie("O1R").Sortie("O2R"));
    auto bloc = Make(80);
    SFctEtatPins etat{};
    bloc->GetEtatPins(etat);
    EXPECT_EQ(etat.sorties[1].pCle, bloc->GetSortieDescr(1));
    EXPECT_EQ(etat.connectees[0], 0);
    // Only the second output now differs from the block's value, so one forcing is expected
    // although the record carries both outputs.
    etat.sorties[1].nValeur = 1;
    bloc->SetEtatSorties(etat); // edition: nothing
    EXPECT_TRUE(forcages.empty());
    document.mode = FCT_MODE_SUPERVISION;
    bloc->SetEtatSorties(etat);
    ASSERT_EQ(forcages.size(), 1u);
    EXPECT_EQ(bloc->GetPinValeur(1, FCT_GROUPE_SORTIE), 1u);
}

TEST_F(FctTest, TemplateTextsAndSharedStatics)
{
    Define(DefBuilder(80, "ADDSUB").Entree("I1L"));
    auto bloc = Make(80);
    // No catalogue entry: empty texts, the name from the definition.
    EXPECT_EQ(bloc->GetLibelle(), "");
    EXPECT_EQ(bloc->GetLibelleLigne(0), "");
    EXPECT_EQ(bloc->GetNomType(), "ADDSUB");
    bloc->SetDescriptions(" Add sub ; Addition\n1;Plus\n2", "I1", "O1;O2");
    EXPECT_EQ(bloc->GetLibelle(), "Add sub");
    EXPECT_EQ(bloc->GetNomType(), "Add sub");
    EXPECT_EQ(bloc->GetTitreLigne(0), "Addition");
    EXPECT_EQ(bloc->GetTitreLigne(256), "Addition");
    EXPECT_EQ(bloc->GetLibelleLigne(1), "1");
    EXPECT_EQ(bloc->GetTitreLigne(1), "Plus");
    EXPECT_EQ(bloc->GetTitreLigne(2), "");
    EXPECT_EQ(bloc->GetLibelleCourant(), "");
    std::string texte;
    bloc->GetDescription3(texte);
    // The third text comes back whole, with its semicolon not treated as a separator.
    EXPECT_EQ(texte, "O1;O2");
    // Every block of a type shares the mode word.
    auto autre = Make(80);
    EXPECT_EQ(autre->GetModeType(), FCT_MODE_TYPE_FONCTION);
    bloc->SetModeType(0x1006);
    EXPECT_EQ(autre->GetModeType(), 0x1006u);
    // The texts were set through the first block and are read here through another, so they are
    // held per type as the mode word is.
    EXPECT_EQ(autre->GetLibelle(), "Add sub");
}

TEST_F(FctTest, InitialModeWordsAndBitmapCounts)
{
    EXPECT_EQ(FctModeTypeInitial(35), FCT_MODE_TYPE_ENTREE);
    EXPECT_EQ(FctModeTypeInitial(44), FCT_MODE_TYPE_SFC);
    EXPECT_EQ(FctModeTypeInitial(31), FCT_MODE_TYPE_LOGIQUE);
    EXPECT_EQ(FctModeTypeInitial(37), FCT_MODE_TYPE_SORTIE);
    EXPECT_EQ(FctModeTypeInitial(80), FCT_MODE_TYPE_FONCTION);
    EXPECT_EQ(FctModeTypeInitial(153), 0u);
    touched.push_back(35);
    touched.push_back(80);
    std::array<uint32_t, 16> full{};
    full.fill(300);
    std::array<uint32_t, 16> one{};
    one[0] = 301;
    // The pictures are static to each template type, so they are set without a block and are seen
    // by blocks that already exist.
    CFctStandardFBD<35>::SetBitmaps(1, full, {});
    CFctStandardFBD<80>::SetBitmaps(1, full, {});
    CFctStandardFBD<35> entree;
    CFctStandardFBD<80> fonction;
    EXPECT_EQ(entree.GetNbEntreesBitmap(), 16);
    // Type 80 was given the same sixteen ids as type 35 but counts none: the count depends on the
    // type as well as on the ids.
    EXPECT_EQ(fonction.GetNbEntreesBitmap(), 0);
    CFctStandardFBD<35>::SetBitmaps(1, one, {});
    EXPECT_EQ(entree.GetNbEntreesBitmap(), 1);
    EXPECT_TRUE(entree.IsBitmapEntreeSortieDiff(0));
    // Statics outlive the test, so both types are set back to empty before later tests use them.
    CFctStandardFBD<35>::SetBitmaps(0, {}, {});
    CFctStandardFBD<80>::SetBitmaps(0, {}, {});
}

TEST_F(FctTest, PinGraphicsAtFixedPositions)
{
    // Each name stands for one placement: U above, L left, D below, R right, X for a letter
    // without a side, and "INV" for a pin without anchor.
    Define(DefBuilder(44).Entree("I3U_JETON").Entree("I1L").Entree("INV").Entree("I2X").Sortie("O1D").Sortie("O2R"));
    CFctAncres bloc;
    bloc.LoadDescriptor();
    PinBuilderRecord builder;
    bloc.CreateConnexions(&builder);
    ASSERT_EQ(builder.pins.size(), 5u); // "INV" has no anchor
    // Above the block, centred on the anchor's x.
    EXPECT_EQ(builder.pins[0].kind, 1);
    EXPECT_TRUE(builder.pins[0].vertical);
    // Integer division makes 11 / 2 equal 5, so the pin starts at x = 19.
    EXPECT_EQ(builder.pins[0].x, 24 - 11 / 2);
    EXPECT_EQ(builder.pins[0].y, -8 - 1);
    // Left of the block.
    EXPECT_EQ(builder.pins[1].x, -6 - 1);
    EXPECT_EQ(builder.pins[1].y, 12 - 11 / 2);
    // Any other letter: the anchor itself.
    EXPECT_FALSE(builder.pins[2].sized);
    // The index is the place in the block's input list. Skipping "INV" at place 2 does not
    // renumber the pin after it.
    EXPECT_EQ(builder.pins[2].index, 3);
    EXPECT_EQ(builder.pins[2].x, 24);
    EXPECT_EQ(builder.pins[2].y, 12);
    // Below and right of the block.
    EXPECT_EQ(builder.pins[3].y, 36 + 1);
    EXPECT_EQ(builder.pins[3].x, 24 - 5);
    EXPECT_EQ(builder.pins[4].x, 48);
    // The default anchor creates nothing.
    CFctStandardFBD<44> standard;
    PinBuilderRecord none;
    standard.CreateConnexions(&none);
    EXPECT_TRUE(none.pins.empty());
    // A null builder has to be accepted; the check is that the call returns.
    standard.CreateConnexions(nullptr);
}

TEST(FctParamExplorer, NameTables)
{
    static const char* const keys[] = {"P1_A", "P2_RECUP_COUPURE_SECT", "O1D_X", "AB"};
    // The null key in the last entry ends the table, and a search goes no further than it.
    SFctParamEntree table[4] = {{keys[0], 5}, {keys[1], 0xFFFFFFFF}, {keys[2], 9}, {nullptr, 0}};
    EXPECT_EQ(CFctParamExplorer::FindIndex("P1_A", table), 0);
    EXPECT_EQ(CFctParamExplorer::FindIndex("P1_", table), -1);
    EXPECT_EQ(CFctParamExplorer::GetValeur("O1D_X", table), 9);
    EXPECT_EQ(CFctParamExplorer::GetValeur("NONE", table), -1);
    // A stored -1 reads like "absent"; the index tells them apart.
    EXPECT_EQ(CFctParamExplorer::GetValeur("P2_RECUP_COUPURE_SECT", table), -1);
    EXPECT_EQ(CFctParamExplorer::FindIndex("P2_RECUP_COUPURE_SECT", table), 1);
    // The prefix search compares three characters at most, so "O1D_OTHER" finds O1D_X. A shorter
    // name is compared over its own length.
    EXPECT_EQ(CFctParamExplorer::FindIndexPrefixe("O1D_OTHER", table), 2);
    EXPECT_EQ(CFctParamExplorer::FindIndexPrefixe("P2", table), 1); // shorter than 3
    EXPECT_EQ(CFctParamExplorer::GetValeurPrefixe("O1D", table), 9);
    SFctParamEntree empty[1] = {{nullptr, 0}};
    EXPECT_EQ(CFctParamExplorer::FindIndex("P1_A", empty), -1);
    EXPECT_EQ(CFctParamExplorer::FindIndexPrefixe("P1_A", empty), -1);
    // Stops after 2048 entries without a null end.
    auto full = std::make_unique<FCTMET_DES_PARAM>();
    for (auto& e : full->params) {
        e.pCle = keys[3];
    }
    // Both arrays are filled so that neither holds a null key. The search can then end only at its
    // entry limit.
    for (auto& e : full->pinsAux) {
        e.pCle = keys[3];
    }
    EXPECT_EQ(CFctParamExplorer::FindIndex("ZZ", full->params), -1);
}

TEST_F(FctTest, ParamExplorerOnBlocks)
{
    Define(DefBuilder(80).Param("P1_X", 4).Param("P1_RECUP_COUPURE_SECT", 7));
    auto bloc = Make(80);
    // The name is given without the "P1_" in front of it. Both parameters share that part, so the
    // rest of the key is what selects index 1.
    EXPECT_EQ(CFctParamExplorer::FindParamIndex("RECUP_COUPURE_SECT", bloc.get()), 1);
    EXPECT_EQ(CFctParamExplorer::GetParamValeur("RECUP_COUPURE_SECT", bloc.get()), 7);
    EXPECT_EQ(CFctParamExplorer::FindParamIndex("ABSENT", bloc.get()), -1);
}

TEST(FctBaseHelpers, PreviousGenerationCodes)
{
    // The first byte holds the number of codes, and four bytes per code follow. They start at an
    // odd offset, which is why memcpy is used and not a uint32_t pointer.
    uint8_t table[1 + 4 * 3] = {3};
    const uint32_t codes[] = {67, 250, 18};
    std::memcpy(table + 1, codes, sizeof(codes));
    // Only the start of the name decides: "C12" is found by the character code of C, 67. '[' and
    // '/' are looked up under 250 and 18, which are not their character codes.
    EXPECT_EQ(FindCodeTypeQrn("C12", table), 0);
    EXPECT_EQ(FindCodeTypeQrn("[x", table), 1);
    EXPECT_EQ(FindCodeTypeQrn("/", table), 2);
    EXPECT_EQ(FindCodeTypeQrn("T1", table), -1);
    EXPECT_EQ(FindCodeTypeQrn("Z", table), -1);
    EXPECT_EQ(FindCodeTypeQrn("", table), -1);
    // C is 0x43; with its top bit set it becomes 0xC3 and fills the high byte, and the number 2
    // fills the low one.
    EXPECT_EQ(CFctBase::MakeNumeroBlocLd('C', 2), 0xC302);
}
