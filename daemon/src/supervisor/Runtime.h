#pragma once

#include <boost/asio/io_context.hpp>

namespace tarvikd {

// An io_context whose pending work can be destroyed ahead of the context itself.
//
// Cancellation signals bound to co_spawn keep a handler that holds the task's executor; for a strand
// that executor ends by unlinking itself from the context's strand service. Such a signal must
// therefore go before the context, yet the pending coroutines that refer to the signal's slots must go
// before the signal. drop_pending() destroys every pending handler and coroutine while the services
// stay, so the owner can destroy its signals in between and the context last.
class Runtime : public boost::asio::io_context {
  public:
    using io_context::io_context;

    // Shuts the services down: every handler and coroutine still pending is destroyed. Call only once
    // nothing runs the context any more. The context's destructor does the same again, harmlessly.
    void drop_pending() { shutdown(); }
};

} // namespace tarvikd
