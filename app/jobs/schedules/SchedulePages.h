#pragma once

#include "jobs/schedules/ScheduledJobLoader.h"
#include "jobs/schedules/ScheduledJobServices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::services {
class AppServices;
}
namespace tarvik::store {
class StoreServices;
}

namespace tarvik::jobs::schedules {

// Where the scheduled-job pages get their models: the composition root installs the services, and
// each ScheduledJobLoadingView asks for a loader of its own (owned by its item). Without installed
// services, `available` is false and no loader is made.
class SchedulePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static SchedulePages* create(QQmlEngine*, QJSEngine*);
    static SchedulePages& instance();

    void install(std::optional<ScheduledJobServices> services);
    bool available() const { return m_services.has_value(); }

    Q_INVOKABLE tarvik::jobs::schedules::ScheduledJobLoader*
    makeLoader(QObject* owner, const QString& sceneId, const QString& jobId);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit SchedulePages(Key);
    std::optional<ScheduledJobServices> m_services;
};

// The services over the program's store and clients: the store's jobs and loads, the shared jobs
// client, the active account's token, the application clock, the computer's zone, the clipboard.
ScheduledJobServices scheduledJobServices(services::AppServices& app, store::StoreServices& store);

} // namespace tarvik::jobs::schedules
