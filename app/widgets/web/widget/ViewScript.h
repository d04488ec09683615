#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QWebEngineScript>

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

// How an agent's script's value is taken, and how long it may take.
struct AgentScript {
    bool plainValuesOnly = false; // as PageScript::plainValuesOnly
    std::chrono::milliseconds deadline = std::chrono::seconds(30);
};

// An agent's script (`body`, no arguments) in the main world of `view`'s page, watched by the agent
// guard (device::agentGuardScript()): run only while the page's document is of the origin `site`
// (empty: any); its outcome as runViewScript answers it, except that what the guard refused meanwhile
// makes it {"ok": false, "error": text}; what the script left running is cleared when it ends. None
// when the view goes first.
QCoro::Task<std::optional<QString>> runAgentScript(QObject* view, QString body, QString site,
                                                   model::Clock& clock, AgentScript how);

// The watch over agents' scripts in the frames of a view's documents from their start (a script for
// the view's script collection), so that a frame an agent's script makes or opens offers none of the
// platform's functions unwatched; a view's top document gets the watch with the first agent call
// (runAgentScript), and until then nothing of it.
QWebEngineScript agentFrameGuard();

// An agent's script in the view registered for `assetId`, watched as runAgentScript watches it, with
// the tools' page object there to judge what pays; none when no such view is on screen. An outcome
// that holds what a password field of the page holds anyway is replaced by an error.
QCoro::Task<std::optional<QString>> runAssetViewScript(QString assetId, QString site, QString body,
                                                       model::Clock& clock);

// The script world where the tools read what the page's password fields hold (the page's own
// scripts cannot reach it).
constexpr quint32 agentScriptWorld = 13;

} // namespace tarvik::widgets::web
