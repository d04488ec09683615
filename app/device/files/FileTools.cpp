/*
 * Carries out file requests (list, read, write, delete, create, search) beneath one picked folder
 * and answers in JSON. Both run and runNow end in runFileTool, which resolves and opens the folder
 * into a Root and hands that to the function for the tool. A function that takes a path turns it
 * into parts with inside, opens a descriptor beneath the folder and then works through that
 * descriptor instead of the path. Refusals and ordinary failures come back as a LocalToolResult,
 * while fail throws a LocalToolError for the rest. Calls share the thread pool but no open folder.
 */
#include "device/files/FileTools.h"

#include "device/files/FilesFolder.h"
#include "model/async/Worker.h"
#include "model/coding/TKDate.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

const QString kNoFolder = u"No folder selected. Please add a Files connection in Settings."_s;
const QString kFolderGone = u"Failed to access folder. Please re-add the Files connection."_s;

// Folders nested deeper than this are not searched.
constexpr int kMaxSearchDepth = 256;
// Tries at a temporary name that is not taken.
constexpr int kTemporaryNameTries = 16;

QThreadPool& filePool() {
    // File work is short, but a search walks a whole tree: a few threads of their own, so the
    // program's other workers never wait behind it.
    static QThreadPool* pool = [] {
        // The pool is never deleted, so no destructor runs at exit that would wait for a search
        // still going. A thread idle for 30 seconds ends and is started again on demand.
        auto* p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

// A missing key and a value that is not a string both give nothing, so content sent as a number is
// reported as a missing field. An empty string is returned as it is; callers that need text test
// for it themselves.
std::optional<QString> textField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

boost::json::string jsonString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The length is passed along, so text holding a NUL is not cut short there.
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

LocalToolResult success(const boost::json::object& object) {
    return LocalToolResult::success(jsonText(object));
}

QString describe(int error) {
    // Gives null for a number it does not know, which then reads as "Error 9999". Unlike strerror
    // it uses no shared buffer, which matters because several pool threads may fail at once.
    if (const char* text = ::strerrordesc_np(error))
        return QString::fromUtf8(text);
    return u"Error "_s + QString::number(error);
}

// What a refused path is called in its denial, by what the tool does.
enum class Denial { fileAccess, fileWrite, directoryAccess };

LocalToolResult denied(Denial kind, const QString& path) {
    QString what;
    switch (kind) {
    case Denial::fileAccess:
        what = u"File access denied: "_s;
        break;
    case Denial::fileWrite:
        what = u"File write denied: "_s;
        break;
    case Denial::directoryAccess:
        what = u"Directory access denied: "_s;
        break;
    }
    // The second argument sets a denial apart from the other failures here, which pass only a
    // text.
    return LocalToolResult::failure(what + path, u"permission"_s);
}

// A failure that means the path may not be taken: it meets a link, climbs out or is not allowed.
bool isDenial(int error) {
    // Shares no code with isMissing, so callers may test the two in either order.
    return error == ELOOP || error == EXDEV || error == EACCES || error == EPERM || error == EROFS;
}

bool isMissing(int error) {
    // ENOTDIR counts as missing because it also comes up when a file stands where a folder is
    // needed: reading "a.txt/b", or listing "a.txt" itself, is answered as not found.
    return error == ENOENT || error == ENOTDIR;
}

LocalToolResult notFound(const QString& path) {
    return LocalToolResult::failure(u"File not found: "_s + path);
}

LocalToolResult notRegular(const QString& path) {
    return LocalToolResult::failure(u"Not a regular file: "_s + path);
}

[[noreturn]] void fail(const QString& description) {
    // Leaves the tool function at once. Since this never returns, the code after an open that
    // failed can rely on a valid descriptor.
    throw LocalToolError(description, 2);
}

// The picked folder, opened.
struct Root {
    BeneathFolder folder;
    QString path; // canonical

    // The absolute path of `parts` beneath the folder.
    QString absolute(const QStringList& parts) const {
        if (parts.isEmpty())
            return path;
        // For "/" the prefix is dropped, or the result would start with two slashes. With
        // "/srv/files" and the parts a and b it is "/srv/files/a/b".
        return (path == u"/"_s ? QString() : path) + u'/' + parts.join(u'/');
    }
};

// Where `path` leads beneath the folder; nothing when it leaves it, or when its bytes hold a NUL or
// another control character (refused before anything beneath the folder is opened). An absolute path
// (where allowed) must name the folder or something in it.
std::optional<QStringList> inside(const Root& root, const QString& path, bool allowAbsolute) {
    if (holdsControlCharacter(path))
        return std::nullopt;
    if (!path.startsWith(u'/'))
        return partsInside(path);
    if (!allowAbsolute)
        return std::nullopt;
    // An absolute path goes through the same splitting as a relative one, so it is compared name
    // by name and not as text. As text, "/srv/files2/x" would seem to start with "/srv/files".
    const auto parts = partsInside(path);
    // The folder's own path is canonical: no "." or ".." in it.
    const QStringList rootParts = root.path.split(u'/', Qt::SkipEmptyParts);
    // A path with fewer names than the folder's own cannot lie in it. This test also keeps the
    // at(i) calls below in range.
    if (!parts || parts->size() < rootParts.size())
        return std::nullopt;
    for (qsizetype i = 0; i < rootParts.size(); ++i)
        if (parts->at(i) != rootParts.at(i))
            return std::nullopt;
    // What is left is relative to the folder: for "/srv/files" and "/srv/files/a/b.txt" the first
    // two names match and [a, b.txt] remains. The folder's own path leaves an empty list, which
    // callers must expect before they use last().
    return parts->mid(rootParts.size());
}

QString modifiedAt(const struct stat& st) {
    // Widened to 64 bits before multiplying. Nanoseconds are cut to whole milliseconds: 5 s and
    // 250999999 ns give 5250.
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return model::formatISO8601(model::TKDate::fromUnixMilliseconds(ms), false);
}

struct Entry {
    QString name;
    struct stat st {};
    // The data in st is taken without following links, so a link to a folder is not a directory
    // here and searchIn does not descend into it.
    bool isDirectory() const { return S_ISDIR(st.st_mode); }
};

boost::json::object entryObject(const Entry& e) {
    boost::json::object o;
    o["name"] = jsonString(e.name);
    o["isDirectory"] = e.isDirectory();
    // The size a file system reports for a folder says nothing about its contents, so 0 is given
    // instead.
    o["size"] = e.isDirectory() ? qint64(0) : qint64(e.st.st_size);
    o["modifiedAt"] = jsonString(modifiedAt(e.st));
    return o;
}

// The entries of an opened folder, folders first, then by name; links are described themselves.
std::vector<Entry> entriesOf(int dirFd) {
    std::vector<Entry> entries;
    // closedir closes the descriptor it was given, so the stream gets a copy and dirFd stays open
    // for fstatat and the caller. Both share one read position, so a descriptor is to be listed
    // only once: a second pass would start where the first ended.
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return entries;
    DIR* dir = ::fdopendir(copy);
    // Until fdopendir succeeds the copy still belongs to this function and must be closed here.
    if (!dir) {
        ::close(copy);
        return entries;
    }
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        Entry e;
        if (::fstatat(dirFd, d->d_name, &e.st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        e.name = QFile::decodeName(d->d_name);
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    // Names compare by character code, not by language: a folder "b" comes first, then "Z.txt",
    // then "a.txt". The order in which readdir returns entries is arbitrary, so without this the
    // answers could differ between calls.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.isDirectory() != b.isDirectory())
            return a.isDirectory();
        return a.name < b.name;
    });
    return entries;
}

bool validText(const QByteArray& bytes) {
    // NUL is valid UTF-8, so the decoder would let it pass; it is taken as the mark of binary
    // data.
    if (bytes.contains('\0'))
        return false;
    // Stateless makes a sequence cut off at the end an error. Otherwise the decoder would hold it
    // back, waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// Up to `limit` bytes of an opened file.
std::optional<QByteArray> readUpTo(int fd, qint64 limit, int* error) {
    QByteArray bytes;
    char buffer[65536];
    // A read may return less than asked for, so it goes on until the end of the file or the limit.
    // The last request is shortened to what is left, so the result never exceeds the limit.
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, std::min<qint64>(qint64(sizeof buffer), limit - bytes.size()));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return std::nullopt;
        }
        bytes.append(buffer, n);
    }
    return bytes;
}

// On false, errno still holds the reason, and replaceWhole reads it straight after; nothing that
// may change errno should come between.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the bytes; the next round goes on from there.
        done += n;
    }
    return true;
}

// Writes `bytes` as `name` in the folder `dirFd` through a temporary file beside it and a rename,
// so a reader never sees half a file; a file replaced keeps its permissions. 0 or an errno value.
int replaceWhole(int dirFd, const QByteArray& name, const QByteArray& bytes, const struct stat* existing) {
    QByteArray temporary;
    int fd = -1;
    // O_EXCL makes openat fail when the name is taken, so no other file is overwritten. Only that
    // failure is worth another random name; any other is returned at once. After 16 taken names
    // the answer is EEXIST.
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = ".tarvik-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        fd = ::openat(dirFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    UniqueFd file(fd);
    int failure = 0;
    // The mode given to openat is narrowed by the umask, so the old file's bits are set
    // explicitly. This happens before the content is written, so the new text is not readable
    // under wider permissions than the old file had.
    if (existing && ::fchmod(file.get(), existing->st_mode & 07777) != 0)
        failure = errno;
    if (!failure && !writeAll(file.get(), bytes))
        failure = errno;
    // The data must reach the disk before the rename. In the other order a crash could leave the
    // final name on a file whose content was not yet stored.
    if (!failure && ::fdatasync(file.get()) != 0)
        failure = errno;
    file.reset();
    // Both names are relative to dirFd, which keeps the rename within one folder and so atomic.
    // Until this step the old file is untouched, so any earlier failure loses only the temporary
    // file.
    if (!failure && ::renameat(dirFd, temporary.constData(), dirFd, name.constData()) != 0)
        failure = errno;
    if (failure)
        ::unlinkat(dirFd, temporary.constData(), 0);
    return failure;
}

// The tools, each over the opened folder.

LocalToolResult listFiles(const Root& root, const JSONObject& input) {
    // The path is optional here: without one the picked folder itself is listed and reported as
    // ".".
    const QString path = textField(input, "path").value_or(QString());
    const auto parts = inside(root, path, false);
    if (!parts)
        return denied(Denial::fileAccess, path);
    int error = 0;
    const UniqueFd dir = root.folder.openBeneath(*parts, O_RDONLY | O_DIRECTORY | O_NONBLOCK, &error);
    if (!dir.valid()) {
        if (isMissing(error))
            return notFound(path);
        if (isDenial(error))
            return denied(Denial::fileAccess, path);
        fail(describe(error));
    }
    boost::json::array files;
    for (const Entry& e : entriesOf(dir.get()))
        files.push_back(entryObject(e));
    boost::json::object out;
    out["path"] = jsonString(path.isEmpty() ? u"."_s : path);
    out["count"] = files.size();
    out["files"] = std::move(files);
    return success(out);
}

// Serves two tools. With local set, paths must be relative, the type of file is checked, the
// smaller limit holds and unexpected errors are thrown; without it absolute paths are allowed and
// the same errors become failure texts.
LocalToolResult readFile(const Root& root, const JSONObject& input, bool local) {
    const auto path = textField(input, "path");
    if (!path || path->isEmpty())
        return LocalToolResult::failure(u"Missing required field: path"_s);
    const auto parts = inside(root, *path, !local);
    if (!parts)
        return denied(Denial::fileAccess, *path);
    int error = 0;
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. Their type is refused after fstat.
    const UniqueFd file = root.folder.openBeneath(*parts, O_RDONLY | O_NONBLOCK | O_NOCTTY, &error);
    if (!file.valid()) {
        if (isMissing(error))
            return notFound(*path);
        if (isDenial(error))
            return denied(Denial::fileAccess, *path);
        // Opening a socket fails with ENXIO, so it never gets as far as the type test below.
        if (error == ENXIO)
            return notRegular(*path);
        if (local)
            fail(describe(error));
        return LocalToolResult::failure(u"Failed to read file: "_s + describe(error));
    }
    struct stat st {};
    // Type and size are asked of the open descriptor, so they describe the very file that is read,
    // even if the path has been given to another one since.
    if (::fstat(file.get(), &st) != 0)
        fail(describe(errno));
    if (S_ISDIR(st.st_mode))
        return notFound(*path);
    if (!S_ISREG(st.st_mode))
        return notRegular(*path);
    // There is a last part: an empty list means the folder itself, which has already been answered
    // as a directory.
    const QString name = parts->last();
    const QString suffix = QFileInfo(name).suffix();
    const qint64 limit = local ? FileTools::kLocalReadLimit : FileTools::kMacReadLimit;
    // The suffix is what follows the last dot, so ".env" has the suffix "env" and passes, while
    // "a.tar.gz" is refused for "gz". A name without a suffix can only be judged by its content,
    // further down.
    if (local && !suffix.isEmpty() && !isTextFileName(name))
        return LocalToolResult::failure(u"Unsupported file type: ."_s + suffix +
                                        u". Only text-based files are supported."_s);
    // A file of exactly the limit is still read: locally 102400 bytes pass and 102401 do not.
    if (st.st_size > limit) {
        if (local)
            return LocalToolResult::failure(u"File too large ("_s + QString::number(st.st_size) +
                                            u" bytes). Maximum size is "_s + QString::number(limit) +
                                            u" bytes (100KB)."_s);
        return LocalToolResult::failure(u"File too large ("_s + QString::number(st.st_size) +
                                        u" bytes). Maximum size is 1MB."_s);
    }
    // The limit is applied again because the file may have grown since fstat. For the same reason
    // the answer gives the number of bytes read and not st_size.
    const auto bytes = readUpTo(file.get(), limit, &error);
    if (!bytes) {
        if (local)
            fail(describe(error));
        return LocalToolResult::failure(u"Failed to read file: "_s + describe(error));
    }
    if (local && suffix.isEmpty() && !validText(*bytes))
        return LocalToolResult::failure(u"Unsupported file type: . Only text-based files are supported."_s);
    boost::json::object out;
    out["path"] = jsonString(*path);
    out["name"] = jsonString(name);
    out["size"] = bytes->size();
    // Bytes that are not valid UTF-8 become replacement characters, so the content can differ from
    // the file. Only local files without a suffix have been checked for this.
    out["content"] = jsonString(QString::fromUtf8(*bytes));
    return success(out);
}

LocalToolResult writeFile(const Root& root, const JSONObject& input, bool local) {
    const auto path = textField(input, "path");
    if (!path || path->isEmpty())
        return LocalToolResult::failure(u"Missing required field: path"_s);
    const auto content = textField(input, "content");
    if (!content)
        return LocalToolResult::failure(u"Missing required field: content"_s);
    const auto parts = inside(root, *path, !local);
    // No parts means the picked folder itself, which cannot be written as a file; last() below
    // also needs at least one.
    if (!parts || parts->isEmpty())
        return denied(Denial::fileWrite, *path);
    // The local tool makes the folders on the way; the other one writes only into a folder that is
    // there.
    int error = 0;
    const UniqueFd parent = root.folder.parentOf(*parts, local, &error);
    if (!parent.valid()) {
        if (isDenial(error))
            return denied(Denial::fileWrite, *path);
        // Thrown for any other reason, a missing folder included, since this tool was to make the
        // folders itself.
        if (local)
            fail(u"Could not create the folder of "_s + *path);
        // Names the missing folder in full: for "a/b.txt" beneath "/srv/files" it is
        // "/srv/files/a".
        if (isMissing(error))
            return LocalToolResult::failure(u"Failed to write file: no such folder: "_s +
                                            root.absolute(parts->mid(0, parts->size() - 1)));
        return LocalToolResult::failure(u"Failed to write file: "_s + describe(error));
    }
    const auto encoded = partName(parts->last());
    if (!encoded)
        return denied(Denial::fileWrite, *path);
    const QByteArray& name = *encoded;
    struct stat st {};
    // Looks at the name itself, not at what a link leads to. The rename would put a regular file
    // in place of a link, pipe or socket, so those are refused here first.
    const bool exists = ::fstatat(parent.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        if (local)
            fail(u"A folder exists at "_s + *path);
        return LocalToolResult::failure(u"Failed to write file: a folder exists at "_s + *path);
    }
    if (exists && S_ISLNK(st.st_mode))
        return denied(Denial::fileWrite, *path);
    if (exists && !S_ISREG(st.st_mode))
        return notRegular(*path);
    const QByteArray bytes = content->toUtf8();
    // The mode of an existing file is passed on to be kept; a new file gets the default one.
    if (const int failed = replaceWhole(parent.get(), name, bytes, exists ? &st : nullptr)) {
        if (isDenial(failed))
            return denied(Denial::fileWrite, *path);
        if (local)
            fail(describe(failed));
        return LocalToolResult::failure(u"Failed to write file: "_s + describe(failed));
    }
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(*path);
    out["name"] = jsonString(parts->last());
    // Counts UTF-8 bytes, not characters: "é" counts as 2.
    out["size"] = bytes.size();
    return success(out);
}

LocalToolResult deleteFile(const Root& root, const JSONObject& input) {
    const auto path = textField(input, "path");
    if (!path || path->isEmpty())
        return LocalToolResult::failure(u"Missing required field: path"_s);
    const auto parts = inside(root, *path, false);
    if (!parts)
        return denied(Denial::fileWrite, *path);
    // Tested before parentOf, as the picked folder has no parent within itself.
    if (parts->isEmpty())
        return LocalToolResult::failure(u"Cannot delete the root folder"_s);
    int error = 0;
    const UniqueFd parent = root.folder.parentOf(*parts, false, &error);
    if (!parent.valid()) {
        if (isMissing(error))
            return notFound(*path);
        if (isDenial(error))
            return denied(Denial::fileWrite, *path);
        fail(describe(error));
    }
    // A link is removed itself, never what it leads to.
    const auto name = partName(parts->last());
    if (!name)
        return denied(Denial::fileWrite, *path);
    // Removal starts from the open parent and a single name, and goes on with the same kind of
    // walk the folder was opened with.
    if (const int failed = removeBeneath(parent.get(), *name, root.folder.walk())) {
        // The parent was there a moment ago, so this means the name itself does not exist or has
        // just gone.
        if (failed == ENOENT)
            return notFound(*path);
        if (isDenial(failed))
            return denied(Denial::fileWrite, *path);
        fail(u"Could not delete "_s + *path + u": "_s + describe(failed));
    }
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(*path);
    out["deleted"] = true;
    return success(out);
}

LocalToolResult createFolder(const Root& root, const JSONObject& input) {
    const auto path = textField(input, "path");
    if (!path || path->isEmpty())
        return LocalToolResult::failure(u"Missing required field: path"_s);
    const auto parts = inside(root, *path, false);
    if (!parts)
        return denied(Denial::fileWrite, *path);
    int error = 0;
    // Only success counts here; the descriptor that comes back is closed at the end of the
    // condition.
    if (!root.folder.makeFolders(*parts, &error).valid()) {
        if (isDenial(error))
            return denied(Denial::fileWrite, *path);
        fail(u"Could not create the folder "_s + *path + u": "_s + describe(error));
    }
    boost::json::object out;
    out["success"] = true;
    out["path"] = jsonString(*path);
    // A path such as "." that leads to the picked folder has no last part, so the folder's own
    // name is reported.
    out["name"] = jsonString(parts->isEmpty() ? QFileInfo(root.path).fileName() : parts->last());
    return success(out);
}

// Goes depth first, so a matching folder comes before the matches inside it. Each level keeps its
// descriptor open while the levels below run, so the depth limit also bounds the open descriptors
// and the recursion.
void searchIn(int dirFd, const QString& prefix, const QString& query, int depth,
              boost::json::array& matches) {
    for (const Entry& e : entriesOf(dirFd)) {
        const QString path = prefix + e.name;
        // Only the entry's own name is compared: "doc" finds the folder "Docs" but not
        // "Docs/a.txt".
        if (e.name.contains(query, Qt::CaseInsensitive)) {
            boost::json::object m = entryObject(e);
            boost::json::object o;
            // Copied field by field because the object keeps insertion order, which puts "path"
            // right after "name".
            o["name"] = m["name"];
            o["path"] = jsonString(path);
            o["isDirectory"] = m["isDirectory"];
            o["size"] = m["size"];
            o["modifiedAt"] = m["modifiedAt"];
            matches.push_back(std::move(o));
        }
        // The top has depth 0. Entries of a folder at depth 256 are still matched, but its
        // subfolders are not entered.
        if (!e.isDirectory() || depth >= kMaxSearchDepth)
            continue;
        // Entered without following a link: one put there meanwhile is not walked into.
        const UniqueFd sub(::openat(dirFd, QFile::encodeName(e.name).constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A folder that cannot be opened is passed over and the search goes on, so one unreadable
        // folder does not spoil the whole answer.
        if (sub.valid())
            searchIn(sub.get(), path + u'/', query, depth + 1, matches);
    }
}

LocalToolResult searchFiles(const Root& root, const JSONObject& input) {
    const auto query = textField(input, "query");
    if (!query || query->isEmpty())
        return LocalToolResult::failure(u"Missing required field: query"_s);
    int error = 0;
    const UniqueFd top = root.folder.openBeneath({}, O_RDONLY | O_DIRECTORY, &error);
    if (!top.valid())
        return LocalToolResult::failure(kFolderGone);
    boost::json::array matches;
    searchIn(top.get(), QString(), *query, 0, matches);
    boost::json::object out;
    out["query"] = jsonString(*query);
    out["count"] = matches.size();
    out["matches"] = std::move(matches);
    return success(out);
}

LocalToolResult macListDir(const Root& root, const JSONObject& input) {
    // The default is the folder's absolute path, which inside accepts here and reduces to no
    // parts.
    const QString path = textField(input, "path").value_or(root.path);
    const auto parts = inside(root, path, true);
    if (!parts)
        return denied(Denial::directoryAccess, path);
    int error = 0;
    const UniqueFd dir = root.folder.openBeneath(*parts, O_RDONLY | O_DIRECTORY | O_NONBLOCK, &error);
    if (!dir.valid()) {
        if (isMissing(error))
            return LocalToolResult::failure(u"Failed to list directory: no such folder: "_s + path);
        if (isDenial(error))
            return denied(Denial::directoryAccess, path);
        return LocalToolResult::failure(u"Failed to list directory: "_s + describe(error));
    }
    boost::json::array files;
    for (const Entry& e : entriesOf(dir.get()))
        files.push_back(entryObject(e));
    boost::json::object out;
    // Always absolute, even for a relative request: "a" beneath "/srv/files" is reported as
    // "/srv/files/a".
    out["path"] = jsonString(root.absolute(*parts));
    out["count"] = files.size();
    out["files"] = std::move(files);
    return success(out);
}

} // namespace

bool isTextFileName(const QString& name) {
    // Built once, on first use, and only read afterwards, so the pool threads can share it without
    // a lock.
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
    // Entries must be lower case and without the dot, since the suffix is brought to that form:
    // "README.MD" is looked up as "md".
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

LocalToolResult runFileTool(FileTool tool, const std::optional<QString>& storedFolder,
                            const JSONObject& input, BeneathWalk walk) {
    // The folder comes first, before anything of the input is read.
    if (!storedFolder)
        return LocalToolResult::failure(kNoFolder);
    Root root;
    // Resolved anew on each call, as the folder may have been moved or removed since it was
    // stored; the result is empty when it no longer exists. inside depends on this form when it
    // compares absolute paths.
    root.path = QFileInfo(*storedFolder).canonicalFilePath();
    if (root.path.isEmpty() || ::access(QFile::encodeName(root.path).constData(), X_OK) != 0)
        return LocalToolResult::failure(kFolderGone);
    int error = 0;
    // The descriptor lives in root until the tool returns, so the whole call works on one and the
    // same folder even if its path is renamed meanwhile.
    root.folder = BeneathFolder::open(root.path, walk, &error);
    if (!root.folder.valid())
        return LocalToolResult::failure(kFolderGone);
    // The last argument of readFile and writeFile selects the family: true for the local tools,
    // false for the mac ones.
    switch (tool) {
    case FileTool::listFiles:
        return listFiles(root, input);
    case FileTool::readFile:
        return readFile(root, input, true);
    case FileTool::writeFile:
        return writeFile(root, input, true);
    case FileTool::deleteFile:
        return deleteFile(root, input);
    case FileTool::createFolder:
        return createFolder(root, input);
    case FileTool::searchFiles:
        return searchFiles(root, input);
    case FileTool::macReadFile:
        return readFile(root, input, false);
    case FileTool::macWriteFile:
        return writeFile(root, input, false);
    case FileTool::macListDir:
        return macListDir(root, input);
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return LocalToolResult::failure(u"Unknown file tool"_s);
}

LocalToolResult FileTools::runNow(FileTool tool, const JSONObject& input) const {
    return runFileTool(tool, m_folder.stored(), input, m_walk);
}

QCoro::Task<LocalToolResult> FileTools::run(FileTool tool, JSONObject input) const {
    // The settings are read here, on the GUI thread; the worker gets only values.
    auto work = [tool, stored = m_folder.stored(), input = std::move(input), walk = m_walk] {
        return runFileTool(tool, stored, input, walk);
    };
    co_return co_await model::onWorker(&filePool(), std::move(work));
}

} // namespace tarvik::device
