/*
 * Reads and writes MCP servers and their tools under JSON keys equal to the field names. A
 * server's tool list goes through MCPTool's own pair, so a key changed in one direction must
 * change in the other.
 */
#include "MCPServer.h"

namespace tarvik::model {

// Fills the struct by position: the values must follow the declaration order, and as all four are
// QString, a swap would still compile.
MCPTool MCPTool::decode(const KeyedReader& r) {
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.decode<QString>("description"),
            r.decode<QString>("providerId")};
}

void MCPTool::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("providerId", providerId);
}

MCPServer MCPServer::decode(const KeyedReader& r) {
    MCPServer s;
    s.id = r.decode<QString>("id");
    s.providerId = r.decode<QString>("providerId");
    s.displayName = r.decode<QString>("displayName");
    s.status = r.decode<MCPConnectionStatus>("status");
    s.lastConnectedAt = r.optional<TKDate>("lastConnectedAt");
    s.availableTools = r.decode<std::vector<MCPTool>>("availableTools");
    return s;
}

void MCPServer::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("providerId", providerId);
    w.encode("displayName", displayName);
    w.encode("status", status);
    w.encode("lastConnectedAt", lastConnectedAt);
    w.encode("availableTools", availableTools);
}

} // namespace tarvik::model
