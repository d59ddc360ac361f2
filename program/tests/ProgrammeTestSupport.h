#pragma once
// End-to-end tests of the running program. ProgrammeTest starts the program
// exactly as main() does (the composition root, then the application
// object's start-up, offscreen) from a copy of the real program folder, and
// lets the test act as a user: run a command by id through the main frame's
// command table as a menu click does, answer the message boxes with a chosen
// button, and fill and close the next modal dialog.
//
//     class MyTest : public ProgrammeTest {};
//     TEST_F(MyTest, newOpensADocument)
//     {
//         ASSERT_TRUE(Start());
//         EXPECT_TRUE(Run(kNew));
//         EXPECT_NE(Frame()->GetActiveProjetDoc(), nullptr);
//     }
//
// Every TEST_F may call Start() once, whether it runs in a process of its
// own (as ctest runs it) or after other tests in one process: each start
// gets the default settings and a program folder of its own.
#include "AppTestSupport.h"

#include "controls/IhmCtrlList.h"
#include "gdi/Color.h"
#include "platform/Notifier.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The grid lines a themed list draws on its first row, read from its
// pixels: {the line along the row's bottom, the line along the first
// column's right edge}, each in the grid colour.
inline std::pair<bool, bool> LignesDeGrille(CIhmCtrlList& liste)
{
    QTreeWidgetItem* ligne = liste.topLevelItem(0);
    if (ligne == nullptr)
        return {false, false};
    const QImage image = liste.viewport()->grab().toImage();
    const QRect rangee = liste.visualItemRect(ligne);
    const QColor gris = ToQColor(GetSysColor(COLOR_3DFACE));
    const int bord = liste.header()->sectionViewportPosition(0) + liste.header()->sectionSize(0) - 1;
    return {image.pixelColor(bord / 2, rangee.bottom()) == gris,
        image.pixelColor(bord, rangee.top() + rangee.height() / 2) == gris};
}

// The page of class Page among a dialog's widgets, set up and made the
// current tab of its sheet, so that it shows as a user sees it; null when
// the dialog holds none.
template <class Page>
Page* PageMontree(QDialog& dialogue)
{
    Page* page = nullptr;
    for (QWidget* w : dialogue.findChildren<QWidget*>())
        if (!page)
            page = dynamic_cast<Page*>(w);
    if (!page)
        return nullptr;
    page->EnsureInit();
    for (QObject* w = page; w && w != &dialogue; w = w->parent())
        if (auto* onglets = qobject_cast<QTabWidget*>(w))
            onglets->setCurrentWidget(page);
    QCoreApplication::processEvents();
    return page;
}

class CAtelierApp;
class CIhmChoixModule;
class CIhmMainFrame;
class CIhmProjetDoc;
class CNotifierThreadIhm;
class QTimer;

// The message boxes of the program, recorded with the thread that showed
// them (a worker's message reaches it on the user-interface thread, as in the
// program); answered from `answers`, else with the box's default button.
class CMessagesEssai : public platform::RecordingNotifier {
public:
    // Whether each call of `calls` was made on the user-interface thread.
    std::vector<bool> surThreadIhm;
    // For each call, the class of the modal window in front when it was
    // made on the user-interface thread (empty: none, or another thread).
    std::vector<std::string> devant;

    int Show(const std::string& text, unsigned style, unsigned helpId) override;
    // The texts of the calls, in order (Windows-1252).
    std::vector<std::string> Textes() const;
};

class ProgrammeTest : public ::testing::Test {
protected:
    ProgrammeTest();
    ~ProgrammeTest() override;

    // Makes the program folder's copy and the profile; the program is not
    // started yet, so that a test may prepare files or answers first.
    void SetUp() override;
    // Closes the documents without saving, ends the program (its settings
    // file is written as at a normal exit) and removes the folder.
    void TearDown() override;

    // Starts the program as main() does with these command-line arguments
    // (without the program's name). A dialog shown during start-up that no
    // queued answer takes (the welcome dialog) is closed with Cancel.
    bool Start(const QStringList& args = {});
    CAtelierApp& App() const { return *m_pApp; }
    // The main frame; null before Start().
    CIhmMainFrame* Frame() const;

    // Runs a command as a click on its menu item does: the update pass,
    // then the action when it is enabled. False when it was disabled. File >
    // New with no dialog answer queued gets ChoisirModule()'s answer.
    bool Run(uint32_t id);
    // Run, with the event loop's latency measured over it (CLatenceBoucle),
    // then the events it left processed: whether the command was enabled,
    // how long it took by the clock, the longest gap the window met
    // (without the time a loaded machine kept it from a processor), and
    // the measuring timer's ticks.
    struct SCommandeMesuree {
        bool lancee = false;
        std::chrono::steady_clock::duration duree{};
        std::chrono::milliseconds ecart{};
        int tops = 0;
    };
    SCommandeMesuree RunMesure(uint32_t id);
    // The next module choice picks this catalogue module (in the first
    // category that lists it) and the language (2 FBD, 1 ladder), with no
    // extension, and presses Finish.
    void ChoisirModule(const std::string& reference = "Q2M20RAD", int langage = 2);
    // In an open module choice: back to its first page, then this catalogue
    // module selected in the first category that lists it. False (and a
    // test failure) when no category lists it.
    static bool SelectionnerModule(CIhmChoixModule& assistant, const std::string& reference);
    // The keys of the open front panels (their key bits) that lie under that
    // rectangle of the screen, a floating window's frame say.
    std::vector<uint8_t> TouchesSous(const QRect& ecran) const;
    // The command chosen in the menu bar as a user does: a click on the
    // title of the popup of that language text, then on the command's item
    // (through the sub-popup that holds it, when it is in one). False when
    // neither the popup nor its sub-popups hold the item, or it is disabled.
    bool ChoisirMenu(uint32_t popupTexte, uint32_t id);
    // The zoom step of that text ("150%") chosen as a user does: a click on
    // the main bar's zoom box opens its list, the arrow keys go to the step
    // and Return takes it. False when the box has no such step or the
    // choice did not take.
    bool ChoisirZoom(const QString& texte);
    // The command's enabled state after the update pass.
    bool IsEnabled(uint32_t id);
    // File > New answered through ChoisirModule: the module of that
    // catalogue name (Q2M20RAD when empty), FBD or ladder. The new project
    // document, null when none opened.
    CIhmProjetDoc* NewProject(const std::string& module = {}, bool ladder = false);

    // The next message box gets this answer (platform::IDYES, ...).
    void AnswerMessage(int answer) { messages.answers.push_back(answer); }

    // The next modal dialog (QDialog, QMessageBox, QFileDialog...) that
    // opens is handed to fill, which sets its fields and accepts or rejects
    // it as a user would. Answers are taken in order; nested dialogs (opened
    // by a handler) take the next one. A modal dialog with no answer queued
    // fails the test after a few seconds and is rejected, so a test never
    // hangs. A wait dialog (one that closes itself when the work it shows
    // ends) is handed an answer written for any dialog, but not one typed
    // for another class: on a slow machine, where it stays up long enough
    // to be seen, it must not take the answer meant for the dialog after it.
    void AnswerNextDialog(std::function<void(QDialog&)> fill);
    template <class Dialogue>
    void AnswerNextDialog(std::function<void(Dialogue&)> fill)
    {
        AjouterReponse(
            [fill = std::move(fill)](QDialog& dialog) {
                // Also a dialog class without its own meta-object.
                auto* typed = dynamic_cast<Dialogue*>(&dialog);
                if (!typed) {
                    ADD_FAILURE() << "the dialog that opened is a " << dialog.metaObject()->className();
                    dialog.reject();
                    return;
                }
                fill(*typed);
            },
            [](const QDialog& dialog) { return dynamic_cast<const Dialogue*>(&dialog) != nullptr; });
    }
    // The next dialog is a file dialog: it selects the path and accepts.
    void AnswerNextFileDialog(const std::filesystem::path& path);
    // File > Save As under the path, then File > Close, as a user does
    // them: false when a command could not run.
    bool SaveAsClose(const std::filesystem::path& path);
    // SaveAsClose, then File > Open of the same file.
    bool SaveCloseReopen(const std::filesystem::path& path);
    // The project saved at path rewritten as the program's format 14 wrote
    // it: its version byte, a module block 4 bytes shorter and a graph
    // header of 200 bytes. The graph header's title (at its byte 160) must
    // hold `titre`, by which the header is found. False (and a test
    // failure) when the file is not laid out so.
    static bool RewriteAsFormat14(const std::filesystem::path& path, const std::string& titre);
    // Drops the answers no dialog has taken (an answer kept for dialogs
    // that may or may not open).
    void ForgetDialogAnswers() { m_Reponses.clear(); }
    // The answers queued that no dialog has taken yet.
    size_t PendingDialogAnswers() const { return m_Reponses.size(); }

    // Runs the event loop until the condition holds or the time is out.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Runs the event loop until the document's monitoring thread has run n
    // more rounds on its target (a round runs once the window's refresh took
    // the one before): what the simulation makes of a change has shown by
    // then, however slowly the machine runs. False when the thread ended.
    bool WaitForRounds(CIhmProjetDoc& doc, uint32_t n);
    void ProcessEvents();
    // A right click at a point of a view's viewport, through its window as
    // the system gives it (the press asks for the context menu), then the
    // main frame's command chosen with the mouse in the menu that opens
    // (the menu closed when it offers no enabled item of it). The texts of
    // the menu's items; chosen tells whether the command was clicked.
    QStringList RightClickAndChoose(QWidget& viewport, const QPoint& point, uint32_t command, bool& chosen);

    // The program folder's copy (each file linked), where the program runs.
    const std::filesystem::path& Folder() const { return m_Dossier; }
    // A file of the copy's catalogue folder ("Q2dc15_ctlg.tq2") replaced by
    // a copy of it whose lines changer edits, as a hand edit does; the
    // delivered file is left as it was. Before Start().
    void ChangeCatalogueFile(const std::string& fichier,
                             const std::function<void(std::vector<std::string>&)>& changer) const;

    CMessagesEssai messages;

private:
    struct SReponse {
        std::function<void(QDialog&)> remplir;
        // Whether the answer takes this dialog: any, or one class only.
        std::function<bool(const QDialog&)> pourCeType;
    };
    void AjouterReponse(std::function<void(QDialog&)> fill, std::function<bool(const QDialog&)> pourCeType);
    void SurveillerDialogues();

    std::filesystem::path m_Dossier;
    std::unique_ptr<CNotifierThreadIhm> m_pRoute;
    std::unique_ptr<platform::ScopedNotifier> m_pNotifier;
    std::unique_ptr<CAtelierApp> m_pApp;
    std::deque<SReponse> m_Reponses;
    QTimer* m_pSurveillance = nullptr;
    // The dialogs answered that are still open, with when their answer
    // ended. An answer may run a while (a button that starts an exchange
    // whose wait keeps the dialog's loop turning): the dialog is not timed
    // until the answer has returned.
    struct SRepondu {
        QPointer<QDialog> dialogue;
        bool enCours = true;
        std::chrono::steady_clock::time_point depuis;
    };
    std::vector<std::shared_ptr<SRepondu>> m_Repondus;
    // The dialog in front that no answer took, and since when.
    QPointer<QDialog> m_pDialogueVu;
    std::chrono::steady_clock::time_point m_VuDepuis;
    bool m_bDemarrage = false;
};
