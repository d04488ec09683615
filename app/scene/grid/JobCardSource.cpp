#include "JobCardSource.h"

#include "kit/KitServices.h"
#include "model/core/Clock.h"
#include "model/widgets/JobsWidgetData.h"

namespace tarvik::scene::grid {

JobCardSource::JobCardSource(QObject* parent)
    : JobCardSource(kit::KitServices::installedClock(), parent) {}

JobCardSource::JobCardSource(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_now(clock.now().unixSeconds()) {
    m_tick.setInterval(30'000);
    connect(&m_tick, &QTimer::timeout, this, &JobCardSource::refreshNow);
    m_tick.start();
}

void JobCardSource::setPayload(const widgets::WidgetPayload& payload) {
    if (payload == m_payload)
        return;
    m_payload = payload;
    m_looks.clear();
    if (const auto* jobs = payload.as<model::JobsWidgetData>()) {
        const model::TKDate at = m_clock->now();
        m_looks.reserve(jobs->items.size());
        // Each item carries its own cells: the icons of the cells it touched.
        for (const model::JobsWidgetItem& item : jobs->items)
            m_looks.emplace_back(item.asJob(QString(), at), item.iconAssets(at));
    }
    // Jobs without a date count from their conversion: never ahead of the time ages are told at.
    refreshNow();
    Q_EMIT payloadChanged();
    Q_EMIT looksChanged();
}

void JobCardSource::setJobs(std::vector<model::Job> jobs, const std::vector<model::Asset>& sceneAssets) {
    m_looks.clear();
    m_looks.reserve(jobs.size());
    for (model::Job& job : jobs)
        m_looks.emplace_back(std::move(job), sceneAssets);
    refreshNow();
    Q_EMIT looksChanged();
}

QVariantList JobCardSource::looks() const {
    QVariantList out;
    out.reserve(qsizetype(m_looks.size()));
    for (const JobCardLook& l : m_looks)
        out.push_back(QVariant::fromValue(l));
    return out;
}

JobCardLook JobCardSource::look(const QString& id) const {
    for (const JobCardLook& l : m_looks)
        if (l.id() == id)
            return l;
    return {};
}

void JobCardSource::refreshNow() {
    const double now = m_clock->now().unixSeconds();
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
}

} // namespace tarvik::scene::grid
