#pragma once

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tarvikd {

// One output stream of the daemon (its stdout or stderr), written by a thread of its own so that a
// slow reader of our output never blocks a worker thread of the runtime. Chunks are written in full
// and in the order in which they were queued. The descriptor itself is left in blocking mode: it is
// usually shared with the process that started us, and switching it to non-blocking would change it
// for them as well.
class StreamSink {
  public:
    explicit StreamSink(int fd);
    ~StreamSink(); // writes what is still queued, then stops the thread
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

    // Queues bytes; `done` (if any) runs on the writer thread once they have been written or failed.
    void write(std::string bytes, std::function<void()> done = {});

    // Blocks until everything queued so far has been written.
    void flush();

    // Awaitable form: completes on the caller's executor after the bytes have been written.
    // Write errors are ignored, as the pumps of the child's output require.
    template <class Token> auto async_write(std::string bytes, Token&& token) {
        return boost::asio::async_initiate<Token, void()>(
            [this](auto handler, std::string data) {
                auto ex = boost::asio::get_associated_executor(handler);
                auto shared = std::make_shared<decltype(handler)>(std::move(handler));
                // The work guard keeps the caller's context running while the write is pending.
                write(std::move(data), [shared, work = boost::asio::make_work_guard(ex)]() mutable {
                    boost::asio::post(work.get_executor(), std::move(*shared));
                });
            },
            token, std::move(bytes));
    }

  private:
    struct Item {
        std::string bytes;
        std::function<void()> done;
    };
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Item> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The daemon's standard output and standard error.
class Console {
  public:
    Console(int out_fd = 1, int err_fd = 2)
        : out_(out_fd)
        , err_(err_fd) {}

    StreamSink& out() { return out_; }
    StreamSink& err() { return err_; }

    // One line about the daemon itself on stderr: "[tarvikd] <text>\n".
    void say(std::string_view text);

    void flush() {
        out_.flush();
        err_.flush();
    }

  private:
    StreamSink out_;
    StreamSink err_;
};

} // namespace tarvikd
