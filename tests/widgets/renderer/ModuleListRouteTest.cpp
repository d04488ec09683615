#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetItem.h"
#include "widgets/list/ModuleList.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::QmlHarness;

// A to-do list: the first item toggles and opens, the second has a plain action.
constexpr auto kTodo = uR"({"id": "a1", "name": "Chores", "type": "tarvik/todolist",
  "createdAt": "2026-01-01T00:00:00.000Z",
  "widgetData": {"type": "list", "items": [
    {"title": "Milk", "externalId": "t1", "icon": "circle", "content": "Two litres",
     "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
    {"title": "Walk", "externalId": "t2", "icon": "circle",
     "actions": [{"id": "archive", "name": "Archive", "icon": "archivebox"}]},
    {"title": "Post"}]}})";

WidgetAsset todoCell() {
    return WidgetAsset::fromJson(QString::fromUtf16(kTodo).toUtf8());
}

// The renderer in a host that records what reaches it: the application's own item and action (a
// module's item and action tell whether an optional is there, the application's do not).
QString host(const QString& members) {
    return uR"(import QtQuick
import Tarvik.Widgets
AssetWidgetRenderer {
    id: r
    property var calls: []
    property var addState: null
    function record(line) { calls = calls.concat([line]) }
    )"_s + members +
           u"\n}"_s;
}

const QString kAllCallbacks = uR"(
    selectItem: item => r.record("select " + item.id + " " + (item.hasExternalId === undefined ? "own" : "module"))
    itemAction: (item, action) => r.record("action " + item.externalId + " " + action.id + " "
                                           + (action.hasConfirm === undefined ? "own" : "module"))
    quickAddTodo: (asset, text, state) => { r.addState = state; r.record("add " + asset.id + " " + text); return true }
)"_s;

QVariantMap flags(bool on) {
    return {{u"panewrightListRenderer"_s, on}};
}

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (item->objectName() == name && item->isVisible())
        out.push_back(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}

QList<QQuickItem*> findAll(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    collect(root, name, out);
    return out;
}

void click(QmlHarness& qml, QQuickItem* item) {
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The world's flag turns the module on, a host that annotates keeps the application's list (the
// module has no annotations); a rescued list follows the same rule under its banner.
TEST(ModuleListRoute, TheFlagAndTheAnnotationHandlerDecideTheView) {
    kit::testing::KitFixture kit;
    const WidgetAsset fallback = WidgetAsset::fromJson(
        R"({"id": "a2", "name": "G", "createdAt": "2026-01-01T00:00:00.000Z",
            "widgetData": {"type": "gauge", "items": [{"title": "A"}]}})");
    ASSERT_TRUE(todoCell().payload().valid());
    ASSERT_TRUE(fallback.payload().valid());
    struct Case {
        const char* name;
        WidgetAsset asset;
        QVariant worldFlags;
        bool annotates;
        const char* view;
    };
    const Case cases[] = {
        {"FlagOn", todoCell(), flags(true), false, "rendererModuleList"},
        {"FlagOnButAnnotating", todoCell(), flags(true), true, "rendererList"},
        {"FlagOff", todoCell(), flags(false), false, "rendererList"},
        {"FlagAsText", todoCell(), QVariantMap{{u"panewrightListRenderer"_s, u"true"_s}}, false,
         "rendererList"},
        {"NoWorld", todoCell(), QVariant(), false, "rendererList"},
        {"RescuedList", fallback, flags(true), false, "rendererModuleList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness qml(QSize(360, 400));
        QQuickItem* root =
            qml.create(host(c.annotates ? u"annotateItem: (id, item) => {}"_s : QString()),
                       {{u"asset"_s, QVariant::fromValue(c.asset)}, {u"worldFlags"_s, c.worldFlags}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.settle();
        EXPECT_TRUE(root->findChild<QQuickItem*>(QString::fromUtf8(c.view))) << "expected " << c.view;
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

TEST(ModuleListRoute, EachSizeDrawsTheModulesView) {
    kit::testing::KitFixture kit;
    struct Case {
        const char* size;
        const char* view; // "" for nothing drawn
    };
    for (const Case& c :
         {Case{"Icon", ""}, Case{"Row", "listRowView"}, Case{"Small", "listSmallView"},
          Case{"Medium", "listFullView"}, Case{"Large", "listFullView"}, Case{"Xlarge", "listFullView"}}) {
        SCOPED_TRACE(c.size);
        QmlHarness qml(QSize(360, 400));
        QQuickItem* root =
            qml.create(host(u"size: WidgetSize."_s + QString::fromUtf8(c.size) + kAllCallbacks),
                       {{u"asset"_s, QVariant::fromValue(todoCell())}, {u"worldFlags"_s, flags(true)}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.render();
        auto* list = root->findChild<QQuickItem*>(u"rendererModuleList"_s);
        ASSERT_TRUE(list);
        auto* view = list->property("view").value<QQuickItem*>();
        if (*c.view == 0) {
            EXPECT_EQ(view, nullptr);
        } else {
            ASSERT_TRUE(view);
            EXPECT_EQ(view->objectName(), QString::fromUtf8(c.view));
            EXPECT_GT(list->height(), 0);
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// Clicks on the module's rows reach the host as the application's own item and action; a typed
// to-do goes to the host with its cell and stays until the host reports the save.
TEST(ModuleListRoute, ClicksAndQuickAddReachTheHostAsItsOwnRecords) {
    kit::testing::KitFixture kit;
    QmlHarness qml(QSize(360, 400));
    QQuickItem* root =
        qml.create(host(u"size: WidgetSize.Medium"_s + kAllCallbacks),
                   {{u"asset"_s, QVariant::fromValue(todoCell())}, {u"worldFlags"_s, flags(true)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();

    const auto toggles = findAll(root, u"todoToggle"_s);
    ASSERT_EQ(toggles.size(), 1); // the second item's action is no toggle
    click(qml, toggles[0]);
    const auto entries = findAll(root, u"listEntry"_s);
    ASSERT_EQ(entries.size(), 3);
    click(qml, entries[0]); // has content: opens
    click(qml, entries[2]); // nothing to open
    const QString firstId = todoCell().payload().as<model::ListWidgetData>()->items[0].id();
    EXPECT_EQ(root->property("calls").toStringList().join(u'|'),
              u"action t1 todolist_toggle own|select "_s + firstId + u" own"_s);

    const auto fields = findAll(root, u"quickAddField"_s);
    ASSERT_EQ(fields.size(), 1);
    click(qml, fields[0]);
    for (const char* c = "Eggs"; *c; ++c)
        QTest::keyClick(&qml.window(), *c);
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    EXPECT_EQ(root->property("calls").toStringList().last(), u"add a1 Eggs"_s);
    EXPECT_EQ(fields[0]->property("text").toString(), u"Eggs"_s);
    auto* state = root->property("addState").value<QObject*>();
    ASSERT_TRUE(state);
    QMetaObject::invokeMethod(state, "succeed");
    EXPECT_EQ(fields[0]->property("text").toString(), QString());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The way back from the module's ids: the first item of an id, then its first action of an id;
// anything not found is undefined, so the callback does nothing.
TEST(ModuleListRoute, OwnRecordsAreFoundByIdOrNotAtAll) {
    const WidgetPayload payload = WidgetPayload::fromJson(
        R"({"type": "list", "items": [
             {"title": "Same", "subtitle": "first", "actions": [{"id": "x", "name": "One", "icon": "a"},
                                                                {"id": "x", "name": "Two", "icon": "b"}]},
             {"title": "Same", "subtitle": "second"}]})");
    ASSERT_TRUE(payload.valid());
    const ModuleList lists;
    const panewright::QmlListData data = lists.data(payload);
    ASSERT_EQ(data.count(), 2);
    const QString id = data.item(0).id();
    ASSERT_EQ(id, data.item(1).id()); // equal title and no url: equal ids

    const QVariant item = lists.ownItem(payload, id);
    ASSERT_TRUE(item.canConvert<WidgetItem>());
    EXPECT_EQ(item.value<WidgetItem>().item()->subtitle(), u"first"_s);
    EXPECT_EQ(lists.ownAction(payload, id, u"x"_s).value<WidgetItemAction>().name(), u"One"_s);

    EXPECT_FALSE(lists.ownItem(payload, u"item-gone"_s).isValid());
    EXPECT_FALSE(lists.ownAction(payload, u"item-gone"_s, u"x"_s).isValid());
    EXPECT_FALSE(lists.ownAction(payload, id, u"y"_s).isValid());
    EXPECT_FALSE(lists.ownItem(WidgetPayload(), id).isValid());
    EXPECT_EQ(lists.data(WidgetPayload::fromJson(R"({"type": "metric", "value": "1"})")).count(), 0);
}

} // namespace
} // namespace tarvik::widgets
