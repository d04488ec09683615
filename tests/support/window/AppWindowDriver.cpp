/*
 * Runs the whole program in the test's process against a local dev server and drives its window as
 * a user would. start prepares the seed, the server, the settings, the program and the window, in
 * that order, then signs in if asked; when it returns false, m_failure says why. The finders walk
 * the visible item tree, the waiting methods repeat a check until it holds or time runs out, and
 * the input methods send events and then settle. Views may delete items while events run, so
 * several methods hold a QPointer across such a wait.
 */
#include "AppWindowDriver.h"

#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "program/AppProgram.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"
#include "support/OfflineServices.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::testing {

namespace {

// Walks depth first, a parent before its children. A hidden item ends its branch, since its
// children are not visible either. Without firstOnly the walk goes on below a match, so nested
// matches are collected too; with it, out gets one item at most.
void collect(QQuickItem* item, const AppWindowDriver::Match& match, QList<QQuickItem*>& out, bool firstOnly) {
    if (!item || !item->isVisible()) {
        return;
    }
    // Tested before the web view check below, so a web view itself can be found although its
    // children cannot.
    if (match(item)) {
        out.append(item);
        if (firstOnly) {
            return;
        }
    }
    // A web view's own children are the browser engine's drawing items, whose classes are built
    // without type information: nothing a test looks for lives there, and a member call on one
    // stops the sanitizer build's type check.
    if (item->inherits("QQuickWebEngineView")) {
        return;
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        collect(child, match, out, firstOnly);
        if (firstOnly && !out.isEmpty()) {
            return;
        }
    }
}

} // namespace

AppWindowDriver::AppWindowDriver()
    : AppWindowDriver(Options{}) {}

AppWindowDriver::AppWindowDriver(Options options)
    : m_options(std::move(options)) {}

AppWindowDriver::~AppWindowDriver() {
    m_program.reset(); // the window and the services before the server they talk to
    m_server.reset();
}

// Needs the program that start makes; window() may be called earlier and then returns null.
shell::ShellServices& AppWindowDriver::services() {
    return m_program->shell().services();
}

QQuickWindow* AppWindowDriver::window() const {
    return m_program ? m_program->shell().window() : nullptr;
}

// Empty when the seed's user has no email or when it is not a string. The server must exist, as it
// holds the seed.
QString AppWindowDriver::email() const {
    const boost::json::value* email = m_server->seed().user().if_contains("email");
    return email && email->is_string()
               ? QString::fromUtf8(email->as_string().data(), qsizetype(email->as_string().size()))
               : QString();
}

QString AppWindowDriver::password() const {
    return m_server->seed().password();
}

namespace {

// Takes the seed's "tarvik/runner" cells out of every scene.
void dropRunnerCells(boost::json::value& value) {
    if (value.is_array()) {
        auto& array = value.as_array();
        // The iterator is advanced in the else branch alone, because erase already returns the
        // next element. With a runner cell followed by a text cell, the erase leaves it on the
        // text cell, and a further step would skip that one.
        for (auto it = array.begin(); it != array.end();) {
            const auto* object = it->if_object();
            const auto* type = object ? object->if_contains("type") : nullptr;
            if (type && type->is_string() && type->as_string() == "tarvik/runner")
                it = array.erase(it);
            else
                dropRunnerCells(*it++);
        }
    } else if (value.is_object()) {
        // Matching objects are removed as array elements. One that is the value of a key stays,
        // and the search goes on inside it.
        for (auto& entry : value.as_object())
            dropRunnerCells(entry.value());
    }
}

} // namespace

bool AppWindowDriver::start() {
    // The seed is parsed here when something in it has to change; otherwise SeedState reads the
    // file itself.
    if (m_options.editSeed || !m_options.jobsStrips) {
        QFile file(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED));
        if (!file.open(QIODevice::ReadOnly)) {
            m_failure = u"the seed could not be read"_s;
            return false;
        }
        const QByteArray text = file.readAll();
        boost::json::value seed =
            boost::json::parse(std::string_view(text.constData(), std::size_t(text.size())));
        if (!m_options.jobsStrips)
            dropRunnerCells(seed);
        // Runs after the runner cells were dropped, so an edit can put such cells back.
        if (m_options.editSeed)
            m_options.editSeed(seed.as_object());
        m_server = std::make_unique<devserver::DevServer>(devserver::SeedState::fromJson(seed));
    } else {
        m_server = std::make_unique<devserver::DevServer>(
            devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
    }
    m_server->server().setMountPath(m_options.serverPath.toUtf8());
    // The hook gets the server before it is started, so what it sets up is in place for the first
    // request.
    if (m_options.prepare) {
        m_options.prepare(*m_server);
    }
    if (!m_server->start()) {
        m_failure = u"the dev server did not start"_s;
        return false;
    }
    // Built after the server's start, because it needs the port it listens on. The path is the one
    // mounted above, so both must come from the same option.
    const QString url = u"http://127.0.0.1:%1"_s.arg(m_server->server().port()) + m_options.serverPath;
    const QString settings = QDir(m_folder.path()).filePath(u"settings"_s);
    // What the program keeps in the desktop's data and cache folders (the browser engine's profiles
    // among them) goes into this run's own folder: test programs running side by side would
    // otherwise open one profile at once and wait on each other's locks.
    qputenv("XDG_DATA_HOME", QDir(m_folder.path()).filePath(u"data"_s).toUtf8());
    // These variables hold for the whole process and are not restored; another start in the same
    // process points them at its own folder.
    qputenv("XDG_CACHE_HOME", QDir(m_folder.path()).filePath(u"xdg-cache"_s).toUtf8());
    {
        // The server setting, as the sign-in screen's server field writes it.
        model::Settings shared(settings, model::Settings::Kind::shared);
        // Written before the services are made over the same folder, so they find this run's
        // server address there.
        shared.setText(services::ServerConfig::serverURLKey, url);
        // Comes after the address was written, so a test can replace that as well.
        if (m_options.editSharedSettings)
            m_options.editSharedSettings(shared);
    }
    auto shell = std::make_unique<shell::ShellServices>(
        std::make_unique<services::AppServices>(offlineServiceParts(settings, nullptr)),
        QDir(m_folder.path()).filePath(u"cache"_s));
    m_program = std::make_unique<program::AppProgram>();
    m_program->adjustDevice = m_options.device;
    shell::ShellApplication::Options options;
    options.services = std::move(shell);
    options.singleInstance = false;
    options.assumeTray = m_options.assumeTray;
    // Passes on the program name alone, so the test runner's own arguments, such as a filter, do
    // not reach the program.
    if (m_program->start(QCoreApplication::arguments().mid(0, 1), std::move(options)) !=
        shell::ShellApplication::Start::running) {
        m_failure = u"the program did not start (its window did not load)"_s;
        return false;
    }
    QQuickWindow* main = window();
    if (!main) {
        m_failure = u"the program made no window"_s;
        return false;
    }
    // Resized before it is shown, so the first layout already has the size the test asked for.
    main->resize(m_options.size);
    main->show();
    if (!QTest::qWaitForWindowExposed(main)) {
        m_failure = u"the window was not shown"_s;
        return false;
    }
    // What the window makes after its first frame (its pages and sheets), as a user finds it a
    // moment after the start.
    if (!waitUntil([main] { return main->property("pagesReady").toBool(); }, std::chrono::seconds(60))) {
        m_failure = u"the window's pages were not made"_s;
        return false;
    }
    if (m_options.signedIn) {
        services::AuthService& auth = services().auth();
        // Runs an event loop until the login ends. Its outcome is then read from the service's
        // state.
        QCoro::waitFor(auth.login(email(), password()));
        if (!auth.isAuthenticated()) {
            m_failure = u"the seed's user could not sign in"_s;
            return false;
        }
        // The main view over the world list, once the store has it.
        if (!waitForItem([](QQuickItem* i) { return hasText(i, u"Scenes"_s); })) {
            m_failure = u"the main view did not show its scenes"_s;
            return false;
        }
    }
    settle();
    return true;
}

QQuickItem* AppWindowDriver::findItem(const Match& match) const {
    QQuickWindow* main = window();
    if (!main) {
        return nullptr;
    }
    QList<QQuickItem*> out;
    collect(main->contentItem(), match, out, true);
    // An empty list gives null here, so no match and no window look the same to the caller.
    return out.value(0);
}

QQuickItem* AppWindowDriver::findItem(const QString& objectName) const {
    return findItem([objectName](QQuickItem* i) { return i->objectName() == objectName; });
}

// Unlike collect, this does not test the root itself and also finds hidden items. The root must
// not be null.
QQuickItem* AppWindowDriver::findUnder(QQuickItem* root, const Match& match) {
    // Not into a web view's own children, as `collect` does not: the browser engine's drawing items.
    if (root->inherits("QQuickWebEngineView"))
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (match(child))
            return child;
        if (QQuickItem* hit = findUnder(child, match))
            return hit;
    }
    return nullptr;
}

QList<QQuickItem*> AppWindowDriver::findItems(const Match& match) const {
    QList<QQuickItem*> out;
    if (QQuickWindow* main = window()) {
        collect(main->contentItem(), match, out, false);
    }
    return out;
}

// The check stores its latest result, so after a timeout found is null and the result of waitUntil
// is not needed.
QQuickItem* AppWindowDriver::waitForItem(const Match& match, std::chrono::milliseconds timeout) {
    QQuickItem* found = nullptr;
    waitUntil(
        [&] {
            found = findItem(match);
            return found != nullptr;
        },
        timeout);
    return found;
}

QQuickItem* AppWindowDriver::waitForItem(const QString& objectName, std::chrono::milliseconds timeout) {
    return waitForItem([objectName](QQuickItem* i) { return i->objectName() == objectName; }, timeout);
}

// Compares the whole text. An item without a text property gives an invalid value and never
// matches, not even when the text sought is empty.
bool AppWindowDriver::hasText(QQuickItem* item, const QString& text) {
    const QVariant value = item->property("text");
    return value.isValid() && value.toString() == text;
}

bool AppWindowDriver::isTextItem(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("tarvik::widgets::LineText");
}

// Any overlap with the window counts: in a window 800 high, an item from 790 to 830 is on screen.
// Clipping by a parent and items lying on top are not considered.
bool AppWindowDriver::isOnScreen(QQuickItem* item) const {
    if (!item || !item->isVisible() || !window()) {
        return false;
    }
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return rect.intersects(QRectF(QPointF(0, 0), window()->size()));
}

bool AppWindowDriver::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return tarvik::testing::waitUntil(done, timeout);
}

// Runs the event loop for the full duration, with no early end. Delegates may be removed
// meanwhile, so item pointers held across it can dangle.
void AppWindowDriver::settle(std::chrono::milliseconds duration) {
    QTest::qWait(static_cast<int>(duration.count()));
}

QPointF AppWindowDriver::centerOf(QQuickItem* item) const {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void AppWindowDriver::scrollIntoView(QQuickItem* item) {
    // The nearest scroll views around the item move their content so that its centre shows. Moving
    // one may remove delegates at once: the walk stops when the item is gone.
    const QPointer<QQuickItem> target(item);
    // Goes from the inside out. The position is mapped again for each view, because moving an
    // inner one has already shifted the item within the outer ones.
    for (QQuickItem* p = item->parentItem(); p && target; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) {
            continue;
        }
        const QPointF c = item->mapToItem(p, QPointF(item->width() / 2, item->height() / 2));
        // A centre that already shows leaves the view alone. Positions are corrected vertically; a
        // sideways offset stays.
        if (c.y() >= 0 && c.y() <= p->height()) {
            continue;
        }
        const double contentY = p->property("contentY").toDouble();
        // Content shorter than the view would give a negative limit, which clamp does not accept
        // as an upper bound below 0.
        const double maxY = std::max(0.0, p->property("contentHeight").toDouble() - p->height());
        // Puts the item's centre in the middle of the view, as far as the content allows. With a
        // height of 600, contentY 100 and the centre at 900, the aim is 100 + 900 - 300 = 700;
        // content 1000 high limits that to 400.
        p->setProperty("contentY", std::clamp(contentY + c.y() - p->height() / 2, 0.0, maxY));
    }
    settle(std::chrono::milliseconds(20));
}

void AppWindowDriver::click(QQuickItem* item, Qt::MouseButton button) {
    // Scrolling lets the views make and remove their delegates: the item may be gone after it.
    const QPointer<QQuickItem> target(item);
    scrollIntoView(item);
    if (!target) {
        m_failure = u"the item to click was removed while it was scrolled into view"_s;
        qWarning("AppWindowDriver: %s", qPrintable(m_failure));
        return;
    }
    // The centre is taken after the scroll, which may have moved the item.
    click(centerOf(target), button);
}

// Takes a point in window coordinates and does not scroll, so the caller must have brought the
// target into view.
void AppWindowDriver::click(QPointF windowPoint, Qt::MouseButton button) {
    QTest::mouseClick(window(), button, Qt::NoModifier, windowPoint.toPoint());
    settle(std::chrono::milliseconds(20));
}

void AppWindowDriver::doubleClick(QQuickItem* item) {
    scrollIntoView(item);
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, centerOf(item).toPoint());
    settle(std::chrono::milliseconds(20));
}

// Picks the first visible item with exactly this text. True means that the item was found, not
// that the click had an effect.
bool AppWindowDriver::clickText(const QString& text, std::chrono::milliseconds timeout) {
    QQuickItem* item = waitForItem([text](QQuickItem* i) { return hasText(i, text); }, timeout);
    if (!item) {
        return false;
    }
    click(item);
    return true;
}

// The item is not scrolled into view first, and the starting point is fixed before the press, so
// it must already show. A positive hold keeps the button down before the first move, as a
// press-and-hold handler needs.
void AppWindowDriver::drag(QQuickItem* item, QPointF to, std::chrono::milliseconds hold) {
    QQuickWindow* main = window();
    const QPointF from = centerOf(item);
    QTest::mousePress(main, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    if (hold.count() > 0) {
        QTest::qWait(static_cast<int>(hold.count()));
    }
    // The way is split into twelve moves 16 ms apart, about a frame each. A drag over 120 pixels
    // goes in steps of 10, so handlers see a movement grow past their drag threshold and not one
    // jump.
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = from + (to - from) * (double(i) / steps);
        QTest::mouseMove(main, p.toPoint(), 16);
    }
    QTest::mouseMove(main, to.toPoint(), 16);
    QTest::mouseRelease(main, Qt::LeftButton, Qt::NoModifier, to.toPoint(), 16);
    settle(std::chrono::milliseconds(30));
}

void AppWindowDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window(), key, modifiers);
    settle(std::chrono::milliseconds(20));
}

void AppWindowDriver::wheel(QPointF windowPoint, double notches, Qt::KeyboardModifiers modifiers) {
    QQuickWindow* main = window();
    // Qt counts 120 units for one notch, so half a notch is 60. Positive values turn the wheel
    // away from the user, which scrolls up.
    const QPoint angle(0, static_cast<int>(notches * 120));
    QWheelEvent event(windowPoint, main->mapToGlobal(windowPoint), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                      QPointingDevice::primaryPointingDevice());
    // Stamped as the window system stamps input, on the clock the test library's mouse events use:
    // a flickable takes a wheel event that is not later than the last input it saw for a repeat and
    // drops it, so unstamped turns stop moving a page that is still flicking.
    static QElapsedTimer sinceLastTurn;
    // The first turn starts the clock and counts as 1 ms; later ones measure the time since the
    // turn before. The clamp below keeps each stamp at least 1 ms later than the last, even for
    // two turns in the same millisecond, and lets a long pause add no more than 1000.
    const qint64 gap = sinceLastTurn.isValid() ? sinceLastTurn.restart() : (sinceLastTurn.start(), 1);
    QTest::lastMouseTimestamp += static_cast<int>(std::clamp<qint64>(gap, 1, 1000));
    event.setTimestamp(static_cast<ulong>(QTest::lastMouseTimestamp));
    QGuiApplication::sendEvent(main, &event);
    settle(std::chrono::milliseconds(20));
}

// The keys go to the window, which hands them to the item with focus, so a field has to be focused
// first.
void AppWindowDriver::type(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(window(), c.toLatin1()); // ASCII is enough for the seed's texts
    }
    settle(std::chrono::milliseconds(20));
}

void AppWindowDriver::closeWindow() {
    // What the window system's close button sends.
    window()->close();
    settle(std::chrono::milliseconds(20));
}

// The pointer leads into the seed itself, so writing through it edits the seed. It holds until the
// arrays around it change. The seed must have its worlds, scenes and records: a missing key would
// be added as null and then throw in as_array or as_object.
boost::json::object* AppWindowDriver::seedScene(boost::json::object& seed, const QString& sceneId) {
    const std::string id = sceneId.toStdString();
    for (boost::json::value& world : seed["worlds"].as_array()) {
        for (boost::json::value& scene : world.as_object()["scenes"].as_array()) {
            boost::json::object& s = scene.as_object();
            if (s["record"].as_object()["id"] == boost::json::string_view(id)) {
                return &s;
            }
        }
    }
    return nullptr;
}

// Searches the scenes of all worlds and returns the first asset with this id, or null. The pointer
// leads into the seed, as with seedScene.
boost::json::object* AppWindowDriver::sceneAsset(boost::json::object& seed, const QString& assetId) {
    const std::string id = assetId.toStdString();
    for (boost::json::value& world : seed["worlds"].as_array()) {
        for (boost::json::value& scene : world.as_object()["scenes"].as_array()) {
            boost::json::object& s = scene.as_object();
            // Asking for a missing key with [] would add a null entry to the scene, and as_array
            // would then throw.
            if (!s.contains("assets")) {
                continue;
            }
            for (boost::json::value& asset : s["assets"].as_array()) {
                if (asset.as_object()["id"] == boost::json::string_view(id)) {
                    return &asset.as_object();
                }
            }
        }
    }
    return nullptr;
}

bool AppWindowDriver::setWindowWidth(int width) {
    QQuickWindow* shown = window();
    shell::MainViewModel* main = services().context().main();
    if (!shown || !main) {
        return false;
    }
    shown->resize(width, shown->height());
    // The layout expected for this width comes from the program's own rule, so the wait covers
    // both the window's new size and the view model that follows it.
    const bool compact = navigation::NavigationCoordinator::compactFits(width);
    if (!waitUntil([&] { return shown->width() == width && main->compact() == compact; })) {
        return false;
    }
    // The layout's pages are placed and drawn, and the stack's pages have slid in.
    settle(std::chrono::milliseconds(400));
    return true;
}

// An entry is told from other items of the same name by its sceneId property. Success means that
// the entry reports itself selected.
bool AppWindowDriver::openScene(const QString& name) {
    QQuickItem* entry = waitForItem([name](QQuickItem* i) {
        return i->property("name").toString() == name && i->property("sceneId").isValid();
    });
    if (!entry) {
        return false;
    }
    click(entry);
    return waitUntil([this, entry] { return entry->property("isSelected").toBool(); });
}

// An item can be visible before it has been laid out; the width tells the two states apart.
QQuickItem* AppWindowDriver::waitForShown(const QString& objectName, std::chrono::milliseconds timeout) {
    return waitForItem(
        [objectName](QQuickItem* i) { return i->objectName() == objectName && i->width() > 0; }, timeout);
}

// Hidden counts as gone, since findItem passes over items that are not visible.
bool AppWindowDriver::waitUntilGone(const QString& objectName, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return findItem(objectName) == nullptr; }, timeout);
}

// An item counts as within itself, and a null item is within nothing.
bool AppWindowDriver::isWithin(QQuickItem* item, QQuickItem* ancestor) {
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Polls the item's place in the window until it stops moving. An item that is off screen, has no
// size or is deleted meanwhile does not count as still, and the result is then false at the end.
bool AppWindowDriver::waitUntilStill(QQuickItem* item, std::chrono::milliseconds timeout) {
    const QPointer<QQuickItem> target(item);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<QRectF> last;
    int unchanged = 0;
    while (target && std::chrono::steady_clock::now() < deadline) {
        std::optional<QRectF> now;
        if (isOnScreen(target) && target->width() > 0 && target->height() > 0) {
            now = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        }
        // An empty look resets the count. Places A, B, B, B give 0, 0, 1, 2, so the fourth look
        // succeeds, after some 100 ms without movement.
        unchanged = now && now == last ? unchanged + 1 : 0;
        // The same place over three looks, a frame or more apart: a layout that goes on over
        // several frames has had one to move it.
        if (unchanged >= 2) {
            return true;
        }
        last = now;
        settle(std::chrono::milliseconds(50));
    }
    return false;
}

bool AppWindowDriver::startNewJob() {
    QQuickItem* newJob =
        waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"square.and.pencil"_s; });
    if (!newJob)
        return false;
    click(newJob);
    auto& navigation = services().navigation();
    // The click alone proves nothing; the dock reports the id "new" once it holds the job.
    return waitUntil([&] { return navigation.dockedJobId() == u"new"_s; });
}

QQuickItem* AppWindowDriver::dockNewJob() {
    if (!startNewJob())
        return nullptr;
    QQuickItem* frame = waitForItem(u"jobDock.frame"_s);
    // The frame is handed out after it has come to rest, so a position taken from it stays right
    // for the next click or drag.
    return frame && waitUntilStill(frame) ? frame : nullptr;
}

// Text alone is not enough, because a label elsewhere in the window can read the same; the class
// limits the search to menu entries.
QQuickItem* AppWindowDriver::waitForMenuEntry(const QString& text, std::chrono::milliseconds timeout) {
    return waitForItem([text](QQuickItem* i) { return hasText(i, text) && i->inherits("QQuickMenuItem"); },
                       timeout);
}

// A popup's opened property turns true once its opening transition is done, so a menu still coming
// in does not count as open.
bool AppWindowDriver::menuIsOpen(QQuickItem* entry) {
    QObject* menu = entry ? entry->property("menu").value<QObject*>() : nullptr;
    return menu && menu->property("opened").toBool();
}

// Succeeds when two looks in a row, 50 ms apart, find the menu open and the entry in the same
// place. A closed menu gives an empty look, which cannot match.
bool AppWindowDriver::waitUntilAtRest(QQuickItem* entry) {
    const QPointer<QQuickItem> item(entry);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<QPointF> last;
    while (item && std::chrono::steady_clock::now() < deadline) {
        const std::optional<QPointF> now =
            menuIsOpen(item) ? std::optional(item->mapToScene(QPointF(0, 0))) : std::nullopt;
        if (now && now == last) {
            return true;
        }
        last = now;
        settle(std::chrono::milliseconds(50)); // a frame or more
    }
    return false;
}

// Gives an empty rectangle for a null entry or one outside a popup.
QRectF AppWindowDriver::menuRect(QQuickItem* entry) {
    // The menu's panel is the popup's own item, the first of the entry's parents that is one.
    for (QQuickItem* p = entry ? entry->parentItem() : nullptr; p; p = p->parentItem()) {
        if (p->inherits("QQuickPopupItem")) {
            return p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
        }
    }
    return {};
}

// Opens a menu and clicks one of its entries, in up to three rounds. The open function is called
// again in each round, so it has to look up its button or tile anew; when it returns false the
// whole pick fails at once.
bool AppWindowDriver::pickFromMenu(const std::function<bool()>& open, const QString& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!open()) {
            return false;
        }
        const QPointer<QQuickItem> item = waitForMenuEntry(text, std::chrono::seconds(4));
        if (!item || !waitUntilAtRest(item)) {
            continue;
        }
        // Both properties are read before the click, because choosing an entry may close the menu
        // and delete the entry with it.
        const bool opensSubmenu = item->property("subMenu").value<QObject*>() != nullptr;
        const QPointer<QObject> menu = item->property("menu").value<QObject*>();
        click(item);
        // An entry with a submenu leaves its own menu open, so there is no closing to wait for.
        // Otherwise a menu that closed or was deleted shows that the click was taken.
        if (opensSubmenu ||
            waitUntil([&] { return !menu || !menu->property("opened").toBool(); }, std::chrono::seconds(2))) {
            return true;
        }
        key(Qt::Key_Escape); // not taken: close the menu and open it again
        settle(std::chrono::milliseconds(100));
    }
    return false;
}

// The tile does not know its asset; its parent, the cell, does through its model.
bool AppWindowDriver::isTileOf(QQuickItem* item, const QString& assetId) {
    return item->objectName() == u"gridTile"_s && item->parentItem() &&
           cellIdOf(item->parentItem()) == assetId;
}

// Empty when the cell has no model object, so such a cell matches no real id.
QString AppWindowDriver::cellIdOf(const QQuickItem* cell) {
    const auto* row = cell->property("model").value<QObject*>();
    return row ? row->property("assetId").toString() : QString();
}

// A visible cell can still be blank. It counts as showing something when a visible direct child
// draws content of its own or has children; a bare empty item is not enough.
bool AppWindowDriver::cellShows(const QQuickItem* cell) {
    if (!cell->isVisible())
        return false;
    const QList<QQuickItem*> parts = cell->childItems();
    return std::any_of(parts.begin(), parts.end(), [](const QQuickItem* part) {
        return part->isVisible() &&
               ((part->flags() & QQuickItem::ItemHasContents) || !part->childItems().isEmpty());
    });
}

QQuickItem* AppWindowDriver::waitForTile(const QString& assetId, std::chrono::milliseconds timeout) {
    return waitForItem([assetId](QQuickItem* i) { return isTileOf(i, assetId); }, timeout);
}

// Gets from the entries to their menus, so a menu without visible entries is not listed, and one
// with several is listed once. The visible property also covers a menu that is still opening or
// closing.
QList<QObject*> AppWindowDriver::shownMenus() const {
    QList<QObject*> menus;
    for (QQuickItem* entry : findItems([](QQuickItem* i) { return i->inherits("QQuickMenuItem"); })) {
        QObject* menu = entry->property("menu").value<QObject*>();
        if (menu && menu->property("visible").toBool() && !menus.contains(menu))
            menus.append(menu);
    }
    return menus;
}

// Moves the real pointer, which the test library's mouse events do not do, so code that asks
// QCursor for the position gets this point.
void AppWindowDriver::pointAt(QPointF windowPoint) {
    QCursor::setPos(window()->mapToGlobal(windowPoint.toPoint()));
}

bool AppWindowDriver::rightClick(QQuickItem* item) {
    const QPointer<QQuickItem> target(item);
    if (target)
        scrollIntoView(target);
    if (!target || !waitUntilStill(target))
        return false;
    // The pointer is placed before the click, for a menu that opens where the cursor is. This
    // comes after the wait for stillness, since the centre of a moving item would be out of date.
    pointAt(centerOf(target));
    click(target, Qt::RightButton);
    return true;
}

bool AppWindowDriver::pickFromButtonMenu(const QString& buttonName, const QString& text) {
    return pickFromMenu(
        [&] {
            // Looked up in each round, because the button may have been replaced since the last
            // one. The wait keeps the click from landing beside a button that is still sliding.
            const QPointer<QQuickItem> button = waitForItem(buttonName);
            if (!button || !waitUntilStill(button))
                return false;
            click(button);
            return true;
        },
        text);
}

bool AppWindowDriver::pickFromTileMenu(const QString& assetId, const QString& text) {
    return pickFromMenu(
        [&] {
            QQuickItem* tile = waitForTile(assetId);
            if (!tile) {
                return false;
            }
            // This click scrolls the tile into view by itself; the text is then looked for by
            // pickFromMenu.
            click(tile, Qt::RightButton);
            return true;
        },
        text);
}

bool AppWindowDriver::openCell(const QString& assetId) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Found again in each of the three tries, as the grid may have made a new tile meanwhile.
        QQuickItem* tile = waitForTile(assetId);
        if (!tile) {
            return false;
        }
        // The click below takes a bare point and does not scroll, so the tile is brought into view
        // here and given time to settle before its position is read.
        scrollIntoView(tile);
        settle(std::chrono::milliseconds(100));
        // Aims at the middle of the tile's width, 14 pixels below its top edge, and not at its
        // centre.
        click(tile->mapToScene(QPointF(tile->width() / 2, 14)));
        // The sheet must have a width as well as its name, so one that is not laid out yet does
        // not count as open.
        if (waitUntil(
                [this] {
                    return findItem([](QQuickItem* i) {
                               return i->objectName() == u"widgetDetailSheet"_s && i->width() > 0;
                           }) != nullptr;
                },
                std::chrono::seconds(3))) {
            return true;
        }
    }
    return false;
}

} // namespace tarvik::testing
