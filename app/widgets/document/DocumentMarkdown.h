#pragma once

#include "widgets/document/ContentBlock.h"

#include <QString>

#include <vector>

namespace tarvik::widgets {

// A stretch of a document as the view draws it: markdown text (drawn by Qt's markdown support) or
// a picture on its own (drawn through the shared image cache).
struct DocumentSegment {
    enum class Kind { text, image };
    Kind kind = Kind::text;
    QString markdown; // text: the blocks, written back as markdown that holds no HTML and no pictures
    QString url;      // image
    QString alt;      // image
    friend bool operator==(const DocumentSegment&, const DocumentSegment&) = default;
};

enum class LinkStyle {
    clickable, // links stay links
    underlined // links become underlined text that does nothing (note tiles)
};

// Writes blocks back as markdown for Qt's renderer, headings one level lower (two on a note tile). Raw HTML
// in the text is escaped so it shows as text and never runs; pictures inside a line become their alternative
// text (a picture on a line of its own is an image segment of its own), so nothing is fetched behind the
// image cache's back.
std::vector<DocumentSegment> documentSegments(const std::vector<ContentBlock>& blocks, LinkStyle links);

// One line of inline markdown made safe for the renderer, as above.
QString safeInlineMarkdown(const QString& text, LinkStyle links);

} // namespace tarvik::widgets
