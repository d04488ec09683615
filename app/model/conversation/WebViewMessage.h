#pragma once

#include "model/coding/Hashing.h"
#include "model/workspace/FileRef.h"
#include "model/workspace/LocationAttachment.h"
#include "model/workspace/ScheduleConfig.h"

#include <QString>

#include <optional>
#include <tuple>
#include <vector>

namespace tarvik::model {

// A message handed to a job's chat page: what the composer gathered for one send.
struct WebViewMessage {
    QString id;
    QString text;
    std::optional<QString> agentId;
    std::vector<QString> assetIds;
    std::vector<QString> fileUrls;
    std::vector<FileRef> files;
    std::vector<LocationAttachment> locations;
    std::optional<std::vector<AnchorRef>> anchors;
    std::optional<QString> sceneId;
    bool isPrivate = false;
    std::optional<QString> reasoningEffort;

    // Equal when every field is; the message is only held and compared, never hashed (file
    // references have no hash).
    friend bool operator==(const WebViewMessage& a, const WebViewMessage& b) {
        const auto fields = [](const WebViewMessage& m) {
            return std::tie(m.id, m.text, m.agentId, m.assetIds, m.fileUrls, m.files, m.locations, m.anchors,
                            m.sceneId, m.isPrivate, m.reasoningEffort);
        };
        return fieldsEqual(fields(a), fields(b));
    }
};

} // namespace tarvik::model
