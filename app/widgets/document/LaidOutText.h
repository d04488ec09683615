#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace tarvik::widgets {

// A rich text laid out at one width, ready to draw: its glyphs in runs, each with its colour.
struct LaidOutText {
    struct Run {
        QGlyphRun glyphs;
        QColor color; // invalid: the text's own colour
    };
    QList<Run> runs;
    // Underlines and strike-outs.
    struct Line {
        QRectF rect;
        QColor color; // invalid: the text's own colour
    };
    QList<Line> lines;
    QSizeF size; // the width its lines take, and its height
    qsizetype glyphCount = 0;

    // Draws the runs with `painter` at its origin, in `color` where a run has none of its own.
    void draw(QPainter* painter, const QColor& color) const;
};

// `text` (rich text, as a QML Text in RichText format reads it) laid out in `font`, wrapped at
// `width` as a wrapped Text wraps it. Laid-out texts are shared: a text laid out once in the same
// font at the same width is taken from a cache bounded by the glyphs it holds.
std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font, qreal width);
// The same with the font's key (QFont::key()) made once by the caller.
std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font,
                                                   const QString& fontKey, qreal width);

// Empties the cache of laid-out texts (for tests that must lay a text out again).
void clearLaidOutTextCache();

} // namespace tarvik::widgets
