// The lists of the ladder frame in the running program: the coherence bar
// lists right after an open what Verify lists, the bar and the search bar
// name every coil as the rungs show it (a code without a letter by its
// glyph, the others by their letter) and show it whole, and the themed
// lists draw their header and, on the text page, their first column on the
// panel colour.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"
#include "TextesPeints.h"

#include "bars/BarreCoherence.h"
#include "bars/DialogBar.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmRechercheElem.h"
#include "frames/MainFrame.h"
#include "parampages/IhmParamLdTexte.h"

#include "controls/IhmCtrlEditDisplay.h"
#include "controls/IhmCtrlHeader.h"
#include "controls/IhmCtrlList.h"
#include "controls/IhmCtrlTheme.h"
#include "documents/IhmLdDoc.h"
#include "gdi/Dc.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTabWidget>
#include <QHeaderView>
#include <QMdiArea>
#include <QTest>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kVerifier = 32916;

// The coil channels of an output and of a counter and a timer.
constexpr int kEtat = 0;
constexpr int kSet = 2;
constexpr int kReset = 3;
constexpr int kComptage = 0;
constexpr int kRazCompteur = 2;
constexpr int kTempo = 0;

class LdListesTest : public ProgrammeTest {
protected:
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(Prendre());
    }
    void Prendre()
    {
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
        vue->resize(900, 700);
        ProcessEvents();
        vue->RendreImage();
        coherence = qobject_cast<CIhmBarreCoherence*>(cadre->GetBarreCoherence()->GetPanneau());
        ASSERT_NE(coherence, nullptr);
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
    void Bobine(char lettre, int n, int canal, int r)
    {
        SCOPED_TRACE(std::string(1, lettre) + std::to_string(n) + " channel " + std::to_string(canal));
        DeposerCanalLd(*vue, Element(lettre, n), canal, r);
        ProcessEvents();
    }
    // The coherence bar's rows: line, column and description as the list
    // holds them.
    std::vector<std::string> LignesCoherence() const
    {
        std::vector<std::string> lignes;
        CIhmCtrlList* liste = coherence->GetListe();
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = liste->topLevelItem(i);
            lignes.push_back(
                (item->text(1) + " " + item->text(2) + " " + item->text(3)).toStdString());
        }
        return lignes;
    }
    // The symbol font that draws a coil code in the rungs.
    QString PoliceSymbole() const
    {
        const CFont* police = vue->GetPoliceSymbole(0);
        return police ? police->ToQFont().family() : QString();
    }

    // A double-click on the text coil of the first rung opens its sheet;
    // fill sees the text page while the sheet is open, then the sheet is
    // closed.
    void EditeTexte(const std::function<void(QDialog&, CIhmParamLdTexte&)>& fill)
    {
        bool vu = false;
        AnswerNextDialog([&](QDialog& dialogue) {
            CIhmParamLdTexte* page = nullptr;
            for (QWidget* w : dialogue.findChildren<QWidget*>())
                if (!page)
                    page = dynamic_cast<CIhmParamLdTexte*>(w);
            if (page) {
                page->EnsureInit();
                vu = true;
                fill(dialogue, *page);
            }
            dialogue.reject();
        });
        const CRect& rect = vue->GetObjet(LD_COLONNE_BOBINE, 0)->GetRect();
        const CPoint s = vue->GetScrollPos();
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
            QPoint((rect.left + rect.right) / 2 - s.x, rect.top + rect.Height() / 4 - s.y));
        ProcessEvents();
        EXPECT_TRUE(vu) << "no text page";
    }

    // The page made the current tab of its sheet, as a click on its tab does.
    static void MontrerPage(QDialog& dialogue, QWidget& page)
    {
        for (QObject* w = &page; w && w != &dialogue; w = w->parent())
            if (auto* onglets = qobject_cast<QTabWidget*>(w))
                onglets->setCurrentWidget(&page);
        QCoreApplication::processEvents();
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    CIhmBarreCoherence* coherence = nullptr;
};

// The texts a list draws in its rows, in order.
std::vector<STextePeint> TextesDesLignes(CIhmCtrlList& liste)
{
    liste.resize(std::max(liste.width(), 500), 400);
    return CTextesPeints::De(*liste.viewport());
}

// The texts drawn in a column, row by row: each text whose start lies in
// the column, joined to the texts of its row.
std::vector<QString> Colonne(CIhmCtrlList& liste, int colonne, const std::vector<STextePeint>& textes)
{
    const int gauche = liste.header()->sectionViewportPosition(colonne);
    const int droite = gauche + liste.header()->sectionSize(colonne);
    std::vector<QString> lignes;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        const QRect rang = liste.visualItemRect(liste.topLevelItem(i));
        QString ligne;
        for (const STextePeint& t : textes)
            if (t.gauche >= gauche && t.gauche < droite && t.y >= rang.top() && t.y <= rang.bottom() + 1)
                ligne += t.texte;
        lignes.push_back(ligne);
    }
    return lignes;
}

} // namespace

TEST_F(LdListesTest, RightAfterAnOpenTheCoherenceBarListsWhatVerifyLists)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // Nothing to report: the bar says so where its list stands.
    EXPECT_FALSE(coherence->GetListe()->isVisibleTo(coherence));
    coherence->resize(400, 120);
    const QImage vide = coherence->grab().toImage();
    int encre = 0;
    for (int x = 0; x < vide.width(); ++x)
        encre += qGray(vide.pixel(x, vide.height() / 2)) < 128 ? 1 : 0;
    EXPECT_GT(encre, 0) << "Rien à signaler";

    // I1 and I2 on rung 1, the count coil of C1 (preset 0) on rung 2 and
    // H1 on rung 3.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 1, 0));
    ASSERT_NO_FATAL_FAILURE(Bobine('C', 1, kComptage, 1));
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 1, 0, 2));
    EXPECT_TRUE(coherence->GetListe()->isVisibleTo(coherence));
    // The list is the themed one, under its own header.
    EXPECT_NE(dynamic_cast<CIhmCtrlHeader*>(coherence->GetListe()->header()), nullptr);
    const std::vector<std::string> avant = LignesCoherence();
    ASSERT_GT(avant.size(), 3u);

    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "coherence.qy2"));
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(Prendre());
    EXPECT_EQ(LignesCoherence(), avant);

    // Verify lists the same findings, in the same order, and nothing more.
    messages.calls.clear();
    ASSERT_TRUE(Run(kVerifier));
    ProcessEvents();
    ASSERT_EQ(messages.calls.size(), 1u);
    const std::string rapport = platform::Cp1252ToUtf8(messages.Textes().front());
    std::vector<std::string> verifie;
    std::istringstream lignes(rapport.substr(rapport.find("\n\n") + 2));
    for (std::string ligne; std::getline(lignes, ligne);)
        verifie.push_back(ligne);
    CIhmCtrlList* liste = coherence->GetListe();
    std::vector<std::string> listees;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        listees.push_back(liste->topLevelItem(i)->text(3).toStdString());
    EXPECT_EQ(verifie, listees) << rapport;
}

TEST_F(LdListesTest, TheCoherenceBarNamesACoilAsTheRungsShowIt)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_FALSE(PoliceSymbole().isEmpty());
    // Two state coils of Q6.
    ASSERT_NO_FATAL_FAILURE(Bobine('Q', 6, kEtat, 0));
    ASSERT_NO_FATAL_FAILURE(Bobine('Q', 6, kEtat, 1));
    CIhmCtrlList* liste = coherence->GetListe();
    std::vector<int> doubles;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        const QString texte = liste->topLevelItem(i)->text(3);
        EXPECT_FALSE(texte.contains(QChar(0xFA))) << texte.toStdString();
        if (texte.contains("plusieurs fois"))
            doubles.push_back(i);
    }
    ASSERT_EQ(doubles.size(), 2u);
    // The list reads "[Q6"; it draws the coil's glyph in the rungs' symbol
    // font, then the name, the whole description inside its column.
    EXPECT_TRUE(liste->topLevelItem(doubles[0])->text(3).contains("[Q6"));
    const std::vector<STextePeint> textes = TextesDesLignes(*liste);
    const QRect rang = liste->visualItemRect(liste->topLevelItem(doubles[0]));
    const int droite = liste->header()->sectionViewportPosition(3) + liste->header()->sectionSize(3);
    QString normal;
    int glyphes = 0;
    for (const STextePeint& t : textes) {
        if (t.y < rang.top() || t.y > rang.bottom() + 1 || t.gauche < liste->header()->sectionViewportPosition(3))
            continue;
        EXPECT_LE(t.droite, droite + 0.5) << t.texte.toStdString();
        if (t.police == PoliceSymbole())
            ++glyphes;
        else
            normal += t.texte;
    }
    EXPECT_EQ(glyphes, 1);
    EXPECT_TRUE(normal.startsWith("Bobine ")) << normal.toStdString();
    EXPECT_TRUE(normal.contains("Q6 utilis")) << normal.toStdString();
    EXPECT_FALSE(normal.contains(QChar(0xFA))) << normal.toStdString();

    // Verify names it the same way.
    messages.calls.clear();
    ASSERT_TRUE(Run(kVerifier));
    ProcessEvents();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().front().find('\xFA'), std::string::npos);
    EXPECT_NE(messages.Textes().front().find("[Q6"), std::string::npos) << messages.Textes().front();
}

TEST_F(LdListesTest, TheFastCounterIsK1InItsCellsAndInTheCoherenceBar)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // The module's fast counter is numbered with its family's letter.
    ASSERT_NE(Element('K', 1), nullptr);
    ASSERT_NO_FATAL_FAILURE(Deposer('K', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Bobine('K', 1, 0, 2));
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(0, 0), Element('K', 1));
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(2, LD_COLONNE_BOBINE), Element('K', 1));
    const std::vector<std::string> lignes = LignesCoherence();
    std::string toutes;
    for (const std::string& ligne : lignes)
        toutes += ligne + "\n";
    EXPECT_NE(toutes.find("001 001 K1 non connect"), std::string::npos) << toutes;
    EXPECT_NE(toutes.find("003 006 K1 non connect"), std::string::npos) << toutes;
    EXPECT_EQ(toutes.find("R1"), std::string::npos) << toutes;
}

TEST_F(LdListesTest, TheSearchBarDrawsEveryCoilWithItsLetterOrItsGlyphWhole)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_FALSE(PoliceSymbole().isEmpty());
    ASSERT_NO_FATAL_FAILURE(Bobine('Q', 6, kSet, 0));
    ASSERT_NO_FATAL_FAILURE(Bobine('Q', 6, kReset, 1));
    ASSERT_NO_FATAL_FAILURE(Bobine('C', 1, kComptage, 2));
    ASSERT_NO_FATAL_FAILURE(Bobine('C', 1, kRazCompteur, 3));
    ASSERT_NO_FATAL_FAILURE(Bobine('T', 1, kTempo, 4));
    ASSERT_NO_FATAL_FAILURE(Bobine('Q', 5, kEtat, 5));
    CIhmRechercheElem* recherche = cadre->GetRecherche();
    ASSERT_NE(recherche, nullptr);
    CIhmCtrlList* liste = recherche->GetListe();
    ASSERT_EQ(liste->topLevelItemCount(), 6);
    EXPECT_NE(dynamic_cast<CIhmCtrlHeader*>(liste->header()), nullptr);

    const std::vector<STextePeint> textes = TextesDesLignes(*liste);
    const std::vector<QString> es = Colonne(*liste, 1, textes);
    ASSERT_EQ(es.size(), 6u);
    EXPECT_EQ(es[0], "SQ6");
    EXPECT_EQ(es[1], "RQ6");
    EXPECT_EQ(es[2], "CC1");
    EXPECT_EQ(es[3], "RC1");
    EXPECT_EQ(es[4], "TT1");
    // The state coil: its glyph in the symbol font, then its name.
    EXPECT_TRUE(es[5].endsWith("Q5")) << es[5].toStdString();
    int glyphes = 0;
    const int gauche = liste->header()->sectionViewportPosition(1);
    const int droite = gauche + liste->header()->sectionSize(1);
    for (const STextePeint& t : textes) {
        if (t.gauche < gauche || t.gauche >= droite)
            continue;
        // Every name fits its column as the list first shows it.
        EXPECT_LE(t.droite, droite + 0.5) << t.texte.toStdString();
        glyphes += t.police == PoliceSymbole() ? 1 : 0;
    }
    EXPECT_EQ(glyphes, 1);
    // The glyph stays seen under the blanks drawn after it, at the head of
    // the cell where the name leaves room for it.
    const QImage image = liste->viewport()->grab().toImage();
    const QRect rang = liste->visualItemRect(liste->topLevelItem(5));
    int encre = 0;
    for (int y = rang.top(); y <= rang.bottom(); ++y)
        for (int x = gauche + 1; x < gauche + 8; ++x)
            encre += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(encre, 0);
    // The list holds the names as they read.
    EXPECT_EQ(liste->topLevelItem(5)->text(1), "[Q5");
    EXPECT_EQ(liste->topLevelItem(0)->text(1), "SQ6");
}

TEST_F(LdListesTest, TheTextPageListsItsVariablesOnTheThemedListNumbersOnThePanelColour)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Bobine('X', 1, 0, 0));
    EditeTexte([&](QDialog&, CIhmParamLdTexte& page) {
        CIhmCtrlList* liste = page.GetListe();
        ASSERT_GE(liste->topLevelItemCount(), 2);
        EXPECT_NE(dynamic_cast<CIhmCtrlHeader*>(liste->header()), nullptr);
        liste->resize(400, 200);
        liste->show();
        // The number column on the panel colour, a selected row's other
        // cells in the highlight.
        QTreeWidgetItem* premier = liste->topLevelItem(0);
        premier->setSelected(true);
        const QImage image = liste->viewport()->grab().toImage();
        const QRect rang = liste->visualItemRect(premier);
        const auto couleur = [&](int x) {
            const QRgb p = image.pixel(x, rang.top() + 1);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        };
        EXPECT_EQ(couleur(liste->columnWidth(0) - 3), THEME_PANEL_COLOR);
        EXPECT_EQ(couleur(liste->columnWidth(0) + liste->columnWidth(1) - 3), GetSysColor(COLOR_HIGHLIGHT));
        // Its heading still sorts: a click on the number reverses the rows.
        const QString numero = premier->text(0);
        CliquerEnTete(*liste, 0);
        EXPECT_NE(liste->topLevelItem(0)->text(0), numero);
    });
}

// The themed header is on the panel colour beyond its last item too.
TEST_F(LdListesTest, TheThemedHeaderIsOnThePanelColourBeyondItsLastItem)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Bobine('X', 1, 0, 0));
    EditeTexte([&](QDialog&, CIhmParamLdTexte& page) {
        CIhmCtrlList* liste = page.GetListe();
        auto* entete = dynamic_cast<CIhmCtrlHeader*>(liste->header());
        ASSERT_NE(entete, nullptr);
        liste->resize(entete->length() + 200, 200);
        liste->show();
        QCoreApplication::processEvents();
        ASSERT_LT(entete->length() + 100, entete->viewport()->width());
        const QImage image = entete->viewport()->grab().toImage();
        const auto couleur = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return RGB(qRed(p), qGreen(p), qBlue(p));
        };
        const int milieu = image.height() / 2;
        EXPECT_EQ(couleur(entete->length() + 50, milieu), THEME_PANEL_COLOR);
        EXPECT_EQ(couleur(image.width() - 2, milieu), THEME_PANEL_COLOR);
        EXPECT_EQ(couleur(entete->length() + 50, 1), THEME_PANEL_COLOR);
        // The items keep their frame: white at the top, black at the bottom.
        EXPECT_EQ(couleur(entete->sectionSize(0) / 2, 0), RGB(255, 255, 255));
        EXPECT_EQ(couleur(entete->sectionSize(0) / 2, image.height() - 1), RGB(0, 0, 0));
    });
}

namespace {

// The text page's "modification allowed" box comes and goes with the fields
// selected; the variable list below it stays where it is, so that a second
// double-click lands on the row aimed at.
TEST_F(LdListesTest, TheTextPageListStaysInPlaceWhileItsModificationBoxComesAndGoes)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Bobine('X', 1, 0, 0));
    EditeTexte([&](QDialog& dialogue, CIhmParamLdTexte& page) {
        MontrerPage(dialogue, page);
        CIhmCtrlList* liste = page.GetListe();
        QCheckBox* boite = page.GetModification();
        ASSERT_GE(liste->topLevelItemCount(), 1);
        ASSERT_TRUE(liste->isVisible());
        EXPECT_FALSE(boite->isVisible());
        const auto hauteurListe = [&] {
            QCoreApplication::processEvents();
            return liste->mapTo(&dialogue, QPoint(0, 0)).y();
        };
        const int avant = hauteurListe();

        // The date placed at the first cell: its field is selected and may
        // be made modifiable, so the box shows.
        QTreeWidgetItem* date = liste->topLevelItem(0);
        const QPoint surDate = liste->visualItemRect(date).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, surDate);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, surDate);
        ASSERT_EQ(page.GetEcran().GetScreenZone().nbChamps, 1);
        EXPECT_TRUE(boite->isVisible());
        EXPECT_EQ(hauteurListe(), avant);

        // A click on an empty cell of the last row: no field, no box.
        CIhmCtrlEditDisplay& ecran = page.GetEcran();
        CRect cellule;
        ASSERT_TRUE(ecran.GetCellRect(3, 10, cellule));
        QTest::mouseClick(ecran.viewport(), Qt::LeftButton, {},
            QPoint((cellule.left + cellule.right) / 2, (cellule.top + cellule.bottom) / 2));
        EXPECT_FALSE(boite->isVisible());
        EXPECT_EQ(hauteurListe(), avant);
    });
}

// A field carried onto another field's cells is refused and goes back
// where it was; the "modification allowed" box then shows that field's
// state again, ticked.
TEST_F(LdListesTest, AFieldDroppedOnAnotherGoesBackAndTheBoxShowsItsStateAgain)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Bobine('X', 1, 0, 0));
    EditeTexte([&](QDialog& dialogue, CIhmParamLdTexte& page) {
        MontrerPage(dialogue, page);
        CIhmCtrlList* liste = page.GetListe();
        QCheckBox* boite = page.GetModification();
        CIhmCtrlEditDisplay& ecran = page.GetEcran();
        ASSERT_GE(liste->topLevelItemCount(), 2);
        const auto centre = [&](int ligne, int colonne) {
            CRect c;
            EXPECT_TRUE(ecran.GetCellRect(ligne, colonne, c));
            return QPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2);
        };
        const auto placer = [&](int variable, int ligne) {
            QTest::mouseClick(ecran.viewport(), Qt::LeftButton, {}, centre(ligne, 0));
            const QPoint sur = liste->visualItemRect(liste->topLevelItem(variable)).center();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, sur);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, sur);
        };
        // The first two variables on the first two rows.
        placer(0, 0);
        placer(1, 1);
        ASSERT_EQ(ecran.GetScreenZone().nbChamps, 2) << liste->topLevelItem(1)->text(1).toStdString();
        // The second one chosen and made modifiable.
        QTest::mouseClick(ecran.viewport(), Qt::LeftButton, {}, centre(1, 1));
        ASSERT_TRUE(boite->isVisible());
        QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
        ASSERT_TRUE(boite->isChecked());
        ASSERT_EQ(ecran.GetSelectionModifiable(), 1);

        // Clicked again, pressed and carried one row up onto the first
        // field, released there.
        QTest::mouseClick(ecran.viewport(), Qt::LeftButton, {}, centre(1, 1));
        EXPECT_TRUE(boite->isVisible());
        EXPECT_TRUE(boite->isChecked());
        QTest::mousePress(ecran.viewport(), Qt::LeftButton, {}, centre(1, 1));
        ASSERT_TRUE(ecran.IsDragging());
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(centre(0, 1)),
            ecran.viewport()->mapToGlobal(QPointF(centre(0, 1))), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(ecran.viewport(), &mouvement);
        QTest::mouseRelease(ecran.viewport(), Qt::LeftButton, {}, centre(0, 1));
        ASSERT_FALSE(ecran.IsDragging());

        // Back on its row, still modifiable, chosen, and the box ticked.
        const SIhmDisplayChamp* champ = ecran.GetScreenZone().FindChampInRect(CRect(1, 1, 2, 2));
        ASSERT_NE(champ, nullptr);
        EXPECT_EQ(champ->y, 1);
        EXPECT_TRUE(champ->IsModifiable());
        EXPECT_EQ(ecran.GetSelectionModifiable(), 1);
        EXPECT_TRUE(boite->isVisible());
        EXPECT_TRUE(boite->isChecked());
    });
}

} // namespace

// Outils > Renuméroter les fonctions on a ladder program leaves each element
// its name: the rungs, the coherence bar and the file saved and opened again
// name I1, I2 and C1 as before (an element's number is its letter and index).
TEST_F(LdListesTest, RenumberingTheFunctionsOfALadderProgramKeepsEachElementsName)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 1, 0));
    ASSERT_NO_FATAL_FAILURE(Bobine('C', 1, kComptage, 1));
    const std::vector<std::string> avant = LignesCoherence();
    ASSERT_FALSE(avant.empty());
    CFctBase* i1 = Element('I', 1);
    ASSERT_NE(i1, nullptr);
    const uint16_t numero = i1->GetNumero();
    const std::string nom = i1->GetNom();

    constexpr uint32_t kIdsPopOutils = 35096;
    constexpr uint32_t kRenumeroterFonctions = 32828;
    ASSERT_TRUE(ChoisirMenu(kIdsPopOutils, kRenumeroterFonctions));
    ProcessEvents();
    EXPECT_EQ(i1->GetNumero(), numero);
    EXPECT_EQ(i1->GetNom(), nom);
    EXPECT_EQ(LignesCoherence(), avant);

    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "renumerote.qy2"));
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(Prendre());
    ASSERT_NE(Element('I', 1), nullptr);
    EXPECT_EQ(Element('I', 1)->GetNom(), nom);
    EXPECT_EQ(LignesCoherence(), avant);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
