#pragma once
// The running program beside a fake module on a pseudo-terminal: a project
// whose program is input 1 through a NOT to output 1, the module plugged in
// as the project's, and the dialogs of a write and of a read-back answered
// as a user does.
#include "ProgrammeTestSupport.h"
#include "ModuleBranche.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlList.h"
#include "controls/IhmCtrlProgress.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgProgrammeModule.h"
#include "dialogs/IhmDlgTransfert.h"
#include "documents/IhmProjetDoc.h"
#include "fakemodule/FakeModulePty.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ModuleBrancheTest : public ProgrammeTest {
protected:
    enum : uint32_t {
        kVerifier = 32916,
        kPcModule = 32842,
        kComparer = 32928,
        kModulePc = 32843,
        kMonitoring = 32813,
    };

    CIhmProjetDoc* Projet() const
    {
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return doc ? &doc->Doc() : nullptr;
    }

    // The program: input 1 through a NOT to output 1.
    static void Programme(CIhmProjetDoc& projet)
    {
        CFctGraphe& graphe = *projet.GetGraphe();
        CFctBase* entree = graphe.NewBloc(35, &projet);
        CFctBase* non = graphe.NewBloc(23, &projet);
        CFctBase* sortie = graphe.NewBloc(38, &projet);
        ASSERT_TRUE(entree && non && sortie);
        entree->SetParamMot(0, 1);
        sortie->SetParamMot(0, 1);
        const auto relier = [](CFctBase* source, CFctBase* destination) {
            destination->SetLienEntree(0, source->GetSortie(0));
            source->AddLienSortie(0, destination->GetEntree(0));
        };
        relier(entree, non);
        relier(non, sortie);
        graphe.GetEntete()->octets[210] = 1;
    }

    // A new FBD project on the 20-point module with the named extensions, chosen
    // in the wizard as a user does.
    CIhmProjetDoc* NouveauProjetAvecExtensions(const std::vector<QString>& noms)
    {
        AnswerNextDialog<CIhmChoixModule>([noms](CIhmChoixModule& assistant) {
            ASSERT_TRUE(SelectionnerModule(assistant, "Q2M20RAD"));
            assistant.Suivant();
            CIhmCtrlList* compatibles = assistant.GetListeCompatibles();
            for (const QString& nom : noms) {
                const auto lignes = compatibles->findItems(nom, Qt::MatchExactly, 1);
                ASSERT_EQ(lignes.size(), 1) << nom.toStdString();
                compatibles->setCurrentItem(lignes.front());
                assistant.Ajouter();
            }
            assistant.SetLangage(2);
            assistant.Terminer();
        });
        constexpr uint32_t kNouveau = 57600;
        if (!Run(kNouveau))
            return nullptr;
        auto* doc = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return doc ? &doc->Doc() : nullptr;
    }

    // The fake module answers as the project's module.
    void Brancher(CDevQ2& module) { BrancherModule(*pty, module); }

    // The program started, a new project holding the program above and the
    // fake module answering as its module: where most write tests start.
    void ProjetBranche(CIhmProjetDoc*& projet)
    {
        ASSERT_TRUE(Start());
        projet = NewProject();
        ASSERT_NE(projet, nullptr);
        ASSERT_NO_FATAL_FAILURE(Programme(*projet));
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    }

    // Mode > Monitoring on the module that runs the program written: the
    // document is in supervision and has read the module's RUN; the answers
    // and messages of the start are forgotten.
    void Surveiller(CIhmProjetDoc& projet)
    {
        SuivreDialogues();
        ASSERT_TRUE(Run(kMonitoring));
        ASSERT_EQ(projet.GetMode(), IIhmProjetDoc::kSupervision) << ::testing::PrintToString(Textes());
        ASSERT_TRUE(WaitFor([&] { return projet.GetEtatCible() == PROGLOAD_RUN; }, std::chrono::seconds(30)));
        ForgetDialogAnswers();
        messages.calls.clear();
    }

    // Answers the write options (no save, no RUN, no monitoring), the
    // confirmation and the wait dialog, which closes itself.
    void RepondreEcriture()
    {
        AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
            EXPECT_TRUE(options.Case(CIhmDlgOptionEcriture::IDC_VERROU)->isVisibleTo(&options));
            options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
            options.accept();
        });
        AnswerMessage(platform::IDYES);
        SuivreDialogues();
    }

    // PC > Module with those answers, followed to the message that ends it.
    void EcrireJusquauMessage()
    {
        RepondreEcriture();
        ASSERT_TRUE(Run(kPcModule));
        ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60)))
            << ::testing::PrintToString(Textes());
        ForgetDialogAnswers();
    }

    // The dialogs that close themselves (busy animation, wait dialog) are
    // left to do so, noting the wait dialogs' texts; the timed messages are
    // noted and closed; the write options are taken without saving first.
    void SuivreDialogues()
    {
        AnswerNextDialog([this](QDialog& dialogue) {
            if (auto* attente = dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue)) {
                attentes.push_back(attente->GetTexte().toStdString());
            } else if (dynamic_cast<CIhmDlgSplash*>(&dialogue)) {
                auto* texte = dialogue.findChild<QLabel*>(QString::number(CIhmDlgSplash::IDC_TEXTE));
                splashs.push_back(texte ? texte->text().toStdString() : std::string());
                dialogue.accept();
            } else if (auto* options = dynamic_cast<CIhmDlgOptionEcriture*>(&dialogue)) {
                options->Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
                options->accept();
            } else if (!dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
                ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
                dialogue.reject();
                return;
            }
            SuivreDialogues();
        });
    }

    // The rebuild choice of a program read back, once the dialogs that close
    // themselves have gone by: automatic construction; its message noted.
    // autre, when given, answers the dialogs that follow the choice (true
    // when it took the dialog).
    void RepondreConstruction(std::function<bool(QDialog&)> autre = {})
    {
        AnswerNextDialog([this, autre](QDialog& dialogue) {
            if (auto* choix = dynamic_cast<CIhmDlgContructionProg*>(&dialogue)) {
                construction.push_back(choix->GetMessage().toStdString());
                choix->accept();
                if (autre)
                    RepondreConstruction(autre);
                return;
            }
            if (autre && autre(dialogue)) {
                RepondreConstruction(autre);
                return;
            }
            if (!dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue) && !dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
                ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
                dialogue.reject();
                return;
            }
            RepondreConstruction(autre);
        });
    }

    // Module > PC with the written project closed unsaved: the program read
    // back is rebuilt into a new document, which the written project is told
    // from by a title of its own (the new document may take its place in
    // memory). The answers a test queued before (a password) come first;
    // those the read-back left untaken are forgotten.
    void Relire(CIhmProjetDoc& projet, CIhmProjetDoc*& relu, std::function<bool(QDialog&)> autre = {})
    {
        messages.calls.clear();
        AnswerMessage(platform::IDNO);
        RepondreConstruction(std::move(autre));
        projet.SetTitre("Ecrit");
        relu = nullptr;
        ASSERT_TRUE(Run(kModulePc));
        ASSERT_TRUE(WaitFor([&] { return (relu = Projet()) != nullptr && relu->GetTitre() != "Ecrit"; },
                            std::chrono::seconds(60)))
            << ::testing::PrintToString(Textes());
        ForgetDialogAnswers();
    }

    // The program started, a new project with the program saved under
    // Q2User, then written to the fake module, which keeps the file's path.
    void EcrireProjetSauve(CIhmProjetDoc*& projet, std::string& chemin)
    {
        ASSERT_TRUE(Start());
        projet = NewProject();
        ASSERT_NE(projet, nullptr);
        ASSERT_NO_FATAL_FAILURE(Programme(*projet));
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
        chemin = (Folder() / "Q2User" / "usine.qy2").string();
        ASSERT_TRUE(projet->OnSaveDocument(chemin));
        projet->SetPathName(chemin);
        ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    }

    // As EcrireProjetSauve, then the file is saved again with its last
    // block's first parameter at 2 where the module holds 1.
    void EcrireProjetSauveAutreParametre(CIhmProjetDoc*& projet, std::string& chemin)
    {
        ASSERT_NO_FATAL_FAILURE(EcrireProjetSauve(projet, chemin));
        auto* sortie = dynamic_cast<CFctBase*>(projet->GetGraphe()->GetBlocs().GetTail());
        ASSERT_NE(sortie, nullptr);
        sortie->SetParamMot(0, 2);
        uint32_t code = 0;
        ASSERT_TRUE(projet->CompileProgramme(code, 0, false, 0)) << code;
        ASSERT_TRUE(projet->OnSaveDocument(chemin));
    }

    std::vector<std::string> Textes() const
    {
        std::vector<std::string> t;
        for (const std::string& s : messages.Textes())
            t.push_back(platform::Cp1252ToUtf8(s));
        return t;
    }
    bool Contient(const std::string& morceau) const
    {
        for (const std::string& s : Textes())
            if (s.find(morceau) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> attentes;
    std::vector<std::string> splashs;
    std::vector<std::string> construction;
    std::unique_ptr<testsupport::FakeModulePty> pty = std::make_unique<testsupport::FakeModulePty>();
};
