// A scene of 5,000 cells in the program's real window: opening it stays within a sane amount of
// memory (the layer's background once drew an image as large as the whole section). A scene of
// many notes scrolled by the wheel: every note tile shows its own note's text, also the tiles the
// grid handed from a note that left the view to one that entered it, and those it handed ahead of
// the view while the page rested. To-do lists of other lengths do the same: a tile handed another
// list shows that list's items, as many as it has, and a marked item's badge in select mode goes
// with its row. Bar charts of their own values do the same: a tile handed another chart draws that
// chart's values and shows their picture; so do metrics and their lines. Notes and lists mixed, the page
// moved a screen at a time: a tile handed the row of the other kind draws its own kind's view. The wheel
// turned a notch at a time: no tile in view is ever hidden. Icon tiles moved a screen at a time
// show their own names. Lists of two heights: a tile handed a row shows its own items in its own frame.

#include "AppWindowDriver.h"
#include "WindowSteps.h"
#include "scene/grid/WidgetGridWindow.h"
#include "support/qml/DrawnTexts.h"
#include "widgets/chart/ChartPlot.h"
#include "widgets/metric/Sparkline.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The resident size of this process in MiB, from the kernel's status of it; -1 when unknown.
double residentMiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
            return kb.toDouble() / 1024.0;
        }
    }
    return -1;
}

// A wheel spun fast: one event of eight notches after another keeps the page flicking at its
// fastest, so tiles leave the grid's window at the top as others enter it at the bottom. How far the
// page gets in a number of events depends on the machine's speed, so the wheel spins on until a good
// part of the cells have passed through the window; `own` checks every tile on screen after each
// event, and once more when the tiles the last notches brought are made. What a tile draws reaches
// the screen with the next frame, which a busy machine may not have drawn yet when the check runs,
// so a check that fails is made again after each of the next frames and fails the test only if it
// still fails after three.
template <class Own> void spinFastChecking(AppWindowDriver& app, Own& own) {
    QQuickWindow* window = app.window();
    const QPointF over(window->width() * 0.6, window->height() * 0.6);
    std::atomic<int> frames = 0;
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection);
    const auto checkOverFrames = [&](QString* wrong) {
        for (int tries = 0; tries < 3; ++tries) {
            if (own.check(wrong))
                return true;
            const int seen = frames;
            window->update();
            app.waitUntil([&] { return frames > seen; }, std::chrono::seconds(5));
        }
        return own.check(wrong);
    };
    QString wrong;
    constexpr std::size_t kEnough = 60;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int spins = 0;
    while ((spins < 30 || own.checked() < kEnough) && std::chrono::steady_clock::now() < deadline) {
        app.wheel(over, -8);
        ++spins;
        app.settle(std::chrono::milliseconds(10));
        ASSERT_TRUE(checkOverFrames(&wrong)) << wrong.toStdString();
    }
    QObject::disconnect(counting);
    ASSERT_TRUE(app.waitUntil([&] { return own.check(&wrong) && own.checked() >= kEnough; },
                              std::chrono::seconds(20)))
        << "after " << spins << " spins the page did not scroll far: " << own.checked() << " cells checked "
        << wrong.toStdString();
}

// The scene page's section around the grid: it holds the page's scroll view ("scrollArea") and
// the grid's section model ("section"), whose "window" is the grid's window of tiles.
QQuickItem* waitForGridSection(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        return i->property("scrollArea").value<QObject*>() != nullptr &&
               i->property("section").value<QObject*>() != nullptr;
    });
}

} // namespace

TEST(AppWindowLargeScene, OpeningFiveThousandCellsInTheStripedLayerKeepsMemoryBounded) {
    AppWindowDriver::Options o;
    // Research (not the scene the program opens with) gets Launch plan's layers and the cells.
    o.editSeed = [](boost::json::object& seed) {
        const boost::json::object metric = *AppWindowDriver::sceneAsset(seed, u"a-launch-metric"_s);
        auto& research = *AppWindowDriver::seedScene(seed, u"s-research"_s);
        research["layers"] = (*AppWindowDriver::seedScene(seed, u"s-launch"_s))["layers"];
        auto& assets = research["assets"].as_array();
        for (int i = 0; i < 5000; ++i) {
            boost::json::object cell = metric;
            cell["id"] = "a-many-" + std::to_string(i);
            cell["sceneId"] = "s-research";
            cell["name"] = "Metric " + std::to_string(i);
            cell["layerId"] = "l-personal"; // the striped personal layer
            cell["layerSlug"] = "personal";
            assets.push_back(std::move(cell));
        }
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.settle(std::chrono::milliseconds(500));
    const double before = residentMiB();
    ASSERT_GT(before, 0);

    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.waitForItem(
        [](QQuickItem* i) {
            return i->objectName() == u"gridTile"_s && i->parentItem() &&
                   AppWindowDriver::cellIdOf(i->parentItem()).startsWith(u"a-many-"_s);
        },
        std::chrono::seconds(30)))
        << "the layer's cells never showed";
    app.settle(std::chrono::milliseconds(1000)); // several frames of the page drawn

    // The cells' records and the tiles near the view take about a hundred MiB; a background drawn as
    // one image of the whole layer took gigabytes.
    const double grown = residentMiB() - before;
    EXPECT_LT(grown, 400.0) << "opening the scene grew the process by " << grown << " MiB";
}

namespace {

// Research gets `count` notes, each with its own number in its heading and body.
void addNotes(boost::json::object& seed, int count) {
    const boost::json::object note = *AppWindowDriver::sceneAsset(seed, u"a-launch-notes"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string text =
            "# Heading of note " + n + "\n\nThe body of note " + n + ".\n\n- first\n- second";
        boost::json::object cell = note;
        cell["id"] = "a-note-" + n;
        cell["sceneId"] = "s-research";
        cell["name"] = "Note " + n;
        cell["fields"] = boost::json::object{{"content", text}};
        boost::json::object data = cell["widgetData"].as_object();
        data["title"] = "Note " + n;
        data["content"] = text;
        cell["widgetData"] = std::move(data);
        assets.push_back(std::move(cell));
    }
}

bool isNoteTile(QQuickItem* i) {
    return i->objectName() == u"gridTile"_s && i->parentItem() &&
           AppWindowDriver::cellIdOf(i->parentItem()).startsWith(u"a-note-"_s);
}

// Checks the drawn note tiles on screen whose note's heading shows: the number in their heading and
// body is their own. The notes share one place in the seed, so their order on the page differs from
// run to run; what shows the page went far is how many notes were checked, not their numbers.
class OwnNotes {
  public:
    explicit OwnNotes(AppWindowDriver& app)
        : m_app(app) {}
    bool check(QString* wrong) {
        for (QQuickItem* tile : m_app.findItems(isNoteTile)) {
            if (!m_app.isOnScreen(tile) || !tile->parentItem()->property("drawnInFull").toBool())
                continue;
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const int own = id.mid(7).toInt();
            const QStringList texts = tarvik::testing::drawnTexts(tile);
            for (const QString& text : std::as_const(texts)) {
                const auto match = m_numbered.match(text);
                if (!match.hasMatch())
                    continue;
                if (match.captured(1).toInt() != own) {
                    *wrong = id + u" shows "_s + text;
                    return false;
                }
                m_checked.insert(own);
            }
        }
        return true;
    }
    std::size_t checked() const { return m_checked.size(); }

  private:
    AppWindowDriver& m_app;
    const QRegularExpression m_numbered{uR"(of note (\d+))"_s};
    std::set<int> m_checked;
};

} // namespace

TEST(AppWindowLargeScene, NoteTilesShowTheirOwnTextWhileTheWheelScrollsThePage) {
    constexpr int kNotes = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addNotes(seed, kNotes); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isNoteTile, std::chrono::seconds(30)), nullptr) << "the notes never showed";

    OwnNotes notes(app);
    spinFastChecking(app, notes);
}

namespace {

// Research gets `count` icon tiles (cells a column wide and a row high), each named with its own
// number.
void addIcons(boost::json::object& seed, int count) {
    const boost::json::object note = *AppWindowDriver::sceneAsset(seed, u"a-launch-notes"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array();
    for (int i = 0; i < count; ++i) {
        boost::json::object cell = note;
        cell["id"] = "a-icon-" + std::to_string(i);
        cell["sceneId"] = "s-research";
        cell["name"] = "Icon " + std::to_string(i);
        cell["viewConfig"] = boost::json::object{{"widget_size", 1}, {"widget_rows", 1}};
        assets.push_back(std::move(cell));
    }
}

bool isIconTile(QQuickItem* i) {
    return i->objectName() == u"gridTile"_s && i->parentItem() &&
           AppWindowDriver::cellIdOf(i->parentItem()).startsWith(u"a-icon-"_s);
}

// Checks the drawn icon tiles on screen: the name under each is its own cell's.
class OwnIconNames {
  public:
    explicit OwnIconNames(AppWindowDriver& app)
        : m_app(app) {}
    bool check(QString* wrong) {
        for (QQuickItem* tile : m_app.findItems(isIconTile)) {
            if (!m_app.isOnScreen(tile) || !tile->parentItem()->property("drawnInFull").toBool())
                continue;
            auto* name = tile->findChild<QQuickItem*>(u"name"_s);
            if (!name)
                continue;
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const int own = id.mid(7).toInt();
            const QString shown = name->property("text").toString();
            if (shown != u"Icon %1"_s.arg(own)) {
                *wrong = id + u" is named "_s + shown;
                return false;
            }
            m_checked.insert(own);
        }
        return true;
    }
    std::size_t checked() const { return m_checked.size(); }

  private:
    AppWindowDriver& m_app;
    std::set<int> m_checked;
};

} // namespace

// Icon tiles, the page moved a screen at a time from the top to the end and back, one frame apart:
// a tile the grid hands from a cell that left the view to one that entered it shows the entering
// cell's name, and so do those handed once the page rests.
TEST(AppWindowLargeScene, IconTilesHandedAnotherCellShowItsName) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addIcons(seed, 3000); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isIconTile, std::chrono::seconds(30)), nullptr) << "the icons never showed";
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    QObject* scroll = section->property("scrollArea").value<QObject*>();

    OwnIconNames icons(app);
    QString wrong;
    const double screen = app.window()->height();
    const double last = scroll->property("contentHeight").toDouble() - screen;
    ASSERT_GT(last, 20 * screen);
    const int steps = static_cast<int>(last / screen);
    for (int step = 1; step <= 2 * steps; ++step) {
        const int at = step <= steps ? step : 2 * steps - step;
        scroll->setProperty("contentY", screen * at);
        app.settle(std::chrono::milliseconds(1));
        ASSERT_TRUE(icons.check(&wrong)) << "step " << step << ": " << wrong.toStdString();
    }
    QObject* rows = section->property("section").value<QObject*>()->property("window").value<QObject*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(
        app.waitUntil([&] { return !icons.check(&wrong) || rows->property("pendingCount").toInt() == 0; },
                      std::chrono::seconds(20)));
    ASSERT_TRUE(icons.check(&wrong)) << wrong.toStdString();
    EXPECT_GT(icons.checked(), 1000U);
}

// The page scrolled by the wheel and left at rest in between, as a reader does: while it rests, the
// grid hands the tiles ahead of the view (and a screen past them, the way the page went) their
// notes. Those show their own notes when the next turn of the wheel brings them on screen, also
// after the rests at which the script heap was collected.
TEST(AppWindowLargeScene, NoteTilesHandedWhileThePageRestsShowTheirOwnText) {
    constexpr int kNotes = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addNotes(seed, kNotes); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isNoteTile, std::chrono::seconds(30)), nullptr) << "the notes never showed";
    // The section around the notes: its scroll view, and the grid's window of tiles.
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    QObject* scroll = section->property("scrollArea").value<QObject*>();
    auto* tiles = qobject_cast<tarvik::scene::grid::WidgetGridWindowModel*>(
        section->property("section").value<QObject*>()->property("window").value<QObject*>());
    ASSERT_NE(tiles, nullptr);
    int rests = 0;
    QObject::connect(tiles, &tarvik::scene::grid::WidgetGridWindowModel::restedAfterWork, tiles,
                     [&rests] { ++rests; });

    OwnNotes notes(app);
    QQuickWindow* window = app.window();
    const QPointF over(window->width() * 0.6, window->height() * 0.6);
    QString wrong;
    bool handedAhead = false;
    const auto atRest = [&] {
        const int pending = tiles->pendingCount();
        handedAhead = handedAhead || pending > 0;
        return pending == 0 && !tiles->restPending() && !scroll->property("moving").toBool();
    };
    // Opened and left still, the page rests once before the first turn, however few tiles it
    // made: the script garbage of its opening is collected while the reader looks.
    ASSERT_TRUE(app.waitUntil([&] { return atRest() && !tiles->madeAfresh(); }, std::chrono::seconds(20)))
        << "the page never rested after opening";
    ASSERT_TRUE(notes.check(&wrong)) << wrong.toStdString();
    rests = 0; // from here, the rests after the turns' work
    constexpr std::size_t kEnough = 40;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int turns = 0;
    while ((turns < 12 || notes.checked() < kEnough || rests < 2) &&
           std::chrono::steady_clock::now() < deadline) {
        app.wheel(over, -3);
        ++turns;
        // The frames of the scroll, then the rest.
        ASSERT_TRUE(app.waitUntil([&] { return !notes.check(&wrong) || atRest(); }, std::chrono::seconds(20)))
            << "the page never came to rest after " << turns << " turns";
        ASSERT_TRUE(wrong.isEmpty()) << wrong.toStdString();
        ASSERT_TRUE(notes.check(&wrong)) << wrong.toStdString();
    }
    EXPECT_GE(notes.checked(), kEnough) << "after " << turns << " turns";
    EXPECT_TRUE(handedAhead) << "the grid never had tiles to hand while the page rested";
    EXPECT_GE(rests, 2) << "the grid never rested after its work, in " << turns << " turns";
}

// A scene opened: as the page first rests, its first screen made, the grid draws its pictures of
// every kind once more, ahead of a first scroll, and takes them away a second later. The person sees
// none of it: the grid's part of the window is the same in the frame that draws them as once they
// are gone.
TEST(AppWindowLargeScene, PicturesDrawnAheadOfAFirstScrollLeaveTheGridAsItWas) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addNotes(seed, 40); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isNoteTile, std::chrono::seconds(30)), nullptr) << "the notes never showed";
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    auto* tiles = qobject_cast<tarvik::scene::grid::WidgetGridWindowModel*>(
        section->property("section").value<QObject*>()->property("window").value<QObject*>());
    ASSERT_NE(tiles, nullptr);
    QQuickWindow* window = app.window();
    // The grid's part of the window (the caret of the focused composer blinks elsewhere).
    const auto gridPicture = [&] {
        const QRectF shown = section->mapRectToScene(QRectF(0, 0, section->width(), section->height()))
                                 .intersected(QRectF(0, 0, window->width(), window->height()));
        const qreal ratio = window->effectiveDevicePixelRatio();
        return window->grabWindow().copy(QRectF(shown.topLeft() * ratio, shown.size() * ratio).toRect());
    };
    // Told after the grid's own handler of the rest, which draws the pictures: a grab there renders
    // the frame that holds them.
    std::optional<QImage> drawing;
    QObject::connect(tiles, &tarvik::scene::grid::WidgetGridWindowModel::restedAfterWork, tiles, [&] {
        if (!drawing && !tarvik::widgets::picturenode::kindsDrawnAhead(window))
            drawing = gridPicture();
    });
    ASSERT_TRUE(app.waitUntil([&] { return drawing.has_value(); }, std::chrono::seconds(20)))
        << "the page never rested after opening";
    ASSERT_TRUE(tarvik::testing::waitForPicturesDrawnAhead(app))
        << "the pictures drawn ahead were never taken away";
    ASSERT_TRUE(app.waitUntil([&] { return tiles->pendingCount() == 0 && !tiles->restPending(); },
                              std::chrono::seconds(20)));
    const QImage rested = gridPicture();
    ASSERT_FALSE(rested.isNull());
    EXPECT_TRUE(*drawing == rested) << "the frame that drew the pictures ahead showed them";
}

// The wheel turned a notch at a time, down and then back up, as a reader reads: at every frame
// drawn, each tile that lies in the page's visible part is shown, also those cut by its top or
// bottom edge. The grid hides the tiles it keeps off screen, and shows them again only as the band
// the grid's top lies in changes, so a band that is too narrow leaves a row in view hidden.
TEST(AppWindowLargeScene, EveryTileInTheVisiblePartIsShownWhileTheWheelTurnsANotchAtATime) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addNotes(seed, 240); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isNoteTile, std::chrono::seconds(30)), nullptr) << "the notes never showed";
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    auto* scroll = qobject_cast<QQuickItem*>(section->property("scrollArea").value<QObject*>());
    ASSERT_NE(scroll, nullptr);
    QQuickWindow* window = app.window();

    // Each frame: the cells (a tile's loader sits in its cell) the visible part overlaps, and the
    // first of them found hidden. The driver's search skips hidden items, so the section's items are
    // walked here, hidden ones too.
    int frames = 0;
    int hiddenFrames = 0;
    QString firstHidden;
    const std::function<void(QQuickItem*, QList<QQuickItem*>&)> cellsUnder = [&](QQuickItem* item,
                                                                                 QList<QQuickItem*>& cells) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == u"gridTile"_s)
                cells.append(item);
            else if (!child->inherits("QQuickWebEngineView"))
                cellsUnder(child, cells);
        }
    };
    const auto checkFrame = [&] {
        ++frames;
        const QRectF view = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        QList<QQuickItem*> cells;
        cellsUnder(section, cells);
        for (QQuickItem* cell : cells) {
            if (!cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height())).intersects(view) ||
                AppWindowDriver::cellShows(cell))
                continue;
            if (hiddenFrames++ == 0)
                firstHidden = AppWindowDriver::cellIdOf(cell) + u" at contentY "_s +
                              QString::number(scroll->property("contentY").toDouble());
            return;
        }
    };
    const QMetaObject::Connection perFrame =
        QObject::connect(window, &QQuickWindow::frameSwapped, checkFrame);

    const QPointF over(window->width() * 0.6, window->height() * 0.6);
    const auto turn = [&](double notches, int times) {
        for (int i = 0; i < times; ++i) {
            app.wheel(over, notches);
            ASSERT_TRUE(app.waitUntil([&] { return !scroll->property("moving").toBool(); },
                                      std::chrono::seconds(10)));
        }
    };
    turn(-1, 24);
    const double down = scroll->property("contentY").toDouble();
    turn(1, 12);
    const double back = scroll->property("contentY").toDouble();
    QObject::disconnect(perFrame);

    // Far enough for rows to have come and gone more than once each way.
    EXPECT_GT(down, 1000.0) << "the wheel did not move the page down";
    EXPECT_LT(back, down - 500.0) << "the wheel did not move the page back up";
    EXPECT_GT(frames, 24);
    EXPECT_EQ(hiddenFrames, 0) << "in " << hiddenFrames << " of " << frames
                               << " frames a tile in view was hidden, first " << firstHidden.toStdString();
}

namespace {

// Research gets `count` to-do lists in the application's own list view, each with one to three
// items that carry the list's own number (and, `withIds`, ids a tap in select mode can mark).
void addLists(boost::json::object& seed, int count, bool withIds = false) {
    for (auto& world : seed["worlds"].as_array()) {
        auto& record = world.as_object()["record"].as_object();
        if (auto* flags = record.if_contains("featureFlags"); flags && flags->is_object())
            flags->as_object()["panewrightListRenderer"] = false;
    }
    const boost::json::object list = *AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const int length = 1 + i % 3;
        boost::json::object cell = list;
        cell["id"] = "a-list-" + n;
        cell["sceneId"] = "s-research";
        cell["name"] = "List " + n;
        boost::json::object data = cell["widgetData"].as_object();
        boost::json::array items;
        for (int r = 0; r < length; ++r) {
            boost::json::object item{{"title", "Item " + std::to_string(r) + " of list " + n}};
            if (withIds)
                item["externalId"] = "i-" + n + "-" + std::to_string(r);
            items.push_back(std::move(item));
        }
        data["items"] = std::move(items);
        data["totalItems"] = length;
        cell["widgetData"] = std::move(data);
        assets.push_back(std::move(cell));
    }
}

bool isListTile(QQuickItem* i) {
    return i->objectName() == u"gridTile"_s && i->parentItem() &&
           AppWindowDriver::cellIdOf(i->parentItem()).startsWith(u"a-list-"_s);
}

// Checks the drawn list tiles on screen: each shows its own list's items, all of them, in order.
class OwnItems {
  public:
    explicit OwnItems(AppWindowDriver& app)
        : m_app(app) {}
    bool check(QString* wrong) {
        for (QQuickItem* tile : m_app.findItems(isListTile)) {
            // A tile still being made shows its placeholder.
            if (!m_app.isOnScreen(tile) || !tile->parentItem()->property("drawnInFull").toBool() ||
                tile->property("status").toInt() != 1 /* Loader.Ready */)
                continue;
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const int own = id.mid(7).toInt();
            QStringList items;
            for (const QString& text : tarvik::testing::drawnTexts(tile))
                if (m_item.match(text).hasMatch())
                    items << text;
            QStringList expected;
            for (int r = 0; r < 1 + own % 3; ++r)
                expected << u"Item %1 of list %2"_s.arg(r).arg(own);
            if (items != expected) {
                *wrong = id + u" shows "_s + items.join(u", "_s);
                return false;
            }
            m_checked.insert(own);
        }
        return true;
    }
    std::size_t checked() const { return m_checked.size(); }

  private:
    AppWindowDriver& m_app;
    const QRegularExpression m_item{uR"(^Item \d+ of list \d+$)"_s};
    std::set<int> m_checked;
};

} // namespace

TEST(AppWindowLargeScene, ListTilesHandedAnotherListShowAllOfItsItems) {
    constexpr int kLists = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addLists(seed, kLists); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isListTile, std::chrono::seconds(30)), nullptr) << "the lists never showed";

    // Tiles leave at the top and are handed to the lists entering at the bottom, which have one, two
    // or three items where the one before had another number of them.
    OwnItems lists(app);
    spinFastChecking(app, lists);
}

namespace {

// Research gets `count` cells of a payload kind ("chart"), 4 columns by 2 rows: cell n ("a-chart-n",
// "Chart n") shows the payload `widgetData(n)` makes.
void addCells(boost::json::object& seed, int count, const std::string& kind, const char* icon,
              const std::function<boost::json::object(int)>& widgetData) {
    const boost::json::object note = *AppWindowDriver::sceneAsset(seed, u"a-launch-notes"_s);
    auto& assets = (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array();
    const std::string name = char(std::toupper(kind[0])) + kind.substr(1) + " ";
    for (int i = 0; i < count; ++i) {
        boost::json::object cell = note;
        cell["id"] = "a-" + kind + "-" + std::to_string(i);
        cell["sceneId"] = "s-research";
        cell["type"] = "tarvik/" + kind;
        cell["name"] = name + std::to_string(i);
        cell["icon"] = icon;
        cell["viewConfig"] = boost::json::object{{"widget_size", 4}, {"widget_rows", 2}};
        cell["fields"] = boost::json::object{};
        cell["widgetData"] = widgetData(i);
        assets.push_back(std::move(cell));
    }
}

// Research gets `count` bar charts, each of its own values: chart n's first bar is n high.
void addCharts(boost::json::object& seed, int count) {
    addCells(seed, count, "chart", "chart.bar", [](int i) {
        boost::json::array points;
        for (int p = 0; p < 4; ++p)
            points.push_back(
                boost::json::object{{"x", 1740787200 + p * 86400}, {"y", p == 0 ? i : p + i % 5}});
        return boost::json::object{
            {"type", "chart"},
            {"chartType", "bar"},
            {"series", boost::json::array{boost::json::object{{"label", "Visits"}, {"dataPoints", points}}}}};
    });
}

// Research gets `count` metrics, each with a line of its own values: metric n's line starts at n, is
// 2 to 5 values long and rises or falls (its colour).
void addMetrics(boost::json::object& seed, int count) {
    addCells(seed, count, "metric", "chart.line.uptrend.xyaxis", [](int i) {
        boost::json::array line{i};
        for (int v = 1; v < 2 + i % 4; ++v)
            line.push_back(i + (v * 7 + i) % 11);
        const bool up = i % 2 == 0;
        return boost::json::object{{"type", "metric"},
                                   {"label", "Visits " + std::to_string(i)},
                                   {"value", std::to_string(i)},
                                   {"trend", up ? "up" : "down"},
                                   {"trendValue", up ? "+4%" : "-4%"},
                                   {"sparkline", line}};
    });
}

// Whether an item is the tile of a cell whose id starts with `prefix`.
std::function<bool(QQuickItem*)> tileOfCells(const QString& prefix) {
    return [prefix](QQuickItem* i) {
        return i->objectName() == u"gridTile"_s && i->parentItem() &&
               AppWindowDriver::cellIdOf(i->parentItem()).startsWith(prefix);
    };
}

// Checks the tiles on screen of cells whose ids are `prefix` and a number: each one's picture item
// (a chart's plot, a metric's sparkline) draws its own cell's values, the first of which is the
// cell's number, and the picture it shows is of what it draws now (not of the cell the tile showed
// before).
template <class Picture> class OwnPictures {
  public:
    using Drawing = typename std::decay_t<decltype(std::declval<const Picture&>().drawing())>::value_type;
    // `first` reads a drawing's first value; none when it has none.
    OwnPictures(AppWindowDriver& app, const QString& prefix,
                std::function<std::optional<double>(const Drawing&)> first)
        : m_app(app)
        , m_prefix(prefix)
        , m_first(std::move(first)) {}
    bool check(QString* wrong) {
        for (QQuickItem* tile : m_app.findItems(tileOfCells(m_prefix))) {
            if (!m_app.isOnScreen(tile) || !tile->parentItem()->property("drawnInFull").toBool())
                continue;
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const auto* picture = find(tile);
            if (!picture)
                continue;
            const auto drawing = picture->drawing();
            if (!drawing || m_first(*drawing) != id.mid(m_prefix.size()).toInt()) {
                *wrong = id + u" draws another cell's values"_s;
                return false;
            }
            if (!picture->shownDrawing() || !(*picture->shownDrawing() == *drawing)) {
                *wrong = id + u" shows the picture of another cell"_s;
                return false;
            }
            m_checked.insert(id);
        }
        return true;
    }
    std::size_t checked() const { return m_checked.size(); }

  private:
    static const Picture* find(const QQuickItem* item) {
        if (const auto* picture = qobject_cast<const Picture*>(item))
            return item->isVisible() ? picture : nullptr;
        for (const QQuickItem* child : item->childItems())
            if (const auto* picture = find(child))
                return picture;
        return nullptr;
    }

    AppWindowDriver& m_app;
    QString m_prefix;
    std::function<std::optional<double>(const Drawing&)> m_first;
    std::set<QString> m_checked;
};

} // namespace

TEST(AppWindowLargeScene, ChartTilesHandedAnotherChartShowItsPicture) {
    constexpr int kCharts = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addCharts(seed, kCharts); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(tileOfCells(u"a-chart-"_s), std::chrono::seconds(30)), nullptr)
        << "the charts never showed";

    OwnPictures<tarvik::widgets::ChartPlot> charts(
        app, u"a-chart-"_s, [](const tarvik::widgets::ChartDrawing& d) -> std::optional<double> {
            if (d.series.empty() || d.series[0].points.empty())
                return std::nullopt;
            return d.series[0].points[0].y;
        });
    spinFastChecking(app, charts);
}

TEST(AppWindowLargeScene, MetricTilesHandedAnotherMetricShowItsLine) {
    constexpr int kMetrics = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addMetrics(seed, kMetrics); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(tileOfCells(u"a-metric-"_s), std::chrono::seconds(30)), nullptr)
        << "the metrics never showed";

    OwnPictures<tarvik::widgets::Sparkline> lines(
        app, u"a-metric-"_s, [](const tarvik::widgets::SparklineDrawing& d) -> std::optional<double> {
            if (d.values.isEmpty())
                return std::nullopt;
            return d.values.front();
        });
    spinFastChecking(app, lines);
}

namespace {

// Checks the drawn note and list tiles on screen: each shows only texts of its own kind and number
// (a tile handed a cell of the other kind draws that kind's view), a note its own text and a list
// all of its items.
class OwnKinds {
  public:
    explicit OwnKinds(AppWindowDriver& app)
        : m_app(app)
        , m_lists(app) {}
    bool check(QString* wrong) {
        if (!m_lists.check(wrong))
            return false;
        const auto either = [](QQuickItem* i) { return isNoteTile(i) || isListTile(i); };
        for (QQuickItem* tile : m_app.findItems(either)) {
            if (!m_app.isOnScreen(tile) || !tile->parentItem()->property("drawnInFull").toBool() ||
                tile->property("status").toInt() != 1 /* Loader.Ready */)
                continue;
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const QString kind = isNoteTile(tile) ? u"note"_s : u"list"_s;
            const QString own = id.mid(7);
            bool ownText = false;
            for (const QString& text : tarvik::testing::drawnTexts(tile)) {
                const auto match = m_numbered.match(text);
                if (!match.hasMatch())
                    continue;
                if (match.captured(1) != kind || match.captured(2) != own) {
                    *wrong = id + u" shows "_s + text;
                    return false;
                }
                ownText = true;
            }
            // A note tile draws its heading whatever its size.
            if (kind == u"note"_s) {
                if (!ownText) {
                    *wrong = id + u" shows no text of its note"_s;
                    return false;
                }
                m_notes.insert(own.toInt());
            }
        }
        return true;
    }
    std::size_t checked() const { return m_notes.size() + m_lists.checked(); }
    std::size_t listsChecked() const { return m_lists.checked(); }

  private:
    AppWindowDriver& m_app;
    OwnItems m_lists;
    const QRegularExpression m_numbered{uR"(of (note|list) (\d+))"_s};
    std::set<int> m_notes;
};

} // namespace

// Notes and lists in one scene, the page moved a screen at a time, one frame apart: a tile entering
// the view takes the row of a tile of its kind away from the view or, with none, the row of a tile
// of the other kind. Each draws its own cell's view and texts.
TEST(AppWindowLargeScene, TilesHandedACellOfAnotherKindShowItsOwnView) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        addNotes(seed, 120);
        addLists(seed, 60);
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isListTile, std::chrono::seconds(30)), nullptr) << "the lists never showed";

    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    QObject* scroll = section->property("scrollArea").value<QObject*>();

    // A screen at a time, one frame apart, as the scroll bar dragged fast moves it: a step brings a
    // screen of tiles, more than rows of their kinds are free.
    OwnKinds tiles(app);
    QString wrong;
    const double screen = app.window()->height();
    const double last = scroll->property("contentHeight").toDouble() - screen;
    ASSERT_GT(last, 10 * screen);
    for (int step = 1; step * screen <= last; ++step) {
        scroll->setProperty("contentY", screen * step);
        app.settle(std::chrono::milliseconds(1));
        ASSERT_TRUE(tiles.check(&wrong)) << "step " << step << ": " << wrong.toStdString();
    }
    // At rest, the tiles that waited get their rows, and show their own cells too.
    QObject* rows = section->property("section").value<QObject*>()->property("window").value<QObject*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(
        app.waitUntil([&] { return !tiles.check(&wrong) || rows->property("pendingCount").toInt() == 0; },
                      std::chrono::seconds(20)));
    ASSERT_TRUE(tiles.check(&wrong)) << wrong.toStdString();
    EXPECT_GT(tiles.listsChecked(), 0U);
    EXPECT_GT(tiles.checked(), 60U);
}

namespace {

// Checks the drawn list tiles on screen: each shows its own list's items, and its tile is laid out
// at its own cell's frame (not at the height of the cell its row had before).
class OwnListsAtTheirSize {
  public:
    explicit OwnListsAtTheirSize(AppWindowDriver& app)
        : m_app(app)
        , m_lists(app) {}
    bool check(QString* wrong) {
        if (!m_lists.check(wrong))
            return false;
        for (QQuickItem* tile : m_app.findItems(isListTile)) {
            QQuickItem* cell = tile->parentItem();
            auto* made = tile->property("item").value<QQuickItem*>();
            if (!m_app.isOnScreen(tile) || !cell->property("drawnInFull").toBool() || !made)
                continue;
            const double height = cell->property("tileHeight").toDouble();
            if (made->height() != height || made->width() != cell->property("tileWidth").toDouble()) {
                *wrong = AppWindowDriver::cellIdOf(cell) +
                         u" is laid out %1 high in a frame %2 high"_s.arg(made->height()).arg(height);
                return false;
            }
            m_heights.insert(height);
        }
        return true;
    }
    std::size_t checked() const { return m_lists.checked(); }
    std::size_t heights() const { return m_heights.size(); }

  private:
    AppWindowDriver& m_app;
    OwnItems m_lists;
    std::set<double> m_heights;
};

} // namespace

// Lists of two heights, the page moved a screen at a time and then left at rest: a tile entering
// the view takes a row of a list of its own height where one is free or away from the view, and
// of the other height otherwise. Each shows its own items in its own frame.
TEST(AppWindowLargeScene, ListTilesOfTwoHeightsShowTheirItemsInTheirOwnFrames) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        addLists(seed, 160);
        for (auto& cell : (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"].as_array()) {
            auto& c = cell.as_object();
            const std::string id(c["id"].as_string());
            if (id.rfind("a-list-", 0) == 0)
                c["viewConfig"] = boost::json::object{{"widget_size", 2},
                                                      {"widget_rows", 2 + std::stoi(id.substr(7)) / 2 % 2}};
        }
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isListTile, std::chrono::seconds(30)), nullptr) << "the lists never showed";
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    QObject* scroll = section->property("scrollArea").value<QObject*>();
    QObject* rows = section->property("section").value<QObject*>()->property("window").value<QObject*>();
    ASSERT_NE(rows, nullptr);

    OwnListsAtTheirSize lists(app);
    QString wrong;
    const double screen = app.window()->height();
    const double last = scroll->property("contentHeight").toDouble() - screen;
    ASSERT_GT(last, 5 * screen);
    // Down and back up, one frame apart; at rest the tiles that waited get their rows.
    for (const int way : {1, -1}) {
        for (int step = 1; step * screen <= last; ++step) {
            scroll->setProperty("contentY", way > 0 ? screen * step : last - screen * step);
            app.settle(std::chrono::milliseconds(1));
            ASSERT_TRUE(lists.check(&wrong)) << "step " << step << ": " << wrong.toStdString();
        }
        ASSERT_TRUE(
            app.waitUntil([&] { return !lists.check(&wrong) || rows->property("pendingCount").toInt() == 0; },
                          std::chrono::seconds(20)));
        ASSERT_TRUE(lists.check(&wrong)) << wrong.toStdString();
    }
    EXPECT_EQ(lists.heights(), 2U);
    EXPECT_GT(lists.checked(), 60U);
}

// In select mode, a marked item's badge goes with its row: when the tile that showed it is handed a
// shorter list, the row it sat on is no longer shown, and neither is the badge.
TEST(AppWindowLargeScene, ABadgeOfAMarkedItemLeavesWithItsRow) {
    constexpr int kLists = 240;
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) { addLists(seed, kLists, true); };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_NE(app.waitForItem(isListTile, std::chrono::seconds(30)), nullptr) << "the lists never showed";
    QQuickItem* section = waitForGridSection(app);
    ASSERT_NE(section, nullptr);
    QObject* scroll = section->property("scrollArea").value<QObject*>();
    QObject* rows = section->property("section").value<QObject*>()->property("window").value<QObject*>();
    ASSERT_NE(rows, nullptr);
    QQuickWindow* window = app.window();
    const QPointF over(window->width() * 0.6, window->height() * 0.6);

    // A list of three items, the first one the grid has made, brought on screen (the first
    // screen's tiles may still be coming, and the scene's other cells come before the lists).
    QString marked;
    QQuickItem* markedTile = nullptr;
    const auto firstListOfThree = [&] {
        int lowest = kLists;
        for (QQuickItem* tile : app.findItems(isListTile)) {
            const QString id = AppWindowDriver::cellIdOf(tile->parentItem());
            const int n = id.mid(7).toInt();
            if (n % 3 == 2 && n < lowest) {
                lowest = n;
                marked = id;
                markedTile = tile;
            }
        }
        return markedTile != nullptr;
    };
    // The lists share one place in the seed, so their order on the page differs from run to run: the
    // tiles the page opens with hold no list of three in about one run of twenty-five. Once the page
    // is at rest with none, the wheel turns it down until one comes.
    const auto atRest = [&] {
        return rows->property("pendingCount").toInt() == 0 && !scroll->property("moving").toBool();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int turns = 0;
    while (!firstListOfThree() && std::chrono::steady_clock::now() < deadline) {
        if (app.waitUntil([&] { return firstListOfThree() || atRest(); }, std::chrono::seconds(20)) &&
            !firstListOfThree()) {
            app.wheel(over, -3);
            ++turns;
        }
    }
    ASSERT_NE(markedTile, nullptr) << "no list of three items after " << turns << " turns of the wheel";
    app.scrollIntoView(markedTile);
    ASSERT_TRUE(app.waitUntil([&] { return app.isOnScreen(markedTile); }))
        << "the list does not come on screen";
    ASSERT_TRUE(app.pickFromTileMenu(marked, u"Select"_s)) << "no Select entry";
    app.settle(std::chrono::milliseconds(300));

    // Its last item.
    const QString last = u"Item 2 of list %1"_s.arg(marked.mid(7));
    QQuickItem* row = app.waitForItem([&last](QQuickItem* i) {
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ListItemRow"_s) &&
               i->property("look").value<QObject*>()->property("title").toString() == last;
    });
    ASSERT_TRUE(row) << "no row of " << last.toStdString();
    app.click(row);
    const auto badges = [&] {
        return app.findItems(
            [](QQuickItem* i) { return i->objectName() == u"itemBadge"_s && i->isVisible(); });
    };
    ASSERT_TRUE(app.waitUntil([&] { return !badges().isEmpty(); })) << "no badge on the row";

    // Every badge drawn sits on a row that is drawn.
    const auto badgeOnHiddenRow = [&]() -> QString {
        for (QQuickItem* badge : badges()) {
            auto* anchor = badge->property("modelData").value<QQuickItem*>();
            if (!anchor || !anchor->isVisible())
                return u"a badge \"%1\" on a row that is not drawn"_s.arg(
                    badge->property("label").toString());
        }
        return {};
    };
    for (int spin = 0; spin < 30; ++spin) {
        app.wheel(over, -4);
        app.settle(std::chrono::milliseconds(10));
        ASSERT_EQ(badgeOnHiddenRow().toStdString(), "") << "after " << spin + 1 << " spins";
    }
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(badgeOnHiddenRow().toStdString(), "");
}
