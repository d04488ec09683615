/*
 * Keeps one object for the whole process that makes job loaders from an installed set of services.
 * scheduledJobServices builds that set from the app's services and the store, install puts it in
 * place or takes it away, and makeLoader gives null while there is none.
 */
#include "jobs/schedules/SchedulePages.h"

#include "api/endpoints/History.h"
#include "jobs/schedules/ScheduledJobLoader.h"
#include "services/AppServices.h"
#include "services/auth/AuthService.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QTimeZone>

namespace tarvik::jobs::schedules {

SchedulePages::SchedulePages(Key) {}

SchedulePages& SchedulePages::instance() {
    static SchedulePages pages{Key{}};
    return pages;
}

SchedulePages* SchedulePages::create(QQmlEngine*, QJSEngine*) {
    // The instance is a static object, so the QML engine must not own it and delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void SchedulePages::install(std::optional<ScheduledJobServices> services) {
    // Read before the change so that the signal goes out only when availability really differs.
    const bool was = available();
    m_services = std::move(services);
    if (was != available())
        Q_EMIT availableChanged();
}

ScheduledJobLoader* SchedulePages::makeLoader(QObject* owner, const QString& sceneId, const QString& jobId) {
    if (!m_services)
        return nullptr;
    return new ScheduledJobLoader(*m_services, sceneId, jobId, owner);
}

ScheduledJobServices scheduledJobServices(services::AppServices& app, store::StoreServices& storeServices) {
    store::DataStore& store = storeServices.store();
    api::APIService& api = app.api();
    services::AuthService& auth = app.auth();
    // The callbacks capture references, and `jobsService` and `clock` are plain pointers, so the
    // services and the store must outlive every copy of this set.
    ScheduledJobServices s;
    s.jobs = [&store](const QString& sceneId) { return store.jobs(sceneId); };
    s.allJobs = [&store] { return store.allJobs(); };
    s.loadScene = [&store](QString sceneId) { return store.loadScene(std::move(sceneId)); };
    s.deleteJob = [&store](model::Job job) { return store.deleteJob(std::move(job)); };
    s.fetchRuns = [&api](QString id, QString sceneId) {
        return api::fetchSubscriptionRuns(api, std::move(id), std::move(sceneId));
    };
    s.jobsService = &app.jobs();
    s.token = [&auth] { return auth.currentToken(); };
    s.clock = &app.clock();
    // Read once, so a later change of the system's zone does not reach this set.
    s.zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    s.watchStore = [&store](QObject* receiver, std::function<void()> changed) {
        // With `receiver` as the context, the connection ends when it is destroyed, and `changed`
        // is not called after that.
        QObject::connect(&store, &store::DataStore::revisionChanged, receiver, std::move(changed));
    };
    s.copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    return s;
}

} // namespace tarvik::jobs::schedules
