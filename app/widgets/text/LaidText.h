#pragma once

#include "widgets/document/LaidOutText.h"
#include "widgets/text/LaidLine.h"

#include <QList>
#include <QString>
#include <QTextOption>

#include <climits>
#include <cstddef>
#include <memory>

namespace tarvik::widgets {

// A plain text wrapped over lines as a wrapped Text lays it out, ready to draw: the runs of every
// line drawn, placed from the text's top left. As a LaidLine: `x` and `width` are the box the drawn
// lines take (a Text's content width), `height` their height, `ascent` the first line's baseline,
// `naturalWidth` and `naturalHeight` a Text's implicit size, `cut` whether lines were left out.
struct LaidText : LaidLine {
    int lineCount = 0; // the lines drawn (a Text's lineCount)
};

// How a text is wrapped to its width.
struct TextWrap {
    bool hasWidth = false; // none given: laid out at its natural width
    qreal width = 0;       // the width given (any: below zero as a Text of that width lays it out)
    Qt::Alignment alignment = Qt::AlignLeft;
    bool elide = false; // the last line drawn ends with an ellipsis where lines are left out
    int maximumLineCount = INT_MAX;
    QTextOption::WrapMode mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

// `text` laid out in `font` as a plain Text with these wrapping options lays it out. Not cached.
LaidText layOutText(const QString& text, const LineFont& font, const TextWrap& wrap);

// The same text, shared: a text wrapped once in the same font, at the same width and with the same
// options is taken from a bounded cache, emptied when the application's fonts change (a
// left-aligned left-to-right text that takes one line is one entry for every width it fits in).
// Window thread only.
std::shared_ptr<const LaidText> laidText(const QString& text, const LineFont& font, const TextWrap& wrap);

// A wrapped text laid out on another thread with no width given, as laidText keeps it for every
// width it fits in on one line; without the fonts it was shaped in (as a ShapedLine).
struct ShapedWrappedText {
    QString text;
    QString fontKey;
    TextWrap wrap;     // its options; no width
    bool laid = false; // false: not a text laid out alike at every width it fits in
    LaidText sizes;    // its sizes; its runs are in `runs`
    QList<ShapedText::Face> faces;
    QList<ShapedText::Run> runs;
};

// On any thread: `text` with the options of `wrap` but no width, laid out only where that is the
// text drawn at every width it fits in on one line (a left-aligned left-to-right text of one line).
ShapedWrappedText shapedWrappedText(const QString& text, const LineFont& font, const TextWrap& wrap);
// Puts a text shaped elsewhere into the cache, as laidText would keep it (for every width it fits in
// on one line), unless the cache holds it; false when it cannot be drawn here (as keepShapedLine).
// Window thread only.
bool keepShapedWrappedText(const ShapedWrappedText& shaped);
// Whether the cache holds `text` in the font of `fontKey` with the options of `wrap` for every width
// it fits in on one line.
bool holdsWrappedText(const QString& text, const QString& fontKey, const TextWrap& wrap);

// The cache's bounds: a wrapped text of a widget view holds one to a few lines.
constexpr qsizetype kLaidTextCacheEntries = 2048;
constexpr std::size_t kLaidTextCacheBytes = std::size_t(4) << 20;

// The cache's figures (for tests and benchmarks).
LaidLineCacheStats laidTextCacheStats();
void clearLaidTextCache();

} // namespace tarvik::widgets
