/*
 * Checks that a recording notifier becomes the current one and logs its calls, and that Format
 * handles short and long results.
 */
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Notifier, RecordsCallsAndGivesScriptedThenDefaultAnswers)
{
    RecordingNotifier rec;
    ScopedNotifier guard(rec);
    rec.answers.push_back(IDNO);
    EXPECT_EQ(CurrentNotifier().Show("first", MB_YESNO, 0), IDNO);
    // The single scripted answer is used up, so the flags decide: MB_DEFBUTTON2 picks the second
    // button of Yes/No, which is IDNO.
    EXPECT_EQ(CurrentNotifier().Show("second", MB_YESNO | MB_DEFBUTTON2, 7), IDNO);
    EXPECT_EQ(CurrentNotifier().Show("third", MB_OKCANCEL, 0), IDOK);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[1].text, "second");
    EXPECT_EQ(rec.calls[1].helpId, 7u);
}

TEST(Format, LongAndShortResults)
{
    EXPECT_EQ(Format("%s\n(erreur n\xB0 DC46_%d)", "x", 12), "x\n(erreur n\xB0 DC46_12)");
    const std::string big(1000, 'a');
    EXPECT_EQ(Format("%s%d", big.c_str(), 5), big + "5");
}
