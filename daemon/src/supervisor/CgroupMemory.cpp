#include "CgroupMemory.h"

#include <algorithm>

#include "Utf8.h"
#include "common/FileRead.h"

namespace tarvikd {
namespace {

bool climbs_out(std::string_view path) {
    return path.find("/..") != std::string_view::npos || path.substr(0, 2) == "..";
}

std::string join(const std::string& root, std::string_view path) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return root;
    if (path.front() != '/')
        return root + "/" + std::string(path);
    return root + std::string(path);
}

// The first readable file of the two: the version-2 one, else the version-1 one.
std::optional<std::string> read_first(const std::string& v2, const std::string& v1) {
    if (auto text = read_text_file(v2))
        return text;
    return read_text_file(v1);
}

} // namespace

CgroupFiles CgroupFiles::resolve(std::string_view proc_self_cgroup, const std::string& sysfs) {
    CgroupFiles files{sysfs, sysfs + "/memory", sysfs + "/cpu"};
    bool have_v2 = false, have_v1 = false, have_cpu_v1 = false;
    while (!proc_self_cgroup.empty()) {
        const auto nl = proc_self_cgroup.find('\n');
        std::string_view line = proc_self_cgroup.substr(0, nl);
        proc_self_cgroup =
            nl == std::string_view::npos ? std::string_view{} : proc_self_cgroup.substr(nl + 1);
        const auto c1 = line.find(':');
        if (c1 == std::string_view::npos)
            continue;
        const auto c2 = line.find(':', c1 + 1);
        if (c2 == std::string_view::npos)
            continue;
        const std::string_view id = line.substr(0, c1);
        std::string_view controllers = line.substr(c1 + 1, c2 - c1 - 1);
        const std::string_view path = line.substr(c2 + 1);
        if (climbs_out(path))
            continue;
        if (id == "0" && controllers.empty() && !have_v2) {
            files.v2_dir = join(sysfs, path);
            have_v2 = true;
            continue;
        }
        while (!controllers.empty()) {
            const auto comma = controllers.find(',');
            const std::string_view controller = controllers.substr(0, comma);
            if (controller == "memory" && !have_v1) {
                files.v1_dir = join(sysfs + "/memory", path);
                have_v1 = true;
            } else if (controller == "cpu" && !have_cpu_v1) {
                files.cpu_v1_dir = join(sysfs + "/cpu", path);
                have_cpu_v1 = true;
            }
            controllers =
                comma == std::string_view::npos ? std::string_view{} : controllers.substr(comma + 1);
        }
    }
    return files;
}

const CgroupFiles& CgroupFiles::self() {
    static const CgroupFiles files = resolve(read_text_file("/proc/self/cgroup").value_or(std::string()));
    return files;
}

std::optional<std::string> read_text_file(const std::string& path) {
    std::string text;
    if (read_file(path, text) != 0 || !is_valid_utf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::uint64_t> parse_trimmed_u64(std::string_view text) {
    return parse_u64(trim_unicode_space(text));
}

std::optional<std::uint64_t> read_memory_limit(const CgroupFiles& files) {
    const auto text = read_first(files.v2_dir + "/memory.max", files.v1_dir + "/memory.limit_in_bytes");
    if (!text)
        return std::nullopt;
    const auto value = parse_trimmed_u64(*text);
    if (!value || *value >= (std::uint64_t{1} << 60))
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> read_memory_limit() {
    return read_memory_limit(CgroupFiles::self());
}

std::optional<std::uint64_t> read_oom_kill_count(const CgroupFiles& files) {
    const auto text = read_first(files.v2_dir + "/memory.events", files.v1_dir + "/memory.oom_control");
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    constexpr std::string_view prefix = "oom_kill ";
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, prefix.size()) != prefix)
            continue;
        if (auto value = parse_trimmed_u64(line.substr(prefix.size())))
            return value;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> read_oom_kill_count() {
    return read_oom_kill_count(CgroupFiles::self());
}

std::optional<std::uint64_t> read_memory_usage(const CgroupFiles& files) {
    const auto text = read_first(files.v2_dir + "/memory.current", files.v1_dir + "/memory.usage_in_bytes");
    if (!text)
        return std::nullopt;
    return parse_trimmed_u64(*text);
}

std::optional<unsigned> read_cpu_limit_cores(const CgroupFiles& files) {
    std::optional<std::uint64_t> quota, period;
    if (const auto text = read_text_file(files.v2_dir + "/cpu.max")) {
        // "<quota> <period>", or "max <period>" without a limit.
        const std::string_view line = *text;
        const auto space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        quota = parse_trimmed_u64(line.substr(0, space));
        period = parse_trimmed_u64(line.substr(space + 1));
    } else if (const auto text = read_text_file(files.cpu_v1_dir + "/cpu.cfs_quota_us")) {
        quota = parse_trimmed_u64(*text); // "-1" without a limit does not parse
        if (const auto periods = read_text_file(files.cpu_v1_dir + "/cpu.cfs_period_us"))
            period = parse_trimmed_u64(*periods);
    }
    if (!quota || !period || *quota == 0 || *period == 0)
        return std::nullopt;
    const std::uint64_t cores = (*quota + *period - 1) / *period;
    return static_cast<unsigned>(std::min<std::uint64_t>(cores, 1u << 16));
}

std::string format_mb(std::optional<std::uint64_t> bytes) {
    if (!bytes)
        return "?";
    return std::to_string(*bytes >> 20);
}

} // namespace tarvikd
