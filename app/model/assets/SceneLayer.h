#pragma once

#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// One layer of a scene into which cells and jobs are sorted. Identified by `id`.
struct SceneLayerInfo {
    enum class Kind { personal, public_, custom };

    QString id;
    QString slug;
    QString name;
    QString detail;
    Kind kind = Kind::custom;
    qint64 sortOrder = 0;

    TK_RECORD(SceneLayerInfo, TK_FIELD(id, required), TK_FIELD(slug, required), TK_FIELD(name, required),
              TK_FIELD(detail, required), TK_FIELD(kind, required), TK_FIELD(sortOrder, required))
};

// A destination offered when a cell moves to another layer.
struct SceneLayerDestination {
    std::optional<QString> value;
    QString label;
    QString detail;
    QString kind;

    TK_RECORD(SceneLayerDestination, TK_FIELD(value, optional), TK_FIELD(label, required),
              TK_FIELD(detail, required), TK_FIELD(kind, required))
};

// Any text outside the three reads as `custom`; creating a kind from raw text (enumFromText) gives
// none for those.
template <> struct EnumTraits<SceneLayerInfo::Kind> {
    static constexpr std::array<EnumText<SceneLayerInfo::Kind>, 3> table{{
        {SceneLayerInfo::Kind::personal, "personal"},
        {SceneLayerInfo::Kind::public_, "public"},
        {SceneLayerInfo::Kind::custom, "custom"},
    }};
    static constexpr std::optional<SceneLayerInfo::Kind> fallback = SceneLayerInfo::Kind::custom;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::SceneLayerInfo)
TK_STD_HASH(tarvik::model::SceneLayerDestination)
