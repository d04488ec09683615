#include "scene/grid/WidgetGridWindow.h"
#include "scene/grid/WidgetGridModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;
using namespace Qt::Literals::StringLiterals;

namespace {

// How many rows the changes a spy saw told, each from its first row to its last.
qsizetype rowsTold(const QSignalSpy& changed) {
    qsizetype rows = 0;
    for (const QList<QVariant>& c : changed)
        rows += c[1].value<QModelIndex>().row() - c[0].value<QModelIndex>().row() + 1;
    return rows;
}

// `count` one-row cells `size` columns wide, with the ids `prefix` + 0, 1, 2...
std::vector<Asset> oneRowCells(int count, int size, const QString& prefix = {}) {
    std::vector<Asset> out;
    for (int i = 0; i < count; ++i) {
        Asset a;
        a.id = prefix + QString::number(i);
        AssetViewConfig c;
        c.widgetSize = size;
        c.widgetRows = 1;
        a.viewConfig = c;
        out.push_back(a);
    }
    return out;
}

// Full-width one-row tiles: tile i sits at y = 104 i.
std::vector<Asset> rowsOfTiles(int count) {
    return oneRowCells(count, 8);
}

// Icons (one column, one row), "icon-0" on; the grid lays them out below every larger tile.
std::vector<Asset> iconCells(int count) {
    return oneRowCells(count, 1, u"icon-"_s);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.setAssets(rowsOfTiles(100));
        grid.setGeometry(960, 0);
    }
    WidgetGridModel grid;
    WidgetGridWindowModel window{&grid};
    QAbstractItemModelTester tester{&window, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(WindowTest, WithoutAWindowEveryTileIsIn) {
    EXPECT_EQ(window.rowCount(), 100);
}

TEST(Window, NothingBeforeTheGridIsMeasured) {
    WidgetGridModel grid;
    grid.setAssets(rowsOfTiles(50));
    WidgetGridWindowModel window(&grid);
    EXPECT_EQ(window.rowCount(), 0);
    grid.setGeometry(960, 0);
    EXPECT_EQ(window.rowCount(), 50);
}

TEST_F(WindowTest, HoldsOnlyTilesMeetingTheWindow) {
    window.setWindow(0, 300); // tiles 0, 1, 2 (2 starts at 208)
    EXPECT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(window.data(window.index(2), WidgetGridModel::YRole).toDouble(), 208);
}

TEST_F(WindowTest, ScrollingHandsTheRowsOfTilesThatLeftToTilesThatEntered) {
    window.setWindow(0, 300);
    QSignalSpy removed(&window, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    window.setWindow(104, 404); // tile 0 leaves, tile 3 enters in its row; 1 and 2 stay untouched
    EXPECT_EQ(window.ids(), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(window.data(window.index(0), WidgetGridModel::YRole).toDouble(), 312);

    // More leave than enter: the row left over stays a spare (still drawing the tile it had); more
    // enter than leave: the spare's tile is in again and the rest are appended.
    window.setWindow(312, 500); // 3 and 4
    ASSERT_EQ(window.rowCount(), 3);
    EXPECT_EQ(window.ids()[0], u"3"_s);
    EXPECT_TRUE(window.ids().contains(u"4"_s));
    const QStringList kept = window.ids();
    window.setWindow(0, 500); // 0 to 4
    EXPECT_EQ(window.rowCount(), 5);
    EXPECT_EQ(window.ids().mid(0, 3), kept);
}

// Rows of tiles that left stay as spares, at most half as many as the window holds (at least
// eight), so a scroll that brings them back, or brings others, makes no delegate; a spare whose
// cell left the grid goes.
TEST_F(WindowTest, RowsLeftOverStayAsSparesUpToALimit) {
    window.setWindow(0, 2000); // tiles 0 to 19
    ASSERT_EQ(window.rowCount(), 20);
    QSignalSpy removed(&window, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);

    window.setWindow(0, 100); // tile 0: eight spares stay, the first rows left over
    EXPECT_EQ(window.ids(),
              (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
    EXPECT_EQ(removed.count(), 1);

    // Back over spares: their rows are theirs already, nothing is told.
    removed.clear();
    window.setWindow(0, 300); // 0, 1, 2
    EXPECT_EQ(window.rowCount(), 9);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Further down: the spares are handed to the tiles that entered.
    window.setWindow(1040, 1900); // 10 to 18
    EXPECT_EQ(window.rowCount(), 9);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(rowsTold(changed), 9);

    // Forty rows: a window of twenty tiles keeps ten spares, one of two tiles eight.
    window.setWindow(0, 4100); // 0 to 39
    ASSERT_EQ(window.rowCount(), 40);
    window.setWindow(0, 2000); // 0 to 19
    EXPECT_EQ(window.rowCount(), 20 + 10);
    window.setWindow(6000, 6100); // 57 and 58
    EXPECT_EQ(window.rowCount(), 2 + 8);

    // A spare whose cell is gone goes with it.
    std::vector<Asset> next = rowsOfTiles(100);
    const QString spare = window.ids().last();
    next.erase(next.begin() + spare.toInt());
    grid.setAssets(next);
    EXPECT_FALSE(window.ids().contains(spare));
    for (int row = 0; row < window.rowCount(); ++row)
        EXPECT_TRUE(window.data(window.index(row), WidgetGridModel::AssetIdRole).isValid());
}

// A row goes to a tile drawn with the same components first: a linked scene's row to a linked
// scene, a content tile's row to a content tile, whatever their order in the grid.
TEST(Window, HandsRowsToTilesOfTheSameKindFirst) {
    std::vector<Asset> cells = rowsOfTiles(4);
    cells[1].type = u"tarvik/scene"_s;
    cells[2].type = u"tarvik/scene"_s;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setWindow(0, 150); // 0 (content) and 1 (scene)
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s}));
    window.setWindow(208, 350); // 2 (scene) and 3 (content)
    EXPECT_EQ(window.ids(), (QStringList{u"3"_s, u"2"_s}));
}

// Of the rows of the same kind, a row goes to a tile of its own tile's size first: its content is
// laid out for that size and only reads the new cell.
TEST(Window, HandsRowsToTilesOfTheSameSizeFirst) {
    std::vector<Asset> cells = rowsOfTiles(4);
    for (int i : {1, 3})
        cells[std::size_t(i)].viewConfig->widgetRows = 2;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto top = [&](int row) { return grid.frameAt(row).y; };
    const auto bottom = [&](int row) { return grid.frameAt(row).y + grid.frameAt(row).height; };
    window.setWindow(top(0), bottom(1)); // 0 (one row high) and 1 (two rows)
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s}));
    window.setWindow(top(2), bottom(3)); // 2 (one row) and 3 (two rows)
    EXPECT_EQ(window.ids(), (QStringList{u"2"_s, u"3"_s}));
    // And back: each row to the tile of its size again.
    window.setWindow(top(0), bottom(1));
    EXPECT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s}));
}

// Which free row a tile takes, over rows listed as (slot, key, height, face): its key and size
// first (of those, one drawing its face when it has one), then its key, then (only when any key
// will do) its size, then any; the first of the best.
TEST(Window, ATileTakesTheFreeRowThatFitsItBest) {
    struct Row {
        int key;
        double height;
        std::size_t face = 0;
    };
    struct Case {
        const char* name;
        QList<Row> rows;
        int key;
        double height;
        bool anyKey;
        qsizetype slot; // -1: none taken
        std::size_t face = 0;
    };
    const Case cases[] = {
        {"its key and size before its key", {{1, 200}, {1, 96}, {1, 96}}, 1, 96, false, 1},
        {"its key of another size before another key of its size", {{2, 96}, {1, 200}}, 1, 96, true, 1},
        {"none of its key, its own kind only", {{2, 96}, {3, 96}}, 1, 96, false, -1},
        {"none of its key: one of its size first", {{2, 200}, {3, 96}, {4, 96}}, 1, 96, true, 1},
        {"none of its key or size: the first", {{2, 200}, {3, 304}}, 1, 96, true, 0},
        {"no rows", {}, 1, 96, true, -1},
        {"its key, size and face before its key and size",
         {{1, 96, 7}, {1, 200, 9}, {1, 96, 9}},
         1,
         96,
         false,
         2,
         9},
        {"its key and size before its face in another size", {{1, 200, 9}, {1, 96, 7}}, 1, 96, false, 1, 9},
        {"no face: the first of its key and size", {{1, 96, 7}, {1, 96, 9}}, 1, 96, false, 0},
    };
    for (const Case& c : cases) {
        QList<WidgetGridWindowModel::FreeRow> free;
        for (qsizetype i = 0; i < c.rows.size(); ++i)
            free.append({i, c.rows[i].key, QSizeF(580, c.rows[i].height), c.rows[i].face});
        const qsizetype slot =
            WidgetGridWindowModel::takeFreeRow(free, c.key, QSizeF(580, c.height), c.anyKey, c.face);
        EXPECT_EQ(slot, c.slot) << c.name;
        // The row taken leaves the free rows; none is taken when none fits.
        EXPECT_EQ(free.size(), c.rows.size() - (slot >= 0 ? 1 : 0)) << c.name;
        EXPECT_TRUE(std::none_of(free.cbegin(), free.cend(), [&](const auto& r) { return r.slot == slot; }))
            << c.name;
    }
}

// A tile entering the visible part with no row of its kind free takes, of the rows of its kind away
// from it, one of its own size before one further away of another size (which would lay its
// content out again inside the scroll).
TEST(Window, TilesEnteringTheVisiblePartTakeFarRowsOfTheirSizeFirst) {
    std::vector<Asset> cells = rowsOfTiles(12);
    cells[0].viewConfig->widgetRows = 2;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto top = [&](int row) { return grid.frameAt(row).y; };
    const auto bottom = [&](int row) { return grid.frameAt(row).y + grid.frameAt(row).height; };
    window.setWindow(0, bottom(2), 0, 100); // the tall 0, then 1 and 2
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    // Down: all three stay in the window, behind the visible part; 4 enters it and takes the row
    // of 1, the furthest of its size, rather than that of the tall 0 further up.
    window.setWindow(top(1) - 8, bottom(4), top(4), bottom(4));
    EXPECT_EQ(window.ids().mid(0, 3), (QStringList{u"0"_s, u"4"_s, u"2"_s}));
}

// Rows left over beyond the spares' limit: one of each size of a kind stays before more of a size
// already kept, so a tile of that size coming next finds a row laid out for it.
TEST(Window, SparesKeepARowOfEachSize) {
    std::vector<Asset> cells = rowsOfTiles(40);
    for (int i : {10, 30})
        cells[std::size_t(i)].viewConfig->widgetRows = 2;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto top = [&](int row) { return grid.frameAt(row).y; };
    const auto bottom = [&](int row) { return grid.frameAt(row).y + grid.frameAt(row).height; };
    window.setWindow(0, bottom(10)); // 0 to 9, and the tall 10 last
    ASSERT_EQ(window.rowCount(), 11);

    // 20 and 21 take two rows of their size; of the nine left, eight stay, the tall one among them.
    window.setWindow(top(20), bottom(21));
    EXPECT_EQ(window.rowCount(), 2 + WidgetGridWindowModel::kMinSpareRows);
    EXPECT_TRUE(window.ids().contains(u"10"_s));

    // The tall 30 takes the tall spare's row: no row is made, and no other row is handed.
    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    window.setWindow(top(30), bottom(30));
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), window.ids().indexOf(u"30"_s));
    EXPECT_EQ(grid.frameAt(grid.rowOf(u"30"_s)).height, grid.frameAt(grid.rowOf(u"10"_s)).height);
}

TEST_F(WindowTest, AChangedCellTouchesOnlyItsRow) {
    window.setWindow(0, 300);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    std::vector<Asset> next = rowsOfTiles(100);
    next[1].name = u"Renamed"_s;
    grid.setAssets(next);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(window.data(window.index(1), WidgetGridModel::NameRole).toString(), u"Renamed"_s);
}

TEST_F(WindowTest, AReorderMovesTilesInAndOutByTheirFrames) {
    window.setWindow(0, 300);
    std::vector<Asset> next = rowsOfTiles(100);
    std::swap(next[0], next[50]); // tile 50 comes to the top, tile 0 goes far down
    grid.setAssets(next);
    // Tile 0's row went to tile 50; 1 and 2 kept theirs.
    EXPECT_EQ(window.ids(), (QStringList{u"50"_s, u"1"_s, u"2"_s}));
    // Removed cells leave the window with their row.
    next.erase(next.begin() + 1);
    grid.setAssets(next);
    EXPECT_FALSE(window.ids().contains(u"1"_s));
    EXPECT_TRUE(window.ids().contains(u"3"_s));
}

// Tiles of mixed widths and heights, so tall tiles start well above windows they reach into and
// the frames' tops do not follow the grid's order.
std::vector<Asset> mixedTiles(int count, int from = 0) {
    std::vector<Asset> out;
    for (int i = from; i < from + count; ++i) {
        Asset a;
        a.id = QString::number(i);
        AssetViewConfig c;
        c.widgetSize = (i * 7) % 3 == 0 ? 8 : (i % 2 == 0 ? 2 : 4);
        c.widgetRows = 1 + (i * 5) % 4;
        a.viewConfig = c;
        out.push_back(a);
    }
    return out;
}

// The cells whose frames meet top to bottom, read off the grid one by one.
QStringList meeting(const WidgetGridModel& grid, double top, double bottom) {
    QStringList out;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const auto& f = grid.frameAt(row);
        if (f.y <= bottom && f.y + f.height >= top)
            out.append(grid.idAt(row));
    }
    out.sort();
    return out;
}

QStringList sorted(QStringList ids) {
    ids.sort();
    return ids;
}

TEST(Window, HoldsTheTilesMeetingEachWindowAsTheFramesChange) {
    WidgetGridModel grid;
    grid.setAssets(mixedTiles(120));
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    const std::pair<double, double> windows[] = {{0, 300},     {250, 260}, {1000, 1900},
                                                 {5000, 4990}, {-500, 10}, {3000, 1e9}};
    // Each window is set after the grid changes in turn: its frames, its order, new and gone cells.
    const std::function<void()> changes[] = {
        [] {},
        [&] { grid.setGeometry(500, 0); }, // fewer columns: every frame moves
        [&] {
            std::vector<Asset> next = mixedTiles(120);
            std::reverse(next.begin(), next.end());
            grid.setAssets(next);
        },
        [&] {
            std::vector<Asset> next = mixedTiles(60);
            const std::vector<Asset> more = mixedTiles(80, 200);
            next.insert(next.begin() + 10, more.begin(), more.end());
            grid.setAssets(next);
        },
        [&] { grid.setGeometry(1400, 0); },
    };
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        changes[c]();
        for (const auto& [top, bottom] : windows) {
            // A new window each time, so no spares are left over from the one before.
            WidgetGridWindowModel fresh(&grid);
            fresh.setWindow(top, bottom);
            EXPECT_EQ(sorted(fresh.ids()), meeting(grid, top, bottom)) << "change " << c << ", " << top;
            window.clearWindow();
            window.setWindow(top, bottom);
            for (const QString& id : meeting(grid, top, bottom))
                EXPECT_TRUE(window.ids().contains(id))
                    << "change " << c << ", " << top << ": " << qPrintable(id);
        }
    }
}

} // namespace

bool settles(const WidgetGridWindowModel& window) {
    return QTest::qWaitFor([&] { return window.pendingCount() == 0; }, 5000);
}

// The view reads `filling` as each row is inserted: true only for rows that go into an empty
// window (the screen the grid opens with), whether the grid is first measured or the window was
// emptied, never for rows added to a window that holds some.
TEST(Window, TellsRowsInsertedIntoAnEmptyWindowApart) {
    WidgetGridModel grid;
    grid.setAssets(rowsOfTiles(100));
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<bool> seen;
    QObject::connect(&window, &QAbstractItemModel::rowsInserted, &window,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             seen.append(window.property("filling").toBool());
                     });
    window.setWindow(0, 300, 0, 100);
    grid.setGeometry(960, 0); // measured: 0, 1 and 2 fill the empty window
    EXPECT_EQ(seen, (QList<bool>{true, true, true}));
    EXPECT_FALSE(window.filling());

    seen.clear();
    window.setWindow(0, 500, 0, 500); // 3 and 4 join the three
    EXPECT_EQ(seen, (QList<bool>{false, false}));

    seen.clear();
    window.setWindow(0, 610, 0, 100); // 5 waits for the view to be still, then gets a new row
    ASSERT_TRUE(settles(window));
    EXPECT_EQ(seen, (QList<bool>{false}));

    // Every cell gone, then a grid again (another scene): its first screen fills an empty window.
    grid.setAssets({});
    ASSERT_EQ(window.rowCount(), 0);
    seen.clear();
    grid.setAssets(rowsOfTiles(4)); // all four within the window
    EXPECT_EQ(seen, (QList<bool>{true, true, true, true}));
}

// With the visible part given, a scroll places at once only the tiles that enter within it; the
// others wait for the view to be still, and one that the visible part reaches first is placed then.
TEST_F(WindowTest, TilesEnteringAwayFromTheVisiblePartWaitForTheViewToBeStill) {
    window.setWindow(0, 300, 0, 100); // the first fill places every tile: 0, 1, 2
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(window.pendingCount(), 0);

    window.setWindow(0, 610, 0, 100); // 3, 4 and 5 enter away from it
    EXPECT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(window.pendingCount(), 3);

    // The window stays, the visible part moves over tile 4 (416 to 512): it is placed now, in the
    // row of the tile furthest from the visible part, which waits with 3 and 5.
    window.setWindow(0, 610, 440, 500);
    EXPECT_EQ(window.ids(), (QStringList{u"4"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(window.pendingCount(), 3);

    ASSERT_TRUE(settles(window));
    EXPECT_EQ(window.rowCount(), 6); // no scroll has gone either way yet: nothing past the window
    for (const QString& id : {u"0"_s, u"3"_s, u"5"_s})
        EXPECT_TRUE(window.ids().contains(id)) << id.toStdString();
    for (int row = 0; row < window.rowCount(); ++row)
        EXPECT_EQ(window.data(window.index(row), WidgetGridModel::AssetIdRole).toString(), window.ids()[row]);
}

// A scroll that brings more tiles into the visible part than rows are free makes no new delegate
// while tiles of the same kind away from the visible part have rows: those behind the way the
// window went give theirs up and wait for the view to be still. A row of another kind stays.
TEST(Window, TilesEnteringTheVisiblePartTakeRowsOfTheirKindFromTilesBehind) {
    std::vector<Asset> cells = rowsOfTiles(30);
    cells[1].type = u"tarvik/scene"_s;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setWindow(0, 300, 0, 100); // 0, the scene 1, 2
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    // Down: 0 leaves; 5 to 9 enter the visible part (520 to 940), 3 and 4 the window around it.
    // 5 takes 0's free row, 6 the row of 2 (behind, of its kind); 7 to 9 get new rows.
    window.setWindow(104, 1040, 520, 940);
    EXPECT_EQ(window.ids(), (QStringList{u"5"_s, u"1"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}));
    EXPECT_EQ(inserted.count(), 1);
    for (int row = 0; row < window.rowCount(); ++row)
        EXPECT_EQ(window.data(window.index(row), WidgetGridModel::AssetIdRole).toString(), window.ids()[row]);

    ASSERT_TRUE(settles(window));
    for (const QString& id : {u"2"_s, u"3"_s, u"4"_s})
        EXPECT_TRUE(window.ids().contains(id)) << id.toStdString();
}

// While the view scrolls on, a tile entering the visible part with no row of its kind free takes
// the row of a tile of its kind away from the visible part before a free row of another kind: the
// free row stays for a tile of its own kind, which the next step brings.
TEST(Window, TilesEnteringTheVisiblePartTakeRowsOfTheirKindBeforeFreeRowsOfAnother) {
    std::vector<Asset> cells = rowsOfTiles(12);
    for (int i : {0, 4})
        cells[std::size_t(i)].type = u"tarvik/scene"_s;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setWindow(0, 300, 0, 100); // the scene 0, then 1 and 2
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    const auto handed = [&] {
        QStringList ids;
        for (const QList<QVariant>& c : std::as_const(changed))
            if (c[2].value<QList<int>>().isEmpty())
                for (int r = c[0].value<QModelIndex>().row(); r <= c[1].value<QModelIndex>().row(); ++r)
                    ids.append(window.ids()[r]);
        changed.clear();
        return ids;
    };
    // Down: the scene 0 leaves; 3 enters the visible part (312 to 404) and takes the row of 1, the
    // tile of its kind furthest behind, which waits. The scene's row stays as it was.
    window.setWindow(104, 404, 312, 404);
    EXPECT_EQ(window.ids(), (QStringList{u"0"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(handed(), QStringList{u"3"_s});

    // Down again: the scene 4 enters the visible part and takes the scene's row.
    window.setWindow(208, 508, 416, 508);
    EXPECT_EQ(window.ids().mid(0, 3), (QStringList{u"4"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(handed(), QStringList{u"4"_s});
    EXPECT_EQ(inserted.count(), 0);
    for (int row = 0; row < window.rowCount(); ++row)
        EXPECT_EQ(window.data(window.index(row), WidgetGridModel::AssetIdRole).toString(), window.ids()[row]);
}

// A tile placed once the view is still takes only a row of its own kind; with none free it gets a
// new row, and the row of another kind stays a spare for a tile of its kind.
TEST(Window, TilesPlacedWhileStillTakeOnlyRowsOfTheirOwnKind) {
    std::vector<Asset> cells = rowsOfTiles(12);
    cells[2].type = u"tarvik/scene"_s;
    WidgetGridModel grid;
    grid.setAssets(cells);
    grid.setGeometry(960, 0);
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setWindow(0, 300, 0, 100); // 0, 1 and the scene 2
    ASSERT_EQ(window.ids(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    // 3 enters in the visible part and takes a row at once; 4 and 5 wait.
    window.setWindow(312, 620, 312, 312);
    EXPECT_EQ(window.ids(), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    ASSERT_TRUE(settles(window));
    // 4 takes 1's row; 5 finds no content row free and gets a new one; the scene's row stays.
    EXPECT_EQ(window.ids().mid(0, 3), (QStringList{u"3"_s, u"4"_s, u"2"_s}));
    EXPECT_TRUE(window.ids().contains(u"5"_s));
    EXPECT_EQ(inserted.count(), 1);
}

// Once still after a scroll, the screen past the window in the way it went gets its rows too, so
// the next step finds its tiles made; turning back, the screen on the other side does.
TEST_F(WindowTest, TheNextScreenInTheWayOfTheScrollGetsItsRowsWhileStill) {
    window.setWindow(0, 300, 0, 100);
    window.setWindow(312, 612, 312, 412); // down: the screen past it is 612 to 712
    ASSERT_TRUE(settles(window));
    EXPECT_TRUE(window.ids().contains(u"6"_s)); // 624 to 720

    QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    const int rowOfSix = int(window.ids().indexOf(u"6"_s));
    window.setWindow(416, 716, 416, 516); // 6 enters the window with its row
    EXPECT_EQ(window.ids().indexOf(u"6"_s), rowOfSix);
    // Its row is not handed over (a change of every role); it may only read the grid's band again.
    for (const QList<QVariant>& change : changed) {
        if (change[0].value<QModelIndex>().row() <= rowOfSix &&
            rowOfSix <= change[1].value<QModelIndex>().row()) {
            EXPECT_EQ(change[2].value<QList<int>>(), QList<int>{WidgetGridModel::DrawnInFullRole});
        }
    }
    EXPECT_EQ(inserted.count(), 0);

    window.setWindow(312, 612, 312, 412); // up: the screen past it is 212 to 312
    ASSERT_TRUE(settles(window));
    EXPECT_TRUE(window.ids().contains(u"2"_s)); // 208 to 304
}

// The tiles of the screen past the window are made in full (their delegates build them ahead of
// the scroll that shows them), whatever the grid's band says; a row whose tile leaves that screen
// and stays a spare reads the grid's answer again.
TEST(Window, TilesOfTheScreenPastTheWindowAreMadeInFull) {
    WidgetGridModel grid;
    grid.setAssets(rowsOfTiles(100));
    grid.setViewportHeight(100);
    grid.setGeometry(960, 0); // the band: rows 0 to 7
    WidgetGridWindowModel window(&grid);
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto drawnInFull = [&](const QString& id) {
        return window.data(window.index(int(window.ids().indexOf(id))), WidgetGridModel::DrawnInFullRole)
            .toBool();
    };
    window.setWindow(0, 300, 0, 100);
    window.setWindow(1040, 1340, 1040, 1140); // 10 to 12, and past them 13 (1352 to 1448)
    ASSERT_TRUE(settles(window));
    ASSERT_TRUE(window.ids().contains(u"13"_s));
    EXPECT_TRUE(drawnInFull(u"13"_s));
    EXPECT_FALSE(drawnInFull(u"12"_s)); // in the window, outside the grid's band

    QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
    window.setWindow(0, 300, 0, 100); // back up: 13 is a spare now
    ASSERT_TRUE(window.ids().contains(u"13"_s));
    EXPECT_FALSE(drawnInFull(u"13"_s));
    const int row = int(window.ids().indexOf(u"13"_s));
    EXPECT_TRUE(std::any_of(changed.cbegin(), changed.cend(), [&](const QList<QVariant>& c) {
        return c[0].value<QModelIndex>().row() <= row && row <= c[1].value<QModelIndex>().row() &&
               c[2].value<QList<int>>().contains(WidgetGridModel::DrawnInFullRole);
    }));
}

namespace {

// Page steps down a grid of one-row tiles (104 high), as the section places its window: the
// visible part `screen` high, the window a screen above and below it; the steps start below `from`.
double pageDown(WidgetGridWindowModel& window, int steps, double screen, double from = 0) {
    double y = from;
    for (int i = 0; i < steps; ++i) {
        y += screen;
        window.setWindow(y - screen, y + 2 * screen, y, y + screen);
    }
    return y;
}

// The rest after the first screen's tiles were made, taken before the steps of a test.
bool restsAfterOpening(WidgetGridWindowModel& window) {
    if (window.rowsSinceRest() >= WidgetGridWindowModel::kRowsBeforeCollection || !window.restPending())
        return false;
    QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
    return rested.wait(5000) && !window.madeAfresh();
}

} // namespace

// Page steps toward a block of tiles of another kind (icons after content tiles) make no screen of
// delegates in one step: rows of the icon kind are stocked ahead of it, a few at each step of a
// scroll that goes on and all of them once the view is still, for the tiles coming up (drawn in
// full, so their tiles are made ahead). The step into the block hands those rows over or finds
// them in place; the stock stays while the block is ahead and a rest does not trim it.
TEST(Window, StepsTowardTilesOfAnotherKindFindRowsOfTheirKindStocked) {
    std::vector<Asset> cells = rowsOfTiles(40); // content tiles, 0 to 4160
    for (const Asset& a : iconCells(400))
        cells.push_back(a);
    const double screen = 300;
    for (const bool still : {false, true}) {
        SCOPED_TRACE(still ? "still between steps" : "steps back to back");
        WidgetGridModel grid;
        grid.setAssets(cells);
        grid.setGeometry(960, 0);
        WidgetGridWindowModel window(&grid);
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const int iconKey = grid.reuseKeyAt(grid.rowOf(u"icon-0"_s));
        const double blockTop = grid.frameAt(grid.rowOf(u"icon-0"_s)).y;
        const auto iconRows = [&] {
            int n = 0;
            for (const QString& id : window.ids())
                n += grid.reuseKeyAt(grid.rowOf(id)) == iconKey;
            return n;
        };
        // The icons of the fullest screen of the block.
        int fullest = 0;
        for (double top = blockTop; top < grid.contentHeight(); top += screen) {
            int n = 0;
            for (int row = 0; row < grid.rowCount(); ++row) {
                const Frame& f = grid.frameAt(row);
                n += grid.reuseKeyAt(row) == iconKey && f.y <= top + screen && f.y + f.height >= top;
            }
            fullest = std::max(fullest, n);
        }
        ASSERT_GT(fullest, 3 * WidgetGridWindowModel::kStockRowsPerStep);

        // A screen above and below the visible part, as the section places it.
        window.setWindow(-screen, 2 * screen, 0, screen);
        EXPECT_EQ(iconRows(), 0); // opening makes no more than it shows
        double y = 0;
        int worstStep = 0;
        bool stockedAhead = false;
        while (y < blockTop + 2 * screen) {
            QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
            y += screen;
            window.setWindow(y - screen, y + 2 * screen, y, y + screen);
            int made = 0;
            for (const QList<QVariant>& i : std::as_const(inserted))
                made += i[2].toInt() - i[1].toInt() + 1;
            worstStep = std::max(worstStep, made);
            if (still) {
                // Once a whole screen of the block lies within the screens the stock looks at.
                const bool inReach =
                    y + (1 + WidgetGridWindowModel::kStockScreens) * screen >= blockTop + 2 * screen;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return window.pendingCount() == 0 && (!inReach || iconRows() >= fullest); }, 5000));
                // A rest keeps the stock.
                QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
                if (window.restPending()) {
                    ASSERT_TRUE(rested.wait(5000));
                }
                if (inReach) {
                    EXPECT_GE(iconRows(), fullest);
                }
            }
            if (y + screen < blockTop) {
                for (int row = 0; row < window.rowCount(); ++row) {
                    const QString& id = window.ids()[row];
                    if (grid.reuseKeyAt(grid.rowOf(id)) != iconKey)
                        continue;
                    stockedAhead = true;
                    EXPECT_TRUE(window.data(window.index(row), WidgetGridModel::DrawnInFullRole).toBool())
                        << id.toStdString();
                }
            }
        }
        EXPECT_TRUE(stockedAhead);
        EXPECT_LE(worstStep, WidgetGridWindowModel::kStockRowsPerStep);
    }
}

// A page opened and left still makes, once kOpenedStillMs have passed after the rest that follows
// its first screen, what a first scroll either way would make in its first steps: the screens past
// the window above and below, and rows of the kinds coming up both ways (linked scenes above the
// content tiles it opens on, icons below), as many of each as the fullest screen of them holds,
// all drawn in full. The first step either way then makes no delegate, and its rows show the cells
// the grid has there. A scroll before that pause stocks only its own way; the page growing at its
// bottom is no scroll.
TEST(Window, APageLeftStillAfterOpeningMakesTheRowsAheadBothWays) {
    std::vector<Asset> cells;
    for (int i = 0; i < 30; ++i) {
        Asset a = rowsOfTiles(1).front();
        a.id = u"scene-"_s + QString::number(i);
        a.type = u"tarvik/scene"_s;
        cells.push_back(a);
    }
    for (const Asset& a : rowsOfTiles(30))
        cells.push_back(a);
    for (const Asset& a : iconCells(160))
        cells.push_back(a); // icons go below every larger tile
    const double screen = 300;
    WidgetGridModel probe;
    probe.setAssets(cells);
    probe.setGeometry(960, 0);
    const double top = probe.frameAt(probe.rowOf(u"15"_s)).y; // in the middle of the content tiles
    // The tiles of `prefix` in the fullest screen of them.
    const auto fullest = [&](const QString& prefix) {
        int most = 0;
        for (double y = 0; y < probe.contentHeight(); y += 10) {
            int n = 0;
            for (int row = 0; row < probe.rowCount(); ++row) {
                const Frame& f = probe.frameAt(row);
                n += probe.idAt(row).startsWith(prefix) && f.y <= y + screen && f.y + f.height >= y;
            }
            most = std::max(most, n);
        }
        return most;
    };
    const int scenes = fullest(u"scene-"_s);
    const int icons = fullest(u"icon-"_s);
    ASSERT_GT(scenes, 1);
    ASSERT_GT(icons, scenes);
    // The grid opened there: its first screen made, and the rest after it.
    const auto opens = [&](WidgetGridModel& grid, WidgetGridWindowModel& window) {
        window.setWindow(top - screen, top + 2 * screen, top, top + screen);
        grid.setGeometry(960, 0);
        grid.setAssets(cells);
        return restsAfterOpening(window);
    };
    const auto rowsOf = [](const WidgetGridWindowModel& window, const QString& prefix) {
        return int(std::count_if(window.ids().cbegin(), window.ids().cend(),
                                 [&](const QString& id) { return id.startsWith(prefix); }));
    };
    const auto stocked = [&](const WidgetGridWindowModel& window) {
        return window.pendingCount() == 0 && rowsOf(window, u"scene-"_s) >= scenes &&
               rowsOf(window, u"icon-"_s) >= icons;
    };

    {
        SCOPED_TRACE("left still");
        WidgetGridModel grid;
        WidgetGridWindowModel window(&grid);
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(opens(grid, window));
        const QStringList opened = window.ids();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.ids(), opened); // the rest itself makes nothing
        EXPECT_EQ(rowsOf(window, u"scene-"_s) + rowsOf(window, u"icon-"_s), 0);
        // The page grows at its bottom (a part of it laid out late): the window went no way.
        window.setWindow(top - screen, top + 2 * screen + 40, top, top + screen + 40);
        window.setWindow(top - screen, top + 2 * screen, top, top + screen);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return stocked(window); }, 5 * WidgetGridWindowModel::kOpenedStillMs));
        for (int row = 0; row < grid.rowCount(); ++row) {
            const Frame& f = grid.frameAt(row);
            const bool pastAbove = f.y + f.height >= top - 2 * screen && f.y <= top - screen;
            const bool pastBelow = f.y <= top + 3 * screen && f.y + f.height >= top + 2 * screen;
            if (pastAbove || pastBelow) {
                EXPECT_TRUE(window.ids().contains(grid.idAt(row))) << grid.idAt(row).toStdString();
            }
        }
        for (int row = 0; row < window.rowCount(); ++row) {
            const QString& id = window.ids()[row];
            if (!opened.contains(id)) {
                EXPECT_TRUE(window.data(window.index(row), WidgetGridModel::DrawnInFullRole).toBool())
                    << id.toStdString();
            }
        }
    }

    for (const int way : {1, -1}) {
        SCOPED_TRACE(way > 0 ? "then a step down" : "then a step up");
        WidgetGridModel grid;
        WidgetGridWindowModel window(&grid);
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(opens(grid, window));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return stocked(window); }, 5 * WidgetGridWindowModel::kOpenedStillMs));
        QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
        const double y = top + way * screen;
        window.setWindow(y - screen, y + 2 * screen, y, y + screen);
        EXPECT_EQ(inserted.count(), 0);
        for (int row = 0; row < window.rowCount(); ++row) {
            const int gridRow = grid.rowOf(window.ids()[row]);
            ASSERT_GE(gridRow, 0);
            EXPECT_EQ(window.data(window.index(row), WidgetGridModel::AssetIdRole).toString(),
                      window.ids()[row]);
            EXPECT_EQ(window.data(window.index(row), WidgetGridModel::YRole).toDouble(),
                      grid.frameAt(gridRow).y);
        }
    }

    {
        SCOPED_TRACE("a step down before the pause");
        WidgetGridModel grid;
        WidgetGridWindowModel window(&grid);
        ASSERT_TRUE(opens(grid, window));
        pageDown(window, 1, screen, top);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.pendingCount() == 0 && rowsOf(window, u"icon-"_s) >= icons; },
                            5 * WidgetGridWindowModel::kOpenedStillMs));
        EXPECT_FALSE(QTest::qWaitFor([&] { return rowsOf(window, u"scene-"_s) > 0; },
                                     2 * WidgetGridWindowModel::kOpenedStillMs));
    }
}

// The view tells of a rest (the time to collect the script heap) once it has been still with no
// tile waiting for its row, and only after enough rows were handed over or made since it last did.
TEST(Window, RestsAfterEnoughWorkOnceNoTileWaits) {
    const double screen = 300; // about three tiles a step
    const int stepsForWork = WidgetGridWindowModel::kRowsBeforeCollection / 3 + 2;
    struct Case {
        const char* name;
        int steps;
        bool settle; // the view stays still until no tile waits
        bool rests;
    };
    const Case cases[] = {
        {"a step or two hand over too few rows", 2, true, false},
        {"steps enough, still with nothing waiting", stepsForWork, true, true},
        {"steps enough, tiles still waiting for rows", stepsForWork, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetGridModel grid;
        grid.setAssets(rowsOfTiles(100));
        WidgetGridWindowModel window(&grid);
        window.setWindow(0, 2 * screen, 0, screen);
        grid.setGeometry(960, 0); // the first screen: six rows
        ASSERT_TRUE(restsAfterOpening(window));
        QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
        pageDown(window, c.steps, screen);
        if (c.settle)
            ASSERT_TRUE(settles(window));
        else
            ASSERT_GT(window.pendingCount(), 0);
        EXPECT_EQ(window.restPending(), c.rests);
        if (!c.rests)
            continue;
        ASSERT_TRUE(rested.wait(5000));
        EXPECT_EQ(rested.count(), 1);
        EXPECT_EQ(window.rowsSinceRest(), 0);
        EXPECT_FALSE(window.restPending()); // nothing more to rest after
    }
}

// A rest waits while the view moves: a move of the visible part inside the window keeps it
// waiting, a scroll that leaves tiles waiting for rows calls it off until they have them.
TEST(Window, ARestWaitsWhileTheViewMoves) {
    const double screen = 300;
    WidgetGridModel grid;
    grid.setAssets(rowsOfTiles(200));
    WidgetGridWindowModel window(&grid);
    window.setWindow(0, 2 * screen, 0, screen);
    grid.setGeometry(960, 0);
    QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
    double y = pageDown(window, WidgetGridWindowModel::kRowsBeforeCollection / 3 + 2, screen);
    ASSERT_TRUE(settles(window));
    ASSERT_TRUE(window.restPending());

    window.setWindow(y - screen, y + 2 * screen, y + 10, y + screen + 10); // the window stays
    EXPECT_TRUE(window.restPending());
    EXPECT_EQ(rested.count(), 0);

    y = pageDown(window, 1, screen, y);
    ASSERT_GT(window.pendingCount(), 0);
    EXPECT_FALSE(window.restPending());
    ASSERT_TRUE(settles(window));
    EXPECT_TRUE(window.restPending());
    ASSERT_TRUE(rested.wait(5000));
    EXPECT_EQ(rested.count(), 1);
}

// Tiles made afresh (the screen the grid opens with) leave garbage enough however few their rows:
// the first rest after them is told, even when a scroll came first; later rests wait for enough
// rows again.
TEST(Window, TheFirstRestAfterOpeningIsToldWhateverTheRows) {
    const double screen = 300;
    for (const int stepsFirst : {0, 1}) {
        SCOPED_TRACE(stepsFirst ? "a page step before the rest" : "still after opening");
        WidgetGridModel grid;
        grid.setAssets(rowsOfTiles(100));
        WidgetGridWindowModel window(&grid);
        window.setWindow(0, 2 * screen, 0, screen);
        QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
        grid.setGeometry(960, 0);
        ASSERT_GT(window.rowCount(), 0);
        EXPECT_LT(window.rowsSinceRest(), WidgetGridWindowModel::kRowsBeforeCollection);
        EXPECT_TRUE(window.madeAfresh());
        double y = 0;
        if (stepsFirst > 0) {
            y = pageDown(window, stepsFirst, screen);
            ASSERT_GT(window.pendingCount(), 0);
            EXPECT_FALSE(window.restPending()); // the scroll calls the rest off, not what it is owed
            ASSERT_TRUE(settles(window));
        }
        ASSERT_TRUE(window.restPending());
        ASSERT_TRUE(rested.wait(5000));
        EXPECT_EQ(rested.count(), 1);
        EXPECT_FALSE(window.madeAfresh());

        pageDown(window, 2, screen, y);
        ASSERT_TRUE(settles(window));
        EXPECT_LT(window.rowsSinceRest(), WidgetGridWindowModel::kRowsBeforeCollection);
        EXPECT_FALSE(window.restPending());
    }
}

// Sections of a page opened or scrolled together rest within a few milliseconds of each other:
// each tells its own rest, and only the last of them to rest tells the rest of all, so the script
// heap is collected once. A section resting while no other waits tells both.
TEST(Window, SectionsRestingTogetherTellOneRestForAll) {
    const double screen = 300;
    WidgetGridModel gridA, gridB;
    gridA.setAssets(rowsOfTiles(100));
    gridB.setAssets(rowsOfTiles(100));
    WidgetGridWindowModel a(&gridA), b(&gridB);
    QSignalSpy restedA(&a, &WidgetGridWindowModel::restedAfterWork);
    QSignalSpy restedB(&b, &WidgetGridWindowModel::restedAfterWork);
    QSignalSpy allA(&a, &WidgetGridWindowModel::allRestedAfterWork);
    QSignalSpy allB(&b, &WidgetGridWindowModel::allRestedAfterWork);
    for (auto* w : {&a, &b})
        w->setWindow(0, 2 * screen, 0, screen);
    gridA.setGeometry(960, 0);
    gridB.setGeometry(960, 0);
    ASSERT_TRUE(a.restPending() && b.restPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.restPending() && !b.restPending(); }, 5000));
    EXPECT_EQ(restedA.count(), 1);
    EXPECT_EQ(restedB.count(), 1);
    EXPECT_EQ(allA.count() + allB.count(), 1);
    EXPECT_EQ(allB.count(), 1) << "the section that rested last tells the rest of all";

    // One section scrolled alone.
    pageDown(a, WidgetGridWindowModel::kRowsBeforeCollection / 3 + 2, screen);
    ASSERT_TRUE(settles(a));
    ASSERT_TRUE(restedA.wait(5000));
    EXPECT_EQ(allA.count(), 1);
    EXPECT_EQ(restedB.count(), 1);
}

// The grid's cells replaced by others, none of which the window held, make its tiles afresh too;
// a change that keeps some of the cells does not.
TEST(Window, CellsReplacedWholesaleAreRestedAfterWhateverTheRows) {
    const double screen = 300;
    struct Case {
        const char* name;
        int keptEvery; // every n-th cell keeps its id; 0: none does
        bool rests;
    };
    const Case cases[] = {
        {"every cell replaced", 0, true},
        {"every other cell replaced", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetGridModel grid;
        grid.setAssets(rowsOfTiles(100));
        WidgetGridWindowModel window(&grid);
        window.setWindow(0, 2 * screen, 0, screen);
        grid.setGeometry(960, 0);
        ASSERT_TRUE(restsAfterOpening(window));
        std::vector<Asset> next = rowsOfTiles(100);
        for (std::size_t i = 0; i < next.size(); ++i)
            if (c.keptEvery == 0 || i % std::size_t(c.keptEvery) != 0)
                next[i].id = u"other-"_s + next[i].id;
        QSignalSpy rested(&window, &WidgetGridWindowModel::restedAfterWork);
        grid.setAssets(next);
        ASSERT_TRUE(settles(window));
        ASSERT_GT(window.rowsSinceRest(), 0);
        EXPECT_LT(window.rowsSinceRest(), WidgetGridWindowModel::kRowsBeforeCollection);
        EXPECT_EQ(window.madeAfresh(), c.rests);
        EXPECT_EQ(window.restPending(), c.rests);
        if (c.rests) {
            ASSERT_TRUE(rested.wait(5000));
            EXPECT_EQ(rested.count(), 1);
        }
    }
}
