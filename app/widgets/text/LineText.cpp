/*
 * Draws a plain text in a Qt Quick item, on one line or wrapped, from layouts shared through the
 * caches behind laidLine and laidText. A setter stores its value, then calls layOut where the
 * glyphs or their fit depend on it, place where they only move, or update for the colour. layOut
 * fills m_shown, sets the implicit size and ends in place, which works out m_at and the baseline
 * and asks for a repaint; updatePaintNode then paints m_shown at m_at. Until componentComplete
 * sets m_complete, layOut and place return at once. Layout belongs to the window thread, as the
 * caches require.
 */
#include "widgets/text/LineText.h"

#include "widgets/document/PaintedContent.h"
#include "widgets/text/LaidText.h"

#include <QAccessible>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSGNode>
#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets {

// The items to name as an accessibility client starts reading the program: until one does, no
// item is named (a name is read only by such a client, and items take other texts many times a
// second).
class LineTextAccessibility : private QAccessible::ActivationObserver {
  public:
    static LineTextAccessibility& instance() {
        static LineTextAccessibility watch;
        return watch;
    }
    // Plain pointers, not owned: each item enters itself in its constructor and must leave in its
    // destructor, or an activation would call into a destroyed item.
    QSet<LineText*> items;
    bool active = QAccessible::isActive();

  private:
    LineTextAccessibility() { QAccessible::installActivationObserver(this); }
    ~LineTextAccessibility() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool now) override {
        active = now;
        // Items that exist by now are named in one go; one not yet complete returns early and is
        // named from its own componentComplete.
        if (active)
            for (LineText* item : std::as_const(items))
                item->nameForAccessibility();
    }
};

namespace {

// Where a box of `inner` goes in one of `outer` for a vertical alignment, as Text places its lines.
qreal alignedY(qreal inner, qreal outer, LineText::VAlignment alignment) {
    if (alignment == LineText::AlignBottom)
        return outer - inner;
    if (alignment == LineText::AlignVCenter)
        return (outer - inner) / 2;
    // Top alignment. With inner 16 and outer 40, bottom gives 24 and centre 12; an inner box
    // taller than the outer gives a negative offset, so it starts above the top (40 in 16,
    // centred: -12).
    return 0;
}

} // namespace

LineText::LineText(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    LineTextAccessibility::instance().items.insert(this);
}

LineText::~LineText() {
    LineTextAccessibility::instance().items.remove(this);
}

void LineText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    const bool rightToLeft = m_text.isRightToLeft();
    const bool alignmentMoves = !m_hAlignSet && rightToLeft != m_rightToLeft;
    // Stored before the signals, since horizontalAlignment() reads it when no alignment was set: a
    // handler of textChanged already sees the side the new text takes.
    m_rightToLeft = rightToLeft;
    Q_EMIT textChanged();
    if (alignmentMoves)
        Q_EMIT horizontalAlignmentChanged();
    nameForAccessibility();
    layOut();
}

void LineText::setFont(const QFont& font) {
    // Equal fonts can still differ in which attributes were set explicitly, which the resolve mask
    // tells, so both are compared.
    if (font == m_font && m_font.resolveMask() == font.resolveMask())
        return;
    m_font = font;
    // Dropped so that layOut fetches the line font of the new font; it does so only when this is
    // null.
    m_lineFont.reset();
    Q_EMIT fontChanged();
    layOut();
}

void LineText::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void LineText::setElide(TextElideMode mode) {
    if (mode == m_elide)
        return;
    m_elide = mode;
    Q_EMIT elideChanged();
    layOut();
}

LineText::HAlignment LineText::horizontalAlignment() const {
    if (m_hAlignSet)
        return m_hAlign;
    return m_rightToLeft ? AlignRight : AlignLeft;
}

void LineText::setHorizontalAlignment(HAlignment alignment) {
    const HAlignment before = horizontalAlignment();
    // Set even when the effective side stays the same: from here on a text of the other direction
    // no longer moves the alignment.
    m_hAlignSet = true;
    m_hAlign = alignment;
    if (alignment == before)
        return;
    Q_EMIT horizontalAlignmentChanged();
    layOut();
}

void LineText::resetHorizontalAlignment() {
    const HAlignment before = horizontalAlignment();
    m_hAlignSet = false;
    if (horizontalAlignment() == before)
        return;
    Q_EMIT horizontalAlignmentChanged();
    layOut();
}

void LineText::setWrapMode(WrapMode mode) {
    if (mode == m_wrapMode)
        return;
    m_wrapMode = mode;
    Q_EMIT wrapModeChanged();
    layOut();
}

void LineText::setMaximumLineCount(int count) {
    // Zero and negative counts become 1, so a count of -3 on an item already at 1 changes nothing
    // and emits nothing.
    count = std::max(1, count);
    if (count == m_maximumLineCount)
        return;
    m_maximumLineCount = count;
    Q_EMIT maximumLineCountChanged();
    layOut();
}

void LineText::setVerticalAlignment(VAlignment alignment) {
    if (alignment == m_vAlign)
        return;
    m_vAlign = alignment;
    Q_EMIT verticalAlignmentChanged();
    place();
}

// `field` is the stored padding to change, taken by reference; whichever it is, the same
// paddingChanged is emitted and the text is laid out again, as padding alters the available width
// and the implicit size.
void LineText::setPadding(qreal& field, qreal padding) {
    if (padding == field)
        return;
    field = padding;
    Q_EMIT paddingChanged();
    layOut();
}

qreal LineText::contentHeight() const {
    if (m_shown)
        return m_shown->height;
    // An empty text has no m_shown and takes the height of an empty line; before the first layout
    // there is no line font either, and the height is 0.
    return m_lineFont ? m_lineFont->emptyHeight : 0;
}

QStringList LineText::texts() const {
    return m_text.isEmpty() ? QStringList() : QStringList{m_text};
}

QList<QRectF> LineText::textRects() const {
    if (m_text.isEmpty())
        return {};
    const qreal x = m_at.x() + (m_shown ? m_shown->x : 0);
    return {QRectF(QPointF(x, m_at.y()), QSizeF(contentWidth(), contentHeight()))};
}

Qt::Alignment LineText::effectiveAlignment() const {
    switch (horizontalAlignment()) {
    case AlignRight:
        return Qt::AlignRight;
    case AlignHCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

qreal LineText::availableWidth() const {
    // May be below zero: a width of 10 with paddings of 8 and 8 gives -6. layOut raises that to 0
    // for a single line, where a negative width means none, but passes it on as it is for a
    // wrapped text, which has hasWidth to tell the two apart.
    return width() - m_leftPadding - m_rightPadding;
}

void LineText::componentComplete() {
    QQuickItem::componentComplete();
    // Must come before the two calls below, which do nothing while it is false.
    m_complete = true;
    nameForAccessibility();
    layOut();
}

void LineText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A new width can change the fit, and layOut ends in place, so a height changed with it is
    // covered too. A new height alone only moves the text, and a new position needs neither.
    if (newGeometry.width() != oldGeometry.width())
        layOut();
    else if (newGeometry.height() != oldGeometry.height())
        place();
}

void LineText::layOut() {
    if (!m_complete)
        return;
    // Setting the implicit size may change the width (a width bound to it): that lays out again
    // once this layout ends.
    if (m_laying) {
        m_again = true;
        return;
    }
    m_laying = true;
    do {
        m_again = false;
        if (!m_lineFont)
            m_lineFont = lineFontFor(m_font);
        const qreal hPadding = m_leftPadding + m_rightPadding;
        const qreal vPadding = m_topPadding + m_bottomPadding;
        const std::shared_ptr<const LaidLine> before = m_shown;
        int lines = 1;
        if (m_text.isEmpty()) {
            // truncated() is read before m_shown is reset, while the text being emptied is still
            // the one shown.
            m_emptiedCut = m_wrapMode != NoWrap && truncated();
            m_shown.reset();
            setImplicitSize(hPadding, m_lineFont->emptyHeight + vPadding);
        } else if (m_wrapMode != NoWrap) {
            const TextWrap wrap{widthValid(),          availableWidth(),   effectiveAlignment(),
                                m_elide == ElideRight, m_maximumLineCount, QTextOption::WrapMode(m_wrapMode)};
            const std::shared_ptr<const LaidText> text = laidText(m_text, *m_lineFont, wrap);
            // Taken here because m_shown holds the text as a LaidLine, which has no line count.
            lines = text->lineCount;
            m_shown = text;
            // m_shown has to be set first: a change of the implicit height alone can come back
            // through geometryChange into place, which m_laying does not hold off and which reads
            // m_shown. A natural width of 50 with paddings of 4 and 4 gives an implicit width of
            // 58.
            setImplicitSize(m_shown->naturalWidth + hPadding, m_shown->naturalHeight + vPadding);
        } else {
            // A text is fitted to a width it is given; without one it takes its own. The line laid
            // out gives the text's natural size too.
            const LineFit fit{widthValid() ? std::max<qreal>(0, availableWidth()) : -1, effectiveAlignment(),
                              m_elide != ElideNone};
            m_shown = laidLine(m_text, *m_lineFont, fit);
            setImplicitSize(m_shown->naturalWidth + hPadding, m_shown->naturalHeight + vPadding);
        }
        // Compared with the line shown before this pass, so a repeated pass signals only what it
        // changed itself.
        if (truncated() != (before && before->cut))
            Q_EMIT truncatedChanged();
        if (lines != m_lineCount) {
            m_lineCount = lines;
            Q_EMIT lineCountChanged();
        }
    } while (m_again);
    m_laying = false;
    place();
}

void LineText::place() {
    if (!m_complete || !m_lineFont)
        return;
    const qreal availableHeight = height() - m_topPadding - m_bottomPadding;
    const qreal y = alignedY(contentHeight(), availableHeight, m_vAlign) + m_topPadding;
    m_at = QPointF(m_leftPadding, y);
    const qreal ascent = m_shown ? m_shown->ascent : m_lineFont->emptyAscent;
    // With an explicit height the baseline follows the vertical alignment; without one it is top
    // padding plus ascent. For a height of 40, paddings of 4, a centred content height of 16 and
    // an ascent of 12, y is 12 and the baseline 24; without the height it would be 16.
    setBaselineOffset((heightValid() ? y - m_topPadding : 0) + m_topPadding + ascent);
    update();
    const QSizeF content(contentWidth(), contentHeight());
    if (content != m_contentSize) {
        m_contentSize = content;
        Q_EMIT contentSizeChanged();
    }
    Q_EMIT laidOut();
}

void LineText::nameForAccessibility() {
    if (!m_complete || !LineTextAccessibility::instance().active)
        return;
    // The attached Accessible properties are resolved by name through the item's QML context, so
    // an item created without one stays unnamed.
    QQmlContext* context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty(this, u"Accessible.role"_s, context).write(int(QAccessible::StaticText));
    QQmlProperty(this, u"Accessible.name"_s, context).write(m_text);
}

QSGNode* LineText::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_shown || m_shown->runs.isEmpty() || !window()) {
        // The old node is this function's to delete when it returns none in its place.
        delete old;
        return nullptr;
    }
    QRectF bounds = QRectF(0, 0, width(), height()) | QRectF(m_at, QSizeF(m_shown->width, m_shown->height));
    // A wrapped text's glyphs may pass its lines' box (a glyph wider than its width, a glyph's ink
    // past its advance): they are drawn whole, as a Text draws them.
    if (m_wrapMode != NoWrap && m_lineFont) {
        // The height of an empty line serves as the margin: at 16, the bounds grow by 16 on the
        // left and right and by 8 above and below. The box is first moved by m_shown->x, where the
        // drawn glyphs begin.
        const qreal ink = m_lineFont->emptyHeight;
        bounds |= QRectF(m_at, QSizeF(m_shown->width, m_shown->height))
                      .translated(m_shown->x, 0)
                      .adjusted(-ink, -ink / 2, ink, ink / 2);
    }
    return paintedContentNode(this, old, bounds,
                              [line = m_shown, at = m_at, color = m_color](QPainter* painter) {
                                  painter->setPen(color);
                                  painter->setBrush(Qt::NoBrush);
                                  for (const QGlyphRun& run : line->runs)
                                      painter->drawGlyphRun(at, run);
                              });
}

} // namespace tarvik::widgets
