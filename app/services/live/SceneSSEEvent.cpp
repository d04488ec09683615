/*
 * Reduces one JSON payload of the stream to its event type, failing when neither accepted key has
 * a value.
 */
#include "SceneSSEEvent.h"

#include "model/coding/DecodingError.h"

namespace tarvik::services::live {

SceneSSEEvent SceneSSEEvent::decode(const model::KeyedReader& r) {
    if (r.hasValue("type"))
        return {r.decode<QString>("type")};
    // Reached only without a usable "type": {"type":"delta","kind":"pulse"} gives "delta",
    // {"type":null,"kind":"pulse"} gives "pulse".
    if (r.hasValue("kind"))
        return {r.decode<QString>("kind")};
    throw model::DecodingError(model::DecodingError::Kind::keyNotFound, r.codingPath(),
                               "No value for key \"type\": Expected either type or kind");
}

SceneSSEEvent SceneSSEEvent::fromJSON(const QByteArray& payload) {
    return model::plainJSONDecoder().decode<SceneSSEEvent>(payload);
}

} // namespace tarvik::services::live
