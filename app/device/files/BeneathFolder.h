#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include <sys/types.h>

namespace tarvik::device {

// A file descriptor that closes itself.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1);

  private:
    int m_fd = -1;
};

// How a path beneath the folder is walked: in one step by the kernel (openat2 confined beneath the
// folder, refusing every link), or part by part from the folder's descriptor, each part opened
// without following a link. The kernel's way falls back to the parts where the kernel lacks it.
enum class BeneathWalk { kernel, components };

// Whether a path from outside holds a character no name is taken with: NUL, which the system reads
// as the end of the name ("..\0" is ".." to it), and every other control character (C0, DEL, C1).
bool holdsControlCharacter(const QString& path);

// The parts of a path taken inside the folder, with "." dropped and ".." taken back lexically (no
// link is ever followed beneath the folder, so this is where the path leads); nothing when ".."
// climbs above the folder, or when the path holds a control character. The empty list is the folder
// itself.
std::optional<QStringList> partsInside(const QString& relative);

// The bytes of one part as the system is given them; nothing for a part that is not one plain name
// (empty, ".", "..", or holding a "/" or a NUL, so ".." in no form).
std::optional<QByteArray> partName(const QString& part);

// A descriptor of an opened folder and what is opened beneath it. Every name is resolved against
// the descriptor, never against the folder's path again, so swapping a part of the path for a link
// while a tool works cannot lead it out. Failures come back as an errno value: ELOOP (or EXDEV)
// when the path meets a link, ENOENT, ENOTDIR, EACCES as the system gives them.
class BeneathFolder {
  public:
    // Opens the folder at `path` (a path the person picked; links in it are theirs).
    static BeneathFolder open(const QString& path, BeneathWalk walk, int* error);

    bool valid() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    BeneathWalk walk() const { return m_walk; }

    // Opens `parts` beneath the folder with `flags` (O_CLOEXEC is added; `mode` only with O_CREAT).
    UniqueFd openBeneath(const QStringList& parts, int flags, int* error, mode_t mode = 0) const;

    // The folder that holds the last of `parts` (which must not be empty), as an O_PATH descriptor;
    // with `create` the missing folders on the way are made.
    UniqueFd parentOf(const QStringList& parts, bool create, int* error) const;

    // The folders of `parts` made where missing, each part entered beneath the one before it without
    // following a link (in one step by the kernel where it can); the last one's O_PATH descriptor.
    UniqueFd makeFolders(const QStringList& parts, int* error) const;

  private:
    UniqueFd m_fd;
    BeneathWalk m_walk = BeneathWalk::kernel;
};

// Removes `name` in the folder `dirFd`: a folder with everything in it (links removed themselves,
// never followed, each folder entered beneath the one that holds it), anything else by unlinking it.
// 0 or an errno value; EXDEV for a name that is not one plain name (see partName).
int removeBeneath(int dirFd, const QByteArray& name, BeneathWalk walk = BeneathWalk::kernel);

} // namespace tarvik::device
