#include "ConversationRecords.h"

#include <QUuid>

namespace tarvik::api {

namespace {

QString messageId(const model::KeyedReader& r) {
    if (const auto v = r.find("id")) {
        const auto& json = v->json();
        if (json.is_string())
            return v->text();
        // An integral number (also 42.0 or 1e2) gives its decimal digits.
        if (json.is_number())
            if (const auto whole = v->tryDecode<qint64>())
                return QString::number(*whole);
    }
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> textAt(const model::KeyedReader& r, std::string_view key) {
    if (const auto v = r.find(key); v && v->isString())
        return v->text();
    return std::nullopt;
}

} // namespace

ServerMessage ServerMessage::decode(const model::KeyedReader& r) {
    ServerMessage m;
    m.id = messageId(r);
    m.role = r.decode<QString>("role");
    m.content = r.decode<QString>("content");
    if (auto t = textAt(r, "createdAt"))
        m.createdAt = std::move(*t);
    else if (auto t2 = textAt(r, "created_at"))
        m.createdAt = std::move(*t2);
    else if (auto t3 = textAt(r, "timestamp"))
        m.createdAt = std::move(*t3);
    else
        m.createdAt = model::formatISO8601(model::TKDate::systemNow(), false);
    m.fileUrls = r.lenient<std::vector<QString>>("fileUrls");
    return m;
}

void ServerMessage::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("role", role);
    w.encode("content", content);
    w.encode("createdAt", createdAt);
    w.encode("fileUrls", fileUrls);
}

ServerConversation ServerConversation::decode(const model::KeyedReader& r) {
    ServerConversation c;
    c.id = r.decode<QString>("id");
    c.title = r.optional<QString>("title");
    c.sceneId = r.optional<QString>("sceneId");
    c.status = r.optional<QString>("status");
    c.runStatus = r.optional<QString>("runStatus");
    c.parentJobId = r.optional<QString>("parentJobId");
    c.schedule = r.optional<model::ScheduleConfig>("schedule");
    c.agentId = r.optional<QString>("agentId");
    c.autoApprove = r.optional<bool>("autoApprove");
    c.isDone = r.optional<bool>("isDone");
    c.isArchived = r.optional<bool>("isArchived");
    c.prompt = r.optional<QString>("prompt");
    c.assetIds = r.optional<std::vector<QString>>("assetIds");
    c.affectedAssetIds = r.optional<std::vector<QString>>("affectedAssetIds");
    c.lastMessage = r.optional<QString>("lastMessage");
    c.userId = r.optional<QString>("userId");
    c.userName = r.optional<QString>("userName");
    c.userUsername = r.optional<QString>("userUsername");
    c.userAvatarUrl = r.optional<QString>("userAvatarUrl");
    c.agentIcon = r.optional<QString>("agentIcon");
    c.agentColor = r.optional<QString>("agentColor");
    c.agentName = r.optional<QString>("agentName");
    c.nextRunAt = r.optional<QString>("nextRunAt");
    c.createdAt = r.decode<QString>("createdAt");
    c.updatedAt = r.decode<QString>("updatedAt");
    c.messages = r.optional<std::vector<ServerMessage>>("messages");
    c.tokenUsage = r.optional<ServerTokenUsage>("tokenUsage");
    c.messageCount = r.optional<qint64>("messageCount");
    return c;
}

} // namespace tarvik::api
