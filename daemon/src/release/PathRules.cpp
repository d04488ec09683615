#include "release/PathRules.h"

namespace tarvikd::release {

std::string_view name_extension(std::string_view name, bool& has_extension) {
    const std::size_t dot = name.rfind('.');
    has_extension = dot != std::string_view::npos && dot != 0;
    return has_extension ? name.substr(dot + 1) : std::string_view();
}

Result<std::string> backup_path(std::string_view path) {
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    const std::size_t slash = trimmed.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return fail(std::string(path) + " has no file name to move aside");
    const std::string_view parent = trimmed.substr(0, trimmed.size() - name.size());
    bool has_extension = false;
    const std::string_view extension = name_extension(name, has_extension);
    std::string out(parent);
    if (has_extension) {
        out += name.substr(0, name.size() - extension.size());
        out += "old";
    } else {
        out += name;
        out += ".old";
    }
    return out;
}

} // namespace tarvikd::release
