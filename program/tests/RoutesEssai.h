#pragma once

// Checks on the routes of a view's links, shared by the drawing tests.

#include "blocks/FctBase.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLien.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// The segments of wires of two different sources that lie along each other,
// verticals within four pixels over some height or horizontals on one row
// overlapping or ending within four pixels of each other (with the pen's
// width, one would read as the other's wire), each told as
// "<source> and <source> at x <x> from <y> to <y>" (or "at y ... from x").
inline std::vector<std::string> SegmentsMeles(const std::vector<CGfxLien*>& liens)
{
    std::vector<std::string> melees;
    for (size_t a = 0; a < liens.size(); ++a)
        for (size_t b = a + 1; b < liens.size(); ++b) {
            CGfxLien* l1 = liens[a];
            CGfxLien* l2 = liens[b];
            if (l1->GetSource() == l2->GetSource())
                continue;
            const std::vector<CPoint>& r1 = l1->GetRoute();
            const std::vector<CPoint>& r2 = l2->GetRoute();
            for (size_t i = 1; i < r1.size(); ++i)
                for (size_t j = 1; j < r2.size(); ++j) {
                    const std::string noms =
                        l1->GetSource()->GetBloc()->GetNom() + " and " + l2->GetSource()->GetBloc()->GetNom();
                    if (r1[i - 1].x == r1[i].x && r2[j - 1].x == r2[j].x && std::abs(r1[i].x - r2[j].x) <= 4) {
                        const int haut = std::max(std::min(r1[i - 1].y, r1[i].y), std::min(r2[j - 1].y, r2[j].y));
                        const int bas = std::min(std::max(r1[i - 1].y, r1[i].y), std::max(r2[j - 1].y, r2[j].y));
                        if (haut < bas)
                            melees.push_back(noms + " at x " + std::to_string(r1[i].x) + " from "
                                             + std::to_string(haut) + " to " + std::to_string(bas));
                    }
                    if (r1[i - 1].y == r1[i].y && r2[j - 1].y == r2[j].y && r1[i].y == r2[j].y) {
                        const int gauche = std::max(std::min(r1[i - 1].x, r1[i].x), std::min(r2[j - 1].x, r2[j].x));
                        const int droite = std::min(std::max(r1[i - 1].x, r1[i].x), std::max(r2[j - 1].x, r2[j].x));
                        if (gauche < droite + 4)
                            melees.push_back(noms + " at y " + std::to_string(r1[i].y) + " from x "
                                             + std::to_string(gauche) + " to " + std::to_string(droite));
                    }
                }
        }
    return melees;
}
