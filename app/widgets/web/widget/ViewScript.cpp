/*
 * Runs asynchronous scripts in a web page and brings back their outcome as JSON text.
 * runPageScript is the base: it starts the script, which leaves its outcome in a variable of the
 * page, and polls for it. runAgentScript puts such a run between the begin and end calls of a
 * guard in the page, and runAssetViewScript finds the view, prepares the tools and checks the
 * answer against password fields. None mostly means that the view went away, while refusals and
 * script errors come back as {"ok":false,"error":...}.
 */
#include "widgets/web/widget/ViewScript.h"

#include "widgets/web/widget/ViewScriptAnswers.h"

#include "device/browser/BrowserPageScript.h"
#include "device/browser/BrowserTools.h"
#include "model/core/Clock.h"
#include "services/secrets/SecretReveal.h"
#include "widgets/web/browser/BrowserToolPages.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <boost/json.hpp>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// The page's answer to one script; none when the view goes before answering.
QCoro::Task<std::optional<QVariant>> evaluate(QPointer<QObject> view, const QString& script, quint32 world) {
    // Shared because the answer callback and the destroyed handler both hold it and either may run
    // last. A second finish() has no effect, so a page destroyed after answering changes nothing.
    auto promise = std::make_shared<QPromise<QVariant>>();
    QFuture<QVariant> future = promise->future();
    promise->start();
    if (auto* page = qobject_cast<QWebEnginePage*>(view.data())) {
        page->runJavaScript(script, world, [promise](const QVariant& result) {
            promise->addResult(result);
            promise->finish();
        });
        // A page that goes before answering never calls back.
        QObject::connect(page, &QObject::destroyed, [promise] { promise->finish(); });
    } else if (QJSEngine* engine = view ? qjsEngine(view) : nullptr) {
        // One answers object serves all scripts of a view and is found again on later calls. Only
        // direct children are searched, so the object of a nested view is not taken by mistake.
        auto* answers = view->findChild<ViewScriptAnswers*>(QString(), Qt::FindDirectChildrenOnly);
        if (!answers) {
            answers = new ViewScriptAnswers(view);
            // Explicit C++ ownership keeps newQObject() from leaving the object to the engine's
            // garbage collector.
            QQmlEngine::setObjectOwnership(answers, QQmlEngine::CppOwnership);
        }
        const int id = answers->add(promise);
        // The view's runJavaScript takes a JavaScript function as its callback, so a small factory
        // binds the object and the id into one. With the id in the closure, scripts under way at
        // the same time each report to their own promise.
        QJSValue make = engine->evaluate(u"(function (o, id) { return function (r) { o.done(id, r); }; })"_s);
        QJSValue callback = make.call({engine->newQObject(answers), QJSValue(id)});
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script), Q_ARG(quint32, world),
                                  Q_ARG(QJSValue, callback));
    } else {
        promise->finish();
    }
    co_await future;
    // A promise finished without a result means no answer, and result() must not be called then. A
    // script that returned null does leave a result, so the poll can tell "not yet" from "view
    // gone".
    if (future.resultCount() == 0)
        co_return std::nullopt;
    co_return future.result();
}

// QJsonDocument takes only an array or object at the top, so the text goes into an array of one
// and the brackets are cut off: hi becomes ["hi"] and then "hi", quotes included.
QString jsString(const QString& text) {
    // A JSON string is a JavaScript string literal (U+2028/2029 included since ES2019).
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

QString failureText(const QString& message) {
    return u"{\"ok\":false,\"error\":"_s + jsString(message) + u"}"_s;
}

} // namespace

QCoro::Task<std::optional<QString>> runViewScript(QObject* target, QString body, model::Clock& clock,
                                                  std::chrono::milliseconds deadline) {
    PageScript script;
    script.body = std::move(body);
    script.world = QWebEngineScript::MainWorld;
    script.deadline = deadline;
    auto running = runPageScript(target, std::move(script), clock);
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<QString>> runPageScript(QObject* target, PageScript script, model::Clock& clock) {
    QPointer<QObject> view(target);
    const std::chrono::milliseconds deadline = script.deadline;
    // A random name for each call keeps scripts running in the same page from overwriting each
    // other's outcome.
    const QString key =
        u"__tarvikViewScript_"_s + QString::number(QRandomGenerator::system()->generate64(), 16);
    const QString slot = u"window["_s + jsString(key) + u"]"_s;
    // The body is handed over as a string and made into a function in the page, so a body that does
    // not parse is reported like one that throws, and nothing of it can reach the wrapper's code.
    // The arguments arrive as a JSON object and become the function's named parameters.
    const QString arguments = script.arguments.isEmpty() ? u"{}"_s : script.arguments;
    // Returns true at once; the outcome arrives later in the slot, which is null while the body
    // runs and { text: ... } once it settles. The body "return 1 + 1;" gives
    // {"ok":true,"result":2}, and a body that returns nothing gives {"ok":true}. With
    // plainValuesOnly a function, a Date, NaN or a class instance gives '{}', which resultOf()
    // reads as no result. The depth limit of 256 also ends the walk through an object that
    // contains itself.
    const QString start =
        u"(function () {"_s + u"  var put = function (text) { "_s + slot + u" = { text: text }; };"_s +
        u"  var fail = function (e) { put(JSON.stringify({ ok: false, error: String(e && e.message !== undefined ? e.message : e) })); };"_s +
        u"  var plainOnly = "_s + (script.plainValuesOnly ? u"true"_s : u"false"_s) + u";"_s +
        u"  var isPlain = function (v, depth) {"_s + u"    if (depth > 256) return false;"_s +
        u"    if (v === null || typeof v === 'string' || typeof v === 'boolean') return true;"_s +
        u"    if (typeof v === 'number') return isFinite(v);"_s +
        u"    if (Array.isArray(v)) return v.every(function (x) { return isPlain(x, depth + 1); });"_s +
        u"    if (typeof v !== 'object') return false;"_s + u"    var proto = Object.getPrototypeOf(v);"_s +
        u"    if (proto !== Object.prototype && proto !== null) return false;"_s +
        u"    return Object.keys(v).every(function (k) { return v[k] === undefined || isPlain(v[k], depth + 1); });"_s +
        u"  };"_s + u"  try {"_s +
        u"    var AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;"_s +
        u"    var args = "_s + arguments + u";"_s + u"    var names = Object.keys(args);"_s +
        u"    var run = new AsyncFunction(...names, "_s + jsString(script.body) + u");"_s + u"    " + slot +
        u" = null;"_s + u"    run(...names.map(function (n) { return args[n]; })).then(function (value) {"_s +
        u"      var text;"_s +
        u"      if (plainOnly && value !== undefined && !isPlain(value, 0)) { put('{}'); return; }"_s +
        u"      try { text = value === undefined ? JSON.stringify({ ok: true }) : JSON.stringify({ ok: true, result: value }); }"_s +
        u"      catch (e) { text = '{}'; }"_s + u"      put(text === undefined ? '{}' : text);"_s +
        u"    }, fail);"_s + u"  } catch (e) { fail(e); }"_s + u"  return true;"_s + u"})()"_s;
    // Reads and deletes the slot in one script, so an outcome is taken once and no variable stays
    // behind in the page. An empty slot gives null, also when a new document has replaced the one
    // the script started in.
    const QString poll = u"(function () { var s = "_s + slot + u"; if (!s) return null; delete "_s + slot +
                         u"; return s.text; })()"_s;

    auto starting = evaluate(view, start, script.world);
    const std::optional<QVariant> started = co_await std::move(starting);
    if (!started)
        co_return std::nullopt;
    // The time counts from when the start script has answered, on the monotonic clock, so a change
    // of the system time does not shorten or stretch it.
    const auto until = clock.monotonicNow() + deadline;
    for (;;) {
        auto polling = evaluate(view, poll, script.world);
        const std::optional<QVariant> answer = co_await std::move(polling);
        if (!answer)
            co_return std::nullopt;
        // Only a settled script gives a text here; the null of an unfinished one has another type
        // and leads to the next round.
        if (answer->typeId() == QMetaType::QString)
            co_return answer->toString();
        // Tested after the poll, so even a deadline of 0 gets one look at the outcome. Only the
        // waiting ends here; the body may go on running in the page. A deadline of 1500 ms is
        // reported as 1.5 s.
        if (clock.monotonicNow() >= until)
            co_return failureText(u"The script did not finish within "_s +
                                  QString::number(static_cast<double>(deadline.count()) / 1000.0) + u" s"_s);
        auto pause = clock.sleep(std::chrono::milliseconds(50));
        co_await std::move(pause);
        // The view can be destroyed during the pause, so it is looked at again before the next
        // poll.
        if (!view)
            co_return std::nullopt;
    }
}

// The value of a settled page script's outcome, when it ran and returned one.
std::optional<boost::json::value> resultOf(const std::optional<QString>& outcome) {
    if (!outcome)
        return std::nullopt;
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(outcome->toStdString(), error);
    if (error || !parsed.is_object())
        return std::nullopt;
    const auto& object = parsed.get_object();
    // "ok" has to be the boolean true: {"ok":true,"result":[1]} gives [1], while {"ok":false,...}
    // and {} give none. A script that succeeded without a value, {"ok":true}, gives none as well.
    if (const auto* ok = object.if_contains("ok"); !ok || !ok->is_bool() || !ok->get_bool())
        return std::nullopt;
    if (const auto* result = object.if_contains("result"))
        return *result;
    return std::nullopt;
}

QString textOf(const boost::json::object& object, std::string_view key) {
    // A missing key and a value that is not a text both give an empty string, so callers need only
    // one test.
    const auto* value = object.if_contains(key);
    if (!value || !value->is_string())
        return {};
    return QString::fromUtf8(value->get_string().data(), static_cast<qsizetype>(value->get_string().size()));
}

QCoro::Task<std::optional<QString>> runAgentScript(QObject* target, QString body, QString site,
                                                   model::Clock& clock, AgentScript how) {
    // Held weakly, because the view may be destroyed at each co_await below; it is checked again
    // after them.
    QPointer<QObject> view(target);
    // A module it would load at run time runs without the watch's mark (text it makes into code is
    // looked at in the page).
    static const QRegularExpression loadsModule(uR"(\bimport(\s|/\*[\s\S]*?\*/|//[^\n]*\n)*\()"_s);
    if (body.contains(loadsModule))
        co_return failureText(u"A script of an agent may not turn text into code in the page."_s);
    // The watch first (installed once per document), and the call begun only on the allowed site.
    PageScript begin;
    // Installing the guard and calling begin() happen in one body, so the guard exists when
    // begin() runs. The site comes in as the parameter named by the key in the arguments, not as
    // part of the code.
    begin.body = device::agentGuardScript() + u"\nreturn window.__tarvikAgentGuard.begin(site);"_s;
    begin.arguments = u"{\"site\":"_s + jsString(site) + u"}"_s;
    begin.world = QWebEngineScript::MainWorld;
    begin.plainValuesOnly = true;
    begin.deadline = std::chrono::seconds(10);
    auto beginning = runPageScript(view.data(), std::move(begin), clock);
    const std::optional<QString> begun = co_await std::move(beginning);
    if (!begun || !view)
        co_return std::nullopt;
    const std::optional<boost::json::value> started = resultOf(begun);
    // A guard that threw, ran out of time or returned something other than a plain object ends
    // here, before the agent's body has been started.
    if (!started || !started->is_object())
        co_return failureText(u"The page does not let an agent's script be watched, so it does not run."_s);
    // begin() answered but did not agree; its own "error" text becomes the reason. A missing "ok"
    // counts as a refusal.
    if (const auto* ok = started->get_object().if_contains("ok"); !ok || !ok->is_bool() || !ok->get_bool())
        co_return failureText(textOf(started->get_object(), "error"));

    PageScript script;
    script.body = device::markedAgentScript(body);
    script.world = QWebEngineScript::MainWorld;
    script.plainValuesOnly = how.plainValuesOnly;
    script.deadline = how.deadline;
    auto running = runPageScript(view.data(), std::move(script), clock);
    const std::optional<QString> outcome = co_await std::move(running);
    // Without the view there is no page left in which end() could be called.
    if (!view)
        co_return outcome;

    // Whatever the script did, its call ends: what it left is cleared.
    PageScript end;
    end.body = u"return window.__tarvikAgentGuard.end();"_s;
    end.world = QWebEngineScript::MainWorld;
    end.plainValuesOnly = true;
    end.deadline = std::chrono::seconds(10);
    auto ending = runPageScript(view.data(), std::move(end), clock);
    const std::optional<QString> ended = co_await std::move(ending);
    // A script without an outcome stays that way; only an existing outcome can be replaced by the
    // refusal below.
    if (!outcome)
        co_return outcome;
    if (const std::optional<boost::json::value> result = resultOf(ended); result && result->is_object()) {
        // A refusal noted during the run outranks the script's answer: even {"ok":true,"result":5}
        // is replaced by a failure with the guard's text.
        const QString refused = textOf(result->get_object(), "refused");
        if (!refused.isEmpty())
            co_return failureText(refused);
    }
    co_return outcome;
}

QWebEngineScript agentFrameGuard() {
    QWebEngineScript frames;
    frames.setName(u"tarvik-agent-guard"_s);
    // At document creation the guard is in place before the frame's own scripts run, and in the
    // main world it shares their globals.
    frames.setInjectionPoint(QWebEngineScript::DocumentCreation);
    frames.setWorldId(QWebEngineScript::MainWorld);
    frames.setRunsOnSubFrames(true);
    // The script is injected into the top document too, but does nothing there, since
    // runAgentScript() installs the guard in that document itself.
    frames.setSourceCode(u"if (window !== window.top) {\n"_s + device::agentGuardScript() + u"\n}"_s);
    return frames;
}

QCoro::Task<std::optional<QString>> runAssetViewScript(QString assetId, QString site, QString body,
                                                       model::Clock& clock) {
    // An asset without a registered view gives none, the same answer as for a view that goes away
    // during the run.
    QPointer<QObject> view = WidgetWebViewRegistry::shared().view(assetId);
    if (!view)
        co_return std::nullopt;
    // The tools' page object judges for the watch whether the page pays or books.
    PageScript tools;
    tools.body = device::browserPageCall(u"return { ok: true };"_s);
    tools.world = browserToolsWorld;
    tools.deadline = std::chrono::seconds(10);
    auto installing = runPageScript(view.data(), std::move(tools), clock);
    co_await std::move(installing);
    if (!view)
        co_return std::nullopt;
    auto running = runAgentScript(view.data(), std::move(body), std::move(site), clock, AgentScript{});
    const std::optional<QString> outcome = co_await std::move(running);
    if (!outcome || !view)
        co_return outcome;
    // What the password fields hold now: an answer that carries one anyway is not handed back.
    PageScript read;
    // Read after the script has ended, so values that came into the fields during the run count
    // too. The walk goes down into nested frames; one from another origin has no readable
    // contentDocument and is passed over, as are empty fields.
    read.body = u"var out = [];"
                "var walk = function (doc) {"
                "  try {"
                "    doc.querySelectorAll('input').forEach(function (el) {"
                "      if ((el.getAttribute('type') || '').toLowerCase() === 'password' && el.value !== '')"
                "        out.push(el.value); });"
                "    doc.querySelectorAll('iframe, frame').forEach(function (frame) {"
                "      var inner = null; try { inner = frame.contentDocument; } catch (e) { inner = null; }"
                "      if (inner) walk(inner); });"
                "  } catch (e) {}"
                "};"
                "walk(document); return out;"_s;
    read.world = agentScriptWorld;
    read.plainValuesOnly = true;
    read.deadline = std::chrono::seconds(5);
    auto reading = runPageScript(view.data(), std::move(read), clock);
    const std::optional<QString> values = co_await std::move(reading);
    QStringList secrets;
    if (const std::optional<boost::json::value> result = resultOf(values); result && result->is_array())
        for (const auto& v : result->get_array())
            if (v.is_string())
                secrets.push_back(
                    QString::fromUtf8(v.get_string().data(), static_cast<qsizetype>(v.get_string().size())));
    boost::system::error_code error;
    // The whole outcome is parsed and compared, not just its "result", so the text of an error the
    // script threw is covered as well.
    const boost::json::value answer = boost::json::parse(outcome->toStdString(), error);
    if (!error && services::revealsSecret(answer, secrets))
        co_return failureText(
            u"The script's answer holds what a password field of the page holds, so it is not handed back."_s);
    co_return outcome;
}

} // namespace tarvik::widgets::web
