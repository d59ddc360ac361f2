// The program graph: factory, prototypes, adding and removing blocks, the
// two block tables, numbering, usage limits, groups and small records.
#include "FctTestSupport.h"

#include "blocks/FctLien.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/LangString.h"

namespace {

// The 55 FBD types in the order their prototypes are expected, which is not numeric. A type moved
// in that order must move here too.
constexpr uint16_t kFbd[] = {
    35, 33, 36, 34, 39, 40, 49, 50, 51, 57, 56, 52, 59, 60, 38, 53, 61, 6, 24,
    26, 8, 1, 28, 3, 82, 5, 30, 10, 29, 9, 27, 58, 32, 80, 81, 7, 4, 62, 83,
    2, 21, 22, 23, 25, 31, 84, 85, 86, 42, 43, 44, 45, 46, 47, 48,
};
// The 14 ladder types, whose prototypes follow all the FBD ones.
constexpr uint16_t kLd[] = {159, 151, 152, 153, 154, 155, 156, 157, 161, 162, 166, 167, 168, 173};

// Gathers the visited blocks in visiting order; it holds plain pointers and owns none of them.
struct Collecte : IFctVisiteur {
    void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
    std::vector<CFctBase*> blocs;
};

} // namespace

TEST_F(FctTest, FactoryMakesEveryCompiledTypeAndPlaceholders)
{
    // Each code must give an object, even one that is not compiled, so callers never have to
    // handle null here.
    for (uint16_t type = 0; type < 400; ++type) {
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(bloc->GetKind(), OBJ_FONCTION);
        if (CFctGraphe::IsTypeCompile(type)) {
            EXPECT_EQ(bloc->GetType(), type);
            EXPECT_EQ(dynamic_cast<CFctInconnue*>(bloc.get()), nullptr);
        } else {
            auto* inconnue = dynamic_cast<CFctInconnue*>(bloc.get());
            ASSERT_NE(inconnue, nullptr) << type;
            EXPECT_EQ(inconnue->GetType(), 0);
            // The placeholder reports type 0 but keeps the code it was asked for, so the unknown
            // type is not lost.
            EXPECT_EQ(inconnue->GetCodeConserve(), type);
            EXPECT_EQ(inconnue->GetModeType(), FCT_MODE_TYPE_FONCTION);
            EXPECT_EQ(inconnue->GetNomType(), "INCONNUE");
            EXPECT_EQ(inconnue->GetBitmap(), 248u);
        }
    }
    int compiled = 0;
    for (uint16_t type = 0; type < 400; ++type) {
        compiled += CFctGraphe::IsTypeCompile(type) ? 1 : 0;
    }
    // 72 is more than the 69 types in the two prototype lists, so a type can be compiled without
    // getting a prototype at start-up. Adding a block class changes this number.
    EXPECT_EQ(compiled, 72);
    for (uint16_t type : {41, 63, 79, 87, 150, 158, 160, 163, 165, 169, 172, 174, 200}) {
        EXPECT_FALSE(CFctGraphe::IsTypeCompile(type)) << type;
    }
}

TEST_F(FctTest, FactoryTakesLaterClassesAndLibraryBlocks)
{
    struct CFctMaClasse final : CFctStandardFBD<80> {
        uint32_t GetMnemonique() const override { return 0x4142; }
    };
    // A later registration for the same type replaces the earlier creator, here the standard one
    // for type 80.
    CFctGraphe::RegisterBloc(80, [] { return static_cast<CFctBase*>(new CFctMaClasse()); });
    std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(80));
    EXPECT_NE(dynamic_cast<CFctMaClasse*>(bloc.get()), nullptr);
    // The registration belongs to no graph and would outlast this test, so the standard creators
    // are put back, which also checks that they override it.
    CFctGraphe::RegisterBlocsStandard();
    bloc.reset(CFctGraphe::CreateBloc(80));
    EXPECT_EQ(dynamic_cast<CFctMaClasse*>(bloc.get()), nullptr);

    // The service is asked for types that are not compiled. Returning null for 201 falls back to
    // the placeholder.
    FctServices().createMetier = [](uint16_t type) -> CFctBase* {
        return type == 200 ? new CFctStandardFBD<200>() : nullptr;
    };
    bloc.reset(CFctGraphe::CreateBloc(200));
    EXPECT_EQ(bloc->GetType(), 200);
    bloc.reset(CFctGraphe::CreateBloc(201));
    EXPECT_NE(dynamic_cast<CFctInconnue*>(bloc.get()), nullptr);
}

TEST_F(FctTest, PrototypesInStartUpOrder)
{
    for (uint16_t type : kFbd) {
        Define(DefBuilder(type));
    }
    for (uint16_t type : kLd) {
        Define(DefBuilder(type));
    }
    defs.erase(85); // the logic model does not know it: no prototype
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    std::vector<uint16_t> order;
    // GetNext moves pos forward itself, so the loop header has no step; adding one would skip
    // entries.
    for (POSITION pos = CFctGraphe::Prototypes().GetHeadPosition(); pos != nullptr;) {
        order.push_back(static_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))->GetType());
    }
    std::vector<uint16_t> expected;
    for (uint16_t type : kFbd) {
        if (type != 85) {
            expected.push_back(type);
        }
    }
    expected.insert(expected.end(), std::begin(kLd), std::end(kLd));
    // Only the definition of 85 was erased, so the order is the FBD list without it, followed by
    // the ladder list.
    EXPECT_EQ(order, expected);
    EXPECT_NE(CFctGraphe::FindBlocParType(159), nullptr);
    EXPECT_EQ(CFctGraphe::FindBlocParType(85), nullptr);
    EXPECT_EQ(CFctGraphe::FindBlocParType(37), nullptr);
    // A graph of an FBD document gets one usage record per prototype.
    CFctGraphe graphe;
    EXPECT_EQ(graphe.Init(&document), 1);
    // That is 54 + 14 = 68 records: the ladder prototypes count even though the document is FBD.
    EXPECT_EQ(graphe.GetInfos().GetCount(), expected.size());
    CFctGraphe::DeletePrototypes();
    EXPECT_TRUE(CFctGraphe::Prototypes().IsEmpty());
    std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(35));
    // A block made after the prototypes are deleted has no descriptor, so code running at that
    // point must cope with null.
    EXPECT_EQ(bloc->GetDescriptor(), nullptr);
}

TEST_F(FctTest, HeaderMadeByInit)
{
    CFctGraphe graphe;
    ASSERT_EQ(graphe.Init(&document), 1);
    // The header is checked byte by byte because its offsets are fixed: the author text starts at
    // 128 and the title at 160, both read up to their zero byte.
    const auto& o = graphe.GetEntete()->octets;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o[128])), LoadLangString(IDS_FCT_AUTEUR));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o[160])), LoadLangString(IDS_FCT_TITRE));
    EXPECT_EQ(o[199], 1);
    EXPECT_EQ(o[204], 16);
    EXPECT_EQ(o[210], 1);
    EXPECT_EQ(o[213], 1);
    EXPECT_EQ(o[214], 2);
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[215], 0);
    // Link labels are numbered from 1, while blocks are numbered from 0.
    EXPECT_EQ(graphe.GetNextLibelle(), 1);
}

TEST_F(FctTest, FullBlockTableFlagsTheBlockAndStaysContiguous)
{
    Define(DefBuilder(80, "ADDSUB"));
    CFctGraphe graphe;
    graphe.Init(&document);
    std::vector<CFctBase*> blocs;
    // Fills the table exactly. Numbers are given in sequence from 0 to 255, so index k in the
    // vector is also the block number.
    for (int k = 0; k < 256; ++k) {
        blocs.push_back(graphe.NewBloc(80, &document));
        // The fatal form is needed, since the next checks go through the pointer.
        ASSERT_NE(blocs[k], nullptr);
        ASSERT_EQ(blocs[k]->GetMessageChargement(), nullptr);
        EXPECT_EQ(blocs[k]->GetNumero(), k);
    }
    // A new block past the full table is refused with the reason.
    messages.clear();
    EXPECT_EQ(graphe.NewBloc(80, &document), nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Fonction ADDSUB (80) : Impossible d'ajouter cette fonction au graphe programme."});
    EXPECT_EQ(graphe.GetBlocs().GetCount(), 256u);
    int count = 0;
    EXPECT_EQ(graphe.CountTableBlocs(count), 1);
    EXPECT_EQ(count, 256);
    // The same full table fails when the count comes in as 1, so the incoming value matters and
    // callers have to start from 0.
    count = 1;
    EXPECT_EQ(graphe.CountTableBlocs(count), 0);
    // All numbers used: the search stops where it started.
    EXPECT_EQ(graphe.NextNumeroLibre(), graphe.GetNextNumero());

    // RemoveTableBloc works on the record table only; the graph's list of blocks keeps all 256
    // until a block is deleted.
    SFctData** table = graphe.GetTableEntete();
    SFctData* last = table[255];
    ASSERT_EQ(graphe.RemoveTableBloc(last), 1);
    EXPECT_EQ(table[255], nullptr);
    // Both records are noted before the removal, because the slots change under it.
    SFctData* first = table[0];
    SFctData* before = table[254];
    ASSERT_EQ(graphe.RemoveTableBloc(first), 1);
    // The last used slot fills the gap and is then cleared, so the used part has no hole. The
    // table therefore does not keep creation order.
    EXPECT_EQ(table[0], before);
    EXPECT_EQ(table[254], nullptr);
    // A record that is no longer in the table gives 0 and changes nothing.
    EXPECT_EQ(graphe.RemoveTableBloc(first), 0);
    EXPECT_FALSE(graphe.IsNumeroUtilise(0));
    EXPECT_FALSE(graphe.IsNumeroUtilise(255));
    EXPECT_TRUE(graphe.IsNumeroUtilise(254));
    // Numbers 0 and 255 are both free; the search begins at 255, the last one given, and so
    // returns it before wrapping to 0.
    EXPECT_EQ(graphe.NextNumeroLibre(), 255); // the search starts at the last number given

    // Deleting a block takes it out of the graph.
    delete blocs[5];
    // 256 - 1 = 255: the two earlier table removals did not touch this list.
    EXPECT_EQ(graphe.GetBlocs().GetCount(), 255u);
    EXPECT_EQ(graphe.GetBloc(5), nullptr);
    // Lookup goes by block number, so it still works after the table slots have been moved about.
    EXPECT_EQ(graphe.GetBloc(6), blocs[6]);
    EXPECT_EQ(graphe.FindBlocGraphique(blocs[6]->GetData()), blocs[6]);
}

TEST_F(FctTest, ExtendedTableHoldsSixteen)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    // The table stores the addresses of these records, so the vector gets its full size first and
    // is not resized afterwards.
    std::vector<SFctData> records(17);
    for (int k = 0; k < 16; ++k) {
        ASSERT_EQ(graphe.AddTableExt(&records[k]), 1);
    }
    // The seventeenth record is refused; the sixteen already held stay in place.
    EXPECT_EQ(graphe.AddTableExt(&records[16]), 0);
    ASSERT_EQ(graphe.RemoveTableExt(&records[15]), 1);
    EXPECT_EQ(graphe.GetEntete()->tableExt[15], nullptr);
    ASSERT_EQ(graphe.RemoveTableExt(&records[3]), 1);
    // Record 14 was the last one left after record 15 went, so it moves into slot 3 and its old
    // slot is cleared.
    EXPECT_EQ(graphe.GetEntete()->tableExt[3], &records[14]);
    EXPECT_EQ(graphe.GetEntete()->tableExt[14], nullptr);
}

TEST_F(FctTest, UsageLimitsKeepBlocksOutOfTheProgram)
{
    Define(DefBuilder(80, "ADDSUB"));
    // Init creates one usage record per prototype, so the prototype has to exist first or FindInfo
    // would find nothing for type 80.
    CFctGraphe::CreatePrototype(80);
    CFctGraphe graphe;
    graphe.Init(&document);
    CFctInfo* info = graphe.FindInfo(80);
    ASSERT_NE(info, nullptr);
    info->m_nMode = FCT_INFO_LIMITE;
    info->m_nMaximum = 1;
    CFctBase* a = graphe.NewBloc(80, &document);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetMessageChargement(), nullptr);
    // The second one is refused with the reason and is not in the program.
    messages.clear();
    EXPECT_EQ(graphe.NewBloc(80, &document), nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"Le nombre maximum d'exemplaire de la fonction ADDSUB a \xE9t\xE9 atteint."});
    EXPECT_EQ(graphe.GetBlocs().GetCount(), 1);
    // A refused new block is taken off the count again, leaving the 1 for the block that stayed.
    EXPECT_EQ(info->m_nCount, 1u);
    // A block read from a file past the limit is attached with its load
    // message, which takes it out when it resolves its references.
    CFctBase* b = CFctGraphe::CreateBlocData(80);
    // AddBloc attaches the block in spite of the limit and counts it, so the count can stand above
    // the maximum for a while.
    graphe.AddBloc(b, 0);
    ASSERT_NE(b->GetMessageChargement(), nullptr);
    EXPECT_EQ(info->m_nCount, 2u);
    graphe.RemoveObjet(b);
    graphe.RemoveObjet(b); // not held any more: counted once
    EXPECT_EQ(info->m_nCount, 1u);
    // The block has already left the graph, so destroying it must not lower the count a second
    // time.
    delete b;
    EXPECT_EQ(info->m_nCount, 1u);

    // A module change: the blocks of a forbidden type go to the visitor and
    // the count starts again from the blocks the program holds.
    Collecte collecte;
    // The fields are type, maximum, mode and properties. Forbidding the type removes nothing by
    // itself: it reports the block to the visitor and leaves the decision to the caller.
    graphe.UpdateInfos({{80, 0, FCT_INFO_INTERDIT, {{3, 4}}}}, &collecte);
    ASSERT_EQ(collecte.blocs.size(), 1u);
    EXPECT_EQ(collecte.blocs[0], a);
    EXPECT_EQ(info->m_nCount, 1u);
    EXPECT_EQ(info->m_nMode, FCT_INFO_INTERDIT);
    EXPECT_EQ(info->m_Proprietes.size(), 1u);
    CBaseGestObjet liste;
    // The list passed in loses the forbidden block, while the graph goes on holding it, as the
    // final count of 1 confirms.
    liste.AddObjet(a);
    graphe.RemoveBlocsInterdits(liste);
    EXPECT_TRUE(liste.IsEmpty());
    // With a limit of 1 kept, one more is still refused.
    graphe.UpdateInfos({{80, 1, FCT_INFO_LIMITE, {}}}, nullptr);
    EXPECT_EQ(graphe.NewBloc(80, &document), nullptr);
    EXPECT_EQ(graphe.GetBlocs().GetCount(), 1);
}

TEST_F(FctTest, NewBlocNeedsADocument)
{
    Define(DefBuilder(80));
    CFctGraphe graphe;
    graphe.Init(&document);
    // Without a document argument NewBloc relies on the active document, so removing that service
    // makes the first call fail and leaves the second one working.
    FctServices().documentActif = nullptr;
    EXPECT_EQ(graphe.NewBloc(80), nullptr);
    EXPECT_NE(graphe.NewBloc(80, &document), nullptr);
    EXPECT_GT(document.programmeModifie, 0);
}

TEST_F(FctTest, BusinessBlockRefusedBySlotsIsNotLeftBehind)
{
    struct CFctMetierFake final : CFctStandardFBD<201> {
        uint32_t GetModeType() const override { return FCT_MODE_TYPE_METIER; }
    };
    FctServices().createMetier = [](uint16_t) -> CFctBase* { return new CFctMetierFake(); };
    // Models a refusal for lack of slots: the reason is left on the block as its load message and
    // false stops the addition.
    FctServices().checkSlotsMetier = [](CFctGraphe*, CFctBase* bloc) {
        bloc->SetMessageChargement("plus de slots");
        return false;
    };
    CFctGraphe graphe;
    graphe.Init(&document);
    EXPECT_EQ(graphe.NewBloc(201, &document), nullptr);
    // The refused block must not stay in the graph, since the caller only gets null and could not
    // remove it.
    EXPECT_TRUE(graphe.GetBlocs().IsEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "plus de slots");
    FctServices().checkSlotsMetier = nullptr;
    // An absent binary only warns: the block is created and one more message is shown, in contrast
    // to the slot refusal.
    FctServices().binaireMetierPresent = [](CFctGraphe*, CFctBase*) { return false; };
    EXPECT_NE(graphe.NewBloc(201, &document), nullptr);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(FctTest, LookupsAndWalks)
{
    // The outputs differ in type and group so that each collector below has something to leave
    // out.
    Define(DefBuilder(80).Sortie("O1R", TYPE_DONNEE_S16).Sortie("O2R").Aux("O3D"));
    Define(DefBuilder(159));
    CFctGraphe graphe;
    graphe.Init(&document);
    CFctBase* a = graphe.NewBloc(80, &document);
    CFctBase* grille = graphe.NewBloc(159, &document);
    a->SetCommentaire("Pompe principale");
    // The dispatcher is found by its type, 159, and not by its position in the graph.
    EXPECT_EQ(graphe.FindLdDispatcher(), grille);
    Collecte collecte;
    graphe.ForEachBlocType(&collecte, 80);
    EXPECT_EQ(collecte.blocs, std::vector<CFctBase*>{a});
    std::vector<SFctPinRef> pins;
    graphe.CollectSortiesType(pins, 80);
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(pins[0].nPin, 0);
    pins.clear();
    graphe.CollectSortiesType5(pins);
    EXPECT_EQ(pins.size(), 2u); // the output and the third-group pin
    EXPECT_FALSE(graphe.HasValeursLive());
    // A value is written first so that the 0 read after ClearSortiesLive shows a real reset.
    a->SetPinValeur(0, FCT_GROUPE_SORTIE, 5, false);
    graphe.ClearSortiesLive();
    EXPECT_EQ(a->GetPinValeur(0, FCT_GROUPE_SORTIE), 0u);
    // Moves one block away from its sequential number, which gives the renumbering at the end
    // something to close up.
    grille->SetNumero(9);
    std::map<uint16_t, CFctBase*> index;
    graphe.IndexBlocs(index);
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index[a->GetNumero()], a);
    // Groups are numbered in order of creation.
    CFctGroupe* g1 = graphe.FindOrAddGroupe(80, 'C');
    CFctGroupe* g2 = graphe.FindOrAddGroupe(159, 'Q');
    // Groups are identified by type alone: another letter for type 80 returns the existing group
    // and does not rename it.
    EXPECT_EQ(graphe.FindOrAddGroupe(80, 'X'), g1);
    EXPECT_EQ(g2->m_nNumero, 1);
    EXPECT_EQ(graphe.FindGroupe(1), g2);
    EXPECT_EQ(g1->GetBitmapId(3), 434u);
    Collecte parGroupe;
    // Group 0 is the one made for type 80, so only block a is visited and the type 159 block is
    // not.
    graphe.ForEachBlocGroupe(0, &parGroupe);
    EXPECT_EQ(parGroupe.blocs.size(), 1u);
    // Bit-move map.
    uint32_t v = 0;
    EXPECT_FALSE(graphe.GetDeplacementBit1(3, v));
    // The first argument is the key and the other two are its stored values; GetDeplacementBit2
    // returns the second of them, 20.
    graphe.SetDeplacementBit(3, 10, 20);
    CFctGraphe autre;
    graphe.CopyDeplacementsBit(&autre);
    EXPECT_TRUE(autre.GetDeplacementBit2(3, v));
    EXPECT_EQ(v, 20u);
    graphe.RenumeroteBlocs();
    // Two blocks are renumbered 0 and 1, so the number 9 is forgotten and the next one is 2.
    EXPECT_EQ(graphe.GetNextNumero(), 2);
}

TEST(FctGrapheStatics, ElementNumberCharacters)
{
    EXPECT_EQ(CFctGraphe::GetCaractereNumero(0), static_cast<uint32_t>('1'));
    EXPECT_EQ(CFctGraphe::GetCaractereNumero(9), static_cast<uint32_t>('A'));
    EXPECT_EQ(CFctGraphe::GetCaractereNumero(17), static_cast<uint32_t>('J'));
    EXPECT_EQ(CFctGraphe::GetCaractereNumero(27), static_cast<uint32_t>('V'));
    // 27 is the last index with its own character; beyond it '0' is returned.
    EXPECT_EQ(CFctGraphe::GetCaractereNumero(28), static_cast<uint32_t>('0'));
    EXPECT_EQ(CFctGraphe::FindNumeroCaractere('J'), 17);
    // A character outside the set gives 0, which is also the index of '1', so the result alone
    // does not reveal an unknown character.
    EXPECT_EQ(CFctGraphe::FindNumeroCaractere('I'), 0);
    EXPECT_TRUE(CFctGraphe::IsTypeLadder(174));
    EXPECT_FALSE(CFctGraphe::IsTypeLadder(175));
}

TEST(FctRecords, UsageLinkAndLetters)
{
    // Each entry of results is the expected answer of one successive AddInstance call on the same
    // record.
    struct Case {
        uint32_t mode, maximum;
        std::vector<int> results;
    } cases[] = {
        {FCT_INFO_LIBRE, 0, {1, 1}},
        {FCT_INFO_LIMITE, 0, {0}},
        {FCT_INFO_LIMITE, 1, {1, 0}},
        {FCT_INFO_INTERDIT, 5, {0}},
    };
    for (const Case& c : cases) {
        CFctInfo info(80);
        info.m_nMode = c.mode;
        info.m_nMaximum = c.maximum;
        for (int expected : c.results) {
            EXPECT_EQ(info.AddInstance(), expected);
        }
        // Refused calls are counted as well: with a maximum of 1 the answers are 1 then 0, yet the
        // count ends at 2. The caller has to take the refused one off.
        EXPECT_EQ(info.m_nCount, c.results.size());
    }
    EXPECT_EQ(GetBitmapLettre('I', 0), 429u);
    EXPECT_EQ(GetBitmapLettre('V', 1), 1051u);
    // For this letter the column makes no difference, unlike letters whose bitmap depends on it.
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(GetBitmapLettre('B', col), 460u);
    }

    // A link record is the object header and seven bytes.
    CFctLien lien;
    lien.m_nSource = 0x0102;
    lien.m_nPinSource = 3;
    lien.m_nKindLien = 2;
    lien.m_nDestination = 0x0405;
    lien.m_nEntree = 6;
    uint8_t bytes[32] = {};
    CBaseBuffer out(true, MEDIUM_FICHIER);
    out.SetBuffer(bytes, sizeof(bytes));
    lien.Serialize(out);
    // The object header takes 8 bytes and the link 7. Any change to this total changes the file
    // format.
    ASSERT_EQ(out.GetOffset(), 15u);
    // The 16-bit numbers are stored low byte first, so 0x0102 becomes 02 01, and the link kind
    // takes a single byte.
    const uint8_t expected[] = {0x02, 0x01, 3, 2, 0x05, 0x04, 6};
    EXPECT_EQ(std::memcmp(bytes + 8, expected, 7), 0);
    CBaseBuffer in(false, MEDIUM_FICHIER);
    // Reading takes the seven link bytes only, so the buffer starts just after the header.
    in.SetBuffer(bytes + 8, 7);
    CFctLien relu;
    // The default of 255 differs from the 2 in the record, so the later check shows that the field
    // was really read.
    EXPECT_EQ(relu.m_nKindLien, 255u);
    relu.Serialize(in);
    EXPECT_EQ(relu.m_nSource, 0x0102);
    EXPECT_EQ(relu.m_nKindLien, 2u);
    EXPECT_EQ(relu.m_nEntree, 6);
}

TEST_F(FctTest, LadderNamesAndDisplayInput)
{
    struct CFctContact final : CFctStandard<161> {
        // The two name letters are packed into one value, the capital in the high byte and the
        // small one in the low byte.
        uint32_t GetMnemonique() const override { return ('I' << 8) | 'i'; }
    };
    Define(DefBuilder(161).Sortie("O1R"));
    CFctContact contact;
    contact.AllocData();
    // Element 9 has the character 'A', which is why the names end in A.
    contact.SetNumero(CFctBase::MakeNumeroBlocLd('I', 9));
    EXPECT_EQ(contact.GetKindLd(), 'I');
    EXPECT_EQ(contact.GetNom(1), "iA");
    EXPECT_EQ(contact.GetNom(0), "IA");
    EXPECT_EQ(contact.GetNomLdVariante(-1), "iA");
    // Variant 1 is shown as the prefix 2, and -1 means no prefix.
    EXPECT_EQ(contact.GetNomLdVariante(1), "2iA");

    struct CFctAfficheur final : CFctStandardFBD<7> {
        // Counts the calls, so the test can tell which link changes refresh the display mode.
        void SetModeAffichage() override { ++appels; }
        int appels = 0;
    };
    Define(DefBuilder(7).Entree("I1L").Entree("I2L"));
    CFctAfficheur afficheur;
    afficheur.LoadDescriptor();
    afficheur.AllocData();
    SFctSortieRec source;
    afficheur.SetLienEntree(0, &source);
    // Linking input 0 does not refresh the mode; only input 1 does, once when linked and once when
    // unlinked.
    EXPECT_EQ(afficheur.appels, 0);
    afficheur.SetLienEntree(1, &source);
    afficheur.RemoveLien(1, FCT_GROUPE_ENTREE, nullptr);
    EXPECT_EQ(afficheur.appels, 2);
}

TEST_F(FctTest, RebuiltBlockTakesTheRecord)
{
    Define(DefBuilder(80).Entree("I1L").Param("P1_A", 1));
    auto ancien = Make(80);
    ancien->SetParamMot(0, 66);
    ancien->SetNomPin(0, FCT_GROUPE_ENTREE, "L01");
    auto nouveau = std::unique_ptr<CFctBase>(CFctGraphe::CreateBloc(80));
    // The record is moved, not copied: the old block is left without data and its parameters must
    // not be read afterwards.
    nouveau->TakeData(ancien.get());
    EXPECT_EQ(ancien->GetData(), nullptr);
    ASSERT_NE(nouveau->GetData(), nullptr);
    // The record carries a cell with the id of its block, and the cell must now name the new
    // owner.
    EXPECT_EQ(*nouveau->GetData()->pIdCell, nouveau->GetId());
    EXPECT_EQ(nouveau->GetParamMot(0), 66u);
    EXPECT_EQ(nouveau->GetNomPin(0, FCT_GROUPE_ENTREE), "");
    EXPECT_EQ(nouveau->FindParam("P1_A"), 0);
}

TEST_F(FctTest, GraphCopyMovesTheBlocks)
{
    Define(DefBuilder(80));
    CFctGraphe source;
    source.Init(&document);
    CFctBase* a = source.NewBloc(80, &document);
    CFctGraphe copie;
    copie.Init(&document);
    copie.NewBloc(80, &document); // replaced by the copy
    // Copy moves the source's blocks and drops those the target held, so the source is left empty
    // and pointers to the target's old blocks must not be used.
    copie.Copy(&source);
    EXPECT_TRUE(source.GetBlocs().IsEmpty());
    ASSERT_EQ(copie.GetBlocs().GetCount(), 1u);
    EXPECT_EQ(copie.GetBlocs().GetHead(), a);
    // The same object is now in the other graph, so its back pointer has to follow or it would
    // later leave the wrong graph.
    EXPECT_EQ(a->GetGraphe(), &copie);
    int count = 0;
    // The record table moves along with the list of blocks; the count starts again at 0 for the
    // source.
    copie.CountTableBlocs(count);
    EXPECT_EQ(count, 1);
    count = 0;
    source.CountTableBlocs(count);
    EXPECT_EQ(count, 0);
}

TEST_F(FctTest, ClockLikeTypesReadParametersByPosition)
{
    // All nine parameters share the key PX, so a lookup by key could not tell them apart and only
    // reading by position can restore them.
    DefBuilder b(29, "TIME_SW");
    for (int k = 0; k < 9; ++k) {
        b.Param("PX", 0);
    }
    Define(b);
    auto source = Make(29);
    source->SetParamMot(1, 1);  // one range: the table grows to 9 words
    source->SetParamMot(8, 0);
    // Each word gets a value made from its index, so a shift by one would show: word 7 must read
    // 107.
    for (int k = 2; k < 9; ++k) {
        source->SetParamMot(k, 100 + k);
    }
    std::vector<uint8_t> bytes = StoreObjet(*source);
    {
        auto copie = Make(29);
        ReadBloc(*copie, bytes);
        EXPECT_EQ(copie->GetNbParamMots(), 9);
        EXPECT_EQ(copie->GetParamMot(7), 107u);
    }
    // A range count of 255 read from a file cannot grow the table past 2048.
    source->SetParamMot(1, 255);
    // The buffer is made larger than needed for writing, then cut to the bytes written so that the
    // reader sees the exact length.
    bytes.assign(1 << 16, 0);
    CBaseBuffer out2(true, MEDIUM_FICHIER);
    out2.SetBuffer(bytes.data(), bytes.size());
    source->Serialize(out2);
    bytes.resize(out2.GetOffset());
    auto copie = Make(29);
    ReadBloc(*copie, bytes);
    EXPECT_LE(copie->GetNbParamMots(), FCT_NB_PARAMS);
    // The count word keeps the 255 from the file although the table is smaller, so readers must
    // stop at the words in use and not trust the count.
    EXPECT_EQ(copie->GetParamMot(1), 255u);
    copie->SetNbPlages(255, 255); // 3 + 6 x 255 + 5 x 255 words would pass the table
    EXPECT_EQ(copie->GetNbParamMots(), FCT_NB_PARAMS);
    // The last index of a full table can still be written and read back.
    copie->SetParamMot(FCT_NB_PARAMS - 1, 4);
    EXPECT_EQ(copie->GetParamMot(FCT_NB_PARAMS - 1), 4u);
}

namespace {

// A link that can refuse its label, in which case it keeps the old text and returns false.
struct LienGraphique : IFctLienLibelle {
    LienGraphique(int kind, bool accepte) : m_kind(kind), m_accepte(accepte) {}
    int GetKindLien() const override { return m_kind; }
    bool SetLibelle(const std::string& libelle) override
    {
        if (m_accepte) {
            m_libelle = libelle;
        }
        return m_accepte;
    }
    int m_kind;
    bool m_accepte;
    std::string m_libelle;
};

class CGfxFake final : public CBaseAbonne {
public:
    // The kind is set at construction because the block uses it to choose which graphics receive a
    // notification.
    explicit CGfxFake(uint32_t kind) { m_nKind = kind; }
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CBaseAbonne::OnNotify(source, code, payload, size);
        codes.push_back(code);
    }
    std::vector<uint32_t> codes;
};

} // namespace

TEST_F(FctTest, LinkLabelsAndTextSearch)
{
    CFctGraphe graphe;
    graphe.Init(&document);
    LienGraphique a(0, true), b(1, true), c(2, false), d(2, true);
    graphe.RenumeroteLiens({&a, &b, &c, &d});
    EXPECT_EQ(a.m_libelle, "L01");
    EXPECT_EQ(b.m_libelle, "");
    // Link b has no label because of its kind, and c refuses the one offered. Neither uses up a
    // number, so d gets L02 and the next is 3.
    EXPECT_EQ(d.m_libelle, "L02");
    EXPECT_EQ(graphe.GetNextLibelle(), 3);

    Define(DefBuilder(80));
    CFctBase* bloc = graphe.NewBloc(80, &document);
    bloc->SetCommentaire("Pompe principale");
    CGfxFake gfx(OBJ_GFX_FONCTION);
    CGfxFake comment(OBJ_GFX_COMMENT);
    AddAbonne(bloc, &gfx);
    AddAbonne(bloc, &comment);
    // The flags ask for matching case and for matching the whole text. "pompe" fails as a whole
    // because the comment is longer, while "b00" matches the full block name when case is ignored.
    struct Case {
        const char* texte;
        bool casse, entier;
        size_t found;
    } cases[] = {
        {"pompe", false, false, 1}, {"pompe", true, false, 0}, {"Pompe", true, false, 1},
        {"pompe", false, true, 0},  {"b00", false, true, 1},   {"B0", true, true, 0},
    };
    for (const Case& k : cases) {
        CBaseGestObjet results;
        graphe.FindTexte(k.texte, results, k.casse, k.entier, 0);
        EXPECT_EQ(results.GetCount(), k.found) << k.texte;
        results.RemoveAll();
    }
    // Published properties reach the graphics of their kind.
    gfx.codes.clear();
    comment.codes.clear();
    bloc->PublishProprietes();
    bloc->NotifyGraphiques(2, 1);
    bloc->PublishPropriete14(-1);
    bloc->PublishPropriete14(-3);
    // Two codes reach each graphic: the comment text and display state go to the comment, the size
    // and redraw notice to the block's graphic.
    EXPECT_EQ(comment.codes, (std::vector<uint32_t>{FCT_PROP_COMMENT_TEXTE, FCT_PROP_AFFICHE}));
    EXPECT_EQ(gfx.codes, (std::vector<uint32_t>{FCT_NOTIFY_GRAPHIQUE, FCT_PROP_TAILLE}));
    // Both graphics are local and are destroyed before the graph, so they must unsubscribe first
    // or the block would keep pointers to dead objects.
    RemoveAbonne(bloc, &gfx);
    RemoveAbonne(bloc, &comment);
}
