#pragma once

#include "model/coding/TKDate.h"

#include <QString>

#include <concepts>
#include <optional>

namespace tarvik::loomwork {

// What the scene tree and the scene lists read of a scene record. A world is a scene without a
// parent; every other scene names the scene it sits in and the world at its root.
// The seven members are public data members of these types; the sort order may be any signed
// 64-bit integer type (qint64 and std::int64_t are distinct types on some platforms).
// clang-format off
template <typename T>
concept TreeScene =
    std::same_as<decltype(T::id), QString> &&
    std::same_as<decltype(T::parentId), std::optional<QString>> &&
    std::same_as<decltype(T::rootSceneId), std::optional<QString>> &&
    std::signed_integral<decltype(T::sortOrder)> && sizeof(decltype(T::sortOrder)) == 8 &&
    std::same_as<decltype(T::isArchived), bool> &&
    std::same_as<decltype(T::isMine), bool> &&
    std::same_as<decltype(T::lastActivityAt), std::optional<model::TKDate>>;
// clang-format on

// The id of the scene's world: its root scene id, else its parent id, else its own id.
template <TreeScene T> QString worldId(const T& scene) {
    if (scene.rootSceneId) {
        return *scene.rootSceneId;
    }
    if (scene.parentId) {
        return *scene.parentId;
    }
    return scene.id;
}

} // namespace tarvik::loomwork
