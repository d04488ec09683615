/*
 * Keeps the last icon catalogue as one JSON file in a cache folder. The coroutines loadIcons() and
 * saveIcons() pass the blocking readNow() and writeNow() to the global thread pool and resume when
 * the future finishes. A failed read counts as having no cache, and a failed write is only logged,
 * so callers go on without it.
 */
#include "IconCache.h"

#include "model/core/Log.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <functional>

namespace tarvik::services {

namespace {

constexpr auto kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Runs `work` on the global pool; the future reports its result. Kept out of the coroutines, which
// only await the future.
template <class T> QFuture<T> onWorker(std::function<T()> work) {
    // QPromise can only be moved; the shared pointer keeps the closure copyable and the promise
    // alive until the work has finished.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

QFuture<std::optional<CachedIcons>> startRead(const IconCache& cache) {
    // The closure holds its own copy of the cache, so the read does not depend on the caller's
    // object staying alive.
    return onWorker<std::optional<CachedIcons>>([cache] { return cache.readNow(); });
}

QFuture<bool> startWrite(const IconCache& cache, CachedIcons icons) {
    return onWorker<bool>([cache, icons = std::move(icons)] { return cache.writeNow(icons); });
}

} // namespace

CachedIcons CachedIcons::decode(const model::KeyedReader& r) {
    CachedIcons c;
    // The two icon lists may be absent and then stay unset, while the tint colours and the date
    // are read as required.
    c.organizationIcons = r.optional<std::vector<IconsResponse::IconCategory>>("organizationIcons");
    c.sceneIcons = r.optional<std::vector<IconsResponse::IconCategory>>("sceneIcons");
    c.tintColors = r.decode<std::vector<IconsResponse::TintColor>>("tintColors");
    c.cachedAt = r.decode<model::TKDate>("cachedAt");
    return c;
}

void CachedIcons::encode(model::KeyedWriter& w) const {
    w.encode("organizationIcons", organizationIcons);
    w.encode("sceneIcons", sceneIcons);
    w.encode("tintColors", tintColors);
    w.encode("cachedAt", cachedAt);
}

IconCache::IconCache(QString folder)
    : m_folder(std::move(folder)) {
    // An empty folder selects the platform's cache location for this application.
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString IconCache::filePath() const {
    return QDir(m_folder).filePath(QStringLiteral("icons.json"));
}

std::optional<CachedIcons> IconCache::readNow() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return model::sharedJSONDecoder().decode<CachedIcons>(file.readAll());
    } catch (const model::DecodingError&) {
        // A damaged or outdated file is treated like a missing one; the next successful save
        // replaces it.
        return std::nullopt;
    }
}

bool IconCache::writeNow(const CachedIcons& icons) const {
    if (!QDir().mkpath(m_folder))
        return false;
    // Applied at every save, so a folder that already existed gets the owner-only rights too.
    QFile::setPermissions(m_folder, kOwnerOnlyFolder);
    // QSaveFile writes to a temporary file and commit() renames it into place, so a failed save
    // leaves the previous cache intact.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the content is written, so the rights are already narrowed when the data arrives.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(model::sharedJSONEncoder().encode(icons));
    // Also false when the write above failed, which is why its result is not checked there.
    return file.commit();
}

QCoro::Task<std::optional<CachedIcons>> IconCache::loadIcons() {
    QFuture<std::optional<CachedIcons>> read = startRead(*this);
    co_return co_await read;
}

QCoro::Task<void> IconCache::saveIcons(CachedIcons icons) {
    QFuture<bool> write = startWrite(*this, std::move(icons));
    const bool written = co_await write;
    if (!written)
        model::log({model::LogLevel::warn,
                    QStringLiteral("Could not write the icon cache"),
                    QStringLiteral("IconService"),
                    {},
                    {}});
}

} // namespace tarvik::services
