/*
 * Chooses the symbol names and short labels for jobs and attachments. Files are judged by name
 * alone, through displayExtension(); their content is not looked at. The attachment functions pick
 * by type and use a general word or symbol when the field they want is missing.
 */
#include "ShareDisplay.h"

#include "model/workspace/TextUnits.h"

namespace tarvik::share {

QString jobStatusSymbol(const QString& status) {
    // Matched exactly, case included: "Running" would get the plain circle.
    if (status == u"running" || status == u"streaming")
        return QStringLiteral("circle.fill");
    if (status == u"completed")
        return QStringLiteral("checkmark.circle");
    if (status == u"failed")
        return QStringLiteral("exclamationmark.circle");
    return QStringLiteral("circle");
}

QString displayExtension(const QString& filename) {
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    // A name without a dot counts as its own extension: a file called "PDF" reads as "pdf" and
    // gets the symbol for that type. hasFileExtension() is stricter and would refuse it.
    return (dot < 0 ? filename : filename.mid(dot + 1)).toLower();
}

QString fileSymbol(const std::optional<QString>& filename) {
    if (!filename)
        return QStringLiteral("doc.fill");
    const QString extension = displayExtension(*filename);
    if (extension == u"pdf")
        return QStringLiteral("doc.richtext.fill");
    for (const char* audio : {"mp3", "m4a", "wav", "ogg", "aac", "flac"})
        if (extension == QLatin1String(audio))
            return QStringLiteral("waveform");
    if (extension == u"json")
        return QStringLiteral("curlybraces");
    if (extension == u"md" || extension == u"txt")
        return QStringLiteral("doc.text.fill");
    return QStringLiteral("doc.fill");
}

bool isAudioFile(const std::optional<QString>& filename) {
    if (!filename)
        return false;
    const QString extension = displayExtension(*filename);
    // webm and mp4 are listed here but not in fileSymbol(), so such a file counts as audio yet
    // draws "doc.fill".
    for (const char* audio : {"mp3", "m4a", "wav", "ogg", "aac", "flac", "webm", "mp4"})
        if (extension == QLatin1String(audio))
            return true;
    return false;
}

QString attachmentLabel(const ShareAttachment& attachment) {
    switch (attachment.type) {
    case ShareAttachmentType::image:
        return QStringLiteral("Photo");
    case ShareAttachmentType::file:
        return attachment.filename.value_or(QStringLiteral("File"));
    case ShareAttachmentType::url:
        // Some links, such as mailto ones, have no host and get the general word.
        if (attachment.url && !attachment.url->host().isEmpty())
            return attachment.url->host();
        return QStringLiteral("Link");
    case ShareAttachmentType::text:
        if (attachment.text)
            return model::firstGraphemes(*attachment.text, 30);
        return QStringLiteral("Text");
    }
    // The switch has no default, so compilers can warn when a new type lacks a case; until it has
    // one, its label is empty.
    return {};
}

QString attachmentSymbol(const ShareAttachment& attachment) {
    switch (attachment.type) {
    case ShareAttachmentType::image:
        return QStringLiteral("photo");
    case ShareAttachmentType::file:
        return fileSymbol(attachment.filename);
    case ShareAttachmentType::url:
        return QStringLiteral("link");
    case ShareAttachmentType::text:
        return QStringLiteral("text.alignleft");
    }
    return {};
}

} // namespace tarvik::share
