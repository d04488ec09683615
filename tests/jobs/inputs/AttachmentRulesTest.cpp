// What an attachment's chip says and offers, sizes as text and MIME types by name.

#include "jobs/inputs/ChatAttachment.h"
#include "jobs/inputs/ComposerAttachmentManager.h"

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Pins down the pure rules behind an attachment's chip, with no server, event loop or fixture. The
// free functions turn a byte count into text and a filename into a MIME type. ChatAttachment and
// UploadStatus are then checked as plain values, and the static chip functions of
// ComposerAttachmentManager turn such a value into a status line and a title. The status line uses
// the same size texts as formatByteCount.
TEST(FormatByteCount, UnitsAndRounding) {
    // Kilobytes are cut to whole numbers, not rounded: 1536 is 1.5 KB and shows as 1 KB, and
    // 1048575, one byte short of a megabyte, stays at 1023 KB. From 1048576 on there is one
    // decimal.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, u"0 B"_s},           {1023, u"1023 B"_s},    {1024, u"1 KB"_s},      {1536, u"1 KB"_s},
        {1048575, u"1023 KB"_s}, {1048576, u"1.0 MB"_s}, {1572864, u"1.5 MB"_s},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(formatByteCount(n), text) << n;
}

TEST(MimeTypeForFilename, ByLowerCasedExtension) {
    // Only the last extension counts, so archive.tar.gz is looked up as gz, which has no type of
    // its own here. Names without a known extension get application/octet-stream.
    const std::vector<std::pair<QString, QString>> cases{
        {u"Report.PDF"_s, u"application/pdf"_s},
        {u"notes.md"_s, u"text/plain"_s},
        {u"a.txt"_s, u"text/plain"_s},
        {u"data.csv"_s, u"text/csv"_s},
        {u"x.json"_s, u"application/json"_s},
        {u"x.xml"_s, u"application/xml"_s},
        {u"p.JPEG"_s, u"image/jpeg"_s},
        {u"p.png"_s, u"image/png"_s},
        {u"p.gif"_s, u"image/gif"_s},
        {u"p.webp"_s, u"image/webp"_s},
        {u"clip.m4v"_s, u"video/mp4"_s},
        {u"clip.mov"_s, u"video/quicktime"_s},
        {u"song.mp3"_s, u"audio/mpeg"_s},
        {u"song.aac"_s, u"audio/mp4"_s},
        {u"memo.wav"_s, u"audio/wav"_s},
        {u"archive.tar.gz"_s, u"application/octet-stream"_s},
        {u"README"_s, u"application/octet-stream"_s},
        {u"dir.d/README"_s, u"application/octet-stream"_s},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(mimeTypeForFilename(name), type) << name.toStdString();
}

// Leaves the data unset; tests that need a size add the bytes themselves.
ChatAttachment fileNamed(const QString& name, UploadStatus status) {
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.filename = name;
    a.uploadStatus = status;
    return a;
}

TEST(ChatAttachment, TranscribableOnlyWhenAnUploadedMediaFile) {
    EXPECT_TRUE(fileNamed(u"Talk.MP3"_s, UploadStatus::uploaded()).isTranscribable());
    EXPECT_FALSE(fileNamed(u"Talk.MP3"_s, UploadStatus::pending()).isTranscribable());
    EXPECT_FALSE(fileNamed(u"Talk.MP3"_s, UploadStatus::uploading(0.5)).isTranscribable());
    EXPECT_FALSE(fileNamed(u"notes.txt"_s, UploadStatus::uploaded()).isTranscribable());
    // Name and status would both pass, so the type alone makes the difference here.
    ChatAttachment image = fileNamed(u"Talk.mp3"_s, UploadStatus::uploaded());
    image.type = AttachmentType::image;
    EXPECT_FALSE(image.isTranscribable());
}

TEST(UploadStatus, EqualityLooksAtThePayload) {
    // Halves and quarters are exact in binary, so comparing these fractions with == is reliable.
    EXPECT_EQ(UploadStatus::uploading(0.5), UploadStatus::uploading(0.5));
    EXPECT_NE(UploadStatus::uploading(0.5), UploadStatus::uploading(0.25));
    EXPECT_NE(UploadStatus::failed(u"a"_s), UploadStatus::failed(u"b"_s));
    EXPECT_NE(UploadStatus::pending(), UploadStatus::uploaded());
}

TEST(AttachmentChip, StatusLine) {
    struct Case {
        const char* name;
        UploadStatus status;
        std::optional<qint64> bytes;
        QString line;
    };
    // The sent part is the fraction times the size of the data: 0.5 of 2097152 is 1048576, shown
    // as 1.0 MB. Without a fraction above 0 or without bytes there is nothing to count, so the
    // line says Preparing. NaN belongs there too, since it compares false with every number.
    const std::vector<Case> cases{
        {"half of 2 MB", UploadStatus::uploading(0.5), 2097152, u"Uploading 1.0 MB / 2.0 MB"_s},
        {"a quarter of 4 KB", UploadStatus::uploading(0.25), 4096, u"Uploading 1 KB / 4 KB"_s},
        {"not started", UploadStatus::uploading(0), 4096, u"Preparing…"_s},
        {"no bytes", UploadStatus::uploading(0.7), std::nullopt, u"Preparing…"_s},
        {"not a number", UploadStatus::uploading(std::nan("")), 4096, u"Preparing…"_s},
        {"failed", UploadStatus::failed(u"Not authenticated"_s), 10, u"Not authenticated"_s},
        {"pending", UploadStatus::pending(), 10, QString()},
        {"uploaded", UploadStatus::uploaded(), 10, QString()},
    };
    for (const Case& c : cases) {
        ChatAttachment a = fileNamed(u"f.bin"_s, c.status);
        // Unset bytes leave the data unset, which is a different case from data of length zero.
        if (c.bytes)
            a.data = QByteArray(int(*c.bytes), 'x');
        EXPECT_EQ(ComposerAttachmentManager::chipStatusLine(a), c.line) << c.name;
    }
}

TEST(AttachmentChip, TitleIsThePlacesShortLabelOrTheName) {
    // The place has an address but no name, and its title is the address up to the comma. The
    // filename is set to something else to show that it is not used.
    ChatAttachment place;
    place.type = AttachmentType::location;
    place.filename = u"Somewhere, Long Road 1"_s;
    model::LocationAttachment where;
    where.address = u"Long Road 1, Town"_s;
    place.locationAttachment = where;
    EXPECT_EQ(ComposerAttachmentManager::chipTitle(place), u"Long Road 1"_s);
    ChatAttachment unnamed;
    EXPECT_EQ(ComposerAttachmentManager::chipTitle(unnamed), QString());
}

} // namespace
} // namespace tarvik::jobs::inputs::test
