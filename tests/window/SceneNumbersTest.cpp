// Going to a scene by its number in the real window: the numbers count the sidebar's rows, so a
// scene nested in another (folded into its parent's row) takes no number of its own.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowSceneNumbers, EachNumberOpensTheSceneOfThatSidebarRow) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const auto row = [&](const QString& name) {
        return app.waitForItem([name](QQuickItem* i) {
            return i->property("name").toString() == name && i->property("sceneId").isValid();
        });
    };
    QQuickItem* launch = row(u"Launch plan"_s);
    QQuickItem* research = row(u"Research"_s);
    ASSERT_TRUE(launch && research);
    // "Papers" lies inside Research: the sidebar shows it as Research's count, not as a row.
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Papers"_s && i->property("sceneId").isValid();
    }));

    app.key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return research->property("isSelected").toBool(); }));
    EXPECT_TRUE(research->property("showsSelection").toBool()) << "a scene inside Research opened";
    EXPECT_FALSE(launch->property("isSelected").toBool());

    app.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return launch->property("isSelected").toBool(); }));
}
