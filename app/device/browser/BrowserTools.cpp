/*
 * Runs one named tool call against a browser cell's page and turns its outcome into a
 * LocalToolResult. runBrowserTool finds the page, settles the clock and hands over to runTool,
 * which picks a branch by name. Most branches send a last line of script through objectCall and
 * pageCall, and readOutcome turns the page's JSON into an Answer or throws StepFailure. That
 * exception passes up through the awaiting coroutines to runBrowserTool, which writes it as an
 * ok:false answer. Navigation, clicks, typing, key presses and payments end by waiting for the
 * page and reading a snapshot.
 */
#include "device/browser/BrowserTools.h"

#include "device/browser/BrowserPageScript.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"
#include "services/secrets/SecretReveal.h"
#include "services/upload/UploadService.h"

#include <QBuffer>
#include <QImageWriter>
#include <QUuid>

#include <boost/json.hpp>

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <span>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tarvik::device {

namespace {

constexpr auto kSnapshotLoadWait = 10000ms;
constexpr auto kActionLoadWait = 15000ms;
constexpr auto kActionPause = 250ms;
constexpr auto kLoadPoll = 100ms;
// Added at the end of each waitForPageLoad, also when nothing was loading or the time-out passed.
constexpr auto kSettle = 150ms;
constexpr int kDefaultTimeoutMs = 15000;
// How long one page call may take before it is given up (the page object's own calls answer at
// once; a wait carries its own time-out on top).
constexpr auto kCallDeadline = 120000ms;
const QString kPayStep =
    u"Press it with browser_pay, which asks the person to approve it — don't send them to the browser to do it."_s;
const QString kWithheld =
    u"The script's answer holds what a password field of the page holds, so it is not handed back."_s;

// A step that failed: the call answers {"ok": false, "error": text}.
class StepFailure final : public std::exception {
  public:
    explicit StepFailure(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toStdString()) {}
    const char* what() const noexcept override { return m_utf8.c_str(); }
    const QString& text() const { return m_text; }

  private:
    // Must stay declared before m_utf8, which is built from it: members are initialised in
    // declaration order, not in the order of the initialiser list.
    QString m_text;
    // Kept as a member so that the pointer what() returns stays valid as long as the exception
    // object.
    std::string m_utf8;
};

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString fromJSON(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A missing key and a value of another type look the same to callers: a "label" of 5 reads as no
// label. An empty string does count as present, so callers that need content test for it
// themselves.
std::optional<QString> textOf(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return fromJSON(value->get_string());
}

// An empty string is refused like a missing one. The throw reaches the agent as an ok:false
// answer, for example "'selector' is required".
QString required(const JSONObject& input, const char* key) {
    const std::optional<QString> value = textOf(input, key);
    if (!value || value->isEmpty())
        throw StepFailure(u"'"_s + QString::fromLatin1(key) + u"' is required"_s);
    return *value;
}

QString okFalse(const QString& error) {
    boost::json::object out;
    out["ok"] = false;
    out["error"] = utf8(error);
    return jsonText(out);
}

// What one page call answered: its value (none when it returned nothing), or that the value has no
// JSON form.
struct Answer {
    // A result of JSON null is a value that holds null, not an empty optional. answerText and
    // browser_eval treat the two alike.
    std::optional<boost::json::value> value;
    bool unwritable = false;
};

// The outcome of a page call or an agent's script, as the page wrote it.
Answer readOutcome(const std::optional<QString>& outcome) {
    if (!outcome)
        throw StepFailure(u"The browser cell's page went away"_s);
    // The error code overload keeps malformed text from throwing a Boost exception, so it gets the
    // same wording as JSON that is not an object.
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(utf8(*outcome), error);
    if (error || !parsed.is_object())
        throw StepFailure(u"The page answered something that is not JSON"_s);
    const auto& object = parsed.get_object();
    const auto* ok = object.if_contains("ok");
    if (!ok)
        return Answer{std::nullopt, true}; // "{}": the value has no JSON form
    // An "ok" that is not a boolean counts as a failure: {"ok": 1} without an error text throws
    // "The page call failed".
    if (!ok->is_bool() || !ok->get_bool()) {
        const auto* text = object.if_contains("error");
        throw StepFailure(text && text->is_string() ? fromJSON(text->get_string())
                                                    : u"The page call failed"_s);
    }
    Answer answer;
    // {"ok": true} without "result" is a success that leaves the value empty.
    if (const auto* result = object.if_contains("result"))
        answer.value = *result;
    return answer;
}

// The page and the texts are taken by value so that they live in the coroutine's frame; the page
// then stays alive across the suspension even if the cell drops its own pointer.
QCoro::Task<Answer> pageCall(std::shared_ptr<BrowserPage> page, QString body, JSONObject arguments,
                             BrowserPage::World world, std::chrono::milliseconds deadline) {
    auto running = page->run(std::move(body), std::move(arguments), world, deadline);
    const std::optional<QString> outcome = co_await std::move(running);
    co_return readOutcome(outcome);
}

// An agent's own script in the page, watched.
QCoro::Task<Answer> agentCall(std::shared_ptr<BrowserPage> page, QString body, QString site) {
    auto running = page->runAgent(std::move(body), std::move(site), kCallDeadline);
    const std::optional<QString> outcome = co_await std::move(running);
    co_return readOutcome(outcome);
}

// Each call carries the installer along with its last line, so it also works in a document that
// was loaded since the previous call. `arguments` must use the names that `lastLine` refers to.
QCoro::Task<Answer> objectCall(std::shared_ptr<BrowserPage> page, QString lastLine, JSONObject arguments,
                               std::chrono::milliseconds deadline = kCallDeadline) {
    auto call = pageCall(std::move(page), browserPageCall(lastLine), std::move(arguments),
                         BrowserPage::World::tools, deadline);
    co_return co_await std::move(call);
}

// Running out of time is no failure: the function returns normally and the caller reads whatever
// the page holds by then. The monotonic clock keeps a change of the system time from stretching or
// cutting the wait. `clock` is held by reference and must outlive the coroutine.
QCoro::Task<void> waitForPageLoad(std::shared_ptr<BrowserPage> page, model::Clock& clock,
                                  std::chrono::milliseconds timeout) {
    const auto until = clock.monotonicNow() + timeout;
    while (clock.monotonicNow() < until) {
        if (!page->isLoading())
            break;
        auto pause = clock.sleep(kLoadPoll);
        co_await std::move(pause);
    }
    auto settle = clock.sleep(kSettle);
    co_await std::move(settle);
}

// `nothing` stands in for both a missing value and null, so the tool's answer is still JSON text
// when the page call returned nothing.
QString answerText(const Answer& answer, const QString& nothing) {
    if (!answer.value || answer.value->is_null())
        return nothing;
    return jsonText(*answer.value);
}

// Waits for a running load first, so a snapshot asked for in the middle of a navigation tends to
// show the new page. After kSnapshotLoadWait it reads the page even if it is still loading.
QCoro::Task<LocalToolResult> snapshot(std::shared_ptr<BrowserPage> page, model::Clock& clock) {
    auto loading = waitForPageLoad(page, clock, kSnapshotLoadWait);
    co_await std::move(loading);
    auto call = objectCall(page, u"return window.__tarvikBrowser.snapshot();"_s, {});
    const Answer answer = co_await std::move(call);
    co_return LocalToolResult::success(answerText(answer, u"{}"_s));
}

// The waits add up, because snapshot() waits again. On a page that loads nothing they are 250 +
// 150 + 150 = 550 ms; on one that keeps loading, about 250 + 15000 + 150 + 10000 + 150 = 25550 ms.
QCoro::Task<LocalToolResult> afterAction(std::shared_ptr<BrowserPage> page, model::Clock& clock) {
    // A load that the action sets off need not have begun when the page call returns. Without this
    // pause isLoading() could still be false and the old page would be read.
    auto pause = clock.sleep(kActionPause);
    co_await std::move(pause);
    auto loading = waitForPageLoad(page, clock, kActionLoadWait);
    co_await std::move(loading);
    auto reading = snapshot(std::move(page), clock);
    co_return co_await std::move(reading);
}

// How an action reads the page once its page call is done: `snapshot` at once, `afterAction` once
// the page had time to react and to load what the action started.
using PageRead = QCoro::Task<LocalToolResult> (*)(std::shared_ptr<BrowserPage>, model::Clock&);

// One action on the page object: `script` (the call's last line) runs with `arguments`, then the
// page is read with `read`.
QCoro::Task<LocalToolResult> act(std::shared_ptr<BrowserPage> page, model::Clock& clock, QString script,
                                 JSONObject arguments, PageRead read) {
    // The value the page call returns is dropped. A call that failed throws at the co_await below,
    // so no snapshot follows a step that did not happen.
    auto calling = objectCall(page, std::move(script), std::move(arguments));
    co_await std::move(calling);
    auto reading = read(std::move(page), clock);
    co_return co_await std::move(reading);
}

// The actions that are one call on the page object and a read of the page.
struct PageAction {
    QStringView name;
    QStringView script;              // the call's last line
    // These names serve twice, as keys of the tool's input and as the named parameters that
    // `script` uses, so both fields must change together.
    std::array<const char*, 2> keys; // the texts it passes on, each required (null: none)
    PageRead read;
};

// An action that fits this shape needs just an entry here, since runTool searches the table by
// name. browser_type reads with `snapshot` and so skips the 250 ms pause, though a load under way
// is still waited for.
constexpr PageAction kPageActions[] = {
    {u"browser_click", u"return window.__tarvikBrowser.click(selector);", {"selector"}, afterAction},
    {u"browser_type", u"return window.__tarvikBrowser.type(selector, text);", {"selector", "text"}, snapshot},
    {u"browser_press", u"return window.__tarvikBrowser.press(key);", {"key"}, afterAction},
};

// The texts `keys` names, each required, as a page call's arguments.
JSONObject requiredTexts(const JSONObject& input, std::span<const char* const> keys) {
    JSONObject arguments;
    // A missing text throws before anything runs in the page: browser_type with a selector but no
    // text changes nothing. The null slot of a shorter key list is skipped.
    for (const char* key : keys)
        if (key)
            arguments[key] = utf8(required(input, key));
    return arguments;
}

QCoro::Task<LocalToolResult> screenshot(std::shared_ptr<BrowserPage> page,
                                        const BrowserToolServices& services) {
    auto capturing = page->capture();
    const QImage image = co_await std::move(capturing);
    QByteArray jpeg;
    // A null image skips the encoding and leaves `jpeg` empty, which ends in the same failure as
    // an encoder error.
    if (!image.isNull()) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(70);
        // A write that fails halfway may have left bytes in the buffer; clearing them makes the
        // emptiness test below catch that case too.
        if (!writer.write(image))
            jpeg.clear();
    }
    if (jpeg.isEmpty())
        co_return LocalToolResult::failure(u"Could not encode screenshot"_s);
    if (!services.uploads)
        throw StepFailure(u"Not authenticated"_s);
    // The first eight characters of a UUID are the hex digits before its first dash, so names look
    // like browser_1A2B3C4D.jpg.
    const QString name =
        u"browser_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8) + u".jpg"_s;
    // Plain locals: a temporary in the call's arguments is destroyed twice by this compiler's
    // coroutine code.
    std::optional<QString> token;
    if (services.token)
        token = services.token();
    auto uploading = services.uploads->uploadData(jpeg, name, u"image/jpeg"_s, std::nullopt, std::nullopt,
                                                  std::move(token));
    const QString address = co_await std::move(uploading);
    boost::json::object out;
    out["image_url"] = utf8(address);
    out["width"] = image.width();
    out["height"] = image.height();
    out["url"] = utf8(page->url());
    out["title"] = utf8(page->title());
    co_return LocalToolResult::success(jsonText(out));
}

// Control passes through three steps in a fixed order: payCheck() with the agent's label, the
// person's decision on the words it returned, then pay() with those same words as the label. If
// payCheck() fails, its exception ends the call before the person is asked.
QCoro::Task<LocalToolResult> pay(std::shared_ptr<BrowserPage> page, JSONObject input,
                                 const BrowserToolServices& services) {
    const QString selector = required(input, "selector");
    const QString label = textOf(input, "label").value_or(QString());
    // The page object's checks first (a control that pays, still saying what the call names), so the
    // person is asked about the words the control shows now.
    JSONObject check;
    // This label is the agent's claim and may be empty. If the agent says "Buy" and the check
    // returns "Buy now", the person is shown "Buy now", and that is also what the later press
    // carries.
    check["selector"] = utf8(selector);
    check["label"] = utf8(label);
    auto checking = objectCall(page, u"return window.__tarvikBrowser.payCheck(selector, label);"_s, check);
    const Answer checked = co_await std::move(checking);
    QString words;
    QString host;
    if (checked.value && checked.value->is_object()) {
        const auto& o = checked.value->get_object();
        if (const auto* w = o.if_contains("words"); w && w->is_string())
            words = fromJSON(w->get_string());
        if (const auto* h = o.if_contains("host"); h && h->is_string())
            host = fromJSON(h->get_string());
    }
    bool approved = false;
    if (services.approvePay) {
        // No time-out applies here: the coroutine stays suspended for as long as the person takes,
        // during which the page may change. That is why the label is handed to the page again with
        // the press.
        auto asking = services.approvePay(words, host);
        approved = co_await std::move(asking);
    }
    if (!approved)
        co_return LocalToolResult::success(okFalse(u"The person did not approve this step."_s));
    // Pressed only while it still says what the person approved.
    JSONObject press;
    press["selector"] = utf8(selector);
    press["label"] = utf8(words);
    auto pressing =
        act(std::move(page), *services.clock, u"return window.__tarvikBrowser.pay(selector, label);"_s,
            std::move(press), afterAction);
    co_return co_await std::move(pressing);
}

// `services` refers to the parameter in runBrowserTool's frame, which stays alive because that
// coroutine awaits this one. Its clock must be set by then, as it is dereferenced at once.
QCoro::Task<LocalToolResult> runTool(const QString& name, std::shared_ptr<BrowserPage> page, JSONObject input,
                                     const BrowserToolServices& services) {
    model::Clock& clock = *services.clock;
    if (name == u"browser_navigate"_s) {
        const std::optional<QString> text = textOf(input, "url");
        // A missing 'url' becomes an empty QUrl, which is not valid, so it shares the failure
        // below with malformed text. StrictMode rejects malformed text that the default mode would
        // try to repair.
        const QUrl url = text ? QUrl(*text, QUrl::StrictMode) : QUrl();
        // Only web pages: a file, script or data address is not loaded into the person's cell.
        const QString scheme = url.scheme().toLower();
        // A bare host name without a scheme parses as a relative address and is refused here, as
        // is an http(s) address that names no host.
        if (!url.isValid() || url.isRelative() || (scheme != u"http"_s && scheme != u"https"_s) ||
            url.host().isEmpty())
            co_return LocalToolResult::failure(u"browser_navigate: 'url' must be an absolute URL"_s);
        page->load(url);
        // "timeout_ms" bounds this wait alone; snapshot() adds its own. With the default and a
        // page that keeps loading, the waits come to about 15000 + 150 + 10000 + 150 = 25300 ms.
        auto loading = waitForPageLoad(page, clock, std::chrono::milliseconds(browserTimeoutMs(input)));
        co_await std::move(loading);
        auto reading = snapshot(std::move(page), clock);
        co_return co_await std::move(reading);
    }
    if (name == u"browser_snapshot"_s) {
        auto reading = snapshot(std::move(page), clock);
        co_return co_await std::move(reading);
    }
    for (const PageAction& action : kPageActions) {
        if (name != action.name)
            continue;
        JSONObject args = requiredTexts(input, action.keys);
        auto acting = act(std::move(page), clock, action.script.toString(), std::move(args), action.read);
        co_return co_await std::move(acting);
    }
    if (name == u"browser_pay"_s) {
        auto paying = pay(std::move(page), std::move(input), services);
        co_return co_await std::move(paying);
    }
    if (name == u"browser_wait_for"_s) {
        JSONObject args;
        args["selector"] = utf8(required(input, "selector"));
        // A state that is missing or not a string falls back to "visible"; any other text is
        // passed on as given.
        args["state"] = utf8(textOf(input, "state").value_or(u"visible"_s));
        const int timeout = browserTimeoutMs(input);
        args["timeout"] = timeout;
        // The outer deadline lies 30 s past the time-out given to the page, so waitFor() can
        // settle first and its own answer is what comes back. A time-out of 120000 gives 150000
        // ms, which is why the default kCallDeadline would be too short here.
        auto waiting =
            objectCall(page, u"return await window.__tarvikBrowser.waitFor(selector, state, timeout);"_s,
                       args, std::chrono::milliseconds(timeout) + 30s);
        const Answer answer = co_await std::move(waiting);
        co_return LocalToolResult::success(answerText(answer, u"{\"ok\":true}"_s));
    }
    if (name == u"browser_get_text"_s) {
        JSONObject args;
        args["selector"] = utf8(required(input, "selector"));
        auto reading = objectCall(page, u"return window.__tarvikBrowser.getText(selector);"_s, args);
        const Answer answer = co_await std::move(reading);
        co_return LocalToolResult::success(answerText(answer, u"{}"_s));
    }
    if (name == u"browser_eval"_s) {
        const QString expression = required(input, "expression");
        // The allowance is for the cell's page on its present site; another site is asked about anew.
        const QString site = webOrigin(QUrl(page->url()));
        bool allowed = false;
        // An address without a web origin, such as a blank page, is refused without asking. The
        // empty `site` must not get further, because runAgent() takes an empty one to mean any
        // origin.
        if (services.allowScripts && !site.isEmpty()) {
            // The id comes from the same input that chose the page, so the question names the cell
            // the script is meant for.
            auto asking =
                services.allowScripts(resolveBrowserCellId(input, services.cells), site, page->title());
            allowed = co_await std::move(asking);
        }
        if (!allowed)
            co_return LocalToolResult::success(
                okFalse(u"The person did not allow scripts in this browser cell."_s));
        // Opens the bracket that afterScript() closes below; the script has to run between the two
        // for its refusals to be reported.
        auto preparing = objectCall(page, u"return window.__tarvikBrowser.beforeScript();"_s, {});
        co_await std::move(preparing);
        // The expression itself runs in the page's own world, where reading the page's state is its
        // job, under the watch that keeps password fields and paying requests out of its reach and
        // ends what it leaves running. Whatever it does, the page object then says what its guard
        // refused meanwhile.
        Answer answer;
        // Holds the failure until afterScript() has run: C++ allows no co_await inside a catch
        // handler, and the page object must be asked whether the script succeeded or threw.
        std::optional<StepFailure> failed;
        try {
            // `site` was read before the person was asked. If the page has moved to another origin
            // since, runAgent() does not run the script there under the old permission.
            auto evaluating = agentCall(page, expression, site);
            answer = co_await std::move(evaluating);
        } catch (const StepFailure& failure) {
            failed = failure;
        }
        auto finishing = objectCall(page, u"return window.__tarvikBrowser.afterScript();"_s, {});
        const Answer after = co_await std::move(finishing);
        QStringList secrets;
        if (after.value && after.value->is_object()) {
            const auto& o = after.value->get_object();
            // A refusal outranks the script's own outcome: even a script that caught the error and
            // returned a value ends here, with the refused control's words and the hint to use
            // browser_pay.
            if (const auto* refused = o.if_contains("refused");
                refused && refused->is_string() && !refused->get_string().empty())
                throw StepFailure(u"\""_s + fromJSON(refused->get_string()) + u"\" pays or books. "_s +
                                  kPayStep);
            if (const auto* values = o.if_contains("secrets"); values && values->is_array())
                for (const auto& v : values->get_array())
                    if (v.is_string())
                        secrets.push_back(fromJSON(v.get_string()));
        }
        if (failed) {
            // An error's text could carry what it read as well.
            if (services::revealsSecret(boost::json::value(utf8(failed->text())), secrets))
                throw StepFailure(kWithheld);
            throw StepFailure(*failed);
        }
        // A value without a JSON form answers "{}", which differs from a script that returned
        // nothing: that one gives "ok": true with a null "result".
        if (answer.unwritable)
            co_return LocalToolResult::success(u"{}"_s);
        // Checked before anything is written to `out`, so a match replaces the whole result with
        // the withheld message instead of cutting parts out of it.
        if (answer.value && services::revealsSecret(*answer.value, secrets))
            throw StepFailure(kWithheld);
        boost::json::object out;
        out["ok"] = true;
        out["result"] = answer.value.value_or(nullptr);
        co_return LocalToolResult::success(jsonText(out));
    }
    if (name == u"browser_screenshot"_s) {
        auto capturing = screenshot(std::move(page), services);
        co_return co_await std::move(capturing);
    }
    // A cell has a single page, so the list has one entry, at index 0.
    if (name == u"browser_list_tabs"_s) {
        boost::json::object tab;
        tab["index"] = 0;
        tab["url"] = utf8(page->url());
        tab["title"] = utf8(page->title());
        co_return LocalToolResult::success(jsonText(boost::json::array{tab}));
    }
    if (name == u"browser_close"_s) {
        // Ends a load in progress and leaves the page in place, so later calls can go on using the
        // cell.
        page->stop();
        boost::json::object out;
        out["ok"] = true;
        out["note"] = "The page stays open in the cell; the profile is kept.";
        co_return LocalToolResult::success(jsonText(out));
    }
    // Reached after the cell was found: an unknown name with no browser on screen reports the
    // missing browser instead.
    co_return LocalToolResult::failure(u"Unknown browser tool: "_s + name);
}

} // namespace

// Two addresses of one site must give equal text, since the result is compared as an origin.
// Scheme and host are therefore lowercased, the path is dropped, and a host with non-ASCII letters
// is taken in its encoded form.
QString webOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return {};
    QString host = url.host(QUrl::FullyEncoded).toLower();
    // QUrl gives an IPv6 host without its brackets. They are put back because the colons of ::1
    // would otherwise run into the port.
    if (host.contains(u':'))
        host = u"["_s + host + u"]"_s;
    const int port = url.port();
    // QUrl reports -1 when the address names no port. A port is left out just where it is the
    // scheme's default: https with 443 loses it, while https with 80 or 8443 keeps it.
    const bool usual =
        port == -1 || (scheme == u"http"_s && port == 80) || (scheme == u"https"_s && port == 443);
    return scheme + u"://"_s + host + (usual ? QString() : u":"_s + QString::number(port));
}

// A given id is returned unchecked, even if no such cell exists. With none given, both an empty
// list and several cells yield an empty string, so callers cannot tell these apart;
// resolveBrowserCell has the wording for each.
QString resolveBrowserCellId(const JSONObject& input, const BrowserCells& cells) {
    const std::optional<QString> id = textOf(input, "browser_id");
    if (id && !id->isEmpty())
        return *id;
    const QStringList ids = cells.assetIds ? cells.assetIds() : QStringList();
    return ids.size() == 1 ? ids.front() : QString();
}

int browserTimeoutMs(const JSONObject& input) {
    const auto* value = input.if_contains("timeout_ms");
    double ms = kDefaultTimeoutMs;
    // Boost.JSON stores numbers in three kinds, so each is read on its own. 1500.9 becomes 1500,
    // while the string "5000" is no number and leaves the default of 15000.
    if (value && value->is_int64())
        ms = static_cast<double>(value->get_int64());
    else if (value && value->is_uint64())
        ms = static_cast<double>(value->get_uint64());
    else if (value && value->is_double() && std::isfinite(value->get_double()))
        ms = std::trunc(value->get_double());
    // The limits are applied while the value is still a double, since casting one outside the
    // range of int is undefined. So -5 gives 250 and 1e12 gives 120000.
    if (ms < 250)
        ms = 250;
    if (ms > 120000)
        ms = 120000;
    return static_cast<int>(ms);
}

// The variant holds either a page that is not null or the text for the agent, so callers need no
// null test of their own. A "browser_id" that is empty or not a string counts as not given.
std::variant<std::shared_ptr<BrowserPage>, QString> resolveBrowserCell(const JSONObject& input,
                                                                       const BrowserCells& cells) {
    const std::optional<QString> id = textOf(input, "browser_id");
    if (id && !id->isEmpty()) {
        // Calling an empty std::function throws, so a missing lookup is treated as a cell that was
        // not found.
        std::shared_ptr<BrowserPage> page = cells.page ? cells.page(*id) : nullptr;
        if (!page)
            return u"Browser "_s + *id +
                   u" is not on screen — ask the user to open the browser cell, then retry."_s;
        return page;
    }
    const QStringList ids = cells.assetIds ? cells.assetIds() : QStringList();
    if (ids.isEmpty())
        return u"No browser is on screen — ask the user to open the browser cell, then retry."_s;
    if (ids.size() > 1)
        return u"Several browsers are on screen; pass browser_id: "_s + ids.join(u", "_s);
    // The list may name a cell whose page cannot be had; that case gets the same words as an empty
    // list.
    std::shared_ptr<BrowserPage> page = cells.page ? cells.page(ids.front()) : nullptr;
    if (!page)
        return u"No browser is on screen — ask the user to open the browser cell, then retry."_s;
    return page;
}

QCoro::Task<LocalToolResult> runBrowserTool(QString name, JSONObject input, BrowserToolServices services) {
    auto target = resolveBrowserCell(input, services.cells);
    if (const auto* error = std::get_if<QString>(&target))
        co_return LocalToolResult::failure(*error);
    // `services` is this call's own copy, so the fallback clock does not reach the caller's
    // record. It has to be set before runTool reads it.
    if (!services.clock)
        services.clock = &model::Clock::system();
    try {
        auto running = runTool(name, std::get<std::shared_ptr<BrowserPage>>(std::move(target)),
                               std::move(input), services);
        co_return co_await std::move(running);
    } catch (const StepFailure& failure) {
        // A failed step becomes a success result with ok:false.
        co_return LocalToolResult::success(okFalse(failure.text()));
    } catch (...) {
        // Takes whatever else was thrown, such as a failed capture or upload, and gives it the
        // same shape as a StepFailure.
        co_return LocalToolResult::success(okFalse(errorDescription(std::current_exception())));
    }
}

// The executor keeps the closure with its own copy of the services, and each call copies them
// again into its coroutine frame. Copies share the raw `clock` and `uploads` pointers, so those
// objects must outlive both the closure and any call still running.
void installBrowserTools(LocalToolExecutor& executor, BrowserToolServices services) {
    executor.setBrowserTools([services = std::move(services)](QString name, JSONObject input) {
        return runBrowserTool(std::move(name), std::move(input), services);
    });
}

} // namespace tarvik::device
