#pragma once

#include "kit/arrival/ArrivalBannerModel.h"
#include "model/assets/AppRoute.h"
#include "model/workspace/TKScene.h"
#include "shell/main/JobDockModel.h"
#include "shell/main/LayoutPaths.h"
#include "shell/main/ShortcutScenes.h"
#include "shell/main/SplitColumns.h"
#include "shell/main/StreamLifecycle.h"
#include "shell/navigation/RouteResolution.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}
namespace tarvik::kit {
struct ShortcutIntent;
}

namespace tarvik::shell {

// The main view's state: the selected world and scene, the navigation paths of its two layouts, the
// split view's column visibility, the job dock, and what each shortcut of the main view does. With
// a store attached it keeps the selection, the paths, the persisted route and the store's current
// world and scene consistent (one handler per watched value, run only when that value changes),
// restores the launch route when the view is shown and applies the routes the coordinator resolves.
// Main thread.
class MainViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the application")
    Q_PROPERTY(QString selectedWorldId READ selectedWorldId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedWorldName READ selectedWorldName NOTIFY selectionChanged)
    Q_PROPERTY(bool hasWorld READ hasWorld NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSceneId READ selectedSceneText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSceneName READ selectedSceneName NOTIFY selectionChanged)
    Q_PROPERTY(bool accountHasNoWorld READ accountHasNoWorld NOTIFY worldsChanged)
    Q_PROPERTY(bool sidebarHidden READ sidebarHidden NOTIFY columnVisibilityChanged)
    Q_PROPERTY(bool showingCreateWorld READ showingCreateWorld WRITE setShowingCreateWorld NOTIFY
                   showingCreateWorldChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY compactChanged)
    Q_PROPERTY(int compactDepth READ compactDepth NOTIFY pathsChanged)
    // One key per page of the compact stack, bottom first: "list:W", "scene:S", "job:S/J",
    // "scheduled:S/J".
    Q_PROPERTY(QStringList compactPageKeys READ compactPageKeys NOTIFY pathsChanged)
    // The page the split layout's detail column shows over the scene page (a scheduled job's, opened
    // from the page), as compactPage gives one; empty while the scene page shows alone.
    Q_PROPERTY(QVariantMap splitDetailPage READ splitDetailPage NOTIFY pathsChanged)
    Q_PROPERTY(tarvik::shell::JobDockModel* dock READ dock CONSTANT)
    // The store's notices of worlds and scenes the person was added to.
    Q_PROPERTY(tarvik::kit::ArrivalBannerModel* arrivals READ arrivals CONSTANT)

  public:
    using Columns = SplitColumns::Columns;

    // Application settings key of the selected world, shared with the menu-bar panel.
    static constexpr QLatin1String selectedOrgIdKey{"tarvik_selected_org_id"};

    // What the main view starts and stops outside itself: the account's event stream.
    using Hooks = StreamLifecycle::Hooks;

    // `compact` picks the single-stack layout to start with; after that the layout follows the
    // coordinator's `compact` (the window's width).
    MainViewModel(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                  QObject* parent = nullptr, bool compact = false);
    ~MainViewModel() override;

    JobDockModel* dock() { return &m_dock; }
    kit::ArrivalBannerModel* arrivals() { return &m_arrivals; }
    void setHooks(Hooks hooks) { m_stream.setHooks(std::move(hooks)); }

    // The store the selection follows. Without one, setWorld() gives the world and its scenes.
    void attachStore(store::DataStore& store);
    store::DataStore* store() const { return m_store; }

    // --- lifecycle (the content view calls these) ----------------------------------------------
    // The view is made: the selection is restored (launch route, else the stored world, else the
    // first world) and the launch work runs (stored world id, event stream, world list).
    Q_INVOKABLE void viewShown();
    Q_INVOKABLE void viewHidden();
    bool isShown() const { return m_stream.isShown(); }
    void applicationBecameActive();
    void applicationEnteredBackground();
    void activeAccountChanged();

    // --- selection ------------------------------------------------------------------------------
    // The selection is ids: the selected world's, and the selected scene's with the id of its
    // world. Names and records are the store's.
    struct SceneSelection {
        QString id;
        QString worldId;
    };
    // Without a store: the world shown and its scenes in the order the shortcuts count them.
    void setWorld(const QString& worldId, const QStringList& sceneIds);
    // The world of that id, which the caller knows to be a world (none: no world).
    void setSelectedWorldId(const std::optional<QString>& worldId);
    QString selectedWorldId() const { return m_worldId.value_or(QString()); }
    QString selectedWorldName() const;
    bool hasWorld() const { return m_worldId.has_value(); }
    const QStringList& shortcutScenes() const { return m_shortcutScenes.ids(); }
    std::optional<QString> selectedSceneId() const {
        return m_scene ? std::optional<QString>(m_scene->id) : std::nullopt;
    }
    void setSelectedSceneId(const std::optional<QString>& sceneId);
    // A scene picked in the scene list: selected in the split layout, pushed as the only page of
    // the compact stack.
    Q_INVOKABLE void selectScene(const QString& sceneId);
    // A world of the store by id (nothing for an unknown id).
    Q_INVOKABLE void selectWorld(const QString& worldId);
    // The created-world sheet reports its world.
    void selectCreatedWorld(const QString& worldId) { setSelectedWorldId(worldId); }

    // The account has no world: none that is not archived, and the store is not loading.
    bool accountHasNoWorld() const;
    bool showingCreateWorld() const { return m_showingCreateWorld; }
    void setShowingCreateWorld(bool value);

    // --- paths and columns ----------------------------------------------------------------------
    bool compact() const { return m_compact; }
    // Switches the layout, carrying the selection and the open pages over: the selected scene (with
    // its ancestors) and its job pages become the compact stack; back in the split layout the top
    // scene stays selected, its job page is docked and a scheduled-job page stays in the detail
    // column.
    void setCompact(bool compact);
    const std::vector<model::AppRoute>& splitDetailPath() const { return m_paths.splitDetail(); }
    const std::optional<QString>& splitDetailPathSceneId() const { return m_paths.splitDetailSceneId(); }
    void setSplitDetailPath(std::vector<model::AppRoute> path);
    // A page of "new" on the compact stack made its job: its route names that job from now on.
    void adoptCreatedJob(const QString& sceneId, const QString& jobId);
    const std::vector<model::AppRoute>& compactPath() const { return m_paths.compact(); }
    void setCompactPath(std::vector<model::AppRoute> path);
    int compactDepth() const { return m_paths.compactDepth(); }
    QStringList compactPageKeys() const { return m_paths.compactPageKeys(); }
    // The route of one page of the compact stack: kind ("list", "scene", "job", "scheduled"),
    // organizationId, sceneId, jobId and, for a scene the store holds, its name. Empty out of range.
    Q_INVOKABLE QVariantMap compactPage(int index) const;
    // Back: the top page of the compact stack is popped.
    Q_INVOKABLE void popCompact();
    // A pushed scene page of the compact stack is shown.
    Q_INVOKABLE void adoptPushedScene(const QString& sceneId);
    QVariantMap splitDetailPage() const;
    // Back: the page over the split layout's scene page goes.
    Q_INVOKABLE void popSplitDetail();
    // A job of the selected scene opened from a page of the detail column: it docks beside it.
    Q_INVOKABLE void dockJob(const QString& jobId);
    Columns columnVisibility() const { return m_columns.visibility(); }
    Columns previousNonDetailVisibility() const { return m_columns.previousNonDetail(); }
    void setColumnVisibility(Columns value);
    bool sidebarHidden() const { return m_columns.sidebarHidden(); }
    // The scene page's focus mode: hides the sidebar, or brings the columns back as they were.
    Q_INVOKABLE void toggleFocusMode();

    // Applies a route resolved against the store: selection, paths and the dock request.
    void applyResolvedRoute(const ResolvedRoute& route);

    void handleShortcutIntent(const kit::ShortcutIntent& intent);

  Q_SIGNALS:
    void selectionChanged();
    void worldsChanged();
    void pathsChanged();
    void columnVisibilityChanged();
    void showingCreateWorldChanged();
    void compactChanged();
    // Close the window (the close shortcut with no job docked).
    void closeWindowRequested();

  private:
    QString selectedSceneText() const { return m_scene ? m_scene->id : QString(); }
    QString selectedSceneName() const;
    void setSelectedScene(const std::optional<SceneSelection>& scene);
    std::vector<model::AppRoute> sceneChain(const SceneSelection& scene) const;
    void cycle(int step);
    void newJob();
    // The store's record of that id.
    std::optional<model::TKScene> held(const std::optional<QString>& id) const;
    std::optional<model::TKScene> firstScene(const std::optional<QString>& worldId) const;
    std::optional<QString> initialWorld(const std::optional<QString>& storedId) const;
    std::vector<model::TKScene> liveWorlds() const;
    std::optional<QString> firstSceneIdOfSelectedWorld() const;
    void restoreSelection();
    void publishSelection();
    void markArrivalsSeen(const QString& worldId);
    void saveRoute(const QString& worldId, const std::optional<QString>& sceneId);
    // The handlers, one per watched value.
    void onStoreChanged();
    void onSelectedOrgChanged(const std::optional<QString>& old);
    void onSelectedOrgIdChanged();
    void onSelectedSceneChanged();
    void checkFirstScene();
    void onPendingRoutes();
    QCoro::Task<void> resolveAndApply(std::vector<model::AppRoute> routes);
    QCoro::Task<void> launchWork();

    navigation::NavigationCoordinator& m_navigation;
    JobDockModel m_dock;
    kit::ArrivalBannerModel m_arrivals;
    store::DataStore* m_store = nullptr;
    StreamLifecycle m_stream;
    bool m_compact;
    bool m_handlingDeepLink = false;
    bool m_showingCreateWorld = false;

    std::optional<QString> m_worldId;
    std::optional<SceneSelection> m_scene;
    ShortcutScenes m_shortcutScenes;
    LayoutPaths m_paths;
    SplitColumns m_columns;
    std::optional<QString> m_storedOrgId; // last seen value of selectedOrgIdKey

    // Last values of what the handlers watch in the store.
    std::vector<model::TKScene> m_lastWorlds;
    std::optional<QString> m_lastFirstSceneId;
    bool m_lastNoWorld = false;
};

} // namespace tarvik::shell
