#include "scene/grid/WidgetGridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace tarvik::scene::grid;
using namespace Qt::Literals::StringLiterals;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;

namespace {

Asset cell(const QString& id, qint64 size = 2, qint64 rows = 1) {
    Asset a;
    a.id = id;
    a.name = QStringLiteral("Cell ") + id;
    AssetViewConfig c;
    c.widgetSize = size;
    c.widgetRows = rows;
    a.viewConfig = c;
    return a;
}

std::vector<Asset> cells(int count, qint64 size = 2, qint64 rows = 1) {
    std::vector<Asset> out;
    for (int i = 0; i < count; ++i)
        out.push_back(cell(QString::number(i), size, rows));
    return out;
}

QStringList ids(const WidgetGridModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out.append(m.data(m.index(r), WidgetGridModel::AssetIdRole).toString());
    return out;
}

class WidgetGridModelTest : public ::testing::Test {
  protected:
    WidgetGridModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(WidgetGridModelTest, GivesEachTileItsFrame) {
    model.setAssets(
        {cell(QStringLiteral("a"), 4, 2), cell(QStringLiteral("b"), 2, 1), cell(QStringLiteral("c"), 1)});
    model.setGeometry(960, 0); // 8 columns of 113 points
    ASSERT_EQ(model.columns(), 8);
    const auto frame = [&](int row) {
        const QModelIndex i = model.index(row);
        return std::array<double, 4>{model.data(i, WidgetGridModel::XRole).toDouble(),
                                     model.data(i, WidgetGridModel::YRole).toDouble(),
                                     model.data(i, WidgetGridModel::WidthRole).toDouble(),
                                     model.data(i, WidgetGridModel::HeightRole).toDouble()};
    };
    EXPECT_EQ(frame(0), (std::array<double, 4>{0, 0, 4 * 113 + 3 * 8, 200}));
    EXPECT_EQ(frame(1), (std::array<double, 4>{4 * 121, 0, 2 * 113 + 8, 96}));
    EXPECT_EQ(frame(2), (std::array<double, 4>{0, 208, 113, 96})); // the icon goes below
    EXPECT_EQ(model.contentHeight(), 304);
    EXPECT_TRUE(model.data(model.index(2), WidgetGridModel::IsIconRole).toBool());
}

TEST_F(WidgetGridModelTest, ANarrowGridHasFourColumns) {
    QSignalSpy columns(&model, &WidgetGridModel::columnsChanged);
    model.setAssets(cells(4, 8));
    model.setGeometry(700, 0);
    EXPECT_EQ(model.columns(), 4);
    EXPECT_EQ(columns.count(), 1);
    EXPECT_EQ(model.data(model.index(0), WidgetGridModel::ColsRole).toInt(), 4);
}

TEST_F(WidgetGridModelTest, ANewListMovesInsertsAndRemovesRows) {
    model.setAssets({cell(QStringLiteral("a")), cell(QStringLiteral("b")), cell(QStringLiteral("c")),
                     cell(QStringLiteral("d"))});
    model.setGeometry(900, 0);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    model.setAssets({cell(QStringLiteral("d")), cell(QStringLiteral("a")), cell(QStringLiteral("e")),
                     cell(QStringLiteral("c"))});
    EXPECT_EQ(ids(model), (QStringList{QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("e"),
                                       QStringLiteral("c")}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removes.count(), 1);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_GE(moves.count(), 1);
    EXPECT_EQ(model.rowOf(QStringLiteral("e")), 2);
}

// A new order moves only the rows out of place, each once: a cell moved across the grid is one
// move, not one for every row it passes.
TEST_F(WidgetGridModelTest, ANewOrderMovesOnlyTheRowsOutOfPlace) {
    struct Case {
        const char* what;
        QString before;
        QString after; // one cell id per letter
        int moves;
    };
    const std::vector<Case> cases{
        {"the first to the end", u"abcdefgh"_s, u"bcdefgha"_s, 1},
        {"the last to the front", u"abcdefgh"_s, u"habcdefg"_s, 1},
        {"two swapped", u"abcdefgh"_s, u"afcdebgh"_s, 2},
        {"reversed", u"abcde"_s, u"edcba"_s, 4},
        {"one gone, one new, one moved", u"abcdefgh"_s, u"bxcdefha"_s, 1},
        {"the same order with one new", u"abcdefgh"_s, u"abcxdefgh"_s, 0},
    };
    const auto list = [](const QString& letters) {
        std::vector<Asset> out;
        for (const QChar letter : letters)
            out.push_back(cell(QString(letter)));
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.setAssets(list(c.before));
        model.setGeometry(900, 0);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setAssets(list(c.after));
        QStringList expected;
        for (const QChar letter : c.after)
            expected.append(QString(letter));
        EXPECT_EQ(ids(model), expected);
        EXPECT_EQ(moves.count(), c.moves);
        EXPECT_EQ(resets.count(), 0);
        for (int row = 0; row < expected.size(); ++row)
            EXPECT_EQ(model.rowOf(expected[row]), row) << expected[row].toStdString();
    }
}

// Handed the cells it shows with the ones that changed named, the grid reads only those: a row of
// a cell not named keeps its value.
TEST_F(WidgetGridModelTest, CellsHandedWithTheChangedOnesNamedUpdateOnlyThose) {
    const std::vector<Asset> before{cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)};
    model.setAssets(before);
    model.setGeometry(900, 0);
    Asset a = before[0];
    a.name = u"A2"_s;
    Asset b = before[1];
    b.name = u"B2"_s;
    const Asset d = cell(u"d"_s);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QSet<QString> named{u"b"_s, u"d"_s};
    const auto shared = [](const Asset& cell) { return std::make_shared<const Asset>(cell); };
    model.setAssetsFrom({shared(d), shared(b), shared(a), shared(before[2])}, &named);
    EXPECT_EQ(ids(model), (QStringList{u"d"_s, u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(model.asset(u"b"_s)->name, u"B2"_s);
    EXPECT_EQ(model.asset(u"a"_s)->name, before[0].name); // not named: known to be the same
    EXPECT_EQ(model.asset(u"d"_s)->name, d.name);
}

// Handed records equal to those it shows (a scene's answer after its disk copy), the grid holds
// the records it was handed, shared with whoever handed them, and tells no row; a changed one is
// told.
TEST_F(WidgetGridModelTest, EqualCellsHandedAgainAreSharedWithoutAChange) {
    const std::vector<Asset> before{cell(u"a"_s), cell(u"b"_s)};
    model.setAssets(before);
    model.setGeometry(900, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    Asset renamed = before[1];
    renamed.name = u"B2"_s;
    const std::vector<std::shared_ptr<const Asset>> handed{std::make_shared<const Asset>(before[0]),
                                                           std::make_shared<const Asset>(renamed)};
    model.setAssetsFrom(handed);
    EXPECT_EQ(model.asset(u"a"_s), handed[0].get());
    EXPECT_EQ(model.asset(u"b"_s), handed[1].get());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 1);
}

TEST_F(WidgetGridModelTest, AChangeToOneCellTouchesOnlyItsRow) {
    auto list = cells(6);
    model.setAssets(list);
    model.setGeometry(900, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    list[3].name = QStringLiteral("Renamed");
    model.setAssets(list);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 3);
    EXPECT_EQ(model.data(model.index(3), WidgetGridModel::NameRole).toString(), QStringLiteral("Renamed"));

    changed.clear();
    model.setAssets(list);
    EXPECT_EQ(changed.count(), 0);
}

// A delegate handed another cell of the same size gets the look object it already reads; what
// belongs to the cell itself comes apart from it, and both follow a changed cell.
TEST_F(WidgetGridModelTest, CellsOfOneSizeShareTheirLookAndKeepTheirOwnTitles) {
    std::vector<Asset> list{cell(QStringLiteral("a"), 4), cell(QStringLiteral("b"), 4),
                            cell(QStringLiteral("c"), 2)};
    model.setAssets(list);
    model.setGeometry(900, 0);
    const auto look = [&](int row) {
        return model.data(model.index(row), WidgetGridModel::LookRole).value<TileLook*>();
    };
    const auto title = [&](int row) {
        return model.data(model.index(row), WidgetGridModel::CellLookRole).value<CellLook>().title;
    };
    ASSERT_NE(look(0), nullptr);
    EXPECT_EQ(look(0), look(1));
    EXPECT_NE(look(0), look(2));
    EXPECT_EQ(look(0)->cols(), 4);
    EXPECT_EQ(look(2)->cols(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Cell a"));
    EXPECT_EQ(title(1), QStringLiteral("Cell b"));

    list[1].name = QStringLiteral("Renamed");
    list[2].viewConfig->widgetSize = 4;
    model.setAssets(list);
    EXPECT_EQ(title(1), QStringLiteral("Renamed"));
    EXPECT_EQ(look(1), look(0));
    EXPECT_EQ(look(2), look(0)) << "a cell grown to the others' size keeps the look of its old size";
}

TEST_F(WidgetGridModelTest, RowsFarFromTheViewportArePlaceholders) {
    model.setViewportHeight(800);
    model.setAssets(cells(200, 8, 1)); // one row each
    model.setGeometry(900, 0);
    ASSERT_TRUE(model.windowed());
    EXPECT_EQ(model.band(), (WidgetRowBand{0, 16}));
    EXPECT_TRUE(model.data(model.index(16), WidgetGridModel::DrawnInFullRole).toBool());
    EXPECT_FALSE(model.data(model.index(17), WidgetGridModel::DrawnInFullRole).toBool());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setGeometry(900, 100); // inside the same band: nothing changes
    model.setGeometry(900, 311);
    EXPECT_EQ(changed.count(), 0);

    model.setGeometry(900, -1000); // bucket -4, offset 1248
    EXPECT_EQ(model.band(), (WidgetRowBand{4, 28}));
    EXPECT_FALSE(model.data(model.index(3), WidgetGridModel::DrawnInFullRole).toBool());
    EXPECT_TRUE(model.data(model.index(28), WidgetGridModel::DrawnInFullRole).toBool());
    // Rows drawn in full but off screen are hidden: shown are rows 9 to 20.
    EXPECT_FALSE(model.data(model.index(8), WidgetGridModel::ShownRole).toBool());
    EXPECT_TRUE(model.data(model.index(8), WidgetGridModel::DrawnInFullRole).toBool());
    EXPECT_TRUE(model.data(model.index(9), WidgetGridModel::ShownRole).toBool());
    EXPECT_TRUE(model.data(model.index(20), WidgetGridModel::ShownRole).toBool());
    EXPECT_FALSE(model.data(model.index(21), WidgetGridModel::ShownRole).toBool());
    EXPECT_TRUE(model.data(model.index(21), WidgetGridModel::DrawnInFullRole).toBool());
    // Only rows that crossed an edge of either band were told, once each: all of 0 to 28 (shown
    // before were 0 to 8).
    EXPECT_EQ(changed.count(), 29);
}

// A scroll whose changes are held tells, once they are, the same rows with the same roles as one
// told as it goes, neighbouring rows that changed alike at once.
TEST_F(WidgetGridModelTest, HeldChangesAreToldInRunsOfRowsThatChangedAlike) {
    WidgetGridModel held;
    for (WidgetGridModel* m : {&model, &held}) {
        m->setViewportHeight(800);
        m->setAssets(cells(200, 8, 1)); // one row each
        m->setGeometry(900, 0);
    }
    QSignalSpy toldAsItGoes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy toldHeld(&held, &QAbstractItemModel::dataChanged);
    // Down over the band's edges, then back up across part of it.
    for (const double y : {-1000.0, -1400.0, -600.0}) {
        model.setGeometry(900, y);
        const qsizetype before = toldHeld.count();
        held.holdChanges();
        held.setGeometry(900, y);
        EXPECT_EQ(toldHeld.count(), before);
        held.tellHeld();
    }
    // Each row's roles, in the order told.
    const auto rows = [](const QSignalSpy& spy) {
        std::map<int, QList<QList<int>>> out;
        for (const QList<QVariant>& c : spy)
            for (int r = c[0].toModelIndex().row(); r <= c[1].toModelIndex().row(); ++r)
                out[r].append(c[2].value<QList<int>>());
        return out;
    };
    ASSERT_FALSE(toldAsItGoes.isEmpty());
    EXPECT_EQ(rows(toldHeld), rows(toldAsItGoes));
    EXPECT_LT(toldHeld.count(), toldAsItGoes.count() / 4);
}

// Mixed widths and heights: tall tiles reach into bands below their top row.
std::vector<Asset> mixedCells(int count) {
    std::vector<Asset> out;
    for (int i = 0; i < count; ++i)
        out.push_back(cell(QString::number(i), (i * 7) % 3 == 0 ? 8 : (i % 2 == 0 ? 2 : 4), 1 + (i * 5) % 4));
    return out;
}

TEST(WidgetGridModelBands, AScrollLeavesEachTileAsAGridMadeAtThatPlaceDrawsIt) {
    WidgetGridModel model;
    model.setViewportHeight(800);
    model.setAssets(mixedCells(300));
    model.setGeometry(900, 0);
    // Scrolls down, back up, far jumps, a width that places the tiles anew, cells reordered.
    const std::pair<double, double> steps[] = {{900, -1000}, {900, -2500},  {900, -2600},  {900, -9000},
                                               {900, -300},  {900, 0},      {900, -20000}, {600, -20000},
                                               {600, -4000}, {1400, -4000}, {1400, -100}};
    for (const auto& [width, minY] : steps) {
        if (width == 600 && minY == -4000) {
            std::vector<Asset> next = mixedCells(300);
            std::reverse(next.begin(), next.end());
            model.setAssets(next);
        }
        model.setGeometry(width, minY);
        WidgetGridModel fresh;
        fresh.setViewportHeight(800);
        std::vector<Asset> same;
        for (int r = 0; r < model.rowCount(); ++r)
            same.push_back(model.assetAt(r));
        fresh.setAssets(same);
        fresh.setGeometry(width, minY);
        ASSERT_EQ(fresh.band(), model.band());
        for (int r = 0; r < model.rowCount(); ++r)
            for (const int role : {int(WidgetGridModel::DrawnInFullRole), int(WidgetGridModel::ShownRole)})
                EXPECT_EQ(model.data(model.index(r), role), fresh.data(fresh.index(r), role))
                    << "width " << width << ", top " << minY << ", row " << r << ", role " << role;
    }
}

TEST_F(WidgetGridModelTest, SmallGridsAndTheBaselineModeAreNeverWindowed) {
    model.setViewportHeight(800);
    model.setAssets(cells(23, 8));
    model.setGeometry(900, -5000);
    EXPECT_FALSE(model.windowed());
    model.setAssets(cells(24, 8));
    EXPECT_TRUE(model.windowed());
    model.setPerfBaseline(true);
    EXPECT_FALSE(model.windowed());
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_TRUE(model.data(model.index(r), WidgetGridModel::DrawnInFullRole).toBool());
}

} // namespace
