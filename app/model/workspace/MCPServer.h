#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {

enum class MCPConnectionStatus { connected, disconnected, connecting, error };

template <> struct EnumTraits<MCPConnectionStatus> {
    static constexpr std::array<EnumText<MCPConnectionStatus>, 4> table{
        {{MCPConnectionStatus::connected, "connected"},
         {MCPConnectionStatus::disconnected, "disconnected"},
         {MCPConnectionStatus::connecting, "connecting"},
         {MCPConnectionStatus::error, "error"}}};
    static constexpr std::optional<MCPConnectionStatus> fallback = std::nullopt;
};

// One tool that an MCP server offers. Identified by `id`.
struct MCPTool {
    QString id;
    QString name;
    QString description;
    QString providerId;

    TK_RECORD_FIELDS(MCPTool, id, name, description, providerId)
    static MCPTool decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// One connected MCP server with its state and tools. Identified by `id`.
struct MCPServer {
    QString id;
    QString providerId;
    QString displayName;
    MCPConnectionStatus status = MCPConnectionStatus::disconnected;
    std::optional<TKDate> lastConnectedAt;
    std::vector<MCPTool> availableTools;

    TK_RECORD_FIELDS(MCPServer, id, providerId, displayName, status, lastConnectedAt, availableTools)
    static MCPServer decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MCPTool)
TK_STD_HASH(tarvik::model::MCPServer)
