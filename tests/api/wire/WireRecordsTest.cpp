// The server's world, scene, cell, member, conversation and fetch records, read with the shared
// decoder from small pieces of server JSON.
#include "../APITestSupport.h"
#include "model/coding/CodingJSON.h"

#include "api/fetch/ServerConversion.h"
#include "api/wire/ConversationRecords.h"
#include "api/wire/FetchPayload.h"
#include "api/wire/JobListRecords.h"
#include "api/wire/SceneRecords.h"
#include "api/wire/ServerAsset.h"
#include "api/wire/ServerSceneMember.h"
#include "api/wire/WorldRecords.h"
#include "model/coding/DecodingError.h"

#include <QRegularExpression>

#include <functional>

namespace tarvik::api::test {
namespace {

using model::DecodingError;

// Pins down which faults in a reply reject the whole record and which are absorbed as an absent
// value, a fallback or a dropped list entry. Tests pass a text to decode and then check the
// members or expect a DecodingError. The fixture directs logging to a capture, because a cell with
// a bad widget payload still decodes and shows the fault only as a logged error. Records that are
// also written go through the plain encoder and are compared as JSON values, so key order does not
// matter.
template <class T> T decode(const char* json) {
    return model::sharedJSONDecoder().decode<T>(QByteArray(json));
}

// Installs a log capture for the test's lifetime.
class WireTest : public ::testing::Test {
  protected:
    // Runs before each test with a new capture, so no entries carry over from an earlier test.
    void SetUp() override {
        logs = std::make_shared<LogCapture>();
        model::setLogSink(logs);
    }
    // Also runs after a test that stopped at a failed ASSERT, and it covers a sink that the test
    // body installed in place of the fixture's.
    void TearDown() override { model::setLogSink(nullptr); }
    std::shared_ptr<LogCapture> logs;
};

// --- strictness: what fails a record, and with it the reply -------------------------------------

TEST_F(WireTest, RequiredFieldsFailTheirRecordAndOptionalOnesDoNot) {
    // These three texts are complete records. Their rows in the table must decode, which shows
    // that the helper and the record types accept good input.
    const char* member =
        R"({"id":"m1","sceneId":"s1","role":"owner","invitedAt":"2024-05-01T12:00:00Z","name":"Ada"})";
    const char* scene = R"({"id":"s1","name":"S","description":"","isArchived":false,
                           "createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";
    const char* world = R"({"id":"w1","name":"W","slug":"w","isArchived":false,
                           "createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})";
    struct Case {
        const char* what;
        // The rows decode different types and some capture the texts above, so each is wrapped as
        // a call without a result; only whether it throws matters.
        std::function<void()> read;
        bool fails;
    };
    const Case cases[] = {
        {"member as sent", [&] { decode<ServerSceneMember>(member); }, false},
        {"member without name",
         [] { decode<ServerSceneMember>(R"({"id":"m","sceneId":"s","role":"x","invitedAt":"t"})"); }, true},
        {"member with a numeric githubId",
         [] {
             decode<ServerSceneMember>(
                 R"({"id":"m","sceneId":"s","role":"x","invitedAt":"t","name":"n","githubId":42})");
         },
         true},
        {"cell without name", [] { decode<ServerAsset>(R"({"id":"c1"})"); }, true},
        {"cell with null name", [] { decode<ServerAsset>(R"({"id":"c1","name":null})"); }, true},
        {"cell whose fields are text", [] { decode<ServerAsset>(R"({"id":"c1","name":"n","fields":"x"})"); },
         true},
        {"cell whose time is a number",
         [] { decode<ServerAsset>(R"({"id":"c1","name":"n","updatedAt":1714564800})"); }, true},
        {"cell whose optional flag is a number",
         [] { decode<ServerAsset>(R"({"id":"c1","name":"n","is_managed":1})"); }, true},
        {"scene as sent", [&] { decode<ServerSceneFull>(scene); }, false},
        {"scene without description",
         [] {
             // The key itself is required. An empty description is accepted in the full scene
             // above, but a missing one is not read as empty.
             decode<ServerScene>(
                 R"({"id":"s","name":"S","isArchived":false,"createdAt":"t","updatedAt":"t"})");
         },
         true},
        {"summary with null isArchived",
         [] {
             // Null does not stand for false in a required flag.
             decode<ServerSceneSummary>(
                 R"({"id":"s","name":"S","description":"","isArchived":null,"createdAt":"t","updatedAt":"t"})");
         },
         true},
        {"scene with a null hook entry",
         [] {
             // The fault lies three levels down, in settings, hooks and then the list, and still
             // rejects the scene. The null is not skipped to keep "a".
             decode<ServerScene>(R"({"id":"s","name":"S","description":"","isArchived":false,"createdAt":"t",
                                  "updatedAt":"t","settings":{"hooks":{"on_job_failed":["a",null]}}})");
         },
         true},
        {"full scene with one bad cell",
         [] {
             // Cell "b" has no name, and that rejects the full scene together with the good cell
             // "a". Lists leave out a cell for its nesting depth, as tested further down, but not
             // for a missing key.
             decode<ServerSceneFull>(
                 R"({"id":"s","name":"S","description":"","isArchived":false,"createdAt":"t",
                                      "updatedAt":"t","assets":[{"id":"a","name":"A"},{"id":"b"}]})");
         },
         true},
        {"world as sent", [&] { decode<ServerOrganization>(world); }, false},
        {"world without slug",
         [] {
             decode<ServerOrganization>(
                 R"({"id":"w","name":"W","isArchived":false,"createdAt":"t","updatedAt":"t"})");
         },
         true},
        {"full world without members",
         [] {
             // A world with no members must say so with an empty list; a missing "members" key is
             // an error.
             decode<ServerOrganizationFull>(
                 R"({"id":"w","name":"W","slug":"w","isArchived":false,"createdAt":"t","updatedAt":"t","scenes":[]})");
         },
         true},
        {"job counts without total", [] { decode<ServerJobCounts>(R"({"open":1,"done":2,"archived":3})"); },
         true},
        {"conversation without updatedAt",
         [] { decode<ServerConversation>(R"({"id":"j","createdAt":"t"})"); }, true},
        {"conversation with an empty token usage",
         [] { decode<ServerConversation>(R"({"id":"j","createdAt":"t","updatedAt":"t","tokenUsage":{}})"); },
         true},
        {"conversation with a message without content",
         [] {
             // Missing content is an error, whereas a missing id or time in a message is filled
             // in, as MessageFallbacks shows.
             decode<ServerConversation>(
                 R"({"id":"j","createdAt":"t","updatedAt":"t","messages":[{"id":"1","role":"user"}]})");
         },
         true},
        {"token usage with fractional input tokens",
         [] {
             // A count of 1.5 is neither rounded nor cut to 1.
             decode<ServerTokenUsage>(
                 R"({"inputTokens":1.5,"outputTokens":1,"totalTokens":2,"estimatedCost":0})");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failing row passes only on DecodingError; any other exception type counts as a test
        // failure.
        if (c.fails)
            EXPECT_THROW(c.read(), DecodingError);
        else
            EXPECT_NO_THROW(c.read());
    }
}

TEST_F(WireTest, SceneRecordsKeepAbsentApartFromValues) {
    const auto full = decode<ServerSceneFull>(R"({"id":"s","name":"S","description":"","is_archived":true,
        "guestCount":0,"settings":{},"createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z"})");
    EXPECT_TRUE(full.isArchived); // snake_case key filled the camelCase field
    // An empty optional never equals 0, so this comparison tells a guest count sent as zero from
    // one that was not sent.
    EXPECT_EQ(full.guestCount, 0);
    EXPECT_FALSE(full.sortOrder);
    EXPECT_FALSE(full.isVisibleToOrg);
    EXPECT_FALSE(full.slug);
    ASSERT_TRUE(full.settings);
    // An empty settings object gives a settings record with nothing set, not absent settings.
    EXPECT_EQ(*full.settings, ServerSceneSettings{});
    // If any of these were present the whole expression would be true, so one expectation covers
    // them all, though its failure does not say which one it was.
    EXPECT_FALSE(full.stateHash || full.members || full.assets || full.assetGroupOrder || full.jobs ||
                 full.jobCounts || full.scenes || full.expansions);

    // Hook names are the exception to the camelCase members: "on_job_completed" fills a member of
    // that same spelling. The camelCase "onJobFailed" beside it does not make the settings fail.
    const auto settings = decode<ServerSceneSettings>(
        R"({"requireApproval":false,"approvalRules":[{"tool":"x"}],"hooks":{"on_job_completed":["h"],"onJobFailed":["y"]}})");
    EXPECT_EQ(settings.requireApproval, false);
    ASSERT_TRUE(settings.hooks);
    EXPECT_EQ(settings.hooks->on_job_completed, std::vector<QString>{QStringLiteral("h")});

    // The total is read as sent and not worked out: here 1 + 2 + 3 gives 6, with the 4 hidden jobs
    // outside it, but the table above shows that leaving "total" out is an error.
    const auto counts =
        decode<ServerJobCounts>(R"({"open":1,"done":2,"archived":3,"total":6,"private_hidden":4})");
    EXPECT_EQ(counts.total, 6);
    EXPECT_FALSE(counts.blocked);
    EXPECT_EQ(counts.privateHidden, 4);
}

TEST_F(WireTest, WorldRecords) {
    // The times are just "t" and the record still decodes, so reading a world does not check that
    // its times are dates.
    const auto summary =
        decode<ServerOrganizationSummary>(R"({"id":"w","name":"W","slug":"w","isArchived":false,
        "userRole":"owner","metadata":{"snake_key":1},"createdAt":"t","updatedAt":"t","guest":true})");
    EXPECT_EQ(summary.guest, true);
    ASSERT_TRUE(summary.metadata);
    EXPECT_TRUE(summary.metadata->contains(QStringLiteral("snake_key"))); // map keys are data

    const auto full = decode<ServerOrganizationFull>(R"({"id":"w","name":"W","slug":"w","isArchived":false,
        "createdAt":"t","updatedAt":"t","scenes":[],"members":[]})");
    EXPECT_TRUE(full.scenes.empty());
    EXPECT_TRUE(full.members.empty());

    // Visibility and notification are taken when sent and never fail the world.
    const auto odd = decode<ServerOrganization>(R"({"id":"w","name":"W","slug":"w","isArchived":false,
        "createdAt":"t","updatedAt":"t","isVisibleToOrg":"no","notifyOnComplete":false})");
    // The text "no" is not a boolean, and it leaves the flag unset. A cell is stricter: its
    // "is_managed":1 rejects the record.
    EXPECT_FALSE(odd.isVisibleToOrg);
    EXPECT_EQ(odd.notifyOnComplete, false);

    EXPECT_EQ(model::enumFromText<SceneAccountAssetPolicy>(QStringLiteral("copy")),
              SceneAccountAssetPolicy::copy);
    // Matching is case-sensitive, so "Copy" gives no policy instead of falling back to copy.
    EXPECT_FALSE(model::enumFromText<SceneAccountAssetPolicy>(QStringLiteral("Copy")));
    EXPECT_EQ(model::plainJSONEncoder().encode(SceneAccountAssetPolicy::disconnect),
              QByteArray(R"("disconnect")"));
}

// --- the cell record and its three readings of "widgetData" ------------------------------------

TEST_F(WireTest, CellWidgetPayloadReadings) {
    // The payload, the toolbar and the self-titled flag are expected separately, because a cell
    // can lose its payload and keep the other two.
    struct Case {
        const char* what;
        const char* json;
        bool hasPayload;
        std::vector<QString> actionIds;
        bool selfTitled;
        std::optional<const char*> logLine; // the fixed start of the one error line, if any
    };
    // A missing or null payload is silent, while one that is rejected logs one error. The metric
    // without the "value" that accepted rows carry leaves no payload, yet still gives the ids
    // refresh and open and the flag true. In the toolbar row, action "b" has no title, so the good
    // action "a" is dropped with it, and nothing is logged. In the log line "?" stands in for an
    // absent cell type.
    const Case cases[] = {
        {"no payload", R"({"id":"c1","name":"N"})", false, {}, false, std::nullopt},
        {"null payload", R"({"id":"c1","name":"N","widgetData":null})", false, {}, false, std::nullopt},
        {"payload that is not an object",
         R"({"id":"c1","name":"N","type":"t/x","widgetData":[1]})",
         false,
         {},
         false,
         "[ServerAsset] widgetData decode failed for t/x c1: "},
        {"rejected payload still gives its toolbar and flag",
         R"({"id":"c1","name":"N","type":"tarvik/metric","widgetData":{"type":"metric","label":"L","selfTitled":true,
             "toolbar":[{"id":"refresh","title":"Refresh"},{"id":"open","title":"Open","destructive":false}]}})",
         false,
         {QStringLiteral("refresh"), QStringLiteral("open")},
         true,
         "[ServerAsset] widgetData decode failed for tarvik/metric c1: "},
        {"rejected payload of a cell without type",
         R"({"id":"c2","name":"N","widgetData":{"label":"no type"}})",
         false,
         {},
         false,
         "[ServerAsset] widgetData decode failed for ? c2: "},
        {"one malformed action drops the toolbar",
         R"({"id":"c1","name":"N","widgetData":{"type":"metric","value":"1","label":"L",
             "toolbar":[{"id":"a","title":"A"},{"id":"b"}]}})",
         true,
         {},
         false,
         std::nullopt},
        {"self-titled as text is false",
         R"({"id":"c1","name":"N","widgetData":{"type":"metric","value":"1","label":"L","self_titled":"yes"}})",
         true,
         {},
         false,
         std::nullopt},
        {"snake_case keys inside the payload",
         R"({"id":"c1","name":"N","widgetData":{"type":"metric","value":"1","label":"L","self_titled":true}})",
         true,
         {},
         true,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own capture, replacing the previous one, so the count of entries below
        // belongs to this row alone.
        auto capture = std::make_shared<LogCapture>();
        model::setLogSink(capture);
        const auto cell = decode<ServerAsset>(c.json);
        EXPECT_EQ(cell.widgetData.has_value(), c.hasPayload);
        // The ids are gathered in list order, so the comparison also checks that the toolbar keeps
        // the order in which it was sent.
        std::vector<QString> ids;
        for (const auto& a : cell.toolbarActions)
            ids.push_back(a.id);
        EXPECT_EQ(ids, c.actionIds);
        EXPECT_EQ(cell.selfTitled, c.selfTitled);
        const auto entries = capture->entries();
        if (!c.logLine) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // This has to be an ASSERT, since front() on an empty list is undefined. It ends the whole
        // test, so the rows after a failing one are not run.
        ASSERT_EQ(entries.size(), 1u);
        const auto& e = entries.front();
        EXPECT_EQ(e.level, model::LogLevel::error);
        EXPECT_EQ(e.source, QStringLiteral("APIService"));
        EXPECT_TRUE(e.metadata.empty());
        // Only the start of the line is fixed. The rest is the decoder's own wording, which is
        // compared with the entry's error text so that the test does not depend on it.
        const QString prefix = QString::fromUtf8(*c.logLine);
        ASSERT_TRUE(e.message.startsWith(prefix)) << e.message.toStdString();
        ASSERT_TRUE(e.error);
        EXPECT_FALSE(e.error->isEmpty());
        EXPECT_EQ(e.message.mid(prefix.size()), *e.error); // the error's own text closes the line
    }
}

TEST_F(WireTest, CellFieldsAndManagedFlag) {
    // Key conversion stops at the record's own keys: "is_managed" fills isManaged, while
    // "snake_key" inside fields must be found under exactly that name.
    const auto cell = decode<ServerAsset>(R"({"id":"c1","name":"N","is_managed":true,
        "fields":{"count":3,"flags":[true,null],"snake_key":"v"}})");
    EXPECT_EQ(cell.isManaged, true);
    ASSERT_TRUE(cell.fields);
    // The lookup gives a pointer, so each result is asserted before it is used.
    const auto* count = cell.fields->find(QStringLiteral("count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->intValue(), 3);
    const auto* flags = cell.fields->find(QStringLiteral("flags"));
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->json(), boost::json::parse("[true,null]"));
    EXPECT_TRUE(cell.fields->contains(QStringLiteral("snake_key")));

    EXPECT_FALSE(decode<ServerAsset>(R"({"id":"c1","name":"N"})").isManaged);

    const auto changed = decode<ChangedAsset>(R"({"assetId":"a1"})");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(changed, (ChangedAsset{QStringLiteral("a1"), std::nullopt}));
    EXPECT_NE(changed, (ChangedAsset{QStringLiteral("a1"), QStringLiteral("A")}));

    // "asset_id" is converted, but the payload is kept as plain JSON, so "deep_key" comes out
    // unchanged.
    const auto expansion = decode<WidgetExpansion>(R"({"asset_id":"a1","widgetData":{"deep_key":[1]}})");
    EXPECT_EQ(expansion.assetId, QStringLiteral("a1"));
    ASSERT_TRUE(expansion.widgetData);
    EXPECT_EQ(expansion.widgetData->json(), boost::json::parse(R"({"deep_key":[1]})"));
}

// A cell's times are read with it; each reads as the conversion of its text would.
// Every list of cells leaves out a cell nested past the readers' bound and reads the others: the
// scene's cells call and the full scene record as the scene fetch does.
TEST_F(WireTest, ListsOfCellsLeaveOutACellNestedTooDeep) {
    // Brackets nested 300 deep and properly closed. The text is valid JSON, so its depth is the
    // only fault.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The deep cell stands between two good ones, so finding "c3" in the result shows that reading
    // went on past it.
    const std::string cells = R"([{"id":"c1","name":"One"},{"id":"c2","name":"Deep","fields":{"k":)" + deep +
                              R"(}},{"id":"c3","name":"Three"}])";
    const auto ids = [](const std::vector<ServerAsset>& list) {
        std::vector<QString> out;
        for (const auto& a : list)
            out.push_back(a.id);
        return out;
    };
    const std::vector<QString> kept{QStringLiteral("c1"), QStringLiteral("c3")};
    // The joined string is a temporary that lives until the end of this statement, so its c_str()
    // stays valid while decode runs.
    const auto response = decode<ServerAssetsResponse>((R"({"assets":)" + cells + "}").c_str());
    EXPECT_EQ(ids(response.assets), kept);
    const auto full = decode<ServerSceneFull>(
        (R"({"id":"s","name":"S","description":"","is_archived":false,"guestCount":0,"settings":{},)"
         R"("createdAt":"2024-05-01T12:00:00Z",)"
         R"("updatedAt":"2024-05-01T12:00:00Z","assets":)" +
         cells + "}")
            .c_str());
    ASSERT_TRUE(full.assets);
    EXPECT_EQ(ids(*full.assets), kept);
    // Any other broken cell still fails the list.
    EXPECT_THROW(decode<ServerAssetsResponse>(R"({"assets":[{"id":"c1"}]})"), DecodingError);
}

TEST_F(WireTest, CellTimesReadAsTheirTextsConvert) {
    // A fixed moment handed to both conversions below, so that a text that is no time cannot give
    // two different clock readings.
    const model::TKDate now = model::TKDate::fromReference(800000000);
    // An accepted time needs a zone, either Z or an offset such as +02:00, and nothing may follow
    // it. The doubled backslash leaves an escape in the JSON, so the zone letter has to be
    // unescaped before the text is read as a time.
    const struct {
        const char* json; // the member's JSON text
        bool isTime;
    } cases[] = {
        {R"("2024-05-01T12:00:00Z")", true},
        {R"("2024-05-01T12:00:00.125Z")", true},
        {R"("2024-05-01t12:00:00+02:00")", true},
        {"\"2024-05-01T12:00:00\\u005A\"", true}, // the zone letter escaped
        {R"("2024-05-01T12:00:00")", false},      // no zone
        {R"("2024-05-01T12:00:00Zé")", false},    // a character past the time
        {R"("２０２４-05-01T12:00:00Z")", false}, // digits that are not ASCII
        {R"("nope")", false},
        {R"("")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The row's text already has its quotes, so it is joined in as it stands.
        const std::string json = std::string(R"({"id":"c1","name":"N","createdAt":)") + c.json + "}";
        const auto cell = decode<ServerAsset>(json.c_str());
        // A text that is no time, even an empty one, still gives a createdAt without a time in it.
        // It is neither an absent member nor an error, whereas a number in a cell's time is
        // rejected.
        ASSERT_TRUE(cell.createdAt);
        EXPECT_EQ(cell.createdAt->time.has_value(), c.isTime);
        // Parsing the row separately resolves its escapes, so parseDate gets the same characters
        // as the decoder. The result is a string of its own, because the parsed value is gone
        // after this statement.
        const auto text = boost::json::parse(c.json).as_string();
        EXPECT_EQ(cell.createdAt->orNow(now), parseDate(QString::fromUtf8(text.data(), text.size()), now));
    }
    EXPECT_FALSE(decode<ServerAsset>(R"({"id":"c1","name":"N"})").createdAt);
}

// --- messages and conversations -------------------------------------------------------------------

TEST_F(WireTest, MessageFallbacks) {
    // Only upper-case hex digits match, so a generated id in lower case would fail.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    struct Case {
        const char* what;
        const char* json;
        std::optional<const char*> id;        // none: a fresh UUID
        std::optional<const char*> createdAt; // none: the current time
        bool hasFiles;
    };
    // Whole numbers become plain text however they are written: 42.0 gives "42" and 1e2 gives
    // "100". An id of 4.5, null or true is replaced by a fresh one. The time comes from
    // "createdAt", "created_at" or "timestamp"; a "createdAt" of 5 is not text, so "timestamp"
    // supplies "D". One entry that is not text, as in ["u",1], drops all the file links without
    // failing the message.
    const Case cases[] = {
        {"text id", R"({"id":"m1","role":"user","content":"c","createdAt":"A","fileUrls":["u"]})", "m1", "A",
         true},
        {"integer id", R"({"id":42,"role":"user","content":"c","created_at":"B"})", "42", "B", false},
        {"negative id", R"({"id":-7,"role":"user","content":"c","timestamp":"C"})", "-7", "C", false},
        {"integral double id", R"({"id":42.0,"role":"user","content":"c","timestamp":"C"})", "42", "C",
         false},
        {"exponent id", R"({"id":1e2,"role":"user","content":"c","timestamp":"C"})", "100", "C", false},
        {"fractional id", R"({"id":4.5,"role":"user","content":"c","timestamp":"C"})", std::nullopt, "C",
         false},
        {"null id", R"({"id":null,"role":"user","content":"c","createdAt":5,"timestamp":"D"})", std::nullopt,
         "D", false},
        {"no id, no time", R"({"role":"assistant","content":"c","fileUrls":["u",1]})", std::nullopt,
         std::nullopt, false},
        {"id of another kind", R"({"id":true,"role":"x","content":"c","fileUrls":"u"})", std::nullopt,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second of slack allows for a time text without fractions: a clock at 12:00:00.9
        // written as 12:00:00 would otherwise seem to lie before the start.
        const model::TKDate before = model::TKDate::systemNow().addingSeconds(-1);
        const auto m = decode<ServerMessage>(c.json);
        if (c.id)
            EXPECT_EQ(m.id, QString::fromUtf8(*c.id));
        else
            EXPECT_TRUE(uuid.match(m.id).hasMatch()) << m.id.toStdString();
        if (c.createdAt) {
            EXPECT_EQ(m.createdAt, QString::fromUtf8(*c.createdAt));
        } else {
            // The filled-in time must be readable as ISO 8601 and must not lie before the moment
            // taken ahead of decoding.
            const auto t = model::parseISO8601(m.createdAt, false);
            ASSERT_TRUE(t) << m.createdAt.toStdString();
            EXPECT_GE(*t, before);
        }
        EXPECT_EQ(m.fileUrls.has_value(), c.hasFiles);
    }
    // Every decoding makes a fresh id.
    const char* anonymous = R"({"role":"user","content":"c"})";
    EXPECT_NE(decode<ServerMessage>(anonymous).id, decode<ServerMessage>(anonymous).id);
}

TEST_F(WireTest, MessageWritesItsTimeUnderOneKey) {
    // Whichever key the time arrived under, it is written as "createdAt" alone. A second time key,
    // or a key for the absent file links, would make the comparison fail.
    const auto m = decode<ServerMessage>(
        R"({"id":"m","role":"user","content":"hi","created_at":"2024-05-01T09:30:00Z"})");
    const auto written = model::plainJSONEncoder().encodeValue(m);
    EXPECT_EQ(written, boost::json::parse(
                           R"({"id":"m","role":"user","content":"hi","createdAt":"2024-05-01T09:30:00Z"})"));
    // Reads back from the JSON value with the plain decoder, so the written keys have to match
    // without any conversion.
    EXPECT_EQ(model::plainJSONDecoder().decode<ServerMessage>(written), m);
}

TEST_F(WireTest, ConversationReadsItsParts) {
    // The null schedule reads as absent, while a message count of 0 is kept as a value.
    const auto c = decode<ServerConversation>(R"({"id":"j1","createdAt":"t1","updatedAt":"t2","is_done":true,
        "messages":[{"id":"1","role":"user","content":"a"}],"tokenUsage":{"inputTokens":1,"outputTokens":2,
        "totalTokens":3,"estimatedCost":0.0125},"schedule":null,"messageCount":0})");
    EXPECT_EQ(c.isDone, true);
    ASSERT_TRUE(c.messages);
    EXPECT_EQ(c.messages->size(), 1u);
    ASSERT_TRUE(c.tokenUsage);
    EXPECT_DOUBLE_EQ(c.tokenUsage->estimatedCost, 0.0125);
    EXPECT_FALSE(c.schedule);
    EXPECT_EQ(c.messageCount, 0);
    // A null usage means none, but the empty object in the table of failing records is an error,
    // because a usage that is sent must be complete.
    EXPECT_FALSE(decode<ServerConversation>(R"({"id":"j","createdAt":"t","updatedAt":"t","tokenUsage":null})")
                     .tokenUsage);
}

// --- the fetch payload ------------------------------------------------------------------------------

TEST_F(WireTest, FetchPayloadRequiredKeys) {
    // The first six texts leave out a required key, down to the two lists inside "assets", which
    // must be sent even when empty. The others hold a wrong value: a null among the removed ids, a
    // version sent as text, a layer with nothing but an id, and a numeric role. Optional keys may
    // be missing, but once sent they must be well formed.
    const char* cases[] = {
        R"({"kind":"snapshot","assets":{"changed":[],"removed":[]}})",
        R"({"v":1,"assets":{"changed":[],"removed":[]}})",
        R"({"v":1,"kind":"snapshot"})",
        R"({"v":1,"kind":"snapshot","assets":{}})",
        R"({"v":1,"kind":"snapshot","assets":{"changed":[]}})",
        R"({"v":1,"kind":"snapshot","assets":{"removed":[]}})",
        R"({"v":1,"kind":"snapshot","assets":{"changed":[],"removed":[null]}})",
        R"({"v":"1","kind":"snapshot","assets":{"changed":[],"removed":[]}})",
        R"({"v":1,"kind":"snapshot","assets":{"changed":[],"removed":[]},"layers":[{"id":"l"}]})",
        R"({"v":1,"kind":"snapshot","assets":{"changed":[],"removed":[]},"myRole":3})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decode<ServerFetchPayload>(json), DecodingError);
    }
    // The smallest payload that decodes. It shows that empty lists are fine and that the texts
    // above fail for their own faults.
    const auto minimal =
        decode<ServerFetchPayload>(R"({"v":1,"kind":"delta","assets":{"changed":[],"removed":[]}})");
    // One present member would make the whole expression true, so this checks that every optional
    // part stays absent and none is filled with an empty value.
    EXPECT_FALSE(minimal.head || minimal.since || minimal.scene || minimal.members || minimal.jobs ||
                 minimal.children || minimal.assetGroupOrder || minimal.jobCounts || minimal.layers ||
                 minimal.layerDestinations || minimal.myRole);
}

} // namespace
} // namespace tarvik::api::test
