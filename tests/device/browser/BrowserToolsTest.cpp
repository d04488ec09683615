// The browser tools' own rules over a scripted page: which cell a call reaches, the arguments they
// read, the person's approval before a press that pays, and the screenshot's upload to the fake
// server. What the page object does on real pages is in the web tests.
#include "device/common/TaskProbe.h"
#include "support/routes/ServiceTestFixture.h"

#include "device/browser/BrowserPayApproval.h"
#include "device/browser/BrowserTools.h"
#include "model/core/Clock.h"
#include "services/upload/UploadService.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {
namespace {

using tarvik::testing::probe;
using tarvik::testing::waitUntil;

// A page that answers each page call from a script and records what it was asked.
class ScriptedPage final : public BrowserPage {
  public:
    struct Call {
        QString line; // the call's last line (the whole body in the page's world)
        JSONObject arguments;
        World world;
    };
    bool isLoading() const override { return loading; }
    void load(const QUrl& url) override { loaded.push_back(url); }
    void stop() override { ++stops; }
    QString url() const override { return address; }
    QString title() const override { return heading; }
    QCoro::Task<std::optional<QString>> run(QString body, JSONObject arguments, World world,
                                            std::chrono::milliseconds) override {
        const QString line = world == World::page ? body : body.section(u'\n', -1);
        calls.push_back({line, arguments, world});
        for (const auto& [start, outcome] : answers)
            if (line.startsWith(start))
                co_return outcome;
        co_return u"{\"ok\":true,\"result\":{\"ok\":true}}"_s;
    }
    QCoro::Task<std::optional<QString>> runAgent(QString body, QString site,
                                                 std::chrono::milliseconds deadline) override {
        JSONObject watched;
        watched["site"] = site.toStdString();
        auto running = run(std::move(body), std::move(watched), World::page, deadline);
        co_return co_await std::move(running);
    }
    QCoro::Task<QImage> capture() override {
        if (captureError)
            throw std::runtime_error("capture refused");
        QImage copy = picture; // this compiler moves from a member named in co_return
        co_return copy;
    }
    std::vector<QString> lines() const {
        std::vector<QString> out;
        for (const Call& c : calls)
            out.push_back(c.line);
        return out;
    }

    bool loading = false;
    std::vector<QUrl> loaded;
    int stops = 0;
    QString address = u"https://shop.example/cart"_s;
    QString heading = u"Cart"_s;
    std::map<QString, QString> answers{{u"return window.__tarvikBrowser.snapshot()"_s,
                                        uR"({"ok":true,"result":{"title":"Cart","truncated":false}})"_s}};
    std::vector<Call> calls;
    QImage picture;
    bool captureError = false;
};

const QString kSnapshot = uR"({"title":"Cart","truncated":false})"_s;
const QString kSnapshotLine = u"return window.__tarvikBrowser.snapshot();"_s;

JSONObject input(const char* json) {
    return boost::json::parse(json).as_object();
}

QString okFalse(const char* error) {
    return u"{\"ok\":false,\"error\":\""_s + QString::fromUtf8(error) + u"\"}"_s;
}

class BrowserToolsTest : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        uploads = std::make_unique<services::UploadService>(*api);
    }
    void TearDown() override {
        uploads.reset();
        ServiceFixture::TearDown();
    }
    std::shared_ptr<ScriptedPage> addCell(const QString& id) {
        auto page = std::make_shared<ScriptedPage>();
        order.push_back(id);
        pages[id] = page;
        return page;
    }
    BrowserToolServices tools() {
        BrowserToolServices s;
        s.cells.assetIds = [this] { return order; };
        s.cells.page = [this](const QString& id) -> std::shared_ptr<BrowserPage> {
            const auto it = pages.find(id);
            return it == pages.end() ? nullptr : it->second;
        };
        s.clock = &model::Clock::system(); // the tools' short pauses run for real
        s.uploads = uploads.get();
        s.token = [this]() -> std::optional<QString> { return signedIn ? env.token : std::nullopt; };
        s.approvePay = [this](QString words, QString host) {
            return approval.request(std::move(words), std::move(host));
        };
        s.allowScripts = [this](QString assetId, QString site, QString title) -> QCoro::Task<bool> {
            askedScripts.emplace_back(assetId + u" @ "_s + site, title);
            co_return scriptsAllowed;
        };
        return s;
    }
    LocalToolResult call(const QString& name, const char* json) {
        return testing::finish(runBrowserTool(name, input(json), tools()));
    }

    QStringList order;
    std::map<QString, std::shared_ptr<ScriptedPage>> pages;
    std::unique_ptr<services::UploadService> uploads;
    BrowserPayApproval approval;
    bool signedIn = true;
    bool scriptsAllowed = false;
    std::vector<std::pair<QString, QString>> askedScripts;
};

TEST_F(BrowserToolsTest, ACallReachesTheCellItNamesOrTheOnlyOne) {
    const QString none = u"No browser is on screen — ask the user to open the browser cell, then retry."_s;
    // No cell made yet: every name, one that no tool has included, gets the same answer.
    EXPECT_EQ(call(u"browser_list_tabs"_s, "{}"), LocalToolResult::failure(none));
    EXPECT_EQ(call(u"browser_nope"_s, "{}"), LocalToolResult::failure(none));
    EXPECT_EQ(call(u"browser_snapshot"_s, R"({"browser_id":"c1"})"),
              LocalToolResult::failure(
                  u"Browser c1 is not on screen — ask the user to open the browser cell, then retry."_s));

    addCell(u"c1"_s);
    const QString tab = uR"([{"index":0,"url":"https://shop.example/cart","title":"Cart"}])"_s;
    // An empty or non-text id counts as none.
    for (const char* json : {"{}", R"({"browser_id":""})", R"({"browser_id":5})", R"({"browser_id":"c1"})"})
        EXPECT_EQ(call(u"browser_list_tabs"_s, json), LocalToolResult::success(tab)) << json;
    EXPECT_EQ(call(u"browser_nope"_s, "{}"),
              LocalToolResult::failure(u"Unknown browser tool: browser_nope"_s));

    addCell(u"c2"_s)->address = u"https://two.example/"_s;
    EXPECT_EQ(call(u"browser_list_tabs"_s, "{}"),
              LocalToolResult::failure(u"Several browsers are on screen; pass browser_id: c1, c2"_s));
    EXPECT_EQ(call(u"browser_list_tabs"_s, R"({"browser_id":"c2"})"),
              LocalToolResult::success(uR"([{"index":0,"url":"https://two.example/","title":"Cart"}])"_s));
    EXPECT_EQ(call(u"browser_close"_s, R"({"browser_id":"c2"})"),
              LocalToolResult::success(
                  uR"({"ok":true,"note":"The page stays open in the cell; the profile is kept."})"_s));
    EXPECT_EQ(pages[u"c2"_s]->stops, 1);
    EXPECT_EQ(pages[u"c1"_s]->stops, 0);
}

TEST(BrowserTimeout, ANumberIsClampedAndAnythingElseIsTheDefault) {
    struct Case {
        const char* json;
        int ms;
    };
    for (const Case& c : {Case{"{}", 15000}, Case{R"({"timeout_ms":10})", 250},
                          Case{R"({"timeout_ms":999999})", 120000}, Case{R"({"timeout_ms":"5000"})", 15000},
                          Case{R"({"timeout_ms":2500.9})", 2500}, Case{R"({"timeout_ms":-4})", 250},
                          Case{R"({"timeout_ms":null})", 15000}, Case{R"({"timeout_ms":4000})", 4000}})
        EXPECT_EQ(browserTimeoutMs(input(c.json)), c.ms) << c.json;
}

TEST_F(BrowserToolsTest, NavigateLoadsOnlyWebAddresses) {
    auto page = addCell(u"c1"_s);
    const auto refused = LocalToolResult::failure(u"browser_navigate: 'url' must be an absolute URL"_s);
    for (const char* json : {"{}", R"({"url":42})", R"({"url":"shop.example"})", R"({"url":"/checkout"})",
                             R"({"url":"file:///etc/passwd"})", R"j({"url":"javascript:alert(1)"})j",
                             R"({"url":"data:text/html,hi"})", R"({"url":"http://"})"})
        EXPECT_EQ(call(u"browser_navigate"_s, json), refused) << json;
    EXPECT_TRUE(page->loaded.empty());
    EXPECT_TRUE(page->calls.empty());

    EXPECT_EQ(call(u"browser_navigate"_s, R"({"url":"https://shop.example/item?id=7","timeout_ms":10})"),
              LocalToolResult::success(kSnapshot));
    ASSERT_EQ(page->loaded.size(), 1u);
    EXPECT_EQ(page->loaded.front(), QUrl(u"https://shop.example/item?id=7"_s));
    EXPECT_EQ(page->lines(), std::vector<QString>{kSnapshotLine});
}

TEST_F(BrowserToolsTest, ActionsAnswerWithAFreshSnapshotAndFailedStepsAsOkFalse) {
    auto page = addCell(u"c1"_s);
    EXPECT_EQ(call(u"browser_click"_s, R"({"selector":"#next"})"), LocalToolResult::success(kSnapshot));
    EXPECT_EQ(page->lines(),
              (std::vector<QString>{u"return window.__tarvikBrowser.click(selector);"_s, kSnapshotLine}));
    EXPECT_EQ(page->calls.front().arguments, input(R"({"selector":"#next"})"));
    EXPECT_EQ(page->calls.front().world, BrowserPage::World::tools);

    // A required argument that is missing, empty or not text: nothing reaches the page.
    page->calls.clear();
    struct Case {
        const char* tool;
        const char* json;
        const char* error;
    };
    for (const Case& c : {Case{"browser_click", "{}", "'selector' is required"},
                          Case{"browser_type", R"({"selector":"#q","text":""})", "'text' is required"},
                          Case{"browser_type", R"({"text":"hi"})", "'selector' is required"},
                          Case{"browser_press", R"({"key":13})", "'key' is required"},
                          Case{"browser_pay", R"({"selector":""})", "'selector' is required"},
                          Case{"browser_eval", "{}", "'expression' is required"},
                          Case{"browser_wait_for", "{}", "'selector' is required"},
                          Case{"browser_get_text", "{}", "'selector' is required"}})
        EXPECT_EQ(call(QString::fromUtf8(c.tool), c.json), LocalToolResult::success(okFalse(c.error)))
            << c.tool;
    EXPECT_TRUE(page->calls.empty());

    // The page object's refusal is the call's answer, as a success.
    page->answers[u"return window.__tarvikBrowser.click"_s] =
        uR"({"ok":false,"error":"No element matches #gone"})"_s;
    EXPECT_EQ(call(u"browser_click"_s, R"({"selector":"#gone"})"),
              LocalToolResult::success(okFalse("No element matches #gone")));

    // The waits: its own state and time-out are handed on; nothing answered reads as ok.
    page->calls.clear();
    page->answers[u"return await window.__tarvikBrowser.waitFor"_s] = uR"({"ok":true})"_s;
    EXPECT_EQ(call(u"browser_wait_for"_s, R"({"selector":"#done","state":"gone","timeout_ms":99})"),
              LocalToolResult::success(uR"({"ok":true})"_s));
    EXPECT_EQ(page->calls.front().arguments, input(R"({"selector":"#done","state":"gone","timeout":250})"));
    page->answers[u"return window.__tarvikBrowser.getText"_s] = uR"({"ok":true})"_s;
    EXPECT_EQ(call(u"browser_get_text"_s, R"({"selector":"#done"})"), LocalToolResult::success(u"{}"_s));
}

TEST_F(BrowserToolsTest, EvalRunsOnlyOnceThePersonAllowedScriptsAndHandsBackNoPassword) {
    auto page = addCell(u"c1"_s);
    // Not allowed: the person was asked about this cell, and nothing reached the page.
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"1 + 1"})"),
              LocalToolResult::success(okFalse("The person did not allow scripts in this browser cell.")));
    EXPECT_EQ(askedScripts,
              (std::vector<std::pair<QString, QString>>{{u"c1 @ https://shop.example"_s, u"Cart"_s}}));
    EXPECT_TRUE(page->calls.empty());
    // The allowance is asked for the page's site: another site is another question, and a page that
    // is no web page (none loaded yet) is not asked about at all.
    page->address = u"https://pay.example:8443/checkout"_s;
    call(u"browser_eval"_s, R"({"expression":"1 + 1"})");
    EXPECT_EQ(askedScripts.back().first, u"c1 @ https://pay.example:8443"_s);
    page->address = u"about:blank"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"1 + 1"})"),
              LocalToolResult::success(okFalse("The person did not allow scripts in this browser cell.")));
    EXPECT_EQ(askedScripts.size(), 2u);
    page->address = u"https://shop.example/cart"_s;

    // Allowed: the page object makes ready, the expression runs in the page's own world, watched while
    // the page is on the allowed site, and the page object is told it ended.
    scriptsAllowed = true;
    page->answers[u"1 + 1"_s] = uR"({"ok":true,"result":2})"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"1 + 1"})"),
              LocalToolResult::success(uR"({"ok":true,"result":2})"_s));
    EXPECT_EQ(page->lines(),
              (std::vector<QString>{u"return window.__tarvikBrowser.beforeScript();"_s, u"1 + 1"_s,
                                    u"return window.__tarvikBrowser.afterScript();"_s}));
    EXPECT_EQ(page->calls[1].world, BrowserPage::World::page);
    EXPECT_EQ(page->calls[1].arguments, input(R"({"site":"https://shop.example"})"));
    page->answers[u"return new Date()"_s] = u"{}"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"j({"expression":"return new Date()"})j"),
              LocalToolResult::success(u"{}"_s));

    // What the guard refused while the script ran is the answer, whatever the script returned.
    page->answers[u"return window.__tarvikBrowser.afterScript"_s] =
        uR"({"ok":true,"result":{"refused":"Place your order","secrets":[]}})"_s;
    EXPECT_EQ(
        call(u"browser_eval"_s, R"({"expression":"1 + 1"})"),
        LocalToolResult::success(okFalse(
            "\\\"Place your order\\\" pays or books. Press it with browser_pay, which asks the person to "
            "approve it — don't send them to the browser to do it.")));

    // An answer, or an error, that holds what a password field holds is not handed back; one that
    // does not is.
    const auto withheld = LocalToolResult::success(okFalse(
        "The script's answer holds what a password field of the page holds, so it is not handed back."));
    page->answers[u"return window.__tarvikBrowser.afterScript"_s] =
        uR"({"ok":true,"result":{"refused":"","secrets":["hunter2-secret"]}})"_s;
    page->answers[u"pw"_s] = uR"({"ok":true,"result":{"stolen":"x hunter2-secret x"}})"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"pw"})"), withheld);
    page->answers[u"throws"_s] = uR"({"ok":false,"error":"hunter2-secret"})"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"throws"})"), withheld);
    page->answers[u"fails"_s] = uR"({"ok":false,"error":"boom"})"_s;
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"fails"})"),
              LocalToolResult::success(okFalse("boom")));
    page->calls.clear();
    EXPECT_EQ(call(u"browser_eval"_s, R"({"expression":"1 + 1"})"),
              LocalToolResult::success(uR"({"ok":true,"result":2})"_s));
    EXPECT_EQ(page->calls.size(), 3u); // the page object was told the script ended after a failure too
}

TEST_F(BrowserToolsTest, PayPressesOnlyWhatThePersonApproved) {
    auto page = addCell(u"c1"_s);
    page->answers[u"return window.__tarvikBrowser.payCheck"_s] =
        uR"({"ok":true,"result":{"ok":true,"words":"Pay €12.00 now","host":"shop.example"}})"_s;

    // Declined: nothing pressed.
    auto declined = probe(
        runBrowserTool(u"browser_pay"_s, input(R"({"selector":"#pay","label":"Pay €12.00"})"), tools()));
    waitUntil([&] { return approval.asking(); });
    EXPECT_EQ(approval.words(), u"Pay €12.00 now"_s);
    EXPECT_EQ(approval.host(), u"shop.example"_s);
    approval.answer(false);
    waitUntil([&] { return declined->done; });
    EXPECT_EQ(declined->value, LocalToolResult::success(okFalse("The person did not approve this step.")));
    EXPECT_EQ(page->lines(),
              std::vector<QString>{u"return window.__tarvikBrowser.payCheck(selector, label);"_s});
    EXPECT_EQ(page->calls.front().arguments, input(R"({"selector":"#pay","label":"Pay €12.00"})"));

    // Two presses asked about one after the other; the approved one is pressed while it still says
    // the approved words, then the page is read again.
    page->calls.clear();
    auto first = probe(runBrowserTool(u"browser_pay"_s, input(R"({"selector":"#pay"})"), tools()));
    auto second = probe(runBrowserTool(u"browser_pay"_s, input(R"({"selector":"#pay"})"), tools()));
    waitUntil([&] { return approval.asking(); });
    approval.answer(true);
    waitUntil([&] { return first->done; });
    EXPECT_EQ(first->value, LocalToolResult::success(kSnapshot));
    EXPECT_TRUE(approval.asking()); // the second press's own question
    approval.answer(false);
    waitUntil([&] { return second->done; });
    EXPECT_EQ(second->value, LocalToolResult::success(okFalse("The person did not approve this step.")));
    const auto pressed =
        std::find_if(page->calls.begin(), page->calls.end(), [](const ScriptedPage::Call& c) {
            return c.line == u"return window.__tarvikBrowser.pay(selector, label);"_s;
        });
    ASSERT_NE(pressed, page->calls.end());
    EXPECT_EQ(pressed->arguments, input(R"({"selector":"#pay","label":"Pay €12.00 now"})"));

    // The page object refused before anyone was asked.
    page->answers[u"return window.__tarvikBrowser.payCheck"_s] =
        uR"({"ok":false,"error":"\"Next\" does not pay or book; use browser_click for it."})"_s;
    EXPECT_EQ(call(u"browser_pay"_s, R"({"selector":"#next"})"),
              LocalToolResult::success(
                  uR"({"ok":false,"error":"\"Next\" does not pay or book; use browser_click for it."})"_s));
    EXPECT_FALSE(approval.asking());
}

TEST_F(BrowserToolsTest, AScreenshotIsUploadedAsAJPEG) {
    auto page = addCell(u"c1"_s);
    page->picture = QImage(120, 80, QImage::Format_RGB32);
    page->picture.fill(QColor(30, 90, 160));
    const LocalToolResult shot = call(u"browser_screenshot"_s, "{}");
    ASSERT_FALSE(shot.isError) << shot.output.toStdString();
    ASSERT_FALSE(shot.output.contains(u"\"ok\":false"_s)) << shot.output.toStdString();
    const auto out = boost::json::parse(shot.output.toStdString()).as_object();
    EXPECT_EQ(out.at("width"), 120);
    EXPECT_EQ(out.at("height"), 80);
    EXPECT_EQ(out.at("url"), "https://shop.example/cart");
    EXPECT_EQ(out.at("title"), "Cart");
    const auto presigned = server.requestsTo("POST", u"/api/uploads/presign"_s);
    ASSERT_EQ(presigned.size(), 1u);
    const auto body = bodyOf(presigned.front());
    const QString name = QString::fromStdString(std::string(body.at("filename").as_string()));
    EXPECT_TRUE(QRegularExpression(u"^browser_[0-9A-F]{8}\\.jpg$"_s).match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(body.at("contentType"), "image/jpeg");
    EXPECT_FALSE(body.contains("sceneId"));
    ASSERT_EQ(bucket.uploads().size(), 1u);
    const auto stored = bucket.uploads().front();
    EXPECT_EQ(QString::fromStdString(std::string(out.at("image_url").as_string())),
              server.url(u"/files/"_s + stored.key).toString());
    QImage back;
    ASSERT_TRUE(back.loadFromData(stored.body, "JPEG"));
    EXPECT_EQ(back.size(), QSize(120, 80));

    // A file the server holds already is not sent again.
    server.route("POST", u"/api/uploads/presign"_s, [](const testing::Request&) {
        return testing::Response::json({{"uploadUrl", "https://bucket.example/put"},
                                        {"fileUrl", "https://files.example/held.jpg"},
                                        {"key", "held"},
                                        {"exists", true}});
    });
    const LocalToolResult held = call(u"browser_screenshot"_s, "{}");
    ASSERT_FALSE(held.isError) << held.output.toStdString();
    EXPECT_EQ(boost::json::parse(held.output.toStdString()).as_object().at("image_url"),
              "https://files.example/held.jpg");
    EXPECT_EQ(bucket.uploads().size(), 1u);

    // Failures: signed out, a capture that fails, a picture that cannot be written.
    signedIn = false;
    EXPECT_EQ(call(u"browser_screenshot"_s, "{}"), LocalToolResult::success(okFalse("Not authenticated")));
    page->captureError = true;
    EXPECT_EQ(call(u"browser_screenshot"_s, "{}"), LocalToolResult::success(okFalse("capture refused")));
    page->captureError = false;
    page->picture = QImage();
    EXPECT_EQ(call(u"browser_screenshot"_s, "{}"),
              LocalToolResult::failure(u"Could not encode screenshot"_s));
}

} // namespace
} // namespace tarvik::device
