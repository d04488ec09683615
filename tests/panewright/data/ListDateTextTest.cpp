/*
 * Checks how internet date texts turn into the short labels of a list. relative() and label() are
 * given a fixed now, locale and zone, so the results do not hang on the clock or the settings of
 * the machine. label() gives back a text it cannot read exactly as it came. The last test calls
 * the parser directly, where a flag says whether a fraction of a second must be there or must be
 * missing.
 */
#include "panewright/data/ListDateText.h"

#include <gtest/gtest.h>

using namespace panewright;

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QTimeZone utc = QTimeZone::utc();

} // namespace

TEST(ListDateText, RelativeBoundaries) {
    const QDateTime now(QDate(2024, 4, 10), QTime(12, 0), Qt::UTC);
    struct Case {
        qint64 secondsAgo;
        const char* text;
    };
    const qint64 day = 86400;
    // Ages are cut to whole units, not rounded: 6 days 23 hours stay "6d ago", and 29 days give 29
    // / 7 = 4 weeks. At 30 days the calendar day replaces the age.
    const Case cases[] = {
        {-3600, "now"},      {0, "now"},           {59, "now"},
        {60, "1m ago"},      {3599, "59m ago"},    {3600, "1h ago"},
        {86399, "23h ago"},  {day, "1d ago"},      {6 * day + 23 * 3600, "6d ago"},
        {7 * day, "1w ago"}, {29 * day, "4w ago"}, {30 * day, "Mar 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        EXPECT_EQ(ListDateText::relative(now.addSecs(-c.secondsAgo), now, english, utc),
                  QString::fromUtf8(c.text));
    }
    // The day is the one in the given zone.
    const QDateTime lateUtc(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC);
    // At one hour east of UTC, 23:30 on March 5 is already 00:30 on March 6.
    EXPECT_EQ(ListDateText::relative(lateUtc, now, english, QTimeZone(3600)), QStringLiteral("Mar 6"));
}

TEST(ListDateText, LabelsOnlyInternetDateTimes) {
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 15, 30), Qt::UTC);
    struct Case {
        const char* text;
        const char* label;
    };
    // Offsets count before the age is taken: 10:15:30+01:00 is 09:15:30 UTC, three hours before
    // now.
    const Case cases[] = {
        {"2024-03-05T10:15:30.250Z", "1h ago"},
        {"2024-03-05T10:15:30+01:00", "3h ago"},
        {"2024-03-05T12:15:30+00:30", "30m ago"},
        {"2024-03-05T12:15:30-00:30", "now"}, // in the future
        {"2024-03-05T10:15:30Z", "2h ago"},
        {"2024-03-05", "2024-03-05"},
        {"yesterday", "yesterday"},
        {"2024-03-05T10:15:30", "2024-03-05T10:15:30"},           // no zone
        {"2024-03-05 10:15:30Z", "2024-03-05 10:15:30Z"},         // no "T"
        {"2024-03-05T10:15Z", "2024-03-05T10:15Z"},               // no seconds
        {"2024-03-05T10:15:30.Z", "2024-03-05T10:15:30.Z"},       // empty fraction
        {"2024-03-05T10:15:30+0100", "2024-03-05T10:15:30+0100"}, // offset without colon
        {"2024-02-30T10:15:30Z", "2024-02-30T10:15:30Z"},         // no such day
        {"2024-03-05T10:15:30Z ", "2024-03-05T10:15:30Z "},       // trailing text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListDateText::label(QString::fromUtf8(c.text), now, english, utc),
                  QString::fromUtf8(c.label));
    }
}

TEST(ListDateText, TheTwoParsersSplitOnTheFraction) {
    EXPECT_TRUE(parseInternetDateTime(u"2024-03-05T10:15:30.250Z", true));
    EXPECT_FALSE(parseInternetDateTime(u"2024-03-05T10:15:30.250Z", false));
    EXPECT_FALSE(parseInternetDateTime(u"2024-03-05T10:15:30Z", true));
    EXPECT_EQ(parseInternetDateTime(u"2024-03-05T10:15:30.250+02:00", true),
              QDateTime(QDate(2024, 3, 5), QTime(8, 15, 30, 250), Qt::UTC));
}
