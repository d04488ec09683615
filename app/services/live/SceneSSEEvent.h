#pragma once

#include "model/coding/Coding.h"

#include <QByteArray>
#include <QString>

namespace tarvik::services::live {

// One event of a scene's stream. Only its type is read: "type", or "kind" when "type" is absent or
// null. Every other key is ignored.
struct SceneSSEEvent {
    QString type;

    friend bool operator==(const SceneSSEEvent&, const SceneSSEEvent&) = default;
    static SceneSSEEvent decode(const model::KeyedReader& r);
    // The event of one data line's JSON; throws DecodingError.
    static SceneSSEEvent fromJSON(const QByteArray& payload);
};

} // namespace tarvik::services::live
