/*
 * Looks up a release manifest and, for staging, downloads the platform's artifact, checks its
 * digest and hands the archive on to be unpacked. Both commands share the flag reading and the
 * manifest fetch. Staging refuses early where it can: the build comparison and the digest's form
 * come before any folder is touched, and the checksum comes before unpacking. Two scope guards
 * look after the open archive and the staging folder on every return path.
 */
#include "release/Commands.h"
#include "release/Digest.h"
#include "release/ManifestFetch.h"
#include "release/Numbers.h"
#include "release/StageArchive.h"
#include "release/SystemError.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace tarvikd::release {

namespace {

struct Lookup {
    std::string product, channel, platform, base;
    std::uint64_t current_build = 0;
};

// Product, channel and current build are required, and the first one at fault is reported;
// platform and base fall back to the context.
Result<Lookup> read_lookup_flags(const FlagMap& flags, const ReleaseContext& context) {
    Lookup l;
    for (auto [name, field] : {std::pair{"product", &l.product}, std::pair{"channel", &l.channel}}) {
        auto value = required_flag(flags, name);
        if (!value)
            return fail(value.error());
        *field = *value;
    }
    auto build = required_flag(flags, "current-build");
    if (!build)
        return fail(build.error());
    const auto number = parse_build_number(*build);
    if (!number)
        return fail("--current-build must be a number");
    l.current_build = *number;
    const auto platform = flags.find("platform");
    l.platform = platform != flags.end() ? platform->second : context.default_platform;
    const auto base = flags.find("base");
    l.base = base != flags.end() ? base->second : context.default_base;
    return l;
}

// Empties the staging folder when the run fails after creating it.
struct StagingCleanup {
    std::string folder;
    // Stays false on every early return; only a finished staging sets it.
    bool keep = false;
    // Removes the entries but keeps the folder. Errors are dropped, since the run is already
    // returning its own failure.
    ~StagingCleanup() {
        if (keep)
            return;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
};

// Owns the descriptor; -1 means there is none. Code that closes it by hand must put -1 here, or
// the destructor closes the same number again.
struct ArchiveFile {
    int fd = -1;
    ~ArchiveFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// write may take only part of the data, so the rest is offered again. On false, errno is still
// that of the failed write, which the caller reads.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Result<JsonObject> run_check(const FlagMap& flags, const ReleaseContext& context) {
    auto lookup = read_lookup_flags(flags, context);
    if (!lookup)
        return fail(lookup.error());
    auto manifest = fetch_manifest(context, lookup->base, lookup->product, lookup->channel);
    if (!manifest)
        return fail(manifest.error());
    return check_result_json(*manifest, lookup->current_build, lookup->platform);
}

Result<JsonObject> run_stage(const FlagMap& flags, const ReleaseContext& context) {
    auto lookup = read_lookup_flags(flags, context);
    if (!lookup)
        return fail(lookup.error());
    auto dest = required_flag(flags, "dest");
    if (!dest)
        return fail(dest.error());
    auto manifest = fetch_manifest(context, lookup->base, lookup->product, lookup->channel);
    if (!manifest)
        return fail(manifest.error());
    const auto found = manifest->artifacts.find(lookup->platform);
    // Comes before the build comparison, so a platform without an artifact is an error even when
    // the build is current.
    if (found == manifest->artifacts.end())
        return fail("no artifact for " + lookup->platform);
    const Artifact& artifact = found->second;

    // Equal counts as current: with manifest build 120, both 120 and 121 end here, before anything
    // is downloaded.
    if (lookup->current_build >= manifest->build) {
        JsonObject result;
        result["build"] = manifest->build;
        result["reason"] = "up to date";
        result["staged"] = false;
        return result;
    }

    // The digest names the staging folder that is removed and rebuilt below: it must be a plain
    // digest before anything on disk is touched.
    if (!is_sha256_hex(artifact.sha256))
        return fail("artifact sha256 is not 64 hexadecimal digits: " + artifact.sha256);

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(*dest, ec);
    if (ec)
        return fail("mkdir " + *dest + ": " + os_error_text(ec.value()));
    // Build 120 with a digest starting 0123456789abcd gives "120-0123456789ab", so a repeated run
    // for the same artifact uses the same folder.
    const std::string staging =
        (fs::path(*dest) / (std::to_string(manifest->build) + "-" + artifact.sha256.substr(0, 12))).string();
    fs::remove_all(staging, ec);
    ec.clear();
    fs::create_directories(staging, ec);
    if (ec)
        return fail("mkdir: " + os_error_text(ec.value()));

    // From here on a failure leaves the staging folder empty: a hostile or broken download must
    // not leave gigabytes behind until the next run for the same build.
    StagingCleanup cleanup{staging};

    // The archive goes to its file as it arrives, hashed on the way; at most the archive cap is
    // ever written, and nothing of it is held in memory.
    const std::string archive = (fs::path(staging) / "artifact.zip").string();
    // Declared after `cleanup` and so destroyed before it: the file is closed before the folder is
    // emptied.
    ArchiveFile file;
    file.fd = ::open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.fd < 0)
        return fail("write archive: " + os_error_text(errno));
    crypto_hash_sha256_state hash;
    crypto_hash_sha256_init(&hash);
    // The callback can only return a bool, so the errno of a failed write leaves it through this
    // variable.
    int write_error = 0;
    auto downloaded = http_get_into(artifact.url, context.archive_http, [&](std::string_view chunk) {
        crypto_hash_sha256_update(&hash, reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
        if (!write_all(file.fd, chunk)) {
            write_error = errno;
            return false;
        }
        return true;
    });
    // Tested before the download result, so a full disk is reported as a write error and not as a
    // failed download.
    if (write_error != 0)
        return fail("write archive: " + os_error_text(write_error));
    if (!downloaded)
        return fail(downloaded.error());
    // The exchange stores -1 first, so the destructor does not close the descriptor again. close
    // can still report a delayed write error, hence the check before the archive is used.
    if (::close(std::exchange(file.fd, -1)) != 0)
        return fail("write archive: " + os_error_text(errno));
    std::array<std::uint8_t, 32> sum{};
    crypto_hash_sha256_final(&hash, sum.data());
    const std::string digest = hex_encode(sum);
    std::string expected = artifact.sha256;
    // Works on a copy: the letter case of the manifest's digest does not decide the match, and the
    // message below quotes it as the manifest spells it.
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (digest != expected)
        return fail("sha256 mismatch: manifest " + artifact.sha256 + " vs download " + digest);

    auto bundle = stage_archive(archive, staging, context);
    if (!bundle)
        return fail(bundle.error());
    // Nothing below returns an error, so the staged bundle may stay.
    cleanup.keep = true;
    JsonObject result;
    result["build"] = manifest->build;
    // The key is present even when the manifest has no notes; it then holds a default JsonValue.
    result["notes_url"] = manifest->notes_url ? JsonValue(*manifest->notes_url) : JsonValue();
    result["staged"] = true;
    result["staged_path"] = *bundle;
    result["version"] = manifest->version;
    return result;
}

} // namespace tarvikd::release
