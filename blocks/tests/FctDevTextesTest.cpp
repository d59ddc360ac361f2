// The module's text in the configuration picture: its lines, the front-panel
// line with the mark the program header sets, and the summer-time line of a
// module with a clock.
#include "FctFakeDC.h"

#include "abi/ProgramImage.h"
#include "blocks/FctDevTextes.h"
#include "core/DevQ2.h"
#include "core/LangString.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint32_t> Marques(const FakeDc& dc)
{
    std::vector<uint32_t> ids;
    for (const auto& b : dc.bitmaps)
        ids.push_back(b.id);
    return ids;
}

bool Dessine(const FakeDc& dc, uint32_t texteId)
{
    const std::string texte = LoadLangString(texteId);
    for (const auto& t : dc.textes)
        if (t.texte.find(texte) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(FctDevTextesTest, theFrontPanelAndSummerTimeLinesFollowTheProjectAndTheModule)
{
    CDevQ2 module;
    module.GetDesc().cycleTotal = 10;
    SEnteteProgramme entete{};
    entete.nbPeriodesBase = 2;
    const uint8_t heureEte[6] = {60, 1, 3, 5, 10, 5};

    struct Cas {
        int langage;
        uint8_t options;
        uint32_t ligne;
        uint32_t marque;
    };
    const Cas cas[] = {
        {2, 0x01, IDS_DEV_VERROUILLAGE, IDB_FCT_REMANENT},      // FBD, panel locked
        {2, 0x10, IDS_DEV_VERROUILLAGE, IDB_FCT_NON_REMANENT},  // FBD, not locked
        {1, 0x00, IDS_DEV_TOUCHES_ZX, IDB_FCT_REMANENT},        // ladder, keys inactive
        {1, 0x10, IDS_DEV_TOUCHES_ZX, IDB_FCT_NON_REMANENT},    // ladder, keys active
    };
    for (const Cas& c : cas) {
        entete.octets194[204 - 194] = c.options;
        const SDevTexteProjet projet{c.langage, &entete, heureEte};
        FakeDc dc;
        DrawTexteDevice(module, dc, {0, 0, 400, 400}, projet);
        EXPECT_TRUE(Dessine(dc, c.ligne)) << c.langage << " " << int(c.options);
        EXPECT_EQ(Marques(dc), std::vector<uint32_t>{c.marque}) << c.langage << " " << int(c.options);
        EXPECT_FALSE(Dessine(dc, IDS_DEV_HEURE_ETE));
    }

    // A module with a clock adds the summer-time line, marked when the
    // change is switched on, below the front-panel line.
    module.m_bHorloge = 1;
    const SDevTexteProjet projet{2, &entete, heureEte};
    FakeDc dc;
    DrawTexteDevice(module, dc, {0, 0, 400, 400}, projet);
    EXPECT_TRUE(Dessine(dc, IDS_DEV_HEURE_ETE));
    ASSERT_EQ(dc.bitmaps.size(), 2u);
    EXPECT_EQ(dc.bitmaps[1].id, IDB_FCT_REMANENT);
    EXPECT_GT(dc.bitmaps[1].y, dc.bitmaps[0].y);

    // The measure holds the module text and both lines, widened by 1.
    SFctRect rect{10, 20, 10, 20};
    GetTextRectDevice(module, dc, rect, projet);
    int cx = 0;
    int cy = 0;
    dc.Mesure(module.GetTexteModule(entete, heureEte, CDevQ2::TEXTE_TOUT), cx, cy);
    SFctRect ligne;
    CalcRectParamTexte(dc, IDS_DEV_VERROUILLAGE, false, ligne);
    SFctRect ete;
    CalcRectParamTexte(dc, IDS_DEV_HEURE_ETE, true, ete);
    EXPECT_EQ(rect.top, 19);
    EXPECT_EQ(rect.left, 9);
    EXPECT_EQ(rect.Height(), cy + ligne.Height() + ete.Height() + 2);
    EXPECT_EQ(rect.Width(), std::max({cx, ligne.Width(), ete.Width()}) + 2);
}
