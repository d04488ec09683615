#pragma once

// An item made and dropped again at once, just as the last other animation stops: that stop is
// queued in Qt 6.4's animation timer, the item starts animating behind it, and a call queued
// before it drops the item. An animation that stops before the timer has taken in its start (an
// animator does, at once, when its item leaves the window) leaves the timer running with nothing
// to animate, and a frame is asked for after every frame.
//
//   const auto dropped = dropAsItStarts(qml, u"Tarvik.Kit"_s, u"KitBusyIndicator {}"_s);
//   ASSERT_TRUE(dropped.error.isEmpty()) << dropped.error.toStdString();
//   EXPECT_EQ(dropped.ticksWithoutEnd, 0);

#include "support/WaitUntil.h"
#include "support/qml/AnimationTicks.h"
#include "support/qml/QmlHarness.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QString>

#include <chrono>

namespace tarvik::testing {

struct DroppedAsItStarts {
    QString error;           // why the scene could not be made or its other animation did not run
    int ticksWithoutEnd = 0; // the ticks after the drop where they did not come to rest, else 0
};

// `item` is the QML of the item, a type of `module`.
inline DroppedAsItStarts dropAsItStarts(QmlHarness& qml, const QString& module, const QString& item) {
    using namespace std::chrono_literals;
    QQuickItem* root = qml.create(QStringLiteral(R"(import QtQuick
import %1
Item {
    NumberAnimation on x { id: other; running: false; to: 100; duration: 100000 }
    Loader {
        id: loader
        active: false
        sourceComponent: %2
    }
    function showAndDrop() {
        other.stop()
        Qt.callLater(function() { loader.active = false })
        loader.active = true
    }
    Component.onCompleted: other.start()
})")
                                      .arg(module, item));
    if (!root)
        return {qml.errors(), 0};
    AnimationTicks driver;
    if (!waitUntil([&] { return driver.ticks > 5; }, 10s))
        return {QStringLiteral("the other animation does not run"), 0};
    QMetaObject::invokeMethod(root, "showAndDrop");
    const int before = driver.ticks;
    if (waitUntil([&] { return driver.since.elapsed() > 500; }, 5s))
        return {};
    return {{}, driver.ticks - before};
}

} // namespace tarvik::testing
