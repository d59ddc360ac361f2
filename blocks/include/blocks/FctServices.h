#pragma once
// What the block model needs from the subsystems built over it (documents,
// graphics, dialogs, the loader and the monitoring library). Each is a small
// interface or hook: the program installs the real ones, tests install fakes.
#include <cstdint>
#include <functional>
#include <string>

struct SDefFonction;
class CFctBase;
class CFctGraphe;
class CBaseBuffer;
struct SPagesParam;

// Application modes of the project document.
enum : int {
    FCT_MODE_SUPERVISION = 1,
    FCT_MODE_SIMULATION = 2,
    FCT_MODE_EDITION = 3,
};

// Languages of the project document.
enum : int {
    FCT_LANGAGE_LADDER = 1,
    FCT_LANGAGE_FBD = 2,
};

// The project document as the block model sees it.
class IFctDocument {
public:
    virtual ~IFctDocument() = default;
    // 1 supervision, 2 simulation, 3 edition.
    virtual int GetMode() const = 0;
    // 1 ladder, 2 FBD.
    virtual int GetLangage() const = 0;
    // The document's modified flag.
    virtual void SetModified() = 0;
    // The flag that a compilation clears.
    virtual void SetProgrammeModifie() = 0;
    // Takes an undo snapshot named by a text id.
    virtual void SaveUndo(uint32_t nameId, int arg) = 0;
    // End of an edit: 0 after a change, non-zero drops the snapshot.
    virtual void EndUndoStep(int arg) = 0;
    virtual void RedrawViews(int a, int b) = 0;
    // Refreshes the read-only state of the rung editor's frame.
    virtual void RefreshLectureSeule() {}
    // Date format of the module: 0 day.month.year, 1 month.day.year, 2 year.month.day.
    virtual int GetFormatDate() const { return 0; }
};

// The 32-byte forcing record sent to the loader.
struct SFctForcage {
    uint8_t octets[32];
};

// Services with their defaults; a hook left empty does nothing (and answers
// "refused" where it answers).
struct SFctServices {
    // The active project document; none by default.
    std::function<IFctDocument*()> documentActif;
    // Fetches a function-type definition; by default the logic-model wrapper.
    std::function<bool(uint16_t type, SDefFonction* def)> getDefFonction;
    // The loader's forcing command (target 1 FBD simulation, 2 ladder
    // simulation, 0 the module); true when the loader accepts it.
    std::function<bool(int32_t cible, const SFctForcage& forcage)> writeForcage;
    // Runs the work while the document's monitoring thread is not writing
    // the live pin values, so that a forcing made from the user-interface
    // thread does not race it; false when the values stayed busy and the
    // work was not run. Without it the work runs at once (no monitor).
    std::function<bool(IFctDocument* document, const std::function<void()>& travail)> sousVerrouPins;
    // Sends the graph's parameter values to the running target.
    std::function<void(int32_t cible, CFctGraphe* graphe)> writeParams;
    // Makes a business-function block for a code no compiled-in class knows;
    // null when no library declares it.
    std::function<CFctBase*(uint16_t type)> createMetier;
    // Size of a bitmap by resource id; false when unknown.
    std::function<bool(uint32_t id, int& cx, int& cy)> bitmapSize;
    // Reads a graph header of a file before format 15 into the 258 stored
    // header bytes; files of that age cannot be read without it.
    std::function<void(CBaseBuffer& ar, uint8_t* entete)> readEnteteAncien;
    // Converts a stored link of a file before format 15 that ends at a
    // ladder text element (source block, its pin number, link kind) into the
    // way such an element is fed now; without it the link is dropped.
    std::function<void(CFctBase* source, int pin, uint32_t kind, CFctBase* texte)> convertLienTexteAncien;
    // Whether a business block needing module slots may enter the graph
    // (when it may not, the block carries a load message saying why).
    std::function<bool(CFctGraphe* graphe, CFctBase* bloc)> checkSlotsMetier;
    // Whether the loadable file of a business function exists for the
    // software of the module of the graph's document.
    std::function<bool(CFctGraphe* graphe, CFctBase* bloc)> binaireMetierPresent;
    // Runs a block's parameter sheet modally (with the common first page
    // when commune is set); FCT_IDOK or FCT_IDCANCEL. No sheet: cancelled.
    std::function<int(CFctBase* bloc, SPagesParam& pages, const std::string& titre, bool commune)> runSheet;
    // Shows a message box with the text (error icon when error is set).
    std::function<void(const std::string& text, bool error)> messageBox;
};

SFctServices& FctServices();
// Back to the defaults (tests).
void ResetFctServices();

// The active document through the hook, null without one.
IFctDocument* GetActiveFctDocument();
// The mode of the document, 3 (edition) without one.
int GetFctMode(const IFctDocument* document);
// Shows a message through the hook (through the notifier when none is set).
void FctMessageBox(const std::string& text, bool error = true);
