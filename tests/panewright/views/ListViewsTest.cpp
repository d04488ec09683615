/*
 * Draws the list widget in a window and works it with mouse and keyboard, to check what each size
 * shows and which callbacks reach its host. host() writes a QML page whose callbacks add lines to
 * a calls property, and calls() reads those lines back after the input. Each test creates the
 * page, renders it, finds parts by object name and then compares what they show or what was
 * recorded. Checks for empty warnings catch QML trouble that does not keep the page from loading.
 */
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::QmlHarness;

namespace {

// A list with a to-do toggle on every item, one item that opens, one action list.
const QString kTodoList = uR"({"items":[
  {"title":"Buy milk","externalId":"e1","icon":"circle","content":"more",
   "actions":[{"id":"todolist_toggle","name":"Done","icon":"checkmark"},
              {"id":"todolist_toggle","name":"Second","icon":"x"},
              {"id":"delete","name":"Delete","icon":"trash","destructive":true,"confirm":"Sure?"}]},
  {"title":"Walk","icon":"circle","actions":[{"id":"todolist_toggle","name":"Done","icon":"checkmark"}]},
  {"title":"Three"},{"title":"Four"},{"title":"Five"},{"title":"Six"},{"title":"Seven"},
  {"title":"Eight"},{"title":"Nine"},{"title":"Ten"}]})"_s;

// The host: records every callback as a line of text.
QString host(const QString& size, int max, bool quickAdd) {
    // The size is pasted in behind "ListRules.", so it has to be a name known there, such as
    // Small. The list itself comes in through the json property, which spares its quotes any
    // escaping. Without quick add the callback is null, and that is how the widget is told to
    // leave the field out.
    return uR"(import QtQuick
import Panewright
Item {
    id: host
    width: 360; height: 600
    property var calls: []
    property var addState: null
    function record(line) { calls = calls.concat([line]) }
    ListWidget {
        objectName: "widget"
        width: 360
        size: ListRules.)"_s +
           size + uR"(
        maxVisibleItems: )"_s +
           QString::number(max) + uR"(
        listData: ListRules.listFromJson(host.json)
        selectCallback: item => host.record("select " + item.id)
        actionCallback: (item, action) => host.record("action " + item.id + " " + action.id + " " + action.name)
        quickAddCallback: )"_s +
           (quickAdd ? u"(text, state) => { host.addState = state; host.record(\"add \" + text) }"_s
                     : u"null"_s) +
           uR"(
    }
    property string json
})"_s;
}

// Items of the visual tree by name, in drawing order (Repeater rows have no QObject parent).
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    // An item is taken before its children, so a parent comes ahead of its descendants in the
    // result, and find() returns the first match in this order.
    if (item->objectName() == name)
        out.push_back(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}

QQuickItem* find(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    collect(root, name, out);
    // Hidden items count here, unlike in findAll(), so a caller that cares must ask isVisible(). A
    // name that is not found gives null.
    return out.isEmpty() ? nullptr : out.front();
}

QList<QQuickItem*> findAll(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> all;
    collect(root, name, all);
    QList<QQuickItem*> out;
    // isVisible() is also false under a hidden parent, so the parts of a hidden row or view drop
    // out with it.
    for (QQuickItem* item : all)
        if (item->isVisible())
            out.push_back(item);
    return out;
}

void click(QmlHarness& qml, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
    // The middle is worked out in the item's own coordinates and mapped to the scene, because the
    // click is sent to the window and not to the item.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), button, {}, centre.toPoint());
}

void type(QmlHarness& qml, const char* text) {
    // Each char is sent as one key press, so the text must be ASCII. The keys go to the window, so
    // the field meant to get them needs the focus first.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(&qml.window(), *c);
}

QStringList calls(QQuickItem* root) {
    return root->property("calls").toStringList();
}

} // namespace

TEST(ListViews, EachSizeDrawsItsView) {
    struct Case {
        const char* size;
        const char* view;
    };
    const Case cases[] = {{"Icon", ""},
                          {"Row", "listRowView"},
                          {"Small", "listSmallView"},
                          {"Medium", "listFullView"},
                          {"Large", "listFullView"},
                          {"XLarge", "listFullView"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A new harness for each size keeps the warnings of one case out of the next.
        QmlHarness qml;
        QQuickItem* root = qml.create(host(QString::fromUtf8(c.size), 5, true), {{u"json"_s, kTodoList}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.render();
        auto* widget = find(root, u"widget"_s);
        auto* view = widget->property("view").value<QQuickItem*>();
        // An empty name in the table means that this size has no view at all.
        if (*c.view == 0)
            EXPECT_EQ(view, nullptr);
        else
            ASSERT_TRUE(view && view->objectName() == QString::fromUtf8(c.view));
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

TEST(ListViews, TheSmallViewReportsOnlyTheQuickAdd) {
    QmlHarness qml;
    QQuickItem* root = qml.create(host(u"Small"_s, 5, true), {{u"json"_s, kTodoList}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    // Quick add takes one of the 5 places, which leaves 4 of the ten items.
    EXPECT_EQ(findAll(root, u"rowTitle"_s).size(), 4);
    EXPECT_TRUE(findAll(root, u"todoToggle"_s).isEmpty());
    auto* row = find(root, u"list-item-e1"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->height(), 28);
    click(qml, row);
    // A second left click near the row's left end, 14 down, which is half of its height of 28.
    // Together with the click in the middle and the right click it must leave nothing recorded,
    // although the host has set the select and action callbacks.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, row->mapToScene(QPointF(14, 14)).toPoint());
    click(qml, row, Qt::RightButton);
    EXPECT_TRUE(calls(root).isEmpty()) << calls(root).join(u'\n').toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ListViews, TheFullViewOpensTogglesAndOffersTheActions) {
    QmlHarness qml;
    QQuickItem* root = qml.create(host(u"Medium"_s, 5, false), {{u"json"_s, kTodoList}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    // A hidden item's content is not needed: the first has content, so every row is full.
    const auto entries = findAll(root, u"listEntry"_s);
    // Ten items and no quick add, so all 5 places go to rows.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[1]->height(), 48);
    EXPECT_EQ(findAll(root, u"chevron"_s).size(), 1); // only the item with content opens

    const auto toggles = findAll(root, u"todoToggle"_s);
    // Of the visible items the first two have an icon and a toggle action. The first has two such
    // actions but still gets one toggle.
    ASSERT_EQ(toggles.size(), 2);
    click(qml, toggles[0]);
    click(qml, entries[0]);
    click(qml, entries[1]); // cannot open: nothing
    // The click on the toggle must not select the row as well, so the one select line comes from
    // the click on the row. "Done" tells that the first of the two actions with this id was sent.
    EXPECT_EQ(calls(root), (QStringList{u"action e1 todolist_toggle Done"_s, u"select e1"_s}));

    // The menu is picked out by a method it has, among all QObject descendants, since collect()
    // walks the visual tree alone. Should several objects have that method, the last one is taken.
    QObject* menu = nullptr;
    for (QObject* o : root->findChildren<QObject*>())
        if (o->metaObject()->indexOfMethod("openFor(QVariant)") >= 0)
            menu = o;
    ASSERT_TRUE(menu);
    click(qml, entries[0], Qt::RightButton);
    QStringList kinds;
    for (const QVariant& entry : menu->property("entries").toList()) {
        const QVariantMap map = entry.toMap();
        kinds << map.value(u"kind"_s).toString();
    }
    // All three actions are listed, also the one that the row already offers as its toggle.
    EXPECT_EQ(kinds, (QStringList{u"detail"_s, u"separator"_s, u"action"_s, u"action"_s, u"action"_s}));
    EXPECT_TRUE(menu->property("visible").toBool());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ListViews, TheRowSizeShowsTheFirstItemAndTheRest) {
    struct Case {
        const char* name;
        QString json;
        const char* title;
        const char* more;
        const char* subtitle;
    };
    // The "+2" comes from the data at hand, 3 items less the one shown, and not from the total of
    // 40. The empty subtitle of "A" is not replaced by that of "B".
    const Case cases[] = {
        {"none", uR"({"items":[]})"_s, "No items", "", ""},
        {"one", uR"({"items":[{"title":"A","subtitle":"under"}]})"_s, "A", "", "under"},
        {"three of forty",
         uR"({"items":[{"title":"A","subtitle":""},{"title":"B","subtitle":"b"},{"title":"C"}],
                                "totalItems":40})"_s,
         "A", "+2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness qml;
        QQuickItem* root = qml.create(host(u"Row"_s, 5, false), {{u"json"_s, c.json}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.render();
        // A part that is missing, hidden or without text gives an empty string, so a case can
        // expect "" whichever of these the view uses.
        const auto shown = [&](const QString& name) {
            auto* item = find(root, name);
            return item && item->isVisible() ? item->property("text").toString() : QString();
        };
        EXPECT_EQ(shown(u"rowViewTitle"_s), QString::fromUtf8(c.title));
        EXPECT_EQ(shown(u"rowViewMore"_s), QString::fromUtf8(c.more));
        EXPECT_EQ(shown(u"rowViewSubtitle"_s), QString::fromUtf8(c.subtitle));
    }
}

TEST(ListViews, QuickAddKeepsTheTextUntilTheSaveSucceeds) {
    QmlHarness qml;
    QQuickItem* root = qml.create(host(u"Medium"_s, 3, true), {{u"json"_s, kTodoList}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    auto* field = find(root, u"quickAddField"_s);
    auto* send = find(root, u"quickAddSend"_s);
    ASSERT_TRUE(field && send);
    click(qml, field);
    type(qml, "   ");
    EXPECT_FALSE(send->isEnabled());
    // Blank text is held back on both ways out: the button is disabled, and Return records
    // nothing.
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    EXPECT_TRUE(calls(root).isEmpty());

    // The three blanks are still in the field, which now holds "   milk  ". The callback gets the
    // trimmed "milk", while the field keeps the text as it was typed.
    type(qml, "milk  ");
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    EXPECT_EQ(calls(root), QStringList{u"add milk"_s});
    EXPECT_EQ(field->property("text").toString(), u"   milk  "_s);

    // The host kept the state object that came with the text. The test plays the part of the save
    // and reports its outcome through this object.
    auto* state = root->property("addState").value<QObject*>();
    ASSERT_TRUE(state);
    QMetaObject::invokeMethod(state, "fail", Q_ARG(QString, u"No connection"_s));
    qml.render();
    EXPECT_EQ(field->property("text").toString(), u"   milk  "_s);
    auto* error = find(root, u"quickAddError"_s);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), u"No connection"_s);

    // The text can be sent again without typing. The state from the first try serves the second
    // too, and its succeed() empties the field.
    click(qml, send);
    EXPECT_EQ(calls(root).size(), 2);
    QMetaObject::invokeMethod(state, "succeed");
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}
