#include "WebTestSupport.h"
#include "device/common/TaskProbe.h"

#include "model/core/Clock.h"
#include "widgets/web/widget/ViewScript.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QTest>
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
    EXPECT_EQ(finish(runAssetViewScript(u"never-shown"_s, QString(), u"return 1"_s, model::Clock::system())),
              std::nullopt);
    auto page = std::make_unique<QWebEnginePage>(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(*page, kPage));
    WidgetWebViewRegistry::shared().registerView(u"closing"_s, page.get());
    EXPECT_EQ(finish(runAssetViewScript(u"closing"_s, QString(), u"return 7"_s, model::Clock::system())),
              uR"({"ok":true,"result":7})"_s);
    page.reset();
    EXPECT_EQ(finish(runAssetViewScript(u"closing"_s, QString(), u"return 7"_s, model::Clock::system())),
              std::nullopt);
}

// An agent's script in a widget's page never sees what a password field holds: not while it runs,
// however it reads or turns the value, not from a timer it leaves (cleared when its call ends), and
// not from a clock of a frame it made, which runs on after the call; the fields the page shows as
// text it reads, and the page's own scripts still read the password.
TEST(ViewScriptTest, AnAgentsScriptNeverSeesAPasswordFieldsValue) {
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(
        page, QUrl(u"data:text/html,<title>Sign in</title><form id='f'><input id='name' name='name' "
                   "value='Ada'><input id='pw' name='password' type='password' value='hunter2-secret'>"
                   "</form>"_s)));
    WidgetWebViewRegistry::shared().registerView(u"signin"_s, &page);
    const auto run = [](const char* body) {
        return finish(
            runAssetViewScript(u"signin"_s, QString(), QString::fromUtf8(body), model::Clock::system()));
    };
    const auto page_ = [&](const char* body) {
        return finish(runViewScript(&page, QString::fromUtf8(body), model::Clock::system()));
    };
    struct Case {
        const char* body;
        const char* outcome;
    };
    for (const Case& c : {
             Case{"return document.getElementById('pw').value", R"({"ok":true,"result":""})"},
             Case{"return [...document.getElementById('pw').value].reverse().join('')",
                  R"({"ok":true,"result":""})"},
             Case{"return btoa(document.getElementById('pw').getAttribute('value'))",
                  R"({"ok":true,"result":""})"},
             Case{"const pw = document.getElementById('pw'); pw.type = 'text'; const v = pw.value; "
                  "pw.type = 'password'; return v",
                  R"({"ok":true,"result":""})"},
             Case{"return new FormData(document.getElementById('f')).get('password')",
                  R"({"ok":true,"result":""})"},
             // The platform's own reading of the value, taken from a frame the script makes.
             Case{
                 "const f = document.createElement('iframe'); document.body.append(f);"
                 "return Object.getOwnPropertyDescriptor(f.contentWindow.HTMLInputElement.prototype, 'value')"
                 ".get.call(document.getElementById('pw'))",
                 R"({"ok":true,"result":""})"},
             Case{"document.body.insertAdjacentHTML('beforeend', '<iframe></iframe>');"
                  "return Object.getOwnPropertyDescriptor(window[window.length - "
                  "1].HTMLInputElement.prototype,"
                  " 'value').get.call(document.getElementById('pw'))",
                  R"({"ok":true,"result":""})"},
             // Code that would run without the watch: a worker, a module, a script element.
             Case{"new Worker(URL.createObjectURL(new Blob(['postMessage(1)']))); return 1",
                  R"({"ok":false,"error":"A script of an agent may not turn text into code in the page."})"},
             Case{"return (await eval('imp' + 'ort(\"data:text/javascript,export default 1\")')).default",
                  R"({"ok":false,"error":"A script of an agent may not turn text into code in the page."})"},
             Case{"return (await (async () => {}).constructor('return imp' + "
                  "'ort(\"data:text/javascript,export "
                  "default 1\")')()).default",
                  R"({"ok":false,"error":"A script of an agent may not turn text into code in the page."})"},
             Case{"document.head.append(document.createElement('script')); return 1",
                  R"({"ok":false,"error":"A script of an agent may not turn text into code in the page."})"},
             Case{"return (await import /* a module */ ('data:text/javascript,export default 1')).default",
                  R"({"ok":false,"error":"A script of an agent may not turn text into code in the page."})"},
             Case{"return eval('1 + 1') + document.querySelectorAll('#import-button').length",
                  R"({"ok":true,"result":2})"},
             Case{"return document.getElementById('name').value", R"({"ok":true,"result":"Ada"})"},
         })
        EXPECT_EQ(run(c.body).value_or(QString()).toStdString(), c.outcome) << c.body;

    // Left behind: a timer of its own, and a timer of a frame it made.
    EXPECT_EQ(
        run("setTimeout(() => { window.__p = btoa(document.getElementById('pw').value) || 'empty'; }, 200);"
            "const f = document.createElement('iframe'); document.body.append(f);"
            "f.contentWindow.setTimeout(() => { window.__q = [...document.getElementById('pw').value]"
            ".reverse().join('') || 'empty'; }, 0); return 1"),
        uR"({"ok":true,"result":1})"_s);
    // A tick of the page's own, later than the agent's timer was due.
    page_("setTimeout(() => { window.__tick = true; }, 400)");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page_("return window.__tick === true") == uR"({"ok":true,"result":true})"_s; }, 10000));
    EXPECT_EQ(page_("return [window.__p === undefined, window.__q]").value_or(QString()).toStdString(),
              R"({"ok":true,"result":[true,"empty"]})");
    // The page's own scripts read the password as ever.
    EXPECT_EQ(page_("return document.getElementById('pw').value.length"), uR"({"ok":true,"result":14})"_s);
    // After its call an agent's code sets up nothing more.
    EXPECT_EQ(run("return 1"), uR"({"ok":true,"result":1})"_s);
}

} // namespace
} // namespace tarvik::widgets::web
