#include "kit/KitServices.h"
#include "kit/colour/Palette.h"
#include "kit/theme/Theme.h"
#include "support/qml/DrawnTexts.h"
#include "support/qml/QmlHarness.h"
#include "widgets/table/TableCells.h"

#include "../../kit/KitFixture.h"

#include <QFont>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The table view as a tile draws it, over a mouse area that counts the taps the table lets through
// to the tile. Callbacks record the title of the row item they receive.
const QString kView = uR"(import QtQuick
import Tarvik.Widgets
Item {
    id: host
    property string json
    property int size: WidgetSize.Medium
    property bool annotates: true
    property var labels: ({ r2: "A" })
    property var annotated: []
    property var selected: []
    property int through: 0
    MouseArea { anchors.fill: parent; onClicked: host.through++ }
    TableWidgetView {
        objectName: "table"
        width: 500
        height: 300
        payload: WidgetPayloads.fromJson(host.json)
        size: host.size
        assetId: "cell"
        maxVisibleRows: 5
        annotatedItemLabels: host.labels
        annotateCallback: host.annotates ? function (item) { host.annotated = host.annotated.concat([item.title]) } : null
        selectCallback: function (item) { host.selected = host.selected.concat([item.title]) }
    }
})"_s;

// Headers, three rows (the third without an id and with a cell past the headers), 40 in all.
const QString kThreeRows =
    uR"({"type":"table","headers":["Name","Team","Role"],"rows":[["Ada Lovelace","R&D","Lead"],["Ben","Ops","Dev"],)"
    uR"(["Cleo","Design","Designer","extra"]],"rowIds":["r1","r2"],"totalRows":40})"_s;

struct Text {
    QString text;
    QPointF at;
    double width;
    int weight;
};

std::vector<Text> textsOf(const TableCells* cells) {
    std::vector<Text> out;
    for (const QQuickItem* t : cells->texts())
        out.push_back({t->property("text").toString(), t->position(), t->width(),
                       t->property("font").value<QFont>().weight()});
    return out;
}

class TableView : public ::testing::Test {
  protected:
    QQuickItem* load(const QString& json) {
        QQuickItem* root = qml.create(kView, {{u"json"_s, json}});
        if (!root)
            return nullptr;
        qml.render();
        table = root->findChild<QQuickItem*>(u"table"_s);
        for (auto* cells : table->findChildren<TableCells*>())
            (cells->part() == TableCells::Pinned ? pinned : main) = cells;
        return root;
    }
    // Clicks the middle of row `row` (-1: the header row) of the given part.
    void click(const TableCells* part, int row) {
        const double y = row < 0 ? 13 : 26 + 24 * row + 12;
        const QPointF at = part->mapToScene(QPointF(part->width() / 2, y));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, at.toPoint());
        qml.render();
    }

    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(600, 400)};
    QQuickItem* table = nullptr;
    TableCells* pinned = nullptr;
    TableCells* main = nullptr;
};

TEST_F(TableView, TextsSitInTheirColumnsAndRows) {
    QQuickItem* root = load(kThreeRows);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    ASSERT_TRUE(pinned && main);

    // The pinned column: its header and each row's first cell, 26 for the header row, 24 a row;
    // an annotated row is semibold where it can be annotated, the others medium.
    const auto left = textsOf(pinned);
    ASSERT_EQ(left.size(), 4u);
    const std::pair<const char*, int> pinnedTexts[] = {{"Name", QFont::DemiBold},
                                                       {"Ada Lovelace", QFont::Medium},
                                                       {"Ben", QFont::DemiBold},
                                                       {"Cleo", QFont::Medium}};
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].text, QString::fromUtf8(pinnedTexts[i].first));
        EXPECT_EQ(left[i].at, QPointF(0, i == 0 ? 0 : 26 + 24 * double(i - 1))) << i;
        EXPECT_EQ(left[i].weight, pinnedTexts[i].second) << i;
    }
    // As wide as its widest text.
    EXPECT_DOUBLE_EQ(pinned->width(), pinned->texts()[1]->implicitWidth());
    EXPECT_LT(pinned->width(), 120);

    // The main columns: 72 and 8 × 7.8 + 20 = 82.4 wide, 8 in on both sides; the cell past the
    // headers at the least width.
    const auto right = textsOf(main);
    ASSERT_EQ(right.size(), 9u);
    const double team = 72 + 16, role = 82.4 + 16;
    const std::tuple<const char*, double, double, double> mainTexts[] = {
        {"Team", 0, 0, team},     {"Role", team, 0, role},      {"R&D", 0, 26, team},
        {"Lead", team, 26, role}, {"Ops", 0, 50, team},         {"Dev", team, 50, role},
        {"Design", 0, 74, team},  {"Designer", team, 74, role}, {"extra", team + role, 74, 72 + 16}};
    for (size_t i = 0; i < right.size(); ++i) {
        const auto& [text, x, y, width] = mainTexts[i];
        EXPECT_EQ(right[i].text, QString::fromUtf8(text));
        EXPECT_EQ(right[i].at, QPointF(x, y)) << text;
        EXPECT_DOUBLE_EQ(right[i].width, width) << text;
        EXPECT_EQ(right[i].weight, i < 2 ? QFont::DemiBold : QFont::Normal) << text;
    }
    EXPECT_DOUBLE_EQ(main->implicitWidth(), team + role + 72 + 16);
    // The footer under the rows and its rule.
    const QQuickItem* footer = nullptr;
    for (const QQuickItem* item : table->childItems())
        if (item->property("text").toString() == u"Showing 3 of 40 rows"_s)
            footer = item;
    ASSERT_TRUE(footer);
    EXPECT_DOUBLE_EQ(footer->y(), 26 + 3 * 24 + 1);
    EXPECT_DOUBLE_EQ(table->implicitHeight(), footer->y() + footer->implicitHeight());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(TableView, APinnedColumnStopsAtItsGreatestWidth) {
    ASSERT_TRUE(load(uR"({"type":"table","headers":["Name","B","C"],)"
                     uR"("rows":[["A name far too long for the pinned column of a table","b","c"]]})"_s));
    EXPECT_DOUBLE_EQ(pinned->width(), 120);
    // A table of two columns has no pinned column.
    table->setProperty("payload", QVariant());
    qml.root()->setProperty("json", uR"({"type":"table","headers":["A","B"],"rows":[["1","2"]]})"_s);
    qml.render();
    EXPECT_TRUE(pinned->texts().empty());
    EXPECT_FALSE(pinned->isVisible());
    EXPECT_EQ(textsOf(main).size(), 4u);
}

// A table handed a smaller table draws only that one's texts, and handed its own again draws each
// text as it first did (the texts a smaller table leaves over are kept and shown again).
TEST_F(TableView, TextsFollowTheirPayload) {
    ASSERT_TRUE(load(kThreeRows));
    const auto firstLeft = textsOf(pinned);
    const auto firstRight = textsOf(main);
    const QStringList firstDrawn = tarvik::testing::drawnTexts(table);
    qml.root()->setProperty(
        "json", uR"({"type":"table","headers":["Name","Team","Role"],"rows":[["Zoe","QA","Tester"]]})"_s);
    qml.render();
    const auto left = textsOf(pinned);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].text, u"Zoe"_s);
    const auto right = textsOf(main);
    ASSERT_EQ(right.size(), 4u);
    EXPECT_EQ(right[3].text, u"Tester"_s);
    EXPECT_EQ(main->children().size(), main->childItems().size());
    const QStringList drawn = tarvik::testing::drawnTexts(table);
    for (const auto& text : {left, right})
        for (const Text& t : text)
            EXPECT_TRUE(drawn.contains(t.text)) << t.text.toStdString();
    EXPECT_FALSE(drawn.contains(firstRight.back().text));

    qml.root()->setProperty("json", kThreeRows);
    qml.render();
    const auto same = [](const std::vector<Text>& a, const std::vector<Text>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text) << i;
            EXPECT_EQ(a[i].at, b[i].at) << i;
            EXPECT_EQ(a[i].width, b[i].width) << i;
            EXPECT_EQ(a[i].weight, b[i].weight) << i;
        }
    };
    same(textsOf(pinned), firstLeft);
    same(textsOf(main), firstRight);
    EXPECT_EQ(tarvik::testing::drawnTexts(table), firstDrawn);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A switch of appearance recolours the texts that are already made.
TEST_F(TableView, TextsFollowTheAppearance) {
    kit.services.theme().setAppearance(kit::Theme::Appearance::Light);
    ASSERT_TRUE(load(kThreeRows));
    const auto colours = [&] {
        return std::pair{main->texts()[0]->property("color").value<QColor>(),
                         main->texts()[2]->property("color").value<QColor>()};
    };
    EXPECT_EQ(colours(), std::pair(kit::palette::textPrimary().light, kit::palette::textSecondary().light));
    kit.services.theme().setAppearance(kit::Theme::Appearance::Dark);
    qml.render();
    EXPECT_EQ(colours(), std::pair(kit::palette::textPrimary().dark, kit::palette::textSecondary().dark));
    EXPECT_EQ(pinned->texts()[1]->property("color").value<QColor>(), kit::palette::textPrimary().dark);
}

// Annotated rows are tinted behind both parts; other rows are clear.
TEST_F(TableView, AnnotatedRowsAreTinted) {
    ASSERT_TRUE(load(kThreeRows));
    pinned->setTintColor(Qt::red);
    main->setTintColor(Qt::red);
    const QImage frame = qml.render();
    const auto colourAt = [&](const TableCells* part, double x, double y) {
        return frame.pixelColor(part->mapToScene(QPointF(x, y)).toPoint());
    };
    // Row 2 (r2) is annotated: at the right edge of the pinned part and far right in the main part,
    // away from any text.
    EXPECT_EQ(colourAt(pinned, pinned->width() - 2, 26 + 24 + 2), QColor(Qt::red));
    EXPECT_EQ(colourAt(main, main->width() - 2, 26 + 24 + 2), QColor(Qt::red));
    EXPECT_NE(colourAt(main, main->width() - 2, 26 + 2), QColor(Qt::red));
    EXPECT_NE(colourAt(main, main->width() - 2, 26 + 48 + 2), QColor(Qt::red));
}

// A tap on a row with an id annotates it; on a row without one it selects it; the header row and
// rows that do not react let the tap through to the tile.
TEST_F(TableView, RowTapsAnnotateSelectOrGoThrough) {
    QQuickItem* root = load(kThreeRows);
    ASSERT_TRUE(root);
    click(pinned, 0);
    click(main, 1);
    click(main, 2);
    click(pinned, -1);
    click(main, -1);
    EXPECT_EQ(root->property("annotated").toStringList(), (QStringList{u"Ada Lovelace"_s, u"Ben"_s}));
    EXPECT_EQ(root->property("selected").toStringList(), QStringList{u"Cleo"_s});
    EXPECT_EQ(root->property("through").toInt(), 2);

    // In the small size rows without an id do not react (20 a row, under a header row of 22).
    root->setProperty("size", 2);
    root->setProperty("annotates", false);
    qml.render();
    const QPointF at = main->mapToScene(QPointF(10, 22 + 20 * 2 + 10));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, at.toPoint());
    qml.render();
    EXPECT_EQ(root->property("selected").toStringList(), QStringList{u"Cleo"_s});
    EXPECT_EQ(root->property("through").toInt(), 3);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
