#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "document" kind: a note's text or a linked document. Every field is optional.
struct DocumentWidgetData {
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<qint64> wordCount;
    std::optional<qint64> readingTimeMinutes;
    std::optional<std::vector<QString>> tags;
    std::optional<QString> sourceUrl;
    std::optional<QString> updatedAt; // the server's text as sent
    std::optional<QString> format;

    TK_RECORD_FIELDS(DocumentWidgetData, content, title, subtitle, wordCount, readingTimeMinutes, tags,
                     sourceUrl, updatedAt, format)

    static DocumentWidgetData decode(const KeyedReader& r) {
        DocumentWidgetData d;
        d.content = r.optional<QString>("content");
        d.title = r.optional<QString>("title");
        d.subtitle = r.optional<QString>("subtitle");
        d.wordCount = r.optional<qint64>("wordCount");
        d.readingTimeMinutes = r.optional<qint64>("readingTimeMinutes");
        d.tags = r.optional<std::vector<QString>>("tags");
        d.sourceUrl = r.optional<QString>("sourceUrl");
        d.updatedAt = r.optional<QString>("updatedAt");
        d.format = r.optional<QString>("format");
        return d;
    }
    void encode(KeyedWriter& w) const {
        w.encode("content", content);
        w.encode("title", title);
        w.encode("subtitle", subtitle);
        w.encode("wordCount", wordCount);
        w.encode("readingTimeMinutes", readingTimeMinutes);
        w.encode("tags", tags);
        w.encode("sourceUrl", sourceUrl);
        w.encode("updatedAt", updatedAt);
        w.encode("format", format);
    }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::DocumentWidgetData)
