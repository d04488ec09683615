#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/Utf8Text.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "document" kind: a note's text or a linked document. Every field is optional. The
// text is kept as its bytes: a scene's notes are many and long, and only those drawn are read.
struct DocumentWidgetData {
    std::optional<Utf8Text> content;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<qint64> wordCount;
    std::optional<qint64> readingTimeMinutes;
    std::optional<std::vector<QString>> tags;
    std::optional<QString> sourceUrl;
    std::optional<QString> updatedAt; // the server's text as sent
    std::optional<QString> format;

    TK_RECORD(DocumentWidgetData, TK_FIELD(content, optional), TK_FIELD(title, optional),
              TK_FIELD(subtitle, optional), TK_FIELD(wordCount, optional),
              TK_FIELD(readingTimeMinutes, optional), TK_FIELD(tags, optional), TK_FIELD(sourceUrl, optional),
              TK_FIELD(updatedAt, optional), TK_FIELD(format, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::DocumentWidgetData)
