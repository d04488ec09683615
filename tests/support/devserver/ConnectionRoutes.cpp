#include "DevRoutes.h"
#include "DevServer.h"
#include "LiveCells.h"

#include <QUrl>
#include <QUuid>

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// What the provider connection sheets and item forms call: a device-code flow that completes on
// the third poll (or takes the pasted code "TARVIK-OK"), the e-ink claim, the world's account assets
// (the seed's "orgAssets" by type, then those connected and changed in this run), the field choices
// of a cell's select fields, and the provider sign-in page, which sends the browser straight back
// with the provider linked. A provider signed in to, by a device code, the sign-in page or a new
// account, lists as connected in that world for the rest of the run. Provider item saves are the
// provider routes'.
namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

namespace {

std::optional<json::object> bodyOf(const Request& r) {
    boost::system::error_code ec;
    auto v = json::parse(std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
    if (ec || !v.is_object())
        return std::nullopt;
    return v.as_object();
}

std::string text(const json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The provider's name in the seed ("This Computer" for "local"), else its id.
std::string providerName(DevServer& dev, const std::string& provider) {
    const auto* providers = dev.seed().content().if_contains("providers");
    if (providers && providers->is_array())
        for (const json::value& p : providers->as_array())
            if (p.is_object() && text(p.as_object(), "id") == provider &&
                !text(p.as_object(), "name").empty())
                return text(p.as_object(), "name");
    return provider;
}

struct ConnectionState {
    std::mutex lock;
    std::map<std::string, int> polls; // device auth id → polls answered
    struct SignIn {
        QString world;
        QString provider;
        QString email; // of the person signing in
    };
    std::map<std::string, SignIn> signIns;                     // device auth id → the sign-in it is
    std::map<std::string, std::vector<json::object>> accounts; // world id → account assets
    std::vector<json::object> seeded;                          // every world starts with these
    int next = 0;

    // The world's accounts, the seeded ones first; the caller holds the lock.
    std::vector<json::object>& of(const std::string& world) {
        auto found = accounts.find(world);
        if (found == accounts.end())
            found = accounts.emplace(world, seeded).first;
        return found->second;
    }
};

std::vector<json::object> seededAccounts(const json::object& content) {
    std::vector<json::object> out;
    const auto* assets = content.if_contains("orgAssets");
    if (!assets || !assets->is_object())
        return out;
    for (const auto& [type, list] : assets->as_object()) {
        if (!list.is_array())
            continue;
        for (const auto& asset : list.as_array()) {
            if (!asset.is_object())
                continue;
            json::object a = asset.as_object();
            if (!a.contains("type"))
                a["type"] = type;
            out.push_back(std::move(a));
        }
    }
    return out;
}

} // namespace

void installConnectionRoutes(DevServer& dev) {
    auto& server = dev.server();
    auto& auth = dev.auth();
    auto state = std::make_shared<ConnectionState>();
    state->seeded = seededAccounts(dev.seed().content());

    // A provider signed in to in a world is connected there, with an account of the person who
    // signed in among the world's assets and on the provider's account list. The caller holds the
    // lock.
    auto link = [state, &dev](const QString& world, const QString& provider, const std::string& name,
                              bool mine) {
        dev.providers().connect(world, provider);
        const std::string id = "acct_" + std::to_string(++state->next);
        state->of(world.toStdString())
            .push_back(json::object{{"id", id},
                                    {"name", name},
                                    {"type", provider.toStdString() + "/account"},
                                    {"layer_slug", mine ? "private-ada" : "shared"}});
        dev.providers().addItem(provider, QStringLiteral("account"),
                                json::object{{"id", provider.toStdString() + ":" + id}, {"name", name}});
    };
    // A finished device sign-in links its provider in the world it started in, once.
    auto signedIn = [state, link](const std::string& id) {
        const auto found = state->signIns.find(id);
        if (found == state->signIns.end())
            return;
        const ConnectionState::SignIn signIn = found->second;
        state->signIns.erase(found);
        link(signIn.world, signIn.provider, signIn.email.toStdString(), false);
    };
    server.route("POST", QStringLiteral("/api/providers/:id/auth/device/start"),
                 auth.protect([state, &dev](const Request& r) {
                     const QString provider = r.param(QStringLiteral("id"));
                     const bool paste = provider.endsWith(QLatin1String("-paste"));
                     const auto body = bodyOf(r);
                     std::lock_guard hold(state->lock);
                     const std::string id = "da_" + std::to_string(++state->next);
                     state->polls[id] = 0;
                     state->signIns[id] = {
                         QString::fromStdString(body ? text(*body, "orgId") : std::string()), provider,
                         dev.emailOf(r)};
                     json::object answer{{"deviceAuthId", id},
                                         {"userCode", "TVK-" + std::to_string(4000 + state->next)},
                                         {"verificationUrl", "https://example.org/device"},
                                         {"interval", 1}};
                     if (paste)
                         answer["pasteMode"] = true;
                     return Response::json(answer);
                 }));
    server.route("GET", QStringLiteral("/api/providers/:id/auth/device/poll/:auth"),
                 auth.protect([state, signedIn](const Request& r) {
                     std::lock_guard hold(state->lock);
                     const std::string id = r.param(QStringLiteral("auth")).toStdString();
                     const auto found = state->polls.find(id);
                     if (found == state->polls.end())
                         return Response::json(404, json::object{{"status", "expired"}});
                     const bool complete = ++found->second >= 3;
                     if (complete)
                         signedIn(id);
                     return Response::json(json::object{{"status", complete ? "complete" : "pending"}});
                 }));
    server.route("POST", QStringLiteral("/api/providers/:id/auth/device/complete"),
                 auth.protect([state, signedIn](const Request& r) {
                     const auto body = bodyOf(r);
                     if (body && text(*body, "code") == "TARVIK-OK") {
                         std::lock_guard hold(state->lock);
                         signedIn(text(*body, "deviceAuthId"));
                         return Response::json(json::object{{"status", "complete"}});
                     }
                     return Response::json(
                         400, json::object{{"status", "failed"}, {"error", "That code did not work"}});
                 }));

    server.route("POST", QStringLiteral("/api/providers/eink/claim"), auth.protect([&dev](const Request& r) {
        const auto body = bodyOf(r);
        if (!body)
            return Response::error(400, QStringLiteral("Expected a JSON object"));
        const std::string deviceId = text(*body, "deviceId");
        if (deviceId.rfind("xteink-", 0) != 0)
            return Response::error(404, QStringLiteral("No device with that ID is waiting to be claimed"));
        const QString sceneId = QString::fromStdString(text(*body, "sceneId"));
        auto created = dev.cells().create(
            sceneId, json::object{{"name", "E-ink display " + deviceId.substr(7)}, {"type", "eink/display"}});
        if (!created)
            return Response::error(404, QStringLiteral("Scene not found"));
        dev.pulseScene(sceneId);
        return Response::json(201, *created);
    }));

    server.route("GET", QStringLiteral("/api/orgs/:id/assets"), auth.protect([state](const Request& r) {
        const std::string type = r.queryValue(QStringLiteral("type")).value_or(QString()).toStdString();
        std::lock_guard hold(state->lock);
        json::array out;
        for (const auto& a : state->of(r.param(QStringLiteral("id")).toStdString()))
            if (type.empty() || text(a, "type") == type)
                out.push_back(a);
        return Response::json(out);
    }));
    server.route(
        "POST", QStringLiteral("/api/orgs/:id/assets"), auth.protect([state, &dev](const Request& r) {
            const auto body = bodyOf(r);
            if (!body || text(*body, "type").empty())
                return Response::error(400, QStringLiteral("An account needs a type"));
            const auto* fields = body->if_contains("fields");
            if (fields && fields->is_object() && fields->as_object().contains("api_key") &&
                text(fields->as_object(), "api_key").rfind("bad", 0) == 0)
                return Response::error(422, QStringLiteral("That API key was refused"));
            std::lock_guard hold(state->lock);
            const std::string type = text(*body, "type");
            json::object asset{{"id", "acct_" + std::to_string(++state->next)},
                               {"name", text(*body, "name").empty()
                                            ? providerName(dev, type.substr(0, type.find('/')))
                                            : text(*body, "name")},
                               {"type", type},
                               {"layer_slug", text(*body, "audience") == "mine" ? "private-ada" : "shared"}};
            state->of(r.param(QStringLiteral("id")).toStdString()).push_back(asset);
            // An account connects its provider in the world, and lists on the provider's page.
            if (const auto slash = type.find('/');
                slash != std::string::npos && type.substr(slash + 1) == "account") {
                const std::string provider = type.substr(0, slash);
                dev.providers().connect(r.param(QStringLiteral("id")), QString::fromStdString(provider));
                dev.providers().addItem(
                    QString::fromStdString(provider), QStringLiteral("account"),
                    json::object{{"id", provider + ":" + text(asset, "id")}, {"name", text(asset, "name")}});
            }
            return Response::json(201, asset);
        }));
    server.route("PATCH", QStringLiteral("/api/orgs/:id/assets/:asset"),
                 auth.protect([state](const Request& r) {
                     const auto body = bodyOf(r);
                     if (!body)
                         return Response::error(400, QStringLiteral("Expected a JSON object"));
                     std::lock_guard hold(state->lock);
                     for (auto& a : state->of(r.param(QStringLiteral("id")).toStdString())) {
                         if (text(a, "id") != r.param(QStringLiteral("asset")).toStdString())
                             continue;
                         if (!text(*body, "name").empty())
                             a["name"] = text(*body, "name");
                         if (!text(*body, "audience").empty())
                             a["layer_slug"] = text(*body, "audience") == "mine" ? "private-ada" : "shared";
                         return Response::json(a);
                     }
                     return Response::error(404, QStringLiteral("Account not found"));
                 }));

    // The live choices of a cell's select fields: any field named "channel" gets three.
    server.route(
        "GET", QStringLiteral("/api/scenes/:id/assets/:asset/field-options"),
        auth.protect([](const Request&) {
            json::array channels;
            for (const char* name : {"general", "launch", "random"})
                channels.push_back(json::object{{"value", name}, {"label", std::string("#") + name}});
            return Response::json(json::object{{"options", json::object{{"channel", channels}}}});
        }));

    // The provider sign-in page: no provider here, so the browser goes straight back, linked, and the
    // provider is connected in the world ("orgId") with an account of the seed's user. The browser
    // says who signs in with a one-time hand-off the program minted for it.
    server.route("GET", QStringLiteral("/auth/:provider"), [&dev, state, link](const Request& r) {
        const auto handoff = r.queryValue(QStringLiteral("handoff"));
        if (!handoff || !dev.handoffs().take(*handoff))
            return Response::html(401, "<!doctype html><p>This sign-in link is not valid.</p>");
        const QString world = r.queryValue(QStringLiteral("orgId")).value_or(QString());
        if (dev.seed().hasScene(world) || dev.made().world(world)) {
            std::lock_guard hold(state->lock);
            link(world, r.param(QStringLiteral("provider")), dev.seed().email().toStdString(),
                 r.queryValue(QStringLiteral("audience")) == u"mine");
        }
        Response back = Response::html(302, "<!doctype html><p>Linked. You can close this page.</p>");
        const QByteArray provider = QUrl::toPercentEncoding(r.param(QStringLiteral("provider")));
        back.withHeader("Location", "tarvik://auth/" + provider + "-linked");
        return back;
    });
}

} // namespace tarvik::devserver
