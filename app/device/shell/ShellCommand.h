#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::device {

class FilesFolder;

// How one command ended. (The streams are named apart from the C library's stdout/stderr macros.)
struct ShellResult {
    QString stdoutText; // UTF-8, bad bytes as U+FFFD, cut to 120000 characters with a note
    QString stderrText;
    int exitCode = 0;      // the exit status, the signal number when a signal ended it, -1 when it never ran
    bool timedOut = false; // the time-out passed and the sandbox was killed
    bool sandboxMissing = false; // the sandbox program is not installed: nothing ran
    friend bool operator==(const ShellResult&, const ShellResult&) = default;
};

// Output longer than this many characters is cut, while it is read.
inline constexpr qsizetype kShellOutputLimit = 120000;

// Where and how a command runs: the sandbox program, the folder it may write in (the picked Files
// folder), and where private scratch folders are made when no folder was picked.
struct ShellSandbox {
    QString bwrap;                 // the sandbox program; empty or missing: nothing runs
    std::optional<QString> folder; // the canonical read-write folder
    QString scratchRoot;           // a 0700 folder of the program's own

    // The sandbox program where Debian installs it, when it is there.
    static QString findBwrap();
};

// Runs `command` with "/bin/sh -c" inside the sandbox: system folders read-only; private /tmp,
// /proc and /dev; the folder read-write; no home; a cleared environment (PATH, HOME, LANG,
// TERM=dumb); stdin from /dev/null; the network shared, but no Unix socket of the host reachable
// (SandboxFilter.h). The command starts in the folder (with none picked, in a private scratch folder
// removed afterwards), or in `workdir` (taken in the folder when relative); a `workdir` that is not
// a folder inside it fails the command before it starts ("Failed to execute command: …", exit code
// -1). When `timeoutMs` passes the whole sandbox is killed. Output is capped while it is read.
// Blocking work runs on a worker thread; the awaiting thread resumes when the sandbox has ended.
// Never fails.
QCoro::Task<ShellResult> runShellCommand(QString command, std::optional<QString> workdir, int timeoutMs,
                                         ShellSandbox sandbox);

// The same, blocking, on the calling thread.
ShellResult runShellCommandNow(const QString& command, const std::optional<QString>& workdir, int timeoutMs,
                               const ShellSandbox& sandbox);

// The text of an output stream: bad bytes as U+FFFD; beyond the limit cut with the note
// "\n\n[output truncated to 120000 chars]". `dropped` says bytes were left unread past the cap.
QString shellOutputText(const QByteArray& bytes, bool dropped);

// The message of a sandbox that is not installed.
QString sandboxMissingMessage();

} // namespace tarvik::device
