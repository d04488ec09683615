/*
 * Checks that the full and the abbreviated formatter phrase the gap between a date and a fixed now
 * in the largest unit that fits whole.
 */
#include "model/workspace/RelativeDateFormatter.h"

#include <gtest/gtest.h>

using namespace tarvik::model;

namespace {

TEST(RelativeDateFormatter, LargestWholeUnit) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const TKDate now = *parseISO8601(u"2025-03-31T12:00:00Z", false);
    struct Case {
        const char16_t* date;
        const char* full;
        const char* abbreviated;
    };
    // The count is cut down, not rounded: 18 to 31 March is 13 days, which reads as 1 week, and
    // the 14 months from January 2024 read as 1 year. A date after now takes the "in ..." form,
    // and days have no shorter spelling.
    const Case cases[] = {
        {u"2025-03-31T11:59:30Z", "30 seconds ago", "30 sec. ago"},
        {u"2025-03-31T11:15:00Z", "45 minutes ago", "45 min. ago"},
        {u"2025-03-31T09:00:00Z", "3 hours ago", "3 hr. ago"},
        {u"2025-03-30T12:00:00Z", "1 day ago", "1 day ago"},
        {u"2025-03-18T12:00:00Z", "1 week ago", "1 wk. ago"},
        {u"2025-02-28T12:00:00Z", "1 month ago", "1 mo. ago"},
        {u"2024-01-31T12:00:00Z", "1 year ago", "1 yr. ago"},
        {u"2025-04-02T12:00:00Z", "in 2 days", "in 2 days"},
    };
    for (const auto& c : cases) {
        const TKDate date = *parseISO8601(c.date, false);
        EXPECT_EQ(fullRelativeFormatter().string(date, now, en), QString::fromUtf8(c.full));
        EXPECT_EQ(sharedRelativeFormatter().string(date, now, en), QString::fromUtf8(c.abbreviated));
        // The C locale of a system with no language set reads as English, singulars included.
        EXPECT_EQ(fullRelativeFormatter().string(date, now, QLocale::c()), QString::fromUtf8(c.full));
    }
}

} // namespace
