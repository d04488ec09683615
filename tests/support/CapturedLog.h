#pragma once

// A process-wide log sink for tests: every entry written while it is installed, from any thread.
// Header only: the tests that use it link the model library, the rest of the support library
// does not.

#include "model/core/Log.h"

#include <QString>

#include <mutex>
#include <vector>

namespace tarvik::testing {

class CapturedLog final : public model::LogSink {
  public:
    void write(const model::LogEntry& entry) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<model::LogEntry> entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    // Entries at one level.
    std::vector<model::LogEntry> at(model::LogLevel level) const {
        std::vector<model::LogEntry> out;
        for (const auto& e : entries())
            if (e.level == level)
                out.push_back(e);
        return out;
    }
    // Entries whose message contains `text`.
    std::vector<model::LogEntry> matching(const QString& text) const {
        std::vector<model::LogEntry> out;
        for (const auto& e : entries())
            if (e.message.contains(text))
                out.push_back(e);
        return out;
    }
    // The messages, every level or one.
    std::vector<QString> messages() const { return messagesOf(entries()); }
    std::vector<QString> messages(model::LogLevel level) const { return messagesOf(at(level)); }

  private:
    static std::vector<QString> messagesOf(const std::vector<model::LogEntry>& entries) {
        std::vector<QString> out;
        out.reserve(entries.size());
        for (const auto& e : entries)
            out.push_back(e.message);
        return out;
    }

    mutable std::mutex m_mutex;
    std::vector<model::LogEntry> m_entries;
};

} // namespace tarvik::testing
