#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

namespace tarvik::model {

// A reference to an uploaded file, sent along with a job's messages.
struct FileRef {
    QString name;
    QString url;
    std::optional<QString> mimeType;
    std::optional<qint64> size;
    std::optional<QString> sha256;

    friend bool operator==(const FileRef& a, const FileRef& b) {
        return fieldsEqual(std::tie(a.name, a.url, a.mimeType, a.size, a.sha256),
                           std::tie(b.name, b.url, b.mimeType, b.size, b.sha256));
    }

    static FileRef decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
    // For message and request bodies: "name" and "url", and each other key only when present. Its
    // keys are as written here; no encoder converts them.
    boost::json::object asDictionary() const;
};

} // namespace tarvik::model
