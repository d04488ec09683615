#pragma once

#include "device/shell/ShellCommand.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace tarvik::testing {

// Why the sandbox cannot run anything on this machine (bubblewrap missing, or a chroot or a
// container that allows no namespaces), or nothing when it can: the shell's and the model worker's
// tests that need it skip on this one check. Asked once.
inline std::optional<QString> sandboxUnavailable() {
    static const std::optional<QString> reason = []() -> std::optional<QString> {
        const QString bwrap = device::ShellSandbox::findBwrap();
        if (bwrap.isEmpty())
            return QStringLiteral("bubblewrap is not installed");
        QTemporaryDir scratch;
        const device::ShellResult r = device::runShellCommandNow(QStringLiteral("true"), std::nullopt, 10000,
                                                                 {bwrap, std::nullopt, scratch.path()});
        return r.exitCode == 0 ? std::nullopt : std::optional<QString>(r.stderrText);
    }();
    return reason;
}

} // namespace tarvik::testing
