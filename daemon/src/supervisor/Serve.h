#pragma once

#include "Config.h"
#include "Context.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/cancellation_signal.hpp>

namespace tarvikd {

// The cancellation signals of the long-lived tasks on the main context: the child supervisor, and
// the accept loop when there are no workers to accept. Owned by whoever runs serve and kept alive
// until the runtime has been destroyed, since pending operations of the tasks refer to them.
struct ServeControl {
    boost::asio::cancellation_signal supervisor;
    boost::asio::cancellation_signal acceptor;
};

// Supervisor mode's main sequence: binds the listener, starts the child supervisor and the accept
// loop, waits for SIGTERM or SIGINT, then drains, stops the child and returns the exit status
// (0, or 101 when the listener cannot be bound or the signal handlers cannot be installed).
boost::asio::awaitable<int> serve(const Context& context, DaemonConfig config, ServeControl& control);

} // namespace tarvikd
