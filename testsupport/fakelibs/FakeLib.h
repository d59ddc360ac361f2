#pragma once
// The state of the fake library entries: scripted result codes and what the
// entries received, shared by every entry of one fake library. Tests reach it
// through the exported FAKE_ETAT.
#include <atomic>
#include <cstdint>

inline constexpr int FAKE_NB_COMMANDES = 64;
inline constexpr int32_t FAKE_SANS_CODE = INT32_MIN;

struct SFakeEtat {
    // The code answered to a command: its own when set, else the next of the
    // sequence, else the default.
    int32_t codeCommande[FAKE_NB_COMMANDES];
    int32_t sequence[FAKE_NB_COMMANDES];
    int32_t nbSequence;
    int32_t indexSequence;
    int32_t codeParDefaut;
    // Calls as received.
    std::atomic<int32_t> nbAppels;
    int32_t commandes[256];
    int32_t cibles[256];
    intptr_t arguments[20]; // the last call's arguments after the command
    // Written back: byte 0 of the argument buffer (loader), the decompiler's
    // detail word.
    int32_t octetArgument;
    uint16_t detail;
    // Checks made inside the entries.
    int32_t imageNonNulle;     // the compiler saw an image not cleared
    std::atomic<int32_t> enCours;
    std::atomic<int32_t> chevauchements; // loader calls that overlapped
    int32_t dureeAppelUs;                 // loader: time each call takes
    // The compiler's codes as read through their addresses (-1: no address).
    int32_t codesCompilation[3];
    // Loader: the identification record that command 2 writes, when set.
    int32_t avecIdentification;
    uint8_t identification[102];
    // Compiler: the 76-byte resource report it writes, when set.
    int32_t avecRapport;
    uint32_t rapport[19];
};

using FakeEtatFn = SFakeEtat* (*)();
// Resets the state: default code 0, no sequence, no per-command code.
using FakeResetFn = void (*)();
