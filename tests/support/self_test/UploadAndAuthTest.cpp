/*
 * Checks the fixture's multipart parser, token authentication and storage bucket. The FixtureTest
 * cases install routes on a started FakeServer, send requests with Qt's network classes through
 * finishReply, and then compare the answer with what the server or helper recorded. The parser is
 * also called directly with handwritten bodies, which covers forms and malformed input without a
 * network.
 */
#include "TestClient.h"

#include "support/FakeServer.h"
#include "support/Multipart.h"
#include "support/StorageBucket.h"
#include "support/TokenAuth.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <boost/json.hpp>

using namespace tarvik::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class FixtureTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    FakeServer server;
    QNetworkAccessManager nam;
};

TEST_F(FixtureTest, MultipartBodyFromQtIsSplitIntoParts) {
    server.respond("POST", u"/api/transcribe"_s, Response::json({{"text", "hi"}}));
    // The explicit length keeps the zero byte in front, where a plain C string would end: 3 bytes,
    // a line break, 16 characters and a line break make 23. The line starting with two dashes must
    // stay content and not be taken for a delimiter.
    const QByteArray audio("\x00\x01\xff\r\n--not-a-boundary\r\n", 23);

    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, u"form-data; name=\"language\""_s);
    text.setBody("de");
    QHttpPart file;
    // The semicolon is inside the quotes, so a parser that cut the header at each semicolon would
    // lose the rest of the name.
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   u"form-data; name=\"file\"; filename=\"rec; 1.m4a\""_s);
    file.setHeader(QNetworkRequest::ContentTypeHeader, u"audio/mp4"_s);
    file.setBody(audio);
    multi->append(text);
    multi->append(file);
    QNetworkReply* reply = nam.post(makeRequest(server.url(u"/api/transcribe"_s)), multi);
    // The multipart object has to live as long as the upload. As the reply's child it is deleted
    // with it, when finishReply returns.
    multi->setParent(reply);
    EXPECT_EQ(finishReply(reply).status, 200);

    const auto request = server.waitForRequest("POST", u"/api/transcribe"_s);
    ASSERT_TRUE(request);
    ASSERT_EQ(request->parts.size(), 2);
    EXPECT_EQ(request->parts[0].name, "language");
    // A plain field has no filename at all, which is kept apart from an empty one.
    EXPECT_FALSE(request->parts[0].filename.has_value());
    EXPECT_EQ(request->parts[0].body, "de");
    const MultipartPart* part = request->part("file");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->filename, "rec; 1.m4a");
    EXPECT_EQ(part->contentType, "audio/mp4");
    EXPECT_EQ(part->body, audio);
}

// One row of the parser table. A count of 0 means a valid body without parts, and -1 means that
// parseMultipart returns no value.
struct MultipartCase {
    const char* name;
    const char* contentType;
    QByteArray body;
    int parts; // -1: not parsed
};

class MultipartTable : public ::testing::TestWithParam<MultipartCase> {};

TEST_P(MultipartTable, Splits) {
    const MultipartCase& c = GetParam();
    const auto parts = parseMultipart(c.contentType, c.body);
    if (c.parts < 0) {
        EXPECT_FALSE(parts.has_value()) << c.name;
    } else {
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(parts.has_value()) << c.name;
        EXPECT_EQ(parts->size(), c.parts) << c.name;
    }
}

// Text before the first delimiter is skipped, a quoted boundary may hold a space, and the line
// break after the closing delimiter may be absent. A missing closing delimiter, a missing boundary
// parameter or another media type gives no value, while a closing delimiter alone gives an empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultipartTable,
    ::testing::Values(
        MultipartCase{
            "quoted boundary and preamble", "multipart/form-data; boundary=\"b 1\"",
            "preamble\r\n--b 1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b 1--\r\n", 1},
        MultipartCase{"empty part body", "multipart/form-data; boundary=b",
                      "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\r\n--b--", 1},
        MultipartCase{"no parts", "multipart/form-data; boundary=b", "--b--\r\n", 0},
        MultipartCase{"no closing delimiter", "multipart/form-data; boundary=b",
                      "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx", -1},
        MultipartCase{"no boundary", "multipart/form-data", "--b--", -1},
        MultipartCase{"not multipart", "application/json; boundary=b", "--b--", -1}));

// Covers the two ways to write a difficult filename. The extended form is percent-encoded UTF-8,
// where %C3%A9 is é, so %C3%A9t%C3%A9.txt becomes été.txt. In the quoted form a backslash before a
// quote is removed.
TEST(MultipartFields, FilenameForms) {
    const QByteArray body =
        "--b\r\n"
        "Content-Disposition: form-data; name=\"f\"; filename*=UTF-8''%C3%A9t%C3%A9.txt\r\n\r\n"
        "1\r\n--b\r\n"
        "Content-Disposition: form-data; name=\"g\"; filename=\"a \\\"q\\\".txt\"\r\n"
        "Content-Type: text/plain\r\n\r\n2\r\n--b--\r\n";
    const auto parts = parseMultipart("multipart/form-data; boundary=b", body);
    ASSERT_TRUE(parts && parts->size() == 2);
    EXPECT_EQ(QString::fromUtf8(*(*parts)[0].filename), u"été.txt"_s);
    // A part without a Content-Type header reports an empty type; no default is filled in.
    EXPECT_TRUE((*parts)[0].contentType.isEmpty());
    EXPECT_EQ((*parts)[1].filename, "a \"q\".txt");
    EXPECT_EQ((*parts)[1].contentType, "text/plain");
    EXPECT_EQ((*parts)[1].body, "2");
}

TEST_F(FixtureTest, ExpiredTokenIsRefusedUntilRefreshed) {
    TokenAuth auth;
    auth.install(server);
    // The handler is wrapped by protect, so it answers requests whose token is accepted and the
    // others get 401.
    server.route("GET", u"/api/me/arrivals"_s, auth.protect([](const Request&) {
        return Response::json({{"arrivals", boost::json::array()}});
    }));
    const QByteArray old = auth.validToken();
    // An expired token is refused by the protected route but can still be exchanged at the refresh
    // route. A revoked one, further down, cannot.
    auth.expire(old);

    auto get = [&](const QByteArray& token) {
        return finishReply(
            nam.get(makeRequest(server.url(u"/api/me/arrivals"_s), {{"Authorization", "Bearer " + token}})));
    };
    EXPECT_EQ(get(old).status, 401);
    EXPECT_EQ(finishReply(nam.get(makeRequest(server.url(u"/api/me/arrivals"_s)))).status, 401);

    QNetworkRequest refresh =
        makeRequest(server.url(u"/auth/refresh"_s), {{"Authorization", "Bearer " + old}});
    const TestReply refreshed = finishReply(nam.post(refresh, QByteArray()));
    // Fatal, because the lines below parse the body and read the new token from it.
    ASSERT_EQ(refreshed.status, 200);
    const boost::json::value body = boost::json::parse(refreshed.body.toStdString());
    const QByteArray fresh = QByteArray::fromStdString(std::string(body.at("token").as_string()));
    EXPECT_EQ(body.at("user").at("id"), "user-1");
    EXPECT_NE(fresh, old);
    EXPECT_EQ(auth.refreshCount(), 1);

    EXPECT_EQ(get(fresh).status, 200);
    // Refreshing hands out a new token and does not bring the old one back to life.
    EXPECT_EQ(get(old).status, 401);

    // A revoked token cannot be refreshed, and a scripted failure is answered once.
    auth.revoke(fresh);
    EXPECT_EQ(finishReply(nam.post(makeRequest(server.url(u"/auth/refresh"_s),
                                               {{"Authorization", "Bearer " + fresh}}),
                                   QByteArray()))
                  .status,
              401);
    // A new token is needed because the fresh one was just revoked and would give 401 before and
    // after the scripted failure.
    const QByteArray another = auth.issue();
    auth.failNextRefresh(Response::error(500, u"down"_s));
    auto refreshWith = [&](const QByteArray& token) {
        return finishReply(nam.post(makeRequest(server.url(u"/auth/refresh"_s),
                                                {{"Authorization", "Bearer " + token}}),
                                    QByteArray()))
            .status;
    };
    EXPECT_EQ(refreshWith(another), 500);
    EXPECT_EQ(refreshWith(another), 200);
    // Attempts are counted, not successes: the first refresh, the revoked token's 401, the
    // scripted 500 and the final 200 make 4.
    EXPECT_EQ(auth.refreshCount(), 4);
}

TEST_F(FixtureTest, PresignedPutIsStoredWithItsContentType) {
    StorageBucket bucket;
    bucket.install(server);
    // The length of 9 includes the zero byte at the end, so a body cut at a zero would show up in
    // the comparison.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\x00", 9);
    // The key holds a space, so it must come through the encoding of the URL unchanged for the
    // lookup by the same key below to find the upload.
    const QUrl url = bucket.presignedUrl(u"uploads/u 1/pic.png"_s);

    QNetworkRequest put = makeRequest(url);
    put.setRawHeader("Content-Type", "image/png");
    const TestReply stored = finishReply(nam.put(put, bytes));
    EXPECT_EQ(stored.status, 200);
    // The ETag is the MD5 of the body in hexadecimal, with the quotes as part of the header's
    // value.
    const QByteArray md5 = "\"" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + "\"";
    EXPECT_EQ(stored.header("ETag"), md5);

    const auto upload = bucket.upload(u"uploads/u 1/pic.png"_s);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->body, bytes);
    EXPECT_EQ(upload->contentType, "image/png");

    // A client that changes the address it was handed is refused.
    QUrl altered = url;
    QUrlQuery query(altered);
    query.removeAllQueryItems(u"X-Tarvik-Signature"_s);
    query.addQueryItem(u"X-Tarvik-Signature"_s, u"0000"_s);
    altered.setQuery(query);
    EXPECT_EQ(finishReply(nam.put(makeRequest(altered), bytes)).status, 403);
    // The signature is left as it was and the path changed, which shows that a signature holds for
    // one key.
    QUrl otherKey = url;
    otherKey.setPath(u"/storage/uploads/other.png"_s);
    EXPECT_EQ(finishReply(nam.put(makeRequest(otherKey), bytes)).status, 403);

    bucket.failNext(Response::empty(503));
    EXPECT_EQ(finishReply(nam.put(put, bytes)).status, 503);
    // None of the three refused uploads, two with 403 and one with 503, left an entry behind.
    EXPECT_EQ(bucket.uploads().size(), 1);
}

} // namespace
