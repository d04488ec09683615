/*
 * These tests drive the detail sheet's model without any user interface: a fake HTTP server
 * answers its requests, and a chrome host with its script evaluation replaced records what would
 * be sent to a web page. The fixture builds a cell from a JSON fragment, opens a sheet on it, and
 * then calls the model as buttons and menus would. Results are read back from the model's
 * properties, its signals, the recorded scripts and the requests the server saw. Work on the
 * server is asynchronous, so tests hold answers behind a gate when they need to see the state in
 * between, and wait on a condition instead of sleeping. A sheet must be made before it can be
 * updated, and making another one destroys the first.
 */
#include "cells/detail/WidgetDetailContext.h"
#include "cells/detail/WidgetDetailSheetModel.h"
#include "model/async/Launch.h"

#include "api/APITestSupport.h"
#include "model/coding/CodingJSON.h"
#include "support/Gate.h"
#include "support/WaitUntil.h"
#include "support/routes/CellRoutes.h"
#include "widgets/web/widget/CellChromeHost.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using api::test::FakeEnvironment;
using model::Asset;
using tarvik::testing::CellRoutes;
using tarvik::testing::FakeServer;
using namespace Qt::Literals::StringLiterals;

namespace {

// Goes through the same JSON decoding as WidgetAsset, so a test's cell has the fields that
// decoding gives it. If the fragment does not parse, the test is marked failed with the JSON in
// the message but runs on with a blank Asset, since a fatal assertion cannot be used in a function
// that returns a value.
Asset cell(const std::string& members, const std::string& id = "a1") {
    // `members` is a bare list of JSON members with no leading comma: the comma is added here, and
    // left out when the list is empty. `"type": "x"` gives an object ending in `..., "type":
    // "x"}`, while an empty string leaves just id, name and createdAt.
    const std::string json = R"({"id": ")" + id +
                             R"(", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")" +
                             (members.empty() ? std::string() : ", " + members) + "}";
    const auto handle = widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    EXPECT_TRUE(handle.valid()) << json;
    return handle.valid() ? *handle.asset() : Asset{};
}

// The tests address these items by their externalId, i1 and i2. The first has every part the tests
// read, including an action with a confirm text; the second has a title alone, to show what
// happens when the rest is absent.
const std::string listPayload = R"("widgetData": {"type": "list", "items": [
    {"title": "First", "externalId": "i1", "url": "https://example.org/1",
     "details": [{"key": "Owner", "value": "Ada"}], "content": "Body",
     "actions": [{"id": "done", "name": "Done", "icon": "checkmark", "confirm": "Sure?"}]},
    {"title": "Second", "externalId": "i2"}]})";

// The two entries take different paths when tapped: deploy has no confirm text and runs at once,
// wipe first raises a question. The sheet lists them under the ids cell:deploy and cell:wipe.
const std::string twoActions = R"("widgetData": {"type": "table", "headers": ["A"], "rows": [],
    "toolbar": [{"id": "deploy", "title": "Deploy", "icon": "bolt"},
                {"id": "wipe", "title": "Wipe", "confirm": "Wipe it all?", "destructive": true}]})";

// Holds the services a sheet needs and the places where its side effects are recorded. Tests
// change `offered`, `clipboard` or `taskOwner` and then use the sheet; `offered` and `taskOwner`
// are read when make() runs, so a change to them counts from the next make().
class DetailSheet : public ::testing::Test {
  protected:
    // The server has to be running before its base URL is read into the environment. A failed
    // start is fatal here, so the test body is then skipped.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        // Scripts meant for the page are stored in order instead of being run, which lets a test
        // count them and look at their text.
        chrome.setEvaluate([this](QObject*, const QString& script) { pageScripts.push_back(script); });
    }
    // The sheet goes first because it was handed a raw pointer to the API service, and the server
    // stops last, when neither is left to call it.
    void TearDown() override {
        sheet.reset();
        api.reset();
        server.stop();
    }

    // Replaces the fixture's sheet, so a reference from an earlier call dangles after the next
    // one. Services, offered callbacks and scene id are all in place before the context is set,
    // because setting the context already sends the open notice, which needs the scene id.
    WidgetDetailSheetModel& make(const Asset& asset, std::optional<QString> itemId = {}) {
        CellSheetServices services;
        services.api = api.get();
        services.chrome = &chrome;
        // Counting the reads separately from the value lets a test tell a clipboard that was not
        // read from one that was read and held no text.
        services.clipboardText = [this] {
            ++clipboardReads;
            return clipboard;
        };
        services.taskOwner = taskOwner;
        services.lateFailure = [this](const QString& text) { lateFailures.push_back(text); };
        sheet = std::make_unique<WidgetDetailSheetModel>(services);
        sheet->setOfferedCallbacks(offered);
        sheet->setSceneId(u"s1"_s);
        QVariantMap context{{u"id"_s, u"ctx-1"_s},
                            {u"asset"_s, QVariant::fromValue(widgets::WidgetAsset(asset))},
                            {u"autoFocus"_s, false}};
        // The key is left out altogether when no item is given, so the sheet opens on the cell
        // itself with an empty path.
        if (itemId)
            context.insert(u"itemId"_s, *itemId);
        sheet->setContext(context);
        return *sheet;
    }
    // Sends a newer copy of the cell under the context id make() used. The same id marks it as an
    // update of the current opening, not a new one, so the path is kept although itemId is missing
    // here. Needs a sheet from make().
    void live(const Asset& asset) {
        sheet->setContext(QVariantMap{{u"id"_s, u"ctx-1"_s},
                                      {u"asset"_s, QVariant::fromValue(widgets::WidgetAsset(asset))}});
    }
    static QStringList ids(const QVariantList& items) {
        QStringList out;
        for (const auto& item : items)
            out << item.toMap().value(u"id"_s).toString();
        return out;
    }
    // An id that is not in the list gives an empty map, whose values read as false or empty. Tests
    // that depend on an entry being there check the list of ids as well.
    static QVariantMap entry(const QVariantList& items, const QString& id) {
        for (const auto& item : items)
            if (item.toMap().value(u"id"_s) == id)
                return item.toMap();
        return {};
    }
    // Idle means that no toolbar action is running. This can be called straight after a tap
    // because the tap sets the running item before it returns; otherwise the wait could end before
    // the run had begun.
    bool waitUntilIdle() {
        return tarvik::testing::waitUntil([&] { return sheet->runningToolbarItem().isEmpty(); });
    }

    FakeServer server;
    CellRoutes routes;
    FakeEnvironment env;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    widgets::web::CellChromeHost chrome;
    QObject owner;
    QObject* taskOwner = &owner; // what owns the sheets' tasks
    QObject pageView;
    std::vector<QString> pageScripts;
    // No value stands for a clipboard without text, which is also how each test starts.
    std::optional<QString> clipboard;
    int clipboardReads = 0;
    std::vector<QString> lateFailures;
    QStringList offered{u"itemAction"_s,  u"addItemAsAsset"_s, u"editAsset"_s,
                        u"deleteAsset"_s, u"removeAsset"_s,    u"setAssetLayer"_s};
    std::unique_ptr<WidgetDetailSheetModel> sheet;
};

} // namespace

// Three candidates separate the rules: A1 differs from a1 by case alone and must not match, while
// two cells share the id a1 and the earlier one wins. The result is therefore Renamed, not Second.
TEST(DetailContext, LiveAssetIsTheFirstExactIdOrTheOpeningCopy) {
    const auto opened = WidgetDetailContext::make(cell(R"("description": "opened")"));
    const Asset renamed = [] {
        Asset a = cell("");
        a.name = u"Renamed"_s;
        return a;
    }();
    Asset otherCase = cell("", "A1");
    Asset second = renamed;
    second.name = u"Second"_s;

    const std::vector<Asset> assets{otherCase, renamed, second};
    const auto refreshed = opened.withLiveAsset(assets);
    EXPECT_EQ(refreshed.id, opened.id);
    EXPECT_EQ(refreshed.asset.name, u"Renamed"_s);

    const std::vector<Asset> none{otherCase};
    EXPECT_EQ(opened.withLiveAsset(none).asset.description, u"opened"_s); // deleted: the opening copy
    EXPECT_EQ(opened.withLiveAsset({}).asset, opened.asset);
    // Each make() gives a new context id, even for an equal asset, while withLiveAsset keeps the
    // old one. That difference is what tells a new opening from an update.
    EXPECT_NE(WidgetDetailContext::make(opened.asset).id, opened.id);
}

// Opening i1 and then i2 makes a path of two, and each step back drops the last: Second, First,
// then no item. With an empty path the current item is an invalid QVariant, not an empty map.
TEST_F(DetailSheet, CurrentItemFollowsThePath) {
    auto& s = make(cell(listPayload));
    EXPECT_FALSE(s.currentItem().isValid());
    s.openItem(u"i1"_s);
    s.openItem(u"i2"_s);
    EXPECT_EQ(s.currentItem().toMap().value(u"title"_s), u"Second"_s);
    EXPECT_TRUE(s.canGoBack());
    s.goBack();
    EXPECT_EQ(s.currentItem().toMap().value(u"title"_s), u"First"_s);
    s.goBack();
    s.goBack(); // an empty path stays empty
    EXPECT_FALSE(s.currentItem().isValid());

    // Opened on an item: that item is the bottom of the path.
    auto& t = make(cell(listPayload), u"i2"_s);
    EXPECT_EQ(t.currentItem().toMap().value(u"title"_s), u"Second"_s);
    // The path holds one item here, and the item the sheet was opened on cannot be left by going
    // back. Opening i1 makes it two, so goBack() returns to i2.
    EXPECT_FALSE(t.canGoBack());
    t.openItem(u"i1"_s);
    t.goBack();
    EXPECT_EQ(t.currentItem().toMap().value(u"title"_s), u"Second"_s);
}

// The item page draws the badge as a tile of medium size does: the full text in a pill, never the
// compact text of a small tile.
TEST_F(DetailSheet, AnItemsBadgeIsTheTilesBadgeAtTheMediumSize) {
    auto& s = make(cell(R"("widgetData": {"type": "list", "items": [
        {"title": "First", "externalId": "i1",
         "badge": {"text": "Reviewing", "textSmall": "R", "color": "34C759", "icon": "eye"}},
        {"title": "Second", "externalId": "i2"}]})"));
    s.openItem(u"i1"_s);
    const QVariantMap look = s.currentItem().toMap().value(u"badgeLook"_s).toMap();
    EXPECT_EQ(look.value(u"text"_s), u"Reviewing"_s);
    EXPECT_TRUE(look.value(u"pill"_s).toBool());
    EXPECT_EQ(look.value(u"color"_s), u"34C759"_s);
    EXPECT_EQ(look.value(u"icon"_s), u"eye"_s);
    s.openItem(u"i2"_s);
    // An item without a badge has no badgeLook key at all, so a page can test for the key before
    // drawing.
    EXPECT_FALSE(s.currentItem().toMap().contains(u"badgeLook"_s));
}

// The update carries a new name but the same items, so the header data changes while the item i1
// is still found and stays on screen.
TEST_F(DetailSheet, ALiveUpdateKeepsTheOpenItem) {
    auto& s = make(cell(listPayload));
    s.openItem(u"i1"_s);
    Asset changed = cell(listPayload);
    changed.name = u"Changed"_s;
    live(changed);
    EXPECT_EQ(s.asset().name(), u"Changed"_s);
    EXPECT_EQ(s.currentItem().toMap().value(u"title"_s), u"First"_s);
}

// Each row gives a cell and the three answers expected for it. Type matching is exact in case and
// length: tarvik/note gets the note editor, Tarvik/Note and note get neither the editor nor full
// bleed. Web content takes the editor away from a note but keeps it full-bleed, and a 3D scene is
// full-bleed with no type at all. For the header, a document's title wins over the cell's name
// unless it is empty, and hideTitle empties the header.
TEST_F(DetailSheet, LayoutAndTitles) {
    struct Case {
        const char* members;
        bool fullBleed;
        bool noteEditor;
        QString header;
    };
    const Case cases[] = {
        {R"("type": "tarvik/note")", true, true, u"Cell"_s},
        {R"("type": "tarvik/note", "widgetData": {"type": "document", "title": "Doc", "content": "x"})", true,
         true, u"Doc"_s},
        {R"("type": "tarvik/note", "widgetData": {"type": "web", "url": "https://e.org"})", true, false,
         u"Cell"_s},
        {R"("type": "tarvik/notes", "widgetData": {"type": "web", "url": "https://e.org"})", true, false,
         u"Cell"_s},
        {R"("widgetData": {"type": "scene_3d", "url": "https://e.org/a.glb"})", true, false, u"Cell"_s},
        {R"("type": "Tarvik/Note")", false, false, u"Cell"_s},
        {R"("type": "note")", false, false, u"Cell"_s},
        {"", false, false, u"Cell"_s},
        {R"("widgetData": {"type": "document", "title": "", "content": "x"})", false, false, u"Cell"_s},
        {R"("widgetData": {"type": "document", "title": "Doc", "content": "x"}, "viewConfig": {"hideTitle": true})",
         false, false, u""_s},
    };
    for (const auto& c : cases) {
        auto& s = make(cell(c.members));
        EXPECT_EQ(s.fullBleed(), c.fullBleed) << c.members;
        EXPECT_EQ(s.showsNoteEditor(), c.noteEditor) << c.members;
        EXPECT_EQ(s.headerTitle(), c.header) << c.members;
    }
    // With an item shown: framed, titled with the item, whatever hides the cell's title.
    auto& s =
        make(cell(R"("type": "tarvik/note", "viewConfig": {"hideTitle": true}, )" + listPayload), u"i1"_s);
    // With no item open this type is full-bleed, as the table's first row shows, and hideTitle
    // would leave the header blank. The open item overrides both.
    EXPECT_FALSE(s.fullBleed());
    EXPECT_EQ(s.headerTitle(), u"First"_s);
}

TEST_F(DetailSheet, TapToEditOnlyForNotesAndToDoListsWithAnEditor) {
    EXPECT_TRUE(make(cell(R"("type": "tarvik/todolist")")).tapToEdit());
    EXPECT_FALSE(make(cell(R"("type": "tarvik/file")")).tapToEdit());
    EXPECT_FALSE(make(cell(R"("type": "tarvik/todolists")")).tapToEdit());
    // Full-bleed content has none.
    EXPECT_FALSE(
        make(cell(R"("type": "tarvik/todolist", "widgetData": {"type": "web", "url": "https://e.org"})"))
            .tapToEdit());
    offered.removeAll(u"editAsset"_s);
    EXPECT_FALSE(make(cell(R"("type": "tarvik/todolist")")).tapToEdit());
}

// The page and the cell both have an item called deploy. The prefixes page: and cell: keep the two
// ids apart, so a tap can be sent to the right side. The page's toolbar reaches the sheet through
// the chrome host, matched by the cell id a1 under which the view was registered.
TEST_F(DetailSheet, PageItemsComeFirstAndKeepTheirOwnIds) {
    chrome.registerView(&pageView, u"a1"_s);
    auto& s = make(cell(twoActions));
    QSignalSpy changed(&s, &WidgetDetailSheetModel::toolbarChanged);
    chrome.setPageToolbar(model::AnyCodable(boost::json::parse(R"([{"id": "deploy"}, {"id": "copy"}])")),
                          u"a1"_s, &pageView);
    // At least one signal is asked for, not an exact number, so the sheet is free to announce the
    // change more than once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(ids(s.toolbarItems()),
              (QStringList{u"page:deploy"_s, u"page:copy"_s, u"cell:deploy"_s, u"cell:wipe"_s}));
    EXPECT_EQ(ids(s.cellToolbarItems()), (QStringList{u"cell:deploy"_s, u"cell:wipe"_s}));
    EXPECT_TRUE(entry(s.toolbarItems(), u"cell:wipe"_s).value(u"destructive"_s).toBool());
    EXPECT_FALSE(entry(s.toolbarItems(), u"cell:deploy"_s).value(u"destructive"_s).toBool());
    // Another cell shows none of this: it has no toolbar of its own, and the page's items belong
    // to a1.
    EXPECT_TRUE(make(cell("", "z9")).toolbarItems().isEmpty());
}

// Four taps give three scripts and two reads. The plain item sends a script without reading; paste
// reads twice, first finding nothing and then "copied"; the disabled item neither reads nor sends.
// An empty clipboard still sends the tap, just without a text member.
TEST_F(DetailSheet, ClipboardIsReadOnlyWhenThePageAsks) {
    chrome.registerView(&pageView, u"a1"_s);
    auto& s = make(cell(""));
    chrome.setPageToolbar(model::AnyCodable(boost::json::parse(
                              R"([{"id": "paste", "wants": "clipboardText"}, {"id": "plain"},
                                  {"id": "off", "disabled": true}])")),
                          u"a1"_s, &pageView);
    s.tapToolbarItem(u"page:plain"_s);
    EXPECT_EQ(clipboardReads, 0);
    s.tapToolbarItem(u"page:paste"_s); // an empty clipboard: no text at all
    clipboard = u"copied"_s;
    s.tapToolbarItem(u"page:paste"_s);
    s.tapToolbarItem(u"page:off"_s);
    EXPECT_EQ(clipboardReads, 2);
    ASSERT_EQ(pageScripts.size(), 3u);
    EXPECT_FALSE(pageScripts[0].contains(u"\"text\""_s));
    EXPECT_FALSE(pageScripts[1].contains(u"\"text\""_s));
    EXPECT_TRUE(pageScripts[2].contains(u"\"text\":\"copied\""_s)) << pageScripts[2].toStdString();
    EXPECT_TRUE(s.runningToolbarItem().isEmpty()); // page items never run on the server
    EXPECT_TRUE(server.requestsTo("POST", u"/api/assets/:a/actions/:b"_s).isEmpty());
}

// The gate is set before the tap, so the request stays unanswered and the running state can be
// checked without a race. Opening it lets the run finish.
TEST_F(DetailSheet, OneRunAtATimeAndItsBody) {
    auto gate = server.gate();
    routes.holdActions(gate);
    auto& s = make(cell(twoActions));
    s.tapToolbarItem(u"cell:deploy"_s);
    EXPECT_EQ(s.runningToolbarItem(), u"cell:deploy"_s);
    EXPECT_TRUE(entry(s.toolbarItems(), u"cell:deploy"_s).value(u"disabled"_s).toBool());
    // Waits until the request has reached the server; from here until the gate opens, the first
    // action is certainly still in progress.
    ASSERT_TRUE(gate->waitForWaiters(1));
    // A second action while one runs: its button stays enabled, pressing it does nothing.
    EXPECT_FALSE(entry(s.toolbarItems(), u"cell:wipe"_s).value(u"disabled"_s).toBool());
    s.tapToolbarItem(u"cell:wipe"_s);
    // The tap on wipe raised no question, so there is nothing to confirm and this must not start a
    // run either.
    s.confirmToolbarItem();
    EXPECT_FALSE(s.confirmation().isValid());
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
    // The pattern matches any action on any asset, so a request for wipe would be counted here
    // too. A single match shows that only deploy was sent.
    const auto runs = server.requestsTo("POST", u"/api/assets/:a/actions/:b"_s);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].path, u"/api/assets/a1/actions/deploy"_s);
    // The scene id from setSceneId() is the whole body; the asset and the action are named in the
    // path.
    EXPECT_EQ(runs[0].json(), boost::json::parse(R"({"scene_id": "s1"})"));
    EXPECT_FALSE(s.failurePresented());
}

// The first tap on wipe sets the question and runs nothing. The question's text comes from the
// entry's confirm member and its button from the entry's title. After a cancel, the entry can be
// tapped again from the start.
TEST_F(DetailSheet, AConfirmedActionRunsAndACancelledOneDoesNot) {
    auto& s = make(cell(twoActions));
    s.tapToolbarItem(u"cell:wipe"_s);
    const auto confirmation = s.confirmation().toMap();
    EXPECT_EQ(confirmation.value(u"title"_s), u"Wipe it all?"_s);
    EXPECT_EQ(confirmation.value(u"button"_s), u"Wipe"_s);
    EXPECT_TRUE(confirmation.value(u"destructive"_s).toBool());
    EXPECT_TRUE(s.runningToolbarItem().isEmpty());
    s.cancelConfirmation();
    EXPECT_FALSE(s.confirmation().isValid());
    s.tapToolbarItem(u"cell:wipe"_s);
    s.confirmToolbarItem();
    EXPECT_EQ(s.runningToolbarItem(), u"cell:wipe"_s);
    ASSERT_TRUE(waitUntilIdle());
    // One request for two taps: the cancelled one sent nothing.
    EXPECT_EQ(server.requestsTo("POST", u"/api/assets/a1/actions/wipe"_s).size(), 1);
}

// A run counts as started on status 201 with a job_id in the body. So 200 fails even with a
// job_id, and 201 fails when the member is called job. For the 500, the server's own error text is
// used: "Deploy: " + "Server error: " + "Quota exceeded". The prefix is the entry's title, not its
// id.
TEST_F(DetailSheet, FailuresAreReportedWithTheActionsTitle) {
    struct Case {
        int status;
        const char* body;
        QString failure;
    };
    const Case cases[] = {
        {200, R"({"job_id": "j"})", u"Deploy: Server error: Failed to execute action (status 200)"_s},
        {500, R"({"error": "Quota exceeded"})", u"Deploy: Server error: Quota exceeded"_s},
        {201, R"({"job": "j"})", u"Deploy: Server error: Invalid response from action endpoint"_s},
    };
    for (const auto& c : cases) {
        // The answer must be set before the tap, since the request goes out as soon as the action
        // runs.
        routes.setActionAnswer(c.status, boost::json::parse(c.body));
        auto& s = make(cell(twoActions));
        s.tapToolbarItem(u"cell:deploy"_s);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(s.failurePresented()) << c.status;
        EXPECT_EQ(s.toolbarFailure(), c.failure);
        s.dismissFailure();
        EXPECT_FALSE(s.failurePresented());
    }
}

// The run belongs to the task owner, not to the sheet, so it goes on after the sheet is destroyed.
// With no sheet left to show the message, it goes to the lateFailure callback with the same text
// the sheet would have shown.
TEST_F(DetailSheet, AFailureAfterTheSheetClosedGoesToThePage) {
    auto gate = server.gate();
    routes.holdActions(gate);
    routes.setActionAnswer(500, boost::json::parse(R"({"error": "Down"})"));
    make(cell(twoActions)).tapToolbarItem(u"cell:deploy"_s);
    ASSERT_TRUE(gate->waitForWaiters(1));
    // The gate is still closed, so the failure cannot arrive before the sheet is gone.
    sheet.reset();
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !lateFailures.empty(); }));
    EXPECT_EQ(lateFailures, std::vector<QString>{u"Deploy: Server error: Down"_s});
}

// Here the owner of the tasks is destroyed as well, before the answer comes. It needs its own
// owner object, set before make() passes the pointer on, because the fixture's owner lives as long
// as the test.
TEST_F(DetailSheet, AFailureAfterTheTasksOwnerWentGoesNowhere) {
    auto early = std::make_unique<QObject>();
    taskOwner = early.get();
    auto gate = server.gate();
    routes.holdActions(gate);
    routes.setActionAnswer(500, boost::json::parse(R"({"error": "Down"})"));
    make(cell(twoActions)).tapToolbarItem(u"cell:deploy"_s);
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Nothing visible marks the end of this run, so the test watches the number of running
    // launches. It is taken while the request is held and thus includes this one; a lower number
    // later means the task has ended and any report would have been made.
    const std::size_t running = model::runningLaunches();
    sheet.reset();
    early.reset(); // the program's end: the page the failure would go to is gone
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model::runningLaunches() < running; }));
    EXPECT_TRUE(lateFailures.empty());
}

// Opening a cell posts a notice; a live update, opening an item and going back post none. A
// context with a new id and another cell posts again, so a1 and b2 make two in all, each from its
// own opening.
TEST_F(DetailSheet, TheOpenNoticeGoesOncePerCell) {
    auto& s = make(cell(listPayload));
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/scenes/s1/cells/a1/open"_s));
    Asset changed = cell(listPayload);
    changed.name = u"Changed"_s;
    live(changed);
    s.openItem(u"i1"_s);
    s.goBack();
    // Another opening in the same sheet, of another cell.
    s.setContext(QVariantMap{{u"id"_s, u"ctx-2"_s},
                             {u"asset"_s, QVariant::fromValue(widgets::WidgetAsset(cell("", "b2")))}});
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/scenes/s1/cells/b2/open"_s));
    const auto notices = server.requestsTo("POST", u"/api/scenes/:s/cells/:c/open"_s);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].body.isEmpty());
}

// Both signals are written to one list, so their order can be checked. The close request comes
// first, then the callback with the cell's id, and neither is emitted inside closeThenRun()
// itself.
TEST_F(DetailSheet, LeavingCallbacksCloseFirstAndRunOnALaterTurn) {
    auto& s = make(cell(R"("type": "tarvik/note")"));
    std::vector<QString> events;
    QObject::connect(&s, &WidgetDetailSheetModel::closeRequested, [&] { events.push_back(u"close"_s); });
    QObject::connect(&s, &WidgetDetailSheetModel::callbackRequested,
                     [&](CellAction action, const QString& id) {
                         events.push_back(cellActionText(action) + u":"_s + id);
                     });
    s.closeThenRun(CellAction::DeleteAsset);
    EXPECT_TRUE(events.empty()); // the entry's own code returns first
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], u"close"_s);
    EXPECT_EQ(events[1], u"deleteAsset:a1"_s);

    // A callback the host did not give runs nothing and closes nothing.
    offered = {};
    auto& t = make(cell(""));
    QSignalSpy closed(&t, &WidgetDetailSheetModel::closeRequested);
    t.closeThenRun(CellAction::RemoveAsset);
    EXPECT_EQ(closed.count(), 0);
}

// The counts are read without waiting, so these signals must be emitted during the calls. None of
// the three closes the sheet, unlike the callbacks that leave it.
TEST_F(DetailSheet, StayingCallbacksRunAtOnce) {
    auto& s = make(cell(listPayload), u"i1"_s);
    QSignalSpy actions(&s, &WidgetDetailSheetModel::itemActionRequested);
    QSignalSpy added(&s, &WidgetDetailSheetModel::addItemAsAssetRequested);
    QSignalSpy layers(&s, &WidgetDetailSheetModel::setAssetLayerRequested);
    QSignalSpy closed(&s, &WidgetDetailSheetModel::closeRequested);
    s.itemAction(u"i1"_s, u"done"_s); // no question here, whatever its confirm text says
    s.addItemAsAsset(u"i1"_s);
    s.setAssetLayer(QVariant());
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions[0][2], u"done"_s);
    ASSERT_EQ(added.count(), 1);
    // The caller gives just the item's id; the title and the address in the signal are looked up
    // from the list's item.
    EXPECT_EQ(added[0][1], u"i1"_s);
    EXPECT_EQ(added[0][2], u"First"_s);
    EXPECT_EQ(added[0][3], u"i1"_s);
    EXPECT_EQ(added[0][4], u"https://example.org/1"_s);
    ASSERT_EQ(layers.count(), 1);
    // A null value means no layer and must arrive as null, not as an empty string.
    EXPECT_TRUE(layers[0][1].isNull());
    EXPECT_EQ(closed.count(), 0);
}

// The first argument is the right inset, the second the top one. 101.5 and 43.49 round to 102 and
// 43, and so do 101.6 and 43.2, so the second report changes nothing for the page.
TEST_F(DetailSheet, ChromeInsetsAreWholePoints) {
    chrome.registerView(&pageView, u"a1"_s);
    auto& s = make(cell(R"("widgetData": {"type": "web", "url": "https://e.org"})"));
    s.reportChromeInsets(101.5, 43.49);
    s.reportChromeInsets(101.6, 43.2); // rounds to the same: nothing sent
    ASSERT_EQ(pageScripts.size(), 1u);
    EXPECT_TRUE(pageScripts[0].contains(u"chrome"_s));
    const QString prefix = u"window.tarvikChrome && window.tarvikChrome.receive("_s;
    // Strips the call around the argument, the prefix in front and two characters at the end, and
    // compares what is left as JSON, so the order of the members does not matter.
    EXPECT_EQ(boost::json::parse(pageScripts[0].mid(prefix.size()).chopped(2).toStdString()),
              boost::json::parse(R"({"type":"chrome","insets":{"top":43.0,"right":102.0}})"));
}

// The key depends on the cell's contents, not on which object holds them: an equal copy builds
// nothing, a new name builds exactly once. Counts are relative because opening the sheet may
// already have built the menu.
TEST_F(DetailSheet, TheCellMenuIsBuiltAgainOnlyWhenItsKeyChanges) {
    auto& s = make(cell(twoActions));
    const int builds = s.menuBuilds();
    live(cell(twoActions)); // an equal copy of the cell
    EXPECT_EQ(s.menuBuilds(), builds);
    Asset renamed = cell(twoActions);
    renamed.name = u"Renamed"_s;
    live(renamed);
    EXPECT_EQ(s.menuBuilds(), builds + 1);
}

// Two kinds of entry are chosen in turn. Facts opens a further sheet on top and can be dismissed;
// deleteAsset leaves the sheet and takes the path of closing first and running later.
TEST_F(DetailSheet, MenuEntriesOpenTheCellsSheetsOrLeaveTheSheet) {
    auto& s = make(cell(R"("type": "tarvik/note")"));
    QStringList entries;
    for (const auto& entry : s.cellMenu())
        entries << entry.toMap().value(u"action"_s).toString();
    EXPECT_TRUE(entries.contains(u"deleteAsset"_s));
    EXPECT_FALSE(entries.contains(u"removeAsset"_s)); // a note is deleted, not removed
    EXPECT_FALSE(entries.contains(u"setSize"_s));     // no grid entries on the sheet

    s.chooseMenuEntry(u"facts"_s, {});
    EXPECT_EQ(s.presentedSheet(), u"facts"_s);
    s.dismissPresentedSheet();
    EXPECT_TRUE(s.presentedSheet().isEmpty());

    QSignalSpy closed(&s, &WidgetDetailSheetModel::closeRequested);
    QSignalSpy callbacks(&s, &WidgetDetailSheetModel::callbackRequested);
    s.chooseMenuEntry(u"deleteAsset"_s, {});
    ASSERT_TRUE(closed.wait(1000));
    // The wait returns once the close request has been emitted. No callback yet at that point
    // shows that the two come on separate turns of the event loop, so the sheet can close before
    // the cell is deleted.
    EXPECT_EQ(callbacks.count(), 0);
    ASSERT_TRUE(callbacks.wait(1000));
    EXPECT_EQ(callbacks[0][0].value<CellAction>(), CellAction::DeleteAsset);
}
