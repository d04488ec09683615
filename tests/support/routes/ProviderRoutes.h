#pragma once

// The provider endpoints of a workspace server, with state, for the add-to-scene sheet and the
// provider pages. Header-only: include it next to "support/FakeServer.h". The development server
// installs the same routes over its seed.
//
//   FakeServer server; TokenAuth auth; ProviderRoutes providers(auth);
//   providers.setProviders(...); providers.setItems(u"docs"_s, u"page"_s, items);
//   providers.install(server);
//
// Every route wants a valid bearer token (TokenAuth::protect).
//
//   GET    /api/providers                 the providers set with setProviders()
//   GET    /api/providers/:id/browse      {"items", "accounts"?, "needsConnection"?} of the provider and
//                                         "type" ("needsConnection" no longer once connect() named the
//                                         "orgId" and provider); with "accountId" or "parentId" only the
//                                         items that name no account or parent, or that one; an answer set
//                                         with setBrowseAnswer() instead; held while holdBrowse()'s gate is
//                                         shut
//   POST   /api/providers/:id/crud        "create": a new item (id "item-<n>", name from the "name" or
//                                         "title" field, its fields kept as "metadata") kept under
//                                         the type, 200 {"success": true,
//                                         "item"}; "edit": the item "itemId" of the type takes the new
//                                         name and its fields (kept as "metadata"), 200 {"success": true,
//                                         "item"}, an item not listed here (one a list cell shows) is
//                                         answered as edited and remembered (edits()), never added;
//                                         "delete": the item goes, 200 {"success": true}; any other
//                                         operation 400; an answer set with setCrudAnswer() instead
//
// installItems() installs only the browse and crud routes, for a server that answers the provider
// list and the world's assets itself.
//   GET    /api/orgs/:id/assets           the world's assets of the "type" set with setOrgAssets()
//   GET    /api/scenes/:id/assets         {"assets": [...]} the scene's cells (setSceneCells())
//   POST   /api/scenes/:id/assets         201: the new cell ("cell-<n>"), kept; an answer set with
//                                         setCreateCellAnswer() instead
//   DELETE /api/scenes/:id/assets/:asset  200 {"ok": true}; the cell goes

#include "support/FakeServer.h"
#include "support/Gate.h"
#include "support/TokenAuth.h"

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tarvik::testing {

class ProviderRoutes {
  public:
    explicit ProviderRoutes(TokenAuth& auth)
        : m_auth(auth) {}

    void setProviders(boost::json::array providers) {
        std::lock_guard lock(d->mutex);
        d->providers = std::move(providers);
    }
    void setItems(const QString& provider, const QString& type, boost::json::array items,
                  std::optional<boost::json::array> accounts = std::nullopt, bool needsConnection = false) {
        std::lock_guard lock(d->mutex);
        auto& listing = d->listings[key(provider, type)];
        listing.items = std::move(items);
        listing.accounts = std::move(accounts);
        listing.needsConnection = needsConnection;
    }
    // One item more in the provider's listing of `type` (an account made in the run).
    void addItem(const QString& provider, const QString& type, boost::json::object item) {
        std::lock_guard lock(d->mutex);
        d->listings[key(provider, type)].items.push_back(std::move(item));
    }
    // The provider is connected in the world from now on: its listings there stop asking for a
    // connection.
    void connect(const QString& world, const QString& provider) {
        std::lock_guard lock(d->mutex);
        d->connected.insert({world.toStdString(), provider.toStdString()});
    }
    bool isConnected(const QString& world, const QString& provider) const {
        std::lock_guard lock(d->mutex);
        return d->connected.count({world.toStdString(), provider.toStdString()}) > 0;
    }
    void setBrowseAnswer(const QString& provider, const QString& type, int status, boost::json::value body) {
        std::lock_guard lock(d->mutex);
        d->browseAnswers[key(provider, type)] = {status, std::move(body)};
    }
    void holdBrowse(std::shared_ptr<Gate> gate) {
        std::lock_guard lock(d->mutex);
        d->browseGate = std::move(gate);
    }
    void setCrudAnswer(int status, boost::json::value body) {
        std::lock_guard lock(d->mutex);
        d->crudAnswer = std::pair(status, std::move(body));
    }
    void setOrgAssets(const QString& type, boost::json::array assets) {
        std::lock_guard lock(d->mutex);
        d->orgAssets[type.toStdString()] = std::move(assets);
    }
    void setSceneCells(const QString& sceneId, boost::json::array cells) {
        std::lock_guard lock(d->mutex);
        d->cells[sceneId.toStdString()] = std::move(cells);
    }
    void setCreateCellAnswer(int status, boost::json::value body) {
        std::lock_guard lock(d->mutex);
        d->createCellAnswer = std::pair(status, std::move(body));
    }
    boost::json::array sceneCells(const QString& sceneId) const {
        std::lock_guard lock(d->mutex);
        const auto it = d->cells.find(sceneId.toStdString());
        return it == d->cells.end() ? boost::json::array() : it->second;
    }
    boost::json::array items(const QString& provider, const QString& type) const {
        std::lock_guard lock(d->mutex);
        const auto it = d->listings.find(key(provider, type));
        return it == d->listings.end() ? boost::json::array() : it->second.items;
    }

    // The edits the crud route took, in order: {"provider", "type", "itemId", "fields", "name"?}.
    boost::json::array edits() const {
        std::lock_guard lock(d->mutex);
        return d->edits;
    }

    // `withScenes` false leaves the scene cell routes to another helper (the development server's).
    void install(FakeServer& server, bool withScenes = true) const {
        auto state = d;
        const auto& auth = m_auth;
        server.route("GET", QStringLiteral("/api/providers"), auth.protect([state](const Request&) {
            std::lock_guard lock(state->mutex);
            return Response::json(state->providers);
        }));
        installItems(server);
        server.route("GET", QStringLiteral("/api/orgs/:id/assets"), auth.protect([state](const Request& r) {
            std::lock_guard lock(state->mutex);
            const std::string type = r.queryValue(QStringLiteral("type")).value_or(QString()).toStdString();
            const auto it = state->orgAssets.find(type);
            return Response::json(it == state->orgAssets.end() ? boost::json::array() : it->second);
        }));
        if (withScenes)
            installSceneCells(server);
    }

    // The browse and crud routes alone.
    void installItems(FakeServer& server) const {
        auto state = d;
        const auto& auth = m_auth;
        server.route(
            "GET", QStringLiteral("/api/providers/:id/browse"), auth.protect([state](const Request& r) {
                std::shared_ptr<Gate> gate;
                {
                    std::lock_guard lock(state->mutex);
                    gate = state->browseGate;
                }
                if (gate)
                    gate->wait();
                const std::string k = key(r.param(QStringLiteral("id")),
                                          r.queryValue(QStringLiteral("type")).value_or(QString()));
                std::lock_guard lock(state->mutex);
                if (const auto scripted = state->browseAnswers.find(k);
                    scripted != state->browseAnswers.end())
                    return Response::json(scripted->second.first, scripted->second.second);
                const auto account = r.queryValue(QStringLiteral("accountId"));
                const auto parent = r.queryValue(QStringLiteral("parentId"));
                boost::json::array items;
                boost::json::object answer;
                if (const auto it = state->listings.find(k); it != state->listings.end()) {
                    for (const auto& item : it->second.items) {
                        const auto& object = item.as_object();
                        if (!matches(object, "accountId", account) || !matches(object, "parentId", parent))
                            continue;
                        items.push_back(item);
                    }
                    if (it->second.accounts)
                        answer["accounts"] = *it->second.accounts;
                    const std::pair<std::string, std::string> where{
                        r.queryValue(QStringLiteral("orgId")).value_or(QString()).toStdString(),
                        r.param(QStringLiteral("id")).toStdString()};
                    if (it->second.needsConnection && !state->connected.count(where))
                        answer["needsConnection"] = true;
                }
                answer["items"] = std::move(items);
                return Response::json(answer);
            }));
        server.route(
            "POST", QStringLiteral("/api/providers/:id/crud"), auth.protect([state](const Request& r) {
                std::lock_guard lock(state->mutex);
                if (state->crudAnswer)
                    return Response::json(state->crudAnswer->first, state->crudAnswer->second);
                const auto body = bodyOf(r);
                const std::string type = text(body, "type");
                const std::string k = r.param(QStringLiteral("id")).toStdString() + '\x1f' + type;
                auto& listing = state->listings[k];
                if (text(body, "operation") == "delete") {
                    const std::string id = text(body, "itemId");
                    boost::json::array kept;
                    for (auto& item : listing.items) {
                        if (text(item.as_object(), "id") != id)
                            kept.push_back(std::move(item));
                    }
                    listing.items = std::move(kept);
                    return Response::json(boost::json::object{{"success", true}});
                }
                const std::string operation = text(body, "operation");
                const auto* fields = body.if_contains("fields");
                std::string name;
                if (fields && fields->is_object()) {
                    if (auto n = text(fields->as_object(), "name"); !n.empty())
                        name = n;
                    else if (auto t = text(fields->as_object(), "title"); !t.empty())
                        name = t;
                }
                if (name.empty())
                    name = text(body, "name");
                if (operation == "edit") {
                    const std::string id = text(body, "itemId");
                    if (id.empty())
                        return Response::json(400, boost::json::object{{"success", false},
                                                                       {"error", "An edit needs an itemId"}});
                    boost::json::object edit{{"provider", r.param(QStringLiteral("id")).toStdString()},
                                             {"type", type},
                                             {"itemId", id},
                                             {"fields", fields ? *fields : boost::json::object()}};
                    if (!name.empty())
                        edit["name"] = name;
                    state->edits.push_back(edit);
                    for (auto& value : listing.items) {
                        auto& item = value.as_object();
                        if (text(item, "id") != id)
                            continue;
                        if (!name.empty())
                            item["name"] = name;
                        if (fields && fields->is_object()) {
                            auto& metadata = item["metadata"];
                            if (!metadata.is_object())
                                metadata = boost::json::object();
                            for (const auto& [k, v] : fields->as_object())
                                metadata.as_object()[k] = v;
                        }
                        return Response::json(boost::json::object{{"success", true}, {"item", item}});
                    }
                    boost::json::object item{{"id", id}, {"name", name.empty() ? id : name}};
                    return Response::json(boost::json::object{{"success", true}, {"item", item}});
                }
                if (operation != "create")
                    return Response::json(
                        400, boost::json::object{{"success", false},
                                                 {"error", "Unknown operation \"" + operation + "\""}});
                if (name.empty())
                    name = "New item";
                boost::json::object item{{"id", "item-" + std::to_string(++state->created)}, {"name", name}};
                // The fields as sent, a default value the form filled in among them.
                if (fields && fields->is_object() && !fields->as_object().empty())
                    item["metadata"] = *fields;
                if (auto account = text(body, "accountId"); !account.empty())
                    item["accountId"] = account;
                if (auto parent = text(body, "parentId"); !parent.empty())
                    item["parentId"] = parent;
                listing.items.push_back(item);
                return Response::json(boost::json::object{{"success", true}, {"item", item}});
            }));
    }

  private:
    void installSceneCells(FakeServer& server) const {
        auto state = d;
        const auto& auth = m_auth;
        server.route("GET", QStringLiteral("/api/scenes/:id/assets"), auth.protect([state](const Request& r) {
            std::lock_guard lock(state->mutex);
            const auto it = state->cells.find(r.param(QStringLiteral("id")).toStdString());
            return Response::json(boost::json::object{
                {"assets", it == state->cells.end() ? boost::json::array() : it->second}});
        }));
        server.route(
            "POST", QStringLiteral("/api/scenes/:id/assets"), auth.protect([state](const Request& r) {
                std::lock_guard lock(state->mutex);
                if (state->createCellAnswer)
                    return Response::json(state->createCellAnswer->first, state->createCellAnswer->second);
                auto body = bodyOf(r);
                boost::json::object cell{{"id", "cell-" + std::to_string(++state->created)},
                                         {"name", body["name"]},
                                         {"description", ""},
                                         {"type", body["type"]},
                                         {"created_at", "2026-12-01T09:00:00.000Z"}};
                if (auto external = text(body, "externalId"); !external.empty())
                    cell["externalId"] = external;
                if (const auto* metadata = body.if_contains("metadata"))
                    cell["fields"] = *metadata;
                if (const auto* config = body.if_contains("view_config"))
                    cell["view_config"] = *config;
                state->cells[r.param(QStringLiteral("id")).toStdString()].push_back(cell);
                return Response::json(201, cell);
            }));
        server.route("DELETE", QStringLiteral("/api/scenes/:id/assets/:asset"),
                     auth.protect([state](const Request& r) {
                         std::lock_guard lock(state->mutex);
                         auto& cells = state->cells[r.param(QStringLiteral("id")).toStdString()];
                         const std::string id = r.param(QStringLiteral("asset")).toStdString();
                         boost::json::array kept;
                         for (auto& cell : cells) {
                             if (text(cell.as_object(), "id") != id)
                                 kept.push_back(std::move(cell));
                         }
                         cells = std::move(kept);
                         return Response::json(boost::json::object{{"ok", true}});
                     }));
    }

  public:
    static boost::json::object bodyOf(const Request& request) {
        boost::json::error_code ec;
        const auto v = boost::json::parse(request.body.toStdString(), ec);
        return !ec && v.is_object() ? v.as_object() : boost::json::object();
    }

  private:
    struct Listing {
        boost::json::array items;
        std::optional<boost::json::array> accounts;
        bool needsConnection = false;
    };
    struct State {
        std::mutex mutex;
        boost::json::array providers;
        std::map<std::string, Listing> listings;
        std::map<std::string, std::pair<int, boost::json::value>> browseAnswers;
        std::shared_ptr<Gate> browseGate;
        std::optional<std::pair<int, boost::json::value>> crudAnswer;
        std::map<std::string, boost::json::array> orgAssets;
        std::map<std::string, boost::json::array> cells;
        std::optional<std::pair<int, boost::json::value>> createCellAnswer;
        boost::json::array edits;
        std::set<std::pair<std::string, std::string>> connected; // (world, provider)
        int created = 0;
    };

    static std::string key(const QString& provider, const QString& type) {
        return provider.toStdString() + '\x1f' + type.toStdString();
    }
    static std::string text(const boost::json::object& object, const char* name) {
        const auto* v = object.if_contains(name);
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
    }
    // An item naming no such key, or naming the one asked for, or nothing asked for.
    static bool matches(const boost::json::object& item, const char* name,
                        const std::optional<QString>& wanted) {
        if (!wanted)
            return true;
        const std::string value = text(item, name);
        return value.empty() || value == wanted->toStdString();
    }

    TokenAuth& m_auth;
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
