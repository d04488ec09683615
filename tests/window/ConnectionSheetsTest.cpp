// The provider connection sheets in the real window, opened from a provider's page in the
// add-to-scene sheet: the API-key sheet sends the typed key, shows the server's refusal and closes
// on the second try, and the provider stays connected; the device-code sheet shows the code the server gave,
// follows its polls to "Connected!" and closes on Done; in paste mode the typed code goes to the server. The
// OAuth sheet sends the browser to the server's sign-in page (caught here, so no browser opens) and closes
// when the page's link back arrives, and so does an item form whose account field signs in; the e-ink claim
// sheet claims a typed device ID into the scene.

#include "AppWindowDriver.h"
#include "device/DeviceServices.h"
#include "device/pim/FakePIMStore.h"

#include "program/AppProgram.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellApplication.h"
#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QUrlQuery>
#include <algorithm>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

boost::json::object bodyOf(const tarvik::testing::Request& request) {
    return boost::json::parse(std::string_view(request.body.constData(), std::size_t(request.body.size())))
        .as_object();
}

// Two device-code providers, one of which takes a pasted code, each still without an account.
AppWindowDriver::Options withDeviceProviders() {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto& content = seed["content"].as_object();
        auto& providers = content["providers"].as_array();
        auto& items = content["providerItems"].as_object();
        for (const char* id : {"relay", "relay-paste"}) {
            providers.push_back(boost::json::object{
                {"id", id},
                {"name", std::string_view(id) == "relay" ? "Relay" : "Relay Paste"},
                {"icon", "bolt"},
                {"color", "#10A37F"},
                {"requiresConnection", true},
                {"connected", false},
                {"assetTypes",
                 boost::json::array{boost::json::object{
                     {"id", "account"},
                     {"name", "Account"},
                     {"icon", "person.crop.circle"},
                     {"crud",
                      boost::json::object{{"create", boost::json::object{{"method", "device_code"}}}}}}}}});
            items[id] = boost::json::object{
                {"account", boost::json::object{{"items", boost::json::array{}}, {"needsConnection", true}}}};
        }
    };
    return options;
}

// Opens the scene's add sheet, then the provider's page, and clicks its connection entry (a
// provider whose account type says how it is made offers it as the list's create entry).
bool openConnection(AppWindowDriver& app, const QString& provider) {
    if (!app.openScene(u"Launch plan"_s)) {
        ADD_FAILURE() << "the scene did not open";
        return false;
    }
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    if (!plus) {
        ADD_FAILURE() << "no add button";
        return false;
    }
    app.click(plus);
    QQuickItem* tile = app.waitForItem(u"tile_"_s + provider);
    if (!tile) {
        ADD_FAILURE() << "no tile for " << provider.toStdString();
        return false;
    }
    app.click(tile);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    if (!stack || !app.waitUntil([stack] { return !stack->property("busy").toBool(); })) {
        ADD_FAILURE() << "the provider's page did not slide in";
        return false;
    }
    QQuickItem* entry = app.waitForItem([](QQuickItem* i) {
        const QString name = i->objectName();
        return (name == u"connectEntry"_s || name == u"connectEntryBottom"_s || name == u"createEntry"_s) &&
               i->isVisible();
    });
    if (!entry) {
        ADD_FAILURE() << "the provider's page has no connection entry";
        return false;
    }
    app.click(entry);
    return true;
}

bool showsText(AppWindowDriver& app, const QString& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return app.waitForItem(
               [text](QQuickItem* i) { return i->isVisible() && AppWindowDriver::hasText(i, text); },
               timeout) != nullptr;
}

// Stands in for the system browser: the addresses the program asks to open are kept here, and no
// browser starts.
class BrowserCatcher : public QObject {
    Q_OBJECT
  public:
    BrowserCatcher() {
        QDesktopServices::setUrlHandler(u"https"_s, this, "open");
        QDesktopServices::setUrlHandler(u"http"_s, this, "open");
    }
    ~BrowserCatcher() override {
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QDesktopServices::unsetUrlHandler(u"http"_s);
    }
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

// What the browser does with the sign-in page: a GET that stops at the server's first answer, and
// the address that answer sends it on to (empty when there is none).
struct SignInPage {
    int status = 0;
    QString location;
};

SignInPage visit(AppWindowDriver& app, const QUrl& url) {
    QNetworkAccessManager browser;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = browser.get(request);
    app.waitUntil([reply] { return reply->isFinished(); });
    SignInPage page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.location = QString::fromUtf8(reply->rawHeader("Location"));
    reply->deleteLater();
    return page;
}

// An e-ink display provider whose displays are claimed by their device ID.
AppWindowDriver::Options withEinkProvider() {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto& content = seed["content"].as_object();
        content["providers"].as_array().push_back(boost::json::object{
            {"id", "eink"},
            {"name", "E-ink Display"},
            {"icon", "rectangle.portrait"},
            {"color", "#6E7681"},
            {"requiresConnection", false},
            {"connected", true},
            {"assetTypes",
             boost::json::array{boost::json::object{
                 {"id", "display"},
                 {"name", "Display"},
                 {"icon", "rectangle.portrait"},
                 {"crud", boost::json::object{{"create", boost::json::object{{"method", "qr_scan"}}}}}}}}});
        content["providerItems"].as_object()["eink"] =
            boost::json::object{{"display", boost::json::object{{"items", boost::json::array{}}}}};
    };
    return options;
}

} // namespace

TEST(AppWindowConnectionSheets, TheAPIKeySheetSendsTheKeyAndShowsARefusal) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"anthropic"_s));
    QQuickItem* key = app.waitForItem(u"apiKeyField"_s);
    ASSERT_TRUE(key) << "the API-key sheet did not open";
    QQuickItem* save = app.waitForItem(u"connectionSaveButton"_s);
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled()) << "Save is offered without a key";

    // A key the server refuses: its message shows and the sheet stays.
    app.click(key);
    app.type(u"bad-key"_s);
    ASSERT_TRUE(app.waitUntil([save] { return save->isEnabled(); })) << "a typed key does not enable Save";
    EXPECT_EQ(key->property("echoMode").toInt(), 2) << "the key is shown in the clear"; // TextInput.Password
    app.click(save);
    auto& server = app.server().server();
    ASSERT_TRUE(
        app.waitUntil([&] { return !server.requestsTo("POST", u"/api/orgs/:id/assets"_s).isEmpty(); }));
    EXPECT_TRUE(showsText(app, u"That API key was refused"_s)) << "the refusal is not shown";
    EXPECT_TRUE(app.waitForItem(u"apiKeyField"_s)) << "the sheet closed on a refusal";

    // A new key and a name: the account is made with both, and the sheet closes.
    app.click(key);
    key->setProperty("text", QString());
    app.type(u"sk-good"_s);
    QQuickItem* name = app.waitForItem(u"connectionNameField"_s);
    ASSERT_TRUE(name);
    app.click(name);
    app.type(u"Work key"_s);
    const int browses = server.requestsTo("GET", u"/api/providers/:id/browse"_s).size();
    app.click(save);
    ASSERT_TRUE(
        app.waitUntil([&] { return server.requestsTo("POST", u"/api/orgs/:id/assets"_s).size() == 2; }));
    const auto body = bodyOf(server.requestsTo("POST", u"/api/orgs/:id/assets"_s).last());
    EXPECT_EQ(server.requestsTo("POST", u"/api/orgs/:id/assets"_s).last().param(u"id"_s), u"w-studio"_s);
    EXPECT_EQ(body.at("type"), "anthropic/account");
    EXPECT_EQ(body.at("name"), "Work key");
    EXPECT_EQ(body.at("fields").at("api_key"), "sk-good");
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"apiKeyField"_s) == nullptr || !app.findItem(u"apiKeyField"_s)->isVisible();
    })) << "the sheet stayed open";
    EXPECT_TRUE(app.waitUntil([&] {
        return server.requestsTo("GET", u"/api/providers/:id/browse"_s).size() > browses;
    })) << "the provider's page did not reload its accounts";
    // The server keeps the connection: the page asks for none any more.
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem([](QQuickItem* i) {
            const QString name = i->objectName();
            return (name == u"connectEntry"_s || name == u"connectEntryBottom"_s) && i->isVisible();
        });
    })) << "the page still asks for a connection";
}

TEST(AppWindowConnectionSheets, TheDeviceCodeSheetFollowsThePollsToConnected) {
    AppWindowDriver app(withDeviceProviders());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"relay"_s));
    QQuickItem* code = app.waitForItem(u"deviceCodeBox"_s);
    ASSERT_TRUE(code) << "the device-code sheet did not show a code";
    auto& server = app.server().server();
    const auto starts = server.requestsTo("POST", u"/api/providers/:id/auth/device/start"_s);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].param(u"id"_s), u"relay"_s);
    // The server's code is shown, and a click on it copies it.
    QQuickItem* shown = app.waitForItem([code](QQuickItem* i) {
        return code->isAncestorOf(i) && i->property("text").toString().startsWith(u"TVK-"_s);
    });
    ASSERT_TRUE(shown) << "the server's code is not shown";
    app.click(code);
    EXPECT_TRUE(app.waitUntil([shown] {
        return QGuiApplication::clipboard()->text() == shown->property("text").toString();
    })) << "the code was not copied";
    EXPECT_TRUE(app.waitForItem(u"openVerificationButton"_s));

    // The server answers "complete" on its third poll, a second apart (the shortest the sheet keeps).
    QQuickItem* done = app.waitForItem(u"deviceDoneButton"_s, std::chrono::seconds(30));
    ASSERT_TRUE(done) << "the sheet never reached its success";
    EXPECT_TRUE(showsText(app, u"Connected!"_s));
    EXPECT_GE(server.requestsTo("GET", u"/api/providers/:id/auth/device/poll/:auth"_s).size(), 3);
    const int browses = server.requestsTo("GET", u"/api/providers/:id/browse"_s).size();
    app.click(done);
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"deviceDoneButton"_s) == nullptr ||
               !app.findItem(u"deviceDoneButton"_s)->isVisible();
    })) << "Done left the sheet open";
    EXPECT_TRUE(app.waitUntil([&] {
        return server.requestsTo("GET", u"/api/providers/:id/browse"_s).size() > browses;
    })) << "the provider's page did not reload after the connection";
    // No poll follows the closed sheet, in more than the interval.
    const int polls = server.requestsTo("GET", u"/api/providers/:id/auth/device/poll/:auth"_s).size();
    app.settle(std::chrono::milliseconds(1300));
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers/:id/auth/device/poll/:auth"_s).size(), polls);
}

// On the "Connected!" page, Return presses its Done: the sheet closes and the page reloads.
TEST(AppWindowConnectionSheets, ReturnPressesDoneOnceConnected) {
    AppWindowDriver app(withDeviceProviders());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"relay"_s));
    QQuickItem* done = app.waitForItem(u"deviceDoneButton"_s, std::chrono::seconds(30));
    ASSERT_TRUE(done) << "the sheet never reached its success";
    ASSERT_TRUE(showsText(app, u"Connected!"_s));
    auto& server = app.server().server();
    const int browses = server.requestsTo("GET", u"/api/providers/:id/browse"_s).size();
    app.key(Qt::Key_Return);
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"deviceDoneButton"_s) == nullptr ||
               !app.findItem(u"deviceDoneButton"_s)->isVisible();
    })) << "Return left the sheet open";
    EXPECT_TRUE(app.waitUntil([&] {
        return server.requestsTo("GET", u"/api/providers/:id/browse"_s).size() > browses;
    })) << "the provider's page did not reload after the connection";
}

TEST(AppWindowConnectionSheets, APastedCodeIsSentAndAWrongOneCanBeTriedAgain) {
    AppWindowDriver app(withDeviceProviders());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"relay-paste"_s));
    QQuickItem* field = app.waitForItem(u"pasteCodeField"_s);
    ASSERT_TRUE(field) << "the sheet did not open in paste mode";
    QQuickItem* submit = app.waitForItem(u"submitCodeButton"_s);
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled()) << "Submit is offered without a code";

    auto& server = app.server().server();
    app.click(field);
    app.type(u"WRONG"_s);
    ASSERT_TRUE(app.waitUntil([submit] { return submit->isEnabled(); }));
    app.click(submit);
    QQuickItem* again = app.waitForItem(u"deviceTryAgainButton"_s);
    ASSERT_TRUE(again) << "a refused code did not fail the sheet";
    EXPECT_TRUE(showsText(app, u"That code did not work"_s));
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", u"/api/providers/:id/auth/device/complete"_s).last()).at("code"),
        "WRONG");

    app.click(again);
    field = app.waitForItem(u"pasteCodeField"_s);
    ASSERT_TRUE(field) << "Try Again did not start over";
    EXPECT_EQ(server.requestsTo("POST", u"/api/providers/:id/auth/device/start"_s).size(), 2);
    app.click(field);
    field->setProperty("text", QString());
    app.type(u"TARVIK-OK"_s);
    submit = app.waitForItem(u"submitCodeButton"_s);
    ASSERT_TRUE(submit && app.waitUntil([submit] { return submit->isEnabled(); }));
    app.click(submit);
    ASSERT_TRUE(app.waitForItem(u"deviceDoneButton"_s)) << "the right code did not connect";
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", u"/api/providers/:id/auth/device/complete"_s).last()).at("code"),
        "TARVIK-OK");
}

TEST(AppWindowConnectionSheets, TheOAuthSheetSendsTheBrowserToSignInAndClosesWhenLinked) {
    BrowserCatcher browser;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"google-calendar"_s));
    QQuickItem* connect = app.waitForItem(u"oauthConnectButton"_s);
    ASSERT_TRUE(connect) << "the sign-in sheet did not open";
    auto& server = app.server().server();
    ASSERT_TRUE(app.waitUntil(
        [&] { return !server.requestsTo("GET", u"/api/providers/:id/permissions"_s).isEmpty(); }));

    // The default set is ticked; the opt-in set is ticked by a click, and "Only me" is chosen.
    QQuickItem* write = app.waitForItem(u"permission-write"_s);
    ASSERT_TRUE(write) << "the permission sets are not listed";
    app.click(write);
    QQuickItem* mine = app.waitForItem(u"audience-mine"_s);
    ASSERT_TRUE(mine) << "the audience picker is not shown";
    app.click(mine);
    app.click(connect);

    ASSERT_TRUE(app.waitUntil([&] { return !browser.opened.isEmpty(); })) << "the browser was not asked";
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl signIn = browser.opened.first();
    EXPECT_EQ(signIn.host(), server.baseUrl().host()) << "the sign-in page is not the workspace server's";
    EXPECT_EQ(signIn.port(), server.baseUrl().port());
    EXPECT_EQ(signIn.path(), u"/auth/google"_s);
    const QUrlQuery query(signIn);
    EXPECT_EQ(query.queryItemValue(u"orgId"_s), u"w-studio"_s);
    EXPECT_EQ(query.queryItemValue(u"audience"_s), u"mine"_s);
    // "write" includes "read": only the widest set of the two is asked for.
    EXPECT_EQ(query.queryItemValue(u"access"_s), u"write"_s);
    // The browser gets a one-time hand-off for the account, never its long-lived token.
    EXPECT_FALSE(query.queryItemValue(u"handoff"_s).isEmpty());
    EXPECT_FALSE(query.hasQueryItem(u"token"_s));
    EXPECT_FALSE(connect->isEnabled()) << "Connect stays offered while the sheet waits";

    // The browser signs in: the server's page sends it back to the program with the link.
    const SignInPage page = visit(app, signIn);
    ASSERT_EQ(page.status, 302) << "the server refused the sign-in page";
    EXPECT_EQ(page.location, u"tarvik://auth/google-linked"_s);
    const int loads = server.requestsTo("GET", u"/api/providers"_s).size();
    app.program().shell().links()->handleIncomingURL(page.location);
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"oauthConnectButton"_s) == nullptr ||
               !app.findItem(u"oauthConnectButton"_s)->isVisible();
    })) << "the sheet stayed open after the link";
    EXPECT_TRUE(app.waitUntil([&] { return server.requestsTo("GET", u"/api/providers"_s).size() > loads; }))
        << "the providers were not reloaded";
}

// A hand-off the server will not mint: the sheet says what went wrong, opens no browser, and
// Connect can be pressed again.
TEST(AppWindowConnectionSheets, AHandOffTheServerRefusesIsShownInTheOAuthSheet) {
    BrowserCatcher browser;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"google-calendar"_s));
    QQuickItem* connect = app.waitForItem(u"oauthConnectButton"_s);
    ASSERT_TRUE(connect) << "the sign-in sheet did not open";
    auto& server = app.server().server();
    server.respond("POST", u"/auth/handoff"_s,
                   tarvik::testing::Response::json(503, boost::json::object{{"error", "busy"}}));
    ASSERT_TRUE(app.waitUntil([connect] { return connect->isEnabled(); }));
    app.click(connect);

    const QString failure = u"Server error: Failed to mint browser handoff"_s;
    EXPECT_TRUE(app.waitForItem([&](QQuickItem* i) {
        return AppWindowDriver::hasText(i, failure) && i->isVisible();
    })) << "the sheet does not say that the sign-in could not start";
    EXPECT_EQ(server.requestsTo("POST", u"/auth/handoff"_s).size(), 1);
    EXPECT_TRUE(app.waitUntil([connect] { return connect->isEnabled(); })) << "Connect is not offered again";
    EXPECT_TRUE(browser.opened.isEmpty()) << "a browser opened without a hand-off";
}

TEST(AppWindowConnectionSheets, AClosedOAuthSheetIgnoresALateLink) {
    BrowserCatcher browser;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"google-calendar"_s));
    QQuickItem* connect = app.waitForItem(u"oauthConnectButton"_s);
    ASSERT_TRUE(connect);
    // Without Connect the sheet is not waiting: a link that arrives leaves it open.
    app.program().shell().links()->handleIncomingURL(u"tarvik://auth/google-linked"_s);
    app.settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(connect->isVisible()) << "a sheet that sent nobody to the browser closed on a link";
    EXPECT_TRUE(browser.opened.isEmpty());
    // Escape closes it without a sign-in.
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"oauthConnectButton"_s) == nullptr ||
               !app.findItem(u"oauthConnectButton"_s)->isVisible();
    })) << "Escape left the sheet open";
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(AppWindowConnectionSheets, TheClaimSheetKeepsARefusedIDAndClaimsTheDisplay) {
    AppWindowDriver app(withEinkProvider());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"eink"_s));
    QQuickItem* field = app.waitForItem(u"deviceIdField"_s);
    ASSERT_TRUE(field) << "the claim sheet did not open";
    QQuickItem* add = app.waitForItem(u"addDeviceButton"_s);
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled()) << "Add Device is offered without an ID";

    // An ID the server does not know: its message shows, and Try Again keeps the typed ID.
    auto& server = app.server().server();
    app.click(field);
    app.type(u"tv-123"_s);
    ASSERT_TRUE(app.waitUntil([add] { return add->isEnabled(); }));
    app.click(add);
    QQuickItem* again = app.waitForItem(u"claimTryAgainButton"_s);
    ASSERT_TRUE(again) << "a refused ID did not fail the claim";
    QQuickItem* detail = app.waitForItem(u"claimDetail"_s);
    ASSERT_TRUE(detail) << "the refusal is not shown";
    EXPECT_TRUE(
        detail->property("text").toString().contains(u"No device with that ID is waiting to be claimed"_s))
        << detail->property("text").toString().toStdString();
    const auto first = bodyOf(server.requestsTo("POST", u"/api/providers/eink/claim"_s).last());
    EXPECT_EQ(first.at("deviceId"), "tv-123");
    EXPECT_EQ(first.at("sceneId"), "s-launch");
    EXPECT_FALSE(first.contains("claimToken"));
    app.click(again);
    field = app.waitForItem(u"deviceIdField"_s);
    ASSERT_TRUE(field) << "Try Again did not go back to the ID";
    EXPECT_EQ(field->property("text").toString(), u"tv-123"_s) << "Try Again lost the typed ID";

    // The right ID: the display becomes a cell of the scene, and Done closes the sheet.
    app.click(field);
    field->setProperty("text", QString());
    app.type(u"xteink-a4b3c2d1"_s);
    add = app.waitForItem(u"addDeviceButton"_s);
    ASSERT_TRUE(add && app.waitUntil([add] { return add->isEnabled(); }));
    app.click(add);
    QQuickItem* done = app.waitForItem(u"claimDoneButton"_s);
    ASSERT_TRUE(done) << "the claim did not succeed";
    EXPECT_TRUE(showsText(app, u"Device Added!"_s));
    EXPECT_TRUE(showsText(app, u"E-ink display a4b3c2d1"_s)) << "the new cell's name is not shown";
    app.click(done);
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem(u"claimDoneButton"_s) == nullptr ||
               !app.findItem(u"claimDoneButton"_s)->isVisible();
    })) << "Done left the sheet open";
    auto& store = app.services().store();
    EXPECT_TRUE(app.waitUntil([&] {
        const auto cells = store.assets(u"s-launch"_s);
        return std::any_of(cells.begin(), cells.end(),
                           [](const auto& cell) { return cell.type == u"eink/display"_s; });
    })) << "the claimed display is not a cell of the scene";
}

// The tracker's board form asks for a tracker account, which signs in in the browser: the form's
// sign-in sends the browser to the server's sign-in page for the tracker, and the link back ends
// the form.
TEST(AppWindowConnectionSheets, AnItemFormWithAnAccountFieldSignsInAndEndsWhenLinked) {
    BrowserCatcher browser;
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.click(app.waitForItem(u"addToSceneButton"_s));
    QQuickItem* tile = app.waitForItem(u"tile_tracker"_s);
    ASSERT_TRUE(tile) << "no tracker tile";
    app.click(tile);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack && app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    QQuickItem* boards = app.waitForItem(u"typeChip_board"_s);
    ASSERT_TRUE(boards) << "the tracker's page offers no boards";
    app.click(boards);
    QQuickItem* create = app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"createEntry"_s && i->isVisible() &&
               AppWindowDriver::findUnder(
                   i, [](QQuickItem* t) { return AppWindowDriver::hasText(t, u"New Board"_s); });
    });
    ASSERT_TRUE(create) << "the boards offer no New Board";
    app.click(create);

    QQuickItem* signIn = app.waitForItem(u"formSignInButton"_s);
    ASSERT_TRUE(signIn) << "the board's form offers no sign-in for its account";
    ASSERT_TRUE(app.waitUntil([signIn] { return signIn->isEnabled(); }));
    app.click(signIn);
    ASSERT_TRUE(app.waitUntil([&] { return !browser.opened.isEmpty(); })) << "the browser was not asked";
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl page = browser.opened.first();
    auto& server = app.server().server();
    EXPECT_EQ(page.host(), server.baseUrl().host());
    EXPECT_EQ(page.path(), u"/auth/tracker"_s);
    EXPECT_EQ(QUrlQuery(page).queryItemValue(u"orgId"_s), u"w-studio"_s);
    EXPECT_FALSE(QUrlQuery(page).queryItemValue(u"handoff"_s).isEmpty());
    EXPECT_FALSE(signIn->isEnabled()) << "the sign-in stays offered while the form waits";

    const SignInPage answer = visit(app, page);
    ASSERT_EQ(answer.status, 302) << "the server refused the sign-in page";
    EXPECT_EQ(answer.location, u"tarvik://auth/tracker-linked"_s);
    app.program().shell().links()->handleIncomingURL(answer.location);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"formSignInButton"_s); }))
        << "the form stayed open after the link";
    EXPECT_TRUE(server.requestsTo("POST", u"/api/providers/:id/crud"_s).isEmpty())
        << "the form sent an item of its own";
}

// Saving This Computer with Reminders on asks for the reminders as it saves: the question opens
// before the account is made, and the account is made once it is answered.
TEST(AppWindowConnectionSheets, SavingThisComputerAsksForTheChosenSources) {
    AppWindowDriver::Options options;
    options.device = [](tarvik::device::DeviceDependencies& deps) {
        deps.makePIMStore = [] { return std::make_unique<tarvik::device::FakePIMStore>(); };
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"local"_s));
    QQuickItem* reminders = app.waitForItem(u"source-reminders"_s);
    ASSERT_TRUE(reminders && app.waitUntilStill(reminders)) << "the sources are not offered";
    app.click(reminders);
    ASSERT_TRUE(app.waitUntil([&] { return reminders->property("checked").toBool(); }));
    QQuickItem* save = app.waitForItem(u"connectionSaveButton"_s);
    ASSERT_TRUE(save && app.waitUntil([save] { return save->isEnabled(); }));
    app.click(save);

    QQuickItem* allow =
        app.waitForItem([](QQuickItem* i) { return i->objectName() == u"privacyAllow"_s && i->isVisible(); });
    ASSERT_TRUE(allow) << "saving asked nothing";
    EXPECT_TRUE(showsText(app, u"Allow agents to use your reminders?"_s));
    auto& server = app.server().server();
    EXPECT_TRUE(server.requestsTo("POST", u"/api/orgs/:id/assets"_s).isEmpty()) << "made before it asked";
    app.settle(std::chrono::milliseconds(300));
    app.click(allow);
    ASSERT_TRUE(
        app.waitUntil([&] { return !server.requestsTo("POST", u"/api/orgs/:id/assets"_s).isEmpty(); }));
    const auto body = bodyOf(server.requestsTo("POST", u"/api/orgs/:id/assets"_s).last());
    EXPECT_EQ(body.at("fields").at("reminders"), "true");
    EXPECT_EQ(body.at("fields").at("calendar"), "false");
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"privacyAllow"_s && i->isVisible();
    })) << "a second kind was asked";
}

#include "ConnectionSheetsTest.moc"
