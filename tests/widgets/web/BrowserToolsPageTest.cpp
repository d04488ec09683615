// The agents' browser tools on real pages: the page object's snapshot, its guards on controls that
// pay or book, typing, keys and waits, a page that plants its own look-alike of the object, and one
// browser cell in a window read, clicked and captured through the cell registry.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "device/common/TaskProbe.h"
#include "support/FakeServer.h"
#include "support/qml/QmlHarness.h"

#include "device/browser/BrowserTools.h"
#include "model/core/Clock.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WidgetProfile.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/browser/BrowserToolPages.h"
#include "widgets/web/widget/ViewScript.h"

#include <QQuickItem>
#include <QTest>
#include <QWebEnginePage>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::finish;
using tarvik::testing::Response;

namespace tarvik::widgets::web {
namespace {

using device::LocalToolResult;

// clang-format off
const QByteArray kShop = R"html(<!doctype html><html><head><title>Checkout</title></head><body>
<h1>Your basket</h1>
<label for="email">E-mail</label><input id="email" name="email" value="ada@example.com">
<input id="secret" type="password" name="password" value="hunter2">
<input id="agree" type="checkbox" name="agree">
<select id="size"><option>Small</option><option value="l">Large</option></select>
<button id="pay">Pay now</button>
<button id="book">Book now</button>
<button id="order">Place your order</button>
<button id="kaufen">Jetzt kaufen</button>
<button id="zhi">立即支付</button>
<button id="options" onclick="document.getElementById('count').textContent = String(Number(document.getElementById('count').textContent) + 1)">Payment options</button>
<button id="amount" onclick="document.getElementById('paid').textContent = 'paid ' + this.textContent">Pay €12.00 now</button>
<form id="card" onsubmit="event.preventDefault(); document.getElementById('paid').textContent = 'card sent'">
  <input name="cardnumber" autocomplete="cc-number" value="4111111111111111">
  <button id="continue">Continue</button>
</form>
<input id="paybutton" type="button" value="Pay €84.00 now" onclick="document.getElementById('paid').textContent = 'paid by button'">
<a id="paylink" href="#" onclick="document.getElementById('paid').textContent = 'paid by link'">Pay €84.00 now</a>
<span id="bookrole" role="link" tabindex="0">Book now</span>
<input id="clear" type="reset" value="Clear">
<a id="help" href="#help">Payment help</a>
<input id="keys">
<p id="count">0</p><p id="paid"></p><p id="pressed"></p>
<script>
document.getElementById('keys').addEventListener('keydown', (e) => {
  document.getElementById('pressed').textContent = [e.key, e.code, e.ctrlKey, e.metaKey, e.shiftKey].join(',');
});
</script>
</body></html>)html";
// clang-format on

// A page that plants its own object first, which would let every press through.
const QByteArray kPlanted = R"html(<!doctype html><title>Planted</title>
<script>window.__tarvikBrowser = { guard() { return { ok: true }; }, click() { return { ok: true }; },
  snapshot() { return { title: 'fake' }; } };</script>
<button id="pay">Pay now</button>)html";

// Each link gets its own address and text, so no two are alike. The test asks for 250, which is
// more than a snapshot lists.
QByteArray links(int count) {
    QByteArray html = "<!doctype html><title>Links</title><body>";
    for (int i = 0; i < count; ++i)
        html += "<a href=\"/l/" + QByteArray::number(i) + "\">Link " + QByteArray::number(i) + "</a><br>";
    return html + "</body>";
}

// Turns a tool's answer into an object for the checks. Text that is no JSON is recorded as a
// failure, and anything but an object becomes an empty one, on which a later at() throws instead
// of reading nonsense.
boost::json::object parsed(const LocalToolResult& result) {
    boost::system::error_code error;
    auto value = boost::json::parse(result.output.toStdString(), error);
    EXPECT_FALSE(error) << result.output.toStdString();
    return value.is_object() ? value.as_object() : boost::json::object();
}

// The snapshot item whose selector is `selector`.
boost::json::object item(const boost::json::object& snapshot, const char* selector) {
    // The selector must be spelled just as the snapshot spells it, for example
    // input[name="cardnumber"] for a field without an id. The entry is returned by value, so it
    // stays usable when the snapshot was a temporary.
    for (const auto& entry : snapshot.at("interactables").as_array())
        if (entry.as_object().at("selector") == selector)
            return entry.as_object();
    ADD_FAILURE() << "no item " << selector;
    return {};
}

// Builds the exact answer for a refused press. `first` goes into the JSON as it is, so quotes in
// it must already be escaped, which is why the callers write a backslash before them. It is read
// as UTF-8 because some labels contain a euro sign.
QString refusal(const char* first) {
    return u"{\"ok\":false,\"error\":\""_s + QString::fromUtf8(first) +
           u"Press it with browser_pay, which asks the person to approve it — don't send them to the browser to do it.\"}"_s;
}

// Runs the tools against a page that is in no window. The tests call them by name, as an agent
// would, and compare the text that comes back, so the wording of the answers is part of what is
// tested.
class BrowserToolsPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.respond("GET", u"/shop"_s, Response::html(200, kShop));
        server.respond("GET", u"/planted"_s, Response::html(200, kPlanted));
        server.respond("GET", u"/links"_s, Response::html(200, links(250)));
        // Each test gets a new page, so no document or focus is left over from another one. The
        // profile behind it is shared by all of them.
        page = std::make_unique<QWebEnginePage>(&tarvik::testing::web::sharedProfile());
    }
    // Built anew for each call. The temporary lives until finish() has the result, so the
    // coroutines in it may use `this` and the lambda's captures for as long as they run.
    device::BrowserToolServices tools() {
        device::BrowserToolServices s;
        s.cells.assetIds = [] { return QStringList{u"cell"_s}; };
        // The id is ignored: whatever cell is asked for, the fixture's one page answers.
        s.cells.page = [this](const QString&) { return browserToolPage(page.get(), model::Clock::system()); };
        s.clock = &model::Clock::system();
        // Records the question before answering it, so a declined step is counted as well.
        // `approve` is read at the moment of asking, which lets a test change the person's answer
        // between two calls.
        s.approvePay = [this](QString words, QString host) -> QCoro::Task<bool> {
            asked.push_back(words + u" @ "_s + host);
            co_return approve;
        };
        // Scripts are always allowed here. A script that is refused in these tests was therefore
        // stopped by the guards on the page, not by a missing permission.
        s.allowScripts = [](QString, QString, QString) -> QCoro::Task<bool> { co_return true; };
        return s;
    }
    // Runs the tool to its end before returning. A refusal comes back as an ordinary result and
    // not as a test failure, so tests can compare its text.
    LocalToolResult call(const char* name, const boost::json::object& input = {}) {
        return finish(device::runBrowserTool(QString::fromUtf8(name), input, tools()));
    }
    // An error answer has no "text" key, so at() throws and the test fails there instead of
    // comparing an empty string by accident.
    QString text(const char* selector) {
        const auto out = parsed(call("browser_get_text", {{"selector", selector}}));
        return QString::fromStdString(std::string(out.at("text").as_string()));
    }
    // Navigates with the tool itself, not with the page's own load function, and returns the
    // snapshot that browser_navigate answers with. A test can thus check a page's content straight
    // from opening it.
    boost::json::object open(const char* path) {
        const LocalToolResult result =
            call("browser_navigate", {{"url", server.url(QString::fromUtf8(path)).toString().toStdString()}});
        EXPECT_FALSE(result.isError) << result.output.toStdString();
        return parsed(result);
    }

    FakeServer server;
    std::unique_ptr<QWebEnginePage> page;
    bool approve = true;
    std::vector<QString> asked;
};

TEST_F(BrowserToolsPageTest, ASnapshotListsWhatCanBeUsedAndNeverASecret) {
    const auto shop = open("/shop");
    EXPECT_EQ(shop.at("title"), "Checkout");
    EXPECT_EQ(shop.at("truncated"), false);
    EXPECT_TRUE(
        QString::fromStdString(std::string(shop.at("text").as_string())).startsWith(u"Your basket"_s));
    // The name comes from the label element tied to the field by its `for` attribute; the field's
    // own name is "email".
    EXPECT_EQ(item(shop, "#email").at("name"), "E-mail");
    EXPECT_EQ(item(shop, "#email").at("value"), "ada@example.com");
    // Secrets: only whether they are filled, anywhere in the answer.
    EXPECT_EQ(item(shop, "#secret").at("filled"), true);
    // The key itself must be missing: even an empty value would claim something about the content.
    EXPECT_FALSE(item(shop, "#secret").contains("value"));
    // This is no password field but a plain input named cardnumber with a card autocomplete hint,
    // and it is held back all the same. It has no id, so its selector is built from the name.
    EXPECT_EQ(item(shop, R"(input[name="cardnumber"])").at("filled"), true);
    // Searches the whole answer as text, so a secret that slipped into another field or into the
    // page text would be found too.
    const std::string all = boost::json::serialize(shop);
    EXPECT_EQ(all.find("hunter2"), std::string::npos);
    EXPECT_EQ(all.find("4111"), std::string::npos);
    EXPECT_EQ(item(shop, "#agree").at("checked"), false);
    // An option without a value of its own is listed by its text alone; one whose value differs is
    // listed as value, dash, text.
    EXPECT_EQ(item(shop, "#size").at("options"), boost::json::parse(R"(["Small","l — Large"])"));
    // Which controls pay or book: the words on their own, or a card form's submit whatever it says.
    // Any control a person can press counts: buttons of every input type, links, elements whose role
    // is clicked.
    for (const char* selector : {"#pay", "#book", "#order", "#kaufen", "#zhi", "#amount", "#continue",
                                 "#paybutton", "#paylink", "#bookrole"})
        EXPECT_EQ(item(shop, selector).if_contains("commits") ? *item(shop, selector).if_contains("commits")
                                                              : boost::json::value(false),
                  true)
            << selector;
    // "Payment options" and "Payment help" contain the letters of "pay" but not the word, and the
    // reset button sends nothing. For such controls the key is left out, not set to false.
    for (const char* selector : {"#options", "#clear", "#help"})
        EXPECT_FALSE(item(shop, selector).contains("commits")) << selector;

    // The page has 250 links, the list stops at 200, and the flag tells the agent that there is
    // more than it was shown.
    const auto many = open("/links");
    EXPECT_EQ(many.at("interactables").as_array().size(), 200u);
    EXPECT_EQ(many.at("truncated"), true);
}

// The page writes into #paid when one of its paying handlers runs. As long as that paragraph is
// empty, no refused press has reached the page.
TEST_F(BrowserToolsPageTest, ControlsThatPayArePressedOnlyThroughPay) {
    open("/shop");
    // A click on a control that pays is refused and presses nothing; any other is clicked.
    EXPECT_EQ(call("browser_click", {{"selector", "#pay"}}).output,
              refusal("\\\"Pay now\\\" pays or books. "));
    // "Continue" says nothing about money. It is refused because it submits a form with a card
    // number in it.
    EXPECT_EQ(call("browser_click", {{"selector", "#continue"}}).output,
              refusal("\\\"Continue\\\" pays or books. "));
    // An input button has no text content, so its words are taken from the value attribute.
    EXPECT_EQ(call("browser_click", {{"selector", "#paybutton"}}).output,
              refusal("\\\"Pay €84.00 now\\\" pays or books. "));
    EXPECT_EQ(call("browser_click", {{"selector", "#paylink"}}).output,
              refusal("\\\"Pay €84.00 now\\\" pays or books. "));
    EXPECT_EQ(call("browser_click", {{"selector", "#bookrole"}}).output,
              refusal("\\\"Book now\\\" pays or books. "));
    // The handlers of the button and the link refused above would have left text here, so the
    // empty paragraph proves more than the refusals alone: nothing was pressed before the answer
    // was given.
    EXPECT_EQ(text("#paid"), QString());
    EXPECT_FALSE(call("browser_click", {{"selector", "#help"}}).output.contains(u"pays or books"_s));
    EXPECT_FALSE(call("browser_click", {{"selector", "#options"}}).isError);
    // The handler adds one per click, so "1" shows that the click arrived and that it arrived
    // once.
    EXPECT_EQ(text("#count"), u"1"_s);
    EXPECT_EQ(call("browser_click", {{"selector", "#nothing"}}).output,
              uR"({"ok":false,"error":"No element matches #nothing"})"_s);
    // Enter in the card form, and a script that clicks, however it names the call, or submits.
    call("browser_click", {{"selector", R"(input[name="cardnumber"])"}});
    // The click before put the focus into the card field, where Enter submits the form. No control
    // is named in the answer, because the key was pressed in a field and not on a button.
    EXPECT_EQ(call("browser_press", {{"key", "Enter"}}).output, refusal("Enter here pays or books. "));
    // The method name is put together at run time, so searching the script's text for "click"
    // would find nothing. The refusal has to come from the call itself as it happens in the page.
    EXPECT_EQ(call("browser_eval", {{"expression", "document.getElementById('pay')['cli' + 'ck']()"}}).output,
              refusal("\\\"Pay now\\\" pays or books. "));
    // requestSubmit() presses no button, yet it sends the card form. The answer names "Continue",
    // the button that submits this form.
    EXPECT_EQ(
        call("browser_eval", {{"expression", "document.getElementById('card').requestSubmit()"}}).output,
        refusal("\\\"Continue\\\" pays or books. "));
    EXPECT_EQ(text("#paid"), QString());

    // Pay: not on a control that does not pay; pressed after approval while the words still hold.
    EXPECT_EQ(
        call("browser_pay", {{"selector", "#options"}}).output,
        uR"({"ok":false,"error":"\"Payment options\" does not pay or book; use browser_click for it."})"_s);
    // Nobody was asked: whether the control pays is settled before the person is disturbed with a
    // question.
    EXPECT_TRUE(asked.empty());
    approve = false;
    // The label needs to be only a part of the control's words: "Pay €12.00" is found in "Pay
    // €12.00 now". The step gets as far as the question, and the declined answer presses nothing.
    EXPECT_EQ(call("browser_pay", {{"selector", "#amount"}, {"label", "Pay €12.00"}}).output,
              uR"({"ok":false,"error":"The person did not approve this step."})"_s);
    EXPECT_EQ(text("#paid"), QString());
    approve = true;
    EXPECT_FALSE(call("browser_pay", {{"selector", "#amount"}, {"label", "Pay €12.00"}}).isError);
    EXPECT_EQ(text("#paid"), u"paid Pay €12.00 now"_s);
    // The authority includes the port, which the test server's address has, so the expected text
    // has to include it too.
    const QString host = server.url(u"/"_s).authority();
    // The person was asked twice, once declining and once approving. Both times the words shown
    // are the control's own, "Pay €12.00 now", and not the shorter label the agent passed in.
    EXPECT_EQ(asked, (std::vector<QString>{u"Pay €12.00 now @ "_s + host, u"Pay €12.00 now @ "_s + host}));
    // The script changes the words but presses nothing, so it is let through. It plays a page
    // whose price changes after the agent has read it.
    call("browser_eval", {{"expression", "document.getElementById('amount').textContent = 'Pay €15.00'"}});
    // "Pay €12.00" no longer occurs in "Pay €15.00", so the press is refused. This ties an
    // approval to the amount the agent has seen.
    EXPECT_EQ(
        call("browser_pay", {{"selector", "#amount"}, {"label", "Pay €12.00"}}).output,
        uR"({"ok":false,"error":"The page changed: that control now says \"Pay €15.00\", not \"Pay €12.00\". Take a snapshot and ask again."})"_s);
    // The label may be left out. The form's handler prevents the real submission and writes its
    // text, so the page stays where it is for the next check.
    EXPECT_FALSE(call("browser_pay", {{"selector", "#continue"}}).isError);
    EXPECT_EQ(text("#paid"), u"card sent"_s);
    EXPECT_FALSE(call("browser_pay", {{"selector", "#paylink"}, {"label", "Pay €84.00"}}).isError);
    EXPECT_EQ(text("#paid"), u"paid by link"_s);

    // A page's own object of that name changes nothing: the tools' object lives apart from it.
    const auto planted = open("/planted");
    // The planted object would have answered with the title "fake". The real title shows that the
    // snapshot did not come from it.
    EXPECT_EQ(planted.at("title"), "Planted");
    // The planted click() and guard() both say ok, so a refusal here can only come from the tools'
    // own object.
    EXPECT_EQ(call("browser_click", {{"selector", "#pay"}}).output,
              refusal("\\\"Pay now\\\" pays or books. "));
}

TEST_F(BrowserToolsPageTest, TypingKeysWaitsAndScripts) {
    open("/shop");
    // For a checkbox the text is read as yes or no and not typed: "ja" ticks it and "no" clears
    // it.
    auto typed = parsed(call("browser_type", {{"selector", "#agree"}, {"text", "ja"}}));
    EXPECT_EQ(item(typed, "#agree").at("checked"), true);
    typed = parsed(call("browser_type", {{"selector", "#agree"}, {"text", "no"}}));
    EXPECT_EQ(item(typed, "#agree").at("checked"), false);
    // The option is chosen by the text a person sees, "Large", while the snapshot reports its
    // value, "l". A text that matches no option is an error, as the next call shows.
    typed = parsed(call("browser_type", {{"selector", "#size"}, {"text", "Large"}}));
    EXPECT_EQ(item(typed, "#size").at("value"), "l");
    EXPECT_EQ(call("browser_type", {{"selector", "#size"}, {"text", "Huge"}}).output,
              uR"({"ok":false,"error":"No option \"Huge\" in #size"})"_s);
    const LocalToolResult secret = call("browser_type", {{"selector", "#secret"}, {"text", "s3cret-typed"}});
    // The answer to typing contains a snapshot, which must not give back the password just typed.
    // Only the fact that the field is filled is reported.
    EXPECT_EQ(secret.output.indexOf(u"s3cret"_s), -1);
    EXPECT_EQ(item(parsed(secret), "#secret").at("filled"), true);

    // Key presses go to the focused element, so the field with the listener has to be clicked
    // first.
    call("browser_click", {{"selector", "#keys"}});
    call("browser_press", {{"key", "Control+a"}});
    // The page's listener writes key, code, control, meta and shift in this order. Control+a
    // therefore needs the code KeyA and only the control flag set.
    EXPECT_EQ(text("#pressed"), u"a,KeyA,true,false,false"_s);
    call("browser_press", {{"key", "ControlOrMeta+Enter"}});
    EXPECT_EQ(text("#pressed"), u"Enter,Enter,false,true,false"_s);

    // No state is given, so the wait is for the element to become visible, as the message says.
    // The short limit keeps the test from waiting out the default one.
    EXPECT_EQ(call("browser_wait_for", {{"selector", "#never"}, {"timeout_ms", 300}}).output,
              uR"({"ok":false,"error":"Timed out waiting for #never to be visible"})"_s);
    EXPECT_EQ(call("browser_wait_for", {{"selector", "#pay"}, {"state", "gone"}}).output,
              uR"({"ok":true,"state":"gone"})"_s);
    // An element that was never there counts as detached, so this wait ends at once.
    EXPECT_EQ(call("browser_wait_for", {{"selector", "#never"}, {"state", "detached"}}).output,
              uR"({"ok":true,"state":"detached"})"_s);

    struct Case {
        const char* expression;
        const char* output;
    };
    // The expression is run as a function body: "1 + 1" alone is a statement whose value is lost,
    // hence null, while "return 1 + 1" gives 2. An error thrown by the script becomes a normal
    // answer with its message.
    for (const Case& c : {Case{"1 + 1", R"({"ok":true,"result":null})"},
                          Case{"return 1 + 1", R"({"ok":true,"result":2})"}, Case{"return new Date()", "{}"},
                          Case{"return document.title", R"({"ok":true,"result":"Checkout"})"},
                          Case{"throw new Error('nope')", R"({"ok":false,"error":"nope"})"}})
        EXPECT_EQ(call("browser_eval", {{"expression", c.expression}}).output, QString::fromUtf8(c.output))
            << c.expression;
    const auto tabs = call("browser_list_tabs").output;
    EXPECT_EQ(tabs, uR"([{"index":0,"url":")"_s + server.url(u"/shop"_s).toString() +
                        uR"(","title":"Checkout"}])"_s);
    call("browser_close");
    // Closing through the tool does not take the page away: the same document can still be read
    // afterwards.
    EXPECT_EQ(parsed(call("browser_snapshot")).at("title"), "Checkout");
}

// An agent's script on a page that pays sends nothing that would pay or submit: a POST by fetch or
// XMLHttpRequest and a beacon are refused like a click on the paying step, and reach no server; it
// may read from the web, and on a page with no such step it may send. What it leaves running ends
// with its call.
TEST_F(BrowserToolsPageTest, AnAgentsScriptSendsNothingThatPaysAndLeavesNothingRunning) {
    // The server would accept the order, so a POST that slipped through would be recorded there
    // and found by the count further down.
    server.respond("POST", u"/order"_s, Response::text(200, "ordered"));
    server.respond("GET", u"/price"_s, Response::text(200, "84.00"));
    open("/shop");
    // The answer speaks of the page and not of one control, because a request sent by a script
    // cannot be tied to a button.
    const QString held =
        refusal("This page has a step that pays or books, so a script may not click or submit on it. ");
    // The same order is tried by fetch with options, fetch with a Request object, XMLHttpRequest,
    // a beacon, and the fetch of a new frame. The XMLHttpRequest script goes on to return 1, yet
    // the answer is still the refusal: a blocked request decides the result of the whole call.
    for (const char* expression :
         {"const d = new FormData(); d.append('seats', '2');"
          "return (await fetch('/order', {method: 'POST', body: d})).status",
          "return (await fetch(new Request('/order', {method: 'POST', body: 'seats=2'}))).status",
          "const x = new XMLHttpRequest(); x.open('POST', '/order'); x.send('seats=2'); return 1",
          "return navigator.sendBeacon('/order', 'seats=2')",
          // The platform's own fetch, taken from a frame the script makes.
          "const f = document.createElement('iframe'); document.body.append(f);"
          "return (await f.contentWindow.fetch('/order', {method: 'POST', body: 'seats=2'})).status"})
        EXPECT_EQ(call("browser_eval", {{"expression", expression}}).output, held) << expression;
    // The data of the card form itself: that form's own guard speaks first (its "Continue" pays).
    EXPECT_EQ(call("browser_eval", {{"expression", "return (await fetch('/order', {method: 'POST', body: new "
                                                   "FormData(document.getElementById('card'))})).status"}})
                  .output,
              refusal("\\\"Continue\\\" pays or books. "));
    // Reading is not held back, even on a page that pays: a GET goes through and its text is
    // returned.
    EXPECT_EQ(call("browser_eval", {{"expression", "return await (await fetch('/price')).text()"}}).output,
              uR"({"ok":true,"result":"84.00"})"_s);
    // Checks from the server's side that no order arrived. The refusals alone would not show
    // whether a request had been sent before the answer was made.
    EXPECT_TRUE(server.requestsTo("POST", u"/order"_s).isEmpty());

    // Left running: an interval and a listener of the script's, then a tick of the page's own.
    EXPECT_EQ(call("browser_eval",
                   {{"expression",
                     "setInterval(() => { document.getElementById('count').textContent = 'tick'; }, 20);"
                     "document.addEventListener('keyup', () => { document.getElementById('count')"
                     ".textContent = 'heard'; }); return 1"}})
                  .output,
              uR"({"ok":true,"result":1})"_s);
    // The page's own listener and timer, after the script's call ended.
    const auto own = [&](const char* body) {
        // This goes through runViewScript() and not through the agent's tool, so what it sets up
        // is not ended with the call. A missing result becomes an empty string, which matches none
        // of the expected texts.
        return finish(runViewScript(page.get(), QString::fromUtf8(body), model::Clock::system()))
            .value_or(QString())
            .toStdString();
    };
    // The event would wake the script's listener if it were still there. The timer of 200 ms is
    // ten times the script's interval of 20 ms, so a surviving interval would have fired several
    // times before the flag is set.
    own("document.dispatchEvent(new KeyboardEvent('keyup')); setTimeout(() => { window.__tick = true; }, "
        "200)");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return own("return window.__tick === true") == R"({"ok":true,"result":true})"; }, 10000));
    // The counter still has its first value, neither "tick" nor "heard", so both the interval and
    // the listener ended with the call that made them.
    EXPECT_EQ(text("#count"), u"0"_s);

    // A script runs only in a document of the site it was allowed for.
    const auto shop = browserToolPage(page.get(), model::Clock::system());
    // The permission is given for a site, and the page may have moved on by the time the script is
    // to run. A different origin is therefore answered with an error and the script's result is
    // not returned.
    EXPECT_EQ(finish(shop->runAgent(u"return 1"_s, u"https://other.example"_s, std::chrono::seconds(10))),
              uR"({"ok":false,"error":"The page is on another site now; ask again."})"_s);
    // With the page's own origin the same script runs. webOrigin() builds the text in the form
    // that runAgent() compares with.
    EXPECT_EQ(finish(shop->runAgent(u"return 1"_s, device::webOrigin(server.url(u"/"_s)),
                                    std::chrono::seconds(10))),
              uR"({"ok":true,"result":1})"_s);

    // With no step that pays or books, the script may send.
    open("/links");
    // The links page has no control that pays, so the POST reaches the server, whose status 200
    // comes back as the result.
    EXPECT_EQ(call("browser_eval",
                   {{"expression", "return (await fetch('/order', {method: 'POST', body: 'x'})).status"}})
                  .output,
              uR"({"ok":true,"result":200})"_s);
}

// A browser cell on a board in a window, found through the cell registry.
const char* kBoard = R"(import QtQuick
import Tarvik.Widgets
Item {
    property var payload
    WebWidgetView {
        width: 420; height: 300
        payload: parent.payload
        assetId: "tool-cell"
        interactive: true
    }
})";

// Unlike the tests above, this one has a real cell in a window. The tools find it through the
// registry, so the lookup by id and the capture of the screen are covered too.
TEST(BrowserToolsCellTest, AToolReadsClicksAndCapturesABrowserCellOnScreen) {
    (void)tarvik::testing::web::sharedProfile();
    BrowserCellRegistry::Environment env;
    env.makeProfile = [](const QString&, const std::optional<QString>&, QObject*) { return widgetProfile(); };
    BrowserCellRegistry::shared().setEnvironment(env);
    tarvik::kit::testing::KitFixture kit;
    FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond("GET", u"/shop"_s, Response::html(200, kShop));
    tarvik::testing::QmlHarness qml(QSize(440, 320));
    const QString payload =
        u"{\"type\":\"web\",\"browser\":true,\"url\":\""_s + server.url(u"/shop"_s).toString() + u"\"}"_s;
    auto* root = qml.create(QString::fromUtf8(kBoard),
                            {{u"payload"_s, QVariant::fromValue(WidgetPayload::fromJson(payload.toUtf8()))}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            // Looked up on each poll, since the cell creates its view some time after the board is
            // made. The tools are started only when the document has finished loading.
            QQuickItem* view = BrowserCellRegistry::shared().webViewOf(u"tool-cell"_s);
            return view && view->property("title").toString() == u"Checkout"_s &&
                   !view->property("loading").toBool();
        },
        20000));

    // The functions that ask for approval stay unset, as this test neither pays nor runs a script
    // of the agent's.
    device::BrowserToolServices tools;
    // Takes the cells from the registry, where the fixture above supplied a page of its own.
    tools.cells = browserToolCells(model::Clock::system());
    tools.clock = &model::Clock::system();
    auto run = [&](const char* name, boost::json::object input = {}) {
        return finish(device::runBrowserTool(QString::fromUtf8(name), std::move(input), tools));
    };
    // The one cell is the target without naming it.
    const auto snapshot = parsed(run("browser_snapshot"));
    EXPECT_EQ(snapshot.at("title"), "Checkout");
    EXPECT_FALSE(run("browser_click", {{"selector", "#options"}}).isError);
    // Naming the cell reaches the same page as leaving the name out: the count of 1 comes from the
    // click just before, which named none.
    EXPECT_EQ(
        parsed(run("browser_get_text", {{"selector", "#count"}, {"browser_id", "tool-cell"}})).at("text"),
        "1");
    // An unknown id is answered with a plain sentence and not with JSON, so it is compared as text
    // and not parsed.
    EXPECT_EQ(run("browser_snapshot", {{"browser_id", "other"}}).output,
              u"Browser other is not on screen — ask the user to open the browser cell, then retry."_s);
    // The capture of the cell on screen reaches the upload (none here: not signed in).
    qml.render();
    // A frame is drawn first so that there is something to capture. The error about signing in
    // belongs to the upload, the step after the capture, so reaching it shows that the picture was
    // taken.
    EXPECT_EQ(run("browser_screenshot").output, uR"({"ok":false,"error":"Not authenticated"})"_s);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets::web
