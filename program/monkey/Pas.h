#pragma once
// One step of a random-command run, as a line of text: its kind, its whole
// numbers and the seed of the random answers the dialogs and message boxes
// of the step get. A step carries every choice it makes, so that a run can
// be played again, whole or in part, from its lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SPas {
    std::string type;
    std::vector<int64_t> args;
    uint32_t graine = 0;

    // "type arg... @graine"
    std::string Texte() const;
    // A step read back from its text; none for a blank line or a comment
    // ('#'), or a line that is no step.
    static std::optional<SPas> Lire(const std::string& ligne);
    // The argument at an index, 0 when the step has fewer.
    int64_t Arg(size_t index) const { return index < args.size() ? args[index] : 0; }
};

// The steps of a file of step lines, in order.
std::vector<SPas> LireJournal(const std::string& chemin);
