/*
 * Signs and checks a bundle folder by way of a text listing of its contents. Signing and verifying
 * each build that listing afresh from the disk, so it must come out byte for byte the same for the
 * same tree. A change to the line format or the order makes existing signatures fail. The team
 * name travels in the signature's trusted comment and is compared last.
 */
#include "release/BundleSignature.h"

#include "release/Digest.h"
#include "release/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <unistd.h>
#include <vector>

namespace tarvikd::release {

namespace fs = std::filesystem;

namespace {

// Hashes in pieces, so memory use does not grow with the file. O_NOFOLLOW makes the open fail if
// the last path element is a symbolic link. On false, `error` is set and `hex` is untouched.
bool hash_file(const std::string& path, std::string& hex, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = path + ": " + os_error_text(errno);
        return false;
    }
    crypto_hash_sha256_state st;
    crypto_hash_sha256_init(&st);
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = path + ": " + os_error_text(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        crypto_hash_sha256_update(&st, buffer, static_cast<unsigned long long>(n));
    }
    ::close(fd);
    std::array<std::uint8_t, 32> digest{};
    crypto_hash_sha256_final(&st, digest.data());
    hex = hex_encode(digest);
    return true;
}

} // namespace

Result<std::string> bundle_listing(const std::string& bundle) {
    std::error_code ec;
    const fs::path root(bundle);
    std::vector<std::pair<std::string, std::string>> entries; // path, line
    // With these options the walk does not descend into linked folders; such a link is listed by
    // its text.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec)
        return fail(os_error_text(ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec)
            return fail(os_error_text(ec.value()));
        const fs::path& p = it->path();
        // Relative paths keep the listing independent of where the bundle lies, so it can be
        // signed in one folder and verified in another.
        const std::string rel = p.lexically_relative(root).string();
        // Lines end in a line feed, so a name holding one could pass for two entries.
        if (rel.find('\n') != std::string::npos)
            return fail("a file name holds a line feed: " + rel);
        // Looks at the entry itself; a status that followed links would report the target's type
        // and the link branch would never be taken.
        const auto status = it->symlink_status(ec);
        if (ec)
            return fail(os_error_text(ec.value()));
        if (fs::is_directory(status))
            continue;
        // The signature cannot cover itself. The whole relative path is compared, so a file of the
        // same name in a subfolder is still listed.
        if (rel == kBundleSignatureName)
            continue;
        if (fs::is_symlink(status)) {
            const std::string target = fs::read_symlink(p, ec).string();
            if (ec)
                return fail(os_error_text(ec.value()));
            entries.emplace_back(rel, "l " + hex_encode(sha256_digest(target)) + " " + rel + "\n");
        } else if (fs::is_regular_file(status)) {
            std::string hex, error;
            if (!hash_file(p.string(), hex, error))
                return fail(error);
            entries.emplace_back(rel, "f " + hex + " " + rel + "\n");
        } else {
            return fail("unsupported file type: " + rel);
        }
    }
    // Directory order is unspecified. Pairs compare by path first: "a-b" comes before "a/b"
    // because 0x2D is below 0x2F.
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const auto& e : entries)
        listing += e.second;
    return listing;
}

Result<Done> sign_bundle(const std::string& bundle, const SecretKey& key, const std::string& team) {
    auto listing = bundle_listing(bundle);
    if (!listing)
        return fail(listing.error());
    auto signature = sign_manifest(key, *listing, "TeamIdentifier=" + team);
    if (!signature)
        return fail(signature.error());
    std::string error;
    if (!write_whole_file((fs::path(bundle) / kBundleSignatureName).string(), *signature, error))
        return fail(error);
    return Done{};
}

Result<Done> verify_bundle(const std::string& bundle, const std::string& public_key_base64,
                           const std::string& team) {
    const std::string prefix = "verify " + bundle + ": ";
    std::string signature, error;
    if (!read_whole_file((fs::path(bundle) / kBundleSignatureName).string(), signature, error))
        return fail(prefix + "no signature: " + error);
    auto listing = bundle_listing(bundle);
    if (!listing)
        return fail(prefix + listing.error());
    auto trusted = verify_minisign_with(public_key_base64, *listing, signature);
    if (!trusted)
        return fail(prefix + trusted.error());
    // The whole comment must match, so team "AB" does not accept a bundle signed for "ABC".
    if (*trusted != "TeamIdentifier=" + team)
        return fail("staged app is not signed by our team");
    return Done{};
}

} // namespace tarvikd::release
