// Opening and saving project files that are not what they seem: pipes,
// devices, folders, read-only files, links, a full disk. The window answers
// throughout, and a file is never replaced behind the user's back.
#include "ProgrammeTestSupport.h"

#include "AtelierApp.h"
#include "LatenceBoucle.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum : uint32_t {
    kOuvrir = 57601,
    kEnregistrer = 57603,
    kEnregistrerSous = 57604,
    kRecent1 = 57616,
    kImporter = 32898,
    kAccesFichier = 37095,
    kAccesRefuse = 37222,
    kEchecEnregistrement = 37610,
    kCauseDisquePlein = 37611,
    kCauseLiensPhysiques = 37613,
    kEchecNouveauFichier = 37620,
};

fs::path ProjetFbd()
{
    return fs::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2";
}

std::string Lire(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::perms Droits(const fs::path& path)
{
    return fs::status(path).permissions();
}

// Watches the pipes of a test: a reader of ours that waits on one (an open
// or a read waiting for a writer) is let go by opening the pipe for
// writing, and counted, so that a fault shows rather than hangs the test.
// Opening for writing without waiting succeeds only while a reader has the
// pipe open; a reader that opens it without waiting holds it for a few
// microseconds, never across two looks 20 ms apart, and is not counted.
class CGardeTubes {
public:
    explicit CGardeTubes(std::vector<fs::path> tubes) : m_Tubes(std::move(tubes))
    {
        m_Fil = std::thread([this] { Surveiller(); });
    }
    ~CGardeTubes()
    {
        m_bFin = true;
        m_Fil.join();
    }
    int Liberations() const { return m_nLiberations; }

private:
    void Surveiller()
    {
        std::vector<int> tenus(m_Tubes.size(), 0);
        while (!m_bFin) {
            for (size_t i = 0; i < m_Tubes.size(); ++i) {
                const int fd = ::open(m_Tubes[i].c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                tenus[i] = fd >= 0 ? tenus[i] + 1 : 0;
                if (tenus[i] >= 2) {
                    ++m_nLiberations;
                    tenus[i] = 0;
                }
                if (fd >= 0)
                    ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::vector<fs::path> m_Tubes;
    std::thread m_Fil;
    std::atomic<bool> m_bFin{false};
    std::atomic<int> m_nLiberations{0};
};

// The files an open must refuse at once, each with its message.
struct SFichierRefuse {
    const char* nom;
    fs::path path;
    // The file dialog takes it (it goes into a folder).
    bool parDialogue = true;
};

std::vector<SFichierRefuse> FichiersRefuses(const fs::path& dossier, std::vector<fs::path>& tubes)
{
    const fs::path tube = dossier / "tube.qy2";
    EXPECT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    tubes.push_back(tube);
    fs::create_symlink(tube, dossier / "vers-tube.qy2");
    fs::create_symlink("/dev/zero", dossier / "zero.qy2");
    fs::create_directory(dossier / "dossier.qy2");
    const fs::path ferme = dossier / "ferme.qy2";
    fs::copy_file(ProjetFbd(), ferme);
    // The superuser reads it all the same: it then opens as the project it
    // is, which the case accepts.
    fs::permissions(ferme, fs::perms::none);
    return {
        {"a named pipe", tube},
        {"a pipe behind a symbolic link", dossier / "vers-tube.qy2"},
        {"/dev/zero behind a symbolic link", dossier / "zero.qy2"},
        {"a folder", dossier / "dossier.qy2", false},
        {"an unreadable file", ferme},
    };
}

class FichiersProjetTest : public ProgrammeTest {
protected:
    // After an open of f: one message, no document, unless f is a project
    // the superuser may read anyway.
    static bool Lisible(const SFichierRefuse& f)
    {
        return ::access(f.path.c_str(), R_OK) == 0 && fs::is_regular_file(f.path);
    }
    void VerifierRefus(const SFichierRefuse& f)
    {
        if (Lisible(f)) {
            EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
        } else {
            EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
            ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
            EXPECT_EQ(messages.calls[0].text, FormatLang(kAccesFichier, f.path.string()));
        }
        CloseCurrentDocument(Frame(), false);
        messages.calls.clear();
    }
};

} // namespace

// File > Open with the path typed in the file dialog, and a recent-file
// entry: each refusal comes at once, the window answering throughout.
TEST_F(FichiersProjetTest, openRefusesPipesDevicesAndFoldersAtOnceFromTheMenuAndTheRecentList)
{
    std::vector<fs::path> tubes;
    const std::vector<SFichierRefuse> cas = FichiersRefuses(Folder(), tubes);
    CGardeTubes garde(tubes);
    ASSERT_TRUE(Start());
    for (const SFichierRefuse& f : cas) {
        SCOPED_TRACE(f.nom);
        if (f.parDialogue) {
            AnswerNextFileDialog(f.path);
            const SCommandeMesuree ouvrir = RunMesure(kOuvrir);
            EXPECT_TRUE(ouvrir.lancee);
            // A project the superuser reads anyway is opened whole, which
            // is not what is timed here.
            if (!Lisible(f)) {
                EXPECT_LE(ouvrir.ecart, kLatenceMax);
            }
            VerifierRefus(f);
        }

        AjouterFichierRecent(f.path.string());
        const SCommandeMesuree recent = RunMesure(kRecent1);
        EXPECT_TRUE(recent.lancee);
        if (!Lisible(f)) {
            EXPECT_LE(recent.ecart, kLatenceMax);
        }
        VerifierRefus(f);
    }
    EXPECT_EQ(garde.Liberations(), 0);
}

class FichierLigneCommandeTest : public FichiersProjetTest, public ::testing::WithParamInterface<int> {};

// The same files named on the command line: the program starts, tells why
// the file did not open, and runs on.
TEST_P(FichierLigneCommandeTest, startsAndRefusesTheFileAtOnce)
{
    std::vector<fs::path> tubes;
    const std::vector<SFichierRefuse> cas = FichiersRefuses(Folder(), tubes);
    const SFichierRefuse& f = cas.at(static_cast<size_t>(GetParam()));
    SCOPED_TRACE(f.nom);
    CGardeTubes garde(tubes);
    ASSERT_TRUE(Start({QString::fromStdString(f.path.string())}));
    EXPECT_TRUE(App().IsStarted());
    EXPECT_EQ(garde.Liberations(), 0);
    VerifierRefus(f);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FichierLigneCommandeTest, ::testing::Range(0, 5));

// Save and Save As over a read-only file, through a symbolic link and over
// a file with a second name: the bytes and the mode at each name
// afterwards, and the message shown.
TEST_F(FichiersProjetTest, saveWritesThroughALinkAndNeverReplacesAReadOnlyOrHardLinkedFile)
{
    const fs::path dossier = Folder() / "Q2User";
    fs::create_directories(dossier);
    const std::string origine = Lire(ProjetFbd());
    ASSERT_FALSE(origine.empty());
    struct SCas {
        const char* nom;
        bool sous;                       // Save As, else Save of the file opened there
        std::function<fs::path()> preparer; // the name saved under
        fs::path cible;                  // the file written (or kept)
        fs::perms droits;
        uint32_t message;                // 0: saved
        uint32_t cause;
    };
    const auto copie = [&](const char* nom, fs::perms droits) {
        const fs::path p = dossier / nom;
        fs::copy_file(ProjetFbd(), p);
        fs::permissions(p, droits);
        return p;
    };
    const fs::perms lecture = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms normal = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    std::vector<SCas> cas = {
        {"Save As over a read-only file", true, [&] { return copie("ro-sous.qy2", lecture); },
         dossier / "ro-sous.qy2", lecture, kAccesRefuse, 0},
        {"Save of a read-only file", false, [&] { return copie("ro.qy2", lecture); }, dossier / "ro.qy2", lecture,
         kAccesRefuse, 0},
        {"Save through a symbolic link", false,
         [&] {
             copie("cible.qy2", normal);
             fs::create_symlink("cible.qy2", dossier / "lien.qy2");
             return dossier / "lien.qy2";
         },
         dossier / "cible.qy2", normal, 0, 0},
        {"Save As through a chain of links to another folder", true,
         [&] {
             fs::create_directories(dossier / "ailleurs");
             fs::copy_file(ProjetFbd(), dossier / "ailleurs" / "vrai.qy2");
             fs::permissions(dossier / "ailleurs" / "vrai.qy2", normal);
             fs::create_symlink("ailleurs/vrai.qy2", dossier / "milieu.qy2");
             fs::create_symlink(dossier / "milieu.qy2", dossier / "debut.qy2");
             return dossier / "debut.qy2";
         },
         dossier / "ailleurs" / "vrai.qy2", normal, 0, 0},
        {"Save of a file with a second name", false,
         [&] {
             const fs::path p = copie("dur.qy2", normal);
             fs::create_hard_link(p, dossier / "dur-bis.qy2");
             return p;
         },
         dossier / "dur.qy2", normal, kEchecEnregistrement, kCauseLiensPhysiques},
    };
    ASSERT_TRUE(Start());
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path nom = c.preparer();
        CIhmProjetDoc* projet = nullptr;
        if (c.sous) {
            projet = NewProject();
        } else {
            AnswerNextFileDialog(nom);
            ASSERT_TRUE(Run(kOuvrir));
            projet = ProjetActif();
        }
        ASSERT_NE(projet, nullptr);
        ASSERT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
        ASSERT_NE(projet->GetGraphe()->NewBloc(uint16_t(2), projet), nullptr);
        projet->SetModifiedFlag(true);
        if (c.sous) {
            AnswerNextFileDialog(nom);
            // The file dialog asks before it names an existing file: Oui.
            AnswerNextDialog<QMessageBox>([](QMessageBox& question) { question.button(QMessageBox::Yes)->click(); });
        }
        const SCommandeMesuree sauver = RunMesure(c.sous ? kEnregistrerSous : kEnregistrer);
        EXPECT_TRUE(sauver.lancee);
        EXPECT_LE(sauver.ecart, kLatenceMax);

        EXPECT_EQ(Droits(c.cible), c.droits);
        if (c.message == 0) {
            EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
            EXPECT_FALSE(projet->IsModified());
            EXPECT_NE(Lire(c.cible), origine);
            // The link stays a link, to the file now saved.
            EXPECT_TRUE(fs::is_symlink(nom));
            EXPECT_EQ(Lire(nom), Lire(c.cible));
        } else {
            ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
            const std::string attendu = c.cause
                ? FormatLang(c.message, nom.string(), LoadLangString(c.cause))
                : FormatLang(c.message, nom.string());
            EXPECT_EQ(messages.calls[0].text, attendu);
            EXPECT_TRUE(projet->IsModified());
            EXPECT_EQ(Lire(c.cible), origine);
            EXPECT_FALSE(fs::is_symlink(nom));
            if (c.cause == kCauseLiensPhysiques) {
                EXPECT_EQ(fs::hard_link_count(c.cible), 2u);
                EXPECT_EQ(Lire(dossier / "dur-bis.qy2"), origine);
            }
        }
        // Nothing temporary is left beside the file.
        for (const auto& entree : fs::directory_iterator(c.cible.parent_path()))
            EXPECT_EQ(entree.path().filename().string().find(".qy2."), std::string::npos) << entree.path();
        projet->SetModifiedFlag(false);
        CloseCurrentDocument(Frame(), false);
        messages.calls.clear();
    }
}

// A save onto a full file system names the cause and keeps the file it was
// to replace. It needs a small file system of its own, which only a
// superuser allowed to mount one gets.
TEST_F(FichiersProjetTest, saveOntoAFullDiskSaysSoAndKeepsThePreviousFile)
{
    const fs::path plein = Folder() / "plein";
    fs::create_directories(plein);
    if (::mount("quarn-essai", plein.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct SDemonter {
        fs::path p;
        ~SDemonter() { ::umount2(p.c_str(), MNT_DETACH); }
    } demonter{plein};
    const fs::path fichier = plein / "projet.qy2";
    fs::copy_file(ProjetFbd(), fichier);
    const std::string origine = Lire(fichier);
    // What is left is less than a copy of the project.
    {
        std::ofstream bourre(plein / "bourre", std::ios::binary);
        const std::string bloc(4096, 'x');
        while (bourre.write(bloc.data(), bloc.size()) && fs::space(plein).available > origine.size() / 2)
            bourre.flush();
    }
    ASSERT_LT(fs::space(plein).available, origine.size());

    ASSERT_TRUE(Start());
    AnswerNextFileDialog(fichier);
    ASSERT_TRUE(Run(kOuvrir));
    CIhmProjetDoc* projet = ProjetActif();
    ASSERT_NE(projet, nullptr);
    ASSERT_NE(projet->GetGraphe()->NewBloc(uint16_t(2), projet), nullptr);
    projet->SetModifiedFlag(true);
    EXPECT_TRUE(Run(kEnregistrer));
    ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(messages.calls[0].text,
              FormatLang(kEchecEnregistrement, fichier.string(), LoadLangString(kCauseDisquePlein)));
    EXPECT_TRUE(projet->IsModified());
    EXPECT_EQ(Lire(fichier), origine);
    for (const auto& entree : fs::directory_iterator(plein))
        EXPECT_TRUE(entree.path() == fichier || entree.path().filename() == "bourre") << entree.path();

    // Save As to a new name: there was no file to keep, and the message
    // says only that the save failed and why.
    messages.calls.clear();
    const fs::path nouveau = plein / "nouveau.qy2";
    AnswerNextFileDialog(nouveau);
    EXPECT_TRUE(Run(kEnregistrerSous));
    ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());
    EXPECT_EQ(messages.calls[0].text,
              FormatLang(kEchecNouveauFichier, nouveau.string(), LoadLangString(kCauseDisquePlein)));
    EXPECT_EQ(messages.calls[0].text.find("conservé"), std::string::npos);
    EXPECT_FALSE(fs::exists(nouveau));
    projet->SetModifiedFlag(false);
}

// File > Open with a path typed in the file dialog and Return pressed, as a
// user does it: once the project is open, no window of the program but the
// main window is left on screen (the dialog's completion list included),
// and the next File > Open offers an empty name.
TEST_F(FichiersProjetTest, afterAnOpenWithATypedPathOnlyTheMainWindowIsLeftAndTheNameIsNotOfferedAgain)
{
    const fs::path fichier = Folder() / "Q2User" / "tape.qy2";
    fs::create_directories(fichier.parent_path());
    fs::copy_file(ProjetFbd(), fichier);
    ASSERT_TRUE(Start());
    const auto taper = [this, fichier](QFileDialog& dialogue) {
        auto* nom = dialogue.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nom, nullptr);
        EXPECT_TRUE(nom->text().isEmpty()) << nom->text().toStdString();
        nom->setFocus();
        QTest::keyClicks(nom, QString::fromStdString(fichier.string()));
        // The completion list is filled as the folder is read.
        WaitFor([] { return false; }, std::chrono::milliseconds(300));
        QTest::keyClick(nom, Qt::Key_Return);
    };
    AnswerNextDialog<QFileDialog>(taper);
    ASSERT_TRUE(Run(kOuvrir));
    ASSERT_NE(ProjetActif(), nullptr);
    EXPECT_EQ(ProjetActif()->GetPathName(), fichier.string());
    WaitFor([] { return false; }, std::chrono::milliseconds(500));
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (fenetre->isVisible()) {
            EXPECT_EQ(fenetre, Frame()) << fenetre->metaObject()->className() << " "
                                        << fenetre->objectName().toStdString();
        }
    }

    // File > Import offers no name either: what is typed is the whole
    // path, and the project imports beside the open one.
    AnswerNextDialog<QFileDialog>(taper);
    ASSERT_TRUE(Run(kImporter));
    EXPECT_EQ(DocumentsOuverts().size(), 2u);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}


// File > Import, a folder's path typed and Return pressed twice, as a user
// enters a folder: the first Return takes the completion, the second enters
// the folder. No completion list is left over the dialog then, and one
// click on Cancel closes it (a list left open took that click).
TEST_F(FichiersProjetTest, afterEnteringATypedFolderOneClickOnCancelClosesTheFileDialog)
{
    const fs::path dossier = Folder() / "Q2User" / "anciens";
    fs::create_directories(dossier);
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    bool ferme = false;
    AnswerNextDialog<QFileDialog>([&](QFileDialog& dialogue) {
        auto* nom = dialogue.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nom, nullptr);
        nom->setFocus();
        QTest::keyClicks(nom, QString::fromStdString(dossier.string()));
        // The completion list is filled as the folder is read.
        WaitFor([] { return false; }, std::chrono::milliseconds(300));
        QTest::keyClick(nom, Qt::Key_Return);
        WaitFor([] { return false; }, std::chrono::milliseconds(300));
        QTest::keyClick(nom, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return QDir(dialogue.directory()) == QDir(QString::fromStdString(dossier.string())); }))
            << dialogue.directory().absolutePath().toStdString();
        WaitFor([] { return false; }, std::chrono::milliseconds(300));
        for (QCompleter* completion : dialogue.findChildren<QCompleter*>())
            EXPECT_FALSE(completion->popup()->isVisible())
                << completion->popup()->model()->rowCount(completion->popup()->rootIndex()) << " rows";
        QDialogButtonBox* boutons = dialogue.findChild<QDialogButtonBox*>();
        ASSERT_NE(boutons, nullptr);
        QPushButton* annuler = boutons->button(QDialogButtonBox::Cancel);
        ASSERT_NE(annuler, nullptr);
        // Through the dialog's window, as the window system hands a click
        // over: an open popup takes it first.
        QTest::mouseClick(dialogue.windowHandle(), Qt::LeftButton, {}, annuler->mapTo(&dialogue, annuler->rect().center()));
        ferme = WaitFor([&] { return !dialogue.isVisible(); }, std::chrono::milliseconds(500));
        if (!ferme)
            dialogue.reject();
    });
    ASSERT_TRUE(Run(kImporter));
    EXPECT_TRUE(ferme) << "the first click on Cancel did not close the dialog";
    EXPECT_EQ(DocumentsOuverts().size(), 1u);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}
