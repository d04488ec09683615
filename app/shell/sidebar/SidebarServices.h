#pragma once

#include "shell/search/WorkspaceSearch.h"

#include "model/workspace/TKScene.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace tarvik::model {
class Clock;
class WorkspaceStoreReader;
} // namespace tarvik::model
namespace tarvik::services {
class AuthService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

// Application-wide notices every live sidebar answers.
class SidebarNotices final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
  Q_SIGNALS:
    // Open the current world's settings (the menu-bar panel's "Settings…").
    void openSettings();
};

// What the sidebar's actions call that reaches the server. Each throws on failure.
struct SidebarActions {
    // The link of a scene's share page.
    std::function<QCoro::Task<QString>(model::TKScene scene)> shareLink;
    std::function<QCoro::Task<void>(model::TKScene scene)> archiveScene;
    std::function<QCoro::Task<void>(model::TKScene scene)> unarchiveScene;
    std::function<QCoro::Task<void>(model::TKScene world)> unarchiveWorld;
    // A copy of the scene in another world, as the store holds it after reloading that world.
    std::function<QCoro::Task<model::TKScene>(model::TKScene scene, QString worldId)> copyScene;
    // Puts plain text on the clipboard in place of what was there.
    std::function<void(const QString& text)> copyText;
};

// Everything a sidebar is built on; one per application, shared by every sidebar.
struct SidebarServices {
    store::DataStore& store;
    const model::WorkspaceStoreReader& reader;
    navigation::NavigationCoordinator& navigation;
    model::Clock& clock;
    WorkspaceSearch::ServerSearch serverSearch;
    SidebarActions actions;
    SidebarNotices& notices;
    // The signed-in user's picture; none in tests that need no avatar.
    services::AuthService* auth = nullptr;
};

// What the host of a sidebar keeps (the ids of the selected world and scene) and how the sidebar
// writes it: by id, for worlds and scenes the store holds. The host tells the sidebar of its own
// changes through SidebarModel::setSelection.
class SidebarHost {
  public:
    virtual ~SidebarHost() = default;
    virtual void selectWorld(const QString& worldId) = 0;
    virtual void selectScene(const std::optional<QString>& sceneId) = 0;
    // Hosts that navigate by a path as well as by selection: the new scene's page is the one
    // route on the path.
    virtual bool usesNavigationLinks() const { return false; }
    virtual void showOnlySceneDetail(const QString& sceneId) { (void)sceneId; }
};

} // namespace tarvik::shell
