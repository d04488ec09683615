/*
 * Drives the schedule picker against a fake server and a clock moved by hand. Opening a picker
 * makes it appear; edits then start a delayed preview request, and a test advances the clock by
 * 350 ms to let it go out. Committing hands a payload to the fixture's result list, which the
 * tests compare with the text that was previewed. Replies arrive through the Qt event loop, so
 * events have to be processed before a test looks at the picker.
 */
#include "jobs/schedules/SchedulePickerModel.h"

#include "services/jobs/JobsService.h"
#include "support/routes/ServiceTestFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::schedules {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::Request;
using tarvik::testing::Response;

class SchedulePickerTest : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        jobs = std::make_unique<services::JobsService>(*api);
    }
    void TearDown() override {
        // The picker's services were made from *jobs, so the picker goes first, and both go before
        // the base fixture takes down what they use.
        picker.reset();
        jobs.reset();
        ServiceFixture::TearDown();
    }

    // Replaces the picker of an earlier call, so a reference returned before is no longer valid.
    // The token callback reads signedOut each time it is called, which lets a test sign in or out
    // while the picker is open. The fixed zone keeps the expected cron text independent of the
    // computer's settings.
    SchedulePickerModel& open(std::optional<model::ScheduleConfig> existing = {}) {
        SchedulePickerServices s{
            SchedulePickerServices::through(*jobs),
            [this]() -> std::optional<QString> { return signedOut ? std::nullopt : std::optional(token()); },
            &clock, u"Europe/Berlin"_s};
        picker = std::make_unique<SchedulePickerModel>(
            std::move(s), std::move(existing),
            [this](std::optional<services::SchedulePayload> p) { results.push_back(std::move(p)); });
        picker->appear();
        return *picker;
    }
    // Lets replies that are on their way land.
    void settle() {
        // Processes events for a bounded number of short rounds, so a test that expects no request
        // ends too. The picker's clock does not move meanwhile.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QList<Request> previews() const { return server.requestsTo("POST", u"/api/schedule/preview"_s); }

    std::unique_ptr<services::JobsService> jobs;
    std::unique_ptr<SchedulePickerModel> picker;
    // One entry per call of the picker's callback. An entry without a payload means "Now", while
    // an empty list means the callback has not run, as after a cancel.
    std::vector<std::optional<services::SchedulePayload>> results;
    bool signedOut = false;
};

TEST_F(SchedulePickerTest, NowAsksNothingAndAQuickRunOfEditsSendsOneRequest) {
    auto& p = open();
    EXPECT_EQ(p.presetText(), u"now"_s);
    // A full second is well past the 350 ms delay, so a preview for "now" would have gone out by
    // then.
    clock.advance(1s);
    settle();
    EXPECT_TRUE(previews().isEmpty());

    p.selectPreset(u"custom"_s);
    // Five edits 100 ms apart last longer than the delay, so a request would slip out midway if an
    // edit did not restart the wait. After the last one 100 ms have passed, and the 250 ms below
    // complete the 350.
    for (const QString& text :
         {u"0 8 * * 1"_s, u"0 8 * * 2"_s, u"0 8 * * 3"_s, u"0 8 * * 4"_s, u"0 8 * * 5"_s}) {
        p.setCustomCron(text);
        clock.advance(100ms);
    }
    settle();
    EXPECT_TRUE(previews().isEmpty());
    clock.advance(250ms);
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/schedule/preview"_s));
    settle();
    ASSERT_EQ(previews().size(), 1);
    // The body carries the last text, not the first, and asks for three dates.
    const auto body = bodyOf(previews().front());
    EXPECT_EQ(body.at("cron"), "0 8 * * 5");
    EXPECT_EQ(body.at("count"), 3);
    EXPECT_FALSE(body.contains("interval_seconds"));
    ASSERT_TRUE(testing::waitUntil([&] { return p.previewDates().size() == 3; }));
    const auto rows = p.previewRows();
    EXPECT_TRUE(rows[0].toMap().value(u"first"_s).toBool());
    EXPECT_FALSE(rows[1].toMap().value(u"first"_s).toBool());

    p.selectPreset(u"now"_s); // hides the preview and empties it
    EXPECT_TRUE(p.previewDates().empty());
}

// A cron schedule and an interval must not mix: the daily request sends cron with the picker's
// zone, and the interval request sends its seconds with no cron key.
TEST_F(SchedulePickerTest, DailyInTheZoneAndIntervalAskForTheirOwnSchedule) {
    auto& p = open();
    p.selectPreset(u"daily"_s);
    clock.advance(350ms);
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/schedule/preview"_s));
    EXPECT_EQ(bodyOf(previews().back()).at("cron"), "TZ=Europe/Berlin 0 9 * * *");
    p.selectPreset(u"interval"_s);
    clock.advance(350ms);
    ASSERT_TRUE(server.waitForRequests("POST", u"/api/schedule/preview"_s, 2).size() == 2);
    const auto body = bodyOf(previews().back());
    EXPECT_EQ(body.at("interval_seconds"), 3600);
    EXPECT_FALSE(body.contains("cron"));
}

// The first request is held in the server while a second one is answered, then released late. Its
// dates belong to a schedule no longer selected and must not replace the newer ones.
TEST_F(SchedulePickerTest, AStaleAnswerIsDropped) {
    auto gate = server.gate();
    server.route("POST", u"/api/schedule/preview"_s, auth.protect([gate](const Request& r) {
        // Tells the requests apart by their cron: daily "0 9 * * *" contains "* * *", while weekly
        // "0 9 * * 1" does not.
        const bool first = r.body.contains("* * *");
        if (first)
            gate->wait();
        return Response::json(boost::json::object{
            {"runs", boost::json::array{first ? "2030-01-01T09:00:00.000Z" : "2031-01-01T09:00:00.000Z"}}});
    }));
    auto& p = open();
    p.selectPreset(u"daily"_s);
    clock.advance(350ms);
    // Makes sure that the daily request is already held before the preset changes; otherwise it
    // might not be sent at all.
    ASSERT_TRUE(gate->waitForWaiters());
    p.selectPreset(u"weekly"_s);
    clock.advance(350ms);
    ASSERT_TRUE(testing::waitUntil([&] { return p.previewDates().size() == 1; }));
    // From here the 2030 answer can arrive. The date must still be the one from 2031 after events
    // have been processed.
    gate->open();
    settle();
    ASSERT_TRUE(testing::waitUntil([&] { return previews().size() == 2; }));
    settle();
    ASSERT_EQ(p.previewDates().size(), 1u);
    EXPECT_EQ(p.previewDates()[0], model::parseISO8601(u"2031-01-01T09:00:00.000Z", true));
}

TEST_F(SchedulePickerTest, NoTokenSendsNothingAndAFailureOrNoDatesShowsTheSummary) {
    signedOut = true;
    auto& p = open();
    p.selectPreset(u"daily"_s);
    clock.advance(1s);
    settle();
    EXPECT_TRUE(previews().isEmpty());

    // The same picker goes on, and its next request finds a token.
    signedOut = false;
    server.respond("POST", u"/api/schedule/preview"_s, Response::error(500, u"boom"_s));
    p.selectPreset(u"weekly"_s);
    clock.advance(350ms);
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/schedule/preview"_s));
    settle();
    EXPECT_TRUE(p.previewRows().isEmpty());
    EXPECT_FALSE(p.summary().isEmpty());

    // An empty list of runs is a successful answer, but like the failure before it leaves no rows.
    server.respond("POST", u"/api/schedule/preview"_s,
                   Response::json(boost::json::object{{"runs", boost::json::array()}}));
    p.selectPreset(u"monthly"_s);
    clock.advance(350ms);
    // Waits for two requests because the failed weekly one is still counted.
    ASSERT_EQ(server.waitForRequests("POST", u"/api/schedule/preview"_s, 2).size(), 2);
    settle();
    EXPECT_TRUE(p.previewRows().isEmpty());
}

// Whatever the sheet shows, summarises and previews is the text "Done" saves: a text written
// otherwise than a preset writes it shows as custom, as it stands; a text without a zone that
// loads as a preset is previewed without one, as it is saved; both zones of a doubled prefix stay.
TEST_F(SchedulePickerTest, ThePreviewAndTheSummaryAreOfTheTextDoneSaves) {
    struct Case {
        QString cron;
        QString preset;
        QString custom; // the custom field's text
    };
    const Case cases[] = {
        {u"05 09 * * *"_s, u"custom"_s, u"05 09 * * *"_s},
        {u"TZ=Asia/Tokyo 0 9 * * 01"_s, u"custom"_s, u"0 9 * * 01"_s},
        {u"TZ=UTC 0  9 * * *"_s, u"custom"_s, u"0  9 * * *"_s},
        {u"0 9 * * * "_s, u"custom"_s, u"0 9 * * * "_s},
        {u"TZ=Asia/Tokyo TZ=UTC 0 9 * * *"_s, u"custom"_s, u"TZ=Asia/Tokyo TZ=UTC 0 9 * * *"_s},
        {u"0 9 * * *"_s, u"daily"_s, u"0 9 * * *"_s},
        {u"TZ=Asia/Tokyo 0 8 * * 5"_s, u"weekly"_s, u"0 8 * * 5"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cron.toStdString());
        // Clears the record of the case before, so the wait below cannot be met by an old request
        // and results holds this case's commit alone.
        server.clearRequests();
        results.clear();
        model::ScheduleConfig existing;
        existing.cron = c.cron;
        auto& p = open(existing);
        EXPECT_EQ(p.presetText(), c.preset);
        EXPECT_EQ(p.customCron(), c.custom);
        // The summary is compared with that of a schedule holding the original text, so a picker
        // that normalised the text would show here.
        model::ScheduleConfig saved;
        saved.cron = c.cron;
        EXPECT_EQ(p.summary(), saved.summary());
        clock.advance(350ms);
        ASSERT_TRUE(server.waitForRequest("POST", u"/api/schedule/preview"_s));
        EXPECT_EQ(std::string(bodyOf(previews().back()).at("cron").as_string()), c.cron.toStdString());
        // Nothing was edited, so the commit returns the loaded text. "0 9 * * *" therefore gains
        // no Europe/Berlin prefix although it shows as daily.
        p.commit();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->cron, c.cron);
    }

    // Edited, the custom text of a doubled prefix still carries both zones.
    results.clear();
    model::ScheduleConfig doubled;
    doubled.cron = u"TZ=Asia/Tokyo TZ=UTC 0 9 * * *"_s;
    auto& p = open(doubled);
    // The custom field held the whole text with no zone split off, so the edited text must not
    // gain a further prefix either.
    p.setCustomCron(u"TZ=Asia/Tokyo TZ=UTC 0 10 * * *"_s);
    p.commit();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->cron, u"TZ=Asia/Tokyo TZ=UTC 0 10 * * *"_s);
}

TEST_F(SchedulePickerTest, DoneAndCancelResults) {
    {
        auto& p = open();
        QSignalSpy finished(&p, &SchedulePickerModel::finished);
        p.commit();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0]); // "Now"
        EXPECT_EQ(finished.count(), 1);
        // A second "Done" must not call back again, or a caller would apply the schedule twice.
        p.commit();
        EXPECT_EQ(results.size(), 1u); // exactly once
    }
    results.clear();
    {
        auto& p = open();
        p.selectPreset(u"daily"_s);
        // Cancelling drops the selected preset without calling back, so the caller can tell it
        // from "Now".
        p.cancel();
        EXPECT_TRUE(results.empty());
    }
    {
        // Cron weekday 5 shows as 6, because the picker counts Sunday as 1. The disabled state and
        // the prompt have no part in the picker's fields but must come through the commit.
        model::ScheduleConfig existing;
        existing.cron = u"TZ=Asia/Tokyo 0 8 * * 5"_s;
        existing.enabled = false;
        existing.prompt = u"Report"_s;
        auto& p = open(existing);
        EXPECT_EQ(p.presetText(), u"weekly"_s);
        EXPECT_EQ(p.weekday(), 6); // Friday
        EXPECT_EQ(p.hour(), 8);
        p.commit();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->cron, u"TZ=Asia/Tokyo 0 8 * * 5"_s);
        EXPECT_FALSE(results[0]->enabled);
        EXPECT_EQ(results[0]->prompt, u"Report"_s);
    }
}

} // namespace
} // namespace tarvik::jobs::schedules
