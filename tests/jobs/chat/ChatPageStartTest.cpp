// The chat page's start script, its address, the calls into it and the small texts around them.
#include "jobs/chat/ChatPageStart.h"
#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatPageCalls.h"
#include "jobs/chat/CredentialLinks.h"
#include "model/coding/CodingJSON.h"
#include "model/conversation/ImageGalleryPayload.h"
#include "model/conversation/TokenCount.h"
#include "model/core/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;

// The JSON object a script assigns to a global, read back through the coding layer.
QString assignment(const QString& script, const QString& global) {
    const QString start = u"window." + global + u'=';
    const qsizetype at = script.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype end = script.indexOf(u";\n", at);
    return script.mid(at + start.size(), end - at - start.size());
}

TEST(ChatPageStart, LiteralsSurviveQuotesBackslashesAndLineBreaks) {
    const QString ask = u"say \"hi\" \\ then\nbreak\u2028and </script>"_s;
    const QString literal = jsStringLiteral(ask);
    EXPECT_TRUE(literal.startsWith(u'"') && literal.endsWith(u'"'));
    EXPECT_FALSE(literal.contains(u'\n'));
    EXPECT_FALSE(literal.contains(QChar(0x2028)));
    // What the page reads is the text unchanged.
    const auto parsed = model::parseJSON(literal.toUtf8());
    EXPECT_EQ(QString::fromUtf8(parsed.get_string().c_str()), ask);
    EXPECT_EQ(jsStringLiteral({}), u"\"\""_s);
}

// A surrogate without its partner has no UTF-8 form: it goes out as its own escape, so the page's
// string holds exactly the UTF-16 units that were sent; whole pairs go out as they are.
TEST(ChatPageStart, LiteralsEscapeLoneSurrogates) {
    const std::pair<QString, QString> cases[] = {
        {QString(QChar(0xd83d)), uR"("\ud83d")"_s},
        {u"a"_s + QChar(0xde00) + u"b"_s, uR"("a\ude00b")"_s},
        {QString(QChar(0xde00)) + QChar(0xd83d), uR"("\ude00\ud83d")"_s},
        {u"x"_s + QChar(0xd83d) + u"\\"_s, uR"("x\ud83d\\")"_s},
        {u"\U0001F600 ok"_s, u"\"\U0001F600 ok\""_s},
        {u"end "_s + QChar(0xdbff), uR"("end \udbff")"_s},
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(jsStringLiteral(text), literal) << literal.toStdString();
}

TEST(ChatPageStart, TheScriptCarriesTheContextAndLeavesOutEmptyIds) {
    ChatStartValues v;
    v.token = u"tok\"en"_s;
    v.userId = u"u1"_s;
    v.worldId = u"w1"_s;
    v.sceneId = u"s1"_s;
    v.targetId = u"local-mac-abc"_s;
    v.hostName = u"Desk"_s;
    v.osVersion = u"Debian 12"_s;
    v.homeFolder = u"/home/a"_s;
    const QString script = chatStartScript(v);
    EXPECT_EQ(assignment(script, u"__TARVIK_AUTH_TOKEN__"_s), jsStringLiteral(v.token));
    EXPECT_EQ(assignment(script, u"__TARVIK_PENDING_ASK__"_s), u"\"\""_s);
    EXPECT_EQ(assignment(script, u"__TARVIK_FEATURE_FLAGS__"_s), u"{debugLogging:false}"_s);
    const QString context = assignment(script, u"__TARVIK_CONTEXT__"_s);
    EXPECT_TRUE(context.contains(u"localToolTargetId:\"local-mac-abc\""_s));
    EXPECT_FALSE(context.contains(u"macAssetId"_s));
    EXPECT_TRUE(context.contains(u"platform:\"macos\""_s));
    EXPECT_TRUE(assignment(script, u"__TARVIK_LOCAL_HARNESS__"_s).contains(u"name:\"This Mac\""_s));
    EXPECT_TRUE(script.contains(u"__TARVIK_NATIVE_LOCAL_TOOL_BRIDGE__=true"_s));
    EXPECT_TRUE(script.contains(u"--tarvik-chat-bg:#17150f"_s));
    EXPECT_TRUE(script.contains(u"--tarvik-chat-bg:#eae5da"_s));

    v.debugLogging = true;
    v.macAssetId = u"m1"_s;
    const QString second = chatStartScript(v);
    EXPECT_EQ(assignment(second, u"__TARVIK_FEATURE_FLAGS__"_s), u"{debugLogging:true}"_s);
    EXPECT_TRUE(assignment(second, u"__TARVIK_CONTEXT__"_s).contains(u"macAssetId:\"m1\""_s));

    // Only the server's own documents are handed the token.
    const QString guarded = guardedChatStartScript(v, u"https://app.example"_s);
    EXPECT_TRUE(guarded.startsWith(u"if(window.location.origin===\"https://app.example\"){"_s));
}

TEST(ChatPageStart, Addresses) {
    struct Case {
        QString base, conversation, scene;
        std::optional<QString> token;
        QString expected;
    } cases[] = {
        {u"https://a.example"_s, u"new"_s, u"s1"_s, u"T"_s,
         u"https://a.example/v2-chat/s1?embed=1&token=T&_cb=42"_s},
        {u"https://a.example"_s, u"j1"_s, {}, std::nullopt, u"https://a.example/v2-job/j1?_cb=42"_s},
        {u"https://a.example"_s, u"j1"_s, {}, u"T"_s, u"https://a.example/v2-job/j1?token=T&_cb=42"_s},
        // A server under a path, with a query of its own or a fragment: the page's path follows the
        // server's, its items join the server's query.
        {u"https://a.example/x?k=1"_s,
         u"j1"_s,
         {},
         u"T"_s,
         u"https://a.example/x/v2-job/j1?k=1&token=T&_cb=42"_s},
        {u"https://a.example/tarvik/"_s, u"new"_s, u"s1"_s, std::nullopt,
         u"https://a.example/tarvik/v2-chat/s1?embed=1&_cb=42"_s},
        {u"https://a.example/app?x=1#top"_s, u"new"_s, u"s1"_s, u"T"_s,
         u"https://a.example/app/v2-chat/s1?x=1&embed=1&token=T&_cb=42"_s},
        // An empty token adds no empty item.
        {u"https://a.example"_s, u"j1"_s, {}, u""_s, u"https://a.example/v2-job/j1?_cb=42"_s},
        {u"https://a.example"_s, u"new"_s, {}, std::nullopt, u"https://a.example/v2-chat/?embed=1&_cb=42"_s},
        // Ids and tokens are one encoded component each.
        {u"https://a.example"_s,
         u"a/b?c"_s,
         {},
         u"x&y=z"_s,
         u"https://a.example/v2-job/a%2Fb%3Fc?token=x%26y%3Dz&_cb=42"_s},
        {u"https://a.example"_s, u"new"_s, u"s 1"_s, std::nullopt,
         u"https://a.example/v2-chat/s%201?embed=1&_cb=42"_s},
    };
    for (const auto& c : cases) {
        const auto address = chatPageAddress(c.base, c.conversation, c.scene, c.token, 42);
        EXPECT_EQ(address.text, c.expected) << c.conversation.toStdString();
        EXPECT_TRUE(address.url.isValid()) << c.expected.toStdString();
    }
    EXPECT_FALSE(chatPageAddress(u"ftp://a.example"_s, u"j1"_s, {}, std::nullopt, 1).url.isValid());
    EXPECT_FALSE(chatPageAddress({}, u"j1"_s, {}, std::nullopt, 1).url.isValid());
    // A dot segment would take the page (and the token) out of "/v2-job/": nothing is loaded.
    for (const QString& id : {u".."_s, u"."_s})
        EXPECT_FALSE(chatPageAddress(u"https://a.example/app"_s, id, {}, u"T"_s, 1).url.isValid())
            << id.toStdString();
    EXPECT_FALSE(chatPageAddress(u"https://a.example"_s, u"new"_s, u".."_s, u"T"_s, 1).url.isValid());
    EXPECT_TRUE(chatPageAddress(u"https://a.example"_s, u"..."_s, {}, u"T"_s, 1).url.isValid());
}

TEST(ChatPageStart, TheTargetIdIsMadeOnceAndKept) {
    QTemporaryDir dir;
    model::Settings settings(dir.path(), model::Settings::Kind::app);
    settings.setText(u"Tarvik.localToolTargetId"_s, {});
    const QString made = localToolTargetId(settings);
    EXPECT_TRUE(made.startsWith(u"local-mac-"_s));
    EXPECT_EQ(made, made.toLower());
    EXPECT_EQ(made.size(), 10 + 36);
    EXPECT_EQ(localToolTargetId(settings), made);
}

TEST(ChatPageCalls, SendOptions) {
    model::WebViewMessage m;
    m.id = u"m1"_s;
    m.text = u"héllo"_s;
    m.agentId = QString();
    m.reasoningEffort = QString();
    m.isPrivate = false;
    m.locations.push_back({});
    m.sceneId = u"s1"_s;
    m.fileUrls = {u"https://f/1"_s, u"https://f/2"_s};
    EXPECT_EQ(boost::json::value(sendOptions(m)),
              model::parseJSON(std::string_view(R"({"agent_id":"","files":["https://f/1","https://f/2"]})")));

    m.isPrivate = true;
    m.reasoningEffort = u"high"_s;
    m.assetIds = {u"a1"_s};
    m.files = {model::FileRef{u"n"_s, u"https://f/n"_s, std::nullopt, 3, std::nullopt}};
    m.anchors = std::vector<model::AnchorRef>{{u"a1"_s, std::nullopt, std::nullopt, std::nullopt},
                                              {u"a2"_s, u"#x"_s, u"a3"_s, u"Name"_s}};
    EXPECT_EQ(boost::json::value(sendOptions(m)),
              model::parseJSON(std::string_view(R"({"agent_id":"","reasoning_effort":"high",
        "private":true,"selected_asset_ids":["a1"],"files":[{"name":"n","url":"https://f/n","size":3}],
        "anchors":[{"asset_id":"a1"},{"asset_id":"a2","anchor":"#x","target_asset_id":"a3","name":"Name"}]})")));

    const auto call = sendCall(m);
    EXPECT_EQ(call.infoLine, u"Sending message, length: 5"_s);
    EXPECT_TRUE(call.script.contains(u"window.tarvikChat?.send(message, options)"_s));
    EXPECT_FALSE(call.script.contains(u"m1"_s));
}

TEST(ChatPageCalls, RefreshStopAndScroll) {
    EXPECT_TRUE(refreshCall(std::nullopt).script.contains(u"window.tarvikChat?.refresh()"_s));
    EXPECT_FALSE(refreshCall(std::nullopt).script.contains(u"credentialFilled"_s));
    const auto filled = refreshCall(QString());
    EXPECT_TRUE(filled.script.contains(u"tarvik:credentialFilled"_s));
    EXPECT_TRUE(filled.script.endsWith(u"(\"\")"_s));
    EXPECT_EQ(stopCall().infoLine, u"Sending stop signal"_s);
    EXPECT_EQ(scrollCall(WebViewScrollSignal::ScrollPosition::top).script,
              u"window.scrollTo({top: 0, behavior: 'smooth'})"_s);
    EXPECT_TRUE(scrollCall(WebViewScrollSignal::ScrollPosition::bottom).infoLine.isEmpty());
    EXPECT_TRUE(callSucceeded(QVariant(true)));
    EXPECT_FALSE(callSucceeded(QVariant(u"boom"_s)));
    EXPECT_FALSE(callSucceeded(QVariant()));
    EXPECT_EQ(callFailure(QVariant(u"boom"_s)), u"boom"_s);
}

TEST(ChatPageLinks, CollectTokens) {
    const QString origin = u"https://app.example"_s;
    struct Case {
        const char* url;
        std::optional<QString> token;
    } cases[] = {
        {"https://app.example/collect/abc123", u"abc123"_s},
        {"https://app.example/collect/abc123/", u"abc123"_s},
        {"https://app.example/collect/abc%20def", u"abc def"_s},
        {"https://app.example/collect/", std::nullopt},
        {"https://app.example/collect/a/b", std::nullopt},
        {"https://app.example/collect/abc123?serverUrl=https://x", std::nullopt},
        {"https://app.example/collect/abc123?other=1", u"abc123"_s},
        {"https://elsewhere.example/collect/abc123", std::nullopt},
        {"https://app.example/collected/abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collectToken(QUrl(QString::fromUtf8(c.url)), origin), c.token) << c.url;
}

TEST(ChatRecords, TokenCountsAndGalleries) {
    // Every thousand grouped in the locale's way, or (below five digits, where a locale says so) none.
    struct Case {
        const char* locale;
        qint64 count;
        QString text;
    } counts[] = {
        {"en_US", 1234567, u"1,234,567"_s},
        {"en_US", 0, u"0"_s},
        {"de_DE", 1234567, u"1.234.567"_s},
        {"es_ES", 1234567, u"1.234.567"_s},
        {"es_ES", 1234567890, u"1.234.567.890"_s},
        {"es_ES", 12345, u"12.345"_s},
        {"es_ES", 1234, u"1234"_s},
        {"pl_PL", 1234567, u"1\u00A0234\u00A0567"_s},
        {"pt_PT", -1234567, u"-1\u00A0234\u00A0567"_s},
        {"hi_IN", 1234567, u"12,34,567"_s},
        {"de_CH", 1234567, u"1\u2019234\u2019567"_s},
    };
    for (const auto& c : counts)
        EXPECT_EQ(model::formatTokenCount(c.count, QLocale(QString::fromLatin1(c.locale))), c.text)
            << c.locale << ' ' << c.count;
    const model::ImageGalleryPayload a{{u"u1"_s, u"u2"_s}, 1};
    EXPECT_EQ(a.id(), u"1|u1|u2"_s);
    EXPECT_EQ(a, (model::ImageGalleryPayload{{u"u1"_s, u"u2"_s}, 1}));
    EXPECT_NE(a, (model::ImageGalleryPayload{{u"u1"_s, u"u2"_s}, 0}));
    EXPECT_EQ(std::hash<model::ImageGalleryPayload>{}(a), std::hash<model::ImageGalleryPayload>{}(a));
}

} // namespace
} // namespace tarvik::jobs
