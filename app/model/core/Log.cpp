#include "Log.h"

#include <QDebug>
#include <QRegularExpression>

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

QString maskSecrets(const QString& text) {
    static const QRegularExpression queryToken(
        QStringLiteral(R"(([?&](?:token|access_token|refresh_token|id_token)=)[^&#\s]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bearer(QStringLiteral(R"((bearer\s+)[A-Za-z0-9._~+/=-]+)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    out.replace(queryToken, QStringLiteral("\\1<redacted>"));
    out.replace(bearer, QStringLiteral("\\1<redacted>"));
    return out;
}

void log(LogEntry entry) {
    if (auto sink = logSink()) {
        sink->write(entry);
        return;
    }
    // Without a logging service only the message itself is written, masked like every line.
    qInfo().noquote() << maskSecrets(entry.message);
}

} // namespace tarvik::model
