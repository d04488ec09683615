/*
 * Queues chunks from any thread and writes them to a descriptor on a thread kept for that stream.
 * Callers append under the mutex and wake run(), which takes one item at a time. flush() sleeps
 * until run() reports an empty queue with no item in hand.
 */
#include "Console.h"

#include <cerrno>
#include <unistd.h>

namespace tarvikd {

StreamSink::StreamSink(int fd)
    : fd_(fd)
    , thread_([this] { run(); }) {}

StreamSink::~StreamSink() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StreamSink::write(std::string bytes, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(bytes), std::move(done)});
    }
    wake_.notify_one();
}

void StreamSink::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void StreamSink::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is checked before stopping_, so chunks queued ahead of the destructor are
        // still written.
        if (queue_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Item item = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string_view rest = item.bytes;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                break; // the reader went away: the chunk is dropped, as a write error is ignored
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        // Called without the mutex, so the callback may queue another chunk. busy_ is still set,
        // which makes flush() wait for the callback as well.
        if (item.done)
            item.done();
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

void Console::say(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 11);
    line += "[tarvikd] ";
    line += text;
    line += '\n';
    err_.write(std::move(line));
}

} // namespace tarvikd
