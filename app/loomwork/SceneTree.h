#pragma once

#include "loomwork/TreeScene.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::loomwork {

// A list of scene records that the tree walks can index: std::vector, QList and the like.
template <typename C>
concept SceneSequence = TreeScene<typename C::value_type> && requires(const C& c, std::size_t i) {
    { c.size() } -> std::convertible_to<std::size_t>;
    { c[i] } -> std::convertible_to<const typename C::value_type&>;
};

// Turning a flat list of worlds and scenes into a forest and walking it. Siblings are always in
// tree order: sortOrder ascending, equal values keeping the order of the input list.
namespace SceneTree {

// The nesting budget below a world that levelsLeft counts against.
inline constexpr qint64 maxDepth = 3;
// How far the upward walk and the counting walks go at most, so that neither a cycle of parent
// links nor a very deep tree can make them run away.
inline constexpr int maxWalk = 16;

// One visible row of the tree.
template <TreeScene S> struct Row {
    S scene;
    qint64 depth = 0;  // 0 for a top-level row, one more per level
    qint64 inside = 0; // scenes below this one, down to maxWalk + 1 levels
    bool open = false; // the scene has children and they follow this row
};

// Which rows are open: those whose ids are in a set, or every row that has children.
class Fold {
  public:
    static Fold all() { return Fold(true, {}); }
    static Fold only(QSet<QString> ids) { return Fold(false, std::move(ids)); }

    bool isAll() const { return m_all; }
    const QSet<QString>& ids() const { return m_ids; }
    // Whether a scene with this id is open, provided it has children.
    bool opens(const QString& id) const { return m_all || m_ids.contains(id); }

    friend bool operator==(const Fold&, const Fold&) = default;

  private:
    Fold(bool all, QSet<QString> ids)
        : m_all(all)
        , m_ids(std::move(ids)) {}

    bool m_all = false;
    QSet<QString> m_ids;
};

// What revealRecent hands back.
struct Reveal {
    QStringList open; // ids whose rows must be open so that the recent scenes show
    QStringList keys; // the placement key of every scene considered
    friend bool operator==(const Reveal&, const Reveal&) = default;
};

namespace detail {

// Positions of the input list taken by the filter, in tree order.
template <SceneSequence C, typename Filter>
std::vector<std::size_t> treeOrder(const C& scenes, Filter&& keep) {
    std::vector<std::size_t> order;
    const std::size_t count = static_cast<std::size_t>(scenes.size());
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (keep(scenes[i])) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scenes[a].sortOrder < scenes[b].sortOrder; });
    return order;
}

// The forest over a list: top-level positions and, per parent id, the positions of its children,
// all in tree order. A scene whose parent is not in the list is top-level.
struct Grouping {
    std::vector<std::size_t> top;
    QHash<QString, std::vector<std::size_t>> children;

    const std::vector<std::size_t>& childrenOf(const QString& id) const {
        static const std::vector<std::size_t> none;
        const auto it = children.constFind(id);
        return it == children.constEnd() ? none : *it;
    }
};

template <SceneSequence C, typename Filter> Grouping group(const C& scenes, Filter&& keep) {
    const std::vector<std::size_t> order = treeOrder(scenes, keep);
    QSet<QString> ids;
    ids.reserve(static_cast<qsizetype>(order.size()));
    for (std::size_t i : order) {
        ids.insert(scenes[i].id);
    }
    Grouping grouping;
    for (std::size_t i : order) {
        const auto& parent = scenes[i].parentId;
        if (parent && ids.contains(*parent)) {
            grouping.children[*parent].push_back(i);
        } else {
            grouping.top.push_back(i);
        }
    }
    return grouping;
}

template <SceneSequence C> Grouping groupAll(const C& scenes) {
    return group(scenes, [](const auto&) { return true; });
}

// Scenes below the id, counting levels 1 to maxWalk + 1 below the scene the walk starts at.
template <SceneSequence C>
qint64 countBelow(const C& scenes, const Grouping& grouping, const QString& id, int depth) {
    if (depth > maxWalk) {
        return 0;
    }
    qint64 count = 0;
    for (std::size_t child : grouping.childrenOf(id)) {
        count += 1 + countBelow(scenes, grouping, scenes[child].id, depth + 1);
    }
    return count;
}

template <SceneSequence C>
qint64 heightOf(const C& scenes, const Grouping& grouping, const QString& id, int depth) {
    if (depth > maxWalk) {
        return 0;
    }
    qint64 height = 0;
    for (std::size_t child : grouping.childrenOf(id)) {
        height = std::max(height, 1 + heightOf(scenes, grouping, scenes[child].id, depth + 1));
    }
    return height;
}

template <SceneSequence C> struct RowWalk {
    using S = typename C::value_type;

    const C& scenes;
    const Grouping& grouping;
    const Fold& fold;
    std::vector<Row<S>>& rows;
    // Ids of the rows from the top-level row down to the current one. A list that repeats an id
    // could otherwise lead the walk back into a row it is already under.
    QSet<QString> path;

    void visit(std::size_t index, qint64 depth) {
        const S& scene = scenes[index];
        const auto& children = grouping.childrenOf(scene.id);
        const bool open = !children.empty() && fold.opens(scene.id);
        rows.push_back(Row<S>{scene, depth, countBelow(scenes, grouping, scene.id, 0), open});
        if (!open) {
            return;
        }
        path.insert(scene.id);
        for (std::size_t child : children) {
            if (!path.contains(scenes[child].id)) {
                visit(child, depth + 1);
            }
        }
        path.remove(scene.id);
    }
};

} // namespace detail

// The visible rows in display order: top-level scenes in tree order, each open row followed by
// the rows of its children before its next sibling. Scenes whose parent chain never reaches a
// top-level scene (a cycle of parent links) have no row.
template <SceneSequence C> std::vector<Row<typename C::value_type>> rows(const C& scenes, const Fold& fold) {
    const detail::Grouping grouping = detail::groupAll(scenes);
    std::vector<Row<typename C::value_type>> result;
    detail::RowWalk<C> walk{scenes, grouping, fold, result, {}};
    for (std::size_t top : grouping.top) {
        walk.visit(top, 0);
    }
    return result;
}

// The scenes above the one with this id, from the top-level ancestor down to the direct parent;
// at most maxWalk of them, the nearest kept. Empty when the id is not in the list or its parent
// is not. When an id occurs twice in the list, the later record counts.
template <SceneSequence C> std::vector<typename C::value_type> ancestors(const QString& id, const C& scenes) {
    const std::size_t count = static_cast<std::size_t>(scenes.size());
    QHash<QString, std::size_t> byId;
    byId.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        byId.insert(scenes[i].id, i);
    }
    const auto self = byId.constFind(id);
    if (self == byId.constEnd()) {
        return {};
    }
    std::vector<std::size_t> chain; // nearest first
    std::optional<QString> next = scenes[*self].parentId;
    while (next && chain.size() < static_cast<std::size_t>(maxWalk)) {
        const auto parent = byId.constFind(*next);
        if (parent == byId.constEnd()) {
            break;
        }
        chain.push_back(*parent);
        next = scenes[*parent].parentId;
    }
    std::vector<typename C::value_type> result;
    result.reserve(chain.size());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        result.push_back(scenes[*it]);
    }
    return result;
}

// The scenes directly inside the id that are not archived, in tree order.
template <SceneSequence C> std::vector<typename C::value_type> children(const QString& id, const C& scenes) {
    const auto order = detail::treeOrder(
        scenes, [&](const auto& scene) { return !scene.isArchived && scene.parentId == id; });
    std::vector<typename C::value_type> result;
    result.reserve(order.size());
    for (std::size_t i : order) {
        result.push_back(scenes[i]);
    }
    return result;
}

// The id itself and every id below it; each id is visited once.
template <SceneSequence C> QSet<QString> descendants(const QString& id, const C& scenes) {
    const detail::Grouping grouping = detail::groupAll(scenes);
    QSet<QString> found{id};
    std::vector<QString> toVisit{id};
    while (!toVisit.empty()) {
        const QString current = std::move(toVisit.back());
        toVisit.pop_back();
        for (std::size_t child : grouping.childrenOf(current)) {
            const QString& childId = scenes[child].id;
            if (!found.contains(childId)) {
                found.insert(childId);
                toVisit.push_back(childId);
            }
        }
    }
    return found;
}

// How many levels of non-archived scenes lie below the id (0 for a leaf), counting at most
// maxWalk + 1 levels.
template <SceneSequence C> qint64 height(const QString& id, const C& scenes) {
    const detail::Grouping grouping =
        detail::group(scenes, [](const auto& scene) { return !scene.isArchived; });
    return detail::heightOf(scenes, grouping, id, 0);
}

// How many more levels of nesting are allowed below the id: the full budget for the world
// itself, else the budget less the scene's own level. Negative for scenes deeper than allowed.
template <SceneSequence C>
qint64 levelsLeft(const QString& id, const C& scenes, const std::optional<QString>& rootId = std::nullopt) {
    if (rootId && *rootId == id) {
        return maxDepth;
    }
    return maxDepth - (static_cast<qint64>(ancestors(id, scenes).size()) + 1);
}

// The rows to open so that the user's own recent scenes are visible, most recent first. A scene
// is considered once per placement: its key is the id, ">" and the parent id; scenes whose key is
// in `handled` open nothing, and every considered key is handed back for the caller to keep.
template <SceneSequence C> Reveal revealRecent(const C& scenes, const QSet<QString>& handled) {
    const std::size_t count = static_cast<std::size_t>(scenes.size());
    std::vector<std::size_t> recent;
    for (std::size_t i = 0; i < count; ++i) {
        if (scenes[i].isMine && !scenes[i].isArchived) {
            recent.push_back(i);
        }
    }
    const auto activity = [&](std::size_t i) {
        return scenes[i].lastActivityAt.value_or(model::TKDate::fromUnix(0));
    };
    std::stable_sort(recent.begin(), recent.end(),
                     [&](std::size_t a, std::size_t b) { return activity(b) < activity(a); });

    Reveal reveal;
    QSet<QString> opened;
    for (std::size_t i : recent) {
        const auto& scene = scenes[i];
        QString key = scene.id + QLatin1Char('>') + scene.parentId.value_or(QString());
        const bool seen = handled.contains(key);
        reveal.keys.append(std::move(key));
        if (seen) {
            continue;
        }
        for (const auto& ancestor : ancestors(scene.id, scenes)) {
            if (!opened.contains(ancestor.id)) {
                opened.insert(ancestor.id);
                reveal.open.append(ancestor.id);
            }
        }
    }
    return reveal;
}

} // namespace SceneTree
} // namespace tarvik::loomwork
