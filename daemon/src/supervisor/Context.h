#pragma once

#include "CgroupMemory.h"
#include "Console.h"
#include "ExecutorPool.h"

#include <chrono>
#include <string>

namespace tarvikd {

// The fixed timings of supervisor mode. Tests shorten them; the program uses the defaults.
struct Tuning {
    std::chrono::milliseconds backoff_base{200};                   // first delay; doubled per quick restart
    std::chrono::milliseconds backoff_cap{5000};                   // longest delay
    std::chrono::nanoseconds short_life{std::chrono::seconds(30)}; // uptime up to this counts as quick
    std::chrono::milliseconds connect_retry{100};                  // pause between connects to the child
    std::chrono::milliseconds connect_limit{10000};                // how long a client is held for the child
    std::chrono::milliseconds memory_interval{500};                // memory watcher period
    std::chrono::seconds memory_window{30};                        // history kept
    std::chrono::seconds warning_interval{30};                     // at most one memory warning per this
    std::chrono::milliseconds shutdown_poll{100};                  // drain and grace checks
    std::chrono::milliseconds stderr_settle{500};     // wait for the child's last stderr before a report
    std::chrono::milliseconds accept_resume_poll{20}; // re-check of the connection bound while at it
    std::uint64_t descriptor_limit = 0;               // 0: the process's RLIMIT_NOFILE
};

// What every task of supervisor mode reaches besides the shared state. Lives for the whole run.
struct Context {
    Console& console;
    Tuning tuning{};
    CgroupFiles cgroup = CgroupFiles::self();
    std::string proc_root = "/proc";
    // Where connections are accepted and relayed; without a pool each gets a strand of the
    // listener's executor.
    ExecutorPool* connections = nullptr;
};

} // namespace tarvikd
