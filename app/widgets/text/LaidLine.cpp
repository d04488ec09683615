#include "widgets/text/LaidLine.h"

#include "widgets/document/LaidOutText.h"
#include "widgets/text/BoundedCache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace tarvik::widgets {

namespace {

constexpr char16_t kEllipsis = u'\x2026';
constexpr char16_t kZeroWidthJoiner = u'\x200d';

bool isLineBreak(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

qsizetype lineEnd(const QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (isLineBreak(text.at(i)))
            return i;
    return text.size();
}

// One line laid out as a one-line Text lays it out: no wrapping, design metrics, from the top left,
// aligned within `lineWidth` where one is given.
struct OneLine {
    OneLine(const QString& text, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft,
            qreal lineWidth = -1)
        : layout(text, font) {
        QTextOption option(alignment | Qt::AlignTop);
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        option.setTextDirection(Qt::LayoutDirectionAuto);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid() && lineWidth >= 0)
            line.setLineWidth(lineWidth);
        layout.endLayout();
    }
    qreal width() const { return line.isValid() ? line.naturalTextWidth() : 0; }
    // The width of the text up to `pos`, whichever way it runs.
    qreal advanceTo(int pos) const { return std::abs(line.cursorToX(pos) - line.cursorToX(0)); }
    QTextLayout layout;
    QTextLine line;
};

// Whether the character at `pos` (past any marks) joins the one before it, so that the ellipsis put
// after the text there must be joined to it as a Text's elision joins it.
bool nextCharJoins(const QString& text, qsizetype pos) {
    while (pos < text.size() && text.at(pos).category() == QChar::Mark_NonSpacing)
        ++pos;
    if (pos >= text.size())
        return false;
    const QChar::JoiningType joining = text.at(pos).joiningType();
    return joining != QChar::Joining_None && joining != QChar::Joining_Transparent;
}

std::size_t bytesOf(const LaidLine& line) {
    std::size_t bytes = sizeof(LaidLine) + 64;
    for (const QGlyphRun& run : line.runs)
        bytes += 96 + std::size_t(run.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
    return bytes;
}

// The last line measured whole, kept for the next layout of the same text (one a thread).
struct Measured {
    QString text;
    QString font;
    std::unique_ptr<OneLine> line;
};

// The lines laid out, least recently used first, bounded by entries and bytes.
class LineCache {
  public:
    // A left-aligned line that fits is laid out alike at every width it fits in: it is kept once,
    // under this width, with the least width it holds for.
    static constexpr qreal kAnyWidth = -2;

    struct Key {
        QString text;
        QString font;
        qreal width;
        int alignment;
        bool elide;
        bool operator==(const Key& o) const {
            return std::memcmp(&width, &o.width, sizeof width) == 0 && alignment == o.alignment &&
                   elide == o.elide && text == o.text && font == o.font;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) {
        quint64 bits;
        std::memcpy(&bits, &k.width, sizeof bits);
        return qHashMulti(seed, k.text, k.font, bits, k.alignment, k.elide);
    }

    struct Entry {
        std::shared_ptr<const LaidLine> line;
        qreal holdsFrom = 0; // under kAnyWidth: the least width it holds for
    };

    bool holds(const Key& key) const { return m_lines.holds(key); }
    const Entry* find(const Key& key) { return m_lines.find(key); }

    void insert(Key key, std::shared_ptr<const LaidLine> line, qreal holdsFrom) {
        const std::size_t bytes = line->bytes + std::size_t(key.text.size() + key.font.size()) * 2 + 64;
        m_lines.insert(std::move(key), {std::move(line), holdsFrom}, bytes);
    }

    void clear() {
        hits = 0;
        misses = 0;
        ++emptied;
        fonts.clear();
        faces.clear();
        measured = {};
        m_lines.clear();
    }

    void setBounds(qsizetype entries, std::size_t bytes) { m_lines.setBounds(entries, bytes); }

    LaidLineCacheStats stats() const {
        return {m_lines.size(), m_lines.bytes(), hits, misses, emptied, m_lines.dropped()};
    }

    qint64 hits = 0;
    qint64 misses = 0;
    quint64 emptied = 0;
    // The fonts lines are laid out in: few (the widget views' sizes and weights).
    QHash<QFont, std::shared_ptr<const LineFont>> fonts;
    Measured measured;
    // The raw fonts the window thread laid lines out in: few (the views' fonts and fallbacks).
    QList<KnownFace> faces;

  private:
    BoundedCache<Key, Entry> m_lines{kLaidLineCacheEntries, kLaidLineCacheBytes};
    // Glyph runs hold the fonts they were shaped in: lines laid out before the fonts change are not
    // drawn again.
    FontChangeWatch m_fontWatch{[this] { clear(); }};
};

LineCache& lineCache() {
    static LineCache cache;
    return cache;
}

} // namespace

LineFont::LineFont(const QFont& f)
    : font(f)
    , key(f.key()) {
    ellipsisWidth = OneLine(QString(kEllipsis), font).width();
    const QFontMetricsF metrics(font);
    emptyHeight = qCeil(metrics.height());
    emptyAscent = metrics.ascent();
}

std::shared_ptr<const LineFont> lineFontFor(const QFont& font) {
    auto& fonts = lineCache().fonts;
    if (const auto it = fonts.constFind(font); it != fonts.cend())
        return it.value();
    if (fonts.size() >= 256)
        fonts.clear();
    auto made = std::make_shared<const LineFont>(font);
    fonts.insert(font, made);
    return made;
}

namespace {

// The last line measured whole, kept for the next layout of the same text: an item given a text
// and then the width it takes (a width bound to its implicit width) measures it once.
const OneLine& measured(const QString& text, const LineFont& font, Measured& last) {
    if (!last.line || last.font != font.key || last.text != text) {
        last.line.reset();
        last.line = std::make_unique<OneLine>(text, font.font);
        last.text = text;
        last.font = font.key;
    }
    return *last.line;
}

LaidLine layOutLineIn(const QString& text, const LineFont& font, const LineFit& fit, Measured& last) {
    const qsizetype end = lineEnd(text, 0);
    const bool broken = end < text.size();
    const QString first = broken ? text.left(end) : text;
    const OneLine& whole = measured(first, font, last);

    LaidLine out;
    out.naturalWidth = whole.width();
    if (whole.line.isValid())
        out.naturalHeight = whole.line.height();
    // Past a break, a one-line Text's implicit width takes the next line in too.
    if (broken) {
        const qsizetype next = lineEnd(text, end + 1);
        out.naturalWidth =
            std::max(out.naturalWidth, OneLine(text.mid(end + 1, next - end - 1), font.font).width());
    }
    out.cut = broken;

    QString shown = first;
    // Past a break the line ends with an ellipsis.
    if (fit.elide && fit.width >= 0 && (broken || whole.width() > fit.width)) {
        out.cut = true;
        const qreal room = fit.width - font.ellipsisWidth;
        // No room for the ellipsis: nothing is drawn.
        if (room < 0) {
            if (whole.line.isValid()) {
                out.height = whole.line.height();
                out.ascent = whole.line.ascent();
            }
            out.bytes = bytesOf(out);
            return out;
        }
        // Whole graphemes, as many as end before the room the ellipsis leaves; a line that fits with
        // room for the ellipsis after it (the text goes on past a break) keeps all of it.
        qsizetype pos = 0;
        if (whole.line.isValid() && whole.width() <= room)
            pos = first.size();
        else
            for (;;) {
                const int next = whole.layout.nextCursorPosition(int(pos));
                if (next <= pos || next >= first.size() || whole.advanceTo(next) >= room)
                    break;
                pos = next;
            }
        shown = first.left(pos);
        if (nextCharJoins(first, pos))
            shown += kZeroWidthJoiner;
        shown += kEllipsis;
    }

    // A whole left-to-right line drawn from the left is placed alike in any width: it is drawn as
    // measured. Any other is laid out as a Text lays it out, aligned within its width.
    const Qt::Alignment alignment = fit.alignment & Qt::AlignHorizontal_Mask;
    const bool asMeasured =
        shown.size() == first.size() && alignment == Qt::AlignLeft && !first.isRightToLeft();
    std::optional<OneLine> aligned;
    if (!asMeasured)
        aligned.emplace(shown, font.font, alignment, fit.width >= 0 ? fit.width : whole.width());
    const QTextLine& drawn = asMeasured ? whole.line : aligned->line;
    if (drawn.isValid()) {
        out.runs = drawn.glyphRuns();
        out.x = drawn.naturalTextRect().x();
        out.width = drawn.naturalTextWidth();
        out.height = drawn.height();
        out.ascent = drawn.ascent();
    }
    out.bytes = bytesOf(out);
    return out;
}

// Whether a text is laid out alike at every width it fits in, so that it can be laid out with no
// width known: one left-to-right line.
bool fitsAnyWidth(const QString& text) {
    return !text.isRightToLeft() && lineEnd(text, 0) == text.size();
}

} // namespace

const QList<KnownFace>& knownFaces() {
    return lineCache().faces;
}

void knowFacesOf(const LaidLine& line) {
    QList<KnownFace>& known = lineCache().faces;
    for (const QGlyphRun& run : line.runs) {
        const QRawFont raw = run.rawFont();
        if (std::none_of(known.cbegin(), known.cend(), [&](const KnownFace& k) { return k.raw == raw; }))
            known.append({faceOf(raw), raw});
    }
}

LaidLine layOutLine(const QString& text, const LineFont& font, const LineFit& fit) {
    return layOutLineIn(text, font, fit, lineCache().measured);
}

std::shared_ptr<const LaidLine> laidLine(const QString& text, const LineFont& font, const LineFit& fit) {
    LineCache& cache = lineCache();
    const int alignment = int(fit.alignment & Qt::AlignHorizontal_Mask);
    // Only a left-to-right line drawn from the left is placed alike in every width.
    const bool anyWidth = alignment == Qt::AlignLeft && !text.isRightToLeft();
    LineCache::Key key{text, font.key, LineCache::kAnyWidth, alignment, fit.elide};
    if (anyWidth) {
        if (const LineCache::Entry* held = cache.find(key);
            held && (fit.width < 0 || fit.width >= held->holdsFrom)) {
            ++cache.hits;
            return held->line;
        }
    }
    key.width = fit.width < 0 ? -1 : fit.width;
    if (const LineCache::Entry* held = cache.find(key)) {
        ++cache.hits;
        return held->line;
    }
    ++cache.misses;
    auto line = std::make_shared<const LaidLine>(layOutLine(text, font, fit));
    knowFacesOf(*line);
    // A line that no width cut (none is given, or it fits, or it is not elided) is laid out alike at
    // every width it fits in; a text past a break is cut at the width whenever it is elided.
    const bool broken = lineEnd(text, 0) < text.size();
    const bool fits = !fit.elide || (!broken && line->naturalWidth <= fit.width);
    if (anyWidth && (fits || (fit.width < 0 && !broken))) {
        key.width = LineCache::kAnyWidth;
        const qreal holdsFrom = fit.elide ? line->naturalWidth : -std::numeric_limits<qreal>::infinity();
        cache.insert(std::move(key), line, holdsFrom);
    } else {
        cache.insert(std::move(key), line, 0);
    }
    return line;
}

QFont LineFontRecipe::font() const {
    QFont f;
    f.setFamily(family);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    if (italic)
        f.setItalic(true);
    return f;
}

ShapedLine shapedLine(const QString& text, const LineFont& font, bool elide) {
    ShapedLine out;
    out.text = text;
    out.fontKey = font.key;
    out.elide = elide;
    if (!fitsAnyWidth(text))
        return out;
    Measured own;
    out.line = layOutLineIn(text, font, {-1, Qt::AlignLeft, elide}, own);
    // Taken apart on this thread: its raw fonts stay here.
    QList<QRawFont> seen;
    for (const QGlyphRun& run : std::as_const(out.line.runs))
        out.runs.append(takenApart(run, {}, seen, out.faces));
    out.line.runs.clear();
    out.laid = true;
    return out;
}

bool holdsLaidLine(const QString& text, const QString& fontKey, bool elide) {
    const LineCache::Key key{text, fontKey, LineCache::kAnyWidth, int(Qt::AlignLeft), elide};
    return lineCache().holds(key);
}

bool keepShapedLine(const ShapedLine& shaped) {
    if (!shaped.laid)
        return false;
    LineCache& cache = lineCache();
    LineCache::Key key{shaped.text, shaped.fontKey, LineCache::kAnyWidth, int(Qt::AlignLeft), shaped.elide};
    if (cache.holds(key))
        return true;
    const std::optional<QList<QRawFont>> fonts = rawFontsOf(shaped.faces, knownFaces());
    if (!fonts)
        return false;
    auto line = std::make_shared<LaidLine>(shaped.line);
    line->runs.reserve(shaped.runs.size());
    for (const ShapedText::Run& run : shaped.runs)
        line->runs.append(attachedRun(run, *fonts));
    line->bytes = bytesOf(*line);
    // As laidLine keeps a line laid out with no width: for every width it fits in.
    const qreal holdsFrom = shaped.elide ? line->naturalWidth : -std::numeric_limits<qreal>::infinity();
    cache.insert(std::move(key), std::move(line), holdsFrom);
    return true;
}

LaidLineCacheStats laidLineCacheStats() {
    return lineCache().stats();
}

void setLaidLineCacheBounds(qsizetype entries, std::size_t bytes) {
    lineCache().setBounds(entries, bytes);
}

void clearLaidLineCache() {
    lineCache().clear();
}

} // namespace tarvik::widgets
