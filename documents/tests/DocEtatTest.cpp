// The document's change notification: what each change tells, and
// subscriptions that end while the others are told or outlive the document.
#include "documents/IhmDocEtat.h"
#include "documents/IhmProjetDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

TEST(DocEtatTest, ASubscriberEndingItselfOrAnotherWhileToldIsSafe)
{
    auto liste = std::make_shared<CIhmAbonnesDoc>();
    std::vector<int> appels;
    std::optional<CIhmAbonnementDoc> premier;
    std::optional<CIhmAbonnementDoc> second;
    premier.emplace(liste, liste->Ajouter([&](uint32_t) {
        appels.push_back(1);
        // The first ends itself and the second before it is told.
        premier.reset();
        second.reset();
    }));
    second.emplace(liste, liste->Ajouter([&](uint32_t) { appels.push_back(2); }));
    liste->Notifier(kChgProgramme);
    EXPECT_EQ(appels, std::vector<int>{1});
    EXPECT_EQ(liste->GetNbAbonnes(), 0u);
}

TEST(DocEtatTest, ASubscriptionOutlivesItsDocument)
{
    std::vector<uint32_t> recus;
    CIhmAbonnementDoc abonnement;
    {
        CIhmProjetDoc doc;
        abonnement = doc.Abonner([&](uint32_t changements) { recus.push_back(changements); });
        doc.SetMode(FCT_MODE_SIMULATION);
        doc.RedrawViews(1, 1);
    }
    // The document told its end as it went; the subscription ends quietly.
    ASSERT_EQ(recus.size(), 3u);
    EXPECT_EQ(recus[0], uint32_t(kChgMode));
    EXPECT_EQ(recus[1], uint32_t(kChgRedessin | kChgReconstruire));
    EXPECT_EQ(recus[2], uint32_t(kChgFin));
    EXPECT_FALSE(abonnement.IsActif());
    abonnement.Terminer();
}

TEST(DocEtatTest, AnUndoTellsThatTheWholeProgramWasReplaced)
{
    CIhmProjetDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    std::vector<uint32_t> recus;
    CIhmAbonnementDoc abonnement = doc.Abonner([&](uint32_t changements) { recus.push_back(changements); });
    doc.SaveUndo(39023, false);
    doc.OnDocModifie(0);
    doc.OnEditUndo();
    ASSERT_EQ(recus.size(), 3u);
    EXPECT_EQ(recus[0], uint32_t(kChgUndo));
    EXPECT_EQ(recus[1], uint32_t(kChgProgramme | kChgUndo));
    EXPECT_TRUE(recus[2] & kChgRemplace);
    EXPECT_TRUE(recus[2] & kChgUndo);
}
