#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>

namespace tarvik::model {

// The payload of the "gallery" kind.
struct GalleryWidgetData {
    std::optional<QString> title;

    TK_RECORD_FIELDS(GalleryWidgetData, title)

    static GalleryWidgetData decode(const KeyedReader& r) { return {r.optional<QString>("title")}; }
    void encode(KeyedWriter& w) const { w.encode("title", title); }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::GalleryWidgetData)
