#pragma once

// Visible texts drawn over one another: two texts whose glyphs share more than a sliver of the
// screen. Works over QmlHarness or the program's real window alike.
//
//   EXPECT_TRUE(overlappingTexts(sheet).isEmpty()) << overlappingTexts(sheet).join(u", ").toStdString();

#include "support/qml/SelfDrawnTexts.h"

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvik::testing {

namespace detail {
// Where a text item's glyphs fall: its content size placed by its alignment (a text wider than its
// item is drawn past the item's edge).
inline QRectF drawnGlyphs(const QQuickItem* text) {
    const qreal w = text->property("contentWidth").toReal();
    const qreal h = text->property("contentHeight").toReal();
    const int hAlign = text->property("horizontalAlignment").toInt();
    const int vAlign = text->property("verticalAlignment").toInt();
    const qreal x = hAlign == Qt::AlignRight     ? text->width() - w
                    : hAlign == Qt::AlignHCenter ? (text->width() - w) / 2
                                                 : 0;
    const qreal y = vAlign == Qt::AlignBottom    ? text->height() - h
                    : vAlign == Qt::AlignVCenter ? (text->height() - h) / 2
                                                 : 0;
    return text->mapRectToScene(QRectF(x, y, w, h));
}

inline void collectDrawnTexts(const QQuickItem* item, std::vector<std::pair<QString, QRectF>>& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
        out.emplace_back(item->property("text").toString(), drawnGlyphs(item));
    for (const SelfDrawnText& text : selfDrawnTexts(item))
        if (!text.text.isEmpty())
            out.emplace_back(text.text, item->mapRectToScene(text.rect));
    for (const QQuickItem* child : item->childItems())
        collectDrawnTexts(child, out);
}
} // namespace detail

// Pairs of visible texts inside `item` whose glyph boxes overlap by more than two points each way,
// as "a / b".
inline QStringList overlappingTexts(const QQuickItem* item) {
    std::vector<std::pair<QString, QRectF>> texts;
    if (item)
        detail::collectDrawnTexts(item, texts);
    QStringList out;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].second & texts[j].second;
            if (both.width() > 2 && both.height() > 2)
                out << texts[i].first + QStringLiteral(" / ") + texts[j].first;
        }
    return out;
}

} // namespace tarvik::testing
