#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// The payload of the "video" kind: the stream's address and its poster picture, with a title and
// an author.
struct VideoWidgetData {
    std::optional<QString> title;
    std::optional<QString> author;
    std::optional<QString> url;
    std::optional<QString> thumbnailUrl;

    TK_RECORD(VideoWidgetData, TK_FIELD(title, optional), TK_FIELD(author, optional), TK_FIELD(url, optional),
              TK_FIELD(thumbnailUrl, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::VideoWidgetData)
