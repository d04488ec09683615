#pragma once

// Drives the program's real window in a test: the program (AppProgram, the same composition root
// as `tarvik`) over the development server's seeded workspace on 127.0.0.1, its window loaded by
// its qrc path with every asynchronous loader, and real input events (QTest mouse, key and drag
// events on the QQuickWindow). Use it for every behaviour a user reaches by a click, a drag, a key
// or a window close.
//
//   tarvik::testing::AppWindowDriver app;              // signed in as the seed's user
//   ASSERT_TRUE(app.start()) << app.failure();
//   app.openScene(u"Launch"_s);                        // clicks the scene in the sidebar
//   QQuickItem* tile = app.waitForTile(u"a-launch-notes"_s);
//   app.drag(tile, app.centerOf(other));               // press, move in steps, release
//   app.key(Qt::Key_Q, Qt::ControlModifier);
//
// Options: signedIn false shows the sign-in screen; assumeTray takes the desktop as having a tray
// (offscreen has none); `prepare` runs on the dev server before the program starts (to add or
// override routes, or to script failures); `editSeed` changes the seed before the server is made
// (more cells, a cell in a layer). Helpers: sceneAsset() finds a cell of the seed to edit;
// pickFromTileMenu() and openCell() reach a cell's menu and its detail sheet. Waits process
// events until a condition holds or the wait's time is up (no sleeps). One driver at a time per process.

#include "DevServer.h"

#include <boost/json.hpp>

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {
struct DeviceDependencies;
}
namespace tarvik::program {
class AppProgram;
}
namespace tarvik::shell {
class ShellServices;
}

namespace tarvik::testing {

class AppWindowDriver {
  public:
    struct Options {
        bool signedIn = true;
        bool assumeTray = false;
        std::function<void(devserver::DevServer&)> prepare;
        // Changes the seed (the parsed seed.json) before the dev server is made from it.
        std::function<void(boost::json::object&)> editSeed;
        // The path of a server installed beneath one ("/tarvik"): the program's server address ends
        // with it, and the dev server answers beneath it.
        QString serverPath;
        // The window's size once shown.
        QSize size{1200, 800};
        // Writes to the shared settings file (its server setting already written) before the program
        // starts: what another program, or an earlier run, left in it.
        std::function<void(model::Settings&)> editSharedSettings;
        // The seed's jobs strips (its "tarvik/runner" cells). Off by default: a strip's jobs arrive
        // after the cells and move them down, under a click aimed at where a cell was.
        bool jobsStrips = false;
        // Changes the on-device tools' dependencies before the program makes them.
        std::function<void(device::DeviceDependencies&)> device;
    };

    AppWindowDriver();
    explicit AppWindowDriver(Options options);
    ~AppWindowDriver();
    AppWindowDriver(const AppWindowDriver&) = delete;
    AppWindowDriver& operator=(const AppWindowDriver&) = delete;

    // Starts the server and the program, shows the window (signed in when asked) and waits for its
    // first frame. False with failure() saying why.
    bool start();
    QString failure() const { return m_failure; }

    devserver::DevServer& server() { return *m_server; }
    program::AppProgram& program() { return *m_program; }
    shell::ShellServices& services();
    QQuickWindow* window() const;
    // The seed's e-mail and password.
    QString email() const;
    QString password() const;

    // --- finding what is on screen ---------------------------------------------------------------
    using Match = std::function<bool(QQuickItem*)>;
    // The first visible item (depth first, popups included) that matches; null when none.
    QQuickItem* findItem(const Match& match) const;
    QQuickItem* findItem(const QString& objectName) const;
    // Waits for one to appear.
    QQuickItem* waitForItem(const Match& match, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    QQuickItem* waitForItem(const QString& objectName,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Every visible item that matches.
    QList<QQuickItem*> findItems(const Match& match) const;
    // The first item under `root` (depth first, shown or not) that matches; null when none.
    static QQuickItem* findUnder(QQuickItem* root, const Match& match);
    // An item whose "text" property is `text` (a Text, a button, a field).
    static bool hasText(QQuickItem* item, const QString& text);
    // Whether the item draws a text of its own: a Text, or the widget views' one-line text.
    static bool isTextItem(const QQuickItem* item);
    // Whether the item and its parents are visible and it lies (partly) inside the window.
    bool isOnScreen(QQuickItem* item) const;
    // Waits until `done` holds.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Lets the window lay out and draw, and queued work run, for `duration`.
    void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(50));

    // --- input -----------------------------------------------------------------------------------
    QPointF centerOf(QQuickItem* item) const; // in window coordinates
    // Scrolls the scroll views around `item` until its centre shows (click() does this first).
    void scrollIntoView(QQuickItem* item);
    // Clicks the item's centre once it is scrolled into view; an item the scrolling removed is not
    // clicked (failure() says so).
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
    void click(QPointF windowPoint, Qt::MouseButton button = Qt::LeftButton);
    // Two clicks in quick succession on the item's centre (a double click).
    void doubleClick(QQuickItem* item);
    // Clicks the first visible item showing `text`; false when there is none.
    bool clickText(const QString& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Presses on `item`, moves to `to` in small steps (past the drag threshold, with the pauses a
    // press-and-hold needs when `hold` is set) and releases there.
    void drag(QQuickItem* item, QPointF to, std::chrono::milliseconds hold = std::chrono::milliseconds(0));
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Turns the mouse wheel over `windowPoint` by `notches` (120 eighths of a degree each; positive
    // is away from the user), with the modifiers held, as the window system hands a wheel to the
    // window.
    void wheel(QPointF windowPoint, double notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types text into the item that has the focus.
    void type(const QString& text);
    // Closes the window as the window system's close button does.
    void closeWindow();
    // Resizes the window to `width` (its height kept), as a person dragging its edge does, and
    // waits until the main view shows the layout of that width (the stack of pages of a narrow
    // window, or the columns) and the window has drawn it. False when it never did.
    bool setWindowWidth(int width);

    // The seed's cell `assetId` (in any world's scene), to edit in `editSeed`; null when none.
    static boost::json::object* sceneAsset(boost::json::object& seed, const QString& assetId);
    // The seed's scene `sceneId`; null when none.
    static boost::json::object* seedScene(boost::json::object& seed, const QString& sceneId);

    // Waits for a visible item named `objectName` that has been laid out (its width above 0): a
    // sheet or a part of one once it shows.
    QQuickItem* waitForShown(const QString& objectName,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until no visible item is named `objectName`.
    bool waitUntilGone(const QString& objectName,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether `item` is `ancestor` or lies inside it.
    static bool isWithin(QQuickItem* item, QQuickItem* ancestor);
    // Waits until `item` shows, laid out, and has stopped moving and changing size (a tile and the
    // rows in it are laid out over several frames, and a click on a row still moving may land on
    // the next one); false when it is gone or never came to rest.
    bool waitUntilStill(QQuickItem* item, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // --- jobs ------------------------------------------------------------------------------------
    // Clicks New Job in the open scene's toolbar and waits until the new job is docked; false when
    // there was no button or nothing was docked.
    bool startNewJob();
    // startNewJob, then waits until the dock's frame has come to rest (its entrance over): the
    // frame, or null when something on the way failed.
    QQuickItem* dockNewJob();

    // --- menus -----------------------------------------------------------------------------------
    // A menu entry showing `text`, once a menu shows it.
    QQuickItem* waitForMenuEntry(const QString& text,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether the menu of the entry is open (its entrance over).
    static bool menuIsOpen(QQuickItem* entry);
    // Waits until the entry's menu is open and the entry has stopped moving (the menu grows and
    // moves while its rows are laid out); false when it is gone or never came to rest.
    bool waitUntilAtRest(QQuickItem* entry);
    // Where the entry's menu lies in the window (its panel); empty when the entry is in no menu.
    static QRectF menuRect(QQuickItem* entry);
    // Runs `open` (a click that opens a menu; false when it found nothing to click), waits for the
    // entry showing `text` to come to rest in the open menu and clicks it. A menu may be made again
    // while it opens, so this is repeated (three times at most) until the menu took the click: an
    // entry with a submenu opens it, any other closes the menu. False when it never did.
    bool pickFromMenu(const std::function<bool()>& open, const QString& text);
    // The menus that show now (each once, submenus as menus of their own).
    QList<QObject*> shownMenus() const;
    // Puts the pointer where a window system would have it for a click at `windowPoint`: a menu
    // opened at the pointer opens there.
    void pointAt(QPointF windowPoint);
    // A right click on the item once it is still, with the pointer on it; false when it is gone or
    // never came to rest.
    bool rightClick(QQuickItem* item);
    // Opens the menu of the button (a click on it) and picks `text` from it (pickFromMenu).
    bool pickFromButtonMenu(const QString& buttonName, const QString& text);

    // --- the program's own steps ------------------------------------------------------------------
    // Clicks the scene named `name` in the sidebar and waits for its page to show it.
    bool openScene(const QString& name);
    // Whether `item` is the grid tile of the cell `assetId` on the scene page.
    static bool isTileOf(QQuickItem* item, const QString& assetId);
    // The cell a grid delegate stands for (read from its row, as its clicks read it).
    static QString cellIdOf(const QQuickItem* cell);
    // Whether a grid delegate shows its cell: its tile or its placeholder shows (a hidden cell
    // keeps its place in the grid and hides every part that draws or holds something).
    static bool cellShows(const QQuickItem* cell);
    // Waits for the cell's tile on the open scene's page.
    QQuickItem* waitForTile(const QString& assetId,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Opens the cell's menu with a right click on its tile and picks `text` from it (pickFromMenu).
    bool pickFromTileMenu(const QString& assetId, const QString& text);
    // Opens the cell of the open scene in its detail sheet with a click on its tile's top edge (its
    // title) and waits for the sheet. A busy machine may still be laying the grid out when the tile
    // first shows: it clicks again then.
    bool openCell(const QString& assetId);

  private:
    Options m_options;
    QTemporaryDir m_folder;
    std::unique_ptr<devserver::DevServer> m_server;
    std::unique_ptr<program::AppProgram> m_program;
    QString m_failure;
};

} // namespace tarvik::testing
