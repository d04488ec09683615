/*
 * Answers the agent editor's requests from one in-memory state that the test fills and reads
 * through the same object. install() hands each handler a shared pointer to that state, so a
 * setter called after install() still shows in later answers. Handlers and setters take the same
 * mutex before they touch it. Agents made over HTTP and those put in with addAgent() share one
 * map, while the assets of an org are a separate list: a posted agent does not turn up there.
 */
#pragma once

// The model catalogue, a world's accounts and its custom agents, for the agent editor.
// Header-only: include next to "support/FakeServer.h".
//
//   GET    /api/models                        200 the catalogue set with setCatalogue()
//   GET    /api/orgs/:org/assets?type=<t>     200 [the assets added with addOrgAsset() of type t (all
//                                             without "type")]
//   POST   /api/scenes/:scene/assets          201 {"id": "ast_<n>", ...the body}; the agent is kept
//   PATCH  /api/scenes/:scene/assets/:asset   200 the kept agent with the body merged in; 404 unknown
//   DELETE /api/scenes/:scene/assets/:asset   200 {"ok": true}; 404 unknown
//
// Every route wants a valid bearer token (TokenAuth::protect). A test overrides a route for odd
// answers by registering its own after install().

#include "support/FakeServer.h"
#include "support/TokenAuth.h"

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvik::testing {

class AgentRoutes {
  public:
    // Only the reference is kept, and install() uses it, so auth has to live at least until then.
    explicit AgentRoutes(TokenAuth& auth)
        : m_auth(auth) {}

    void setCatalogue(boost::json::value catalogue) {
        std::lock_guard lock(d->mutex);
        d->catalogue = std::move(catalogue);
    }
    // The type argument replaces a "type" in the asset. Every kept asset therefore has a string
    // there, which the filter of the assets route reads with at() and as_string() without testing.
    void addOrgAsset(const std::string& type, boost::json::object asset) {
        std::lock_guard lock(d->mutex);
        asset["type"] = type;
        d->orgAssets.push_back(std::move(asset));
    }
    // Gives a copy made under the lock; a later PATCH does not show in it.
    std::optional<boost::json::object> agent(const std::string& id) const {
        std::lock_guard lock(d->mutex);
        const auto it = d->agents.find(id);
        if (it == d->agents.end())
            return std::nullopt;
        return it->second;
    }
    // The id argument wins over an "id" in the body, and an agent already kept under it is
    // replaced as a whole, not merged.
    void addAgent(const std::string& id, boost::json::object body) {
        std::lock_guard lock(d->mutex);
        body["id"] = id;
        d->agents[id] = std::move(body);
    }

    void install(FakeServer& server) {
        auto state = d;
        server.route("GET", QStringLiteral("/api/models"), m_auth.protect([state](const Request&) {
            std::lock_guard lock(state->mutex);
            return Response::json(state->catalogue);
        }));
        server.route("GET", QStringLiteral("/api/orgs/:org/assets"),
                     m_auth.protect([state](const Request& r) {
                         // Without "type" the optional is empty and each asset passes. The :org
                         // part is not looked at.
                         const auto type = r.queryValue(QStringLiteral("type"));
                         boost::json::array out;
                         std::lock_guard lock(state->mutex);
                         for (const auto& asset : state->orgAssets)
                             if (!type || asset.at("type").as_string() == type->toStdString())
                                 out.push_back(asset);
                         return Response::json(out);
                     }));
        server.route("POST", QStringLiteral("/api/scenes/:scene/assets"),
                     m_auth.protect([state](const Request& r) {
                         boost::json::error_code ec;
                         // With an error code, malformed JSON ends in the 400 below instead of an
                         // exception.
                         auto body = boost::json::parse(r.body.toStdString(), ec);
                         if (ec || !body.is_object())
                             return Response::error(400, QStringLiteral("Expected a JSON object"));
                         std::lock_guard lock(state->mutex);
                         // The counter starts at 0 and is raised first, so the first agent is
                         // "ast_1". DELETE does not lower it, so no number is given twice.
                         const std::string id = "ast_" + std::to_string(++state->next);
                         body.as_object()["id"] = id;
                         state->agents[id] = body.as_object();
                         return Response::json(201, body);
                     }));
        server.route("PATCH", QStringLiteral("/api/scenes/:scene/assets/:asset"),
                     m_auth.protect([state](const Request& r) {
                         boost::json::error_code ec;
                         const auto body = boost::json::parse(r.body.toStdString(), ec);
                         std::lock_guard lock(state->mutex);
                         // The lookup comes before the body is judged: an unknown asset is a 404
                         // even when the JSON is broken.
                         const auto it = state->agents.find(r.param(QStringLiteral("asset")).toStdString());
                         if (it == state->agents.end())
                             return Response::error(404, QStringLiteral("Asset not found"));
                         // The merge is shallow: {"a": {"x": 1}} patched with {"a": {"y": 2}}
                         // becomes {"a": {"y": 2}}. A null is stored, not taken as a removal. A
                         // body that is no object changes nothing and still gets the 200.
                         if (!ec && body.is_object())
                             for (const auto& [key, value] : body.as_object())
                                 it->second[key] = value;
                         return Response::json(200, it->second);
                     }));
        server.route("DELETE", QStringLiteral("/api/scenes/:scene/assets/:asset"),
                     m_auth.protect([state](const Request& r) {
                         std::lock_guard lock(state->mutex);
                         if (state->agents.erase(r.param(QStringLiteral("asset")).toStdString()) == 0)
                             return Response::error(404, QStringLiteral("Asset not found"));
                         return Response::json(boost::json::object{{"ok", true}});
                     }));
    }

  private:
    struct State {
        std::mutex mutex;
        int next = 0;
        // Lets the models route answer with the usual three keys before setCatalogue() is called.
        boost::json::value catalogue = boost::json::object{
            {"models", boost::json::array()}, {"providers", boost::json::object()}, {"defaultModel", ""}};
        std::vector<boost::json::object> orgAssets;
        std::map<std::string, boost::json::object> agents;
    };
    TokenAuth& m_auth;
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
