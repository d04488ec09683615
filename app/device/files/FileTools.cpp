#include "device/files/FileTools.h"

#include "device/files/FilesFolder.h"
#include "model/coding/TKDate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

const QString kNoFolder = u"No folder selected. Please add a Files connection in Settings."_s;
const QString kFolderGone = u"Failed to access folder. Please re-add the Files connection."_s;

std::optional<QString> textField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

boost::json::string jsonString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

LocalToolResult success(const boost::json::object& object) {
    return LocalToolResult::success(jsonText(object));
}

QString modifiedAt(const QFileInfo& info) {
    return model::formatISO8601(model::TKDate::fromDateTime(info.lastModified()), false);
}

boost::json::object entry(const QFileInfo& info) {
    boost::json::object o;
    o["name"] = jsonString(info.fileName());
    o["isDirectory"] = info.isDir() && !info.isSymLink();
    o["size"] = info.isDir() ? qint64(0) : info.size();
    o["modifiedAt"] = jsonString(modifiedAt(info));
    return o;
}

// The folder, or the failure result that stands for it.
struct Folder {
    std::optional<QString> root;
    std::optional<LocalToolResult> failure;
};

Folder resolveFolder(const FilesFolder& folder) {
    if (!folder.stored())
        return {std::nullopt, LocalToolResult::failure(kNoFolder)};
    const auto root = folder.accessible();
    if (!root)
        return {std::nullopt, LocalToolResult::failure(kFolderGone)};
    return {root, std::nullopt};
}

LocalToolResult outsideLocal(const QString& path) {
    return LocalToolResult::failure(u"Access denied: "_s + path + u" is outside the selected folder"_s,
                                    u"permission"_s);
}

LocalToolResult denied(const QString& what, const QString& path) {
    return LocalToolResult::failure(what + u" denied: "_s + path, u"permission"_s);
}

// How a tool reads the path it is given; none of these: "path" must be given and not empty, is taken
// inside the folder, and a link in its last part is followed.
enum PathRule : unsigned {
    pathOptional = 1u << 0, // no "path" stands for the folder itself
    needsContent = 1u << 1, // "content" must be given too
    absolutePath = 1u << 2, // the path may be absolute (the tools that speak of the whole disk)
    keepLastLink = 1u << 3, // a link in the last part is acted on itself
    rootRefused = 1u << 4,  // the folder itself counts as outside
};

// The place a tool works on, or the failure result that stands for it.
struct Located {
    QString path; // as the caller gave it
    std::optional<QString> content;
    QString root;
    ConfinedPath where;
    std::optional<LocalToolResult> failure;
};

// A path outside the folder is refused with "<deniedWhat> denied: <path>", or with the local tools'
// "Access denied: ... is outside the selected folder" when deniedWhat is empty.
Located locate(const FilesFolder& files, const JSONObject& input, unsigned rule,
               const QString& deniedWhat = {}) {
    Located out;
    const auto path = textField(input, "path");
    if (!(rule & pathOptional) && (!path || path->isEmpty())) {
        out.failure = LocalToolResult::failure(u"Missing required field: path"_s);
        return out;
    }
    if (rule & needsContent) {
        out.content = textField(input, "content");
        if (!out.content) {
            out.failure = LocalToolResult::failure(u"Missing required field: content"_s);
            return out;
        }
    }
    const Folder folder = resolveFolder(files);
    if (folder.failure) {
        out.failure = folder.failure;
        return out;
    }
    out.root = *folder.root;
    out.path = path.value_or((rule & absolutePath) ? out.root : QString());
    out.where = confine(out.root, out.path, (rule & absolutePath) != 0, !(rule & keepLastLink));
    if (out.where.status != ConfinedPath::Status::inside ||
        ((rule & rootRefused) && out.where.relative.isEmpty()))
        out.failure = deniedWhat.isEmpty() ? outsideLocal(out.path) : denied(deniedWhat, out.path);
    return out;
}

bool validText(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// Writes through a temporary file in the same folder and renames it over the target, so that a
// reader never sees half a file. The error text on failure.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes, int* errnoOut) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *errnoOut = errno;
        return file.errorString();
    }
    file.write(bytes);
    if (!file.commit()) {
        *errnoOut = errno;
        return file.errorString();
    }
    return std::nullopt;
}

bool permissionErrno(int e) {
    return e == EACCES || e == EPERM || e == EROFS;
}

} // namespace

bool isTextFileName(const QString& name) {
    static const QSet<QString> extensions = {
        u"txt"_s,        u"md"_s,        u"markdown"_s, u"rst"_s, u"json"_s,  u"jsonl"_s, u"csv"_s,
        u"tsv"_s,        u"xml"_s,       u"html"_s,     u"htm"_s, u"css"_s,   u"scss"_s,  u"js"_s,
        u"mjs"_s,        u"cjs"_s,       u"ts"_s,       u"tsx"_s, u"jsx"_s,   u"py"_s,    u"rb"_s,
        u"go"_s,         u"rs"_s,        u"java"_s,     u"kt"_s,  u"swift"_s, u"c"_s,     u"h"_s,
        u"cc"_s,         u"cpp"_s,       u"hpp"_s,      u"cxx"_s, u"m"_s,     u"mm"_s,    u"cs"_s,
        u"php"_s,        u"pl"_s,        u"lua"_s,      u"sh"_s,  u"bash"_s,  u"zsh"_s,   u"fish"_s,
        u"yaml"_s,       u"yml"_s,       u"toml"_s,     u"ini"_s, u"cfg"_s,   u"conf"_s,  u"env"_s,
        u"log"_s,        u"sql"_s,       u"tex"_s,      u"svg"_s, u"qml"_s,   u"cmake"_s, u"gradle"_s,
        u"properties"_s, u"vue"_s,       u"svelte"_s,   u"r"_s,   u"scala"_s, u"dart"_s,  u"ex"_s,
        u"exs"_s,        u"erl"_s,       u"hs"_s,       u"ml"_s,  u"clj"_s,   u"diff"_s,  u"patch"_s,
        u"srt"_s,        u"vtt"_s,       u"ics"_s,      u"vcf"_s, u"org"_s,   u"adoc"_s,  u"graphql"_s,
        u"proto"_s,      u"dockerfile"_s};
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

LocalToolResult FileTools::listFiles(const JSONObject& input) const {
    const Located at = locate(m_folder, input, pathOptional);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    const QFileInfo info(where.absolute);
    if (!info.isDir())
        return LocalToolResult::failure(u"File not found: "_s + path);
    boost::json::array files;
    const QFileInfoList entries =
        QDir(where.absolute)
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& e : entries)
        files.push_back(entry(e));
    boost::json::object out;
    out["path"] = jsonString(path.isEmpty() ? u"."_s : path);
    out["count"] = files.size();
    out["files"] = std::move(files);
    return success(out);
}

LocalToolResult FileTools::readFile(const JSONObject& input) const {
    const Located at = locate(m_folder, input, 0);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    const QFileInfo info(where.absolute);
    if (!info.exists() || info.isDir())
        return LocalToolResult::failure(u"File not found: "_s + path);
    const bool named = !info.suffix().isEmpty();
    if (named && !isTextFileName(info.fileName()))
        return LocalToolResult::failure(u"Unsupported file type: ."_s + info.suffix() +
                                        u". Only text-based files are supported."_s);
    if (info.size() > kLocalReadLimit)
        return LocalToolResult::failure(u"File too large ("_s + QString::number(info.size()) +
                                        u" bytes). Maximum size is "_s + QString::number(kLocalReadLimit) +
                                        u" bytes (100KB)."_s);
    QFile file(where.absolute);
    if (!file.open(QIODevice::ReadOnly))
        throw LocalToolError(file.errorString(), 2);
    const QByteArray bytes = file.read(kLocalReadLimit + 1);
    if (!named && !validText(bytes))
        return LocalToolResult::failure(u"Unsupported file type: . Only text-based files are supported."_s);
    boost::json::object out;
    out["path"] = jsonString(path);
    out["name"] = jsonString(info.fileName());
    out["size"] = bytes.size();
    out["content"] = jsonString(QString::fromUtf8(bytes));
    return success(out);
}

LocalToolResult FileTools::writeFile(const JSONObject& input) const {
    const Located at = locate(m_folder, input, needsContent | rootRefused);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const auto& content = at.content;
    const ConfinedPath& where = at.where;
    if (QFileInfo(where.absolute).isDir())
        throw LocalToolError(u"A folder exists at "_s + path, 2);
    const QFileInfo info(where.absolute);
    if (!QDir().mkpath(info.path()))
        throw LocalToolError(u"Could not create the folder of "_s + path, 2);
    const QByteArray bytes = content->toUtf8();
    int error = 0;
    if (const auto failed = writeWhole(where.absolute, bytes, &error))
        throw LocalToolError(*failed, 2);
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(path);
    out["name"] = jsonString(info.fileName());
    out["size"] = bytes.size();
    return success(out);
}

LocalToolResult FileTools::deleteFile(const JSONObject& input) const {
    const Located at = locate(m_folder, input, keepLastLink);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    if (where.relative.isEmpty())
        return LocalToolResult::failure(u"Cannot delete the root folder"_s);
    const QFileInfo info(where.absolute);
    if (!info.exists() && !info.isSymLink())
        return LocalToolResult::failure(u"File not found: "_s + path);
    // A link is removed itself, never what it points at.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(where.absolute).removeRecursively()
                                                           : QFile::remove(where.absolute);
    if (!removed)
        throw LocalToolError(u"Could not delete "_s + path, 2);
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(path);
    out["deleted"] = true;
    return success(out);
}

LocalToolResult FileTools::createFolder(const JSONObject& input) const {
    const Located at = locate(m_folder, input, 0);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    if (!QDir().mkpath(where.absolute))
        throw LocalToolError(u"Could not create the folder "_s + path, 2);
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(path);
    out["name"] = jsonString(QFileInfo(where.absolute).fileName());
    return success(out);
}

LocalToolResult FileTools::searchFiles(const JSONObject& input) const {
    const auto query = textField(input, "query");
    if (!query || query->isEmpty())
        return LocalToolResult::failure(u"Missing required field: query"_s);
    const Folder folder = resolveFolder(m_folder);
    if (folder.failure)
        return *folder.failure;
    boost::json::array matches;
    // Links are listed but never followed, so the walk stays inside the folder.
    QDirIterator it(*folder.root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QString root = *folder.root;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.fileName().contains(*query, Qt::CaseInsensitive))
            continue;
        boost::json::object m = entry(info);
        boost::json::object o;
        o["name"] = m["name"];
        o["path"] = jsonString(info.filePath().mid(root.size() + 1));
        o["isDirectory"] = m["isDirectory"];
        o["size"] = m["size"];
        o["modifiedAt"] = m["modifiedAt"];
        matches.push_back(std::move(o));
    }
    boost::json::object out;
    out["query"] = jsonString(*query);
    out["count"] = matches.size();
    out["matches"] = std::move(matches);
    return success(out);
}

LocalToolResult FileTools::macReadFile(const JSONObject& input) const {
    const Located at = locate(m_folder, input, absolutePath, u"File access"_s);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    const QFileInfo info(where.absolute);
    if (!info.exists() || info.isDir())
        return LocalToolResult::failure(u"File not found: "_s + path);
    if (info.size() > kMacReadLimit)
        return LocalToolResult::failure(u"File too large ("_s + QString::number(info.size()) +
                                        u" bytes). Maximum size is 1MB."_s);
    QFile file(where.absolute);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (permissionErrno(errno) || file.error() == QFileDevice::PermissionsError)
            return denied(u"File access"_s, path);
        return LocalToolResult::failure(u"Failed to read file: "_s + file.errorString());
    }
    const QByteArray bytes = file.read(kMacReadLimit + 1);
    boost::json::object out;
    out["path"] = jsonString(path);
    out["name"] = jsonString(info.fileName());
    out["size"] = bytes.size();
    out["content"] = jsonString(QString::fromUtf8(bytes));
    return success(out);
}

LocalToolResult FileTools::macWriteFile(const JSONObject& input) const {
    const Located at = locate(m_folder, input, needsContent | absolutePath | rootRefused, u"File write"_s);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const auto& content = at.content;
    const ConfinedPath& where = at.where;
    const QFileInfo info(where.absolute);
    if (info.isDir())
        return LocalToolResult::failure(u"Failed to write file: a folder exists at "_s + path);
    if (!QFileInfo(info.path()).isDir())
        return LocalToolResult::failure(u"Failed to write file: no such folder: "_s + info.path());
    const QByteArray bytes = content->toUtf8();
    int error = 0;
    if (const auto failed = writeWhole(where.absolute, bytes, &error)) {
        if (permissionErrno(error))
            return denied(u"File write"_s, path);
        return LocalToolResult::failure(u"Failed to write file: "_s + *failed);
    }
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(path);
    out["name"] = jsonString(info.fileName());
    out["size"] = bytes.size();
    return success(out);
}

LocalToolResult FileTools::macListDir(const JSONObject& input) const {
    const Located at = locate(m_folder, input, pathOptional | absolutePath, u"Directory access"_s);
    if (at.failure)
        return *at.failure;
    const QString& path = at.path;
    const ConfinedPath& where = at.where;
    const QFileInfo info(where.absolute);
    if (!info.isDir())
        return LocalToolResult::failure(u"Failed to list directory: no such folder: "_s + path);
    if (!info.isReadable() || !info.isExecutable())
        return denied(u"Directory access"_s, path);
    boost::json::array files;
    const QFileInfoList entries =
        QDir(where.absolute)
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& e : entries)
        files.push_back(entry(e));
    boost::json::object out;
    out["path"] = jsonString(where.absolute);
    out["count"] = files.size();
    out["files"] = std::move(files);
    return success(out);
}

} // namespace tarvik::device
