#pragma once

#include "scene/grid/WidgetActions.h"
#include "scene/page/ScenePageServices.h"
#include "scene/page/SceneSectionsModel.h"

#include "model/assets/SceneLayer.h"
#include "store/state/SceneState.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::scene::rules {
struct CellChanges;
}

namespace tarvik::scene {

class ScenePageCells;

// The grid sections of a scene page, built from its cells and the scene's layers: every new
// section handed the page's callbacks, layer mover and world resolver; rebuilt whole, or handed the
// few cells that changed when nothing else they are made of did; what follows a build (the empty
// state, the cell a search hit or link asked for); and the navigation's open-cell requests given
// to the section that shows the cell. Main thread.
class ScenePageSections : public QObject {
    Q_OBJECT

  public:
    // What the page gives its sections.
    struct Host {
        // What the page hands every section (its scene, anchors, select mode, tile style, …).
        std::function<SceneSectionsModel::PageInputs()> inputs;
        // The callbacks of every gesture on a section's cells.
        std::function<grid::WidgetActions()> actions;
        std::function<void(const model::Asset&, const std::optional<QString>&)> moveToLayer;
        std::function<double()> trailingInset;
        // The scene has jobs that are not scheduled: a scene without cells is not empty then.
        std::function<bool()> hasUnscheduledJobs;
    };

    ScenePageSections(const ScenePageServices& services, const ScenePageCells& cells, const QString& sceneId,
                      Host host, QObject* parent = nullptr);
    ~ScenePageSections() override;

    SceneSectionsModel* model() const { return m_model.get(); }
    bool hasRealSceneAssets() const { return m_hasRealSceneAssets; }
    bool hasNoSceneContent() const { return m_hasNoSceneContent; }

    // Builds the sections again from the cells as they are.
    void rebuild();
    // Rebuilds them at the end of the current turn unless a rebuild came first.
    void rebuildSoon();
    // Hands the sections the cells of a revision that came, went or changed (already so in the
    // page's cells, which were merged from the store's `before`) when nothing else the sections
    // are made of changed; false when they need a rebuild.
    bool followChangedCells(const rules::CellChanges& changes, const store::CellMap& before);
    void refreshInputs();
    // Drops every section and its grid state: the page shows another scene.
    void clear();
    void trailingInsetChanged();

  Q_SIGNALS:
    void contentChanged();

  private:
    void setUp(grid::AssetGridSectionModel& section);
    // What follows the sections: the pending cell, the empty state, contentChanged.
    void refreshContentState(bool hasRealSceneAssets);
    // A cell a search hit (or a link) asked for, once this page shows its scene: opened like a
    // tapped cell, through the coordinator's open-cell request.
    void consumePendingAsset();
    // Gives the navigation's open-cell request to the section that shows the cell (all of them
    // when `only` is null); the section that takes it clears it.
    void offerOpenCellRequest(grid::AssetGridSectionModel* only = nullptr);

    const ScenePageServices& m_services;
    const ScenePageCells& m_cells;
    const QString& m_sceneId;
    Host m_host;
    std::unique_ptr<SceneSectionsModel> m_model;
    // What the sections were last built from besides the cells; none before the first build of
    // the scene's sections.
    struct BuiltFrom {
        std::vector<model::SceneLayerInfo> layers;
        bool loading = false;
    };
    std::optional<BuiltFrom> m_builtFrom;
    bool m_rebuildPending = false;
    bool m_hasRealSceneAssets = false;
    bool m_hasNoSceneContent = true;
};

} // namespace tarvik::scene
