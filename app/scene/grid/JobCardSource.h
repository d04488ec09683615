#pragma once

#include "JobCardLook.h"
#include "widgets/common/WidgetPayload.h"

#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::model {
class Clock;
}

namespace tarvik::scene::grid {

// The jobs that job cards and tiles draw, as looks keyed by job id, with the time their ages are
// counted from. From QML it reads a jobs payload (each item becomes the job a card draws, its icons
// the cells the job touched); the C++ side may hand it jobs and a scene's cells directly.
//
//   JobCardSource { id: cards; payload: runner.payload }
//   JobMediumCard { look: cards.look(jobId); now: cards.now }
class JobCardSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload WRITE setPayload NOTIFY payloadChanged)
    // [jobCardLook], in the order of the jobs.
    Q_PROPERTY(QVariantList looks READ looks NOTIFY looksChanged)
    // Now, in Unix seconds; moves on every half minute so ages stay current.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)

  public:
    explicit JobCardSource(QObject* parent = nullptr);
    JobCardSource(model::Clock& clock, QObject* parent = nullptr);

    widgets::WidgetPayload payload() const { return m_payload; }
    void setPayload(const widgets::WidgetPayload& payload);
    void setJobs(std::vector<model::Job> jobs, const std::vector<model::Asset>& sceneAssets);

    QVariantList looks() const;
    const std::vector<JobCardLook>& jobLooks() const { return m_looks; }
    // The look of one job; an empty look for an id it does not hold.
    Q_INVOKABLE tarvik::scene::grid::JobCardLook look(const QString& id) const;
    double now() const { return m_now; }
    // Reads the clock again (the timer does this every half minute).
    void refreshNow();

  Q_SIGNALS:
    void payloadChanged();
    void looksChanged();
    void nowChanged();

  private:
    model::Clock* m_clock;
    widgets::WidgetPayload m_payload;
    std::vector<JobCardLook> m_looks;
    double m_now = 0;
    QTimer m_tick;
};

} // namespace tarvik::scene::grid
