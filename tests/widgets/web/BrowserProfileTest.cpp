// A browser cell's profile and cookie mirror: the profile identifier, the mirror's JSON, its start
// address, and the delayed, replacing keyring write over a real cookie store and a manual clock.
#include "widgets/web/browser/BrowserProfile.h"
#include "WebTestSupport.h"
#include "model/core/Clock.h"
#include "services/secrets/MemorySecretStore.h"
#include "widgets/web/browser/BrowserCell.h"
#include "widgets/web/browser/BrowserProfileSync.h"
#include "widgets/web/browser/StoredCookie.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QQuickWebEngineProfile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::model::ManualClock;
using tarvik::services::MemorySecretStore;
using tarvik::widgets::web::BrowserCell;
using tarvik::widgets::web::BrowserProfileSync;
using tarvik::widgets::web::decodeStoredCookies;
using tarvik::widgets::web::encodeStoredCookies;
using tarvik::widgets::web::StoredCookie;

namespace {

// The SHA-256 digest of "abc" begins ba 78 16 bf 8f 01 cf ea 41 41 40 de 5d ae 22 23. These bytes
// become the UUID in that order, with no version or variant bits written over them. A cell's
// storage name is derived from this value, so a changed rule would cut cells off from what they
// have stored.
TEST(BrowserProfile, IdentifierIsTheDigestsFirstSixteenBytes) {
    EXPECT_EQ(BrowserProfileSync::profileIdentifier(u"abc"_s).toString(QUuid::WithoutBraces).toUpper(),
              u"BA7816BF-8F01-CFEA-4141-40DE5DAE2223"_s);
    EXPECT_EQ(BrowserProfileSync::profileIdentifier(u"abc"_s),
              BrowserProfileSync::profileIdentifier(u"abc"_s));
    EXPECT_NE(BrowserProfileSync::profileIdentifier(u"abc"_s),
              BrowserProfileSync::profileIdentifier(u"abd"_s));
    // The keyring key uses the asset id as it is, with its space, and not the digest. The tests
    // below look their mirrors up under the same prefix.
    EXPECT_EQ(BrowserProfileSync::itemKey(u"a 1"_s), u"browser_profile_a 1"_s);
}

// A cell's own storage, no cookies on disk (the keyring mirror keeps them), the payload's user
// agent unless it is empty (the engine itself takes one of only spaces for its own).
TEST(BrowserProfile, EachCellHasItsOwnStorageAndKeepsNoCookiesOnDisk) {
    (void)tarvik::testing::web::sharedProfile(); // the engine is set up
    QObject owner;
    auto* agent = tarvik::widgets::web::makeBrowserProfile(u"abc"_s, u"FieldKit/2.1 (cell)"_s, &owner);
    EXPECT_EQ(agent->storageName(), u"BA7816BF-8F01-CFEA-4141-40DE5DAE2223"_s);
    // The profile may write to disk, yet the cookie policy on the next line keeps cookies out of
    // that storage. Both have to hold: an off-the-record profile would lose the cell's other site
    // data as well.
    EXPECT_FALSE(agent->isOffTheRecord());
    EXPECT_EQ(agent->persistentCookiesPolicy(), QQuickWebEngineProfile::NoPersistentCookies);
    EXPECT_EQ(agent->httpUserAgent(), u"FieldKit/2.1 (cell)"_s);
    auto* plain = tarvik::widgets::web::makeBrowserProfile(u"abd"_s, u""_s, &owner);
    EXPECT_NE(plain->storageName(), agent->storageName());
    EXPECT_FALSE(plain->httpUserAgent().isEmpty()); // the engine's own
    EXPECT_NE(plain->httpUserAgent(), agent->httpUserAgent());
}

TEST(BrowserProfile, MirrorJSON) {
    // The fields in order are name, value, domain, path, expires, httpOnly, secure and sameSite.
    // Without an expiry this is a session cookie.
    StoredCookie session{u"sid"_s, u"v"_s, u"example.com"_s, u"/"_s, std::nullopt, true, false, std::nullopt};
    // The text is compared exactly, so the order of the keys counts. An expiry or same-site rule
    // that is not set is left out, not written as null.
    EXPECT_EQ(
        encodeStoredCookies({session}),
        R"([{"name":"sid","value":"v","domain":"example.com","path":"/","httpOnly":true,"secure":false}])");
    StoredCookie full = session;
    // The half second is there to show that fractions survive, both in the JSON and in the
    // conversion to the engine's cookie further down.
    full.expires = 1700000000.5;
    full.sameSite = u"Lax"_s;
    const auto back = decodeStoredCookies(encodeStoredCookies({session, full}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<StoredCookie>{session, full}));

    // Each text has one defect: it is no JSON, an object instead of a list, lacks a required flag,
    // or has a value of the wrong type. One bad entry makes the whole list fail, so decoding never
    // returns a part of it.
    const char* broken[] = {
        "not json",
        R"({"name":"a"})",
        R"([{"name":"a","value":"","domain":"d","path":"/","secure":false}])",   // no httpOnly
        R"([{"name":"a","value":"","domain":"d","path":"/","httpOnly":false}])", // no secure
        R"([{"name":1,"value":"","domain":"d","path":"/","httpOnly":false,"secure":false}])",
        R"([{"name":"a","value":"","domain":"d","path":"/","httpOnly":false,"secure":false,"expires":"x"}])",
    };
    for (const char* text : broken)
        EXPECT_FALSE(decodeStoredCookies(QByteArray(text))) << text;
    // For the optional fields null means the same as absent, and an unknown key is ignored.
    // Neither makes the list invalid.
    const auto nulls = decodeStoredCookies(QByteArray(
        R"([{"name":"a","value":"","domain":"d","path":"/","httpOnly":false,"secure":false,"expires":null,"sameSite":null,"other":3}])"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->front().expires);

    // Back to the engine's form: a session cookie stays one; a host-only cookie stays host-only.
    const auto cookie = session.makeCookie();
    ASSERT_TRUE(cookie);
    EXPECT_TRUE(cookie->isSessionCookie());
    EXPECT_TRUE(cookie->isHttpOnly());
    EXPECT_EQ(session.origin(), QUrl(u"http://example.com/"_s));
    // The engine's form cannot be made from a cookie without a name, and the caller is told so by
    // an empty optional.
    StoredCookie nameless = session;
    nameless.name.clear();
    EXPECT_FALSE(nameless.makeCookie());
    const auto dated = full.makeCookie();
    ASSERT_TRUE(dated);
    // 1700000000.5 seconds times 1000 gives 1700000000500 milliseconds, so the half second is not
    // rounded away.
    EXPECT_EQ(dated->expirationDate().toMSecsSinceEpoch(), 1700000000500);
    EXPECT_EQ(dated->sameSitePolicy(), QNetworkCookie::SameSite::Lax);
}

TEST(BrowserProfile, StartAddress) {
    // An empty `start` stands for "nothing to load". Blank text and about:blank both end there,
    // after the surrounding spaces have been removed.
    const struct {
        QString payload;
        std::optional<QString> start;
    } cases[] = {
        {u"  https://a.example/x\t"_s, u"https://a.example/x"_s},
        {u"\u00a0a.example\u2003"_s, u"a.example"_s}, // taken as it is: no "https://" on this path
        {u" about:blank "_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"https://a.example\n"_s, u"https://a.example\n"_s}, // line breaks are not trimmed here
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserCell::startURL(c.payload), c.start) << c.payload.toStdString();
}

// A sync over the shared profile's cookie store, emptied first.
struct SyncFixture {
    // Starts at the real time because the engine judges a cookie's expiry by the system clock, so
    // both must roughly agree on what has expired. After that it moves only when a test advances
    // it.
    ManualClock clock{tarvik::model::TKDate::systemNow()};
    MemorySecretStore secrets;
    // The store belongs to the shared profile, so its cookies outlive a fixture. That is why the
    // constructor empties it.
    QWebEngineCookieStore* store = tarvik::testing::web::sharedProfile().cookieStore();
    // The store answers once the profile has a page; the page goes with the fixture.
    std::unique_ptr<QWebEnginePage> page;
    // Declared last and so destroyed first: the sync is given plain pointers to the clock, the
    // secrets and the store, and must not outlive them.
    std::unique_ptr<BrowserProfileSync> sync;

    SyncFixture()
        : page(std::make_unique<QWebEnginePage>(&tarvik::testing::web::sharedProfile())) {
        (void)tarvik::testing::web::loadAndWait(*page, QUrl(u"about:blank"_s));
        store->deleteAllCookies();
        QTest::qWait(50); // the engine drops them on its own thread
    }
    // Separate from the constructor so that a test can first put a mirror into `secrets`, and so
    // that the clearing of the store is over before the sync begins to watch it.
    void make(const QString& asset) {
        sync = std::make_unique<BrowserProfileSync>(asset, store, &secrets, &clock);
    }
    // Starts the restore and runs the event loop until it has ended. The coroutine lambda takes
    // its pointers as parameters, which are copied into the coroutine's frame; captures would live
    // in the temporary lambda and be gone after the first suspension.
    bool restore() {
        bool done = false;
        [](BrowserProfileSync* s, bool* d) -> QCoro::Task<void> {
            co_await s->restore();
            *d = true;
        }(sync.get(), &done);
        return QTest::qWaitFor([&] { return done; }, 5000);
    }
    // Returns once the sync has seen the cookie, because the store reports changes asynchronously.
    // Without the wait, a test could advance the clock before the change had started the save
    // timer. The result of the wait is dropped; a cookie that never arrives shows in the checks
    // that follow.
    void setCookie(const QString& name, const QString& value) {
        QNetworkCookie c(name.toUtf8(), value.toUtf8());
        c.setPath(u"/"_s);
        // The cookie names no domain, so it belongs to the host of this address alone, and it has
        // no expiry, which makes it a session cookie.
        store->setCookie(c, QUrl(u"http://127.0.0.1/"_s));
        (void)QTest::qWaitFor([&] {
            return std::any_of(sync->cookies().begin(), sync->cookies().end(), [&](const QNetworkCookie& k) {
                return k.name() == name.toUtf8() && k.value() == value.toUtf8();
            });
        });
    }
};

TEST(BrowserProfileSync, ABurstOfChangesIsOneWriteAfterTheLast) {
    SyncFixture f;
    f.make(u"burst"_s);
    ASSERT_TRUE(f.restore());
    QSignalSpy saved(f.sync.get(), &BrowserProfileSync::saved);
    // On the manual clock the changes fall at 0, 100 and so on up to 900 ms, and the loop ends at
    // 1000 ms. A delay counted from the first change would have run out by then; no write so far
    // shows that each change starts it anew.
    for (int i = 0; i < 10; ++i) {
        f.setCookie(u"c"_s + QString::number(i), u"v"_s);
        f.clock.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(f.secrets.writeCount(), 0);
    // The last change was at 900 ms. This step reaches 1699 ms, which is 799 ms after it, and the
    // next reaches 1700 ms: the write is due at exactly 800 ms.
    f.clock.advance(std::chrono::milliseconds(699));
    QTest::qWait(20);
    EXPECT_EQ(saved.count(), 0);
    f.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
    EXPECT_EQ(f.secrets.writeCount(), 1);
    const auto mirror =
        decodeStoredCookies(f.secrets.item(u"browser_profile_burst"_s).value_or(QByteArray()));
    ASSERT_TRUE(mirror);
    // The ten changes are all in the one write, because a save stores the whole set of cookies and
    // not just the latest change.
    EXPECT_EQ(mirror->size(), 10u);
}

TEST(BrowserProfileSync, FlushWritesAtOnceAndTheTimerNoMore) {
    SyncFixture f;
    f.make(u"flush"_s);
    ASSERT_TRUE(f.restore());
    QSignalSpy saved(f.sync.get(), &BrowserProfileSync::saved);
    f.setCookie(u"a"_s, u"1"_s);
    // Stops at 300 of the 800 ms, so the timer is still pending when saveNow() is called.
    f.clock.advance(std::chrono::milliseconds(300));
    bool done = false;
    [](BrowserProfileSync* s, bool* d) -> QCoro::Task<void> {
        co_await s->saveNow();
        *d = true;
    }(f.sync.get(), &done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(f.secrets.writeCount(), 1);
    // Two seconds go well past the moment the pending timer would have fired. A count that stays
    // at one shows that saveNow() also settled the delayed save.
    f.clock.advance(std::chrono::seconds(2));
    QTest::qWait(20);
    EXPECT_EQ(f.secrets.writeCount(), 1);
}

// The program ends: the write the closing window started has ended once the wait returns, and a
// save after the keyring was taken away reaches it no more.
TEST(BrowserProfileSync, AfterTheKeyringGoesNoSaveReachesIt) {
    SyncFixture f;
    f.make(u"closing"_s);
    ASSERT_TRUE(f.restore());
    QSignalSpy saved(f.sync.get(), &BrowserProfileSync::saved);
    f.setCookie(u"a"_s, u"1"_s);
    // The coroutine is started but not awaited, like a write begun while a window closes. The next
    // call blocks until that write has ended, so the count can be checked without running the
    // event loop.
    [](BrowserProfileSync* s) -> QCoro::Task<void> { co_await s->saveNow(); }(f.sync.get());
    BrowserProfileSync::waitForKeyringCalls();
    EXPECT_EQ(f.secrets.writeCount(), 1);

    f.sync->detachSecrets();
    f.setCookie(u"b"_s, u"2"_s);
    [](BrowserProfileSync* s) -> QCoro::Task<void> { co_await s->saveNow(); }(f.sync.get());
    // A save without a keyring still reports its end, with false as the result. The spy therefore
    // holds two entries: true for the write that was made and false for the one that was not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() == 2; }, 5000));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_FALSE(saved.at(1).at(0).toBool());
    // The same through the other path: here the timer starts the save, not a direct call, and it
    // too must report false and write nothing.
    f.setCookie(u"c"_s, u"3"_s);
    f.clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() == 3; }, 5000));
    EXPECT_FALSE(saved.at(2).at(0).toBool());
    BrowserProfileSync::waitForKeyringCalls();
    EXPECT_EQ(f.secrets.writeCount(), 1);
}

TEST(BrowserProfileSync, RestoreSkipsExpiredAndBrokenMirrorsAndAFailedWriteKeepsTheOld) {
    SyncFixture f;
    const double now = f.clock.now().unixSeconds();
    // One cookie expired ten seconds ago, one has no expiry and one has an hour left. The times
    // come from the fixture's clock, which is the one the sync is given, so two of the three
    // should be restored.
    std::vector<StoredCookie> stored{
        {u"old"_s, u"1"_s, u"127.0.0.1"_s, u"/"_s, now - 10, false, false, std::nullopt},
        {u"session"_s, u"2"_s, u"127.0.0.1"_s, u"/"_s, std::nullopt, false, false, std::nullopt},
        {u"later"_s, u"3"_s, u"127.0.0.1"_s, u"/"_s, now + 3600, false, false, u"Lax"_s},
    };
    f.secrets.put(u"browser_profile_restore"_s, encodeStoredCookies(stored));
    f.make(u"restore"_s);
    ASSERT_TRUE(f.restore());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.sync->cookies().size() == 2; }, 5000));
    // The size was 2 a moment ago, but a third cookie could still be on its way. The pause gives
    // the expired one time to appear if it had been restored by mistake.
    QTest::qWait(50);
    QStringList names;
    for (const auto& c : f.sync->cookies())
        names << QString::fromUtf8(c.name());
    // The order in which the store reports cookies is not fixed, so the names are sorted before
    // they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"later"_s, u"session"_s}));
    for (const auto& c : f.sync->cookies()) {
        if (c.name() == "session") {
            EXPECT_TRUE(c.isSessionCookie());
        }
    }

    // A failed write leaves the previous mirror whole.
    const QByteArray before = *f.secrets.item(u"browser_profile_restore"_s);
    QSignalSpy saved(f.sync.get(), &BrowserProfileSync::saved);
    // Armed only now, after the mirror was put in place and restored, so that the failure hits the
    // save caused by the new cookie.
    f.secrets.failNextWrite();
    f.setCookie(u"new"_s, u"4"_s);
    f.clock.advance(BrowserProfileSync::saveDelay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() > 0; }, 5000));
    EXPECT_FALSE(saved.last().at(0).toBool());
    EXPECT_EQ(*f.secrets.item(u"browser_profile_restore"_s), before);

    // A mirror that is no list of cookies restores nothing and is replaced by the next save.
    SyncFixture g;
    // This is valid JSON but an object, so decoding gives nothing. The restore must still
    // complete, or the cell would never get to start. The second fixture shares the cookie store
    // with the first but has its own secrets and clock.
    g.secrets.put(u"browser_profile_broken"_s, "{\"name\":1}");
    g.make(u"broken"_s);
    ASSERT_TRUE(g.restore());
    QTest::qWait(50);
    EXPECT_TRUE(g.sync->cookies().empty());
    QSignalSpy gSaved(g.sync.get(), &BrowserProfileSync::saved);
    g.setCookie(u"x"_s, u"1"_s);
    g.clock.advance(BrowserProfileSync::saveDelay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gSaved.count() > 0; }, 5000));
    EXPECT_TRUE(decodeStoredCookies(*g.secrets.item(u"browser_profile_broken"_s)));
}

} // namespace
