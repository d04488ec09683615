#include "release/StageArchive.h"

#include "release/BundleSignature.h"
#include "release/PathRules.h"
#include "release/SystemError.h"
#include "release/Unpack.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvikd::release {

Result<std::string> stage_archive(const std::string& archive, const std::string& dest,
                                  const ReleaseContext& context) {
    auto unpacked = unpack_zip(archive, dest, context.unpack_limits);
    if (!unpacked)
        return fail(unpacked.error());

    DIR* dir = ::opendir(dest.c_str());
    if (!dir)
        return fail(os_error_text(errno));
    std::string bundle_name;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool has_extension = false;
        if (name_extension(name, has_extension) == "app" && has_extension) {
            bundle_name = name;
            break;
        }
    }
    ::closedir(dir);
    if (bundle_name.empty())
        return fail("archive contained no .app");

    const std::string bundle = dest + "/" + bundle_name;
    // A symbolic link named like a bundle would be installed pointing anywhere, or nowhere.
    struct stat st {};
    if (::lstat(bundle.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("staged app is not a folder: " + bundle_name);
    auto verified = verify_bundle(bundle, context.public_key_base64, context.team_id);
    if (!verified)
        return fail(verified.error());
    ::unlink(archive.c_str());
    return bundle;
}

} // namespace tarvikd::release
