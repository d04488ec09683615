#pragma once

// Finding items in a loaded scene and clicking them as a user would, for tests over QmlHarness.
//
//   click(qml, findText(root, u"Save"_s)); // fails the test when no visible item says "Save"

#include "support/qml/QmlHarness.h"

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tarvik::testing {

// The first visible item under `item` whose object name is `name`.
inline QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

// The first visible item under `item` whose text (a Text's or a button's) is `text`.
inline QQuickItem* findText(QQuickItem* item, const QString& text) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findText(child, text))
            return found;
    return nullptr;
}

// Draws a frame, clicks the middle of `item` with the left button and lets the scene settle.
inline void click(QmlHarness& qml, QQuickItem* item) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(item);
    qml.render();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
    qml.settle(20ms);
}

} // namespace tarvik::testing
