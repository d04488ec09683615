// The dictation texts: how a transcript joins the text before it, and the running time's form.
#include "device/media/TranscriptText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvik::device {
namespace {

TEST(TranscriptText, JoinsWithOneSpaceUnlessASideIsEmpty) {
    struct Case {
        const char* base;
        const char* transcript;
        const char* joined;
    };
    // The separator depends only on whether both sides hold text. "Plan the" and "launch" get one
    // space between them, while an empty side is left out together with its space.
    for (const Case& c : {Case{"Plan the", "launch", "Plan the launch"}, Case{"", "launch", "launch"},
                          Case{"Plan the", "", "Plan the"}, Case{"", "", ""},
                          // Spaces already there are kept as they are.
                          Case{"Plan ", "launch", "Plan  launch"}, Case{" ", "x", "  x"}}) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(joinTranscriptText(QString::fromUtf8(c.base), QString::fromUtf8(c.transcript)),
                  QString::fromUtf8(c.joined));
    }
}

// Seconds are cut down, not rounded, so 59.999 stays 0:59. Minutes run on past an hour: 3725 is 62
// * 60 + 5 and reads 62:05. Negative, NaN and infinite values have no sensible form and read 0:00.
TEST(TranscriptText, DurationIsMinutesAndTwoDigitSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{0.99, "0:00"}, Case{5, "0:05"}, Case{59.999, "0:59"},
                          Case{60, "1:00"}, Case{61.9, "1:01"}, Case{600, "10:00"}, Case{3725, "62:05"},
                          Case{-3, "0:00"}, Case{std::numeric_limits<double>::quiet_NaN(), "0:00"},
                          Case{std::numeric_limits<double>::infinity(), "0:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatRecordingDuration(c.seconds), QString::fromUtf8(c.text));
    }
}

} // namespace
} // namespace tarvik::device
