/*
 * Feeds small JSON payloads through the decoder and checks which ones are accepted, what a decoded
 * value writes back, and how one item turns into a Job or into icon cells. The item tests build
 * their input with a helper that wraps one object in a minimal payload, so they pass through the
 * same strict decoding as a whole widget. Both conversions take the current time as an argument,
 * and the tests pass one fixed constant, so a date that falls back to it can be compared exactly.
 * Table cases stream their JSON into the failure message to name the row that broke.
 */
#include "PayloadTesting.h"

#include "model/assets/Asset.h"
#include "model/widgets/JobsWidgetData.h"
#include "model/workspace/Job.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// Dereferenced without a check, so the literal must parse. The flag goes with the text: strings
// with a fraction of a second pass true, those without pass false.
const TKDate kNow = *parseISO8601(u"2025-06-01T08:00:00Z", false);

// The text must be one JSON object, as it is spliced between the array brackets. The item is
// returned by value because the payload it comes from is a temporary.
JobsWidgetItem item(const char* json) {
    return decodeJSON<JobsWidgetData>(std::string(R"({"items":[)") + json + "]}").items.at(0);
}

TEST(JobsWidgetData, DecodingIsStrict) {
    // An empty list is valid and differs from a missing one, which the first row below rejects. A
    // total that was not sent stays unset instead of becoming 0.
    const auto empty = decodeJSON<JobsWidgetData>(R"({"type":"jobs","items":[]})");
    EXPECT_TRUE(empty.items.empty());
    EXPECT_FALSE(empty.totalItems);
    // Each rejected row breaks one rule: no items, an item without a title, a count sent as text,
    // an icon without an id, avatars that are not a list, a total sent as text. The last row shows
    // null read as absent for optional fields.
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"type":"jobs"})", false},
        {R"({"items":[{"id":"j"}]})", false},
        {R"({"items":[{"id":"j","title":"t","count":"3"}]})", false},
        {R"({"items":[{"id":"j","title":"t","icons":[{"icon":"doc"}]}]})", false},
        {R"({"items":[{"id":"j","title":"t","avatars":"Ada"}]})", false},
        {R"({"items":[],"totalOpen":"2"})", false},
        {R"({"items":[{"id":"j","title":"t","preview":null,"badge":null}],"totalDone":null})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<JobsWidgetData>(c.json), c.ok) << c.json;
}

TEST(JobsWidgetData, RoundTripLeavesAbsentFieldsOut) {
    const auto d = decodeJSON<JobsWidgetData>(
        R"({"items":[{"id":"j1","title":"Deploy","preview":"p","detail":"d","count":4,
        "state":"running","badge":{"text":"b"},"icons":[{"id":"a1","icon":"doc","color":"F00"}],
        "avatars":[{"name":"Ada"}],"externalId":"x"},{"id":"j2","title":"Bare"}],
        "title":"Jobs","totalItems":9,"totalOpen":3,"totalDone":4,"totalBlocked":0,"totalRunning":1,"totalPrivateHidden":2})");
    EXPECT_EQ(roundTrip(d), d);
    // Equality cannot show a null written for an absent field, since null reads back as absent.
    // The key list of the bare item can.
    EXPECT_EQ(keysOf(plainJSONEncoder().encodeValue(d.items[1]).as_object()),
              (std::vector<std::string>{"id", "title"}));
}

TEST(JobsWidgetItem, StatusFollowsTheExactState) {
    // The match is case-sensitive: "completed" and "failed" give done, while "Completed", other
    // states and no state give active.
    struct Case {
        const char* json;
        JobStatus status;
    } cases[] = {
        {R"({"id":"j","title":"t","state":"completed"})", JobStatus::done},
        {R"({"id":"j","title":"t","state":"failed"})", JobStatus::done},
        {R"({"id":"j","title":"t","state":"Completed"})", JobStatus::active},
        {R"({"id":"j","title":"t","state":"running"})", JobStatus::active},
        {R"({"id":"j","title":"t","state":"waiting"})", JobStatus::active},
        {R"({"id":"j","title":"t"})", JobStatus::active},
    };
    for (const auto& c : cases) {
        const Job job = item(c.json).asJob(QString(), kNow);
        EXPECT_EQ(job.status, c.status) << c.json;
        // The state text travels beside the status, so a failed job can still be told from a
        // completed one though both are done.
        EXPECT_EQ(job.runStatus, item(c.json).state()) << c.json;
    }
}

TEST(JobsWidgetItem, AsJobFillsTheCardFields) {
    const Job job =
        item(
            R"({"id":"j1","title":"Deploy","preview":"Shipping","count":7,"detail":"2025-03-01T10:20:30.250Z",
        "icons":[{"id":"a1"},{"id":"a2","icon":"doc"}],
        "avatars":[{"name":"Ada"},{"name":"Bot","icon":"cpu","color":"8E8E90"},{"name":"Bob"}]})")
            .asJob(QStringLiteral("s1"), kNow);
    EXPECT_EQ(job.id, QStringLiteral("j1"));
    EXPECT_EQ(job.sceneId, QStringLiteral("s1"));
    EXPECT_EQ(job.messageCount, 7);
    // The one preview text fills both the prompt and the last message.
    EXPECT_EQ(job.prompt, QStringLiteral("Shipping"));
    EXPECT_EQ(job.lastMessage, QStringLiteral("Shipping"));
    // An icon entry counts by its id alone: a1 names no icon and is still listed, in payload
    // order.
    EXPECT_EQ(job.affectedAssetIds, (std::vector<QString>{QStringLiteral("a1"), QStringLiteral("a2")}));
    // Avatars split on whether they carry an icon. Ada has none and gives the user name, Bot has
    // one and gives the agent's icon and colour. Bob also has none but comes second, so he does
    // not replace Ada.
    EXPECT_EQ(job.userName, QStringLiteral("Ada"));
    EXPECT_EQ(job.agentIcon, QStringLiteral("cpu"));
    EXPECT_EQ(job.agentColor, QStringLiteral("8E8E90"));
    // The detail text doubles as the job's date when it parses as a timestamp, and both dates take
    // it.
    EXPECT_EQ(job.createdAt, *parseISO8601(u"2025-03-01T10:20:30.250Z", true));
    EXPECT_EQ(job.updatedAt, job.createdAt);
    EXPECT_FALSE(job.agentId);
    EXPECT_FALSE(job.schedule);
    EXPECT_FALSE(job.autoApprove);

    const Job agentsOnly =
        item(R"({"id":"j","title":"t","avatars":[{"name":"Bot","icon":"cpu"}]})").asJob({}, kNow);
    EXPECT_FALSE(agentsOnly.userName);
    EXPECT_FALSE(agentsOnly.agentColor);
    // Ada's colour F00 is dropped, because a colour counts as the agent's only together with an
    // icon.
    const Job peopleOnly =
        item(R"({"id":"j","title":"t","avatars":[{"name":"Ada","color":"F00"}]})").asJob({}, kNow);
    EXPECT_FALSE(peopleOnly.agentIcon);
    EXPECT_FALSE(peopleOnly.agentColor);
    EXPECT_EQ(item(R"({"id":"j","title":"t"})").asJob({}, kNow).messageCount, 0);
}

TEST(JobsWidgetItem, DetailDates) {
    struct Case {
        std::optional<const char*> detail;
        TKDate expected;
    } cases[] = {
        {"2025-03-01T10:20:30.250Z", *parseISO8601(u"2025-03-01T10:20:30.250Z", true)},
        // A server time without a fraction is a real time, read like every job date.
        {"2025-03-01T10:20:30Z", *parseISO8601(u"2025-03-01T10:20:30Z", false)},
        {"yesterday", kNow},
        {std::nullopt, kNow},
    };
    for (const auto& c : cases) {
        // Built through setters, so a detail can be left unset and the decoder plays no part.
        // Unset and unreadable details both fall back to the time passed in.
        JobsWidgetItem i;
        i.setId(QStringLiteral("j"));
        i.setTitle(QStringLiteral("j"));
        if (c.detail)
            i.setDetail(QString::fromUtf8(*c.detail));
        EXPECT_EQ(i.asJob({}, kNow).createdAt, c.expected) << c.detail.value_or("(none)");
    }
}

TEST(JobsWidgetItem, IconCells) {
    EXPECT_TRUE(item(R"({"id":"j","title":"t"})").iconAssets(kNow).empty());
    const auto emptyIcons = item(R"({"id":"j","title":"t","icons":[]})");
    EXPECT_TRUE(emptyIcons.iconAssets(kNow).empty());
    // Neither list yields cells, but the job keeps the two cases apart: an empty list gives an
    // empty vector, an absent one gives no value.
    EXPECT_EQ(emptyIcons.asJob({}, kNow).affectedAssetIds, std::vector<QString>{});
    EXPECT_FALSE(item(R"({"id":"j","title":"t"})").asJob({}, kNow).affectedAssetIds);

    const auto cells =
        item(R"({"id":"j","title":"t","icons":[{"id":"a1","icon":"doc","color":"F00"},{"id":"a2"}]})")
            .iconAssets(kNow);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].id, QStringLiteral("a1"));
    EXPECT_EQ(cells[0].icon, QStringLiteral("doc"));
    EXPECT_EQ(cells[0].color, QStringLiteral("F00"));
    // The payload has no date or name for an icon, so the cell takes the time passed in and an
    // empty name, and leaves its type and widget data unset.
    EXPECT_EQ(cells[0].createdAt, kNow);
    EXPECT_TRUE(cells[0].name.isEmpty());
    EXPECT_FALSE(cells[0].type);
    EXPECT_FALSE(cells[0].widgetData);
    EXPECT_FALSE(cells[1].icon);
}

} // namespace
