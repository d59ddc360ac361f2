// The supervision sheet of a project in the running program: its own frame
// titled "Supervision", which closing only minimises, its graphics kept in
// the project file, and the sheet joining the windows when a run starts.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmSupervisionView.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "core/BaseKinds.h"
#include "editors/IhmProjetDoc.h"
#include "graphics/GfxShapes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

enum : uint32_t { kSaveAs = 57604, kClose = 57602, kOpen = 57601, kEdition = 32811, kSimulation = 32812 };

class SupervisionViewTest : public ProgrammeTest {
protected:
    QMdiSubWindow* Fenetre() const
    {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (qobject_cast<CIhmSupervisionFrame*>(fenetre->widget()))
                return fenetre;
        return nullptr;
    }
    CIhmSupervisionView* Vue(CIhmProjetDoc& projet) const
    {
        return dynamic_cast<CIhmSupervisionView*>(projet.GetLiveObjet(OBJ_VUE_SUPERVISION));
    }
};

TEST_F(SupervisionViewTest, theSheetHasItsOwnFrameThatClosingMinimises)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    QMdiSubWindow* fenetre = Fenetre();
    ASSERT_NE(fenetre, nullptr);
    ASSERT_NE(Vue(*projet), nullptr);
    // Hidden until it is wanted; then titled "Supervision".
    EXPECT_TRUE(fenetre->isHidden());
    fenetre->showNormal();
    EXPECT_EQ(fenetre->windowTitle(), "Supervision");
    for (QAction* action : fenetre->systemMenu()->actions())
        EXPECT_FALSE(action->isVisible() && action->text().contains("Close")) << action->text().toStdString();
    EXPECT_FALSE(fenetre->close());
    ProcessEvents();
    ASSERT_EQ(Fenetre(), fenetre);
    EXPECT_TRUE(fenetre->isMinimized());
    EXPECT_NE(Frame()->GetActiveProjetDoc(), nullptr);
}

TEST_F(SupervisionViewTest, theSheetsGraphicsGoIntoTheProjectFileAndComeBack)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    auto* carre = new CGfxCarre;
    carre->SetRectLogique({100, 60, 160, 120});
    Vue(*projet)->GetGestVue().AddObjet(carre);
    const std::filesystem::path chemin = Folder() / "Q2User" / "supervision.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kSaveAs));
    ASSERT_TRUE(Run(kClose));
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    CIhmSupervisionView* vue = Vue(*projet);
    ASSERT_NE(vue, nullptr);
    std::vector<CRect> carres;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos != nullptr;)
        if (auto* objet = dynamic_cast<CGfxObjet*>(CBaseGestObjet::GetNext(pos)); objet && objet->GetKind() == OBJ_GFX_CARRE)
            carres.push_back(objet->GetRect());
    ASSERT_EQ(carres.size(), 1u);
    // The sheet draws the square on its page.
    EXPECT_FALSE(vue->RendreImage().isNull());
}

TEST_F(SupervisionViewTest, aRunBringsTheSheetAmongTheWindowsBehindTheEditor)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    QMdiSubWindow* editeur = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(ProjetActif()->GetMode(), IIhmProjetDoc::kSimulation) << messages.Textes().front();
    QMdiSubWindow* fenetre = Fenetre();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_FALSE(fenetre->isHidden());
    // The sheet does not take the place of the windows the run is watched in.
    EXPECT_NE(Frame()->GetZoneMdi()->activeSubWindow(), fenetre);
    EXPECT_TRUE(editeur->isVisible());
    ASSERT_TRUE(Run(kEdition));
}

} // namespace
