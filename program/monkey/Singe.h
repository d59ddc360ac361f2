#pragma once
// The random-command run played in one process: the program started as the
// end-to-end tests start it, then steps a user could take (menu commands,
// dialogs answered at random, blocks and elements dropped, links drawn,
// keys, clicks, saves and damaged files opened), each followed by the check
// of what must always hold. A step list comes from a seed, or from a file
// of step lines played again.
#include "LatenceBoucle.h"

#include <cstdint>
#include <string>

struct SConfigJeu {
    // The seed of the steps; ignored when `rejouer` names a file of steps.
    uint64_t graine = 1;
    int nombrePas = 200;
    std::string rejouer;
    // No fake module on the link, and no step talks to a module: without
    // one, each waits for the link's time-outs.
    bool sansModule = false;
    // Each step's line is appended here, flushed, before the step runs, so
    // that the steps up to a crash are known.
    std::string journal;
    // The longest the event loop may leave a timer unanswered during a
    // step (a quarter of a second, a second in the sanitizer build); a
    // longer gap fails the run, unless only reported.
    int latenceMaxMs = static_cast<int>(kLatenceMax.count());
    bool latenceSignaleeSeulement = false;
};

// The run of this process, read by the single test the process runs.
SConfigJeu& ConfigJeu();

// A failure of the run starts its line with this; the words after it up to
// the first " -" name the failure's kind, the same from one run to the next.
inline constexpr const char* kPrefixeEchec = "monkey-fail: ";
// The longest gap of the event loop in a run: "monkey-gap: <ms> ms at step
// <n>: <step>".
inline constexpr const char* kPrefixeEcart = "monkey-gap: ";
