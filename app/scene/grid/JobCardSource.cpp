/*
 * Holds job looks in one of two ways: a ready list in `m_looks` with an index by id, or a followed
 * lookup whose looks are made on demand and kept in `m_made`. Whether `m_lookup` is set decides
 * which way look() reads, so setPayload and setJobs reset it and follow() sets it. Each change of
 * content then refreshes the time and ends in changed(), which rebuilds the index, raises the
 * revision and signals the cards.
 */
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
    m_lookup.reset();
    m_made.clear();
    m_looks.clear();
    if (const auto* jobs = payload.as<model::JobsWidgetData>()) {
        // One reading of the clock serves the whole payload, so its items share the same
        // conversion time.
        const model::TKDate at = m_clock->now();
        m_looks.reserve(jobs->items.size());
        // Each item carries its own cells: the icons of the cells it touched.
        for (const model::JobsWidgetItem& item : jobs->items)
            m_looks.emplace_back(item.asJob(QString(), at), item.iconAssets(at));
    }
    // Jobs without a date count from their conversion: never ahead of the time ages are told at.
    refreshNow();
    Q_EMIT payloadChanged();
    changed();
}

void JobCardSource::setJobs(std::vector<model::Job> jobs, const std::vector<model::Asset>& sceneAssets) {
    m_lookup.reset();
    m_made.clear();
    m_looks.clear();
    m_looks.reserve(jobs.size());
    for (model::Job& job : jobs)
        m_looks.emplace_back(std::move(job), sceneAssets);
    refreshNow();
    changed();
}

void JobCardSource::follow(JobCardLookup lookup) {
    m_looks.clear();
    // The lookup has to be in place before lookupChanged() signals, since a card may ask for its
    // look during that signal.
    m_lookup = std::move(lookup);
    lookupChanged();
}

void JobCardSource::lookupChanged() {
    m_made.clear();
    refreshNow();
    changed();
}

void JobCardSource::changed() {
    // The index stores positions in `m_looks`, so it must be rebuilt after each change of that
    // list and before the signal goes out.
    m_lookAt.clear();
    m_lookAt.reserve(qsizetype(m_looks.size()));
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        if (!m_lookAt.contains(m_looks[i].id())) // the first look of an id wins
            m_lookAt.insert(m_looks[i].id(), i);
    }
    // The revision rises before the signal, so a binding that reads it in response sees the new
    // number.
    ++m_revision;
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
    if (!m_lookup) {
        const auto at = m_lookAt.constFind(id);
        return at == m_lookAt.cend() ? JobCardLook() : m_looks[*at];
    }
    if (const auto made = m_made.constFind(id); made != m_made.cend())
        return *made;
    // A miss is not kept in `m_made`, so an id without a job is looked up again each time it is
    // asked for.
    const model::Job* job = m_lookup->job ? m_lookup->job(id) : nullptr;
    if (!job)
        return {};
    static const SceneCellLookup noCells = [](const QString&) -> const model::Asset* { return nullptr; };
    JobCardLook look(*job, m_lookup->cell ? m_lookup->cell : noCells);
    // Kept for the cards on screen; a long scroll without a change starts the keeping afresh.
    if (m_made.size() >= kKeptLooks)
        m_made.clear();
    m_made.insert(id, look);
    return look;
}

void JobCardSource::refreshNow() {
    const double now = m_clock->now().unixSeconds();
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
}

} // namespace tarvik::scene::grid
