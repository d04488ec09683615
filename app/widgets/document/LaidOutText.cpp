#include "widgets/document/LaidOutText.h"

#include <QCache>
#include <QPainter>
#include <QRawFont>
#include <QStringBuilder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tarvik::widgets {

namespace {

// What a run of glyphs costs the cache, in glyphs: its own and its bookkeeping.
constexpr qsizetype kRunCost = 4;

struct CachedText {
    std::shared_ptr<const LaidOutText> text;
};

// Bounded by glyphs (about 24 bytes each): a note tile's block holds 30 to 100, so this keeps the
// shown blocks of several hundred notes, about 6 MB at most.
QCache<QString, CachedText>& laidOutCache() {
    static QCache<QString, CachedText> cache(250 * 1000);
    return cache;
}

// The width goes in as its bits (exact, and far cheaper than printing it with every digit).
QString cacheKey(const QString& text, const QString& fontKey, qreal width) {
    char16_t bits[sizeof(qreal) / sizeof(char16_t)];
    std::memcpy(bits, &width, sizeof bits);
    return QStringView(bits, std::size(bits)) % u'\x1f' % fontKey % u'\x1f' % text;
}

// Lays the text out as a wrapped Text in RichText format does: the document without margin, the
// default font, wrapping at word boundaries or anywhere, design metrics, aligned to the top left.
std::shared_ptr<LaidOutText> layOut(const QString& text, const QFont& font, qreal width) {
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    doc.setDefaultTextOption(option);
    doc.setHtml(text);
    doc.setTextWidth(width);
    // The lines' glyphs are kept once laid out: read for each run below, they would be shaped again
    // for every fragment of every line.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (QTextLayout* layout = block.layout())
            layout->setCacheEnabled(true);

    auto out = std::make_shared<LaidOutText>();
    out->size = QSizeF(doc.idealWidth(), doc.size().height());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // A line's underlines and strike-outs sit at one offset and thickness, the largest its
            // decorated runs ask for, on whole pixels below the baseline.
            qreal underlineOffset = 0, underlineThickness = 0, strikeOffset = 0, strikeThickness = 0;
            struct Decoration {
                QRectF span;
                bool underline;
                QColor color;
            };
            QList<Decoration> decorations;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const int from = std::max(fragment.position() - block.position(), lineStart);
                const int to = std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
                if (to <= from)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QColor color =
                    format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
                for (QGlyphRun run : line.glyphRuns(from, to - from)) {
                    if (run.glyphIndexes().isEmpty())
                        continue;
                    const QRectF bounds = run.boundingRect().translated(origin);
                    const QRawFont raw = run.rawFont();
                    if (run.underline()) {
                        underlineOffset = std::max(underlineOffset, raw.underlinePosition());
                        underlineThickness = std::max(underlineThickness, raw.lineThickness());
                        decorations.append({bounds, true, color});
                    }
                    if (run.strikeOut()) {
                        strikeOffset = std::min(strikeOffset, -raw.ascent() / 3);
                        strikeThickness = std::max(strikeThickness, raw.lineThickness());
                        decorations.append({bounds, false, color});
                    }
                    run.setUnderline(false);
                    run.setStrikeOut(false);
                    if (!origin.isNull()) {
                        QList<QPointF> positions = run.positions();
                        for (QPointF& p : positions)
                            p += origin;
                        run.setPositions(positions);
                    }
                    out->glyphCount += run.glyphIndexes().size();
                    out->runs.append({run, color});
                }
            }
            const qreal baseline = origin.y() + line.y() + line.ascent();
            for (const Decoration& d : std::as_const(decorations)) {
                const qreal offset = d.underline ? underlineOffset : strikeOffset;
                const qreal thickness = d.underline ? underlineThickness : strikeThickness;
                // Whole pixels, as a Text's decorations cover them.
                const QRectF rect(d.span.left(), qRound(baseline + offset), d.span.width(), thickness);
                out->lines.append({QRectF(rect.toAlignedRect()), d.color});
            }
        }
    }
    return out;
}

// The raw fonts this (the window) thread has laid texts out in, by their faces: few (the note
// tile's fonts and their fallbacks), and kept for as long as the laid-out texts that use them.
QList<KnownFace>& knownFaces() {
    static QList<KnownFace> faces;
    return faces;
}

void knowFaces(const LaidOutText& laid) {
    QList<KnownFace>& known = knownFaces();
    for (const LaidOutText::Run& run : laid.runs) {
        const QRawFont raw = run.glyphs.rawFont();
        if (std::none_of(known.cbegin(), known.cend(), [&](const KnownFace& k) { return k.raw == raw; }))
            known.append({faceOf(raw), raw});
    }
}

void keep(const QString& key, std::shared_ptr<const LaidOutText> laid) {
    const qsizetype cost = laid->glyphCount + kRunCost * laid->runs.size() + 1;
    // A text too large for the cache is simply not kept.
    laidOutCache().insert(key, new CachedText{std::move(laid)}, cost);
}

} // namespace

ShapedText::Face faceOf(const QRawFont& raw) {
    return {raw.familyName(), raw.styleName(),  raw.pixelSize(),
            raw.weight(),     int(raw.style()), int(raw.hintingPreference())};
}

void LaidOutText::draw(QPainter* painter, const QColor& color) const {
    for (const Run& run : runs) {
        painter->setPen(run.color.isValid() ? run.color : color);
        painter->drawGlyphRun(QPointF(0, 0), run.glyphs);
    }
    // Drawn as a Text draws them: whole pixels, no smoothing.
    const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const Line& line : lines)
        painter->fillRect(line.rect, line.color.isValid() ? line.color : color);
    painter->setRenderHint(QPainter::Antialiasing, smooth);
}

std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font, qreal width) {
    return laidOutRichText(text, font, font.key(), width);
}

std::shared_ptr<const LaidOutText> laidOutRichText(const QString& text, const QFont& font,
                                                   const QString& fontKey, qreal width) {
    const QString key = cacheKey(text, fontKey, width);
    QCache<QString, CachedText>& cache = laidOutCache();
    if (const CachedText* held = cache.object(key))
        return held->text;
    std::shared_ptr<const LaidOutText> laid = layOut(text, font, width);
    knowFaces(*laid);
    keep(key, laid);
    return laid;
}

void clearLaidOutTextCache() {
    laidOutCache().clear();
}

bool holdsLaidOutText(const QString& text, const QString& fontKey, qreal width) {
    return laidOutCache().contains(cacheKey(text, fontKey, width));
}

ShapedText::Run takenApart(const QGlyphRun& glyphs, const QColor& color, QList<QRawFont>& seen,
                           QList<ShapedText::Face>& faces) {
    const QRawFont raw = glyphs.rawFont();
    qsizetype face = seen.indexOf(raw);
    if (face < 0) {
        face = seen.size();
        seen.append(raw);
        faces.append(faceOf(raw));
    }
    return {face, glyphs.glyphIndexes(), glyphs.positions(), int(glyphs.flags()), glyphs.boundingRect(),
            color};
}

std::optional<QList<QRawFont>> rawFontsOf(const QList<ShapedText::Face>& faces,
                                          const QList<KnownFace>& known) {
    QList<QRawFont> fonts;
    for (const ShapedText::Face& face : faces) {
        const auto it =
            std::find_if(known.cbegin(), known.cend(), [&](const KnownFace& k) { return k.face == face; });
        if (it == known.cend())
            return std::nullopt;
        fonts.append(it->raw);
    }
    return fonts;
}

QGlyphRun attachedRun(const ShapedText::Run& run, const QList<QRawFont>& fonts) {
    QGlyphRun glyphs;
    glyphs.setRawFont(fonts[run.face]);
    glyphs.setGlyphIndexes(run.glyphs);
    glyphs.setPositions(run.positions);
    glyphs.setFlags(QGlyphRun::GlyphRunFlags(run.flags));
    glyphs.setBoundingRect(run.bounds);
    return glyphs;
}

ShapedText shapedRichText(const QString& text, const QFont& font, const QString& fontKey, qreal width) {
    ShapedText out;
    out.text = text;
    out.fontKey = fontKey;
    out.width = width;
    // Laid out and taken apart on this thread: its raw fonts go with it.
    const std::shared_ptr<const LaidOutText> laid = layOut(text, font, width);
    QList<QRawFont> seen;
    for (const LaidOutText::Run& run : laid->runs)
        out.runs.append(takenApart(run.glyphs, run.color, seen, out.faces));
    out.lines = laid->lines;
    out.size = laid->size;
    out.glyphCount = laid->glyphCount;
    return out;
}

std::shared_ptr<const LaidOutText> attachedText(const ShapedText& shaped) {
    const std::optional<QList<QRawFont>> fonts = rawFontsOf(shaped.faces, knownFaces());
    if (!fonts)
        return nullptr;
    auto out = std::make_shared<LaidOutText>();
    out->runs.reserve(shaped.runs.size());
    for (const ShapedText::Run& run : shaped.runs)
        out->runs.append({attachedRun(run, *fonts), run.color});
    out->lines = shaped.lines;
    out->size = shaped.size;
    out->glyphCount = shaped.glyphCount;
    return out;
}

bool keepShapedText(const ShapedText& shaped) {
    const QString key = cacheKey(shaped.text, shaped.fontKey, shaped.width);
    if (laidOutCache().contains(key))
        return true;
    std::shared_ptr<const LaidOutText> laid = attachedText(shaped);
    if (!laid)
        return false;
    keep(key, std::move(laid));
    return true;
}

} // namespace tarvik::widgets
