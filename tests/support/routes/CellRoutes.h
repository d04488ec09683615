#pragma once

// The cell endpoints of a workspace server that a cell's detail sheet calls. Header-only: include it
// next to "support/FakeServer.h".
//
//   FakeServer server; CellRoutes cells; cells.install(server);
//
//   POST /api/scenes/:scene/cells/:cell/open      the open-cell notice; 204, no body
//   POST /api/assets/:asset/actions/:action       a cell action: 201 {"job_id": "job-<n>"}, or the
//                                                 answer set with setActionAnswer(status, body)
//
// The requests are read back through the server's requestsTo(). A gate set with holdActions() keeps
// the action answers back until it opens.

#include "support/FakeServer.h"
#include "support/Gate.h"

#include <boost/json.hpp>

#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::testing {

class CellRoutes {
  public:
    void setActionAnswer(int status, boost::json::value body) {
        std::lock_guard lock(d->mutex);
        d->actionAnswer = std::pair(status, std::move(body));
    }
    void holdActions(std::shared_ptr<Gate> gate) {
        std::lock_guard lock(d->mutex);
        d->gate = std::move(gate);
    }

    void install(FakeServer& server) const {
        auto state = d;
        server.respond("POST", QStringLiteral("/api/scenes/:scene/cells/:cell/open"), Response::empty(204));
        server.route("POST", QStringLiteral("/api/assets/:asset/actions/:action"), [state](const Request&) {
            std::shared_ptr<Gate> gate;
            std::optional<std::pair<int, boost::json::value>> answer;
            int n = 0;
            {
                std::lock_guard lock(state->mutex);
                gate = state->gate;
                answer = state->actionAnswer;
                n = ++state->runs;
            }
            if (gate)
                gate->wait();
            if (answer)
                return Response::json(answer->first, answer->second);
            return Response::json(201, boost::json::object{{"job_id", "job-" + std::to_string(n)}});
        });
    }

  private:
    struct State {
        std::mutex mutex;
        std::optional<std::pair<int, boost::json::value>> actionAnswer;
        std::shared_ptr<Gate> gate;
        int runs = 0;
    };
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
