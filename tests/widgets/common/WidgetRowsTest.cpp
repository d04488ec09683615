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

// Keeping spares, a shorter list hides the rows past its end instead of removing them, and a longer
// one shows them again with their new values before any row is made.
TEST(WidgetRows, SparesAreHiddenAndShownAgainNeverRemoved) {
    struct Step {
        QVariantList values;
        QStringList told;
        int rows;
    };
    struct Case {
        const char* what;
        QVariantList start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"shorter, then as long again",
         words({"a", "b", "c"}),
         {{words({"a"}), {u"hidden 1-2"_s}, 3},
          {words({"x", "y", "z"}), {u"changed 0-0"_s, u"shown 1-2"_s}, 3}}},
        {"shorter, then longer than ever",
         words({"a", "b"}),
         {{words({"a"}), {u"hidden 1-1"_s}, 2},
          {words({"a", "b", "c"}), {u"shown 1-1"_s, u"inserted 2-2"_s}, 3}}},
        {"to none and back",
         words({"a", "b"}),
         {{{}, {u"hidden 0-1"_s}, 2}, {words({"c"}), {u"shown 0-0"_s}, 2}}},
        {"shorter twice",
         words({"a", "b", "c"}),
         {{words({"a", "b"}), {u"hidden 2-2"_s}, 3}, {words({"a"}), {u"hidden 1-1"_s}, 3}}},
    };
    for (const Case& c : cases) {
        WidgetRows rows;
        rows.setKeepsSpares(true);
        rows.setValues(c.start);
        for (const Step& step : c.steps) {
            QStringList told;
            QObject context;
            QObject::connect(&rows, &QAbstractItemModel::dataChanged, &context,
                             [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                                 const char* what = roles == QList<int>{WidgetRows::ValueRole} ? "changed"
                                                    : roles.contains(WidgetRows::ValueRole)    ? "shown"
                                                                                               : "hidden";
                                 told << u"%1 %2-%3"_s.arg(QLatin1String(what)).arg(a.row()).arg(b.row());
                             });
            QObject::connect(
                &rows, &QAbstractItemModel::rowsInserted, &context,
                [&](const QModelIndex&, int a, int b) { told << u"inserted %1-%2"_s.arg(a).arg(b); });
            QObject::connect(
                &rows, &QAbstractItemModel::rowsRemoved, &context,
                [&](const QModelIndex&, int a, int b) { told << u"removed %1-%2"_s.arg(a).arg(b); });
            rows.setValues(step.values);
            EXPECT_EQ(told, step.told) << c.what;
            EXPECT_EQ(rows.rowCount(), step.rows) << c.what;
            EXPECT_EQ(rows.shownCount(), step.values.size()) << c.what;
            EXPECT_EQ(rows.values(), step.values) << c.what;
            for (int r = 0; r < rows.rowCount(); ++r) {
                EXPECT_EQ(rows.data(rows.index(r), WidgetRows::ShownRole).toBool(), r < step.values.size())
                    << c.what << " row " << r;
                if (r < step.values.size()) {
                    EXPECT_EQ(rows.data(rows.index(r), WidgetRows::ValueRole), step.values.at(r)) << c.what;
                }
            }
        }
    }
}

// Turning spares off drops the hidden rows.
TEST(WidgetRows, NoLongerKeepingSparesRemovesThem) {
    WidgetRows rows;
    rows.setKeepsSpares(true);
    rows.setValues(words({"a", "b", "c"}));
    rows.setValues(words({"a"}));
    ASSERT_EQ(rows.rowCount(), 3);
    rows.setKeepsSpares(false);
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.values(), words({"a"}));
    rows.setValues(words({"a", "b"}));
    EXPECT_EQ(rows.rowCount(), 2);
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

// A column over rows that keep spares is as tall as its shown rows, and a list that grows back
// into its spares makes no delegate.
TEST(WidgetRows, AColumnOverSparesMeasuresOnlyTheShownRows) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Column {
    id: root
    property var entries: []
    property int made: 0
    Repeater {
        model: WidgetRows { values: root.entries; keepsSpares: true }
        Text {
            required property var modelData
            required property bool rowShown
            visible: rowShown
            height: 10
            text: modelData
            Component.onCompleted: root.made++
        }
    }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    const auto shownTexts = [root] {
        QStringList out;
        for (QQuickItem* child : root->childItems())
            if (const QVariant text = child->property("text"); text.isValid() && child->isVisible())
                out << text.toString();
        return out;
    };
    root->setProperty("entries", words({"a", "b", "c"}));
    qml.render(); // lays the column out
    EXPECT_EQ(root->implicitHeight(), 30);
    root->setProperty("entries", words({"d"}));
    EXPECT_EQ(shownTexts(), QStringList{u"d"_s});
    qml.render();
    EXPECT_EQ(root->implicitHeight(), 10);
    root->setProperty("entries", words({"e", "f"}));
    EXPECT_EQ(shownTexts(), (QStringList{u"e"_s, u"f"_s}));
    qml.render();
    EXPECT_EQ(root->implicitHeight(), 20);
    EXPECT_EQ(root->property("made").toInt(), 3);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
