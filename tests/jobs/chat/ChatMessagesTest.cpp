// The chat page's actions, as the bridge hands them to the host.
#include "jobs/chat/ChatPageMessages.h"
#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;

// Posts JSON bodies shaped like the chat page's messages straight to handleChatPageMessage,
// without a bridge or web view, and checks what comes out. The callbacks turn what they receive
// into a short tagged string in `calls`, so one comparison covers which callback ran, with which
// values and how often. Effects other than callbacks land in the fixture: the ready and streaming
// flags, the clipboard text and the captured log. post() empties `calls` first but leaves those
// others alone, so they build up over a test until it clears them.
class ChatMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        logs = std::make_shared<testing::CapturedLog>();
        // The sink is global to the process, so TearDown has to unset it; otherwise later tests
        // would go on logging into this fixture's capture.
        model::setLogSink(logs);
        callbacks.onReady = [this] { calls.push_back(u"ready"_s); };
        callbacks.onCopy = [this](const QString& t) { calls.push_back(u"copy:"_s + t); };
        callbacks.onImageTap = [this](const model::ImageGalleryPayload& p) {
            // The payload's id holds the start index and the addresses, as in "2|a|b|c", so this
            // one string checks both the index chosen and the list kept.
            calls.push_back(u"image:"_s + p.id());
        };
        callbacks.onOpenAssetPreview = [this](const model::Asset& a) {
            calls.push_back(u"asset:"_s + a.name);
        };
        callbacks.onLinkTap = [this](const QUrl& u) { calls.push_back(u"link:"_s + u.toString()); };
        callbacks.onTitleChange = [this](const QString& t) { calls.push_back(u"title:"_s + t); };
        callbacks.onTokenUsageChange = [this](const model::TokenUsage& u) {
            calls.push_back(u"usage:"_s + QString::number(u.totalTokens));
        };
        callbacks.onStreamingChange = [this](bool s) {
            calls.push_back(u"streaming:"_s + (s ? u"1"_s : u"0"_s));
        };
        callbacks.onScrollPositionChange = [this](bool n) {
            calls.push_back(u"near:"_s + (n ? u"1"_s : u"0"_s));
        };
        callbacks.onStartJobWithSummary = [this](const QString& s, const std::optional<QString>& j) {
            // The dash marks a job id that was absent, which an empty string could not be told
            // apart from.
            calls.push_back(u"summary:"_s + s + u'|' + j.value_or(u"-"_s));
        };
        callbacks.onFillCredentials = [this](const QString& t) { calls.push_back(u"fill:"_s + t); };
        callbacks.onJobCreated = [this](const QString& j) { calls.push_back(u"created:"_s + j); };
        // The handler writes through these pointers into the fixture's own fields, so they must
        // outlive each post; as members they do.
        effects.isReady = &ready;
        effects.wasStreaming = &streaming;
        effects.clock = &clock;
        effects.copyToClipboard = [this](const QString& t) { clipboard = t; };
        effects.startLocalTool = [this](const QString& c, const QString& n, const std::optional<QString>& j,
                                        const boost::json::object& input) {
            // Input is written back as JSON, so a missing or non-object input shows up as {}.
            calls.push_back(u"tool:"_s + c + u'|' + n + u'|' + j.value_or(u"-"_s) + u'|' +
                            QString::fromUtf8(model::JSONEncoder::serialize(input)));
        };
    }
    void TearDown() override { model::setLogSink(nullptr); }

    std::vector<QString> post(const char* json) {
        calls.clear();
        // The handler runs its callbacks before it returns, so `calls` can be read at once, with
        // no event loop to drain.
        handleChatPageMessage(model::parseJSON(std::string_view(json)), callbacks, effects);
        return calls;
    }

    std::shared_ptr<testing::CapturedLog> logs;
    model::ManualClock clock;
    ChatCallbacks callbacks;
    ChatPageEffects effects;
    std::vector<QString> calls;
    bool ready = false;
    bool streaming = false;
    QString clipboard;
};

TEST_F(ChatMessages, EveryActionAndItsMalformedBodies) {
    using V = std::vector<QString>;
    // A body with a missing or wrongly typed required field expects an empty list, while a bad
    // optional field falls back: a numeric jobId counts as absent. For images, the index is
    // clamped to the list (7 of three becomes 2, -3 becomes 0), 1.5 counts as 0 but 1.0 as 1, and
    // a list with a non-string entry gives way to the single url. Action names are case-sensitive,
    // so "Ready" is unknown.
    struct Case {
        const char* body;
        V expected;
    } cases[] = {
        {R"({})", {}},
        {R"({"action":3})", {}},
        {R"([1])", {}},
        {R"({"action":"ready"})", {u"ready"_s}},
        {R"({"action":"haptic"})", {}},
        {R"({"action":"copy","text":"x"})", {u"copy:x"_s}},
        {R"({"action":"copy"})", {}},
        {R"({"action":"openImage","url":"u"})", {u"image:0|u"_s}},
        {R"({"action":"openImage","url":"u","urls":["a","b","c"],"index":7})", {u"image:2|a|b|c"_s}},
        {R"({"action":"openImage","url":"u","urls":["a","b","c"],"index":-3})", {u"image:0|a|b|c"_s}},
        {R"({"action":"openImage","url":"u","urls":["a","b","c"],"index":1.5})", {u"image:0|a|b|c"_s}},
        {R"({"action":"openImage","url":"u","urls":["a","b","c"],"index":1.0})", {u"image:1|a|b|c"_s}},
        {R"({"action":"openImage","url":"u","urls":["a",2]})", {u"image:0|u"_s}},
        {R"({"action":"openImage","urls":["a"]})", {}},
        {R"({"action":"openLink","url":"https://x.example/p"})", {u"link:https://x.example/p"_s}},
        {R"({"action":"openLink"})", {}},
        {R"({"action":"setTitle","title":"T"})", {u"title:T"_s}},
        {R"({"action":"setTokenUsage","tokenUsage":{"inputTokens":1,"outputTokens":2,"totalTokens":3,"estimatedCost":0.004}})",
         {u"usage:3"_s}},
        {R"({"action":"setTokenUsage","tokenUsage":{"inputTokens":1,"outputTokens":2,"totalTokens":3}})", {}},
        {R"({"action":"setTokenUsage","tokenUsage":{"inputTokens":1.5,"outputTokens":2,"totalTokens":3,"estimatedCost":1}})",
         {}},
        {R"({"action":"setStreaming","streaming":true})", {u"streaming:1"_s}},
        {R"({"action":"setStreaming","streaming":"yes"})", {}},
        {R"({"action":"scrollPositionChange","isNearBottom":false})", {u"near:0"_s}},
        {R"({"action":"startJobWithSummary","summary":"S"})", {u"summary:S|-"_s}},
        {R"({"action":"startJobWithSummary","summary":"S","jobId":"j1"})", {u"summary:S|j1"_s}},
        {R"({"action":"fillCredentials","token":""})", {}},
        {R"({"action":"fillCredentials","token":"t"})", {u"fill:t"_s}},
        {R"({"action":"jobCreated","jobId":"job_123456789"})", {u"created:job_123456789"_s}},
        {R"({"action":"executeLocalTool","callId":"c1","toolName":"t"})", {u"tool:c1|t|-|{}"_s}},
        {R"({"action":"executeLocalTool","callId":"c1","toolName":"t","jobId":"j","input":{"a":1}})",
         {u"tool:c1|t|j|{\"a\":1}"_s}},
        {R"({"action":"executeLocalTool","callId":"c1","toolName":"t","jobId":5,"input":[1]})",
         {u"tool:c1|t|-|{}"_s}},
        {R"({"action":"executeLocalTool","toolName":"t"})", {}},
        {R"({"action":"Ready"})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(post(c.body), c.expected) << c.body;
    // These checks read what the whole table left behind. The flag is still true although a later
    // row sent "yes", and the clipboard still holds "x" after a copy without text, so malformed
    // bodies change neither.
    EXPECT_TRUE(ready);
    EXPECT_TRUE(streaming);
    EXPECT_EQ(clipboard, u"x"_s);
    EXPECT_FALSE(logs->matching(u"Unknown action: Ready"_s).empty());
    EXPECT_FALSE(logs->matching(u"Job created via WebView: job_1234"_s).empty());
    // The log shows the job id's first eight characters, job_1234, while the callback above
    // received the full id.
    EXPECT_TRUE(logs->matching(u"job_123456789"_s).empty());
    // One line for the usage without estimatedCost, one for the fractional inputTokens.
    EXPECT_EQ(logs->matching(u"Failed to parse token usage from: "_s).size(), 2u);
}

// Log lines cut the page's texts at whole characters: never inside a surrogate pair, an emoji
// sequence or a letter with its accent.
TEST_F(ChatMessages, LinesCutTextsAtWholeCharacters) {
    // The summary is cut at 50 characters, so 49 letters leave room for exactly one more, whatever
    // its length in UTF-16 units. The family emoji takes eight units and still fits, and the x
    // after it is dropped.
    const QString a49 = QString(49, u'a');
    const QString flag = u"\U0001F1E9\U0001F1EA"_s; // two regional indicators: one flag
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
    const QString accented = u"e\u0301"_s;
    struct Case {
        QString summary;
        QString kept; // what the line shows before "..."
    } cases[] = {
        {a49 + u"\U0001F600tail"_s, a49 + u"\U0001F600"_s},
        {a49 + flag + u"x"_s, a49 + flag},
        {a49 + family + u"x"_s, a49 + family},
        {a49 + accented + u"x"_s, a49 + accented},
        {QString(50, u'b') + u"\U0001F600"_s, QString(50, u'b')},
        {u"short \U0001F600"_s, u"short \U0001F600"_s},
    };
    for (const Case& c : cases) {
        logs->clear();
        boost::json::object body;
        // Building the body through the JSON library leaves the quoting and encoding of these
        // texts to the serializer.
        body["action"] = "startJobWithSummary";
        const QByteArray utf8 = c.summary.toUtf8();
        body["summary"] = std::string_view(utf8.constData(), std::size_t(utf8.size()));
        post(model::JSONEncoder::serialize(boost::json::value(body)).constData());
        const auto lines = logs->matching(u"Continue in new job with summary ("_s);
        ASSERT_EQ(lines.size(), 1u) << c.kept.toStdString();
        // The dots follow even a summary that was not shortened, and "current" stands where no
        // jobId was sent.
        EXPECT_EQ(lines[0].message, u"Continue in new job with summary ("_s + c.kept + u"...) from current"_s)
            << c.kept.toStdString();
    }
    logs->clear();
    post(R"({"action":"jobCreated","jobId":"job_1\ud83d\ude00xyz"})");
    EXPECT_EQ(logs->matching(u"Job created via WebView: "_s).at(0).message,
              u"Job created via WebView: job_1\U0001F600xy"_s);
}

TEST_F(ChatMessages, UsageLinesShowFourDecimalsBelowOneCent) {
    post(
        R"({"action":"setTokenUsage","tokenUsage":{"inputTokens":1,"outputTokens":2,"totalTokens":1234,"estimatedCost":0.004}})");
    post(
        R"({"action":"setTokenUsage","tokenUsage":{"inputTokens":1,"outputTokens":2,"totalTokens":5,"estimatedCost":0.25}})");
    // Takes the debug lines whatever their text, so another debug message from the handler would
    // break the count below.
    const auto lines = logs->messages(model::LogLevel::debug);
    ASSERT_EQ(lines.size(), 2u);
    // Just the ending is compared here: 0.004 needs four decimals to be seen, while 0.25 below
    // gets two.
    EXPECT_TRUE(lines[0].endsWith(u" tokens · $0.0040"_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"Received token usage: 5 tokens · $0.25"_s);
}

TEST_F(ChatMessages, PreviewedCellsAreDecodedOrBuiltLeniently) {
    // The body has no creation date, so it is filled from the clock passed in; the manual clock
    // stands still, which makes the exact comparison below possible.
    const auto decoded =
        parsePreviewAsset(model::parseJSON(std::string_view(R"({"id":"a1","name":"Notes"})")), clock);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->id, u"a1"_s);
    EXPECT_EQ(decoded->createdAt.secondsSinceReferenceDate, clock.now().secondsSinceReferenceDate);

    // Neither a name nor an id, and a field of the wrong kind: built by hand.
    const auto built = parsePreviewAsset(
        model::parseJSON(std::string_view(R"({"name":7,"external_url":"https://e","fields":{"k":1}})")),
        clock);
    // A numeric name makes decoding fail, which is logged, and the fallback then keeps what it can
    // use: the address and the fields stay, the name becomes "Asset" and a 36-character id is made
    // up.
    ASSERT_TRUE(built);
    EXPECT_EQ(built->name, u"Asset"_s);
    EXPECT_EQ(built->id.size(), 36);
    EXPECT_EQ(built->externalUrl, u"https://e"_s);
    ASSERT_TRUE(built->fields);
    EXPECT_FALSE(logs->matching(u"Asset preview decode failed: "_s).empty());

    // The leniency ends at values that are not objects: an array gives no asset, and a string sent
    // as the asset reaches no callback and is logged. An object with just a title still opens, the
    // title serving as the name.
    EXPECT_FALSE(parsePreviewAsset(model::parseJSON(std::string_view("[1]")), clock));
    EXPECT_EQ(post(R"({"action":"openAssetPreview","asset":"x"})"), std::vector<QString>{});
    EXPECT_FALSE(logs->matching(u"Failed to parse asset preview from web bridge"_s).empty());
    EXPECT_EQ(post(R"({"action":"openAssetPreview","asset":{"title":"T"}})"),
              std::vector<QString>{u"asset:T"_s});
}

} // namespace
} // namespace tarvik::jobs
