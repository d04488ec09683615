#include "widgets/text/LaidText.h"

#include "widgets/text/BoundedCache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QTextLayout>
#include <QtNumeric>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

namespace tarvik::widgets {

namespace {

constexpr char16_t kEllipsis = u'\x2026';
constexpr char16_t kZeroWidthJoiner = u'\x200d';

// Whether the character at `pos` (past any marks) joins the one before it, so that an ellipsis put
// there must be joined to it.
bool joinsBefore(const QString& text, qsizetype pos) {
    while (pos < text.size() && text.at(pos).category() == QChar::Mark_NonSpacing)
        ++pos;
    if (pos >= text.size())
        return false;
    const QChar::JoiningType joining = text.at(pos).joiningType();
    return joining != QChar::Joining_None && joining != QChar::Joining_Transparent;
}

QTextOption optionFor(const TextWrap& wrap, QTextOption::WrapMode mode) {
    QTextOption option(wrap.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(mode);
    option.setUseDesignMetrics(true);
    return option;
}

// A line is given its width and placed below the lines before it.
void placeLine(QTextLine& line, qreal lineWidth, qreal& height) {
    line.setLineWidth(lineWidth);
    line.setPosition(QPointF(line.position().x(), height));
    height += line.height();
}

// The advance of `text` laid out unwrapped: its glyphs' advances, spaces included.
qreal advanceOf(const QString& text, const LineFont& font) {
    QTextLayout layout(text, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qreal advance = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        advance += layout.lineAt(i).horizontalAdvance();
    return advance;
}

// `text` from `from` (up to `count` characters, or to its end) cut at `width` with an ellipsis, as a
// wrapped text's last line is cut: whole graphemes, as many as end before the room the ellipsis
// leaves.
QString cutRight(const QString& text, const LineFont& font, qreal width, int from, int count) {
    const int to = count >= 0 && count <= text.size() - from ? from + count : int(text.size());
    // What is left from `from` that fits the width whole is kept whole (the line drawn then ends
    // where it wraps).
    if (to - from <= 1 || advanceOf(text.mid(from), font) <= width)
        return to == from ? QString() : text.mid(from);
    const qreal room = width - font.ellipsisWidth;
    if (room < 0)
        return QString();
    // Measured as one line from `from`, up to the first break after it.
    qsizetype end = from;
    while (end < to && text.at(end) != QChar::LineSeparator)
        ++end;
    QTextLayout measure(text.mid(from, end - from), font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    measure.setTextOption(option);
    measure.beginLayout();
    QTextLine line = measure.createLine();
    measure.endLayout();
    const int last = int(end - from);
    const auto advanceTo = [&](int pos) {
        return line.isValid() ? std::abs(line.cursorToX(pos) - line.cursorToX(0)) : 0;
    };
    int pos = 0;
    int next = 0;
    qreal advance = 0;
    do {
        pos = next;
        next = measure.nextCursorPosition(pos);
        if (next <= pos || next > last)
            next = pos + 1;
        advance = advanceTo(std::min(next, last));
    } while (from + next < to && advance < room);
    QString cut = text.mid(from, pos);
    if (joinsBefore(text, from + pos))
        cut += kZeroWidthJoiner;
    return cut + kEllipsis;
}

// The last line shown ends at a line break: the break becomes the ellipsis, and the line is cut again
// where that passes the width.
QString cutAtBreak(const QString& text, const LineFont& font, qreal width, const QTextLine& line) {
    QString cut = text.mid(line.textStart(), line.textLength());
    if (cut.isEmpty())
        return cut;
    cut[cut.size() - 1] = kEllipsis;
    const QFontMetricsF metrics(font.font);
    if (metrics.horizontalAdvance(kEllipsis) + line.naturalTextWidth() >= width)
        cut = metrics.elidedText(cut, Qt::ElideRight, width);
    return cut;
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Whether `text` wrapped with these options is laid out alike at every width it fits in on one line:
// a left-aligned left-to-right text with no line break.
bool alikeAtEveryWidth(const QString& text, const TextWrap& wrap) {
    return (wrap.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft && !text.isRightToLeft() &&
           std::none_of(text.cbegin(), text.cend(), isLineBreak);
}

// The least width a text laid out on one line is kept for: a width at its natural width might
// still wrap it, by the rounding of the layout's own units.
qreal oneLineFrom(const LaidText& text) {
    return text.naturalWidth + 1;
}

std::size_t bytesOf(const LaidText& text) {
    std::size_t bytes = sizeof(LaidText) + 64;
    for (const QGlyphRun& run : text.runs)
        bytes += 96 + std::size_t(run.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
    return bytes;
}

} // namespace

LaidText layOutText(const QString& given, const LineFont& font, const TextWrap& wrap) {
    LaidText out;
    QString text = given;
    text.replace(u'\n', QChar::LineSeparator);
    const bool widthGiven = wrap.hasWidth;
    const bool elideOne = wrap.elide && widthGiven;
    const bool elideLast = elideOne && wrap.maximumLineCount < INT_MAX;
    const int maxLines = std::max(1, wrap.maximumLineCount);
    const bool wraps = wrap.mode != QTextOption::NoWrap;

    QTextLayout layout(text, font.font);
    layout.setCacheEnabled(true);
    layout.setTextOption(optionFor(wrap, wrap.mode));
    // An elided text's last line is cut anywhere: it is filled to the width before its ellipsis.
    const bool cutsLastAnywhere = elideLast && (wrap.mode == QTextOption::WrapAtWordBoundaryOrAnywhere ||
                                                wrap.mode == QTextOption::WordWrap);

    // Elided to a width of nothing, it is drawn as an empty text is.
    if (elideOne && qFuzzyIsNull(wrap.width)) {
        out.lineCount = 1;
        out.height = out.naturalHeight = font.emptyHeight;
        out.ascent = font.emptyAscent;
        out.bytes = bytesOf(out);
        return out;
    }
    // Any other width below one is none: the text is laid out at its natural width.
    qreal lineWidth = widthGiven && wrap.width > 0 ? wrap.width : FLT_MAX;

    QRectF box;
    QString elided;
    bool elide = false;
    int shown = 0;
    qreal height = 0;
    qreal natural = 0;
    bool implicitDone = false;
    for (;;) {
        layout.beginLayout();
        elide = false;
        out.cut = false;
        int paragraphs = 1;
        height = 0;
        natural = 0;
        box = QRectF();
        QRectF unelided;
        QTextLine line = layout.createLine();
        for (shown = 1;; ++shown) {
            if (cutsLastAnywhere && shown == maxLines)
                layout.setTextOption(optionFor(wrap, QTextOption::WrapAnywhere));
            placeLine(line, lineWidth, natural);
            if (cutsLastAnywhere && shown == maxLines)
                layout.setTextOption(optionFor(wrap, wrap.mode));
            unelided = box.united(line.naturalTextRect());

            const QTextLine previous = line;
            line = layout.createLine();
            if (!line.isValid()) {
                if (elideOne && shown == 1 && previous.naturalTextWidth() > previous.width()) {
                    elide = true;
                    out.cut = true;
                    elided =
                        cutRight(text, font, previous.width(), previous.textStart(), previous.textLength());
                } else {
                    box = unelided;
                    height = natural;
                }
                break;
            }
            const bool wrapped = text.at(line.textStart() - 1) != QChar::LineSeparator;
            if (!wrapped)
                ++paragraphs;
            if (shown == maxLines) {
                out.cut = true;
                if (elideLast) {
                    elide = true;
                    elided = wrapped ? cutRight(text, font, previous.width(), previous.textStart(),
                                                previous.textLength() + line.textLength())
                                     : cutAtBreak(text, font, previous.width(), previous);
                } else {
                    box = unelided;
                    height = natural;
                }
                break;
            }
            box = unelided;
            height = natural;
        }
        if (implicitDone) {
            // Laid out again at another width: the natural height takes the lines up to the most
            // shown at this one.
            if (line.isValid())
                for (int n = layout.lineCount(); n < maxLines; ++n) {
                    line = layout.createLine();
                    if (!line.isValid())
                        break;
                    placeLine(line, lineWidth, natural);
                }
            layout.endLayout();
            out.naturalHeight = natural;
            break;
        }
        implicitDone = true;
        // The natural size takes the lines up to the most shown, and the paragraphs up to as many.
        if (line.isValid() && paragraphs < maxLines) {
            for (int n = layout.lineCount(); n < maxLines; ++n) {
                line = layout.createLine();
                if (!line.isValid())
                    break;
                if (text.at(line.textStart() - 1) == QChar::LineSeparator)
                    ++paragraphs;
                placeLine(line, lineWidth, natural);
            }
            const int endOfLine = line.isValid() ? line.textStart() + line.textLength() : int(text.size());
            if (endOfLine < text.size() && text.at(endOfLine) != QChar::LineSeparator)
                line = layout.createLine();
            for (; line.isValid() && paragraphs <= maxLines; ++paragraphs)
                line = layout.createLine();
        }
        layout.endLayout();
        out.naturalWidth = layout.maximumWidth();
        out.naturalHeight = natural;
        // Without a width, a text not drawn from the left is laid out again in the width it takes.
        const qreal before = lineWidth;
        lineWidth = widthGiven && wrap.width > 0 ? wrap.width : out.naturalWidth;
        const bool aligned = (wrap.alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft;
        if (!qFuzzyCompare(lineWidth, before) && ((widthGiven && (elideOne || wraps)) || aligned))
            continue;
        break;
    }

    const int drawn = elide ? shown - 1 : shown;
    for (int i = 0; i < drawn; ++i)
        out.runs += layout.lineAt(i).glyphRuns();
    qreal baseline = 0;
    if (layout.lineCount() > 0 && drawn > 0)
        baseline = layout.lineAt(0).y() + layout.lineAt(0).ascent();
    if (elide) {
        QTextLayout last(elided, font.font);
        last.setCacheEnabled(true);
        last.setTextOption(optionFor(wrap, wrap.mode));
        last.beginLayout();
        QTextLine line = last.createLine();
        line.setPosition(QPointF(0, height));
        placeLine(line, lineWidth, height);
        last.endLayout();
        box = box.united(line.naturalTextRect());
        out.runs += line.glyphRuns();
        if (drawn == 0)
            baseline = line.y() + line.ascent();
    }
    // An elided text given a width below nothing is not drawn, though it keeps its sizes.
    if (elideOne && wrap.width < 0)
        out.runs.clear();
    out.lineCount = shown;
    out.x = box.x();
    out.width = box.width();
    out.height = height;
    out.ascent = baseline;
    out.bytes = bytesOf(out);
    return out;
}

namespace {

// The texts laid out, least recently used first, bounded by entries and bytes.
class TextCache {
  public:
    // A text laid out alike at every width it fits in on one line is kept once, under this width,
    // with the least width it holds for.
    static constexpr qreal kAnyWidth = -std::numeric_limits<qreal>::infinity();

    struct Key {
        QString text;
        QString font;
        qreal width;
        int alignment;
        bool elide;
        int maximumLineCount;
        int mode;
        bool operator==(const Key& o) const {
            return std::memcmp(&width, &o.width, sizeof width) == 0 && alignment == o.alignment &&
                   elide == o.elide && maximumLineCount == o.maximumLineCount && mode == o.mode &&
                   text == o.text && font == o.font;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) {
        quint64 bits;
        std::memcpy(&bits, &k.width, sizeof bits);
        return qHashMulti(seed, k.text, k.font, bits, k.alignment, k.elide, k.maximumLineCount, k.mode);
    }

    struct Entry {
        std::shared_ptr<const LaidText> text;
        qreal holdsFrom = 0; // under kAnyWidth: the least width it holds for
    };

    static Key keyOf(const QString& text, const QString& fontKey, qreal width, const TextWrap& wrap) {
        return {text,          fontKey,
                width,         int(wrap.alignment & Qt::AlignHorizontal_Mask),
                wrap.elide,    wrap.maximumLineCount,
                int(wrap.mode)};
    }

    bool holds(const Key& key) const { return m_texts.holds(key); }
    const Entry* find(const Key& key) { return m_texts.find(key); }

    void insert(Key key, std::shared_ptr<const LaidText> text, qreal holdsFrom) {
        const std::size_t bytes = text->bytes + std::size_t(key.text.size() + key.font.size()) * 2 + 64;
        m_texts.insert(std::move(key), {std::move(text), holdsFrom}, bytes);
    }

    void clear() {
        hits = 0;
        misses = 0;
        m_texts.clear();
    }

    LaidLineCacheStats stats() const { return {m_texts.size(), m_texts.bytes(), hits, misses}; }

    qint64 hits = 0;
    qint64 misses = 0;

  private:
    BoundedCache<Key, Entry> m_texts{kLaidTextCacheEntries, kLaidTextCacheBytes};
    // Glyph runs hold the fonts they were shaped in: texts laid out before the fonts change are not
    // drawn again.
    FontChangeWatch m_fontWatch{[this] { clear(); }};
};

TextCache& textCache() {
    static TextCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const LaidText> laidText(const QString& text, const LineFont& font, const TextWrap& wrap) {
    TextCache& cache = textCache();
    const bool alike = alikeAtEveryWidth(text, wrap);
    TextCache::Key key = TextCache::keyOf(text, font.key, TextCache::kAnyWidth, wrap);
    if (alike) {
        if (const TextCache::Entry* held = cache.find(key);
            held && (!wrap.hasWidth || wrap.width >= held->holdsFrom)) {
            ++cache.hits;
            return held->text;
        }
    }
    key.width = wrap.hasWidth ? wrap.width : qQNaN();
    if (const TextCache::Entry* held = cache.find(key)) {
        ++cache.hits;
        return held->text;
    }
    ++cache.misses;
    auto laid = std::make_shared<const LaidText>(layOutText(text, font, wrap));
    knowFacesOf(*laid);
    // One line that no width cut is laid out alike at every width it fits in.
    const qreal from = oneLineFrom(*laid);
    if (alike && laid->lineCount == 1 && !laid->cut && (!wrap.hasWidth || wrap.width >= from)) {
        key.width = TextCache::kAnyWidth;
        cache.insert(std::move(key), laid, from);
    } else {
        cache.insert(std::move(key), laid, 0);
    }
    return laid;
}

ShapedWrappedText shapedWrappedText(const QString& text, const LineFont& font, const TextWrap& wrap) {
    ShapedWrappedText out;
    out.text = text;
    out.fontKey = font.key;
    out.wrap = wrap;
    out.wrap.hasWidth = false;
    out.wrap.width = 0;
    if (!alikeAtEveryWidth(text, out.wrap))
        return out;
    LaidText laid = layOutText(text, font, out.wrap);
    if (laid.lineCount != 1 || laid.cut)
        return out;
    // Taken apart on this thread: its raw fonts stay here.
    QList<QRawFont> seen;
    for (const QGlyphRun& run : std::as_const(laid.runs))
        out.runs.append(takenApart(run, {}, seen, out.faces));
    laid.runs.clear();
    out.sizes = std::move(laid);
    out.laid = true;
    return out;
}

bool keepShapedWrappedText(const ShapedWrappedText& shaped) {
    if (!shaped.laid)
        return false;
    TextCache& cache = textCache();
    TextCache::Key key = TextCache::keyOf(shaped.text, shaped.fontKey, TextCache::kAnyWidth, shaped.wrap);
    if (cache.holds(key))
        return true;
    const std::optional<QList<QRawFont>> fonts = rawFontsOf(shaped.faces, knownFaces());
    if (!fonts)
        return false;
    auto text = std::make_shared<LaidText>(shaped.sizes);
    text->runs.reserve(shaped.runs.size());
    for (const ShapedText::Run& run : shaped.runs)
        text->runs.append(attachedRun(run, *fonts));
    text->bytes = bytesOf(*text);
    const qreal from = oneLineFrom(*text);
    cache.insert(std::move(key), std::move(text), from);
    return true;
}

bool holdsWrappedText(const QString& text, const QString& fontKey, const TextWrap& wrap) {
    return textCache().holds(TextCache::keyOf(text, fontKey, TextCache::kAnyWidth, wrap));
}

LaidLineCacheStats laidTextCacheStats() {
    return textCache().stats();
}

void clearLaidTextCache() {
    textCache().clear();
}

} // namespace tarvik::widgets
