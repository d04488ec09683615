/*
 * Fetches pictures over the network, decodes them on a worker and keeps the results in a
 * least-recently-used store. The list holds the entries in order of use and the hash finds them by
 * URL text; both change together, along with the running total cost. load() does not consult the
 * store, so a caller tries lookup() first. The state shared through m_loads lets a suspended load
 * finish after the cache is destroyed without touching it.
 */
#include "ImageCache.h"

#include "api/APIRequest.h"
#include "api/ReplyHandling.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kTransferTimeoutMs = 60'000;
// A picture's bytes: what a downloaded file may hold.
const qint64 kMaxImageBytes = api::replyBounds(api::ReplyKind::file).maxBodyBytes;
} // namespace

ImageCache::ImageCache(QNetworkAccessManager* network, int countLimit, qint64 costLimit)
    : m_network(network)
    , m_countLimit(countLimit)
    , m_costLimit(costLimit) {}

ImageCache::~ImageCache() {
    // Cleared before the aborts, since an aborted load may resume at once and must not store into
    // a dying cache. The set is copied because each resumed load removes its reply from it.
    m_loads->alive = false;
    const auto replies = m_loads->inFlight;
    for (QNetworkReply* reply : replies)
        reply->abort();
}

bool ImageCache::isFetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http"_L1 || scheme == "https"_L1);
}

std::optional<QImage> ImageCache::lookup(const QUrl& url) {
    auto it = m_index.find(url.toString(QUrl::FullyEncoded));
    if (it == m_index.end())
        return std::nullopt;
    // Splicing moves the node without invalidating its iterator, so the index needs no update.
    m_entries.splice(m_entries.begin(), m_entries, it.value());
    return m_entries.front().image;
}

void ImageCache::setImage(const QUrl& url, const QImage& image) {
    const QString key = url.toString(QUrl::FullyEncoded);
    // An old entry under the same key goes first, with its cost, so that the total counts each key
    // once.
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_totalCost -= it.value()->cost;
        m_entries.erase(it.value());
        m_index.erase(it);
    }
    const qint64 cost = image.isNull() ? 0 : qint64(image.bytesPerLine()) * image.height();
    m_entries.push_front({key, image, cost});
    m_index.insert(key, m_entries.begin());
    m_totalCost += cost;
    evict();
}

void ImageCache::evict() {
    // With a byte limit of 100, adding 50 to an existing 60 gives 110, so the older entry goes and
    // 50 remains. A new image of 120 ends up evicted itself.
    while (!m_entries.empty() && (int(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit)) {
        m_totalCost -= m_entries.back().cost;
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
}

QCoro::Task<ImageLoadResult> ImageCache::load(QUrl url) {
    if (!isFetchable(url) || !m_network)
        co_return ImageLoadResult{{}, ImageLoadResult::Failure::UnsupportedScheme, {}};
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // Redirects may move to another host (a CDN) but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    const auto tooLarge = api::abortPast(reply, kMaxImageBytes);
    // Held in the coroutine's own frame: after a suspension the cache may be gone, so its members
    // are off limits until alive has been checked.
    const std::shared_ptr<Loads> loads = m_loads;
    loads->inFlight.insert(reply);
    co_await reply;
    loads->inFlight.remove(reply);
    // Deletion waits for the event loop, so the reply stays readable below, but only up to the
    // next co_await.
    reply->deleteLater();
    if (*tooLarge)
        co_return ImageLoadResult{
            {},
            ImageLoadResult::Failure::Transport,
            QStringLiteral("The reply was too large (more than %1 bytes).").arg(kMaxImageBytes)};
    // Codes below ContentAccessDenied are network and proxy errors, such as an unknown host. A 404
    // lies above it, so its body still goes on to decoding.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        co_return ImageLoadResult{{}, ImageLoadResult::Failure::Transport, reply->errorString()};
    QByteArray bytes = reply->readAll();
    if (bytes.size() > kMaxImageBytes)
        co_return ImageLoadResult{
            {},
            ImageLoadResult::Failure::Transport,
            QStringLiteral("The reply was too large (more than %1 bytes).").arg(kMaxImageBytes)};
    // Decoded on a worker; the future is a local (a temporary awaited in place is not safe with
    // the compiler we build with).
    auto decoding = QtConcurrent::run([bytes = std::move(bytes)] { return QImage::fromData(bytes); });
    QImage image = co_await decoding;
    if (image.isNull())
        co_return ImageLoadResult{{}, ImageLoadResult::Failure::InvalidData, {}};
    if (loads->alive)
        setImage(url, image);
    co_return ImageLoadResult{image, ImageLoadResult::Failure::None, {}};
}

} // namespace tarvik::kit
