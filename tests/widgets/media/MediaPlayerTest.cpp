#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <link.h>

#include <string_view>

// A program of its own: the first MediaPlayer of a process starts Qt's GStreamer media backend, whose
// plugins leave the process in a state the sanitizer build's leak check cannot walk (see the
// NO_LEAK_CHECK note in tests/widgets/CMakeLists.txt); the other widget tests keep the check.
namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::widgets::WidgetPayload;

// Whether a shared library whose file name starts with `name` is loaded into this process.
bool loaded(std::string_view name) {
    struct Look {
        std::string_view name;
        bool found = false;
    } look{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            const std::string_view file = path.substr(path.rfind('/') + 1);
            l->found = l->found || file.substr(0, l->name.size()) == l->name;
            return l->found ? 1 : 0;
        },
        &look);
    return look.found;
}

// The views of videos and 3-D scenes are made with every window that draws cells; the engines behind
// them (and their libraries' load) come only with the first video played or model shown.
TEST(MediaPlayerOffscreen, QtMultimediaAndQuick3DLoadOnlyWithAPlayerOrAModel) {
    if (loaded("libQt6Multimedia.so") || loaded("libQt6Quick3D.so"))
        GTEST_SKIP() << "an earlier test of this process loaded them";
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nRow { property alias video: video\n"
                   u"VideoWidgetView { id: video; width: 200; height: 150 }\n"
                   u"Scene3DWidgetView { width: 200; height: 150 } }"_s,
                   {});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    auto* video = item->property("video").value<QQuickItem*>();
    ASSERT_TRUE(video);
    video->setProperty("payload",
                       QVariant::fromValue(WidgetPayload::fromJson(
                           R"({"type":"video","url":"https://127.0.0.1:1/talk.mp4","title":"Talk"})")));
    qml.settle();
    EXPECT_FALSE(qml.render().isNull());
    EXPECT_FALSE(loaded("libQt6Multimedia.so"));
    EXPECT_FALSE(loaded("libQt6Quick3D.so"));

    video->setProperty("playerShown", true);
    qml.settle();
    EXPECT_NE(video->findChild<QObject*>(u"videoPlayer"_s), nullptr);
    EXPECT_TRUE(loaded("libQt6Multimedia.so"));
}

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
    QObject* player = item->findChild<QObject*>(u"videoPlayer"_s);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->property("source").toUrl(), QUrl(u"https://127.0.0.1:1/talk.mp4"_s));
    EXPECT_FALSE(qml.render().isNull());

    // Its close button takes the player away and shows the poster again.
    QQuickItem* close = nullptr;
    for (QQuickItem* child : item->findChildren<QQuickItem*>())
        if (child->property("text").toString() == u"Close Player"_s && child->isVisible())
            close = child;
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                      close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    qml.settle();
    EXPECT_FALSE(item->property("playerShown").toBool());
    EXPECT_EQ(item->findChild<QObject*>(u"videoPlayer"_s), nullptr);

    // Asked for again, the player comes back with the same video.
    item->setProperty("playerShown", true);
    qml.settle();
    player = item->findChild<QObject*>(u"videoPlayer"_s);
    ASSERT_NE(player, nullptr) << "the player did not come back: "
                               << qml.warnings().join(u'\n').toStdString();
    EXPECT_EQ(player->property("source").toUrl(), QUrl(u"https://127.0.0.1:1/talk.mp4"_s));
    // The player itself may report that the fixture's address does not answer and that this machine
    // has no sound server; QML says nothing.
    const QStringList qmlWarnings = qml.warnings().filter(u"qrc:/"_s) + qml.warnings().filter(u"QML"_s);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join(u'\n').toStdString();
}

} // namespace
