#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

    TK_RECORD(AssetExperienceManifest, TK_FIELD(id, required), TK_FIELD(version, required),
              TK_FIELD(entrypoint, required), TK_FIELD(bundleUrl, required), TK_FIELD(sha256, required),
              TK_FIELD(bytes, optional), TK_FIELD(contentType, optional), TK_FIELD(capabilities, optional),
              TK_FIELD(minClientVersion, optional))
};

} // namespace tarvik::api
