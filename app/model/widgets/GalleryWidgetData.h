#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// The payload of the "gallery" kind.
struct GalleryWidgetData {
    std::optional<QString> title;

    TK_RECORD(GalleryWidgetData, TK_FIELD(title, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::GalleryWidgetData)
