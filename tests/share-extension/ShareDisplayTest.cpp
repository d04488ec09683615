// The sheet's display rules: job status symbols, file symbols, the audio test and attachment labels.

#include "share-extension/ShareDisplay.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvik::share::test {
namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// An unknown status is no error: it gets the plain `circle`, as do `waiting` and the empty string.
TEST(ShareDisplay, JobStatusSymbols) {
    const std::pair<const char*, const char*> cases[] = {
        {"running", "circle.fill"},
        {"streaming", "circle.fill"},
        {"completed", "checkmark.circle"},
        {"failed", "exclamationmark.circle"},
        {"waiting", "circle"},
        {"Running", "circle"}, // compared exactly
        {"", "circle"},
    };
    for (const auto& [status, symbol] : cases)
        EXPECT_EQ(jobStatusSymbol(q(status)), q(symbol)) << status;
}

// Symbol and audio flag are separate columns because the two functions do not agree on every name.
// A row without a name stands for an attachment that has none.
struct FileCase {
    std::optional<const char*> name;
    const char* symbol;
    bool audio;
};

// Extensions match in either case. The text after the last dot decides, so `archive.tar.gz` is
// judged by `gz` and gets the general document symbol.
TEST(ShareDisplay, FileSymbolsAndTheAudioTest) {
    const FileCase cases[] = {
        {std::nullopt, "doc.fill", false},
        {"Report.PDF", "doc.richtext.fill", false},
        {"song.mp3", "waveform", true},
        {"Memo.M4A", "waveform", true},
        {"a.flac", "waveform", true},
        {"clip.mp4", "doc.fill", true}, // audio, but no audio symbol
        {"talk.webm", "doc.fill", true},
        {"voice.aac", "waveform", true},
        {"data.json", "curlybraces", false},
        {"notes.md", "doc.text.fill", false},
        {"notes.txt", "doc.text.fill", false},
        {"README", "doc.fill", false},
        {"mp3", "waveform", true}, // no dot: the whole name is the extension
        {"archive.tar.gz", "doc.fill", false},
        {"trailing.", "doc.fill", false},
    };
    for (const FileCase& c : cases) {
        const std::optional<QString> name = c.name ? std::optional<QString>(q(*c.name)) : std::nullopt;
        // The name may be absent, so the failure message needs a text of its own for that row.
        const std::string label = c.name ? *c.name : "(none)";
        EXPECT_EQ(fileSymbol(name), q(c.symbol)) << label;
        EXPECT_EQ(isAudioFile(name), c.audio) << label;
    }
}

// A file shows its name, a link only its host, and a text its beginning.
TEST(ShareDisplay, AttachmentLabels) {
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofImage(QImage(4, 4, QImage::Format_RGB32))), q("Photo"));
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofFile("x", q("notes.txt"))), q("notes.txt"));
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofURL(QUrl(q("https://news.example/a/b?c=d")))),
              q("news.example"));
    // 40 letters are cut to 30, with no dots added to mark the cut.
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofText(QString(40, QLatin1Char('x')))),
              QString(30, QLatin1Char('x')));
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofText(q("short"))), q("short"));

    // Setting only the type leaves name, link and text unset, so the label falls back to a general
    // word for the kind. The `mailto:` link below ends up there too: it has an address but no
    // host.
    ShareAttachment file;
    file.type = ShareAttachmentType::file;
    EXPECT_EQ(attachmentLabel(file), q("File"));
    ShareAttachment link;
    link.type = ShareAttachmentType::url;
    EXPECT_EQ(attachmentLabel(link), q("Link"));
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofURL(QUrl(q("mailto:a@b.example")))), q("Link"));
    ShareAttachment text;
    text.type = ShareAttachmentType::text;
    EXPECT_EQ(attachmentLabel(text), q("Text"));

    // Characters a reader sees as one count once.
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    // One flag is two code points, or four UTF-16 units, so 35 flags make 140 units and the label
    // keeps 30 flags, 120 units. Cutting at 30 units instead would end in the middle of the eighth
    // flag.
    QString flags;
    for (int i = 0; i < 35; ++i)
        flags += flag;
    EXPECT_EQ(attachmentLabel(ShareAttachment::ofText(flags)), flags.left(flag.size() * 30));
}

} // namespace
} // namespace tarvik::share::test
