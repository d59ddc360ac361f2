#pragma once
// Shared pieces of the library wrapper tests: the fake libraries' paths and
// state, a notifier that records the boxes, and texts in the program's form.
#include <gtest/gtest.h>

#include <string>

#include "FakeLib.h"
#include "core/DllBase.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace dlltest {

inline std::string Fake(const char* nom)
{
    return std::string(QUARN_FAKELIBS_DIR) + "/" + nom;
}

inline std::string Reelle(const char* nom)
{
    return std::string(QUARN_BIN_DIR) + "/" + nom;
}

// A text written in UTF-8 here, in the program's single-byte form.
inline std::string T(const char* utf8)
{
    return platform::Utf8ToCp1252(utf8);
}

// The fake library's state, reset, reached through a loaded wrapper.
inline SFakeEtat* EtatFake(const CDllBase& wrapper)
{
    auto reset = platform::FindFunction<FakeResetFn>(wrapper.GetHandle(), "FAKE_RESET");
    auto etat = platform::FindFunction<FakeEtatFn>(wrapper.GetHandle(), "FAKE_ETAT");
    if (!reset || !etat) {
        return nullptr;
    }
    reset();
    return etat();
}

// Every test records the boxes shown; none reaches a user.
class DllTest : public ::testing::Test {
protected:
    platform::RecordingNotifier m_Notifier;
    platform::ScopedNotifier m_Scoped{m_Notifier};

    // The single box shown since the last call, or a failure.
    platform::RecordingNotifier::Call UneBoite()
    {
        EXPECT_EQ(1u, m_Notifier.calls.size());
        platform::RecordingNotifier::Call call;
        if (!m_Notifier.calls.empty()) {
            call = m_Notifier.calls.back();
        }
        m_Notifier.calls.clear();
        return call;
    }
};

} // namespace dlltest
