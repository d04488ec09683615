#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

// Runs `body` as the body of an async function, with no arguments, in the main world of `view`'s
// page (a WebEngineView item or a QWebEnginePage), and answers the JSON text of its outcome:
// {"ok": true} plus "result" (the value, as JSON writes it) when it returned one, or
// {"ok": false, "error": text} when it threw, its promise was rejected, it did not parse, or it
// had not settled by `deadline`. The page's script call does not wait for promises: the wrapper
// keeps the settled outcome under a key of its own and this polls for it every 50 ms. None when
// `view` is gone before it answers.
QCoro::Task<std::optional<QString>>
runViewScript(QObject* view, QString body, model::Clock& clock,
              std::chrono::milliseconds deadline = std::chrono::seconds(30));

// One script of `runPageScript`.
struct PageScript {
    QString body;
    // A JSON object: each member is a named argument of the body's function (names are identifiers).
    QString arguments = QStringLiteral("{}");
    // The script world (QWebEngineScript::ScriptWorldId or a number of our own): 0 is the page's.
    quint32 world = 0;
    // Only values that are JSON already (null, booleans, finite numbers, text, arrays and plain
    // objects of them) count as a result: anything else (a date, a node, a function, NaN) makes the
    // outcome "{}" rather than what JSON.stringify would make of it.
    bool plainValuesOnly = false;
    std::chrono::milliseconds deadline = std::chrono::seconds(30);
};

// `runViewScript` with named arguments, in any world.
QCoro::Task<std::optional<QString>> runPageScript(QObject* view, PageScript script, model::Clock& clock);

// An agent's script in the view registered for `assetId`; none when no such view is on screen. The
// page's password fields are emptied while it runs (and refilled after, unless the script filled
// them), and an outcome that holds what one of them holds is replaced by an error.
QCoro::Task<std::optional<QString>> runAssetViewScript(QString assetId, QString body, model::Clock& clock);

// The script world where the agents' scripts hide the page's password fields (the page's own
// scripts cannot reach it).
constexpr quint32 agentScriptWorld = 13;

} // namespace tarvik::widgets::web
