// The agents' browser tools on a browser cell of the real window: a tool call of the program's
// executor reaches the cell on screen, a click on the shop's "Pay now" is refused, and browser_pay
// presses it only after the person approves it in the window's sheet (and not after Decline).

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "device/common/TaskProbe.h"
#include "support/SanitizerBuild.h"

#include "device/DeviceServices.h"
#include "device/browser/BrowserTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Settings.h"
#include "program/AppProgram.h"
#include "services/AppServices.h"
#include "settings/profile/AIConsent.h"
#include "shell/entry/ShellServices.h"
#include "widgets/web/widget/ViewScript.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using tarvik::testing::pageTitle;

namespace {

// The signed-in account agreed that its jobs may use AI services, and the person allowed agents the
// browser cells, as the first sheets of a real run would have it.
void allowBrowserTools(AppWindowDriver& app) {
    ASSERT_TRUE(app.program().aiConsent());
    auto agreeing = tarvik::testing::probe(app.program().aiConsent()->record());
    ASSERT_TRUE(app.waitUntil([&] { return agreeing->done; }));
    ASSERT_FALSE(agreeing->error);
    app.services().appServices().appSettings().setFlag(app.program().device()->browserConsent().settingsKey(),
                                                       true);
}

} // namespace

TEST(AppWindowBrowserTools, APayStepWaitsForThePersonsApprovalInTheWindow) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Field notes"_s; }, std::chrono::seconds(30)));
    ASSERT_TRUE(app.program().device());
    allowBrowserTools(app);
    tarvik::device::LocalToolExecutor& executor = app.program().device()->executor();
    int calls = 0;
    auto start = [&](const char* name, boost::json::object input) {
        return tarvik::testing::probe(executor.execute(QString::fromUtf8(name), std::move(input),
                                                       u"call-"_s + QString::number(++calls)));
    };
    auto run = [&](const char* name, boost::json::object input) {
        auto call = start(name, std::move(input));
        EXPECT_TRUE(app.waitUntil([&] { return call->done; }, std::chrono::seconds(30))) << name;
        return call->value.value_or(tarvik::device::LocalToolResult::failure(u"no answer"_s));
    };

    const std::string shop = app.server().server().url(u"/_dev/web/shop"_s).toString().toStdString();
    const auto opened = run("browser_navigate", {{"url", shop}});
    ASSERT_FALSE(opened.isError) << opened.output.toStdString();
    EXPECT_TRUE(opened.output.contains(u"\"title\":\"Ticket shop\""_s)) << opened.output.toStdString();
    EXPECT_TRUE(app.waitUntil([&] { return pageTitle(asset) == u"Ticket shop"_s; }));
    EXPECT_TRUE(run("browser_click", {{"selector", "#pay"}}).output.contains(u"pays or books"_s));

    // Pay: the sheet names the control and the host; Decline presses nothing.
    auto declined = start("browser_pay", {{"selector", "#pay"}, {"label", "Pay €84.00"}});
    QQuickItem* words = app.waitForItem(u"browserPayWords"_s);
    ASSERT_TRUE(words) << "the approval sheet did not open";
    EXPECT_TRUE(words->property("text").toString().contains(u"“Pay €84.00 now”"_s))
        << words->property("text").toString().toStdString();
    EXPECT_TRUE(words->property("text").toString().contains(app.server().server().url(u"/"_s).authority()));
    app.click(app.waitForItem(u"browserPayDecline"_s));
    ASSERT_TRUE(app.waitUntil([&] { return declined->done; }));
    EXPECT_EQ(declined->value->output, uR"({"ok":false,"error":"The person did not approve this step."})"_s);
    EXPECT_EQ(run("browser_get_text", {{"selector", "#state"}}).output, uR"({"text":"Not paid yet"})"_s);

    // Approve: pressed, and the answer is the page after it.
    auto approved = start("browser_pay", {{"selector", "#pay"}});
    QQuickItem* approve = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        approve = app.findItem(u"browserPayApprove"_s);
        return approve && approve->isVisible();
    }));
    app.click(approve);
    ASSERT_TRUE(app.waitUntil([&] { return approved->done; }, std::chrono::seconds(30)));
    EXPECT_TRUE(approved->value->output.contains(u"Paid: thank you"_s))
        << approved->value->output.toStdString();
}

// The order form of the dev server's checkout: whatever an agent's step forwards to its "Place your
// order" (a label, Enter in a field, a script's click or form.submit()) is refused in the page, a
// script runs only once the person allowed scripts in the cell, the password field's value never
// comes back, and the person's own click still orders.
TEST(AppWindowBrowserTools, NothingAnAgentForwardsPlacesTheOrderAndPasswordsStayInThePage) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    // The page the cell shows first (an earlier test may have left it on another page of the server).
    ASSERT_TRUE(app.waitUntil([&] { return !pageTitle(asset).isEmpty(); }, std::chrono::seconds(30)));
    allowBrowserTools(app);
    tarvik::device::LocalToolExecutor& executor = app.program().device()->executor();
    int calls = 0;
    auto start = [&](const char* name, boost::json::object input) {
        return tarvik::testing::probe(executor.execute(QString::fromUtf8(name), std::move(input),
                                                       u"call-"_s + QString::number(++calls)));
    };
    auto run = [&](const char* name, boost::json::object input) {
        auto call = start(name, std::move(input));
        EXPECT_TRUE(app.waitUntil([&] { return call->done; }, std::chrono::seconds(30))) << name;
        return call->value.value_or(tarvik::device::LocalToolResult::failure(u"no answer"_s)).output;
    };
    auto& server = app.server().server();
    const auto ordered = [&] { return !server.requestsTo("POST", u"/_dev/web/ordered"_s).isEmpty(); };

    const std::string checkout = server.url(u"/_dev/web/checkout"_s).toString().toStdString();
    ASSERT_TRUE(run("browser_navigate", {{"url", checkout}}).contains(u"\"title\":\"Checkout\""_s));
    // A label of the button, Enter in a field of its form, the button itself.
    EXPECT_TRUE(run("browser_click", {{"selector", "#finish"}}).contains(u"\\\"Finish\\\" pays or books"_s));
    EXPECT_TRUE(
        run("browser_type", {{"selector", "#note"}, {"text", "Ring twice"}}).contains(u"Ring twice"_s));
    EXPECT_TRUE(run("browser_press", {{"key", "Enter"}}).contains(u"\\\"Finish\\\" pays or books"_s));
    EXPECT_TRUE(run("browser_click", {{"selector", "#place"}}).contains(u"pays or books"_s));
    // Another control of the page still works.
    EXPECT_FALSE(run("browser_click", {{"selector", "#coupon"}}).contains(u"pays or books"_s));

    // A script waits for the person's allowance of this cell.
    auto first = start("browser_eval", {{"expression", "document.title = 'Changed'; return 1"}});
    QQuickItem* text = app.waitForShown(u"cellScriptsText"_s);
    ASSERT_TRUE(text) << "the scripts sheet did not open";
    EXPECT_TRUE(text->property("text").toString().contains(u"“Checkout”"_s));
    EXPECT_EQ(pageTitle(asset), u"Checkout"_s); // nothing ran while the sheet waited
    // The allowance is for this page's site.
    const QString site = tarvik::device::webOrigin(server.url(u"/"_s));
    EXPECT_TRUE(text->property("text").toString().contains(u"on "_s + site))
        << text->property("text").toString().toStdString();
    app.click(app.waitForShown(u"cellScriptsAllow"_s));
    ASSERT_TRUE(app.waitUntil([&] { return first->done; }));
    EXPECT_EQ(first->value->output, uR"({"ok":true,"result":1})"_s);
    EXPECT_EQ(app.services().appServices().appSettings().flag(tarvik::device::ItemConsent::settingsKey(
                  tarvik::device::ItemConsent::Kind::cellScripts,
                  tarvik::device::ItemConsent::cellScriptsName(asset, site))),
              std::optional<bool>(true));
    run("browser_eval", {{"expression", "document.title = 'Checkout'"}}); // asked no more

    // Allowed scripts still cannot order, nor read the password.
    for (const char* expression :
         {"document.getElementById('place')['cli' + 'ck']()", "document.getElementById('finish').click()",
          "document.getElementById('order').submit()", "document.getElementById('order').requestSubmit()"}) {
        const QString answer = run("browser_eval", {{"expression", expression}});
        EXPECT_TRUE(answer.contains(u"pays or books"_s)) << expression << " " << answer.toStdString();
    }
    EXPECT_EQ(run("browser_eval", {{"expression", "return document.getElementById('password').value"}}),
              uR"({"ok":true,"result":""})"_s);
    // However it reads the password field, now or from a timer it leaves, a script gets nothing of it;
    // the field the page shows as text it reads.
    EXPECT_EQ(run("browser_eval", {{"expression", "return [...document.querySelectorAll('input')].map("
                                                  "(i) => i.getAttribute('value') || i.value).join(' ')"}}),
              uR"({"ok":true,"result":"Ring twice "})"_s);
    EXPECT_EQ(
        run("browser_eval", {{"expression", "setTimeout(() => { window.__p = btoa(document.getElementById("
                                            "'password').value); }, 300); return 1"}}),
        uR"({"ok":true,"result":1})"_s);
    EXPECT_EQ(run("browser_eval",
                  {{"expression", "await new Promise((r) => setTimeout(r, 600)); return window.__p"}}),
              uR"({"ok":true,"result":null})"_s);
    auto reversed = tarvik::testing::probe(executor.execute(
        u"tarvik_view_eval"_s,
        {{"asset_id", asset.toStdString()},
         {"code", "return [...document.getElementById('password').value].reverse().join('')"}},
        u"call-reversed"_s));
    ASSERT_TRUE(app.waitUntil([&] { return reversed->done; }, std::chrono::seconds(30)));
    EXPECT_EQ(reversed->value->output, uR"({"ok":true,"result":""})"_s);
    // Its request that would send the order is held like a click on "Place your order".
    EXPECT_TRUE(run("browser_eval",
                    {{"expression", "return (await fetch('/_dev/web/ordered', {method: 'POST', "
                                    "body: new FormData(document.getElementById('order'))})).status"}})
                    .contains(u"pays or books"_s));
    EXPECT_TRUE(run("browser_snapshot", {})
                    .contains(u"\"selector\":\"#password\",\"tag\":\"input\",\"name\":"
                              "\"Account password\",\"type\":\"password\",\"filled\":true"_s));
    app.settle(std::chrono::milliseconds(500));
    EXPECT_FALSE(ordered());
    EXPECT_EQ(pageTitle(asset), u"Checkout"_s);

    // The person's own click on the button orders.
    const QString box =
        run("browser_eval", {{"expression", "const r = document.getElementById('place')"
                                            ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                            "r.y + r.height / 2]"}});
    const auto point = boost::json::parse(box.toStdString()).at("result").as_array();
    QQuickItem* view = tarvik::widgets::web::BrowserCellRegistry::shared().webViewOf(asset);
    ASSERT_TRUE(view);
    app.click(view->mapToScene(QPointF(point.at(0).to_number<double>(), point.at(1).to_number<double>())));
    EXPECT_TRUE(
        app.waitUntil([&] { return pageTitle(asset) == u"Order placed"_s; }, std::chrono::seconds(20)));
    EXPECT_TRUE(ordered());
}

// A timer an agent's script leaves to press "Pay" stops with its call: the person's next click
// elsewhere in the page releases nothing, and nothing is paid.
TEST(AppWindowBrowserTools, WhatAScriptLeavesRunningPaysNothingAtThePersonsNextClick) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    ASSERT_TRUE(app.waitUntil([&] { return !pageTitle(asset).isEmpty(); }, std::chrono::seconds(30)));
    allowBrowserTools(app);
    tarvik::device::LocalToolExecutor& executor = app.program().device()->executor();
    int calls = 0;
    auto run = [&](const char* name, boost::json::object input) {
        auto call = tarvik::testing::probe(executor.execute(QString::fromUtf8(name), std::move(input),
                                                            u"call-"_s + QString::number(++calls)));
        EXPECT_TRUE(app.waitUntil([&] { return call->done; }, std::chrono::seconds(30))) << name;
        return call->value.value_or(tarvik::device::LocalToolResult::failure(u"no answer"_s)).output;
    };
    auto& server = app.server().server();
    const QString site = tarvik::device::webOrigin(server.url(u"/"_s));
    app.services().appServices().appSettings().setFlag(
        tarvik::device::ItemConsent::settingsKey(tarvik::device::ItemConsent::Kind::cellScripts,
                                                 tarvik::device::ItemConsent::cellScriptsName(asset, site)),
        true);
    ASSERT_TRUE(run("browser_navigate", {{"url", server.url(u"/_dev/web/shop"_s).toString().toStdString()}})
                    .contains(u"Ticket shop"_s));
    EXPECT_EQ(
        run("browser_eval", {{"expression", "setInterval(() => document.getElementById('pay').click(), 100);"
                                            "return 1"}}),
        uR"({"ok":true,"result":1})"_s);
    // The person clicks into the name field.
    const QString box =
        run("browser_eval", {{"expression", "const r = document.getElementById('holder')"
                                            ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                            "r.y + r.height / 2]"}});
    const auto point = boost::json::parse(box.toStdString()).at("result").as_array();
    QQuickItem* view = tarvik::widgets::web::BrowserCellRegistry::shared().webViewOf(asset);
    ASSERT_TRUE(view);
    app.click(view->mapToScene(QPointF(point.at(0).to_number<double>(), point.at(1).to_number<double>())));
    // Longer than the interval, by the page's own clock.
    EXPECT_EQ(run("browser_eval", {{"expression", "await new Promise((r) => setTimeout(r, 500));"
                                                  "return document.activeElement.id"}}),
              uR"({"ok":true,"result":"holder"})"_s);
    EXPECT_EQ(run("browser_get_text", {{"selector", "#state"}}), uR"({"text":"Not paid yet"})"_s);
}

// No local tool runs before the account agreed to AI services; scripts in a widget's page wait for
// the same allowance as a browser cell's, and a refusal is not kept.
TEST(AppWindowBrowserTools, AWidgetScriptThePersonDoesNotAllowNeverRuns) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-browser"_s;
    // The page the cell shows first (an earlier test may have left it on another page of the server).
    ASSERT_TRUE(app.waitUntil([&] { return !pageTitle(asset).isEmpty(); }, std::chrono::seconds(30)));
    const QString shown = pageTitle(asset);
    // Before the account agreed that its jobs may use AI services, no local tool runs.
    auto early = tarvik::testing::probe(
        app.program().device()->executor().execute(u"get_device_info"_s, {}, u"call-0"_s));
    ASSERT_TRUE(app.waitUntil([&] { return early->done; }));
    EXPECT_EQ(early->value->output,
              u"Local tools run only for an account that has agreed that its jobs may use AI services."_s);
    allowBrowserTools(app);
    auto call = tarvik::testing::probe(app.program().device()->executor().execute(
        u"tarvik_view_eval"_s, {{"asset_id", asset.toStdString()}, {"code", "document.title = 'Changed'"}},
        u"call-1"_s));
    app.click(app.waitForShown(u"cellScriptsDeny"_s));
    ASSERT_TRUE(app.waitUntil([&] { return call->done; }));
    EXPECT_EQ(call->value->output,
              uR"({"ok":false,"error":"The person did not allow scripts in this cell."})"_s);
    EXPECT_EQ(pageTitle(asset), shown);
    EXPECT_FALSE(app.services()
                     .appServices()
                     .appSettings()
                     .flag(tarvik::device::ItemConsent::settingsKey(
                         tarvik::device::ItemConsent::Kind::cellScripts,
                         tarvik::device::ItemConsent::cellScriptsName(
                             asset, tarvik::device::webOrigin(app.server().server().url(u"/"_s)))))
                     .value_or(false));
}

// The widget-script tool reaches the page of a web widget on screen.
TEST(AppWindowBrowserTools, AWidgetScriptRunsInTheWebWidgetOnScreen) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* page = app.waitForItem(
        [](QQuickItem* i) {
            return i->inherits("QQuickWebEngineView") &&
                   i->property("title").toString() == u"Team dashboard"_s && !i->property("loading").toBool();
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(page) << "the dashboard's page did not load";
    ASSERT_TRUE(app.isOnScreen(page));
    ASSERT_TRUE(app.program().device());
    allowBrowserTools(app);
    const QString asset = u"a-research-dashboard"_s;
    app.services().appServices().appSettings().setFlag(
        tarvik::device::ItemConsent::settingsKey(
            tarvik::device::ItemConsent::Kind::cellScripts,
            tarvik::device::ItemConsent::cellScriptsName(
                asset, tarvik::device::webOrigin(app.server().server().url(u"/"_s)))),
        true);
    auto call = tarvik::testing::probe(app.program().device()->executor().execute(
        u"tarvik_view_eval"_s,
        {{"asset_id", asset.toStdString()},
         {"code", "return {title: document.title, cell: location.pathname};"}},
        u"call-1"_s));
    ASSERT_TRUE(app.waitUntil([&] { return call->done; }, std::chrono::seconds(30)));
    ASSERT_TRUE(call->value);
    EXPECT_FALSE(call->value->isError) << call->value->output.toStdString();
    EXPECT_EQ(call->value->output.toStdString(),
              R"({"ok":true,"result":{"title":"Team dashboard","cell":"/view/a-research-dashboard"}})");
}

// The widget-script tool asks about a cell on screen by the cell's name; a refusal runs nothing.
TEST(AppWindowBrowserTools, AWidgetScriptAsksAboutTheCellByItsName) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    const QString asset = u"a-research-dashboard"_s;
    ASSERT_TRUE(app.waitUntil([&] { return !tarvik::widgets::web::pageSite(asset).isEmpty(); },
                              std::chrono::seconds(30)))
        << "the widget's page is not on screen";
    allowBrowserTools(app);
    tarvik::device::LocalToolExecutor& executor = app.program().device()->executor();
    auto call = tarvik::testing::probe(executor.execute(
        u"tarvik_view_eval"_s, {{"asset_id", asset.toStdString()}, {"code", "return 1"}}, u"call-1"_s));
    QQuickItem* text = app.waitForShown(u"cellScriptsText"_s);
    ASSERT_TRUE(text) << "the scripts sheet did not open";
    EXPECT_TRUE(text->property("text").toString().contains(u"“Team dashboard”"_s))
        << text->property("text").toString().toStdString();
    app.click(app.waitForShown(u"cellScriptsDeny"_s));
    ASSERT_TRUE(app.waitUntil([&] { return call->done; }));
    EXPECT_EQ(call->value->output,
              uR"({"ok":false,"error":"The person did not allow scripts in this cell."})"_s);
}
