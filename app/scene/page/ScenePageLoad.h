#pragma once

#include "scene/page/ScenePageServices.h"
#include "scene/page/SceneSideLists.h"

#include "model/assets/Asset.h"
#include "model/workspace/TKScene.h"
#include "store/state/SharedValue.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tarvik::services::live {
class SceneStreamService;
}

namespace tarvik::scene {

class ScenePageCells;
class ScenePageReloads;
class ScenePageSections;

// The scene page's own task, run each time the page comes on screen and whenever it opens another
// scene while shown: it paints the scene at once from the store's cells, else from its disk copy,
// connects the scene's stream, loads the scene and ends the loading state, then loads the side
// lists. Every run (and every scene change or departure of the page) takes a new number; a run whose
// number is no longer current drops its remaining steps, so a task started for one scene never
// applies its result to another. It owns that number and the side lists that read it. Main thread.
class ScenePageLoad : public QObject {
    Q_OBJECT

  public:
    // What the task asks of its page.
    struct Host {
        // Another scene opens: what the page kept for `left` goes.
        std::function<void(const QString& left)> leaveScene;
        // A run begins: the select mode ends, a pending dock request and the draft are taken up.
        std::function<void()> started;
        // The cells to show; the sections are built again from them.
        std::function<void(store::SharedValue<std::vector<model::Asset>>)> showCells;
        std::function<void()> clearSelection;
        // The scene has loaded: the page keeps its route.
        std::function<void()> loaded;
        std::function<model::TKScene()> scene;
    };

    ScenePageLoad(const ScenePageServices& services, ScenePageCells& cells, ScenePageSections& sections,
                  ScenePageReloads& reloads, services::live::SceneStreamService* stream,
                  const QString& sceneId, Host host, QObject* parent = nullptr);

    bool shown() const { return m_shown; }
    // The page came on screen: true when it was not shown before.
    bool show();
    // The page left the screen: the current run's remaining steps are dropped. False when it was
    // not shown.
    bool hide();
    // Starts a new run for the page's scene.
    void start();
    // The page's scene changed while it is not shown: a run of the previous scene stays out of it.
    void dropRun() { ++m_generation; }
    bool running() const { return m_running; }
    // The scene whose scene-scoped state the page keeps.
    const QString& scopedSceneId() const { return m_scopedSceneId; }
    SceneSideLists& sideLists() const { return *m_sideLists; }

  Q_SIGNALS:
    void contentChanged();

  private:
    QCoro::Task<void> run(quint64 generation, QString sceneId);
    // True when the run of `generation` is no longer current (another scene opened, the page left,
    // or the task ran again); it clears the running flag unless a newer run holds it.
    bool endsStale(quint64 generation, const QString& sceneId);
    void resetSceneScopedState(const QString& sceneId);
    // The store's cells of the scene, without those the page deleted for good meanwhile.
    std::vector<model::Asset> storeCells(const QString& sceneId) const;

    const ScenePageServices& m_services;
    ScenePageCells& m_cells;
    ScenePageSections& m_sections;
    ScenePageReloads& m_reloads;
    services::live::SceneStreamService* m_stream;
    const QString& m_sceneId;
    Host m_host;
    quint64 m_generation = 0;
    bool m_shown = false;
    bool m_running = false;
    QString m_scopedSceneId;
    std::unique_ptr<SceneSideLists> m_sideLists;
};

} // namespace tarvik::scene
