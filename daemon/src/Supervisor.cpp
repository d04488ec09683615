#include "Supervisor.h"

#include "supervisor/Console.h"
#include "supervisor/Context.h"
#include "supervisor/Serve.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

namespace tarvikd {

namespace asio = boost::asio;

int run_supervisor(const DaemonConfig& config) {
    if (!config.error.empty()) {
        std::fprintf(stderr, "[tarvikd] %s\n", config.error.c_str());
        return 101;
    }
    // Writes to a closed socket or pipe must fail with EPIPE, not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Destroyed in reverse order: the runtime first (which ends every task still running and so
    // kills a child still alive), then the cancellation signals its operations refer to, then the
    // console the tasks wrote to.
    Console console;
    Context context{console};
    ServeControl control;
    int status = 0;
    {
        asio::io_context runtime;
        asio::co_spawn(runtime, serve(context, config, control), [&](std::exception_ptr error, int result) {
            status = error ? 101 : result;
            runtime.stop();
        });
        const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned i = 1; i < workers; ++i)
            pool.emplace_back([&runtime] { runtime.run(); });
        runtime.run();
        for (auto& t : pool)
            t.join();
        // Nothing runs any more; let the console finish before the runtime its completions go to.
        console.flush();
    }
    return status;
}

} // namespace tarvikd
