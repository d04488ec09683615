/*
 * Keeps a list of runs per subscription id in shared state, which setRuns() fills and the
 * installed route reads under the same mutex, so runs can be set before or after install().
 */
#pragma once

// The runs of scheduled jobs, for the scheduled-job page. Header-only; install after ServiceRoutes.
//
//   GET /api/subscriptions/:id/runs   200 {"jobs": [the runs set with setRuns(), [] before]}

#include "support/FakeServer.h"
#include "support/TokenAuth.h"

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tarvik::testing {

class ScheduleRunRoutes {
  public:
    explicit ScheduleRunRoutes(TokenAuth& auth)
        : m_auth(auth) {}

    // Replaces the whole list held for that id; nothing is appended.
    void setRuns(const QString& id, boost::json::array runs) {
        std::lock_guard lock(d->mutex);
        d->runs[id.toStdString()] = std::move(runs);
    }

    void install(FakeServer& server) {
        // The handler captures its own shared_ptr, so the state stays alive for the route even
        // once this object is gone.
        auto state = d;
        server.route("GET", QStringLiteral("/api/subscriptions/:id/runs"),
                     m_auth.protect([state](const Request& r) {
                         std::lock_guard lock(state->mutex);
                         const auto it = state->runs.find(r.param(QStringLiteral("id")).toStdString());
                         // An id without runs answers 200 with an empty list, not 404; stored runs
                         // are copied under the lock.
                         return Response::json(boost::json::object{
                             {"jobs", it == state->runs.end() ? boost::json::array() : it->second}});
                     }));
    }

  private:
    struct State {
        std::mutex mutex;
        std::map<std::string, boost::json::array> runs;
    };
    TokenAuth& m_auth;
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
