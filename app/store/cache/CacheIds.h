#pragma once

// How ids meet the cache: the id test that decides whether a cached list is usable, the de-duplication
// of cells before they are written, and the file-name form of an id.

#include "model/assets/Asset.h"
#include "store/state/SharedValue.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tarvik::store {

// The id as the cache compares it: white space and line breaks removed from both ends.
inline QString trimmedId(const QString& id) {
    return id.trimmed();
}

// True when no element's trimmed id is empty and no two trimmed ids are equal. An empty list passes.
template <class T> bool idsAreValid(const std::vector<T>& items) {
    QSet<QString> seen;
    seen.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) {
        const QString id = trimmedId(item.id);
        if (id.isEmpty() || seen.contains(id))
            return false;
        seen.insert(id);
    }
    return true;
}

// Drops cells with a blank id and keeps, for every trimmed id, only the last cell that carries it,
// in the order in which those last cells stood.
std::vector<model::Asset> uniqueAssets(const std::vector<model::Asset>& assets);
std::vector<model::Asset> uniqueAssets(std::vector<model::Asset>&& assets);
// The same for cells held shared.
std::vector<SharedValue<model::Asset>> uniqueCells(std::vector<SharedValue<model::Asset>>&& cells);

// The form of a server id inside a file or folder name: the base64url text (no padding) of its UTF-8
// bytes, a surrogate without its partner written as the three bytes of its unit (never replaced).
// It is reversible, so two ids never share a name, and its alphabet (letters, digits, "-", "_")
// cannot form a path separator, "." or "..", whatever the id holds.
//
// An id whose text would pass kMaxReversibleName characters (ids over 186 bytes) could not be a file
// name with its prefix or suffix: it is named "h." and the hex SHA-256 of its UTF-8 bytes instead.
// The "." never occurs in the reversible form, so the two forms never meet. The world, scene and
// conversation records carry their id, and their reads check it.
QString cacheNameForId(const QString& id);
inline constexpr qsizetype kMaxReversibleName = 248;

} // namespace tarvik::store
