// Experience pages on a real engine: the scheme that serves only a bundle's own folder, the
// bootstrap and the messages of bundle documents, senders, links, reveal and crash recovery.
#include "widgets/web/experience/ExperienceBridge.h"
#include "WebTestSupport.h"
#include "model/core/Clock.h"
#include "support/FakeServer.h"
#include "support/Gate.h"
#include "widgets/web/experience/ExperienceSchemeHandler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvik::widgets::web;

namespace {

// The cache's folder for the whole program: the shared profile gets the scheme's handler once.
QTemporaryDir& root() {
    // A function-local static is created on the first call and removed with its contents at
    // program exit, so the bundles written by one test stay on disk while later tests run.
    static QTemporaryDir dir;
    return dir;
}

QWebEngineProfile& profile() {
    // The lambda runs once, however many fixtures ask for the profile. Qt refuses a second handler
    // for a scheme that already has one, so installing it per test would not work.
    static QWebEngineProfile& p = []() -> QWebEngineProfile& {
        auto& shared = tarvik::testing::web::sharedProfile();
        // The handler is a child of the profile, which owns it, and reads from the same root that
        // writeBundle() writes to. A different path here would leave each bundle page unfound.
        shared.installUrlSchemeHandler(kExperienceScheme,
                                       new ExperienceSchemeHandler(root().path(), &shared));
        return shared;
    }();
    return p;
}

// Writes a bundle (and any further files) of the experience key; its entry file's path.
QString writeBundle(const QString& key, const QByteArray& html,
                    const std::vector<std::pair<QString, QByteArray>>& more = {}) {
    // The digest covers the entry's HTML only, not the further files. Two calls with the same key
    // and HTML therefore share one folder, and the later call overwrites the files of the earlier
    // one.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(html, QCryptographicHash::Sha256).toHex());
    const QString folder = root().filePath(u"AssetExperiences/"_s + key + u'/' + digest);
    QDir().mkpath(folder);
    QFile entry(folder + u"/index.html"_s);
    EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(html);
    // Only the digest folder is created above, so a name here has to be a plain file name. One
    // such as "js/app.js" would fail to open.
    for (const auto& [name, bytes] : more) {
        QFile f(folder + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    return folder + u"/index.html"_s;
}

// Turns the asynchronous runJavaScript() into a blocking call by spinning the event loop until the
// callback has run. After 10 s without an answer the result is an invalid QVariant, which reads as
// 0, false or an empty string in the callers' conversions.
QVariant evalSync(QWebEnginePage& page, const QString& script) {
    QVariant result;
    bool done = false;
    // The main world is the one the page's own scripts run in. In another world globals such as
    // window.received and __CELL__ would not be visible.
    page.runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& r) {
        result = r;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return result;
}

// The page posts these messages once its scripts run, and keeps the host's messages.
QByteArray postingBundle(const QByteArray& messages) {
    // The argument is pasted in as the elements of a JavaScript array, not parsed as JSON, so it
    // may hold unquoted keys and values that are not objects. Received messages are kept as JSON
    // text, which lets a test compare them as plain strings.
    return "<!doctype html><body style='height:5000px'><div id='note-root'>todo</div><script>\n"
           "window.received = [];\n"
           "window.addEventListener('message', e => window.received.push(JSON.stringify(e.data)));\n"
           "const h = window.webkit.messageHandlers.tarvikExperience;\n"
           "[" +
           messages + "].forEach(m => h.postMessage(m));\n</script></body>";
}

// Members are destroyed in reverse order, so the bridge goes before the page it is attached to and
// before the clock it holds a pointer to. Keep both declared above it.
struct ExperienceBridgeTest : ::testing::Test {
    // Time on this clock moves only through advance(), so the bridge's delays pass when a test
    // says so and not while it waits for the engine.
    tarvik::model::ManualClock clock;
    QList<QUrl> external;
    QWebEnginePage page{&profile()};
    std::unique_ptr<ExperienceBridge> bridge;
    std::vector<ExperienceMessage> messages;

    void make(bool dark = false,
              QByteArray context = R"({"asset":{"id":"a-todo","name":"Chores","fields":{"dueDate":"x"}},
                                                          "viewer":{"id":"u1","name":"Ada","handle":"ada"},
                                                          "members":[{"id":"u1","name":"Ada"}]})") {
        ExperienceBridge::Environment env;
        env.clock = &clock;
        // Addresses meant for the browser are collected in a list, so no real browser starts and a
        // test can check exactly what left the page.
        env.openExternally = [this](const QUrl& u) { external << u; };
        bridge = std::make_unique<ExperienceBridge>(std::move(context), dark, env);
        // The connection is made before attach(), so no message can come in before someone records
        // it.
        QObject::connect(bridge.get(), &ExperienceBridge::messageReceived,
                         [this](const ExperienceMessage& m) { messages.push_back(m); });
        bridge->attach(&page);
    }
    bool showAndWait(const QUrl& url) {
        // The spy has to exist before the load starts, or a quick finish would be missed and the
        // wait would run its full 20 s. The result is false both on that timeout and when the
        // engine reports a failed load.
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        bridge->showEntry(url);
        return finished.wait(20000) && finished.last().at(0).toBool();
    }
};

TEST(ExperienceScheme, OnlyFilesInsideTheBundlesOwnFolderAreServed) {
    const QString entry = writeBundle(u"tarvik_scheme"_s, "<p>x</p>", {{u"style.css"_s, "p{}"}});
    const QString folder = QFileInfo(entry).path();
    const QString digest = QFileInfo(folder).fileName();
    // The link may be made before its target, since a symbolic link stores only a path. The target
    // exists by the time the link is requested, so the refusal below is about where it leads and
    // not about a missing file.
    QFile::link(root().filePath(u"outside.txt"_s), folder + u"/out.txt"_s);
    QFile outside(root().filePath(u"outside.txt"_s));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();

    const auto url = experienceUrl(root().path(), entry);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(), u"tarvik-experience://tarvik_scheme/"_s + digest + u"/index.html"_s);
    // The file lies under the root but in no bundle folder, so it gets no address at all.
    EXPECT_FALSE(experienceUrl(root().path(), root().filePath(u"outside.txt"_s)));

    // Asks the path lookup directly, without a page or an engine. Chromium would tidy up some of
    // these addresses before a handler saw them.
    const auto served = [&](const QString& address) {
        return experienceFile(root().path(), QUrl(address)).has_value();
    };
    const QString base = u"tarvik-experience://tarvik_scheme/"_s + digest;
    EXPECT_TRUE(served(base + u"/index.html"_s));
    EXPECT_TRUE(served(base + u"/style.css"_s));
    EXPECT_FALSE(served(base + u"/out.txt"_s)) << "a link out of the folder";
    // Three steps up from AssetExperiences/tarvik_scheme/<digest> end exactly at the root, where
    // outside.txt exists. The next line tries the same climb with percent-encoded dots.
    EXPECT_FALSE(served(base + u"/../../../outside.txt"_s));
    EXPECT_FALSE(served(base + u"/%2e%2e/%2e%2e/%2e%2e/outside.txt"_s));
    EXPECT_FALSE(served(base + u"/missing.js"_s));
    EXPECT_FALSE(served(u"tarvik-experience://tarvik_scheme/not-a-digest/index.html"_s));
    // The digest belongs to a real bundle but the host names another key, so both parts have to
    // match. The line after it names an existing entry file through the wrong scheme.
    EXPECT_FALSE(served(u"tarvik-experience://other/"_s + digest + u"/index.html"_s));
    EXPECT_FALSE(served(u"file://"_s + entry));
}

// A bundle document gets its colours, context and __CELL__; its messages arrive in order, the
// scroll reports stay in the bridge, and malformed ones are dropped.
TEST_F(ExperienceBridgeTest, ABundleIsBootstrappedAndItsMessagesArriveInOrder) {
    make(true);
    // Six values are posted and three get through. The scroll report goes no further than the
    // bridge, the bare string is not an object and {height:1} has no type, which leaves change,
    // command and openUrl.
    const QString entry = writeBundle(
        u"tarvik_todolist"_s,
        postingBundle(
            R"({type:"change", height:240, fields:{todos:[1]}}, {type:"scrollPosition", x:0, y:800},
           "not an object", {height:1}, {type:"command", command:"done", height:"tall"}, {type:"openUrl", url:"https://example.org"})"));
    ASSERT_TRUE(showAndWait(*experienceUrl(root().path(), entry)));
    // The openUrl message is posted last, so once three have arrived the earlier ones have been
    // dealt with too. The exact count after it then shows that none of the dropped ones slipped
    // in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 3; }, 10000));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, u"change"_s);
    EXPECT_EQ(messages[0].height, 240.0);
    EXPECT_EQ(messages[1].command, u"done"_s);
    // A height that is text does not cost the whole message: the command arrives and only its
    // height stays empty.
    EXPECT_FALSE(messages[1].height);
    EXPECT_EQ(messages[2].type, u"openUrl"_s);
    EXPECT_EQ(bridge->lastKnownScrollState().y, 800);
    EXPECT_TRUE(bridge->revealed());

    EXPECT_EQ(evalSync(page, u"window.__TARVIK_NATIVE === true"_s).toBool(), true);
    // One string checks the shape of __CELL__: the asset's id, name and fields sit at the top
    // level, with viewer and members beside them.
    EXPECT_EQ(evalSync(page, u"__CELL__.id + '/' + __CELL__.name + '/' + __CELL__.fields.dueDate + '/' + "
                             u"__CELL__.viewer.handle + '/' + __CELL__.members.length"_s)
                  .toString(),
              u"a-todo/Chores/x/ada/1"_s);
    // The bundle gives note-root no style of its own, so this dark background can only come from
    // the bootstrap, which make(true) asked for.
    EXPECT_EQ(evalSync(page, u"getComputedStyle(document.getElementById('note-root')).backgroundColor"_s)
                  .toString(),
              u"rgb(30, 30, 30)"_s);

    bridge->post({{"type", "saved"}, {"source", "page"}});
    // The message has to cross into the renderer process, so the page is asked repeatedly until it
    // has arrived.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return evalSync(page, u"window.received.length"_s).toInt() == 1; }, 5000));
    // The host sets the source itself: the "page" given to post() comes out as "tarvikHost", so a
    // caller cannot choose what the bundle sees there.
    EXPECT_EQ(evalSync(page, u"window.received[0]"_s).toString(),
              uR"({"type":"saved","source":"tarvikHost"})"_s);
}

// The loading page is no bundle: its script is not bootstrapped and what it posts is not heard.
TEST_F(ExperienceBridgeTest, PagesOutsideTheBundleAreNotHeardNorBootstrapped) {
    make();
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    bridge->showLoading(u"tarvik/todolist"_s);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(evalSync(page, u"document.body.innerText"_s)
                    .toString()
                    .startsWith(u"Loading tarvik/todolist\u2026"_s));
    EXPECT_EQ(evalSync(page, u"typeof window.__TARVIK_EXPERIENCE_CONTEXT"_s).toString(), u"undefined"_s);
    evalSync(page,
             u"window.webkit.messageHandlers.tarvikExperience.postMessage({type:'change', fields:{a:1}})"_s);
    // There is no event to wait for when nothing should happen, so the test gives a message 200 ms
    // in which it could still arrive.
    QTest::qWait(200);
    EXPECT_TRUE(messages.empty());

    // A bundle of another experience posting into this one's bridge is not heard either.
    const QString mine = writeBundle(u"tarvik_todolist"_s, "<p>mine</p>");
    // Makes the tarvik_todolist bundle the bridge's entry. The second bundle uses the same scheme
    // and the same profile and differs from it only in key and digest.
    ASSERT_TRUE(showAndWait(*experienceUrl(root().path(), mine)));
    const QString other = writeBundle(u"tarvik_note"_s, postingBundle(R"({type:"change", fields:{b:1}})"));
    QSignalSpy otherFinished(&page, &QWebEnginePage::loadFinished);
    page.load(*experienceUrl(root().path(), other)); // around the bridge's own loads
    ASSERT_TRUE(otherFinished.wait(20000));
    QTest::qWait(200);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ExperienceBridgeTest, LinksLeaveForTheBrowserAndTheViewStaysInTheBundle) {
    make();
    const QString entry = writeBundle(u"tarvik_links"_s, "<p>links</p>", {{u"second.html"_s, "<p>2</p>"}});
    ASSERT_TRUE(showAndWait(*experienceUrl(root().path(), entry)));
    // The inside targets are built from the bridge's own entry address, so they share its host and
    // digest folder.
    const QUrl bundle = bridge->entryUrl();
    // The two inputs say whether a link was followed and whether the main frame would navigate.
    // The two outcomes are separate because a refused navigation may be handed to the browser or
    // simply dropped.
    struct Case {
        const char* name;
        QUrl target;
        bool link;
        bool mainFrame;
        bool allowed;
        bool opened;
    };
    // Only the https link is both refused here and opened outside. The same kind of address
    // requested by a script is dropped, so a page cannot open the browser by itself, while a
    // subframe may show the web because the main view stays where it is.
    const Case cases[] = {
        {"https link", QUrl(u"https://example.org/a"_s), true, true, false, true},
        {"mailto link", QUrl(u"mailto:ada@tarvik.test"_s), true, true, false, false},
        {"link inside the bundle", bundle.resolved(QUrl(u"second.html"_s)), true, true, true, false},
        {"script to the web", QUrl(u"https://example.org/b"_s), false, true, false, false},
        {"script to a file", QUrl(u"file:///etc/passwd"_s), false, true, false, false},
        {"script inside the bundle", bundle, false, true, true, false},
        {"a frame of the web", QUrl(u"https://example.org/f"_s), false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        external.clear();
        EXPECT_EQ(bridge->allowNavigation(c.target, c.link, c.mainFrame), c.allowed);
        EXPECT_EQ(!external.isEmpty(), c.opened);
    }
    // A request for a new window goes by its scheme: the http address is handed over and the
    // javascript one is dropped. Comparing with a list of one proves both.
    external.clear();
    bridge->openNewWindow(QUrl(u"http://example.org/w"_s));
    bridge->openNewWindow(QUrl(u"javascript:alert(1)"_s));
    EXPECT_EQ(external, QList<QUrl>{QUrl(u"http://example.org/w"_s)});

    // A click on a web link in the page: the browser gets it, the page stays.
    evalSync(page, u"const a = document.createElement('a'); a.href = 'https://example.org/clicked'; "
                   u"document.body.appendChild(a); a.click();"_s);
    // The click passes through the engine's own navigation request, unlike the direct calls above,
    // so the address turns up some time after the script has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !external.isEmpty(); }, 5000));
    EXPECT_EQ(external.last(), QUrl(u"https://example.org/clicked"_s));
    EXPECT_EQ(page.url(), bundle);
}

// Hidden from the start of a load; shown when it finishes, or 1.2 s after it started when it does not.
TEST_F(ExperienceBridgeTest, ASlowPageIsRevealedAfterTheFallback) {
    make();
    // The page keeps its renderer busy for 3 s before its load can finish.
    const QString entry =
        writeBundle(u"tarvik_slow"_s,
                    "<p>slow</p><script>const t = Date.now(); while (Date.now() - t < 3000) {}</script>");
    // Both spies come before showEntry(): the first marks when the hidden phase begins, the second
    // later proves that the load was still running at the reveal.
    QSignalSpy started(&page, &QWebEnginePage::loadStarted);
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    bridge->showEntry(*experienceUrl(root().path(), entry));
    ASSERT_TRUE(started.wait(10000));
    EXPECT_FALSE(bridge->revealed());
    // 1100 ms is just short of the delay and the further 100 ms reaches 1200 exactly. Hardly any
    // real time passes, so the page is still inside its 3 s loop.
    clock.advance(1100ms);
    EXPECT_FALSE(bridge->revealed());
    clock.advance(100ms);
    EXPECT_TRUE(bridge->revealed()) << "the fallback reveal did not run";
    EXPECT_EQ(finished.count(), 0) << "the page was not slow: the fallback was not what showed it";
    ASSERT_TRUE(finished.wait(20000));
    // The late finish must not undo the reveal or hide the page again.
    EXPECT_TRUE(bridge->revealed());
}

// A crashed page comes back from its entry file at the place it was scrolled to.
TEST_F(ExperienceBridgeTest, ACrashedPageReloadsAtItsScrollPosition) {
    make();
    // The page reports y 800 without having scrolled there. A scroll position near 800 after the
    // crash therefore comes from what the bridge remembered, not from the page.
    const QString entry = writeBundle(
        u"tarvik_crash"_s,
        "<!doctype html><body style='height:5000px'><script>"
        "window.webkit.messageHandlers.tarvikExperience.postMessage({type:'scrollPosition', x:0, y:800});"
        "</script></body>");
    ASSERT_TRUE(showAndWait(*experienceUrl(root().path(), entry)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->lastKnownScrollState().y == 800; }, 5000));
    // Created after the first load, so only loads caused by the crash are counted.
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    page.triggerAction(QWebEnginePage::NoWebAction);
    // Chromium ends the renderer process on this address, which gives the bridge a real crash to
    // recover from.
    page.load(QUrl(u"chrome://crash"_s));
    // The crash address may itself report a failed load, so the wait goes on until the latest
    // result is a success.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return finished.count() >= 1 && finished.last().at(0).toBool(); }, 20000))
        << "no reload after the crash";
    // The position is restored in the page some time after the load, hence the polling. The limit
    // of 700 leaves some room below 800, and the 5000px body makes that position reachable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return evalSync(page, u"window.scrollY"_s).toInt() >= 700; }, 5000));
    EXPECT_EQ(page.url(), bridge->entryUrl());
    EXPECT_TRUE(bridge->revealed());
}

} // namespace
