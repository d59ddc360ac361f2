#pragma once
// Direct-threaded dispatch of a compiled function list. Each step holds the
// address of the code that runs it inside one walk function, where the
// handlers of a flavour are inlined one after the other, and the code of
// each handler ends with its own jump to the code of the next step. There is
// no call, return or loop test per entry, and each handler end has its own
// indirect branch, which the processor predicts far better than the one call
// site of a loop over function pointers. It needs a compiler that takes the
// address of a label (GCC, Clang); elsewhere the steps run through their
// function pointers.
#include <cstdint>

#include "Firmware.h"
#include "Ops.h"

namespace quarn::sim {

// A step of a compiled list as the walk reads it for each entry.
struct SStep {
    const void* label = nullptr; // its code in the threaded walk
    FastHandler fast = nullptr;  // its compiled handler; null where the walk leaves
    FastOps ops;                 // the entry's operands
    // The machine code of the run of entries from this one (ElementCode.h),
    // which returns the step after the run: the threaded walk runs it.
    const SStep* (*code)() = nullptr;
};

// The codes of a threaded walk: the one that calls a step's handler through
// its pointer, the one that leaves the walk, and one for each handler the
// walk runs inlined.
struct SThreadLabels {
    static constexpr uint32_t kRoom = 128;
    const void* call = nullptr;
    const void* leave = nullptr;
    const void* generated = nullptr;
    FastHandler handlers[kRoom] = {};
    const void* labels[kRoom] = {};
    uint32_t count = 0;

    void Add(FastHandler h, const void* label) noexcept
    {
        if (count < kRoom) {
            handlers[count] = h;
            labels[count++] = label;
        }
    }
    // The code that runs h: its own, or the call through the pointer.
    const void* For(FastHandler h) const noexcept
    {
        for (uint32_t i = 0; i < count; ++i)
            if (handlers[i] == h)
                return labels[i];
        return call;
    }
};

} // namespace quarn::sim

#if defined(__GNUC__)
#define QUARN_THREADED_DISPATCH 1

// The walk is never inlined, and a copy of it (a clone) would not know the
// labels taken in the original. Flattened: everything its handlers call
// whose definition is at hand runs inlined, however large the walk grows.
#if defined(__clang__)
#define QUARN_THREAD_WALK_ATTRIBUTES [[gnu::noinline, gnu::flatten]]
#define QUARN_THREAD_KEEP_LABELS(...) __VA_ARGS__
#else
#define QUARN_THREAD_WALK_ATTRIBUTES [[gnu::noinline, gnu::noclone, gnu::flatten]]
// The labels are kept for later calls of the same function, which is what
// they are for, not a pointer to a local object.
#define QUARN_THREAD_KEEP_LABELS(...)                                                              \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wpragmas\"")                 \
        _Pragma("GCC diagnostic ignored \"-Wdangling-pointer\"") __VA_ARGS__                       \
            _Pragma("GCC diagnostic pop")
#endif

// The walk function `name` (a ThreadedWalk) over the handlers of two lists,
// each a macro applying its first argument to (label, compiled form) pairs,
// the form written over its second argument, the operand type: INLINED
// those that reach memory through nothing but their operands, which never
// faults, so that nothing is asked after them; CALLED those that may resolve
// an address of their own, after which the list fault is asked. A step
// names the FastOps form of its handler; the walk runs the INLINED ones as
// their CodeOps form (FastOps, or SteadyOps for a walk entered only outside
// the start cycles) and the CALLED ones through their FastOps form.
#define QUARN_THREADED_WALK(name, INLINED, CALLED, CodeOps)                                        \
    QUARN_THREAD_WALK_ATTRIBUTES const ::quarn::sim::SStep* name(const ::quarn::sim::SStep* s,     \
                                                         ::quarn::sim::SThreadLabels* labels) noexcept \
    {                                                                                              \
        if (labels != nullptr) {                                                                   \
            QUARN_THREAD_KEEP_LABELS(labels->call = &&call_; labels->leave = &&leave_;             \
                                     labels->generated = &&generated_;                             \
                                     INLINED(QUARN_THREAD_LABEL, FastOps)                          \
                                         CALLED(QUARN_THREAD_LABEL, FastOps))                      \
            return nullptr;                                                                        \
        }                                                                                          \
        using ThreadOps = CodeOps;                                                                 \
        const bool& fault = ::quarn::sim::g_fw.listFault;                                          \
        goto* s->label;                                                                            \
    call_:                                                                                         \
        s->fast(s->ops);                                                                           \
        if (fault) [[unlikely]]                                                                    \
            return s;                                                                              \
        ++s;                                                                                       \
        goto* s->label;                                                                            \
    generated_:                                                                                    \
        s = s->code();                                                                             \
        goto* s->label;                                                                            \
        INLINED(QUARN_THREAD_INLINED, CodeOps)                                                     \
        CALLED(QUARN_THREAD_CALLED, FastOps)                                                       \
    leave_:                                                                                        \
        return s;                                                                                  \
    }

#define QUARN_THREAD_LABEL(tag, ...) labels->Add(::quarn::sim::ByValue<__VA_ARGS__>, &&tag##_);
#define QUARN_THREAD_INLINED(tag, ...)                                                             \
    tag##_ : {                                                                                     \
        ThreadOps o(s->ops);                                                                       \
        __VA_ARGS__(o);                                                                            \
    }                                                                                              \
    ++s;                                                                                           \
    goto* s->label;
#define QUARN_THREAD_CALLED(tag, ...)                                                              \
    tag##_ : ::quarn::sim::ByValue<__VA_ARGS__>(s->ops);                                           \
    if (fault) [[unlikely]]                                                                        \
        return s;                                                                                  \
    ++s;                                                                                           \
    goto* s->label;

#endif
