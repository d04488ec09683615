#include "device/files/BeneathFolder.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// Folders nested deeper than this are not walked into: each level holds a descriptor.
constexpr int kMaxDepth = 256;
// A resolution the kernel asks to retry (a rename raced with it) is tried this many times.
constexpr int kOpenRetries = 8;

// Set once the kernel has said it has no openat2.
std::atomic<bool> g_noOpenat2{false};

int setError(int* error, int value) {
    if (error)
        *error = value;
    return value;
}

bool isLink(int dirFd, const QByteArray& name) {
    struct stat st {};
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// One name, never a way up or across: the system takes a name only up to a NUL, so "..\0" would be
// "..".
bool plainName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

int refused() {
    errno = EXDEV;
    return -1;
}

// Opens one name in `dirFd` without following a link; a link there fails with ELOOP.
int openPart(int dirFd, const QByteArray& name, int flags, mode_t mode) {
    if (!plainName(name))
        return refused();
    int fd = -1;
    do
        fd = ::openat(dirFd, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // O_PATH with O_NOFOLLOW and O_DIRECTORY reads a link as "not a folder".
        if (errno == ENOTDIR && isLink(dirFd, name))
            errno = ELOOP;
        return -1;
    }
    if (flags & O_PATH) {
        // O_PATH with O_NOFOLLOW opens a link itself.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISLNK(st.st_mode)) {
            ::close(fd);
            errno = ELOOP;
            return -1;
        }
    }
    return fd;
}

// The kernel's one-step walk of `path` beneath `rootFd`: -1 with errno ENOSYS when the kernel lacks
// it.
int openKernel(int rootFd, const QByteArray& path, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<__u64>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < kOpenRetries; ++attempt) {
        const long fd = ::syscall(SYS_openat2, rootFd, path.constData(), &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        if (errno != EAGAIN && errno != EINTR)
            return -1;
    }
    return -1;
}

// The path of `parts` for the kernel's walk; nothing when a part is not one plain name.
std::optional<QByteArray> joined(const QStringList& parts) {
    QByteArray path;
    for (const QString& part : parts) {
        const auto name = partName(part);
        if (!name)
            return std::nullopt;
        if (!path.isEmpty())
            path += '/';
        path += *name;
    }
    if (path.isEmpty())
        path = ".";
    return path;
}

// One name opened beneath `dirFd`: by the kernel's walk where it has one, else without following a
// link.
int openName(int dirFd, const QByteArray& name, int flags, mode_t mode, BeneathWalk walk) {
    if (!plainName(name))
        return refused();
    if (walk == BeneathWalk::kernel && !g_noOpenat2.load(std::memory_order_relaxed)) {
        const int fd = openKernel(dirFd, name, flags, mode);
        if (fd >= 0 || errno != ENOSYS)
            return fd;
        g_noOpenat2.store(true, std::memory_order_relaxed);
    }
    return openPart(dirFd, name, flags, mode);
}

// The walk part by part: every folder on the way entered without following a link.
int openComponents(int rootFd, const QStringList& parts, int flags, mode_t mode) {
    if (parts.isEmpty())
        return ::openat(rootFd, ".", flags | O_CLOEXEC, mode);
    std::vector<QByteArray> names;
    for (const QString& part : parts) {
        const auto name = partName(part);
        if (!name)
            return refused();
        names.push_back(*name);
    }
    UniqueFd dir;
    int current = rootFd;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        const int next = openPart(current, names[i], O_PATH | O_DIRECTORY, 0);
        if (next < 0)
            return -1;
        dir.reset(next);
        current = next;
    }
    return openPart(current, names.back(), flags, mode);
}

int emptyFolder(int dirFd, int depth, BeneathWalk walk);

int removeAt(int dirFd, const QByteArray& name, int depth, BeneathWalk walk) {
    if (!plainName(name))
        return EXDEV;
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name.constData(), 0) == 0 ? 0 : errno;
    if (depth >= kMaxDepth)
        return ENOTEMPTY;
    const int sub = openName(dirFd, name, O_RDONLY | O_DIRECTORY, 0, walk);
    if (sub < 0) {
        // Swapped for something that is not a folder since: that thing is removed itself.
        if (errno == ELOOP || errno == ENOTDIR)
            return ::unlinkat(dirFd, name.constData(), 0) == 0 ? 0 : errno;
        return errno;
    }
    UniqueFd held(sub);
    if (const int failed = emptyFolder(held.get(), depth + 1, walk))
        return failed;
    return ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

int emptyFolder(int dirFd, int depth, BeneathWalk walk) {
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return errno;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        const int e = errno;
        ::close(copy);
        return e;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const QByteArray& name : names)
        if (const int failed = removeAt(dirFd, name, depth, walk); failed && failed != ENOENT)
            return failed;
    return 0;
}

} // namespace

void UniqueFd::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool holdsControlCharacter(const QString& path) {
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7f && u <= 0x9f);
    });
}

std::optional<QByteArray> partName(const QString& part) {
    QByteArray name = QFile::encodeName(part);
    if (!plainName(name))
        return std::nullopt;
    return name;
}

std::optional<QStringList> partsInside(const QString& relative) {
    if (holdsControlCharacter(relative))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"."_s)
            continue;
        if (part == u".."_s) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts;
}

BeneathFolder BeneathFolder::open(const QString& path, BeneathWalk walk, int* error) {
    BeneathFolder folder;
    folder.m_walk = walk;
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        setError(error, errno);
    folder.m_fd.reset(fd);
    return folder;
}

UniqueFd BeneathFolder::openBeneath(const QStringList& parts, int flags, int* error, mode_t mode) const {
    int fd = -1;
    if (m_walk == BeneathWalk::kernel && !g_noOpenat2.load(std::memory_order_relaxed)) {
        const auto path = joined(parts);
        fd = path ? openKernel(m_fd.get(), *path, flags, mode) : refused();
        if (fd < 0 && errno == ENOSYS) {
            g_noOpenat2.store(true, std::memory_order_relaxed);
            fd = openComponents(m_fd.get(), parts, flags, mode);
        }
    } else {
        fd = openComponents(m_fd.get(), parts, flags, mode);
    }
    if (fd < 0)
        setError(error, errno);
    return UniqueFd(fd);
}

UniqueFd BeneathFolder::parentOf(const QStringList& parts, bool create, int* error) const {
    const QStringList above = parts.mid(0, parts.size() - 1);
    if (create)
        return makeFolders(above, error);
    return openBeneath(above, O_PATH | O_DIRECTORY, error);
}

UniqueFd BeneathFolder::makeFolders(const QStringList& parts, int* error) const {
    UniqueFd current(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!current.valid()) {
        setError(error, errno);
        return {};
    }
    for (const QString& part : parts) {
        const auto name = partName(part);
        if (!name) {
            setError(error, EXDEV);
            return {};
        }
        if (::mkdirat(current.get(), name->constData(), 0777) != 0 && errno != EEXIST) {
            setError(error, errno);
            return {};
        }
        const int next = openName(current.get(), *name, O_PATH | O_DIRECTORY, 0, m_walk);
        if (next < 0) {
            setError(error, errno);
            return {};
        }
        current.reset(next);
    }
    return current;
}

int removeBeneath(int dirFd, const QByteArray& name, BeneathWalk walk) {
    return removeAt(dirFd, name, 0, walk);
}

} // namespace tarvik::device
