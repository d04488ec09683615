#pragma once

#include "scene/page/ScenePageServices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

namespace tarvik::services::live {
class SceneStreamService;
}

namespace tarvik::scene {

// When a scene page loads its scene again besides its own page task: half a second after it
// reappears (unless it leaves meanwhile), on the stream's pulses and reconnects, when the
// application returns to the foreground after the page's web widgets had been active (they take a
// new refresh token then), and on pull-to-refresh, which forgets the scene's head first. Main
// thread.
class ScenePageReloads : public QObject {
    Q_OBJECT

  public:
    enum class Phase { active, inactive, background };

    ScenePageReloads(const ScenePageServices& services, const QString& sceneId, QObject* parent = nullptr);

    // The page came on screen; it left.
    void appeared();
    void disappeared();
    void setPhase(Phase phase);
    // The token the web widgets reload on when it changes.
    const QUuid& webRefreshToken() const { return m_webRefreshToken; }

    // Brings the store's copy of the scene up to date.
    QCoro::Task<void> reload(QString sceneId);
    void startReload(const QString& reason);
    // Forgets the scene's head and loads it whole.
    QCoro::Task<void> refreshScene();
    // Reloads the page's scene on the stream's pulses and reconnects.
    void follow(services::live::SceneStreamService& stream);

  Q_SIGNALS:
    void webRefreshTokenChanged();

  private:
    QCoro::Task<void> reloadAfterReappearing(quint64 appearance, QString sceneId);

    const ScenePageServices& m_services;
    const QString& m_sceneId;
    bool m_didFirstAppear = false;
    quint64 m_appearance = 0; // the reappearance reload that may still load
    Phase m_phase = Phase::active;
    bool m_webHasActivated = false;
    bool m_webNeedsForegroundRefresh = false;
    QUuid m_webRefreshToken = QUuid::createUuid();
};

} // namespace tarvik::scene
