/*
 * Registers the pictures of the scheduled-job page, its loading and not-found states, and the
 * schedule picker. Two helpers wrap the set-up in a closure stored with a name, summary and size;
 * given a stage, the closure builds fresh data, a model over it and then the QML item that shows
 * the model. Objects the item depends on are handed to the stage, which returns plain pointers to
 * them, so they outlast the closure's own run. No state is shared between pictures, so one can be
 * changed without touching the rest.
 */
#include "ScheduleFixtures.h"
#include "support/screens/ScreenRegistry.h"

#include "jobs/schedules/SchedulePickerModel.h"
#include "jobs/schedules/ScheduledJobLoader.h"
#include "jobs/schedules/ScheduledJobPageModel.h"

#include <QQuickItem>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using jobs::schedules::ScheduledJobLoader;
using jobs::schedules::SchedulePickerModel;
using jobs::schedules::SchedulePickerServices;

namespace {

const QSize pageSize(560, 900);

// The loading view over a fixture, the page found (or not) by the time the picture is taken.
void addPage(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
             std::function<void(ScheduleFixture&)> prepare, QSize size = pageSize,
             std::function<void(QQuickItem*)> after = {}) {
    // Captures by value, because the names and functions passed in may be gone once addPage() has
    // returned.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto fixture = stage.keep(std::make_unique<ScheduleFixture>());
                      fixture->jobs[u"s1"_s] = {timerJob()};
                      fixture->runs = everyRunStatus(fixture->clock->now());
                      // Runs after the defaults are in place and before the loader exists, so a
                      // screen can replace jobs, runs or the load flag and the loader starts from
                      // the result.
                      prepare(*fixture);
                      // Read after prepare: a webhook screen gets "sub_2" from its own job. With
                      // the jobs cleared, "sub_1" is asked for and matches nothing, which gives
                      // the not-found picture.
                      const QString jobId =
                          fixture->jobs[u"s1"_s].empty() ? u"sub_1"_s : fixture->jobs[u"s1"_s].front().id;
                      auto loader = stage.keep(
                          std::make_unique<ScheduledJobLoader>(fixture->services(), u"s1"_s, jobId));
                      QQuickItem* item = stage.create(u"import Tarvik.Jobs\nScheduledJobLoadingView {}"_s,
                                                      {{u"loader"_s, QVariant::fromValue(loader)}});
                      if (after)
                          after(item);
                  }});
}

// An empty preset leaves the picker on what existing describes. With withDates false the date
// service answers with an empty list.
void addPicker(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
               std::optional<model::ScheduleConfig> existing, QString preset, bool withDates = true) {
    registry.add({name, summary, QSize(520, 700), [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto clock = stage.keep(std::make_unique<model::ManualClock>());
                      const model::TKDate now = clock->now();
                      // The dates ignore the schedule asked about. They start 7200 s (2 h) after
                      // now and go on a day apart, two more than requested: a count of 3 gives
                      // five, at 2, 26, 50, 74 and 98 hours.
                      SchedulePickerServices services{
                          [now, withDates](std::optional<QString>, std::optional<qint64>, qint64 count,
                                           QString) -> QCoro::Task<std::vector<model::TKDate>> {
                              std::vector<model::TKDate> dates;
                              if (withDates)
                                  for (qint64 i = 0; i < count + 2; ++i)
                                      dates.push_back(
                                          now.addingSeconds(7200 + static_cast<double>(i) * 86400));
                              co_return dates;
                          },
                          [] { return std::optional<QString>(u"token"_s); }, clock, u"Europe/Berlin"_s};
                      // The callback is empty because nothing presses Done in a picture.
                      auto picker = stage.keep(std::make_unique<SchedulePickerModel>(
                          services, existing, SchedulePickerModel::OnSchedule{}));
                      stage.create(u"import Tarvik.Jobs\nSchedulePickerSheet {}"_s,
                                   {{u"picker"_s, QVariant::fromValue(picker)}});
                      if (!preset.isEmpty())
                          picker->selectPreset(preset);
                      // The clock stands still by itself. Advancing it last lets waits of up to
                      // 350 ms, including those begun by selectPreset(), run out before the
                      // picture.
                      clock->advance(350ms);
                  }});
}

} // namespace

void addScheduleScreens(ScreenRegistry& registry) {
    // Two looks with two pages and six presets give 16 entries; the look suffix keeps their names
    // apart.
    for (const bool dark : {false, true}) {
        const QString look = dark ? u"-dark"_s : u"-light"_s;
        addPage(registry, u"schedules-page-timer"_s + look,
                u"A timer job with its countdown, prompt and runs"_s, dark, [](ScheduleFixture&) {});
        addPage(registry, u"schedules-page-webhook"_s + look,
                u"A webhook job: its address, a program of steps at depths 0-2, no runs yet"_s, dark,
                [](ScheduleFixture& f) {
                    f.jobs[u"s1"_s] = {webhookJob()};
                    // addPage() fills in runs by default, so they have to be removed here.
                    f.runs.clear();
                });
        for (const QString& preset :
             {u"now"_s, u"interval"_s, u"daily"_s, u"weekly"_s, u"monthly"_s, u"custom"_s})
            addPicker(registry, u"schedules-picker-"_s + preset + look, u"The schedule picker on "_s + preset,
                      dark, std::nullopt, preset);
    }
    // The next run date stays set, so the missing countdown comes from the disabled schedule and
    // not from a missing date.
    addPage(registry, u"schedules-page-paused-light"_s, u"A paused timer job: the badge, no countdown"_s,
            false, [](ScheduleFixture& f) { f.jobs[u"s1"_s].front().schedule->enabled = false; });
    // The text is 122 characters, so five copies make 610, well past the 400 limit; three would
    // stay below it.
    const QString longPrompt =
        QString(u"Collect every ticket that arrived overnight, read its thread and the "
                u"customer's recent history, and sort them by urgency. "_s)
            .repeated(5);
    addPage(registry, u"schedules-page-long-prompt-light"_s,
            u"A prompt over 400 characters, folded to 8 lines"_s, false,
            [longPrompt](ScheduleFixture& f) { f.jobs[u"s1"_s].front().schedule->prompt = longPrompt; });
    addPage(
        registry, u"schedules-page-long-prompt-unfolded-light"_s, u"The same prompt shown whole"_s, false,
        [longPrompt](ScheduleFixture& f) { f.jobs[u"s1"_s].front().schedule->prompt = longPrompt; },
        QSize(560, 1200),
        [](QQuickItem* item) {
            // The item's loader property is the one addPage() set. The page may still be null, and
            // then the prompt simply stays folded. A page starts folded, so one toggle unfolds it.
            if (auto* loader = item->property("loader").value<ScheduledJobLoader*>();
                loader && loader->page())
                loader->page()->toggleFullPrompt();
        });
    addPage(registry, u"schedules-loading-light"_s, u"The loading view while the scene loads"_s, false,
            [](ScheduleFixture& f) {
                // Both settings are needed: with no job to find and a load that does not finish,
                // the view can neither show a page nor report "Job not found".
                f.jobs.clear();
                f.loadNeverEnds = true;
            });
    addPage(registry, u"schedules-not-found-light"_s, u"A job that is nowhere: Job not found"_s, false,
            [](ScheduleFixture& f) { f.jobs.clear(); });
    addPage(registry, u"schedules-not-found-dark"_s, u"Job not found, dark"_s, true,
            [](ScheduleFixture& f) { f.jobs.clear(); });
    model::ScheduleConfig weekly;
    // Fridays at 8:00 in Tokyo, a different zone from the Europe/Berlin of the picker's services,
    // so the picture shows how an existing schedule's own zone is handled.
    weekly.cron = u"TZ=Asia/Tokyo 0 8 * * 5"_s;
    addPicker(registry, u"schedules-picker-existing-weekly-light"_s, u"Editing TZ=Asia/Tokyo 0 8 * * 5"_s,
              false, weekly, QString());
    addPicker(registry, u"schedules-picker-summary-light"_s, u"No dates answered: the summary row"_s, false,
              std::nullopt, u"weekly"_s, false);
}

} // namespace tarvik::testing
