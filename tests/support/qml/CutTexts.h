#pragma once

// The texts a clip cuts through: drawn in part, a sliver of their glyphs above (or below) the edge
// of a clipping ancestor. Works over QmlHarness or the program's real window alike.
//
//   EXPECT_TRUE(cutTexts(tile).isEmpty()) << cutTexts(tile).join(u", ").toStdString();

#include "support/qml/SelfDrawnTexts.h"

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvik::testing {

namespace detail {
// The band of a text item its glyphs take: its content height placed by its vertical alignment.
inline QRectF glyphBand(const QQuickItem* text) {
    const qreal h = text->height();
    const qreal content = std::min(h, text->property("contentHeight").toReal());
    const int align = text->property("verticalAlignment").toInt();
    qreal top = 0;
    if (align == Qt::AlignVCenter)
        top = (h - content) / 2;
    else if (align == Qt::AlignBottom)
        top = h - content;
    return text->mapRectToScene(QRectF(0, top, text->width(), content));
}

// Adds the text to `out` when a clip of `from` or of an item above it cuts through its band (in the
// scene).
inline void appendIfCut(const QQuickItem* from, const QString& text, const QRectF& band, QStringList& out) {
    QRectF shown = band;
    for (const QQuickItem* up = from; up; up = up->parentItem())
        if (up->clip())
            shown &= up->mapRectToScene(up->clipRect());
    // A point and a half of slack for the line's leading.
    const qreal hidden = band.height() - std::max<qreal>(0, shown.height());
    if (shown.height() > 0 && hidden > 1.5)
        out << QStringLiteral("\"%1\" (%2 of %3 points shown)")
                   .arg(text)
                   .arg(std::round(shown.height()))
                   .arg(std::round(band.height()));
}

inline void appendCutTexts(const QQuickItem* item, QStringList& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
        appendIfCut(item->parentItem(), item->property("text").toString(), glyphBand(item), out);
    for (const SelfDrawnText& text : selfDrawnTexts(item))
        if (!text.text.isEmpty())
            appendIfCut(item, text.text, item->mapRectToScene(text.rect), out);
    for (const QQuickItem* child : item->childItems())
        appendCutTexts(child, out);
}
} // namespace detail

// The visible texts inside `item` (itself included) that a clipping ancestor cuts through in
// height, each as "text (n of m points shown)". Texts wholly inside or wholly outside a clip are
// fine; cutting along the width is left to elision.
inline QStringList cutTexts(const QQuickItem* item) {
    QStringList out;
    if (item)
        detail::appendCutTexts(item, out);
    return out;
}

} // namespace tarvik::testing
