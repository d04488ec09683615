#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvik::model {

// Who wrote a chat message.
enum class MessageRole { user, assistant };

template <> struct EnumTraits<MessageRole> {
    static constexpr std::array<EnumText<MessageRole>, 2> table{{
        {MessageRole::user, "user"},
        {MessageRole::assistant, "assistant"},
    }};
    // Any other text fails the message.
    static constexpr std::optional<MessageRole> fallback = std::nullopt;
};

// The token use and estimated cost (US dollars) of a job so far.
struct TokenUsage {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 totalTokens = 0;
    double estimatedCost = 0;

    TK_RECORD(TokenUsage, TK_FIELD(inputTokens, required), TK_FIELD(outputTokens, required),
              TK_FIELD(totalTokens, required), TK_FIELD(estimatedCost, required))
};

// One turn of a job's chat. Messages made from the server's job record carry the server's id both in
// `id` and in `serverMessageId`.
struct Message {
    QString id;
    MessageRole role = MessageRole::user;
    QString content;
    TKDate timestamp;
    std::vector<QString> fileUrls;
    std::optional<QString> serverMessageId;

    TK_RECORD(Message, TK_FIELD(id, required), TK_FIELD(role, required), TK_FIELD(content, required),
              TK_FIELD(timestamp, required), TK_FIELD(fileUrls, required),
              TK_FIELD(serverMessageId, optional))
};

// The compact copy of one job's chat that native code keeps. Deliberately without equality: two
// copies of a conversation are told apart by their holder, not by value.
struct Conversation {
    QString id;
    std::optional<QString> title;
    std::optional<QString> sceneId;
    std::vector<Message> messages;
    TKDate createdAt;
    TKDate updatedAt;
    std::optional<QString> runStatus; // the server's word, carried and never interpreted
    std::optional<TokenUsage> tokenUsage;

    // A new, empty conversation: a fresh upper-case UUID as id, both times `now`.
    static Conversation empty(TKDate now);

    TK_RECORD(Conversation, TK_FIELD(id, required), TK_FIELD(title, optional), TK_FIELD(sceneId, optional),
              TK_FIELD(messages, required), TK_FIELD(createdAt, required), TK_FIELD(updatedAt, required),
              TK_FIELD(runStatus, optional), TK_FIELD(tokenUsage, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::TokenUsage)
TK_STD_HASH(tarvik::model::Message)
