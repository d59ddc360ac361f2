#pragma once
// The texts of a module or an extension in the module configuration picture,
// measured and drawn on the block model's drawing surface: an extension's
// parameter text; for the module, its cycle, watchdog and filter lines, the
// front-panel line with its mark, the date line and, with a real-time clock,
// the summer-time line with its mark and the summer-time dates.
#include <cstdint>

#include "blocks/FctParamBox.h"

class CDevBase;
struct SEnteteProgramme;

enum : uint32_t {
    IDS_DEV_TOUCHES_ZX = 36105,        // "Touches Zx inactives" (ladder)
    IDS_DEV_VERROUILLAGE = 36107,      // "Verrouillage de la face avant du module" (FBD)
    IDS_DEV_HEURE_ETE = 37537,         // "Changement d'horaire d'été / hiver actif"
};

// What the module text is built from: the project's language (1 ladder,
// 2 FBD), its program header and its 6-byte summer-time record.
struct SDevTexteProjet {
    int langage = 2;
    const SEnteteProgramme* entete = nullptr;
    const uint8_t* heureEte = nullptr;
};

// Measures the device's text from the rectangle's left and top: its right
// and bottom are set, then it is widened by 1 on each side.
void GetTextRectDevice(const CDevBase& device, IFctDc& dc, SFctRect& rect, const SDevTexteProjet& projet);
// Draws the device's text from the rectangle's top down.
void DrawTexteDevice(const CDevBase& device, IFctDc& dc, const SFctRect& rect, const SDevTexteProjet& projet);
