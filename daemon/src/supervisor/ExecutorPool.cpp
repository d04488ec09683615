/*
 * Runs a fixed set of io_contexts, each on one thread, and picks the one that new work goes to.
 * The work guards keep idle workers inside run() until stop() ends them. Callers choose by turn
 * with next() or by connection count with least_loaded().
 */
#include "ExecutorPool.h"

namespace tarvikd {

ExecutorPool::ExecutorPool(unsigned threads) {
    // At least one worker must exist, as next() takes a remainder by their number.
    if (threads == 0)
        threads = 1;
    loads_ = std::make_unique<std::atomic<std::uint32_t>[]>(threads);
    for (unsigned i = 0; i < threads; ++i) {
        contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
        guards_.push_back(boost::asio::make_work_guard(*contexts_.back()));
    }
    try {
        for (auto& context : contexts_)
            threads_.emplace_back([c = context.get()] { c->run(); });
    } catch (...) {
        // A thread that cannot be started: the ones already running are stopped and joined, so
        // that the failure reaches the caller instead of ending the process.
        stop();
        throw;
    }
}

ExecutorPool::~ExecutorPool() {
    stop();
    // Destroys the tasks left on the workers once the threads are joined. It must happen here:
    // those tasks may still lower counters in loads_, which as a later member would otherwise be
    // destroyed before contexts_.
    contexts_.clear();
}

boost::asio::any_io_executor ExecutorPool::next() {
    const unsigned i = turn_.fetch_add(1) % static_cast<unsigned>(contexts_.size());
    return contexts_[i]->get_executor();
}

std::size_t ExecutorPool::least_loaded(std::size_t preferred) {
    std::size_t best = preferred;
    std::uint32_t fewest = loads_[preferred].load(std::memory_order_relaxed);
    // Stops early at a load of zero, which cannot be beaten. Ties keep the earlier choice: loads
    // 2, 1, 1 with preferred 2 stay at 2.
    for (std::size_t i = 0; i < contexts_.size() && fewest > 0; ++i) {
        const std::uint32_t load = loads_[i].load(std::memory_order_relaxed);
        if (load < fewest) {
            best = i;
            fewest = load;
        }
    }
    return best;
}

void ExecutorPool::stop() {
    guards_.clear();
    for (auto& context : contexts_)
        context->stop();
    // Joined threads are skipped, so the destructor may call this after an explicit stop().
    for (auto& t : threads_)
        if (t.joinable())
            t.join();
}

} // namespace tarvikd
