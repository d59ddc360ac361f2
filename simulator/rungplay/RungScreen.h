#pragma once
// The rung screen: the ladder program drawn on the module's LCD, in a
// monitoring form (the stored rung table, live states) and an editing form (a
// working copy in IS200_tab_ladder written back on request).
#include <cstdint>

namespace quarn::sim::ladder {

struct SRungScreen {
    uint8_t* grid = nullptr;     // rung table (monitoring) or working copy (editing)
    uint8_t rows = 0;
    uint8_t records = 0;
    uint16_t length = 0;
    uint8_t form = 0;            // 0 off, 1 monitoring, 2 editing
    uint8_t column = 0;          // cursor character 0-17
    uint8_t line = 0;            // cursor LCD line 0-3
    uint8_t top = 0;             // rung row on LCD line 0
    uint8_t paramKey = 0;        // first key of the element under the cursor with a parameter screen
    uint16_t elementNumber = 0;  // element number under the cursor
    uint8_t shift = 0;           // 0 none, 1 ESC on a cell, 2 ESC on a junction
    uint8_t editRow = 0;         // row of the last editing key
};

extern SRungScreen g_rung;

void StartRungScreen(uint8_t form);
void RungScreenKey();
void DrawRungScreen();
void DrawRungCursor(bool blink);
void RungScreenIcons(uint32_t& icons);
void CommitRungGrid();
void DeleteRungRow(uint8_t row);
void CopyExtensionSettings();
void CopyVersionBytes();
void ClearLadderProgram();

// Hooks into the front panel: open the element parameter screen over the
// rung screen, and the row-delete confirmation.
void OpenParamScreenFromRung();
void OpenDeleteConfirmation();
// Element number -> 3 when it exists and has a parameter screen, 1 when it
// has none, 2 when there is no such element.
uint8_t SelectElement(uint16_t number);

} // namespace quarn::sim::ladder
