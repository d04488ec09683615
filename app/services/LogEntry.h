#pragma once

#include "model/coding/Coding.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvik::services {

// The levels of uploaded entries; debug lines travel as info.
enum class LogLevel { error, warn, info };

// Where an entry came from. Absent fields are left out of the JSON.
struct LogContext {
    std::optional<QString> userId;
    std::optional<QString> sceneId;
    std::optional<QString> orgId;
    std::optional<QString> conversationId;
    std::optional<QString> view;
    std::optional<QString> device;
    std::optional<QString> osVersion;
    std::optional<QString> appVersion;
    std::optional<QString> buildNumber;

    void encode(model::KeyedWriter& w) const;
};

// One uploaded log entry. Every text in it is already masked.
struct LogEntry {
    LogLevel level = LogLevel::info;
    QString message;
    std::optional<QString> error;
    std::optional<QString> stack;
    LogContext context;
    QString timestamp; // ISO 8601 in UTC without fractional seconds

    void encode(model::KeyedWriter& w) const;
};

// The body of POST "/api/logs".
struct LogRequest {
    std::vector<LogEntry> logs;

    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::services

namespace tarvik::model {
template <> struct EnumTraits<services::LogLevel> {
    static constexpr std::array<EnumText<services::LogLevel>, 3> table{{
        {services::LogLevel::error, "error"},
        {services::LogLevel::warn, "warn"},
        {services::LogLevel::info, "info"},
    }};
    static constexpr std::optional<services::LogLevel> fallback = std::nullopt;
};
} // namespace tarvik::model
