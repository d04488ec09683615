// The allowances the person gives agents in the window's sheets for the shell, the files and the
// browser cells are each account's own: an agent of another account signed in afterwards is asked
// again, and the answer given there is that account's.

#include "AppWindowDriver.h"
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Settings.h"
#include "program/AppProgram.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "shell/entry/ShellServices.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Signs the server's second person in through the profile sheet's Add Account; true once theirs is
// the active account.
bool addSecondAccount(AppWindowDriver& app) {
    auto& config = app.services().appServices().serverConfig();
    const auto first = config.activeAccountId();
    app.click(app.waitForItem(u"profileButton"_s));
    if (!app.waitForItem(u"profile.done"_s))
        return false;
    app.settle(std::chrono::milliseconds(300));
    QQuickItem* add = app.waitForItem(u"profile.addAccount"_s);
    if (!add)
        return false;
    app.scrollIntoView(add);
    app.click(add);
    QQuickItem* field = app.waitForItem(u"addServer.address"_s);
    if (!field)
        return false;
    app.settle(std::chrono::milliseconds(300));
    app.click(field);
    app.type(app.server().server().baseUrl().toString());
    app.click(app.waitForItem(u"addServer.connect"_s));
    if (!app.waitForItem([](QQuickItem* i) {
            return (i->objectName() == u"email-field"_s ||
                    AppWindowDriver::hasText(i, u"Continue with Email"_s)) &&
                   i->isVisible();
        }))
        return false;
    if (!app.findItem(u"email-field"_s) && !app.clickText(u"Continue with Email"_s))
        return false;
    QQuickItem* email = app.waitForItem(u"email-field"_s);
    if (!email)
        return false;
    if (app.findItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Already have an account? Sign in"_s) && i->isVisible();
        }))
        app.clickText(u"Already have an account? Sign in"_s);
    app.click(email);
    app.type(u"grace@tarvik.test"_s);
    app.click(app.waitForItem(u"password-field"_s));
    app.type(app.password());
    app.key(Qt::Key_Return);
    if (!app.waitUntil([&] { return config.accounts().size() == 2 && config.activeAccountId() != first; }))
        return false;
    // The sheet goes, and the window is the new account's.
    app.key(Qt::Key_Escape);
    return app.waitUntil(
        [&] { return !app.findItem(u"profile.done"_s) || !app.findItem(u"profile.done"_s)->isVisible(); });
}

// The button of the consent sheet that shows, by its name.
QQuickItem* sheetButton(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([&](QQuickItem* i) { return i->objectName() == name && i->isVisible(); });
}

} // namespace

TEST(AppWindowLocalToolAllowances, TheFilesAllowanceOfOneAccountIsAskedAgainForAnother) {
    AppWindowDriver::Options agreed;
    // Both accounts agreed that their jobs may use AI services, so their local tools run.
    agreed.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().respond("GET", u"/api/me/ai-consent"_s,
                             tarvik::testing::Response::json(boost::json::object{{"current", true}}));
    };
    AppWindowDriver app(agreed);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::device::DeviceServices* device = app.program().device();
    ASSERT_TRUE(device);
    // An agent's call, as the chat page hands it over: no folder is picked, so an allowed call says so.
    const auto listFiles = [&] {
        return tarvik::testing::probe(device->executor().execute(u"local_list_files"_s, {}, u"call"_s));
    };
    const auto noFolder = tarvik::device::LocalToolResult::failure(
        u"No folder selected. Please add a Files connection in Settings."_s);

    auto first = listFiles();
    QQuickItem* allow = sheetButton(app, u"privacyAllow"_s);
    ASSERT_TRUE(allow) << "the first account was not asked";
    app.click(allow);
    ASSERT_TRUE(app.waitUntil([&] { return first->done; }));
    EXPECT_EQ(*first->value, noFolder);
    auto again = listFiles();
    ASSERT_TRUE(app.waitUntil([&] { return again->done; })) << "the first account was asked again";
    EXPECT_EQ(*again->value, noFolder);

    ASSERT_TRUE(addSecondAccount(app)) << "the second account was not signed in";
    auto second = listFiles();
    QQuickItem* deny = sheetButton(app, u"privacyDeny"_s);
    ASSERT_TRUE(deny) << "the second account's agent used the first account's allowance";
    EXPECT_FALSE(second->done);
    app.click(deny);
    ASSERT_TRUE(app.waitUntil([&] { return second->done; }));
    EXPECT_EQ(*second->value,
              tarvik::device::LocalToolResult::failure(
                  u"The person did not allow agents to use your files on this computer."_s, u"permission"_s));
    // The first account's allowance is kept under its own key, the second's refusal nowhere.
    auto& settings = app.services().appServices().appSettings();
    EXPECT_FALSE(settings.flag(device->filesConsent().settingsKey()).value_or(false));
}
