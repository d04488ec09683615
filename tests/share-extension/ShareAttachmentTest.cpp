// File names, content types, picture preparation and the folding of links and texts.

#include "share-extension/ShareAttachment.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Accepted extensions here run from one character (`x`) to eight (`markdown`); eleven
// (`abcdefghijk`) is too long. A hyphen or a space also disqualifies one, and the part after the
// last dot decides, as in `a.b.tar`.
TEST(ShareFileNames, UsableExtensions) {
    const std::pair<const char*, bool> cases[] = {
        {"scan.pdf", true},
        {"notes.html", true},
        {"song.mp3", true},
        {"clip.m4a", true},
        {"notes.markdown", true},
        {"archive.x", true},
        {"a.b.tar", true},
        {"README", false},
        {"trailing.", false},
        {"name.abcdefghijk", false},
        {"odd.ex-t", false},
        {"space.p df", false},
        {"", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(hasFileExtension(q(name)), expected) << name;
}

// A suggested name that already has an extension keeps it: `scan.pdf` stays so even when the type
// says `png`. Otherwise the type's extension is added, and failing that the fallback's, so
// `Holiday` with `IMG_1.jpeg` becomes `Holiday.jpeg`. An empty type extension must not leave a dot
// at the end.
TEST(ShareFileNames, NameOfASharedFile) {
    struct Case {
        std::optional<QString> suggested;
        std::optional<QString> typeExtension;
        const char* fallback;
        const char* expected;
    };
    const Case cases[] = {
        {q("Quarterly Report"), q("pdf"), "file", "Quarterly Report.pdf"},
        {q("scan.pdf"), q("png"), "file", "scan.pdf"},
        {q("song.mp3"), q("mp3"), "file", "song.mp3"},
        {std::nullopt, std::nullopt, "file", "file"},
        {std::nullopt, std::nullopt, "IMG_0042.HEIC", "IMG_0042.HEIC"},
        {q("Holiday"), std::nullopt, "IMG_1.jpeg", "Holiday.jpeg"},
        {q("Holiday"), q(""), "file", "Holiday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachmentFilename(c.suggested, c.typeExtension, q(c.fallback)), q(c.expected))
            << c.expected;
}

// Extensions match in either case, and only the last one counts: `x.tar.gz` is looked up as `gz`.
// The dot in `dir.pdf/readme` belongs to the folder and gives no type. Names without a known type
// fall back to `application/octet-stream`, and `movie.mp4` is expected among them.
TEST(ShareFileNames, ContentTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.jpg", "image/jpeg"},
        {"a.JPEG", "image/jpeg"},
        {"a.png", "image/png"},
        {"a.gif", "image/gif"},
        {"a.pdf", "application/pdf"},
        {"a.txt", "text/plain"},
        {"a.json", "application/json"},
        {"a.md", "text/markdown"},
        {"song.mp3", "audio/mpeg"},
        {"a.m4a", "audio/mp4"},
        {"a.wav", "audio/wav"},
        {"a.ogg", "audio/ogg"},
        {"Track.FLAC", "audio/flac"},
        {"a.webm", "audio/webm"},
        {"movie.mp4", "application/octet-stream"},
        {"file", "application/octet-stream"},
        {"IMG_0042.HEIC", "application/octet-stream"},
        {"dir.pdf/readme", "application/octet-stream"},
        {"x.tar.gz", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(contentTypeForFilename(q(name)), q(type)) << name;
}

// Asks the reader for the size instead of decoding the picture. The buffer is passed unopened
// because QImageReader opens its device itself. Unreadable bytes give an invalid size, which
// matches no row.
QSize jpegSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return reader.size();
}

// The height follows the width and is never a reason to shrink. For 3000 x 2000 the factor is 1/3,
// and the height of 666.67 is cut to 666, not rounded to 667. Pictures at or below the limit keep
// their size; small ones are not enlarged.
TEST(SharePictures, OnlyTheWidthIsLimited) {
    struct Case {
        QSize source;
        QSize sent;
    };
    const Case cases[] = {
        {{3000, 2000}, {1000, 666}},
        {{1000, 5000}, {1000, 5000}},
        {{800, 5000}, {800, 5000}},
        {{20, 10}, {20, 10}},
    };
    for (const Case& c : cases) {
        // The source has an alpha channel, which JPEG cannot store, so the preparation has to cope
        // with that as well.
        QImage image(c.source, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const auto jpeg = prepareImageData(image, 1000.0, 0.7);
        // ASSERT leaves the test here if there is no data; the lines below dereference the result.
        ASSERT_TRUE(jpeg);
        EXPECT_TRUE(jpeg->startsWith("\xff\xd8")) << "a JPEG whatever the source";
        EXPECT_EQ(jpegSize(*jpeg), c.sent);
    }
    EXPECT_FALSE(prepareImageData(QImage(), 1000.0, 0.7)) << "nothing to send for an empty picture";
}

// The message is changed in place, so the order of the calls is the order of the paragraphs. A
// blank line goes between the old text and the new piece, but an empty message takes the piece
// alone, without leading line breaks.
TEST(ShareRequestText, LinksAndTextsFoldIntoTheMessage) {
    QString text = q("Look at this");
    foldIntoRequestText(text, q("https://example.com/a"));
    foldIntoRequestText(text, q("Second thought"));
    EXPECT_EQ(text, q("Look at this\n\nhttps://example.com/a\n\nSecond thought"));

    QString empty;
    foldIntoRequestText(empty, q("https://example.com/a"));
    EXPECT_EQ(empty, q("https://example.com/a"));
}

} // namespace
} // namespace tarvik::share::test
