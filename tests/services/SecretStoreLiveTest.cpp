// The keychain store against a real Secret Service: a private session bus with its own keyring
// daemon in a temporary home, so the user's keyring is never touched. The test re-runs itself inside
// that session; where the bus or the daemon cannot start, it skips.

#include "model/core/Settings.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tarvik::services;

namespace {

// Set in the environment of the re-run. Its presence alone, whatever the value, makes the test run
// the checks instead of starting another session.
constexpr char kChildMarker[] = "TARVIK_SECRET_SERVICE_SESSION";
// Exit code with which the session's shell script reports that the daemon did not start. It has to
// differ from 0 and 1, the codes a GoogleTest run ends with.
constexpr int kNoSecretService = 77;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// A failed ASSERT only leaves this function, but it still marks the test as failed, so the child
// exits with a non-zero code that the parent sees.
void runInsideSession() {
    // A service name of its own, so parallel runs never see each other's items.
    const QString service = q("tarvik-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    KeychainSecretStore store(service, std::chrono::seconds(20));
    const QString key = q("tarvik_auth_token_0123456789ab");

    const SecretRead none = store.read(key);
    ASSERT_EQ(none.status, SecretRead::Status::missing);

    ASSERT_TRUE(store.write(key, QByteArray("tok-1")));
    SecretRead read = store.read(key);
    ASSERT_EQ(read.status, SecretRead::Status::found);
    EXPECT_EQ(read.value, QByteArray("tok-1"));

    // A second write replaces the item in place.
    ASSERT_TRUE(store.write(key, QByteArray("tok-\xc3\xa9")));
    // The two bytes c3 a9 lie outside ASCII, so this also checks that values come back byte for
    // byte.
    read = store.read(key);
    ASSERT_EQ(read.status, SecretRead::Status::found);
    EXPECT_EQ(read.value, QByteArray("tok-\xc3\xa9"));

    // Items of another service name are other items.
    KeychainSecretStore other(service + q("-other"), std::chrono::seconds(20));
    EXPECT_EQ(other.read(key).status, SecretRead::Status::missing);

    // Through the token store, as the application uses it.
    QTemporaryDir dir;
    tarvik::model::Settings shared(dir.path(), tarvik::model::Settings::Kind::shared);
    tarvik::model::Settings app(dir.path(), tarvik::model::Settings::Kind::app);
    TokenStore tokens(store, shared, app);
    tokens.saveToken(q("tok-2"), key);
    tokens.resetMemo();
    EXPECT_EQ(tokens.readToken(key), q("tok-2"));

    EXPECT_TRUE(store.remove(key));
    EXPECT_EQ(store.read(key).status, SecretRead::Status::missing);
    EXPECT_TRUE(store.remove(key)) << "removing a missing item is not an error";
}

} // namespace

TEST(SecretStoreLive, ItemsRoundTripThroughTheSecretService) {
    if (qEnvironmentVariableIsSet(kChildMarker)) {
        runInsideSession();
        return;
    }
    const QString bus = QStandardPaths::findExecutable(q("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(q("gnome-keyring-daemon"));
    if (bus.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(q("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The XDG rules require a runtime directory that only its owner can access, hence mode 0700.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited address would lead to the user's own bus; dbus-run-session sets a new one for
    // its children.
    env.remove(q("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(q("HOME"), home.path());
    env.insert(q("XDG_DATA_HOME"), home.filePath(q("data")));
    env.insert(q("XDG_CONFIG_HOME"), home.filePath(q("config")));
    env.insert(q("XDG_RUNTIME_DIR"), runtime);
    env.insert(QString::fromLatin1(kChildMarker), q("1"));

    QProcess session;
    session.setProcessEnvironment(env);
    // One readAll must yield both the bus's start-up errors and the GoogleTest result lines, which
    // are searched below.
    session.setProcessChannelMode(QProcess::MergedChannels);
    // $1 is the daemon and $2 this test program. The password is piped in without a newline, which
    // would otherwise count as part of it. arg() fills in %1 and leaves %s alone, and exec makes
    // the test's exit code that of the session.
    const QString script =
        q("printf '%s' test-password | \"$1\" --unlock --components=secrets >/dev/null 2>&1 "
          "|| exit %1; exec \"$2\" --gtest_filter=SecretStoreLive.*")
            .arg(kNoSecretService);
    // The second "sh" becomes $0 of the script, which shifts the daemon to $1 and the program to
    // $2.
    session.start(
        bus, {q("--"), q("sh"), q("-c"), script, q("sh"), keyring, QCoreApplication::applicationFilePath()});
    if (!session.waitForStarted(10000))
        GTEST_SKIP() << "dbus-run-session could not be started";
    const bool finished = session.waitForFinished(90000);
    const QString output = QString::fromUtf8(session.readAll());
    if (!finished) {
        session.kill();
        // Reaps the killed process, so that the QProcess is not destroyed while it is still
        // running.
        session.waitForFinished();
        FAIL() << "the Secret Service session did not finish:\n" << output.toStdString();
    }
    // An exit code means something only after a normal exit, so a crash falls through to the
    // expectations below.
    if (session.exitStatus() == QProcess::NormalExit && session.exitCode() == kNoSecretService)
        GTEST_SKIP() << "no Secret Service could be started:\n" << output.toStdString();
    if (session.exitStatus() == QProcess::NormalExit && session.exitCode() != 0 &&
        output.contains(q("Failed to start message bus")))
        GTEST_SKIP() << "no session bus could be started:\n" << output.toStdString();
    EXPECT_EQ(session.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    // A filter that matches no test also exits with 0, so the result line is needed to prove that
    // the child ran this one.
    EXPECT_TRUE(output.contains(q("[  PASSED  ] 1 test"))) << output.toStdString();
}
