/*
 * Checks how schedules, with their anchors and steps, are read from JSON, written back and put
 * into words. Reading a ScheduleConfig is lenient: a bad field is dropped and the rest is kept. An
 * AnchorRef decoded on its own is strict and throws, while the fromFieldValue functions sit
 * between the two and return no value when the essential field is unusable. The text tests then
 * cover the path from a stored summary, cron line or interval to the phrase a user sees.
 */
#include "model/workspace/ScheduleConfig.h"

#include "model/coding/CodingJSON.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

TEST(ScheduleConfig, ReadsEachFieldOnItsOwn) {
    struct Case {
        const char* json;
        bool enabled;
        std::optional<qint64> interval;
        std::optional<QString> cron;
    };
    // A field of the wrong type falls back to its default without an error, and enabled defaults
    // to true. Values are not converted: the string "3600" and the fraction 3.5 both leave the
    // interval unset. Even a document that is no object at all, such as 42 or null, decodes to the
    // defaults.
    const Case cases[] = {
        {R"({})", true, {}, {}},
        {R"({"enabled": null})", true, {}, {}},
        {R"({"enabled": "yes"})", true, {}, {}},
        {R"({"enabled": false})", false, {}, {}},
        {R"({"interval_seconds": "3600", "cron": "0 9 * * *"})", true, {}, QStringLiteral("0 9 * * *")},
        {R"({"interval_seconds": 3.5})", true, {}, {}},
        {R"({"intervalSeconds": 600})", true, 600, {}},
        {R"({"interval_seconds": 600, "cron": 5})", true, 600, {}},
        {R"("every day")", true, {}, {}},
        {R"(42)", true, {}, {}},
        {R"(null)", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto s = decodeShared<ScheduleConfig>(c.json);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.intervalSeconds, c.interval);
        EXPECT_EQ(s.cron, c.cron);
        EXPECT_FALSE(s.prompt || s.anchors || s.runAs || s.scheduleSummary || s.triggerKind || s.inboundURL ||
                     s.runKind || s.steps);
    }
}

TEST(ScheduleConfig, ListsAreReadWholeOrNotAtAll) {
    // One bad element discards its whole list: the second anchor has no id and the second step has
    // no depth. The prompt beside them must survive.
    const auto s = decodeShared<ScheduleConfig>(R"({
        "anchors": [{"asset_id": "a1"}, {"name": "no id"}],
        "steps": [{"title": "One", "depth": 0}, {"title": "Two"}],
        "prompt": "still read"
    })");
    EXPECT_FALSE(s.anchors);
    EXPECT_FALSE(s.steps);
    EXPECT_EQ(s.prompt, QStringLiteral("still read"));

    // An empty list is a value of its own and must not be turned into an absent one.
    const auto empty = decodeShared<ScheduleConfig>(R"({"anchors": [], "steps": []})");
    ASSERT_TRUE(empty.anchors && empty.steps);
    EXPECT_TRUE(empty.anchors->empty());
    EXPECT_TRUE(empty.steps->empty());
}

TEST(ScheduleConfig, RoundTripsThroughTheSharedCoders) {
    ScheduleConfig s;
    // Gives every field a value, so a field lost in coding shows up in the equality check and in
    // the list of eleven keys below.
    s.cron = QStringLiteral("TZ=Europe/Berlin 0 9 * * 1");
    s.intervalSeconds = 900;
    s.enabled = false;
    s.prompt = QStringLiteral("Check the inbox");
    s.anchors = std::vector<AnchorRef>{
        {QStringLiteral("a1"), QStringLiteral("h2"), QStringLiteral("a2"), QStringLiteral("Inbox")}};
    s.runAs = QStringLiteral("owner");
    s.scheduleSummary = QStringLiteral("Mondays");
    s.triggerKind = QStringLiteral("webhook");
    s.inboundURL = QStringLiteral("https://hooks.example/t/1");
    s.runKind = QStringLiteral("program");
    s.steps = std::vector<TriggerStep>{{QStringLiteral("Fetch"), 0}, {QStringLiteral("Sort"), 1}};

    EXPECT_EQ(roundTrip(s), s);
    // Equal values must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(hashOf(roundTrip(s)), hashOf(s));
    // The written keys are the server's, in its order; absent fields are left out.
    EXPECT_EQ(keysOf(encodeShared(s)),
              (std::vector<std::string>{"cron", "enabled", "prompt", "anchors", "steps", "interval_seconds",
                                        "run_as", "schedule_summary", "kind", "inbound_url", "run_kind"}));
    // enabled is a plain bool with no absent state, so it is written even for a default schedule.
    EXPECT_EQ(keysOf(encodeShared(ScheduleConfig{})), std::vector<std::string>{"enabled"});
    // The plain decoder (no key conversion) reads the written form too.
    EXPECT_EQ(plainJSONDecoder().decode<ScheduleConfig>(sharedJSONEncoder().encode(s)), s);
}

TEST(AnchorRef, ReadsBothKeyFormsAndWritesSnakeCase) {
    const auto a = decodeShared<AnchorRef>(R"({"assetId": "a1", "targetAssetId": "a2"})");
    EXPECT_EQ(a.assetId, QStringLiteral("a1"));
    EXPECT_EQ(a.targetAssetId, QStringLiteral("a2"));
    EXPECT_EQ(boost::json::serialize(sharedJSONEncoder().encodeValue(a)),
              R"({"asset_id":"a1","target_asset_id":"a2"})");

    // A null first form passes over to the second; the plain decoder sees both spellings as written.
    EXPECT_EQ(decodePlain<AnchorRef>(R"({"asset_id": null, "assetId": "a3"})").assetId, QStringLiteral("a3"));
    // With both spellings filled, the snake case one wins.
    EXPECT_EQ(decodePlain<AnchorRef>(R"({"asset_id": "a4", "assetId": "x"})").assetId, QStringLiteral("a4"));
}

TEST(AnchorRef, Failures) {
    struct Case {
        const char* json;
        DecodingError::Kind kind;
    };
    // An empty asset_id counts as present, so it does not pass over to assetId the way a null
    // does; it ends as keyNotFound. A value of the wrong type is reported as typeMismatch, also in
    // the optional anchor field.
    const Case cases[] = {
        {R"({"asset_id": "", "assetId": "a1"})", DecodingError::Kind::keyNotFound},
        {R"({"name": "x"})", DecodingError::Kind::keyNotFound},
        {R"({"assetId": ""})", DecodingError::Kind::keyNotFound},
        {R"({"asset_id": 5})", DecodingError::Kind::typeMismatch},
        {R"({"asset_id": "a1", "anchor": 3})", DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Both decoders must agree, although just the shared one converts keys.
        for (const auto* decoder : {&sharedJSONDecoder(), &plainJSONDecoder()}) {
            try {
                decoder->decode<AnchorRef>(std::string_view(c.json));
                ADD_FAILURE() << "read";
            } catch (const DecodingError& e) {
                EXPECT_EQ(e.kind(), c.kind);
                // The message is fixed for this kind, and it names asset_id even when the input
                // used assetId.
                if (c.kind == DecodingError::Kind::keyNotFound) {
                    EXPECT_EQ(e.description(), "AnchorRef requires asset_id");
                }
            }
        }
    }
}

TEST(FieldValues, StepsAndAnchorsFromLooseValues) {
    auto step = [](std::string_view json) { return TriggerStep::fromFieldValue(parseJSON(json)); };
    auto anchor = [](std::string_view json) { return AnchorRef::fromFieldValue(parseJSON(json)); };

    // A fractional depth is cut toward zero, so 2.7 gives 2 and -2.7 gives -2. A missing depth, a
    // string or a number too large for the integer, such as 1e300, gives 0.
    EXPECT_EQ(step(R"({"title": "Check", "depth": 2.7})"), (TriggerStep{QStringLiteral("Check"), 2}));
    EXPECT_EQ(step(R"({"title": "Check", "depth": -2.7})"), (TriggerStep{QStringLiteral("Check"), -2}));
    EXPECT_EQ(step(R"({"title": "Check", "depth": 3})"), (TriggerStep{QStringLiteral("Check"), 3}));
    EXPECT_EQ(step(R"({"title": "Check"})"), (TriggerStep{QStringLiteral("Check"), 0}));
    EXPECT_EQ(step(R"({"title": "Check", "depth": "2"})"), (TriggerStep{QStringLiteral("Check"), 0}));
    EXPECT_EQ(step(R"({"title": "Check", "depth": 1e300})"), (TriggerStep{QStringLiteral("Check"), 0}));
    // The title is the essential part: without a string there, or without an object around it,
    // there is no step.
    EXPECT_EQ(step(R"({"depth": 1})"), std::nullopt);
    EXPECT_EQ(step(R"({"title": 7})"), std::nullopt);
    EXPECT_EQ(step(R"(["Check"])"), std::nullopt);

    // Unlike the strict decoder, a wrong type in asset_id is passed over here and assetId is used.
    // An empty string still stops the search, as the checks further down show.
    EXPECT_EQ(anchor(R"({"asset_id": 5, "assetId": "a1"})")->assetId, QStringLiteral("a1"));
    const auto full = anchor(R"({"asset_id": "a1", "anchor": 4, "targetAssetId": "a2", "name": "N"})");
    ASSERT_TRUE(full);
    // The number in anchor costs that field alone; the others are still read.
    EXPECT_EQ(full->anchor, std::nullopt);
    EXPECT_EQ(full->targetAssetId, QStringLiteral("a2"));
    EXPECT_EQ(full->name, QStringLiteral("N"));
    EXPECT_EQ(anchor(R"({"asset_id": ""})"), std::nullopt);
    EXPECT_EQ(anchor(R"({"asset_id": "", "assetId": "a1"})"), std::nullopt);
    EXPECT_EQ(anchor(R"("a1")"), std::nullopt);
}

TEST(ScheduleConfig, Summary) {
    struct Case {
        std::optional<QString> summary;
        std::optional<QString> cron;
        std::optional<qint64> interval;
        QString expected;
    };
    // The first source that applies wins: a non-empty stored summary, then cron, then the
    // interval, then "Scheduled". A cron that is set but empty still wins over the interval and
    // gives an empty text. Intervals use whole division, in minutes below 3600, hours below 86400
    // and days from there: 5400 / 3600 gives 1 hr, 86399 / 3600 gives 23 hr and 30 / 60 gives 0
    // min.
    const Case cases[] = {
        {QString(), {}, 900, QStringLiteral("Every 15 min")},
        {{}, {}, 3600, QStringLiteral("Every 1 hr")},
        {{}, {}, 5400, QStringLiteral("Every 1 hr")},
        {{}, {}, 86399, QStringLiteral("Every 23 hr")},
        {{}, {}, 86400, QStringLiteral("Every 1 day")},
        {{}, {}, 172800, QStringLiteral("Every 2 day")},
        {{}, {}, 30, QStringLiteral("Every 0 min")},
        {{}, {}, -120, QStringLiteral("Every -2 min")},
        {{}, {}, {}, QStringLiteral("Scheduled")},
        {{}, QString(), 900, QString()},
        {{}, QStringLiteral("0 9 * * *"), 900, QStringLiteral("Daily at 9:00 AM")},
        {QStringLiteral("Weekdays at nine"),
         QStringLiteral("0 9 * * 1-5"),
         {},
         QStringLiteral("Weekdays at nine")},
    };
    for (const auto& c : cases) {
        ScheduleConfig s;
        s.scheduleSummary = c.summary;
        s.cron = c.cron;
        s.intervalSeconds = c.interval;
        EXPECT_EQ(s.summary(), c.expected) << c.expected.toStdString();
    }
}

// A leading "TZ=..." is dropped up to the first space, then the line is split at spaces with empty
// pieces ignored. Without exactly five fields the remaining text is returned as it stands, so
// "TZ=UTC 0 9 * *" gives "0 9 * *". "TZ=UTC" has no space after it and stays whole.
TEST(ScheduleConfig, CronDescription) {
    // Hour and minute become a 12-hour clock when both are numbers: hour 0 reads 12 AM, 12 reads
    // 12 PM and 17 reads 5 PM. Otherwise they are shown raw as hour:minute, which also covers an
    // hour too large for an integer. Weekdays 0 to 6 get names, and other texts such as 1-5 or MON
    // stay as written. A line that limits both day of month and weekday is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"TZ=Europe/Berlin 0 9 * * 1", "Mon at 9:00 AM"},
        {"0 9 * * *", "Daily at 9:00 AM"},
        {"30 * * * *", "Every hour at :30"},
        {"0 9 15 * *", "Monthly on 15th at 9:00 AM"},
        {"* * * * *", "* * * * *"},
        {"*/15 * * * *", "Every hour at :*/15"},
        {"0 9 1 1 *", "Monthly on 1st at 9:00 AM"},
        {"0 0 * * 0", "Sun at 12:00 AM"},
        {"0 9 * * 1-5", "1-5 at 9:00 AM"},
        {"0 */2 * * *", "Daily at */2:0"},
        {"TZ=UTC 0 9 * *", "0 9 * *"},
        {"TZ=UTC", "TZ=UTC"},
        {"5 0 * * *", "Daily at 12:05 AM"},
        {"30 12 * * *", "Daily at 12:30 PM"},
        {"45 17 * * *", "Daily at 5:45 PM"},
        {"75 9 * * *", "Daily at 9:75 AM"},
        {"0,30 9-17 * * *", "Daily at 9-17:0,30"},
        {"0  9   * *  6", "Sat at 9:00 AM"},
        {"0 9 * * 7", "7 at 9:00 AM"},
        {"0 9 * * MON", "MON at 9:00 AM"},
        {"0 9 2 * *", "Monthly on 2nd at 9:00 AM"},
        {"0 9 3 * *", "Monthly on 3rd at 9:00 AM"},
        {"0 9 11 * *", "Monthly on 11th at 9:00 AM"},
        {"0 9 12 * *", "Monthly on 12th at 9:00 AM"},
        {"0 9 13 * *", "Monthly on 13th at 9:00 AM"},
        {"0 9 21 * *", "Monthly on 21st at 9:00 AM"},
        {"0 9 22 * *", "Monthly on 22nd at 9:00 AM"},
        {"0 9 23 * *", "Monthly on 23rd at 9:00 AM"},
        {"0 9 111 * *", "Monthly on 111th at 9:00 AM"},
        {"0 9 1,15 * *", "Monthly on 1st at 9:00 AM"},
        {"0 9 L * *", "Monthly on 1st at 9:00 AM"},
        {"0 9 15 * 1", "0 9 15 * 1"},
        {"0 * 1 * *", "0 * 1 * *"},
        {"0 +9 * * *", "Daily at 9:00 AM"},
        {"0 99999999999999999999 * * *", "Daily at 99999999999999999999:0"},
        {"0 9 * * * *", "0 9 * * * *"},
    };
    // The ordinal rows guard the teens: 11, 12, 13 and 111 take "th", while 21, 22 and 23 take
    // "st", "nd" and "rd". An ending chosen from the last digit alone would get the first group
    // wrong.
    for (const auto& [cron, expected] : cases)
        EXPECT_EQ(ScheduleConfig::cronDescription(QString::fromUtf8(cron)), QString::fromUtf8(expected))
            << cron;
}

TEST(ScheduleConfig, IsProgram) {
    struct Case {
        std::optional<QString> runKind;
        std::optional<QString> prompt;
        bool expected;
    };
    // A runKind that is set decides alone and is matched with case, so "Program" is no program.
    // Without one, a missing or empty prompt means a program. The prompt is not trimmed, so three
    // spaces count as a prompt and give false.
    const Case cases[] = {
        {QStringLiteral("program"), QStringLiteral("Do it"), true},
        {QStringLiteral("Program"), {}, false},
        {QStringLiteral("agent"), {}, false},
        {{}, {}, true},
        {{}, QString(), true},
        {{}, QStringLiteral("   "), false},
        {{}, QStringLiteral("Do it"), false},
    };
    for (const auto& c : cases) {
        ScheduleConfig s;
        s.runKind = c.runKind;
        s.prompt = c.prompt;
        EXPECT_EQ(s.isProgram(), c.expected) << c.runKind.value_or(QStringLiteral("-")).toStdString();
    }
}

} // namespace
