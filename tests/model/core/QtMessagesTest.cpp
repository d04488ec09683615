// Qt's own messages go through the log, with their level and category.

#include "model/core/QtMessages.h"
#include "model/core/Log.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::model {
namespace {

// Declared without a level, so debug messages of this category are on by default and the qCDebug
// below gets through.
Q_LOGGING_CATEGORY(lcTest, "tarvik.test")

struct Kept : LogSink {
    std::vector<LogEntry> entries;
    void write(const LogEntry& entry) override { entries.push_back(entry); }
};

// A sink that raises a Qt warning of its own while writing.
struct Noisy : LogSink {
    int writes = 0;
    void write(const LogEntry&) override {
        ++writes;
        // Enters the Qt message handler again while a write is running. If that message were
        // routed back here, write would call itself without end.
        qWarning("the sink complains");
    }
};

TEST(QtMessages, ReachTheSinkWithTheirLevelAndCategory) {
    // The test holds its own reference, so the entries can still be read after the log has let go
    // of the sink.
    auto sink = std::make_shared<Kept>();
    setLogSink(sink);
    const QtMessageHandler previous = routeQtMessagesToLog();
    qWarning("plain warning");
    qCDebug(lcTest) << "categorised";
    qCritical("critical");
    // Qt's handler is put back before the sink is cleared, so later tests start from the state
    // this one found.
    qInstallMessageHandler(previous);
    setLogSink(nullptr);

    ASSERT_EQ(sink->entries.size(), 3u);
    EXPECT_EQ(sink->entries[0].level, LogLevel::warn);
    EXPECT_EQ(sink->entries[0].message, QStringLiteral("plain warning"));
    EXPECT_EQ(sink->entries[0].source, QStringLiteral("default"));
    EXPECT_EQ(sink->entries[1].level, LogLevel::debug);
    EXPECT_EQ(sink->entries[1].source, QStringLiteral("tarvik.test"));
    EXPECT_EQ(sink->entries[2].level, LogLevel::error);
}

TEST(QtMessages, AMessageRaisedByTheSinkDoesNotComeBackToIt) {
    auto sink = std::make_shared<Noisy>();
    setLogSink(sink);
    const QtMessageHandler previous = routeQtMessagesToLog();
    qWarning("first");
    qInstallMessageHandler(previous);
    setLogSink(nullptr);
    EXPECT_EQ(sink->writes, 1);
}

} // namespace
} // namespace tarvik::model
