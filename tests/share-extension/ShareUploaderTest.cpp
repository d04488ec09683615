// Uploads through presigned slots and the job request, against the fake server and its bucket.

#include "ShareServerFixture.h"

#include "share-extension/ShareError.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarvik::share::test {
namespace {

using tarvik::testing::Response;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

class ShareUploaderTest : public ShareServerFixture {
  protected:
    // The error the task ended with, when it is a ShareError.
    template <class T> std::optional<ShareError> shareError(QCoro::Task<T> task) {
        // Runs the task and gives nothing both when it succeeds and when it ends with an error of
        // another type, so one check for a value covers both. The word template is needed because
        // the outcome's type depends on T.
        auto outcome = finish(std::move(task));
        return outcome->template errorAs<ShareError>();
    }
};

// The published SHA-256 test value for "abc": 32 bytes as 64 lower-case digits. The same form is
// sent as the hash when presigning and begins the bucket key.
TEST(ShareContentHash, LowerCaseHex) {
    EXPECT_EQ(sha256HexDigest(QByteArrayLiteral("abc")),
              q("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// 250 characters are cut to 100. The blank after the status stays even when there is no body, so
// callers that compare the text must expect "404 " with its trailing blank.
TEST(ShareExcerpt, StatusBlankAndTheFirstHundredCharacters) {
    EXPECT_EQ(statusWithExcerpt(500, QByteArray(250, 'x')), q("500 ") + QString(100, QLatin1Char('x')));
    EXPECT_EQ(statusWithExcerpt(404, QByteArray()), q("404 "));
    // 0xff cannot occur in UTF-8, and one such byte drops the whole body, including the readable "
    // bad" after it.
    EXPECT_EQ(statusWithExcerpt(400, QByteArray("\xff\xfe bad", 6)), q("400 "));
    // A character of several code points counts once.
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    QString flags;
    for (int i = 0; i < 120; ++i)
        flags += flag;
    EXPECT_EQ(statusWithExcerpt(418, flags.toUtf8()), q("418 ") + flags.left(flag.size() * 100));
}

// Follows one upload through both steps: the server is asked for a slot with the name, type and
// hash, then the bytes go to the bucket under the address it gave. The result is the file's link,
// not the upload address.
TEST_F(ShareUploaderTest, AFileIsPresignedThenPutWithoutTheToken) {
    const QByteArray data("a recording");
    auto outcome = finish(uploader->uploadFile(data, q("song.mp3"), token()));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();

    const auto presign = server.requestsTo("POST", QStringLiteral("/api/uploads/presign"));
    ASSERT_EQ(presign.size(), 1);
    EXPECT_EQ(presign.front().header("Authorization"), "Bearer " + auth.validToken());
    const auto body = bodyOf(presign.front());
    // The size is checked so that a fourth key in the request would be noticed.
    EXPECT_EQ(body.size(), 3u);
    EXPECT_EQ(body.at("filename"), boost::json::value("song.mp3"));
    // The type comes from the suffix .mp3. The content is plain text and could not have led to it.
    EXPECT_EQ(body.at("contentType"), boost::json::value("audio/mpeg"));
    EXPECT_EQ(body.at("hash"), boost::json::value(sha256HexDigest(data).toStdString()));

    // The key is the hash, a slash and the file name, so the same name with other content gets
    // another key.
    const QString key = sha256HexDigest(data) + q("/song.mp3");
    EXPECT_EQ(*outcome->value, server.url(QStringLiteral("/files/") + key).toString());
    const auto stored = bucket.upload(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, data);
    EXPECT_EQ(stored->contentType, QByteArray("audio/mpeg"));
    // A presigned address carries its own permission. The account's token is for the application's
    // server and must not travel on to the bucket.
    EXPECT_FALSE(stored->request.hasHeader("Authorization"));
}

TEST_F(ShareUploaderTest, AFileOnDiskIsSentFromTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(q("recording.m4a"));
    // The numbers 0 to 19999, each with a blank, make 108890 bytes. As no stretch repeats, a lost,
    // doubled or swapped block would change both the hash and the stored body.
    QByteArray content;
    for (int i = 0; i < 20000; ++i)
        content += QByteArray::number(i) + ' ';
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The attachment holds only the path, the size and the name. The hash is part of the presign
    // request, so the file has to be read before the PUT can begin.
    const auto attachment = ShareAttachment::ofFileAt(path, content.size(), q("recording.m4a"));
    auto outcome = finish(uploader->uploadSharedFile(attachment, token()));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    const auto body = bodyOf(server.requestsTo("POST", QStringLiteral("/api/uploads/presign")).front());
    EXPECT_EQ(body.at("hash"), boost::json::value(sha256HexDigest(content).toStdString()));
    const auto stored = bucket.upload(sha256HexDigest(content) + q("/recording.m4a"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, content);
    EXPECT_EQ(stored->contentType, QByteArray("audio/mp4"));

    // A file gone since it was named fails the upload; nothing is sent.
    server.clearRequests();
    const auto gone = ShareAttachment::ofFileAt(folder.filePath(q("gone.m4a")), 10, q("gone.m4a"));
    const auto error = shareError(uploader->uploadSharedFile(gone, token()));
    ASSERT_TRUE(error);
    // The message names the file without its folder. The size of 10 given for it does not help:
    // the file must be readable before the server is asked for a slot.
    EXPECT_EQ(error->text(), q("Cannot read gone.m4a"));
    EXPECT_EQ(server.requestCount(), 0);
}

// A picture arrives as encoded bytes without a name and is always presigned as image.jpg. These
// six bytes only begin like a JPEG, so the upload passes them on without decoding them.
TEST_F(ShareUploaderTest, APictureGoesAsImageJpg) {
    auto outcome = finish(uploader->uploadImage(QByteArray("\xff\xd8jpeg", 6), token()));
    ASSERT_TRUE(outcome->value);
    const auto body = bodyOf(server.requestsTo("POST", QStringLiteral("/api/uploads/presign")).front());
    EXPECT_EQ(body.at("filename"), boost::json::value("image.jpg"));
    EXPECT_EQ(body.at("contentType"), boost::json::value("image/jpeg"));
    ASSERT_EQ(bucket.uploads().size(), 1);
    EXPECT_EQ(bucket.uploads().front().contentType, QByteArray("image/jpeg"));
}

TEST_F(ShareUploaderTest, NoPutWhenTheServerNeedsNoBytes) {
    // Either sign is enough to skip the PUT: exists is true even though an upload address is
    // given, or there is no upload address even though exists is false. The link from the reply is
    // the result in both cases.
    const char* replies[] = {
        R"({"exists":true,"uploadUrl":"https://bucket.example/u","fileUrl":"https://files.example/a"})",
        R"({"exists":false,"fileUrl":"https://files.example/a"})",
    };
    for (const char* reply : replies) {
        server.respond("POST", QStringLiteral("/api/uploads/presign"),
                       Response::json(200, boost::json::parse(reply)));
        auto outcome = finish(uploader->uploadFile("x", q("a.txt"), token()));
        ASSERT_TRUE(outcome->value) << reply;
        EXPECT_EQ(*outcome->value, q("https://files.example/a"));
    }
    EXPECT_TRUE(bucket.uploads().isEmpty());
}

// The start of the text tells which step failed: "Presign:" for the server's answer, "R2:" for the
// upload to the bucket.
TEST_F(ShareUploaderTest, UploadFailures) {
    const QString longBody(250, QLatin1Char('e'));
    // A reply that is not set leaves that step as the fake normally answers it, so each case
    // spoils just one step.
    struct Case {
        const char* name;
        std::optional<Response> presign;
        std::optional<Response> put;
        QString text;
    };
    // Both steps take nothing but their one expected status: a presign with 201 fails in spite of
    // its complete body, and a PUT with 204 fails although it is a success code. The presign text
    // quotes at most 100 characters of the reply, while the PUT text leaves "denied" out.
    const std::vector<Case> cases{
        {"presign 201", Response::json(201, {{"fileUrl", "f"}, {"exists", true}}), std::nullopt,
         q(R"(Presign: 201 {"fileUrl":"f","exists":true})")},
        {"presign 500 with a long body", Response::text(500, longBody.toUtf8()), std::nullopt,
         q("Presign: 500 ") + longBody.left(100)},
        {"PUT 204", std::nullopt, Response::empty(204), q("R2: 204")},
        {"PUT 403", std::nullopt, Response::text(403, "denied"), q("R2: 403")},
        {"an upload address that is not https",
         Response::json(200, {{"fileUrl", "https://files.example/f"},
                              {"exists", false},
                              {"uploadUrl", "http://bucket.example/u?sig=s"}}),
         std::nullopt, q("R2: the upload address is not https")},
        // The link a job would carry: nothing is sent for an empty one or one that is not https.
        {"an empty file link", Response::json(200, {{"fileUrl", ""}, {"exists", true}}), std::nullopt,
         q("Presign: no file address")},
        {"an empty file link with an upload address",
         Response::json(200, {{"fileUrl", ""}, {"exists", false}, {"uploadUrl", "https://bucket.example/u"}}),
         std::nullopt, q("Presign: no file address")},
        {"a file link that is not https",
         Response::json(200, {{"fileUrl", "http://files.example/f"}, {"exists", true}}), std::nullopt,
         q("Presign: the file address is not https")},
        {"a file link of another scheme",
         Response::json(200, {{"fileUrl", "file:///etc/passwd"}, {"exists", true}}), std::nullopt,
         q("Presign: the file address is not https")},
    };
    for (const Case& c : cases) {
        if (c.presign)
            server.respond("POST", QStringLiteral("/api/uploads/presign"), *c.presign);
        if (c.put)
            bucket.failNext(*c.put);
        // The case's name is also the content, which gives each case its own hash and key, so no
        // case can meet a file of another.
        const auto error = shareError(uploader->uploadFile(QByteArray(c.name), q("a.txt"), token()));
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), ShareError::Kind::uploadFailed) << c.name;
        EXPECT_EQ(error->text(), c.text) << c.name;
        routes.install(server); // the regular presign again
    }
    // Covers all the cases at once: a refused PUT leaves nothing in the bucket, nor does a case
    // that ends before its PUT.
    EXPECT_TRUE(bucket.uploads().isEmpty());

    // The reply is 200 but lacks exists, so it fails while being decoded, before the link "f" is
    // looked at for https. The error has another type than ShareError, which is why the helper is
    // not used here.
    server.respond("POST", QStringLiteral("/api/uploads/presign"), Response::json(200, {{"fileUrl", "f"}}));
    auto undecodable = finish(uploader->uploadFile("x", q("a.txt"), token()));
    EXPECT_TRUE(undecodable->errorAs<model::DecodingError>()) << "a reply without exists fails to decode";
}

// Three calls, one for each form of the body: a new job with the least, a new job with everything,
// and an addition to an existing job.
TEST_F(ShareUploaderTest, JobBodies) {
    auto created = finish(uploader->createJob(q("scene/1"), QString(), {}, std::nullopt, token()));
    ASSERT_FALSE(created->error) << api::describeError(created->error).toStdString();
    auto withAll = finish(
        uploader->createJob(q("s2"), q("Look"), {q("https://f/1"), q("https://f/2")}, q("agent-9"), token()));
    ASSERT_FALSE(withAll->error);
    auto appended = finish(uploader->appendToJob(q("job_7"), q("More"), {q("https://f/3")}, token()));
    ASSERT_FALSE(appended->error) << api::describeError(appended->error).toStdString();

    const auto requests = jobRequests();
    ASSERT_EQ(requests.size(), 3);
    // The requests are checked by position, so the order of the three calls above must stay as it
    // is.
    for (const auto& r : requests)
        EXPECT_EQ(r.header("Authorization"), "Bearer " + auth.validToken());
    // An empty message is still sent as an empty input, while missing files and a missing agent
    // leave their keys out instead of sending an empty list or null. The slash in the scene's id
    // stays unescaped because it travels in the body, not in the path.
    EXPECT_EQ(bodyOf(requests[0]),
              (boost::json::object{{"scene_id", "scene/1"}, {"input", ""}, {"stream", false}}));
    EXPECT_EQ(bodyOf(requests[1]),
              (boost::json::object{
                  {"scene_id", "s2"},
                  {"input", "Look"},
                  {"stream", false},
                  {"files", boost::json::array{{{"url", "https://f/1"}}, {{"url", "https://f/2"}}}},
                  {"model", "agent-9"}}));
    // An addition names the job and has no scene_id. The call takes no agent, so there is no model
    // either.
    EXPECT_EQ(bodyOf(requests[2]),
              (boost::json::object{{"job_id", "job_7"},
                                   {"input", "More"},
                                   {"stream", false},
                                   {"files", boost::json::array{{{"url", "https://f/3"}}}}}));
}

// The two calls judge the status differently: creating accepts 201 and 299 and stops at 300, while
// appending accepts 200 but not 201.
TEST_F(ShareUploaderTest, JobStatuses) {
    struct Case {
        const char* name;
        bool append;
        Response reply;
        std::optional<QString> failure;
    };
    // The 299 reply has no body and still passes, so creating does not depend on reading one. The
    // last case keeps the trailing blank that an empty excerpt leaves.
    const std::vector<Case> cases{
        {"create 201", false, Response::json(201, {{"id", "j"}}), std::nullopt},
        {"create 299", false, Response::empty(299), std::nullopt},
        {"create 300", false, Response::text(300, "moved"), q("Create job: 300 moved")},
        {"create 500", false, Response::text(500, "boom"), q("Create job: 500 boom")},
        {"append 200", true, Response::json(200, {{"id", "j"}}), std::nullopt},
        {"append 201", true, Response::json(201, {{"id", "j"}}), q(R"(Append to job: 201 {"id":"j"})")},
        {"append 404 without a body", true, Response::empty(404), q("Append to job: 404 ")},
    };
    for (const Case& c : cases) {
        // Creating and appending post to the same path, so one reply serves either call. Only the
        // body tells them apart.
        server.respond("POST", QStringLiteral("/v1/responses"), c.reply);
        auto outcome = c.append ? finish(uploader->appendToJob(q("j"), q("t"), {}, token()))
                                : finish(uploader->createJob(q("s"), q("t"), {}, std::nullopt, token()));
        // A case without a failure text expects success and has no error to look at further.
        if (!c.failure) {
            EXPECT_FALSE(outcome->error) << c.name;
            continue;
        }
        const auto error = outcome->errorAs<ShareError>();
        ASSERT_TRUE(error) << c.name;
        // A job failure has its own kind, apart from the uploadFailed of the upload cases.
        EXPECT_EQ(error->kind(), ShareError::Kind::requestFailed) << c.name;
        EXPECT_EQ(error->text(), *c.failure) << c.name;
    }
}

TEST_F(ShareUploaderTest, ABadServerAddressFailsWithoutSending) {
    // The address is changed when the uploader already exists, so it has to be looked up at the
    // call. Both calls must then end with a ShareError, as the helper gives nothing for another
    // error, and no request may go out.
    accounts.shared->setText(services::ServerConfig::activeServerKey, q("not a url"));
    EXPECT_TRUE(shareError(uploader->uploadFile("x", q("a.txt"), token())));
    EXPECT_TRUE(shareError(uploader->createJob(q("s"), q("t"), {}, std::nullopt, token())));
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace tarvik::share::test
