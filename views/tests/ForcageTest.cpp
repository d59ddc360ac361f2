// Forcing from the FBD sheet in simulation, through the program: a click on
// a pin forces it for a moment, "Forçage et maintien" holds the value the
// user picks, "Relâcher" lets it go, and the simulated program follows.
#include "FeuilleFbdEssai.h"

#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmMonitorThread.h"
#include "platform/Notifier.h"

#include <QAbstractButton>
#include <algorithm>
#include <map>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace {

enum : uint32_t {
    kEdition = 32811,
    kSimulation = 32812,
    kFugitif = 32890,
    kMaintien = 32891,
    kRelache = 32892,
    kParametrage = 32834,
    kRelacheTout = 32893,
    kConfiguration = 32915,
};

class ForcageTest : public FeuilleFbdEssai {};

} // namespace

TEST_F(ForcageTest, APinIsHeldByTheUsersChoiceThenReleasedAndTheProgramFollows)
{
    Ouvrir();
    vue->resize(800, 600);
    const auto [entree, non, sortie] = ProgrammeNon(false);
    CGfxConnexion* pinEntree = PinDe(entree, GFX_PIN_SORTIE);
    CFctBase* blocNon = non->GetBloc();

    // In edition nothing can be forced, nor released.
    Cliquer(pinEntree);
    EXPECT_FALSE(IsEnabled(kFugitif));
    EXPECT_FALSE(IsEnabled(kMaintien));
    EXPECT_FALSE(IsEnabled(kRelacheTout));
    EXPECT_TRUE(IsEnabled(kConfiguration));

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));
    // Nothing clicked yet: nothing to force; every forcing can be released,
    // and the program's configuration waits for edition.
    EXPECT_FALSE(IsEnabled(kMaintien));
    EXPECT_FALSE(IsEnabled(kParametrage));
    EXPECT_TRUE(IsEnabled(kRelacheTout));
    EXPECT_FALSE(IsEnabled(kConfiguration));

    // A click on the input's pin forces it for a moment; the three forcing
    // commands then act on that pin.
    Cliquer(pinEntree);
    EXPECT_EQ(vue->GetObjetForce() != nullptr, true);
    EXPECT_TRUE(IsEnabled(kFugitif));
    EXPECT_TRUE(IsEnabled(kMaintien));
    EXPECT_TRUE(IsEnabled(kRelache));

    // Held ON: the NOT's output goes off and stays off. The dialog opens
    // beside the pin, not at one fixed place of the screen.
    const CRect rectPin = pinEntree->GetRect();
    const QRect pinEcran(vue->viewport()->mapToGlobal(Client(rectPin.TopLeft())), QSize(rectPin.Width(), rectPin.Height()));
    AnswerNextDialog([pinEcran](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        const QRect place = dialogue->frameGeometry();
        const int ecartX = std::max({0, place.left() - pinEcran.right(), pinEcran.left() - place.right()});
        const int ecartY = std::max({0, place.top() - pinEcran.bottom(), pinEcran.top() - place.bottom()});
        EXPECT_LE(ecartX + ecartY, 4) << place.x() << "," << place.y() << " pin " << pinEcran.x() << "," << pinEcran.y();
        dialogue->GetRadios()->button(1)->click();
        dialogue->accept();
    });
    ASSERT_TRUE(Run(kMaintien));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 0; }));
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    EXPECT_EQ(Valeur(blocNon, 0), 0u);
    // Passes of the run later, the pin still reads as forced (1 or 2),
    // which is what draws it in the forcing colour.
    const uint32_t etatTenu = entree->GetBloc()->GetPinEtat(0, FCT_GROUPE_SORTIE);
    EXPECT_TRUE(etatTenu == 1 || etatTenu == 2) << etatTenu;

    // Released: the input follows the module's input again, which is off.
    ASSERT_TRUE(Run(kRelache));
    EXPECT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));

    // A left click on a block forces nothing; the right button makes it
    // the object of the context menu, whose parameter window then opens.
    Cliquer(non);
    EXPECT_FALSE(IsEnabled(kFugitif));
    EXPECT_FALSE(IsEnabled(kParametrage));
    QStringList entrees;
    QTimer::singleShot(0, [&entrees] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled())
                    entrees << action->text();
            menu->close();
        }
    });
    const CPoint centre = non->GetRect().CenterPoint();
    const CPoint s = vue->GetScrollPos();
    const QPoint point(centre.x - s.x, centre.y - s.y);
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, point, vue->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(vue->viewport(), &clicDroit);
    ProcessEvents();
    EXPECT_EQ(vue->GetObjetForce(), non);
    // The block's menu: only its parameter window (and the release of
    // every forcing) applies to a block.
    EXPECT_TRUE(entrees.contains(Frame()->Commande(kParametrage)->text())) << entrees.join("|").toStdString();
    EXPECT_FALSE(entrees.contains(Frame()->Commande(kMaintien)->text())) << entrees.join("|").toStdString();
    EXPECT_TRUE(IsEnabled(kParametrage));
    EXPECT_FALSE(IsEnabled(kMaintien));

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(IsEnabled(kFugitif));
    EXPECT_LE(messages.calls.size(), 1u);
}

TEST_F(ForcageTest, AClickOnAnInputBlockHoldsItsValueAndTheOutputFollowsUntilReleased)
{
    Ouvrir();
    vue->resize(800, 600);
    const auto [entree, non, sortie] = ProgrammeNon(true);
    CFctBase* blocNon = non->GetBloc();

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));

    // The input block under the pointer shows the hand; the NOT does not.
    const CPoint s = vue->GetScrollPos();
    for (const auto& [box, main] : {std::pair{entree, true}, std::pair{non, false}}) {
        const CPoint c = box->GetRect().CenterPoint();
        const QPoint p(c.x - s.x, c.y - s.y);
        QMouseEvent mouvement(QEvent::MouseMove, p, vue->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(vue->viewport(), &mouvement);
        EXPECT_EQ(vue->viewport()->cursor().shape() == Qt::PointingHandCursor, main);
    }

    // A click on the input block asks the value to hold: ON.
    AnswerNextDialog([](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        dialogue->GetRadios()->button(1)->click();
        dialogue->accept();
    });
    Cliquer(entree);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 0; }));
    ASSERT_TRUE(WaitForRounds(*doc, 3));
    EXPECT_EQ(Valeur(blocNon, 0), 0u);
    // Passes of the run later, the pin still reads as forced (1 or 2),
    // which is what draws it in the forcing colour.
    const uint32_t etatTenu = entree->GetBloc()->GetPinEtat(0, FCT_GROUPE_SORTIE);
    EXPECT_TRUE(etatTenu == 1 || etatTenu == 2) << etatTenu;

    // Released from the input's pin, the NOT switches back.
    Cliquer(PinDe(entree, GFX_PIN_SORTIE));
    ForgetDialogAnswers();
    ASSERT_TRUE(Run(kRelache));
    EXPECT_TRUE(WaitFor([&] { return Valeur(blocNon, 0) == 1; }));

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_LE(messages.calls.size(), 1u);
}

// The value an analogue pin is forced to: its spin's up arrow, held down,
// steps by 1 at first, by 10 after a second, by 100 after three and by 1000
// after five.
TEST_F(ForcageTest, TheAnalogueValuesArrowHeldDownStepsBy1Then10Then100Then1000)
{
    Ouvrir();
    CGfxFonction* gain = Bloc(9, CPoint(300, 200));
    ASSERT_NE(gain, nullptr);
    CGfxConnexion* sortie = PinDe(gain, GFX_PIN_SORTIE);
    ASSERT_NE(sortie, nullptr);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    // Each change of the value with the time it came, from the press.
    std::vector<std::pair<qint64, int>> pas;
    AnswerNextDialog<CIhmDlgForcageAnal>([&pas](CIhmDlgForcageAnal& dialogue) {
        QSpinBox* valeur = dialogue.GetEdit();
        QCoreApplication::processEvents();
        QStyleOptionSpinBox option;
        option.initFrom(valeur);
        option.subControls = QStyle::SC_All;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QPoint fleche =
            valeur->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, valeur).center();
        int avant = valeur->value();
        QElapsedTimer tenu;
        QObject::connect(valeur, &QSpinBox::valueChanged, valeur, [&](int v) {
            pas.emplace_back(tenu.elapsed(), v - avant);
            avant = v;
        });
        tenu.start();
        QTest::mousePress(valeur, Qt::LeftButton, {}, fleche);
        QTest::qWait(5600);
        QTest::mouseRelease(valeur, Qt::LeftButton, {}, fleche);
        dialogue.reject();
    });
    // A click on the pin asks for the value it is forced to.
    Cliquer(sortie);
    ASSERT_EQ(PendingDialogAnswers(), 0u);
    ASSERT_FALSE(pas.empty());
    // Away from the moments the step changes: 1 until 1 s, 10 until 3 s,
    // 100 until 5 s, 1000 after.
    std::map<int, int> vus;
    for (const auto& [quand, ecart] : pas) {
        SCOPED_TRACE(::testing::Message() << ecart << " at " << quand << " ms");
        if (quand < 900) {
            EXPECT_EQ(ecart, 1);
        } else if (quand > 1100 && quand < 2900) {
            EXPECT_EQ(ecart, 10);
        } else if (quand > 3100 && quand < 4900) {
            EXPECT_EQ(ecart, 100);
        } else if (quand > 5100) {
            EXPECT_EQ(ecart, 1000);
        }
        ++vus[ecart];
    }
    for (const int ecart : {1, 10, 100, 1000})
        EXPECT_GT(vus[ecart], 0) << ecart;
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}
