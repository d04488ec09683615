#include "kit/KitFixture.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/scene3d/Scene3DWidgetModel.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::widgets::Scene3DWidgetModel;
using tarvik::widgets::WidgetPayload;

// One triangle, its buffer embedded: the smallest model the 3-D loader reads.
constexpr const char* kTriangle = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}]
})";

// The 3-D scene is drawn by Qt's 3-D module; it loads and draws offscreen (software and GL
// fallbacks) without a warning. The video player's test is a program of its own (MediaPlayerTest.cpp).
TEST(MediaOffscreen, TheThreeDSceneLoadsAFetchedModel) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond("GET", u"/triangle.gltf"_s,
                   tarvik::testing::Response::bytes(200, kTriangle, "model/gltf+json"));
    const QString json = uR"({"type":"scene_3d","title":"Triangle","url":")"_s + server.baseUrl().toString() +
                         uR"(/triangle.gltf"})"_s;

    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nScene3DWidgetView { }"_s,
                   {{u"payload"_s, QVariant::fromValue(WidgetPayload::fromJson(json.toUtf8()))}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    auto* scene = item->findChild<Scene3DWidgetModel*>();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(
        tarvik::testing::waitUntil([&] { return scene->phase() != Scene3DWidgetModel::Phase::Loading; }));
    ASSERT_EQ(scene->phase(), Scene3DWidgetModel::Phase::Ready) << scene->errorText().toStdString();
    // The scene's loader reads the fetched file. (The offscreen scene graph draws in software, where
    // a 3-D view draws nothing; the camera's fit to the model's bounds is tested on the model.)
    qml.settle();
    QObject* loader = item->findChild<QObject*>(u"modelLoader"_s);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->property("status").toInt(), 1)
        << loader->property("errorString").toString().toStdString();
    EXPECT_FALSE(qml.render().isNull());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A model whose nodes nest 10,000 deep took the importer, and the program, down: the view shows
// why it is not drawn, and its loader is never made.
TEST(MediaOffscreen, TheThreeDSceneRefusesAModelPastItsBounds) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::FakeServer server;
    ASSERT_TRUE(server.start());
    QByteArray nodes = "[";
    for (int i = 0; i < 10000; ++i) {
        if (i > 0)
            nodes += ',';
        nodes += i + 1 < 10000 ? QByteArray(R"({"children":[)") + QByteArray::number(i + 1) + QByteArray("]}")
                               : QByteArray(R"({"mesh":0})");
    }
    nodes += ']';
    const QByteArray deep = QByteArray(kTriangle).replace(QByteArray(R"("nodes": [{"mesh": 0}])"),
                                                          QByteArray(QByteArray(R"("nodes": )") + nodes));
    ASSERT_NE(deep, QByteArray(kTriangle));
    server.respond("GET", u"/deep.gltf"_s, tarvik::testing::Response::bytes(200, deep, "model/gltf+json"));
    const QString json = uR"({"type":"scene_3d","title":"Deep","url":")"_s + server.baseUrl().toString() +
                         uR"(/deep.gltf"})"_s;

    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nScene3DWidgetView { }"_s,
                   {{u"payload"_s, QVariant::fromValue(WidgetPayload::fromJson(json.toUtf8()))}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    auto* scene = item->findChild<Scene3DWidgetModel*>();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(
        tarvik::testing::waitUntil([&] { return scene->phase() != Scene3DWidgetModel::Phase::Loading; }));
    EXPECT_EQ(scene->phase(), Scene3DWidgetModel::Phase::Failed);
    qml.settle();
    EXPECT_FALSE(item->findChild<QObject*>(u"modelLoader"_s));
    bool shown = false;
    for (QObject* o : item->findChildren<QObject*>())
        shown = shown || o->property("message").toString() == u"This model is too complex to show."_s;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(qml.render().isNull());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
