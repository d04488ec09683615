#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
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

    TK_RECORD(ServerConversation, TK_FIELD(id, required), TK_FIELD(title, optional),
              TK_FIELD(sceneId, optional), TK_FIELD(status, optional), TK_FIELD(runStatus, optional),
              TK_FIELD(parentJobId, optional), TK_FIELD(schedule, optional), TK_FIELD(agentId, optional),
              TK_FIELD(autoApprove, optional), TK_FIELD(isDone, optional), TK_FIELD(isArchived, optional),
              TK_FIELD(prompt, optional), TK_FIELD(assetIds, optional), TK_FIELD(affectedAssetIds, optional),
              TK_FIELD(lastMessage, optional), TK_FIELD(userId, optional), TK_FIELD(userName, optional),
              TK_FIELD(userUsername, optional), TK_FIELD(userAvatarUrl, optional),
              TK_FIELD(agentIcon, optional), TK_FIELD(agentColor, optional), TK_FIELD(agentName, optional),
              TK_FIELD(nextRunAt, optional), TK_FIELD(createdAt, required), TK_FIELD(updatedAt, required),
              TK_FIELD(messages, optional), TK_FIELD(tokenUsage, optional), TK_FIELD(messageCount, optional))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::ServerMessage)
