// The provider connection sheets in the real window, opened from a provider's page in the
// add-to-scene sheet: the API-key sheet sends the typed key, shows the server's refusal and closes
// on the second try; the device-code sheet shows the code the server gave, follows its polls to
// "Connected!" and closes on Done; in paste mode the typed code goes to the server.

#include "AppWindowDriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* named(AppWindowDriver& app, const QString& name,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return app.waitForItem([name](QQuickItem* i) { return i->objectName() == name && i->isVisible(); },
                           timeout);
}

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
    QQuickItem* plus = named(app, u"addToSceneButton"_s);
    if (!plus) {
        ADD_FAILURE() << "no add button";
        return false;
    }
    app.click(plus);
    QQuickItem* tile = named(app, u"tile_"_s + provider);
    if (!tile) {
        ADD_FAILURE() << "no tile for " << provider.toStdString();
        return false;
    }
    app.click(tile);
    QQuickItem* stack = named(app, u"browserStack"_s);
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

} // namespace

TEST(AppWindowConnectionSheets, TheAPIKeySheetSendsTheKeyAndShowsARefusal) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"anthropic"_s));
    QQuickItem* key = named(app, u"apiKeyField"_s);
    ASSERT_TRUE(key) << "the API-key sheet did not open";
    QQuickItem* save = named(app, u"connectionSaveButton"_s);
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
    EXPECT_TRUE(named(app, u"apiKeyField"_s)) << "the sheet closed on a refusal";

    // A new key and a name: the account is made with both, and the sheet closes.
    app.click(key);
    key->setProperty("text", QString());
    app.type(u"sk-good"_s);
    QQuickItem* name = named(app, u"connectionNameField"_s);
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
}

TEST(AppWindowConnectionSheets, TheDeviceCodeSheetFollowsThePollsToConnected) {
    AppWindowDriver app(withDeviceProviders());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"relay"_s));
    QQuickItem* code = named(app, u"deviceCodeBox"_s);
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
    EXPECT_TRUE(named(app, u"openVerificationButton"_s));

    // The server answers "complete" on its third poll, two seconds apart.
    QQuickItem* done = named(app, u"deviceDoneButton"_s, std::chrono::seconds(30));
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
    // No poll follows the closed sheet.
    const int polls = server.requestsTo("GET", u"/api/providers/:id/auth/device/poll/:auth"_s).size();
    app.settle(std::chrono::milliseconds(2500));
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers/:id/auth/device/poll/:auth"_s).size(), polls);
}

TEST(AppWindowConnectionSheets, APastedCodeIsSentAndAWrongOneCanBeTriedAgain) {
    AppWindowDriver app(withDeviceProviders());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openConnection(app, u"relay-paste"_s));
    QQuickItem* field = named(app, u"pasteCodeField"_s);
    ASSERT_TRUE(field) << "the sheet did not open in paste mode";
    QQuickItem* submit = named(app, u"submitCodeButton"_s);
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled()) << "Submit is offered without a code";

    auto& server = app.server().server();
    app.click(field);
    app.type(u"WRONG"_s);
    ASSERT_TRUE(app.waitUntil([submit] { return submit->isEnabled(); }));
    app.click(submit);
    QQuickItem* again = named(app, u"deviceTryAgainButton"_s);
    ASSERT_TRUE(again) << "a refused code did not fail the sheet";
    EXPECT_TRUE(showsText(app, u"That code did not work"_s));
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", u"/api/providers/:id/auth/device/complete"_s).last()).at("code"),
        "WRONG");

    app.click(again);
    field = named(app, u"pasteCodeField"_s);
    ASSERT_TRUE(field) << "Try Again did not start over";
    EXPECT_EQ(server.requestsTo("POST", u"/api/providers/:id/auth/device/start"_s).size(), 2);
    app.click(field);
    field->setProperty("text", QString());
    app.type(u"TARVIK-OK"_s);
    submit = named(app, u"submitCodeButton"_s);
    ASSERT_TRUE(submit && app.waitUntil([submit] { return submit->isEnabled(); }));
    app.click(submit);
    ASSERT_TRUE(named(app, u"deviceDoneButton"_s)) << "the right code did not connect";
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", u"/api/providers/:id/auth/device/complete"_s).last()).at("code"),
        "TARVIK-OK");
}
