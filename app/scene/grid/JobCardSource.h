#pragma once

#include "JobCardLook.h"
#include "widgets/common/WidgetPayload.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}

namespace tarvik::scene::grid {

// Where a source that follows a long list of jobs reads them as its cards ask: the job of an id
// (null for one not held) and the scene's cells.
struct JobCardLookup {
    std::function<const model::Job*(const QString& id)> job;
    SceneCellLookup cell;
};

// The jobs that job cards and tiles draw, as looks keyed by job id, with the time their ages are
// counted from. From QML it reads a jobs payload (each item becomes the job a card draws, its icons
// the cells the job touched); the C++ side may hand it jobs and a scene's cells directly, or have it
// follow a lookup, which makes the look of a job only when a card asks for it (a list of thousands
// costs what its cards on screen cost). A card reads its look again whenever `revision` moves.
//
//   JobCardSource { id: cards; payload: runner.payload }
//   JobMediumCard { look: { cards.revision; return cards.look(jobId) }; now: cards.now }
class JobCardSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload WRITE setPayload NOTIFY payloadChanged)
    // [jobCardLook], in the order of the jobs; empty while the source follows a lookup.
    Q_PROPERTY(QVariantList looks READ looks NOTIFY looksChanged)
    // Moves on every change of the looks.
    Q_PROPERTY(int revision READ revision NOTIFY looksChanged)
    // Now, in Unix seconds; moves on every half minute so ages stay current.
    Q_PROPERTY(double now READ now NOTIFY nowChanged)

  public:
    explicit JobCardSource(QObject* parent = nullptr);
    JobCardSource(model::Clock& clock, QObject* parent = nullptr);

    widgets::WidgetPayload payload() const { return m_payload; }
    void setPayload(const widgets::WidgetPayload& payload);
    void setJobs(std::vector<model::Job> jobs, const std::vector<model::Asset>& sceneAssets);
    // From now on the looks are those of the jobs `lookup` gives, made as they are asked for.
    void follow(JobCardLookup lookup);
    // What the followed lookup gives has changed: the looks are made again as they are asked for.
    void lookupChanged();

    QVariantList looks() const;
    int revision() const { return m_revision; }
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
    static constexpr qsizetype kKeptLooks = 512;
    void changed();

    model::Clock* m_clock;
    widgets::WidgetPayload m_payload;
    std::vector<JobCardLook> m_looks;
    QHash<QString, std::size_t> m_lookAt; // the place of each id's look in m_looks
    std::optional<JobCardLookup> m_lookup;
    mutable QHash<QString, JobCardLook> m_made; // the looks made from the lookup since it changed
    int m_revision = 0;
    double m_now = 0;
    QTimer m_tick;
};

} // namespace tarvik::scene::grid
