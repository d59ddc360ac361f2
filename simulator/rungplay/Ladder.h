#pragma once
// The ladder flavour's own state and routines: the element handlers, the rung
// table, the execution bits and the front panel that shows and edits rungs.
#include <cstdint>

#include "Firmware.h"
#include "SimMemory.h"

namespace quarn::sim {
class ElementCode;
}

namespace quarn::sim::ladder {

// Ladder state shared by the handlers and the front panel (library-local).
struct SLadderState {
    uint32_t textDisplayState = 0; // 0 none, 1 registering, 2 field edit, 3 store the edit
    uint8_t textPending = 0;       // an enabled text met textDisplayState 0
    uint8_t displayMode = 0;       // 0 menus, 1 rung screen, 2/3 a menu over the rung screen
    uint8_t passwordAccess = 0;    // 0, 1 lock-out runs, 2 correct entry for a protected line
};

extern SLadderState g_ld;

// The ladder code table (handlers, operand lengths and layouts of codes
// 0-255), and its operand lengths alone.
const SCodeTable& LadderCodes();
const uint8_t* LadderLengths();

// Room of the rung evaluation list in IS200_tab_ladder.
inline constexpr uint32_t kRungListCountAt = 2160;
inline constexpr uint32_t kRungListMaxEntries = 720;

// The rung table of the stored program: the parameter block of the code-159
// entry that ends the first walk of the cyclic list. Its host address and its
// simulated address, or null when there is none (or it does not lie whole in
// the simulated memory).
struct SRungTable {
    uint8_t* p = nullptr;
    uint32_t at = 0;
    uint8_t rows = 0;
    uint8_t records = 0;
    uint32_t length = 0; // header, cells and records
};
SRungTable LocateRungTable() noexcept;

// Execution bits: cleared, then set for every item index above 1 that a cell
// of the rung table holds; marks the cycle as holding a lengthy operation.
void RebuildExecBits(bool markLongOperation = true) noexcept;

// Builds the rung evaluation list from a rung table at simulated address `at`;
// false when the table does not lie in the simulated memory.
bool BuildRungList(uint32_t at) noexcept;

// Code 159 over the rung evaluation list compiled when it last changed: the
// same evaluation as the entry-by-entry walk of the list.
void EvaluateRungsCompiled() noexcept;

// The same evaluation within the code of the cyclic list: a call of the
// rung program, which the list's code holds once for all its rung
// evaluations, while no write may have touched the rung list since its steps
// were last found current, else EvaluateRungsWrittenOut; false where the
// steps have no code (past its budget, or not settled yet).
bool WriteRungEvaluation(ElementCode& e);
void EvaluateRungsWrittenOut() noexcept;

// The ladder flavour's cold-start step.
void AfterColdStart() noexcept;

// The stored-data write: copies n bytes into the stored program or settings
// in pieces of at most 255 bytes, marking each piece as a lengthy operation.
void StoredWrite(uint8_t* dst, const uint8_t* src, uint32_t n) noexcept;

} // namespace quarn::sim::ladder
