// An experience page's edits, links and uploads against the fake server, on a manual clock.
#include "scene/experience/ExperienceSession.h"
#include "api/APITestSupport.h"
#include "model/coding/CodingJSON.h"
#include "services/upload/UploadService.h"
#include "support/Gate.h"
#include "support/StorageBucket.h"
#include "support/routes/ServiceRoutes.h"

#include <QUrl>

namespace tarvik::scene::experience {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using api::test::Response;

// Splices the text of `fields` into a fixed asset, so callers vary only what the page would edit.
// The text must be a complete JSON object, because it is pasted in as the value before the closing
// brace. The default stamp "s1" is the one each session made by the fixture starts from.
model::Asset todoAsset(const std::string& fields = R"({"todos_updated_at": "s1", "todos": []})") {
    return model::sharedJSONDecoder().decode<model::Asset>(
        R"({"id": "a-todo", "name": "Chores", "type": "tarvik/todolist", "createdAt": "2026-01-01T00:00:00.000Z",
            "updatedAt": "2026-01-02T00:00:00.000Z", "fields": )" +
        fields + "}");
}

// Text that cannot be read is recorded as a test failure, but an empty message still comes back,
// so the test runs on. ASSERT_TRUE is no option here, since it can only be used in functions that
// return void.
ExperienceMessage message(const char* json) {
    auto m = widgets::web::readExperienceMessage(json);
    EXPECT_TRUE(m) << json;
    return m.value_or(ExperienceMessage{});
}

// The session's hooks write into this fixture's members, and the tests read them back. Each hook
// captures `this`, so a session must not outlive the fixture; the tests keep theirs in a local
// variable, which is gone before TearDown. The debounce runs on the manual `clock`, so a pending
// change is sent only when a test advances the clock, flushes or sends "done".
class ExperienceSessionTest : public api::test::APIServiceFixture {
  protected:
    void SetUp() override {
        APIServiceFixture::SetUp();
        // The handler looks at `gate` and `failSaves` when a request arrives, so a test can switch
        // either one between two saves. A set gate holds back the answer, not the request: saves()
        // already counts a PATCH that is still waiting here.
        server.route("PATCH", u"/api/scenes/:scene/assets/:asset"_s, [this](const testing::Request&) {
            if (gate)
                gate->wait();
            return failSaves ? Response::error(500, u"down"_s)
                             : Response::bytes(200, R"({"id": "a-todo", "name": "Chores",
                                   "createdAt": "2026-01-01T00:00:00.000Z"})",
                                               "application/json");
        });
    }
    std::unique_ptr<ExperienceSession> session(bool readOnly) {
        ExperienceSession::Hooks hooks;
        hooks.post = [this](const boost::json::object& m) { posted.push_back(m); };
        hooks.open = [this] { ++opened; };
        hooks.saved = [this] { ++savedHooks; };
        hooks.openLink = [this](const QUrl& url) { links.push_back(url.toString()); };
        hooks.uploads = uploads.get();
        // Evaluated on each call rather than once, so setting `signedOut` in the middle of a test
        // changes the answer for a session that already exists.
        hooks.token = [this] { return signedOut ? std::nullopt : env.token; };
        return std::make_unique<ExperienceSession>(*service, clock, todoAsset(), u"s-home"_s, readOnly,
                                                   hooks);
    }
    // Counts requests, not successes: a PATCH answered with 500 is in the list too.
    QList<testing::Request> saves() const {
        return server.requestsTo("PATCH", u"/api/scenes/:scene/assets/:asset"_s);
    }
    // Returns a copy, because the parsed document is a temporary and a reference into it would
    // dangle. A body without "fields" makes at() throw, which fails the test.
    boost::json::value savedFields(const testing::Request& r) const {
        return boost::json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())))
            .as_object()
            .at("fields");
    }
    std::vector<std::string> postedTypes() const {
        std::vector<std::string> out;
        for (const auto& m : posted)
            out.emplace_back(m.at("type").as_string());
        return out;
    }
    // Satisfied by `count` or more, so an unexpected extra message does not hang the wait; tests
    // that care check the exact list afterwards. Put it in ASSERT_TRUE, since the lines after it
    // index into `posted`.
    bool waitForPosts(std::size_t count) {
        return testing::waitUntil([&] { return posted.size() >= count; }, 5s);
    }

    std::vector<boost::json::object> posted;
    std::vector<QString> links;
    int opened = 0;
    int savedHooks = 0;
    bool failSaves = false;
    // Null means saves are answered at once. Set it before the save it should hold, because the
    // route reads it on arrival.
    std::shared_ptr<testing::Gate> gate;
    std::unique_ptr<services::UploadService> uploads;
    bool signedOut = false;
};

// Uploads against the fake server's presign route and its storage bucket.
class ExperienceUploadTest : public ExperienceSessionTest {
  protected:
    // The base goes first: the routes are installed on its server and the upload service is built
    // on its `service`. All of it must be done before session() is called, which copies the raw
    // upload pointer into the hooks.
    void SetUp() override {
        ExperienceSessionTest::SetUp();
        bucket.install(server);
        routes.install(server);
        uploads = std::make_unique<services::UploadService>(*service);
    }
    // The upload service was built on `*service`, so it is released before the base fixture takes
    // its own parts down.
    void TearDown() override {
        uploads.reset();
        ExperienceSessionTest::TearDown();
    }
    // Only bytes that are really sent show up here. A file the server already has adds no PUT,
    // which is how the tests tell a reused upload from a new one.
    QList<testing::Request> puts() const { return server.requestsTo("PUT", u"/storage/*key"_s); }

    // Declared before `routes`, which is constructed with it; swapping the two would hand `routes`
    // an object that does not exist yet.
    testing::StorageBucket bucket;
    testing::ServiceRoutes routes{auth, bucket};
};

// With changes at 0 ms and 100 ms, the clock stands at 350 ms for the first check. The first
// change's wait would have ended by then, but only 250 ms have passed since the second. Another 60
// ms make it 310 ms, past the 0.3 s quiet period, and one save goes out with the second set only.
TEST_F(ExperienceSessionTest, ChangesCloseTogetherMakeOneSaveOfTheLastSet) {
    auto s = session(false);
    s->handleMessage(message(R"({"type":"change","fields":{"todos":[1]}})"));
    clock.advance(100ms);
    s->handleMessage(message(R"({"type":"change","fields":{"todos":[1,2]}})"));
    clock.advance(250ms); // 0.35 s after the first: its wait was restarted
    EXPECT_TRUE(saves().isEmpty());
    clock.advance(60ms);
    // "saved" is posted after the server has answered, so once it is there the request is sure to
    // be in saves().
    ASSERT_TRUE(waitForPosts(1));
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(savedFields(saves()[0]), boost::json::parse(R"({"todos":[1,2]})"));
    EXPECT_TRUE(boost::json::parse(saves()[0].body.toStdString()).as_object().at("commit").as_bool());
    EXPECT_EQ(saves()[0].path, u"/api/scenes/s-home/assets/a-todo"_s);
    EXPECT_EQ(postedTypes(), std::vector<std::string>{"saved"});
    EXPECT_EQ(posted[0], boost::json::parse(R"({"type":"saved","source":"tarvikHost"})"));
    EXPECT_EQ(savedHooks, 1);
}

TEST_F(ExperienceSessionTest, DoneSavesAtOnceAndNothingPendingSendsNothing) {
    auto s = session(false);
    // Nothing has changed yet, so this "done" must send nothing. If it did, the count of one save
    // below would be two.
    s->handleMessage(message(R"({"type":"command","command":"done"})"));
    s->handleMessage(message(R"({"type":"change","fields":{"a":1}})"));
    // The clock has not moved since the change, so the save that follows can only come from "done"
    // and not from the debounce.
    s->handleMessage(message(R"({"type":"command","command":"done"})"));
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(saves().size(), 1);
    clock.advance(1s); // the debounce wakes and finds nothing to do
    s->flush();
    // The condition is never true, so this always lasts the full 50 ms. That gives a wrongly sent
    // request time to reach the server before the count is checked again.
    testing::waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(saves().size(), 1);
    EXPECT_EQ(postedTypes(), std::vector<std::string>{"saved"});
}

// A failed set is kept: the page hears "saveFailed", and "done" sends it again.
TEST_F(ExperienceSessionTest, AFailedSaveKeepsItsSetForTheNextDone) {
    auto s = session(false);
    // Set before the clock moves, because the route picks its answer when the PATCH arrives.
    failSaves = true;
    s->handleMessage(message(R"({"type":"change","fields":{"a":1}})"));
    clock.advance(300ms);
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(postedTypes(), std::vector<std::string>{"saveFailed"});
    EXPECT_EQ(posted[0].at("source"), "tarvikHost");
    // The set {"a":1} counts as pending again after the failure; without that the later "done"
    // would have nothing to send.
    EXPECT_TRUE(s->hasPendingFields());
    bool logged = false;
    for (const auto& e : logs->entries())
        logged |=
            e.message.startsWith(u"Experience save failed: "_s) && e.source == u"AssetExperienceSession"_s;
    EXPECT_TRUE(logged);

    failSaves = false;
    // No new change is made before this, so the second request can only carry the set kept from
    // the failed save.
    s->handleMessage(message(R"({"type":"command","command":"done"})"));
    ASSERT_TRUE(waitForPosts(2));
    // Two, because the failed request was recorded as well; index 1 is the retry.
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(savedFields(saves()[1]), boost::json::parse(R"({"a":1})"));
    EXPECT_EQ(postedTypes(), (std::vector<std::string>{"saveFailed", "saved"}));
    EXPECT_FALSE(s->hasPendingFields());
}

// One save at a time: a flush while a save runs sends the newest set after it.
TEST_F(ExperienceSessionTest, SavesAreSentOneAfterTheOther) {
    auto s = session(false);
    // Must be in place before the flush, or the first save would be answered at once and never
    // overlap with the second.
    gate = std::make_shared<testing::Gate>();
    s->handleMessage(message(R"({"type":"change","fields":{"v":1}})"));
    s->flush();
    // Waits until the first PATCH is held inside the route. Only then are the next edits sure to
    // arrive during a running save.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s->handleMessage(message(R"({"type":"change","fields":{"v":2}})"));
    s->handleMessage(message(R"({"type":"change","fields":{"v":3}})"));
    // Asks for a save while {"v":1} is still under way. It is not sent now but remembered, and by
    // the time it goes out {"v":3} has replaced {"v":2}, which never reaches the server.
    s->flush();
    testing::waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(saves().size(), 1) << "a second save went out while the first ran";
    // Lets the first answer through. The second save then follows by itself, with no further flush
    // and no move of the clock.
    gate->open();
    ASSERT_TRUE(waitForPosts(2));
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(savedFields(saves()[0]), boost::json::parse(R"({"v":1})"));
    EXPECT_EQ(savedFields(saves()[1]), boost::json::parse(R"({"v":3})"));
}

// Edits and "done" are dropped without a word, while each upload is answered with "uploadFailed",
// so the page is not left waiting for a result.
TEST_F(ExperienceSessionTest, AReadOnlyCellNeverSavesOrUploads) {
    auto s = session(true);
    s->handleMessage(message(R"({"type":"change","fields":{"a":1}})"));
    clock.advance(1s);
    s->handleMessage(message(R"({"type":"command","command":"done"})"));
    s->handleMessage(message(
        R"({"type":"uploadFile","todoId":"t1","name":"a.png","dataUrl":"data:image/png;base64,AAA="})"));
    s->handleMessage(message(R"({"type":"uploadFile","name":"b.png"})"));
    testing::waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(saves().isEmpty());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0],
              boost::json::parse(R"({"type":"uploadFailed","todoId":"t1","source":"tarvikHost"})"));
    EXPECT_EQ(posted[1],
              boost::json::parse(R"({"type":"uploadFailed","todoId":null,"source":"tarvikHost"})"));
}

// Only the command "open" reaches a hook. "close" and a message without a command name are
// accepted and ignored.
TEST_F(ExperienceSessionTest, CommandsAndLinks) {
    auto s = session(false);
    s->handleMessage(message(R"({"type":"command","command":"open"})"));
    s->handleMessage(message(R"({"type":"command","command":"close"})"));
    s->handleMessage(message(R"({"type":"command"})"));
    EXPECT_EQ(opened, 1);
    // Only http and https links are opened, whatever the case of the scheme, so two of the six
    // URLs get through. The mail address, the file path, the text that is no URL and the number
    // are dropped without an answer. The last entry is a change whose fields are an array instead
    // of an object, and it must leave nothing pending.
    for (const char* m :
         {R"({"type":"openUrl","url":"HTTPS://example.org/a"})",
          R"({"type":"openUrl","url":"http://example.org/b"})",
          R"({"type":"openUrl","url":"mailto:ada@tarvik.test"})",
          R"({"type":"openUrl","url":"file:///etc/passwd"})", R"({"type":"openUrl","url":"no url"})",
          R"({"type":"openUrl","url":7})", R"({"type":"change","fields":[1]})"})
        s->handleMessage(message(m));
    ASSERT_EQ(links.size(), 2u);
    // Compared without regard to case, because QUrl may hand back the scheme in lower case.
    EXPECT_TRUE(links[0].startsWith(u"https://example.org"_s, Qt::CaseInsensitive));
    EXPECT_EQ(links[1], u"http://example.org/b"_s);
    EXPECT_FALSE(s->hasPendingFields());
    EXPECT_TRUE(posted.empty());
}

TEST_F(ExperienceSessionTest, FieldsArePushedWhenTheirStampChanges) {
    auto s = session(false);
    s->assetDidChange(todoAsset(R"({"todos_updated_at": "s1", "todos": [9]})"));
    EXPECT_TRUE(posted.empty()) << "same stamp";
    s->assetDidChange(todoAsset(R"({"todos_updated_at": "s2", "todos": [9]})"));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0],
              boost::json::parse(R"({"type":"setFields","fields":{"todos_updated_at":"s2","todos":[9]},
                                                "source":"tarvikHost"})"));
    model::Asset bare = todoAsset();
    // Without fields the stamp falls back to `updatedAt`, which the next line moves to another
    // date. The stamp therefore does change, and it is the absence of fields alone that stops the
    // message.
    bare.fields.reset();
    bare.updatedAt = model::TKDate::fromReference(1.0);
    s->assetDidChange(bare);
    EXPECT_EQ(posted.size(), 1u) << "an asset without fields gets no setFields";
}

TEST(ExperienceStamp, TheFirstRuleThatApplies) {
    // Here `fields` is pasted directly after the "updatedAt" value, so it must start with a comma
    // or be empty.
    const auto asset = [](const std::string& fields) {
        return model::sharedJSONDecoder().decode<model::Asset>(
            R"({"id": "a", "name": "A", "createdAt": "2026-01-01T00:00:00.000Z",
                "updatedAt": "2026-01-01T00:00:00.000Z")" +
            fields + "}");
    };
    EXPECT_EQ(ExperienceSession::contentStamp(
                  asset(R"(, "fields": {"todos_updated_at": "t", "content_updated_at": "c"})")),
              u"t"_s);
    // A stamp that is not a string is passed over instead of being converted: the number 5 gives
    // way to "c".
    EXPECT_EQ(ExperienceSession::contentStamp(
                  asset(R"(, "fields": {"todos_updated_at": 5, "content_updated_at": "c"})")),
              u"c"_s);
    // The fallback is the date in Unix seconds with at least one decimal: 2026-01-01T00:00:00Z
    // becomes "1767225600.0".
    EXPECT_EQ(ExperienceSession::contentStamp(asset(R"(, "fields": {"other": "x"})")), u"1767225600.0"_s);
    model::Asset fraction = asset("");
    // A quarter of a second must survive in the text, giving ".25"; if stamps were rounded to
    // seconds, two edits within the same second would look alike.
    fraction.updatedAt = model::TKDate::fromReference(fraction.updatedAt->secondsSinceReferenceDate + 0.25);
    EXPECT_EQ(ExperienceSession::contentStamp(fraction), u"1767225600.25"_s);
    fraction.updatedAt.reset();
    EXPECT_EQ(ExperienceSession::contentStamp(fraction), QString());
}

} // namespace
} // namespace tarvik::scene::experience

namespace tarvik::scene::experience {
namespace {

TEST_F(ExperienceUploadTest, AFileIsUploadedAndAnsweredWithItsAttachment) {
    auto s = session(false);
    // "AAE=" is the two bytes 00 01; what stands before the comma plays no part.
    s->handleMessage(message(R"({"type":"uploadFile","todoId":"t1","name":"photo.png",
        "dataUrl":"data:text/plain;base64,AAE=","mime":"image/png",
        "thumbnailDataUrl":"data:image/png;base64,/9g="})"));
    ASSERT_TRUE(waitForPosts(1));
    const auto& answer = posted[0];
    EXPECT_EQ(answer.at("type"), "uploadResult");
    EXPECT_EQ(answer.at("todoId"), "t1");
    EXPECT_EQ(answer.at("source"), "tarvikHost");
    const auto& attachment = answer.at("attachment").as_object();
    EXPECT_EQ(attachment.at("name"), "photo.png");
    // Taken from the message's "mime", not from the "text/plain" in the data URL.
    EXPECT_EQ(attachment.at("type"), "image/png");
    // The length of the decoded bytes, not of the four base64 characters.
    EXPECT_EQ(attachment.at("size"), 2);
    EXPECT_NE(std::string_view(attachment.at("url").as_string()).find("/photo.png"), std::string_view::npos);
    // The thumbnail's name comes from the file's: "photo.png" gives "photo.thumb.jpg".
    EXPECT_NE(std::string_view(attachment.at("thumbnail_url").as_string()).find("/photo.thumb.jpg"),
              std::string_view::npos);
    const auto stored = bucket.uploads();
    ASSERT_EQ(stored.size(), 2u);
    // The order in which file and thumbnail arrive is not fixed, so the file is recognised by the
    // end of its key, and this flag proves it was among the two.
    bool file = false;
    for (const auto& upload : stored)
        if (upload.key.endsWith(u"/photo.png"_s)) {
            file = true;
            // The size is given explicitly because the first byte is zero; built from the bare
            // literal, the array would end there and be empty.
            EXPECT_EQ(upload.body, QByteArray("\x00\x01", 2));
            EXPECT_EQ(upload.contentType, QByteArray("image/png"));
        } else {
            // The thumbnail is stored as JPEG although its data URL says PNG: the prefix is
            // ignored here as well.
            EXPECT_EQ(upload.contentType, QByteArray("image/jpeg"));
        }
    EXPECT_TRUE(file);

    // The same name and bytes again: the server has them, nothing is put; an empty "mime", no
    // "todoId".
    const auto before = puts().size();
    s->handleMessage(message(R"({"type":"uploadFile","name":"photo.png","dataUrl":",AAE=","mime":""})"));
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_EQ(posted[1].at("type"), "uploadResult");
    EXPECT_TRUE(posted[1].at("todoId").is_null());
    // An empty "mime" counts as no type, so the general binary type is used.
    EXPECT_EQ(posted[1].at("attachment").at("type"), "application/octet-stream");
    EXPECT_FALSE(posted[1].at("attachment").as_object().contains("thumbnail_url"));
    EXPECT_EQ(puts().size(), before);
}

TEST_F(ExperienceUploadTest, BadRequestsAndFailuresAreAnsweredUploadFailed) {
    auto s = session(false);
    const char* bad[] = {
        R"({"type":"uploadFile","todoId":"t1","name":"a","dataUrl":"no comma"})",
        R"({"type":"uploadFile","todoId":"t2","name":"a","dataUrl":"data:,AA E="})",
        R"({"type":"uploadFile","todoId":"t3","name":"a","dataUrl":"data:,AAE=\n"})",
        R"({"type":"uploadFile","todoId":"t4","dataUrl":"data:,AAE="})",
        R"({"type":"uploadFile","todoId":5,"name":"a","dataUrl":"data:,*"})",
    };
    for (const char* m : bad)
        s->handleMessage(message(m));
    // Checked without waiting: these requests are refused inside handleMessage.
    ASSERT_EQ(posted.size(), 5u); // at once
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(posted[i], boost::json::parse(R"({"type":"uploadFailed","todoId":"t)" +
                                                std::to_string(i + 1) + R"(","source":"tarvikHost"})"));
    EXPECT_TRUE(posted[4].at("todoId").is_null());
    // None of the five got as far as asking for an upload address.
    EXPECT_TRUE(server.requestsTo("POST", u"/api/uploads/presign"_s).isEmpty());

    // A thumbnail that cannot be read is only left out.
    s->handleMessage(message(R"({"type":"uploadFile","todoId":"t6","name":"b","dataUrl":",AAE=",
        "thumbnailDataUrl":"not a data url"})"));
    ASSERT_TRUE(waitForPosts(6));
    EXPECT_EQ(posted[5].at("type"), "uploadResult");
    EXPECT_FALSE(posted[5].at("attachment").as_object().contains("thumbnail_url"));

    // Signed out: refused, and said so in the log.
    signedOut = true;
    s->handleMessage(message(R"({"type":"uploadFile","todoId":"t7","name":"c","dataUrl":",AAE="})"));
    ASSERT_TRUE(waitForPosts(7));
    EXPECT_EQ(posted[6].at("type"), "uploadFailed");
    bool logged = false;
    for (const auto& e : logs->entries())
        logged = logged || e.message.startsWith(u"Experience upload failed: "_s);
    EXPECT_TRUE(logged);

    // The presign refused.
    signedOut = false;
    // Takes the place of the presign answer installed in SetUp, so the failure now comes from the
    // server instead of from the session's own checks.
    server.respond("POST", u"/api/uploads/presign"_s, Response::error(500, u"full"_s));
    // The name and the bytes 00 02 have not been used before in this test, so the upload cannot be
    // satisfied by a file that is already stored.
    s->handleMessage(message(R"({"type":"uploadFile","todoId":"t8","name":"d","dataUrl":",AAI="})"));
    ASSERT_TRUE(waitForPosts(8));
    EXPECT_EQ(posted[7].at("type"), "uploadFailed");
}

// The answer of an upload whose session went away is dropped.
TEST_F(ExperienceUploadTest, AnUploadOutlivesItsSession) {
    auto s = session(false);
    s->handleMessage(message(R"({"type":"uploadFile","todoId":"t1","name":"e","dataUrl":",AAM="})"));
    // Destroys the session directly after the request. The upload runs on in the fixture's
    // service, so its bytes still reach the bucket.
    s.reset();
    EXPECT_TRUE(testing::waitUntil([&] { return bucket.uploads().size() == 1; }, 5s));
    // Leaves time for an answer that should not come; without the pause the check could pass just
    // because it ran too early.
    testing::waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(posted.empty());
}

} // namespace
} // namespace tarvik::scene::experience
