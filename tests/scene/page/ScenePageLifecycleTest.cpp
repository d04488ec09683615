#include "ScenePageFixture.h"

#include "scene/grid/AssetGridSectionModel.h"

#include "model/assets/WidgetData.h"
#include "services/live/LiveTestSupport.h"
#include "services/live/SceneStreamService.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik::scene::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(ScenePageTest, OpeningPaintsHeldCellsBeforeTheLoadAndKeepsTheSyncHead) {
    hold("s1", {cell(u"a"_s), cell(u"b"_s)});
    store->sceneSync().seedHeads({{u"s1"_s, u"h1"_s}});
    held.insert(u"s1"_s);
    auto& p = makePage(u"s1"_s);
    QAbstractItemModelTester tester(p.sections());
    p.appear();

    EXPECT_EQ(sortedIds(p.enrichedAssets()), (QStringList{u"a"_s, u"b"_s})); // before any answer
    EXPECT_TRUE(p.isLoading());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].headAtStart, u"h1"_s); // painted: loaded against its known head

    serverStates[u"s1"_s] = stateOf("s1", {cell(u"b"_s, u"B2"_s), cell(u"c"_s)});
    release(u"s1"_s);
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    ASSERT_EQ(idsOf(p.enrichedAssets()), (QStringList{u"b"_s, u"c"_s})); // b kept its place, c new
    EXPECT_EQ(p.enrichedAssets()[0].name, u"B2"_s);
    EXPECT_EQ(store->currentScene()->id, u"s1"_s);
    ASSERT_TRUE(navigation->persistedRoute());
    EXPECT_EQ(navigation->persistedRoute()->sceneId, u"s1"_s);
    EXPECT_EQ(navigation->persistedRoute()->organizationId, u"w1"_s);
    EXPECT_FALSE(navigation->persistedRoute()->jobId);
}

// The toolbar's New Job tip: the command's title and its key caps as the menus write them.
TEST_F(ScenePageTest, TheNewJobTipNamesItsKeysAsTheMenusDo) {
    auto& p = makePage(u"s1"_s);
    EXPECT_EQ(p.newJobTooltip(), u"New Job  Ctrl+N"_s);
}

TEST_F(ScenePageTest, ANothingToPaintSceneIsLoadedWholeAndCachedCellsPaintFirst) {
    store->sceneSync().seedHeads({{u"s1"_s, u"h1"_s}, {u"s2"_s, u"h2"_s}});
    // s2 has a disk copy of its cells; s1 has nothing anywhere.
    auto disk = diskCache();
    disk.saveEnrichedAssets({cell(u"cached"_s)}, u"s2"_s);

    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_FALSE(loads[0].headAtStart); // forgotten before the load
    EXPECT_TRUE(p.enrichedAssets().empty());
    EXPECT_FALSE(navigation->persistedRoute()); // the store never held the scene

    p.setSceneId(u"s2"_s);
    ASSERT_TRUE(settle([&] { return loads.size() == 2 && !p.isLoading(); }));
    EXPECT_EQ(idsOf(p.enrichedAssets()), (QStringList{u"cached"_s}));
    EXPECT_EQ(loads[1].headAtStart, u"h2"_s); // painted from the disk: the head is kept
}

TEST_F(ScenePageTest, AnOpenRebuildsTheSectionsOnceToPaintAndOnceForTheAnswer) {
    diskCache().saveEnrichedAssets({cell(u"a"_s)}, u"s1"_s);
    serverStates[u"s1"_s] = stateOf("s1", {cell(u"a"_s), cell(u"b"_s)});
    held.insert(u"s1"_s);
    auto& p = makePage(u"s1"_s);
    QAbstractItemModelTester tester(p.sections());
    int changes = 0;
    QObject::connect(&p, &ScenePageModel::contentChanged, [&] { ++changes; });

    // While the disk copy is read: the loading state, and nothing painted yet.
    p.appear();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(p.isLoading());
    EXPECT_FALSE(p.sections()->section(u"cells"_s));

    // The disk copy with the loading state, before the server answers: one rebuild.
    ASSERT_TRUE(settle([&] { return loads.size() == 1; }));
    EXPECT_EQ(changes, 2);
    const auto* cells = p.sections()->section(u"cells"_s);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->cellIds, (QStringList{u"a"_s}));
    EXPECT_TRUE(cells->isLoading);

    // The answer comes in and ends the load in one turn: one rebuild more.
    release(u"s1"_s);
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    settle();
    EXPECT_EQ(changes, 3);
    cells = p.sections()->section(u"cells"_s);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->cellIds, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_FALSE(cells->isLoading);
}

TEST_F(ScenePageTest, ACellThatChangesWhileThePageLoadsShowsAtTheEndOfThatTurn) {
    diskCache().saveEnrichedAssets({cell(u"a"_s)}, u"s1"_s);
    held.insert(u"s1"_s); // the page's own load stays out
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return loads.size() == 1; })); // the disk copy is on the page
    ASSERT_TRUE(p.isLoading());

    // Something else puts the scene in the store meanwhile (a cell added, another load).
    hold("s1", {cell(u"a"_s), cell(u"c"_s)});
    EXPECT_EQ(idsOf(p.enrichedAssets()), (QStringList{u"a"_s, u"c"_s}));
    ASSERT_TRUE(settle([&] {
        const auto* cells = p.sections()->section(u"cells"_s);
        return cells && cells->cellIds.size() == 2;
    })) << "the sections never showed the new cell while the page loaded";
    EXPECT_TRUE(p.isLoading());
}

namespace {

// A cell whose payload kind is unknown, read as the key-value kind its pairs make it.
model::Asset gauge(const QString& depth) {
    model::Asset g = cell(u"g"_s, u"Depth"_s);
    model::KeyValueWidgetData pairs;
    pairs.pairs = {model::KeyValuePair(u"Depth"_s, depth)};
    g.widgetData = model::WidgetData::fallback(u"gauge"_s, model::WidgetData(std::move(pairs)));
    return g;
}

// The page's disk copy of scene cells under `folder` (one scene's), as written.
QByteArray enrichedCopy(const QString& folder) {
    QDirIterator files(folder, {u"enriched.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    if (!files.hasNext())
        return {};
    QFile file(files.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ScenePageTest, ThePagesDiskCopyIsWrittenAgainOnlyWhenTheAnswerChangesItsCells) {
    struct Case {
        const char* what;
        std::vector<model::Asset> answer;
        bool written;
    };
    const std::vector<model::Asset> onDisk{cell(u"a"_s, u"A"_s), cell(u"b"_s, u"B"_s), gauge(u"17"_s)};
    const std::vector<Case> cases{
        // The copy keeps the unknown kind's cell as the kind it was read as.
        {"the same cells", {cell(u"a"_s, u"A"_s), cell(u"b"_s, u"B"_s), gauge(u"17"_s)}, false},
        {"a renamed cell", {cell(u"a"_s, u"A2"_s), cell(u"b"_s, u"B"_s), gauge(u"17"_s)}, true},
        {"a cell more", {cell(u"a"_s, u"A"_s), cell(u"b"_s, u"B"_s), gauge(u"17"_s), cell(u"c"_s)}, true},
        {"an unknown kind's new pairs", {cell(u"a"_s, u"A"_s), cell(u"b"_s, u"B"_s), gauge(u"18"_s)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sceneId = u"s-"_s + QString::fromLatin1(c.what).replace(u' ', u'-').remove(u'\'');
        diskCache().saveEnrichedAssets(onDisk, sceneId);
        const QByteArray before = enrichedCopy(cacheFolder());
        clock.advance(std::chrono::seconds(5)); // a copy written now is stamped otherwise
        serverStates[sceneId] = stateOf(qPrintable(sceneId), c.answer);

        auto& p = makePage(sceneId);
        p.appear();
        ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
        // Every write the page queued is done once a read queued after them answers.
        QCoro::waitFor(cache->loadSceneFull(sceneId));
        const QByteArray after = enrichedCopy(cacheFolder());
        EXPECT_EQ(after != before, c.written);
        EXPECT_EQ(idsOf(*cache->folder().loadEnrichedAssets(sceneId)), idsOf(c.answer));
        page.reset();
        QDir(cacheFolder()).removeRecursively();
        QDir().mkpath(cacheFolder());
    }
}

TEST_F(ScenePageTest, EachRevisionBringsTheChangedCellsAndKeepsTheRest) {
    serverStates[u"s1"_s] = stateOf("s1", {cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)});
    hold("s2", {cell(u"x"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    const QStringList opened = idsOf(p.enrichedAssets()); // the store's order
    p.setSelectedAssetIds({u"a"_s, u"c"_s});

    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList ids; // the page's cells after it
        QString bName;   // the name the page shows for b
        bool written;    // the disk copy was written again
        QSet<QString> selected;
    };
    QStringList withoutA = opened;
    withoutA.removeAll(u"a"_s);
    const std::vector<Step> steps{
        {"a collaborator renames b",
         [&] { store->insertAsset(u"s1"_s, cell(u"b"_s, u"B2"_s)); },
         opened,
         u"B2"_s,
         true,
         {u"a"_s, u"c"_s}},
        {"another scene changes",
         [&] { store->insertAsset(u"s2"_s, cell(u"y"_s)); },
         opened,
         u"B2"_s,
         false,
         {u"a"_s, u"c"_s}},
        {"a cell goes", [&] { store->removeAsset(u"a"_s, u"s1"_s); }, withoutA, u"B2"_s, true, {u"c"_s}},
        {"a cell comes",
         [&] { store->insertAsset(u"s1"_s, cell(u"d"_s)); },
         withoutA + QStringList{u"d"_s},
         u"B2"_s,
         true,
         {u"c"_s}},
        // The page's own change to a cell lasts until the next revision, which takes the store's.
        {"the page renames b, then c changes",
         [&] {
             notes.post(u"b"_s, u"# Page copy"_s);
             store->insertAsset(u"s1"_s, cell(u"c"_s, u"C2"_s));
         },
         withoutA + QStringList{u"d"_s},
         u"B2"_s,
         true,
         {u"c"_s}},
        {"the whole scene again, b as before",
         [&] {
             store->applySceneState(u"s1"_s, stateOf("s1", {cell(u"b"_s), cell(u"c"_s), cell(u"d"_s)}),
                                    u"loadScene"_s);
         },
         withoutA + QStringList{u"d"_s},
         u"b"_s,
         true,
         {u"c"_s}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QCoro::waitFor(cache->loadSceneFull(u"s1"_s)); // every write queued so far is done
        const QByteArray before = enrichedCopy(cacheFolder());
        clock.advance(std::chrono::seconds(5)); // a copy written now is stamped otherwise
        step.change();
        EXPECT_EQ(idsOf(p.enrichedAssets()), step.ids);
        const auto b = std::find_if(p.enrichedAssets().begin(), p.enrichedAssets().end(),
                                    [](const model::Asset& c) { return c.id == u"b"_s; });
        ASSERT_NE(b, p.enrichedAssets().end());
        EXPECT_EQ(b->name, step.bName);
        EXPECT_EQ(p.selectedAssetIds(), step.selected);
        // The grid section draws what the page holds.
        const auto* section = p.sections()->sectionModel(u"cells"_s);
        ASSERT_TRUE(section);
        EXPECT_EQ(idsOf(section->assets()), step.ids);
        QCoro::waitFor(cache->loadSceneFull(u"s1"_s));
        EXPECT_EQ(enrichedCopy(cacheFolder()) != before, step.written);
        EXPECT_EQ(idsOf(*cache->folder().loadEnrichedAssets(u"s1"_s)), step.ids);
    }
}

// A 2 × 2 tile with its place in the grid's order.
model::Asset tile(const QString& id, qint64 sortOrder) {
    auto c = cell(id);
    model::AssetViewConfig config;
    config.widgetSize = 2;
    config.widgetRows = 2;
    config.sortOrder = sortOrder;
    c.viewConfig = config;
    return c;
}

// A collaborator's change that moves a cell to another section, or to another place in its grid,
// shows there; the sections that keep their cells keep them.
TEST_F(ScenePageTest, ACellThatChangesPlaceMovesInTheSections) {
    // a and c are tiles in that order; b is an icon, after them.
    auto inJobs = cell(u"b"_s);
    inJobs.group = u"Jobs"_s;
    struct Case {
        const char* what;
        model::Asset changed;
        QString section; // where b shows
        bool first;      // b is its grid's first tile
    };
    const std::vector<Case> cases{
        {"renamed", cell(u"b"_s, u"B2"_s), u"cells"_s, false},
        {"to the jobs", inJobs, u"jobs"_s, true},
        {"to the front of its grid", tile(u"b"_s, 0), u"cells"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serverStates[u"s1"_s] = stateOf("s1", {tile(u"a"_s, 1), cell(u"b"_s), tile(u"c"_s, 2)});
        auto& p = makePage(u"s1"_s);
        p.appear();
        ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
        const QStringList before = p.sections()->sectionModel(u"cells"_s)->grid()->ids();
        ASSERT_EQ(before, (QStringList{u"a"_s, u"c"_s, u"b"_s}));

        store->insertAsset(u"s1"_s, c.changed);
        auto* shown = p.sections()->sectionModel(c.section);
        ASSERT_TRUE(shown);
        const QStringList ids = shown->grid()->ids();
        ASSERT_TRUE(ids.contains(u"b"_s));
        EXPECT_EQ(*shown->grid()->asset(u"b"_s), c.changed);
        EXPECT_EQ(ids.front() == u"b"_s, c.first);
        QStringList others = before;
        others.removeAll(u"b"_s);
        QStringList cellsLeft = p.sections()->sectionModel(u"cells"_s)->grid()->ids();
        cellsLeft.removeAll(u"b"_s);
        EXPECT_EQ(cellsLeft, others);
        page.reset();
        store->clearData();
    }
}

// A collaborator's cell that comes or goes shows as a page opened on the scene then shows it: the
// same sections with the same grids, the sections that keep cells keeping their models, and the
// empty scene's look once none of the scene's own cells is left. (Each cell is made at another
// time, so that no two share a place in a grid's order.)
TEST_F(ScenePageTest, ACellThatComesOrGoesShowsAsTheSceneOpenedAfterwardsWould) {
    const auto made = [](const QString& id) {
        auto c = cell(id);
        c.createdAt = model::TKDate::fromReference(700000000 + id.front().unicode());
        return c;
    };
    const auto tile = [&](const QString& id, qint64 sortOrder) {
        auto c = scene::testing::tile(id, sortOrder);
        c.createdAt = made(id).createdAt;
        return c;
    };
    const auto job = [&](const QString& id) {
        auto c = made(id);
        c.group = u"Jobs"_s;
        return c;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool empty; // the empty scene's look shows
    };
    const std::vector<Case> cases{
        {"a new tile that sorts first", [&] { store->insertAsset(u"s1"_s, tile(u"n"_s, 0)); }, false},
        {"a new cell of the jobs", [&] { store->insertAsset(u"s1"_s, job(u"k"_s)); }, false},
        {"a tile goes", [&] { store->removeAsset(u"c"_s, u"s1"_s); }, false},
        {"the last cell of the jobs goes", [&] { store->removeAsset(u"j"_s, u"s1"_s); }, false},
        {"a cell goes and another comes at once",
         [&] {
             hold("s1", {tile(u"a"_s, 1), tile(u"c"_s, 2), job(u"j"_s), tile(u"n"_s, 3)});
         },
         false},
        {"every cell but the job goes", [&] { hold("s1", {job(u"j"_s)}); }, true},
    };
    const auto shown = [](ScenePageModel& p) {
        std::vector<std::pair<QString, QStringList>> out;
        for (const auto& s : p.sections()->rows())
            out.emplace_back(s.key, p.sections()->sectionModel(s.key)->grid()->ids());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serverStates[u"s1"_s] = stateOf("s1", {tile(u"a"_s, 1), made(u"b"_s), tile(u"c"_s, 2), job(u"j"_s)});
        auto& p = makePage(u"s1"_s);
        p.appear();
        ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
        QHash<QString, grid::AssetGridSectionModel*> models;
        for (const auto& s : p.sections()->rows())
            models.insert(s.key, p.sections()->sectionModel(s.key));

        c.change();
        const auto changed = shown(p);
        for (const auto& [key, ids] : changed) {
            if (models.contains(key)) {
                EXPECT_EQ(p.sections()->sectionModel(key), models.value(key)) << key.toStdString();
            }
        }
        EXPECT_EQ(p.hasNoSceneContent(), c.empty);

        // The same scene opened now.
        serverStates[u"s1"_s] = *store->state(u"s1"_s);
        auto& opened = makePage(u"s1"_s);
        opened.appear();
        ASSERT_TRUE(settle([&] { return !opened.isLoading(); }));
        EXPECT_EQ(changed, shown(opened));
        EXPECT_EQ(opened.hasNoSceneContent(), c.empty);
        page.reset();
        store->clearData();
    }
}

TEST_F(ScenePageTest, SwitchingScenesMidLoadCarriesNothingAcross) {
    hold("s1", {cell(u"a1"_s)});
    hold("s2", {cell(u"b1"_s)});
    held.insert(u"s1"_s);
    serverStates[u"s1"_s] = stateOf("s1", {cell(u"a1"_s), cell(u"a2"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    p.annotate(u"a1"_s);
    ASSERT_EQ(p.anchorCount(), 1);
    navigation->setDockedJobId(u"j1"_s);
    navigation->setPendingDockedJob(navigation::NavigationCoordinator::DockedJobRequest{u"s2"_s, u"j9"_s});

    p.setSceneId(u"s2"_s);
    EXPECT_EQ(navigation->dockedJobId(), u"j9"_s); // emptied, then the new scene's request docked
    EXPECT_FALSE(navigation->pendingDockedJob());
    EXPECT_EQ(p.anchorCount(), 0); // anchors belong to the scene they were made in
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));

    release(u"s1"_s); // the old load answers late
    ASSERT_TRUE(settle([&] { return gates.empty() || loads.size() >= 2; }));
    settle();
    EXPECT_EQ(idsOf(p.enrichedAssets()), (QStringList{u"b1"_s}));
    EXPECT_EQ(store->currentScene()->id, u"s2"_s);
    EXPECT_EQ(navigation->persistedRoute()->sceneId, u"s2"_s);
    EXPECT_FALSE(p.isLoading());
}

// A scene's disk copy of the page behind a pipe, like a disk that answers late: its read waits until
// the test lets the copy through.
class ScenePageSlowDisk : public ScenePageTest {
  protected:
    QString pipePath;
    QByteArray copy;
    int pipe = -1;

    void TearDown() override {
        // A read still waiting on the pipe ends with nothing, so that the cache can close.
        if (pipe < 0 && !pipePath.isEmpty())
            pipe = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK);
        if (pipe >= 0)
            ::close(pipe);
        ScenePageTest::TearDown();
    }

    void slowCopy(const char* sceneId, std::vector<model::Asset> cells) {
        auto disk = diskCache();
        disk.saveEnrichedAssets(std::move(cells), q(sceneId));
        pipePath = disk.sceneFolder(q(sceneId)) + u"/enriched.json"_s;
        QFile file(pipePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        copy = file.readAll();
        file.close();
        ASSERT_TRUE(QFile::remove(pipePath));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    }
    // True once the page's read waits on the pipe.
    bool readWaits() {
        return settle([&] {
            pipe = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK);
            return pipe >= 0;
        });
    }
    void letCopyThrough() {
        ASSERT_EQ(::write(pipe, copy.constData(), std::size_t(copy.size())), ssize_t(copy.size()));
        ::close(pipe);
        pipe = -1;
    }
};

TEST_F(ScenePageSlowDisk, ADiskCopyReadThatEndsLateLeavesNewerCellsAlone) {
    struct Case {
        const char* what;
        const char* opened; // the scene whose disk copy is read
        std::function<void()> meanwhile;
        QString loaded; // the one scene loaded
        int rebuilds;   // once the read has ended
    };
    const std::vector<Case> cases{
        // Another load put the scene in the store while its disk copy was read: the page's own load
        // follows the read and ends the loading state.
        {"the store got the scene first", "s1", [this] { hold("s1", {cell(u"fresh"_s)}); }, u"s1"_s, 1},
        {"another scene opened", "s3",
         [this] {
             hold("s4", {cell(u"fresh"_s)});
             page->setSceneId(u"s4"_s);
         },
         u"s4"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        slowCopy(c.opened, {cell(u"old"_s)});
        auto& p = makePage(q(c.opened));
        p.appear();
        ASSERT_TRUE(readWaits());
        EXPECT_TRUE(p.enrichedAssets().empty());
        EXPECT_TRUE(p.isLoading());

        c.meanwhile();
        settle();
        ASSERT_EQ(idsOf(p.enrichedAssets()), QStringList{u"fresh"_s});
        int rebuilds = 0;
        QObject::connect(&p, &ScenePageModel::contentChanged, [&] { ++rebuilds; });
        letCopyThrough();
        // The cache reads one file at a time: once a later read answers, the page's has, and its
        // task went on.
        QCoro::waitFor(cache->loadEnrichedAssets(u"none"_s));
        ASSERT_TRUE(settle([&] { return !p.isLoading(); }));

        EXPECT_EQ(idsOf(p.enrichedAssets()), QStringList{u"fresh"_s});
        EXPECT_FALSE(p.isLoading());
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].sceneId, c.loaded);
        EXPECT_EQ(rebuilds, c.rebuilds); // the dropped copy painted nothing
        page.reset();
        loads.clear();
    }
}

TEST_F(ScenePageTest, RevisionsMergeIntoThePageOrderAndNarrowTheSelection) {
    hold("s1", {cell(u"a"_s), cell(u"b"_s), cell(u"c"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    p.setSelectedAssetIds({u"a"_s, u"c"_s});

    QStringList kept = idsOf(p.enrichedAssets());
    kept.removeAll(u"b"_s);
    hold("s1", {cell(u"c"_s), cell(u"d"_s), cell(u"a"_s, u"A2"_s)});
    EXPECT_EQ(idsOf(p.enrichedAssets()), kept + QStringList{u"d"_s}); // page order kept, the new cell last
    EXPECT_EQ(p.enrichedAssets()[std::size_t(kept.indexOf(u"a"_s))].name, u"A2"_s);
    EXPECT_EQ(p.selectedAssetIds(), (QSet<QString>{u"a"_s, u"c"_s}));

    hold("s1", {cell(u"d"_s)});
    EXPECT_EQ(p.selectedAssetIds(), QSet<QString>{});
    // The page's cells reach the disk cache in a task of their own.
    ASSERT_TRUE(settle([&] { return cache->folder().loadEnrichedAssets(u"s1"_s).has_value(); }));
}

TEST_F(ScenePageTest, ReappearanceRefreshLoadsOnceUnlessThePageLeavesWithinHalfASecond) {
    hold("s1", {cell(u"a"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    const auto before = loads.size();

    p.disappear();
    p.appear(); // the page task runs again and a refresh waits half a second
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    const auto afterTask = loads.size();
    EXPECT_EQ(afterTask, before + 1);
    p.disappear(); // gone again within the half second
    clock.advance(600ms);
    settle();
    EXPECT_EQ(loads.size(), afterTask);

    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    const auto shown = loads.size();
    clock.advance(499ms);
    settle();
    EXPECT_EQ(loads.size(), shown);
    clock.advance(1ms);
    ASSERT_TRUE(settle([&] { return loads.size() == shown + 1; }));
}

TEST_F(ScenePageTest, ReturnToTheForegroundReloadsOnceAfterActivation) {
    hold("s1", {cell(u"a"_s)});
    auto& p = makePage(u"s1"_s);
    p.setScenePhase(ScenePageModel::ScenePhase::background); // before the page was ever active
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    const auto token = p.widgetWebRefreshToken();
    const auto base = loads.size();

    p.setScenePhase(ScenePageModel::ScenePhase::active); // activation only
    settle();
    EXPECT_EQ(loads.size(), base);
    EXPECT_EQ(p.widgetWebRefreshToken(), token);

    p.setScenePhase(ScenePageModel::ScenePhase::background);
    p.setScenePhase(ScenePageModel::ScenePhase::active);
    ASSERT_TRUE(settle([&] { return loads.size() == base + 1; }));
    EXPECT_NE(p.widgetWebRefreshToken(), token);
}

TEST_F(ScenePageTest, SchedulePulsesFollowNewRunsForTwoAndAHalfSeconds) {
    auto state = stateOf("s1", {cell(u"a"_s)});
    auto run = store::testing::job("j1");
    run.sceneId = u"s1"_s;
    state.jobs.insert(run.id, run);
    store->applySceneState(u"s1"_s, state, u"test"_s);
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    state.assets.insert(u"b"_s, store::Cell(cell(u"b"_s)));
    store->applySceneState(u"s1"_s, state, u"first look"_s); // the first look never pulses
    EXPECT_TRUE(p.pulsingScheduleAssetIds().isEmpty());

    auto scheduled = store::testing::job("j2");
    scheduled.sceneId = u"s1"_s;
    scheduled.parentJobId = u"sub_7"_s;
    auto plain = store::testing::job("j3");
    plain.sceneId = u"s1"_s;
    state.jobs.insert(scheduled.id, scheduled);
    state.jobs.insert(plain.id, plain);
    store->applySceneState(u"s1"_s, state, u"new runs"_s);
    EXPECT_EQ(p.pulsingScheduleAssetIds(), QSet<QString>{u"ast_schedule_sub_7"_s});
    clock.advance(2499ms);
    EXPECT_FALSE(p.pulsingScheduleAssetIds().isEmpty());
    clock.advance(1ms);
    EXPECT_TRUE(p.pulsingScheduleAssetIds().isEmpty());
}

TEST_F(ScenePageTest, RequestsOnTheCoordinator) {
    hold("s1", {cell(u"a"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));

    // A new job with a focused cell starts with that cell as its anchor.
    navigation->setFocusedAssetId(u"a"_s);
    p.requestNewJob();
    ASSERT_TRUE(navigation->pendingAnchors());
    EXPECT_EQ(navigation->pendingAnchors()->front().assetId, u"a"_s);
    EXPECT_EQ(navigation->dockedJobId(), u"new"_s);
    EXPECT_FALSE(navigation->persistedRoute()->jobId); // "new" is never a persisted route
    EXPECT_FALSE(p.showsComposer());

    // An asset-browser request waits while the persisted route holds a job.
    navigation->saveRouteRecord(u"w1"_s, u"s1"_s, u"j1"_s);
    navigation->setPendingAssetBrowser(
        navigation::NavigationCoordinator::AssetBrowserRequest{u"s1"_s, u"github"_s, std::nullopt, false});
    EXPECT_FALSE(p.sheets().assetBrowserSheet());
    navigation->saveRouteRecord(u"w1"_s, u"s1"_s, std::nullopt);
    navigation->setPendingAssetBrowser(
        navigation::NavigationCoordinator::AssetBrowserRequest{u"s1"_s, u"github"_s, std::nullopt, false});
    ASSERT_TRUE(p.sheets().assetBrowserSheet());
    EXPECT_EQ(p.sheets().assetBrowserSheet()->provider, u"github"_s);
    EXPECT_FALSE(navigation->pendingAssetBrowser());
    // One for another scene stays for that scene's page.
    navigation->setPendingAssetBrowser(
        navigation::NavigationCoordinator::AssetBrowserRequest{u"s9"_s, std::nullopt, std::nullopt, false});
    EXPECT_TRUE(navigation->pendingAssetBrowser());
}

struct DockCase {
    const char* name;
    bool docks;
    bool handler;
    int pathBefore;
    const char* docked;  // before
    const char* created; // before
    const char* open;
    const char* dockedAfter; // "" for none
    int generationStep;
    int pushedAfter;
    int pathAfter;
};

class ScenePageDock : public ScenePageTest, public ::testing::WithParamInterface<DockCase> {};

TEST_P(ScenePageDock, OpenJobDocksHandsOverOrPushes) {
    const auto& c = GetParam();
    hold("s1", {});
    auto& p = makePage(u"s1"_s, c.docks);
    if (c.handler) {
        auto h = host(c.docks);
        h.onPushRoute = [this](const model::AppRoute& r) { pushed.emplace_back(r, 1); };
        p.setHost(h);
    }
    for (int i = 0; i < c.pathBefore; ++i)
        path.push_back(model::AppRoute::sceneDetail(u"s1"_s));
    if (*c.docked)
        navigation->setDockedJobId(q(c.docked));
    if (*c.created)
        navigation->setDockedJobCreatedId(q(c.created));
    navigation->setJobDockExpandedByUser(true);
    const int generation = navigation->dockGeneration();

    p.openJob(q(c.open), u"test"_s);
    EXPECT_EQ(navigation->dockedJobId().value_or(QString()), q(c.dockedAfter));
    EXPECT_EQ(navigation->dockGeneration(), generation + c.generationStep);
    EXPECT_EQ(int(pushed.size()), c.pushedAfter);
    EXPECT_EQ(int(path.size()), c.pathAfter);
    if (c.generationStep) {
        EXPECT_FALSE(navigation->jobDockExpandedByUser());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenePageDock,
    ::testing::Values(DockCase{"docksIntoAnEmptyDock", true, false, 0, "", "", "J", "J", 1, 0, 0},
                      DockCase{"sameJobChangesNothing", true, false, 0, "J", "", "J", "J", 0, 0, 0},
                      DockCase{"anotherJobReplaces", true, false, 0, "J", "", "K", "K", 1, 0, 0},
                      DockCase{"createdJobCountsAsDocked", true, false, 0, "new", "C", "C", "new", 0, 0, 0},
                      DockCase{"newAfterCreatedDocksAfresh", true, false, 0, "new", "C", "new", "new", 1, 0,
                               0},
                      DockCase{"menuBarHandlerTakesTheRoute", false, true, 0, "", "", "J", "", 0, 1, 0},
                      DockCase{"emptyPathGetsTheRoute", false, false, 0, "", "", "J", "", 0, 0, 1},
                      DockCase{"busyPathIsLeftAlone", false, false, 2, "", "", "J", "", 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePageTest, ComposerDraftsFollowTheScene) {
    drafts->save(u"unsent words"_s, store::ComposerDraftStore::Context::unsentJob(u"s1"_s));
    drafts->save(u"typed before"_s, store::ComposerDraftStore::Context::scene(u"s1"_s));
    hold("s1", {});
    hold("s2", {});
    auto& p = makePage(u"s1"_s);
    p.appear();
    EXPECT_EQ(p.composerText(), u"unsent words\n\ntyped before"_s);

    p.setComposerText(u"half a thought"_s);
    p.setSceneId(u"s2"_s); // the pending draft is saved before the next scene's is read
    EXPECT_EQ(p.composerText(), QString());
    EXPECT_EQ(drafts->load(store::ComposerDraftStore::Context::scene(u"s1"_s)), u"half a thought"_s);

    navigation->reportUnsentJobReturned(u"s9"_s); // another scene's: nothing
    EXPECT_EQ(p.composerText(), QString());
    drafts->save(u"back again"_s, store::ComposerDraftStore::Context::unsentJob(u"s2"_s));
    navigation->reportUnsentJobReturned(u"s2"_s);
    EXPECT_EQ(p.composerText(), u"back again"_s);
}

TEST_F(ScenePageTest, SavedNotesUpdateThePageCopyOnly) {
    hold("s1", {cell(u"n1"_s)});
    auto& p = makePage(u"s1"_s);
    p.appear();
    ASSERT_TRUE(settle([&] { return !p.isLoading(); }));
    notes.post(u"n1"_s, u"# Weekly plan\nitems"_s);
    EXPECT_EQ(p.enrichedAssets()[0].name, u"Weekly plan"_s);
    EXPECT_EQ(store->assets(u"s1"_s)[0].name, u"n1"_s);
    notes.post(u"elsewhere"_s, u"# Other"_s); // a cell this page does not hold
    EXPECT_EQ(p.enrichedAssets().size(), 1u);
}

} // namespace
} // namespace tarvik::scene::testing

namespace tarvik::scene::testing {
namespace {

TEST_F(ScenePageTest, EachSceneKeepsItsTileStyle) {
    hold("s1", {});
    hold("s2", {});
    app.setText(u"iconTileStyle:s2"_s, u"no such style"_s);
    auto& p = makePage(u"s1"_s);
    p.appear();
    EXPECT_EQ(p.iconTileStyle(), kit::IconTileStyle::MonoDark);
    p.setIconTileStyle(kit::IconTileStyle::Paper);
    p.setSceneId(u"s2"_s);
    EXPECT_EQ(p.iconTileStyle(), kit::IconTileStyle::MonoDark);
    p.setSceneId(u"s1"_s);
    EXPECT_EQ(p.iconTileStyle(), kit::IconTileStyle::Paper);
    EXPECT_EQ(app.text(u"iconTileStyle:s1"_s), u"paper"_s);
}

} // namespace
} // namespace tarvik::scene::testing

namespace tarvik::scene::testing {
namespace {

// The page's own stream: connected with the cached head when something was painted, and each
// debounced pulse reloads the scene once.
class ScenePageStream : public ScenePageTest {
  protected:
    tarvik::testing::FakeStreamEnvironment environment;
    std::shared_ptr<tarvik::testing::EventStream> events;

    void SetUp() override {
        ScenePageTest::SetUp();
        environment.serverURL = serverURL();
        events = server.eventStream(u"/api/scenes/:id/stream"_s);
    }

    ScenePageServices streamingServices() {
        auto s = services();
        s.makeStream = [this] {
            services::live::SceneStreamService::Options options;
            options.environment = &environment;
            options.clock = &clock;
            options.probe = []() -> QCoro::Task<bool> { co_return true; };
            options.makeMonitor = [] { return std::make_unique<tarvik::testing::ReportedNetworkMonitor>(); };
            return std::make_unique<services::live::SceneStreamService>(std::move(options));
        };
        return s;
    }
};

TEST_F(ScenePageStream, ConnectsWithTheCachedHeadAndReloadsOnPulses) {
    hold("s1", {cell(u"a"_s)});
    auto disk = diskCache();
    disk.saveSceneFull(store::testing::scene("s1"), std::nullopt, {cell(u"a"_s)}, std::nullopt, u"h-7"_s);
    page = std::make_unique<ScenePageModel>(streamingServices(), host());
    page->setSceneId(u"s1"_s);
    page->appear();
    const auto request = server.waitForRequest("GET", u"/api/scenes/:id/stream"_s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue(u"head"_s), u"h-7"_s);
    ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    ASSERT_TRUE(events->waitForClient());

    const auto base = loads.size();
    events->sendEvent({"", "", R"({"type":"pulse"})", std::nullopt});
    events->sendEvent({"", "", R"({"type":"delta"})", std::nullopt});
    ASSERT_TRUE(settle([&] { return page->sceneStream()->isPulsePending(); }));
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(settle([&] { return loads.size() == base + 1; }));
    settle();
    EXPECT_EQ(loads.size(), base + 1); // two notices, one reload
}

} // namespace
} // namespace tarvik::scene::testing
