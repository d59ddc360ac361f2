// Front-panel steps of the cycle shared by both flavours: taking the PC's key
// once per advance, filtering it for the menus, and the display refresh's
// RUN/STOP handling. The screens themselves belong to the flavour.
#include "Firmware.h"
#include "SimMemory.h"

namespace quarn::sim {

void KeyIntake() noexcept
{
    IS147_Touche[0] = IS147_ToucheSim[0];
    if (IS147_Touche[0] == Combi_touche[0]) {
        Auto_repeat[0] = static_cast<uint8_t>(Auto_repeat[0] + 1);
    } else {
        Auto_repeat[0] = 255;
        Combi_touche[0] = IS147_Touche[0];
    }
    if (Auto_repeat[0] <= 5) {
        if (IS147_Touche[0] != 0) {
            Touches[0] = 0x80;
        } else {
            Touches[0] = 0;
            Auto_repeat[0] = 0;
        }
    } else {
        Touches[0] = Combi_touche[0];
        Auto_repeat[0] = 1;
    }
}

void KeyFilter() noexcept
{
    const uint8_t t = Touches[0];
    if (t == 0) {
        g_fw.heldKey = 0;
        g_fw.repeatCount = 0;
        g_fw.valueStep = 1;
        g_fw.newKey = false;
    } else if (t != 0x80 && t != g_fw.heldKey) {
        g_fw.heldKey = t;
        g_fw.repeatCount = 1;
        g_fw.valueStep = 1;
        g_fw.newKey = true;
    } else if (t == g_fw.heldKey) {
        ++g_fw.repeatCount;
        if (g_fw.valueStep == 1) {
            if (g_fw.repeatCount % 10 == 0) {
                g_fw.valueStep = 10;
                g_fw.repeatCount = 0;
            }
        } else if (g_fw.repeatCount % 9 == 0 && g_fw.valueStep < 10000) {
            g_fw.valueStep = static_cast<uint16_t>(g_fw.valueStep * 10);
            g_fw.repeatCount = 0;
        }
        ++g_fw.repeatCount;
    }
    if (t == 0x80) {
        IS147_ToucheFiltre[0] = 0;
    } else {
        IS147_ToucheFiltre[0] = g_fw.heldKey;
        if (g_fw.heldKey != 0)
            g_fw.flavour->menuKey(g_fw.heldKey, g_fw.valueStep);
    }
    ChooseLanguage();
}

void DisplayRefresh() noexcept
{
    if (++g_fw.blinkCount >= 6) {
        g_fw.blinkCount = 0;
        g_fw.blink = !g_fw.blink;
    }
    const bool stopped = !Running();
    if (stopped != g_fw.rememberedStopped) {
        ResetDisplay();
        EtatClear(kEtatBit6);
    }
    g_fw.flavour->screenRefresh();
}

void ChooseLanguage() noexcept
{
    // Slot 1 holds the English texts, the fallback when no slot is in use.
    g_fw.language = 1;
    for (uint8_t slot = 0; slot < 10; ++slot) {
        if (IS156_Langues[slot] == 2) {
            g_fw.language = slot;
            break;
        }
    }
}

} // namespace quarn::sim
