/*
 * Keeps worlds, scenes, conversations, agent lists and icons as JSON files below one directory.
 * File paths are joined through inFolder, so an empty directory makes them all empty, and
 * makeFolder, writeBytes and readBytes stop at an empty path. writeBytes encodes first and then
 * replaces the target whole, while a load gives none, or leaves the entry out, for a file it
 * cannot read. A scene's content is in full.json; head.json, written after it, holds the hashes
 * that let a later save leave full.json alone.
 */
#include "CacheFolder.h"

#include "CacheIds.h"

#include "model/core/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace tarvik::store {

namespace {

const QString kSource = QStringLiteral("CacheService");

void cacheLog(model::LogLevel level, const QString& text) {
    model::log({level, QStringLiteral("[CacheService] ") + text, kSource, {}, {}});
}

// The writer used when the constructor gets none. A short write is a failure: 5 bytes taken out of
// 8 give false, and so does the -1 of a device error.
bool writeAll(QIODevice& device, const QByteArray& bytes) {
    return device.write(bytes) == bytes.size();
}

// A file inside a folder; no path at all without a folder, so that nothing lands at the top of the
// file system when there is no cache location.
QString inFolder(const QString& folder, const QString& name) {
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}
// Worlds and scenes both keep their whole record under this name; only the prefix of the parent
// folder tells them apart.
QString fullFile(const QString& folder) {
    return inFolder(folder, QStringLiteral("full.json"));
}
// The small companion of a scene's full.json: its state hash and, if the save named a source, that
// source and the digest of the bytes written.
QString headFile(const QString& folder) {
    return inFolder(folder, QStringLiteral("head.json"));
}
QString enrichedFile(const QString& folder) {
    return inFolder(folder, QStringLiteral("enriched.json"));
}
QString agentsFile(const QString& folder) {
    return inFolder(folder, QStringLiteral("agents.json"));
}

} // namespace

// Touches no disk; create() makes the directory. cleanPath drops a trailing slash, so "/x/cache/"
// becomes "/x/cache" before names are joined to it. The clock is kept by address and must outlive
// this object.
CacheFolder::CacheFolder(QString directory, const model::Clock& clock, ByteWriter writer)
    : m_directory(directory.isEmpty() ? QString() : QDir::cleanPath(directory))
    , m_clock(&clock)
    , m_writer(writer ? std::move(writer) : ByteWriter(writeAll)) {}

// The generic location is shared by all the user's programs, hence the subfolder: a base of
// "/home/u/.cache" gives "/home/u/.cache/tarvik/cache". Without a base the result is empty, which
// the constructor keeps as "no cache location".
QString CacheFolder::defaultDirectory() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("tarvik/cache"));
}

// --- paths -----------------------------------------------------------------------------------------

QString CacheFolder::inDirectory(const QString& name) const {
    return inFolder(m_directory, name);
}

QString CacheFolder::organizationsPath() const {
    return inDirectory(QStringLiteral("orgs.json"));
}
QString CacheFolder::iconsPath() const {
    return inDirectory(QStringLiteral("icons.json"));
}
// loadAllOrganizations finds the worlds by this prefix, so the two must change together.
QString CacheFolder::organizationFolder(const QString& orgId) const {
    return inDirectory(QStringLiteral("org_") + cacheNameForId(orgId));
}
QString CacheFolder::sceneFolder(const QString& sceneId) const {
    return inDirectory(QStringLiteral("scene_") + cacheNameForId(sceneId));
}
// The whole relative name passes through inDirectory in one call. Adding the file name afterwards
// would leave a path relative to the working directory when there is no cache location.
QString CacheFolder::conversationPath(const QString& id) const {
    return inDirectory(QStringLiteral("conversations/") + cacheNameForId(id) + QStringLiteral(".json"));
}

// --- folders ---------------------------------------------------------------------------------------

// Every folder that is missing on the way is made for the user alone.
bool CacheFolder::makeFolder(const QString& path) const {
    if (path.isEmpty())
        return false;
    QStringList missing;
    QString current = QDir::cleanPath(path);
    // Climbs to the nearest folder that exists and collects the missing ones outermost first. For
    // "/a/b/c" with only "/a" present, the list is "/a/b", "/a/b/c", which is the order mkdir
    // needs.
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        // The parent of the topmost folder is that folder itself, so the climb would never end
        // without this test.
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& folder : missing) {
        // The mode is given at creation, so the folder is at no moment open to others. EEXIST is
        // accepted because another process may have made the folder since the check above; whether
        // it really is a folder is settled by the stat below.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // A folder that an earlier run or another program left readable to others is tightened.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // The mask covers the set-id and sticky bits too, so a mode of 02700 is also reset to 0700.
    if ((info.st_mode & 07777) != 0700)
        ::chmod(name.constData(), 0700);
    return true;
}

bool CacheFolder::create() const {
    return makeFolder(m_directory);
}

void CacheFolder::clearAll() const {
    // QDir takes an empty path for the working directory, so without this return the removal below
    // would empty that instead.
    if (m_directory.isEmpty())
        return;
    QDir(m_directory).removeRecursively();
    // The directory is made again at once because the world list and the icons are written
    // straight into it, and their saves make no folder.
    makeFolder(m_directory);
    cacheLog(model::LogLevel::info, QStringLiteral("Cache cleared"));
}

// --- writing ---------------------------------------------------------------------------------------

bool CacheFolder::writeBytes(const QString& path, const std::function<QByteArray()>& encode,
                             QByteArray* written) const {
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    try {
        // Encoding runs before the file is opened, so an exception here leaves the earlier file
        // untouched. Taking a callback rather than ready bytes is what lets this method catch and
        // log that exception for its callers.
        bytes = encode();
    } catch (const std::exception& error) {
        cacheLog(model::LogLevel::error, QStringLiteral("Write failed: ") + QString::fromUtf8(error.what()));
        return false;
    }
    // The bytes go to a temporary file beside the target, which replaces the target only once it is
    // complete and on disk: the earlier file stays whole whatever happens before that.
    QSaveFile file(path);
    QString failure;
    // Each step runs only if those before it succeeded. The permissions are set while the
    // temporary file is still empty, so the content is never readable by others, and
    // cancelWriting() makes sure that a half-written file is dropped.
    if (!file.open(QIODevice::WriteOnly)) {
        failure = file.errorString();
    } else if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        failure = file.errorString();
        file.cancelWriting();
    } else if (!m_writer(file, bytes)) {
        // The writer can be one passed to the constructor and may return false without an error on
        // the file, so there is a text of its own for that case.
        failure = file.error() != QFileDevice::NoError ? file.errorString()
                                                       : QStringLiteral("The file could not be written.");
        file.cancelWriting();
    } else if (!file.commit()) {
        failure = file.errorString();
    }
    if (!failure.isNull()) {
        cacheLog(model::LogLevel::error, QStringLiteral("Write failed: ") + failure);
        return false;
    }
    cacheLog(model::LogLevel::debug, QStringLiteral("Wrote ") + QFileInfo(path).fileName());
    // Filled only after a successful commit, so the caller can compute a digest of exactly what
    // was written without reading it back.
    if (written)
        *written = std::move(bytes);
    return true;
}

void CacheFolder::saveOrganizations(const std::vector<model::TKScene>& organizations) const {
    write(organizationsPath(), CachedOrganizations{organizations, m_clock->now()});
}

void CacheFolder::saveOrganizationFull(const model::TKScene& organization,
                                       const std::vector<model::TKScene>& scenes,
                                       const std::vector<model::SceneMember>& members) const {
    const QString folder = organizationFolder(organization.id);
    makeFolder(folder);
    write(fullFile(folder), CachedOrganizationFull{organization, scenes, members, m_clock->now()});
}

void CacheFolder::saveSceneFull(const model::TKScene& scene,
                                const std::optional<std::vector<model::SceneMember>>& members,
                                std::vector<model::Asset> assets,
                                const std::optional<std::vector<model::Job>>& jobs,
                                const std::optional<QString>& stateHash,
                                const std::optional<QString>& source) const {
    // Wraps each cell by moving it, so that plain and shared callers end in the same write, with
    // the order of the cells kept.
    std::vector<SharedValue<model::Asset>> cells;
    cells.reserve(assets.size());
    for (model::Asset& cell : assets)
        cells.emplace_back(std::move(cell));
    saveSceneFullShared(scene, members, std::move(cells), jobs, stateHash, source);
}

void CacheFolder::saveSceneFullShared(const model::TKScene& scene,
                                      const std::optional<std::vector<model::SceneMember>>& members,
                                      std::vector<SharedValue<model::Asset>> assets,
                                      const std::optional<std::vector<model::Job>>& jobs,
                                      const std::optional<QString>& stateHash,
                                      const std::optional<QString>& source) const {
    const QString folder = sceneFolder(scene.id);
    // The result is not needed here: without the folder, writeBytes cannot open its file and logs
    // that.
    makeFolder(folder);
    // Only a save that names its source can be skipped; one without a source is written each time.
    // A skipped save leaves the head alone too, so its time remains that of the last write.
    if (source && holdsSceneCopy(folder, stateHash, *source)) {
        cacheLog(model::LogLevel::debug, QStringLiteral("Kept full.json"));
        return;
    }
    QByteArray bytes;
    const bool wrote = writeBytes(
        fullFile(folder),
        [&] {
            // Moves the cells out, so this callback can run only once. uniqueCells comes first
            // because loadSceneFull discards a whole file whose ids are not valid. Members or jobs
            // that are none are stored as empty lists, and a later load cannot tell the two apart.
            return model::sharedJSONEncoder().encode(CachedSceneFullWrite{
                scene, members.value_or(std::vector<model::SceneMember>{}), uniqueCells(std::move(assets)),
                jobs.value_or(std::vector<model::Job>{}), stateHash, m_clock->now()});
        },
        &bytes);
    CachedStateHead head{stateHash, m_clock->now(), std::nullopt, std::nullopt};
    // A failed write leaves the head without source and copy, which holdsSceneCopy refuses, so the
    // next save tries again.
    if (wrote && source) {
        head.source = *source;
        head.copy = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    // Written after full.json on purpose. If the program stops between the two writes, the old
    // head carries the digest of the earlier bytes, which does not fit a changed copy, and the
    // next save writes both again.
    write(headFile(folder), head);
}

// Reading the copy back and hashing it costs a few milliseconds where encoding it costs tens: a copy
// removed, cut short or changed by anyone since it was written is written again.
bool CacheFolder::holdsSceneCopy(const QString& folder, const std::optional<QString>& stateHash,
                                 const QString& source) const {
    const auto head = read<CachedStateHead>(headFile(folder));
    // The cheap comparisons come first: a head with state hash "h1" asked about "h2" gives false
    // without full.json being opened. A head that has no source differs from any source.
    if (!head || head->source != source || head->stateHash != stateHash || !head->copy)
        return false;
    QFile file(fullFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Feeds the file to the hash piece by piece instead of loading it whole. A read error counts
    // as no match, which costs one extra write at most.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return false;
    return QString::fromLatin1(hash.result().toHex()) == *head->copy;
}

void CacheFolder::saveConversation(const model::Conversation& conversation) const {
    makeFolder(inDirectory(QStringLiteral("conversations")));
    write(conversationPath(conversation.id), CachedConversation{conversation, m_clock->now()});
}

void CacheFolder::saveAgents(const std::vector<model::Agent>& agents,
                             const std::optional<QString>& defaultAgentId,
                             const std::optional<std::vector<model::RecommendedAgent>>& recommended,
                             const QString& sceneId) const {
    const QString folder = sceneFolder(sceneId);
    makeFolder(folder);
    // The time stamped here is the one loadAgents measures the age from.
    write(agentsFile(folder), CachedAgents{agents, defaultAgentId, recommended, m_clock->now()});
}

void CacheFolder::saveEnrichedAssets(std::vector<model::Asset> assets, const QString& sceneId) const {
    saveEnrichedAssetsShared(std::move(assets), sceneId);
}

void CacheFolder::saveEnrichedAssetsShared(SharedValue<std::vector<model::Asset>> assets,
                                           const QString& sceneId) const {
    // Ids have to be put right before the write, since loadEnrichedAssets throws away the whole
    // file if they are not valid.
    const QString folder = sceneFolder(sceneId);
    makeFolder(folder);
    // A list with nothing to drop (the usual case) is written as it stands; only one with blank or
    // repeated ids is copied without them.
    if (!idsAreValid(*assets))
        assets = uniqueAssets(*assets);
    write(enrichedFile(folder), CachedEnrichedAssetsWrite{std::move(assets), m_clock->now()});
}

// Like the world list, straight into the cache folder: no folder is made here.
void CacheFolder::saveIcons(
    const std::optional<std::vector<services::IconsResponse::IconCategory>>& organizationIcons,
    const std::optional<std::vector<services::IconsResponse::IconCategory>>& sceneIcons,
    const std::vector<services::IconsResponse::TintColor>& tintColors) const {
    write(iconsPath(), services::CachedIcons{organizationIcons, sceneIcons, tintColors, m_clock->now()});
}

// --- reading ---------------------------------------------------------------------------------------

std::optional<QByteArray> CacheFolder::readBytes(const QString& path) const {
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readAll returns whatever it got before an error, so the error is asked for separately: a
    // file read only in part is a miss, not a short record.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    model::padForReading(bytes);
    return bytes;
}

std::optional<std::vector<model::TKScene>> CacheFolder::loadOrganizations() const {
    auto record = read<CachedOrganizations>(organizationsPath());
    // None means no readable record; a list that was saved empty comes back as an empty list.
    if (!record)
        return std::nullopt;
    return std::move(record->organizations);
}

std::vector<CachedWorld> CacheFolder::loadAllOrganizations() const {
    std::vector<CachedWorld> worlds;
    if (m_directory.isEmpty())
        return worlds;
    // Sorted by name, so the worlds come in the same order for the same folders.
    const QStringList entries =
        QDir(m_directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        // Skips scene folders and the conversations, and also "orgs.json", whose fourth character
        // is "s" and not "_".
        if (!entry.startsWith(QLatin1String("org_")))
            continue;
        // A world whose file cannot be read is left out, and the others still load.
        if (auto record = read<CachedOrganizationFull>(fullFile(inDirectory(entry))))
            worlds.push_back(
                {std::move(record->organization), std::move(record->scenes), std::move(record->members)});
    }
    return worlds;
}

std::optional<CachedWorld> CacheFolder::loadOrganizationFull(const QString& orgId) const {
    auto record = read<CachedOrganizationFull>(fullFile(organizationFolder(orgId)));
    // The id inside the record decides, not the name of the folder it was found in, so a record of
    // another world is never handed out under this id.
    if (!record || record->organization.id != orgId)
        return std::nullopt;
    return CachedWorld{std::move(record->organization), std::move(record->scenes),
                       std::move(record->members)};
}

std::optional<CachedScene> CacheFolder::loadSceneFull(const QString& sceneId) const {
    const QString folder = sceneFolder(sceneId);
    auto record = read<CachedSceneFull>(fullFile(folder));
    if (!record || record->scene.id != sceneId)
        return std::nullopt;
    // One bad list condemns the whole copy, since cells, members and jobs are handed out together.
    if (!idsAreValid(record->assets) || !idsAreValid(record->members) || !idsAreValid(record->jobs)) {
        QFile::remove(fullFile(folder));
        // The head goes as well: if it stayed, cachedHead would go on reporting the state hash of
        // a copy that no longer exists.
        QFile::remove(headFile(folder));
        cacheLog(model::LogLevel::warn, QStringLiteral("Discarded invalid scene cache for ") + sceneId);
        return std::nullopt;
    }
    return CachedScene{std::move(record->scene), std::move(record->members), std::move(record->assets),
                       std::move(record->jobs), std::move(record->stateHash)};
}

std::optional<model::Conversation> CacheFolder::loadConversation(const QString& id) const {
    auto record = read<CachedConversation>(conversationPath(id));
    if (!record || record->conversation.id != id)
        return std::nullopt;
    return std::move(record->conversation);
}

std::optional<CachedAgentList> CacheFolder::loadAgents(const QString& sceneId) const {
    auto record = read<CachedAgents>(agentsFile(sceneFolder(sceneId)));
    // A time in the future counts as fresh; the file stays when it is too old.
    if (!record || m_clock->now().secondsSince(record->cachedAt) >= agentsMaxAge)
        return std::nullopt;
    // A missing list of recommended agents becomes an empty one, so callers need not handle none.
    return CachedAgentList{std::move(record->agents), std::move(record->defaultAgentId),
                           record->recommended.value_or(std::vector<model::RecommendedAgent>{})};
}

std::optional<std::vector<model::Asset>> CacheFolder::loadEnrichedAssets(const QString& sceneId) const {
    const QString path = enrichedFile(sceneFolder(sceneId));
    auto record = read<CachedEnrichedAssets>(path);
    // An age equal to the limit is already too old. The age is tested before the ids, so an
    // expired file stays on disk even if its ids are invalid.
    if (!record || m_clock->now().secondsSince(record->cachedAt) >= enrichedAssetsMaxAge)
        return std::nullopt;
    if (!idsAreValid(record->assets)) {
        QFile::remove(path);
        cacheLog(model::LogLevel::warn,
                 QStringLiteral("Discarded invalid enriched asset cache for ") + sceneId);
        return std::nullopt;
    }
    return std::move(record->assets);
}

std::optional<CachedIconLists> CacheFolder::loadIcons() const {
    // The icons have no age limit here; the time saved with them is not looked at.
    auto record = read<services::CachedIcons>(iconsPath());
    if (!record)
        return std::nullopt;
    return CachedIconLists{std::move(record->organizationIcons), std::move(record->sceneIcons),
                           std::move(record->tintColors)};
}

std::optional<QString> CacheFolder::cachedHead(const QString& sceneId) const {
    const QString folder = sceneFolder(sceneId);
    // A readable head settles the answer, even when it holds no state hash; the larger full.json
    // is decoded only when there is no such head.
    if (auto head = read<CachedStateHead>(headFile(folder)))
        return head->stateHash;
    // A copy with invalid cell ids reports no hash, because loadSceneFull would discard it and the
    // caller would be left with a hash but no content.
    if (auto full = read<CachedSceneFull>(fullFile(folder)); full && idsAreValid(full->assets))
        return full->stateHash;
    return std::nullopt;
}

} // namespace tarvik::store
