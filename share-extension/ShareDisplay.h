#pragma once

#include "ShareAttachment.h"

#include <QString>

#include <optional>

namespace tarvik::share {

// The symbol of a job's status: "circle.fill" while it runs or streams, "checkmark.circle" once
// completed, "exclamationmark.circle" when failed, "circle" for anything else.
QString jobStatusSymbol(const QString& status);

// The extension as the sheet reads it: the text after the last "." (the whole name without one),
// lower-cased.
QString displayExtension(const QString& filename);

// The symbol of a shared file by its extension; "doc.fill" without a name.
QString fileSymbol(const std::optional<QString>& filename);

// Whether the sheet offers a transcription of the file: mp3, m4a, wav, ogg, aac, flac, webm, mp4.
bool isAudioFile(const std::optional<QString>& filename);

// The one-line label of an attachment: "Photo", the file's name, a link's host or the first 30
// characters of a text, with "File", "Link" and "Text" when there is nothing to show.
QString attachmentLabel(const ShareAttachment& attachment);

// The symbol drawn for an attachment that shows no picture.
QString attachmentSymbol(const ShareAttachment& attachment);

} // namespace tarvik::share
