/*
 * Keeps at most one admission per scene in m_inFlight and numbers it, so that a late guard can
 * tell its own load from a newer one. begin() records the number or, when the scene is already
 * there, marks it in m_pending; end() removes both marks and stores what was fetched. The gate's
 * finish() ends whatever load the scene has in flight, while a LoadGuard compares its number
 * first. The maps have no lock, so calls belong on the thread the gate lives on.
 */
#include "loomwork/SceneSync.h"

#include <QThread>

#include <utility>

namespace tarvik::loomwork {

SceneSync::SceneSync(QObject* parent)
    : QObject(parent) {}

void SceneSync::checkThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "SceneSync", "called off the gate's own thread");
}

void SceneSync::store(const QString& sceneId, const std::optional<QString>& head,
                      const std::optional<QString>& etag) {
    if (head) {
        m_heads.insert(sceneId, *head);
    }
    if (etag) {
        m_etags.insert(sceneId, *etag);
    }
}

bool SceneSync::end(const QString& sceneId, const std::optional<QString>& head,
                    const std::optional<QString>& etag) {
    m_inFlight.remove(sceneId);
    store(sceneId, head, etag);
    // remove() tells whether the mark was there, so asking and clearing are one step. Three
    // begin() calls during a load leave one mark, and so one true here.
    return m_pending.remove(sceneId);
}

bool SceneSync::isCurrent(const QString& sceneId, quint64 flight) const {
    const auto it = m_inFlight.constFind(sceneId);
    return it != m_inFlight.constEnd() && *it == flight;
}

SceneSync::LoadDecision SceneSync::begin(const QString& sceneId) {
    checkThread();
    if (m_inFlight.contains(sceneId)) {
        m_pending.insert(sceneId);
        return LoadDecision{};
    }
    // Incremented before use, so the first admission is 1 and 0 stays free to mean "nothing to
    // end" in a guard.
    const quint64 flight = ++m_lastFlight;
    m_inFlight.insert(sceneId, flight);
    LoadDecision decision;
    decision.kind = LoadDecision::Kind::proceed;
    if (const auto it = m_heads.constFind(sceneId); it != m_heads.constEnd()) {
        decision.since = *it;
    }
    if (const auto it = m_etags.constFind(sceneId); it != m_etags.constEnd()) {
        decision.etag = *it;
    }
    decision.flight = flight;
    return decision;
}

bool SceneSync::finish(const QString& sceneId, const std::optional<QString>& head,
                       const std::optional<QString>& etag) {
    checkThread();
    return end(sceneId, head, etag);
}

void SceneSync::forget(const QString& sceneId) {
    checkThread();
    m_heads.remove(sceneId);
    m_etags.remove(sceneId);
}

void SceneSync::seedHeads(const QHash<QString, QString>& heads) {
    checkThread();
    for (auto it = heads.cbegin(); it != heads.cend(); ++it) {
        m_heads.insert(it.key(), it.value());
    }
}

std::optional<QString> SceneSync::head(const QString& sceneId) const {
    checkThread();
    const auto it = m_heads.constFind(sceneId);
    return it == m_heads.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QHash<QString, QString> SceneSync::heads() const {
    checkThread();
    return m_heads;
}

void SceneSync::reset() {
    // m_lastFlight is left as it is: if it began again at 1, a guard from before the reset could
    // match the number of a newer load and end it.
    checkThread();
    m_heads.clear();
    m_etags.clear();
    m_inFlight.clear();
    m_pending.clear();
}

bool SceneSync::isInFlight(const QString& sceneId) const {
    checkThread();
    return m_inFlight.contains(sceneId);
}

// LoadGuard

SceneSync::LoadGuard::LoadGuard(SceneSync& gate, QString sceneId, const LoadDecision& decision)
    : m_gate(&gate)
    , m_sceneId(std::move(sceneId))
    , m_flight(decision.isProceed() ? decision.flight : 0) {}

// The source is left with flight 0, so its destructor ends nothing and the load is still ended
// once.
SceneSync::LoadGuard::LoadGuard(LoadGuard&& other) noexcept
    : m_gate(std::move(other.m_gate))
    , m_sceneId(std::move(other.m_sceneId))
    , m_flight(std::exchange(other.m_flight, 0)) {}

SceneSync::LoadGuard& SceneSync::LoadGuard::operator=(LoadGuard&& other) noexcept {
    if (this != &other) {
        // Ends the load this guard held before its members are overwritten; otherwise that scene
        // would stay in flight.
        release(PendingReload::announce);
        m_gate = std::move(other.m_gate);
        m_sceneId = std::move(other.m_sceneId);
        m_flight = std::exchange(other.m_flight, 0);
    }
    return *this;
}

SceneSync::LoadGuard::~LoadGuard() {
    release(PendingReload::announce);
}

void SceneSync::LoadGuard::release(PendingReload pending) {
    // Zeroed first, so a later finish(), cancel() or destructor finds nothing left to end.
    const quint64 flight = std::exchange(m_flight, 0);
    if (flight == 0 || !m_gate) {
        return;
    }
    m_gate->checkThread();
    // If flight 1 is admitted, the gate is reset and flight 2 is admitted, the guard holding 1
    // finds 2 here and leaves it alone.
    if (!m_gate->isCurrent(m_sceneId, flight)) {
        return;
    }
    const bool reloadAsked = m_gate->end(m_sceneId, std::nullopt, std::nullopt);
    if (reloadAsked && pending == PendingReload::announce) {
        // Queued: the guard may be going away in the middle of unwinding its load.
        QPointer<SceneSync> gate = m_gate;
        // The lambda owns copies of the gate pointer and the scene id, since the guard may be gone
        // when it runs.
        QMetaObject::invokeMethod(
            gate.data(),
            [gate, sceneId = m_sceneId] {
                if (gate) {
                    Q_EMIT gate->reloadDue(sceneId);
                }
            },
            Qt::QueuedConnection);
    }
}

void SceneSync::LoadGuard::cancel() {
    release(PendingReload::drop);
}

bool SceneSync::LoadGuard::finish(const std::optional<QString>& head, const std::optional<QString>& etag) {
    const quint64 flight = std::exchange(m_flight, 0);
    if (flight == 0 || !m_gate) {
        return false;
    }
    SceneSync& gate = *m_gate;
    gate.checkThread();
    if (gate.isCurrent(m_sceneId, flight)) {
        return gate.end(m_sceneId, head, etag);
    }
    // This admission was ended already: the gate was reset while the load ran (and may have let a
    // newer load of the scene in), or a plain finish() ended it. What the load fetched is still
    // stored; the marks belong to whichever load is in flight now.
    gate.store(m_sceneId, head, etag);
    return false;
}

} // namespace tarvik::loomwork
