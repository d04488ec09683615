// To-do cells drawn by the experience page at three sizes, read-only, and the pages shown before a
// bundle is there (loading) or when there is none (missing); light and dark.
#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "scene/experience/ExperienceCache.h"
#include "scene/experience/ExperienceHost.h"
#include "support/FakeServer.h"
#include "support/Gate.h"
#include "support/screens/ScreenRegistry.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/experience/ExperienceScheme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::scene::experience;
using tarvik::testing::FakeServer;
using tarvik::testing::Response;
using tarvik::testing::ScreenRegistry;
using tarvik::testing::ScreenStage;

namespace {

// A function-local static, so the folder exists as soon as the static initializer below asks for
// it. It is shared by the screens in this program and deleted when the program ends.
QTemporaryDir& cacheRoot() {
    static QTemporaryDir dir;
    return dir;
}

// The engine, and the folder experience pages are served from, before the application object.
const bool engineReady = [] {
    // Runs during static initialization, before main(). The returned bool carries no information;
    // it only gives the initializer a variable to belong to.
    tarvik::widgets::web::setExperienceRoot(cacheRoot().path());
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

// The path is fixed at build time. If the file cannot be opened the result is empty, and the
// digest and cached page are then made from no bytes.
QByteArray bundle() {
    QFile file(QStringLiteral(TARVIK_DEVSERVER_TODO_EXPERIENCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lower-case hex. The same text serves as the folder name, in current.json and in the manifest,
// and the three have to agree for the cached bundle to be found and accepted.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The stand-in bundle as a verified download leaves it.
void cacheBundle() {
    const QByteArray bytes = bundle();
    const QString folder = cacheRoot().filePath(u"AssetExperiences/tarvik_todolist"_s);
    QDir().mkpath(folder + u'/' + digestOf(bytes));
    QFile entry(folder + u'/' + digestOf(bytes) + u"/index.html"_s);
    // WriteOnly truncates, so running this again for each screen writes the same file anew and
    // does not append to it.
    if (entry.open(QIODevice::WriteOnly))
        entry.write(bytes);
    QFile record(folder + u"/current.json"_s);
    if (record.open(QIODevice::WriteOnly))
        record.write(R"({"id":"tarvik/todolist","version":"dev-1","entrypoint":"index.html","sha256":")" +
                     digestOf(bytes).toUtf8() + "\"}");
}

// A signed-out client: there is no token, and renewing the sign-in fails. `server` is filled in
// once the fake server has an address.
struct Environment final : tarvik::api::APIEnvironment {
    QString server;
    QString currentServerURL() const override { return server; }
    std::optional<QString> currentToken() const override { return std::nullopt; }
    QCoro::Task<bool> renewSignIn() override { co_return false; }
};

// The server the hosts refresh from: the to-do manifest names the cached bundle; the loading demo's
// manifest never comes; there is no other experience.
struct Services {
    // The order of these members matters: `api` is built on `environment` and `cache` on `api`,
    // and they are destroyed in reverse, with the server last.
    FakeServer server;
    Environment environment;
    std::unique_ptr<tarvik::api::APIService> api;
    std::unique_ptr<ExperienceCache> cache;
    Services() {
        // Has to come first, since baseUrl() below needs a running server.
        server.start();
        const QByteArray bytes = bundle();
        // Version and digest match what cacheBundle() wrote, so there is nothing newer to fetch.
        // No route here serves "/bundle", so the page depends on cacheBundle() having run before.
        server.respond("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s,
                       Response::json(boost::json::object{{"id", "tarvik/todolist"},
                                                          {"version", "dev-1"},
                                                          {"entrypoint", "index.html"},
                                                          {"bundleUrl", "/bundle"},
                                                          {"sha256", digestOf(bytes).toStdString()}}));
        server.route("GET", u"/api/asset-experiences/tarvik/loading/manifest"_s,
                     [gate = server.gate()](const tarvik::testing::Request&) {
                         // Holds the request until the destructor opens the gate, which keeps the
                         // loading page on screen for as long as the stage lives.
                         gate->wait();
                         return Response::empty(404);
                     });
        environment.server = server.baseUrl().toString();
        api = std::make_unique<tarvik::api::APIService>(environment);
        cache = std::make_unique<ExperienceCache>(*api, cacheRoot().path());
        // Hands over raw pointers to `api` and `cache`, so they must be uninstalled before those
        // two are destroyed.
        ExperiencePages::instance().install({api.get(), nullptr, nullptr, nullptr, cache.get(), {}});
    }
    ~Services() {
        // The destructor body runs before the members go, so the pages let go of the pointers
        // while they are still valid. Opening the gate afterwards frees a manifest request that is
        // still waiting, so the server is not shut down with a blocked handler.
        ExperiencePages::instance().uninstall();
        server.gate()->open();
    }
};

// The four entries cover an open item, a done one, a long title with a link, and another open one.
// Fixed dates keep the data the same on each run.
QVariant todoCell() {
    return QVariant::fromValue(tarvik::widgets::WidgetAsset::fromJson(
        R"({"id": "a-chores", "name": "Chores", "type": "tarvik/todolist", "createdAt": "2026-09-06T18:10:00.000Z",
            "updatedAt": "2026-12-16T19:05:00.000Z",
            "fields": {"todos_updated_at": "2026-12-16T19:05:00.000Z", "todos": [
              {"id": "t-bins", "title": "Take out the bins", "done": false},
              {"id": "t-plants", "title": "Water the plants", "done": true},
              {"id": "t-dentist", "title": "Book the dentist before the end of the month", "done": false,
               "url": "https://tarvik.test/dentist"},
              {"id": "t-car", "title": "Renew the car insurance", "done": false}]}})"));
}

// The text pointers refer to string literals, which live as long as the program, so a Board can be
// copied into a callback freely.
struct Board {
    const char16_t* name;
    const char16_t* summary;
    QSize size;
    const char16_t* experience;
    int widgetSize;
    bool editable;
    bool fullscreen;
};

} // namespace

namespace tarvik::testing {

void addExperienceScreens(ScreenRegistry& registry) {
    (void)engineReady;
    const Board boards[] = {
        {u"experience-todo-small", u"A to-do cell at the small size, editable", QSize(300, 220),
         u"tarvik/todolist", 2, true, false},
        {u"experience-todo-medium", u"A to-do cell at the medium size, editable", QSize(460, 300),
         u"tarvik/todolist", 3, true, false},
        {u"experience-todo-large", u"A to-do cell at the large size, editable", QSize(460, 460),
         u"tarvik/todolist", 4, true, false},
        {u"experience-todo-readonly", u"A read-only to-do cell: no adding, no toggles", QSize(460, 300),
         u"tarvik/todolist", 3, false, false},
        {u"experience-loading", u"The page shown until the first bundle is there", QSize(460, 300),
         u"tarvik/loading", 3, true, false},
        {u"experience-missing", u"The page shown when the experience cannot be had", QSize(460, 300),
         u"tarvik/missing", 3, true, false},
        {u"todo-sheet", u"The to-do list at full size in its sheet", QSize(880, 620), u"tarvik/todolist", 5,
         true, true},
    };
    for (const Board& b : boards) {
        for (bool dark : {false, true}) {
            const QString look = dark ? u"dark"_s : u"light"_s;
            // The callback copies `b` and `dark`, because the array and the loop variables are
            // gone once this function has returned.
            registry.add({QString::fromUtf16(b.name) + u'-' + look,
                          QString::fromUtf16(b.summary) + u", "_s + look, b.size,
                          [b, dark](ScreenStage& stage) {
                              // Comes before Services and the load, so that the cached bundle is
                              // there when the first host looks for it.
                              cacheBundle();
                              stage.setDark(dark);
                              // The stage owns the services from here on. They must be installed
                              // before load(), since the hosts in the QML find them through
                              // ExperiencePages.
                              stage.keep(std::make_unique<Services>());
                              stage.setSettle(std::chrono::milliseconds(2500));
                              stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ExperienceScreens/ExperienceBoard.qml"_s),
                                         {{u"asset"_s, todoCell()},
                                          {u"experience"_s, QString::fromUtf16(b.experience)},
                                          {u"widgetSize"_s, b.widgetSize},
                                          {u"editable"_s, b.editable},
                                          {u"fullscreen"_s, b.fullscreen}});
                          }});
        }
    }
}

} // namespace tarvik::testing
