#include "device/shell/ShellCommand.h"

#include "device/files/BeneathFolder.h"
#include "device/shell/SandboxFilter.h"
#include "model/async/Worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// Bytes kept per stream: enough for the character limit whatever the encoding (a character is at
// most four bytes), plus one character, so that "longer than the limit" is known exactly.
constexpr qsizetype kKeptBytes = (kShellOutputLimit + 1) * 4;
// The descriptor the sandbox program reads its system-call filter from.
constexpr int kFilterFd = 3;
// After the kill, how long the pipes may take to close before the reading stops anyway.
constexpr auto kAfterKill = std::chrono::seconds(2);

const QString kPath = u"/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"_s;

QThreadPool& shellPool() {
    // Each running command holds a thread for as long as it runs (up to five minutes): they get a
    // pool of their own, so the program's other workers never wait behind them.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(32);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

bool within(const QString& root, const QString& path) {
    return path == root || path.startsWith(root + u'/');
}

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f)
        : fd(f) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept
        : fd(std::exchange(other.fd, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    void reset() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Reads what is there without blocking; false at the end of the stream.
bool drain(int fd, QByteArray& kept, bool& dropped) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            const qsizetype room = kKeptBytes - kept.size();
            if (room > 0)
                kept.append(buffer, std::min<qsizetype>(room, n));
            if (n > room)
                dropped = true;
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

ShellResult failedToStart(const QString& description) {
    ShellResult result;
    result.stderrText = u"Failed to execute command: "_s + description;
    result.exitCode = -1;
    return result;
}

// The system-call filter in a memory file, read from its start; an invalid descriptor (errno set)
// when it cannot be made.
Fd filterFile(const QByteArray& program) {
    Fd file(::memfd_create("tarvik-sandbox-filter", MFD_CLOEXEC));
    if (file.fd < 0)
        return file;
    qsizetype written = 0;
    while (written < program.size()) {
        const ssize_t n =
            ::write(file.fd, program.constData() + written, std::size_t(program.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            file.reset();
            return file;
        }
        written += n;
    }
    if (::lseek(file.fd, 0, SEEK_SET) != 0)
        file.reset();
    // Handed over as descriptor 3: a copy to it from itself would keep its close-on-exec.
    if (file.fd == kFilterFd) {
        Fd moved(::fcntl(file.fd, F_DUPFD_CLOEXEC, kFilterFd + 1));
        return moved;
    }
    return file;
}

// The folder a command starts in: `workdir` (taken in `base` when relative) when it is a folder
// inside `base`; nothing, with the reason, when it is not.
std::optional<QString> startFolder(const QString& base, const std::optional<QString>& workdir,
                                   QString* reason) {
    if (!workdir || workdir->isEmpty())
        return base;
    // The system reads a path only up to a NUL: one that holds a control character is refused first.
    if (holdsControlCharacter(*workdir)) {
        *reason = *workdir + u": Permission denied (the path holds a control character)"_s;
        return std::nullopt;
    }
    const QFileInfo info(QDir(base).absoluteFilePath(*workdir));
    if (!info.exists()) {
        *reason = *workdir + u": No such file or directory"_s;
        return std::nullopt;
    }
    if (!info.isDir()) {
        *reason = *workdir + u": Not a directory"_s;
        return std::nullopt;
    }
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !within(base, canonical)) {
        *reason = *workdir + u": Permission denied (commands run only inside the folder they were given)"_s;
        return std::nullopt;
    }
    return canonical;
}

std::vector<std::string> sandboxArguments(const QString& bwrap, const QString& command, const QString& cwd,
                                          const std::optional<QString>& folder, const QString& home) {
    std::vector<std::string> args{QFile::encodeName(bwrap).toStdString(),
                                  "--unshare-all",
                                  "--share-net",
                                  "--unshare-pid",
                                  "--die-with-parent",
                                  "--new-session",
                                  "--clearenv",
                                  "--seccomp",
                                  std::to_string(kFilterFd)};
    auto add = [&args](std::initializer_list<QString> parts) {
        for (const QString& p : parts)
            args.push_back(QFile::encodeName(p).toStdString());
    };
    const QByteArray lang = qgetenv("LANG");
    add({u"--setenv"_s, u"PATH"_s, kPath});
    add({u"--setenv"_s, u"HOME"_s, home});
    add({u"--setenv"_s, u"LANG"_s, lang.isEmpty() ? u"C.UTF-8"_s : QString::fromLocal8Bit(lang)});
    add({u"--setenv"_s, u"TERM"_s, u"dumb"_s});
    for (const QString& dir : {u"/usr"_s, u"/etc"_s, u"/opt"_s})
        if (QFileInfo::exists(dir))
            add({u"--ro-bind"_s, dir, dir});
    // Debian links these into /usr: the links are made again, anything else is bound read-only.
    for (const QString& dir : {u"/bin"_s, u"/sbin"_s, u"/lib"_s, u"/lib32"_s, u"/lib64"_s, u"/libx32"_s}) {
        const QFileInfo info(dir);
        if (info.isSymLink())
            add({u"--symlink"_s, info.symLinkTarget(), dir});
        else if (info.isDir())
            add({u"--ro-bind"_s, dir, dir});
    }
    add({u"--proc"_s, u"/proc"_s, u"--dev"_s, u"/dev"_s, u"--tmpfs"_s, u"/tmp"_s});
    if (folder)
        add({u"--bind"_s, *folder, *folder});
    else
        add({u"--bind"_s, home, home});
    add({u"--chdir"_s, cwd, u"--"_s, u"/bin/sh"_s, u"-c"_s});
    args.push_back(command.toStdString());
    return args;
}

} // namespace

QString ShellSandbox::findBwrap() {
    for (const QString& path : {u"/usr/bin/bwrap"_s, u"/usr/local/bin/bwrap"_s, u"/bin/bwrap"_s})
        if (QFileInfo(path).isExecutable())
            return path;
    return {};
}

QString sandboxMissingMessage() {
    return u"Permission denied: the command sandbox bubblewrap (bwrap) is not installed, so no command "
           u"can run. Install the Debian package \"bubblewrap\"."_s;
}

QString shellOutputText(const QByteArray& bytes, bool dropped) {
    QString text = QString::fromUtf8(bytes);
    if (!dropped && text.size() <= kShellOutputLimit)
        return text;
    qsizetype cut = std::min(kShellOutputLimit, text.size());
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    text += u"\n\n[output truncated to "_s + QString::number(kShellOutputLimit) + u" chars]"_s;
    return text;
}

ShellResult runShellCommandNow(const QString& command, const std::optional<QString>& workdir, int timeoutMs,
                               const ShellSandbox& sandbox) {
    if (sandbox.bwrap.isEmpty() || !QFileInfo(sandbox.bwrap).isExecutable()) {
        ShellResult result = failedToStart(sandboxMissingMessage());
        result.sandboxMissing = true;
        return result;
    }

    const QByteArray program = sandboxFilterProgram();
    if (program.isEmpty())
        return failedToStart(u"the command sandbox has no system-call filter for this processor"_s);

    // Where the command starts: the working folder, which must be a folder inside the picked
    // folder (or, with none picked, inside a scratch folder of its own). A command meant for a
    // folder that is not there never runs somewhere else instead.
    std::optional<QString> folder;
    if (sandbox.folder) {
        const QString canonical = QFileInfo(*sandbox.folder).canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
            folder = canonical;
    }
    QString scratch;
    QString cwd;
    if (!folder) {
        QDir().mkpath(sandbox.scratchRoot);
        QFile::setPermissions(sandbox.scratchRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QByteArray pattern = QFile::encodeName(sandbox.scratchRoot + u"/run-XXXXXX"_s);
        if (!::mkdtemp(pattern.data()))
            return failedToStart(QString::fromLocal8Bit(std::strerror(errno)));
        scratch = QFile::decodeName(pattern);
    }
    struct ScratchRemoval {
        QString path;
        ~ScratchRemoval() {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } removal{scratch};
    QString notThere;
    if (const auto start = startFolder(folder ? *folder : scratch, workdir, &notThere))
        cwd = *start;
    else
        return failedToStart(notThere);

    const Fd filter = filterFile(program);
    if (filter.fd < 0)
        return failedToStart(QString::fromLocal8Bit(std::strerror(errno)));

    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return failedToStart(QString::fromLocal8Bit(std::strerror(errno)));
    Fd outRead(out[0]), outWrite(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0)
        return failedToStart(QString::fromLocal8Bit(std::strerror(errno)));
    Fd errRead(err[0]), errWrite(err[1]);

    const std::vector<std::string> args =
        sandboxArguments(sandbox.bwrap, command, cwd, folder, folder ? *folder : scratch);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, errWrite.fd, 2);
    posix_spawn_file_actions_adddup2(&actions, filter.fd, kFilterFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kFilterFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Its own session and process group: the kill on time-out reaches all of it.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    outWrite.reset();
    errWrite.reset();
    if (spawned != 0)
        return failedToStart(QString::fromLocal8Bit(std::strerror(spawned)));

    ::fcntl(outRead.fd, F_SETFL, O_NONBLOCK);
    ::fcntl(errRead.fd, F_SETFL, O_NONBLOCK);
    QByteArray outBytes;
    QByteArray errBytes;
    bool outDropped = false;
    bool errDropped = false;
    bool outOpen = true;
    bool errOpen = true;
    bool timedOut = false;
    using Steady = std::chrono::steady_clock;
    auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    while (outOpen || errOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) {
            if (timedOut)
                break; // killed, yet something still holds a pipe: stop reading
            timedOut = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            deadline = Steady::now() + kAfterKill;
            continue;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (outOpen)
            fds[count++] = {outRead.fd, POLLIN, 0};
        if (errOpen)
            fds[count++] = {errRead.fd, POLLIN, 0};
        const int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (outOpen)
            outOpen = drain(outRead.fd, outBytes, outDropped);
        if (errOpen)
            errOpen = drain(errRead.fd, errBytes, errDropped);
    }
    if (outOpen || errOpen) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    ShellResult result;
    result.stdoutText = shellOutputText(outBytes, outDropped);
    result.stderrText = shellOutputText(errBytes, errDropped);
    result.timedOut = timedOut;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = WTERMSIG(status);
    else
        result.exitCode = -1;
    return result;
}

QCoro::Task<ShellResult> runShellCommand(QString command, std::optional<QString> workdir, int timeoutMs,
                                         ShellSandbox sandbox) {
    auto work = [command = std::move(command), workdir = std::move(workdir), timeoutMs,
                 sandbox = std::move(sandbox)] {
        return runShellCommandNow(command, workdir, timeoutMs, sandbox);
    };
    co_return co_await model::onWorker(&shellPool(), std::move(work));
}

} // namespace tarvik::device
