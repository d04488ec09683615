#include "WebTestSupport.h"
#include "device/common/TaskProbe.h"

#include "model/core/Clock.h"
#include "widgets/web/widget/ViewScript.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QWebEnginePage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::widgets::web {
namespace {

// A widget's page with a global of its own.
const QUrl kPage(u"data:text/html,<title>Widget</title><script>window.pageValue = 41;</script><p>hi</p>"_s);

TEST(ViewScriptTest, TheBodyRunsAsAnAsyncFunctionInThePagesOwnWorld) {
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, kPage));
    struct Case {
        const char* body;
        const char* outcome;
    };
    for (const Case& c : {
             Case{"return 1 + 1", R"({"ok":true,"result":2})"},
             Case{"document.title", R"({"ok":true})"},
             Case{"return null", R"({"ok":true,"result":null})"},
             Case{"return window.pageValue + 1", R"({"ok":true,"result":42})"},
             Case{"return {list: [1, 'x'], title: document.title}",
                  R"({"ok":true,"result":{"list":[1,"x"],"title":"Widget"}})"},
             Case{"return await new Promise(r => setTimeout(() => r('late'), 120))",
                  R"({"ok":true,"result":"late"})"},
             Case{"throw new Error('boom')", R"({"ok":false,"error":"boom"})"},
             Case{"return Promise.reject(new Error('refused'))", R"({"ok":false,"error":"refused"})"},
             Case{"throw 'plain'", R"({"ok":false,"error":"plain"})"},
             // A value JSON cannot write.
             Case{"const o = {}; o.self = o; return o", "{}"},
             // Quotes and a closing bracket in the body stay inside it.
             Case{"return \"})(); window.hacked = 1; (function(){\"",
                  R"({"ok":true,"result":"})(); window.hacked = 1; (function(){"})"},
         }) {
        const std::optional<QString> outcome =
            finish(runViewScript(&page, QString::fromUtf8(c.body), model::Clock::system()));
        ASSERT_TRUE(outcome) << c.body;
        EXPECT_EQ(*outcome, QString::fromUtf8(c.outcome)) << c.body;
    }
    const auto syntax = finish(runViewScript(&page, u"this is not code"_s, model::Clock::system()));
    ASSERT_TRUE(syntax);
    EXPECT_TRUE(syntax->startsWith(uR"({"ok":false,"error":")"_s)) << syntax->toStdString();
    EXPECT_EQ(finish(runViewScript(&page, u"return window.hacked === undefined"_s, model::Clock::system())),
              uR"({"ok":true,"result":true})"_s);
}

TEST(ViewScriptTest, AScriptThatNeverSettlesEndsAtItsDeadline) {
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, kPage));
    EXPECT_EQ(finish(runViewScript(&page, u"await new Promise(() => {})"_s, model::Clock::system(),
                                   std::chrono::milliseconds(300))),
              uR"({"ok":false,"error":"The script did not finish within 0.3 s"})"_s);
}

TEST(ViewScriptTest, AViewThatIsNotThereAnswersNothing) {
    EXPECT_EQ(finish(runAssetViewScript(u"never-shown"_s, u"return 1"_s, model::Clock::system())),
              std::nullopt);
    auto page = std::make_unique<QWebEnginePage>(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(*page, kPage));
    WidgetWebViewRegistry::shared().registerView(u"closing"_s, page.get());
    EXPECT_EQ(finish(runAssetViewScript(u"closing"_s, u"return 7"_s, model::Clock::system())),
              uR"({"ok":true,"result":7})"_s);
    page.reset();
    EXPECT_EQ(finish(runAssetViewScript(u"closing"_s, u"return 7"_s, model::Clock::system())), std::nullopt);
}

// An agent's script in a widget's page: the password field reads empty while it runs and holds its
// value again after; an answer that carries the value anyhow is withheld.
TEST(ViewScriptTest, AnAgentsScriptNeverHandsBackAPasswordFieldsValue) {
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(
        page,
        QUrl(
            u"data:text/html,<title>Sign in</title><input id='pw' type='password' value='hunter2-secret'>"_s)));
    WidgetWebViewRegistry::shared().registerView(u"signin"_s, &page);
    const auto run = [](const char* body) {
        return finish(runAssetViewScript(u"signin"_s, QString::fromUtf8(body), model::Clock::system()));
    };
    const QString withheld =
        uR"({"ok":false,"error":"The script's answer holds what a password field of the page holds, so it is not handed back."})"_s;
    EXPECT_EQ(run("return document.getElementById('pw').value"), uR"({"ok":true,"result":""})"_s);
    EXPECT_EQ(run("return document.getElementById('pw').getAttribute('value')"), withheld);
    EXPECT_EQ(run("throw new Error(document.getElementById('pw').getAttribute('value'))"), withheld);
    EXPECT_EQ(run("return {n: document.querySelectorAll('input').length}"),
              uR"({"ok":true,"result":{"n":1}})"_s);
    // The field holds its value again, for the page's own scripts.
    EXPECT_EQ(finish(runViewScript(&page, u"return document.getElementById('pw').value.length"_s,
                                   model::Clock::system())),
              uR"({"ok":true,"result":14})"_s);
}

} // namespace
} // namespace tarvik::widgets::web
