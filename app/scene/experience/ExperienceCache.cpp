/*
 * Keeps downloaded experience bundles on disk and refreshes them against the server's manifest.
 * ensureCachedExperience gathers simultaneous requests for one id into a single Flight, and
 * refresh does the work: manifest, comparison with the stored record, download, digest check, then
 * the writes. loadCachedExperience reads the result back without the network, through the same
 * folder and record helpers. Both coroutines hold a weak reference to m_life and test it after
 * suspending, because the cache may be destroyed in the meantime.
 */
#include "ExperienceCache.h"

#include "api/APIService.h"
#include "model/coding/CodingJSON.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace tarvik::scene::experience {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEntrypoint = u"index.html"_s;
const QString kRecordFile = u"current.json"_s;

const char* description(ExperienceCacheError::Code code) {
    switch (code) {
    case ExperienceCacheError::unsafeEntrypoint:
        return "Unsafe asset experience entrypoint";
    case ExperienceCacheError::checksumMismatch:
        return "Asset experience checksum mismatch";
    case ExperienceCacheError::unavailable:
        break;
    }
    return "Asset experience cache unavailable";
}

// The execute bit is what lets the user enter a folder; without it the files inside could not be
// opened.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes `path` and every missing folder above it up to `base`, each readable by the user alone.
void makeOwnFolders(const QString& base, const QString& path) {
    if (!QDir().mkpath(path))
        throw std::runtime_error("Cannot create the folder " + path.toStdString());
    // Walks upward from the deepest folder and stops after `base` itself, so folders above it keep
    // their permissions. `base` has to be a cleaned path, because it is compared with cleaned
    // text.
    for (QString p = QDir::cleanPath(path); p.startsWith(base) && p.size() >= base.size();
         p = QFileInfo(p).path()) {
        QFile::setPermissions(p, kOwnerOnly);
        if (p.size() == base.size())
            break;
    }
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    // Until commit succeeds the target keeps its old content; a failed open, a short write or a
    // failed commit throws, and the temporary file is dropped.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace

ExperienceCacheError::ExperienceCacheError(Code code)
    : std::runtime_error(description(code))
    , m_code(code) {}

QString experienceKey(const QString& experienceId) {
    QString out;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, experienceId);
    qsizetype start = 0;
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype end = graphemes.position();
        const QStringView cluster = QStringView(experienceId).mid(start, end - start);
        // The first code point decides for the whole cluster: a letter with a combining accent is
        // kept with its accent, and an emoji built from several code points becomes one "_".
        const char32_t first = cluster.isEmpty() ? 0 : cluster.toUcs4().value(0);
        if (QChar::isLetterOrNumber(first))
            out += cluster;
        else
            out += u'_';
        start = end;
    }
    return out;
}

bool isDigestName(const QString& text) {
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// toHex writes lower-case digits, the form isDigestName accepts.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

ExperienceCache::ExperienceCache(api::APIService& api, QString root)
    : m_api(api)
    , m_root(std::move(root)) {}

QString ExperienceCache::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> ExperienceCache::experienceCacheDirectory(const QString& experienceId) const {
    if (m_root.isEmpty())
        return std::nullopt;
    return QDir(m_root).filePath(u"AssetExperiences/"_s + experienceKey(experienceId));
}

// A record that is missing, unreadable or malformed counts as no record, so damage on disk leads
// to a new download and not to an error.
std::optional<CachedAssetExperienceManifest> ExperienceCache::readRecord(const QString& directory) const {
    QFile file(QDir(directory).filePath(kRecordFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return model::plainJSONDecoder().decode<CachedAssetExperienceManifest>(file.readAll());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<CachedExperience> ExperienceCache::loadCachedExperience(const QString& experienceId) const {
    const auto directory = experienceCacheDirectory(experienceId);
    if (!directory)
        return std::nullopt;
    const auto record = readRecord(*directory);
    // The digest becomes a folder name: only the form a verified download is stored under.
    if (!record || record->entrypoint != kEntrypoint || !isDigestName(record->sha256))
        return std::nullopt;
    const QString version = QDir(*directory).filePath(record->sha256);
    const QString entry = QDir(version).filePath(kEntrypoint);
    // The record alone is not enough: if the entry file was deleted, nothing is returned, and
    // refresh then downloads the bundle again.
    if (!QFileInfo(entry).isFile())
        return std::nullopt;
    return CachedExperience{entry, version};
}

QCoro::Task<bool> ExperienceCache::ensureCachedExperience(QString experienceId) {
    const std::weak_ptr<int> life = m_life;
    // A second caller for the same id waits on the first one's Flight and gets the same answer or
    // the same exception. The shared pointer keeps the Flight alive even if the cache goes away
    // first.
    if (auto running = m_flights.value(experienceId)) {
        // A named awaiter: GCC 12 destroys a temporary one of an awaited expression twice.
        FlightAwaiter waiting{running};
        co_await waiting;
        if (running->error)
            std::rethrow_exception(running->error);
        co_return running->changed;
    }
    auto flight = std::make_shared<Flight>();
    // Registered before refresh starts, so a call that arrives while it is suspended finds this
    // Flight.
    m_flights.insert(experienceId, flight);
    // An exception is stored and not passed on at once, because the waiters have to be resumed on
    // failure too.
    try {
        flight->changed = co_await refresh(experienceId);
    } catch (...) {
        flight->error = std::current_exception();
    }
    flight->done = true;
    // The life test comes first, since m_flights may no longer exist. The entry is removed before
    // the waiters run, so one that asks again starts a new refresh and does not join this finished
    // one.
    if (!life.expired() && m_flights.value(experienceId) == flight)
        m_flights.remove(experienceId);
    // The list is moved out before the loop, and from here on only the Flight is touched, so
    // resumed code may even destroy the cache.
    for (std::coroutine_handle<> waiter : std::exchange(flight->waiters, {}))
        waiter.resume();
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return flight->changed;
}

QCoro::Task<bool> ExperienceCache::refresh(QString experienceId) {
    const std::weak_ptr<int> life = m_life;
    auto fetch = m_api.fetchExperienceManifest(experienceId);
    const api::AssetExperienceManifest manifest = co_await std::move(fetch);
    if (life.expired())
        throw ExperienceCacheError(ExperienceCacheError::unavailable);
    if (manifest.entrypoint != kEntrypoint)
        throw ExperienceCacheError(ExperienceCacheError::unsafeEntrypoint);

    // Equal digests skip the download only if the bundle can still be loaded.
    if (const auto directory = experienceCacheDirectory(experienceId)) {
        const auto record = readRecord(*directory);
        if (record && record->sha256 == manifest.sha256 && loadCachedExperience(experienceId))
            co_return false;
    }

    auto download = m_api.downloadData(manifest.bundleUrl);
    const QByteArray bundle = co_await std::move(download);
    if (life.expired())
        throw ExperienceCacheError(ExperienceCacheError::unavailable);
    // Checked before any path the manifest names is made: a digest equal to ours is 64 lower-case
    // hexadecimal digits, so it is safe as a folder name.
    if (sha256Hex(bundle) != manifest.sha256)
        throw ExperienceCacheError(ExperienceCacheError::checksumMismatch);
    // Without a root this is reached only after the download has been verified, and the bundle is
    // then given up as unavailable.
    const auto directory = experienceCacheDirectory(experienceId);
    if (!directory)
        throw ExperienceCacheError(ExperienceCacheError::unavailable);

    const QString version = QDir(*directory).filePath(manifest.sha256);
    // The base is the AssetExperiences folder, so three levels are restricted: that one, the
    // experience's and the digest's. The data folder itself is left as it was.
    makeOwnFolders(QDir::cleanPath(QDir(m_root).filePath(u"AssetExperiences"_s)), version);
    // The entry file goes first: if either write fails, current.json still names the earlier
    // bundle, whose folder is not touched.
    writeWhole(QDir(version).filePath(kEntrypoint), bundle);
    const CachedAssetExperienceManifest record{manifest.id, manifest.version, manifest.entrypoint,
                                               manifest.sha256};
    writeWhole(QDir(*directory).filePath(kRecordFile), model::plainJSONEncoder().encode(record));
    co_return true;
}

} // namespace tarvik::scene::experience
