/*
 * Turns a step into one line of text and back, and reads a whole file of such lines, skipping
 * those that do not parse.
 */
#include "Pas.h"

#include <fstream>
#include <sstream>

std::string SPas::Texte() const
{
    std::ostringstream out;
    out << type;
    for (int64_t a : args)
        out << ' ' << a;
    out << " @" << graine;
    return out.str();
}

std::optional<SPas> SPas::Lire(const std::string& ligne)
{
    std::istringstream in(ligne);
    SPas pas;
    if (!(in >> pas.type) || pas.type.front() == '#')
        return std::nullopt;
    std::string mot;
    // For "cmd 57600 @7": type cmd, one argument 57600, seed 7; without an @ word the seed stays
    // 0.
    while (in >> mot) {
        try {
            if (mot.front() == '@')
                pas.graine = static_cast<uint32_t>(std::stoul(mot.substr(1)));
            else
                pas.args.push_back(std::stoll(mot));
        } catch (const std::exception&) {
            // One bad number refuses the whole line.
            return std::nullopt;
        }
    }
    return pas;
}

std::vector<SPas> LireJournal(const std::string& chemin)
{
    std::vector<SPas> pas;
    std::ifstream in(chemin);
    for (std::string ligne; std::getline(in, ligne);)
        if (auto lu = SPas::Lire(ligne))
            pas.push_back(*lu);
    return pas;
}
