#include "support/CronSchedule.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::cronRuns;

namespace {

QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QStringList texts(const QList<QDateTime>& times) {
    QStringList out;
    for (const QDateTime& t : times)
        out.append(t.toUTC().toString(Qt::ISODate));
    return out;
}

TEST(CronSchedule, TheNextTimesOfACronText) {
    struct Case {
        const char* cron;
        const char* after;
        QStringList runs;
    };
    const Case cases[] = {
        // Strictly after: a run at the very minute is not counted.
        {"0 9 * * *",
         "2027-01-02T09:00:00Z",
         {u"2027-01-03T09:00:00Z"_s, u"2027-01-04T09:00:00Z"_s, u"2027-01-05T09:00:00Z"_s}},
        // In the zone named, across a change of the clocks (Berlin: UTC+1, then UTC+2 on 28 March).
        {"TZ=Europe/Berlin 0 9 * * *",
         "2027-03-27T00:00:00Z",
         {u"2027-03-27T08:00:00Z"_s, u"2027-03-28T07:00:00Z"_s, u"2027-03-29T07:00:00Z"_s}},
        // A time the clocks skip does not happen that day.
        {"TZ=Europe/Berlin 30 2 * * *",
         "2027-03-27T00:00:00Z",
         {u"2027-03-27T01:30:00Z"_s, u"2027-03-29T00:30:00Z"_s, u"2027-03-30T00:30:00Z"_s}},
        // Weekdays by range and by name; Sunday as 7.
        {"0 8 * * MON-FRI",
         "2027-01-01T12:00:00Z",
         {u"2027-01-04T08:00:00Z"_s, u"2027-01-05T08:00:00Z"_s, u"2027-01-06T08:00:00Z"_s}},
        {"0 8 * * 7",
         "2027-01-01T12:00:00Z",
         {u"2027-01-03T08:00:00Z"_s, u"2027-01-10T08:00:00Z"_s, u"2027-01-17T08:00:00Z"_s}},
        // Both days restricted: either fires (the 13th, or a Friday).
        {"0 0 13 * 5",
         "2027-01-06T00:00:00Z",
         {u"2027-01-08T00:00:00Z"_s, u"2027-01-13T00:00:00Z"_s, u"2027-01-15T00:00:00Z"_s}},
        // Steps and lists.
        {"*/20 9,17 * * *",
         "2027-01-02T09:10:00Z",
         {u"2027-01-02T09:20:00Z"_s, u"2027-01-02T09:40:00Z"_s, u"2027-01-02T17:00:00Z"_s}},
        // The 29th of February: the next one is found; the looking stops four years on.
        {"0 12 29 FEB *", "2027-01-01T00:00:00Z", {u"2028-02-29T12:00:00Z"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cron);
        const auto runs = cronRuns(QString::fromLatin1(c.cron), utc(c.after), 3);
        ASSERT_TRUE(runs);
        EXPECT_EQ(texts(*runs), c.runs);
    }
}

TEST(CronSchedule, ATextThatDoesNotReadHasNoTimes) {
    for (const char* cron :
         {"", "0 9 * *", "0 9 * * * *", "60 9 * * *", "0 24 * * *", "0 9 0 * *", "0 9 * 13 *", "0 9 * * 8",
          "5-1 * * * *", "*/0 * * * *", "a b c d e", "TZ=Nowhere/City 0 9 * * *"})
        EXPECT_FALSE(cronRuns(QString::fromLatin1(cron), utc("2027-01-01T00:00:00Z"), 3)) << cron;
}

} // namespace
