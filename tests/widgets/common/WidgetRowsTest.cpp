/*
 * Checks that WidgetRows tells its views just what differs when its list is replaced, so that QML
 * delegates survive and re-read little. New values are compared with the old ones by position and
 * reported through the standard model signals, which the tests record as short texts while
 * setValues runs. The rows can also split maps into member roles, hide surplus rows as spares, or
 * follow another model's row or another object's list property. The later tests put a Repeater on
 * top and count the delegates made and the properties re-read.
 */
#include "widgets/common/WidgetRows.h"
#include "support/qml/QmlHarness.h"

#include "../../kit/KitFixture.h"

#include <QColor>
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
    // The connections end with this object. Their lambdas refer to locals of this call, so a
    // connection that outlived it would write to dead memory on the next change.
    QObject context;
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, &context,
                     [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                         // Without members or spares, a change names the value role alone.
                         EXPECT_EQ(roles, QList<int>{WidgetRows::ValueRole});
                         told << range("changed", a.row(), b.row());
                     });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &context,
                     [&](const QModelIndex&, int a, int b) { told << range("inserted", a, b); });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &context,
                     [&](const QModelIndex&, int a, int b) { told << range("removed", a, b); });
    // A reset would make views rebuild their delegates; recorded here, it shows up as an entry
    // that no case expects.
    QObject::connect(&rows, &QAbstractItemModel::modelReset, &context, [&] { told << u"reset"_s; });
    // Direct connections run inside this call, so the record is complete when it returns.
    rows.setValues(values);
    return told;
}

// Reads the rows through data(), the way a view does, so a stale row shows up even if values() is
// right.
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
    // Rows are matched by position, not by content. For a b c d e against x y c d z, rows 0 and 1
    // differ, 2 and 3 agree and 4 differs, giving 0-1 and 4-4. A change of length is told after
    // the changes and touches the tail alone: a b to a x c d changes row 1, then inserts 2-3.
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

// Rows of maps read member by member tell, for each run of neighbours that changed alike, the row's
// value and the members whose values differ.
TEST(WidgetRows, AChangedRowTellsTheMembersThatDiffer) {
    // The note is a key the rows aren't told to read, which lets a case change the map without
    // changing a member.
    const auto pair = [](const char* key, const char* value, const char* note = nullptr) {
        QVariantMap m{{u"key"_s, QString::fromUtf8(key)}, {u"value"_s, QString::fromUtf8(value)}};
        if (note)
            m.insert(u"note"_s, QString::fromUtf8(note));
        return QVariant(m);
    };
    struct Case {
        const char* what;
        QVariantList before, after;
        QStringList told;
    };
    // The expected texts give the row range, then the role names: the value first, then the
    // differing members in the order given to setMembers. A lost member counts as changed, and so
    // do both when the row stops being a map. Neighbours share a run when the same members differ:
    // A and B both change their value and give 0-1, but a changed value beside a changed key gives
    // 0-0 and 1-1.
    const Case cases[] = {
        {"one member", {pair("Owner", "Ada")}, {pair("Owner", "Ben")}, {u"0-0: modelData value"_s}},
        {"both members", {pair("Owner", "Ada")}, {pair("Team", "Ops")}, {u"0-0: modelData key value"_s}},
        {"a member left out",
         {pair("Owner", "Ada")},
         {QVariantMap{{u"key"_s, u"Owner"_s}}},
         {u"0-0: modelData value"_s}},
        {"only what no member reads",
         {pair("Owner", "Ada")},
         {pair("Owner", "Ada", "since 2019")},
         {u"0-0: modelData"_s}},
        {"no map any more", {pair("Owner", "Ada")}, {u"Owner"_s}, {u"0-0: modelData key value"_s}},
        {"neighbours alike are one run",
         {pair("A", "1"), pair("B", "2"), pair("C", "3")},
         {pair("A", "x"), pair("B", "y"), pair("C", "3")},
         {u"0-1: modelData value"_s}},
        {"neighbours unlike are told apart",
         {pair("A", "1"), pair("B", "2")},
         {pair("A", "x"), pair("Z", "2")},
         {u"0-0: modelData value"_s, u"1-1: modelData key"_s}},
    };
    for (const Case& c : cases) {
        WidgetRows rows;
        rows.setMembers({u"key"_s, u"value"_s});
        rows.setValues(c.before);
        // The numbers of the member roles are the model's own choice, so they are looked up by
        // name, after setMembers has named them.
        const QHash<int, QByteArray> names = rows.roleNames();
        QStringList told;
        QObject context;
        QObject::connect(&rows, &QAbstractItemModel::dataChanged, &context,
                         [&](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                             QStringList n;
                             for (int r : roles)
                                 n << QString::fromUtf8(names.value(r));
                             told << u"%1-%2: %3"_s.arg(a.row()).arg(b.row()).arg(n.join(u' '));
                         });
        rows.setValues(c.after);
        EXPECT_EQ(told, c.told) << c.what;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A plain text turns into an empty map here, so in the case without a map both members
            // are expected to read as invalid values.
            const QVariantMap after = c.after.at(r).toMap();
            EXPECT_EQ(rows.data(rows.index(r), names.key("key")), after.value(u"key"_s)) << c.what;
            EXPECT_EQ(rows.data(rows.index(r), names.key("value")), after.value(u"value"_s)) << c.what;
        }
    }
}

// Rows read from a member of another model's row follow that row as it changes, and only that row.
TEST(WidgetRows, RowsOfAMemberOfAnotherRowFollowThatRow) {
    const auto column = [](const char* label, QVariantList cards) {
        return QVariant(QVariantMap{{u"label"_s, QString::fromUtf8(label)}, {u"cards"_s, cards}});
    };
    WidgetRows columns;
    columns.setMembers({u"label"_s, u"cards"_s});
    // With spares kept, dropping the second column hides its row and leaves row 1 in place for the
    // cards to follow.
    columns.setKeepsSpares(true);
    columns.setValues({column("To do", words({"a", "b"})), column("Done", words({"c"}))});

    WidgetRows cards;
    // Member and row may be set before the source; nothing is read until the source arrives, and
    // then at once.
    cards.setSourceMember(u"cards"_s);
    cards.setSourceRow(1);
    EXPECT_EQ(cards.rowCount(), 0) << "no source yet";
    cards.setSource(&columns);
    EXPECT_EQ(cards.values(), words({"c"}));

    struct Step {
        const char* what;
        QVariantList columns;
        QVariantList cards;
    };
    // The steps run on the same two models, with the cards on row 1. When the columns shrink to
    // one, that row is merely hidden and the cards keep c and d; when it is shown again with an
    // empty list, the cards empty too.
    const Step steps[] = {
        {"another column changes",
         {column("To do", words({"x"})), column("Done", words({"c"}))},
         words({"c"})},
        {"its cards change",
         {column("To do", words({"x"})), column("Done", words({"c", "d"}))},
         words({"c", "d"})},
        {"only its label changes",
         {column("To do", words({"x"})), column("Finished", words({"c", "d"}))},
         words({"c", "d"})},
        {"its column is a spare", {column("To do", words({"x"}))}, words({"c", "d"})},
        {"its column is shown again", {column("To do", words({"x"})), column("Done", {})}, {}},
    };
    for (const Step& step : steps) {
        columns.setValues(step.columns);
        EXPECT_EQ(cards.values(), step.cards) << step.what;
    }
    cards.setSourceRow(0);
    EXPECT_EQ(cards.values(), words({"x"}));
    // A row beyond the end gives no cards, unlike a hidden spare, which keeps its last ones.
    cards.setSourceRow(5);
    EXPECT_EQ(cards.values(), QVariantList());
}

// Another object's list property, read and followed in C++ (here another model's own lists: its
// values and its members, a list of texts).
TEST(WidgetRows, ValuesOfAnotherObjectsPropertyFollowItsChanges) {
    WidgetRows owner;
    owner.setValues(words({"a", "b"}));
    owner.setMembers({u"key"_s});

    WidgetRows rows;
    // The property's name alone reads nothing; once the object is set, its list is read at once.
    rows.setValuesProperty(u"values"_s);
    EXPECT_EQ(rows.rowCount(), 0) << "no object yet";
    rows.setValuesOf(&owner);
    EXPECT_EQ(rows.values(), words({"a", "b"}));

    struct Step {
        const char* what;
        QVariantList owners;
        QStringList told;
    };
    // The owner's changes pass through the same comparison row by row: from a b to a x just row 1
    // is told, and the same list again tells nothing.
    const Step steps[] = {
        {"one value changes", words({"a", "x"}), {u"changed 1-1"_s}},
        {"longer", words({"a", "x", "c"}), {u"inserted 2-2"_s}},
        {"the same again", words({"a", "x", "c"}), {}},
        {"none", {}, {u"removed 0-2"_s}},
    };
    for (const Step& step : steps) {
        QStringList told;
        // A new context each round drops that round's connections, whose lambdas write to a list
        // that ends with the round.
        QObject context;
        QObject::connect(&rows, &QAbstractItemModel::dataChanged, &context,
                         [&](const QModelIndex& a, const QModelIndex& b) {
                             told << u"changed %1-%2"_s.arg(a.row()).arg(b.row());
                         });
        QObject::connect(
            &rows, &QAbstractItemModel::rowsInserted, &context,
            [&](const QModelIndex&, int a, int b) { told << u"inserted %1-%2"_s.arg(a).arg(b); });
        QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &context,
                         [&](const QModelIndex&, int a, int b) { told << u"removed %1-%2"_s.arg(a).arg(b); });
        owner.setValues(step.owners);
        EXPECT_EQ(told, step.told) << step.what;
        EXPECT_EQ(rows.values(), step.owners) << step.what;
    }

    // Changing the name re-reads the object at once, and a list of texts arrives as a list of
    // values like any other.
    rows.setValuesProperty(u"members"_s);
    EXPECT_EQ(rows.values(), words({"key"})) << "a list of texts";
    owner.setMembers({u"key"_s, u"value"_s});
    EXPECT_EQ(rows.values(), words({"key", "value"}));
    // An unknown property empties the rows instead of leaving the old list standing.
    rows.setValuesProperty(u"noSuchList"_s);
    EXPECT_EQ(rows.values(), QVariantList()) << "a property the object lacks";

    rows.setValuesProperty(u"values"_s);
    owner.setValues(words({"p"}));
    EXPECT_EQ(rows.values(), words({"p"}));
    {
        // This object lives for the inner block alone, so its end also shows what happens to rows
        // whose object is destroyed.
        WidgetRows other;
        other.setValues(words({"q", "r"}));
        rows.setValuesOf(&other);
        EXPECT_EQ(rows.values(), words({"q", "r"}));
        owner.setValues(words({"s"}));
        EXPECT_EQ(rows.values(), words({"q", "r"})) << "the object it left is no longer followed";
    }
    EXPECT_EQ(rows.valuesOf(), nullptr) << "an object that goes is let go";
    // The values last read stay, so a view doesn't go blank when the object behind it is destroyed
    // first.
    EXPECT_EQ(rows.values(), words({"q", "r"}));
}

// Keeping spares, a shorter list hides the rows past its end instead of removing them, and a longer
// one shows them again with their new values before any row is made.
TEST(WidgetRows, SparesAreHiddenAndShownAgainNeverRemoved) {
    struct Step {
        QVariantList values;
        QStringList told;
        // Rows in the model, hidden ones included, unlike shownCount().
        int rows;
    };
    struct Case {
        const char* what;
        QVariantList start;
        std::vector<Step> steps;
    };
    // With two rows kept, going from a to a b c shows row 1 and inserts row 2; row 1 is told even
    // though b is what it held before it was hidden. A list shortened twice hides just 1-1 the
    // second time, because row 2 is hidden already.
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
                                 // The roles tell three kinds of change apart: the value alone is
                                 // a changed row, the value with others is a row shown again, and
                                 // roles without the value mean hiding.
                                 const char* what = roles == QList<int>{WidgetRows::ValueRole} ? "changed"
                                                    : roles.contains(WidgetRows::ValueRole)    ? "shown"
                                                                                               : "hidden";
                                 told << u"%1 %2-%3"_s.arg(QLatin1String(what)).arg(a.row()).arg(b.row());
                             });
            QObject::connect(
                &rows, &QAbstractItemModel::rowsInserted, &context,
                [&](const QModelIndex&, int a, int b) { told << u"inserted %1-%2"_s.arg(a).arg(b); });
            // No step expects a removal; it is recorded so that one would fail the comparison.
            QObject::connect(
                &rows, &QAbstractItemModel::rowsRemoved, &context,
                [&](const QModelIndex&, int a, int b) { told << u"removed %1-%2"_s.arg(a).arg(b); });
            rows.setValues(step.values);
            EXPECT_EQ(told, step.told) << c.what;
            EXPECT_EQ(rows.rowCount(), step.rows) << c.what;
            EXPECT_EQ(rows.shownCount(), step.values.size()) << c.what;
            EXPECT_EQ(rows.values(), step.values) << c.what;
            for (int r = 0; r < rows.rowCount(); ++r) {
                // Shown rows form a run from row 0, with the spares behind it.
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
    // Two of the three rows must be spares here, or turning them off would have nothing to remove.
    ASSERT_EQ(rows.rowCount(), 3);
    rows.setKeepsSpares(false);
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.values(), words({"a"}));
    // With no spares left, growing makes a row again, so the count goes from 1 to 2.
    rows.setValues(words({"a", "b"}));
    EXPECT_EQ(rows.rowCount(), 2);
}

TEST(WidgetRows, ARowsValueIsItsModelDataRole) {
    WidgetRows rows;
    rows.setValues(words({"a"}));
    // QML delegates receive a row's value through this name, as in a required property called
    // modelData.
    EXPECT_EQ(rows.roleNames().value(WidgetRows::ValueRole), "modelData");
    EXPECT_FALSE(rows.data(rows.index(0), Qt::DisplayRole).isValid());
}

// A repeater over the rows keeps the delegates it made when it is given other values, and each
// delegate shows its row's new value.
TEST(WidgetRows, ARepeaterKeepsItsDelegatesAndShowsTheNewValues) {
    // Declared before the harness, so it is destroyed after it.
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    // The counter goes up when a delegate completes and doesn't go down when one is destroyed, so
    // it counts delegates made, not those alive.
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
    // The Repeater is itself a child item of the column and has no text property; the validity
    // check leaves it out.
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

    // Two names change and the counter stays at 3: the delegates were updated in place.
    root->setProperty("entries", entries({"Dan", "Ben", "Eve"}));
    EXPECT_EQ(texts(), (QStringList{u"0:Dan"_s, u"1:Ben"_s, u"2:Eve"_s}));
    EXPECT_EQ(root->property("made").toInt(), 3);

    root->setProperty("entries", entries({"Dan", "Ben", "Eve", "Finn"}));
    EXPECT_EQ(texts(), (QStringList{u"0:Dan"_s, u"1:Ben"_s, u"2:Eve"_s, u"3:Finn"_s}));
    EXPECT_EQ(root->property("made").toInt(), 4);

    // Spares aren't kept here, so three delegates leave the column, while the counter stays at 4.
    root->setProperty("entries", entries({"Gus"}));
    EXPECT_EQ(texts(), QStringList{u"0:Gus"_s});
    EXPECT_EQ(root->property("made").toInt(), 4);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// Delegates that read a map row member by member are told only the members that changed: a
// handover re-reads nothing that kept its value, and a member the map lacks reads as undefined.
TEST(WidgetRows, DelegatesOfMembersReReadOnlyTheMembersThatChanged) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    // The handlers log row and member, so the log shows what the delegates took in anew. The team
    // is a var because a map may lack it, and a var property can hold undefined.
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Widgets
Column {
    id: root
    property var entries: []
    property var reads: []
    Repeater {
        model: WidgetRows { values: root.entries; members: ["name", "team", "color"]; keepsSpares: true }
        Text {
            required property int index
            required property bool rowShown
            required property string name
            required property var team
            required property color color
            visible: rowShown
            text: name + ":" + (team ?? "-")
            onNameChanged: root.reads.push(index + " name")
            onTeamChanged: root.reads.push(index + " team")
            onColorChanged: root.reads.push(index + " color")
        }
    }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // A null team leaves the key out of the map instead of storing an empty text; the delegate
    // shows that as a dash.
    const auto entry = [](const char* name, const char* team, const char* color = "red") {
        QVariantMap m{{u"name"_s, QString::fromUtf8(name)}, {u"color"_s, QColor(QString::fromUtf8(color))}};
        if (team)
            m.insert(u"team"_s, QString::fromUtf8(team));
        return QVariant(m);
    };
    // Hidden spares remain children of the column, so visibility is checked too.
    const auto texts = [root] {
        QStringList out;
        for (QQuickItem* child : root->childItems())
            if (child->isVisible() && child->property("text").isValid())
                out << child->property("text").toString();
        return out;
    };
    struct Step {
        const char* what;
        QVariantList entries;
        QStringList reads;
        QStringList texts;
    };
    // Each log is relative to the step before. A team left out counts as a change to undefined.
    // Shortening to Dan logs nothing for row 1, which is hidden with Cleo, no team and blue still
    // in its delegate; when Cleo comes back with ops, the team is the one member logged.
    const Step steps[] = {
        {"one name",
         {entry("Ada", "ops"), entry("Cleo", nullptr)},
         {u"1 name"_s},
         {u"Ada:ops"_s, u"Cleo:-"_s}},
        {"a team and a colour",
         {entry("Ada", "sales"), entry("Cleo", nullptr, "blue")},
         {u"0 team"_s, u"1 color"_s},
         {u"Ada:sales"_s, u"Cleo:-"_s}},
        {"a team left out",
         {entry("Ada", nullptr), entry("Cleo", nullptr, "blue")},
         {u"0 team"_s},
         {u"Ada:-"_s, u"Cleo:-"_s}},
        {"shorter", {entry("Dan", nullptr)}, {u"0 name"_s}, {u"Dan:-"_s}},
        {"a spare shown again with what changed",
         {entry("Dan", nullptr), entry("Cleo", "ops", "blue")},
         {u"1 team"_s},
         {u"Dan:-"_s, u"Cleo:ops"_s}},
    };
    root->setProperty("entries", QVariantList{entry("Ada", "ops"), entry("Ben", nullptr)});
    ASSERT_EQ(texts(), (QStringList{u"Ada:ops"_s, u"Ben:-"_s}));
    for (const Step& step : steps) {
        // Clears what the step before logged, so the entries read below belong to this step.
        root->setProperty("reads", QVariantList());
        root->setProperty("entries", step.entries);
        QStringList reads;
        for (const QVariant& r : root->property("reads").toList())
            reads << r.toString();
        EXPECT_EQ(reads, step.reads) << step.what;
        EXPECT_EQ(texts(), step.texts) << step.what;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A column over rows that keep spares is as tall as its shown rows, and a list that grows back
// into its spares makes no delegate.
TEST(WidgetRows, AColumnOverSparesMeasuresOnlyTheShownRows) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    // A delegate is 10 high and visible while its row is shown. A Column leaves invisible children
    // out of its layout, so its height counts the shown rows.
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
    // A Column places its children when the scene is polished, so its height is stale until a
    // frame is rendered.
    qml.render();
    EXPECT_EQ(root->implicitHeight(), 10);
    root->setProperty("entries", words({"e", "f"}));
    EXPECT_EQ(shownTexts(), (QStringList{u"e"_s, u"f"_s}));
    qml.render();
    EXPECT_EQ(root->implicitHeight(), 20);
    // The first list made three delegates; growing from one row to two brought a spare back and
    // made none.
    EXPECT_EQ(root->property("made").toInt(), 3);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
