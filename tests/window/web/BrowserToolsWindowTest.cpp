// The agents' browser tools on a browser cell of the real window: a tool call of the program's
// executor reaches the cell on screen, a click on the shop's "Pay now" is refused, and browser_pay
// presses it only after the person approves it in the window's sheet (and not after Decline).

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "device/common/TaskProbe.h"
#include "support/SanitizerBuild.h"

#include "device/DeviceServices.h"
#include "device/tools/LocalToolExecutor.h"
#include "shell/program/AppProgram.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using tarvik::testing::pageTitle;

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
