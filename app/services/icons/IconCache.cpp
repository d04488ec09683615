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

namespace tarvik::services {

namespace {

constexpr auto kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Runs `work` on the global pool and resumes the caller on its own thread with the result.
template <class T, class F> QCoro::Task<T> onWorker(F work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    co_return co_await future;
}

} // namespace

CachedIcons CachedIcons::decode(const model::KeyedReader& r) {
    CachedIcons c;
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

IconCache::IconCache(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString IconCache::filePath() const { return QDir(m_folder).filePath(QStringLiteral("icons.json")); }

std::optional<CachedIcons> IconCache::readNow() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return model::sharedJSONDecoder().decode<CachedIcons>(file.readAll());
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

bool IconCache::writeNow(const CachedIcons& icons) const {
    if (!QDir().mkpath(m_folder))
        return false;
    QFile::setPermissions(m_folder, kOwnerOnlyFolder);
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(model::sharedJSONEncoder().encode(icons));
    return file.commit();
}

QCoro::Task<std::optional<CachedIcons>> IconCache::loadIcons() {
    const IconCache copy = *this;
    co_return co_await onWorker<std::optional<CachedIcons>>([copy] { return copy.readNow(); });
}

QCoro::Task<void> IconCache::saveIcons(CachedIcons icons) {
    const IconCache copy = *this;
    const bool written = co_await onWorker<bool>([copy, icons = std::move(icons)] { return copy.writeNow(icons); });
    if (!written)
        model::log({model::LogLevel::warn, QStringLiteral("Could not write the icon cache"),
                    QStringLiteral("IconService"), {}, {}});
}

} // namespace tarvik::services
