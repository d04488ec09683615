#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>

namespace tarvik::model {

// The payload of the "video" kind.
struct VideoWidgetData {
    std::optional<QString> title;
    std::optional<QString> author;

    TK_RECORD_FIELDS(VideoWidgetData, title, author)

    static VideoWidgetData decode(const KeyedReader& r) {
        return {r.optional<QString>("title"), r.optional<QString>("author")};
    }
    void encode(KeyedWriter& w) const {
        w.encode("title", title);
        w.encode("author", author);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::VideoWidgetData)
