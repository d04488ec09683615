/*
 * Drives a grid section model the way a page would: it hands in cells, actions and a viewport,
 * then performs drags, taps, menu choices and scrolls, and checks what comes back. Results are
 * seen in three places: the grid model's rows and frames, the section's own state, and the
 * callbacks in WidgetActions, which append to lists that the tests compare. SectionTest sets up
 * three tiles and those recording callbacks, while tests that need other actions or a longer list
 * build their own section. Incremental updates are tested against a second section that is given
 * the complete list, so the full rebuild defines the expected result. Spies are created after the
 * starting state is in place, so that they count only the step under test.
 */
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/WidgetGridModel.h"
#include "scene/grid/WidgetGridWindow.h"

#include "model/widgets/TableWidgetData.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::AssetViewConfig;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a cell with an engaged viewConfig, which is what lets tests write through viewConfig->
// without checking it first. The sort order stays at its default, so cells made here appear in
// list order until a test sets sortOrder itself.
Asset cell(const QString& id, qint64 size = 2, qint64 rows = 1, std::optional<QString> type = std::nullopt) {
    Asset a;
    a.id = id;
    a.name = u"Cell "_s + id;
    a.type = std::move(type);
    AssetViewConfig c;
    c.widgetSize = size;
    c.widgetRows = rows;
    a.viewConfig = c;
    return a;
}

// The ids in grid row order. This can differ from the order of section.assets(), because sort
// order, a local drag order and the removal of schedules and runners affect the grid alone.
QStringList gridIds(AssetGridSectionModel& s) {
    return s.grid()->ids();
}

// A section of three tiles in a 800-point grid (4 columns of 194), whose page records what it is
// told.
class SectionTest : public ::testing::Test {
  protected:
    // Sets the actions before the cells, and the cells before the width. With 800 points the four
    // columns and three gaps of 8 add up exactly: 4 * 194 + 3 * 8 = 800. The delete, remove and
    // select-mode actions stay unset here, which also decides what the tile menus offer in tests
    // on this fixture.
    void SetUp() override {
        section.setSceneId(u"s1"_s);
        WidgetActions actions;
        actions.onBatchReorder = [this](const std::vector<ReorderEntry>& entries) {
            reorders.push_back(entries);
        };
        actions.onAnnotate = [this](const Asset& a) { annotated.append(a.id); };
        actions.onToggleSchedulePause = [this](const QString& id, bool paused) {
            toggles.push_back({id, paused});
        };
        actions.onUpdateViewConfig = [this](const Asset& a, const AssetViewConfig& c) {
            configs.push_back({a.id, c});
        };
        section.setActions(std::move(actions));
        section.setAssets({cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)});
        section.setViewport(800, 0, 0);
    }

    // Reduces a reorder message to its ids, so that a test can compare the order as one list and
    // look at single sortOrder values separately.
    static QStringList idsOf(const std::vector<ReorderEntry>& entries) {
        QStringList out;
        for (const auto& e : entries)
            out.append(e.assetId);
        return out;
    }

    // Must stay above tester, whose initializer calls section.grid(). Members are built in
    // declaration order and destroyed in reverse, so the tester is also gone before the grid it
    // watches.
    AssetGridSectionModel section;
    // Follows the grid's model signals throughout a test and aborts the run on an inconsistent
    // one, so even tests that assert nothing about rows check that inserts, moves and removals are
    // announced properly.
    QAbstractItemModelTester tester{section.grid(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    // One inner vector for each onBatchReorder call, so the outer size tells how many times an
    // order was sent and the inner one what was in it.
    std::vector<std::vector<ReorderEntry>> reorders;
    QStringList annotated;
    std::vector<std::pair<QString, bool>> toggles;
    std::vector<std::pair<QString, AssetViewConfig>> configs;
};

TEST_F(SectionTest, DragAcrossTilesThenDropSendsTheNewOrderOnce) {
    ASSERT_EQ(gridIds(section), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    ASSERT_TRUE(section.startDrag(u"a"_s));
    EXPECT_EQ(section.dragBaselineOrder(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // The second argument is the pointer's x within the tile under it. The middle of a 396 wide
    // tile is at 198, so 300 places the dragged tile after b, while 10 would place it before.
    section.dragOver(u"b"_s, 300); // right half of a 2-column tile (396 wide)
    EXPECT_EQ(gridIds(section), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    section.dragOver(u"c"_s, 10); // left half of c: already just before it
    EXPECT_EQ(gridIds(section), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    // 390 is past the middle at 198, so a now goes behind c and the order becomes b, c, a. Nothing
    // has been sent up to here: the moves during a drag change only the local order.
    section.dragOver(u"c"_s, 390);
    EXPECT_EQ(gridIds(section), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    section.drop();
    EXPECT_FALSE(section.draggedAssetId());
    ASSERT_EQ(reorders.size(), 1u);
    EXPECT_EQ(idsOf(reorders[0]), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    // Each entry carries its new position as the sort order. The dragged a ends third, so its
    // index 2 becomes its sortOrder.
    EXPECT_EQ(reorders[0][2].viewConfig.sortOrder, 2);
    // The local order stays in effect after the drop, and is now the baseline.
    EXPECT_EQ(section.localAssetOrder(), section.dragBaselineOrder());
}

TEST_F(SectionTest, DropThatMovedNothingSendsNothing) {
    ASSERT_TRUE(section.startDrag(u"a"_s));
    section.dragOver(u"b"_s, 300);
    // 10 lies in the left half of b, which puts a in front of it again. The order equals the
    // baseline a, b, c once more, and drop compares against that baseline instead of counting the
    // moves made on the way.
    section.dragOver(u"b"_s, 10); // back where it was
    section.drop();
    EXPECT_TRUE(reorders.empty());
}

TEST_F(SectionTest, DragEndingOffTheTilesClearsTheDraggedCell) {
    ASSERT_TRUE(section.startDrag(u"b"_s));
    // The counterpart of drop for a drag that ends elsewhere: it clears the dragged id, and the
    // drop that follows finds no drag to finish.
    section.cancelDrag();
    EXPECT_FALSE(section.draggedAssetId());
    // With no drag running, a drop (text from elsewhere) is refused.
    section.drop();
    EXPECT_TRUE(reorders.empty());
}

TEST_F(SectionTest, ASecondDragKeepsTheLocalOrderAndItsBaseline) {
    ASSERT_TRUE(section.startDrag(u"a"_s));
    section.dragOver(u"b"_s, 300);
    section.drop();
    // The cells arrive in their stored order a, b, c, d, yet the local order b, a, c left by the
    // first drop goes on ruling the grid. It has no place for d, which therefore comes last.
    section.setAssets({cell(u"a"_s), cell(u"b"_s), cell(u"c"_s), cell(u"d"_s)}); // d arrives
    ASSERT_TRUE(section.startDrag(u"c"_s));
    // The second drag takes the order in effect, b, a, c, as its baseline and not the stored one.
    // Starting from the stored order would make the first drag's result look like a change of the
    // second.
    EXPECT_EQ(section.dragBaselineOrder(), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(gridIds(section), (QStringList{u"b"_s, u"a"_s, u"c"_s, u"d"_s})); // unlisted ids after
}

TEST_F(SectionTest, LinkedScenesAndSchedulesAreNotDragged) {
    section.setAssets({cell(u"a"_s), cell(u"s"_s, 1, 1, u"tarvik/scene"_s)});
    EXPECT_FALSE(section.startDrag(u"s"_s));
    EXPECT_FALSE(section.draggedAssetId());
    // A refused start must leave no trace. A local order created here would go on overriding the
    // stored order although no drag ever ran.
    EXPECT_FALSE(section.hasLocalOrder());
}

TEST_F(SectionTest, MoveToAnEdgeSendsTheOrderThenReleasesIt) {
    ASSERT_TRUE(section.canMoveToEdge());
    EXPECT_FALSE(section.canMoveToTop(u"a"_s));
    EXPECT_FALSE(section.canMoveToBottom(u"c"_s));
    // The flag true means the top edge: c goes from last to first and a and b keep their order.
    // Unlike a drag, this needs no startDrag or drop and sends the order at once.
    section.moveToEdge(u"c"_s, true);
    EXPECT_EQ(gridIds(section), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    ASSERT_EQ(reorders.size(), 1u);
    EXPECT_EQ(idsOf(reorders[0]), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    // The section's cells were never given new sort orders, so the moved order exists only as the
    // local one. Releasing it brings back a, b, c until the page hands in cells that carry the new
    // order.
    section.releaseLocalOrder();
    EXPECT_FALSE(section.hasLocalOrder());
    EXPECT_EQ(gridIds(section), (QStringList{u"a"_s, u"b"_s, u"c"_s})); // the stored order again

    section.moveToEdge(u"x"_s, true); // not in the grid
    // Still the one message from moving c: an id without a tile returns before an order is built
    // or sent.
    EXPECT_EQ(reorders.size(), 1u);
}

TEST_F(SectionTest, ResizeEndsADragAndSendsTheConfiguration) {
    ASSERT_TRUE(section.startDrag(u"a"_s));
    // Resizing in the middle of a drag clears the dragged id first of all for the tile being
    // dragged itself. The arguments are columns, then rows, and arrive as widgetSize 4 and
    // widgetRows 2.
    section.setSize(u"a"_s, 4, 2);
    EXPECT_FALSE(section.draggedAssetId());
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].second.widgetSize, 4);
    EXPECT_EQ(configs[0].second.widgetRows, 2);
}

TEST_F(SectionTest, TapsOpenTheDetailOrAnnotateInSelectMode) {
    // Has to exist before the tap, since a spy records only signals emitted after it was made. One
    // tap must give exactly one change of the context.
    QSignalSpy opened(&section, &AssetGridSectionModel::widgetDetailContextChanged);
    section.handleTileTap(u"a"_s);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(section.widgetDetailContext().toMap().value(u"assetId"_s), u"a"_s);
    section.closeWidgetDetail();
    // An invalid QVariant stands for no detail being open, so closing is checked through isValid()
    // and not by looking for an empty map.
    EXPECT_FALSE(section.widgetDetailContext().isValid());

    section.setIsSelectMode(true);
    // Both entry points, handleTileTap and tapTile, lead to onAnnotate in select mode, and neither
    // opens the detail as the first tap above did.
    section.handleTileTap(u"b"_s);
    section.tapTile(u"c"_s);
    EXPECT_EQ(annotated, (QStringList{u"b"_s, u"c"_s}));
    EXPECT_FALSE(section.widgetDetailContext().isValid());
}

TEST_F(SectionTest, TapsThatBelongToTheTilesContent) {
    Asset todo = cell(u"t"_s, 2, 2, u"tarvik/todolist"_s);
    Asset page = cell(u"w"_s, 4, 2, u"tarvik/webview"_s);
    // Marks the web view as interactive, so that a tap is meant for the page inside it. The to-do
    // list needs no such mark: its type alone keeps a tap from opening the detail.
    page.viewConfig->interactive = true;
    section.setAssets({todo, page});
    section.handleTileTap(u"t"_s);
    section.handleTileTap(u"w"_s);
    EXPECT_FALSE(section.widgetDetailContext().isValid());
    section.setIsSelectMode(true);
    section.handleTileTap(u"w"_s); // a web view reports anchor taps itself
    EXPECT_TRUE(annotated.isEmpty());
}

TEST_F(SectionTest, OpenCellRequestOnlyForItsOwnCells) {
    // The return value tells the caller whether this section took the request. For an id it does
    // not hold it answers false and leaves the context alone, so the request can be offered to
    // another section.
    EXPECT_FALSE(section.handleOpenCellRequest(u"elsewhere"_s, true));
    EXPECT_FALSE(section.widgetDetailContext().isValid());
    EXPECT_TRUE(section.handleOpenCellRequest(u"b"_s, true));
    const QVariantMap context = section.widgetDetailContext().toMap();
    EXPECT_EQ(context.value(u"assetId"_s), u"b"_s);
    EXPECT_EQ(context.value(u"autoFocus"_s), true);
    // Two requests in a row are two openings.
    const QString first = context.value(u"id"_s).toString();
    EXPECT_TRUE(section.handleOpenCellRequest(u"b"_s, true));
    // The asset is the same in both requests, so without a fresh id the second context would equal
    // the first and a view bound to it would see no change.
    EXPECT_NE(section.widgetDetailContext().toMap().value(u"id"_s).toString(), first);
}

TEST_F(SectionTest, SchedulesAndRunnersStayOutOfTheGrid) {
    Asset paused = cell(u"ast_schedule_j1"_s, 1, 1, u"tarvik/schedule"_s);
    paused.externalId = u"j1"_s;
    // The paused state is read from the cell's fields: enabled = false is what makes this schedule
    // count as paused when it is toggled below.
    paused.fields = tarvik::model::AnyCodableMap{{u"enabled"_s, tarvik::model::AnyCodable(false)}};
    Asset noId = cell(u"ast_schedule_x"_s, 1, 1, u"tarvik/schedule"_s);
    Asset runner = cell(u"r"_s, 8, 2, u"tarvik/runner"_s);
    section.setAssets({cell(u"a"_s), paused, runner, noId});
    EXPECT_EQ(gridIds(section), QStringList{u"a"_s});
    // Both schedules are listed, including the one without an external id. That missing id matters
    // only when the schedule is toggled.
    ASSERT_EQ(section.schedules().size(), 2);
    EXPECT_EQ(section.runners().size(), 1);

    section.toggleSchedulePause(u"ast_schedule_j1"_s); // paused now: asks to resume
    section.toggleSchedulePause(u"ast_schedule_x"_s);  // no schedule id: nothing
    ASSERT_EQ(toggles.size(), 1u);
    // The callback receives the external id j1, not the cell id ast_schedule_j1, and the flag is
    // true for a schedule whose enabled field is false.
    EXPECT_EQ(toggles[0], (std::pair<QString, bool>{u"j1"_s, true}));
}

// The menu entry and the tile's tap both open the linked scene in the world that holds the section's
// scene; a section scene the store does not hold stands for its own world.
TEST_F(SectionTest, OpenSceneUsesTheWorldOfTheSectionsScene) {
    Asset link = cell(u"l"_s, 1, 1, u"tarvik/scene"_s);
    link.externalId = u"s9"_s;
    section.setAssets({link, cell(u"n"_s, 1, 1, u"tarvik/scene"_s)});
    std::optional<QString> held = u"w1"_s;
    QStringList asked;
    // Captures held and asked by reference. That is why resetting held further down changes the
    // answer for the last call without setting a new resolver.
    section.setWorldResolver([&](const QString& sceneId) {
        asked << sceneId;
        return held;
    });
    QSignalSpy open(&section, &AssetGridSectionModel::openSceneRequested);
    section.openLinkedScene(u"l"_s);
    section.openLinkedSceneTile(u"l"_s);
    section.openLinkedScene(u"n"_s); // no linked scene id: nothing
    held.reset();
    section.openLinkedScene(u"l"_s);
    // Four calls were made but three signals are expected: the cell n has no external id, so it
    // emits nothing and does not ask the resolver either, as the three entries in asked confirm.
    ASSERT_EQ(open.count(), 3);
    EXPECT_EQ(open[0], (QVariantList{u"s9"_s, u"w1"_s}));
    EXPECT_EQ(open[1], (QVariantList{u"s9"_s, u"w1"_s}));
    // The resolver returned nothing this time, so the section's own scene id s1 takes the place of
    // the world id w1.
    EXPECT_EQ(open[2], (QVariantList{u"s9"_s, u"s1"_s}));
    EXPECT_EQ(asked, (QStringList{u"s1"_s, u"s1"_s, u"s1"_s}));
}

// New values of cells that keep their places are told as the whole list with them would be, row by
// row; a value that would move its tile, or a cell the section does not hold, is refused and changes
// nothing.
TEST_F(SectionTest, ReplacedCellsAreToldLikeTheWholeListOrRefused) {
    struct Case {
        const char* what;
        std::vector<Asset> cells;
        bool taken;
    };
    Asset renamed = cell(u"b"_s);
    renamed.name = u"Renamed"_s;
    Asset resorted = cell(u"b"_s);
    // Changed cells keep their row only while their sort order keeps them there. The other cells
    // have the default order, and -1 would put b ahead of a.
    resorted.viewConfig->sortOrder = -1; // would come first
    // The last case begins with a cell that would be accepted by itself. It shows that the list is
    // taken as a unit: because x is unknown, the renaming of b must not be applied either.
    const std::vector<Case> cases{
        {"a renamed cell", {renamed}, true},
        {"a wider cell", {cell(u"b"_s, 4)}, true}, // it pushes the next one on
        {"a cell that would sort first", {resorted}, false},
        {"a cell that becomes a schedule", {cell(u"b"_s, 2, 1, u"tarvik/schedule"_s)}, false},
        {"a cell of another section", {cell(u"x"_s)}, false},
        {"a renamed cell and one of another section", {renamed, cell(u"x"_s)}, false},
    };
    const std::vector<Asset> shown{cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the whole list with the new value tells.
        AssetGridSectionModel whole;
        whole.setAssets(shown);
        whole.setViewport(800, 0, 0);
        QSignalSpy wholeTold(whole.grid(), &QAbstractItemModel::dataChanged);
        whole.setAssets({shown[0], c.cells.front(), shown[2]});

        // Undoes what the previous case left in the shared section. The spy comes after it,
        // otherwise the signals of this reset would be counted as part of replaceAssets.
        section.setAssets(shown);
        QSignalSpy told(section.grid(), &QAbstractItemModel::dataChanged);
        EXPECT_EQ(section.replaceAssets(c.cells), c.taken);
        EXPECT_EQ(told.count(), c.taken ? wholeTold.count() : 0);
        EXPECT_EQ(gridIds(section), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        // Checks both places that hold the cell, the section's list and the grid's row. When the
        // change is taken both have the new value, and when it is refused both still have the old
        // b.
        EXPECT_EQ(section.assets()[1] == c.cells.front(), c.taken);
        EXPECT_EQ(*section.grid()->asset(u"b"_s) == c.cells.front(), c.taken);
        if (c.taken) {
            // Row 2 is c, which was not in the replaced cells. With four columns, a b of width 4
            // no longer fits beside a, so the layout after b has to be worked out again as well.
            EXPECT_EQ(section.grid()->frameAt(2), whole.grid()->frameAt(2));
        }
    }
}

// Cells that go, change or come reach the section as the whole new list would: the same list, grid
// order, frames, schedules and runners, and the same rows told.
TEST_F(SectionTest, ChangedCellsAreShownLikeTheWholeNewList) {
    // Takes the cell by value and returns the altered copy, so the same expression can appear in
    // both the change and the expected list of a case.
    const auto sorted = [](Asset a, qint64 sortOrder) {
        a.viewConfig->sortOrder = sortOrder;
        return a;
    };
    Asset renamed = cell(u"b"_s);
    renamed.name = u"Renamed"_s;
    const Asset schedule = cell(u"s"_s, 2, 1, u"tarvik/schedule"_s);
    const Asset runner = cell(u"r"_s, 2, 1, u"tarvik/runner"_s);
    // The three parts of changes are, in order, ids that go, cells with new values, and new cells
    // with an index. That index counts in the finished list: with i at 1 and n at 3, the list a,
    // b, c becomes a, i, b, n, c. The field after is that finished list in stored order, so a cell
    // with sortOrder -1 keeps its place there and moves only in the grid.
    struct Case {
        const char* what;
        AssetChanges changes;
        std::vector<Asset> after;
    };
    const std::vector<Case> cases{
        {"a renamed cell", {{}, {renamed}, {}}, {cell(u"a"_s), renamed, cell(u"c"_s), schedule, runner}},
        {"a cell that sorts first",
         {{}, {sorted(cell(u"c"_s), -1)}, {}},
         {cell(u"a"_s), cell(u"b"_s), sorted(cell(u"c"_s), -1), schedule, runner}},
        {"a wider cell",
         {{}, {cell(u"a"_s, 4, 2)}, {}},
         {cell(u"a"_s, 4, 2), cell(u"b"_s), cell(u"c"_s), schedule, runner}},
        {"a tile gone", {{u"b"_s}, {}, {}}, {cell(u"a"_s), cell(u"c"_s), schedule, runner}},
        {"the schedule gone", {{u"s"_s}, {}, {}}, {cell(u"a"_s), cell(u"b"_s), cell(u"c"_s), runner}},
        {"a tile that becomes a runner",
         {{}, {cell(u"a"_s, 2, 1, u"tarvik/runner"_s)}, {}},
         {cell(u"a"_s, 2, 1, u"tarvik/runner"_s), cell(u"b"_s), cell(u"c"_s), schedule, runner}},
        {"a new icon and a new first tile",
         {{}, {}, {{1, cell(u"i"_s, 1)}, {3, sorted(cell(u"n"_s), -1)}}},
         {cell(u"a"_s), cell(u"i"_s, 1), cell(u"b"_s), sorted(cell(u"n"_s), -1), cell(u"c"_s), schedule,
          runner}},
        {"one of each",
         {{u"a"_s}, {renamed}, {{4, cell(u"d"_s)}}},
         {renamed, cell(u"c"_s), schedule, runner, cell(u"d"_s)}},
        {"everything gone", {{u"a"_s, u"b"_s, u"c"_s, u"s"_s, u"r"_s}, {}, {}}, {}},
    };
    const std::vector<Asset> shown{cell(u"a"_s), cell(u"b"_s), cell(u"c"_s), schedule, runner};
    // Pairs every grid row's id with its frame, so one comparison covers the order, the number of
    // rows and the layout.
    const auto rows = [](AssetGridSectionModel& s) {
        std::vector<std::pair<QString, Frame>> out;
        for (int row = 0; row < s.grid()->rowCount(); ++row)
            out.emplace_back(s.grid()->idAt(row), s.grid()->frameAt(row));
        return out;
    };
    // Collects the cells whose rows were reported as changed. A set is used because one section
    // may report a range where the other reports single rows; only the cells reached have to
    // agree. Rows are turned into ids after the change has finished, so both sections are read in
    // their final order.
    const auto told = [](const QSignalSpy& spy, AssetGridSectionModel& s) {
        QSet<QString> ids;
        for (const auto& signal : spy)
            for (int row = signal.at(0).toModelIndex().row(); row <= signal.at(1).toModelIndex().row(); ++row)
                ids.insert(s.grid()->idAt(row));
        return ids;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssetGridSectionModel whole;
        whole.setAssets(shown);
        whole.setViewport(800, 0, 0);
        QSignalSpy wholeTold(whole.grid(), &QAbstractItemModel::dataChanged);
        QSignalSpy wholeIds(&whole, &AssetGridSectionModel::assetIdsChanged);
        whole.setAssets(c.after);

        section.setAssets(shown);
        QAbstractItemModelTester tester(section.grid(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy sectionTold(section.grid(), &QAbstractItemModel::dataChanged);
        QSignalSpy sectionIds(&section, &AssetGridSectionModel::assetIdsChanged);
        // Everything above it is setup: the shown list is restored first, then the additional
        // tester and the spies are attached, so they observe this one call.
        section.changeAssets(c.changes);
        EXPECT_EQ(section.assets(), c.after);
        EXPECT_EQ(rows(section), rows(whole));
        EXPECT_EQ(section.schedules(), whole.schedules());
        // Schedules are compared cell by cell just above, runners only by their number.
        EXPECT_EQ(section.runners().size(), whole.runners().size());
        EXPECT_EQ(section.gridCount(), whole.gridCount());
        EXPECT_EQ(told(sectionTold, section), told(wholeTold, whole));
        EXPECT_EQ(sectionIds.count(), wholeIds.count());
    }
}

TEST_F(SectionTest, SkeletonOnlyWhileLoadingWithNoCells) {
    // SetUp has already filled the section, and a section with cells shows no skeleton even while
    // loading, so it has to be emptied first.
    section.setAssets({});
    section.setIsLoading(true);
    EXPECT_TRUE(section.showsSkeleton());
    section.setAssets({cell(u"a"_s)});
    EXPECT_FALSE(section.showsSkeleton());

    // Has no viewport, unlike the fixture's section. Its column count can therefore come only from
    // the compact flag: 4 when set, 8 when not.
    AssetGridSectionModel fresh;
    fresh.setIsLoading(true);
    fresh.setCompactWidth(true);
    EXPECT_EQ(fresh.skeletonColumns(), 4); // nothing measured yet in a compact window
    fresh.setCompactWidth(false);
    EXPECT_EQ(fresh.skeletonColumns(), 8);
    EXPECT_EQ(fresh.skeletonTiles(800).size(), 4);
    // Two rows of 96 with one gap of 8 between them, 200 in all.
    EXPECT_EQ(fresh.skeletonHeight(), 2 * 96 + 8);
}

TEST_F(SectionTest, AnnotationLabelsOnlyInSelectMode) {
    // An anchor with only an asset id refers to the whole cell. Being the first in the list, it
    // gets the label A.
    tarvik::model::AnchorRef whole;
    whole.assetId = u"b"_s;
    section.setAnchors({whole});
    // Reads the label through the model's role, as a delegate does, and reads it anew on each
    // call, so the same lambda shows the value before and after the mode changes.
    const auto label = [&](int row) {
        return section.grid()
            ->data(section.grid()->index(row), WidgetGridModel::AnnotationLabelRole)
            .toString();
    };
    EXPECT_EQ(label(1), QString());
    // The anchors are not set again here. They were kept while select mode was off, and switching
    // it on is enough to make the label of row 1, cell b, appear.
    section.setIsSelectMode(true);
    EXPECT_EQ(label(1), u"A"_s);
    EXPECT_EQ(label(0), QString());
}

// Scrolling a page at a time, down and back, a row handed to a tile that comes into view reads
// that tile as shown and drawn in full as it is handed, and no row is told a shown state and then
// the other in one scroll: a delegate hidden and shown again walks its whole tile twice.
TEST(SectionScroll, ARowHandedToATileComingIntoViewIsToldItsStatesOnce) {
    AssetGridSectionModel section;
    std::vector<Asset> cells;
    for (int i = 0; i < 120; ++i)
        cells.push_back(cell(QString::number(i), 8, 1)); // full width: tile i at y = 104 i
    section.setAssets(cells);
    constexpr double kScreen = 900;
    section.setViewport(960, 0, kScreen);
    WidgetGridWindowModel* window = section.window();
    QAbstractItemModelTester tester(window, QAbstractItemModelTester::FailureReportingMode::Fatal);

    const auto read = [window](int row, int role) { return window->data(window->index(row), role).toBool(); };
    // Per window row, the shown states it was told in one scroll (as its delegate reads them then).
    QHash<int, QList<bool>> told;
    QStringList handedIntoView;
    double top = 0;
    // Runs inside setViewport, in the middle of the update, so the roles are read in the state a
    // delegate would find at that moment and not in the final one.
    QObject::connect(window, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                         for (int row = first.row(); row <= last.row(); ++row) {
                             // In Qt an empty role list means that all roles may have changed. It
                             // counts as telling the shown state too, and it is also how a row
                             // given to another tile is recognised below.
                             if (roles.isEmpty() || roles.contains(WidgetGridModel::ShownRole))
                                 told[row].append(read(row, WidgetGridModel::ShownRole));
                             const double y =
                                 window->data(window->index(row), WidgetGridModel::YRole).toDouble();
                             // Skips partial updates and tiles outside the screen. With top = 900,
                             // tile 7 ends at 728 + 96 = 824 and is skipped, tile 8 ends at 928
                             // and is checked, tile 17 at 1768 is still checked, and tile 18 at
                             // 1872 lies below 1800 and is skipped.
                             if (!roles.isEmpty() || y + 96 < top || y > top + kScreen)
                                 continue;
                             const QString id = window->ids()[row];
                             handedIntoView.append(id);
                             EXPECT_TRUE(read(row, WidgetGridModel::ShownRole)) << id.toStdString();
                             EXPECT_TRUE(read(row, WidgetGridModel::DrawnInFullRole)) << id.toStdString();
                         }
                     });
    for (const double y : {900.0, 1800.0, 2700.0, 3600.0, 2700.0, 1800.0, 900.0}) {
        told.clear();
        // Must be set before the viewport moves, because the handler above compares against it
        // while that call is running.
        top = y;
        section.setViewport(960, -y, kScreen);
        // Counts how often the first state occurs among all those told to the row. If it is not
        // every time, the row was told both shown and hidden in this one scroll.
        for (auto it = told.cbegin(); it != told.cend(); ++it)
            EXPECT_EQ(it.value().count(it.value().front()), it.value().size())
                << "row " << it.key() << " at " << y << " was told " << it.value().size() << " states";
    }
    // Keeps the test from passing without checking anything: if no row were handed to a visible
    // tile, the expectations in the handler would never run.
    EXPECT_FALSE(handedIntoView.isEmpty());
}

// Page steps toward a run of icon tiles (after a screen's worth of content tiles) stock rows of the
// icons' kind ahead, no more at a step than a step is meant to make: one step places the window
// once, though it moves the grid's band as well.
TEST(SectionScroll, PageStepsTowardIconTilesStockAFewRowsAtEachStep) {
    AssetGridSectionModel section;
    std::vector<Asset> cells;
    for (int i = 0; i < 40; ++i)
        cells.push_back(cell(u"c"_s + QString::number(i), 8, 1)); // full width: tile i at y = 104 i
    for (int i = 0; i < 400; ++i)
        cells.push_back(cell(u"i"_s + QString::number(i), 1, 1));
    section.setAssets(cells);
    constexpr double kScreen = 300;
    section.setViewport(960, 0, kScreen);
    WidgetGridWindowModel* window = section.window();
    QAbstractItemModelTester tester(window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const WidgetGridModel* grid = section.grid();
    // The reuse key stands for the kind of tile a row can serve. The key of i0 is used to find the
    // rows in the window that hold icon tiles.
    const int iconKey = grid->reuseKeyAt(grid->rowOf(u"i0"_s));
    const double iconsTop = grid->frameAt(grid->rowOf(u"i0"_s)).y;
    int worstStep = 0;
    // The 40 full-width tiles put the first icon at 40 * 104 = 4160. The steps run from 300 to
    // 3300, since 3600 + 600 is past 4160. The last screen thus ends at 3600, and the icons are
    // never in view: rows for them can only come from stocking ahead.
    for (double y = kScreen; y + 2 * kScreen < iconsTop; y += kScreen) {
        // Made anew for each step, so it holds the insertions of a single setViewport call.
        QSignalSpy inserted(window, &QAbstractItemModel::rowsInserted);
        section.setViewport(960, -y, kScreen);
        int made = 0;
        // The signal's arguments are parent, first and last row, with last included, hence the +
        // 1: rows 5 to 7 are three rows.
        for (const QList<QVariant>& i : std::as_const(inserted))
            made += i[2].toInt() - i[1].toInt() + 1;
        worstStep = std::max(worstStep, made);
    }
    int iconRows = 0;
    for (const QString& id : window->ids())
        iconRows += grid->reuseKeyAt(grid->rowOf(id)) == iconKey;
    // The two limits belong together. The window must end with more icon rows than one step may
    // make, while no step of the loop went over that number, so the stock cannot have come from
    // one large burst in the loop.
    EXPECT_GT(iconRows, WidgetGridWindowModel::kStockRowsPerStep);
    EXPECT_LE(worstStep, WidgetGridWindowModel::kStockRowsPerStep);
}

// In select mode a tap on a list item or on a table row with an id hands the row over as an item;
// a row id the cell does not hold hands over nothing.
TEST(SectionSelectMode, ATappedTableRowIsHandedOverAsItsItem) {
    AssetGridSectionModel section;
    section.setSceneId(u"s1"_s);
    std::vector<std::pair<QString, tarvik::model::ListWidgetItem>> handed;
    WidgetActions actions;
    actions.onAnnotateItem = [&](const QString& id, const tarvik::model::ListWidgetItem& item) {
        handed.emplace_back(id, item);
    };
    section.setActions(actions);
    tarvik::model::TableWidgetData data;
    data.headers = {u"Name"_s, u"Role"_s, u"Team"_s};
    data.rows = {{u"Ada"_s, u"Lead"_s, u"Core"_s}, {u"Lin"_s, u"Design"_s, u"Apps"_s}};
    // Runs parallel to rows: the id at index 1, p-lin, belongs to the row that starts with Lin.
    data.rowIds = std::vector{u"p-ada"_s, u"p-lin"_s};
    Asset table = cell(u"t"_s, 2, 2, u"tarvik/table"_s);
    table.widgetData = tarvik::model::WidgetData(data);
    section.setAssets({table});

    section.annotateItem(u"t"_s, u"p-lin"_s);
    EXPECT_TRUE(handed.empty()) << "handed over outside select mode";
    section.setIsSelectMode(true);
    section.annotateItem(u"t"_s, u"p-lin"_s);
    section.annotateItem(u"t"_s, u"p-nobody"_s);
    // Of the three calls only the second gets through: the first came before select mode was on,
    // and the third names a row id the table does not have.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, u"t"_s);
    EXPECT_EQ(handed[0].second.id(), u"p-lin"_s);
    // The item's title is the row's first column, and its id is the row id, so the receiver can
    // name the row without knowing the table.
    EXPECT_EQ(handed[0].second.title(), u"Lin"_s);
}

// The menu's last entry deletes for good only what lives nowhere else; its selection entry starts
// select mode, then marks and unmarks; its views are the cell's own.
TEST(SectionMenu, EntriesFollowTheCellAndTheActionsThePageSet) {
    AssetGridSectionModel section;
    section.setSceneId(u"s1"_s);
    std::vector<QString> calls;
    WidgetActions actions;
    actions.onRemoveAsset = [&](const Asset& a) { calls.push_back(u"remove "_s + a.id); };
    actions.onDeleteAsset = [&](const Asset& a) { calls.push_back(u"delete "_s + a.id); };
    actions.onEnterSelectMode = [&](const Asset& a) { calls.push_back(u"select mode "_s + a.id); };
    actions.onAnnotate = [&](const Asset& a) { calls.push_back(u"annotate "_s + a.id); };
    actions.onAddWidgetView = [&](const Asset& a, const tarvik::model::AssetTypeView& v) {
        calls.push_back(u"view "_s + a.id + u' ' + v.widgetType);
    };
    section.setActions(actions);
    Asset withViews = cell(u"gh"_s, 2, 1, u"github/repository"_s);
    tarvik::model::AssetTypeView view;
    view.id = u"v1"_s;
    view.name = u"Open issues"_s;
    view.icon = u"exclamationmark.circle"_s;
    view.widgetType = u"issues"_s;
    withViews.availableViews = std::vector{view};
    section.setAssets({cell(u"note"_s, 2, 2, u"tarvik/note"_s), cell(u"todo"_s, 2, 2, u"tarvik/todolist"_s),
                       cell(u"file"_s, 2, 2, u"tarvik/file"_s), withViews, cell(u"untyped"_s)});

    // Notes, to-do lists and files are deleted, while the repository cell and the one without a
    // type are only removed from the scene.
    const struct {
        QString id;
        QString destructive;
    } cases[] = {{u"note"_s, u"delete"_s},
                 {u"todo"_s, u"delete"_s},
                 {u"file"_s, u"delete"_s},
                 {u"gh"_s, u"remove"_s},
                 {u"untyped"_s, u"remove"_s}};
    for (const auto& c : cases)
        EXPECT_EQ(section.menuFacts(c.id).value(u"destructive"_s).toString(), c.destructive)
            << c.id.toStdString();
    // An unknown id gives an empty map, so a caller can tell a cell that is gone from one that
    // merely has no entries.
    EXPECT_TRUE(section.menuFacts(u"nobody"_s).isEmpty());

    const QVariantList views = section.menuFacts(u"gh"_s).value(u"views"_s).toList();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0].toMap().value(u"name"_s).toString(), u"Open issues"_s);
    EXPECT_TRUE(section.menuFacts(u"note"_s).value(u"views"_s).toList().isEmpty());
    // The view is looked up by id among the cell's own views and handed over whole, which is how
    // the recorded line gets its widget type, issues. The id in the next call matches none of them
    // and leads to no callback.
    section.addWidgetView(u"gh"_s, u"v1"_s);
    section.addWidgetView(u"gh"_s, u"no-such-view"_s);

    EXPECT_EQ(section.menuFacts(u"note"_s).value(u"select"_s).toString(), u"select"_s);
    section.selectFromMenu(u"note"_s);
    section.setIsSelectMode(true);
    tarvik::model::AnchorRef whole;
    whole.assetId = u"note"_s;
    section.setAnchors({whole});
    EXPECT_EQ(section.menuFacts(u"note"_s).value(u"select"_s).toString(), u"deselect"_s);
    EXPECT_EQ(section.menuFacts(u"todo"_s).value(u"select"_s).toString(), u"select"_s);
    section.selectFromMenu(u"note"_s);

    section.deleteAsset(u"note"_s);
    section.remove(u"gh"_s);
    // The order matters as well as the content. selectFromMenu was called twice on the same note:
    // before select mode it led to onEnterSelectMode, and afterwards to onAnnotate.
    EXPECT_EQ(calls, (std::vector<QString>{u"view gh issues"_s, u"select mode note"_s, u"annotate note"_s,
                                           u"delete note"_s, u"remove gh"_s}));

    // Without a delete action a note is only removed; without either, the group is empty.
    actions.onDeleteAsset = nullptr;
    section.setActions(actions);
    EXPECT_EQ(section.menuFacts(u"note"_s).value(u"destructive"_s).toString(), u"remove"_s);
    // With no actions at all, both entries become empty strings. The map itself still belongs to a
    // cell the section holds, unlike the empty map for an unknown id.
    section.setActions({});
    EXPECT_EQ(section.menuFacts(u"note"_s).value(u"destructive"_s).toString(), QString());
    EXPECT_EQ(section.menuFacts(u"note"_s).value(u"select"_s).toString(), QString());
}

} // namespace

// GoogleTest finds PrintTo by looking in the namespace of the printed type, so the overload has to
// be in Qt's namespace. These macros open and close that namespace when Qt is built inside one and
// expand to nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable failures: a list of titles as one line.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '"' << list.join(u" | "_s).toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The titles of a built menu's entries in order ("--" a divider, "[…]" a section or submenu).
QStringList menuTitles(const QVariantList& entries) {
    QStringList out;
    for (const QVariant& v : entries) {
        const QVariantMap e = v.toMap();
        const QString kind = e.value(u"kind"_s).toString();
        if (kind == u"separator"_s)
            out << u"--"_s;
        else if (kind == u"section"_s || kind == u"submenu"_s)
            out << u"["_s + e.value(u"title"_s).toString() + u": "_s +
                       menuTitles(e.value(u"children"_s).toList()).join(u", "_s) + u"]"_s;
        else
            out << e.value(u"title"_s).toString();
    }
    return out;
}

TEST_F(SectionTest, TileMenusStayWhileTheirKeyHoldsAndRunTheirEntries) {
    tarvik::cells::StableMenu* menu = section.cellMenu(u"b"_s);
    ASSERT_TRUE(menu);
    // As the middle tile, b can go both ways and has both move entries. There is no entry to
    // remove or delete it, and the fixture sets neither of those actions.
    EXPECT_EQ(menuTitles(menu->entries()),
              (QStringList{u"About this cell"_s, u"Version History"_s, u"Share\u2026"_s, u"--"_s, u"Icon"_s,
                           u"Row"_s, u"Small"_s, u"Medium"_s, u"Large"_s, u"Move to Top"_s,
                           u"Move to Bottom"_s, u"Hide Title"_s}));
    EXPECT_EQ(section.cellMenu(u"b"_s), menu); // the same object
    EXPECT_EQ(menu->builds(), 1);

    // The same cells again: nothing rebuilt; another cell resized: the layout changed, rebuilt.
    section.setAssets({cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)});
    EXPECT_EQ(menu->builds(), 1);
    // Only a changes, from 2 to 4 columns, yet the menu of b is rebuilt: what a menu depends on
    // includes the layout around its cell and not just the cell.
    section.setAssets({cell(u"a"_s, 4), cell(u"b"_s), cell(u"c"_s)});
    EXPECT_EQ(menu->builds(), 2);
    // The first cell has no "Move to Top".
    EXPECT_FALSE(menuTitles(section.cellMenu(u"a"_s)->entries()).contains(u"Move to Top"_s));

    // Runs the entry by its name and returns true when the section handled it. The values cols and
    // rows end up in widgetSize and widgetRows of the configuration sent.
    EXPECT_TRUE(section.chooseMenuEntry(u"b"_s, u"setSize"_s, QVariantMap{{u"cols"_s, 4}, {u"rows"_s, 2}}));
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].second.widgetSize, 4);
    EXPECT_EQ(configs[0].second.widgetRows, 2);
    EXPECT_TRUE(section.chooseMenuEntry(u"b"_s, u"facts"_s, {}));
    EXPECT_TRUE(section.cellFactsContext().isValid());
    // The link entries run in the menu itself.
    EXPECT_FALSE(section.chooseMenuEntry(u"b"_s, u"copyShareLink"_s, {}));

    // A gone cell's menu goes.
    section.setAssets({cell(u"a"_s), cell(u"c"_s)});
    // From here on the earlier menu pointer is no longer used; the section is asked again and
    // answers null for a cell it does not hold.
    EXPECT_EQ(section.cellMenu(u"b"_s), nullptr);
}

TEST_F(SectionTest, TileMenuLayerRowsAndNewLayer) {
    std::vector<std::pair<QString, std::optional<QString>>> moves;
    // Receives the target layer as an optional: a value names the layer, and no value means the
    // cell is to be in none.
    section.setLayerMover([&](const Asset& a, const QString&, const std::optional<QString>& layer) {
        moves.emplace_back(a.id, layer);
    });
    tarvik::cells::AssetLayerChoices choices;
    choices.destinations = {{u"l-public"_s, u"Everyone"_s, u"All members"_s, u"public"_s}};
    section.setLayerChoices(choices);
    // The menu is first asked for after the destinations are set, so its first build already has
    // the Move to submenu. The Hide from Share Link entry is also there now, while the menu
    // without layer choices in the test above has neither.
    const QStringList titles = menuTitles(section.cellMenu(u"a"_s)->entries());
    EXPECT_TRUE(titles.contains(u"[Move to: Everyone, New Layer\u2026]"_s))
        << titles.join(u" | "_s).toStdString();
    EXPECT_TRUE(titles.contains(u"Hide from Share Link"_s));

    section.chooseMenuEntry(u"a"_s, u"setAssetLayer"_s, u"l-public"_s);
    // An invalid QVariant is a choice of its own, not a missing argument: it reaches the mover as
    // std::nullopt, the second entry expected below.
    section.chooseMenuEntry(u"a"_s, u"setAssetLayer"_s, QVariant());
    EXPECT_EQ(moves, (std::vector<std::pair<QString, std::optional<QString>>>{{u"a"_s, u"l-public"_s},
                                                                              {u"a"_s, std::nullopt}}));
    section.chooseMenuEntry(u"a"_s, u"newLayer"_s, {});
    // Choosing New Layer is recorded as the cell's id on the section, so that the cell is still
    // known when the layer is to be created.
    EXPECT_EQ(section.pendingNewLayerAssetId(), u"a"_s);

    // New destinations rebuild the open menu.
    tarvik::cells::StableMenu* menu = section.cellMenu(u"a"_s);
    // Taken as a starting value because the number of builds so far depends on the steps above.
    // The check is that one change of destinations causes exactly one more build, without cellMenu
    // being called again.
    const int builds = menu->builds();
    choices.destinations.push_back({u"l-2"_s, u"Two"_s, QString(), u"custom"_s});
    section.setLayerChoices(choices);
    EXPECT_EQ(menu->builds(), builds + 1);
}

} // namespace
