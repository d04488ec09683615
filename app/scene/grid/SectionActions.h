#pragma once

#include "SectionCells.h"
#include "WidgetActions.h"
#include "cells/menu/CellAction.h"
#include "model/assets/Asset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// A schedule cell's schedule: its id is the cell's external id, and it is paused exactly when the
// cell's fields hold "enabled" as the Boolean false.
std::optional<QString> scheduleIdOf(const model::Asset& asset);
bool schedulePaused(const model::Asset& asset);

// The page's callbacks for a section's cells, and what the section's tiles, menus and strips ask
// of them: each request finds its cell by id and hands it to the callback that runs it, and does
// nothing for a cell the section does not hold or when the page set no such callback.
class SectionActions {
  public:
    // Moves a cell to a layer (absent: out of any layer).
    using LayerMover =
        std::function<void(const model::Asset&, const QString& sceneId, const std::optional<QString>& layer)>;
    // The further views the type of a cell offers, for the cells that bring none of their own.
    using ViewSource = std::function<std::vector<model::AssetTypeView>(const model::Asset&)>;

    explicit SectionActions(const SectionCells& section)
        : m_host(section) {}

    void setCallbacks(WidgetActions actions) { m_actions = std::move(actions); }
    const WidgetActions& callbacks() const { return m_actions; }
    void setLayerMover(LayerMover mover) { m_layerMover = std::move(mover); }
    bool movesLayers() const { return bool(m_layerMover); }
    void setViewSource(ViewSource source) { m_viewSource = std::move(source); }

    // {onAddAsset: true, ...}: the callbacks the page set.
    QVariantMap available() const;
    // The menu entries the callbacks make possible ("editAsset", "setSize", ...), and "moveToEdge"
    // when `movesToEdge`.
    QStringList offeredEntries(bool movesToEdge) const;

    // A cell's view configuration.
    void setSize(const QString& id, int cols, int rows) const;
    void setHideTitle(const QString& id, bool hidden) const;
    void setInteractive(const QString& id, bool on) const;
    void updateViewConfig(const QString& id, const QVariantMap& viewConfig) const;
    // The cell's size preset: {cols, rows}.
    QVariantMap currentSize(const QString& id) const;

    // Out of the scene, for good, to another scene, or to the page's editor.
    bool canTransfer(bool hasTargetScenes) const;
    void transfer(const QString& id, const QString& targetSceneId, bool copy) const;
    void transferElsewhere(const QString& id, bool copy) const;
    void remove(const QString& id) const;
    void deleteAsset(const QString& id) const;
    void editAsset(const QString& id) const;
    void reconnect(const QString& id) const;
    void addAsset() const;
    void moveToLayer(const QString& id, const QVariant& layer) const;

    // {destructive, select, views}: what the cell's menu offers besides the section's actions.
    QVariantMap menuFacts(const QString& id) const;
    void selectFromMenu(const QString& id) const;
    void addWidgetView(const QString& id, const QString& viewId) const;
    // The views offered for a cell: its own, else its type's.
    std::vector<model::AssetTypeView> viewsOf(const model::Asset& asset) const;
    std::vector<model::AssetTypeView> typeViews(const model::Asset& asset) const;

    // The cell's list items and select mode.
    void addItemAsAsset(const QString& id, const QString& itemId) const;
    void annotate(const QString& id) const;
    void annotateItem(const QString& id, const QString& itemId) const;
    void annotateAnchor(const QString& id, const QString& anchor, const QString& label) const;
    void itemAction(const QString& id, const QString& itemId, const QString& actionId) const;
    // Reports the save's outcome on `state` (succeed() or fail(message)); false when no callback saves.
    bool quickAddTodo(const QString& id, const QString& text, QObject* state) const;

    // A chosen menu entry that the page runs: true when it is one (run, or dropped when the page
    // set no callback for it).
    bool runMenuEntry(cells::CellAction action, const QString& id, const QVariant& value) const;

    // Schedules (by the schedule cell's id) and jobs strips.
    void tapSchedule(const QString& id) const;
    void viewScheduleRuns(const QString& id) const;
    void toggleSchedulePause(const QString& id) const;
    void deleteSchedule(const QString& id) const;
    void selectJob(const QString& jobId) const;
    void viewAllJobs() const;
    void scheduleJob(const QString& jobId) const;

  private:
    void sendViewConfig(const QString& id, const model::AssetViewConfig& config) const;

    const SectionCells& m_host;
    WidgetActions m_actions;
    LayerMover m_layerMover;
    ViewSource m_viewSource;
};

} // namespace tarvik::scene::grid
