/*
 * Holds the plain records for MCP servers, the tools they offer and the connection state. A server
 * owns its tools by value, so copying it copies the list too. Each tool also carries a providerId
 * of its own, next to the one on the server.
 */
#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {

enum class MCPConnectionStatus { connected, disconnected, connecting, error };

template <> struct EnumTraits<MCPConnectionStatus> {
    // These texts, not the enumerator names, stand for the states, so renaming an enumerator
    // leaves them as they are. A new state needs a row here and a larger array size.
    static constexpr std::array<EnumText<MCPConnectionStatus>, 4> table{
        {{MCPConnectionStatus::connected, "connected"},
         {MCPConnectionStatus::disconnected, "disconnected"},
         {MCPConnectionStatus::connecting, "connecting"},
         {MCPConnectionStatus::error, "error"}}};
    static constexpr std::optional<MCPConnectionStatus> fallback = std::nullopt;
};

// One tool that an MCP server offers. Identified by `id`.
struct MCPTool {
    // MCPTool::decode fills these four by position, so their order matters.
    QString id;
    QString name;
    QString description;
    QString providerId;

    TK_RECORD(MCPTool, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(description, required),
              TK_FIELD(providerId, required))
};

// One connected MCP server with its state and tools. Identified by `id`.
struct MCPServer {
    QString id;
    QString providerId;
    QString displayName;
    MCPConnectionStatus status = MCPConnectionStatus::disconnected;
    std::optional<TKDate> lastConnectedAt;
    std::vector<MCPTool> availableTools;

    TK_RECORD(MCPServer, TK_FIELD(id, required), TK_FIELD(providerId, required),
              TK_FIELD(displayName, required), TK_FIELD(status, required),
              TK_FIELD(lastConnectedAt, optional), TK_FIELD(availableTools, required))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::MCPTool)
TK_STD_HASH(tarvik::model::MCPServer)
