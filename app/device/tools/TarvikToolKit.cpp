#include "device/tools/TarvikToolKit.h"

#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <chrono>
#include <cmath>
#include <coroutine>
#include <exception>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

const QString kSource = u"TarvikToolKit"_s;

// One call's race between its handler and its timer: the first to finish decides, the other's
// outcome is dropped.
struct Race {
    std::optional<std::variant<JSONObject, std::exception_ptr>> outcome;
    std::coroutine_handle<> waiter;

    void finish(std::variant<JSONObject, std::exception_ptr> value) {
        if (outcome)
            return;
        outcome = std::move(value);
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

struct RaceAwaiter {
    Race* race;
    bool await_ready() const noexcept { return race->outcome.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const noexcept {}
};

QCoro::Task<void> driveHandler(ToolHandler handler, JSONObject input, ToolCallContext context,
                               std::shared_ptr<Race> race) {
    try {
        JSONObject output = co_await handler(std::move(input), std::move(context));
        race->finish(std::move(output));
    } catch (...) {
        race->finish(std::current_exception());
    }
}

QCoro::Task<void> driveTimer(model::Clock* clock, model::Clock::Duration after, std::shared_ptr<Race> race) {
    try {
        co_await clock->sleep(after);
    } catch (...) {
        co_return; // the clock stopped: the application is ending
    }
    race->finish(std::make_exception_ptr(ToolKitTimeoutError()));
}

} // namespace

struct TarvikToolKit::Flight {
    std::optional<ToolResult> result;
    std::vector<std::coroutine_handle<>> waiters;
};

namespace {

struct FlightAwaiter {
    std::optional<ToolResult>* result;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return result->has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

TarvikToolKit::TarvikToolKit(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_inflight(std::make_shared<Inflight>()) {}

TarvikToolKit::~TarvikToolKit() = default;

void TarvikToolKit::registerProvider(ToolProvider provider) {
    if (const auto old = m_providers.find(provider.type); old != m_providers.end()) {
        for (const Tool& tool : old->second.tools) {
            const auto entry = m_tools.find(tool.name);
            if (entry != m_tools.end() && entry->second.first == provider.type)
                m_tools.erase(entry);
        }
    }
    for (const Tool& tool : provider.tools)
        m_tools.insert_or_assign(tool.name, std::make_pair(provider.type, tool));
    const QString type = provider.type;
    m_providers.insert_or_assign(type, std::move(provider));
}

void TarvikToolKit::unregisterProvider(const QString& type) {
    const auto it = m_providers.find(type);
    if (it == m_providers.end())
        return;
    for (const Tool& tool : it->second.tools)
        m_tools.erase(tool.name);
    m_providers.erase(it);
}

bool TarvikToolKit::hasTool(const QString& name) const {
    return m_tools.contains(name);
}

std::vector<ProviderManifest> TarvikToolKit::manifests() const {
    std::vector<ProviderManifest> out;
    out.reserve(m_providers.size());
    for (const auto& [type, provider] : m_providers)
        out.push_back(ProviderManifest::of(provider));
    return out;
}

QCoro::Task<std::optional<ToolResult>> TarvikToolKit::invoke(QString name, JSONObject input, QString callId,
                                                             ToolCallContext context) {
    const auto entry = m_tools.find(name);
    if (entry == m_tools.end())
        co_return std::nullopt;
    const std::shared_ptr<Inflight> inflight = m_inflight;
    const QString key = callId;
    if (const auto running = inflight->find(key); running != inflight->end()) {
        const std::shared_ptr<Flight> flight = running->second;
        FlightAwaiter joining{&flight->result, &flight->waiters};
        co_await joining;
        co_return flight->result;
    }
    const auto flight = std::make_shared<Flight>();
    inflight->emplace(key, flight);
    // The run holds its own copy of the tool: replacing the provider meanwhile does not touch it.
    Tool tool = entry->second.second;
    QString providerType = entry->second.first;
    // The run's own token: only its time-out cancels it, never the caller (whose token may be
    // shared by other calls).
    context.cancel = model::CancellationToken();
    ToolResult result = co_await run(&m_clock, std::move(tool), std::move(providerType), std::move(input),
                                     std::move(context));
    flight->result = result;
    if (const auto it = inflight->find(key); it != inflight->end() && it->second == flight)
        inflight->erase(it);
    for (auto handle : std::exchange(flight->waiters, {}))
        handle.resume();
    co_return result;
}

QCoro::Task<ToolResult> TarvikToolKit::run(model::Clock* clock, Tool tool, QString providerType,
                                           JSONObject input, ToolCallContext context) {
    const auto start = clock->monotonicNow();
    const auto race = std::make_shared<Race>();
    const auto timeout = model::Clock::Duration(static_cast<qint64>(std::trunc(tool.timeout * 1000.0)));
    model::launch(nullptr, driveHandler(tool.handler, std::move(input), context, race));
    if (!race->outcome)
        model::launch(nullptr, driveTimer(clock, timeout, race));
    RaceAwaiter waiting{race.get()};
    co_await waiting;
    const qint64 duration = (clock->monotonicNow() - start).count();

    ToolResult result;
    QString kind;
    if (const auto* output = std::get_if<JSONObject>(&*race->outcome)) {
        kind = u"ok"_s;
        result = ToolResult::success(*output);
    } else {
        const std::exception_ptr error = std::get<std::exception_ptr>(*race->outcome);
        try {
            std::rethrow_exception(error);
        } catch (const ToolKitTimeoutError&) {
            context.cancel.cancel();
            kind = u"timeout"_s;
            result = ToolResult::failure(u"Tool '"_s + tool.name + u"' timed out after "_s +
                                             wholeSecondsText(tool.timeout) + u"s"_s,
                                         kind);
        } catch (const ToolError& e) {
            kind = e.errorType();
            result = ToolResult::failure(e.message(), kind, e.helpUrl());
        } catch (...) {
            kind = u"internal"_s;
            result = ToolResult::failure(u"Tool '"_s + tool.name + u"' failed: "_s + errorDescription(error),
                                         kind);
        }
    }
    model::logInfo(u"tool="_s + tool.name + u" provider="_s + providerType + u" duration="_s +
                       QString::number(duration) + u"ms kind="_s + kind,
                   kSource);
    co_return result;
}

} // namespace tarvik::device
