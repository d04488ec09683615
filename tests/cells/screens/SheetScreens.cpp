// The cell's history, facts, share and code sheets for tarvik-screens, each over the fake server
// with fixture answers, in the states a user meets.
#include "cells/code/CodeSaves.h"
#include "cells/code/WidgetCodeModel.h"
#include "cells/detail/CellSheets.h"
#include "cells/facts/CellFactsModel.h"
#include "cells/history/CellTimelineModel.h"
#include "cells/share/CellShareModel.h"

#include "cells/support/CellStores.h"
#include "support/routes/CellSheetRoutes.h"
#include "support/screens/ScreenRegistry.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>
#include <QTimer>
#include <QUrl>

#include <boost/json.hpp>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
namespace json = boost::json;

namespace {

// 2026-12-20 09:00 UTC, a few days after the fixtures' versions.
constexpr double kNow = 819450000.0;

// Members are destroyed in reverse order, so model goes first, then the CodeSaves it may point
// into, then the routes and the stores with the server, api and clock. Keep that order when adding
// a member: the models are given raw pointers to what is declared above them.
struct SheetStage {
    // The clock starts at kNow instead of the real time, so ages come out the same on each run:
    // version h7, at 08:40, is twenty minutes old when the screen starts.
    cells::testing::CellStores stores{model::TKDate::fromReference(kNow)};
    CellSheetRoutes routes;
    // Stays null except on the code screens, where code() fills it before it builds the model that
    // takes its raw pointer.
    std::unique_ptr<cells::CodeSaves> saves;
    // Held as a plain QObject so that one stage type serves the history, facts, share and code
    // sheets alike. Each setup function must fill it, because the screen reads it right after the
    // setup has run.
    std::unique_ptr<QObject> model;
    // The change lists make their models through CellSheets: it gets this stage's client while the
    // screen is drawn.
    SheetStage() {
        routes.install(stores.server);
        // The services are bare pointers into this stage's stores, placed in an object that is
        // shared by the whole process. They are valid just as long as the stage lives, which is
        // why the destructor takes them out again.
        cells::CellSheetServices services;
        services.api = &stores.api;
        services.store = &stores.store;
        services.clock = &stores.clock;
        cells::CellSheets::instance().install(services);
    }
    // A destructor's body runs before the members are destroyed, so CellSheets has let go of the
    // api, store and clock pointers by the time the stores themselves go away.
    ~SheetStage() { cells::CellSheets::instance().install(std::nullopt); }
};

// Builds one history entry: five common keys first, then whatever the caller adds in more. The
// extra pairs are written last, so they can replace a default as well as add a key.
json::object version(const char* ref, const char* time, const char* actor, const char* message,
                     std::initializer_list<std::pair<const char*, json::value>> more = {}) {
    json::object v{
        {"ref", ref}, {"time", time}, {"actor", actor}, {"message", message}, {"hasContent", true}};
    // Assigning by key overwrites: h4 passes hasContent as false, which replaces the true set
    // above, while its commit key is simply added.
    for (const auto& [k, value] : more)
        v[k] = value;
    return v;
}

// Entries run from newest to oldest. h7 and h6 share the job j-forecast, but h7 alone carries its
// title, status, model and cost; h5 and h4 have no job at all; h3 belongs to a failed job. Two
// gaps are on purpose part of the data: the sixth changed cell of h7 has an id without a name, and
// h4 has no changed list.
json::array sceneVersions() {
    return {
        version("h7", "2026-12-20T08:40:00.000Z", "budget-bot", "Refresh the forecast",
                {{"commit", "c7"},
                 {"jobId", "j-forecast"},
                 {"jobTitle", "Refresh the quarterly forecast"},
                 {"jobStatus", "running"},
                 {"jobModel", "writer-large"},
                 {"jobCost", "0.4213"},
                 {"changed", json::array{{{"assetId", "a-budget"}, {"name", "Budget"}},
                                         {{"assetId", "a-forecast"}, {"name", "Forecast"}},
                                         {{"assetId", "a-costs"}, {"name", "Cloud costs"}},
                                         {{"assetId", "a-heads"}, {"name", "Headcount"}},
                                         {{"assetId", "a-rev"}, {"name", "Revenue"}},
                                         {{"assetId", "a-runway"}}}}}),
        version("h6", "2026-12-20T08:10:00.000Z", "budget-bot", "Pull the invoices",
                {{"commit", "c6"},
                 {"jobId", "j-forecast"},
                 {"changed", json::array{{{"assetId", "a-costs"}, {"name", "Cloud costs"}}}}}),
        version("h5", "2026-12-19T16:00:00.000Z", "ada lovelace", "Fix the totals row",
                {{"commit", "c5"}, {"changed", json::array{{{"assetId", "a-budget"}, {"name", "Budget"}}}}}),
        version("h4", "2026-12-18T10:00:00.000Z", "ada lovelace", "Rename columns",
                {{"commit", "c4"}, {"hasContent", false}}),
        version("h3", "2026-12-12T10:00:00.000Z", "importer", "Import from the spreadsheet",
                {{"commit", "c3"},
                 {"jobId", "j-import"},
                 {"jobTitle", "Import the budget"},
                 {"jobStatus", "failed"},
                 {"jobCost", "1.5"}}),
    };
}

// Unlike sceneVersions(), this returns the whole answer body, because liveWriter sits beside the
// versions list. The writer has the same jobId as the newest version b3, so the entry and the live
// job belong together. The refs b3 and b2 are the ones the preview screens open, so renaming them
// here means changing those screens too.
json::object cellVersions() {
    return {
        {"versions", json::array{version("b3", "2026-12-20T08:40:00.000Z", "budget-bot", "Set value of Q1",
                                         {{"jobId", "j-forecast"},
                                          {"jobTitle", "Refresh the quarterly forecast"},
                                          {"jobStatus", "running"}}),
                                 version("b2", "2026-12-19T16:00:00.000Z", "ada lovelace", "Formula updated"),
                                 version("b1", "2026-12-01T09:00:00.000Z", "ada lovelace", "Create the cell",
                                         {{"hasContent", false}})}},
        {"liveWriter",
         {{"jobId", "j-forecast"}, {"title", "Refresh the quarterly forecast"}, {"status", "running"}}}};
}

// The answer for commit c7, the one the history screens unfold. It holds an added, a removed and
// two changed cells, and the Budget cell goes through the kinds of change: a line diff marked
// truncated, an old and new value, an added field, a removed field, and a change with a new value
// but no old one. Its summary of 5 fields matches the five entries, and its Total mixes a
// floating-point old value with an integer new one.
json::object diff() {
    // The inner braces become objects because Boost.JSON reads a list whose elements are all pairs
    // starting with a string as an object. The last line has empty text, so the drawing of a blank
    // context row is covered too.
    json::array lines{{{"type", "context"}, {"text", "| Quarter | Amount |"}},
                      {{"type", "removed"}, {"text", "| Q1 | 12,400 |"}},
                      {{"type", "added"}, {"text", "| Q1 | 13,150 |"}},
                      {{"type", "context"}, {"text", ""}}};
    return {{"to", "c7"},
            {"added", json::array{{{"assetId", "a-runway"}, {"name", "Runway"}, {"type", "t"}}}},
            {"removed", json::array{{{"assetId", "a-old"}, {"name", "Old plan"}, {"type", "t"}}}},
            {"changed",
             json::array{
                 {{"assetId", "a-budget"},
                  {"name", "Budget"},
                  {"type", "t"},
                  {"widgetType", "table"},
                  {"summary", "5 fields changed"},
                  {"changes",
                   json::array{{{"type", "diff"}, {"label", "Rows"}, {"lines", lines}, {"truncated", true}},
                               {{"type", "changed"}, {"label", "Total"}, {"old", 48200.0}, {"new", 49150}},
                               {{"type", "added"}, {"label", "Notes"}},
                               {{"type", "removed"}, {"label", "Draft"}},
                               {{"type", "changed"}, {"label", "Owner"}, {"new", "Ada"}}}}},
                 {{"assetId", "a-forecast"},
                  {"name", "Forecast"},
                  {"type", "t"},
                  {"widgetType", "chart"},
                  {"summary", "Chart data"},
                  {"changes",
                   json::array{{{"type", "changed"}, {"label", "Series"}, {"old", "3"}, {"new", "4"}}}}}}}};
}

// Facts with more than one entry in each list: three source cells, two cells fed and three
// operations. The last run counts 3 calls of which 1 failed, and the update is not fresh although
// its state is ok, so these details appear together on one sheet. The long message gives the text
// room to wrap or be cut.
json::object factsJSON() {
    return {{"cellId", "a-budget"},
            {"name", "Budget"},
            {"kind", "formula"},
            {"updated", {{"at", "2026-12-20T08:40:00.000Z"}, {"fresh", false}, {"state", "ok"}}},
            {"source",
             {{"kind", "cells"},
              {"cells", json::array{{{"id", "a"}, {"name", "Cloud costs"}},
                                    {{"id", "b"}, {"name", "Headcount"}},
                                    {{"id", "c"}, {"name", "Revenue by region"}}}}}},
            {"feeds", json::array{{{"id", "d"}, {"name", "Runway"}}, {{"id", "e"}, {"name", "Board deck"}}}},
            {"ops", json::array{"sheets.read_range", "math.sum_column", "format.round_number"}},
            {"lastRun", {{"jobId", "j"}, {"calls", 3}, {"failed", 1}, {"durationMs", 1840}}},
            {"lastChange",
             {{"at", "2026-12-20T08:40:00.000Z"},
              {"actor", "budget-bot"},
              {"jobTitle", "Refresh the quarterly forecast"},
              {"message", "Pulled the December invoices and recomputed the totals for every region"}}}};
}

// Goes through the JSON parser instead of setting members, so the asset is read as one from the
// server text would be. With fields set to {"html": 3} the text ends in "fields": {"html": 3}}. A
// null fields leaves the key out, and so does a false linkShared.
widgets::WidgetAsset cell(bool linkShared, const char* fields = nullptr) {
    std::string text = R"({"id": "a-budget", "name": "Budget", "createdAt": "2026-10-01T09:00:00.000Z")";
    if (linkShared)
        text += R"(, "linkShared": true)";
    // The text is spliced in without quoting or checking, so fields must already be one complete
    // JSON value.
    if (fields)
        text += std::string(", \"fields\": ") + fields;
    text += "}";
    // The view does not own its bytes; text has to stay alive until fromJson returns.
    return widgets::WidgetAsset::fromJson(QByteArrayView(text.data(), qsizetype(text.size())));
}

using Setup = std::function<void(SheetStage&)>;

// Registers each screen twice, light under the plain name and dark with "-dark" added, so
// cells-facts also gives cells-facts-dark. The setup runs once per drawn variant, each time on a
// new SheetStage, and so must not keep state between runs.
void addSheet(ScreenRegistry& registry, const QString& name, const QString& summary, const QString& kind,
              Setup setup, QSize size = QSize(760, 760)) {
    for (bool dark : {false, true}) {
        // The builder is called with a ScreenStage later on, so it copies what it needs. With [=]
        // the reference parameters are copied by value too, and kind does not dangle once addSheet
        // has returned.
        registry.add({name + (dark ? u"-dark"_s : QString()), summary + (dark ? u", dark"_s : QString()),
                      size, [=](ScreenStage& stage) {
                          stage.setDark(dark);
                          // The screen's stage takes ownership and hands back a plain pointer,
                          // which keeps the server, the stores and the model alive after this
                          // builder returns while the screen is still being drawn.
                          auto* s = stage.keep(std::make_unique<SheetStage>());
                          // Has to come before load: the setup creates s->model, and the load call
                          // below passes that pointer to the QML as sheetModel.
                          setup(*s);
                          // Must exceed the longest delay a setup passes to later(), plus the time
                          // the fake server needs to answer. The latest step among these screens
                          // is at 450 ms, which leaves about as much again for the result to
                          // appear.
                          stage.setSettle(900ms);
                          stage.load(
                              QUrl(u"qrc:/qt/qml/Tarvik/CellsScreens/SheetScreen.qml"_s),
                              {{u"kind"_s, kind}, {u"sheetModel"_s, QVariant::fromValue(s->model.get())}});
                      }});
    }
}

// The scope decides which history is asked for, and so which route a screen must answer: with
// cellScope the setups answer "assetVersions", without it "sceneVersions". The model ends up owned
// by the stage, and the returned pointer is for scheduling further steps.
cells::CellTimelineModel* timeline(SheetStage& s, bool cellScope) {
    auto m = std::make_unique<cells::CellTimelineModel>(&s.stores.api, &s.stores.clock);
    if (cellScope)
        m->setContext(u"s1"_s, cells::CellTimelineModel::Scope{u"a-budget"_s, u"Budget"_s});
    else
        m->setContext(u"s1"_s, std::nullopt);
    // Taken before the move, since m is null afterwards. The object itself does not move, so the
    // pointer stays good for as long as s.model holds it.
    auto* raw = m.get();
    s.model = std::move(m);
    return raw;
}

// Runs f once after ms milliseconds, counted from this call and so from before the QML is loaded
// when a setup makes it. Passing o as the timer's context means Qt drops the call if o is
// destroyed first, so callbacks may capture o as a raw pointer.
template <class F> void later(QObject* o, int ms, F f) {
    QTimer::singleShot(ms, o, f);
}

// linkShared says whether the link is on when the sheet opens. It brings no address with it; that
// has to come from a fetch or from the answer to a send.
cells::CellShareModel* share(SheetStage& s, bool linkShared) {
    auto m = std::make_unique<cells::CellShareModel>(&s.stores.api, &s.stores.store);
    m->setContext(u"s1"_s, u"a-budget"_s, u"Budget"_s, linkShared);
    auto* raw = m.get();
    s.model = std::move(m);
    return raw;
}

// Chosen to suit the chips screen: the draft "ad" is the start of two handles, ada and adele, and
// matches neither grace nor alan, so the suggestions show a real selection.
json::array roster() {
    auto member = [](const char* id, const char* handle, const char* name, const char* email) {
        return json::object{{"id", id},
                            {"sceneId", "s1"},
                            {"userId", id},
                            {"role", "member"},
                            {"invitedAt", "2026-10-01T09:00:00.000Z"},
                            {"githubUsername", handle},
                            {"name", name},
                            {"email", email}};
    };
    return {member("u1", "ada", "Ada Lovelace", "ada@tarvik.test"),
            member("u2", "grace", "Grace Hopper", "grace@tarvik.test"),
            member("u3", "adele", "Adele Goldberg", "adele@tarvik.test"),
            member("u4", "alan", "Alan Kay", "alan@tarvik.test")};
}

// CodeSaves is created first and kept in the stage, because the model receives just its raw
// pointer. fields goes unchanged into the asset's JSON, under the rule given at cell().
cells::WidgetCodeModel* code(SheetStage& s, const char* fields) {
    s.saves = std::make_unique<cells::CodeSaves>(&s.stores.api, nullptr);
    auto m = std::make_unique<cells::WidgetCodeModel>(s.saves.get(), &s.stores.clock, nullptr);
    m->setContext(u"s1"_s, QVariant::fromValue(cell(false, fields)));
    auto* raw = m.get();
    s.model = std::move(m);
    return raw;
}

// In a raw string the \n and \" stay as two characters each, so they are JSON escapes that the
// asset parser turns into line breaks and quotes. Real line breaks inside the value would make the
// JSON invalid.
const char* pageFields =
    R"({"html": "<!doctype html>\n<html>\n  <head>\n    <style>\n      body { font-family: system-ui; margin: 24px; }\n      .total { font-size: 48px; font-weight: 600; }\n    </style>\n  </head>\n  <body>\n    <h1>Budget</h1>\n    <div class=\"total\" id=\"total\">$49,150</div>\n    <script>\n      fetch('/api/cells/a-budget').then(r => r.json()).then(show);\n    </script>\n  </body>\n</html>\n"})";

} // namespace

// The setups share one pattern: set the route answers, create the model, then schedule what a user
// would do. Answers come first so that they are in place whenever the model sends its request.
void addCellSheetScreens(ScreenRegistry& registry) {
    addSheet(registry, u"cells-history-scene"_s,
             u"A scene's history: a running, a finished and a failed run"_s, u"history"_s, [](SheetStage& s) {
                 // sceneVersions() gives a bare array, so it is wrapped under "versions" here;
                 // cellVersions() already has that shape.
                 s.routes.answer("sceneVersions", 200, json::object{{"versions", sceneVersions()}});
                 timeline(s, false);
             });
    addSheet(registry, u"cells-history-cell"_s, u"A cell's history with the job writing it now"_s,
             u"history"_s, [](SheetStage& s) {
                 s.routes.answer("assetVersions", 200, cellVersions());
                 timeline(s, true);
             });
    addSheet(
        registry, u"cells-history-diff"_s, u"A run open with a commit's changes unfolded"_s, u"history"_s,
        [](SheetStage& s) {
            s.routes.answer("sceneVersions", 200, json::object{{"versions", sceneVersions()}});
            s.routes.answer("diff", 200, diff());
            auto* m = timeline(s, false);
            // Waits 200 ms so that the history has arrived and the run with c7 is in the list
            // before its changes are unfolded.
            later(m, 200, [m] { m->toggleDiff(u"c7"_s); });
        },
        QSize(760, 900));
    // A commit of 80 cells, the sheet scrolled into the middle of its changes: only the rows in view
    // are made, and they sit where the full list would put them.
    for (bool dark : {false, true}) {
        // Registered directly and not through addSheet, because it needs the root item that load
        // returns in order to scroll, and a longer settle time.
        registry.add(
            {u"cells-history-diff-long"_s + (dark ? u"-dark"_s : QString()),
             u"A long commit's changes scrolled to their middle"_s + (dark ? u", dark"_s : QString()),
             QSize(760, 900), [dark](ScreenStage& stage) {
                 stage.setDark(dark);
                 auto* s = stage.keep(std::make_unique<SheetStage>());
                 s->routes.answer("sceneVersions", 200, json::object{{"versions", sceneVersions()}});
                 json::array changed;
                 // Each third cell is a chart and the others are tables, giving 26 charts and 54
                 // tables. The totals differ per row, from 101 to 121 in the first cell up to 180
                 // to 200 in the last, so a misplaced row can be told from its neighbours.
                 for (int i = 1; i <= 80; ++i)
                     changed.push_back({{"assetId", "a-" + std::to_string(i)},
                                        {"name", "Region " + std::to_string(i)},
                                        {"type", "t"},
                                        {"widgetType", i % 3 ? "table" : "chart"},
                                        {"summary", "2 fields changed"},
                                        {"changes", json::array{{{"type", "changed"},
                                                                 {"label", "Total"},
                                                                 {"old", 100 + i},
                                                                 {"new", 120 + i}}}}});
                 s->routes.answer("diff", 200,
                                  json::object{{"to", "c7"},
                                               {"added", json::array{}},
                                               {"removed", json::array{}},
                                               {"changed", changed}});
                 auto* m = timeline(*s, false);
                 later(m, 200, [m] { m->toggleDiff(u"c7"_s); });
                 // The list is scrolled at 800 ms, so this leaves about 600 ms for the rows now in
                 // view to be made and drawn; the 900 ms used elsewhere would leave a tenth of a
                 // second.
                 stage.setSettle(1400ms);
                 QQuickItem* root = stage.load(
                     QUrl(u"qrc:/qt/qml/Tarvik/CellsScreens/SheetScreen.qml"_s),
                     {{u"kind"_s, u"history"_s}, {u"sheetModel"_s, QVariant::fromValue(s->model.get())}});
                 // Scrolling waits until well after the diff is unfolded at 200 ms, since contentY
                 // can reach 1800 meaningfully only once the long list exists. If loading gave no
                 // root item, there is nothing to scroll and the step is skipped.
                 if (root)
                     later(root, 800, [root] {
                         // Looked up by objectName when the timer fires, not when the screen
                         // loads. Renaming timelineList in the QML would not stop the screen: it
                         // would quietly be drawn unscrolled.
                         if (auto* list = root->findChild<QQuickItem*>(u"timelineList"_s))
                             list->setProperty("contentY", 1800);
                     });
             }});
    }
    addSheet(
        registry, u"cells-history-preview-html"_s, u"A version with a page opened for viewing"_s,
        u"history"_s, [](SheetStage& s) {
            s.routes.answer("assetVersions", 200, cellVersions());
            s.routes.answer("version", 200, json::object{{"ref", "b3"}, {"fields", {{"html", "<p>Q1</p>"}}}});
            auto* m = timeline(s, true);
            later(m, 200, [m] { m->openVersion(u"b3"_s); });
        });
    addSheet(registry, u"cells-history-preview-large"_s,
             u"A version whose page is too large for a data address, held in memory"_s, u"history"_s,
             [](SheetStage& s) {
                 s.routes.answer("assetVersions", 200, cellVersions());
                 std::string page = "<h1 style='font-family: sans-serif'>Every invoice of the year</h1><ol>";
                 for (int i = 1; i <= 40; ++i)
                     page += "<li>Invoice " + std::to_string(i) + "</li>";
                 // The 800,000 spaces sit inside an HTML comment, so they push the page past the
                 // size limit of the preview without changing what it shows, which stays a heading
                 // and forty short rows.
                 page += "</ol><!--" + std::string(800'000, ' ') + "-->";
                 s.routes.answer("version", 200, json::object{{"ref", "b3"}, {"fields", {{"html", page}}}});
                 auto* m = timeline(s, true);
                 later(m, 200, [m] { m->openVersion(u"b3"_s); });
             });
    addSheet(
        registry, u"cells-history-preview-formula"_s, u"A version holding a formula opened"_s, u"history"_s,
        [](SheetStage& s) {
            s.routes.answer("assetVersions", 200, cellVersions());
            // The content is under "fn" in place of "html", so the preview has a formula to show
            // and no page.
            s.routes.answer("version", 200, json::object{{"ref", "b2"}, {"fields", {{"fn", "=SUM(A1:A4)"}}}});
            auto* m = timeline(s, true);
            later(m, 200, [m] { m->openVersion(u"b2"_s); });
        });
    addSheet(
        registry, u"cells-history-restore"_s, u"Making a version live asks first"_s, u"history"_s,
        [](SheetStage& s) {
            s.routes.answer("assetVersions", 200, cellVersions());
            s.routes.answer("version", 200, json::object{{"ref", "b2"}, {"fields", {{"fn", "=SUM(A1:A4)"}}}});
            auto* m = timeline(s, true);
            later(m, 200, [m] { m->openVersion(u"b2"_s); });
            // Depends on the step before it: the version is opened at 200 ms and has 250 ms to
            // arrive before the question is put. The screen stops at the question, as nothing here
            // confirms the restore.
            later(m, 450, [m] { m->setConfirmRestore(true); });
        });
    addSheet(registry, u"cells-history-error"_s, u"A history that failed to load"_s, u"history"_s,
             [](SheetStage& s) {
                 // The body is empty, so the failure comes with no message from the server and the
                 // sheet has to find its own words.
                 s.routes.answer("sceneVersions", 500, json::object{});
                 timeline(s, false);
             });
    // No answer is set here, so the screen shows what CellSheetRoutes replies by default for a
    // cell's versions.
    addSheet(registry, u"cells-history-empty"_s, u"A cell without versions yet"_s, u"history"_s,
             [](SheetStage& s) { timeline(s, true); });

    addSheet(
        registry, u"cells-facts"_s, u"A formula cell's facts with its recipe open"_s, u"facts"_s,
        [](SheetStage& s) {
            s.routes.answer("facts", 200, factsJSON());
            auto m = std::make_unique<cells::CellFactsModel>(&s.stores.api, &s.stores.clock);
            m->setContext(u"s1"_s, u"a-budget"_s, u"Budget"_s);
            auto* raw = m.get();
            // The timer can be set before the model is moved into the stage, because moving the
            // unique_ptr leaves the object at the same address. The delay gives the facts time to
            // arrive before the recipe is opened.
            later(raw, 250, [raw] { raw->toggleRecipe(); });
            s.model = std::move(m);
        },
        QSize(620, 760));
    addSheet(
        registry, u"cells-facts-loading"_s, u"Facts on their way"_s, u"facts"_s,
        [](SheetStage& s) {
            // The gate is not opened anywhere in this setup, so the facts request stays unanswered
            // and the sheet is caught while loading.
            s.routes.hold("facts", s.stores.server.gate());
            auto m = std::make_unique<cells::CellFactsModel>(&s.stores.api, &s.stores.clock);
            m->setContext(u"s1"_s, u"a-budget"_s, u"Budget"_s);
            s.model = std::move(m);
        },
        QSize(620, 620));
    addSheet(
        registry, u"cells-facts-error"_s, u"Facts that failed to load"_s, u"facts"_s,
        [](SheetStage& s) {
            s.routes.answer("facts", 500, json::object{});
            auto m = std::make_unique<cells::CellFactsModel>(&s.stores.api, &s.stores.clock);
            m->setContext(u"s1"_s, u"a-budget"_s, u"Budget"_s);
            s.model = std::move(m);
        },
        QSize(620, 620));

    addSheet(registry, u"cells-share-empty"_s, u"The share sheet as it opens, link off"_s, u"share"_s,
             [](SheetStage& s) { share(s, false); });
    addSheet(registry, u"cells-share-chips"_s, u"Recipients chosen and members suggested"_s, u"share"_s,
             [](SheetStage& s) {
                 s.routes.answer("members", 200, roster());
                 auto* m = share(s, true);
                 // The order matters. "grace" is committed once the roster has had time to load,
                 // because it is no address and would otherwise stay in the field as typed. The
                 // quoted form then becomes an e-mail chip named Lin Chen, and the final "ad" is
                 // left uncommitted so that its suggestions stay open.
                 later(m, 200, [m] {
                     m->setDraft(u"grace"_s);
                     m->commitDraft();
                     m->setDraft(u"\"Lin Chen\" <lin@example.org>"_s);
                     m->commitDraft();
                     m->setNote(u"Numbers for the board call."_s);
                     m->setDraft(u"ad"_s);
                 });
             });
    addSheet(registry, u"cells-share-error"_s, u"A send the server refused"_s, u"share"_s, [](SheetStage& s) {
        // This answer carries an error text, so the sheet can show the server's own reason. The
        // address is not committed by hand; send() does that first.
        s.routes.answer("send", 400, json::object{{"error", "Lin is not allowed to see this scene"}});
        auto* m = share(s, false);
        later(m, 200, [m] {
            m->setDraft(u"lin@example.org"_s);
            m->send();
        });
    });
    addSheet(registry, u"cells-share-sent"_s, u"Sent, with the link turned on by the send"_s, u"share"_s,
             [](SheetStage& s) {
                 s.routes.answer("send", 200,
                                 json::object{{"job_id", "j"},
                                              {"continued", false},
                                              {"members", json::array{}},
                                              {"emails", json::array{"lin@example.org"}},
                                              {"share_url", "https://tarvik.test/v/a-budget"}});
                 // The link starts off, so the link row seen on at the end can come only from
                 // share_url in the answer to the send.
                 auto* m = share(s, false);
                 later(m, 200, [m] {
                     m->setDraft(u"lin@example.org"_s);
                     m->send();
                 });
             });
    addSheet(registry, u"cells-share-link-on"_s, u"Link on, its address not fetched yet"_s, u"share"_s,
             [](SheetStage& s) { share(s, true); });
    addSheet(registry, u"cells-share-link-known"_s, u"Link on with its address, after Copy Link"_s,
             u"share"_s, [](SheetStage& s) {
                 auto* m = share(s, false);
                 // Uses fetchLink and not copyLink: both turn the link on and learn its address,
                 // but fetching leaves the clipboard of the machine that draws the screens alone.
                 later(m, 200, [m] { m->fetchLink(); });
             });
    addSheet(registry, u"cells-share-link-failed"_s, u"Turning the link off failed"_s, u"share"_s,
             [](SheetStage& s) {
                 s.routes.answer("unshare", 500, json::object{});
                 // Opened with the link on, since a failed turn-off must leave it shown as on,
                 // with the error beside it.
                 auto* m = share(s, true);
                 later(m, 200, [m] { m->turnOffLink(); });
             });

    addSheet(
        registry, u"cells-code-reading"_s, u"A widget's code, reading"_s, u"code"_s,
        [](SheetStage& s) { code(s, pageFields); }, QSize(980, 800));
    addSheet(
        registry, u"cells-code-editing"_s, u"A widget's code, editing"_s, u"code"_s,
        [](SheetStage& s) {
            auto* m = code(s, pageFields);
            later(m, 200, [m] { m->startEditing(); });
        },
        QSize(980, 800));
    addSheet(
        registry, u"cells-code-empty"_s, u"A widget without code yet"_s, u"code"_s,
        [](SheetStage& s) { code(s, R"({"html": 3})"); }, QSize(980, 800));
}

} // namespace tarvik::testing
