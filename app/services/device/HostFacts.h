#pragma once

#include <QByteArray>
#include <QString>

namespace tarvik::services {

// What the heartbeat tells the server about this computer.
struct HostFacts {
    QString hostname;  // localHostName()
    QString osVersion; // the system's pretty product name
    QString chip;      // cpuBrandString()
    qint64 uptime = 0; // whole seconds since the system started

    static HostFacts current();
};

// The computer's user-visible name, else its host name; computed once.
QString localHostName();
// The processor's brand text from /proc/cpuinfo; the CPU architecture when it names none.
QString cpuBrandString();
// The brand text of a /proc/cpuinfo text: "model name", else "Hardware", else "cpu model"; empty
// when it has none of them.
QString cpuBrandFrom(const QByteArray& cpuinfo);
// Seconds since the system started (the monotonic clock, which does not count suspended time).
qint64 systemUptimeSeconds();

} // namespace tarvik::services
