#include "Log.h"

#include <QDebug>

#include <mutex>

namespace tarvik::model {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<LogSink>& sinkSlot() {
    static std::shared_ptr<LogSink> sink;
    return sink;
}
} // namespace

void setLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

std::shared_ptr<LogSink> logSink() {
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

void log(LogEntry entry) {
    if (auto sink = logSink()) {
        sink->write(entry);
        return;
    }
    // Without a logging service nothing is masked, so only the message itself is written.
    qInfo().noquote() << entry.message;
}

} // namespace tarvik::model
