// The module's screen as a ladder program makes it, in the running
// program: the panel's element parameter screens read cell by cell (the
// timer's presets in the form of the time base shown, the day under the
// cursor blinking alone, the rung pictures drawn as the lines of a
// signal), and the text page's screen editor (a field replaced leaves
// nothing of itself, each change shows at once, a variable is dragged from
// the list) with a timer's value shown on the module in the timer's unit.
#include "LdEssai.h"
#include "PeinturesEssai.h"
#include "ProgrammeTestSupport.h"

#include "editviews/IhmBlocBarreFonct.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdParamView.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "dialogs/IhmDlgParam.h"
#include "documents/IhmMonitorThread.h"
#include "ladder/FctLdDispatcher.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamLdTexte.h"
#include "parampages/IhmParamPropSheet.h"
#include "platform/Text.h"

#include "controls/IhmCtrlEditDisplay.h"
#include "controls/IhmCtrlList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

enum : uint32_t { kEdition = 32811, kSimulation = 32812, kStopModule = 32927 };

class EcranLdTest : public ProgrammeTest {
protected:
    // A new ladder project in a frame large enough for its rungs.
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
        Frame()->GetZoneMdi()->activeSubWindow()->resize(1200, 800);
        ProcessEvents();
        vue->RendreImage();
    }
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    void Deposer(char lettre, int n, int c, int r)
    {
        SCOPED_TRACE(std::string(1, lettre) + std::to_string(n));
        DeposerElementLd(*cadre, *vue, Element(lettre, n), c, r);
        ProcessEvents();
    }
    // A rung: the contact, a wire, the coil.
    void Rung(int r, char contact, int nc, char bobine, int nb)
    {
        Deposer(contact, nc, 0, r);
        Deposer(bobine, nb, LD_COLONNE_BOBINE, r);
        TirerFilLd(*vue, r, 1, 4);
        ProcessEvents();
    }
    // The timer's sheet: function A, its unit (0 "s", 2 "M:S") and preset
    // A.
    void ReglerTempo(int unite = 0, const char* consigne = "12.34")
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            ASSERT_NE(dlg, nullptr);
            auto* page = dynamic_cast<CIhmParamLdTimer*>(dlg->GetSheet().GetPage(1));
            ASSERT_NE(page, nullptr);
            vu = true;
            dlg->GetSheet().GetTabControl()->setCurrentIndex(1);
            static_cast<QAbstractButton*>(page->GetDlgItem(CIhmParamLdTimer::IDC_FONCTION_1))->click();
            auto* unites = static_cast<QComboBox*>(page->GetDlgItem(CIhmParamLdTimer::IDC_UNITE));
            unites->setCurrentIndex(unite);
            emit unites->activated(unite);
            static_cast<QLineEdit*>(page->GetDlgItem(CIhmParamLdTimer::IDC_CONSIGNE_A))->setText(consigne);
            dlg->GetButton(1)->click();
        });
        Element('T', 1)->EditParam(0);
        EXPECT_TRUE(vu);
    }
    // Mode > Simulation, and the simulated module's screen showing RUN.
    void SimulerEnRun()
    {
        ASSERT_TRUE(Run(kSimulation));
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
        ASSERT_NE(Face(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return Face()->GetLigne(1).find("RUN") != std::string::npos; })) << Lcd();
    }
    CIhmFaceAvantView* Face() const
    {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (auto* panneau = qobject_cast<CIhmFaceAvantFrame*>(fenetre->widget()))
                return panneau->GetVue();
        return nullptr;
    }
    std::string Lcd() const
    {
        std::string texte;
        for (int i = 0; i < 4; ++i)
            texte += Face()->GetLigne(i) + "|";
        return texte;
    }
    // A key of the panel pressed and let go, and the module's answer seen.
    void Touche(int touche)
    {
        QTest::keyPress(Face(), Qt::Key(touche));
        QTest::keyRelease(Face(), Qt::Key(touche));
        ASSERT_TRUE(WaitForRounds(*doc, 4));
        ProcessEvents();
    }
    // Line i as the screen shows it while the blinking cell at column
    // `cellule` is lit (the edited value blinks).
    std::string Ligne(int i, int cellule = -1)
    {
        std::string ligne;
        WaitFor([&] {
            ProcessEvents();
            ligne = Face()->GetLigne(i);
            return cellule < 0 || ligne[size_t(cellule)] != ' ';
        }, std::chrono::seconds(5));
        return ligne;
    }
    // "PARAMETER", the main menu's second line, from the main screen (OK
    // opens the menu first) or from the menu, which comes back to it; the
    // screen opens with its cursor on line 1.
    void OuvrirParametres(bool depuisMenu = false)
    {
        if (!depuisMenu) {
            ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
            ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down));
        }
        ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    }
    // The parameter screen of the element whose symbol begins line 0,
    // reached by raising the symbol on line 0; the cursor then back on
    // line 1.
    void AllerA(const std::string& symbole)
    {
        ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Up));
        for (int i = 0; i < 12 && Ligne(0, 0).substr(0, 2) != symbole; ++i)
            ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
        ASSERT_EQ(Ligne(0, 0).substr(0, 2), symbole) << Lcd();
        ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down));
    }

    // The text element's sheet, opened by a double-click on its coil in
    // rung r: fill works on the text page, shown, while the sheet is open;
    // the sheet is then closed with its OK button.
    void EditerTexte(int r, const std::function<void(CIhmParamLdTexte&)>& fill)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
            CIhmParamLdTexte* page = PageMontree<CIhmParamLdTexte>(dialogue);
            if (page && dlg) {
                vu = true;
                fill(*page);
                dlg->GetButton(1)->click();
            } else {
                dialogue.reject();
            }
        });
        const CRect& rect = vue->GetObjet(LD_COLONNE_BOBINE, r)->GetRect();
        const CPoint s = vue->GetScrollPos();
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
            QPoint((rect.left + rect.right) / 2 - s.x, rect.top + rect.Height() / 4 - s.y));
        ProcessEvents();
        EXPECT_TRUE(vu) << "no text page";
    }
    // The middle of a cell of the screen editor, in its viewport.
    static QPoint Case(CIhmCtrlEditDisplay& ecran, int ligne, int colonne)
    {
        CRect c;
        EXPECT_TRUE(ecran.GetCellRect(ligne, colonne, c));
        return QPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
    static void CliquerCase(CIhmCtrlEditDisplay& ecran, int ligne, int colonne)
    {
        QTest::mouseClick(ecran.viewport(), Qt::LeftButton, {}, Case(ecran, ligne, colonne));
        QCoreApplication::processEvents();
    }
    // The row of the variables list whose "Bloc fonctionnel" reads bloc.
    static QTreeWidgetItem* Rang(CIhmParamLdTexte& page, const QString& bloc)
    {
        for (int i = 0; i < page.GetListe()->topLevelItemCount(); ++i)
            if (page.GetListe()->topLevelItem(i)->text(1) == bloc)
                return page.GetListe()->topLevelItem(i);
        std::string rangs;
        for (int i = 0; i < page.GetListe()->topLevelItemCount(); ++i)
            rangs += page.GetListe()->topLevelItem(i)->text(1).toStdString() + "|";
        ADD_FAILURE() << "no row " << bloc.toStdString() << " in " << rangs;
        return nullptr;
    }
    // A double-click on a row of the variables list; the paints of the
    // screen editor are gathered from the second click on.
    static void DoubleCliquerRang(CIhmParamLdTexte& page, QTreeWidgetItem* rang, PeinturesVues* peintures = nullptr)
    {
        ASSERT_NE(rang, nullptr);
        // The list scrolled to the row, as a user brings it into view.
        page.GetListe()->scrollToItem(rang);
        QCoreApplication::processEvents();
        const QPoint centre = page.GetListe()->visualItemRect(rang).center();
        QTest::mouseClick(page.GetListe()->viewport(), Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
        if (peintures)
            peintures->region = {};
        QTest::mouseDClick(page.GetListe()->viewport(), Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
    }
    // A line of the screen editor's cells, as its grid holds them.
    static std::string LigneEditeur(CIhmCtrlEditDisplay& ecran, int ligne)
    {
        std::string texte;
        for (int c = 0; c < 18; ++c)
            texte += ecran.GetCellText(ligne, c);
        return texte;
    }
    // Whether the screen editor's paints, after what was done to it, drew
    // the cells of a line from one column to another again.
    static bool Repeinte(CIhmCtrlEditDisplay& ecran, PeinturesVues& peintures, int ligne, int de, int a)
    {
        const auto peintes = [&] {
            for (int c = de; c <= a; ++c)
                if (!peintures.region.contains(Case(ecran, ligne, c)))
                    return false;
            return true;
        };
        // The window asks for its paint on the platform's next frame.
        for (int i = 0; i < 50 && !peintes(); ++i)
            QTest::qWait(10);
        return peintes();
    }
    // The 72 characters of a text element's record.
    static std::string TexteEnregistre(CFctBase* texte)
    {
        FCTMET_DES_PARAM record{};
        texte->GetParams(record);
        std::string s;
        for (int i = 1; i <= 72; ++i)
            s += char(record.params[i].nValeur & 0xFF);
        return s;
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};


// The ink of a cell of the panel's screen, drawn at the panel's zoom, in
// its top and bottom halves: the pixels clearly darker than the cell's
// lightest.
std::pair<int, int> Encre(const QImage& image, uint16_t zoom, int ligne, int colonne)
{
    const QRectF r = CIhmFaceAvantView::RectCaractere(ligne, colonne);
    const double echelle = double(zoom >> 8) / double(zoom & 0xFF);
    const QRect cellule = QRectF(r.topLeft() * echelle, r.size() * echelle).toAlignedRect();
    int fond = 0;
    for (int y = cellule.top(); y <= cellule.bottom(); ++y)
        for (int x = cellule.left(); x <= cellule.right(); ++x)
            fond = std::max(fond, qGray(image.pixel(x, y)));
    int haut = 0;
    int bas = 0;
    for (int y = cellule.top(); y <= cellule.bottom(); ++y)
        for (int x = cellule.left(); x <= cellule.right(); ++x)
            if (qGray(image.pixel(x, y)) + 40 < fond)
                (y < cellule.center().y() ? haut : bas) += 1;
    return {haut, bas};
}

TEST_F(EcranLdTest, TheParameterScreensShowEachFieldAtItsLineAndColumn)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'T', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(1, 'I', 2, 'C', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(2, 'A', 1, 'Q', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(3, 'H', 1, 'Q', 2));
    ASSERT_NO_FATAL_FAILURE(ReglerTempo());

    ASSERT_NO_FATAL_FAILURE(SimulerEnRun());

    // The timer's RUN form: "TIMER" and the current values where the STOP
    // form draws the picture; the type at line 0 column 14, the base at
    // line 1 column 15; line 3 the lock mark, "A=" and preset A at column
    // 3, "B=" at column 10 and preset B, in the form of the base "s".
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("T1"));
    EXPECT_EQ(Ligne(0, 14).substr(0, 16), "T1  TIMER     A ") << Lcd();
    EXPECT_EQ(Ligne(1).substr(0, 11), "T1  t=00.00") << Lcd();
    EXPECT_EQ(Ligne(1).substr(15), "s  ") << Lcd();
    EXPECT_EQ(Ligne(2), "R1  VB=00.00      ") << Lcd();
    EXPECT_EQ(Ligne(3), "\x8A" "A=12.34  B=00.00 ") << Lcd();

    // STOP: the rung picture of type A at column 4, beside the coils.
    ASSERT_TRUE(Run(kStopModule));
    ASSERT_TRUE(WaitFor([&] { return Face()->GetLigne(1).find("STOP") != std::string::npos; })) << Lcd();
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("T1"));
    EXPECT_EQ(Ligne(0, 14), "T1  \xC4\xC1\xC3\xC3\xC3\xC3L\xC4  A   ") << Lcd();
    EXPECT_EQ(Ligne(1), "T1  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4   s  ") << Lcd();
    EXPECT_EQ(Ligne(2), "R1  \xC4\x13\x12\xC3\xC3\xC3L\xC4      ") << Lcd();
    // The picture is drawn as the lines of a signal: the high level at the
    // top of its cell, the low level at the bottom.
    const QImage image = Face()->Rendre();
    const auto [hautHaut, basHaut] = Encre(image, Face()->GetZoom(), 0, 7);
    const auto [hautBas, basBas] = Encre(image, Face()->GetZoom(), 1, 7);
    EXPECT_GT(hautHaut, 0);
    EXPECT_EQ(basHaut, 0);
    EXPECT_EQ(hautBas, 0);
    EXPECT_GT(basBas, 0);

    // Another time base shown: the presets take its form and its limits at
    // once, before anything is stored.
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down)); // the time base
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left)); // "M:S"
    EXPECT_EQ(Ligne(1, 15).substr(15), "M:S") << Lcd();
    EXPECT_EQ(Ligne(3), "\x8A" "A=20:34  B=00:00 ") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left)); // "H"
    EXPECT_EQ(Ligne(1, 15).substr(15), "H  ") << Lcd();
    EXPECT_EQ(Ligne(3), "\x8A" "A=1234   B=0000  ") << Lcd();
    // Back to "s": nothing to store; OK leaves the screen, to the menu.
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
    EXPECT_EQ(Ligne(3), "\x8A" "A=12.34  B=00.00 ") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres(true));

    // The counter: its picture beside the coils C1 and R1; line 3 the lock
    // mark, "DC", "T:", the direction, "P= " and the preset.
    ASSERT_NO_FATAL_FAILURE(AllerA("C1"));
    EXPECT_EQ(Ligne(0).substr(0, 14), "C1  \xC4L\xC4L\xC4L\xC4L\xC4\xC4") << Lcd();
    EXPECT_EQ(Ligne(1).substr(0, 4), "C1  ") << Lcd();
    EXPECT_EQ(Ligne(2).substr(0, 4), "R1  ") << Lcd();
    EXPECT_EQ(Ligne(3, 6), "\x8A" "DC\xDET:TO  P= 00000") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres(true));

    // The analogue comparator: "ANALOG", the operator number at line 0
    // column 15 and its text on line 1; lines 2-3 "R=" and "H=" with their
    // values at column 3, "x1=" and "x2=" with the channels.
    ASSERT_NO_FATAL_FAILURE(AllerA("A1"));
    const std::string analogique = Ligne(0, 15);
    EXPECT_EQ(analogique.substr(0, 15), "A1  ANALOG     ") << Lcd();
    EXPECT_GE(analogique[15], '1');
    EXPECT_LE(analogique[15], '7');
    EXPECT_EQ(analogique[17], '\x8A');
    EXPECT_EQ(Ligne(1).substr(0, 5), "   x1") << Lcd();
    EXPECT_EQ(Ligne(2).substr(0, 6), " R=0.0") << Lcd();
    EXPECT_EQ(Ligne(2).substr(8, 3), "x1=") << Lcd();
    EXPECT_EQ(Ligne(3).substr(0, 6), " H=0.0") << Lcd();
    EXPECT_EQ(Ligne(3).substr(8, 3), "x2=") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres(true));

    // The clock: program, form and lock on line 0, the day marks on line
    // 1, "ON" and "OFF" at "H:M". On the day marks only the day under the
    // cursor blinks.
    ASSERT_NO_FATAL_FAILURE(AllerA("H1"));
    EXPECT_EQ(Ligne(0, 3), "H1 A D/W         \x8A") << Lcd();
    EXPECT_EQ(Ligne(1), "    -------       ") << Lcd();
    EXPECT_EQ(Ligne(2), "ON  00:00         ") << Lcd();
    EXPECT_EQ(Ligne(3), "OFF 00:00         ") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down)); // the day marks, on the first day
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left)); // the first day set
    bool eteint = false;
    bool autres = true;
    for (int i = 0; i < 40 && !(eteint && i > 20); ++i) {
        ASSERT_TRUE(WaitForRounds(*doc, 1));
        const std::string jours = Face()->GetLigne(1).substr(4, 7);
        eteint = eteint || jours[0] == ' ';
        autres = autres && jours.substr(1) == "------";
    }
    EXPECT_TRUE(eteint) << "the first day blinks";
    EXPECT_TRUE(autres) << "the other days stay";
    EXPECT_EQ(Ligne(1, 4), "    0------       ") << Lcd();

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}

// A timer's presets in "M:S" read on the module as minutes and seconds, as
// the workshop writes them: 65 s is 01:05 and a step raises it by one
// second; lowered from 00:00 a preset wraps to its greatest, 99:59.
TEST_F(EcranLdTest, ATimersPresetsInMinutesAndSecondsReadAsATimeOnTheModule)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'T', 1));
    ASSERT_NO_FATAL_FAILURE(ReglerTempo(2, "01:05"));
    ASSERT_EQ(Element('T', 1)->GetValeurPinAux(0), 65u);
    ASSERT_NO_FATAL_FAILURE(SimulerEnRun());
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("T1"));
    EXPECT_EQ(Ligne(1, 15).substr(15), "M:S") << Lcd();
    EXPECT_EQ(Ligne(3), "\x8A" "A=01:05  B=00:00 ") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down)); // the time base
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down)); // preset A
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
    EXPECT_EQ(Ligne(3, 3).substr(0, 8), "\x8A" "A=01:06") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Down)); // preset B
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Right));
    EXPECT_EQ(Ligne(3, 12).substr(10), "B=99:59 ") << Lcd();
    ASSERT_TRUE(Run(kEdition));
}

// A fast counter never opened in its page stores an impulse count of 0:
// made repetitive on the module, its "I=" reads the least count, 1.
TEST_F(EcranLdTest, ANewFastCountersImpulseCountReadsWithinItsLimits)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'K', 1));
    ASSERT_NO_FATAL_FAILURE(SimulerEnRun());
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("K1"));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left)); // UNIQUE -> REPETITIVE
    EXPECT_EQ(Ligne(2, 2).substr(0, 7), "I=00001") << Lcd();
    ASSERT_TRUE(Run(kEdition));
}

// A project saved when the catalogue numbered the fast counter with
// another letter, opened with File > Open: the module's parameter screen
// calls its fast counter K1, as the rungs and the workshop's lists do.
TEST_F(EcranLdTest, AFastCounterOfAProjectFromAnEarlierCatalogueIsK1OnTheModule)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path projet = Folder() / "Q2User" / "ancien-catalogue.qy2";
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "ladder.qy2", projet);
    AnswerNextFileDialog(projet);
    constexpr uint32_t kPopFichier = 35092;
    constexpr uint32_t kOuvrir = 57601;
    ASSERT_TRUE(ChoisirMenu(kPopFichier, kOuvrir));
    ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
    Frame()->GetZoneMdi()->activeSubWindow()->resize(1200, 800);
    ProcessEvents();
    ASSERT_NE(Element('K', 1), nullptr);
    EXPECT_EQ(Element('K', 1)->GetType(), 173);
    EXPECT_EQ(doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('R', 0)), nullptr);
    EXPECT_FALSE(doc->IsModified());
    // The fast counter put to use in a rung of its own.
    ASSERT_NO_FATAL_FAILURE(Rung(3, 'I', 3, 'K', 1));

    ASSERT_NO_FATAL_FAILURE(SimulerEnRun());
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("K1"));
    EXPECT_EQ(Ligne(0, 4).substr(0, 14), "K1  FAST COUNT") << Lcd();
    ASSERT_TRUE(Run(kEdition));
}

// A value field placed over another at the same place on the text page:
// the screen shows each placement at once, and the replaced field leaves
// none of its cells, neither on the screen nor in the text the module is
// given.
TEST_F(EcranLdTest, AFieldReplacedOnTheTextScreenLeavesNoneOfItsCellsAndEachPlacementShowsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'K', 1, 'Q', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(1, 'I', 1, 'X', 1));
    EditerTexte(1, [&](CIhmParamLdTexte& page) {
        CIhmCtrlEditDisplay& ecran = page.GetEcran();
        PeinturesVues peintures(ecran.viewport());
        CliquerCase(ecran, 1, 0);
        DoubleCliquerRang(page, Rang(page, "K1 O3R_VALEUR COURANTE COMPTAGE"), &peintures);
        ASSERT_EQ(ecran.GetScreenZone().nbChamps, 1);
        EXPECT_EQ(LigneEditeur(ecran, 1).substr(0, 5), "K1 C=");
        EXPECT_NE(LigneEditeur(ecran, 1)[10], ' ') << "the counting field is 6 cells long";
        EXPECT_TRUE(Repeinte(ecran, peintures, 1, 0, 10)) << "the field shows at once";

        CliquerCase(ecran, 1, 0);
        DoubleCliquerRang(page, Rang(page, "K1 O4R_VALEUR COURANTE TEMPORISATION"), &peintures);
        ASSERT_EQ(ecran.GetScreenZone().nbChamps, 1);
        EXPECT_EQ(LigneEditeur(ecran, 1).substr(0, 5), "K1 T=");
        EXPECT_NE(LigneEditeur(ecran, 1)[9], ' ');
        EXPECT_EQ(LigneEditeur(ecran, 1).substr(10), std::string(8, ' ')) << "nothing left of the first field";
        EXPECT_TRUE(Repeinte(ecran, peintures, 1, 0, 10)) << "the replacement shows at once";
    });
    const std::string texte = TexteEnregistre(Element('X', 1));
    EXPECT_EQ(texte.substr(18, 5), "K1 T=");
    EXPECT_EQ(texte.substr(28, 8), std::string(8, ' '));
    FCTMET_DES_PARAM record{};
    Element('X', 1)->GetParams(record);
    EXPECT_EQ(BuildTexteLcd(record, Element('X', 1)).substr(28, 8), std::string(8, ' '));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A row of the variables list dragged onto the screen editor and let go
// over a cell: its field set is placed there and stored with the text.
TEST_F(EcranLdTest, AVariableDraggedFromTheListIsPlacedWhereItIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'X', 1));
    EditerTexte(0, [&](CIhmParamLdTexte& page) {
        CIhmCtrlEditDisplay& ecran = page.GetEcran();
        QTreeWidgetItem* heure = Rang(page, "Heure");
        ASSERT_NE(heure, nullptr);
        // The list's rows and columns are ruled.
        EXPECT_EQ(LignesDeGrille(*page.GetListe()), std::pair(true, true));
        // "HH:MM" held by its middle cell: let go over row 2, column 14, it
        // stands from column 12.
        QWidget* liste = page.GetListe()->viewport();
        const QPoint depart = page.GetListe()->visualItemRect(heure).center();
        QTest::mousePress(liste, Qt::LeftButton, {}, depart);
        QTest::mouseMove(liste, depart + QPoint(0, 20));
        QTest::mouseMove(liste, depart + QPoint(0, 40));
        ASSERT_TRUE(ecran.IsDragging());
        QTest::mouseMove(ecran.viewport(), Case(ecran, 2, 14));
        EXPECT_EQ(ecran.GetDragCursor(), Qt::ArrowCursor);
        QTest::mouseRelease(ecran.viewport(), Qt::LeftButton, {}, Case(ecran, 2, 14));
        QCoreApplication::processEvents();
        EXPECT_FALSE(ecran.IsDragging());
        ASSERT_EQ(ecran.GetScreenZone().nbChamps, 1);
        EXPECT_EQ(LigneEditeur(ecran, 2).substr(12, 5), "HH:MM");
        // Let go outside the screen, a row places nothing.
        QTest::mousePress(liste, Qt::LeftButton, {}, depart);
        QTest::mouseMove(liste, depart + QPoint(0, 40));
        ASSERT_TRUE(ecran.IsDragging());
        QTest::mouseMove(ecran.viewport(), QPoint(-30, -30));
        QTest::mouseRelease(ecran.viewport(), Qt::LeftButton, {}, QPoint(-30, -30));
        EXPECT_EQ(ecran.GetScreenZone().nbChamps, 1);
    });
    FCTMET_DES_PARAM record{};
    Element('X', 1)->GetParams(record);
    EXPECT_EQ(record.params[73].nValeur, 1u) << "the time";
    EXPECT_EQ(record.params[74].nValeur, 48u) << "column 12 of row 2";
    EXPECT_EQ(record.params[75].nValeur, 2u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Another text element chosen in the sheet's list: the screen shows its
// text at once, not the previous element's under the new name.
TEST_F(EcranLdTest, AnotherTextChosenInTheSheetShowsItsTextAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'X', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(1, 'I', 2, 'X', 2));
    EditerTexte(0, [&](CIhmParamLdTexte& page) {
        CIhmCtrlEditDisplay& ecran = page.GetEcran();
        auto* blocs = static_cast<QComboBox*>(page.GetDlgItem(CIhmParamLdTexte::IDC_BLOCS));
        ASSERT_EQ(blocs->count(), 2);
        CliquerCase(ecran, 0, 0);
        QTest::keyClicks(&ecran, "ABC");
        EXPECT_EQ(LigneEditeur(ecran, 0).substr(0, 4), "ABC ");
        // X2 chosen with the keyboard on the list.
        PeinturesVues peintures(ecran.viewport());
        blocs->setFocus();
        QCoreApplication::processEvents();
        peintures.region = {};
        QTest::keyClick(blocs, blocs->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(blocs->currentText(), "X2");
        EXPECT_EQ(LigneEditeur(ecran, 0).substr(0, 4), "    ");
        EXPECT_TRUE(Repeinte(ecran, peintures, 0, 0, 2)) << "X2's empty screen shows at once";
        CliquerCase(ecran, 0, 0);
        QTest::keyClicks(&ecran, "XYZ");
        blocs->setFocus();
        QCoreApplication::processEvents();
        peintures.region = {};
        QTest::keyClick(blocs, blocs->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(blocs->currentText(), "X1");
        EXPECT_EQ(LigneEditeur(ecran, 0).substr(0, 4), "ABC ");
        EXPECT_TRUE(Repeinte(ecran, peintures, 0, 0, 2)) << "X1's text shows at once";
    });
    EXPECT_EQ(TexteEnregistre(Element('X', 1)).substr(0, 3), "ABC");
    EXPECT_EQ(TexteEnregistre(Element('X', 2)).substr(0, 3), "XYZ");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A text showing a timer's preset: on the simulated module the value reads
// in the timer's unit ("M:S" here), which the text takes from the timer's
// unit pin.
TEST_F(EcranLdTest, ATimersValueShownByATextReadsInTheTimersUnitOnTheModule)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'I', 1, 'T', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(1, 'I', 1, 'X', 1));
    ASSERT_NO_FATAL_FAILURE(ReglerTempo(2, "02:30"));
    EditerTexte(1, [&](CIhmParamLdTexte& page) {
        CliquerCase(page.GetEcran(), 0, 0);
        DoubleCliquerRang(page, Rang(page, "T1 O2R_VALEUR CONSIGNE_T"));
        ASSERT_EQ(page.GetEcran().GetScreenZone().nbChamps, 1);
    });
    // The format input follows the timer's unit pin.
    CFctBase* texte = Element('X', 1);
    CFctBase* tempo = Element('T', 1);
    const int unite = tempo->FindPinAuxPrefixe("O6R");
    ASSERT_GE(unite, 0);
    ASSERT_TRUE(texte->IsEntreeConnectee(3));
    EXPECT_EQ(texte->GetEntree(3)->pSourceAux, tempo->GetPinAux(unite));

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_NE(Face(), nullptr);
    // I1 switched on by a click on its contact: the text shows.
    const CRect& contact = vue->GetObjet(0, 0)->GetRect();
    const CPoint s = vue->GetScrollPos();
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
        QPoint((contact.left + contact.right) / 2 - s.x, contact.top + contact.Height() / 4 - s.y));
    ASSERT_TRUE(WaitFor([&] { return Face()->GetLigne(0).find('=') != std::string::npos; })) << Lcd();
    const std::string ligne = Face()->GetLigne(0);
    EXPECT_NE(ligne.find("=02:30"), std::string::npos) << Lcd();
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}

// The function blocks list of the run has a row for each function block
// placed in the rungs, family by family (the timer, the counter, the clock,
// then the analogue comparator, which stands only as a contact); a timer's
// type changed from the module's keys shows in it as the module takes it,
// as its preset does.
TEST_F(EcranLdTest, TheRunsFunctionBlocksListHasEachPlacedFamilyAndFollowsATypeChangedFromTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Rung(0, 'A', 1, 'M', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(1, 'I', 1, 'C', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(2, 'H', 1, 'Q', 1));
    ASSERT_NO_FATAL_FAILURE(Rung(3, 'I', 2, 'T', 1));
    ASSERT_NO_FATAL_FAILURE(ReglerTempo());

    ASSERT_NO_FATAL_FAILURE(SimulerEnRun());
    CIhmBlocBarreFonct* panneau = cadre->GetFonctionsUtilisees();
    ASSERT_NE(panneau, nullptr);
    QTreeWidget* liste = panneau->GetListe().GetListe();
    const auto colonne = [&](int c) {
        std::vector<std::string> textes;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            textes.push_back(platform::Utf8ToCp1252(liste->topLevelItem(i)->text(c).toStdString()));
        return textes;
    };
    EXPECT_EQ(colonne(2), (std::vector<std::string>{"T1", "C1", "H1", "A1"}));
    EXPECT_EQ(colonne(1)[3], Element('A', 1)->GetTexteColonne(1));
    ASSERT_EQ(colonne(3)[0].substr(0, 2), "A:");

    // PARAMETER, T1: the type one step on ("a"), OK, and YES to store it.
    ASSERT_NO_FATAL_FAILURE(OuvrirParametres());
    ASSERT_NO_FATAL_FAILURE(AllerA("T1"));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Left));
    ASSERT_EQ(Ligne(0, 14).substr(14, 2), "a ") << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    ASSERT_NE(Ligne(0).find("CONFIRM"), std::string::npos) << Lcd();
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return colonne(3)[0].substr(0, 2) == "a:"; })) << colonne(3)[0];
    EXPECT_EQ(colonne(4)[0], "T1 = 12.34 s");

    // Leaving the run asks whether the values changed there become the
    // program's.
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(messages.Textes().size(), 1u);
}

} // namespace
