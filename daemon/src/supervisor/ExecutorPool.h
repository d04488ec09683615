#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace tarvikd {

// The worker side of the runtime: one single-threaded io_context per worker thread. A relayed
// connection lives entirely on one of them, so its reads, writes and completions never hop between
// threads; the connections are spread over the workers in turn. (One io_context shared by all
// threads makes every completion a cross-thread wake-up, which costs most of the relay's throughput.)
//
// Each worker also keeps the count of connections living on it, which the accept loops read to
// choose where a new connection goes.
class ExecutorPool {
  public:
    explicit ExecutorPool(unsigned threads);
    ~ExecutorPool(); // stops the workers and ends every task still running on them
    ExecutorPool(const ExecutorPool&) = delete;
    ExecutorPool& operator=(const ExecutorPool&) = delete;

    // The executor of the next worker, in turn.
    boost::asio::any_io_executor next();

    std::size_t size() const { return contexts_.size(); }

    // The executor of worker `i` (below size()).
    boost::asio::any_io_executor executor(std::size_t i) { return contexts_[i]->get_executor(); }

    // The connections living on worker `i`: raised by whoever hands it one, lowered when it ends.
    std::atomic<std::uint32_t>& load(std::size_t i) { return loads_[i]; }

    // The worker with the fewest connections; `preferred` wherever it is one of those.
    std::size_t least_loaded(std::size_t preferred);

    void stop();

  private:
    using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<Guard> guards_;
    std::vector<std::thread> threads_;
    std::unique_ptr<std::atomic<std::uint32_t>[]> loads_;
    std::atomic<unsigned> turn_{0};
};

} // namespace tarvikd
