#pragma once
// The event loop's latency, measured as a user feels it: a timer (20 ms by
// default) notes the longest gap between two of its ticks (and up to now, so that a
// command that holds the loop to its end shows too).
//
// A loaded machine also stretches the gaps: the user-interface thread, ready
// to run, waits for a processor. That time is read from the kernel's
// scheduler statistics of the thread and taken out of each gap, so that
// `EcartMax` counts only the time the thread spent running or blocked in
// the program (asleep, waiting on a lock, a worker or a device): a wait of
// ours shows whatever the load, the machine's own delays do not.
// `EcartBrut` is the gap as the clock saw it.
#include <QTimer>

#include <chrono>
#include <cstdint>

// The longest gap a user may meet: a quarter of a second. Code built with
// the address sanitizer runs several times slower throughout, so there the
// bound is a second: a wait of ours (a join, a device, a sleep) still shows.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::milliseconds kLatenceMax{1000};
#else
inline constexpr std::chrono::milliseconds kLatenceMax{250};
#endif

class CLatenceBoucle {
public:
    explicit CLatenceBoucle(int intervalleMs = 20);
    // Forgets the gaps seen so far; the next gap starts now.
    void Reprendre();
    // The longest gap since the start (or Reprendre), without the time
    // the thread waited for a processor.
    std::chrono::milliseconds EcartMax();
    // The longest gap as the clock saw it.
    std::chrono::milliseconds EcartBrut();
    // Of the longest gap (EcartMax), the time the thread ran on a
    // processor: the rest it slept (a wait of the program, or the disk).
    std::chrono::milliseconds EcartMaxCalcul();
    int Tops() const { return m_nTops; }
    // The time the calling thread has waited for a processor since it
    // started (ns); 0 where the kernel does not tell.
    static uint64_t AttenteProcesseur();

private:
    // The calling thread's time on a processor and waiting for one (ns).
    struct STemps {
        uint64_t calcul = 0;
        uint64_t attente = 0;
    };
    static STemps TempsThread();
    void Noter();

    QTimer m_Minuterie;
    std::chrono::steady_clock::time_point m_Dernier;
    STemps m_TempsDernier;
    std::chrono::steady_clock::duration m_EcartMax{};
    std::chrono::steady_clock::duration m_EcartBrut{};
    std::chrono::steady_clock::duration m_EcartMaxCalcul{};
    int m_nTops = 0;
};
