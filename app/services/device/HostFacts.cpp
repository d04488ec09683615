/*
 * Collects the facts a heartbeat reports from Qt, /proc/cpuinfo and the monotonic clock. Each
 * lookup has a fallback, so current() returns a filled structure even when a source gives nothing.
 */
#include "HostFacts.h"

#include "model/coding/Formatting.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <ctime>

namespace tarvik::services {

HostFacts HostFacts::current() {
    // Filled by position: the first three members are all strings, so reordering them in the
    // struct would swap values without a compile error.
    return {localHostName(), QSysInfo::prettyProductName(), cpuBrandString(), systemUptimeSeconds()};
}

QString localHostName() {
    static const QString name = [] {
        const QString display = model::deviceDisplayName();
        return display.isEmpty() ? QSysInfo::machineHostName() : display;
    }();
    return name;
}

QString cpuBrandFrom(const QByteArray& cpuinfo) {
    const QList<QByteArray> keys{QByteArrayLiteral("model name"), QByteArrayLiteral("Hardware"),
                                 QByteArrayLiteral("cpu model")};
    // Keys form the outer loop, so a "model name" line wins even when a "Hardware" line comes
    // earlier in the text.
    for (const QByteArray& key : keys) {
        for (const QByteArray& line : cpuinfo.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            // Only the first colon splits: "model name : A: B" gives "A: B". An empty value does
            // not end the search.
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (!value.isEmpty())
                return QString::fromUtf8(value);
        }
    }
    return {};
}

QString cpuBrandString() {
    QFile file(QStringLiteral("/proc/cpuinfo"));
    QString brand;
    if (file.open(QIODevice::ReadOnly))
        brand = cpuBrandFrom(file.readAll());
    return brand.isEmpty() ? QSysInfo::currentCpuArchitecture() : brand;
}

qint64 systemUptimeSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    return static_cast<qint64>(now.tv_sec);
}

} // namespace tarvik::services
