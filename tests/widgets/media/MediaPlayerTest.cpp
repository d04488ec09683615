#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"

#include <QQuickItem>

#include <gtest/gtest.h>

// A program of its own: the first MediaPlayer of a process starts Qt's GStreamer media backend, whose
// plugins leave the process in a state the sanitizer build's leak check cannot walk (see the
// NO_LEAK_CHECK note in tests/widgets/CMakeLists.txt); the other widget tests keep the check.
namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::widgets::WidgetPayload;

TEST(MediaPlayerOffscreen, ThePlayerLoadsOnlyWhenAskedFor) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* item = qml.create(
        u"import QtQuick\nimport Tarvik.Widgets\nVideoWidgetView { }"_s,
        {{u"payload"_s, QVariant::fromValue(WidgetPayload::fromJson(
                            R"({"type":"video","url":"https://127.0.0.1:1/talk.mp4","title":"Talk"})"))}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    EXPECT_FALSE(item->property("playerShown").toBool());
    EXPECT_EQ(item->findChild<QObject*>(u"videoPlayer"_s), nullptr); // nothing made, nothing playing

    item->setProperty("playerShown", true);
    qml.settle();
    EXPECT_NE(item->findChild<QObject*>(u"videoPlayer"_s), nullptr);
    EXPECT_FALSE(qml.render().isNull());
    // The player itself may report that the fixture's address does not answer and that this machine
    // has no sound server; QML says nothing.
    const QStringList qmlWarnings = qml.warnings().filter(u"qrc:/"_s) + qml.warnings().filter(u"QML"_s);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

} // namespace
