#pragma once

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "gallery" kind. Its images are kept as they came (an address, or an object
// with "url" and a caption) until the gallery view gives them a shape; a missing or null list is none.
struct GalleryWidgetData {
    std::optional<QString> title;
    std::vector<AnyCodable> images;

    TK_RECORD(GalleryWidgetData, TK_FIELD(title, optional), TK_FIELD(images, default))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::GalleryWidgetData)
