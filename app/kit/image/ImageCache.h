#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QUrl>

#include <list>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tarvik::kit {

// How a picture load ended.
struct ImageLoadResult {
    enum class Failure { None, UnsupportedScheme, Transport, InvalidData };
    QImage image; // set on success
    Failure failure = Failure::None;
    QString errorText; // for a transport failure
    bool ok() const { return failure == Failure::None; }
};

// The one in-memory cache of decoded pictures named by URL (logos, avatars), bounded by a count
// and by decoded bytes; the least recently used entry goes first. Loads fetch with a plain GET
// (no authorisation, only http and https) and decode on a worker thread. Main thread.
class ImageCache {
  public:
    static constexpr int kCountLimit = 200;
    static constexpr qint64 kCostLimit = 50LL * 1024 * 1024;

    explicit ImageCache(QNetworkAccessManager* network, int countLimit = kCountLimit,
                        qint64 costLimit = kCostLimit);
    // Aborts the loads still in flight; they end as transport failures.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The image stored under the URL's text, now the most recently used; none on a miss.
    std::optional<QImage> lookup(const QUrl& url);
    // Stores the image, costing its bitmap bytes, and evicts the least recently used entries
    // until both limits hold again (an image larger than the byte limit is not kept).
    void setImage(const QUrl& url, const QImage& image);
    // Fetches and decodes without looking at the cache; a decoded image is stored. The HTTP status
    // is not examined: whatever decodes as an image is an image.
    QCoro::Task<ImageLoadResult> load(QUrl url);

    int count() const { return int(m_entries.size()); }
    qint64 totalCost() const { return m_totalCost; }

    static bool isFetchable(const QUrl& url);

  private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost;
    };
    void evict();

    // Shared with the loads in flight, which may end after the cache is gone.
    struct Loads {
        bool alive = true;
        QSet<QNetworkReply*> inFlight;
    };

    QNetworkAccessManager* m_network;
    int m_countLimit;
    qint64 m_costLimit;
    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
    std::shared_ptr<Loads> m_loads = std::make_shared<Loads>();
};

} // namespace tarvik::kit
