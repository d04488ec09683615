#pragma once

#include "cells/note/NoteText.h"
#include "scene/page/SceneAssetLayerSnapshot.h"

#include "api/wire/ProviderRecords.h"
#include "api/wire/WelcomeRecords.h"
#include "model/assets/Asset.h"
#include "model/widgets/ListWidgetItem.h"
#include "model/workspace/ScheduleConfig.h"
#include "model/workspace/TKScene.h"
#include "store/state/SceneState.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The scene page's rules that need no state of their own: how fresh cells merge into the page's
// list, the placeholder scene, the composer anchors and their labels, a saved note's effect on its
// cell, and the small naming rules of the page's actions.
namespace tarvik::scene::rules {

// The store's cells merged into the page's list: cells the page shows keep their place and take the
// fresh value, cells the store no longer holds go, new cells follow in the store's order, each id
// once (a repeated incoming id keeps its first place and its last value).
std::vector<model::Asset> mergeEnrichedAssets(const std::vector<model::Asset>& current,
                                              std::vector<model::Asset> incoming);
// The same merge done in place when the page's list holds the very cells of the store's `held`
// (each once, in an order of its own): only the cells whose values differ take the store's, and a
// list none of whose cells differ is left as it is, shared with whoever holds it. Nullopt, changing
// nothing, when the cells are others; else whether a disk copy of the list as it was reads back as
// the list now (see sameOnDisk).
std::optional<bool> mergeSameCells(store::SharedValue<std::vector<model::Asset>>& current,
                                   const store::CellMap& held);
// What differs between two of the store's maps of a scene's cells: the cells that changed (neither
// the same shared record nor an equal one), those that came (in the store's order) and the ids of
// those that went. The cells are those of `next`, which must outlive the changes.
struct CellChanges {
    QHash<QString, const model::Asset*> changed;
    std::vector<const model::Asset*> added;
    QSet<QString> gone;
    bool empty() const { return changed.isEmpty() && added.empty() && gone.isEmpty(); }
};
CellChanges cellChanges(const store::CellMap& before, const store::CellMap& next);
// The changes applied to a page's list merged from the store's cells `before` (and not changed
// since): the list mergeEnrichedAssets makes of it with the cells of `next`. True when a disk copy
// of the list as it was reads back as the list now (see sameOnDisk).
bool applyCellChanges(std::vector<model::Asset>& cells, const CellChanges& changes);
// Whether a disk copy of `cells` reads back as `onDisk`, cell by cell: a payload of an unknown kind
// that was read as a known one is written as that kind, so it reads back as it.
bool sameOnDisk(const std::vector<model::Asset>& cells, const std::vector<model::Asset>& onDisk);
bool sameOnDisk(const model::Asset& cell, const model::Asset& onDisk);
// Replaces the first cell with the id (dropping later copies), or appends the cell.
void upsertEnrichedAsset(std::vector<model::Asset>& cells, const model::Asset& cell);
// Removes every cell with the id; true when one was there.
bool removeCells(std::vector<model::Asset>& cells, const QString& id);
model::Asset* findCell(std::vector<model::Asset>& cells, const QString& id);

// The scene shown while the store does not hold `sceneId`: "Loading…", parented to the current
// world (the empty text when none is current).
model::TKScene placeholderScene(const QString& sceneId, const std::optional<model::TKScene>& currentWorld,
                                model::TKDate now);

// --- anchors -------------------------------------------------------------------------------------
// Removes the cell's whole-cell anchor, or appends one; then re-letters.
void toggleAssetAnchor(std::vector<model::AnchorRef>& anchors, const QString& assetId);
// Removes the anchor with that cell and anchor text, or appends one; then re-letters.
void toggleItemAnchor(std::vector<model::AnchorRef>& anchors, const QString& assetId, const QString& anchor,
                      const std::optional<QString>& targetAssetId);
// Absent names and names made only of A–Z become the letter label of their position.
void relabelAnchors(std::vector<model::AnchorRef>& anchors);
// "item[<external id>]"
QString itemAnchor(const QString& externalId);
// "<cell id>:<item id>" → label, for anchors of the form item[…] or row[…].
QHash<QString, QString> annotatedItemLabels(const std::vector<model::AnchorRef>& anchors);

// --- actions -------------------------------------------------------------------------------------
// The type of the cells a parent type's items become ("github/repository" → "github/pull_request").
QString childItemType(const QString& parentType);
bool isCrudEditAction(const model::ListWidgetItemAction& action);
// The external id of an item added as a cell: the given one, else the title in lower case with
// spaces as "-".
QString itemExternalId(const QString& title, const std::optional<QString>& externalId);
// "ast_schedule_<job id>": the tile of a scheduled job.
QString scheduleTileId(const QString& jobId);

// The six preferred providers first (the first of each id), then the others in the server's
// order, at most six.
std::vector<api::Provider> featuredProviders(const std::vector<api::Provider>& providers);
// The first of each label-and-prompt pair, in order.
std::vector<api::SceneWelcomeSuggestion>
uniqueSuggestions(const std::vector<api::SceneWelcomeSuggestion>& list);

// A cell dropped on a section whose layer is `target` ("mine" for the personal layer, a slug, none
// for the plain cells): the cell to move there, or none when the drop changes nothing (an unknown
// cell, a personal cell dropped on the personal layer, any other cell dropped on the plain cells).
std::optional<model::Asset> cellToMoveOnDrop(const SceneAssetLayerSnapshot& snapshot, const QString& assetId,
                                             const std::optional<QString>& target);

// --- saved notes ---------------------------------------------------------------------------------
using cells::noteHeadingTitle;
qint64 wordCount(const QString& text);
// A saved note's text applied to the first cell with the id: its "content" field, a document
// payload's content, title and word count, and its name. False when no cell has the id.
bool applySavedNoteContent(std::vector<model::Asset>& cells, const QString& assetId, const QString& content);

} // namespace tarvik::scene::rules
