#pragma once

#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// One view (widget rendering) that a cell of an asset type can show. Identified by `id`.
struct AssetTypeView {
    QString id;
    QString name;
    QString icon;
    QString widgetType;
    std::optional<QString> description;

    TK_RECORD(AssetTypeView, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(icon, required),
              TK_FIELD(widgetType, required), TK_FIELD(description, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::AssetTypeView)
