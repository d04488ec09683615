#pragma once

#include "model/coding/CodingJSON.h"

#include <QString>

#include <optional>
#include <utility>

namespace tarvik::device {

// The one result of every local tool call: the text handed back to the agent, whether the call
// failed and, for some failures, a word for its kind and a link that helps the person fix it.
struct LocalToolResult {
    QString output;
    bool isError = false;
    std::optional<QString> errorType;
    std::optional<QString> helpUrl;

    static LocalToolResult success(QString output) {
        return {std::move(output), false, std::nullopt, std::nullopt};
    }
    // Overloads rather than defaulted optionals: GCC 12 at -O1 takes the move of a defaulted empty
    // optional for a read of uninitialised memory (a false -Wmaybe-uninitialized).
    static LocalToolResult failure(QString message) {
        return {std::move(message), true, std::nullopt, std::nullopt};
    }
    static LocalToolResult failure(QString message, QString errorType) {
        return {std::move(message), true, std::move(errorType), std::nullopt};
    }
    static LocalToolResult failure(QString message, QString errorType, QString helpUrl) {
        return {std::move(message), true, std::move(errorType), std::move(helpUrl)};
    }
    friend bool operator==(const LocalToolResult&, const LocalToolResult&) = default;
};

// Compact JSON text of an object or an array; "{}" when the value has no JSON form (a number
// that is not finite) or is neither.
QString jsonText(const boost::json::value& value);

} // namespace tarvik::device
