/*
 * Checks the bytes of multipart bodies and the settings calls that send requests and read their
 * answers. The writer tests need no server: parts and a boundary go in and the whole body is
 * compared. The settings tests register an answer, build a request, run it with finish and read a
 * decoded value or an error. The error type tells where a call failed: the address, the transfer,
 * the status or the decoding of the answer.
 */
#include "APITestSupport.h"

#include "model/coding/DecodingError.h"

#include <QRegularExpression>

namespace tarvik::api::test {
namespace {

// A fixed boundary lets the expected bodies be written out in full.
const QString kB = QStringLiteral("B0UND");

// --- the multipart writer ----------------------------------------------------------------------

TEST(MultipartBodyTest, Layout) {
    struct Case {
        const char* name;
        std::vector<MultipartPart> parts;
        QByteArray body;
    };
    // A part is its boundary line, its headers, a blank line, the content and a closing line
    // break. An empty value keeps all of these, hence three line breaks in a row before the end
    // marker. In names and filenames a quote becomes %22 and a line break %0D%0A, while in a
    // content type line breaks are dropped, giving "image/pngX-Injected: 1". Content is never
    // escaped, and the file with a zero byte states its length so that the byte is not taken for
    // the end.
    const std::vector<Case> cases = {
        {"no parts", {}, "--B0UND--\r\n"},
        {"empty field value",
         {MultipartField{QStringLiteral("title"), QString()}},
         "--B0UND\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n\r\n--B0UND--\r\n"},
        {"value with line breaks kept",
         {MultipartField{QStringLiteral("note"), QStringLiteral("a\r\nb\nc")}},
         "--B0UND\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\na\r\nb\nc\r\n--B0UND--\r\n"},
        {"empty file",
         {MultipartFile{QStringLiteral("logo"), QStringLiteral("l.png"), QStringLiteral("image/png"),
                        QByteArray()}},
         "--B0UND\r\nContent-Disposition: form-data; name=\"logo\"; filename=\"l.png\"\r\nContent-Type: "
         "image/png\r\n\r\n\r\n"
         "--B0UND--\r\n"},
        {"field then file, bytes unchanged",
         {MultipartField{QStringLiteral("k"), QStringLiteral("v\u00e9")},
          MultipartFile{QStringLiteral("f"), QStringLiteral("b.bin"),
                        QStringLiteral("application/octet-stream"), QByteArray("\x00\xff\r\n", 4)}},
         QByteArray("--B0UND\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\xc3\xa9\r\n"
                    "--B0UND\r\nContent-Disposition: form-data; name=\"f\"; filename=\"b.bin\"\r\n"
                    "Content-Type: application/octet-stream\r\n\r\n") +
             QByteArray("\x00\xff\r\n", 4) + "\r\n--B0UND--\r\n"},
        {"quotes and line breaks in names cannot add headers",
         {MultipartFile{QStringLiteral("a\"; x=\"y"),
                        QStringLiteral("evil\r\nContent-Type: text/html\r\n\r\n.png"),
                        QStringLiteral("image/png\r\nX-Injected: 1"), "p"}},
         "--B0UND\r\nContent-Disposition: form-data; name=\"a%22; x=%22y\"; "
         "filename=\"evil%0D%0AContent-Type: text/html%0D%0A%0D%0A.png\"\r\n"
         "Content-Type: image/pngX-Injected: 1\r\n\r\np\r\n--B0UND--\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(multipartBody(c.parts, kB), c.body);
    }
}

TEST(MultipartBodyTest, EveryRequestGetsANewBoundary) {
    // The pattern is anchored at both ends, so nothing may surround the prefix and the uppercase
    // UUID form.
    const QRegularExpression form(
        QStringLiteral("^tarvik-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = newMultipartBoundary();
    const QString b = newMultipartBoundary();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
    // A boundary must not occur inside the content it separates, so each one is made anew instead
    // of being a constant.
    EXPECT_NE(a, b);
}

// --- settings calls against the server ---------------------------------------------------------

struct Answer {
    // The key must be present under exactly this name: the test with "URL" below relies on a
    // decoding error.
    QString url;
    static Answer decode(const model::KeyedReader& r) { return {r.decode<QString>("url")}; }
};

class SettingsRequestTest : public APIServiceFixture {};

TEST_F(SettingsRequestTest, AMultipartUploadArrivesAsItsParts) {
    // The handler puts the id from the path into its answer, so the decoded url also proves that
    // the request reached the right scene.
    server.route("POST", QStringLiteral("/api/scenes/:id/logo"), [](const Request& r) {
        return Response::json(
            200, {{"url", "https://cdn.example/" + r.param(QStringLiteral("id")).toStdString()}});
    });
    // The file content ends in a line break of its own, which must survive next to the one the
    // writer adds before the boundary.
    std::vector<MultipartPart> parts{MultipartField{QStringLiteral("kind"), QStringLiteral("logo")},
                                     MultipartFile{QStringLiteral("file"), QStringLiteral("my \"logo\".png"),
                                                   QStringLiteral("image/png"),
                                                   QByteArray("\x89PNG\r\n", 6)}};
    auto out = finish(service->postMultipart<Answer>(QStringLiteral("/api/scenes/w1/logo"), parts));
    ASSERT_TRUE(out->value) << describeError(out->error).toStdString();
    EXPECT_EQ(out->value->url, QStringLiteral("https://cdn.example/w1"));

    const Request r = server.requests().front();
    ASSERT_EQ(r.parts.size(), 2);
    EXPECT_EQ(r.parts[0].name, QByteArray("kind"));
    EXPECT_EQ(r.parts[0].body, QByteArray("logo"));
    // The quotes arrive still escaped: the test server hands out the filename as it was sent.
    EXPECT_EQ(r.parts[1].filename, QByteArray("my %22logo%22.png"));
    EXPECT_EQ(r.parts[1].contentType, QByteArray("image/png"));
    EXPECT_EQ(r.parts[1].body, QByteArray("\x89PNG\r\n", 6));
}

TEST_F(SettingsRequestTest, FailedAnswersBecomeSettingsCallErrors) {
    struct Case {
        const char* name;
        Response answer;
        qint64 status;
        QString message;
    };
    // The message is the "error" value if that is text, even empty text: the 400 row expects an
    // empty message, not the fallback. A missing key, a body that is not JSON or a number such as
    // 5 gives the sentence with the status.
    const std::vector<Case> cases = {
        {"error text", Response::error(403, QStringLiteral("Only admins")), 403,
         QStringLiteral("Only admins")},
        {"empty error text", Response::error(400, QString()), 400, QString()},
        {"no error key", Response::json(404, {{"message", "x"}}), 404,
         QStringLiteral("The server answered 404.")},
        {"not JSON", Response::html(500, "<h1>oops</h1>"), 500, QStringLiteral("The server answered 500.")},
        {"error not text", Response::json(422, {{"error", 5}}), 422,
         QStringLiteral("The server answered 422.")},
        {"401 is not renewed", Response::error(401, QStringLiteral("Unauthorized")), 401,
         QStringLiteral("Unauthorized")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round registers the same path again, so the latest answer has to replace the one
        // before.
        server.respond("PUT", QStringLiteral("/api/scenes/w1/brand"), c.answer);
        auto out = finish(service->sendSettingsRequest<Answer>(
            service->makeSettingsRequest("PUT", QStringLiteral("/api/scenes/w1/brand"))));
        const auto error = out->errorAs<SettingsCallError>();
        ASSERT_TRUE(error) << describeError(out->error).toStdString();
        EXPECT_EQ(error->status(), c.status);
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(error->errorDescription(), c.message);
    }
    // The 401 row is covered too: six rows make six requests, so no failure leads to a token
    // refresh or a second try.
    EXPECT_EQ(auth.refreshCount(), 0);
    EXPECT_EQ(server.requestCount(), static_cast<int>(cases.size()));
    EXPECT_TRUE(logs->entries().empty());
}

TEST_F(SettingsRequestTest, SuccessDecodesTheAnswerWithItsOwnKeys) {
    // Any difference in outcome comes from the key, as both 201 and 200 count as success: "url" is
    // found and "URL" is not.
    server.respond("POST", QStringLiteral("/api/scenes/w1/a"), Response::json(201, {{"url", "u"}}));
    server.respond("POST", QStringLiteral("/api/scenes/w1/b"), Response::json(200, {{"URL", "u"}}));
    auto ok = finish(service->sendSettingsRequest<Answer>(
        service->makeSettingsRequest("POST", QStringLiteral("/api/scenes/w1/a"))));
    ASSERT_TRUE(ok->value);
    EXPECT_EQ(ok->value->url, QStringLiteral("u"));
    auto bad = finish(service->sendSettingsRequest<Answer>(
        service->makeSettingsRequest("POST", QStringLiteral("/api/scenes/w1/b"))));
    EXPECT_TRUE(bad->errorAs<model::DecodingError>());
}

TEST_F(SettingsRequestTest, AnAddressThatIsNoURLSendsNothing) {
    env.serverURL = QStringLiteral("no server");
    // makeSettingsRequest throws directly, before there is a request to send, so callers must
    // guard the building step as well as the outcome.
    EXPECT_THROW(service->makeSettingsRequest("GET", QStringLiteral("/api/scenes/w1/brand")), APIError);
    // EXPECT_THROW checks only the type. The call is repeated to look at the kind, and if nothing
    // were thrown here the line above would already have failed.
    try {
        service->makeSettingsRequest("GET", QStringLiteral("/api/scenes/w1/brand"));
    } catch (const APIError& e) {
        EXPECT_EQ(e.kind(), APIError::Kind::invalidURL);
    }
}

TEST_F(SettingsRequestTest, ATransferFailurePassesUnchanged) {
    // With the connection dropped there is no status to report, so the error stays a TransferError
    // and does not become a SettingsCallError.
    server.respond("GET", QStringLiteral("/api/scenes/w1/brand"), Response::dropConnection());
    auto out = finish(service->sendSettingsRequestBody(
        service->makeSettingsRequest("GET", QStringLiteral("/api/scenes/w1/brand"))));
    EXPECT_TRUE(out->errorAs<TransferError>());
}

} // namespace
} // namespace tarvik::api::test
