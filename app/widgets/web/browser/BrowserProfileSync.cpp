/*
 * Follows a cookie store in an in-memory list and mirrors that list to one keyring item. The
 * store's signals feed cookieAdded() and cookieRemoved(), which schedule a save only once
 * restore() has set m_observing, so restore() has to run before changes are mirrored.
 * scheduleSave() waits out the delay and calls saveNow(), which encodes the list and reports
 * through saved(). Keyring calls run on a single worker thread, and each coroutine checks a
 * QPointer after waiting, as the object may have been destroyed meanwhile.
 */
#include "widgets/web/browser/BrowserProfileSync.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "model/core/Clock.h"
#include "services/LoggingService.h"
#include "services/secrets/SecretStore.h"

#include <QCryptographicHash>
#include <QThreadPool>
#include <QWebEngineCookieStore>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// Keyring reads and writes of the mirrors, one after another, so the later snapshot is the one kept.
QThreadPool* keyringPool() {
    // Made on first use and never deleted, so no pool destructor blocks at exit waiting for a
    // keyring call.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(1);
        return p;
    }();
    return pool;
}

// Name, domain and path identify a cookie. Value and expiry are left out, so a cookie with a new
// value replaces the old one.
bool sameCookie(const QNetworkCookie& a, const QNetworkCookie& b) {
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

} // namespace

void BrowserProfileSync::waitForKeyringCalls() {
    keyringPool()->waitForDone();
}

QUuid BrowserProfileSync::profileIdentifier(const QString& assetId) {
    const QByteArray digest = QCryptographicHash::hash(assetId.toUtf8(), QCryptographicHash::Sha256);
    // The digest has 32 bytes and a UUID takes 16. No version or variant bits are set, and
    // changing this would give existing assets another storage name.
    return QUuid::fromRfc4122(QByteArrayView(digest).first(16));
}

QString BrowserProfileSync::itemKey(const QString& assetId) {
    return u"browser_profile_"_s + assetId;
}

BrowserProfileSync::BrowserProfileSync(QString assetId, QWebEngineCookieStore* store,
                                       services::SecretStore* secrets, model::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_assetId(std::move(assetId))
    , m_store(store)
    , m_secrets(secrets)
    , m_clock(clock ? clock : &model::Clock::system()) {
    if (m_store) {
        connect(m_store, &QWebEngineCookieStore::cookieAdded, this, &BrowserProfileSync::cookieAdded);
        connect(m_store, &QWebEngineCookieStore::cookieRemoved, this, &BrowserProfileSync::cookieRemoved);
        // Comes after the connections, because the cookies already in the store are reported
        // through cookieAdded.
        m_store->loadAllCookies();
    }
}

void BrowserProfileSync::cookieAdded(const QNetworkCookie& cookie) {
    auto it = std::find_if(m_cookies.begin(), m_cookies.end(),
                           [&](const QNetworkCookie& c) { return sameCookie(c, cookie); });
    // Replacing in place keeps the cookie's position in the list.
    if (it != m_cookies.end())
        *it = cookie;
    else
        m_cookies.push_back(cookie);
    if (m_observing)
        scheduleSave();
}

void BrowserProfileSync::cookieRemoved(const QNetworkCookie& cookie) {
    std::erase_if(m_cookies, [&](const QNetworkCookie& c) { return sameCookie(c, cookie); });
    if (m_observing)
        scheduleSave();
}

QCoro::Task<void> BrowserProfileSync::restore() {
    QPointer<BrowserProfileSync> self(this);
    std::vector<StoredCookie> stored;
    if (m_secrets) {
        services::SecretStore* secrets = m_secrets;
        // The lambda holds the store pointer and key itself, so the worker never touches this
        // object. The secret store must outlive the call; waitForKeyringCalls() lets its owner
        // wait for that.
        auto read = [secrets, key = itemKey(m_assetId)] { return secrets->read(key); };
        const services::SecretRead answer = co_await model::onWorker(keyringPool(), std::move(read));
        if (!self)
            co_return;
        // An item that is missing or cannot be decoded counts as no cookies.
        if (answer.isFound())
            stored = decodeStoredCookies(answer.value).value_or(std::vector<StoredCookie>{});
    }
    const double now = m_clock->now().unixSeconds();
    for (const StoredCookie& c : stored) {
        if (c.expires && *c.expires < now)
            continue; // expired; one that expires this very second is still restored
        const auto cookie = c.makeCookie();
        if (!cookie || !m_store)
            continue;
        m_store->setCookie(*cookie, c.origin());
    }
    // Set even when nothing was read. Cookies reported before this point joined the list without
    // causing a save.
    m_observing = true;
}

void BrowserProfileSync::scheduleSave() {
    auto token = std::make_shared<bool>(true);
    // m_pending becomes the token's only lasting owner, so replacing it expires the previous
    // waiter's weak pointer. With changes at 0 and 500 ms, the first waiter wakes at 800 ms and
    // stops; the second saves at 1300 ms.
    m_pending = token;
    // The lambda captures nothing: its parameters are copied into the coroutine frame, while
    // captures would die with the lambda object during the sleep.
    model::launch(this,
                  [](model::Clock* clock, QPointer<BrowserProfileSync> self,
                     std::weak_ptr<bool> weak) -> QCoro::Task<void> {
                      try {
                          co_await clock->sleep(saveDelay);
                      } catch (const model::ClockStopped&) {
                          co_return;
                      }
                      if (!self || weak.expired())
                          co_return;
                      co_await self->saveNow();
                  }(m_clock, QPointer(this), std::weak_ptr<bool>(token)));
}

QCoro::Task<void> BrowserProfileSync::saveNow() {
    // Dropping the token stops a save still waiting, which would only write again.
    m_pending.reset();
    // Copied before the wait, so cookies that change during the write do not touch it; they
    // schedule a save of their own.
    std::vector<StoredCookie> snapshot;
    snapshot.reserve(m_cookies.size());
    for (const QNetworkCookie& c : m_cookies)
        snapshot.push_back(StoredCookie::from(c));
    if (!m_secrets) {
        Q_EMIT saved(false);
        co_return;
    }
    QPointer<BrowserProfileSync> self(this);
    services::SecretStore* secrets = m_secrets;
    auto write = [secrets, key = itemKey(m_assetId), bytes = encodeStoredCookies(snapshot)] {
        return secrets->write(key, bytes);
    };
    const services::SecretWrite result = co_await model::onWorker(keyringPool(), std::move(write));
    if (!self)
        co_return;
    if (!result.isStored()) {
        // Once per failing stretch: without a keyring every save would say it again.
        if (!m_lastWriteFailed) {
            if (auto* log = services::LoggingService::shared())
                log->warn(u"Browser profile save failed ("_s +
                              QString::number(static_cast<int>(result.status)) + u") for "_s + m_assetId,
                          u"BrowserProfileStore"_s);
        }
        m_lastWriteFailed = true;
    } else {
        m_lastWriteFailed = false;
    }
    Q_EMIT saved(result.isStored());
}

} // namespace tarvik::widgets::web
