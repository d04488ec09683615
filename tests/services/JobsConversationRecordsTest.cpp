// The chat records a job becomes: their JSON form through the shared coder, and what fails them.

#include "model/coding/CodingJSON.h"
#include "model/conversation/Conversation.h"

#include <gtest/gtest.h>

namespace tarvik::services::test {
namespace {

using model::Conversation;
using model::DecodingError;
using model::Message;
using model::MessageRole;
using model::TokenUsage;

const char* kMessage =
    R"({"id":"m1","role":"user","content":"hi","timestamp":"2024-05-01T10:00:00Z","fileUrls":[]})";

std::string conversationWith(const std::string& message, const std::string& extra = {}) {
    return R"({"id":"c1","messages":[)" + message +
           R"(],"createdAt":1.5,"updatedAt":"2024-05-01T10:00:00.250Z")" + extra + "}";
}

TEST(JobsConversationRecords, OptionalFieldsStayAbsentBothWays) {
    const auto c = model::sharedJSONDecoder().decode<Conversation>(conversationWith(kMessage));
    EXPECT_FALSE(c.title);
    EXPECT_FALSE(c.sceneId);
    EXPECT_FALSE(c.runStatus);
    EXPECT_FALSE(c.tokenUsage);
    EXPECT_EQ(c.createdAt, model::TKDate::fromReference(1.5));
    const auto written = model::parseJSON(model::sharedJSONEncoder().encode(c)).as_object();
    for (const char* key : {"title", "scene_id", "run_status", "token_usage"})
        EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_FALSE(written.at("messages").as_array()[0].as_object().contains("server_message_id"));
}

TEST(JobsConversationRecords, WhatFailsAConversation) {
    struct Case {
        const char* name;
        std::string json;
        std::string description; // a part of the error text, or "" for any
    };
    const std::vector<Case> cases{
        {"a system message",
         conversationWith(R"({"id":"m","role":"system","content":"","timestamp":1,"fileUrls":[]})"), ""},
        {"a message without file list",
         conversationWith(R"({"id":"m","role":"user","content":"","timestamp":1})"), ""},
        {"usage without cost",
         conversationWith(kMessage, R"(,"tokenUsage":{"inputTokens":1,"outputTokens":2,"totalTokens":3})"),
         ""},
        {"usage with a fractional count",
         conversationWith(
             kMessage,
             R"(,"tokenUsage":{"inputTokens":1.5,"outputTokens":2,"totalTokens":3,"estimatedCost":0})"),
         ""},
        {"a date in words", R"({"id":"c","messages":[],"createdAt":"yesterday","updatedAt":1})",
         "Invalid date: yesterday"},
        {"no messages", R"({"id":"c","createdAt":1,"updatedAt":1})", ""},
    };
    for (const auto& c : cases) {
        try {
            model::sharedJSONDecoder().decode<Conversation>(c.json);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const DecodingError& e) {
            if (!c.description.empty()) {
                EXPECT_NE(std::string(e.what()).find(c.description), std::string::npos)
                    << c.name << ": " << e.what();
            }
        }
    }
}

TEST(JobsConversationRecords, SurvivesTheSharedCoderWithEveryField) {
    Conversation c = Conversation::empty(model::TKDate::fromReference(700.25));
    c.title = QStringLiteral("Digest");
    c.sceneId = QStringLiteral("s1");
    c.runStatus = QStringLiteral("running");
    c.tokenUsage = TokenUsage{10, 5, 15, 0.0125};
    c.messages.push_back({QStringLiteral("m1"),
                          MessageRole::assistant,
                          QStringLiteral("Done"),
                          model::TKDate::fromReference(701),
                          {QStringLiteral("https://f/1")},
                          QStringLiteral("m1")});
    EXPECT_EQ(c.id.size(), 36);
    EXPECT_EQ(c.id, c.id.toUpper());

    const QByteArray bytes = model::sharedJSONEncoder().encode(c);
    EXPECT_TRUE(bytes.contains("\"scene_id\":\"s1\""));
    EXPECT_TRUE(bytes.contains("\"server_message_id\":\"m1\""));
    const auto back = model::sharedJSONDecoder().decode<Conversation>(bytes);
    EXPECT_EQ(back.id, c.id);
    EXPECT_EQ(back.title, c.title);
    EXPECT_EQ(back.sceneId, c.sceneId);
    EXPECT_EQ(back.runStatus, c.runStatus);
    EXPECT_EQ(back.tokenUsage, c.tokenUsage);
    EXPECT_EQ(back.messages, c.messages);
    EXPECT_EQ(back.createdAt, c.createdAt);
    EXPECT_EQ(back.updatedAt, c.updatedAt);
}

TEST(JobsConversationRecords, MessagesDifferByTheirServerId) {
    const auto plain = model::sharedJSONDecoder().decode<Message>(std::string(kMessage));
    Message withServerId = plain;
    withServerId.serverMessageId = QStringLiteral("m1");
    EXPECT_FALSE(plain.serverMessageId);
    EXPECT_NE(plain, withServerId);
    EXPECT_EQ(plain, model::sharedJSONDecoder().decode<Message>(std::string(kMessage)));
}

} // namespace
} // namespace tarvik::services::test
