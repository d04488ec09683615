#include "Conversation.h"

#include <QUuid>

namespace tarvik::model {

TokenUsage TokenUsage::decode(const KeyedReader& r) {
    TokenUsage u;
    u.inputTokens = r.decode<qint64>("inputTokens");
    u.outputTokens = r.decode<qint64>("outputTokens");
    u.totalTokens = r.decode<qint64>("totalTokens");
    u.estimatedCost = r.decode<double>("estimatedCost");
    return u;
}

void TokenUsage::encode(KeyedWriter& w) const {
    w.encode("inputTokens", inputTokens);
    w.encode("outputTokens", outputTokens);
    w.encode("totalTokens", totalTokens);
    w.encode("estimatedCost", estimatedCost);
}

Message Message::decode(const KeyedReader& r) {
    Message m;
    m.id = r.decode<QString>("id");
    m.role = r.decode<MessageRole>("role");
    m.content = r.decode<QString>("content");
    m.timestamp = r.decode<TKDate>("timestamp");
    m.fileUrls = r.decode<std::vector<QString>>("fileUrls");
    m.serverMessageId = r.optional<QString>("serverMessageId");
    return m;
}

void Message::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("role", role);
    w.encode("content", content);
    w.encode("timestamp", timestamp);
    w.encode("fileUrls", fileUrls);
    w.encode("serverMessageId", serverMessageId);
}

Conversation Conversation::empty(TKDate now) {
    Conversation c;
    c.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    c.createdAt = now;
    c.updatedAt = now;
    return c;
}

Conversation Conversation::decode(const KeyedReader& r) {
    Conversation c;
    c.id = r.decode<QString>("id");
    c.title = r.optional<QString>("title");
    c.sceneId = r.optional<QString>("sceneId");
    c.messages = r.decode<std::vector<Message>>("messages");
    c.createdAt = r.decode<TKDate>("createdAt");
    c.updatedAt = r.decode<TKDate>("updatedAt");
    c.runStatus = r.optional<QString>("runStatus");
    c.tokenUsage = r.optional<TokenUsage>("tokenUsage");
    return c;
}

void Conversation::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("title", title);
    w.encode("sceneId", sceneId);
    w.encode("messages", messages);
    w.encode("createdAt", createdAt);
    w.encode("updatedAt", updatedAt);
    w.encode("runStatus", runStatus);
    w.encode("tokenUsage", tokenUsage);
}

} // namespace tarvik::model
