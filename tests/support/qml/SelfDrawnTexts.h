#pragma once

// Items that draw texts of their own, with no Text item per text, tell the helpers that read what
// is drawn (drawnTexts, cutTexts, overlappingTexts) what they draw through two properties: `texts`
// (the texts as given, in the order drawn) and `textRects` (the box each one's glyphs take, in the
// item's coordinates, one per text).

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tarvik::testing {

struct SelfDrawnText {
    QString text;
    QRectF rect; // in the item's coordinates
};

inline bool drawsOwnTexts(const QQuickItem* item) {
    const QMetaObject* meta = item->metaObject();
    return meta->indexOfProperty("texts") >= 0 && meta->indexOfProperty("textRects") >= 0;
}

// The texts an item draws itself, each with its box; none for other items.
inline QList<SelfDrawnText> selfDrawnTexts(const QQuickItem* item) {
    QList<SelfDrawnText> out;
    if (!drawsOwnTexts(item))
        return out;
    const QStringList texts = item->property("texts").toStringList();
    const auto rects = item->property("textRects").value<QList<QRectF>>();
    for (qsizetype i = 0; i < texts.size() && i < rects.size(); ++i)
        out.append({texts.at(i), rects.at(i)});
    return out;
}

} // namespace tarvik::testing
