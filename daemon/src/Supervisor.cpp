#include "Supervisor.h"

#include "supervisor/Console.h"
#include "supervisor/Context.h"
#include "supervisor/ExecutorPool.h"
#include "supervisor/Runtime.h"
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

    // The console outlives everything that writes to it. Inside the block the runtime is built
    // first and destroyed last: the cancellation signals hold the executors of the tasks they
    // cancel, which need the runtime's services, and the tasks' coroutines refer to the signals, so
    // the pending coroutines are dropped first, then the signals, then the runtime.
    int status = 0;
    try {
        Console console; // starts a writer thread per stream
        Context context{console};
        // The main context runs serve, the child supervisor (with its pumps and memory watcher) and
        // the signal wait on this thread; the workers accept and relay the connections.
        Runtime runtime(1);
        ServeControl control;
        ExecutorPool workers(std::max(1u, config.workers));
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
        // Ends the tasks still pending (which kills a child still alive) while the signals they
        // refer to are alive.
        runtime.drop_pending();
        // Nothing runs any more; let the console finish before the contexts its completions go to.
        console.flush();
    } catch (const std::exception& error) {
        // The console's threads, the runtime or its worker threads could not be started: this
        // happens before any task runs, so nothing has been written through the console.
        std::fprintf(stderr, "Failed building the Runtime: %s\n", error.what());
        return 101;
    }
    return status;
}

} // namespace tarvikd
