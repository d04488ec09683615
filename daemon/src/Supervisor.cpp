#include "Supervisor.h"

#include "supervisor/Console.h"
#include "supervisor/Context.h"
#include "supervisor/ExecutorPool.h"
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
        // The main context runs serve, the child supervisor (with its pumps and memory watcher), the
        // accept loop and the signal wait on this thread; the relayed connections run on the workers.
        asio::io_context runtime(1);
        ExecutorPool workers(std::max(1u, std::thread::hardware_concurrency()));
        context.connections = &workers;
        asio::co_spawn(runtime, serve(context, config, control), [&](std::exception_ptr error, int result) {
            status = error ? 101 : result;
            // Our handlers went with serve; a late SIGTERM or SIGINT must not end the teardown.
            std::signal(SIGTERM, SIG_IGN);
            std::signal(SIGINT, SIG_IGN);
            runtime.stop();
        });
        runtime.run();
        workers.stop();
        // Nothing runs any more; let the console finish before the contexts its completions go to.
        console.flush();
    }
    return status;
}

} // namespace tarvikd
