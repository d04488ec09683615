#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// The payload of the "scene_3d" kind: the address it shows and an optional title.
struct Scene3DWidgetData {
    QString url;
    std::optional<QString> title;

    TK_RECORD(Scene3DWidgetData, TK_FIELD(url, required), TK_FIELD(title, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::Scene3DWidgetData)
