// The module's usage limits in the running program: the catalogue gives
// every module's FBD mode one fast counter ("84 LIMITE 1"). A second one
// dropped from the palette is refused with the reason and the program keeps
// one; a file holding two opens with one and says why.
#include "FeuilleFbdEssai.h"

#include "editviews/IhmEditView.h"

#include "bars/BarFct.h"
#include "bars/FctPalette.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "graphics/GfxIcone.h"

#include <QMimeData>

#include <algorithm>
#include <filesystem>

namespace {

constexpr uint16_t kCompteurRapide = 84;
const char* const kMaxAtteint = "Le nombre maximum d'exemplaire de la fonction";

class LimitesModuleTest : public FeuilleFbdEssai {
protected:
    int Compter(uint16_t type) const
    {
        int n = 0;
        for (POSITION pos = doc->GetGraphe()->GetBlocs().GetHeadPosition(); pos;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && bloc->GetType() == type)
                ++n;
        return n;
    }
    int Boites() const
    {
        int n = 0;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)))
                ++n;
        return n;
    }
};

} // namespace

TEST_F(LimitesModuleTest, ASecondFastCounterIsRefusedWhereverItComesFrom)
{
    Ouvrir("Q2M12TDD");
    vue->resize(800, 600);
    QMimeData data;
    data.setData(kMimeObjetsQuarn, EnregistrementPalette(kCompteurRapide));
    ASSERT_FALSE(data.data(kMimeObjetsQuarn).isEmpty());

    // The first one is taken.
    ASSERT_TRUE(vue->DoDrop(data, CPoint(240, 120), false));
    EXPECT_EQ(Compter(kCompteurRapide), 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The second is refused: the user is told, no block and no box stay.
    vue->DoDrop(data, CPoint(240, 320), false);
    EXPECT_EQ(Compter(kCompteurRapide), 1);
    EXPECT_EQ(Boites(), 1);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes().front().find(kMaxAtteint), std::string::npos) << messages.Textes().front();
    messages.calls.clear();

    // Other blocks are not limited.
    ASSERT_NE(Bloc(23, CPoint(400, 120)), nullptr);
    ASSERT_NE(Bloc(23, CPoint(400, 320)), nullptr);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // A file written with two (by a program without the limit) opens with
    // one, and the load says why the other went.
    CFctBase* second = CFctGraphe::CreateBlocData(kCompteurRapide);
    doc->GetGraphe()->AttachBloc(second); // past the graph's count, as an older file holds it
    doc->GetGraphe()->AddTableBloc(second->GetData());
    second->SetNumero(doc->GetGraphe()->NextNumeroLibre());
    GfxCreateGraphiques(second, &vue->GetGestVue())->MoveTo(CPoint(240, 500));
    ASSERT_EQ(Compter(kCompteurRapide), 2);
    const std::filesystem::path fichier = Folder() / "Q2User" / "deux.qy2";
    ASSERT_TRUE(SaveCloseReopen(fichier));
    Rattacher();
    EXPECT_EQ(Compter(kCompteurRapide), 1);
    EXPECT_EQ(Compter(23), 2);
    const std::vector<std::string> textes = messages.Textes();
    EXPECT_TRUE(std::any_of(textes.begin(), textes.end(),
                            [](const std::string& t) { return t.find(kMaxAtteint) != std::string::npos; }))
        << (textes.empty() ? "" : textes.front());
}
