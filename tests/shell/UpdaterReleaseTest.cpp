// The updater against the real release tool: a tarvikd built to trust the test release key under
// tests/shell/release, a release server on loopback serving a signed manifest and a signed bundle,
// and the updater's check, stage and activate run end to end.
#include "shell/updater/UpdaterService.h"

#include "daemon/fixtures/release/ReleaseArchive.h"
#include "daemon/fixtures/release/ReleaseServer.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "support/WaitUntil.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = UpdaterService::Kind;

// The paths come in as macros and are fixed when the test is compiled. The first two are run as
// programs; the key's path is handed to both of them.
const QString kTool = QStringLiteral(TARVIKD_TESTKEY_BINARY);
const QString kBundleSign = QStringLiteral(TARVIK_BUNDLE_SIGN_TESTKEY_BINARY);
const QString kTestKey = QStringLiteral(TARVIK_TEST_RELEASE_KEY);
// The signature's path is the manifest's plus ".minisig"; change the two together. A channel with
// nothing published counts as up to date, so a wrong manifest path wouldn't show as a failed
// check.
constexpr const char* kManifestPath = "/channels/tarvik-mac/edge.json";
constexpr const char* kSignaturePath = "/channels/tarvik-mac/edge.json.minisig";

// A file that can't be opened reads as empty, so a test can poll for one that another process has
// yet to write.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders and replaces what the file held. The ASSERT leaves only this function:
// the test is marked as failed, but the caller runs on.
void writeFile(const QString& path, const QByteArray& data, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    // Closed before it is run: the data must be flushed, and Linux refuses to execute a file still
    // open for writing.
    f.close();
    if (executable) {
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ReadOther);
    }
}

// Runs one of the release programs to its end; its standard output.
QByteArray runTool(const QString& program, const QStringList& arguments) {
    // ASSERT can't be used in a function that returns a value, so callers go on after a failure.
    // On a non-zero exit the failure message has already drained the output, and the caller gets
    // an empty array.
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A release: the bundle "Tarvik.app" (its launcher writes a mark when it is started), signed for
// the release team, zipped, and a manifest naming the archive, signed with the test key.
struct Release {
    QByteArray archive;
    QByteArray manifest;
    QByteArray signature;
};

struct UpdaterReleaseFixture {
    // The script tells commands apart by their second argument. "release check ..." has "check"
    // there, so "--base" and the loopback address are added at the end; "release activate ..."
    // goes through unchanged. With exec the tool takes the shell's place, so its output and exit
    // status reach the updater as they are.
    UpdaterReleaseFixture()
        : appDefaults(dir.filePath(u"settings"_s), model::Settings::Kind::app) {
        // The installed application that activate replaces.
        writeFile(dir.filePath(u"bundle/AppRun"_s), "#!/bin/sh\nexit 0\n", true);
        // The updater asks the built-in release server; this one points the real tool at loopback.
        writeFile(dir.filePath(u"bin/tarvikd"_s),
                  "#!/bin/sh\ncase \"$2\" in\ncheck|stage) exec '" + kTool.toUtf8() + "' \"$@\" --base " +
                      QByteArray::fromStdString(server.base()) + ";;\n*) exec '" + kTool.toUtf8() +
                      "' \"$@\";;\nesac\n",
                  true);
        UpdaterService::Options o;
        o.appDefaults = &appDefaults;
        o.clock = &clock;
        o.daemonPath = dir.filePath(u"bin/tarvikd"_s);
        o.bundlePath = dir.filePath(u"bundle"_s);
        o.stagingDirectory = dir.filePath(u"updates"_s);
        // The tests count from this build: 42 is newer, 41 is the same.
        o.currentBuild = 41;
        o.quit = [this] { ++quits; };
        o.alert = [] {};
        updater = std::make_unique<UpdaterService>(std::move(o));
    }

    // Each step covers the bytes of the one before, so their order is fixed: the bundle is signed,
    // then zipped, then the archive's hash and size go into the manifest, and the manifest is
    // signed last. makeRelease(42) gives version "2.0.42" and build 42. The counter gives each
    // call a folder of its own, so one fixture can make several releases.
    Release makeRelease(std::uint64_t build) {
        const QString tree = dir.filePath(u"tree-"_s + QString::number(++trees));
        const QString app = tree + u"/Tarvik.app"_s;
        writeFile(app + u"/AppRun"_s,
                  "#!/bin/sh\necho " + QByteArray::number(build) + " > '" + mark().toUtf8() + "'\n", true);
        writeFile(app + u"/lib/data.txt"_s, "build " + QByteArray::number(build));
        runTool(kBundleSign, {u"--bundle"_s, app, u"--secret-key"_s, kTestKey, u"--team"_s,
                              QStringLiteral(TARVIKD_RELEASE_TEAM_ID), u"--password"_s, QString()});
        Release r;
        r.archive = QByteArray::fromStdString(release_test::zip_tree(tree.toStdString()));
        const QByteArray sha = QCryptographicHash::hash(r.archive, QCryptographicHash::Sha256).toHex();
        // The raw strings open and close JSON quotes across the pieces: the version is quoted,
        // build and size are bare numbers. The last three braces close the artifact, the artifacts
        // and the manifest.
        r.manifest = R"({"product":"tarvik-mac","channel":"edge","version":"2.0.)" +
                     QByteArray::number(build) + R"(","build":)" + QByteArray::number(build) +
                     R"(,"notes_url":"https://example.test/notes","artifacts":{"linux-x86_64":{"url":")" +
                     QByteArray::fromStdString(server.base()) + R"(/artifact.zip","sha256":")" + sha +
                     R"(","size":)" + QByteArray::number(r.archive.size()) + "}}}";
        r.signature = sign(r.manifest);
        return r;
    }

    // The tool signs files, not text, so the bytes go through a numbered file and the signature is
    // read from beside it. The signature fits only these exact bytes.
    QByteArray sign(const QByteArray& text) {
        const QString in = dir.filePath(u"manifest-"_s + QString::number(++signatures));
        writeFile(in, text);
        runTool(kTool, {u"release"_s, u"sign"_s, u"--key-file"_s, kTestKey, u"--in"_s, in, u"--out"_s,
                        in + u".minisig"_s, u"--password"_s, QString()});
        return readAll(in + u".minisig"_s);
    }

    // Serves the parts as they are, without signing or hashing again, so a release changed by a
    // test goes out with its old signature and hash.
    void publish(const Release& r) {
        server.put(kManifestPath, r.manifest.toStdString());
        server.put(kSignaturePath, r.signature.toStdString());
        server.put("/artifact.zip", r.archive.toStdString());
    }

    void check() {
        bool done = false;
        // The updater and the flag are parameters, not captures: the lambda is a temporary, gone
        // while the coroutine may still be suspended, and captures would go with it.
        auto task = [](UpdaterService& u, bool& flag) -> QCoro::Task<void> {
            co_await u.checkForUpdates(false);
            flag = true;
        }(*updater, done);
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done; }, std::chrono::seconds(60)));
    }

    QString mark() const { return dir.filePath(u"relaunched"_s); }

    // The order matters: dir must exist before appDefaults is built from it, and the updater,
    // declared after the clock and settings it points to, is destroyed before them.
    QTemporaryDir dir;
    release_test::ReleaseServer server;
    model::ManualClock clock;
    model::Settings appDefaults;
    std::unique_ptr<UpdaterService> updater;
    int quits = 0;
    int trees = 0;
    int signatures = 0;
};

TEST(UpdaterReleaseTest, NewerBuildIsStagedActivatedAndRelaunched) {
    UpdaterReleaseFixture f;
    f.publish(f.makeRelease(42));
    f.check();
    const auto& s = f.updater->state();
    ASSERT_EQ(s.kind, Kind::ready) << s.message.toStdString();
    EXPECT_EQ(s.version, u"2.0.42"_s);
    EXPECT_EQ(s.build, 42);
    EXPECT_EQ(s.notesURL, u"https://example.test/notes"_s);
    // The folder's name goes on after "42-" with a part the test can't know, so only the path's
    // start and end are compared.
    EXPECT_TRUE(s.stagedPath.startsWith(f.dir.filePath(u"updates/42-"_s))) << s.stagedPath.toStdString();
    EXPECT_TRUE(s.stagedPath.endsWith(u"/Tarvik.app"_s));
    EXPECT_EQ(readAll(s.stagedPath + u"/lib/data.txt"_s), "build 42");

    f.updater->restartNow();
    // Waiting for failure too ends the test at once with the tool's message instead of after a
    // minute.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.quits == 1 || f.updater->kind() == Kind::failed; },
                                           std::chrono::seconds(60)));
    EXPECT_EQ(f.quits, 1) << f.updater->state().message.toStdString();
    // The installed folder is the new build, and the tool started it.
    EXPECT_EQ(readAll(f.dir.filePath(u"bundle/lib/data.txt"_s)), "build 42");
    // The relaunched launcher is a process of its own and may write its mark after the updater has
    // quit, hence the wait. The newline comes from echo.
    EXPECT_TRUE(
        tarvik::testing::waitUntil([&] { return readAll(f.mark()) == "42\n"; }, std::chrono::seconds(60)));
}

TEST(UpdaterReleaseTest, WhatTheToolRefusesOrFindsNothingIn) {
    struct Case {
        const char* name;
        std::function<void(UpdaterReleaseFixture&)> serve;
        Kind kind;
        const char* message; // its start
    };
    const Case cases[] = {
        {"the same build", [](UpdaterReleaseFixture& f) { f.publish(f.makeRelease(41)); }, Kind::upToDate,
         ""},
        {"no manifest", [](UpdaterReleaseFixture&) {}, Kind::upToDate, ""},
        {"manifest changed after signing",
         [](UpdaterReleaseFixture& f) {
             Release r = f.makeRelease(42);
             // The text stays valid JSON of the same length; just the signature no longer fits.
             r.manifest.replace("2.0.42", "2.0.99");
             f.publish(r);
         },
         Kind::failed, "manifest signature invalid"},
        {"archive changed after publishing",
         [](UpdaterReleaseFixture& f) {
             Release r = f.makeRelease(42);
             // The manifest and its signature still agree, so the check passes and the refusal
             // comes from the stage, which compares the archive's hash.
             r.archive.append("tampered");
             f.publish(r);
         },
         Kind::failed, "sha256 mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterReleaseFixture f;
        c.serve(f);
        f.check();
        EXPECT_EQ(f.updater->kind(), c.kind) << f.updater->state().message.toStdString();
        const QString message = f.updater->state().message;
        // Every string starts with the empty one, so a case without a message needs its own test
        // for emptiness.
        EXPECT_TRUE(*c.message ? message.startsWith(QString::fromUtf8(c.message)) : message.isEmpty())
            << message.toStdString();
        // Nothing half-staged is left behind.
        for (const QString& folder :
             QDir(f.dir.filePath(u"updates"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // An empty folder may remain. Where no stage ran and the updates folder is missing,
            // the list is empty and nothing is compared.
            EXPECT_TRUE(QDir(f.dir.filePath(u"updates/"_s + folder)).isEmpty()) << folder.toStdString();
        }
    }
}

TEST(UpdaterReleaseTest, FailedActivateKeepsTheApplicationAndItsInstall) {
    UpdaterReleaseFixture f;
    f.publish(f.makeRelease(42));
    f.check();
    ASSERT_EQ(f.updater->kind(), Kind::ready) << f.updater->state().message.toStdString();
    // Kept now, because the state is replaced when activate fails. Removing the folder after the
    // stage makes the tool itself refuse.
    const QString staged = f.updater->state().stagedPath;
    ASSERT_TRUE(QDir(staged).removeRecursively());

    f.updater->restartNow();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return f.updater->kind() == Kind::failed; },
                                           std::chrono::seconds(60)));
    EXPECT_EQ(f.updater->state().message, u"Could not start the installer: staged path missing: "_s + staged);
    EXPECT_EQ(f.quits, 0);
    EXPECT_EQ(readAll(f.dir.filePath(u"bundle/AppRun"_s)), "#!/bin/sh\nexit 0\n");
    EXPECT_FALSE(QFile::exists(f.mark()));
}

} // namespace
} // namespace tarvik::shell
