/*
 * Decides which assets are grid cells and in what order, applies change sets to a held list, and
 * derives labels and edited view configurations. Schedule and runner assets are left out of the
 * grid by type; each remaining cell gets an `OrderKey`, computed once and sorted in place of the
 * record. `recordOf` and `entryOf` let one sorting template serve both plain records and
 * `SharedAsset` handles.
 */
#include "GridMembership.h"

#include "GridGeometry.h"
#include "services/jobs/JobsService.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace tarvik::scene::grid {

namespace {

// An asset without a type matches nothing here, so it counts as a grid item.
bool hasType(const model::Asset& a, const char16_t* type) {
    return a.type && *a.type == QStringView(type);
}

// The record of a cell of either kind of list, and what an ordered list of it holds.
const model::Asset& recordOf(const model::Asset& a) {
    return a;
}
const model::Asset& recordOf(const SharedAsset& a) {
    return *a;
}
// A plain list is ordered as pointers into itself, valid only while that list lives and its
// elements stay put; a shared list yields handles that keep their records alive.
const model::Asset* entryOf(const model::Asset& a) {
    return &a;
}
const SharedAsset& entryOf(const SharedAsset& a) {
    return a;
}

template <class Cell>
std::vector<model::Asset> ofType(const std::vector<Cell>& assets, const char16_t* type) {
    std::vector<model::Asset> out;
    for (const auto& a : assets)
        if (hasType(recordOf(a), type))
            out.push_back(recordOf(a));
    return out;
}

model::AssetViewConfig baseConfig(const model::Asset& asset) {
    return asset.viewConfig.value_or(model::AssetViewConfig{});
}

} // namespace

std::vector<model::Asset> scheduleAssets(const std::vector<model::Asset>& assets) {
    return ofType(assets, kScheduleType);
}

std::vector<model::Asset> runnerAssets(const std::vector<model::Asset>& assets) {
    return ofType(assets, kRunnerType);
}

std::vector<model::Asset> scheduleAssets(const std::vector<SharedAsset>& assets) {
    return ofType(assets, kScheduleType);
}

std::vector<model::Asset> runnerAssets(const std::vector<SharedAsset>& assets) {
    return ofType(assets, kRunnerType);
}

namespace {

using Positions = QHash<QString, qsizetype>;

Positions positionsOf(const QStringList& order) {
    Positions positions;
    positions.reserve(order.size());
    // Filled from the back because `insert` replaces an existing value: for the order a, b, a, the
    // entry for a is set to 2 and then to 0.
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        positions.insert(order.at(i), i); // the first occurrence wins
    return positions;
}

// What a cell's place in the grid depends on.
struct OrderKey {
    bool icon = false;
    qsizetype local = 0; // its place in the local order (while one holds)
    qint64 sortOrder = 0;
    model::TKDate createdAt;
};

OrderKey orderKey(const model::Asset& a, const Positions* local) {
    // Missing values become the largest number and so sort last: ids absent from the local order
    // follow the listed ones, and assets without a `sortOrder` follow those that have one.
    constexpr qsizetype unlisted = std::numeric_limits<qsizetype>::max();
    constexpr qint64 unordered = std::numeric_limits<qint64>::max();
    OrderKey key;
    key.icon = tileSize(a) == model::WidgetSize::icon;
    if (local)
        key.local = local->value(a.id, unlisted);
    key.sortOrder = a.viewConfig && a.viewConfig->sortOrder ? *a.viewConfig->sortOrder : unordered;
    key.createdAt = a.createdAt;
    return key;
}

// Tiles come before icons whatever else the keys say. A local order then replaces `sortOrder` and
// `createdAt` entirely, so two unlisted cells compare equal, and a sort using this must be stable
// to keep them in list order.
bool keyBefore(const OrderKey& a, const OrderKey& b, bool local) {
    if (a.icon != b.icon)
        return !a.icon;
    if (local)
        return a.local < b.local;
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    return a.createdAt < b.createdAt;
}

bool orderBefore(const model::Asset& a, const model::Asset& b, const Positions* local) {
    return keyBefore(orderKey(a, local), orderKey(b, local), local != nullptr);
}

} // namespace

// Compares one pair and builds the position table anew on each call, so `gridOrderOf` is the
// cheaper way to order a whole list. Types are not looked at here.
bool gridOrder(const model::Asset& a, const model::Asset& b, const std::optional<QStringList>& localOrder) {
    if (!localOrder)
        return orderBefore(a, b, nullptr);
    const Positions positions = positionsOf(*localOrder);
    return orderBefore(a, b, &positions);
}

// Expects the same asset before and after an update; the ids are not compared. The keys need no
// local order, since under one a place depends on the id and the icon state, and the latter is
// compared anyway.
bool keepsGridPlace(const model::Asset& before, const model::Asset& after) {
    const auto gridItem = [](const model::Asset& a) {
        return !hasType(a, kScheduleType) && !hasType(a, kRunnerType);
    };
    if (!gridItem(before) || !gridItem(after))
        return false;
    const OrderKey a = orderKey(before, nullptr);
    const OrderKey b = orderKey(after, nullptr);
    return a.icon == b.icon && a.sortOrder == b.sortOrder && a.createdAt == b.createdAt;
}

namespace {

template <class Cell>
auto orderOf(const std::vector<Cell>& assets, const std::optional<QStringList>& localOrder) {
    // The cells are sorted by their keys, never moved themselves: a cell is a large record, and
    // moving thousands of them around in a sort costs more than the comparisons.
    const std::optional<Positions> positions =
        localOrder ? std::optional<Positions>(positionsOf(*localOrder)) : std::nullopt;
    const Positions* local = positions ? &*positions : nullptr;
    std::vector<std::pair<OrderKey, const Cell*>> items;
    items.reserve(assets.size());
    for (const auto& cell : assets) {
        const model::Asset& a = recordOf(cell);
        if (!hasType(a, kScheduleType) && !hasType(a, kRunnerType))
            items.emplace_back(orderKey(a, local), &cell);
    }
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return keyBefore(a.first, b.first, local != nullptr);
    });
    // The element type comes from an unevaluated `assets.front()`, so an empty list does no harm
    // here.
    std::vector<std::decay_t<decltype(entryOf(assets.front()))>> out;
    out.reserve(items.size());
    for (const auto& item : items)
        out.push_back(entryOf(*item.second));
    return out;
}

} // namespace

std::vector<const model::Asset*> gridOrderOf(const std::vector<model::Asset>& assets,
                                             const std::optional<QStringList>& localOrder) {
    return orderOf(assets, localOrder);
}

std::vector<SharedAsset> gridOrderOf(const std::vector<SharedAsset>& assets,
                                     const std::optional<QStringList>& localOrder) {
    return orderOf(assets, localOrder);
}

std::vector<model::Asset> gridAssets(const std::vector<model::Asset>& assets,
                                     const std::optional<QStringList>& localOrder) {
    std::vector<model::Asset> out;
    const auto order = gridOrderOf(assets, localOrder);
    out.reserve(order.size());
    for (const model::Asset* a : order)
        out.push_back(*a);
    return out;
}

// Removals must precede insertions, because each index in `came` counts in the list as it then
// stands. From a, b, c with b gone and d coming at 2, the list becomes a, c and then a, c, d;
// inserting first would end in a, d, c.
void applyAssetChanges(std::vector<model::Asset>& assets, const AssetChanges& changes) {
    if (!changes.gone.isEmpty())
        std::erase_if(assets, [&](const model::Asset& a) { return changes.gone.contains(a.id); });
    if (!changes.changed.empty()) {
        QHash<QString, const model::Asset*> fresh;
        fresh.reserve(qsizetype(changes.changed.size()));
        // If an id occurs twice in `changed`, the later record wins; ids the list doesn't hold are
        // ignored.
        for (const model::Asset& a : changes.changed)
            fresh.insert(a.id, &a);
        for (model::Asset& held : assets)
            if (const auto found = fresh.constFind(held.id); found != fresh.cend())
                held = **found;
    }
    // An index past the end is cut to the size, so the cell is appended.
    for (const auto& [at, cell] : changes.came)
        assets.insert(assets.begin() + std::ptrdiff_t(std::min(at, assets.size())), cell);
}

void applyAssetChanges(std::vector<SharedAsset>& assets, const AssetChanges& changes) {
    if (!changes.gone.isEmpty())
        std::erase_if(assets, [&](const SharedAsset& a) { return changes.gone.contains(a->id); });
    if (!changes.changed.empty()) {
        QHash<QString, const model::Asset*> fresh;
        fresh.reserve(qsizetype(changes.changed.size()));
        for (const model::Asset& a : changes.changed)
            fresh.insert(a.id, &a);
        // A changed cell gets a new handle instead of a write through the old one: other holders
        // of the old handle keep seeing the old record, and untouched cells keep theirs.
        for (SharedAsset& held : assets)
            if (const auto found = fresh.constFind(held->id); found != fresh.cend())
                held = std::make_shared<const model::Asset>(**found);
    }
    for (const auto& [at, cell] : changes.came)
        assets.insert(assets.begin() + std::ptrdiff_t(std::min(at, assets.size())),
                      std::make_shared<const model::Asset>(cell));
}

QStringList assetIds(const std::vector<model::Asset>& assets) {
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(assets.size()));
    for (const auto& a : assets)
        ids.append(a.id);
    return ids;
}

QStringList assetIds(const std::vector<SharedAsset>& assets) {
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(assets.size()));
    for (const auto& a : assets)
        ids.append(a->id);
    return ids;
}

bool isLastAsset(const QString& id, const std::vector<model::Asset>& assets) {
    return !assets.empty() && assets.back().id == id;
}

std::optional<QString> annotationLabel(const model::Asset& asset,
                                       const std::vector<model::AnchorRef>& anchors) {
    // `i` counts all anchors, not just the matching ones: an unnamed match in third place gets its
    // label from 2. Entries with `anchor` set are passed over.
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const auto& a = anchors[i];
        if (a.assetId == asset.id && !a.anchor)
            return a.name ? *a.name : services::letterLabel(static_cast<qint64>(i));
    }
    return std::nullopt;
}

// Labels from anchors replace those passed in, and a later anchor for the same asset replaces an
// earlier one.
std::map<QString, QString> badgeLabels(const std::map<QString, QString>& annotatedItemLabels,
                                       const std::vector<model::AnchorRef>& anchors) {
    std::map<QString, QString> labels = annotatedItemLabels;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const auto& a = anchors[i];
        if (!a.anchor)
            labels[a.assetId] = a.name ? *a.name : services::letterLabel(static_cast<qint64>(i));
    }
    return labels;
}

// Returns an edited copy and leaves the asset alone. The numbers are stored as given;
// `itemSignature` bounds them when it works out the span.
model::AssetViewConfig withSize(const model::Asset& asset, qint64 columns, qint64 rows) {
    auto c = baseConfig(asset);
    c.widgetSize = columns;
    c.widgetRows = rows;
    return c;
}

model::AssetViewConfig withHideTitle(const model::Asset& asset, bool hideTitle) {
    auto c = baseConfig(asset);
    c.hideTitle = hideTitle;
    return c;
}

model::AssetViewConfig withInteractive(const model::Asset& asset, bool interactive) {
    auto c = baseConfig(asset);
    c.interactive = interactive;
    return c;
}

} // namespace tarvik::scene::grid
