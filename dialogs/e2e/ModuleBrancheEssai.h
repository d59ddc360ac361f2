#pragma once
// The running program beside a fake module on a pseudo-terminal: a project
// whose program is input 1 through a NOT to output 1, the module plugged in
// as the project's, and the dialogs of a write answered as a user does.
#include "ProgrammeTestSupport.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlProgress.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "editors/IhmProjetDoc.h"
#include "fakemodule/FakeModulePty.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <cstring>
#include <memory>

#include "abi/DescModule.h"

class ModuleBrancheTest : public ProgrammeTest {
protected:
    enum : uint32_t {
        kVerifier = 32916,
        kPcModule = 32842,
        kComparer = 32928,
        kModulePc = 32843,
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

    // The fake module: the project's module in STOP, its software of the
    // project's mode, no program password.
    void Brancher(CDevQ2& module)
    {
        // The fake module's program pages hold 5 KB each: the project's
        // module announces areas that fit them.
        module.GetDesc().programmeByte = 4096;
        module.GetDesc().programmeInitByte = 4096;
        ASSERT_TRUE(SetPortLiaison(pty->PortName()));
        testsupport::FakeModule& m = pty->Module();
        m.SetLowByteFirst(module.GetDesc().littleEndian != 0);
        m.SetIdentification(0x7040, 0x7140, 0x2A00);
        std::vector<uint8_t> ident = m.Memory(testsupport::page::kIdentification, 102);
        const std::string nom = module.GetNom();
        std::memset(ident.data() + 12, 0, 8);
        std::memcpy(ident.data() + 12, nom.data(), std::min<size_t>(nom.size(), 8));
        ident[29] = static_cast<uint8_t>(module.GetCode());
        ident[57] = 1;  // a model the module knows
        ident[58] = 2;  // FBD firmware
        ident[59] = 2;  // a software series that runs every program version
        ident[60] = 0;
        ident[54] = module.GetDesc().versionModeCDE[0];
        ident[55] = module.GetDesc().versionModeCDE[1];
        m.SetMemory(testsupport::page::kIdentification, ident);
        m.SetRunning(false);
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

    // The dialogs that close themselves (busy animation, wait dialog) are
    // left to do so, noting the wait dialogs' texts; the timed messages are
    // noted and closed.
    void SuivreDialogues()
    {
        AnswerNextDialog([this](QDialog& dialogue) {
            if (auto* attente = dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue)) {
                attentes.push_back(attente->GetTexte().toStdString());
            } else if (dynamic_cast<CIhmDlgSplash*>(&dialogue)) {
                auto* texte = dialogue.findChild<QLabel*>(QString::number(CIhmDlgSplash::IDC_TEXTE));
                splashs.push_back(texte ? texte->text().toStdString() : std::string());
                dialogue.accept();
            } else if (!dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
                ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
                dialogue.reject();
                return;
            }
            SuivreDialogues();
        });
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
    std::unique_ptr<testsupport::FakeModulePty> pty = std::make_unique<testsupport::FakeModulePty>();
};
