#pragma once
// What the fuzz targets that drive the running program share: the program
// started once as main() starts it (the composition root, then the
// application object), offscreen and silent, from a folder of links to the
// program folder; its project documents opened and closed through the
// program's own commands; every modal dialog it opens closed at once, as a
// user pressing Escape.
#include "FuzzSupport.h"

#include "AtelierApp.h"
#include "Language.h"
#include "Programme.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "documents/IhmProjetDoc.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzz {

inline CAtelierApp*& Application()
{
    static CAtelierApp* app = nullptr;
    return app;
}

inline CIhmMainFrame* Cadre()
{
    return Application() ? qobject_cast<CIhmMainFrame*>(Application()->GetMainWnd()) : nullptr;
}

// What the program's event loop does between two actions of the user: the
// posted events run, then the objects given to deleteLater() go (which
// processEvents() alone leaves for an event loop the targets never enter, so
// that every input would otherwise leave its replaced widgets and their
// animations behind).
inline void LaisserTourner()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the open documents without saving, as the program does when the
// user answers No to the save question.
inline void FermerDocuments()
{
    for (CIhmProjetDocApp* doc : DocumentsOuverts())
        doc->Doc().SetModifiedFlag(false);
    CloseCurrentDocument(Cadre(), false);
    LaisserTourner();
}

// Starts the program; aborts when it cannot start (a target that cannot
// reach its reader must not pass for one that finds nothing).
inline void DemarrerProgramme()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "quarn_fuzz";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
    NommerApplication();
    Silence();
    // The program folder's files, linked; what a run of the program left
    // there (its settings file and working folder) stays out.
    const std::filesystem::path dossier = Scratch() / "programme";
    std::filesystem::create_directories(dossier);
    for (const auto& entry : std::filesystem::directory_iterator(QUARN_BIN_DIR)) {
        const std::filesystem::path name = entry.path().filename();
        std::error_code ignore;
        if (name != "Infos.env" && name != "Q2User")
            std::filesystem::create_symlink(entry.path(), dossier / name, ignore);
    }
    platform::SetProgramFolder(dossier.string());
    SetProfileFile((dossier / "profile.ini").string());
    auto* fermeur = new QTimer;
    fermeur->setInterval(0);
    QObject::connect(fermeur, &QTimer::timeout, [] {
        if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialogue->reject();
    });
    fermeur->start();
    SAppHooks hooks;
    InstallerProgramme(hooks);
    hooks.bienvenue = nullptr;
    Application() = new CAtelierApp(std::move(hooks));
    // The program makes its working folder the current one; the fuzzing
    // engine's folders are named from where it started.
    const std::filesystem::path depart = std::filesystem::current_path();
    const bool demarre = Application()->InitInstance({}) && Cadre();
    std::filesystem::current_path(depart);
    if (!demarre) {
        std::fprintf(stderr, "the program did not start\n");
        std::abort();
    }
    // The process leaves at once when it exits: once static destruction has
    // begun, part of the toolkit the program's windows need is gone. A
    // failure never gets here (the fuzzing engine and the sanitizers leave
    // through their own exits).
    std::atexit([] {
        std::fflush(nullptr);
        RemoveScratch();
        std::_Exit(0);
    });
}

// Opens the project file as File > Open does; null when nothing opened.
inline CIhmProjetDoc* OuvrirProjetFuzz(const std::string& chemin)
{
    FermerDocuments();
    IIhmProjetDoc* ouvert = OuvrirProjet(Cadre(), chemin, false);
    QCoreApplication::processEvents();
    auto* doc = dynamic_cast<CIhmProjetDocApp*>(ouvert);
    return doc ? &doc->Doc() : nullptr;
}

} // namespace fuzz
