// The row kit drawn offscreen: dividers between rows only, the error line's room, chips.
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::testing {
namespace {

// Draws small pieces of QML offscreen and checks what ends up in the item tree. The counting
// helper walks all descendants of an item and counts the visible ones with a given object name,
// leaving out the item it starts from. Each test sets up the kit fixture and a harness, creates
// its root item and calls render() before it reads heights or clicks. The chip test sends real
// mouse events to the harness window and reads the result back from QML properties.
int visibleNamed(QQuickItem* root, const QString& name) {
    int n = 0;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            ++n;
        n += visibleNamed(child, name);
    }
    return n;
}

TEST(SettingsKitTest, ACardDrawsDividersBetweenItsVisibleRowsOnly) {
    struct Case {
        int rows;
        int hidden;
        // Expected dividers are one fewer than the visible rows and never below zero: 3 rows with
        // 1 hidden leave 2 rows and 1 divider, and 2 rows with both hidden leave none.
        int dividers;
    } cases[] = {{1, 0, 0}, {3, 0, 2}, {3, 1, 1}, {2, 2, 0}};
    for (const auto& c : cases) {
        // A new harness for each case keeps the items and warnings of one case out of the next.
        kit::testing::KitFixture kit;
        tarvik::testing::QmlHarness qml;
        QString rows;
        // The hidden rows are the first ones. With 3 rows and 1 hidden, row 0 is gone and the only
        // divider must stand between rows 1 and 2.
        for (int i = 0; i < c.rows; ++i)
            rows += u"SettingsRow { title: 'Row %1'; visible: %2 }\n"_s.arg(i).arg(i < c.hidden ? u"false"_s
                                                                                                : u"true"_s);
        QQuickItem* card =
            qml.create(u"import QtQuick\nimport Tarvik.Settings\nItem { SettingsRows { width: 400\n"_s +
                       rows + u"} }"_s);
        ASSERT_TRUE(card) << qml.errors().toStdString();
        qml.render();
        EXPECT_EQ(visibleNamed(card, u"rowDivider"_s), c.dividers)
            << c.rows << " rows, " << c.hidden << " hidden";
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

TEST(SettingsKitTest, TheErrorLineTakesNoRoomWithoutText) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root =
        qml.create(u"import QtQuick\nimport Tarvik.Settings\nColumn { width: 300\n"
                   "SettingsError { objectName: 'none' }\n"
                   "SettingsError { objectName: 'some'; text: 'The server answered 500.' } }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    auto* none = root->findChild<QQuickItem*>(u"none"_s);
    auto* some = root->findChild<QQuickItem*>(u"some"_s);
    ASSERT_TRUE(none && some);
    // Both are checked because a Column skips invisible items anyway; the zero height also holds
    // for a parent that reads the height itself.
    EXPECT_EQ(none->height(), 0);
    EXPECT_FALSE(none->isVisible());
    // Only a lower bound, since the exact height depends on the font.
    EXPECT_GT(some->height(), 10);
}

TEST(SettingsKitTest, ClickingAChipChoosesItAndTheChosenOneStaysChosen) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    // The picks property counts the picked signal inside QML, so the test can read it as a plain
    // number.
    QQuickItem* chips =
        qml.create(u"import QtQuick\nimport Tarvik.Settings\nSettingsChips { property int picks: 0\n"
                   "items: [{id: 'day', name: 'Today'}, {id: 'month', name: 'This Month'}]\n"
                   "selection: 'month'\n onPicked: picks++ }"_s);
    ASSERT_TRUE(chips) << qml.errors().toStdString();
    qml.render();
    QList<QQuickItem*> buttons;
    for (QQuickItem* child : chips->childItems()) {
        // Child items can include helpers that are not buttons, such as a Repeater, so only real
        // buttons are kept.
        if (child->inherits("QQuickAbstractButton"))
            buttons.push_back(child);
    }
    ASSERT_EQ(buttons.size(), 2);
    auto center = [](QQuickItem* item) {
        // The mouse event needs window coordinates, while width and height are in the item's own.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // This Month is already chosen. The click must not clear it, yet picked is still emitted, so
    // picks goes from 0 to 1.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, center(buttons[1]));
    EXPECT_EQ(chips->property("selection").toString(), u"month"_s);
    EXPECT_EQ(chips->property("picks").toInt(), 1);
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, center(buttons[0]));
    EXPECT_EQ(chips->property("selection").toString(), u"day"_s);
    // Exactly one chip may be marked, so the old one has to lose its mark as the new one gains it.
    EXPECT_TRUE(buttons[0]->property("selected").toBool());
    EXPECT_FALSE(buttons[1]->property("selected").toBool());
}

} // namespace
} // namespace tarvik::settings::testing
