#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// The payload of the "video" kind.
struct VideoWidgetData {
    std::optional<QString> title;
    std::optional<QString> author;

    TK_RECORD(VideoWidgetData, TK_FIELD(title, optional), TK_FIELD(author, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::VideoWidgetData)
