/*
 * Works on plain lists and values handed in by the caller and keeps nothing between calls beyond
 * constant lookup tables and patterns. Fresh cells reach the page's list either as a whole new
 * list, as an in-place merge when both sides hold the same ids, or as a computed difference that
 * is then applied. The two in-place ways also report, through the cell comparison, whether the
 * disk copy still matches. The anchor toggles both end in the same re-lettering pass, and the
 * label lookup reads back the anchor text built here. The rest chooses ids, providers, suggestions
 * and drop targets, or writes a saved note into its cell.
 */
#include "scene/page/ScenePageRules.h"

#include "model/assets/WidgetData.h"

#include "services/jobs/JobsService.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene::rules {

// Indexes the incoming cells by id, then walks the page's list and afterwards the incoming order.
// With current [b, x] and incoming [a1, b, a2], where a1 and a2 share the id a, the result is [b,
// a2]: x is dropped, and a keeps its first place with its last value.
std::vector<model::Asset> mergeEnrichedAssets(const std::vector<model::Asset>& current,
                                              std::vector<model::Asset> incoming) {
    // Points into `incoming`, so that vector must not grow or be reordered while the map is in
    // use.
    QHash<QString, model::Asset*> fresh;
    // Holds copies of the ids, because a cell moved into the result can no longer be relied on for
    // its own.
    std::vector<QString> order;
    fresh.reserve(qsizetype(incoming.size()));
    for (auto& cell : incoming) {
        auto found = fresh.find(cell.id);
        if (found == fresh.end()) {
            fresh.insert(cell.id, &cell);
            order.push_back(cell.id);
        } else {
            *found = &cell;
        }
    }
    // Each incoming cell is taken once (moved), in the page's order, then the new ones.
    std::vector<model::Asset> result;
    result.reserve(order.size());
    QSet<QString> seen;
    for (const auto& cell : current) {
        // A repeated id in the page's list must be skipped here: its incoming cell has already
        // been moved out and would be added a second time as an emptied one.
        if (seen.contains(cell.id))
            continue;
        if (const auto found = fresh.constFind(cell.id); found != fresh.cend()) {
            result.push_back(std::move(**found));
            seen.insert(cell.id);
        }
    }
    for (const auto& id : order) {
        if (!seen.contains(id))
            result.push_back(std::move(*fresh.value(id)));
    }
    return result;
}

// Works in two passes: the first only reads and may still give up, the second writes. That is what
// keeps the list untouched whenever nullopt is returned.
std::optional<bool> mergeSameCells(store::SharedValue<std::vector<model::Asset>>& current,
                                   const store::CellMap& held) {
    const std::vector<model::Asset>& cells = *current;
    if (cells.size() != std::size_t(held.size()))
        return std::nullopt;
    QSet<QString> seen;
    seen.reserve(held.size());
    // Positions in the list paired with the store's records. The pointers lead into `held`, so
    // they stay good while the list is edited.
    std::vector<std::pair<std::size_t, const model::Asset*>> differing;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto found = held.constFind(cells[i].id);
        if (found == held.cend())
            return std::nullopt;
        seen.insert(cells[i].id);
        if (!(**found == cells[i]))
            differing.emplace_back(i, &**found);
    }
    // As many cells as the store holds, each one of its own: a repeated id leaves one of them out.
    if (seen.size() != held.size())
        return std::nullopt;
    // Must be worked out before the edit below, since it compares the store's values with the old
    // ones. With nothing differing it stays true.
    bool same = true;
    for (const auto& [at, fresh] : differing)
        same = same && sameOnDisk(*fresh, cells[at]);
    if (!differing.empty()) {
        // Editing is asked for only when there is something to write, so an unchanged list goes on
        // being shared.
        std::vector<model::Asset>& edited = current.edit();
        for (const auto& [at, fresh] : differing)
            edited[at] = *fresh;
    }
    return same;
}

// Compares by key in one pass over `next`. The pointers collected lead into the records of `next`;
// only the ids of the cells that went are copied.
CellChanges cellChanges(const store::CellMap& before, const store::CellMap& next) {
    CellChanges changes;
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        const auto held = before.constFind(it.key());
        if (held == before.cend())
            changes.added.push_back(&**it);
        else if (!held->sharesWith(*it) && !(**held == **it))
            changes.changed.insert(it.key(), &**it);
    }
    // Without losses, `next` has exactly the old cells plus the added ones, so the second pass can
    // be skipped. With 3 before, 1 added and 3 now, 3 + 1 differs from 3, so one cell went and
    // must be looked for.
    if (before.size() + qsizetype(changes.added.size()) != next.size()) {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!next.contains(it.key()))
                changes.gone.insert(it.key());
        }
    }
    return changes;
}

// Replaces in place, then removes, then appends, so surviving cells keep their order and new ones
// end up last. `changes` must point to records outside `cells`, since the list is overwritten,
// compacted and possibly reallocated here.
bool applyCellChanges(std::vector<model::Asset>& cells, const CellChanges& changes) {
    // A cell that came or went already makes the disk copy differ, whatever the changed cells say.
    bool same = changes.added.empty() && changes.gone.isEmpty();
    if (!changes.changed.isEmpty()) {
        for (model::Asset& cell : cells) {
            if (const auto fresh = changes.changed.constFind(cell.id); fresh != changes.changed.cend()) {
                // Compared before the assignment on the next line, which overwrites the old value.
                same = same && sameOnDisk(**fresh, cell);
                cell = **fresh;
            }
        }
    }
    if (!changes.gone.isEmpty())
        std::erase_if(cells, [&](const model::Asset& cell) { return changes.gone.contains(cell.id); });
    for (const model::Asset* cell : changes.added)
        cells.push_back(*cell);
    return same;
}

// The two sides are not interchangeable: only `cell` has a fallback payload unwrapped, while
// `onDisk` is taken as it stands.
bool sameOnDisk(const model::Asset& cell, const model::Asset& onDisk) {
    if (cell == onDisk)
        return true;
    const auto* rescued = cell.widgetData ? cell.widgetData->as<model::WidgetDataFallback>() : nullptr;
    if (!rescued)
        return false;
    // Only the payload is swapped for the wrapped one, so a difference in another compared field,
    // such as the name, still gives false.
    model::Asset written = cell;
    written.widgetData = *rescued->wrapped;
    return written == onDisk;
}

// Order counts: the same cells in another sequence are not the same on disk.
bool sameOnDisk(const std::vector<model::Asset>& cells, const std::vector<model::Asset>& onDisk) {
    if (cells.size() != onDisk.size())
        return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!sameOnDisk(cells[i], onDisk[i]))
            return false;
    }
    return true;
}

// Builds a second list in one pass, moving the other cells and copying `cell` into the place of
// the first match. The extra slot reserved is for the case where no cell matches and it is
// appended.
void upsertEnrichedAsset(std::vector<model::Asset>& cells, const model::Asset& cell) {
    bool replaced = false;
    std::vector<model::Asset> next;
    next.reserve(cells.size() + 1);
    for (auto& existing : cells) {
        if (existing.id != cell.id) {
            next.push_back(std::move(existing));
        } else if (!replaced) {
            next.push_back(cell);
            replaced = true;
        }
    }
    if (!replaced)
        next.push_back(cell);
    cells = std::move(next);
}

// `id` must not refer to the id inside one of the list's own cells, because cells are shifted
// while the comparison is still going on.
bool removeCells(std::vector<model::Asset>& cells, const QString& id) {
    return std::erase_if(cells, [&](const model::Asset& cell) { return cell.id == id; }) > 0;
}

// Gives the first match, or null. The pointer goes stale once the vector reallocates or its cells
// are moved.
model::Asset* findCell(std::vector<model::Asset>& cells, const QString& id) {
    auto found =
        std::find_if(cells.begin(), cells.end(), [&](const model::Asset& cell) { return cell.id == id; });
    return found == cells.end() ? nullptr : &*found;
}

model::TKScene placeholderScene(const QString& sceneId, const std::optional<model::TKScene>& currentWorld,
                                model::TKDate now) {
    model::TKScene scene;
    scene.id = sceneId;
    scene.parentId = currentWorld ? currentWorld->id : QString();
    scene.name = u"Loading\u2026"_s;
    scene.iconName = u"cube"_s;
    scene.isVisibleToOrg = true;
    scene.notifyOnComplete = true;
    scene.requireApproval = true;
    // Both times come from the caller's `now`, so the placeholder reads no clock and starts with
    // equal stamps.
    scene.createdAt = now;
    scene.updatedAt = now;
    return scene;
}

// --- anchors -------------------------------------------------------------------------------------

namespace {

// Tells a letter label from a name to be kept. Only plain A to Z counts: "AB" passes, "Ab", "A1"
// and the empty text do not.
bool onlyCapitals(const QString& name) {
    return !name.isEmpty() &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

} // namespace

// A whole-cell anchor is one without anchor text, so anchors to single items of the same cell are
// neither matched nor removed.
void toggleAssetAnchor(std::vector<model::AnchorRef>& anchors, const QString& assetId) {
    auto found = std::find_if(anchors.begin(), anchors.end(),
                              [&](const model::AnchorRef& a) { return a.assetId == assetId && !a.anchor; });
    if (found != anchors.end())
        anchors.erase(found);
    else
        anchors.push_back(
            {assetId, std::nullopt, std::nullopt, services::letterLabel(qint64(anchors.size()))});
    // After a removal the later anchors move up a place, and their letter labels have to follow.
    relabelAnchors(anchors);
}

// The target cell is not part of the match: toggling the same item with another target removes the
// existing anchor instead of adding a second one.
void toggleItemAnchor(std::vector<model::AnchorRef>& anchors, const QString& assetId, const QString& anchor,
                      const std::optional<QString>& targetAssetId) {
    auto found = std::find_if(anchors.begin(), anchors.end(), [&](const model::AnchorRef& a) {
        return a.assetId == assetId && a.anchor && *a.anchor == anchor;
    });
    if (found != anchors.end())
        anchors.erase(found);
    else
        anchors.push_back({assetId, anchor, targetAssetId, services::letterLabel(qint64(anchors.size()))});
    relabelAnchors(anchors);
}

// A kept name still uses up its position. For "Totals" at position 0 and an unnamed anchor at
// position 1, the second gets the label of position 1, not of position 0. A name that is present
// but empty is kept too.
void relabelAnchors(std::vector<model::AnchorRef>& anchors) {
    for (std::size_t position = 0; position < anchors.size(); ++position) {
        auto& name = anchors[position].name;
        if (!name || onlyCapitals(*name))
            name = services::letterLabel(qint64(position));
    }
}

QString itemAnchor(const QString& externalId) {
    return u"item["_s + externalId + u']';
}

// An item[7] and a row[7] anchor of the same cell share one key, and the later one's label wins.
QHash<QString, QString> annotatedItemLabels(const std::vector<model::AnchorRef>& anchors) {
    // The capture is greedy up to the closing bracket at the end, so "item[a[1]]" gives "a[1]".
    static const QRegularExpression form(uR"(^(?:item|row)\[(.+)\]$)"_s);
    QHash<QString, QString> labels;
    // Positions count the anchors skipped below as well, so that a fallback label agrees with the
    // one relabelAnchors gives.
    for (std::size_t position = 0; position < anchors.size(); ++position) {
        const auto& anchor = anchors[position];
        if (!anchor.anchor)
            continue;
        const auto match = form.match(*anchor.anchor);
        if (!match.hasMatch())
            continue;
        labels.insert(anchor.assetId + u':' + match.captured(1),
                      anchor.name.value_or(services::letterLabel(qint64(position))));
    }
    return labels;
}

// --- actions -------------------------------------------------------------------------------------

QString childItemType(const QString& parentType) {
    static const QHash<QString, QString> children{
        {u"github/repository"_s, u"github/pull_request"_s},
        {u"github/account"_s, u"github/repository"_s},
        {u"render/service"_s, u"render/deploy"_s},
        {u"render/account"_s, u"render/service"_s},
        {u"google_sheets/spreadsheet"_s, u"google_sheets/sheet"_s},
        {u"google_sheets/account"_s, u"google_sheets/spreadsheet"_s},
        {u"google_drive/account"_s, u"google_drive/file"_s},
        {u"google_calendar/account"_s, u"google_calendar/event"_s},
    };
    // A type without an entry is returned unchanged, so the caller gets a usable type for unknown
    // parents too.
    return children.value(parentType, parentType);
}

// Either the id or the name is enough, ignoring case and outer spaces: " Edit " matches, "Edit
// row" does not.
bool isCrudEditAction(const model::ListWidgetItemAction& action) {
    const QString id = action.id.trimmed().toLower();
    return id == u"edit"_s || id == u"crud_edit"_s || action.name.trimmed().toLower() == u"edit"_s;
}

// A given id is returned even when it is empty. In a title each space is replaced separately, so
// "Weekly  Plan" with two spaces becomes "weekly--plan".
QString itemExternalId(const QString& title, const std::optional<QString>& externalId) {
    if (externalId)
        return *externalId;
    return title.toLower().replace(u' ', u'-');
}

QString scheduleTileId(const QString& jobId) {
    return u"ast_schedule_"_s + jobId;
}

// For x, slack, github from the server the result is github, slack, x: preferred ones follow the
// fixed order, not the server's.
std::vector<api::Provider> featuredProviders(const std::vector<api::Provider>& providers) {
    static const std::array<QString, 6> preferred{u"github"_s, u"google_sheets"_s,   u"gmail"_s,
                                                  u"slack"_s,  u"google_calendar"_s, u"figma"_s};
    std::vector<api::Provider> featured;
    QSet<QString> picked;
    for (const auto& id : preferred) {
        auto found =
            std::find_if(providers.begin(), providers.end(), [&](const auto& p) { return p.id == id; });
        if (found != providers.end()) {
            featured.push_back(*found);
            picked.insert(id);
        }
    }
    // Later copies of a preferred id are dropped here, while repeats of other ids are kept.
    for (const auto& provider : providers) {
        if (!picked.contains(provider.id))
            featured.push_back(provider);
    }
    // Preferred providers stand at the front, so cutting the tail costs only the others.
    if (featured.size() > 6)
        featured.resize(6);
    return featured;
}

std::vector<api::SceneWelcomeSuggestion>
uniqueSuggestions(const std::vector<api::SceneWelcomeSuggestion>& list) {
    std::vector<api::SceneWelcomeSuggestion> result;
    QSet<QString> seen;
    for (const auto& suggestion : list) {
        // The control character keeps the two parts apart: without it, label "ab" with prompt "c"
        // and label "a" with prompt "bc" would give the same key.
        const QString key = suggestion.label + QChar(0x1F) + suggestion.prompt;
        if (!seen.contains(key)) {
            seen.insert(key);
            result.push_back(suggestion);
        }
    }
    return result;
}

// Finds the cell first, noting whether its section is the personal layer, then rules out drops
// that change nothing. The result is a copy and does not depend on the snapshot staying alive.
std::optional<model::Asset> cellToMoveOnDrop(const SceneAssetLayerSnapshot& snapshot, const QString& assetId,
                                             const std::optional<QString>& target) {
    const auto find = [&](const SceneAssetLayerSnapshot::Cells& cells) -> const model::Asset* {
        auto found = std::find_if(cells.begin(), cells.end(),
                                  [&](const grid::SharedAsset& c) { return c->id == assetId; });
        return found == cells.end() ? nullptr : found->get();
    };
    const model::Asset* cell = nullptr;
    bool personal = false;
    for (const auto& section : snapshot.layerSections) {
        // The assignment is intended: the search ends at the first section that holds the cell,
        // and `personal` describes that section.
        if ((cell = find(section.assets))) {
            personal = section.layer.kind == model::SceneLayerInfo::Kind::personal;
            break;
        }
    }
    // Reached with `cell` set, these lists are not searched, so a layer section takes precedence
    // over them and `personal` stays false for cells found here.
    for (const auto* list : {&snapshot.assets, &snapshot.accounts, &snapshot.jobs, &snapshot.scenes}) {
        if (!cell)
            cell = find(*list);
    }
    if (!cell)
        return std::nullopt;
    if ((personal && target == u"mine"_s) || (!personal && !target))
        return std::nullopt;
    return *cell;
}

// --- saved notes ---------------------------------------------------------------------------------

qint64 wordCount(const QString& text) {
    static const QRegularExpression spaces(u"\\s+"_s);
    return text.trimmed().split(spaces, Qt::SkipEmptyParts).size();
}

bool applySavedNoteContent(std::vector<model::Asset>& cells, const QString& assetId, const QString& content) {
    model::Asset* cell = findCell(cells, assetId);
    if (!cell)
        return false;
    // Starts from a copy of the present fields, so keys other than "content" survive; a cell
    // without fields gets a new map.
    model::AnyCodableMap fields = cell->fields.value_or(model::AnyCodableMap{});
    fields.insert_or_assign(u"content"_s, model::AnyCodable(content));
    cell->fields = std::move(fields);
    const auto title = noteHeadingTitle(content);
    if (cell->widgetData) {
        // The payload is copied, changed and put back whole. Payloads of other kinds are left
        // alone.
        if (const auto* document = cell->widgetData->as<model::DocumentWidgetData>()) {
            model::DocumentWidgetData updated = *document;
            updated.content = model::Utf8Text(content);
            if (title)
                updated.title = *title;
            updated.wordCount = wordCount(content);
            cell->widgetData = model::WidgetData(std::move(updated));
        }
    }
    // Without a heading the cell's name becomes "Untitled", whereas the document's own title above
    // keeps its former value.
    const QString name = title.value_or(u"Untitled"_s);
    if (cell->name != name)
        cell->name = name;
    return true;
}

} // namespace tarvik::scene::rules
