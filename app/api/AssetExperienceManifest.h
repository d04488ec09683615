#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The manifest of a downloadable web experience that draws a cell
// ("/api/asset-experiences/<id>/manifest").
struct AssetExperienceManifest {
    QString id;
    QString version;
    QString entrypoint;
    QString bundleUrl;
    QString sha256; // lower-case hexadecimal digest of the bundle
    std::optional<qint64> bytes;
    std::optional<QString> contentType;
    std::optional<std::vector<QString>> capabilities;
    std::optional<QString> minClientVersion;

    static AssetExperienceManifest decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;

    TK_RECORD_FIELDS(AssetExperienceManifest, id, version, entrypoint, bundleUrl, sha256, bytes, contentType,
                     capabilities, minClientVersion)
};

} // namespace tarvik::api
