#pragma once

// The cell endpoints of a workspace server that a cell's detail sheet calls. Header-only: include it
// next to "support/FakeServer.h".
//
//   FakeServer server; CellRoutes cells; cells.install(server);
//
//   POST /api/scenes/:scene/cells/:cell/open      the open-cell notice; 204, no body
//   POST /api/assets/:asset/actions/:action       a cell action: 201 {"job_id": "job-<n>"}, or the
//                                                 answer set with setActionAnswer(status, body)
//   PATCH /api/scenes/:scene/assets/:asset        a cell's fields and name: 200 with the cell
//                                                 ({"id", "name", "fields"}), or the answers queued
//                                                 with failUpdates(status, count); held by holdUpdates()
//   POST /api/scenes/:scene/assets/:asset/move-owner   200 {"ok": true}, or setMoveOwnerStatus(status)
//   POST /api/scenes/:scene/layers                a new layer: 200 {"layers": [...]} with the
//                                                 scene's layers made so far, the new one last (slug:
//                                                 the name lower-cased, blanks as "-")
//
// The requests are read back through the server's requestsTo(). A gate set with holdActions() keeps
// the action answers back until it opens.

#include "support/FakeServer.h"
#include "support/Gate.h"

#include <boost/json.hpp>

#include <cctype>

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

    // The next `count` updates are answered with `status` and {"error": ...} when `message` is set.
    void failUpdates(int status, int count, std::optional<std::string> message = std::nullopt) {
        std::lock_guard lock(d->mutex);
        d->failedUpdates = count;
        d->failStatus = status;
        d->failMessage = std::move(message);
    }
    void holdUpdates(std::shared_ptr<Gate> gate) {
        std::lock_guard lock(d->mutex);
        d->updateGate = std::move(gate);
    }
    void setMoveOwnerStatus(int status) {
        std::lock_guard lock(d->mutex);
        d->moveOwnerStatus = status;
    }

    void install(FakeServer& server) const {
        auto state = d;
        server.route("PATCH", QStringLiteral("/api/scenes/:scene/assets/:asset"), [state](const Request& r) {
            std::shared_ptr<Gate> gate;
            std::optional<std::pair<int, std::optional<std::string>>> failure;
            {
                std::lock_guard lock(state->mutex);
                gate = state->updateGate;
                if (state->failedUpdates > 0) {
                    --state->failedUpdates;
                    failure = std::pair(state->failStatus, state->failMessage);
                }
            }
            if (gate)
                gate->wait();
            if (failure) {
                boost::json::object body;
                if (failure->second)
                    body["error"] = *failure->second;
                return Response::json(failure->first, body);
            }
            boost::json::error_code ec;
            const auto sent = boost::json::parse(r.body.toStdString(), ec);
            boost::json::object cell{{"id", r.param(QStringLiteral("asset")).toStdString()},
                                     {"name", "Note"},
                                     {"createdAt", "2026-01-01T00:00:00.000Z"}};
            if (!ec && sent.is_object()) {
                if (const auto* fields = sent.as_object().if_contains("fields"))
                    cell["fields"] = *fields;
                if (const auto* name = sent.as_object().if_contains("name"))
                    cell["name"] = *name;
            }
            return Response::json(200, cell);
        });
        server.route("POST", QStringLiteral("/api/scenes/:scene/assets/:asset/move-owner"),
                     [state](const Request&) {
                         int status = 200;
                         {
                             std::lock_guard lock(state->mutex);
                             status = state->moveOwnerStatus;
                         }
                         return status == 200 ? Response::json(200, boost::json::object{{"ok", true}})
                                              : Response::json(status, boost::json::object{});
                     });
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
        server.route("POST", QStringLiteral("/api/scenes/:scene/layers"), [state](const Request& r) {
            boost::system::error_code ec;
            const auto body =
                boost::json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())), ec);
            const auto* name = !ec && body.is_object() ? body.as_object().if_contains("name") : nullptr;
            if (!name || !name->is_string())
                return Response::error(400, QStringLiteral("name is required"));
            std::string slug(name->as_string());
            for (char& c : slug)
                c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
            std::lock_guard lock(state->mutex);
            state->layers.push_back(
                boost::json::object{{"id", "layer-" + std::to_string(state->layers.size() + 1)},
                                    {"slug", slug},
                                    {"name", name->as_string()},
                                    {"detail", ""},
                                    {"kind", "custom"},
                                    {"sortOrder", state->layers.size()}});
            return Response::json(boost::json::object{{"layers", state->layers}});
        });
    }

  private:
    struct State {
        std::mutex mutex;
        std::optional<std::pair<int, boost::json::value>> actionAnswer;
        std::shared_ptr<Gate> gate;
        int runs = 0;
        int failedUpdates = 0;
        int failStatus = 500;
        std::optional<std::string> failMessage;
        std::shared_ptr<Gate> updateGate;
        int moveOwnerStatus = 200;
        boost::json::array layers;
    };
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
