/*
 * Makes console lines and carries them to and from keyed data. Decoding goes through make, so
 * reading the same line twice gives two different ids, and comparing ids cannot show equal
 * content.
 */
#include "ConsoleLine.h"

#include <QUuid>

namespace tarvik::model {

ConsoleLine ConsoleLine::make(QString text, QString stream, std::optional<double> timestamp) {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(text), std::move(stream),
            timestamp};
}

ConsoleLine ConsoleLine::decode(const KeyedReader& r) {
    return make(r.decode<QString>("text"), r.decode<QString>("stream"), r.optional<double>("timestamp"));
}

void ConsoleLine::encode(KeyedWriter& w) const {
    w.encode("text", text);
    w.encode("stream", stream);
    w.encode("timestamp", timestamp);
}

} // namespace tarvik::model
