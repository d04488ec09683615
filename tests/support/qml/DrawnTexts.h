#pragma once

// The texts a loaded scene draws, for tests that check what an item shows, over QmlHarness or the
// program's real window alike (it needs nothing but the items).
//
//   EXPECT_TRUE(drawnTexts(tile).contains(u"Heading of note 3"_s));

#include "support/qml/SelfDrawnTexts.h"

#include <QQuickItem>
#include <QString>
#include <QStringList>

namespace tarvik::testing {

namespace detail {
inline void appendDrawnTexts(const QQuickItem* item, QStringList& out) {
    if (!item->isVisible())
        return;
    // A note tile's texts are drawn by its body, all in one item (rich text as its rows hold it).
    if (item->inherits("QQuickText"))
        out << item->property("text").toString();
    else if (item->inherits("tarvik::widgets::NoteTileBody"))
        out << item->property("texts").toStringList();
    else
        for (const SelfDrawnText& text : selfDrawnTexts(item))
            out << text.text;
    for (const QQuickItem* child : item->childItems())
        appendDrawnTexts(child, out);
}
} // namespace detail

// The texts drawn inside `item` (itself included), depth first, of visible items only: each Text's
// text, each note tile body's texts and those of items that draw their own (SelfDrawnTexts.h).
inline QStringList drawnTexts(const QQuickItem* item) {
    QStringList out;
    if (item)
        detail::appendDrawnTexts(item, out);
    return out;
}

} // namespace tarvik::testing
