#pragma once
// A browser cell's profile and its cookie mirror. Each cell browses with a profile of its own, named
// by `profileIdentifier(asset id)`, that keeps no cookies on disk: the cell's cookies live on between
// runs only in one keyring item, "browser_profile_<asset id>", written 0.8 s after the last cookie
// change (one write per burst), at once when the cell disappears (`flush`), and read back once per
// run before the cell's first page. The item is replaced in one write, so a failed write keeps the
// previous mirror. Without a keyring nothing is mirrored and cookies last one run.
#include "widgets/web/browser/StoredCookie.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <vector>

class QWebEngineCookieStore;

namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class SecretStore;
}

namespace tarvik::widgets::web {

class BrowserProfileSync : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds saveDelay{800};

    // The UUID made of the first sixteen bytes of SHA-256 of the asset id's UTF-8, as they come.
    static QUuid profileIdentifier(const QString& assetId);
    // The keyring item of an asset.
    static QString itemKey(const QString& assetId);

    // `secrets` may be null (no mirror); `clock` the system clock when null. Keyring calls run on
    // a worker thread.
    BrowserProfileSync(QString assetId, QWebEngineCookieStore* store, services::SecretStore* secrets,
                       model::Clock* clock, QObject* parent = nullptr);

    const QString& assetId() const { return m_assetId; }
    // The cookies the store holds now, in the order they arrived.
    const std::vector<QNetworkCookie>& cookies() const { return m_cookies; }

    // Puts every stored cookie that has not expired into the store, then starts mirroring changes.
    QCoro::Task<void> restore();
    // A cookie changed: the save waits 0.8 s, restarted by every further change.
    void scheduleSave();
    // Cancels a waiting save and writes the mirror now.
    QCoro::Task<void> saveNow();

    // The keyring goes away: no later read or write reaches it (a save then reports false).
    void detachSecrets() { m_secrets = nullptr; }
    // Returns once every keyring read and write already handed to the worker has ended.
    static void waitForKeyringCalls();

  Q_SIGNALS:
    // A mirror write ended (tests wait on it).
    void saved(bool stored);

  private:
    void cookieAdded(const QNetworkCookie& cookie);
    void cookieRemoved(const QNetworkCookie& cookie);

    QString m_assetId;
    QPointer<QWebEngineCookieStore> m_store;
    services::SecretStore* m_secrets;
    model::Clock* m_clock;
    std::vector<QNetworkCookie> m_cookies;
    bool m_observing = false;
    bool m_lastWriteFailed = false;
    std::shared_ptr<bool> m_pending; // the waiting save goes on only while this is the current one
};

} // namespace tarvik::widgets::web
