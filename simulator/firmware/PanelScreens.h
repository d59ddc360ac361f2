#pragma once
// Screens that both front panels share: RUN/STOP, language, fault, version,
// password with its lock-out, cycle and watchdog, clock, summer/winter time,
// the two-choice filter setting and program erase. Each flavour names the
// rows of its own text table for them.
#include <cstdint>

#include "Menu.h"

namespace quarn::sim::panel {

struct SRows {
    uint16_t languageNames;  // rows of the six language names, English first
    uint16_t runStop, configuration, version, fault, password, language, filter;
    uint16_t changeClock, changeSummer, cycleWatchdog, cycle, watchdog;
    uint16_t mark, hardware, firmware, functions, confirm, prog, yes, no;
    uint16_t zones;          // "NO", "EUROPE", "GB", "USA", "OTHER ZONE"
    uint16_t error, run, stop, days, slow, inactive, months, minutes, enter, clear;
    uint16_t slash, arrows, colon, tenMs;
    uint16_t modbus;         // the twenty rows of the Modbus settings, "WIRE     =" first
    uint16_t ext;            // "EXT"
};

// The rows in use, set by the flavour when it is attached.
extern SRows g_rows;

// Builds the shared screens from g_rows (once, at attach).
void BuildScreens();

extern menu::SScreen g_runStop;
extern menu::SScreen g_language;
extern menu::SScreen g_fault;
extern menu::SScreen g_version;
extern menu::SScreen g_password;
extern menu::SScreen g_cycleWatchdog;
extern menu::SScreen g_clock;
extern menu::SScreen g_summer;
extern menu::SScreen g_filter;
extern menu::SScreen g_erase;
extern menu::SScreen g_modbus;

// Called after a password entry on the password screen (correct or not).
extern void (*g_passwordHook)(bool correct);
// The password screen as a prompt: a correct entry grants access and keeps
// the password.
extern bool g_passwordPrompt;

// The password lock-out timer, run by every display refresh.
void PasswordTimer();
bool LockOutRunning();

// The status picture's symbol of input or output i (0-based): its digit or
// letter, or the lit glyph when on.
uint8_t Symbol(unsigned i, bool on);
// Draws the module's inputs 1 to 8 from position 8.
void DrawInputs();
// Draws the module's outputs, at most `limit`, from position 54; an
// overloaded output blinks.
void DrawOutputs(unsigned limit);

// Text block of a language slot (0 English ... 5 Portuguese).
unsigned TextBlockOfSlot(unsigned slot);

} // namespace quarn::sim::panel
