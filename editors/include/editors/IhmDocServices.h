#pragma once
// What the project document needs from the subsystems built over it (main
// frame, views, frames, dialogs, import). Each is a hook with a default that
// does nothing, so that the document runs headless; the program installs the
// real ones.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CDevQ2;
class CIhmDocument;
class CIhmProjetDoc;

struct SIhmDocServices {
    // The file name to save under; empty when cancelled (no hook: cancelled).
    std::function<std::string(const CIhmDocument& document)> askSavePath;
    // The main bar refreshes the state of its Undo command.
    std::function<void(CIhmProjetDoc& document)> refreshUndo;
    // The document's frames refresh their titles (and the module shown).
    std::function<void(CIhmProjetDoc& document)> refreshTitles;
    // The main frame's menus and mode label, then the editing and
    // supervision views, follow a new working mode.
    std::function<void(CIhmProjetDoc& document, int mode)> modeChanged;
    // After a file or snapshot is read: the module configuration checks
    // itself, then each of its extensions, offering its correction when
    // messages is set, then refreshes itself. No hook: nothing to check.
    std::function<void(CIhmProjetDoc& document, CDevQ2& module, bool messages)> checkModule;
    // Reads a previous-generation project into the document; false when it
    // cannot. No hook: every import fails.
    std::function<bool(CIhmProjetDoc& document, const std::string& path)> importFile;
    // The workshop's current link colours (new documents take them).
    std::function<std::array<uint32_t, 6>()> linkColours;
    // The workshop's user-interface language number (written in the file).
    std::function<uint32_t()> workshopLanguage;
};

SIhmDocServices& IhmDocServices();
// Back to the defaults (tests).
void ResetIhmDocServices();
