// Presigned uploads against the fake server and its storage bucket, the content hash and JPEG
// shrinking.

#include "services/upload/UploadService.h"
#include "services/upload/JPEGResizing.h"
#include "support/routes/ServiceTestFixture.h"

#include "api/APIService.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>

namespace tarvik::services::test {
namespace {

using Kind = UploadError::Kind;

// The fixture adds the service under test to what the base fixture provides: the fake server, its
// bucket, the environment and the API object. Tests change the environment or the server's replies
// and then look at what the service sent.
class UploadServiceTest : public ServiceFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the service is built on the API object that
        // it leaves in `api`.
        ServiceFixture::SetUp();
        uploads = std::make_unique<UploadService>(*api);
    }
    // Uploads under a fixed name and type, so a test varies just the bytes, the progress callback
    // and the scene. The token is read from `env` at the time of the call. An empty `progress`
    // means no reporting, which also decides the session the bytes travel on.
    QCoro::Task<QString> send(QByteArray data, UploadService::Progress progress = {},
                              std::optional<QString> sceneId = std::nullopt) {
        return uploads->uploadData(std::move(data), QStringLiteral("notes.txt"), QStringLiteral("text/plain"),
                                   std::move(sceneId), std::nullopt, env.token, std::move(progress));
    }
    std::unique_ptr<UploadService> uploads;
};

TEST(UploadSha256Hex, LowerCaseHexOfTheDigest) {
    // Empty input still has a digest, so zero bytes are hashed like any others and not refused.
    EXPECT_EQ(sha256Hex(QByteArray()),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(sha256Hex(QByteArrayLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// An upload takes two requests: a POST that asks for an address, then a PUT of the bytes to it.
// The key is the content hash followed by the file name, so equal bytes under an equal name share
// one key.
TEST_F(UploadServiceTest, PresignsThenPutsTheHashedBytesWithoutTheToken) {
    const QByteArray data("hello, bucket");
    auto outcome = finish(send(data, {}, QStringLiteral("scene-1")));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    const QString key = sha256Hex(data) + QStringLiteral("/notes.txt");
    EXPECT_EQ(*outcome->value, server.url(QStringLiteral("/files/") + key).toString());

    const auto presign = server.requestsTo("POST", QStringLiteral("/api/uploads/presign"));
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(presign.size(), 1);
    EXPECT_EQ(presign.front().header("Authorization"), "Bearer " + auth.validToken());
    EXPECT_FALSE(presign.front().hasHeader("X-Tarvik-Client"));
    const auto body = bodyOf(presign.front());
    // The serialized text is compared whole, so the order of the keys counts and an extra key
    // would fail too. sizeBytes is 13 because "hello, bucket" has 13 bytes.
    EXPECT_EQ(boost::json::serialize(body), R"({"filename":"notes.txt","contentType":"text/plain","hash":")" +
                                                sha256Hex(data).toStdString() +
                                                R"(","sizeBytes":13,"sceneId":"scene-1"})");

    const auto stored = bucket.upload(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, data);
    EXPECT_EQ(stored->contentType, QByteArray("text/plain"));
    // A presigned address carries its own permission, so the bearer token stays with the API
    // server and does not travel to storage.
    EXPECT_FALSE(stored->request.hasHeader("Authorization"));
}

// The second upload still asks for an address, since the answer to that request is what tells the
// service the file is there. It then returns the same file address without a PUT: two presign
// requests, one stored upload.
TEST_F(UploadServiceTest, AFileTheServerHoldsIsNotSentAgain) {
    const QByteArray data("same bytes");
    auto first = finish(send(data));
    ASSERT_TRUE(first->value);
    auto second = finish(send(data));
    ASSERT_TRUE(second->value) << api::describeError(second->error).toStdString();
    EXPECT_EQ(*second->value, *first->value);
    EXPECT_EQ(bucket.uploads().size(), 1);
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/api/uploads/presign")).size(), 2);
    // No sceneId or jobId keys, not even as null.
    const auto body = bodyOf(server.requestsTo("POST", QStringLiteral("/api/uploads/presign")).back());
    EXPECT_FALSE(body.contains("sceneId"));
    EXPECT_FALSE(body.contains("jobId"));
}

TEST_F(UploadServiceTest, ProgressRisesToOneOnItsOwnSession) {
    const QByteArray data(3 * 1024 * 1024, 'x');
    std::vector<double> fractions;
    // The callback holds a reference to `fractions`, which is fine because finish() gives back the
    // outcome before the vector goes out of scope.
    auto outcome = finish(send(data, [&fractions](double f) { fractions.push_back(f); }));
    ASSERT_TRUE(outcome->value) << api::describeError(outcome->error).toStdString();
    ASSERT_FALSE(fractions.empty());
    // is_sorted accepts equal neighbours, so a fraction may be reported twice but must not fall
    // back.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    EXPECT_GE(fractions.front(), 0.0);
}

TEST_F(UploadServiceTest, WithoutATokenNothingIsSent) {
    // A missing token and a default-constructed one count the same: both end in noAuthToken before
    // a request leaves, as the request count of 0 shows.
    for (const auto& token : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auto outcome =
            finish(uploads->uploadData(QByteArray("x"), QStringLiteral("a"), QStringLiteral("text/plain"),
                                       std::nullopt, std::nullopt, token));
        const auto error = outcome->errorAs<UploadError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::noAuthToken);
        EXPECT_EQ(error->errorDescription(), QStringLiteral("Not authenticated"));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UploadServiceTest, PresignRefusals) {
    struct Case {
        const char* name;
        Response reply;
        QString description;
    };
    // This body has the keys a presign answer needs, so the first case can fail on its status
    // alone: 201 is refused like an error.
    const boost::json::object valid{
        {"uploadUrl", "https://x/u"}, {"fileUrl", "https://x/f"}, {"key", "k"}, {"exists", false}};
    // The server's own text is used when the body is a JSON object with an `error` key and text
    // for its values. Otherwise the message falls back to the status: {"error":"bad","code":7}
    // gives "HTTP 400", because 7 is not text even though `error` is.
    const std::vector<Case> cases{
        {"201 with a valid body", Response::json(201, valid),
         QStringLiteral("Failed to get upload URL: HTTP 201")},
        {"error text", Response::error(413, QStringLiteral("File too large")),
         QStringLiteral("Failed to get upload URL: File too large")},
        {"empty object", Response::json(400, boost::json::object{}),
         QStringLiteral("Failed to get upload URL: HTTP 400")},
        {"no error key", Response::json(400, {{"message", "bad"}}),
         QStringLiteral("Failed to get upload URL: HTTP 400")},
        {"not all values text", Response::json(400, {{"error", "bad"}, {"code", 7}}),
         QStringLiteral("Failed to get upload URL: HTTP 400")},
        {"not JSON", Response::html(502, "<h1>Bad gateway</h1>"),
         QStringLiteral("Failed to get upload URL: HTTP 502")},
    };
    for (const auto& c : cases) {
        server.respond("POST", QStringLiteral("/api/uploads/presign"), c.reply);
        auto outcome = finish(send("x"));
        const auto error = outcome->errorAs<UploadError>();
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), Kind::presignFailed) << c.name;
        EXPECT_EQ(error->errorDescription(), c.description) << c.name;
    }
    // A refused presign ends the upload, so no bytes may have reached the bucket in any of the
    // cases.
    EXPECT_TRUE(bucket.uploads().isEmpty());
}

TEST_F(UploadServiceTest, PresignAnswersThatDecodeOrNot) {
    // Two things are tolerated here: the snake_case spelling `file_url`, and the lack of an
    // `uploadUrl` when the file exists already and nothing has to be sent.
    server.respond("POST", QStringLiteral("/api/uploads/presign"),
                   Response::json({{"file_url", "https://x/f"}, {"key", "k"}, {"exists", true}}));
    auto exists = finish(uploads->presign(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("h"), 1,
                                          std::nullopt, QStringLiteral("job-1"), token()));
    ASSERT_TRUE(exists->value) << api::describeError(exists->error).toStdString();
    EXPECT_TRUE(exists->value->exists);
    EXPECT_FALSE(exists->value->uploadUrl);
    EXPECT_EQ(bodyOf(server.requestsTo("POST", QStringLiteral("/api/uploads/presign")).back()).at("jobId"),
              boost::json::value("job-1"));

    server.respond("POST", QStringLiteral("/api/uploads/presign"),
                   Response::json({{"fileUrl", "f"}, {"exists", false}}));
    // Without `key` the answer does not decode, and the error that comes out is a DecodingError,
    // not an UploadError. A caller that handles just UploadError would miss it.
    auto missingKey = finish(uploads->presign(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("h"),
                                              1, std::nullopt, std::nullopt, token()));
    EXPECT_TRUE(missingKey->errorAs<model::DecodingError>());
}

TEST_F(UploadServiceTest, RefusedPutsFailWithTheirStatusOnEitherSession) {
    // A progress callback moves the PUT to a session of its own, so the status check is exercised
    // on both paths.
    for (const bool withProgress : {false, true}) {
        SCOPED_TRACE(withProgress ? "own session" : "shared session");
        // Set again in each round, as it applies to the next PUT. 204 is a success code in HTTP,
        // but the upload does not accept it.
        bucket.failNext(Response::empty(204));
        UploadService::Progress progress;
        if (withProgress)
            progress = [](double) {};
        auto outcome = finish(send(withProgress ? "with progress" : "without", progress));
        const auto error = outcome->errorAs<UploadError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::uploadFailed);
        EXPECT_EQ(error->status(), 204);
        EXPECT_EQ(error->errorDescription(), QStringLiteral("Upload failed with status 204"));
    }
}

// The handler blocks on the gate, so no reply can arrive within the 50 ms limit and the timer has
// to end the transfer.
TEST_F(UploadServiceTest, ATransferThatOutlastsItsTotalLimitTimesOut) {
    // The limit's timer aborts the reply; the abort resumes the upload, which ends and destroys that
    // timer, so the abort must not run inside the timer's own signal.
    const auto gate = server.gate();
    server.route("PUT", QStringLiteral("/slow"), [gate](const Request&) {
        gate->wait();
        return Response::empty(200);
    });
    UploadService limited(*api, 50ms);
    auto outcome = finish(limited.upload(server.url(QStringLiteral("/slow")).toString(), QByteArray("x"),
                                         QStringLiteral("text/plain"), [](double) {}));
    // Opened before the assertions, since a failing ASSERT returns at once and would leave the
    // handler waiting.
    gate->open();
    const auto error = outcome->errorAs<api::TransferError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), api::TransferError::Kind::timedOut);
}

TEST_F(UploadServiceTest, BytesGoOnlyToWebAddresses) {
    // Refused for their scheme, for being plain http to a host that is not this machine, or for
    // not being a usable address. Each gives invalidResponse, because the address normally comes
    // from the server's presign answer.
    const std::vector<QString> refused{
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.1/x"),
        QStringLiteral("http://uploads.example.com/x"),
        QStringLiteral("not a url"),
        QString(),
    };
    for (const QString& address : refused) {
        auto outcome = finish(uploads->upload(address, QByteArray("x"), QStringLiteral("text/plain")));
        const auto error = outcome->errorAs<UploadError>();
        ASSERT_TRUE(error) << address.toStdString();
        EXPECT_EQ(error->kind(), Kind::invalidResponse);
        EXPECT_EQ(error->errorDescription(), QStringLiteral("Invalid server response"));
    }
    EXPECT_TRUE(uploads->isAcceptedUploadURL(QUrl(QStringLiteral("https://bucket.example.com/k?sig=1"))));
    // The fake server and its bucket are both plain http on this machine.
    EXPECT_TRUE(uploads->isAcceptedUploadURL(server.url(QStringLiteral("/bucket/k"))));
    EXPECT_EQ(server.requestCount(), 0);

    // A remote server's presign answer cannot send the user's file to a service on this machine.
    env.serverURL = QStringLiteral("https://workspace.example.com");
    for (const char* local :
         {"http://localhost:9000/v1/admin", "http://127.0.0.1:8080/x", "http://[::1]/x"}) {
        auto outcome = finish(
            uploads->upload(QString::fromLatin1(local), QByteArray("x"), QStringLiteral("text/plain")));
        const auto error = outcome->errorAs<UploadError>();
        ASSERT_TRUE(error) << local;
        EXPECT_EQ(error->kind(), Kind::invalidResponse) << local;
    }
    EXPECT_FALSE(uploads->isAcceptedUploadURL(server.url(QStringLiteral("/bucket/k"))));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UploadServiceTest, ABadServerAddressIsAnInvalidResponse) {
    // This cannot be made into a request address, so the upload fails before the presign request
    // is sent.
    env.serverURL = QStringLiteral("::");
    auto outcome = finish(send("x"));
    const auto error = outcome->errorAs<UploadError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::invalidResponse);
    EXPECT_EQ(server.requestCount(), 0);
}

// --- JPEG shrinking ------------------------------------------------------------------------------

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A tag other than the usual sRGB, so that a colour space lost or replaced while resizing
    // shows up in the comparison.
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    return image;
}

// An EXIF segment with the orientation "rotate 90° clockwise" and a GPS directory naming a place.
QByteArray exifWithOrientationAndLocation() {
    QByteArray t;
    // Writes the high byte first, to match the "MM" byte order mark that opens the TIFF data.
    auto u16 = [&t](int v) { t.append(char((v >> 8) & 0xff)).append(char(v & 0xff)); };
    auto u32 = [&](int v) { u16((v >> 16) & 0xffff), u16(v & 0xffff); };
    // This header is 8 bytes long, so the first directory starts at offset 8. Offsets count from
    // the "MM", not from the "Exif" prefix put in front later.
    t.append("MM", 2), u16(42), u32(8);
    u16(2);                                      // IFD0: two entries
    // An entry takes 12 bytes: tag, type, count and a 4-byte value field. The 2-byte orientation
    // sits at the front of that field, and the u16(0) fills it up.
    u16(0x0112), u16(3), u32(1), u16(6), u16(0); // orientation 6
    // 38 is 8 for the header, 2 for the entry count, 24 for two entries and 4 for the
    // next-directory offset. Adding an entry to IFD0 moves both this offset and the 56 below by
    // 12.
    u16(0x8825), u16(4), u32(1), u32(38);        // the GPS directory at 38
    u32(0);
    u16(1);                                // GPS directory: one entry
    // Eleven bytes do not fit the 4-byte value field, so it holds an offset instead: 38 + 2 + 12 +
    // 4 = 56.
    u16(0x0012), u16(2), u32(11), u32(56); // GPSMapDatum, 11 ASCII bytes at 56
    u32(0);
    t.append("SECRETSPOT\0", 11);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + t;
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two bytes but not the marker: 6 + 67 bytes of payload give
    // 75.
    const int length = int(payload.size()) + 2;
    segment.append(char((length >> 8) & 0xff)).append(char(length & 0xff));
    return segment + payload;
}

TEST(UploadJPEGResizing, ShrinksWideImagesAndKeepsNarrowOnesInSize) {
    struct Case {
        QSize source;
        QSize result;
    };
    // The limit is a width of 1000. At 800 the size stays, 4000 × 3000 shrinks by four, and 1001 ×
    // 3 shows that the height is cut and not rounded: 3 × 1000 / 1001 is about 2.997 and gives 2.
    for (const auto& c :
         {Case{{800, 600}, {800, 600}}, Case{{4000, 3000}, {1000, 750}}, Case{{1001, 3}, {1000, 2}}}) {
        const auto jpeg =
            jpegDataResized(encoded(picture(c.source.width(), c.source.height()), "png"), 1000, 0.7);
        ASSERT_TRUE(jpeg);
        QBuffer buffer;
        buffer.setData(*jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage result = reader.read();
        EXPECT_EQ(result.size(), c.result);
        EXPECT_EQ(result.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    }
    EXPECT_FALSE(jpegDataResized(QByteArray("not an image"), 1000, 0.7));
}

TEST(UploadJPEGResizing, KeepsTheOrientationButDropsTheLocation) {
    QByteArray source = encoded(picture(2000, 1000), "jpeg");
    // Offset 2 is just behind the two-byte marker that starts a JPEG, where an EXIF segment
    // belongs.
    source.insert(2, exifWithOrientationAndLocation());
    ASSERT_TRUE(source.contains("SECRETSPOT"));
    {
        QBuffer original(&source);
        original.open(QIODevice::ReadOnly);
        // Makes sure the hand-built segment is really read as a rotation; otherwise the checks on
        // the result would prove nothing.
        ASSERT_EQ(QImageReader(&original).transformation(), QImageIOHandler::TransformationRotate90);
    }

    const auto jpeg = jpegDataResized(source, 1000, 0.7);
    ASSERT_TRUE(jpeg);
    EXPECT_FALSE(jpeg->contains("SECRETSPOT"));
    QBuffer buffer;
    buffer.setData(*jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationRotate90);
    reader.setAutoTransform(false);
    // The stored pixels are measured, not the turned picture: 2000 × 1000 would show as 1000 wide
    // and need no shrinking, yet it comes out as 1000 × 500 with the rotation still in its
    // metadata.
    EXPECT_EQ(reader.read().size(), QSize(1000, 500));
}

TEST(UploadJPEGResizing, ImagesInMemoryAreMeasuredInDeviceIndependentPixels) {
    QImage retina = picture(3000, 1500);
    retina.setDevicePixelRatio(2.0); // 1500 × 750 on screen
    struct Case {
        QImage image;
        QSize result;
    };
    // The retina image counts as 1500 wide, which is over the limit, and the result has 1000 × 500
    // real pixels. The 640 wide image is under the limit and keeps its size.
    for (const auto& c : {Case{picture(2000, 1000), {1000, 500}}, Case{picture(640, 480), {640, 480}},
                          Case{retina, {1000, 500}}}) {
        const auto jpeg = jpegDataResized(c.image, 1000, 0.7);
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(QImage::fromData(*jpeg, "JPEG").size(), c.result);
    }
}

} // namespace
} // namespace tarvik::services::test
