#pragma once

#include "scene/page/ScenePageServices.h"

#include "providers/browser/AssetBrowserModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::shell {
class MainViewModel;
}

namespace tarvik::scene {

class ScenePageModel;

// Where QML pages get their view models: the composition root installs the services the scene
// page is built on, and every ScenePage asks for a model of its own (owned by the page's item).
// Without installed services, `available` is false and no model is made.
class ScenePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static ScenePages* create(QQmlEngine*, QJSEngine*);
    static ScenePages& instance();

    // The services every page is made from (none: pages are given their models).
    void install(std::optional<ScenePageServices> services);
    bool available() const { return m_services.has_value(); }

    // A model for a page; `owner` owns it. Null without installed services.
    Q_INVOKABLE tarvik::scene::ScenePageModel* makePage(QObject* owner);

    // The callers of the page and what each gives it (its host):
    //   "detail"  the split view's detail column: jobs dock beside the page, routes go onto the
    //             detail column's path, Focus Mode toggles the sidebar;
    //   "compact" the compact stack: no docking, routes are pushed onto the stack;
    //   "panel"   the menu-bar panel: no docking, routes go to the panel's own handler.
    // Without a main view (tests of the page alone) "detail" and "compact" have no path.
    static ScenePageHost hostFor(const QString& caller, shell::MainViewModel* main,
                                 std::function<void(const model::AppRoute&)> panelRoutes = {});
    Q_INVOKABLE void placePage(tarvik::scene::ScenePageModel* page, const QString& caller);
    // The add-to-scene sheet's model for the sheet `page` presents (owned by `owner`, else by the
    // page): its cells reach the page's scene, its follow-up runs once it closed, and it closes
    // through the page's dismissSheet. Null without the provider screens' services, or when the
    // page presents no such sheet.
    Q_INVOKABLE tarvik::providers::AssetBrowserModel* makeAssetBrowser(QObject* owner,
                                                                       tarvik::scene::ScenePageModel* page);
    // The main view whose paths the "detail" and "compact" hosts write; null: none.
    void setMainView(shell::MainViewModel* main) { m_main = main; }
    // Where the "panel" host sends the routes the page opens.
    void setPanelRoutes(std::function<void(const model::AppRoute&)> routes) {
        m_panelRoutes = std::move(routes);
    }

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit ScenePages(Key);
    std::optional<ScenePageServices> m_services;
    shell::MainViewModel* m_main = nullptr;
    std::function<void(const model::AppRoute&)> m_panelRoutes;
};

} // namespace tarvik::scene
