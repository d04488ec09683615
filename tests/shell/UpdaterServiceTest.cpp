/*
 * Runs the updater against a shell script that plays the release tool, so child processes,
 * arguments and exit codes are real while the answers are scripted. A test describes the answers
 * in a ToolScript, the fixture writes them out as an executable in a temporary folder, and the
 * updater is pointed at it. Each run adds its arguments to a file that calls() reads back. Timers
 * follow a manual clock, but the script runs in real time, so tests wait for a state or a count
 * before they compare.
 */
#include "shell/updater/UpdaterService.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "support/WaitUntil.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = UpdaterService::Kind;

// A stand-in release tool: a shell script that records its arguments and answers each command
// with a scripted status and output, run as a real child process.
struct ToolScript {
    // The default is success with no output. The output is placed between single quotes in the
    // script, so it must not contain one.
    struct Answer {
        int status = 0;
        QByteArray output;
    };
    // Tests fill these by position, as in {{0, newer}, {0, staged}, {}}: a new order here would
    // silently swap the answers.
    Answer check, stage, activate;
    // The stage waits until a file named "go" appears beside the tool.
    bool stageWaitsForGo = false;
    // The answer of the second and later checks, when it differs from the first.
    std::optional<Answer> laterCheck = std::nullopt;
};

struct UpdaterFixture {
    // With the default build of 41, the build 42 in the scripted answers is a newer one.
    explicit UpdaterFixture(const ToolScript& tool, qint64 build = 41)
        : appDefaults(dir.path(), model::Settings::Kind::app) {
        QDir(dir.path()).mkpath(u"bundle"_s);
        writeTool(tool);
        UpdaterService::Options o;
        o.appDefaults = &appDefaults;
        o.clock = &clock;
        o.daemonPath = dir.filePath(u"tarvikd"_s);
        o.bundlePath = dir.filePath(u"bundle"_s);
        o.stagingDirectory = dir.filePath(u"updates"_s);
        o.currentBuild = build;
        o.quit = [this] { ++quits; };
        o.alert = [this] { ++alerts; };
        updater = std::make_unique<UpdaterService>(std::move(o));
    }

    // Writes one branch of a shell "case" for each command, chosen by the second argument. An
    // answer of {2, {"error":"disk full"}} for the stage becomes: stage) printf '%s'
    // '{"error":"disk full"}'; exit 2;; and printf's '%s' passes percent signs and backslashes
    // through untouched.
    void writeTool(const ToolScript& tool) {
        auto answer = [](const ToolScript::Answer& a) {
            QByteArray out = "printf '%s' '" + a.output + "'; exit " + QByteArray::number(a.status) + ";;";
            return out;
        };
        QFile f(dir.filePath(u"tarvikd"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The call is recorded before the command is answered, so a stage that is still waiting is
        // already listed, and a test that has seen an answer can rely on the record.
        f.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/calls\"\ncase \"$2\" in\n");
        if (tool.laterCheck) {
            // The first check to make the folder (made at once: one check only) gets the first answer.
            f.write("check) if mkdir \"$(dirname \"$0\")/checked\" 2>/dev/null; then ");
            QByteArray first = answer(tool.check);
            first.chop(2); // the case's ";;" goes after the "fi"
            QByteArray later = answer(*tool.laterCheck);
            later.chop(2);
            // Without their ";;" both answers fit inside the if: "then printf ...; exit 0; else
            // printf ...; exit 0; fi;;". A ";;" left before the "else" would be a syntax error.
            f.write(first + "; else " + later + "; fi;;\n");
        } else {
            f.write("check) " + answer(tool.check) + "\n");
        }
        // Written in pieces so that the optional wait comes before the answer in the same branch.
        f.write("stage) ");
        if (tool.stageWaitsForGo)
            f.write("while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.01; done; ");
        f.write(answer(tool.stage) + "\n");
        f.write("activate) " + answer(tool.activate) + "\n");
        f.write("esac\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // One line for each run, in order; no file means that the tool was never run. Arguments are
    // joined by spaces, so one that contains a space can't be told from two.
    QStringList calls() const {
        QFile f(dir.filePath(u"calls"_s));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    void check(bool userInitiated = false) {
        bool done = false;
        // Everything the coroutine needs is a parameter, since the lambda object is gone before
        // the coroutine ends.
        auto task = [](UpdaterService& u, bool user, bool& flag) -> QCoro::Task<void> {
            co_await u.checkForUpdates(user);
            flag = true;
        }(*updater, userInitiated, done);
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done; }));
    }

    // Declared first because the settings are built from its path; the updater comes after the
    // clock and settings it uses, and so is destroyed before them.
    QTemporaryDir dir;
    model::ManualClock clock;
    model::Settings appDefaults;
    std::unique_ptr<UpdaterService> updater;
    int quits = 0;
    int alerts = 0;
};

const QByteArray newer =
    R"({"update_available":true,"version":"1.4.0","build":42,"notes_url":"https://x/notes"})";
// No test creates this folder: the updater takes the path from the tool and hands it back on
// activate without needing it to exist.
const QByteArray staged = R"({"staged":true,"staged_path":"/tmp/stage/42-abc"})";

TEST(UpdaterServiceTest, NewerBuildIsStagedAndReady) {
    UpdaterFixture f({{0, newer}, {0, staged}, {}});
    QSignalSpy states(f.updater.get(), &UpdaterService::stateChanged);
    f.check();
    const auto& s = f.updater->state();
    EXPECT_EQ(s.kind, Kind::ready);
    EXPECT_EQ(s.version, u"1.4.0"_s);
    EXPECT_EQ(s.build, 42);
    EXPECT_EQ(s.stagedPath, u"/tmp/stage/42-abc"_s);
    EXPECT_EQ(s.notesURL, u"https://x/notes"_s);
    EXPECT_EQ(states.count(), 3); // checking, downloading, ready
    const QStringList calls = f.calls();
    ASSERT_EQ(calls.size(), 2);
    // The whole command line is compared, since the order and spelling of the options are what the
    // tool is given. The stage repeats the check's options and adds the destination.
    EXPECT_EQ(calls[0], u"release check --product tarvik-mac --channel edge --current-build 41"_s);
    EXPECT_EQ(calls[1], u"release stage --product tarvik-mac --channel edge --current-build 41 --dest "_s +
                            f.dir.filePath(u"updates"_s));
    EXPECT_EQ(f.updater->checkMenuTitle(), u"Update to 1.4.0 Ready"_s);
}

TEST(UpdaterServiceTest, OverlappingChecksShareOneStageRun) {
    ToolScript tool{{0, newer}, {0, staged}, {}};
    tool.stageWaitsForGo = true;
    // The second check hears of a build newer still, so that its state is a change of its own.
    tool.laterCheck = ToolScript::Answer{0, R"({"update_available":true,"version":"1.4.1","build":43})"};
    UpdaterFixture f(tool);
    int downloading = 0;
    // Adds one for each change that leaves the updater downloading, so 2 means that both checks
    // have got that far.
    QObject::connect(f.updater.get(), &UpdaterService::stateChanged,
                     [&] { downloading += f.updater->kind() == Kind::downloading; });
    int finished = 0;
    auto check = [](UpdaterService& u, int& done) -> QCoro::Task<void> {
        co_await u.checkForUpdates(false);
        ++done;
    };
    auto first = check(*f.updater, finished);
    auto second = check(*f.updater, finished);
    // Both checks have their answer and have gone on to the stage; only then may it end.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return downloading == 2; }));
    // The file's existence is the signal; its content doesn't matter. It stays in place, so the
    // later check's stage doesn't wait.
    QFile go(f.dir.filePath(u"go"_s));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(f.calls().filter(u"release stage"_s).size(), 1);
    EXPECT_EQ(f.updater->kind(), Kind::ready);
    EXPECT_EQ(f.updater->state().stagedPath, u"/tmp/stage/42-abc"_s);

    // Once it has ended, the next check stages again.
    f.check();
    EXPECT_EQ(f.calls().filter(u"release stage"_s).size(), 2);
}

TEST(UpdaterServiceTest, OutcomesOfCheckAndStage) {
    struct Case {
        const char* name;
        ToolScript tool;
        bool userInitiated;
        Kind kind;
        // Compared in full, so an empty text means that no message may be set.
        const char* message;
        int alerts;
    };
    // An update counts only when the flag is the JSON value true; the text "true" and unreadable
    // output with exit status 0 both mean up to date. On a non-zero exit the tool's error is the
    // message, except that a 404 means up to date, and without any output the exit code is named.
    // An alert is raised only for a failure the user asked about: "error text" fails in the
    // background and raises none.
    const Case cases[] = {
        {"nothing newer", {{0, R"({"update_available":false})"}, {}, {}}, true, Kind::upToDate, "", 0},
        {"text true is not true",
         {{0, R"({"update_available":"true"})"}, {}, {}},
         true,
         Kind::upToDate,
         "",
         0},
        {"no JSON at all", {{0, "garbage"}, {}, {}}, true, Kind::upToDate, "", 0},
        {"stage says up to date",
         {{0, newer}, {0, R"({"staged":false,"reason":"up to date"})"}, {}},
         true,
         Kind::upToDate,
         "",
         0},
        {"404 is up to date",
         {{1, R"({"error":"manifest: status code 404"})"}, {}, {}},
         true,
         Kind::upToDate,
         "",
         0},
        {"error text",
         {{1, R"({"error":"signature mismatch"})"}, {}, {}},
         false,
         Kind::failed,
         "signature mismatch",
         0},
        {"silent failure, user asked", {{3, ""}, {}, {}}, true, Kind::failed, "tarvikd exited with 3", 1},
        {"stage failure",
         {{0, newer}, {2, R"({"error":"disk full"})"}, {}},
         true,
         Kind::failed,
         "disk full",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterFixture f(c.tool);
        f.check(c.userInitiated);
        EXPECT_EQ(f.updater->kind(), c.kind);
        EXPECT_EQ(f.updater->state().message, QString::fromUtf8(c.message));
        EXPECT_EQ(f.alerts, c.alerts);
        if (c.kind == Kind::upToDate) {
            // Equality holds because the manual clock doesn't move during the check.
            EXPECT_EQ(f.updater->state().checkedAt, f.clock.now());
        }
    }
}

TEST(UpdaterServiceTest, MissingVersionAndBuildStillStage) {
    UpdaterFixture f({{0, R"({"update_available":true})"}, {0, R"({"staged":false})"}, {}});
    // Copies each state as it is announced, because the updater keeps just the latest one.
    QList<UpdaterService::State> seen;
    QObject::connect(f.updater.get(), &UpdaterService::stateChanged, [&] { seen << f.updater->state(); });
    f.check();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[1].kind, Kind::downloading);
    // The flag alone starts the stage. A missing version is shown as "?" and a missing build is 0,
    // though 0 is below the running 41.
    EXPECT_EQ(seen[1].version, u"?"_s);
    EXPECT_EQ(seen[1].build, 0);
    EXPECT_EQ(f.calls().size(), 2);
}

TEST(UpdaterServiceTest, NoToolOrReadOnlyInstallIsUnavailable) {
    UpdaterFixture f({});
    // Removed after the updater was built, so the tool has to be looked for when the check runs.
    QFile::remove(f.dir.filePath(u"tarvikd"_s));
    f.check();
    EXPECT_EQ(f.updater->kind(), Kind::unavailable);
    EXPECT_EQ(f.updater->state().message, u"This build has no tarvikd embedded"_s);

    UpdaterFixture ro({{0, newer}, {}, {}});
    // The bundle sits in this folder, and replacing it would mean writing here.
    QFile(ro.dir.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(ro.dir.path()).isWritable()) {
        GTEST_SKIP() << "running as root: a read-only folder stays writable";
    }
    ro.check();
    EXPECT_EQ(ro.updater->kind(), Kind::unavailable);
    EXPECT_TRUE(
        ro.updater->state().message.startsWith(u"Tarvik can't update itself where it's installed ("_s));
    // Write permission is needed again so that the temporary folder can be deleted.
    QFile(ro.dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ro.calls().isEmpty());
}

TEST(UpdaterServiceTest, ActivateQuitsOnlyOnSuccess) {
    UpdaterFixture f({{0, newer}, {0, staged}, {1, R"({"error":"install /opt/tarvik: Permission denied"})"}});
    f.updater->restartNow(); // not ready: nothing
    EXPECT_TRUE(f.calls().isEmpty());
    f.check();
    ASSERT_EQ(f.updater->kind(), Kind::ready);
    f.updater->restartNow();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.updater->kind() == Kind::failed; }));
    EXPECT_EQ(f.updater->state().message,
              u"Could not start the installer: install /opt/tarvik: Permission denied"_s);
    EXPECT_EQ(f.quits, 0);
    // Activate gets the path the stage reported and the installed folder from the options.
    EXPECT_EQ(f.calls().last(), u"release activate --staged /tmp/stage/42-abc --target "_s +
                                    f.dir.filePath(u"bundle"_s) + u" --relaunch"_s);

    UpdaterFixture ok({{0, newer}, {0, staged}, {0, R"({"activated":"/opt/tarvik","relaunched":true})"}});
    ok.check();
    ok.updater->restartNow();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return ok.quits == 1; }));
    // Success isn't a state of its own: the updater stays ready while the application quits.
    EXPECT_EQ(ok.updater->kind(), Kind::ready);
}

TEST(UpdaterServiceTest, ScheduleStartsOnceAndChecksAfterEightSeconds) {
    UpdaterFixture f({{0, R"({"update_available":false})"}, {}, {}});
    f.updater->start();
    f.updater->start();
    f.clock.advance(std::chrono::milliseconds(7999));
    EXPECT_TRUE(f.calls().isEmpty());
    f.clock.advance(std::chrono::milliseconds(1));
    // The state is awaited before the calls are counted: by then the script has recorded its run.
    // A second schedule from the second start() would have made it two.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.updater->kind() == Kind::upToDate; }));
    EXPECT_EQ(f.calls().size(), 1);
}

TEST(UpdaterServiceTest, ChannelIsStoredAndEveryChoiceChecks) {
    UpdaterFixture f({{0, R"({"update_available":false})"}, {}, {}});
    EXPECT_EQ(f.updater->channel(), u"edge"_s);
    QSignalSpy channel(f.updater.get(), &UpdaterService::channelChanged);
    // Choosing the channel already in use still stores it and runs a check; only the change signal
    // is left out.
    f.updater->setChannel(u"edge"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.calls().size() == 1; }));
    EXPECT_EQ(channel.count(), 0);
    EXPECT_EQ(f.appDefaults.text(QString(UpdaterService::channelKey)), u"edge"_s);
    // One recorded call shows just that the script has begun. The first check must end before the
    // next choice, or the two would overlap.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.updater->kind() == Kind::upToDate; }));
    f.updater->setChannel(u"stable"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.calls().size() == 2; }));
    EXPECT_EQ(channel.count(), 1);
    EXPECT_TRUE(f.calls().last().contains(u"--channel stable"_s));
}

TEST(UpdaterServiceTest, BuildNumbers) {
    // The whole text must be a number: "123abc" gives 0, not 123, and the space in " 7" isn't
    // trimmed. A sign is accepted. Only the first entry names its type; the others take it from
    // there.
    for (auto [text, n] : {std::pair{"123abc", 0}, {"", 0}, {"+42", 42}, {"-3", -3}, {"7", 7}, {" 7", 0}}) {
        EXPECT_EQ(UpdaterService::parseBuild(QString::fromUtf8(text)), n) << text;
    }
}

} // namespace
} // namespace tarvik::shell
