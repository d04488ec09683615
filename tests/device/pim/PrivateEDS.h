#pragma once

// A private Evolution Data Server for one test program: its own session bus (a dbus-daemon this
// process starts) and its own data, configuration and cache folders, so the services it starts
// on demand see a fresh local calendar, task list and address book and nothing of the machine's.
// The environment is changed for the whole process: make one before anything talks to a bus.

#include <gio/gio.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace tarvik::testing {

class PrivateEDS {
  public:
    PrivateEDS() {
        const QString home = m_dir.path();
        for (const char* folder : {"config", "data", "cache", "runtime"})
            QDir(home).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("GIO_USE_VFS", "local");
        m_daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (m_daemon.isEmpty())
            return;
        m_bus.setProgram(m_daemon);
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        m_bus.setProcessChannelMode(QProcess::SeparateChannels);
        m_bus.start();
        if (!m_bus.waitForStarted(10000))
            return;
        QByteArray line;
        while (!line.contains('\n') && m_bus.waitForReadyRead(10000))
            line += m_bus.readAllStandardOutput();
        m_address = QString::fromUtf8(line.trimmed());
        if (!m_address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~PrivateEDS() {
        // The bus goes first: this process must not take its closing for a reason to end.
        if (!m_address.isEmpty()) {
            if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
                g_dbus_connection_set_exit_on_close(bus, FALSE);
                g_object_unref(bus);
            }
        }
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }
    PrivateEDS(const PrivateEDS&) = delete;
    PrivateEDS& operator=(const PrivateEDS&) = delete;

    // Why the bus could not be made (empty when it runs).
    QString problem() const {
        if (m_daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed");
        if (m_address.isEmpty())
            return QStringLiteral("dbus-daemon did not start");
        return {};
    }
    QString home() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
    QString m_daemon;
    QProcess m_bus;
    QString m_address;
};

} // namespace tarvik::testing
