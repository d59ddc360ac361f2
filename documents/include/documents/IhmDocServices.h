#pragma once
// What the project document needs from the subsystems built over it (main
// frame, views, frames, dialogs, import). Each is a hook with a default that
// does nothing, so that the document runs headless; the program installs the
// real ones.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DevExtension.h"

class CDevQ2;
class CFctBase;
class CIhmDocument;
class CIhmProjetDoc;
class IFctLienLibelle;
struct SFctPlacement;

// What the program configuration sheet edits, filled from the document and
// read back after OK.
struct SIhmConfigProgramme {
    std::string nom;              // program header, 24 characters at 160
    std::string texte;            // 32 characters at 128
    uint8_t versionMajeure = 0;   // header byte 184
    uint8_t versionMineure = 0;   // header byte 185
    uint16_t multiplicateur = 1;  // execution cycle in base periods (header 210)
    uint8_t option212 = 0;
    uint8_t option214 = 0;
    bool protege = false;         // header byte 204, bit 0
    bool secondeOption = true;    // header byte 204, clear bit 4
    std::string titre;
    // Summer-time rule: enabled, start month, start week, end month, end week.
    uint8_t heureEteActive = 0;
    uint8_t debutMois = 3;
    uint8_t debutSemaine = 5;
    uint8_t finMois = 10;
    uint8_t finSemaine = 5;
    int formatDate = 0;
    // The communication extension's page, when the module has one.
    bool avecExtension = false;
    SDevLiaison extension{};

    bool operator==(const SIhmConfigProgramme& other) const;
};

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
    // The six header and footer texts of the print settings, as an imported
    // project brings them.
    std::function<void(const std::array<std::string, 6>& textes)> printHeaders;
    // The module language (a language number) an imported project brings.
    std::function<void(uint32_t langue)> moduleLanguage;
    // The simulation recorder's tick, run by the monitoring thread before
    // each cycle of a simulation.
    std::function<void()> recorderTick;
    // Runs the program configuration sheet on the record; true on OK (no
    // hook: cancelled).
    std::function<bool(CIhmProjetDoc& document, SIhmConfigProgramme& config)> runConfigSheet;
    // The workshop's user-interface language number (written in the file).
    std::function<uint32_t()> workshopLanguage;
    // The list dialog: the first text is the caption, the second the
    // heading, the others the lines; true when the user accepts with OK.
    // No hook: a programming error, reported, and the list refused.
    std::function<bool(CIhmProjetDoc& document, const std::vector<std::string>& textes)> confirmList;
    // The windows let go of blocks about to be deleted: the rung cells that
    // show them are cleared, their boxes come off the supervision sheet and
    // off the FBD sheet with their links (the sheet deletes a block with its
    // box, as the user's Delete does).
    std::function<void(CIhmProjetDoc& document, const std::vector<CFctBase*>& blocs)> releaseBlocks;
    // The link and background colour dialog of the document; true when its
    // colours were applied (no hook: reported, nothing changes).
    std::function<bool(CIhmProjetDoc& document)> runColourDialog;
    // The labelled links of the document's FBD views, in drawing order (a
    // document without FBD view has none).
    std::function<std::vector<IFctLienLibelle*>(CIhmProjetDoc& document)> linkLabels;
    // The module or its extensions changed, or a load completed the module
    // configuration: the FBD views lay their terminals out again.
    std::function<void(CIhmProjetDoc& document)> moduleChanged;
    // A compilation named blocks: the FBD views mark those in error.
    std::function<void(CIhmProjetDoc& document)> markNamedBlocks;
    // A program read back from a module: the document's FBD sheet shows its
    // blocks at the places the decompiler gave, with their links (a
    // document without FBD sheet draws nothing).
    std::function<void(CIhmProjetDoc& document, const std::vector<SFctPlacement>& placement)> drawProgramme;
};

// Tells that a hook the document needs was never installed: a programming
// error of the program's start-up, written to the error output.
void IhmHookManquant(const char* nom);

SIhmDocServices& IhmDocServices();
// Back to the defaults (tests).
void ResetIhmDocServices();
