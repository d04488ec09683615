#pragma once

// The endpoints a cell's code, history, facts and share sheets call. Header-only: include it next to
// "support/FakeServer.h".
//
//   FakeServer server; CellSheetRoutes sheets; sheets.install(server);
//   sheets.answer("facts", 200, factsJSON);           // what a route gives from now on
//   sheets.hold("version", server.gate());            // its answers wait for the gate
//
//   route            request                                   answer unless set
//   "sceneVersions"  GET /api/scenes/:scene/versions           200 {"versions": []}
//   "assetVersions"  GET /api/assets/:asset/versions           200 {"versions": []}
//   "version"        GET /api/assets/:asset/versions/:ref      200 {"ref": <ref>, "fields": {}}
//   "restore"        POST /api/assets/:asset/restore           200 {"ok": true}
//   "diff"           GET /api/scenes/:scene/diff               200 no changes
//   "facts"          GET /api/assets/:asset/facts              200 a literal cell typed in
//   "members"        GET /api/scenes/:scene/members            200 []
//   "send"           POST /api/views/:view/send                200 to nobody, no link
//   "share"          GET /api/views/:view/share, POST .../revoke   200 {"url":
//   "https://tarvik.test/v/<view>"} "unshare"        POST /api/views/:view/share/unshare       200 {"url":
//   ""} "updateAsset"    PATCH /api/scenes/:scene/assets/:asset    200 the cell with the fields sent
//
// answerWith(route, handler) gives a route a handler of its own. Requests are read back through the
// server's requestsTo().

#include "support/FakeServer.h"
#include "support/Gate.h"

#include <boost/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tarvik::testing {

class CellSheetRoutes {
  public:
    using Handler = std::function<Response(const Request&)>;

    void answer(const std::string& route, int status, boost::json::value body) {
        answerWith(route,
                   [status, body = std::move(body)](const Request&) { return Response::json(status, body); });
    }
    void answerWith(const std::string& route, Handler handler) {
        std::lock_guard lock(d->mutex);
        d->handlers[route] = std::move(handler);
    }
    void hold(const std::string& route, std::shared_ptr<Gate> gate) {
        std::lock_guard lock(d->mutex);
        d->gates[route] = std::move(gate);
    }

    void install(FakeServer& server) const {
        namespace json = boost::json;
        auto state = d;
        auto add = [&](const QByteArray& method, const char* pattern, const std::string& route,
                       Handler fallback) {
            server.route(method, QString::fromUtf8(pattern), [state, route, fallback](const Request& r) {
                Handler handler;
                std::shared_ptr<Gate> gate;
                {
                    std::lock_guard lock(state->mutex);
                    if (auto it = state->handlers.find(route); it != state->handlers.end())
                        handler = it->second;
                    if (auto it = state->gates.find(route); it != state->gates.end())
                        gate = it->second;
                }
                if (gate)
                    gate->wait();
                return handler ? handler(r) : fallback(r);
            });
        };
        auto fixed = [](json::value body) {
            return [body = std::move(body)](const Request&) { return Response::json(body); };
        };
        add("GET", "/api/scenes/:scene/versions", "sceneVersions",
            fixed(json::object{{"versions", json::array{}}}));
        add("GET", "/api/assets/:asset/versions", "assetVersions",
            fixed(json::object{{"versions", json::array{}}}));
        add("GET", "/api/assets/:asset/versions/:ref", "version", [](const Request& r) {
            return Response::json(json::object{{"ref", r.param(QStringLiteral("ref")).toStdString()},
                                               {"fields", json::object{}}});
        });
        add("POST", "/api/assets/:asset/restore", "restore", fixed(json::object{{"ok", true}}));
        add("GET", "/api/scenes/:scene/diff", "diff",
            fixed(json::object{{"to", "c"},
                               {"added", json::array{}},
                               {"removed", json::array{}},
                               {"changed", json::array{}}}));
        add("GET", "/api/assets/:asset/facts", "facts", [](const Request& r) {
            return Response::json(json::object{{"cellId", r.param(QStringLiteral("asset")).toStdString()},
                                               {"name", "Cell"},
                                               {"kind", "literal"},
                                               {"source", json::object{{"kind", "person"}}},
                                               {"feeds", json::array{}},
                                               {"ops", json::array{}}});
        });
        add("GET", "/api/scenes/:scene/members", "members", fixed(json::array{}));
        add("POST", "/api/views/:view/send", "send",
            fixed(json::object{{"job_id", "j-sent"},
                               {"continued", false},
                               {"members", json::array{}},
                               {"emails", json::array{}}}));
        auto link = [](const Request& r) {
            return Response::json(json::object{
                {"url", "https://tarvik.test/v/" + r.param(QStringLiteral("view")).toStdString()},
                {"link_shared", true}});
        };
        add("GET", "/api/views/:view/share", "share", link);
        add("POST", "/api/views/:view/share/revoke", "share", link);
        add("POST", "/api/views/:view/share/unshare", "unshare", fixed(json::object{{"url", ""}}));
        add("PATCH", "/api/scenes/:scene/assets/:asset", "updateAsset", [](const Request& r) {
            json::object cell{{"id", r.param(QStringLiteral("asset")).toStdString()},
                              {"name", "Cell"},
                              {"createdAt", "2026-01-01T00:00:00.000Z"}};
            boost::system::error_code ec;
            const auto body =
                json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())), ec);
            if (!ec && body.is_object())
                if (const auto* fields = body.as_object().if_contains("fields"))
                    cell["fields"] = *fields;
            return Response::json(cell);
        });
    }

  private:
    struct State {
        std::mutex mutex;
        std::map<std::string, Handler> handlers;
        std::map<std::string, std::shared_ptr<Gate>> gates;
    };
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
