// The ladder edit frame in the running program: a new ladder project shows
// its numbered rungs and the element bars; elements dropped into the cells
// and a traced wire make a connected rung, kept through save and reopen;
// rows are inserted as one undo step; the dock layouts follow the mode;
// the texts view lists the element families and takes their comments.
#include "LatenceBoucle.h"
#include "FichierAbime.h"
#include "LdEssai.h"
#include "PeinturesEssai.h"
#include "TextesPeints.h"
#include "ProgrammeTestSupport.h"

#include "editviews/IhmBlocBarreFonct.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdFaceAvantView.h"
#include "editviews/IhmLdParamView.h"
#include "editviews/IhmLdTextesView.h"
#include "editviews/IhmRechercheElem.h"
#include "bars/BarMain.h"
#include "views/Recherche.h"
#include "dialogs/IhmDlgParam.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamLdTexte.h"
#include "parampages/IhmParamPropSheet.h"
#include "controls/IhmCtrlEditDisplay.h"
#include "graphics/GfxNote.h"

#include "Language.h"
#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "bars/BarEdit.h"
#include "bars/BarFct.h"
#include "bars/BarHeaderGrille.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"
#include "frames/Menus.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "controls/IhmCtrlJauge.h"
#include "controls/IhmCtrlList.h"
#include "core/DevQ2.h"
#include "core/DllDC42.h"
#include "documents/IhmLdDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"
#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmDlgTransfert.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Travail.h"
#include "Settings.h"
#include "controls/IhmCtrlList.h"
#include "core/DevQ2.h"

#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QDockWidget>
#include <QHeaderView>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QPushButton>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QApplication>
#include <QFontMetrics>

#include <functional>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

enum : uint32_t {
    kClose = 57602,
    kOpen = 57601,
    kUndo = 57643,
    kSimulation = 32812,
    kEdition = 32811,
    kInsererLigne = 32917,
    kSupprimerLigne = 32981,
    kFerme = 33084,
    kSelectAll = 57642,
    kClear = 57632,
    kCopy = 57634,
    kPaste = 57637,
    kSaisieLadder = 32918,
    kSaisieQuarn = 32919,
    kVueTextes = 33114,
    kVueParametres = 33113,
    kZoom50 = 32952,
};

class LdEditFrameTest : public ProgrammeTest {
protected:
    // Edition > Rechercher, the text typed in the dialog's field: the dialog
    // and its "Suivant" button.
    void Rechercher(const char* texte, CIhmDlgRecherche*& dialogue, QPushButton*& suivant)
    {
        ASSERT_TRUE(Run(57636));
        dialogue = Frame()->GetDlgRecherche();
        ASSERT_NE(dialogue, nullptr);
        suivant = nullptr;
        for (QPushButton* bouton : dialogue->findChildren<QPushButton*>())
            if (bouton->text() == "Suivant")
                suivant = bouton;
        ASSERT_NE(suivant, nullptr);
        dialogue->GetChamp()->clear();
        QTest::keyClicks(dialogue->GetChamp(), texte);
    }
    // Module > module choice answered with the smaller ladder module, whose
    // lack of Q8 and of lines beyond its own is confirmed.
    void ChoisirLeModulePlusPetit()
    {
        AnswerNextDialog<CIhmChoixModule>([](CIhmChoixModule& assistant) {
            while (assistant.GetPage() != 1)
                assistant.Precedent();
            for (int c = 0; c < static_cast<int>(assistant.GetBoutonsCategories().size()); ++c) {
                assistant.ChoisirCategorie(c);
                CIhmCtrlList* liste = assistant.GetListeModules();
                for (int i = 0; i < liste->topLevelItemCount(); ++i)
                    if (static_cast<CDevQ2*>(liste->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())->GetNom()
                        == "Q2M10RAD") {
                        liste->setCurrentItem(liste->topLevelItem(i));
                        assistant.SetLangage(1);
                        assistant.Terminer();
                        return;
                    }
            }
            ADD_FAILURE() << "no Q2M10RAD in the module choice";
            assistant.reject();
        });
        AnswerNextDialog([](QDialog& perdus) { perdus.accept(); });
    }
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(Prendre());
        // The module choice gave the program the rung grid of the module's
        // ladder mode; the view shows it at its next paint.
        ASSERT_NE(doc->GetGrille(), nullptr);
        Agrandir();
    }
    // The frame's window made large enough for the rungs beside and over
    // the bars.
    void Agrandir()
    {
        Frame()->GetZoneMdi()->activeSubWindow()->resize(1500, 1000);
        ProcessEvents();
        vue->RendreImage();
    }
    void Prendre() { PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc); }
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    CPoint Centre(int c, int r) const
    {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // A drag of the element out of its bar, dropped on the cell.
    void Deposer(char lettre, int n, int c, int r)
    {
        SCOPED_TRACE(std::string(1, lettre) + std::to_string(n));
        DeposerElementLd(*cadre, *vue, Element(lettre, n), c, r);
    }
    void Glisser(const CPoint& de, const CPoint& a)
    {
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(de));
        QTest::mouseMove(vue->viewport(), Client(a));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(a));
    }
    // A point of a cell above its wire, where its element is drawn.
    QPoint AuDessusDuFil(int c, int r) const
    {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        return Client(CPoint((rect.left + rect.right) / 2, rect.top + rect.Height() / 4));
    }
    // A click on a cell, above its wire.
    void Cliquer(int c, int r, Qt::KeyboardModifiers touches = {})
    {
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, touches, AuDessusDuFil(c, r));
    }
    // A key pressed and released on the view while the modifiers given are
    // held: their own presses and releases are the test's to send, where
    // QTest sends them around each key.
    void Touche(Qt::Key touche, Qt::KeyboardModifiers tenues)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evenement(type, touche, tenues);
            QCoreApplication::sendEvent(vue, &evenement);
        }
    }
    // A double click on a cell, above its wire: the element's parameters.
    void DoubleCliquer(int c, int r)
    {
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, AuDessusDuFil(c, r));
    }
    std::vector<uint16_t> Mots() const
    {
        std::vector<uint16_t> mots;
        CFctLdDispatcher* grille = doc->GetGrille();
        for (int r = 0; r < grille->GetNbLignes(); ++r)
            for (int c = 0; c < LD_NB_COLONNES; ++c)
                mots.push_back(grille->GetCellule(r, c));
        return mots;
    }
    // Rung 1: I1 dropped in column 0, Q1 in the coil column, and the wire
    // traced from I1's right side to the coil.
    void RungI1Q1()
    {
        ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
        ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
        const CRect& debut = vue->GetObjet(1, 0)->GetRect();
        Glisser(CPoint(debut.left + debut.Width() / 2, (debut.top + debut.bottom) / 2), Centre(4, 0));
    }

    // The texts view, shown through its command.
    CIhmLdTextesView* Textes()
    {
        EXPECT_TRUE(Run(kVueTextes));
        ProcessEvents();
        return cadre->GetVueTextes();
    }
    // The "Bloc" column dragged 60 pixels wider by its divider, then the
    // divider double-clicked without a move between the clicks.
    static void ElargirPuisAjusterBloc(CIhmGrilleSaisieTextes* grille)
    {
        const int bloc = grille->GetColWidth(1);
        const QPoint divider(grille->GetColWidth(0) + bloc, grille->GetRowHeight(0) / 2);
        QTest::mouseMove(grille->viewport(), divider);
        QMouseEvent survol(QEvent::MouseMove, QPointF(divider), grille->viewport()->mapToGlobal(QPointF(divider)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grille->viewport(), &survol);
        QTest::mousePress(grille->viewport(), Qt::LeftButton, {}, divider);
        QTest::mouseRelease(grille->viewport(), Qt::LeftButton, {}, divider + QPoint(60, 0));
        ASSERT_EQ(grille->GetColWidth(1), bloc + 60);
        const QPoint nouveau = divider + QPoint(60, 0);
        QTest::mousePress(grille->viewport(), Qt::LeftButton, {}, nouveau);
        QTest::mouseRelease(grille->viewport(), Qt::LeftButton, {}, nouveau);
        QMouseEvent double_(QEvent::MouseButtonDblClick, QPointF(nouveau),
            grille->viewport()->mapToGlobal(QPointF(nouveau)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grille->viewport(), &double_);
        QTest::mouseRelease(grille->viewport(), Qt::LeftButton, {}, nouveau);
    }
    static int LigneDe(CIhmGrilleSaisieTextes* grille, CFctBase* element)
    {
        for (int r = 1; r < grille->GetRowCount(); ++r)
            if (grille->GetElement(r) == element)
                return r;
        return -1;
    }

    // The panel entry started on the rungs I1-Q1, its screen shown.
    void EntrerSurLePanneau()
    {
        ASSERT_TRUE(Run(kSaisieQuarn));
        CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
        ASSERT_TRUE(panneau && panneau->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
        ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q1"; })) << panneau->GetLigne(0);
    }
    // The panel's keys clicked with the mouse, the simulation held back
    // (as on a busy machine, where no cycle runs between a press and its
    // release): DOWN, then UP with the keyboard's Shift held, which places
    // the first contact on row 2; its number shows beside the cursor on the
    // row's letter.
    void EntrerUnContact()
    {
        CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
        const auto clic = [&](uint8_t touche) {
            doc->GetMonitor().SetFige(true);
            const QPoint centre = CIhmFaceAvantView::RectTouche(touche).center();
            QTest::mousePress(panneau, Qt::LeftButton, {}, centre);
            QTest::mouseRelease(panneau, Qt::LeftButton, {}, centre);
            doc->GetMonitor().SetFige(false);
        };
        panneau->setFocus();
        clic(FA_TOUCHE_BAS);
        QTest::keyPress(panneau, Qt::Key_Shift);
        clic(FA_TOUCHE_HAUT);
        QTest::keyRelease(panneau, Qt::Key_Shift);
        ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(1).substr(1, 2) == "1 "; })) << panneau->GetLigne(1);
    }
    // The next wait of a reading of the panel entry's program: once the
    // reading is over, the call given runs there as the wait's loop would
    // run it, with what it queues.
    void PendantLaRelecture(std::function<void()> appel)
    {
        SIhmTransfertServices& services = IhmTransfertServices();
        if (!attendreEchange)
            attendreEchange = services.attendreEchange;
        appelRelecture = std::move(appel);
        services.attendreEchange = [this](const std::shared_ptr<platform::Travail>& travail) {
            if (const std::function<void()> a = std::exchange(appelRelecture, nullptr)) {
                EXPECT_TRUE(travail->Attendre(60000));
                a();
                QCoreApplication::sendPostedEvents();
            }
            attendreEchange(travail);
        };
    }
    void TearDown() override
    {
        if (attendreEchange)
            IhmTransfertServices().attendreEchange = attendreEchange;
        ProgrammeTest::TearDown();
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    std::function<void()> appelRelecture;
    decltype(SIhmTransfertServices::attendreEchange) attendreEchange;
};

} // namespace

TEST_F(LdEditFrameTest, ANewLadderProjectShowsNumberedRungsColumnsAndElementBars)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    EXPECT_EQ(vue->GetKind(), uint32_t(GFX_VUE_LD_EDITION));
    EXPECT_EQ(doc->GetLangage(), FCT_LANGAGE_LADDER);
    const int lignes = doc->GetNbLignes();
    ASSERT_GT(lignes, 0);
    EXPECT_EQ(vue->GetFond().GetNbLignes(), lignes);
    // Seven objects a row: five contacts, the coil and the comment.
    EXPECT_EQ(vue->GetGestVue().GetCount(), lignes * 7);
    EXPECT_TRUE(vue->GetCellule(LD_COLONNE_BOBINE, 0)->IsBobine());
    EXPECT_EQ(vue->GetObjet(6, 0)->GetKind(), uint32_t(OBJ_GFX_LD_TEXTE));
    // The row-number band is drawn in grey with its numbers; the cells on
    // white.
    const QImage image = vue->RendreImage();
    const CRect& premiere = vue->GetObjet(0, 0)->GetRect();
    const int y = (premiere.top + premiere.bottom) / 2;
    int sombres = 0;
    for (int x = premiere.left - 28; x < premiere.left - 2; ++x)
        sombres += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(sombres, 0) << "the row number";
    EXPECT_EQ(image.pixel(premiere.left - 15, premiere.top + 3) & 0xFFFFFF, 0xD6D3CEu);
    // The element bars list the module's elements.
    ASSERT_NE(cadre->GetBarre(CIhmLdEditFrame::ID_BARRE_ENTREES), nullptr);
    EXPECT_GT(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_ENTREES)->count(), 0);
    EXPECT_GT(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_SORTIES)->count(), 0);
    // The FBD block families are not offered beside the rungs.
    EXPECT_EQ(cadre->GetBarreFonctions(), nullptr);
    EXPECT_EQ(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_ENTREES)->item(0)->text(), "I1");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A ladder project whose file has a damaged row comment (its end byte cut,
// or written over) opens through File > Open with everything else: that
// comment alone goes, and one message names its row.
TEST_F(LdEditFrameTest, ADamagedRowCommentGoesAloneAndTheRestOpens)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    const int derniere = vue->GetFond().GetNbLignes() - 1;
    const std::map<int, std::string> commentaires = {
        {0, "Pompe"}, {1, "Arret"}, {2, ""}, {3, "Marche"}, {4, "Niveau"}, {derniere, "Fin du programme"}};
    for (int r = 0; r <= derniere; ++r)
        vue->GetFond().SetCommentaire(r, commentaires.count(r) ? commentaires.at(r) : "");
    const std::filesystem::path sain = Folder() / "Q2User" / "lignes.qy2";
    ASSERT_TRUE(SaveAsClose(sain));
    const CFichierAbime fichier(sain);
    const auto fin = [&](const std::string& texte) { return fichier.Fin(texte); };
    const auto sans = [&](size_t at) { return fichier.Sans(at); };
    const auto avec = [&](size_t at, char c) { return fichier.Avec(at, c); };
    struct SCas {
        const char* nom;
        std::string fichier;
        int perdue; // the row whose comment goes
    };
    const SCas cas[] = {
        {"a comment without its end byte", sans(fin("Arret")), 1},
        {"a comment too long: its end byte written over", avec(fin("Arret"), 'x'), 1},
        {"a comment before another, written over", avec(fin("Marche"), 'x'), 3},
        {"the first comment", avec(fin("Pompe"), 'x'), 0},
        {"the comment before the last", sans(fin("Niveau")), 4},
        {"the last comment without its end byte", sans(fin("Fin du programme")), derniere},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::filesystem::path chemin = Folder() / "Q2User" / "abime.qy2";
        std::ofstream(chemin, std::ios::binary | std::ios::trunc) << c.fichier;
        messages.calls.clear();
        AnswerNextFileDialog(chemin);
        ASSERT_TRUE(Run(kOpen));
        ASSERT_NO_FATAL_FAILURE(Prendre());
        // Every row's comment is there, but the damaged one; the rung too.
        for (int r = 0; r <= derniere; ++r) {
            const std::string* lu = vue->GetFond().GetCommentaire(r);
            const std::string attendu = r == c.perdue || !commentaires.count(r) ? "" : commentaires.at(r);
            EXPECT_EQ(lu ? *lu : std::string(), attendu) << "row " << r;
        }
        EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));
        EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 0)->GetFonction(), Element('Q', 1));
        // One message names what went.
        ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
        const std::string texte = messages.Textes().front();
        EXPECT_NE(texte.find("abime.qy2"), std::string::npos) << texte;
        EXPECT_NE(texte.find("- " + FormatLang(37599, c.perdue + 1) + "\n"), std::string::npos) << texte;
        ASSERT_TRUE(Run(kClose));
    }
}

TEST_F(LdEditFrameTest, ContactAndCoilWiredMakeAConnectedRungKeptThroughSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    CFctLdDispatcher* grille = doc->GetGrille();
    EXPECT_EQ(grille->GetBlocCellule(0, 0), Element('I', 1));
    EXPECT_EQ(grille->GetBlocCellule(0, LD_COLONNE_BOBINE), Element('Q', 1));
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
        EXPECT_TRUE(grille->IsCelluleOccupee(0, c)) << c;
    EXPECT_EQ(doc->GetUndoLibelleId(), 39032u);
    // The rows gauge of the status bar counts the used row.
    vue->RendreImage();
    ASSERT_NE(vue->GetJauge(), nullptr);
    EXPECT_EQ(vue->GetJauge()->GetElementCount(), doc->GetNbLignes());
    EXPECT_EQ(vue->GetJauge()->GetUsedCount(), 1);
    EXPECT_EQ(vue->GetJauge()->m_nMarker, 0);
    std::vector<SIhmResultatCheck> resultats;
    EXPECT_TRUE(doc->CheckLiensLd(resultats)) << resultats.front().texte;

    // A contact alone in column 3 of the next row is reported.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 3, 1));
    resultats.clear();
    EXPECT_FALSE(doc->CheckLiensLd(resultats));
    ASSERT_FALSE(resultats.empty());
    EXPECT_EQ(resultats.front().id, 41007u);
    // Set normally closed through the context menu's command, then the
    // row's comment.
    Cliquer(3, 1);
    Frame()->Commande(kFerme);
    ASSERT_TRUE(Run(kFerme));
    EXPECT_TRUE(grille->IsCelluleFlag(1, 3));
    *vue->GetFond().GetCommentaire(0) = "Pompe";

    const std::vector<uint16_t> mots = Mots();
    const std::filesystem::path chemin = Folder() / "Q2User" / "rungs.qy2";
    ASSERT_TRUE(SaveAsClose(chemin));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    ASSERT_NO_FATAL_FAILURE(Prendre());
    Agrandir();
    EXPECT_EQ(Mots(), mots);
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 0)->GetFonction(), Element('Q', 1));
    ASSERT_NE(vue->GetFond().GetCommentaire(0), nullptr);
    EXPECT_EQ(*vue->GetFond().GetCommentaire(0), "Pompe");
    // The program read back compiles as it did before its save.
    EXPECT_FALSE(IsErreurCompilateur(doc->CompilerGraphe()));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The wire of an empty cell is where a trace starts: a click there without
// a move traces nothing and takes no undo step; pressed and dragged, it
// traces.
TEST_F(LdEditFrameTest, AClickOnTheWireOfAnEmptyCellTracesNothingADragFromThereTraces)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    const std::vector<uint16_t> vide = Mots();
    const uint32_t undo = doc->GetUndoLibelleId();
    const QPoint surLeFil = Client(Centre(1, 0));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, surLeFil);
    ProcessEvents();
    EXPECT_EQ(Mots(), vide);
    EXPECT_EQ(doc->GetUndoLibelleId(), undo);
    EXPECT_FALSE(doc->IsModified());

    Glisser(Centre(1, 0), Centre(3, 0));
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(doc->GetGrille()->IsCelluleOccupee(0, c)) << c;
    EXPECT_EQ(doc->GetUndoLibelleId(), 39032u);
}

// A trace started again on a wire it drew takes that wire away and nothing
// else: a vertical link erased leaves the rungs it joined whole, and a rung's
// wire erased leaves the vertical links on its cells.
TEST_F(LdEditFrameTest, ATraceDrawnAgainOnItsWireErasesOnlyThatWire)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // Three rungs wired across columns 1 to 4, the first two between a
    // contact and a coil.
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 1));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 2, LD_COLONNE_BOBINE, 1));
    for (int r = 1; r <= 2; ++r)
        Glisser(Centre(1, r), Centre(4, r));
    CFctLdDispatcher* grille = doc->GetGrille();
    for (int r = 0; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c)
            ASSERT_TRUE(grille->IsCelluleOccupee(r, c)) << r << "," << c;
    const std::vector<uint16_t> rungs = Mots();
    const auto mot = [&](const std::vector<uint16_t>& mots, int r, int c) { return mots[size_t(r * LD_NB_COLONNES + c)]; };
    // On the right edge of a cell, below its wire: where a link down starts.
    const auto basDroite = [&](int c, int r) {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        return CPoint(rect.right - 1, rect.top + rect.Height() * 3 / 4);
    };

    struct SCas {
        int colonne;
        int derniere;
    };
    for (const SCas cas : {SCas{2, 1}, SCas{3, 2}}) {
        SCOPED_TRACE("column " + std::to_string(cas.colonne) + " down to row " + std::to_string(cas.derniere));
        Glisser(basDroite(cas.colonne, 0), basDroite(cas.colonne, cas.derniere));
        std::vector<uint16_t> attendus = rungs;
        for (int r = 0; r <= cas.derniere; ++r)
            attendus[size_t(r * LD_NB_COLONNES + cas.colonne)] |= (r > 0 ? LD_CELLULE_LIEN_A : 0)
                | (r < cas.derniere ? LD_CELLULE_LIEN_B : 0);
        EXPECT_EQ(Mots(), attendus) << "drawn";
        EXPECT_EQ(doc->GetUndoLibelleId(), 39032u);
        // The same trace again erases the link: the rungs keep their wires.
        Glisser(basDroite(cas.colonne, 0), basDroite(cas.colonne, cas.derniere));
        EXPECT_EQ(Mots(), rungs) << "erased";
    }

    // A link between the first two rungs, then the first rung's wire erased
    // over columns 1 to 3: those cells lose their wire and keep the link;
    // the contact, the coil and the wire of column 4 stay.
    Glisser(basDroite(2, 0), basDroite(2, 1));
    const std::vector<uint16_t> lies = Mots();
    ASSERT_TRUE(grille->IsLienB(0, 2) && grille->IsLienA(1, 2));
    Glisser(Centre(1, 0), Centre(3, 0));
    std::vector<uint16_t> attendus = lies;
    for (int c = 1; c <= 3; ++c)
        attendus[size_t(c)] = static_cast<uint16_t>(mot(lies, 0, c) & ~LD_CELLULE_ITEM);
    EXPECT_EQ(Mots(), attendus);
    EXPECT_TRUE(grille->IsLienB(0, 2));
    EXPECT_TRUE(grille->IsCelluleOccupee(0, 4));
    EXPECT_EQ(grille->GetBlocCellule(0, 0), Element('I', 1));
    EXPECT_EQ(grille->GetBlocCellule(0, LD_COLONNE_BOBINE), Element('Q', 1));
    // Undone, the wire is back.
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Mots(), lies);
}

TEST_F(LdEditFrameTest, RowsAreInsertedAndDeletedAsOneUndoStepEach)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    const int lignes = doc->GetNbLignes();
    const std::vector<uint16_t> avant = Mots();
    const int undo = doc->GetNbUndo();

    Cliquer(2, 0);
    ASSERT_TRUE(Run(kInsererLigne));
    EXPECT_EQ(doc->GetNbLignes(), lignes);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39033u);
    CFctLdDispatcher* grille = doc->GetGrille();
    EXPECT_EQ(grille->GetCellule(0, 0), 0);
    EXPECT_EQ(grille->GetBlocCellule(1, 0), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(0, 1)->GetFonction(), Element('I', 1));
    EXPECT_EQ(grille->GetBlocCellule(1, LD_COLONNE_BOBINE), Element('Q', 1));

    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Mots(), avant);
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));

    // Insert is the key's too; delete brings the rung back up.
    Cliquer(2, 0);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Insert);
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(1, 0), Element('I', 1));
    Cliquer(2, 0);
    ASSERT_TRUE(Run(kSupprimerLigne));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39034u);
    EXPECT_EQ(Mots(), avant);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// At another zoom the rows scale and the columns keep sharing the width:
// the frame of a selected cell follows the cell.
TEST_F(LdEditFrameTest, AtHalfZoomTheSelectedCellsFrameStaysOnTheCell)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    Cliquer(LD_COLONNE_BOBINE, 2);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    ASSERT_TRUE(Run(kZoom50));
    ProcessEvents();
    ASSERT_EQ(vue->GetNumerateur() * 2, vue->GetDenominateur());
    const CRect cellule = vue->GetObjet(LD_COLONNE_BOBINE, 2)->GetRect();
    auto* cadre = dynamic_cast<CGfxSelection*>(vue->GetSelection().GetHead());
    ASSERT_NE(cadre, nullptr);
    const CRect r = cadre->GetRect();
    EXPECT_TRUE(r.left <= cellule.left && r.right >= cellule.right && r.top <= cellule.top
                && r.bottom >= cellule.bottom && r.Width() < cellule.Width() + 20)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom << " for " << cellule.left << ","
        << cellule.top << "," << cellule.right << "," << cellule.bottom;
    // And it is drawn there: the window shows what a whole drawing shows.
    EXPECT_EQ(PixelsPerimes(*vue), 0);
}

TEST_F(LdEditFrameTest, KeysMoveTheCellSpaceTogglesDeleteClearsAndCopyPastesARung)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    CFctLdDispatcher* grille = doc->GetGrille();
    Cliquer(1, 0);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Left);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), vue->GetObjet(0, 0));
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_TRUE(grille->IsCelluleFlag(0, 0));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39021u);
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_FALSE(grille->IsCelluleFlag(0, 0));

    // Shift held, End draws a band to the last row of the column; its
    // cells are selected when Shift is released.
    QTest::keyPress(vue, Qt::Key_Shift);
    Touche(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    QTest::keyRelease(vue, Qt::Key_Shift);
    EXPECT_EQ(static_cast<int>(vue->ObjetsLdSelectionnes().size()), doc->GetNbLignes());

    // The whole first rung copied onto the second row.
    Cliquer(0, 0);
    Cliquer(LD_COLONNE_BOBINE, 0, Qt::ShiftModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 6u);
    ASSERT_TRUE(Run(kCopy));
    Cliquer(0, 2);
    ASSERT_TRUE(Run(kPaste));
    for (int c = 0; c < LD_NB_COLONNES; ++c)
        EXPECT_EQ(grille->GetCellule(2, c), grille->GetCellule(0, c)) << c;
    EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 2)->GetFonction(), Element('Q', 1));

    // A copied coil has no place on a contact cell; Space with two cells
    // selected toggles nothing.
    Cliquer(LD_COLONNE_BOBINE, 0);
    ASSERT_TRUE(Run(kCopy));
    Cliquer(0, 3);
    ASSERT_TRUE(Run(kPaste));
    EXPECT_EQ(grille->GetCellule(3, 0), 0);
    Cliquer(0, 0);
    Cliquer(1, 0, Qt::ControlModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 2u);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_FALSE(grille->IsCelluleFlag(0, 0));

    // Delete clears the selected cells; the rung is gone from the grid.
    Cliquer(0, 2);
    Cliquer(LD_COLONNE_BOBINE, 2, Qt::ShiftModifier);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Delete);
    for (int c = 0; c < LD_NB_COLONNES; ++c)
        EXPECT_EQ(grille->GetCellule(2, c), 0) << c;
    EXPECT_EQ(doc->GetUndoLibelleId(), 39006u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Shift held, the moving keys draw a band from the last selected cell, which
// is selected alone; the band's cells are selected when Shift is released.
// With Control held too, the cells selected before stay selected.
TEST_F(LdEditFrameTest, ShiftAndTheMovingKeysDrawABandWhoseCellsAreSelectedWhenShiftIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    const auto selection = [&] {
        std::set<std::pair<int, int>> places;
        for (CGfxObjet* objet : vue->ObjetsLdSelectionnes())
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < LD_NB_COLONNES; ++c)
                    if (vue->GetObjet(c, r) == objet)
                        places.insert({c, r});
        return places;
    };
    // The band's dotted frame, as the window shows it, between the centres
    // of two cells.
    const auto bande = [&](int c0, int r0, int c1, int r1) {
        const QImage image = vue->viewport()->grab().toImage();
        const QColor trait(0, 0, 128);
        int n = 0;
        for (int y = Client(Centre(c0, r0)).y(); y <= Client(Centre(c1, r1)).y(); ++y)
            n += image.pixelColor(Client(Centre(c0, r0)).x(), y) == trait;
        return n;
    };
    Cliquer(0, 0);
    Cliquer(3, 3, Qt::ControlModifier);
    ASSERT_EQ(selection().size(), 2u);
    vue->setFocus();
    QTest::keyPress(vue, Qt::Key_Shift);
    Touche(Qt::Key_Right, Qt::ShiftModifier);
    Touche(Qt::Key_Down, Qt::ShiftModifier);
    // Until Shift is released, only the band grows.
    EXPECT_EQ(selection(), (std::set<std::pair<int, int>>{{3, 3}}));
    EXPECT_GT(bande(3, 3, 4, 4), 5);
    QTest::keyRelease(vue, Qt::Key_Shift);
    EXPECT_EQ(selection(), (std::set<std::pair<int, int>>{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    EXPECT_EQ(bande(3, 3, 4, 4), 0);

    // Control and Shift: the band is added to what was selected.
    Cliquer(0, 0);
    Cliquer(3, 3, Qt::ControlModifier);
    vue->setFocus();
    QTest::keyPress(vue, Qt::Key_Control);
    QTest::keyPress(vue, Qt::Key_Shift, Qt::ControlModifier);
    Touche(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(vue, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(vue, Qt::Key_Control);
    EXPECT_EQ(selection(), (std::set<std::pair<int, int>>{{0, 0}, {3, 3}, {3, 4}}));
    // Without Shift, a moving key selects the next cell alone.
    QTest::keyClick(vue, Qt::Key_Down);
    EXPECT_EQ(selection(), (std::set<std::pair<int, int>>{{3, 5}}));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Cells that another program could put on the clipboard or drop: a record
// whose offsets leave the rungs or reach the int limits, or that names a coil
// input the element lacks, is refused whole.
TEST_F(LdEditFrameTest, CraftedCellRecordsAreRefusedWholeAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    struct Place {
        qint32 dc, dr;
        bool bobine;
        quint16 numero;
        quint32 index;
    };
    const auto record = [](const std::vector<Place>& places) {
        QByteArray octets;
        QDataStream out(&octets, QIODevice::WriteOnly);
        out << quint32(places.size());
        for (const Place& p : places)
            out << p.dc << p.dr << p.bobine << false << p.numero << p.index << quint32(0) << QByteArray();
        return octets;
    };
    const quint16 i1 = Element('I', 1)->GetNumero();
    const quint16 q1 = Element('Q', 1)->GetNumero();
    struct Cas {
        const char* nom;
        std::vector<Place> places;
    };
    const Cas cas[] = {
        {"offset at INT_MAX", {{0, 0, false, i1, 0}, {INT32_MAX, 0, false, i1, 0}}},
        {"offset at INT_MIN", {{0, INT32_MIN, false, i1, 0}}},
        {"row offset past the rungs", {{0, doc->GetNbLignes(), false, i1, 0}}},
        {"a coil input the element lacks", {{LD_COLONNE_BOBINE, 0, true, q1, 1000}}},
    };
    Cliquer(0, 3);
    const std::vector<uint16_t> avant = Mots();
    const uint32_t undo = doc->GetUndoLibelleId();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto* data = new QMimeData;
        data->setData(kMimeCellulesLd, record(c.places));
        QGuiApplication::clipboard()->setMimeData(data);
        Run(kPaste);
        QMimeData depose;
        depose.setData(kMimeCellulesLd, record(c.places));
        EXPECT_EQ(vue->DeposerCellules(depose, Centre(0, 3)), 0);
        EXPECT_EQ(Mots(), avant);
        EXPECT_EQ(doc->GetUndoLibelleId(), undo);
    }
    // The same record with sound places is pasted.
    auto* data = new QMimeData;
    data->setData(kMimeCellulesLd, record({{0, 0, false, i1, 0}}));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(Run(kPaste));
    EXPECT_EQ(vue->GetCellule(0, 3)->GetFonction(), Element('I', 1));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The backlight has nothing to set in its sheet: the comment page alone.
TEST_F(LdEditFrameTest, TheBacklightCoilOpensTheCommentPageAlone)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('L', 1, LD_COLONNE_BOBINE, 0));
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
        ASSERT_NE(dlg, nullptr);
        ouvert = true;
        ASSERT_EQ(dlg->GetSheet().GetPageCount(), 1);
        EXPECT_EQ(dlg->GetSheet().GetPage(0)->GetTemplateId(), CIhmParamCommun::IDD);
        dialogue.reject();
    });
    DoubleCliquer(LD_COLONNE_BOBINE, 0);
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, ADoubleClickOnAnElementOpensItsParameters)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    DoubleCliquer(LD_COLONNE_BOBINE, 0);
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    // An empty cell opens nothing.
    DoubleCliquer(2, 3);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, InRunModesTheRungsShowTheLiveStatesOnATimer)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    EXPECT_FALSE(vue->IsRafraichissementLive());
    doc->SetMode(IIhmProjetDoc::kSimulation);
    EXPECT_TRUE(vue->IsRafraichissementLive());
    // Ticks run with the monitoring thread's lock and draw the rung: a
    // timer started after the view's, with twice its period, times out
    // after the view's first tick at least, however late the loop runs
    // (due timers go in the order of their times).
    bool apres = false;
    QTimer::singleShot(2 * CIhmLdEditView::kPeriodeLive, vue, [&apres] { apres = true; });
    ASSERT_TRUE(WaitFor([&apres] { return apres; }));
    vue->RafraichirLive();
    const QImage image = vue->RendreImage();
    EXPECT_FALSE(image.isNull());
    doc->SetMode(IIhmProjetDoc::kEdition);
    EXPECT_FALSE(vue->IsRafraichissementLive());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TextsViewListsEveryFamilyOrTheElementsInUse)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 0));

    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueTextes));
    EXPECT_EQ(cadre->centralWidget(), textes);
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    EXPECT_EQ(grille->GetCellText(0, 2), "Commentaire");
    const size_t groupes = doc->GetGraphe()->GetNbGroupes();
    ASSERT_GT(groupes, 1u);
    ASSERT_EQ(textes->GetLignesGroupes().size(), groupes);
    // Every element is listed under its family, numbered from 1.
    const int i1 = LigneDe(grille, Element('I', 1)), i2 = LigneDe(grille, Element('I', 2));
    ASSERT_GT(i1, 0);
    EXPECT_EQ(i2, i1 + 1);
    EXPECT_TRUE(grille->IsTitre(i1 - 1));
    EXPECT_EQ(grille->GetCellText(i1, 0), "   01");
    EXPECT_EQ(grille->GetCellText(i2, 1), "I2");
    EXPECT_EQ(grille->GetCellState(i1, 0) & GVIS_READONLY, uint32_t(GVIS_READONLY));
    EXPECT_FALSE(grille->IsCellEditable(i1, 1));

    // Only I2 is in the rungs: every other family shows its title alone.
    textes->GetListe()->setCurrentIndex(1);
    EXPECT_EQ(textes->GetFiltre(), 1);
    EXPECT_EQ(grille->GetRowCount(), 1 + int(groupes) + 1);
    EXPECT_EQ(LigneDe(grille, Element('I', 1)), -1);
    const int seul = LigneDe(grille, Element('I', 2));
    ASSERT_GT(seul, 0);
    EXPECT_EQ(grille->GetCellText(seul, 0), "   01");

    // Keyboard moves skip the title rows and stay in the comment column;
    // Copy does nothing while no comment is being typed.
    grille->SetFocusCell(seul, 0);
    grille->setFocus();
    QTest::keyClick(grille, Qt::Key_Down);
    EXPECT_EQ(grille->GetFocusCell().row, seul);
    EXPECT_EQ(grille->GetFocusCell().col, 2);
    EXPECT_FALSE(IsEnabled(kCopy));

    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_EQ(cadre->centralWidget(), vue);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TheTextsGridsLastColumnFillsTheWindowAtEverySizeAndADividersDoubleClickFitsItsColumn)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int n = grille->GetColumnCount();
    ASSERT_EQ(n, 3);
    // The window maximised, restored, made narrower, wider and maximised
    // again: the comment column ends at the grid's right edge each time, no
    // scroll bar, no grey band.
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    const std::vector<std::function<void()>> etapes = {
        [fenetre] { fenetre->showMaximized(); },
        [fenetre] { fenetre->showNormal(); },
        [fenetre] { fenetre->resize(700, 600); },
        [fenetre] { fenetre->resize(1300, 900); },
        [fenetre] { fenetre->showMaximized(); },
    };
    for (size_t etape = 0; etape < etapes.size(); ++etape) {
        etapes[etape]();
        ProcessEvents();
        int total = 0;
        for (int c = 0; c < n; ++c)
            total += grille->GetColWidth(c);
        EXPECT_EQ(total, grille->viewport()->width()) << "step " << etape;
        EXPECT_FALSE(grille->horizontalScrollBar()->isVisible()) << "step " << etape;
    }
    // "Bloc" dragged wider, then its divider double-clicked without a move
    // between the clicks: it takes its contents' width back.
    const int bloc = grille->GetColWidth(1);
    ASSERT_NO_FATAL_FAILURE(ElargirPuisAjusterBloc(grille));
    EXPECT_EQ(grille->GetColWidth(1), bloc);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The texts grid is white beyond its cells and draws the lines between its
// cells in the headings' grey: "Bloc" widened by a drag, then fitted by a
// double click on its divider, leaves the grid's area showing at the right.
TEST_F(LdEditFrameTest, TheTextsGridIsWhiteBeyondItsCellsAndItsLinesAreTheHeadingsGrey)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    textes->resize(800, 500);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int bloc = grille->GetColWidth(1);
    ASSERT_NO_FATAL_FAILURE(ElargirPuisAjusterBloc(grille));
    ASSERT_EQ(grille->GetColWidth(1), bloc);
    int total = 0;
    for (int c = 0; c < grille->GetColumnCount(); ++c)
        total += grille->GetColWidth(c);
    ASSERT_LT(total + 20, grille->viewport()->width());

    const QImage image = grille->viewport()->grab().toImage();
    const QColor blanc(255, 255, 255);
    const QColor trait(0xC8, 0xCA, 0xCC);
    // Beyond the last column, level with the heading and the rows.
    for (const int y : {grille->GetRowHeight(0) / 2, grille->GetRowHeight(0) + 5, image.height() - 5})
        EXPECT_EQ(image.pixelColor(total + 10, y), blanc) << y;
    // Between two elements' rows of the comment column, the line.
    const int i1 = LigneDe(grille, Element('I', 1));
    ASSERT_GT(i1, 0);
    ASSERT_EQ(LigneDe(grille, Element('I', 2)), i1 + 1);
    CRect r;
    ASSERT_TRUE(grille->GetCellRect(i1, 2, r));
    int traits = 0;
    for (int y = r.bottom - 2; y <= r.bottom + 2; ++y) {
        const QColor c = image.pixelColor((r.left + r.right) / 2, y);
        traits += c == trait;
        EXPECT_NE(c, QColor(0xC0, 0xC0, 0xC0)) << y;
    }
    EXPECT_EQ(traits, 1);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, ACommentTypedInTheTextsViewIsKeptThroughSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    textes->resize(800, 600);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int ligne = LigneDe(grille, Element('I', 1));
    ASSERT_GT(ligne, 0);
    grille->SetFocusCell(ligne, 2);
    grille->setFocus();
    QTest::keyClick(grille, Qt::Key_Return);
    auto* edition = grille->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edition, nullptr) << "the comment is typed in place";
    EXPECT_TRUE(IsEnabled(kCopy));
    edition->setText("Bouton marche");
    QTest::keyClick(edition, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Bouton marche");
    EXPECT_EQ(grille->GetCellText(ligne, 2), "   Bouton marche");
    EXPECT_TRUE(doc->IsModified());

    const std::filesystem::path chemin = Folder() / "Q2User" / "textes.qy2";
    ASSERT_TRUE(SaveCloseReopen(chemin));
    ASSERT_NO_FATAL_FAILURE(Prendre());
    Agrandir();
    CFctBase* i1 = vue->GetCellule(0, 0)->GetFonction();
    ASSERT_EQ(i1, Element('I', 1));
    EXPECT_EQ(i1->GetCommentaire(), "Bouton marche");
    textes = Textes();
    ASSERT_NE(textes, nullptr);
    ASSERT_GT(LigneDe(textes->GetGrille(), i1), 0) << "the families of a program read back";
    EXPECT_EQ(textes->GetGrille()->GetCellText(LigneDe(textes->GetGrille(), i1), 2), "   Bouton marche");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The keys move the row from wherever the last click or edit left it: a
// click on an element's number chooses its row (and edits nothing), an edit
// ended by Escape gives the keys back to the grid; Home shows the first
// family's title with the first element.
TEST_F(LdEditFrameTest, TextsViewKeysMoveTheRowAfterAClickOnTheNumberOrAnEditEndedByEscape)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    textes->resize(800, 400);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const auto centre = [&](int ligne, int colonne) {
        CRect r;
        EXPECT_TRUE(grille->GetCellRect(ligne, colonne, r)) << ligne << " " << colonne;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    const auto edition = [&] {
        auto* champ = grille->viewport()->findChild<QLineEdit*>();
        return champ && champ->isVisible() ? champ : nullptr;
    };
    const int i3 = LigneDe(grille, Element('I', 3));
    ASSERT_GT(i3, 0);
    ASSERT_EQ(LigneDe(grille, Element('I', 4)), i3 + 1);

    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre(i3, 0));
    EXPECT_EQ(grille->GetFocusCell().row, i3);
    EXPECT_EQ(edition(), nullptr);
    QTest::keyClick(grille, Qt::Key_Down);
    EXPECT_EQ(grille->GetFocusCell().row, i3 + 1);
    EXPECT_EQ(grille->GetFocusCell().col, 2);
    QTest::keyClick(grille, Qt::Key_Up);
    EXPECT_EQ(grille->GetFocusCell().row, i3);

    // A click on the chosen row's comment types in it; Escape drops what was
    // typed, and Down then moves the row.
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre(i3, 2));
    QLineEdit* champ = edition();
    ASSERT_NE(champ, nullptr) << "the comment is typed in place";
    QTest::keyClicks(champ, "qq");
    QTest::keyClick(champ, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(edition(), nullptr);
    EXPECT_EQ(Element('I', 3)->GetCommentaire(), "");
    EXPECT_EQ(grille->window()->focusWidget(), grille);
    QTest::keyClick(grille, Qt::Key_Down);
    EXPECT_EQ(grille->GetFocusCell().row, i3 + 1);

    // A click on a family's title leaves the row where it is.
    const int titre = int(textes->GetLignesGroupes().front());
    ASSERT_TRUE(grille->IsTitre(titre));
    ASSERT_LT(titre, i3);
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre(titre, 1));
    EXPECT_EQ(grille->GetFocusCell().row, i3 + 1);

    QTest::keyClick(grille, Qt::Key_End);
    const int fin = grille->GetFocusCell().row;
    EXPECT_GT(fin, i3 + 1);
    EXPECT_FALSE(grille->IsTitre(fin));
    EXPECT_GT(grille->GetTopLeftNonFixedCell(true).row, titre);
    QTest::keyClick(grille, Qt::Key_Home);
    EXPECT_EQ(grille->GetFocusCell().row, titre + 1);
    EXPECT_EQ(grille->GetTopLeftNonFixedCell(true).row, titre) << "the first title shows";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The number column is 25 pixels wide as the list shows it, at every size
// of the window, or as wide as its widest spaced number where the screen's
// font draws it wider: its grey ends there, the white of the names starts,
// the heading "No" and I1's number are drawn whole inside it; the comment
// column still fills the rest.
TEST_F(LdEditFrameTest, TheTextsViewsNumberColumnIs25PixelsWideOrItsWidestNumber)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int i1 = LigneDe(grille, Element('I', 1));
    ASSERT_GT(i1, 0);
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    const std::vector<std::function<void()>> tailles = {
        [] {},
        [fenetre] { fenetre->showMaximized(); },
        [fenetre] {
            fenetre->showNormal();
            fenetre->resize(600, 450);
        },
    };
    const QColor gris(0xC8, 0xCA, 0xCC), blanc(255, 255, 255);
    for (size_t t = 0; t < tailles.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "size " << t);
        tailles[t]();
        ProcessEvents();
        CRect numero;
        ASSERT_TRUE(grille->GetCellRect(i1, 0, numero));
        const QImage image = grille->viewport()->grab().toImage();
        // Along the top of I1's row, above its texts: the number's grey up
        // to x = 25, then the name's white.
        const int largeur = grille->GetColWidth(0);
        EXPECT_GE(largeur, 25);
        EXPECT_EQ(largeur, std::max(25, int(grille->GetCellTextExtent(i1, 0, grille->GetCellText(i1, 0)).cx)));
        const int y = numero.top + 2;
        int finGris = 0;
        while (finGris < image.width() && image.pixelColor(finGris, y) != blanc)
            ++finGris;
        EXPECT_GE(finGris, largeur - 1);
        EXPECT_LE(finGris, largeur);
        EXPECT_EQ(image.pixelColor(12, y), gris);
        EXPECT_EQ(image.pixelColor(largeur + 15, y), blanc);

        grille->SetDoubleBuffering(false);
        const std::vector<STextePeint> textesPeints = CTextesPeints::De(*grille->viewport());
        grille->SetDoubleBuffering(true);
        const auto peint = [&](const QString& texte) {
            for (const STextePeint& p : textesPeints)
                if (p.texte == texte && p.y < grille->GetRowHeight(0))
                    return p;
            ADD_FAILURE() << "no " << texte.toStdString() << " in the heading";
            return STextePeint{};
        };
        const STextePeint no = peint("No"), bloc = peint("Bloc");
        EXPECT_GT(no.gauche, 0);
        EXPECT_LT(no.droite, largeur);
        EXPECT_GT(bloc.gauche, largeur);
        bool vu = false;
        for (const STextePeint& p : textesPeints)
            if (p.texte.trimmed() == "01" && p.y >= numero.top && p.y < numero.bottom) {
                vu = true;
                EXPECT_GE(p.gauche, 0);
                EXPECT_LE(p.droite, largeur) << "I1's number is cut";
            }
        EXPECT_TRUE(vu) << "I1's number is not drawn";

        int total = 0;
        for (int c = 0; c < grille->GetColumnCount(); ++c)
            total += grille->GetColWidth(c);
        EXPECT_EQ(total, grille->viewport()->width());
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A comment longer than its cell is drawn cut, ending with "...", inside
// the cell; a short one is drawn whole.
TEST_F(LdEditFrameTest, ACommentCutByItsCellInTheTextsViewEndsWithAnEllipsis)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    fenetre->showNormal();
    fenetre->resize(600, 450);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const auto taper = [&](int ligne, const QString& texte) {
        CRect cellule;
        ASSERT_TRUE(grille->GetCellRect(ligne, 2, cellule));
        const QPoint centre((cellule.left + cellule.right) / 2, (cellule.top + cellule.bottom) / 2);
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, centre);
        QLineEdit* edition = nullptr;
        for (QLineEdit* champ : grille->viewport()->findChildren<QLineEdit*>())
            if (champ->isVisible())
                edition = champ;
        ASSERT_NE(edition, nullptr) << "the comment is typed in place";
        QTest::keyClicks(edition, texte);
        QTest::keyClick(edition, Qt::Key_Return);
        ProcessEvents();
    };
    const int i1 = LigneDe(grille, Element('I', 1)), i2 = LigneDe(grille, Element('I', 2));
    ASSERT_GT(i1, 0);
    const QString longue = "Marche de la pompe du puits nord, relais du tableau principal, voir le schema";
    ASSERT_NO_FATAL_FAILURE(taper(i1, longue));
    ASSERT_NO_FATAL_FAILURE(taper(i2, "Arret"));
    ASSERT_EQ(Element('I', 1)->GetCommentaire(), longue.toStdString());

    CRect c1, c2;
    ASSERT_TRUE(grille->GetCellRect(i1, 2, c1) && grille->GetCellRect(i2, 2, c2));
    grille->SetDoubleBuffering(false);
    const std::vector<STextePeint> peints = CTextesPeints::De(*grille->viewport());
    grille->SetDoubleBuffering(true);
    const auto dans = [&](const CRect& r) {
        std::vector<STextePeint> textes;
        for (const STextePeint& p : peints)
            if (p.y > r.top && p.y <= r.bottom + 1 && p.gauche >= r.left && p.gauche < r.right)
                textes.push_back(p);
        return textes;
    };
    const std::vector<STextePeint> coupe = dans(c1), court = dans(c2);
    ASSERT_EQ(coupe.size(), 1u);
    EXPECT_TRUE(coupe[0].texte.startsWith("   Marche de la")) << coupe[0].texte.toStdString();
    EXPECT_TRUE(coupe[0].texte.endsWith("...")) << coupe[0].texte.toStdString();
    EXPECT_LE(coupe[0].droite, c1.right + 1);
    ASSERT_EQ(court.size(), 1u);
    EXPECT_EQ(court[0].texte, "   Arret");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Page Down and Page Up scroll the list by one page and move the row by as
// many rows as the top row moved, on to the next element past a family's
// title (three rows high); at the end of the list, where no page moves,
// they go to the last or the first element.
TEST_F(LdEditFrameTest, TextsViewPageKeysMoveTheRowByTheRowsOnePageScrolled)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    fenetre->showNormal();
    fenetre->resize(700, 500);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int premier = LigneDe(grille, Element('I', 1));
    ASSERT_EQ(premier, 2);
    int dernier = grille->GetRowCount() - 1;
    while (grille->IsTitre(dernier))
        --dernier;
    CRect numero;
    ASSERT_TRUE(grille->GetCellRect(premier, 0, numero));
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, QPoint(numero.left + 5, numero.top + 5));
    ASSERT_EQ(grille->GetFocusCell().row, premier);

    // The rows one page of the scroll bar moves the top row by from here,
    // the list left where it is.
    QScrollBar* barre = grille->verticalScrollBar();
    const auto rangsParPage = [&](QAbstractSlider::SliderAction page) {
        const int position = barre->value();
        const int haut = grille->GetTopLeftNonFixedCell(true).row;
        barre->triggerAction(page);
        const int rangs = grille->GetTopLeftNonFixedCell(true).row - haut;
        barre->setValue(position);
        EXPECT_EQ(grille->GetTopLeftNonFixedCell(true).row, haut);
        return rangs;
    };
    struct SSens {
        Qt::Key touche;
        QAbstractSlider::SliderAction page;
        int sens;
        int fin;
    };
    for (const SSens& s : {SSens{Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd, 1, dernier},
             SSens{Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub, -1, premier}}) {
        SCOPED_TRACE(s.sens > 0 ? "Page Down" : "Page Up");
        int pages = 0;
        for (int essai = 0; essai < 100 && grille->GetFocusCell().row != s.fin; ++essai) {
            const int depart = grille->GetFocusCell().row;
            const int rangs = rangsParPage(s.page);
            QTest::keyClick(grille, s.touche);
            const int arrivee = grille->GetFocusCell().row;
            SCOPED_TRACE(testing::Message() << "from row " << depart << ", the page moved " << rangs);
            EXPECT_EQ(grille->GetFocusCell().col, 2);
            EXPECT_FALSE(grille->IsTitre(arrivee));
            EXPECT_TRUE(grille->IsCellVisible(arrivee, 2));
            if (rangs == 0) {
                EXPECT_EQ(arrivee, s.fin);
                break;
            }
            ++pages;
            // The row the page gives, or past the titles that start there;
            // the last or first element when it lies beyond.
            const int vise = depart + rangs;
            if (s.sens * (vise - s.fin) >= 0) {
                EXPECT_EQ(arrivee, s.fin);
                continue;
            }
            EXPECT_GE(s.sens * (arrivee - vise), 0) << arrivee;
            for (int r = vise; s.sens * (arrivee - r) > 0; r += s.sens)
                EXPECT_TRUE(grille->IsTitre(r)) << "row " << r << " skipped";
        }
        EXPECT_EQ(grille->GetFocusCell().row, s.fin);
        EXPECT_GT(pages, 2) << "the list is several pages long";
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, ParametersViewListsTheFunctionsInUseAndSortsDescendingThenAscending)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // The first two function elements of their bar, placed in the rungs.
    CIhmListeElementsLd* blocs = cadre->GetListe(CIhmLdEditFrame::ID_BARRE_BLOCS);
    ASSERT_NE(blocs, nullptr);
    ASSERT_GT(blocs->count(), 1);
    std::vector<CFctBase*> places;
    for (int i = 0; i < 2; ++i) {
        const auto numero = uint16_t(blocs->item(i)->data(Qt::UserRole).toUInt());
        ASSERT_NO_FATAL_FAILURE(Deposer(char(numero >> 8), (numero & 0xFF) + 1, 0, i));
        places.push_back(doc->GetGraphe()->GetBloc(numero));
    }
    ASSERT_TRUE(Run(kVueParametres));
    ProcessEvents();
    CIhmLdParamView* parametres = cadre->GetVueParametres();
    ASSERT_NE(parametres, nullptr);
    EXPECT_EQ(cadre->centralWidget(), parametres);
    CIhmFonctUtilListCtrl& liste = parametres->GetListe();
    // The short list: no current value column.
    ASSERT_EQ(liste.GetListe()->columnCount(), 7);
    EXPECT_EQ(liste.GetListe()->headerItem()->text(1), "Fonction");
    ASSERT_EQ(liste.GetListe()->topLevelItemCount(), 2);
    EXPECT_EQ(liste.GetBloc(0), places[0]);
    // Its rows and columns are ruled.
    EXPECT_EQ(LignesDeGrille(*liste.GetListe()), std::pair(true, true));
    EXPECT_EQ(liste.GetListe()->topLevelItem(0)->text(1),
        QString::fromStdString(platform::Cp1252ToUtf8(places[0]->GetTexteColonne(1))));

    // First click on "Label": descending; the second: ascending.
    const auto noms = [&] {
        std::vector<std::string> v;
        for (int i = 0; i < 2; ++i)
            v.push_back(liste.GetBloc(i)->GetTexteColonne(2));
        return v;
    };
    ASSERT_NE(noms()[0], noms()[1]);
    parametres->resize(900, 600);
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste.GetListe(), 2));
    std::vector<std::string> v = noms();
    EXPECT_GT(v[0], v[1]);
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste.GetListe(), 2));
    v = noms();
    EXPECT_LT(v[0], v[1]);
    // A column beyond the list sorts nothing.
    liste.Trier(7);
    EXPECT_EQ(noms(), v);

    // A double click on a row opens the element's parameters; below the
    // last row, nothing.
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    parametres->resize(900, 600);
    ProcessEvents();
    QTreeWidget* arbre = liste.GetListe();
    const QRect ligne = arbre->visualItemRect(arbre->topLevelItem(0));
    QTest::mouseDClick(arbre->viewport(), Qt::LeftButton, {}, ligne.center());
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    const QRect derniere = arbre->visualItemRect(arbre->topLevelItem(1));
    QTest::mouseDClick(arbre->viewport(), Qt::LeftButton, {}, QPoint(derniere.center().x(), derniere.bottom() + 40));
    ProcessEvents();
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A timer's function name is wider than its column's table width in the
// list's font: the column widens so that the whole name shows.
TEST_F(LdEditFrameTest, ParametersViewShowsATimersFunctionNameWhole)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('T', 1, 0, 0));
    ASSERT_TRUE(Run(kVueParametres));
    ProcessEvents();
    CIhmLdParamView* parametres = cadre->GetVueParametres();
    ASSERT_NE(parametres, nullptr);
    QTreeWidget* arbre = parametres->GetListe().GetListe();
    ASSERT_EQ(arbre->topLevelItemCount(), 1);
    for (int c = 0; c < arbre->columnCount(); ++c) {
        const QString texte = arbre->topLevelItem(0)->text(c);
        SCOPED_TRACE(texte.toStdString());
        EXPECT_GE(arbre->columnWidth(c), arbre->fontMetrics().horizontalAdvance(texte) + 4);
    }
    // The name is wider than the column's table width of 75.
    EXPECT_GT(arbre->fontMetrics().horizontalAdvance(arbre->topLevelItem(0)->text(1)), 75);
}

TEST_F(LdEditFrameTest, AFamilyButtonScrollsTheTextsViewToItsTitleDrawnAcrossTheRowAndAClockWithItsGlyph)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    auto* familles = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(familles, nullptr);
    ASSERT_TRUE(familles->isVisibleTo(cadre)) << "the family buttons go with the texts view";
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const std::vector<unsigned>& titres = textes->GetLignesGroupes();
    ASSERT_GT(titres.size(), 3u);
    ASSERT_GE(familles->GetNbBoutons(), titres.size());
    ASSERT_LT(grille->GetTotalHeight(), 100000);
    ASSERT_GT(grille->GetTotalHeight(), grille->GetClientRect().Height()) << "the list scrolls";

    // Each family button, clicked, brings its family's title into sight:
    // at the top where the rows after it allow.
    const auto cliquer = [&](size_t k) {
        CIhmQ2Button* bouton = familles->GetBouton(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(k));
        ASSERT_NE(bouton, nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
        ProcessEvents();
    };
    const size_t milieu = titres.size() / 2;
    for (size_t k : {titres.size() - 1, milieu, size_t(0)}) {
        SCOPED_TRACE(k);
        ASSERT_NO_FATAL_FAILURE(cliquer(k));
        EXPECT_TRUE(grille->IsCellVisible(int(titres[k]), 0));
        if (k != titres.size() - 1) {
            EXPECT_EQ(grille->GetTopLeftNonFixedCell(true).row, int(titres[k]));
        }
    }

    // A title is one cell over the three columns: its text goes on beyond
    // the first column (the longest title's), and no grid line crosses it.
    size_t longue = 0;
    for (size_t k = 0; k < titres.size(); ++k)
        if (grille->GetCellText(int(titres[k]), 0).size() > grille->GetCellText(int(titres[longue]), 0).size())
            longue = k;
    ASSERT_NO_FATAL_FAILURE(cliquer(longue));
    const int titre = int(titres[longue]);
    CRect c0, c1;
    ASSERT_TRUE(grille->GetCellRect(titre, 0, c0) && grille->GetCellRect(titre, 1, c1));
    const QImage image = grille->viewport()->grab().toImage();
    const QColor fond(0xEA, 0xEC, 0xEE);
    for (int x : {int(c0.right), int(c1.right)})
        EXPECT_EQ(image.pixelColor(x, c0.top + 2), fond) << "x " << x;
    int encre = 0;
    for (int x = c1.left; x <= c1.right; ++x)
        for (int y = c1.top; y <= c1.bottom; ++y)
            encre += qGray(image.pixel(x, y)) < 140;
    EXPECT_GT(encre, 3) << "the title's text beyond its first column";

    // The clock's row: its name is the clock glyph and its number, not the
    // text "H1".
    CFctBase* h1 = Element('H', 1);
    ASSERT_NE(h1, nullptr);
    const int ligne = LigneDe(grille, h1);
    ASSERT_GT(ligne, 0);
    grille->ScrollToCell(ligne, 1, true);
    ProcessEvents();
    CRect cellule;
    ASSERT_TRUE(grille->GetCellRect(ligne, 1, cellule));
    const QRect zone(cellule.left, cellule.top, cellule.Width(), cellule.Height());
    const QImage avecGlyphe = grille->viewport()->grab(zone).toImage();
    auto& polices = GfxLdDocument().policeSymbole;
    const auto gardees = polices;
    polices = nullptr;
    grille->viewport()->repaint();
    const QImage enTexte = grille->viewport()->grab(zone).toImage();
    polices = gardees;
    EXPECT_NE(avecGlyphe, enTexte);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, LeavingASimulationAfterAClickOnThePanelBringsBackTheMenusOfTheRungs)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CIhmFaceAvantView* face = nullptr;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (auto* panneau = qobject_cast<CIhmFaceAvantFrame*>(fenetre->widget()))
            face = panneau->GetVue();
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->isVisible());
    const auto popups = [this] {
        QStringList titres;
        for (QAction* action : Frame()->menuBar()->actions())
            if (action->menu())
                titres << action->text().remove('&');
        return titres;
    };
    const QString edition = TexteLangue(IDS_POP_EDITION).remove('&');
    const QString outils = TexteLangue(IDS_POP_OUTILS).remove('&');
    const QString simulation = TexteLangue(IDS_POP_SIMULATION).remove('&');

    // A click on the panel's OK key, where it shows at the panel's zoom: the
    // panel is the active window, with its menus.
    QApplication::setActiveWindow(Frame());
    const uint16_t zoom = face->GetZoom();
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center() * (zoom >> 8) / (zoom & 0xFF);
    QTest::mouseClick(face, Qt::LeftButton, {}, ok);
    ProcessEvents();
    ASSERT_EQ(Frame()->GetKindVueActive(), uint32_t(IIhmMainFrame::kVueFaceAvant));
    EXPECT_FALSE(popups().contains(edition)) << popups().join('|').toStdString();

    // Mode > Edition chosen in the menu bar: the panel goes and the menus
    // are the rungs' again, Edition and Tools there, Simulation gone, and
    // the commands reach the rungs.
    QMenu* mode = PopupParTexte(*Frame()->menuBar(), IDS_POP_MODE);
    ASSERT_NE(mode, nullptr);
    QAction* versEdition = Frame()->Commande(kEdition);
    ASSERT_TRUE(mode->actions().contains(versEdition));
    mode->popup(Frame()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(WaitFor([mode] { return mode->isVisible(); }));
    ASSERT_TRUE(versEdition->isEnabled());
    QTest::mouseClick(mode, Qt::LeftButton, {}, mode->actionGeometry(versEdition).center());
    ProcessEvents();
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(face->isVisible());
    EXPECT_EQ(Frame()->GetKindVueActive(), uint32_t(IIhmMainFrame::kVueLdEdition));
    const QStringList apres = popups();
    EXPECT_TRUE(apres.contains(edition)) << apres.join('|').toStdString();
    EXPECT_TRUE(apres.contains(outils)) << apres.join('|').toStdString();
    EXPECT_FALSE(apres.contains(simulation)) << apres.join('|').toStdString();
    vue->DeselectAll(true);
    ASSERT_TRUE(Run(kSelectAll));
    EXPECT_GT(vue->GetSelection().GetCount(), 0u) << "Select all reached the rungs";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

namespace {

// The commands of the context menu that a right click at a logical point of
// the rung view opens (separators left out); empty when none opens.
std::vector<QAction*> MenuA(CIhmLdEditView* vue, const QPoint& client)
{
    std::vector<QAction*> actions;
    QTimer::singleShot(0, [&actions] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                actions.push_back(action);
        menu->close();
    });
    QContextMenuEvent clic(QContextMenuEvent::Mouse, client, vue->viewport()->mapToGlobal(client));
    QCoreApplication::sendEvent(vue->viewport(), &clic);
    QCoreApplication::processEvents();
    return actions;
}

} // namespace

TEST_F(LdEditFrameTest, ContextMenusFollowWhatThePlaceHoldsAndTheRowBandSelectsTheRow)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    *vue->GetFond().GetCommentaire(1) = "Arrêt";
    const auto commandes = [this](std::initializer_list<uint32_t> ids) {
        std::vector<QAction*> v;
        for (uint32_t id : ids)
            v.push_back(Frame()->Commande(id));
        return v;
    };
    // Edition: the menu of one place tells an element, a coil, wires only,
    // an empty cell and a comment apart.
    const std::vector<QAction*> edition = commandes({57634, 57635, 57637});
    struct SCas {
        int c;
        int r;
        std::vector<QAction*> attendu;
    };
    const SCas cas[] = {
        {0, 0, commandes({33083, 33084, 32834, 57634, 57635, 57637, 57632})},
        {LD_COLONNE_BOBINE, 0, commandes({32834, 57634, 57635, 57637, 57632})},
        {2, 0, commandes({57634, 57635, 57637, 57632})},
        {2, 3, edition},
        {GFX_LD_COLONNE_COMMENTAIRE, 1, commandes({57634, 57635, 57637, 57632})},
        {GFX_LD_COLONNE_COMMENTAIRE, 2, edition},
    };
    for (const SCas& c : cas) {
        EXPECT_EQ(MenuA(vue, AuDessusDuFil(c.c, c.r)), c.attendu) << c.c << "," << c.r;
        ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
        EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), vue->GetObjet(c.c, c.r));
    }
    // Several places: clear only when one of them holds something.
    Cliquer(2, 3);
    Cliquer(3, 3, Qt::ShiftModifier);
    EXPECT_EQ(MenuA(vue, AuDessusDuFil(3, 3)), edition);
    Cliquer(3, 0, Qt::ShiftModifier);
    EXPECT_EQ(MenuA(vue, AuDessusDuFil(3, 0)), commandes({57634, 57635, 57637, 57632}));
    // The row number: the whole row, and the row commands.
    const CRect& premiere = vue->GetObjet(0, 2)->GetRect();
    EXPECT_EQ(MenuA(vue, Client(CPoint(premiere.left - 10, (premiere.top + premiere.bottom) / 2))),
        commandes({32917, 32981}));
    EXPECT_EQ(vue->ObjetsLdSelectionnes().size(), 7u);
    // The parameters entry opens the element's parameters.
    Cliquer(0, 0);
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    ASSERT_TRUE(Run(32834));
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, ToolTipsNameTheElementAndShowTheRowsComment)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    Element('I', 1)->SetCommentaire("Bouton marche");
    const std::string long_(60, 'x');
    *vue->GetFond().GetCommentaire(0) = "Pompe " + long_ + " " + long_;
    CGfxLdCellule* i1 = vue->GetCellule(0, 0);
    const QString symbole = vue->InfoBulle(i1->GetRectCommentaire().CenterPoint());
    EXPECT_TRUE(symbole.startsWith("I1")) << symbole.toStdString();
    EXPECT_TRUE(symbole.contains("Bouton marche")) << symbole.toStdString();
    // Away from the symbol and the label: the label alone.
    const CRect& rect = i1->GetRect();
    const QString bord = vue->InfoBulle(CPoint(rect.left + 2, rect.bottom - 2));
    EXPECT_FALSE(bord.isEmpty());
    EXPECT_FALSE(bord.contains("Bouton marche")) << bord.toStdString();
    // A comment wraps within the tip's width; empty places have no tip.
    const QStringList lignes = vue->InfoBulle(Centre(GFX_LD_COLONNE_COMMENTAIRE, 0)).split('\n');
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes.front(), "Pompe");
    EXPECT_TRUE(vue->InfoBulle(Centre(2, 3)).isEmpty());
    EXPECT_TRUE(vue->InfoBulle(Centre(GFX_LD_COLONNE_COMMENTAIRE, 3)).isEmpty());
}

TEST_F(LdEditFrameTest, TypingOnASelectedCommentStartsItsTextWithTheCharacter)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    Cliquer(GFX_LD_COLONNE_COMMENTAIRE, 2);
    vue->setFocus();
    QTest::keyClicks(vue, "P");
    ASSERT_NE(vue->GetEditTexte(), nullptr) << "the comment is edited in place";
    QTest::keyClicks(vue->GetEditTexte(), "ompe 2");
    EXPECT_EQ(vue->GetEditTexte()->text(), "Pompe 2");
    EXPECT_TRUE(vue->GetEditTexte()->isModified());
    Cliquer(2, 4);
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    EXPECT_EQ(*vue->GetFond().GetCommentaire(2), "Pompe 2");
    EXPECT_TRUE(doc->IsModified());
    // On a cell, a letter types nothing.
    vue->setFocus();
    QTest::keyClicks(vue, "a");
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
}

// Rechercher in the rungs finds a row's comment as typed, whatever its
// case, then the elements and comments that hold the text, and says when
// there is no other.
TEST_F(LdEditFrameTest, FindWalksTheRowCommentsAndTheElementsThatHoldTheText)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    Cliquer(GFX_LD_COLONNE_COMMENTAIRE, 2);
    vue->setFocus();
    QTest::keyClicks(vue, "p");
    ASSERT_NE(vue->GetEditTexte(), nullptr);
    QTest::keyClicks(vue->GetEditTexte(), "ompe");
    QTest::keyClick(vue->GetEditTexte(), Qt::Key_Return);
    Cliquer(2, 4);
    ASSERT_EQ(*vue->GetFond().GetCommentaire(2), "pompe");
    Element('Q', 1)->SetCommentaire("Pompe de relevage");

    CIhmDlgRecherche* dialogue = nullptr;
    QPushButton* suivant = nullptr;
    ASSERT_NO_FATAL_FAILURE(Rechercher("POMPE", dialogue, suivant));
    // The comment of row 3, then Q1's coil by its element's comment.
    QTest::mouseClick(suivant, Qt::LeftButton);
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsSelectionnes().front(), vue->GetObjet(GFX_LD_COLONNE_COMMENTAIRE, 2));
    ASSERT_NE(Frame()->GetMarqueur(vue->GetKind()), nullptr);
    QTest::mouseClick(suivant, Qt::LeftButton);
    ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsSelectionnes().front(), vue->GetObjet(LD_COLONNE_BOBINE, 0));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    QTest::mouseClick(suivant, Qt::LeftButton);
    EXPECT_EQ(messages.Textes().back(), "Pas d'autre bloc");
    // With the whole word asked, only the comment that is nothing else.
    QTest::mouseClick(dialogue->findChildren<QCheckBox*>().front(), Qt::LeftButton);
    QTest::mouseClick(suivant, Qt::LeftButton);
    EXPECT_EQ(vue->ObjetsSelectionnes().front(), vue->GetObjet(GFX_LD_COLONNE_COMMENTAIRE, 2));
    dialogue->reject();
}

// An element dropped while a comment is still typed in place: the comment
// ends first as an undo step of its own, then the drop takes its step.
TEST_F(LdEditFrameTest, AnElementDroppedWhileACommentIsTypedEndsTheCommentAsAStepOfItsOwnFirst)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    const auto commentaire = [this] {
        const std::string* texte = cadre->GetVueLd()->GetFond().GetCommentaire(2);
        return texte ? *texte : std::string();
    };
    Cliquer(GFX_LD_COLONNE_COMMENTAIRE, 2);
    vue->setFocus();
    QTest::keyClicks(vue, "P");
    ASSERT_NE(vue->GetEditTexte(), nullptr) << "the comment is edited in place";
    QTest::keyClicks(vue->GetEditTexte(), "ompe 2");
    const int undo = doc->GetNbUndo();
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    EXPECT_EQ(vue->GetEditTexte(), nullptr);
    EXPECT_EQ(commentaire(), "Pompe 2");
    EXPECT_NE(doc->GetGrille()->GetBlocCellule(0, 0), nullptr);
    EXPECT_EQ(doc->GetNbUndo(), undo + 2);
    // Undone once, the element goes and the comment stays; twice, the
    // comment goes too.
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(0, 0), nullptr);
    EXPECT_EQ(commentaire(), "Pompe 2");
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(commentaire(), "");
}

TEST_F(LdEditFrameTest, CellsDraggedInsideTheViewMoveAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    *vue->GetFond().GetCommentaire(0) = "Pompe";
    CFctLdDispatcher* grille = doc->GetGrille();
    const auto deposer = [this](const CPoint& de, const CPoint& a) {
        std::unique_ptr<QMimeData> data(vue->MimeSelection(de));
        if (!data)
            return false;
        QDragEnterEvent entree(Client(a), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDropEvent drop(Client(a), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        return drop.isAccepted();
    };
    // The whole rung with its comment, taken at I1 and dropped two rows
    // down.
    Cliquer(0, 0);
    Cliquer(GFX_LD_COLONNE_COMMENTAIRE, 0, Qt::ShiftModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 7u);
    const std::vector<uint16_t> avant = Mots();
    const int undo = doc->GetNbUndo();
    ASSERT_TRUE(deposer(Centre(0, 0), Centre(0, 2)));
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39007u);
    for (int c = 0; c < LD_NB_COLONNES; ++c) {
        EXPECT_EQ(grille->GetCellule(2, c), avant[size_t(c)]) << c;
        EXPECT_EQ(grille->GetCellule(0, c), 0) << c;
    }
    EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 2)->GetFonction(), Element('Q', 1));
    EXPECT_EQ(*vue->GetFond().GetCommentaire(2), "Pompe");
    EXPECT_TRUE(vue->GetFond().GetCommentaire(0)->empty());

    // A move that would push the coil out of its column is refused and
    // loses nothing.
    const std::vector<uint16_t> deplace = Mots();
    Cliquer(LD_COLONNE_BOBINE, 2);
    EXPECT_FALSE(deposer(Centre(LD_COLONNE_BOBINE, 2), Centre(3, 4)));
    EXPECT_EQ(Mots(), deplace);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);

    // A press on the selection that moves nothing keeps that cell alone.
    Cliquer(0, 2);
    Cliquer(1, 2, Qt::ShiftModifier);
    Cliquer(1, 2);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), vue->GetObjet(1, 2));
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Mots(), avant);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A cell pressed and dragged to another cell of the rungs: a contact
// dropped on the coil column is refused and changes nothing; a coil finds
// its place in the coil column of another row, a contact in the last
// contact column.
TEST_F(LdEditFrameTest, ACellDraggedLandsOnlyInAColumnOfItsKind)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    struct Cas {
        const char* nom;
        int c, r;   // the cell pressed
        int vc, vr; // the cell it is dropped on
        bool pris;
    };
    const Cas cas[] = {
        {"contact onto the coil column", 0, 0, LD_COLONNE_BOBINE, 2, false},
        {"coil onto the coil column of row 3", LD_COLONNE_BOBINE, 0, LD_COLONNE_BOBINE, 3, true},
        {"contact onto contact column 5", 0, 0, 4, 2, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CFctBase* element = vue->GetCellule(c.c, c.r)->GetFonction();
        ASSERT_NE(element, nullptr);
        const std::vector<uint16_t> avant = Mots();
        const int undo = doc->GetNbUndo();
        Cliquer(c.c, c.r);
        ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
        const QPoint de = AuDessusDuFil(c.c, c.r);
        const QPoint a = AuDessusDuFil(c.vc, c.vr);
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, de);
        // The record the drag carries, taken where the press was.
        const CPoint s = vue->GetScrollPos();
        std::unique_ptr<QMimeData> data(vue->MimeSelection(CPoint(de.x() + s.x, de.y() + s.y)));
        ASSERT_NE(data, nullptr);
        QDragEnterEvent entree(a, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDragMoveEvent survol(a, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &survol);
        QDropEvent drop(a, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, a);
        EXPECT_EQ(drop.isAccepted(), c.pris);
        if (c.pris) {
            EXPECT_EQ(vue->GetCellule(c.vc, c.vr)->GetFonction(), element);
            EXPECT_EQ(vue->GetCellule(c.c, c.r)->GetFonction(), nullptr);
            EXPECT_EQ(doc->GetUndoLibelleId(), 39007u);
        } else {
            EXPECT_EQ(Mots(), avant);
            EXPECT_EQ(vue->GetCellule(c.c, c.r)->GetFonction(), element);
            EXPECT_EQ(doc->GetNbUndo(), undo);
        }
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Cut with Ctrl+X, then pasted with Ctrl+V while nothing is selected: the
// cells come back where they were cut from. With a cell selected they land
// from that cell.
TEST_F(LdEditFrameTest, CellsPastedWithNothingSelectedComeBackToTheirOwnPlaces)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 2, 1));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 3, 2));
    CFctLdDispatcher* grille = doc->GetGrille();
    Cliquer(2, 1);
    Cliquer(3, 2, Qt::ShiftModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 4u);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    vue->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(57635)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(vue->GetCellule(2, 1)->GetFonction(), nullptr);
    // A click in the margin right of the rungs empties the selection.
    const CRect fond = vue->GetFond().GetRect();
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(fond.right + 5, Centre(0, 3).y)));
    ASSERT_TRUE(vue->ObjetsLdSelectionnes().empty());
    ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(kPaste)->isEnabled(); }));
    QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(vue->GetCellule(2, 1)->GetFonction(), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(3, 2)->GetFonction(), Element('I', 2));
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), nullptr);
    EXPECT_EQ(grille->GetCellule(0, 0), 0);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39009u);
    // From a selected cell, the block's top left lands there.
    Cliquer(0, 5);
    QTest::keyClick(vue, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(vue->GetCellule(0, 5)->GetFonction(), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(1, 6)->GetFonction(), Element('I', 2));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TheEditBarSwitchesViewsAndTheHeaderBarShowsOverTheRungs)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    QToolBar* edit = cadre->GetBarreEdit();
    QToolBar* entete = cadre->GetBarreEnTete();
    ASSERT_TRUE(edit && entete);
    EXPECT_TRUE(entete->isVisibleTo(cadre));
    QAction* textes = edit->findChild<QAction*>("33114");
    ASSERT_NE(textes, nullptr);
    EXPECT_EQ(textes->text(), "Saisie &textes");
    EXPECT_TRUE(edit->findChild<QAction*>("32918")->isChecked());
    textes->trigger();
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueTextes));
    EXPECT_TRUE(textes->isChecked());
    EXPECT_FALSE(entete->isVisibleTo(cadre));
    edit->findChild<QAction*>("32918")->trigger();
    EXPECT_TRUE(entete->isVisibleTo(cadre));
    // The side views are for edition only.
    doc->SetMode(IIhmProjetDoc::kSimulation);
    EXPECT_FALSE(IsEnabled(kVueParametres));
    EXPECT_TRUE(IsEnabled(kSaisieLadder));
    EXPECT_FALSE(textes->isEnabled());
    doc->SetMode(IIhmProjetDoc::kEdition);
    EXPECT_TRUE(IsEnabled(kVueParametres));
}

TEST_F(LdEditFrameTest, TheHeaderBarDrawsTheColumnTitlesUnderItsPictureButtonWhichShowsTheModuleStyleEntry)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    auto* entete = qobject_cast<CIhmQ2BarHeaderGrille*>(cadre->GetBarreEnTete());
    ASSERT_NE(entete, nullptr);
    EXPECT_EQ(entete->objectName(), "59634");
    ASSERT_TRUE(entete->isVisibleTo(cadre));
    auto* bouton = qobject_cast<CIhmQ2Button*>(entete->GetItem(32919));
    ASSERT_NE(bouton, nullptr);
    EXPECT_TRUE(bouton->text().isEmpty());
    // The module's front, the same in every state.
    const GfxImage picture = LoadBitmapResource(917);
    ASSERT_TRUE(picture && !picture->isNull());
    const QImage module = picture->convertToFormat(QImage::Format_RGB32);
    for (auto face : {CIhmQ2Button::kNormal, CIhmQ2Button::kEnfonce, CIhmQ2Button::kSurvol, CIhmQ2Button::kInactif})
        EXPECT_EQ(bouton->GetFace(face).convertToFormat(QImage::Format_RGB32), module);
    EXPECT_TRUE(bouton->isEnabled());

    // The bar as it shows: steel blue, 30 pixels high, the column titles in
    // its bottom 20 pixels over the grid's columns, the button over them on
    // the left.
    const QImage image = entete->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(entete->GetBande()->height(), 30);
    const QPoint bande = entete->GetBande()->mapTo(entete, QPoint(0, 0));
    const int bas = bande.y() + 30;
    constexpr QRgb kBleu = 0x31659C;
    const auto couleur = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    for (int c : {0, 3, LD_COLONNE_BOBINE}) {
        SCOPED_TRACE(c);
        const CRect& cellule = vue->GetObjet(c, 0)->GetRect();
        const auto versBarre = [&](int xVue) {
            return entete->mapFromGlobal(vue->viewport()->mapToGlobal(QPoint(xVue, 0))).x();
        };
        const int x = versBarre(cellule.CenterPoint().x);
        ASSERT_GT(x, 40);
        ASSERT_LT(x, image.width());
        EXPECT_EQ(couleur(x, bande.y() + 4), kBleu) << "steel blue above the titles";
        int titre = 0;
        for (int y = bas - 20; y < bas; ++y)
            titre += couleur(x, y) != kBleu;
        EXPECT_GT(titre, 15) << "the column's title box fills the bottom 20 pixels";
        // The title's text: dark pixels near the box's left edge, which
        // stands 2 pixels left of the column's.
        const int gauche = versBarre(cellule.left) - 2;
        int encre = 0;
        for (int dx = 3; dx < 40; ++dx)
            for (int y = bas - 16; y < bas - 3; ++y)
                encre += qGray(image.pixel(gauche + dx, y)) < 90;
        EXPECT_GT(encre, 5) << "a title is written";
    }
    // The button stands over the titles' left end with the module's face.
    const QPoint place = bouton->mapTo(entete, QPoint(0, 0));
    EXPECT_LT(place.x(), 10);
    const QPoint centre = place + QPoint(bouton->width() / 2, bouton->height() / 2);
    EXPECT_EQ(image.pixel(centre) & 0xFFFFFF, module.pixel(bouton->width() / 2, bouton->height() / 2) & 0xFFFFFF);

    // A click on it shows the module-style entry, as the menu's command does.
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(bouton->width() / 2, bouton->height() / 2));
    ProcessEvents();
    ASSERT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueQuarn))
        << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_NE(cadre->GetVueQuarn(), nullptr);
    EXPECT_TRUE(cadre->GetVueQuarn()->IsDemarree());
    EXPECT_TRUE(Frame()->Commande(kSaisieQuarn)->isChecked());
    EXPECT_FALSE(entete->isVisibleTo(cadre));
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_TRUE(entete->isVisibleTo(cadre));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, SimulationRunsTheRungsAndShowsTheLiveStatesOfContactsAndCoils)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    // I1 normally closed: with the input off the rung conducts.
    Cliquer(0, 0);
    Frame()->Commande(kFerme);
    ASSERT_TRUE(Run(kFerme));
    const QImage edition = vue->RendreImage();
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    EXPECT_TRUE(vue->IsRafraichissementLive());
    CGfxLdCellule* q1 = vue->GetCellule(LD_COLONNE_BOBINE, 0);
    const auto etat = [this](CGfxLdCellule* cellule) {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = cellule->GetEtatElement();
        m.Unlock();
        return v;
    };
    CFctBase* q1Bloc = Element('Q', 1);
    const auto sortie = [this, q1Bloc] {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = q1Bloc->GetSortie(0)->nValeur;
        m.Unlock();
        return v;
    };
    ASSERT_TRUE(WaitFor([&] { return sortie() == 1; })) << "the output follows the closed contact";
    EXPECT_EQ(etat(vue->GetCellule(0, 0)), 0u);
    // The rung is drawn in the live colours, no longer as in edition.
    ProcessEvents();
    const QImage live = vue->RendreImage();
    const CRect& coil = q1->GetRect();
    int differents = 0;
    for (int x = coil.left; x < coil.right; ++x)
        for (int y = coil.top; y < coil.bottom; ++y)
            differents += live.pixel(x, y) != edition.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differents, 0);
    // A click on I1 switches the simulated input on: the closed contact
    // opens and the output drops; a second click switches it off again.
    Cliquer(0, 0);
    EXPECT_TRUE(WaitFor([&] { return sortie() == 0 && etat(vue->GetCellule(0, 0)) == 1; }));
    Cliquer(0, 0);
    EXPECT_TRUE(WaitFor([&] { return sortie() == 1 && etat(vue->GetCellule(0, 0)) == 0; }));
    // The run-mode menu of a cell offers the forcing commands.
    const QPoint haut = AuDessusDuFil(0, 0);
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    QContextMenuEvent clic(QContextMenuEvent::Mouse, haut, vue->viewport()->mapToGlobal(haut));
    QCoreApplication::sendEvent(vue->viewport(), &clic);
    EXPECT_EQ(vue->GetCelluleContexte(), vue->GetCellule(0, 0));
    EXPECT_TRUE(IsEnabled(32890));
    // Edit commands have no place in a run.
    EXPECT_FALSE(IsEnabled(kInsererLigne));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(vue->IsRafraichissementLive());
}

TEST_F(LdEditFrameTest, TheUsedFunctionsBarWritesTheLabelOfABlockWhoseOutputIsOnInItsColourAndAClockWithItsGlyph)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // Rung 1: I1 normally closed drives the coil of timer T1; rung 2 reads
    // T1, rung 3 the clock H1.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('T', 1, LD_COLONNE_BOBINE, 0));
    const CRect& debut = vue->GetObjet(1, 0)->GetRect();
    Glisser(CPoint(debut.left + debut.Width() / 2, (debut.top + debut.bottom) / 2), Centre(4, 0));
    Cliquer(0, 0);
    ASSERT_TRUE(Run(kFerme));
    ASSERT_NO_FATAL_FAILURE(Deposer('T', 1, 0, 1));
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 1, 0, 2));
    CFctBase* t1 = Element('T', 1);
    CFctBase* h1 = Element('H', 1);
    ASSERT_TRUE(t1 && h1);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    const auto sortie = [this](CFctBase* bloc) {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = bloc->GetPinValeur(0, FCT_GROUPE_SORTIE);
        m.Unlock();
        return v;
    };
    CIhmBlocBarreFonct* panneau = cadre->GetFonctionsUtilisees();
    ASSERT_NE(panneau, nullptr);
    CIhmFonctUtilListCtrl& fonctions = panneau->GetListe();
    QTreeWidget* liste = fonctions.GetListe();
    panneau->resize(1000, 200);
    ProcessEvents();
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    QTreeWidgetItem* ligneT1 = liste->topLevelItem(fonctions.GetBloc(0) == t1 ? 0 : 1);
    QTreeWidgetItem* ligneH1 = liste->topLevelItem(fonctions.GetBloc(0) == t1 ? 1 : 0);
    EXPECT_EQ(ligneT1->text(2), "T1");
    EXPECT_EQ(ligneH1->text(2), "H1");
    EXPECT_EQ(liste->header()->sectionSize(2), 40) << "the label column keeps its width";
    const auto actif = [&] { return ligneT1->data(0, CIhmFonctUtilListCtrl::kRoleActif).toBool(); };
    ASSERT_TRUE(WaitFor([&] { return sortie(t1) == 1 && actif(); })) << "the timer's output goes on at once";
    EXPECT_EQ(sortie(h1), 0u);

    // The label cells of the two rows as the bar shows them.
    const auto cellule = [&](QTreeWidgetItem* item) {
        ProcessEvents();
        const QRect ligne = liste->visualItemRect(item);
        const QRect zone(liste->header()->sectionViewportPosition(2), ligne.top(), liste->header()->sectionSize(2),
            ligne.height());
        return liste->viewport()->grab().toImage().copy(zone).convertToFormat(QImage::Format_RGB32);
    };
    const auto pixels = [](const QImage& image, QRgb couleur) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (couleur & 0xFFFFFF);
        return n;
    };
    // 0x5050FF and 0x00C800 are Windows colour values: blue, green, red.
    constexpr QRgb kRouge = qRgb(0xFF, 0x50, 0x50);
    constexpr QRgb kVert = qRgb(0x00, 0xC8, 0x00);
    EXPECT_GT(pixels(cellule(ligneT1), kRouge), 3) << "T1 written in red while its output is on";
    EXPECT_EQ(pixels(cellule(ligneH1), kRouge), 0) << "H1's output is off";
    panneau->SetSelection(t1);
    EXPECT_GT(pixels(cellule(ligneT1), kVert), 3) << "green on the selected row";
    EXPECT_EQ(pixels(cellule(ligneT1), kRouge), 0);

    // The clock's label: the rung view's clock glyph, then "1" behind five
    // spaces, in the list's font; not the plain text.
    const QImage h = cellule(ligneH1);
    const CFont* glyphes = vue->GetPoliceSymbole(1);
    ASSERT_NE(glyphes, nullptr);
    const auto dessiner = [&](bool glyphe) {
        QImage image(h.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        CDC dc(painter);
        const CRect r(0, 0, image.width(), image.height());
        dc.FillSolidRect(r, GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc.SetBkMode(TRANSPARENT);
        const CFont police(LogFontFromQFont(liste->font()));
        dc.SelectObject(police);
        constexpr unsigned kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        CRect zone(4, 0, r.right, r.bottom);
        if (!glyphe) {
            dc.DrawText("H1", zone, kFormat);
            return image;
        }
        dc.SelectObject(*glyphes);
        const int largeur = dc.GetTextExtent("\x98").cx;
        dc.DrawText("\x98", zone, kFormat);
        dc.SelectObject(police);
        zone.left += std::max(0, largeur - int(dc.GetTextExtent("     ").cx));
        dc.DrawText("     1", zone, kFormat);
        return image;
    };
    // Compared inside the grid lines the list rules along the cell's right
    // and bottom edges.
    const auto interieur = [](const QImage& image) { return image.copy(0, 0, image.width() - 1, image.height() - 1); };
    EXPECT_TRUE(interieur(h) == interieur(dessiner(true))) << "the glyph and the rest of the label";
    EXPECT_FALSE(interieur(h) == interieur(dessiner(false))) << "not the plain label";

    // I1 switched on opens the closed contact: the timer's coil drops, its
    // output goes off and its label is written as the others again.
    panneau->SetSelection(nullptr);
    Cliquer(0, 0);
    ASSERT_TRUE(WaitFor([&] { return sortie(t1) == 0 && !actif(); }));
    EXPECT_EQ(pixels(cellule(ligneT1), kRouge), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(LdEditFrameTest, TheSearchBarListsTheUsedElementsAndADoubleClickMarksTheCell)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CIhmRechercheElem* recherche = cadre->GetRecherche();
    ASSERT_NE(recherche, nullptr);
    // Nothing used yet: the bar says so over an empty list.
    EXPECT_TRUE(recherche->GetObjets().empty());
    EXPECT_FALSE(recherche->GetListe()->isVisibleTo(recherche));
    recherche->resize(400, 200);
    const QImage vide = recherche->grab().toImage();
    int encre = 0;
    for (int x = 0; x < vide.width(); ++x)
        encre += qGray(vide.pixel(x, vide.height() / 2)) < 128 ? 1 : 0;
    EXPECT_GT(encre, 0) << "Aucun élément utilisé";

    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 3));
    QTreeWidget* liste = recherche->GetListe();
    ASSERT_EQ(liste->topLevelItemCount(), 3);
    EXPECT_TRUE(liste->isVisibleTo(recherche));
    EXPECT_EQ(liste->topLevelItem(0)->text(1), "I1");
    EXPECT_EQ(liste->topLevelItem(2)->text(1), "I2");
    EXPECT_EQ(liste->topLevelItem(0)->text(2), "Edition");
    EXPECT_EQ(liste->topLevelItem(0)->text(0).toStdString(), platform::Cp1252ToUtf8(Element('I', 1)->GetNomType()));
    // The same elements keep their rows.
    const int constructions = recherche->GetNbConstructions();
    recherche->SetListe(vue->CellulesUtilisees());
    EXPECT_EQ(recherche->GetNbConstructions(), constructions);

    // A double click on I2's row selects its cell and frames it.
    Cliquer(2, 5);
    recherche->show();
    liste->setCurrentItem(liste->topLevelItem(2));
    emit liste->itemDoubleClicked(liste->topLevelItem(2), 0);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), vue->GetObjet(0, 3));
    ASSERT_NE(Frame()->GetMarqueur(vue->GetKind()), nullptr);
    CRect commun;
    EXPECT_TRUE(commun.IntersectRect(Frame()->GetMarqueur(vue->GetKind())->GetRect(), vue->GetObjet(0, 3)->GetRect()));

    // Fenêtre > Mosaïque: the rungs are laid out again at the frame's new
    // width, and the marker still frames I2's cell.
    const CRect avant = vue->GetObjet(0, 3)->GetRect();
    ASSERT_TRUE(ChoisirMenu(IDS_POP_FENETRE, 57651));
    ProcessEvents();
    vue->RendreImage();
    ASSERT_FALSE(vue->GetObjet(0, 3)->GetRect() == avant);
    CGfxObjFound* marqueur = Frame()->GetMarqueur(vue->GetKind());
    ASSERT_NE(marqueur, nullptr);
    CRect dedans = vue->GetObjet(0, 3)->GetRect();
    dedans.DeflateRect(2, 2);
    EXPECT_TRUE(marqueur->GetRect() == dedans);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The find marker stands on what was found at every zoom of the rungs: a
// row's comment found with Rechercher, a coil reached by a double click on
// its row of the element search bar, and each again after another zoom is
// chosen in the main bar. The blue ring drawn is seen inside the found
// cell only.
TEST_F(LdEditFrameTest, TheFindMarkerStandsOnTheFoundCellOrCommentAtEveryZoom)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    // The row's comment typed in place.
    Cliquer(GFX_LD_COLONNE_COMMENTAIRE, 0);
    vue->setFocus();
    QTest::keyClicks(vue, "M");
    ASSERT_NE(vue->GetEditTexte(), nullptr);
    QTest::keyClicks(vue->GetEditTexte(), "arche du moteur");
    QTest::keyClick(vue->GetEditTexte(), Qt::Key_Return);
    Cliquer(2, 4);
    ASSERT_EQ(*vue->GetFond().GetCommentaire(0), "Marche du moteur");
    constexpr uint32_t kRechercherElement = 33086;
    // The viewport's pixels of the ring's blue: all inside the marked
    // object's cell, and enough of them to be a ring.
    const auto anneauSur = [this](CGfxObjet* objet) {
        // A zoom keeps the window's middle: the rows scrolled up to the
        // cell, as the user does, when it went out of sight.
        if (!vue->GetClientRectLogique().PtInRect(objet->GetRect().TopLeft()))
            vue->verticalScrollBar()->setValue(objet->GetRect().top - 10);
        const QImage image = vue->RendreImage();
        CRect cellule = objet->GetRect();
        const CPoint s = vue->GetScrollPos();
        cellule.OffsetRect(-s.x, -s.y);
        int dedans = 0;
        int dehors = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 180 && c.red() < 100 && c.green() < 100)
                    ++(cellule.PtInRect(CPoint(x, y)) ? dedans : dehors);
            }
        EXPECT_EQ(dehors, 0) << "ring pixels outside the cell at " << cellule.left << "," << cellule.top;
        EXPECT_GT(dedans, 30) << "no ring in the cell at " << cellule.left << "," << cellule.top;
        CGfxObjFound* marqueur = Frame()->GetMarqueur(vue->GetKind());
        ASSERT_NE(marqueur, nullptr);
        CRect attendu = objet->GetRect();
        attendu.DeflateRect(2, 2);
        EXPECT_TRUE(marqueur->GetRect() == attendu);
    };
    for (const char* zoom : {"50%", "150%"}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(ChoisirZoom(zoom));
        CGfxObjet* commentaire = vue->GetObjet(GFX_LD_COLONNE_COMMENTAIRE, 0);
        CGfxObjet* bobine = vue->GetObjet(LD_COLONNE_BOBINE, 0);

        // Rechercher "MOTEUR": the row's comment, selected and ringed.
        CIhmDlgRecherche* dialogue = nullptr;
        QPushButton* suivant = nullptr;
        ASSERT_NO_FATAL_FAILURE(Rechercher("MOTEUR", dialogue, suivant));
        QTest::mouseClick(suivant, Qt::LeftButton);
        ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
        EXPECT_EQ(vue->ObjetsSelectionnes().front(), commentaire);
        anneauSur(commentaire);
        // The frame of the found comment stands at the comment's corners.
        const CRect encadre = vue->RectSelection();
        EXPECT_TRUE(encadre.PtInRect(commentaire->GetRect().TopLeft())
            && encadre.PtInRect(commentaire->GetRect().CenterPoint()));
        dialogue->reject();
        ProcessEvents();

        // The element search bar: a double click on Q1's row.
        if (!cadre->GetRecherche()->isVisible()) {
            ASSERT_TRUE(Run(kRechercherElement));
        }
        ProcessEvents();
        QTreeWidget* liste = cadre->GetRecherche()->GetListe();
        QTreeWidgetItem* ligneQ1 = nullptr;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(1).contains("Q1"))
                ligneQ1 = liste->topLevelItem(i);
        ASSERT_NE(ligneQ1, nullptr);
        const QPoint ligne = liste->visualItemRect(ligneQ1).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ligne);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ligne);
        ProcessEvents();
        ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
        EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), bobine);
        anneauSur(bobine);
        // Another zoom while the ring shows: it follows the coil.
        ASSERT_TRUE(ChoisirZoom(std::string(zoom) == "50%" ? "125%" : "75%"));
        anneauSur(vue->GetObjet(LD_COLONNE_BOBINE, 0));
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A project saved with its rungs at 50 % and opened again: the search bar
// shows a plain coil's name within the E/S column (nothing of it in the
// last pixels before the next column), and the clock's name as wide as at
// 100 %; the list fills the bar two pixels taller than the bar's inside.
TEST_F(LdEditFrameTest, TheSearchBarKeepsItsNamesWithinTheirColumnAfterAnOpenAtHalfZoom)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 1, 0, 2));
    const auto ligneDe = [](QTreeWidget* liste, const QString& texte) {
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(1).contains(texte))
                return liste->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    const auto largeurHorloge = [&] {
        auto* liste = static_cast<CIhmCtrlList*>(cadre->GetRecherche()->GetListe());
        QTreeWidgetItem* h = nullptr;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(0).toStdString() == platform::Cp1252ToUtf8(Element('H', 1)->GetNomType()))
                h = liste->topLevelItem(i);
        EXPECT_NE(h, nullptr);
        return h ? liste->ItemTextWidth(liste->model()->index(liste->indexOfTopLevelItem(h), 1)) : 0;
    };
    cadre->MettreAJourRecherche();
    const int horloge = largeurHorloge();
    // The zoom box, from 100 % three steps down: 50 %.
    auto* barre = qobject_cast<CIhmQ2BarMain*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(barre, nullptr);
    QComboBox* zoom = barre->GetZoom();
    ASSERT_EQ(zoom->currentText(), "100%");
    zoom->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(zoom, Qt::Key_Down);
    ASSERT_EQ(zoom->currentText(), "50%");
    uint8_t num = 0;
    uint8_t den = 0;
    vue->GetZoom(num, den);
    ASSERT_EQ(2 * num, den);
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "demi.qy2"));
    ASSERT_NO_FATAL_FAILURE(Prendre());

    ASSERT_TRUE(Run(33086));
    ProcessEvents();
    CIhmRechercheElem* recherche = cadre->GetRecherche();
    ASSERT_TRUE(recherche->isVisible());
    QTreeWidget* liste = recherche->GetListe();
    EXPECT_EQ(liste->geometry(), recherche->rect().adjusted(2, 2, -2, 0));
    QTreeWidgetItem* q1 = ligneDe(liste, "Q1");
    ASSERT_NE(q1, nullptr);
    const QRect rang = liste->visualItemRect(q1);
    const int bord = liste->header()->sectionViewportPosition(2);
    const QImage image = liste->viewport()->grab().toImage();
    int encre = 0;
    for (int y = rang.top(); y <= rang.bottom(); ++y)
        for (int x = bord - 3; x < bord; ++x)
            encre += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(encre, 0) << "the coil's name runs into the next column";
    EXPECT_EQ(largeurHorloge(), horloge);
}

TEST_F(LdEditFrameTest, TheTextPageEditsEveryTextOfTheProgramInOneSheet)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('X', 1, LD_COLONNE_BOBINE, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('X', 2, LD_COLONNE_BOBINE, 1));
    const auto texte = [](CFctBase* bloc) {
        FCTMET_DES_PARAM record{};
        bloc->GetParams(record);
        std::string s;
        for (int i = 1; i <= 72; ++i)
            s += char(record.params[i].nValeur & 0xFF);
        return s;
    };
    bool ouvert = false;
    SLdESAna valeurT1;
    AnswerNextDialog([&](QDialog& dialogue) {
        CIhmParamLdTexte* page = nullptr;
        for (QWidget* w : dialogue.findChildren<QWidget*>())
            if (!page)
                page = dynamic_cast<CIhmParamLdTexte*>(w);
        if (!page) {
            ADD_FAILURE() << "no text page";
            dialogue.reject();
            return;
        }
        ouvert = true;
        page->EnsureInit();
        ASSERT_EQ(page->GetNbTextes(), 2);
        // The fixed variables lead the list.
        ASSERT_GE(page->GetListe()->topLevelItemCount(), 3);
        EXPECT_EQ(page->GetListe()->topLevelItem(0)->text(1), "Date");
        // X1: a message with the time after it; then X2, and back.
        page->GetEcran().ScreenZone().SetZone(CRect(0, 0, 18, 4), std::string("MARCHE") + std::string(66, ' '));
        page->GetEcran().SelectCells(7, 0, 7, 0);
        EXPECT_TRUE(page->PlaceVariable(1));
        // The field shows its template on the screen.
        EXPECT_EQ(page->GetEcran().GetCellText(0, 7), "H");
        const int x2 = page->GetCourant() == 0 ? 1 : 0;
        page->ChoisitTexte(x2);
        page->GetEcran().ScreenZone().SetZone(CRect(0, 0, 18, 4), std::string("ARRET") + std::string(67, ' '));
        page->ChoisitTexte(1 - x2);
        EXPECT_EQ(page->GetEcran().GetScreenZone().texte.substr(0, 6), "MARCHE");
        ASSERT_EQ(page->GetEcran().GetScreenZone().nbChamps, 1);
        EXPECT_EQ(page->GetEcran().GetScreenZone().GetChamp(0)->x, 7);
        // The current value of timer T1 on the last row links the text to
        // the timer.
        int t1 = -1;
        for (size_t i = 0; i < page->GetVariables().size() && t1 < 0; ++i)
            if (page->GetVariables()[i].source == Element('T', 1) && !page->GetVariables()[i].bloc.empty())
                t1 = int(i);
        ASSERT_GE(t1, 0);
        valeurT1 = page->GetVariables()[size_t(t1)];
        page->GetEcran().SelectCells(0, 3, 0, 3);
        EXPECT_TRUE(page->PlaceVariable(t1));
        // The header sorts the variables: the first click on the number
        // reverses them.
        const QString premier = page->GetListe()->topLevelItem(0)->text(0);
        page->TrierVariables(0);
        EXPECT_NE(page->GetListe()->topLevelItem(0)->text(0), premier);
        dialogue.accept();
    });
    DoubleCliquer(LD_COLONNE_BOBINE, 0);
    ProcessEvents();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(texte(Element('X', 1)).substr(0, 6), "MARCHE");
    EXPECT_EQ(texte(Element('X', 2)).substr(0, 5), "ARRET");
    FCTMET_DES_PARAM record{};
    Element('X', 1)->GetParams(record);
    EXPECT_EQ(record.params[73].nValeur, 1u) << "the time field";
    EXPECT_EQ(record.params[74].nValeur, 7u);
    EXPECT_EQ(record.params[76].nValeur, uint32_t(LD_TEXTE_VALEUR));
    ASSERT_TRUE(Element('X', 1)->IsEntreeConnectee(4)) << "the second field's value input";
    if (valeurT1.lien == FCT_LIEN_PIN_AUX)
        EXPECT_EQ(Element('X', 1)->GetEntree(4)->pSourceAux, Element('T', 1)->GetPinAux(valeurT1.sortie));
    else
        EXPECT_EQ(Element('X', 1)->GetEntree(4)->pSource, Element('T', 1)->GetSortie(valeurT1.sortie));

    // Opened again, the sheet shows the time field's template where it was
    // placed.
    std::string ligne;
    AnswerNextDialog([&](QDialog& dialogue) {
        for (QWidget* w : dialogue.findChildren<QWidget*>())
            if (auto* page = dynamic_cast<CIhmParamLdTexte*>(w)) {
                page->EnsureInit();
                for (int c = 0; c < 12; ++c)
                    ligne += page->GetEcran().GetCellText(0, c);
            }
        dialogue.reject();
    });
    DoubleCliquer(LD_COLONNE_BOBINE, 0);
    ProcessEvents();
    EXPECT_EQ(ligne.substr(0, 12), "MARCHE HH:MM") << ligne;
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TheModuleStyleEntryRunsThePanelOnTheLoadedProgramUntilAnotherViewShows)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    QAction* quarn = cadre->GetBarreEdit()->findChild<QAction*>("32919");
    ASSERT_NE(quarn, nullptr);
    EXPECT_EQ(quarn->text(), "Saisie &Quarn");
    ASSERT_TRUE(quarn->isEnabled());
    quarn->trigger();
    ASSERT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueQuarn))
        << (messages.calls.empty() ? "" : messages.Textes().front());
    CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(quarn->isChecked());
    EXPECT_FALSE(cadre->GetBarreEnTete()->isVisibleTo(cadre));
    EXPECT_EQ(doc->GetDerniereVueLd(), 1);
    // The program sits in the simulator, stopped, its panel's menus on the
    // LCD; the document stays in edition.
    EXPECT_TRUE(panneau->IsDemarree());
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    const auto ecran = [panneau] {
        std::string texte;
        for (int i = 0; i < 4; ++i)
            texte += panneau->GetLigne(i);
        return texte;
    };
    ASSERT_TRUE(WaitFor([&] { return ecran().find_first_not_of(' ') != std::string::npos; })) << "the panel's screen";
    // A key of the PC keyboard goes to the simulator as the panel's key.
    const std::string avant = ecran();
    QTest::keyPress(panneau, Qt::Key_Down);
    EXPECT_EQ(panneau->GetDernierEnvoi(), uint8_t(FA_TOUCHE_BAS));
    QTest::keyRelease(panneau, Qt::Key_Down);
    EXPECT_EQ(panneau->GetDernierEnvoi(), 0);
    EXPECT_TRUE(WaitFor([&] { return ecran() != avant; })) << "the menu follows the key: " << avant;
    // Back on the rungs the session is over; the panel blank.
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueLadder));
    EXPECT_FALSE(panneau->IsDemarree());
    EXPECT_FALSE(doc->GetMonitor().IsVivant());
    EXPECT_EQ(ecran().find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(doc->GetDerniereVueLd(), 2);
    EXPECT_TRUE(cadre->GetBarreEnTete()->isVisibleTo(cadre));
    // Shown again, then a run asked for: the rungs come back first and the
    // simulation takes the simulator.
    ASSERT_TRUE(Run(kSaisieQuarn));
    ASSERT_TRUE(panneau->IsDemarree());
    ASSERT_TRUE(Run(kSimulation));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueLadder));
    EXPECT_FALSE(panneau->IsDemarree());
    EXPECT_TRUE(doc->GetMonitor().IsVivant());
    EXPECT_FALSE(IsEnabled(kSaisieQuarn)) << "the panel entry is for edition";
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
}

// Another module chosen while the panel shows: the panel entry ends before
// the module's change deletes what it lacks (the entry's thread writes into
// the blocks), then a new entry shows the program as it now is.
TEST_F(LdEditFrameTest, AnotherModuleChosenWhileThePanelShowsStartsTheEntryAgainOnTheProgramAsItNowIs)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_EQ(doc->GetModule()->GetNom(), "Q2M20RAD");
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 8, LD_COLONNE_BOBINE, 0));
    ASSERT_TRUE(Run(kSaisieQuarn));
    CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
    ASSERT_TRUE(panneau && panneau->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q8"; })) << panneau->GetLigne(0);

    // The smaller module, which has no Q8: its loss is confirmed.
    ChoisirLeModulePlusPetit();
    ASSERT_TRUE(Run(32920));
    ASSERT_EQ(doc->GetModule()->GetNom(), "Q2M10RAD");
    ProcessEvents();
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueQuarn));
    ASSERT_TRUE(panneau->IsDemarree());
    EXPECT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) != "Q8"; })) << panneau->GetLigne(0);
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The compilation's results shown at every compilation (a preference): the
// entry's start waits on their dialog, whose loop runs the calls the window
// has queued. The changes a module change makes start the entry once, on
// the program as it now is, and no start runs inside another.
TEST_F(LdEditFrameTest, TheChangesOfAModuleChangeStartThePanelEntryOnceWhileItsCompilationResultsShow)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 8, LD_COLONNE_BOBINE, 0));
    AppSettings().m_bResultatsCompilation = true;
    int resultats = 0;
    const auto resultatsLus = [&] {
        AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& dialogue) {
            ++resultats;
            dialogue.accept();
        });
    };
    resultatsLus();
    ASSERT_TRUE(Run(kSaisieQuarn));
    CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
    ASSERT_TRUE(panneau && panneau->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_EQ(resultats, 1);
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q8"; })) << panneau->GetLigne(0);

    ChoisirLeModulePlusPetit();
    resultatsLus();
    ASSERT_TRUE(Run(32920));
    ASSERT_EQ(doc->GetModule()->GetNom(), "Q2M10RAD");
    ASSERT_TRUE(WaitFor([&] { return PendingDialogAnswers() == 0 && panneau->IsDemarree(); }))
        << PendingDialogAnswers() << " answers left";
    ProcessEvents();
    EXPECT_EQ(resultats, 2);
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueQuarn));
    EXPECT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) != "Q8"; })) << panneau->GetLigne(0);
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_EQ(resultats, 2);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The simulation reads and writes the elements of the module it started on:
// another module chosen while it runs ends it first, as Mode > Edition does,
// and the program then changes in edition.
TEST_F(LdEditFrameTest, AnotherModuleChosenWhileSimulatingEndsTheSimulationBeforeTheElementsChange)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 8, LD_COLONNE_BOBINE, 0));
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(doc->GetMonitor().IsVivant());

    ChoisirLeModulePlusPetit();
    ASSERT_TRUE(Run(32920));
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RAD");
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_FALSE(doc->GetMonitor().IsVivant());
    ASSERT_TRUE(Run(kSimulation));
    EXPECT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// The module's own rung editor: ESC (Shift) with + (Up) on the letter of an
// empty cell places the first contact of the element families there.
TEST_F(LdEditFrameTest, AContactEnteredWithThePanelsKeysComesBackIntoTheRungsAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    CFctBase* i1 = Element('I', 1);
    // The edit bar's tabs clicked. The keys that take the line being
    // edited are held for the module's cycles without the window waiting
    // for them: a visit to the panel keeps the window answering within a
    // quarter of a second.
    auto* onglets = qobject_cast<CIhmQ2BarEdit*>(cadre->GetBarreEdit());
    ASSERT_NE(onglets, nullptr);
    CLatenceBoucle latence;
    const auto onglet = [&](uint32_t id) {
        QWidget* bouton = onglets->GetItem(id);
        ASSERT_NE(bouton, nullptr);
        latence.Reprendre();
        QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
        ProcessEvents();
    };
    ASSERT_NO_FATAL_FAILURE(onglet(CIhmQ2BarEdit::ID_SAISIE_QUARN));
    CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
    ASSERT_TRUE(panneau && panneau->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
    // The programming screen shows the rungs: row 1 on line 1, empty.
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q1"; })) << panneau->GetLigne(0);
    EXPECT_EQ(panneau->GetLigne(1), "LINE  2           ");
    const int undo = doc->GetNbUndo();
    // Keys tapped while the simulation is held back (as on a busy machine,
    // where no cycle runs between a press and its release): each press
    // still reaches the module, once. Keys pressed together are let go in
    // the reverse order, SHIFT last.
    const auto touches = [&](std::initializer_list<Qt::Key> cles) {
        doc->GetMonitor().SetFige(true);
        for (Qt::Key cle : cles)
            QTest::keyPress(panneau, cle);
        for (auto cle = std::rbegin(cles); cle != std::rend(cles); ++cle)
            QTest::keyRelease(panneau, *cle);
        doc->GetMonitor().SetFige(false);
    };
    ASSERT_NO_FATAL_FAILURE(EntrerUnContact());
    EXPECT_EQ(doc->GetNbUndo(), undo) << "nothing comes back while the panel shows";

    // Leaving the panel reads the program back and decompiles it while the
    // window goes on answering.
    ASSERT_NO_FATAL_FAILURE(onglet(CIhmQ2BarEdit::ID_SAISIE_LADDER));
    EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    EXPECT_FALSE(panneau->IsDemarree());
    CFctLdDispatcher* grille = doc->GetGrille();
    CFctBase* entre = grille->GetBlocCellule(1, 0);
    ASSERT_NE(entre, nullptr) << "the contact entered on the panel";
    EXPECT_EQ(vue->GetCellule(0, 1)->GetFonction(), entre);
    EXPECT_EQ(grille->GetBlocCellule(0, 0), i1) << "the rung that was there stays";
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), i1);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39030u);
    EXPECT_TRUE(doc->IsModified());

    // Undone, the cell is empty again, in the grid and in the view.
    ASSERT_TRUE(Run(kUndo));
    grille = doc->GetGrille();
    EXPECT_EQ(grille->GetCellule(1, 0), 0);
    EXPECT_EQ(vue->GetCellule(0, 1)->GetFonction(), nullptr);
    EXPECT_NE(grille->GetBlocCellule(0, 0), nullptr);

    // A visit to the panel without a key changes nothing and takes no step
    // (the program undone compiles again for it).
    const int apres = doc->GetNbUndo();
    ASSERT_NO_FATAL_FAILURE(onglet(CIhmQ2BarEdit::ID_SAISIE_QUARN));
    ASSERT_TRUE(panneau->IsDemarree());
    ASSERT_NO_FATAL_FAILURE(onglet(CIhmQ2BarEdit::ID_SAISIE_LADDER));
    EXPECT_FALSE(panneau->IsDemarree());
    EXPECT_LT(latence.EcartMax(), kLatenceMax) << latence.EcartBrut().count() << " ms by the clock";
    EXPECT_EQ(doc->GetNbUndo(), apres);
    EXPECT_EQ(doc->GetGrille()->GetCellule(1, 0), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // Closed while the panel shows, a document saved before the entry
    // knows of it: the save question comes (cancelled here).
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Run(kSaisieQuarn));
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q1"; }));
    touches({Qt::Key_Down});
    touches({Qt::Key_Shift, Qt::Key_Up});
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(1).substr(1, 2) == "1 "; })) << panneau->GetLigne(1);
    AnswerMessage(platform::IDCANCEL);
    ASSERT_TRUE(Run(kClose));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), &cadre->GetDocument());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(doc->GetGrille()->GetBlocCellule(1, 0), nullptr);
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueLadder));
}

// Leaving the panel reads back what was entered while the window's loop
// turns, and that loop runs the calls the window has queued: here a change
// of the program, which asks for a new entry, and a change of module. What
// was entered comes into the program once, before such a change; the rungs
// show with no entry left running.
TEST_F(LdEditFrameTest, CallsRunWhileThePanelEntryIsReadBackFindItTakenAndThePanelLeft)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    // Q8 on row 3: the smaller module has no Q8.
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 8, LD_COLONNE_BOBINE, 2));
    CIhmLdFaceAvantView* panneau = nullptr;
    const auto entrer = [&] {
        ASSERT_NO_FATAL_FAILURE(EntrerSurLePanneau());
        panneau = cadre->GetVueQuarn();
    };
    const auto quitter = [&] {
        ASSERT_TRUE(Run(kSaisieLadder));
        EXPECT_FALSE(appelRelecture) << "the reading's wait ran the call";
        ProcessEvents();
        EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueLadder));
        EXPECT_FALSE(panneau->IsDemarree());
        EXPECT_FALSE(doc->GetMonitor().IsVivant());
        EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    };

    // A visit without a key; a comment changed meanwhile asks for a new
    // entry, which the panel being left does not start.
    ASSERT_NO_FATAL_FAILURE(entrer());
    const uint16_t i1 = Element('I', 1)->GetNumero();
    PendantLaRelecture([&] { EXPECT_TRUE(doc->ChangerCommentaire(i1, "Marche")); });
    ASSERT_NO_FATAL_FAILURE(quitter());
    EXPECT_EQ(doc->GetGraphe()->GetBloc(i1)->GetCommentaire(), "Marche");

    // A contact entered on the panel's keys; another module chosen
    // meanwhile takes it in before the elements it lacks go.
    ASSERT_NO_FATAL_FAILURE(entrer());
    const int undo = doc->GetNbUndo();
    ASSERT_NO_FATAL_FAILURE(EntrerUnContact());
    PendantLaRelecture([&] {
        ChoisirLeModulePlusPetit();
        EXPECT_TRUE(Run(32920));
    });
    ASSERT_NO_FATAL_FAILURE(quitter());
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RAD");
    CFctLdDispatcher* grille = doc->GetGrille();
    EXPECT_NE(grille->GetBlocCellule(1, 0), nullptr) << "the contact entered on the panel";
    EXPECT_EQ(grille->GetCellule(2, LD_COLONNE_BOBINE), 0) << "Q8 went with the module that had it";
    // The entry's step first, then the module's.
    ASSERT_GE(doc->GetNbUndo(), undo + 2);
    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_NE(doc->GetGrille()->GetBlocCellule(1, 0), nullptr) << "the contact stays with the entry's step";
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// Two closes asked of the frame in one go (its close box clicked twice
// while the window was busy): the second runs from the window's queue
// inside the first's reading of the panel entry. It waits for the first,
// which asks its one question knowing what was entered.
TEST_F(LdEditFrameTest, ASecondCloseAskedWhileThePanelEntryIsReadBackWaitsForTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    doc->SetModifiedFlag(false);
    ASSERT_NO_FATAL_FAILURE(EntrerSurLePanneau());
    ASSERT_NO_FATAL_FAILURE(EntrerUnContact());
    PendantLaRelecture([&] { cadre->close(); });
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kClose));
    EXPECT_FALSE(appelRelecture) << "the reading's wait ran the call";
    EXPECT_EQ(messages.calls.size(), 1u) << "the save question";
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    ProcessEvents();
    EXPECT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(Frame()->GetZoneMdi()->subWindowList().size(), 0);
}

// What the rungs hold that the module's program does not (a wire traced
// down from a row, joined to nothing) stays through a visit to the panel in which no key was
// pressed: only what was entered on the panel comes back into the rungs.
TEST_F(LdEditFrameTest, AVisitToThePanelWithoutAKeyKeepsAWireTheModuleDoesNotHold)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    // A vertical wire down from row 3, joined to nothing.
    const CRect& haut = vue->GetObjet(3, 2)->GetRect();
    const CRect& bas = vue->GetObjet(3, 4)->GetRect();
    Glisser(CPoint(haut.right - 1, haut.top + haut.Height() * 3 / 4), CPoint(bas.right - 1, bas.top + bas.Height() * 3 / 4));
    const auto fil = [this] {
        CFctLdDispatcher* grille = doc->GetGrille();
        return grille->IsLienB(2, 3) && grille->IsLienA(3, 3);
    };
    ASSERT_TRUE(fil()) << "the wire traced";
    doc->SetModifiedFlag(false);
    const int undo = doc->GetNbUndo();

    ASSERT_TRUE(Run(kSaisieQuarn));
    CIhmLdFaceAvantView* panneau = cadre->GetVueQuarn();
    ASSERT_TRUE(panneau && panneau->IsDemarree()) << (messages.calls.empty() ? "" : messages.Textes().front());
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q1"; })) << panneau->GetLigne(0);
    const std::vector<uint16_t> avant = Mots();
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_EQ(Mots(), avant);
    EXPECT_TRUE(fil());
    EXPECT_EQ(doc->GetNbUndo(), undo);
    EXPECT_FALSE(doc->IsModified());

    // Closed while the panel shows, a document saved before asks nothing.
    ASSERT_TRUE(Run(kSaisieQuarn));
    ASSERT_TRUE(WaitFor([&] { return panneau->GetLigne(0).substr(16, 2) == "Q1"; })) << panneau->GetLigne(0);
    ASSERT_TRUE(Run(kClose));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, EachViewsCommandIsCheckedWhileItsViewShows)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    const uint32_t commandes[] = {kSaisieLadder, kSaisieQuarn, kVueParametres, kVueTextes};
    for (uint32_t montree : {kVueParametres, kVueTextes, kSaisieQuarn, kSaisieLadder}) {
        SCOPED_TRACE(montree);
        ASSERT_TRUE(Run(montree));
        for (uint32_t c : commandes) {
            EXPECT_EQ(Frame()->Commande(c)->isChecked(), c == montree) << "menu " << c;
            EXPECT_EQ(cadre->GetBarreEdit()->findChild<QAction*>(QString::number(c))->isChecked(), c == montree)
                << "edit bar " << c;
        }
    }
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, AModuleWithoutKeysAndScreenOffersNoEntryOnItsPanel)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject("Q2M10RDN", /*ladder=*/true), nullptr);
    ASSERT_NO_FATAL_FAILURE(Prendre());
    EXPECT_FALSE(IsEnabled(kSaisieQuarn));
    EXPECT_FALSE(cadre->GetBarreEdit()->findChild<QAction*>("32919")->isEnabled());
    auto* entete = qobject_cast<CIhmQ2BarHeaderGrille*>(cadre->GetBarreEnTete());
    ASSERT_NE(entete, nullptr);
    ASSERT_NE(entete->GetItem(kSaisieQuarn), nullptr);
    EXPECT_FALSE(entete->GetItem(kSaisieQuarn)->isEnabled());
    EXPECT_TRUE(IsEnabled(kVueParametres));
    cadre->OnCmdMsg(kSaisieQuarn, nullptr);
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueLadder));
    EXPECT_EQ(cadre->GetVueQuarn(), nullptr);
    EXPECT_FALSE(doc->IsSaisieFaceAvant());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TheSearchBarAlsoListsTheSupervisionBlocksAndShowsThemOnTheirSheet)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    auto* supervision = dynamic_cast<CIhmBaseView*>(doc->GetLiveObjet(GFX_VUE_SUPERVISION));
    ASSERT_NE(supervision, nullptr);
    // Q1 laid on the supervision sheet.
    CFctBase* q1 = Element('Q', 1);
    CGfxFctSupervision* boite = CGfxFctSupervision::Create({120, 80});
    ::AddAbonne(q1, boite);
    supervision->GetGestVue().AddObjet(boite);
    ASSERT_EQ(boite->GetFonction(), q1);
    cadre->MettreAJourRecherche();
    CIhmRechercheElem* recherche = cadre->GetRecherche();
    QTreeWidget* liste = recherche->GetListe();
    ASSERT_EQ(liste->topLevelItemCount(), 3) << "I1, Q1 in the rungs, then the sheet's Q1";
    QTreeWidgetItem* ligne = liste->topLevelItem(2);
    EXPECT_EQ(ligne->text(0).toStdString(), platform::Cp1252ToUtf8(q1->GetNomType() + " " + q1->GetNom(1)));
    EXPECT_EQ(ligne->text(1), "");
    EXPECT_EQ(ligne->text(2), "Supervision");
    // A double click on its row marks the box on the sheet.
    recherche->show();
    liste->setCurrentItem(ligne);
    emit liste->itemDoubleClicked(ligne, 0);
    ASSERT_NE(Frame()->GetMarqueur(supervision->GetKind()), nullptr);
    CRect commun;
    EXPECT_TRUE(commun.IntersectRect(Frame()->GetMarqueur(supervision->GetKind())->GetRect(), boite->GetRect()));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, TheSymbolStylesRedrawAPlacedContactInTheStyleChosen)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    const CRect r = vue->GetObjet(0, 0)->GetRect();
    const CPoint s = vue->GetScrollPos();
    const QRect cellule(r.left - s.x, r.top - s.y, r.Width(), r.Height());
    // The commands of the Options menu, each checked while it is the style,
    // and the contact as each draws it.
    std::map<uint32_t, QImage> dessins;
    for (uint32_t id : {CIhmMainFrame::ID_SYMBOLE_QUARN, CIhmMainFrame::ID_SYMBOLE_LADDER,
             CIhmMainFrame::ID_SYMBOLE_ELECTRIQUE}) {
        ASSERT_TRUE(Run(id)) << id;
        ProcessEvents();
        EXPECT_TRUE(Frame()->Commande(id)->isChecked()) << id;
        dessins[id] = vue->RendreImage().copy(cellule);
    }
    EXPECT_EQ(GfxLdStyleSymbole(), 0);
    EXPECT_NE(dessins[CIhmMainFrame::ID_SYMBOLE_QUARN], dessins[CIhmMainFrame::ID_SYMBOLE_LADDER]);
    EXPECT_NE(dessins[CIhmMainFrame::ID_SYMBOLE_LADDER], dessins[CIhmMainFrame::ID_SYMBOLE_ELECTRIQUE]);
    EXPECT_NE(dessins[CIhmMainFrame::ID_SYMBOLE_QUARN], dessins[CIhmMainFrame::ID_SYMBOLE_ELECTRIQUE]);
    EXPECT_FALSE(Frame()->Commande(CIhmMainFrame::ID_SYMBOLE_QUARN)->isChecked());
}

TEST_F(LdEditFrameTest, FindElementOpensTheSearchBarOverTheRungsAndPutsItAway)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    constexpr uint32_t kRechercherElement = 33086;
    QWidget* barre = cadre->GetRecherche();
    ASSERT_NE(barre, nullptr);
    ASSERT_TRUE(Run(kRechercherElement));
    ProcessEvents();
    EXPECT_TRUE(barre->isVisible());
    EXPECT_EQ(cadre->GetRecherche()->GetListe()->topLevelItemCount(), 1);
    ASSERT_TRUE(Run(kRechercherElement));
    ProcessEvents();
    EXPECT_FALSE(barre->isVisible());
    // Over another view than the rungs there is nothing to search.
    ASSERT_TRUE(Run(kVueTextes));
    EXPECT_FALSE(IsEnabled(kRechercherElement));
}
