/*
 * Makes short display texts for past moments, finds the computer's display name and reads one
 * environment switch. The name and the switch are worked out on the first call and kept in
 * function-local statics, so a later change to the file or the environment is not seen by the
 * running process.
 */
#include "Formatting.h"

#include <QFile>
#include <QSysInfo>

#include <cmath>
#include <cstdlib>

namespace tarvik::model {

QString relativeTimeAgo(TKDate date, TKDate now, const QLocale& locale, const QTimeZone& zone) {
    // The branch is chosen on the double itself; only a value known to be small is cast.
    const double s = now.secondsSince(date);
    // NaN fails every comparison and would otherwise fall through to the date branch. A moment in
    // the future gives a negative s and also reads "now".
    if (std::isnan(s) || s < 60)
        return QStringLiteral("now");
    if (s < 3600)
        return QString::number(static_cast<qint64>(s / 60)) + QStringLiteral("m ago");
    if (s < 86400)
        return QString::number(static_cast<qint64>(s / 3600)) + QStringLiteral("h ago");
    if (s < 7 * 86400)
        return QString::number(static_cast<qint64>(s / 86400)) + QStringLiteral("d ago");
    // Whole days first, then whole weeks: 20 days gives 20 / 7 = 2, "2w ago".
    if (s < 30 * 86400)
        return QString::number(static_cast<qint64>(s / 86400) / 7) + QStringLiteral("w ago");
    const QDateTime when = date.toDateTime();
    if (!when.isValid())
        return {};
    return locale.toString(when.toTimeZone(zone), QStringLiteral("MMM d"));
}

QString relativeTimeAgo(TKDate date) {
    return relativeTimeAgo(date, TKDate::systemNow());
}

QString prettyHostNameFrom(const QByteArray& machineInfo) {
    for (const QByteArray& rawLine : machineInfo.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("PRETTY_HOSTNAME="))
            continue;
        QByteArray value = line.mid(16).trimmed();
        // The size test keeps a lone quote from counting as both its own opening and closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // The first matching line decides, even when its value is empty.
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}

QString deviceDisplayName() {
    static const QString name = [] {
        QFile file(QStringLiteral("/etc/machine-info"));
        if (file.open(QIODevice::ReadOnly)) {
            const QString pretty = prettyHostNameFrom(file.readAll());
            if (!pretty.isEmpty())
                return pretty;
        }
        return QSysInfo::machineHostName();
    }();
    return name;
}

bool perfBaselineFromValue(const char* value) {
    // The null test comes first: getenv returns null for an unset variable, and a string_view
    // cannot be built from null.
    return value && std::string_view(value) == "1";
}

bool isPerfBaseline() {
    static const bool on = perfBaselineFromValue(std::getenv("TARVIK_PERF_BASELINE"));
    return on;
}

} // namespace tarvik::model
