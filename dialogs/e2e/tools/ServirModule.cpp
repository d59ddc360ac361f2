// Serves a fake module on a pseudo-terminal for a person who drives the
// running program by hand: the module answers as a module of the catalogue,
// the program's port setting is pointed at the path printed first.
//
//   quarn_fakemodule_serve [--ladder] [--extension NAME]... [CATALOGUE] MODULE
//
// CATALOGUE is the main catalogue file (by default the program folder's).
// The module starts in STOP, without a program and without a password.
// Lines read on the standard input change it while it is served:
//   run | stop          the RUN/STOP state
//   error N             the module's error code (0 to 255)
//   password N          the program's password (0: none)
//   tries N             the failed password tries already counted
//   program 0|1         the program-present mark
//   blank               the program's areas emptied, the header's mark kept
//   software A B C      the module's software version (identification
//                       bytes 20-22), as a module that runs another
//                       software than the catalogue's
//   silent N            no answer to the next N requests
//   refuse N            an exception reply to the next N requests
//   log                 the requests received since the last "log"
//   quit                (or the end of the input) stops serving
#include "ModuleIdentite.h"

#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "fakemodule/FakeModulePty.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace quarn_paths {
const char* BinDir();
}

namespace {

int Usage()
{
    std::cerr << "usage: quarn_fakemodule_serve [--ladder] [--extension NAME]... [CATALOGUE] MODULE\n";
    return 2;
}

// The status word's byte that is not the RUN/STOP byte holds the error code.
void SetErreur(testsupport::FakeModule& m, bool basEnPremier, int code)
{
    m.SetByte(testsupport::page::kStatus + (basEnPremier ? 1 : 0), static_cast<uint8_t>(code));
}

} // namespace

int main(int argc, char** argv)
{
    bool ladder = false;
    std::vector<std::string> extensions;
    std::vector<std::string> positionnels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ladder")
            ladder = true;
        else if (arg == "--extension" && i + 1 < argc)
            extensions.push_back(argv[++i]);
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            positionnels.push_back(arg);
    }
    if (positionnels.empty() || positionnels.size() > 2)
        return Usage();
    const std::string catalogue = positionnels.size() == 2
        ? positionnels[0]
        : std::string(quarn_paths::BinDir()) + "/Q2Ctlg/Q2dc15_ctlg.tq2";
    const std::string nom = positionnels.back();

    CDevCatalogue devices;
    if (!devices.Load(catalogue, nullptr)) {
        std::cerr << "cannot read the catalogue " << catalogue << "\n";
        return 1;
    }
    auto* module = dynamic_cast<CDevQ2*>(devices.FindObjetByNom(nom, OBJ_DEV_Q2));
    if (!module) {
        std::cerr << "no module " << nom << " in the catalogue\n";
        return 1;
    }
    // The versions of the software mode the module runs.
    const uint16_t mode = ladder ? 1 : 2;
    if (!module->SetModeFonc(mode)) {
        std::cerr << "the module " << nom << " has no mode " << mode << "\n";
        return 1;
    }
    testsupport::ModuleIdentity identite = IdentiteModule(*module);
    identite.mode = static_cast<uint8_t>(mode);
    for (const std::string& x : extensions) {
        auto* extension = dynamic_cast<CDevExtension*>(devices.FindObjetByNom(x, OBJ_DEV_EXTENSION));
        if (!extension) {
            std::cerr << "no extension " << x << " in the catalogue\n";
            return 1;
        }
        (extension->GetTypeCatalogue() == 2 ? identite.second : identite.first) = IdentiteExtension(extension);
    }

    testsupport::FakeModulePty pty;
    testsupport::FakeModule& m = pty.Module();
    PreparerModule(m, *module);
    m.SetIdentity(identite);
    const bool basEnPremier = module->GetDesc().littleEndian != 0;
    std::cout << "/dev/" << pty.PortName() << std::endl;

    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        std::istringstream mots(ligne);
        std::string commande;
        long valeur = 0;
        mots >> commande >> valeur;
        if (commande == "run" || commande == "stop")
            m.SetRunning(commande == "run");
        else if (commande == "error")
            SetErreur(m, basEnPremier, static_cast<int>(valeur));
        else if (commande == "password")
            m.SetPassword(static_cast<uint16_t>(valeur));
        else if (commande == "tries")
            m.SetTries(static_cast<uint8_t>(valeur));
        else if (commande == "program")
            m.SetProgramPresent(valeur != 0);
        else if (commande == "blank") {
            m.SetMemory(testsupport::page::kInitialProgram,
                        std::vector<uint8_t>(testsupport::page::kHeader - testsupport::page::kInitialProgram, 0));
            m.SetMemory(testsupport::page::kParameters,
                        std::vector<uint8_t>(testsupport::page::kParametersEnd - testsupport::page::kParameters, 0));
        } else if (commande == "software") {
            long mineur = 0;
            long troisieme = 0;
            mots >> mineur >> troisieme;
            m.SetMemory(testsupport::page::kIdentification + 20,
                        {static_cast<uint8_t>(valeur), static_cast<uint8_t>(mineur), static_cast<uint8_t>(troisieme)});
        } else if (commande == "silent")
            m.PushFault(testsupport::Fault::Silence, static_cast<int>(valeur));
        else if (commande == "refuse")
            m.PushFault(testsupport::Fault::Exception, static_cast<int>(valeur));
        else if (commande == "log") {
            for (const testsupport::ModuleRequest& r : m.Requests())
                std::cout << r.frame.substr(0, r.frame.find('\r')) << "\n";
            std::cout << std::flush;
            m.ClearRequests();
        } else if (commande == "quit")
            break;
        else if (!commande.empty())
            std::cerr << "unknown command " << commande << "\n";
    }
    return 0;
}
