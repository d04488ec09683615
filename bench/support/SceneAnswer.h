#pragma once

// A scene fetch answer as the data store applies it, for the scene "s1" of the world "w1": a
// snapshot of the given cells, or a delta that changes them (each cell as the server writes it) and
// removes the cells with the `removed` ids.

#include "api/fetch/AppliedFetch.h"
#include "api/wire/FetchPayload.h"
#include "model/coding/CodingJSON.h"

#include <boost/json.hpp>

#include <string>
#include <string_view>

namespace tarvik::bench {

inline api::AppliedFetch sceneAnswer(bool snapshot, boost::json::array cells, const std::string& head,
                                     boost::json::array removed = {}) {
    boost::json::object payload{{"v", 1},
                                {"kind", snapshot ? "snapshot" : "delta"},
                                {"head", head},
                                {"assets", {{"changed", std::move(cells)}, {"removed", std::move(removed)}}},
                                {"scene",
                                 {{"id", "s1"},
                                  {"parentId", "w1"},
                                  {"rootSceneId", "w1"},
                                  {"name", "Launch"},
                                  {"description", ""},
                                  {"isArchived", false},
                                  {"createdAt", "2025-03-04T10:20:30.123Z"},
                                  {"updatedAt", "2025-03-05T11:00:00.000Z"}}}};
    const auto bytes = boost::json::serialize(payload);
    const auto decoded = model::sharedJSONDecoder().decode<api::ServerFetchPayload>(std::string_view(bytes));
    return api::AppliedFetch::fromPayload(decoded, QStringLiteral("s1"));
}

} // namespace tarvik::bench
