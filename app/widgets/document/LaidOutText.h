#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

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
// Whether the cache holds `text` laid out in the font of `fontKey` at `width`.
bool holdsLaidOutText(const QString& text, const QString& fontKey, qreal width);

// A laid-out text made on another thread, without the fonts it was shaped in: a glyph run's raw
// font belongs to the thread that made it (its engine and caches are not shared), so the runs name
// their faces, and the window thread gives them its own raw fonts of those faces.
struct ShapedText {
    struct Face {
        QString family;
        QString style;
        qreal pixelSize = 0;
        int weight = 0;
        int fontStyle = 0;
        int hinting = 0;
        friend bool operator==(const Face&, const Face&) = default;
    };
    struct Run {
        qsizetype face = 0; // in `faces`
        QList<quint32> glyphs;
        QList<QPointF> positions;
        int flags = 0;
        QRectF bounds;
        QColor color;
    };
    QString text;
    QString fontKey;
    qreal width = 0;
    QList<Face> faces;
    QList<Run> runs;
    QList<LaidOutText::Line> lines;
    QSizeF size;
    qsizetype glyphCount = 0;
};

// The face a raw font draws, as a text shaped on another thread names it.
ShapedText::Face faceOf(const QRawFont& raw);
// A raw font of this thread, by its face.
struct KnownFace {
    ShapedText::Face face;
    QRawFont raw;
};
// On the thread that shaped it: `glyphs` (drawn in `color`) taken apart, naming its face in
// `faces`; `seen` holds the raw fonts of those faces, in the same order.
ShapedText::Run takenApart(const QGlyphRun& glyphs, const QColor& color, QList<QRawFont>& seen,
                           QList<ShapedText::Face>& faces);
// The raw fonts of `faces` among those `known`, in order; none when one of them is not known.
std::optional<QList<QRawFont>> rawFontsOf(const QList<ShapedText::Face>& faces,
                                          const QList<KnownFace>& known);
// The run put together again in `fonts` (the raw fonts of its text's faces).
QGlyphRun attachedRun(const ShapedText::Run& run, const QList<QRawFont>& fonts);

// On any thread: `text` laid out as laidOutRichText lays it out, not cached, its runs naming their
// faces.
ShapedText shapedRichText(const QString& text, const QFont& font, const QString& fontKey, qreal width);
// The text as the window thread draws it, with the window thread's raw fonts of its faces: none
// when a face is one this thread has not laid a text out in yet (its raw font would have to be
// made afresh, and might not be the one a layout here would use).
std::shared_ptr<const LaidOutText> attachedText(const ShapedText& shaped);
// Puts a text shaped elsewhere into the cache, unless it holds it already; false when the text
// cannot be attached.
bool keepShapedText(const ShapedText& shaped);

} // namespace tarvik::widgets
