#include "release/Unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include "release/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/openat2.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace tarvikd::release {

namespace {

std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

// Checks an entry name: relative, no "..", not empty.
bool safe_entry_name(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "an entry has no name";
        return false;
    }
    if (name.front() == '/') {
        why = "absolute path in archive: " + name;
        return false;
    }
    for (const auto& part : split_path(name)) {
        if (part == "..") {
            why = "path leaves the destination: " + name;
            return false;
        }
    }
    return true;
}

// Whether a link at `entry` pointing to `target` stays inside the destination.
bool link_stays_inside(const std::string& entry, const std::string& target) {
    if (target.empty() || target.front() == '/')
        return false;
    std::vector<std::string> stack;
    auto parts = split_path(entry);
    parts.pop_back(); // the link's own name
    for (const auto& part : parts)
        if (!part.empty() && part != ".")
            stack.push_back(part);
    for (const auto& part : split_path(target)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (stack.empty())
                return false;
            stack.pop_back();
        } else {
            stack.push_back(part);
        }
    }
    return true;
}

// How often a walk the kernel calls busy (EAGAIN) is tried before the unpack gives up.
constexpr int kBusyTries = 1000;

// The text of each link is checked as it is read, but links can lead through one another: with
// "a/l -> ." the link "m -> a/l/../.." reads as staying inside and still leads out. Once
// everything is written, every symbolic link below the working folder (the destination) is
// resolved by the kernel, beneath that folder. A link to something that does not exist inside is
// fine; one that leaves the folder, or loops, is refused.
Result<Done> links_resolve_inside(const std::string& prefix) {
    namespace fs = std::filesystem;
    const int root = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return fail(prefix + os_error_text(errno));
    struct CloseRoot {
        int fd;
        ~CloseRoot() { ::close(fd); }
    } close_root{root};

    std::error_code ec;
    fs::recursive_directory_iterator it(".", fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_symlink(ec) || ec)
            continue;
        const std::string rel = it->path().lexically_relative(".").string();
        open_how how{};
        how.flags = O_PATH | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH;
        // A walk through ".." beneath a folder fails with EAGAIN when anything on the system is
        // renamed meanwhile (the kernel cannot then be sure the walk stayed beneath it); the
        // answer is to walk again. A few tries settle it: renames would have to land inside each.
        long fd;
        int busy = 0;
        do {
            fd = ::syscall(SYS_openat2, root, rel.c_str(), &how, sizeof how);
        } while (fd < 0 && (errno == EINTR || (errno == EAGAIN && ++busy < kBusyTries)));
        if (fd >= 0) {
            ::close(static_cast<int>(fd));
            continue;
        }
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            continue;
        if (e == EXDEV || e == ELOOP)
            return fail(prefix + "link leaves the destination: " + rel);
        return fail(prefix + rel + ": " + os_error_text(e));
    }
    if (ec)
        return fail(prefix + os_error_text(ec.value()));
    return Done{};
}

struct ReadCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};

} // namespace

Result<Done> unpack_zip(const std::string& archive_path, const std::string& dest,
                        const UnpackLimits& limits) {
    const std::string prefix = "unpack " + archive_path + ": ";
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    std::unique_ptr<archive, WriteCloser> out(archive_write_disk_new());
    if (!in || !out)
        return fail(prefix + "out of memory");
    archive_read_support_format_zip(in.get());
    archive_write_disk_set_options(
        out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                       ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    if (archive_read_open_filename(in.get(), archive_path.c_str(), 65536) != ARCHIVE_OK)
        return fail(prefix + archive_error_string(in.get()));

    // Entries are written by their relative names from inside `dest`, so that the library's own
    // checks (no "..", no absolute path, nothing written through a symbolic link) cover exactly
    // the part of each path that comes from the archive.
    const int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous < 0 || ::chdir(dest.c_str()) != 0) {
        const int e = errno;
        if (previous >= 0)
            ::close(previous);
        return fail(prefix + os_error_text(e));
    }
    struct Restore {
        int fd;
        ~Restore() {
            (void)!::fchdir(fd);
            ::close(fd);
        }
    } restore{previous};

    const std::string too_large = "the unpacked files pass " + std::to_string(limits.max_bytes) + " bytes";
    std::uint64_t entries = 0, written = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            return fail(prefix + archive_error_string(in.get()));
        if (++entries > limits.max_entries)
            return fail(prefix + "the archive holds more than " + std::to_string(limits.max_entries) +
                        " entries");
        // The declared size is checked up front, the bytes that arrive as they arrive: a size field
        // can lie.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0 &&
            static_cast<std::uint64_t>(archive_entry_size(entry)) > limits.max_bytes - written)
            return fail(prefix + too_large);
        const char* raw_name = archive_entry_pathname(entry);
        const std::string name = raw_name ? raw_name : "";
        std::string why;
        if (!safe_entry_name(name, why))
            return fail(prefix + why);

        const mode_t type = archive_entry_filetype(entry);
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            const std::string target = hardlink;
            if (!safe_entry_name(target, why))
                return fail(prefix + "link leaves the destination: " + name);
            (void)target;
        } else if (type == AE_IFLNK) {
            const char* link = archive_entry_symlink(entry);
            if (!link || !link_stays_inside(name, link))
                return fail(prefix + "link leaves the destination: " + name);
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return fail(prefix + "unsupported entry type: " + name);
        }
        // The bundle signature does not cover modes: nothing comes out writable by others or with
        // set-id bits. A folder or a file with any execute bit is 0755, every other file 0644.
        if (type == AE_IFDIR || (type == AE_IFREG && (archive_entry_perm(entry) & 0111) != 0))
            archive_entry_set_perm(entry, 0755);
        else
            archive_entry_set_perm(entry, 0644);

        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return fail(prefix + archive_error_string(out.get()));
        if (archive_entry_size(entry) > 0 || type == AE_IFREG) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int d = archive_read_data_block(in.get(), &block, &size, &offset);
                if (d == ARCHIVE_EOF)
                    break;
                if (d < ARCHIVE_WARN)
                    return fail(prefix + archive_error_string(in.get()));
                if (size > limits.max_bytes - written)
                    return fail(prefix + too_large);
                written += size;
                if (archive_write_data_block(out.get(), block, size, offset) < ARCHIVE_WARN)
                    return fail(prefix + archive_error_string(out.get()));
            }
        }
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return fail(prefix + archive_error_string(out.get()));
    }
    if (archive_write_close(out.get()) < ARCHIVE_WARN)
        return fail(prefix + archive_error_string(out.get()));
    return links_resolve_inside(prefix);
}

} // namespace tarvikd::release
