#pragma once
// Small rules of the note editor's text: integers out of page messages, where an upload goes in the
// text and how its block stands there, and markdown links to uploaded or dropped files that stay
// one link whatever the file is called.
#include "model/assets/AnyCodable.h"

#include <QString>

#include <optional>
#include <utility>

namespace tarvik::cells {

// An integer under `key` of a message body: an integer; a finite number truncated toward zero; a
// text of an optional sign and decimal digits only that fits in 64 bits. Anything else gives none.
std::optional<qint64> payloadInteger(const QString& key, const std::optional<model::AnyCodable>& body);

// The UTF-16 range [low, high) of `text` where an upload goes: the selection the page reported
// (either order), clamped to the text and stepped back out of a user-perceived character, or the
// end of the text when the selection was reported for another text (none given).
std::pair<qsizetype, qsizetype> uploadInsertionRange(const QString& text,
                                                     std::optional<qsizetype> selectionStart,
                                                     std::optional<qsizetype> selectionEnd);

// `piece` as its own paragraph at `range` of `text`: a blank line before it unless it starts the
// text (one line feed when a line feed comes before), and one after it the same way (one line feed
// at the end of the text).
QString uploadBlock(const QString& piece, const QString& text, std::pair<qsizetype, qsizetype> range);

// "[name](url)", or "![name](url)" for an image: "[", "]" and "\" of the name escaped, and a URL with
// spaces or parentheses in "<…>", so the link stays one link.
QString markdownFileLink(const QString& name, const QString& url, bool image);

// The title of a note: its first non-blank line when that is a level-one heading ("# " and a text),
// trimmed of spaces; none otherwise.
std::optional<QString> noteHeadingTitle(const QString& text);

} // namespace tarvik::cells
