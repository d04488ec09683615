#include "device/common/Descriptors.h"
#include "device/common/SandboxCheck.h"
#include "device/common/TaskProbe.h"

#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "device/shell/ShellTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;
using tarvik::testing::sandboxUnavailable;

namespace tarvik::device {
namespace {

JSONObject command(const QString& text, std::optional<double> timeout = {},
                   std::optional<QString> workdir = {}) {
    JSONObject input;
    input["command"] = text.toStdString();
    if (timeout)
        input["timeout"] = *timeout;
    if (workdir)
        input["workdir"] = workdir->toStdString();
    return input;
}

// The kit's local_bash_exec and the executor's built-in shell, over a picked folder in a temporary
// home. Every command really runs in the sandbox.
class ShellToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(ShellSandbox::findBwrap().isEmpty()) << "the sandbox (bubblewrap) is not installed";
        if (const auto reason = sandboxUnavailable())
            GTEST_SKIP() << "the sandbox cannot start on this machine: " << reason->toStdString();
        QDir(home.path()).mkpath(u"picked/sub"_s);
        folder.save(home.filePath(u"picked"_s));
        registerLocalBashProvider(kit, shell);
    }

    QString picked() const { return QFileInfo(home.filePath(u"picked"_s)).canonicalFilePath(); }

    ToolResult kitCall(JSONObject input) {
        return *finish(kit.invoke(u"local_bash_exec"_s, std::move(input), u"c"_s));
    }
    QString kitOutput(JSONObject input) {
        const ToolResult r = kitCall(std::move(input));
        return localResult(r).output;
    }
    // The text a successful command printed.
    QString printed(const QString& text, std::optional<QString> workdir = {}) {
        const ToolResult r = kitCall(command(text, {}, workdir));
        EXPECT_FALSE(r.isError) << localResult(r).output.toStdString();
        const auto* out = std::get_if<JSONObject>(&r.output);
        if (!out || !out->contains("result"))
            return {};
        return QString::fromUtf8(out->at("result").as_string().c_str());
    }

    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    FilesFolder folder{&settings};
    ShellTools shell{folder, ShellSandbox::findBwrap(), home.filePath(u"scratch"_s)};
    model::ManualClock clock;
    TarvikToolKit kit{clock};
};

TEST(ShellTimeoutTest, NumbersWithIntegerValuesAreClamped) {
    struct Case {
        boost::json::value timeout;
        int ms;
    };
    const Case cases[] = {{500, 1000},    {999999, 300000}, {"5000", 60000}, {1500.5, 60000},
                          {2000.0, 2000}, {nullptr, 60000}, {-3, 1000}};
    for (const Case& c : cases) {
        JSONObject input;
        input["timeout"] = c.timeout;
        EXPECT_EQ(shellTimeoutMs(input), c.ms) << boost::json::serialize(c.timeout);
    }
    EXPECT_EQ(shellTimeoutMs(JSONObject{}), 60000);
}

TEST(ShellOutputTest, BadBytesAreReplacedAndLongOutputIsCut) {
    EXPECT_EQ(shellOutputText(QByteArray("a\xff"
                                         "b"),
                              false),
              u"a\uFFFDb"_s);
    const QString cut = shellOutputText(QByteArray(kShellOutputLimit + 5, 'x'), false);
    EXPECT_EQ(cut, QString(kShellOutputLimit, u'x') + u"\n\n[output truncated to 120000 chars]"_s);
    EXPECT_EQ(shellOutputText(QByteArray(10, 'x'), true),
              QString(10, u'x') + u"\n\n[output truncated to 120000 chars]"_s);
}

TEST_F(ShellToolsTest, MissingCommandsAreInvalidInput) {
    std::vector<JSONObject> inputs(4);
    inputs[1]["command"] = nullptr;
    inputs[2]["command"] = 7;
    inputs[3]["command"] = "";
    for (JSONObject& input : inputs)
        EXPECT_EQ(kitCall(input),
                  ToolResult::failure(u"Missing required field: command"_s, u"invalid_input"_s));
}

TEST_F(ShellToolsTest, OutputAndExitCodes) {
    EXPECT_EQ(printed(u"echo hi"_s), u"hi\n"_s);
    EXPECT_EQ(printed(u"echo oops >&2"_s), u"[stderr]\noops\n"_s);
    EXPECT_EQ(printed(u"echo out; echo err >&2"_s), u"out\n\n[stderr]\nerr\n"_s);
    EXPECT_EQ(kitCall(command(u"exit 3"_s)), ToolResult::failure(u"\n\nExit code: 3"_s, u"internal"_s));
    // A permission phrase classifies a failure, never a success; there is no settings pane to link.
    EXPECT_EQ(kitCall(command(u"echo 'cat: x: Permission denied'; exit 1"_s)),
              ToolResult::failure(u"cat: x: Permission denied\n\n\nExit code: 1"_s, u"permission"_s));
    EXPECT_EQ(printed(u"echo Operation not permitted"_s), u"Operation not permitted\n"_s);
    EXPECT_EQ(printed(u"printf 'a\\377b'"_s), u"a\uFFFDb"_s);
}

TEST_F(ShellToolsTest, TheBuiltInShellWritesItsOwnLines) {
    FileTools files(folder);
    LocalToolExecutor executor(kit, folder, shell, files);
    const LocalToolResult quiet = finish(executor.runBuiltinTool(u"mac_exec"_s, command(u"true"_s)));
    EXPECT_EQ(quiet, LocalToolResult::success(u"Command completed with exit code 0"_s));
    const LocalToolResult failed =
        finish(executor.runBuiltinTool(u"bash_exec"_s, command(u"echo no; exit 2"_s)));
    EXPECT_EQ(failed, LocalToolResult::failure(u"no\n\n\nExit code: 2"_s));
    const LocalToolResult late =
        finish(executor.runBuiltinTool(u"local_bash_exec"_s, command(u"sleep 30"_s, 1000)));
    EXPECT_TRUE(late.isError);
    EXPECT_TRUE(late.output.startsWith(
        u"Command timed out and was terminated.\n\n[timed out \u2014 process was terminated]"_s))
        << late.output.toStdString();
}

TEST_F(ShellToolsTest, TimeOutKillsTheWholeSandbox) {
    QElapsedTimer timer;
    timer.start();
    // A background child holding the pipe ends with the rest at the deadline.
    const ToolResult r = kitCall(command(u"sleep 60 & sleep 60"_s, 1500));
    EXPECT_EQ(r, ToolResult::failure(u"Tool 'local_bash_exec' timed out after 1s"_s, u"timeout"_s));
    EXPECT_LT(timer.elapsed(), 10000);
    // A permission phrase wins over the time-out.
    EXPECT_EQ(kitCall(command(u"echo Permission denied; sleep 60"_s, 1000)).errorType, u"permission"_s);
    // A command that leaves a child behind ends when the command does.
    timer.restart();
    EXPECT_EQ(printed(u"sleep 60 & echo started"_s), u"started\n"_s);
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(ShellToolsTest, AHugeWriterStaysCapped) {
    const QString out = printed(u"yes | head -c 1000000000"_s);
    EXPECT_EQ(out.size(),
              kShellOutputLimit + QStringLiteral("\n\n[output truncated to 120000 chars]").size());
    EXPECT_TRUE(out.endsWith(u"\n\n[output truncated to 120000 chars]"_s));
}

TEST_F(ShellToolsTest, TheSandboxSeesOnlyTheFolder) {
    const QString outside = home.filePath(u"secret.txt"_s);
    QFile secret(outside);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();

    EXPECT_EQ(printed(u"pwd"_s), picked() + u'\n');
    EXPECT_EQ(printed(u"pwd"_s, u"sub"_s), picked() + u"/sub\n"_s);
    EXPECT_EQ(printed(u"pwd"_s, picked() + u"/sub"_s), picked() + u"/sub\n"_s);
    EXPECT_EQ(printed(u"pwd"_s, u"sub/.."_s), picked() + u'\n');

    const ToolResult read = kitCall(command(u"cat '"_s + outside + u"'"_s));
    EXPECT_TRUE(read.isError);
    EXPECT_FALSE(localResult(read).output.contains(u"secret\n"_s));
    EXPECT_EQ(printed(u"ls -A '"_s + QDir::homePath() + u"' 2>/dev/null | wc -l"_s).trimmed(), u"0"_s);

    EXPECT_EQ(printed(u"echo made > made.txt && cat made.txt"_s), u"made\n"_s);
    EXPECT_TRUE(QFile::exists(picked() + u"/made.txt"_s));

    // No input, and nothing of this process's environment.
    qputenv("TARVIK_TEST_SECRET", "leak");
    const QString env = printed(u"cat; env"_s);
    EXPECT_FALSE(env.contains(u"TARVIK_TEST_SECRET"_s));
    EXPECT_TRUE(env.contains(u"TERM=dumb\n"_s));
    EXPECT_TRUE(env.contains(u"PATH=/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin\n"_s));
    EXPECT_TRUE(env.contains(u"HOME="_s + picked() + u'\n'));
}

// A command meant for a working folder that is not there, or not inside the folder commands may
// use, fails before it starts, as a command that cannot start does: it never runs somewhere else.
TEST_F(ShellToolsTest, AWorkingFolderThatIsNotThereFailsTheCommand) {
    QFile file(picked() + u"/file.txt"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        QString workdir;
        QString reason;
        QString errorType;
    };
    const Case cases[] = {
        {u"does-not-exist"_s, u"does-not-exist: No such file or directory"_s, u"internal"_s},
        {picked() + u"/gone/deeper"_s, picked() + u"/gone/deeper: No such file or directory"_s,
         u"internal"_s},
        {u"file.txt"_s, u"file.txt: Not a directory"_s, u"internal"_s},
        {u"/etc"_s, u"/etc: Permission denied (commands run only inside the folder they were given)"_s,
         u"permission"_s},
        {u"../"_s, u"../: Permission denied (commands run only inside the folder they were given)"_s,
         u"permission"_s},
        // The system would read "sub": a path from outside holding a NUL is refused.
        {u"sub\0/../.."_s, u"sub\0/../..: Permission denied (the path holds a control character)"_s,
         u"permission"_s},
        {u"sub\n"_s, u"sub\n: Permission denied (the path holds a control character)"_s, u"permission"_s},
    };
    FileTools files(folder);
    LocalToolExecutor executor(kit, folder, shell, files);
    for (const Case& c : cases) {
        const QString failure = u"Failed to execute command: "_s + c.reason;
        const ToolResult kitResult = kitCall(command(u"touch ran"_s, {}, c.workdir));
        EXPECT_EQ(localResult(kitResult).output, u"[stderr]\n"_s + failure + u"\n\nExit code: -1"_s);
        EXPECT_EQ(kitResult.errorType, c.errorType) << c.workdir.toStdString();
        const LocalToolResult builtin =
            finish(executor.runBuiltinTool(u"bash_exec"_s, command(u"touch ran"_s, {}, c.workdir)));
        EXPECT_TRUE(builtin.isError);
        EXPECT_EQ(builtin.output, u"[stderr]\n"_s + failure + u"\n\nExit code: -1"_s);
    }
    EXPECT_FALSE(QFileInfo::exists(picked() + u"/ran"_s));
    EXPECT_FALSE(QFileInfo::exists(picked() + u"/sub/ran"_s));
}

// A Unix socket of the host that listens: abstract (as the display's and the session bus's are),
// or a socket file.
class Listener {
  public:
    Listener(const QByteArray& name, bool abstract) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, name.constData(), std::size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(name.size()) +
                                      (abstract ? 0 : 1));
        m_ready = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                  ::listen(m_fd, 16) == 0;
    }
    ~Listener() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool ready() const { return m_ready; }

  private:
    int m_fd = -1;
    bool m_ready = false;
};

// What the probe prints when it runs outside the sandbox.
QString probeOutside(const QString& probe, const QStringList& arguments) {
    QProcess process;
    process.start(probe, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The program holds descriptors without close-on-exec (the web engine's sockets, its storage files):
// the command holds only the standard three.
TEST_F(ShellToolsTest, TheCommandHoldsOnlyTheStandardDescriptors) {
    const testing::LeakedDescriptors leaked(home.filePath(u"web-storage.ldb"_s));
    ASSERT_TRUE(leaked.valid());
    EXPECT_EQ(printed(u"ls /proc/$$/fd"_s), u"0\n1\n2\n"_s);
}

// The sandbox keeps the network but reaches no Unix socket of the host: not an abstract one (which
// lives in the network's namespace), not a socket file in the folder; pairs of joined sockets still
// work, as they reach nothing outside.
TEST_F(ShellToolsTest, NoUnixSocketOfTheHostIsReachable) {
    const QString probe = picked() + u"/socket-probe"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_SOCKET_PROBE), probe));
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray abstractName = "tarvik-test-" + QByteArray::number(::getpid()) + "-" +
                                    QByteArray::number(QRandomGenerator::global()->generate());
    const Listener abstractSocket(abstractName, true);
    const QString socketFile = picked() + u"/listening.sock"_s;
    const Listener fileSocket(QFile::encodeName(socketFile), false);
    ASSERT_TRUE(abstractSocket.ready());
    ASSERT_TRUE(fileSocket.ready());
    // Outside the sandbox both answer: the probe and the sockets work.
    ASSERT_EQ(probeOutside(probe, {u"abstract"_s, QString::fromLatin1(abstractName)}), u"ok\n"_s);
    ASSERT_EQ(probeOutside(probe, {u"path"_s, socketFile}), u"ok\n"_s);

    struct Case {
        QString arguments;
        QString printed; // what the probe prints: "ok" when it got through
    };
    const QString refused = u"socket: Address family not supported by protocol\n"_s;
    const Case cases[] = {
        {u"abstract "_s + QString::fromLatin1(abstractName), refused},
        {u"abstract /tmp/.X11-unix/X0"_s, refused},
        {u"path "_s + socketFile, refused},
        {u"pair dgram"_s, u"socketpair: Address family not supported by protocol\n"_s},
        {u"pair stream"_s, u"ok\n"_s},
        {u"pair seqpacket"_s, u"ok\n"_s},
        {u"inet"_s, u"ok\n"_s},
    };
    for (const Case& c : cases) {
        const QString probeCommand = u"./socket-probe "_s + c.arguments;
        if (c.printed == u"ok\n"_s) {
            EXPECT_EQ(printed(probeCommand), c.printed) << c.arguments.toStdString();
            continue;
        }
        const ToolResult r = kitCall(command(probeCommand));
        EXPECT_TRUE(r.isError) << c.arguments.toStdString();
        EXPECT_EQ(localResult(r).output, c.printed + u"\n\nExit code: 1"_s) << c.arguments.toStdString();
    }
#if defined(__x86_64__)
    // The same calls through the other numbering of this processor end the command.
    const ToolResult x32 = kitCall(command(u"./socket-probe x32"_s));
    EXPECT_TRUE(x32.isError);
    EXPECT_TRUE(localResult(x32).output.endsWith(u"Exit code: "_s + QString::number(128 + SIGSYS)))
        << localResult(x32).output.toStdString();
#endif
}

// What no command needs of the host is refused: a joined socket taking a name among the host's
// abstract ones (the network is shared, and so are those names), the dump of the host's sockets, and
// new namespaces, which would give back what the sandbox took. Servers on the loopback address,
// routing sockets, threads and child processes still work.
TEST_F(ShellToolsTest, WhatNoCommandNeedsOfTheHostIsRefused) {
    const QString probe = picked() + u"/socket-probe"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_SOCKET_PROBE), probe));
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = u"tarvik-squat-"_s + QString::number(::getpid());
    // Outside the sandbox the probe binds the name and makes the namespace.
    ASSERT_EQ(probeOutside(probe, {u"bind"_s, name}), u"ok\n"_s);
    ASSERT_EQ(probeOutside(probe, {u"clone3"_s}), u"ok\n"_s);

    struct Case {
        QString arguments;
        QString printed; // "ok" when it got through
    };
    const QString notPermitted = u": Operation not permitted\n"_s;
    const Case cases[] = {
        {u"bind "_s + name, u"bind"_s + notPermitted},
        {u"bind /tmp/.X11-unix/X0"_s, u"bind"_s + notPermitted},
        {u"autobind"_s, u"bind"_s + notPermitted},
        {u"passcred"_s, u"setsockopt"_s + notPermitted},
        {u"diag"_s, u"socket"_s + notPermitted},
        {u"unshare"_s, u"unshare"_s + notPermitted},
        {u"clone"_s, u"clone"_s + notPermitted},
        {u"clone3"_s, u"clone3: Function not implemented\n"_s},
        {u"setns"_s, u"setns"_s + notPermitted},
        {u"listen"_s, u"ok\n"_s},
        {u"route"_s, u"ok\n"_s},
        {u"thread"_s, u"ok\n"_s},
    };
    for (const Case& c : cases) {
        const QString probeCommand = u"./socket-probe "_s + c.arguments;
        if (c.printed == u"ok\n"_s) {
            EXPECT_EQ(printed(probeCommand), c.printed) << c.arguments.toStdString();
            continue;
        }
        const ToolResult r = kitCall(command(probeCommand));
        EXPECT_TRUE(r.isError) << c.arguments.toStdString();
        EXPECT_EQ(localResult(r).output, c.printed + u"\n\nExit code: 1"_s) << c.arguments.toStdString();
    }
    // The system's own tool that makes namespaces fails as well.
    const ToolResult nested = kitCall(command(u"unshare --user --map-root-user true"_s));
    EXPECT_TRUE(nested.isError) << localResult(nested).output.toStdString();
}

// A display server of the test's own, which X clients on the host reach: a sandboxed command
// cannot, so it can neither drive the program's window nor take a picture of the screen.
TEST_F(ShellToolsTest, TheDisplayIsOutOfReach) {
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    const QString xdotool = QStandardPaths::findExecutable(u"xdotool"_s);
    if (xvfb.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    const QByteArray program = QFile::encodeName(xvfb);
    const char* argv[] = {program.constData(), "-displayfd", "3",          "-nolisten", "tcp",
                          "-screen",           "0",          "320x240x24", nullptr};
    pid_t server = -1;
    const int spawned =
        ::posix_spawn(&server, program.constData(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    ASSERT_EQ(spawned, 0);
    // The server writes its display number once it listens (and closes the pipe if it cannot).
    QByteArray number;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    struct Stop {
        pid_t pid;
        ~Stop() {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    } stop{server};
    ASSERT_FALSE(number.isEmpty()) << "the display server did not start";
    const QString display = u":"_s + QString::fromLatin1(number);

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    host.setProcessEnvironment(env);
    host.start(xdotool, {u"getdisplaygeometry"_s});
    host.waitForFinished(30000);
    ASSERT_EQ(QString::fromUtf8(host.readAllStandardOutput()), u"320 240\n"_s);

    const ToolResult r = kitCall(command(u"DISPLAY="_s + display + u" xdotool getdisplaygeometry"_s));
    EXPECT_TRUE(r.isError);
    EXPECT_FALSE(localResult(r).output.contains(u"320 240"_s)) << localResult(r).output.toStdString();
}

TEST_F(ShellToolsTest, WithoutAFolderCommandsRunInAScratchFolderThatGoes) {
    settings.remove(FilesFolder::settingsKey);
    const QString where = printed(u"pwd; echo x > f"_s).trimmed();
    EXPECT_TRUE(where.startsWith(home.filePath(u"scratch/run-"_s))) << where.toStdString();
    EXPECT_FALSE(QFileInfo::exists(where));
}

TEST(ShellSandboxTest, WithoutTheSandboxNothingRuns) {
    QTemporaryDir home;
    FilesFolder folder(nullptr);
    ShellTools shell(folder, home.filePath(u"no-bwrap"_s), home.filePath(u"scratch"_s));
    model::ManualClock clock;
    TarvikToolKit kit(clock);
    registerLocalBashProvider(kit, shell);
    const ToolResult r = *finish(kit.invoke(u"local_bash_exec"_s, command(u"touch /tmp/x"_s), u"c"_s));
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.errorType, u"permission"_s);
    EXPECT_FALSE(r.helpUrl);
    EXPECT_TRUE(std::get<QString>(r.output).contains(u"bubblewrap"_s));
}

} // namespace
} // namespace tarvik::device
