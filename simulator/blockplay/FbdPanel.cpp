// The FBD flavour's screens: the main screen with the date, the time and the
// states of the inputs and outputs, the main and configuration menus (their
// screens are the shared ones) and the FBD display screen.
#include "FbdPanel.h"

#include <algorithm>

#include "Firmware.h"
#include "Menu.h"
#include "PanelScreens.h"
#include "SimMemory.h"

namespace quarn::sim::fbd {

using namespace menu;

namespace {

constexpr uint16_t kRowNoParameter = 87;
constexpr uint16_t kRowParameters = 8;
constexpr uint16_t kRowNoDisplay = 105;
constexpr uint16_t kRowFbd = 136;
constexpr uint16_t kRowInitModbus = 160;

constexpr panel::SRows kRows = {
    0, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 31,
    34, 43, 47, 48, 49, 56, 60, 65, 77, 78, 79, 110, 111, 113, 161, 140,
};

SItem MenuLine(uint8_t line, uint16_t row)
{
    return SItem{kText, kSelectable, line, 1, 0, 0, 0, row, 0, 0, nullptr};
}

// Main screen: drawn by ScreenRefresh; OK and ESC with OK are taken by MenuKey.
SScreen g_main{0, nullptr, 0, nullptr, nullptr};

// "NO PARAMETER": the parameter editors of the blocks are not offered.
const SItem kNoParamItems[] = {{kText, 0, 0, 0, 0, 0, 0, kRowNoParameter, 0, 0, nullptr}};
SScreen g_noParam{1, kNoParamItems, 1, nullptr, nullptr};

// Main menu, STOP and RUN forms.
SItem g_stopItems[7];
const SScreen* g_stopChildren[7];
SScreen g_stopMenu;
SItem g_runItems[5];
const SScreen* g_runChildren[5];
SScreen g_runMenu;

// Configuration menu: five lines, or three without the clock.
SItem g_configItems[6];
const SScreen* g_configChildren[6];
SScreen g_config;

bool ClockPresent() { return (IS131_Eeprom[28] & 0x08) != 0; }

int ConfigRoutine(uint8_t event, uint8_t, const SScreen* self)
{
    if (event != 0)
        return 0;
    uint8_t n = 0;
    auto add = [&n](uint16_t row, const SScreen* child) {
        g_configItems[n] = MenuLine(n, row);
        g_configChildren[n] = child;
        ++n;
    };
    add(kRows.password, &panel::g_password);
    add(kRows.filter, &panel::g_filter);
    if (ClockPresent()) {
        add(kRows.changeClock, &panel::g_clock);
        add(kRows.changeSummer, &panel::g_summer);
    }
    add(kRows.cycleWatchdog, &panel::g_cycleWatchdog);
    if (IS131_Eeprom[70] == 2 || IS156_TableConf2[230] == 2)
        add(kRowInitModbus, &panel::g_modbus);
    auto* s = const_cast<SScreen*>(self);
    s->lineCount = s->itemCount = n;
    return 0;
}

// The main screen's picture.
uint8_t Symbol(unsigned i, bool on)
{
    static constexpr char kAlphabet[] = "123456789ABCDEFGHJKLNPQRSTUV";
    if (i >= 28)
        return '?';
    if (!on)
        return static_cast<uint8_t>(kAlphabet[i]);
    if (i < 9)
        return static_cast<uint8_t>(0x81 + i);
    if (i < 24)
        return static_cast<uint8_t>(0x91 + (i - 9));
    return static_cast<uint8_t>(0xB0 + (i - 24));
}

bool BitOf(const uint8_t* mem, unsigned n) { return (mem[n / 8] >> (n & 7)) & 1; }

void DrawMain()
{
    const uint8_t* c = IS133_Horloge;
    const uint8_t* e = IS131_Eeprom;
    PutText(0, Text(static_cast<uint16_t>(kRows.days + std::min<uint8_t>(c[3], 6))));
    const unsigned inputs = e[23] > e[25] ? std::min(8, e[23] - e[25]) : 0;
    for (unsigned i = 0; i < inputs; ++i)
        PutChar(8 + i, Symbol(i, BitOf(IS135_In_1_8, i)));
    static constexpr unsigned kHighInputs[4] = {0, 2, 4, 6};
    for (unsigned i = 0; i < kHighInputs[std::min<uint8_t>(e[85], 3)]; ++i)
        PutChar(16 + i, Symbol(16 + i, BitOf(IS135_In_H_R, i)));

    PutNumber(18, c[4], 2);
    PutText(21, Text(static_cast<uint16_t>(kRows.months + std::clamp<uint8_t>(c[5], 1, 12) - 1)));
    PutNumber(25, 2000u + c[6], 4);
    PutNumber(31, c[2], 2);
    PutChar(33, ':');
    PutNumber(34, c[1], 2);
    PutText(36, Text((Etat() & kEtatRun) ? kRows.run : kRows.stop));

    const unsigned outputs = std::min<uint8_t>(e[24], 16);
    for (unsigned i = 0; i < outputs; ++i) {
        unsigned pos;
        bool on, overload;
        if (i < 8) {
            pos = 54 + i;
            on = BitOf(IS143_Out_1_8, i);
            overload = BitOf(IS143_Out_1_8_static_surcharge, i);
        } else if (i < 10) {
            pos = 62 + (i - 8);
            on = BitOf(IS143_Out_9_A, i - 8);
            overload = BitOf(IS143_Out_9_A_static_surcharge, i - 8);
        } else {
            pos = 64 + (i - 10);
            on = BitOf(IS143_Out_B_G, i - 10);
            overload = false;
        }
        // An overloaded output blinks.
        PutChar(pos, overload && !g_fw.blink ? ' ' : Symbol(i, on));
    }
}

// The FBD display screen: the display blocks that the program pass collected.
void DrawDisplayScreen()
{
    const uint8_t count = Compteur_FBD_Display[0];
    if (count == 0) {
        PutText(0, Text(kRowNoDisplay));
        return;
    }
    if (No_FBD[0] >= count)
        No_FBD[0] = 0;
    PutText(0, Text(kRowFbd));
    PutNumber(5, No_FBD[0] + 1u, 2);
    // The block's value: its word operand at offset 2.
    const SimAddr block{rd32(TabDisplayActif + 4u * No_FBD[0])};
    if (const uint8_t* op = SimResolve(block, 6)) {
        if (const uint8_t* w = SimResolve(SimAddr{rd32(op + 2)}, 2)) {
            const int16_t v = static_cast<int16_t>(rd16(w));
            PutChar(18, v < 0 ? '-' : '+');
            PutNumber(19, static_cast<uint32_t>(v < 0 ? -int32_t{v} : v), 5);
        }
    }
}

void DisplayKey(uint8_t key)
{
    if (key == (kEsc | kOk)) {
        g_fw.displayMode = 0;
        ToFirst();
        return;
    }
    if (key == (kEsc | kKeyB) && Compteur_FBD_Display[0] != 0) {
        EtatTouchesZ[0] = EtatTouchesZ[0] ? 0 : 1;
        return;
    }
    if (EtatTouchesZ[0] == 1)
        return; // the arrow keys are program inputs
    const uint8_t count = Compteur_FBD_Display[0];
    if (count == 0)
        return;
    if (key == kMinus)
        No_FBD[0] = static_cast<uint8_t>((No_FBD[0] + 1) % count);
    else if (key == kPlus)
        No_FBD[0] = static_cast<uint8_t>((No_FBD[0] + count - 1) % count);
}

} // namespace

void Init()
{
    panel::g_rows = kRows;
    panel::BuildScreens();
    g_menu.text = Text;
    g_menu.first = &g_main;
    g_menu.markRow = kRows.mark;

    const std::pair<uint16_t, const SScreen*> stop[] = {
        {kRowParameters, &g_noParam}, {kRows.runStop, &panel::g_runStop},
        {kRows.configuration, &g_config}, {kRows.version, &panel::g_version},
        {kRows.language, &panel::g_language}, {kRows.fault, &panel::g_fault},
        {kRows.clear, &panel::g_erase},
    };
    for (uint8_t i = 0; i < 7; ++i) {
        g_stopItems[i] = MenuLine(i, stop[i].first);
        g_stopChildren[i] = stop[i].second;
    }
    g_stopMenu = SScreen{7, g_stopItems, 7, nullptr, g_stopChildren};
    const std::pair<uint16_t, const SScreen*> run[] = {
        {kRowParameters, &g_noParam}, {kRows.runStop, &panel::g_runStop},
        {kRows.version, &panel::g_version}, {kRows.language, &panel::g_language},
        {kRows.fault, &panel::g_fault},
    };
    for (uint8_t i = 0; i < 5; ++i) {
        g_runItems[i] = MenuLine(i, run[i].first);
        g_runChildren[i] = run[i].second;
    }
    g_runMenu = SScreen{5, g_runItems, 5, nullptr, g_runChildren};
    g_config = SScreen{0, g_configItems, 0, ConfigRoutine, g_configChildren};
}

void MenuKey(uint8_t key, uint16_t step)
{
    if (g_fw.displayMode != 0) {
        DisplayKey(key);
        return;
    }
    if (g_menu.current == &g_main) {
        if (key == kOk && (IS156_TableConf2[204] & 0x0F) == 0) {
            Push((Etat() & kEtatRun) ? &g_runMenu : &g_stopMenu);
        } else if (key == (kEsc | kOk)) {
            g_fw.displayMode = 1;
            Compteur_FBD_Display[0] = 0;
            No_FBD[0] = 0;
        }
        return;
    }
    HandleKey(key, step);
}

void ScreenRefresh()
{
    panel::PasswordTimer();
    if (g_fw.displayMode != 0)
        DrawDisplayScreen();
    else if (g_menu.current == &g_main)
        DrawMain();
    else
        Refresh(g_fw.blink);
}

void OpenMainMenu()
{
    Reset(&g_main);
    EtatTouchesZ[0] = 0;
}

uint8_t CurrentLineFlags() { return g_fw.displayMode == 0 ? menu::CurrentLineFlags() : 0; }

bool OnMainScreen() { return g_fw.displayMode == 0 && g_menu.current == &g_main; }

} // namespace quarn::sim::fbd
