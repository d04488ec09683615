#pragma once

#include "device/tools/ToolRecords.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

// The registry and runner of the tools that providers offer the server's agents. Every call is raced
// against its tool's time-out on the injected clock, shares one run with any overlapping call of the
// same id (the id alone names a call, whatever tool the later one names), writes one log line with its
// duration and kind, and ends in a ToolResult. GUI thread; the clock outlives the kit.
class TarvikToolKit : public QObject {
    Q_OBJECT
  public:
    explicit TarvikToolKit(model::Clock& clock, QObject* parent = nullptr);
    ~TarvikToolKit() override;

    // Adds or replaces the provider of `provider.type` with its tools; a tool name another provider
    // registered is taken over, and a later registration of a name wins.
    void registerProvider(ToolProvider provider);
    // Removes the provider of `type` and the entries of every tool name it listed.
    void unregisterProvider(const QString& type);
    bool hasTool(const QString& name) const;
    // One manifest per registered provider, ordered by provider type.
    std::vector<ProviderManifest> manifests() const;

    // Runs the named tool; nothing (no run, no log line) when no tool of that name is registered.
    // A call whose id matches a call still running waits for that run's result, even when it names
    // another (registered) tool.
    QCoro::Task<std::optional<ToolResult>> invoke(QString name, JSONObject input, QString callId,
                                                  ToolCallContext context = {});

    // Calls now running (for tests).
    std::size_t runningCalls() const { return m_inflight->size(); }

  private:
    struct Flight;
    using Inflight = std::map<QString, std::shared_ptr<Flight>>; // by call id

    static QCoro::Task<ToolResult> run(model::Clock* clock, Tool tool, QString providerType, JSONObject input,
                                       ToolCallContext context);

    model::Clock& m_clock;
    std::map<QString, ToolProvider> m_providers;
    std::map<QString, std::pair<QString, Tool>> m_tools; // tool name → (provider type, tool)
    std::shared_ptr<Inflight> m_inflight;
};

} // namespace tarvik::device
