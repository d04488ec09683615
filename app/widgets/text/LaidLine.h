#pragma once

#include "widgets/document/LaidOutText.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>

namespace tarvik::widgets {

// One line of text laid out as a one-line Text (no wrapping, at most one line) lays it out, ready to
// draw: its glyphs in runs, placed from the line's top left.
struct LaidLine {
    QList<QGlyphRun> runs;
    qreal x = 0;             // where the drawn glyphs begin (past the room their alignment leaves)
    qreal width = 0;         // the drawn glyphs' natural width (a Text's contentWidth)
    qreal height = 0;        // the line's
    qreal ascent = 0;        // from the line's top to its baseline
    qreal naturalWidth = 0;  // the text's width uncut (a Text's implicitWidth, without padding)
    qreal naturalHeight = 0; // its line's height uncut (a Text's implicitHeight, without padding)
    bool cut = false;        // cut at the width, or at a line break
    std::size_t bytes = 0;   // about what it holds, for the cache's bound
};

// A font as lines are laid out in it, with what a layout reads of it made once: its key and the
// width of the ellipsis that ends a cut text.
struct LineFont {
    LineFont() = default;
    explicit LineFont(const QFont& font);
    QFont font;
    QString key;
    qreal ellipsisWidth = 0;
    qreal emptyHeight = 0; // the height of an empty line (its font's, rounded up)
    qreal emptyAscent = 0;
};

// The font's line font, shared by every item laid out in it (until the application's fonts change).
std::shared_ptr<const LineFont> lineFontFor(const QFont& font);

// How a line is fitted to its width.
struct LineFit {
    qreal width = -1; // the width it has; below zero: none (laid out at its natural width)
    Qt::Alignment alignment = Qt::AlignLeft;
    bool elide = false; // cut with an ellipsis where it passes the width, as Text's right elision cuts
};

// `text` up to its first line break laid out in `font`: cut at `fit.width` with an ellipsis where
// `fit.elide` says so (whole graphemes, as many as leave room for the ellipsis; with no room for the
// ellipsis, nothing is drawn) and aligned within that width. Not cached.
LaidLine layOutLine(const QString& text, const LineFont& font, const LineFit& fit);

// The same line, shared: a line laid out once in the same font, at the same width, alignment and
// elision is taken from a bounded cache (a left-aligned line that fits is one entry for every width
// it fits in). The cache is emptied when the application's fonts change. Window thread only.
std::shared_ptr<const LaidLine> laidLine(const QString& text, const LineFont& font, const LineFit& fit);

// A font described so that any thread can make it (a font's engine serves the thread that made it):
// a default font with this family, pixel size, weight and slant, as an item's font of these is made.
struct LineFontRecipe {
    QString family;
    int pixelSize = 13;
    int weight = QFont::Normal;
    bool italic = false;
    QFont font() const;
    friend bool operator==(const LineFontRecipe&, const LineFontRecipe&) = default;
};

// A line laid out on another thread, without the fonts it was shaped in: its runs name their faces,
// and the window thread gives them its own raw fonts of those faces.
struct ShapedLine {
    QString text;
    QString fontKey;
    bool elide = false;
    bool laid = false; // false: a text not laid out alike at every width (right to left, or broken)
    LaidLine line;     // its sizes; its runs are in `runs`
    QList<ShapedText::Face> faces;
    QList<ShapedText::Run> runs;
};

// On any thread: `text` laid out as laidLine lays it out left-aligned with no width given, which is
// the line drawn at every width it fits in. Only a left-to-right text of one line is laid out.
ShapedLine shapedLine(const QString& text, const LineFont& font, bool elide);
// Puts a line shaped elsewhere into the cache, as laidLine would keep it (for every width it fits
// in), unless the cache holds it; false when it cannot be drawn here (not laid out, or in a face
// this thread has laid no line out in: its raw font would be made afresh, and might not be the one
// a layout here would use). Window thread only.
bool keepShapedLine(const ShapedLine& shaped);
// Whether the cache holds `text` left-aligned in the font of `fontKey` for every width it fits in.
bool holdsLaidLine(const QString& text, const QString& fontKey, bool elide);

// The raw fonts of the faces this (the window) thread has laid texts out in, which texts laid out
// elsewhere are drawn in; `knowFacesOf` adds those of a text laid out here. Window thread only.
const QList<KnownFace>& knownFaces();
void knowFacesOf(const LaidLine& line);

// The cache's bounds: a widget view's line holds 10 to 40 glyphs (under 2 KB with its key), so it
// keeps the texts of a few hundred tiles.
constexpr qsizetype kLaidLineCacheEntries = 4096;
constexpr std::size_t kLaidLineCacheBytes = std::size_t(4) << 20;

// The cache's figures and bounds (for tests and benchmarks).
struct LaidLineCacheStats {
    qsizetype entries = 0;
    std::size_t bytes = 0;
    qint64 hits = 0;
    qint64 misses = 0;
    quint64 emptied = 0; // how many times it was emptied
    quint64 dropped = 0; // how many entries went to keep its bounds, ever
};
LaidLineCacheStats laidLineCacheStats();
// Sets the bounds (entries and bytes); the least recently used lines go first when either is passed.
void setLaidLineCacheBounds(qsizetype entries, std::size_t bytes);
void clearLaidLineCache();

} // namespace tarvik::widgets
