// The pure rules of scheduled jobs: cron texts for intervals, stream texts, schedule objects,
// request bodies and letter labels.

#include "services/jobs/JobsService.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace tarvik::services::test {
namespace {

using boost::json::object;

std::string json(const boost::json::value& v) {
    return boost::json::serialize(v);
}

TEST(JobsCronForInterval, IntervalsMapToCronTexts) {
    const std::vector<std::pair<qint64, QString>> cases{
        {-5, QStringLiteral("*/1 * * * *")},        {0, QStringLiteral("*/1 * * * *")},
        {59, QStringLiteral("*/1 * * * *")},        {60, QStringLiteral("*/1 * * * *")},
        {90, QStringLiteral("*/1 * * * *")},        {120, QStringLiteral("*/2 * * * *")},
        {900, QStringLiteral("*/15 * * * *")},      {3599, QStringLiteral("*/59 * * * *")},
        {3600, QStringLiteral("0 */1 * * *")},      {86399, QStringLiteral("0 */23 * * *")},
        {86400, QStringLiteral("0 9 * * *")},       {2 * 86400 - 1, QStringLiteral("0 9 * * *")},
        {2 * 86400, QStringLiteral("0 9 */2 * *")}, {7 * 86400, QStringLiteral("0 9 */7 * *")},
    };
    for (const auto& [seconds, cron] : cases)
        EXPECT_EQ(JobsService::cronForInterval(seconds), cron) << seconds;
}

TEST(JobsScheduleStreams, CreateKeepsCronUntrimmedWhileUpdateTrims) {
    struct Case {
        const char* name;
        SchedulePayload schedule;
        QString create;
        std::optional<QString> update;
        std::string object; // the schedule object, "" for none
    };
    const std::vector<Case> cases{
        {"neither cron nor interval", {}, QStringLiteral("timer:0 */1 * * *"), std::nullopt, ""},
        {"cron with spaces around it",
         {QStringLiteral("  0 8 * * 1 \n"), std::nullopt, true, std::nullopt, std::nullopt, std::nullopt},
         QStringLiteral("timer:  0 8 * * 1 \n"),
         QStringLiteral("timer:0 8 * * 1"),
         R"({"cron":"0 8 * * 1"})"},
        {"cron of spaces and an interval",
         {QStringLiteral("   "), 600, true, std::nullopt, std::nullopt, std::nullopt},
         QStringLiteral("timer:   "),
         QStringLiteral("timer:*/10 * * * *"),
         R"({"interval_seconds":600})"},
        {"interval only",
         {std::nullopt, 7200, true, std::nullopt, std::nullopt, std::nullopt},
         QStringLiteral("timer:0 */2 * * *"),
         QStringLiteral("timer:0 */2 * * *"),
         R"({"interval_seconds":7200})"},
        {"cron and interval both kept in the object",
         {QStringLiteral("5 * * * *"), 300, true, std::nullopt, std::nullopt, std::nullopt},
         QStringLiteral("timer:5 * * * *"),
         QStringLiteral("timer:5 * * * *"),
         R"({"cron":"5 * * * *","interval_seconds":300})"},
        {"run as, and empty run as and anchors left out",
         {std::nullopt, std::nullopt, true, std::nullopt, std::vector<model::AnchorRef>{},
          QStringLiteral("agent")},
         QStringLiteral("timer:0 */1 * * *"),
         std::nullopt,
         R"({"run_as":"agent"})"},
        {"empty run as gives no object",
         {std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, QString()},
         QStringLiteral("timer:0 */1 * * *"),
         std::nullopt,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JobsService::streamForCreate(c.schedule), c.create);
        EXPECT_EQ(JobsService::streamForUpdate(c.schedule), c.update);
        const auto object = JobsService::scheduleObject(c.schedule);
        EXPECT_EQ(object ? json(*object) : std::string(), c.object);
    }
}

TEST(JobsScheduleObject, AnchorsCarryOnlyTheFieldsTheyHave) {
    SchedulePayload schedule;
    schedule.anchors = std::vector<model::AnchorRef>{
        {QStringLiteral("a1"), std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral("a2"), QStringLiteral("row:3"), QStringLiteral("t9"), QString()},
    };
    EXPECT_EQ(
        json(*JobsService::scheduleObject(schedule)),
        R"({"anchors":[{"asset_id":"a1"},{"asset_id":"a2","anchor":"row:3","target_asset_id":"t9","name":""}]})");
}

TEST(JobsSubscriptionBody, PromptOfTheScheduleWinsAndGradersAreEmpty) {
    SchedulePayload schedule;
    schedule.enabled = false;
    EXPECT_EQ(
        json(JobsService::subscriptionBody(QStringLiteral("s1"), QStringLiteral("typed"), schedule)),
        R"({"scene_id":"s1","stream":"timer:0 */1 * * *","graders":[],"run":{"prompt":"typed"},"enabled":false})");
    schedule.prompt = QStringLiteral("own");
    schedule.intervalSeconds = 60;
    EXPECT_EQ(
        json(JobsService::subscriptionBody(QStringLiteral("s1"), QStringLiteral("typed"), schedule)),
        R"({"scene_id":"s1","stream":"timer:*/1 * * * *","graders":[],"run":{"prompt":"own","schedule":{"interval_seconds":60}},"enabled":false})");
}

TEST(JobsUpdateBody, WhatAnUpdateSends) {
    SchedulePayload pause;
    pause.enabled = false;
    SchedulePayload withPrompt;
    withPrompt.prompt = QStringLiteral("from schedule");
    withPrompt.cron = QStringLiteral("0 9 * * *");
    struct Case {
        const char* name;
        std::optional<QString> prompt;
        std::optional<SchedulePayload> schedule;
        std::string body;
    };
    const std::vector<Case> cases{
        {"pause from the scene page", std::nullopt, pause, R"({"enabled":false})"},
        {"nothing at all", std::nullopt, std::nullopt, "{}"},
        {"prompt without schedule", QStringLiteral("do it"), std::nullopt, R"({"run":{"prompt":"do it"}})"},
        {"prompt of only spaces", QStringLiteral("  \n"), pause, R"({"enabled":false})"},
        {"empty prompt argument hides the schedule's own", QString(), withPrompt,
         R"({"stream":"timer:0 9 * * *","enabled":true})"},
        {"the schedule's prompt when no argument", std::nullopt, withPrompt,
         R"({"stream":"timer:0 9 * * *","run":{"prompt":"from schedule","schedule":{"cron":"0 9 * * *"}},"enabled":true})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json(JobsService::updateBody(c.prompt, c.schedule)), c.body) << c.name;
}

TEST(JobsResponsesBody, KeysFollowTheArguments) {
    const std::vector<model::FileRef> refs{{QStringLiteral("a.png"), QStringLiteral("https://f/a"),
                                            QStringLiteral("image/png"), 12, std::nullopt}};
    const std::vector<QString> urls{QStringLiteral("https://f/u1"), QStringLiteral("https://f/u2")};
    const std::vector<model::AnchorRef> anchors{
        {QStringLiteral("c1"), std::nullopt, std::nullopt, std::nullopt}};
    struct Case {
        const char* name;
        std::vector<QString> urls;
        std::vector<model::FileRef> refs;
        std::optional<QString> model;
        std::optional<QString> effort;
        std::vector<QString> selected;
        std::optional<std::vector<model::AnchorRef>> anchors;
        std::string body;
    };
    const std::vector<Case> cases{
        {"plain",
         {},
         {},
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         R"({"scene_id":"s","input":" hi ","stream":false})"},
        {"empty model is sent, empty effort is not",
         {},
         {},
         QString(),
         QString(),
         {},
         std::vector<model::AnchorRef>{},
         R"({"scene_id":"s","input":" hi ","stream":false,"model":""})"},
        {"effort and selection",
         {},
         {},
         QStringLiteral("agent-1"),
         QStringLiteral("high"),
         {QStringLiteral("x"), QStringLiteral("y")},
         std::nullopt,
         R"({"scene_id":"s","input":" hi ","stream":false,"model":"agent-1","reasoning":{"effort":"high"},"selected_asset_ids":["x","y"]})"},
        {"references win over addresses",
         urls,
         refs,
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt,
         R"({"scene_id":"s","input":" hi ","stream":false,"files":[{"name":"a.png","url":"https://f/a","mimeType":"image/png","size":12}]})"},
        {"addresses alone",
         urls,
         {},
         std::nullopt,
         std::nullopt,
         {},
         anchors,
         R"({"scene_id":"s","input":" hi ","stream":false,"files":[{"url":"https://f/u1"},{"url":"https://f/u2"}],"anchors":[{"asset_id":"c1"}]})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            json(JobsService::responsesBody(NewJob{QStringLiteral(" hi "), std::nullopt, c.urls, c.refs,
                                                   c.model, c.effort, c.selected, c.anchors, std::nullopt},
                                            QStringLiteral("s"))),
            c.body)
            << c.name;
}

TEST(JobsLetterLabel, CountsLikeSpreadsheetColumns) {
    const std::vector<std::pair<qint64, QString>> cases{
        {0, QStringLiteral("A")},    {25, QStringLiteral("Z")},    {26, QStringLiteral("AA")},
        {27, QStringLiteral("AB")},  {51, QStringLiteral("AZ")},   {52, QStringLiteral("BA")},
        {701, QStringLiteral("ZZ")}, {702, QStringLiteral("AAA")},
    };
    for (const auto& [index, label] : cases)
        EXPECT_EQ(letterLabel(index), label) << index;
}

} // namespace
} // namespace tarvik::services::test
