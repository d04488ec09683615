/*
 * Turns a job id into a page model, at once in load() when the services already hold the job,
 * otherwise after search() has loaded the scene. Both paths set m_page before they clear
 * m_isLoading and signal, so notFound() does not turn true for a job that was found.
 */
#include "jobs/schedules/ScheduledJobLoader.h"

#include "jobs/schedules/ScheduledJobPageModel.h"
#include "model/async/Launch.h"

namespace tarvik::jobs::schedules {

using namespace Qt::Literals::StringLiterals;

ScheduledJobLoader::ScheduledJobLoader(ScheduledJobServices services, QString sceneId, QString jobId,
                                       QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_sceneId(std::move(sceneId))
    , m_jobId(std::move(jobId)) {}

ScheduledJobLoader::~ScheduledJobLoader() = default;

// The scene's own list is searched first, so its copy wins over one in the full list; a source
// that is not installed is skipped.
std::optional<model::Job> ScheduledJobLoader::find() const {
    if (m_services.jobs)
        for (const model::Job& job : m_services.jobs(m_sceneId))
            if (job.id == m_jobId)
                return job;
    if (m_services.allJobs)
        for (const model::Job& job : m_services.allJobs())
            if (job.id == m_jobId)
                return job;
    return std::nullopt;
}

void ScheduledJobLoader::load() {
    if (m_started)
        return;
    m_started = true;
    if (const auto job = find()) {
        m_page = new ScheduledJobPageModel(m_services, *job, this);
        m_isLoading = false;
        Q_EMIT stateChanged();
        return;
    }
    model::launch(this, search(), u"scheduled job search"_s);
}

QCoro::Task<void> ScheduledJobLoader::search() {
    QPointer<ScheduledJobLoader> self(this);
    if (m_services.loadScene)
        co_await m_services.loadScene(m_sceneId);
    // The loader may be destroyed while the scene loads, so no member is read before this test.
    if (!self)
        co_return;
    if (const auto job = find())
        m_page = new ScheduledJobPageModel(m_services, *job, this);
    m_isLoading = false;
    Q_EMIT stateChanged();
}

} // namespace tarvik::jobs::schedules
