// Picked photos and movies (the movie's copy, its placeholder and its re-encoded replacement), and
// a drawing saved as a cell of the scene.

#include "InputsFixtures.h"

#include "jobs/inputs/VideoFileTransferable.h"

#include "model/async/Signals.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using tarvik::testing::Request;
using tarvik::testing::Response;

// A re-encoder that waits until the test lets it go, then answers as told.
class HeldCompressor : public QObject {
    Q_OBJECT
  public:
    // Set it before release(): the export reads it as soon as it goes on.
    std::optional<QString> answer; // none: the given file (the export did not complete)
    bool released = false;
    int calls = 0;
    QString given; // the received copy it was last asked to export
    // The flag is set before the signal. An export already waiting is woken by the signal, and one
    // that starts later sees the flag and does not wait for a signal that has gone by.
    void release() {
        released = true;
        Q_EMIT releasedNow();
    }
    ComposerAttachmentManager::VideoCompressor compressor() {
        // The path is taken by value, so the coroutine still has its own copy after the wait, when
        // the caller's string may be gone.
        return [this](QString path) -> QCoro::Task<QString> {
            // Recorded before the wait, so a test can tell that an export has begun, and on which
            // file, while it is still held.
            ++calls;
            given = path;
            if (!released)
                co_await model::signalOrGone(this, &HeldCompressor::releasedNow);
            // Returning the input path is how an incomplete export is reported. The input is then
            // left in place, since it is the file that will be uploaded.
            if (!answer)
                co_return path;
            QFile::remove(path); // a finished export replaces its input, as the real one does
            co_return *answer;
        };
    }
  Q_SIGNALS:
    void releasedNow();
};

class PhotoImportTest : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // Must be in place before a test loads a movie, or the export would not run through the
        // held one.
        manager->setVideoCompressor(held.compressor());
    }
    HeldCompressor held;
};

TEST(VideoFileTransferable, CopiesUnderAFreshUuidKeepingTheExtension) {
    Files files;
    // Capital hex digits in groups of 8, 4, 4, 4 and 12, without the braces that QUuid adds by
    // default.
    const QRegularExpression uuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    struct Case {
        QString delivered;
        QString extension; // "" for none
    };
    // The three names cover an extension whose capitals must survive, a name with two dots where
    // only the last part counts, and a name with no extension, where no dot may be left behind.
    for (const Case& c :
         {Case{u"clip.MOV"_s, u"MOV"_s}, Case{u"holiday.final.mp4"_s, u"mp4"_s}, Case{u"raw"_s, QString()}}) {
        const QString source = files.write(c.delivered, "movie bytes");
        // The same file is imported twice to show that the name is fresh for each copy and not
        // derived from the source.
        const auto first = VideoFileTransferable::importFile(source);
        const auto second = VideoFileTransferable::importFile(source);
        const QFileInfo info(first.path);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_EQ(info.suffix(), c.extension) << c.delivered.toStdString();
        // With an extension the part before it must be the UUID; without one the whole file name
        // must be.
        const QString stem = c.extension.isEmpty() ? info.fileName() : info.completeBaseName();
        EXPECT_TRUE(uuid.match(stem).hasMatch()) << info.fileName().toStdString();
        EXPECT_FALSE(info.fileName().endsWith(u'.'));
        EXPECT_NE(first.path, second.path);
        QFile copy(first.path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("movie bytes"));
        EXPECT_TRUE(QFileInfo::exists(source)); // the delivered file stays
        // The copies lie in the shared temporary folder, and once imported they are the caller's
        // to delete.
        QFile::remove(first.path);
        QFile::remove(second.path);
    }
    EXPECT_THROW(VideoFileTransferable::importFile(files.path(u"missing.mov"_s)),
                 VideoFileTransferable::CopyFailed);
}

// Photos and movies are named separately: the two pictures become Image-1 and Image-2 though a
// movie stands between them, and the PNG also gets a .jpg name. The movie keeps its place in the
// order while its export is held.
TEST_F(PhotoImportTest, PhotosInOrderAndAMovieBehindItsPlaceholder) {
    manager->setSelectedPhotos({files.url(u"a.png"_s, pictureBytes(30, 20)),
                                files.url(u"clip.mp4"_s, "not really"),
                                files.url(u"b.jpg"_s, pictureBytes(40, 30, "jpeg"))});
    // The file dialog gives a movie its type by name; these bytes only need to be read.
    finish(manager->loadSelectedPhotos(manager->selectedPhotos()));
    EXPECT_TRUE(manager->selectedPhotos().isEmpty());
    ASSERT_EQ(manager->attachments().size(), 3u);
    EXPECT_EQ(at(0).filename, u"Image-1.jpg"_s);
    EXPECT_EQ(at(1).filename, u"Video.mp4"_s);
    EXPECT_EQ(at(1).uploadStatus, UploadStatus::uploading(0)); // shows progress before its upload
    EXPECT_FALSE(at(1).data);
    // Only a lower bound can be checked. The two photos may or may not have finished uploading by
    // now, but the held movie is certainly outstanding.
    EXPECT_EQ(manager->notUploadedCount() >= 1, true);
    EXPECT_EQ(at(2).filename, u"Image-2.jpg"_s);
    const QUuid placeholder = at(1).id;

    // The export does not complete: the received copy is uploaded as it is.
    held.release();
    ASSERT_TRUE(waitSettled());
    // The finished movie is a new attachment with its own id, put at the placeholder's index. Code
    // that remembers the placeholder's id will not find it afterwards.
    EXPECT_NE(at(1).id, placeholder);
    EXPECT_EQ(at(1).uploadStatus, UploadStatus::uploaded());
    EXPECT_EQ(at(1).uploadedFile->name, u"Video.mp4"_s);
    EXPECT_EQ(at(1).uploadedFile->mimeType, u"video/mp4"_s);
    EXPECT_EQ(*at(1).data, QByteArray("not really"));
    const auto presigns = server.requestsTo("POST", u"/api/uploads/presign"_s);
    // Two photos and one movie. The placeholder must not ask for an upload of its own, which would
    // make it four.
    EXPECT_EQ(presigns.size(), 3);
}

TEST_F(PhotoImportTest, APlaceholderRemovedDuringTheExportBringsNothing) {
    finish(manager->loadSelectedPhotos({files.url(u"clip.mov"_s, "movie")}));
    ASSERT_EQ(manager->attachments().size(), 1u);
    // The removal has to fall into the export. Without this wait it could come before the export
    // began, and held.given would still be empty.
    ASSERT_TRUE(waitUntil([&] { return held.calls == 1; }));
    manager->removeAll();
    held.release();
    // Nothing is expected to happen, so there is no event to wait for; the pause gives a late
    // replacement the chance to appear.
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(manager->attachments().empty());
    EXPECT_TRUE(server.requestsTo("POST", u"/api/uploads/presign"_s).empty());
    EXPECT_FALSE(QFileInfo::exists(held.given)); // nor does its copy stay in the temporary folder
}

TEST_F(PhotoImportTest, AnUnreadableExportFailsThePlaceholder) {
    // This path is never written, so the export seems to succeed but its result cannot be read.
    // Releasing before the load lets the export run straight through.
    held.answer = files.path(u"gone.mp4"_s);
    held.release();
    finish(manager->loadSelectedPhotos({files.url(u"clip.mp4"_s, "movie")}));
    // The placeholder itself turns to failed, so the message appears at index 0 and the attachment
    // is not dropped.
    ASSERT_TRUE(waitUntil([&] { return at(0).uploadStatus.isFailed(); }));
    EXPECT_EQ(at(0).uploadStatus, UploadStatus::failed(u"Failed to read compressed video"_s));
}

TEST_F(PhotoImportTest, AnEmptySelectionAddsNothing) {
    finish(manager->loadSelectedPhotos({}));
    EXPECT_TRUE(manager->attachments().empty());
    EXPECT_TRUE(manager->selectedPhotos().isEmpty());
}

// --- a drawing as a cell --------------------------------------------------------------------------

class DrawingAssetTest : public ManagerFixture {};

TEST_F(DrawingAssetTest, UploadsThePngAndCreatesACellPointingAtIt) {
    // The uploaded file is named after this clock, which gives drawing-1700000000.png below.
    clock.setNow(model::TKDate::fromUnix(1700000000));
    // Stays empty unless the route is called. The fatal check after the save guards the later
    // dereferences and prints the number of log messages if no cell was requested.
    std::optional<boost::json::object> created;
    server.route("POST", u"/api/scenes/:id/assets"_s, [&created](const Request& r) {
        boost::json::error_code ec;
        created = boost::json::parse(r.body.toStdString(), ec).as_object();
        // The inserted asset is built from this answer, so its id is drawing-cell and not
        // something made up on the client.
        return Response::json(201, {{"id", "drawing-cell"},
                                    {"name", "Drawing"},
                                    {"description", ""},
                                    {"type", "pencil/drawing"},
                                    {"createdAt", "2025-01-01T00:00:00Z"}});
    });
    QImage drawing(1200, 800, QImage::Format_ARGB32);
    drawing.fill(Qt::white);
    std::vector<std::pair<QString, model::Asset>> inserted;
    finish(
        manager->saveDrawingAsAsset(drawing, u"scene-1"_s, [&](const QString& scene, const model::Asset& a) {
            // The callback receives the scene along with the asset, so the caller knows where to
            // insert it even if another scene is open by then.
            inserted.emplace_back(scene, a);
        }));
    ASSERT_TRUE(created) << logs->messages().size();
    const auto presign = bodyOf(server.requestsTo("POST", u"/api/uploads/presign"_s).front());
    EXPECT_EQ(presign.at("filename").as_string(), "drawing-1700000000.png");
    EXPECT_EQ(presign.at("contentType").as_string(), "image/png");
    EXPECT_EQ(created->at("type").as_string(), "pencil/drawing");
    // Only the start of the name is compared, as the rest is not fixed by this test.
    EXPECT_TRUE(QString::fromUtf8(created->at("name").as_string().c_str()).startsWith(u"Drawing "_s));
    const auto& metadata = created->at("metadata").as_object();
    EXPECT_EQ(metadata.at("width").as_int64(), 1200);
    EXPECT_EQ(metadata.at("height").as_int64(), 800);
    // Both fields must point at the same uploaded picture, so the upload has to finish before the
    // cell can be created.
    EXPECT_EQ(metadata.at("imageUrl"), created->at("externalId"));
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].first, u"scene-1"_s);
    EXPECT_EQ(inserted[0].second.id, u"drawing-cell"_s);
    EXPECT_TRUE(manager->attachments().empty()); // the message is not touched
}

TEST_F(DrawingAssetTest, SignedOutLogsOneLineAndCreatesNothing) {
    // Without a token the save fails before any request leaves, which the request count of 0
    // confirms. The failure ends as one log line: nothing is thrown to the caller and the insert
    // callback is not run.
    env.token.reset();
    QImage drawing(10, 10, QImage::Format_ARGB32);
    drawing.fill(Qt::black);
    int inserted = 0;
    finish(manager->saveDrawingAsAsset(drawing, u"scene-1"_s,
                                       [&](const QString&, const model::Asset&) { ++inserted; }));
    const auto errors = logs->at(model::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].message.startsWith(u"Failed to save drawing as asset: "_s))
        << errors[0].message.toStdString();
    EXPECT_EQ(errors[0].source, u"ComposerAttachmentManager"_s);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace tarvik::jobs::inputs::test

#include "PhotoAndDrawingTest.moc"
