#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/ScheduleConfig.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The token use of a job as the server sends it: four required numbers, the same record the
// application keeps.
using ServerTokenUsage = model::TokenUsage;

// One message of a job as the server sends it. Only "role" and "content" are required; the id, the
// time and the file list fall back instead of failing (see decode).
struct ServerMessage {
    QString id;
    QString role;
    QString content;
    QString createdAt;
    std::optional<std::vector<QString>> fileUrls;

    TK_RECORD_FIELDS(ServerMessage, id, role, content, createdAt, fileUrls)

    // id: the text, or an integer's decimal digits, else a fresh upper-case UUID. createdAt: the text
    // under "createdAt", else "created_at", else "timestamp", else the current time (UTC, whole
    // seconds). fileUrls: none unless an array of texts.
    static ServerMessage decode(const model::KeyedReader& r);
    // "id", "role", "content", "createdAt" always; "fileUrls" when present.
    void encode(model::KeyedWriter& w) const;
};

// One job (a conversation on the server). Times stay the server's text.
struct ServerConversation {
    QString id;
    std::optional<QString> title;
    std::optional<QString> sceneId;
    std::optional<QString> status;
    std::optional<QString> runStatus;
    std::optional<QString> parentJobId;
    std::optional<model::ScheduleConfig> schedule;
    std::optional<QString> agentId;
    std::optional<bool> autoApprove;
    std::optional<bool> isDone;
    std::optional<bool> isArchived;
    std::optional<QString> prompt;
    std::optional<std::vector<QString>> assetIds;
    std::optional<std::vector<QString>> affectedAssetIds;
    std::optional<QString> lastMessage;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> userUsername;
    std::optional<QString> userAvatarUrl;
    std::optional<QString> agentIcon;
    std::optional<QString> agentColor;
    std::optional<QString> agentName;
    std::optional<QString> nextRunAt;
    QString createdAt;
    QString updatedAt;
    std::optional<std::vector<ServerMessage>> messages;
    std::optional<ServerTokenUsage> tokenUsage;
    std::optional<qint64> messageCount;

    static ServerConversation decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::ServerMessage)
