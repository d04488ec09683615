// The composer's attachments: how each input is named and made, what sending asks of them, and
// their uploads against the fake server (presign, PUT, refusals, removal while uploading).

#include "InputsFixtures.h"

#include "services/upload/UploadService.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using tarvik::testing::Request;
using tarvik::testing::Response;

// Drives a ComposerAttachmentManager from input to finished upload, with the fixture supplying the
// manager, clock, log, token and fake server. An input becomes a row first and its upload goes on
// afterwards: it asks for a presigned address, then sends the bytes by PUT unless the server
// already holds them. Tests therefore look at the row at once, then call waitSettled() before they
// judge the outcome. Some tests use setAttachments() instead, which puts rows in a chosen state
// without starting an upload.
class AttachmentManagerTest : public ManagerFixture {};

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// The number is the count of image attachments present plus one, whatever those images are called.
TEST_F(AttachmentManagerTest, ImagesAreNumberedByTheImagesAlreadyThere) {
    QAbstractItemModelTester tester(manager.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    finish(manager->addImageData(pictureBytes(4000, 3000, "jpeg")));
    finish(manager->addImageData(pictureBytes(800, 600)));
    ASSERT_EQ(manager->attachments().size(), 2u);
    EXPECT_EQ(at(0).filename, u"Image-1.jpg"_s);
    EXPECT_EQ(at(1).filename, u"Image-2.jpg"_s);
    // The large picture is scaled down by 4 on both sides, which keeps its 4:3 shape; the small
    // one is not enlarged.
    EXPECT_EQ(imageSize(*at(0).data), QSize(1000, 750));
    EXPECT_EQ(imageSize(*at(1).data), QSize(800, 600));
    EXPECT_TRUE(isJpeg(*at(1).data));
    EXPECT_EQ(at(0).type, AttachmentType::image);

    // Camera shots have one fixed name and so can repeat, but they still count as images: two
    // added plus two shots make the next number 5.
    manager->addCameraImage(picture(640, 480));
    manager->addCameraImage(picture(640, 480));
    EXPECT_EQ(at(2).filename, u"Photo.jpg"_s);
    EXPECT_EQ(at(3).filename, u"Photo.jpg"_s);
    EXPECT_EQ(manager->nextImageFilename(), u"Image-5.jpg"_s);

    // After a removal the count goes down again, so a name can repeat.
    manager->removeAt(0);
    EXPECT_EQ(manager->nextImageFilename(), u"Image-4.jpg"_s);
    ASSERT_TRUE(waitSettled());
}

TEST_F(AttachmentManagerTest, BytesThatAreNoImageAddNothing) {
    // Undecodable bytes must be turned away before the list is touched, as even an add followed by
    // a removal would show up in this spy.
    QSignalSpy changes(manager.get(), &ComposerAttachmentManager::attachmentsChanged);
    finish(manager->addImageData("no picture"));
    EXPECT_TRUE(manager->attachments().empty());
    EXPECT_EQ(changes.count(), 0);
}

// Unlike an empty drawing, an empty camera shot does get a row, so the user sees a failed
// attachment and not a silent loss.
TEST_F(AttachmentManagerTest, ACameraShotWithoutBytesFailsWithNoData) {
    manager->addCameraImage(QImage());
    ASSERT_EQ(manager->attachments().size(), 1u);
    // Holds only because the upload has not run by the time addCameraImage returns; any wait
    // before this line could let it fail first.
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::pending()); // seen pending first
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::failed(u"No data"_s));
    // The missing data is noticed before the presign request, so the server hears nothing.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AttachmentManagerTest, DrawingsAndAnnotationsArePngNamedByTheTime) {
    // The fraction .9 shows that the name takes whole seconds cut off, not rounded, which would
    // give 1700000001.
    clock.setNow(model::TKDate::fromUnix(1700000000.9));
    manager->addDrawing(picture(120, 80));
    manager->addDrawing(QImage()); // no PNG: nothing
    ASSERT_EQ(manager->attachments().size(), 1u);
    EXPECT_EQ(at(0).filename, u"drawing-1700000000.png"_s);
    // P is no hex digit, so the escape ends after 89 and the literal is the four bytes that a PNG
    // starts with.
    EXPECT_TRUE(at(0).data->startsWith("\x89PNG"));

    const QUuid before = at(0).id;
    // Rows outside the list are ignored, so row 0 keeps its id.
    manager->replaceWithAnnotation(1, picture(10, 10)); // one past the end
    manager->replaceWithAnnotation(-1, picture(10, 10));
    EXPECT_EQ(at(0).id, before);
    manager->replaceWithAnnotation(0, picture(10, 10));
    // The annotation is a new attachment in the same row. Progress reports name their attachment
    // by id, so one meant for the old picture does not fit the new one.
    EXPECT_NE(at(0).id, before);
    EXPECT_EQ(at(0).type, AttachmentType::drawing);
    EXPECT_EQ(at(0).filename, u"annotated-1700000000.png"_s);
    // The replacement gets an upload of its own, which has to finish as well.
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());
}

TEST_F(AttachmentManagerTest, APlaceIsAddedUploadedAndNeverSent) {
    model::LocationAttachment place;
    place.latitude = 51.5;
    place.longitude = -0.12;
    place.name = u"Office"_s;
    manager->addLocation(place);
    EXPECT_EQ(at(0).type, AttachmentType::location);
    EXPECT_EQ(at(0).filename, u"Office"_s);
    // A place has no bytes to send, so it counts as uploaded from the start. That keeps it from
    // holding up a send, and it gives no file reference either.
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());
    EXPECT_EQ(manager->notUploadedCount(), 0);
    EXPECT_TRUE(manager->fileRefs().empty());
    EXPECT_FALSE(manager->hasUploadsInProgress());
    // The condition never becomes true, so this just waits out the 100 ms in which an unwanted
    // request could still arrive.
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AttachmentManagerTest, CountsAndFileReferences) {
    auto make = [](AttachmentType type, UploadStatus status, std::optional<QString> name = {},
                   std::optional<QByteArray> data = {}) {
        ChatAttachment a;
        a.type = type;
        a.uploadStatus = status;
        a.filename = std::move(name);
        a.data = std::move(data);
        return a;
    };
    EXPECT_EQ(manager->notUploadedCount(), 0);
    // Has a URL but no file reference, so the reference must be put together from what is there:
    // the name falls back to file, the type to application/octet-stream, and the size is the 3
    // bytes of data.
    ChatAttachment urlOnly =
        make(AttachmentType::file, UploadStatus::uploaded(), std::nullopt, QByteArray("abc"));
    urlOnly.uploadedUrl = u"https://files/1"_s;
    // The other way round: the name gives the type text/csv, but without data the size stays
    // unset.
    ChatAttachment urlNoData = make(AttachmentType::file, UploadStatus::uploaded(), u"a.csv"_s);
    urlNoData.uploadedUrl = u"https://files/2"_s;
    ChatAttachment full = make(AttachmentType::image, UploadStatus::uploaded(), u"Image-1.jpg"_s);
    full.uploadedFile = model::FileRef{u"Image-1.jpg"_s, u"https://files/3"_s, u"image/jpeg"_s, 10, u"ab"_s};
    // Marked as uploaded but with neither URL nor reference, so there is nothing to send and it
    // counts as not uploaded.
    ChatAttachment finishedBare = make(AttachmentType::file, UploadStatus::uploaded(), u"x"_s);
    manager->setAttachments({make(AttachmentType::image, UploadStatus::pending()),
                             make(AttachmentType::file, UploadStatus::uploading(0.3)),
                             make(AttachmentType::file, UploadStatus::failed(u"x"_s)), urlOnly, urlNoData,
                             full, finishedBare, make(AttachmentType::location, UploadStatus::uploaded())});
    // pending, uploading, failed and the finished one without either field.
    EXPECT_EQ(manager->notUploadedCount(), 4);
    EXPECT_TRUE(manager->hasUploadsInProgress());
    // The eight attachments split up fully: four not uploaded, three with a reference in list
    // order, and the place, which is in neither group.
    const auto refs = manager->fileRefs();
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0],
              (model::FileRef{u"file"_s, u"https://files/1"_s, u"application/octet-stream"_s, 3, {}}));
    EXPECT_EQ(refs[1], (model::FileRef{u"a.csv"_s, u"https://files/2"_s, u"text/csv"_s, std::nullopt, {}}));
    // A recorded reference is passed on unchanged, with its hash.
    EXPECT_EQ(refs[2], *full.uploadedFile);
    // A failed upload is over, so it does not count as in progress although it is still not
    // uploaded.
    manager->setAttachments({make(AttachmentType::file, UploadStatus::failed(u"x"_s))});
    EXPECT_FALSE(manager->hasUploadsInProgress());
}

TEST_F(AttachmentManagerTest, ADropOnTheFieldImportsItsFilesAndImageData) {
    // A web address is not a local file, and with no image data beside it nothing is left to
    // import, hence false.
    EXPECT_FALSE(manager->importDrop({QUrl(u"https://example.com/"_s)}, {}));
    EXPECT_TRUE(manager->importDrop({}, {{u"image/png"_s, pictureBytes(20, 10)}}));
    // The return value only says that the drop was taken; the row is waited for separately.
    ASSERT_TRUE(waitForCount(1));
    EXPECT_EQ(at(0).filename, u"Dropped Image.png"_s);
    EXPECT_TRUE(manager->importDrop({files.url(u"notes.txt"_s, "hello")}, {}));
    ASSERT_TRUE(waitForCount(2));
    EXPECT_EQ(at(1).filename, u"notes.txt"_s);
    ASSERT_TRUE(waitSettled());
}

TEST_F(AttachmentManagerTest, AnEqualSelectionDoesNotNotify) {
    QSignalSpy spy(manager.get(), &ComposerAttachmentManager::selectedPhotosChanged);
    const QList<QUrl> picks{QUrl(u"file:///a.jpg"_s), QUrl(u"file:///b.jpg"_s)};
    manager->setSelectedPhotos(picks);
    // The same list again must stay silent, while clearing the selection below is a real change
    // and does notify.
    manager->setSelectedPhotos(picks);
    EXPECT_EQ(spy.count(), 1);
    manager->setSelectedPhotos({});
    EXPECT_EQ(spy.count(), 2);
}

// --- uploads ----------------------------------------------------------------------------------

TEST_F(AttachmentManagerTest, AnUploadRecordsTheFileReference) {
    QByteArray bytes("col1,col2\n1,2\n");
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.filename = u"data.csv"_s;
    a.data = bytes;
    manager->addAndUpload(a);
    ASSERT_TRUE(waitSettled());
    const auto presign = server.requestsTo("POST", u"/api/uploads/presign"_s);
    // Stops the test when there is no request, since front() on an empty list is undefined.
    ASSERT_EQ(presign.size(), 1);
    const auto body = bodyOf(presign.front());
    EXPECT_EQ(body.at("contentType").as_string(), "text/csv");
    EXPECT_EQ(body.at("filename").as_string(), "data.csv");
    // Neither a scene nor a job is set in this test, and the body then leaves the keys out
    // altogether.
    EXPECT_FALSE(body.contains("sceneId"));
    EXPECT_FALSE(body.contains("jobId"));

    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(at(0).uploadedFile);
    const model::FileRef& ref = *at(0).uploadedFile;
    EXPECT_EQ(ref.name, u"data.csv"_s);
    EXPECT_EQ(ref.mimeType, u"text/csv"_s);
    // 14 bytes: ten for the first line and four for the second, line breaks included.
    EXPECT_EQ(ref.size, bytes.size());
    EXPECT_EQ(ref.sha256, services::sha256Hex(bytes));
    // SHA-256 has 32 bytes, written as two hex digits each.
    EXPECT_EQ(ref.sha256->size(), 64);
    EXPECT_EQ(at(0).uploadedUrl, ref.url);
    EXPECT_EQ(manager->fileRefs(), std::vector<model::FileRef>{ref});
    // The storage key is the hash of the content followed by the filename, so the bucket is asked
    // with exactly that.
    ASSERT_TRUE(bucket.upload(services::sha256Hex(bytes) + u"/data.csv"_s));
}

TEST_F(AttachmentManagerTest, AFileWithoutANameGoesAsFile) {
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.data = QByteArray("x");
    manager->addAndUpload(a);
    ASSERT_TRUE(waitSettled());
    // The fallback name is used for the request as well as for the recorded reference, and having
    // no extension it leads to the general type.
    const auto body = bodyOf(server.requestsTo("POST", u"/api/uploads/presign"_s).front());
    EXPECT_EQ(body.at("filename").as_string(), "file");
    EXPECT_EQ(body.at("contentType").as_string(), "application/octet-stream");
    EXPECT_EQ(at(0).uploadedFile->name, u"file"_s);
}

TEST_F(AttachmentManagerTest, FailuresShowTheirTextAndLogOneLine) {
    struct Case {
        const char* name;
        std::function<void()> script;
        QString text;
    };
    // The scripts change the routes of one shared server, so the order of the cases matters: each
    // starts from what the one before left behind.
    const std::vector<Case> cases{
        {"presign 500 with an error text",
         [&] {
             server.route("POST", u"/api/uploads/presign"_s,
                          [](const Request&) { return Response::error(500, u"bucket offline"_s); });
         },
         u"Failed to get upload URL: bucket offline"_s},
        {"presign 502 without one",
         [&] {
             server.route("POST", u"/api/uploads/presign"_s,
                          [](const Request&) { return Response::text(502, "bad gateway"); });
         },
         u"Failed to get upload URL: HTTP 502"_s},
        {"PUT refused",
         [&] {
             // Brings back the working presign route in place of the 502 from the case before. It
             // must come before the PUT route, or it would replace the refusal again.
             routes.install(server);
             server.route("PUT", u"/storage/*rest"_s, [](const Request&) { return Response::empty(403); });
         },
         u"Upload failed with status 403"_s},
    };
    for (const Case& c : cases) {
        // Emptying the list starts the numbering again, so each case gets Image-1.jpg, the name
        // that the expected log line contains.
        manager->removeAll();
        // Without this the errors of earlier cases would add up and the check for exactly one
        // would fail.
        logs->clear();
        c.script();
        finish(manager->addImageData(pictureBytes(40, 30)));
        ASSERT_TRUE(waitSettled()) << c.name;
        EXPECT_EQ(at(0).uploadStatus, UploadStatus::failed(c.text)) << c.name;
        const auto errors = logs->at(model::LogLevel::error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].message, u"[Attachments] Upload failed for Image-1.jpg: "_s + c.text) << c.name;
        EXPECT_EQ(errors[0].source, u"ComposerAttachmentManager"_s);
        EXPECT_EQ(manager->notUploadedCount(), 1);
    }
}

TEST_F(AttachmentManagerTest, SignedOutFailsThenARetryUploads) {
    // Without a token the upload fails before any request goes out, which the count of 0 below
    // confirms.
    env.token.reset();
    finish(manager->addImageData(pictureBytes(40, 30)));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::failed(u"Not authenticated"_s));
    EXPECT_EQ(logs->matching(u"[Attachments] Upload failed for Image-1.jpg: Not authenticated"_s).size(), 1u);
    EXPECT_EQ(server.requestCount(), 0);

    env.token = QString::fromUtf8(auth.validToken());
    // Finishing the retry includes the upload itself, so the status is checked without another
    // wait. Adding an image, in contrast, returns while its upload is still going on.
    finish(manager->retryUpload(0));
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());
    EXPECT_TRUE(at(0).uploadedFile);
}

TEST_F(AttachmentManagerTest, RetryOnlyTouchesAFailedAttachment) {
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.data = QByteArray("x");
    for (UploadStatus s : {UploadStatus::pending(), UploadStatus::uploading(0.4), UploadStatus::uploaded()}) {
        a.uploadStatus = s;
        // Puts the row in the chosen state as it is; even a pending one does not start to upload,
        // so any request counted below would come from the retry.
        manager->setAttachments({a});
        finish(manager->retryUpload(0));
        // Row 1 does not exist, and a retry there must do nothing.
        finish(manager->retryUpload(1));
        EXPECT_EQ(at(0).uploadStatus, s);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AttachmentManagerTest, BytesTheServerHoldsAreNotSentAgain) {
    // Answers that the file exists and gives no upload address, so the file URL is the final one
    // and the PUT is left out.
    server.route("POST", u"/api/uploads/presign"_s, [](const Request&) {
        return Response::json({{"uploadUrl", nullptr},
                               {"fileUrl", "https://files.example/held.png"},
                               {"key", "k"},
                               {"exists", true}});
    });
    std::vector<UploadStatus> seen;
    QObject::connect(manager.get(), &QAbstractItemModel::dataChanged, [&] {
        // The signal can also come when the list is empty, and at(0) needs a row.
        if (!manager->attachments().empty())
            seen.push_back(at(0).uploadStatus);
    });
    manager->addDrawing(picture(20, 20));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());
    EXPECT_EQ(at(0).uploadedUrl, u"https://files.example/held.png"_s);
    EXPECT_TRUE(server.requestsTo("PUT", u"/storage/*rest"_s).empty());
    EXPECT_TRUE(bucket.uploads().empty());
    ASSERT_FALSE(seen.empty());
    // The row goes to uploading at 0 before the server's answer is known, so even a file that
    // needs no sending passes through that state.
    EXPECT_EQ(seen.front(), UploadStatus::uploading(0));
}

TEST_F(AttachmentManagerTest, ARemovedAttachmentsUploadChangesNothing) {
    auto gate = server.gate();
    // The handler blocks on the gate while the test goes on, so the two run on different threads
    // and the flag has to be atomic.
    std::atomic<bool> answered{false};
    server.route("POST", u"/api/uploads/presign"_s, [gate, &answered](const Request&) {
        gate->wait();
        answered = true;
        return Response::json({{"fileUrl", "https://files.example/x.jpg"}, {"key", "k"}, {"exists", true}});
    });
    finish(manager->addImageData(pictureBytes(40, 30)));
    // Makes sure that the request has reached the server before the removal; otherwise the test
    // could remove a row whose upload had not begun.
    ASSERT_TRUE(gate->waitForWaiters(1));
    manager->removeAll();
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    // The flag is set before the response leaves the server, so the client needs this extra time
    // to receive it and, if it were wrong, to add a row or log an error.
    waitUntil([] { return false; }, 150ms);
    EXPECT_TRUE(manager->attachments().empty());
    EXPECT_TRUE(logs->at(model::LogLevel::error).empty());
}

TEST_F(AttachmentManagerTest, ALateProgressReportDoesNotReopenAFinishedUpload) {
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.data = QByteArray("x");
    a.uploadStatus = UploadStatus::uploaded();
    manager->setAttachments({a});
    manager->reportUploadProgress(a.id, 0.6);
    // Reports are applied later, so the test must wait before it can tell that this one was
    // dropped.
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploaded());

    // The counterpart: with the same id and an upload still running, the same report does arrive.
    // This shows that the finished status above held because of the status, not because reports
    // get lost.
    a.uploadStatus = UploadStatus::uploading(0.1);
    manager->setAttachments({a});
    manager->reportUploadProgress(a.id, 0.6);
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::uploading(0.1)); // queued for later
    ASSERT_TRUE(waitUntil([&] { return at(0).uploadStatus == UploadStatus::uploading(0.6); }));
}

} // namespace
} // namespace tarvik::jobs::inputs::test
