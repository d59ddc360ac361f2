// The simulator entry: cold start, time advance and time from the clock, and
// the memory map a flavour publishes when it is attached.
#include "Clock.h"
#include "CodeGen.h"
#include "Firmware.h"
#include "SimMemory.h"

#include <cstring>

namespace quarn::sim {

namespace {

void PublishMemoryMap()
{
    SCarteMemoire map{};
    map.ordreOctets = 1;
    map.premierCodeMetier = 240;
    // IS184_Slot holds eight slots; a ninth business code would run past it.
    map.nombreSlotsMetier = kSimSlotCount;
    map.tailleSlot = 0;
    map.reserve = 253;
    map.capaciteForcage = 256;
    const SZoneMemoire zones[8] = {
        {2, {}, 0, 512, {}},
        {4, {}, kSimBaseMots, 256, {}},
        {2, {}, 0, 256, {}},
        {4, {}, kSimBaseMotsInt, 256, {}},
        {4, {}, kSimBaseParam, 8192, {}},
        {0, {}, 0, 8192, {}},
        {0, {}, 0, 16384, {}},
        {0, {}, 0, 256, {}},
    };
    std::memcpy(map.zones, zones, sizeof zones);
    std::memset(CiblePC, 0, sizeof CiblePC);
    std::memcpy(CiblePC, &map, sizeof map);
}

uint64_t LocalTime() { return rd64(NanoHeureLocale); }
void SetLocalTime(uint64_t t) { wr64(NanoHeureLocale, t); }

void TimeFromClockBytes()
{
    if (const auto t = TimeFromClock(ReadClock()))
        SetLocalTime(*t);
}

// The intermediate cycles of an advance run phase 7 only, and the
// housekeeping phase looks for the summer/winter change points at second 0
// of the hour: a long advance would carry the clock over a change point with
// no look at it. So a step or a pass that brings the clock into a new hour
// of a Sunday looks for the change point that hour holds, as the phase does;
// the clock's shift goes into the local time, to the fraction of a second.
void ChangePointCrossed(uint8_t previousHour)
{
    const uint8_t* c = IS133_Horloge;
    if (c[2] == previousHour || !ClockPresent() || c[3] != 6)
        return;
    if (!(c[2] == 2 && IS133_EteHiver[0] == 2) && !(c[2] == 3 && IS133_EteHiver[0] == 1))
        return;
    const ClockBytes before = ReadClock();
    EvaluateSummerTime();
    const ClockBytes after = ReadClock();
    if (std::memcmp(after.b, before.b, sizeof before.b) != 0) {
        constexpr uint64_t kSecond = 10000000; // 100-ns units
        const uint64_t fraction = LocalTime() % kSecond;
        TimeFromClockBytes();
        SetLocalTime(LocalTime() + fraction);
    }
}

// Runs `cycles` cycles in which the program is not executed, keeping the
// state word and the start marks as they were.
void DryCycles(int cycles)
{
    const uint32_t marks = Ctrl() & (kCtrlStarting | kCtrlStarted);
    const uint16_t etat = Etat();
    FlagSimuRunABlanc[0] = 1;
    for (int i = 0; i < cycles; ++i)
        RunCycle();
    SetEtat(etat);
    FlagSimuRunABlanc[0] = 0;
    SetCtrl((Ctrl() & ~(kCtrlStarting | kCtrlStarted)) | marks);
}

void Step(uint32_t stepMs)
{
    wr16(milliseconde, static_cast<uint16_t>(rd16(milliseconde) + stepMs));
    SetLocalTime(LocalTime() + uint64_t{stepMs} * 10000);
    WriteClockAt(LocalTime());
}

} // namespace

void FirmwareAttach(const SFlavour& flavour) noexcept
{
    g_fw = SFirmwareState{};
    g_fw.flavour = &flavour;
    g_fw.compiledWalk = CompiledWalkWanted();
    g_fw.skipQuiet = QuietSkipWanted();
    g_fw.generatedCode = CodegenWanted();
    ForgetCompiledList();
    PublishMemoryMap();
}

void ColdStart() noexcept
{
    static const ClockBytes kStart{{0, 0, 0, 0, 1, 1, 1}};
    WriteClock(kStart);
    g_fw.keyIntakePending = 0;
    TimeFromClockBytes();

    IS143_Out_1_8[0] = IS143_Out_9_A[0] = IS143_Out_B_G[0] = 0;
    IS135_In_1_8[0] = IS135_In_9_G[0] = IS135_In_H_R[0] = 0;
    std::memset(AnaIn, 0, 12);

    IS180_Cartouche[0] = 32;
    Cycle_de_base[0] = 0;
    Curseur[0] = 0;

    SetEtat(FlagSaisieQuarn[0] ? kEtatColdStart : (kEtatRun | kEtatColdStart | kEtatStartRequest));
    IS165_Status[0] = 0;
    ResetDisplay();
    DC61_Timer[0] = 255;
    RunCycle();

    const uint32_t marks = Ctrl() & (kCtrlStarting | kCtrlStarted);
    const uint16_t etat = Etat();
    EtatClear(kEtatRun);
    for (int i = 0; i < 5; ++i)
        RunCycle();
    SetEtat(etat);
    SetCtrl((Ctrl() & ~(kCtrlStarting | kCtrlStarted)) | marks);

    if (g_fw.flavour->afterColdStart)
        g_fw.flavour->afterColdStart();
}

int32_t TimeAdvance() noexcept
{
    g_fw.keyIntakePending = 1;
    WriteClockAt(LocalTime());
    std::memcpy(IS133_HorlogeSave, IS133_Horloge, 7);

    DryCycles(2);
    // These cycles may run the clock phase (after a cold start the rotation
    // always brings it here), and with it an automatic summer/winter shift.
    // The steps below rewrite the clock from the local time: carry the shift
    // into that time first, or it would be lost.
    if (std::memcmp(IS133_Horloge, IS133_HorlogeSave, 7) != 0) {
        TimeFromClockBytes();
        std::memcpy(IS133_HorlogeSave, IS133_Horloge, 7);
    }

    const uint32_t coeff = rd32(Coeff_Acceleration);
    if (coeff == 0)
        return 1;
    // A factor of 0 cycles per step is taken as 1.
    const uint32_t perStep = NbrCycleSimu[0] == 0 ? 1 : NbrCycleSimu[0];
    const uint32_t intermediate = coeff > 0xFFFFFFFFu / perStep ? 0xFFFFFFFFu : coeff * perStep - 1;
    const uint32_t stepMs = uint32_t{SimuTime[0]} * CycleBase();
    const uint8_t phase = Cycle_de_base[0];

    for (uint32_t i = 0; i < intermediate;) {
        // Asked here first: while every cycle runs, the call is spared.
        const bool check = g_fw.skipQuiet && QuietCheckDue();
        if (check)
            QuietBeforeCycle();
        const uint8_t hour = IS133_Horloge[2];
        Step(stepMs);
        ChangePointCrossed(hour);
        Cycle_de_base[0] = 7;
        RunCycle();
        ++i;
        // Quiet cycles are passed over up to the last intermediate one,
        // which runs.
        if (check && intermediate - i > 1) {
            const uint32_t over = QuietCyclesAhead(intermediate - i - 1, stepMs);
            const uint8_t avant = IS133_Horloge[2];
            PassQuietCycles(over, stepMs);
            ChangePointCrossed(avant);
            i += over;
        }
    }
    Step(stepMs);
    std::memcpy(IS133_HorlogeSave, IS133_Horloge, 7);
    Cycle_de_base[0] = phase;
    RunCycle();

    DryCycles(5);

    if (std::memcmp(IS133_Horloge, IS133_HorlogeSave, 7) != 0)
        TimeFromClockBytes();
    return 0;
}

int32_t FirmwareEntry(int32_t command, SDllVersion* version) noexcept
{
    // Between two calls anything may have been written into the module.
    ProgramAreasMayChange();
    switch (command) {
    case 0:
        if (version != nullptr)
            *version = g_fw.flavour->version;
        return 0;
    case 1:
        ColdStart();
        return 0;
    case 2:
        return TimeAdvance();
    case 3:
        TimeFromClockBytes();
        IS133_EteHiver[0] = 3;
        EvaluateSummerTime();
        return 0;
    default:
        return 1;
    }
}

} // namespace quarn::sim
