#pragma once

#include "jobs/schedules/ScheduledJobServices.h"
#include "model/core/Clock.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace tarvik::testing {

// Scheduled jobs, runs and a store over them with no server: what the screens and the QML tests of
// the scheduled-job pages draw.
struct ScheduleFixture {
    std::map<QString, std::vector<model::Job>> jobs;
    std::vector<model::Job> runs;
    bool loadNeverEnds = false;
    std::shared_ptr<model::ManualClock> clock = std::make_shared<model::ManualClock>();
    int runNowCalls = 0;

    jobs::schedules::ScheduledJobServices services();
};

// A timer job (daily at 9, a prompt) in scene "s1", its next run 2 h 5 min away.
model::Job timerJob(const QString& id = QStringLiteral("sub_1"));
// A webhook job with its address and a program of three steps at depths 0, 1 and 2.
model::Job webhookJob();
// Runs of every status: running, completed, failed, waiting, no status (active) and done.
std::vector<model::Job> everyRunStatus(model::TKDate now);

} // namespace tarvik::testing
