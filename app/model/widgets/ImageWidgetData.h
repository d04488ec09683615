#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>

namespace tarvik::model {

// The payload of the "image" kind: the address it shows and an optional title.
struct ImageWidgetData {
    QString url;
    std::optional<QString> title;

    TK_RECORD(ImageWidgetData, TK_FIELD(url, required), TK_FIELD(title, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ImageWidgetData)
