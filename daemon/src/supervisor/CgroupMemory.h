#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvikd {

// Where the memory and processor files of the daemon's own control group live. The daemon and its
// child share the group, so the figures are those of the container the child runs in, not of the
// host's root group.
struct CgroupFiles {
    std::string v2_dir;     // unified hierarchy: memory.max, memory.events, memory.current, cpu.max
    std::string v1_dir;     // memory controller of the legacy hierarchy: memory.limit_in_bytes, ...
    std::string cpu_v1_dir; // cpu controller of the legacy hierarchy: cpu.cfs_quota_us, cpu.cfs_period_us

    // Resolves the group from the text of /proc/self/cgroup ("0::<path>" for version 2 and
    // "<n>:<controllers>:<path>" with "memory", or "cpu", among the controllers for version 1)
    // under `sysfs`.
    // Lines that are missing or hold a path that climbs out of the mount fall back to the mount's root.
    static CgroupFiles resolve(std::string_view proc_self_cgroup,
                               const std::string& sysfs = "/sys/fs/cgroup");

    // The daemon's own group, resolved once from /proc/self/cgroup.
    static const CgroupFiles& self();
};

// Reads a file as a whole; none when it cannot be opened or read, or is not valid UTF-8.
std::optional<std::string> read_text_file(const std::string& path);

// Trims Unicode white space and parses "+"? digits as an unsigned 64-bit number.
std::optional<std::uint64_t> parse_trimmed_u64(std::string_view text);

// The group's memory limit in bytes; none for "max", a version-1 "no limit" (2^60 or more) or a fault.
std::optional<std::uint64_t> read_memory_limit(const CgroupFiles& files);
std::optional<std::uint64_t> read_memory_limit();

// The group's count of out-of-memory kills so far (the "oom_kill " line).
std::optional<std::uint64_t> read_oom_kill_count(const CgroupFiles& files);
std::optional<std::uint64_t> read_oom_kill_count();

// The group's memory in use, in bytes.
std::optional<std::uint64_t> read_memory_usage(const CgroupFiles& files);

// The processor time the group may use, in whole cores rounded up (a quota of 1.5 cores is 2);
// none without a quota ("max", a version-1 quota of -1) or on a fault.
std::optional<unsigned> read_cpu_limit_cores(const CgroupFiles& files);

// Whole mebibytes (count >> 20) in decimal, or "?" for none.
std::string format_mb(std::optional<std::uint64_t> bytes);

} // namespace tarvikd
