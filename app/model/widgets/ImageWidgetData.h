#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>

namespace tarvik::model {

// The payload of the "image" kind: the address it shows and an optional title.
struct ImageWidgetData {
    QString url;
    std::optional<QString> title;

    TK_RECORD_FIELDS(ImageWidgetData, url, title)

    static ImageWidgetData decode(const KeyedReader& r) {
        return {r.decode<QString>("url"), r.optional<QString>("title")};
    }
    void encode(KeyedWriter& w) const {
        w.encode("url", url);
        w.encode("title", title);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ImageWidgetData)
