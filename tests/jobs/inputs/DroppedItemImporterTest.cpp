// Pasted and dropped content turned into attachments: files in order, pictures shrunk to JPEG,
// names, and the one error line of a drop that yields nothing.

#include "InputsFixtures.h"

#include "jobs/inputs/DroppedItemImporter.h"

#include "support/CapturedLog.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

namespace importer = DroppedItemImporter;

// The importer answers later, through a callback, so the fixture keeps what arrives in `received`
// and the log lines in memory for the tests to wait on.
class ImporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logs = std::make_shared<tarvik::testing::CapturedLog>();
        model::setLogSink(logs);
    }
    // The sink is set outside the fixture, so it has to be taken out again or later tests would go
    // on writing to this log.
    void TearDown() override { model::setLogSink(nullptr); }

    // The callback refers to the fixture and appends in order of arrival, so `received` also shows
    // whether the order was kept.
    importer::OnAttachment collect() {
        return [this](ChatAttachment a) { received.push_back(std::move(a)); };
    }
    // Deliveries are tied to this object: once it is destroyed, none arrive.
    QObject owner;
    std::vector<ChatAttachment> received;
    std::shared_ptr<tarvik::testing::CapturedLog> logs;
    Files files;
};

TEST(MakeAttachment, ImageOrFileByExtensionAndContent) {
    // The longer side is brought down to 1000 and the other follows: 4000 × 3000 becomes 1000 ×
    // 750. The 800 × 600 picture is under the limit and is not enlarged.
    const QByteArray bigPhoto = pictureBytes(4000, 3000, "jpeg");
    const QByteArray smallPng = pictureBytes(800, 600);
    struct Case {
        const char* name;
        ImportedItem item;
        std::optional<AttachmentType> type; // none: no attachment
        QSize size;                         // of an image's bytes
    };
    // The last field of an item marks raw image data. If it is set, bytes that do not decode give
    // no attachment at all. If it is not, the item is a file, and a picture that does not decode
    // is still attached as a plain file.
    const std::vector<Case> cases{
        {"a large photo", {bigPhoto, u"photo.jpg"_s, false}, AttachmentType::image, QSize(1000, 750)},
        {"a small PNG keeps its size",
         {smallPng, u"shot.png"_s, false},
         AttachmentType::image,
         QSize(800, 600)},
        {"a .png that is no image", {"not a picture", u"fake.png"_s, false}, AttachmentType::file, {}},
        {"no extension, whatever the content", {smallPng, u"picture"_s, false}, AttachmentType::file, {}},
        {"a PDF", {"%PDF-1.4", u"doc.pdf"_s, false}, AttachmentType::file, {}},
        {"raw image data", {smallPng, u"Pasted Image.png"_s, true}, AttachmentType::image, QSize(800, 600)},
        {"raw data that does not decode", {"garbage", u"Pasted Image.png"_s, true}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto a = importer::makeAttachment(c.item);
        // Stops the test on a mismatch, as the expected type is read below without another check.
        ASSERT_EQ(a.has_value(), c.type.has_value()) << c.name;
        if (!a)
            continue;
        EXPECT_EQ(a->type, *c.type) << c.name;
        EXPECT_EQ(a->filename, c.item.filename) << c.name; // a .png name may carry JPEG bytes
        EXPECT_EQ(a->uploadStatus, UploadStatus::pending()) << c.name;
        EXPECT_FALSE(a->uploadedUrl || a->uploadedFile || a->locationAttachment) << c.name;
        if (a->type == AttachmentType::image) {
            // The small PNG is turned into JPEG as well, although it needs no shrinking.
            EXPECT_TRUE(isJpeg(*a->data)) << c.name;
            EXPECT_EQ(imageSize(*a->data), c.size) << c.name;
            EXPECT_TRUE(a->hasThumbnail()) << c.name;
        } else {
            // This includes the real PNG named without an extension: its content is not looked
            // into, so it is neither converted nor given a thumbnail.
            EXPECT_EQ(*a->data, c.item.data) << c.name; // the bytes as read
            EXPECT_FALSE(a->hasThumbnail()) << c.name;
        }
    }
}

TEST_F(ImporterTest, PlainTextIsNotForTheImporter) {
    QMimeData mime;
    mime.setText(u"just words"_s);
    EXPECT_FALSE(importer::canImport(&mime));
    // False tells the caller that the content was not taken and that no attachment will follow.
    EXPECT_FALSE(importer::importPasteboard(&mime, u"Pasted Image.png"_s, &owner, collect()));
    QMimeData link;
    // A web link is a URL but not a local file, so finding URLs in the data is not enough to
    // accept it.
    link.setUrls({QUrl(u"https://example.com/page"_s)});
    EXPECT_FALSE(importer::canImport(&link));
    EXPECT_FALSE(importer::importPasteboard(&link, u"Pasted Image.png"_s, &owner, collect()));
}

TEST_F(ImporterTest, PastedFilesArriveInOrderSkippingUnreadableOnes) {
    QMimeData mime;
    // missing.txt is never written; only its path is formed. As a local URL it is accepted, then
    // dropped when it cannot be read, and the files after it keep their order.
    mime.setUrls({files.url(u"first.txt"_s, "one"), QUrl::fromLocalFile(files.path(u"missing.txt"_s)),
                  files.url(u"photo.png"_s, pictureBytes(1200, 600)),
                  files.url(u"third.zip"_s, "PK\x03\x04")});
    EXPECT_TRUE(importer::canImport(&mime));
    ASSERT_TRUE(importer::importPasteboard(&mime, u"Pasted Image.png"_s, &owner, collect()));
    EXPECT_TRUE(received.empty()); // they follow later
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[0].filename, u"first.txt"_s);
    EXPECT_EQ(received[1].filename, u"photo.png"_s);
    EXPECT_EQ(received[1].type, AttachmentType::image);
    // 1200 × 600 is halved in proportion: the longer side becomes 1000 and the other 500.
    EXPECT_EQ(imageSize(*received[1].data), QSize(1000, 500));
    EXPECT_EQ(received[2].filename, u"third.zip"_s);
    EXPECT_EQ(*received[2].data, QByteArray("PK\x03\x04"));
}

TEST_F(ImporterTest, ClipboardImageDataIsNamedByTheCaller) {
    for (const QString& format : {u"image/tiff"_s, u"image/png"_s}) {
        // Emptied for each format, so that a count of 1 means this format's picture has arrived.
        received.clear();
        QMimeData mime;
        // Writing TIFF relies on Qt's image format plugin; without it the bytes would be empty and
        // nothing would arrive.
        mime.setData(format, pictureBytes(300, 200, format == u"image/tiff"_s ? "tiff" : "png"));
        ASSERT_TRUE(importer::importPasteboard(&mime, u"Pasted Image.png"_s, &owner, collect()));
        ASSERT_TRUE(waitUntil([&] { return received.size() == 1; })) << format.toStdString();
        // The caller's name is kept as it is, for TIFF data too, while the bytes become JPEG.
        EXPECT_EQ(received[0].filename, u"Pasted Image.png"_s);
        EXPECT_TRUE(isJpeg(*received[0].data));
    }
}

TEST_F(ImporterTest, ClipboardImageDataThatDoesNotDecodeAddsNothing) {
    QMimeData mime;
    mime.setData(u"image/png"_s, "broken");
    // True even though nothing will come of it: the answer depends on the offered format, and
    // decoding happens only afterwards.
    EXPECT_TRUE(importer::importPasteboard(&mime, u"Pasted Image.png"_s, &owner, collect()));
    // Let the worker run; nothing arrives and nothing is logged.
    waitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(logs->entries().empty());
}

TEST_F(ImporterTest, ADropTakesItsFileElseItsDataElseItsImage) {
    {
        // The inner block destroys the mime data before the wait begins, so the importer must have
        // taken all it needs from it during the call.
        QMimeData mime;
        mime.setUrls({files.url(u"report.pdf"_s, "%PDF")});
        importer::importItemProvider(&mime, u"Dropped Image.png"_s, &owner, collect());
    }
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    // A file brings its own name; the caller's "Dropped Image.png" is not used.
    EXPECT_EQ(received[0].filename, u"report.pdf"_s);

    {
        QMimeData mime; // an image offered as data: named after its type
        mime.setData(u"image/png"_s, pictureBytes(50, 40));
        importer::importItemProvider(&mime, u"Dropped Image.png"_s, &owner, collect());
    }
    // The list is not emptied between the drops, so the counts run on: 1, 2, 3.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1].type, AttachmentType::image);
    // Encoded data has no file name, so the name is "Dropped Item" with an extension taken from
    // image/png.
    EXPECT_EQ(received[1].filename, u"Dropped Item.png"_s);

    {
        QMimeData mime; // only an image in memory
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // Neither a file nor encoded bytes this time, only a QImage. This is the one case here
        // that uses the name given by the caller.
        mime.setImageData(image);
        importer::importItemProvider(&mime, u"Dropped Image.png"_s, &owner, collect());
    }
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2].filename, u"Dropped Image.png"_s);
    EXPECT_EQ(received[2].type, AttachmentType::image);
    EXPECT_TRUE(logs->entries().empty());
}

TEST_F(ImporterTest, ADropOfALinkOrTextWritesOneErrorLine) {
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        QString formats;
    };
    const std::vector<Case> cases{
        {"a web link", [](QMimeData& m) { m.setUrls({QUrl(u"https://example.com/"_s)}); },
         u"text/uri-list"_s},
        {"a text snippet", [](QMimeData& m) { m.setText(u"hello"_s); }, u"text/plain"_s},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the single line counted below belongs to this drop.
        logs->clear();
        QMimeData mime;
        c.fill(mime);
        importer::importItemProvider(&mime, u"Dropped Image.png"_s, &owner, collect());
        // The call itself does not report the failure, so the test waits for the log line and only
        // then counts.
        ASSERT_TRUE(waitUntil([&] { return !logs->entries().empty(); })) << c.name;
        const auto entries = logs->entries();
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].level, model::LogLevel::error);
        EXPECT_EQ(entries[0].source, u"DroppedItemImporter"_s);
        // The line names the formats that were offered. A web link shows up as text/uri-list, the
        // same format that local files use, but has no file to read.
        EXPECT_EQ(entries[0].message,
                  u"[Attachments] Dropped item produced no data — offered types: ["_s + c.formats + u"]"_s)
            << c.name;
    }
    EXPECT_TRUE(received.empty());
}

TEST_F(ImporterTest, NothingArrivesOnceTheOwnerIsGone) {
    auto shortLived = std::make_unique<QObject>();
    QMimeData mime;
    mime.setUrls({files.url(u"a.txt"_s, "a")});
    importer::importPasteboard(&mime, u"Pasted Image.png"_s, shortLived.get(), collect());
    // The owner goes before the test turns the event loop, while the read may still be under way.
    // The finished result must then be dropped.
    shortLived.reset();
    // The condition never holds, so the whole 200 ms pass and a late delivery gets its chance to
    // show up.
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace tarvik::jobs::inputs::test
