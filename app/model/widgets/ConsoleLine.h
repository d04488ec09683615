#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>

namespace tarvik::model {

// One line of console output. `id` is a local identity made when the line is made or read; it is
// never written to JSON.
struct ConsoleLine {
    QString id;
    QString text;
    QString stream; // "stdout", "stderr", ...
    std::optional<double> timestamp;

    TK_RECORD_FIELDS(ConsoleLine, id, text, stream, timestamp)

    static ConsoleLine make(QString text, QString stream, std::optional<double> timestamp = {});
    static ConsoleLine decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::ConsoleLine)
