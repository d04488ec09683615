// The composition root: built over fakes, nothing touches the keychain before start(), start()
// restores the sign-in, every service is installed while the root lives and only then, and Qt's
// own messages reach the masked log.

#include "services/AppServices.h"

#include "AuthTestFixture.h"
#include "api/APIService.h"
#include "model/core/Settings.h"
#include "services/NetworkMonitor.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/device/DeviceHeartbeatService.h"
#include "services/github/GitHubService.h"
#include "services/jobs/JobsService.h"
#include "services/secrets/MemorySecretStore.h"
#include "services/upload/UploadService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::services::testing {
namespace {

// The empty start() leaves the real network of the machine unwatched, so its connection can't
// change what these tests see.
struct QuietMonitor : NetworkMonitor {
    void start() override {}
};

class AppServicesTest : public ::testing::Test {
  protected:
    // Builds the root over the temporary folder; `secrets` watches the keychain it was given.
    std::unique_ptr<AppServices> build() {
        auto store = std::make_unique<MemorySecretStore>();
        // Ownership of the store moves on below, and `store` is null after that, so the plain
        // pointer is taken first. It points into the root's parts and may be read only while the
        // root is alive.
        secrets = store.get();
        // Filling the store must not count as reading it: the first test puts a token here and
        // still expects readCount() to be 0 after build().
        for (const auto& [key, value] : keychain)
            store->put(key, value);
        AppServices::Parts parts;
        parts.settingsFolder = dir.path();
        parts.secrets = std::move(store);
        // The clock is lent, not given away, and the log writer below holds `this`. The root must
        // therefore end before the fixture, which holds because each test keeps it in a local
        // variable.
        parts.clock = &clock;
        parts.monitor = std::make_unique<QuietMonitor>();
        parts.logLineWriter = [this](const QString& line) { lines.append(line); };
        return std::make_unique<AppServices>(std::move(parts));
    }

    QTemporaryDir dir;
    model::ManualClock clock;
    // Copied into the store by build(), so a test has to add its entries before that call.
    std::vector<std::pair<QString, QByteArray>> keychain;
    MemorySecretStore* secrets = nullptr;
    QStringList lines;
};

TEST_F(AppServicesTest, CreationOnlyBuildsAndStartRestoresTheSignIn) {
    // An account id is the server address, a bar and the user id. It has to match the stored
    // account record below, or the active id would name no account.
    const QString accountId = QStringLiteral("https://one.example|u1");
    {
        // What an earlier run left: the account, its cached user and its token.
        model::Settings shared(dir.path(), model::Settings::Kind::shared);
        model::Settings app(dir.path(), model::Settings::Kind::app);
        shared.setData(ServerConfig::accountsKey, model::plainJSONEncoder().encode(std::vector<ServerAccount>{
                                                      {QStringLiteral("https://one.example"), q("u1"),
                                                       q("Ada"), q("ada@mail.example"), std::nullopt}}));
        shared.setText(ServerConfig::activeAccountKey, accountId);
        // This store ends with the block, so a token put into it would never reach the root. The
        // cached user travels through the settings folder, the token through `keychain`.
        MemorySecretStore unused;
        TokenStore tokens(unused, shared, app);
        tokens.saveCachedUser(user("u1"), accountId);
    }
    keychain.emplace_back(authkeys::tokenKey(accountId), QByteArray("tok-1"));

    auto root = build();
    EXPECT_EQ(secrets->readCount(), 0) << "no keychain read before start()";
    // A cached user and a token are both waiting, yet building alone signs nobody in; that is left
    // to start().
    EXPECT_FALSE(root->auth().isAuthenticated());

    run(root->start());
    EXPECT_TRUE(root->auth().isAuthenticated());
    ASSERT_TRUE(root->auth().currentUser());
    EXPECT_EQ(root->auth().currentUser()->id, q("u1"));
    // The memo holds the token now: reading it asks the keychain no more.
    const int reads = secrets->readCount();
    // The API client gets its token through the authentication service, so this also shows that
    // the two are wired together.
    EXPECT_EQ(root->api().environment().currentToken(), q("tok-1"));
    EXPECT_EQ(secrets->readCount(), reads);
}

TEST_F(AppServicesTest, EveryServiceIsInstalledWhileTheRootLives) {
    // Checked before building, so that a pointer left by an earlier test can't pass for the one
    // installed here.
    EXPECT_EQ(AppServices::current(), nullptr);
    {
        auto root = build();
        EXPECT_EQ(AppServices::current(), root.get());
        // Addresses are compared, not values: shared() has to give the root's own object, and an
        // equal second one would not do.
        EXPECT_EQ(model::Settings::shared(), &root->sharedSettings());
        EXPECT_EQ(model::Settings::app(), &root->appSettings());
        EXPECT_EQ(ServerConfig::shared(), &root->serverConfig());
        EXPECT_EQ(api::APIService::shared(), &root->api());
        EXPECT_EQ(AuthService::shared(), &root->auth());
        EXPECT_EQ(LoggingService::shared(), &root->logging());
        EXPECT_EQ(UploadService::shared(), &root->uploads());
        EXPECT_EQ(JobsService::shared(), &root->jobs());
        EXPECT_EQ(GitHubService::shared(), &root->gitHub());
        EXPECT_EQ(DeviceHeartbeatService::shared(), &root->heartbeat());
        // The API client answers for the signed-in state through authentication.
        EXPECT_EQ(root->api().environment().currentServerURL(), root->auth().currentServerURL());
    }
    // The block has destroyed the root. A pointer that stayed set here would dangle and be picked
    // up by whatever asks for the service next.
    EXPECT_EQ(AppServices::current(), nullptr);
    EXPECT_EQ(model::Settings::shared(), nullptr);
    EXPECT_EQ(api::APIService::shared(), nullptr);
    EXPECT_EQ(AuthService::shared(), nullptr);
    EXPECT_EQ(LoggingService::shared(), nullptr);
}

TEST_F(AppServicesTest, QtsOwnMessagesReachTheLogMasked) {
    auto root = build();
    // The root has not been started, so Qt's messages must be caught from its creation on.
    qWarning("upload failed: Authorization: Bearer abc.def-123");
    ASSERT_FALSE(lines.isEmpty());
    // The two checks belong together: dropping the whole line would hide the token as well, so the
    // harmless part of the text must still be there.
    EXPECT_TRUE(lines.back().contains(QStringLiteral("upload failed"))) << lines.back().toStdString();
    EXPECT_FALSE(lines.back().contains(QStringLiteral("abc.def-123"))) << lines.back().toStdString();
}

} // namespace
} // namespace tarvik::services::testing
