/*
 * Builds the sample jobs and runs that the schedule tests and screens show, and answers the page's
 * services from them in memory. The service functions read the fixture's fields when called, so
 * changes made to jobs or runs after services() still show in later calls. A webhook job is a
 * timer job with its timer parts removed, so a change to timerJob() reaches both kinds. Run times
 * are counted back from the time passed in, which keeps their ages the same on whatever clock the
 * caller uses.
 */
#include "ScheduleFixtures.h"

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

// The functions that read data capture this, and the clock is passed as a bare pointer. The
// fixture must therefore stay in place and outlive whatever uses the result.
jobs::schedules::ScheduledJobServices ScheduleFixture::services() {
    jobs::schedules::ScheduledJobServices s;
    // Indexing the map adds an empty list for an unknown scene, so such a scene reads as one
    // without jobs.
    s.jobs = [this](const QString& sceneId) { return jobs[sceneId]; };
    s.allJobs = [this] {
        std::vector<model::Job> all;
        for (const auto& [id, list] : jobs)
            all.insert(all.end(), list.begin(), list.end());
        return all;
    };
    s.loadScene = [this](QString) -> QCoro::Task<void> {
        // A manual clock moves only when advanced, so this wait holds the load open until someone
        // advances it by a day.
        if (loadNeverEnds)
            co_await clock->sleep(std::chrono::hours(24));
        co_return;
    };
    // Completes at once and leaves jobs as it was. A caller sees a successful delete, but the job
    // can still be read back.
    s.deleteJob = [](model::Job) -> QCoro::Task<void> { co_return; };
    // Both arguments are ignored: the same runs come back whichever job is asked for.
    s.fetchRuns = [this](QString, QString) -> QCoro::Task<std::vector<model::Job>> { co_return runs; };
    s.clock = clock.get();
    s.zone = u"Europe/Berlin"_s;
    return s;
}

model::Job timerJob(const QString& id) {
    model::Job job;
    job.id = id;
    job.sceneId = u"s1"_s;
    job.title = u"Morning briefing"_s;
    model::ScheduleConfig schedule;
    // After the zone prefix come minute 0 and hour 9. The zone equals the one services() gives, so
    // the window test can expect "Daily at 9:00 AM".
    schedule.cron = u"TZ=Europe/Berlin 0 9 * * *"_s;
    schedule.enabled = true;
    schedule.triggerKind = u"timer"_s;
    schedule.runKind = u"agent"_s;
    schedule.prompt = u"Read the overnight tickets, group them by customer and write a short briefing with "
                      u"the three most urgent items first."_s;
    job.schedule = schedule;
    // A fixed date, not one taken from a clock: 7500 s is 2 h 5 min, counted from a clock standing
    // at 800000000.
    job.nextRunAt = model::TKDate::fromReference(800000000.0 + 7500);
    return job;
}

model::Job webhookJob() {
    model::Job job = timerJob(u"sub_2"_s);
    job.title = u"Deploy notifier"_s;
    job.nextRunAt.reset();
    // The timer's cron, next run and prompt are cleared so that the job carries webhook data
    // alone; the scene and the enabled flag stay as timerJob() set them.
    job.schedule->cron.reset();
    job.schedule->triggerKind = u"webhook"_s;
    job.schedule->scheduleSummary = u"When the webhook is called"_s;
    job.schedule->inboundURL = u"https://hooks.tarvik.test/t/9f3c2a71b8e44d0c/deploy"_s;
    job.schedule->runKind = u"program"_s;
    job.schedule->prompt.reset();
    // The last step drops from depth 2 straight back to 0, so the indentation is also seen closing
    // two levels at once.
    job.schedule->steps = std::vector<model::TriggerStep>{{u"Read the deploy payload"_s, 0},
                                                          {u"Find the release notes of the tag"_s, 1},
                                                          {u"Post a summary to #releases"_s, 2},
                                                          {u"Close the deploy ticket"_s, 0}};
    return job;
}

std::vector<model::Job> everyRunStatus(model::TKDate now) {
    struct Row {
        const char16_t* id;
        const char16_t* title;
        // Rows r5 and r6 have none, and differ only in done: the first becomes an active job, the
        // second a done one.
        std::optional<QString> runStatus;
        bool done;
        // Seconds before now; r2's 86400 + 3600 puts it 25 hours back. The rows run from newest to
        // oldest, and the result keeps that order.
        double ago;
    } rows[] = {{u"r1", u"Briefing for Tuesday", u"running"_s, false, 40},
                {u"r2", u"Briefing for Monday", u"completed"_s, false, 86400 + 3600},
                {u"r3", u"Briefing for Sunday", u"failed"_s, false, 2 * 86400},
                {u"r4", u"Briefing for Saturday", u"waiting"_s, false, 3 * 86400},
                {u"r5", u"Briefing for Friday", std::nullopt, false, 4 * 86400},
                {u"r6", u"Briefing for Thursday", std::nullopt, true, 5 * 86400}};
    std::vector<model::Job> runs;
    for (const auto& row : rows) {
        model::Job run;
        run.id = QString::fromUtf16(row.id);
        run.sceneId = u"s1"_s;
        run.title = QString::fromUtf16(row.title);
        run.runStatus = row.runStatus;
        run.status = row.done ? model::JobStatus::done : model::JobStatus::active;
        run.createdAt = now.addingSeconds(-row.ago);
        runs.push_back(run);
    }
    return runs;
}

} // namespace tarvik::testing
