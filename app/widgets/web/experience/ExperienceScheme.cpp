/*
 * Translates between bundle files on disk and the addresses of experience pages. experienceUrl
 * goes from file to address by comparing path text alone, while experienceFile goes back and also
 * consults the disk. Both measure paths from bundlesFolder, so they must be given the same root to
 * agree.
 */
#include "widgets/web/experience/ExperienceScheme.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

QString bundlesFolder(const QString& root) {
    return QDir::cleanPath(QDir(root).filePath(u"AssetExperiences"_s));
}

bool isDigest(const QString& text) {
    static const QRegularExpression digest(u"^[0-9a-f]{64}$"_s);
    return digest.match(text).hasMatch();
}

} // namespace

std::optional<QUrl> experienceUrl(const QString& root, const QString& entryFile) {
    const QString base = bundlesFolder(root) + u'/';
    const QString file = QDir::cleanPath(entryFile);
    if (root.isEmpty() || !file.startsWith(base))
        return std::nullopt;
    const QStringList parts = file.mid(base.size()).split(u'/');
    if (parts.size() != 3 || !isDigest(parts[1]))
        return std::nullopt;
    QUrl url;
    url.setScheme(QString::fromLatin1(kExperienceScheme));
    url.setHost(parts[0].toLower());
    url.setPath(u'/' + parts[1] + u'/' + parts[2]);
    // experienceFile rebuilds the folder name from the host, so the host must equal the key. A key
    // "Map" comes back as "map" and is refused.
    if (!url.isValid() || url.host() != parts[0])
        return std::nullopt; // a key the host syntax cannot carry as it is
    return url;
}

std::optional<QString> experienceFile(const QString& root, const QUrl& url) {
    if (root.isEmpty() || url.scheme() != QString::fromLatin1(kExperienceScheme) || url.host().isEmpty())
        return std::nullopt;
    // Decoded before the split, so a percent-encoded slash or dot meets the checks below as the
    // character it stands for.
    const QString path = url.path(QUrl::FullyDecoded);
    const QStringList parts = path.mid(1).split(u'/');
    if (!path.startsWith(u'/') || parts.size() < 2 || !isDigest(parts[0]))
        return std::nullopt;
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"."_s || part == u".."_s || part.contains(u'\\'))
            return std::nullopt;
    const QString folder = QDir(bundlesFolder(root)).filePath(url.host() + u'/' + parts[0]);
    const QFileInfo folderInfo(folder);
    const QFileInfo file(QDir(folder).filePath(parts.mid(1).join(u'/')));
    if (!folderInfo.isDir() || !file.isFile())
        return std::nullopt;
    // Resolved, so that no link leads out of the bundle's folder.
    const QString inside = folderInfo.canonicalFilePath() + u'/';
    // The slash that ends `inside` stops a sibling folder whose name merely begins with the same
    // text from matching. The resolved path is empty if the file has vanished since isFile.
    const QString resolved = file.canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(inside))
        return std::nullopt;
    return resolved;
}

namespace {
QString& rootSetting() {
    static QString root;
    return root;
}
} // namespace

// An empty setting means the default, so setting an empty root returns to the application's data
// folder.
QString experienceRoot() {
    const QString& set = rootSetting();
    return set.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : set;
}

void setExperienceRoot(const QString& root) {
    rootSetting() = root;
}

} // namespace tarvik::widgets::web
