// A change of module on an FBD program in the running program: the blocks the
// new module forbids are listed before anything changes, and once accepted
// nothing of them stays on the sheet.
#include "FeuilleFbdEssai.h"

#include "core/BaseKinds.h"
#include "core/DevCatalogue.h"
#include "platform/Notifier.h"

#include <QDialog>
#include <QListWidget>

namespace {

enum : uint32_t { kChoixModule = 32920, kUndo = 57643 };

class ChangementModuleFbdTest : public FeuilleFbdEssai {
protected:
    // The boxes of the sheet drawing a block of the type.
    int Boites(uint16_t type) const
    {
        int n = 0;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (CBaseObjet* objet = vue->GetGestVue().GetNext(pos); objet && objet->GetKind() == OBJ_GFX_FONCTION)
                if (CFctBase* bloc = static_cast<CGfxFonction*>(objet)->GetBloc(); bloc && bloc->GetType() == type)
                    ++n;
        return n;
    }
};

} // namespace

TEST_F(ChangementModuleFbdTest, TheForbiddenBlocksAreListedFirstAndOnOkLeaveTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir("Q2M12TDD"));
    // A block this module allows and the smaller one forbids.
    const std::vector<uint16_t> ici = TypesFbdPermis();
    const CDevModeFonc* petit = nullptr;
    uint16_t interdit = 0;
    {
        const auto* catalogue = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom("Q2M10RDN", OBJ_DEV_Q2));
        ASSERT_NE(catalogue, nullptr);
        petit = catalogue->FindModeFonc(FCT_LANGAGE_FBD);
        ASSERT_NE(petit, nullptr);
        for (uint16_t type : ici)
            if (const CDevRemarqBloc* regle = petit->FindRemarqBloc(type); regle && regle->m_nRegle == REGLE_INTERDITE) {
                interdit = type;
                break;
            }
    }
    ASSERT_NE(interdit, 0) << "the small module forbids a block of this one";
    CGfxFonction* boite = Bloc(interdit, CPoint(200, 150));
    Bloc(ici.front() == interdit ? ici.back() : ici.front(), CPoint(350, 150));
    const uint32_t idBoite = boite->GetId();
    const size_t blocs = doc->GetGraphe()->GetBlocs().GetCount();

    // Cancel on the list: nothing changed.
    QStringList lignes;
    ChoisirModule("Q2M10RDN", IIhmProjetDoc::kLangageFbd);
    AnswerNextDialog([&lignes](QDialog& dialogue) {
        if (auto* liste = dialogue.findChild<QListWidget*>())
            for (int i = 0; i < liste->count(); ++i)
                lignes << liste->item(i)->text();
        dialogue.reject();
    });
    ASSERT_TRUE(Run(kChoixModule));
    ProcessEvents();
    ASSERT_EQ(lignes.size(), 1) << lignes.join("|").toStdString();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M12TDD");
    EXPECT_EQ(Boites(interdit), 1);
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), blocs);

    // OK: the block and its box are gone; the other block stays.
    ChoisirModule("Q2M10RDN", IIhmProjetDoc::kLangageFbd);
    AnswerNextDialog([](QDialog& dialogue) { dialogue.accept(); });
    ASSERT_TRUE(Run(kChoixModule));
    ProcessEvents();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RDN");
    EXPECT_EQ(Boites(interdit), 0);
    EXPECT_FALSE(IsObjetAlive(boite, idBoite));
    EXPECT_EQ(doc->GetGraphe()->GetBlocs().GetCount(), blocs - 1);
    vue->RendreImage();
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
