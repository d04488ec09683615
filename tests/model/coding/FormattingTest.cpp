/*
 * Pins the exact texts and edge cases of the small formatting and wire helpers: relative ages, the
 * perf baseline switch, the device name, URL path encoding, server error texts and request labels.
 * The helpers are called directly with fixed input, mostly from tables of input and expected
 * output, and the tests share no state. Times, locale and time zone are passed in, so the age
 * results don't depend on the machine's clock or settings. The one machine-dependent call,
 * deviceDisplayName, is checked only for not being empty.
 */
#include "model/coding/Formatting.h"
#include "model/coding/WireHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarvik::model;

namespace {

// Ages round down to whole units, so each pair of neighbouring cases sits on both sides of a step:
// 3599 s is 59 whole minutes, 3600 s is 1h; 13 days is one whole week, 14 days is two.
TEST(RelativeTimeAgo, Boundaries) {
    const TKDate now = TKDate::fromReference(800000000);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        double secondsAgo;
        const char* text;
    };
    const Case cases[] = {
        {-30, "now"},
        {0, "now"},
        {59, "now"},
        {60, "1m ago"},
        {3599, "59m ago"},
        {3600, "1h ago"},
        {86399, "23h ago"},
        {86400, "1d ago"},
        {6 * 86400 + 23 * 3600, "6d ago"},
        {7 * 86400, "1w ago"},
        {13 * 86400, "1w ago"},
        {14 * 86400, "2w ago"},
        {29 * 86400, "4w ago"},
    };
    // The age is subtracted from now, so the -30 case lies 30 seconds in the future and still
    // reads as now.
    for (const auto& c : cases)
        EXPECT_EQ(relativeTimeAgo(now.addingSeconds(-c.secondsAgo), now, locale, utc),
                  QString::fromUtf8(c.text))
            << c.secondsAgo;

    // From 30 days on: month and day, without year.
    const TKDate march4 = *parseISO8601(u"2025-03-04T10:20:30Z", false);
    EXPECT_EQ(relativeTimeAgo(march4, march4.addingSeconds(30 * 86400), locale, utc),
              QStringLiteral("Mar 4"));
    // 400 days on is a different year, and the year is still left out.
    EXPECT_EQ(relativeTimeAgo(march4, march4.addingSeconds(400 * 86400), locale, utc),
              QStringLiteral("Mar 4"));
    const QLocale german(QLocale::German, QLocale::Germany);
    // The month name follows the locale, but the order stays month then day, even in German.
    EXPECT_EQ(relativeTimeAgo(march4, march4.addingSeconds(31 * 86400), german, utc),
              QStringLiteral("März 4"));
    // A NaN age compares false with every limit, so it needs a defined result of its own.
    EXPECT_EQ(relativeTimeAgo(TKDate::fromReference(std::nan("")), now, locale, utc), QStringLiteral("now"));
    // Far-off dates pick the date branch before any cast; one without a calendar date shows nothing.
    EXPECT_EQ(relativeTimeAgo(TKDate::fromReference(-1e300), now, locale, utc), QString());
    // Converting an infinite or out-of-range double to an integer is undefined in C++, so the
    // branch has to be chosen while the age is still a double.
    EXPECT_EQ(
        relativeTimeAgo(TKDate::fromReference(-std::numeric_limits<double>::infinity()), now, locale, utc),
        QString());
    // Here only the reference time is infinite; the date shown is still a real one, so it gets its
    // text.
    EXPECT_EQ(
        relativeTimeAgo(march4, TKDate::fromReference(std::numeric_limits<double>::infinity()), locale, utc),
        QStringLiteral("Mar 4"));
    EXPECT_EQ(relativeTimeAgo(TKDate::fromReference(1e300), now, locale, utc), QStringLiteral("now"));
}

TEST(PerfBaseline, OnlyTheExactValueOne) {
    EXPECT_TRUE(perfBaselineFromValue("1"));
    // No trimming, number parsing or words for true: " 1" and "01" both count as off.
    for (const char* v : {"01", "yes", "true", "0", "", " 1"})
        EXPECT_FALSE(perfBaselineFromValue(v)) << v;
    // A null pointer must be accepted and means off.
    EXPECT_FALSE(perfBaselineFromValue(nullptr));
}

TEST(DeviceName, PrettyHostNameFromMachineInfo) {
    EXPECT_EQ(prettyHostNameFrom("PRETTY_HOSTNAME=\"Ada's Laptop\"\nCHASSIS=laptop\n"),
              QStringLiteral("Ada's Laptop"));
    // A missing key gives an empty text; quotes around a value are optional and are stripped when
    // present.
    EXPECT_EQ(prettyHostNameFrom("CHASSIS=laptop\n"), QString());
    EXPECT_EQ(prettyHostNameFrom("PRETTY_HOSTNAME=Work\n"), QStringLiteral("Work"));
    EXPECT_FALSE(deviceDisplayName().isEmpty());
}

TEST(WireHelpers, EncodePathSegments) {
    // Slashes separate segments and empty segments are dropped, so "/lead//double/trail/" becomes
    // three segments without outer slashes. Other text is escaped as UTF-8 bytes, which makes one
    // é into %C3%A9.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("tarvik/note"), QStringLiteral("tarvik/note")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("a;b"), QStringLiteral("a%3Bb")},
        {QStringLiteral("/lead//double/trail/"), QStringLiteral("lead/double/trail")},
        {QStringLiteral("///"), QString()},
        {QString(), QString()},
        {QStringLiteral("x?y#z"), QStringLiteral("x%3Fy%23z")},
        {QStringLiteral("keep-._~!$&'()*+,=:@"), QStringLiteral("keep-._~!$&'()*+,=:@")},
        {QStringLiteral("\u00e9"), QStringLiteral("%C3%A9")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(encodePathSegments(in), out) << in.toStdString();
    // The single-segment form escapes the slash as well, so the input can't add levels to a path.
    EXPECT_EQ(encodePathSegment(QStringLiteral("../a/b")), QStringLiteral("..%2Fa%2Fb"));
}

TEST(WireHelpers, ServerErrorMessage) {
    // Only a string under "error" in a top-level object counts. An empty string is a message that
    // is present, distinct from nullopt.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {R"({"error":"nope"})", QStringLiteral("nope")},
        {R"({"error":""})", QString()},
        {R"({"error":5})", std::nullopt},
        {R"({"message":"x"})", std::nullopt},
        {R"(["error"])", std::nullopt},
        {R"({"error":null})", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(serverErrorMessage(QByteArray(body)), expected) << body;
}

TEST(WireHelpers, RefusalMessage) {
    EXPECT_EQ(refusalMessage("", 500), QStringLiteral("The server refused (status 500)."));
    EXPECT_EQ(refusalMessage(R"({"error":null})", 404), QStringLiteral("The server refused (status 404)."));
    EXPECT_EQ(refusalMessage(R"({"error":"Only owners"})", 403), QStringLiteral("Only owners"));
    // An empty message is still used as it stands; the status text replaces only a missing or
    // non-string one.
    EXPECT_EQ(refusalMessage(R"({"error":""})", 403), QString());
    EXPECT_EQ(refusalMessage(R"({"error":7})", 400), QStringLiteral("The server refused (status 400)."));
    EXPECT_EQ(refusalMessage("[1]", 409), QStringLiteral("The server refused (status 409)."));
}

TEST(WireHelpers, RequestLabel) {
    const QString server = QStringLiteral("https://app.example.test");
    EXPECT_EQ(requestLabel(std::nullopt, server), QStringLiteral("?"));
    EXPECT_EQ(
        requestLabel(QUrl(QStringLiteral("https://app.example.test/api/scenes/a/fetch?since=x")), server),
        QStringLiteral("/api/scenes/a/fetch?since=x"));
    // For another host, too, only path and query are shown, with %20 decoded to a blank.
    EXPECT_EQ(requestLabel(QUrl(QStringLiteral("https://cdn.other.test/a%20b/c")), server),
              QStringLiteral("/a b/c"));
    EXPECT_EQ(requestLabel(QUrl(QStringLiteral("https://cdn.other.test/p?q=1")), server),
              QStringLiteral("/p?q=1"));
}

} // namespace
