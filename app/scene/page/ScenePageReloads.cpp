/*
 * Funnels the triggers for loading a scene again into reload(), which awaits the load.
 * Appearances, phase changes and stream callbacks launch it as a task of their own, while
 * refreshScene() lets its caller await the end. The scene id is a reference to the owner's, so a
 * trigger loads the scene that is current when it fires.
 */
#include "scene/page/ScenePageReloads.h"

#include "loomwork/SceneSync.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "services/live/SceneStreamService.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::scene {

ScenePageReloads::ScenePageReloads(const ScenePageServices& services, const QString& sceneId, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_sceneId(sceneId) {}

void ScenePageReloads::appeared() {
    if (m_phase == Phase::active)
        m_webHasActivated = true;
    // The first appearance only sets the flag; the initial load belongs to the page task.
    if (m_didFirstAppear) {
        const quint64 appearance = ++m_appearance;
        model::launch(this, reloadAfterReappearing(appearance, m_sceneId), u"scene page reappearance"_s);
    } else {
        m_didFirstAppear = true;
    }
}

void ScenePageReloads::disappeared() {
    ++m_appearance; // a reappearance reload still waiting loads nothing
}

QCoro::Task<void> ScenePageReloads::reloadAfterReappearing(quint64 appearance, QString sceneId) {
    QPointer<ScenePageReloads> self(this);
    co_await m_services.clock.sleep(500ms);
    // Test self first, since the other operands read members. Leaving during the wait turns
    // appearance 1 into 2, so the waiting reload stops.
    if (!self || appearance != m_appearance || sceneId != m_sceneId)
        co_return;
    co_await reload(sceneId);
}

void ScenePageReloads::setPhase(Phase phase) {
    if (m_phase == phase)
        return;
    m_phase = phase;
    // Going active, inactive, background, active sets the flag twice but yields one new token and
    // one reload.
    if (phase != Phase::active) {
        if (m_webHasActivated)
            m_webNeedsForegroundRefresh = true;
        return;
    }
    // A first activation has nothing stale to refresh, so it is only recorded.
    if (!m_webHasActivated) {
        m_webHasActivated = true;
        m_webNeedsForegroundRefresh = false;
        return;
    }
    if (m_webNeedsForegroundRefresh) {
        m_webNeedsForegroundRefresh = false;
        m_webRefreshToken = QUuid::createUuid();
        Q_EMIT webRefreshTokenChanged();
        startReload(u"return to the foreground"_s);
    }
}

QCoro::Task<void> ScenePageReloads::reload(QString sceneId) {
    auto load = m_services.loadScene ? m_services.loadScene(sceneId) : m_services.store.loadScene(sceneId);
    co_await std::move(load);
}

void ScenePageReloads::startReload(const QString& reason) {
    model::launch(this, reload(m_sceneId), u"scene reload ("_s + reason + u')');
}

QCoro::Task<void> ScenePageReloads::refreshScene() {
    const QString sceneId = m_sceneId;
    m_services.store.sceneSync().forget(sceneId);
    co_await reload(sceneId);
}

void ScenePageReloads::follow(services::live::SceneStreamService& stream) {
    // The stream may outlive this object, so its callbacks hold a guarded pointer.
    QPointer<ScenePageReloads> self(this);
    stream.setOnPulse([self] {
        if (self)
            self->startReload(u"pulse"_s);
    });
    stream.setOnReconnect([self] {
        if (self)
            self->startReload(u"reconnect"_s);
    });
}

} // namespace tarvik::scene
