// Device texts, operating modes and their remarkable items, modules and
// extensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DevTestSupport.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "abi/ProgramImage.h"

namespace {

// Checks the device classes on small hand-built objects: texts, mode selection, the items a mode
// applies, extensions and the printed module settings. Most module tests start from MakeModule,
// whose saved catalogue block is the state a mode change returns to. Modes carry items that Apply
// writes into the module's working block, and SetModeFonc combines the restoring and the applying.
// Several tests read that block as raw bytes, so they also pin its layout. Tests that set the
// global catalogue or logic model point it at a local object and must reset it before returning.
void SetNom(char* field, size_t size, const char* text)
{
    // Clearing the whole field supplies the final terminator, since strncpy may fill all of the
    // size - 1 bytes it is given. The size must be at least 1, or the subtraction wraps.
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

SDescGroupeES Groupe(const char* nom, std::initializer_list<const char*> valeurs)
{
    SDescGroupeES g{};
    SetNom(g.nom, sizeof g.nom, nom);
    for (const char* v : valeurs) {
        // The running count doubles as the index of the next free slot, so it is raised only after
        // the value is written.
        SetNom(g.valeurs[g.nbValeurs], sizeof g.valeurs[0], v);
        ++g.nbValeurs;
    }
    return g;
}

// A module with two inputs ("IA", "IB" with an analogue value), one output,
// catalogue block saved, two modes (3 and 5) and no logic-model registration.
std::unique_ptr<CDevQ2> MakeModule()
{
    auto module = std::make_unique<CDevQ2>();
    // With this flag off, selecting a mode works on the module alone and needs no logic model; the
    // registration test turns it on.
    module->m_bAppliqueMode = false;
    SDescModule& d = module->GetDesc();
    SetNom(d.nom, sizeof d.nom, "TQ2M");
    d.code = 9;
    d.nbGroupesEntrees = 2;
    d.entrees[0] = Groupe("IA", {"TOR"});
    d.entrees[1] = Groupe("IB", {"TOR", "S16"});
    d.nbGroupesSorties = 2;
    d.sorties[0] = Groupe("Q1", {"RELAIS"});
    // The output shares the name "IA" with the first input on purpose: groupsAndLists uses it to
    // show which table is searched first.
    d.sorties[1] = Groupe("IA", {"TOR"});
    d.programmeByte = 1000;
    d.tailleFlash = 256;
    d.cycleTotal = 10;
    // The save must follow the assignments above, because a later mode change starts again from
    // this saved block. Mode 5 therefore gets back programmeByte 1000 after mode 3 had made it
    // 500.
    module->SaveDescCatalogue();
    CDevModeFonc* trois = module->AddModeFonc(3);
    trois->m_Texte = "trois";
    trois->m_nVersionA = 1;
    trois->m_nVersionB = 2;
    trois->m_nVersionC = 3;
    trois->AddRemarqMem(5, 500, 0);
    CDevModeFonc* cinq = module->AddModeFonc(5);
    // Thirty-one characters plus the terminator exactly fill the mode text; selectingModes checks
    // the zero at index 31.
    cinq->m_Texte = std::string(31, 'x');
    cinq->AddRemarqPerf(20, 0);
    return module;
}

TEST(DevBaseTest, texts)
{
    CDevExtension device;
    struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {{"A", "", "A"}, {"", "B", "B"}, {"A", "B", "A + B"}, {"", "", ""}};
    // The separator appears only when both parts have text, so a lone part comes back unchanged
    // and two empty parts give an empty string.
    for (const auto& c : cases) {
        device.SetCaracteristiques(c.first, c.second);
        EXPECT_EQ(c.joined, device.GetCaracteristiques(true));
    }
    device.SetDescription("desc");
    EXPECT_EQ("desc", device.GetCaracteristiques(false));

    // The description line split into its inputs and outputs parts.
    struct {
        // In the literals below, the string is broken after \xC9 where an E follows, because E is
        // a hex digit and would be read as part of the escape. Before R no break is needed.
        const char* description;
        const char* entrees;
        const char* sorties;
    } lignes[] = {{"6 ENTR\xC9""ES 4 SORTIES RELAIS", "6 ENTR\xC9""ES", "4 SORTIES RELAIS"},
        {"12 INPUTS 8 OUTPUTS RELAY", "12 INPUTS", "8 OUTPUTS RELAY"},
        {"LIAISON S\xC9RIE RS485", "LIAISON S\xC9RIE RS485", ""}, {"", "", ""}};
    for (const auto& l : lignes) {
        device.SetDescription(l.description);
        EXPECT_EQ(l.entrees, device.GetTexteES(true)) << l.description;
        EXPECT_EQ(l.sorties, device.GetTexteES(false)) << l.description;
    }
    // The last case left the description empty. Putting a text back means only the label differs
    // between the two completeness checks below.
    device.SetDescription("desc");

    device.SetLibelle("L");
    device.SetCaracteristiques("A", "");
    EXPECT_FALSE(device.IsTextesIncomplets()); // an empty comment is fine
    device.SetLibelle("");
    EXPECT_TRUE(device.IsTextesIncomplets());

    device.SetTexteEntrees("  un \ndeux\n");
    // Lines are trimmed on both sides, so "  un " gives "un". An index past the last line gives an
    // empty string, as does the output text, which was never set.
    EXPECT_EQ("un", device.GetLigneES(true, 0));
    EXPECT_EQ("deux", device.GetLigneES(true, 1));
    EXPECT_EQ("", device.GetLigneES(true, 2));
    EXPECT_EQ("", device.GetLigneES(false, 0));

    CWarning warning;
    warning.m_nPosition = 3;
    warning.m_nCle = 1;
    warning.Reset();
    EXPECT_EQ(0xFFFF, warning.m_nPosition);
    EXPECT_EQ(0, warning.m_nCle);
}

TEST(DevModeFoncTest, memoryAndCycleItemsWriteTheirField)
{
    struct {
        // The offsets are byte positions inside SDescModule, so moving a field in the structure
        // breaks this table. Kinds 0 to 4 are followed by a second 32-bit value, checked at offset
        // + 4.
        uint8_t kind;
        size_t offset;
        size_t width;
    } memoires[] = {
        {0, 27556, 4}, {1, 27580, 4}, {2, 27588, 4}, {3, 27564, 4}, {4, 27572, 4},
        {5, 27596, 4}, {6, 27600, 4}, {7, 27608, 1}, {8, 27612, 4},
    };
    for (const auto& m : memoires) {
        auto module = MakeModule();
        CDevModeFonc mode;
        // Four different bytes reveal a truncated or misplaced write. Kind 7 has a one-byte field
        // and keeps only the low byte, 0x04.
        mode.AddRemarqMem(m.kind, 0x01020304, 2);
        SDescModule avant = module->GetDesc();
        mode.Apply(*module);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&module->GetDesc());
        // Starting from zero matters for the one-byte case, where memcpy fills only the first byte
        // of value.
        uint32_t value = 0;
        std::memcpy(&value, bytes + m.offset, m.width);
        EXPECT_EQ(m.width == 1 ? 0x04u : 0x01020304u, value) << int(m.kind);
        if (m.kind <= 4) {
            uint32_t taille = 0;
            std::memcpy(&taille, bytes + m.offset + 4, 4);
            EXPECT_EQ(2u, taille);
        }
        EXPECT_EQ(avant.tailleFlash, module->GetDesc().tailleFlash);
    }
    // The page size and unknown kinds change nothing but the mode fields.
    for (uint8_t kind : {9, 10}) {
        auto module = MakeModule();
        CDevModeFonc mode;
        mode.AddRemarqMem(kind, 7, 1);
        mode.Apply(*module);
        EXPECT_EQ(0, std::memcmp(&module->GetDesc(), &module->GetDescCatalogue(), 27519));
    }

    auto module = MakeModule();
    CDevModeFonc mode;
    mode.AddRemarqPerf(300, 0);
    // Kinds 1 and 3 store a single byte: 0x1FF becomes 0xFF and 0x102 becomes 2. Kind 4 is unknown
    // and must not disturb the other results.
    mode.AddRemarqPerf(0x1FF, 1);
    mode.AddRemarqPerf(4, 2);
    mode.AddRemarqPerf(0x102, 3);
    mode.AddRemarqPerf(9, 4);
    mode.Apply(*module);
    EXPECT_EQ(300u, module->GetDesc().cycleTotal);
    EXPECT_EQ(0xFF, module->GetDesc().coefMax);
    EXPECT_EQ(4u, module->GetDesc().cycleNonDispo);
    EXPECT_EQ(2, module->GetDesc().categPerf);
}

TEST(DevModeFoncTest, inputOutputItemKeepsTheGroupName)
{
    auto module = MakeModule();
    CDevModeFonc mode;
    // The arguments 1, 1 select entrees[1], and 0, 0 select sorties[0]. The values of the group
    // are replaced but its name stays, so "autre" and "x" never reach the module.
    mode.AddRemarqES(Groupe("autre", {"S16"}), 1, 1);
    mode.AddRemarqES(Groupe("x", {"A", "B"}), 0, 0);
    mode.Apply(*module);
    const SDescModule& d = module->GetDesc();
    EXPECT_STREQ("IB", d.entrees[1].nom);
    EXPECT_EQ(1, d.entrees[1].nbValeurs);
    EXPECT_STREQ("S16", d.entrees[1].valeurs[0]);
    // The former list was "TOR", "S16". The slot beyond the new single value must be emptied too,
    // not just left out of the count.
    EXPECT_STREQ("", d.entrees[1].valeurs[1]);
    EXPECT_STREQ("Q1", d.sorties[0].nom);
    EXPECT_STREQ("B", d.sorties[0].valeurs[1]);
}

TEST(DevModeFoncTest, aForbiddenExtensionIsNoLongerOfferedAndTheRemovalCodeTakesItOut)
{
    CDevCatalogue catalogue;
    auto* xt = new CDevExtension();
    SetNom(xt->GetDesc().nom, sizeof xt->GetDesc().nom, "XT2");
    // The counter to lower is found through the catalogue entry of that name, so the type must be
    // set there. "ABSENTE" has no entry and moves no counter.
    xt->GetDesc().typeCatalogue = 2;
    catalogue.AddObjet(xt);
    SetDevCatalogue(&catalogue);

    auto module = MakeModule();
    module->AddExtensionCompatible("XT2");
    module->AddExtensionCompatible("ABSENTE");
    module->GetDesc().compteurExtensions2 = 1;
    CDevModeFonc interdite;
    interdite.AddRemarqExt("XT2", REMARQ_EXT_INTERDITE);
    interdite.Apply(*module);
    EXPECT_EQ(std::vector<std::string>{"ABSENTE"}, module->GetExtensionsCompatibles());
    EXPECT_EQ(0, module->GetDesc().compteurExtensions2);
    // Forbidden again (a mode applied twice): nothing more goes down.
    interdite.Apply(*module);
    // The name already left the compatible list at the first application, so the second one finds
    // nothing to remove and the counter stays at 0.
    EXPECT_EQ(0, module->GetDesc().compteurExtensions2);
    // Adding a name to the list does not raise the counter, which is still 0 when the removal
    // below starts.
    module->AddExtensionCompatible("XT2");

    CDevModeFonc retrait;
    retrait.AddRemarqExt("XT2", REMARQ_EXT_RETRAIT);
    retrait.AddRemarqExt("ABSENTE", REMARQ_EXT_RETRAIT);
    retrait.Apply(*module);
    EXPECT_TRUE(module->GetExtensionsCompatibles().empty());
    // One removal from 0 wraps the one-byte counter to 255. The counter is not clamped at zero.
    EXPECT_EQ(255, module->GetDesc().compteurExtensions2);
    EXPECT_EQ(0, module->GetDesc().compteurExtensions1);
    // The catalogue is a local object, so the global must let go of it before the function
    // returns.
    SetDevCatalogue(nullptr);
}

TEST(DevModeFoncTest, blockItemsAndCopy)
{
    CDevModeFonc mode;
    mode.m_nNumero = 4;
    mode.m_Nom = "NOM";
    mode.m_TexteLangue.m_Texte = "texte";
    // Memory and extension items are mixed in so that the walk over block items has something to
    // skip: the list is memory, block 7, extension, block 8.
    mode.AddRemarqMem(1, 2, 1);
    CDevRemarqBloc* premier = mode.AddRemarqBloc(7, REGLE_LIMITE, 3);
    premier->AddPropVal(PROP_LETTRE, 'T');
    // A second value for the same property is kept, but GetPropVal returns the first, 'T'.
    premier->AddPropVal(PROP_LETTRE, 'U');
    mode.AddRemarqExt("X", 1);
    mode.AddRemarqBloc(8, REGLE_INTERDITE, 8);

    auto pos = mode.GetRemarques().begin();
    // Each call returns the next block item and moves pos beyond it. Once none is left, the result
    // is null and pos stands at the end.
    const CDevRemarqBloc* a = GetNextRemarqBloc(mode.GetRemarques(), pos);
    const CDevRemarqBloc* b = GetNextRemarqBloc(mode.GetRemarques(), pos);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(7, a->m_nTypeId);
    EXPECT_EQ(8, b->m_nTypeId);
    EXPECT_EQ(nullptr, GetNextRemarqBloc(mode.GetRemarques(), pos));
    EXPECT_TRUE(pos == mode.GetRemarques().end());

    // The value 99 shows that a failed lookup also writes its output: the missing property sets it
    // to 0.
    uint32_t valeur = 99;
    EXPECT_TRUE(a->GetPropVal(PROP_LETTRE, &valeur));
    EXPECT_EQ(uint32_t('T'), valeur);
    EXPECT_FALSE(a->GetPropVal(PROP_MAXLIGNELD, &valeur));
    EXPECT_EQ(0u, valeur);
    EXPECT_EQ(a, mode.FindRemarqBloc(7));
    EXPECT_EQ(nullptr, mode.FindRemarqBloc(9));

    CDevModeFonc copie;
    copie.CopyMode(mode);
    EXPECT_EQ(4, copie.m_nNumero);
    EXPECT_EQ("NOM", copie.m_Nom);
    EXPECT_EQ("texte", copie.m_TexteLangue.m_Texte);
    ASSERT_EQ(4u, copie.GetRemarques().size());
    const CDevRemarqBloc* bloc = copie.FindRemarqBloc(7);
    // The copy must hold its own block item rather than share the pointer with the source, while
    // still carrying both property values and the limit.
    ASSERT_TRUE(bloc && bloc != a);
    EXPECT_EQ(2u, bloc->m_PropVals.size());
    EXPECT_EQ(3, bloc->m_nLimite);
}

TEST(DevQ2Test, selectingModes)
{
    auto module = MakeModule();
    // Mode 0 asks for a default: the module ends up in mode 3, the first one added, and reports 3
    // rather than 0.
    ASSERT_EQ(1, module->SetModeFonc(0));
    EXPECT_EQ(3, module->GetModeFonc());
    EXPECT_EQ(500u, module->GetDesc().programmeByte);
    EXPECT_STREQ("trois", module->GetDesc().texteMode);
    EXPECT_EQ(1, module->GetDesc().versionModeAB[0]);
    EXPECT_EQ(3, module->GetDesc().versionModeCDE[0]);

    // Twice the same mode: the same block.
    SDescModule une = module->GetDesc();
    // Selecting a mode again must not pile up changes, since the items are applied to the restored
    // catalogue block each time.
    ASSERT_EQ(1, module->SetModeFonc(3));
    EXPECT_EQ(0, std::memcmp(&une, &module->GetDesc(), sizeof une));

    // Another mode starts from the catalogue block.
    ASSERT_EQ(1, module->SetModeFonc(5));
    EXPECT_EQ(1000u, module->GetDesc().programmeByte);
    EXPECT_EQ(20u, module->GetDesc().cycleTotal);
    EXPECT_EQ(std::string(31, 'x'), module->GetDesc().texteMode);
    EXPECT_EQ('\0', module->GetDesc().texteMode[31]);

    // An unknown mode: 0, and the restored catalogue block stays.
    EXPECT_EQ(0, module->SetModeFonc(4));
    EXPECT_EQ(0, std::memcmp(&module->GetDescCatalogue(), &module->GetDesc(), sizeof(SDescModule)));
    EXPECT_EQ(5, module->GetModeFonc());
}

TEST(DevQ2Test, registrationRemovesThenAdds)
{
    FakeModeleLogique modele;
    g_pDevModeleLogique = &modele;
    auto module = MakeModule();
    module->m_bAppliqueMode = true;
    module->SetLibelle("ETIQUETTE");
    // Nothing kept under the code yet: the removal fails and nothing is added.
    EXPECT_EQ(0, module->SetModeFonc(3));
    EXPECT_TRUE(modele.modules.empty());
    // The working block takes the label all the same.
    EXPECT_STREQ("ETIQUETTE", module->GetDesc().designation);

    // An entry under 9, the code set in MakeModule, gives the first removal something to take out.
    // Each later change then replaces it, so two mode changes leave one entry with the cycle of
    // mode 5.
    modele.modules[9] = std::make_unique<SDescModule>();
    EXPECT_EQ(1, module->SetModeFonc(3));
    EXPECT_EQ(1, module->SetModeFonc(5));
    ASSERT_EQ(1u, modele.modules.size());
    EXPECT_STREQ("ETIQUETTE", modele.modules[9]->designation);
    EXPECT_EQ(20u, modele.modules[9]->cycleTotal);
    // The fake model is local, so the global pointer is cleared before it goes out of scope.
    g_pDevModeleLogique = nullptr;
}

TEST(DevQ2Test, groupsAndLists)
{
    auto module = MakeModule();
    int index = -1;
    int table = -1;
    // Inputs are searched before outputs, so "IA" resolves to the input group. The table result is
    // 1 for inputs and 0 for outputs.
    SDescGroupeES* g = module->FindGroupeES("IA", &index, &table);
    EXPECT_EQ(&module->GetDesc().entrees[0], g);
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, table);
    g = module->FindGroupeES("Q1", &index, &table);
    EXPECT_EQ(&module->GetDesc().sorties[0], g);
    EXPECT_EQ(0, table);
    // The name comparison is case-sensitive, unlike the lists below, which return names in upper
    // case.
    EXPECT_EQ(nullptr, module->FindGroupeES("ia", &index, &table));
    EXPECT_EQ(0, index);

    module->GetDesc().entrees[0] = Groupe("ia", {"S16", "S16"});
    std::vector<std::string> noms;
    module->ListNomsS16(noms);
    // The list has one entry per S16 value, not per group: "ia" holds two and appears twice, "IB"
    // holds one. ListNomsEntrees gives one entry per group instead.
    EXPECT_EQ((std::vector<std::string>{"IA", "IA", "IB"}), noms);
    noms.clear();
    module->ListNomsEntrees(noms);
    EXPECT_EQ((std::vector<std::string>{"IA", "IB"}), noms);
}

TEST(DevQ2Test, copyDescFieldsLeavesIdentityAndModeText)
{
    auto source = std::make_unique<SDescModule>();
    auto destination = std::make_unique<SDescModule>();
    // Two different fill patterns show the origin of each byte afterwards: 0xAA was copied, 0x11
    // was left alone.
    std::memset(source.get(), 0xAA, sizeof(SDescModule));
    std::memset(destination.get(), 0x11, sizeof(SDescModule));
    CDevQ2::CopyDescFields(*destination, *source);
    const auto* d = reinterpret_cast<const uint8_t*>(destination.get());
    for (size_t i = 0; i < sizeof(SDescModule); ++i) {
        // Bytes 0 to 513, 521 to 523 and the 32 bytes from 27521 must survive the copy. Byte 520
        // is therefore expected as 0xAA and byte 521 as 0x11. A new field in the structure shifts
        // these limits.
        bool garde = i < 514 || (i >= 521 && i <= 523) || (i >= 27521 && i <= 27552);
        ASSERT_EQ(garde ? 0x11 : 0xAA, d[i]) << i;
    }
}

TEST(DevQ2Test, extensionsOfAModule)
{
    auto module = MakeModule();
    auto* xt1 = new CDevExtension();
    SetNom(xt1->GetDesc().nom, sizeof xt1->GetDesc().nom, "COM");
    xt1->SetType(2);
    auto* xt2 = new CDevExtension();
    SetNom(xt2->GetDesc().nom, sizeof xt2->GetDesc().nom, "IO");
    xt2->SetType(3);
    // The type 3 extension goes in first, so the lookups below show that GetExtension goes by type
    // and not by position.
    module->AddObjet(xt2);
    module->AddObjet(xt1);
    EXPECT_EQ(module.get(), xt1->GetModule());
    EXPECT_EQ(xt1, module->GetExtension(2));
    EXPECT_EQ(xt2, module->GetExtension(3));
    EXPECT_EQ(nullptr, module->GetExtension(1));

    CDevExtension com;
    SetNom(com.GetDesc().nom, sizeof com.GetDesc().nom, "COM");
    CDevExtension io;
    SetNom(io.GetDesc().nom, sizeof io.GetDesc().nom, "IO");
    // The compared objects are separate ones with only a name set, so a match rests on the names.
    // Equal counts are not enough: two "COM" do not match "IO" and "COM", while two empty sets do
    // match.
    EXPECT_EQ(1, module->CompareExtensions({&io, &com}));
    EXPECT_EQ(0, module->CompareExtensions({&com}));
    EXPECT_EQ(0, module->CompareExtensions({&com, &com}));
    EXPECT_EQ(1, MakeModule()->CompareExtensions({}));
}

TEST(DevExtensionTest, linkSettingsAndTheirSummary)
{
    CDevExtension io;
    io.GetDesc().code = 3;
    // Defaults are given only to the communication extension; with another code the settings stay
    // at zero.
    io.SetLiaisonDefaut();
    EXPECT_EQ(0, io.GetLiaison().vitesse);
    EXPECT_EQ(0u, io.GetLiaison().valeur);

    CDevExtension com;
    com.GetDesc().code = DEV_CODE_EXTENSION_COM;
    com.SetLiaisonDefaut();
    EXPECT_EQ(0, com.GetLiaison().cablage);
    EXPECT_EQ(17, com.GetLiaison().vitesse);
    EXPECT_EQ(1, com.GetLiaison().adresse);
    EXPECT_EQ(0, com.GetLiaison().parite);
    EXPECT_EQ(250u, com.GetLiaison().valeur);
    std::string texte = com.GetParamText();
    // The stored speed is a code, not a rate: 17 is shown as 19200.
    EXPECT_NE(std::string::npos, texte.find("19200"));
    EXPECT_NE(std::string::npos, texte.find(" : 1"));
    EXPECT_EQ(3, std::count(texte.begin(), texte.end(), '\n'));
    com.GetLiaison().parite = 7;
    com.GetLiaison().vitesse = 3;
    texte = com.GetParamText(); // unknown codes show no text, the lines stay
    EXPECT_EQ(3, std::count(texte.begin(), texte.end(), '\n'));
}

TEST(DevExtensionTest, copyFromKeepsCodeCycleShareAndSettings)
{
    CDevExtension source;
    // The pattern marks whatever is copied. The code, the cycle share and the link settings of the
    // destination get other values beforehand, so an unwanted overwrite would show.
    std::memset(&source.GetDesc(), 0xAA, sizeof(SDescExtension));
    source.GetLiaison().vitesse = 1;
    CDevExtension copie;
    copie.GetDesc().code = 2;
    copie.GetDesc().cycleNonDispoLieXt = 5;
    copie.GetLiaison().vitesse = 17;
    copie.CopyFrom(source);
    EXPECT_EQ(2, copie.GetDesc().code);
    EXPECT_EQ(5u, copie.GetDesc().cycleNonDispoLieXt);
    EXPECT_EQ(17, copie.GetLiaison().vitesse);
    EXPECT_EQ(0xAAAAAAAAu, copie.GetDesc().typeCatalogue);
    EXPECT_EQ(0xAAAA, copie.GetDesc().caracteristiques);
    EXPECT_EQ(0xAA, copie.GetDesc().versionLogicielle[1]);
    // The name is not copied either: it is still empty, although the source is filled with 0xAA.
    EXPECT_EQ(0, copie.GetDesc().nom[0]);

    EXPECT_EQ(1u, CDevExtension::TypeToNumExtension(2));
    EXPECT_EQ(2u, CDevExtension::TypeToNumExtension(3));
    // Both conversions return 0 for a number without a counterpart: type 1 has no extension
    // number, and number 3 has no type.
    EXPECT_EQ(0u, CDevExtension::TypeToNumExtension(1));
    EXPECT_EQ(3u, CDevExtension::NumExtensionToType(2));
    EXPECT_EQ(0u, CDevExtension::NumExtensionToType(3));
}

TEST(DevExtensionTest, refreshTextsOfAnExtensionTheCatalogueDoesNotKnow)
{
    CDevCatalogue catalogue;
    SetDevCatalogue(&catalogue);
    CDevExtension xt;
    SetNom(xt.GetDesc().nom, sizeof xt.GetDesc().nom, "INCONNUE");
    SetNom(xt.GetDesc().designation, sizeof xt.GetDesc().designation, "Designation");
    xt.GetDesc().nbGroupesEntrees = 2;
    xt.GetDesc().entrees[0] = Groupe("J1", {"TOR"});
    xt.GetDesc().entrees[1] = Groupe("J2", {"TOR"});
    // This old text must disappear: there are no output groups, so the rebuilt text is empty
    // rather than left as it was.
    xt.SetTexteSorties("ancien");
    xt.RefreshTextes();
    EXPECT_EQ("Designation", xt.GetLibelle());
    // With an empty catalogue, the texts are rebuilt from the extension's own block: the
    // designation becomes the label and each input group name is followed by a line break.
    EXPECT_EQ("J1\nJ2\n", xt.GetTexteEntrees());
    EXPECT_EQ("", xt.GetTexteSorties());
    SetDevCatalogue(nullptr);
}

} // namespace

namespace {

TEST(DevQ2Test, moduleTextByPart)
{
    auto module = MakeModule();
    SEnteteProgramme entete{};
    entete.nbPeriodesBase = 3;
    entete.watchdog = 1;
    entete.filtreEntrees = 2;
    entete.formatDate = 2;
    // Bytes 2 and 3 give the month and Sunday of the change to summer time, bytes 4 and 5 those of
    // the return: 3, 5 is the last Sunday of March and 10, 5 the last of October.
    const uint8_t europe[6] = {0, 1, 3, 5, 10, 5};
    EXPECT_EQ("P\xE9riode d'ex\xE9" "cution de l'application dans le module : 3 x 10 ms\n"
              "Action du WATCHDOG : Alarme\n"
              "Type de Filtrage Mat\xE9riel des Entr\xE9" "es : Lent (3ms)\n",
              module->GetTexteModule(entete, europe, CDevQ2::TEXTE_CYCLE));
    EXPECT_EQ("Format de la date : yyyy/mm/dd\n", module->GetTexteModule(entete, europe, CDevQ2::TEXTE_DATE));
    // No clock: no summer-time lines.
    EXPECT_EQ("", module->GetTexteModule(entete, europe, CDevQ2::TEXTE_HEURE_ETE));

    // The clock flag alone makes the summer-time lines appear; the same record gave an empty text
    // just before.
    module->m_bHorloge = 1;
    EXPECT_EQ("Zone : Europe\nPassage en heure d'\xE9t\xE9 : Mars, dernier dimanche\n"
              "Passage en heure d'hiver : Octobre, dernier dimanche\n",
              module->GetTexteModule(entete, europe, CDevQ2::TEXTE_HEURE_ETE));
    struct {
        // The zone is recognised from the change rules. The USA and "Autres" records differ only
        // in byte 3, first against second Sunday of April.
        uint8_t record[6];
        const char* zone;
    } zones[] = {
        {{0, 0, 3, 5, 10, 4}, "Zone : GB\n"},
        {{0, 0, 4, 1, 10, 5}, "Zone : USA\n"},
        {{0, 0, 4, 2, 10, 5}, "Zone : Autres\n"},
    };
    for (const auto& z : zones) {
        std::string texte = module->GetTexteModule(entete, z.record, CDevQ2::TEXTE_HEURE_ETE);
        // Position 0 means the zone line has to open the text; finding it further down would fail.
        EXPECT_EQ(0u, texte.find(z.zone)) << texte;
    }
    const std::string tout = module->GetTexteModule(entete, europe, CDevQ2::TEXTE_TOUT);
    // Three cycle lines, one date line and three summer-time lines add up to seven.
    EXPECT_EQ(7, std::count(tout.begin(), tout.end(), '\n'));
}

} // namespace
