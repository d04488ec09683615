// The store's part of the composition root: installed while it lives, drafts filed under the
// signed-in account, and sign-out empties the disk cache.

#include "store/StoreServices.h"

#include "model/core/Clock.h"
#include "services/AppServices.h"
#include "services/NetworkMonitor.h"
#include "services/auth/AuthService.h"
#include "services/icons/IconService.h"
#include "services/secrets/MemorySecretStore.h"
#include "store/cache/CacheService.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::store {
namespace {

// start() does nothing, so the tests don't depend on the network of the machine they run on.
struct QuietMonitor : services::NetworkMonitor {
    void start() override {}
};

class StoreServicesTest : public ::testing::Test {
  protected:
    StoreServicesTest() {
        services::AppServices::Parts parts;
        parts.settingsFolder = dir.filePath(QStringLiteral("config"));
        parts.secrets = std::make_unique<services::MemorySecretStore>();
        // Handed over as a plain pointer to a fixture member, so the clock has to outlive root.
        parts.clock = &clock;
        parts.monitor = std::make_unique<QuietMonitor>();
        parts.logLineWriter = [](const QString&) {};
        root = std::make_unique<services::AppServices>(std::move(parts));
    }
    QTemporaryDir dir;
    model::ManualClock clock;
    // Declared last and so destroyed first, while the clock and the folder it was given still
    // exist.
    std::unique_ptr<services::AppServices> root;
};

TEST_F(StoreServicesTest, InstalledWhileItLives) {
    {
        // The block ends the store's life while root lives on, so the checks after it see what the
        // destructor took back.
        StoreServices store(*root, dir.filePath(QStringLiteral("cache")));
        EXPECT_EQ(CacheService::shared(), &store.cache());
        EXPECT_EQ(ComposerDraftStore::shared(), &store.drafts());
        EXPECT_EQ(ComposerDraftSaver::shared(), &store.draftSaver());
        EXPECT_EQ(services::IconService::shared(), &store.icons());
        EXPECT_TRUE(root->auth().hooks().clearDiskCache);
    }
    EXPECT_EQ(CacheService::shared(), nullptr);
    EXPECT_EQ(ComposerDraftStore::shared(), nullptr);
    // A hook left in place would run at the next sign-out, after the cache it clears was
    // destroyed.
    EXPECT_FALSE(root->auth().hooks().clearDiskCache);
}

TEST_F(StoreServicesTest, SignOutEmptiesTheDiskCache) {
    StoreServices store(*root, dir.filePath(QStringLiteral("cache")));
    const QString stray = QDir(store.cache().cacheDirectory()).filePath(QStringLiteral("left-over.json"));
    QCoro::waitFor(store.cache().loadIcons()); // the worker has made the folder
    {
        // The block closes the file before sign-out, so its content is written and no open handle
        // stands in the way of its removal.
        QFile file(stray);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    // Returns without waiting for the disk, which is why the file can't be checked straight after
    // it.
    root->auth().signOutAll();
    // The clearing runs on the cache's worker; an operation queued after it waits for it.
    QCoro::waitFor(store.cache().loadIcons());
    EXPECT_FALSE(QFile::exists(stray));
}

TEST_F(StoreServicesTest, DraftsAreFiledUnderTheSignedInUser) {
    StoreServices store(*root, dir.filePath(QStringLiteral("cache")));
    model::User ada;
    ada.id = QStringLiteral("u-ada");
    root->auth().setCurrentUser(ada);
    const auto context = ComposerDraftStore::Context::scene(QStringLiteral("s1"));
    store.drafts().save(QStringLiteral("hello"), context);
    EXPECT_EQ(store.drafts().load(context), QStringLiteral("hello"));
    // The context stays the same and only the user goes. That load() now finds nothing shows that
    // the account is part of what a draft is filed under.
    root->auth().setCurrentUser(std::nullopt);
    EXPECT_EQ(store.drafts().load(context), std::nullopt) << "another account's drafts are not shown";
}

} // namespace
} // namespace tarvik::store
