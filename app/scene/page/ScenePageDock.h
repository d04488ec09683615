#pragma once

#include "scene/page/ScenePageServices.h"

#include "model/assets/AppRoute.h"
#include "model/conversation/WebViewMessage.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tarvik::scene {

// Where the jobs a scene page opens go, and the route it keeps: docked beside the page where its
// host docks jobs (the split view's detail column), else pushed as a route onto the host's path;
// the dock requests of the navigation (a new job, a restored or linked job) taken for the page's
// scene; and the route record of the scene and its docked job. Main thread.
class ScenePageDock : public QObject {
    Q_OBJECT

  public:
    ScenePageDock(const ScenePageServices& services, const ScenePageHost& host, const QString& sceneId,
                  QObject* parent = nullptr);

    // The width the dock's rail takes beside the page; whether the page shows its own composer.
    double trailingInset() const;
    bool showsComposer() const;

    // A new job ("new") opens with the first message it sends, when it has one.
    void openJob(const QString& jobId, const QString& reason,
                 std::optional<model::WebViewMessage> firstMessage = std::nullopt);
    void pushRoute(const model::AppRoute& route);
    // Opens the job the navigation asked to dock for this scene, if any.
    void consumePendingDockRequest();
    // The page shows another scene: the last one's docked job goes.
    void sceneChanged();
    // The docked job goes, so that the page's own composer shows.
    void undock();
    // The shown scene becomes the current one, and the route record names it and its docked job.
    void persistRoute();

  Q_SIGNALS:
    // What the dock shows beside the page changed.
    void changed();

  private:
    void onNewJobRequest();
    void dockJob(const QString& jobId);
    std::optional<QString> dockedJobIdForRoute() const;
    void persistJobRoute(const QString& jobId);

    const ScenePageServices& m_services;
    const ScenePageHost& m_host;
    const QString& m_sceneId;
};

} // namespace tarvik::scene
