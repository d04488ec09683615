#pragma once

#include "model/coding/TKDate.h"
#include "model/workspace/Job.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class JobsService;
}

namespace tarvik::jobs::schedules {

// What the scheduled-job screens use of the store and the services. The program builds it from
// the data store and the shared clients (scheduledJobServices); tests give their own store reads.
struct ScheduledJobServices {
    // The jobs the store holds for a scene, and those of every held scene.
    std::function<std::vector<model::Job>(const QString& sceneId)> jobs;
    std::function<std::vector<model::Job>()> allJobs;
    // Loads a scene into the store; never throws.
    std::function<QCoro::Task<void>(QString sceneId)> loadScene;
    // Deletes the job on the server and then from the store; throws on failure.
    std::function<QCoro::Task<void>(model::Job job)> deleteJob;
    // The runs of a scheduled job, as jobs of its scene, in the server's order; throws on failure.
    std::function<QCoro::Task<std::vector<model::Job>>(QString jobId, QString sceneId)> fetchRuns;
    services::JobsService* jobsService = nullptr;
    // The schedule picker's preview; none: through jobsService.
    std::function<QCoro::Task<std::vector<model::TKDate>>(std::optional<QString>, std::optional<qint64>,
                                                          qint64, QString)>
        preview;
    std::function<std::optional<QString>()> token;
    model::Clock* clock = nullptr;
    // The IANA id of the computer's zone, for the schedule picker.
    QString zone;
    // Calls `changed` (tied to `receiver`) after every change of the store.
    std::function<void(QObject* receiver, std::function<void()> changed)> watchStore;
    // Puts a text on the clipboard (the webhook's address).
    std::function<void(const QString&)> copyText;
};

} // namespace tarvik::jobs::schedules
