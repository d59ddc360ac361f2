// Every command that a menu, a bar or a context menu offers does something:
// walked in every document kind and mode, as a user would find them.
#include "ProgrammeTestSupport.h"

#include "frames/MainFrame.h"
#include "frames/Menus.h"

#include "documents/IhmProjetDoc.h"

#include <QAction>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

#include <set>
#include <string>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812, kVueTextes = 33114, kVueParametres = 33113 };

class CommandesMenusTest : public ProgrammeTest {
protected:
    // The command ids of a menu and of its sub-popups.
    static void Commandes(const QWidget& menu, std::set<uint32_t>& ids)
    {
        for (QAction* action : menu.actions()) {
            if (QMenu* popup = action->menu()) {
                // A greyed popup offers nothing; a popup fills itself as it
                // opens (the language popups).
                if (!action->isEnabled())
                    continue;
                emit popup->aboutToShow();
                Commandes(*popup, ids);
            }
            else if (const uint32_t id = CommandeDe(action))
                ids.insert(id);
        }
    }

    // The commands that something handles: the main frame, or one of the
    // project's windows when it is the active one (a sheet's drawing
    // tools belong to the sheets that draw, the rung commands to the rungs).
    std::set<uint32_t> Traitees(const std::set<uint32_t>& ids)
    {
        CIhmMainFrame* cadre = Frame();
        std::set<uint32_t> traitees;
        const auto relever = [&] {
            for (uint32_t id : ids)
                if (cadre->AGestionnaire(id))
                    traitees.insert(id);
        };
        relever();
        QMdiArea* zone = cadre->GetZoneMdi();
        QMdiSubWindow* active = zone->activeSubWindow();
        // Each window of the project in turn, those of the other modes too
        // (the supervision sheet waits hidden until a run).
        for (QMdiSubWindow* fenetre : zone->subWindowList()) {
            const bool cachee = fenetre->isHidden();
            fenetre->show();
            zone->setActiveSubWindow(fenetre);
            ProcessEvents();
            relever();
            if (cachee)
                fenetre->hide();
        }
        if (active)
            zone->setActiveSubWindow(active);
        ProcessEvents();
        return traitees;
    }

    // Fails for every command offered now by the menu bar, the bars or the
    // context menus that nothing handles. Without a document there is no
    // sheet to draw on nor to click: its bars and menus wait for one.
    void VerifierCommandes(const std::string& etat)
    {
        CIhmMainFrame* cadre = Frame();
        std::set<uint32_t> ids;
        Commandes(*cadre->menuBar(), ids);
        if (cadre->GetActiveProjetDoc()) {
            for (const QToolBar* barre : cadre->findChildren<QToolBar*>())
                if (barre->isVisibleTo(cadre))
                    for (QAction* action : barre->actions())
                        if (const uint32_t id = CommandeDe(action); id && id < 0x10000)
                            ids.insert(id);
            // The context menus of the sheets (the ladder's lists have none).
            const uint32_t vue = cadre->GetKindVueActive();
            if (vue != CIhmMainFrame::kVueLdParam && vue != CIhmMainFrame::kVueLdTextes)
                for (int kind = 0; kind < 32; ++kind)
                    for (const SEntreeContexte& entree : TableContexte(kind))
                        if (entree.commande)
                            ids.insert(entree.commande);
        }
        // The forcings act on the object that the right click found, which
        // the sheets' own tests click. The ladder commands of the context
        // menus have no place in an FBD project.
        for (uint32_t id : {32890u, 32891u, 32892u})
            ids.erase(id);
        // A project shows each of its windows once: no second window of it.
        ids.erase(57648);
        const auto* doc = cadre->GetActiveProjetDoc();
        if (doc && doc->GetLangage() == IIhmProjetDoc::kLangageFbd)
            for (uint32_t id : {32917u, 32981u, 33083u, 33084u, 33086u})
                ids.erase(id);
        // Nor has the label of an FBD link in a ladder project, whose wiring
        // items are greyed.
        if (doc && doc->GetLangage() == IIhmProjetDoc::kLangageLd)
            ids.erase(32888);
        ASSERT_FALSE(ids.empty()) << etat;
        const std::set<uint32_t> traitees = Traitees(ids);
        for (uint32_t id : ids)
            EXPECT_TRUE(traitees.count(id))
                << etat << ": command " << id << " \"" << TexteCommande(id).toStdString() << "\" has no handler";
    }

    // The menus of monitoring, as the frame shows them while it runs.
    void VerifierMonitoring(const std::string& etat, uint32_t kindVue)
    {
        CIhmMainFrame* cadre = Frame();
        cadre->RebuildMenus(IIhmProjetDoc::kSupervision, kindVue);
        VerifierCommandes(etat + ", monitoring");
        cadre->RebuildMenus(IIhmProjetDoc::kEdition, kindVue);
    }
};

} // namespace

TEST_F(CommandesMenusTest, everyCommandOfAnFbdProjectInEveryModeHasAHandler)
{
    ASSERT_TRUE(Start());
    VerifierCommandes("no document");
    ASSERT_NE(NewProject(), nullptr);
    VerifierCommandes("FBD, edition");
    VerifierMonitoring("FBD", CIhmMainFrame::kVueEdition);
    ASSERT_TRUE(Run(kSimulation));
    VerifierCommandes("FBD, simulation");
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(CommandesMenusTest, everyCommandOfALadderProjectInEveryModeAndViewHasAHandler)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject("Q2M12TDD", true), nullptr);
    VerifierCommandes("ladder, edition");
    VerifierMonitoring("ladder", CIhmMainFrame::kVueLdEdition);
    for (uint32_t vue : {kVueTextes, kVueParametres}) {
        ASSERT_TRUE(Run(vue));
        VerifierCommandes("ladder, view " + std::to_string(vue));
    }
    ASSERT_TRUE(Run(32918));
    ASSERT_TRUE(Run(kSimulation));
    VerifierCommandes("ladder, simulation");
    ASSERT_TRUE(Run(kEdition));
}
