// Picking a scene in the sidebar's list in the real window, by a click or by the keys: the list's
// own highlight (an empty item the rows draw over with their own selection and focus ring) goes to
// the current row at once, rather than gliding there for a fifth of a second of frames that show
// nothing, and the keys still move through the rows and open the one picked.

#include "AppWindowDriver.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* rowNamed(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([name](QQuickItem* i) {
        return i->property("name").toString() == name && i->property("sceneId").isValid();
    });
}

// Whether the list's highlight stands on its current row.
bool highlightOnCurrentRow(QQuickItem* list) {
    auto* highlight = list->property("highlightItem").value<QQuickItem*>();
    auto* current = list->property("currentItem").value<QQuickItem*>();
    return highlight && current && highlight->y() == current->y();
}

} // namespace

TEST(AppWindowSidebar, TheListsHighlightGoesToAPickedSceneAtOnceAndTheKeysStillMoveThroughTheRows) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* list = app.waitForItem(u"sidebarSceneList"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.settle();
    QQuickItem* research = rowNamed(app, u"Research"_s);
    QQuickItem* launch = rowNamed(app, u"Launch plan"_s);
    ASSERT_TRUE(research && launch);
    ASSERT_NE(research->y(), launch->y());

    // A click: the highlight stands on the row as the click is handled, and the scene opens.
    app.click(research);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->property("currentItem").value<QQuickItem*>(), research);
    EXPECT_TRUE(highlightOnCurrentRow(list)) << "the list's highlight glides to the clicked row";
    EXPECT_TRUE(app.waitUntil([&] { return research->property("isSelected").toBool(); }));

    // The keys: Up makes the row above current, its highlight there at once, and opens nothing
    // until Return.
    ASSERT_TRUE(list->hasActiveFocus());
    app.key(Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->property("currentItem").value<QQuickItem*>(), launch);
    EXPECT_TRUE(highlightOnCurrentRow(list)) << "the list's highlight glides to the row the key chose";
    EXPECT_TRUE(research->property("isSelected").toBool()) << "Up opened the scene above";
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] { return launch->property("isSelected").toBool(); }))
        << "Return does not open the scene the keys chose";
}
