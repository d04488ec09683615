#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>

namespace tarvik::model {

// One view (widget rendering) that a cell of an asset type can show. Identified by `id`.
struct AssetTypeView {
    QString id;
    QString name;
    QString icon;
    QString widgetType;
    std::optional<QString> description;

    TK_RECORD_FIELDS(AssetTypeView, id, name, icon, widgetType, description)

    static AssetTypeView decode(const KeyedReader& r) {
        AssetTypeView v;
        v.id = r.decode<QString>("id");
        v.name = r.decode<QString>("name");
        v.icon = r.decode<QString>("icon");
        v.widgetType = r.decode<QString>("widgetType");
        v.description = r.optional<QString>("description");
        return v;
    }
    void encode(KeyedWriter& w) const {
        w.encode("id", id);
        w.encode("name", name);
        w.encode("icon", icon);
        w.encode("widgetType", widgetType);
        w.encode("description", description);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::AssetTypeView)
