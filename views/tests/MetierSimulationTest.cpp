// A business function in the running program: the sample library (its
// output is its input inverted) found at start-up, its block drawn with the
// library's pictures, and a program holding it simulated with the library's
// own simulation entry.
#include "FeuilleFbdEssai.h"

#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmMonitorThread.h"
#include "platform/Notifier.h"

#include "blocks/FctBase.h"
#include "core/DllMetier.h"
#include "graphics/GfxBitmapFns.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812 };

class MetierSimulationTest : public FeuilleFbdEssai {};

} // namespace

#ifdef QUARN_FAKELIBS_DIR
TEST_F(MetierSimulationTest, TheSampleFunctionIsDrawnWithItsPicturesAndRunsInTheSimulator)
{
    InstallerMetier("metier_201.so", 201);
    // A module whose performance category the sample library has an entry for.
    Ouvrir("Q2M10RAD");
    vue->resize(800, 600);
    CGfxFonction* entree = Bloc(35, CPoint(120, 100));
    CGfxFonction* metier = Bloc(201, CPoint(260, 100));
    CGfxFonction* sortie = Bloc(38, CPoint(420, 100));
    ASSERT_TRUE(entree && metier && sortie);
    entree->GetBloc()->SetParamMot(0, 1);
    sortie->GetBloc()->SetParamMot(0, 1);
    ASSERT_NE(Lier(entree, metier), nullptr);
    ASSERT_NE(Lier(metier, sortie), nullptr);

    // The box shows the library's idle picture, and the block its own.
    CFctBase* bloc = metier->GetBloc();
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->GetBitmapEntree(0), IdImageMetier(201, 0));
    EXPECT_EQ(bloc->GetBitmapSortie(0), IdImageMetier(201, 16));
    EXPECT_EQ(bloc->GetBitmap(), IdImageMetier(201, 32));
    EXPECT_EQ(bloc->GetBitmapEntree(1), 0u); // one variant only
    EXPECT_TRUE(bloc->IsBitmapEntreeSortieDiff(0));
    const GfxImage image = LoadBitmapResource(bloc->GetBitmapEntree(0));
    ASSERT_TRUE(image && !image->isNull());
    EXPECT_EQ(image->size(), QSize(34, 34));
    EXPECT_GT(GfxBitmapUtilisations(bloc->GetBitmapEntree(0)), 0);
    // Its blue caption is on the sheet inside the box.
    const QImage rendu = vue->RendreImage();
    const CRect r = metier->GetRect();
    bool bleu = false;
    for (int x = r.left; x < r.right && !bleu; ++x)
        for (int y = r.top; y < r.bottom && !bleu; ++y) {
            const QPoint p = Client(CPoint(x, y));
            bleu = rendu.rect().contains(p) && rendu.pixel(p) == qRgb(0x31, 0x65, 0x9c);
        }
    EXPECT_TRUE(bleu);

    // Simulated: the input is off, the function's output is on.
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_TRUE(WaitFor([&] { return Valeur(bloc, 0) == 1; }));

    // The input held ON: the function's output follows it, inverted.
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        dialogue->GetRadios()->button(1)->click();
        dialogue->accept();
    });
    Cliquer(entree);
    EXPECT_TRUE(WaitFor([&] { return Valeur(bloc, 0) == 0; }));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}
#endif
