#include "widgets/common/WidgetRows.h"
#include "support/qml/QmlHarness.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

QVariantList words(std::initializer_list<const char*> list) {
    QVariantList out;
    for (const char* w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

// What the model told its views, as "changed 1-2", "inserted 3-4", "removed 0-1", "reset".
QStringList toldWhile(WidgetRows& rows, const QVariantList& values) {
    QStringList told;
    const auto range = [](const char* what, int first, int last) {
        return u"%1 %2-%3"_s.arg(QLatin1String(what)).arg(first).arg(last);
    };
    QObject context;
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, &context,
                     [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                         EXPECT_EQ(roles, QList<int>{WidgetRows::ValueRole});
                         told << range("changed", a.row(), b.row());
                     });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &context,
                     [&](const QModelIndex&, int a, int b) { told << range("inserted", a, b); });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &context,
                     [&](const QModelIndex&, int a, int b) { told << range("removed", a, b); });
    QObject::connect(&rows, &QAbstractItemModel::modelReset, &context, [&] { told << u"reset"_s; });
    rows.setValues(values);
    return told;
}

QVariantList shown(const WidgetRows& rows) {
    QVariantList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out.append(rows.data(rows.index(r), WidgetRows::ValueRole));
    return out;
}

TEST(WidgetRows, NewValuesAreToldRowByRowNeverAsAReset) {
    struct Case {
        const char* what;
        QVariantList before, after;
        QStringList told;
    };
    const Case cases[] = {
        {"the same values", words({"a", "b", "c"}), words({"a", "b", "c"}), {}},
        {"one value in the middle", words({"a", "b", "c"}), words({"a", "x", "c"}), {u"changed 1-1"_s}},
        {"two runs of changes",
         words({"a", "b", "c", "d", "e"}),
         words({"x", "y", "c", "d", "z"}),
         {u"changed 0-1"_s, u"changed 4-4"_s}},
        {"longer", words({"a", "b"}), words({"a", "x", "c", "d"}), {u"changed 1-1"_s, u"inserted 2-3"_s}},
        {"shorter", words({"a", "b", "c", "d"}), words({"x", "b"}), {u"changed 0-0"_s, u"removed 2-3"_s}},
        {"from none", {}, words({"a", "b"}), {u"inserted 0-1"_s}},
        {"to none", words({"a", "b"}), {}, {u"removed 0-1"_s}},
        {"maps that differ in one member",
         QVariantList{QVariantMap{{u"key"_s, u"Owner"_s}, {u"value"_s, u"Ada"_s}},
                      QVariantMap{{u"key"_s, u"Team"_s}, {u"value"_s, u"Ops"_s}}},
         QVariantList{QVariantMap{{u"key"_s, u"Owner"_s}, {u"value"_s, u"Ada"_s}},
                      QVariantMap{{u"key"_s, u"Team"_s}, {u"value"_s, u"Sales"_s}}},
         {u"changed 1-1"_s}},
    };
    for (const Case& c : cases) {
        WidgetRows rows;
        rows.setValues(c.before);
        EXPECT_EQ(toldWhile(rows, c.after), c.told) << c.what;
        EXPECT_EQ(shown(rows), c.after) << c.what;
        EXPECT_EQ(rows.values(), c.after) << c.what;
    }
}

TEST(WidgetRows, ARowsValueIsItsModelDataRole) {
    WidgetRows rows;
    rows.setValues(words({"a"}));
    EXPECT_EQ(rows.roleNames().value(WidgetRows::ValueRole), "modelData");
    EXPECT_FALSE(rows.data(rows.index(0), Qt::DisplayRole).isValid());
}

// A repeater over the rows keeps the delegates it made when it is given other values, and each
// delegate shows its row's new value.
TEST(WidgetRows, ARepeaterKeepsItsDelegatesAndShowsTheNewValues) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Column {
    id: root
    property var entries: []
    property int made: 0
    Repeater {
        model: WidgetRows { values: root.entries }
        Text {
            required property var modelData
            required property int index
            text: index + ":" + modelData.name
            Component.onCompleted: root.made++
        }
    }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    const auto entries = [](std::initializer_list<const char*> names) {
        QVariantList out;
        for (const char* n : names)
            out.append(QVariantMap{{u"name"_s, QString::fromUtf8(n)}});
        return out;
    };
    const auto texts = [root] {
        QStringList out;
        for (QQuickItem* child : root->childItems())
            if (const QVariant text = child->property("text"); text.isValid())
                out << text.toString();
        return out;
    };
    root->setProperty("entries", entries({"Ada", "Ben", "Cleo"}));
    EXPECT_EQ(texts(), (QStringList{u"0:Ada"_s, u"1:Ben"_s, u"2:Cleo"_s}));
    EXPECT_EQ(root->property("made").toInt(), 3);

    root->setProperty("entries", entries({"Dan", "Ben", "Eve"}));
    EXPECT_EQ(texts(), (QStringList{u"0:Dan"_s, u"1:Ben"_s, u"2:Eve"_s}));
    EXPECT_EQ(root->property("made").toInt(), 3);

    root->setProperty("entries", entries({"Dan", "Ben", "Eve", "Finn"}));
    EXPECT_EQ(texts(), (QStringList{u"0:Dan"_s, u"1:Ben"_s, u"2:Eve"_s, u"3:Finn"_s}));
    EXPECT_EQ(root->property("made").toInt(), 4);

    root->setProperty("entries", entries({"Gus"}));
    EXPECT_EQ(texts(), QStringList{u"0:Gus"_s});
    EXPECT_EQ(root->property("made").toInt(), 4);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
