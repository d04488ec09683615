// The schedule picker, the scheduled-job page and its loading view: each loads with no QML warning,
// and what a user clicks reaches the models.
#include "ScheduleFixtures.h"

#include "jobs/schedules/SchedulePickerModel.h"
#include "jobs/schedules/ScheduledJobLoader.h"
#include "jobs/schedules/ScheduledJobPageModel.h"
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using jobs::schedules::ScheduledJobLoader;
using jobs::schedules::SchedulePickerModel;
using jobs::schedules::SchedulePickerServices;

TEST(ScheduleQml, TheLoadingViewShowsThePageAndItsButtonsWork) {
    kit::testing::KitFixture kit;
    ScheduleFixture fixture;
    auto job = timerJob();
    // One character past the 400 at which the prompt folds, so the page offers "Show all". The
    // prompt that timerJob() sets is far shorter and would leave nothing to click.
    job.schedule->prompt = QString(401, u'x');
    fixture.jobs[u"s1"_s] = {job};
    fixture.runs = everyRunStatus(fixture.clock->now());
    // The services point back into the fixture, so the fixture is declared before the loader and
    // outlives it. The harness comes last and is destroyed first, taking the view down while its
    // loader still exists.
    ScheduledJobLoader loader(fixture.services(), u"s1"_s, job.id);
    QmlHarness qml(QSize(560, 1400));
    QQuickItem* root = qml.create(u"import Tarvik.Jobs\nScheduledJobLoadingView {}"_s,
                                  {{u"loader"_s, QVariant::fromValue(&loader)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // The page pointer can be null until loading ends, and the runs arrive through a coroutine.
    // Six is the number of rows everyRunStatus() returns.
    ASSERT_TRUE(waitUntil([&] { return loader.page() && loader.page()->runs().size() == 6; }));
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();

    EXPECT_FALSE(loader.page()->showingFullPrompt());
    click(qml, findText(root, u"Show all"_s));
    EXPECT_TRUE(loader.page()->showingFullPrompt());
    EXPECT_TRUE(findText(root, u"Show less"_s));

    // The spy needs an existing page, so it can be made only after the wait above.
    QSignalSpy opened(loader.page(), &jobs::schedules::ScheduledJobPageModel::openJob);
    click(qml, findText(root, u"Briefing for Monday"_s));
    ASSERT_EQ(opened.count(), 1);
    // The second signal argument is the id of the clicked run: "Briefing for Monday" is row r2 in
    // everyRunStatus().
    EXPECT_EQ(opened[0].at(1).toString(), u"r2"_s);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ScheduleQml, NotFoundAndWebhookLoadCleanly) {
    kit::testing::KitFixture kit;
    for (const bool found : {false, true}) {
        ScheduleFixture fixture;
        // Without this the fixture has no jobs, so "sub_2", the id webhookJob() gives, matches
        // nothing.
        if (found)
            fixture.jobs[u"s1"_s] = {webhookJob()};
        ScheduledJobLoader loader(fixture.services(), u"s1"_s, u"sub_2"_s);
        QmlHarness qml(QSize(560, 900));
        QQuickItem* root = qml.create(u"import Tarvik.Jobs\nScheduledJobLoadingView {}"_s,
                                      {{u"loader"_s, QVariant::fromValue(&loader)}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        // Waiting for the end of loading, not for a page, serves both rounds of the loop.
        ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
        qml.render();
        // Both texts are checked in both rounds: with found false, "Job not found" must be there
        // and "WEBHOOK URL" must not, and the reverse with found true.
        EXPECT_EQ(findText(root, u"Job not found"_s) != nullptr, !found);
        EXPECT_EQ(findText(root, u"WEBHOOK URL"_s) != nullptr, found);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

TEST(ScheduleQml, ThePickersRowsAndDoneAreClickable) {
    kit::testing::KitFixture kit;
    model::ManualClock clock;
    // Declared before the picker because its callback appends here by reference.
    std::vector<std::optional<services::SchedulePayload>> results;
    SchedulePickerServices services{
        {}, [] { return std::optional<QString>(u"t"_s); }, &clock, u"Europe/Berlin"_s};
    SchedulePickerModel picker(services, std::nullopt, [&](std::optional<services::SchedulePayload> p) {
        results.push_back(std::move(p));
    });
    QmlHarness qml(QSize(520, 760));
    QQuickItem* root = qml.create(u"import Tarvik.Jobs\nSchedulePickerSheet {}"_s,
                                  {{u"picker"_s, QVariant::fromValue(&picker)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    EXPECT_TRUE(findText(root, u"Options"_s) == nullptr); // "Now": no options
    click(qml, findNamed(root, u"schedulePicker.preset.weekly"_s));
    EXPECT_EQ(picker.presetText(), u"weekly"_s);
    EXPECT_TRUE(findText(root, u"Day"_s));
    click(qml, findNamed(root, u"schedulePicker.preset.custom"_s));
    EXPECT_TRUE(findText(root, u"minute hour day month weekday"_s));
    click(qml, findText(root, u"Done"_s));
    ASSERT_EQ(results.size(), 1u);
    // Minute 0, hour 9, with day, month and weekday open: daily at 9. The weekly preset clicked
    // earlier has left no weekday behind.
    EXPECT_EQ(results[0]->cron, u"0 9 * * *"_s);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::testing
