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
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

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

// Why the sandbox cannot run a command on this machine (a chroot, or a container that allows no
// namespaces), or nothing when it can. Asked once.
std::optional<QString> sandboxUnavailable() {
    static const std::optional<QString> reason = [] {
        QTemporaryDir scratch;
        const ShellResult r = runShellCommandNow(u"true"_s, std::nullopt, 10000,
                                                 {ShellSandbox::findBwrap(), std::nullopt, scratch.path()});
        return r.exitCode == 0 ? std::nullopt : std::optional<QString>(r.stderrText);
    }();
    return reason;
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
    // Working folders outside the picked folder are not entered.
    EXPECT_EQ(printed(u"pwd"_s, u"/etc"_s), picked() + u'\n');
    EXPECT_EQ(printed(u"pwd"_s, u"../"_s), picked() + u'\n');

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
