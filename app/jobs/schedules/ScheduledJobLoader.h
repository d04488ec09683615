#pragma once

#include "jobs/schedules/ScheduledJobPageModel.h"
#include "jobs/schedules/ScheduledJobServices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::jobs::schedules {

// Opens a scheduled job known by its scene and id: looks for it among the store's jobs of that
// scene, then among all held jobs, and when neither holds it loads the scene once and looks again.
// It moves from searching to found (the page's model is then made) or to not found, never back.
// Main thread.
class ScheduledJobLoader final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the scheduled-job pages")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool notFound READ notFound NOTIFY stateChanged)
    Q_PROPERTY(tarvik::jobs::schedules::ScheduledJobPageModel* page READ page NOTIFY stateChanged)

  public:
    ScheduledJobLoader(ScheduledJobServices services, QString sceneId, QString jobId,
                       QObject* parent = nullptr);
    ~ScheduledJobLoader() override;

    bool isLoading() const { return m_isLoading; }
    bool notFound() const { return !m_isLoading && !m_page; }
    ScheduledJobPageModel* page() const { return m_page; }

    // Starts the search (once; later calls do nothing).
    Q_INVOKABLE void load();

  Q_SIGNALS:
    void stateChanged();

  private:
    std::optional<model::Job> find() const;
    QCoro::Task<void> search();

    ScheduledJobServices m_services;
    QString m_sceneId;
    QString m_jobId;
    bool m_isLoading = true;
    bool m_started = false;
    QPointer<ScheduledJobPageModel> m_page;
};

} // namespace tarvik::jobs::schedules
