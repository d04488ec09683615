// The profile's calls: the AI consent, the GitHub permissions and the names of the user's secrets.
#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

#include <atomic>
#include <memory>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Names only, in the shapes the page draws: job, private, world and scene-bound secrets.
json::value seededSecrets() {
    // Parsed anew on each call, so every answer gets a value of its own. The parser throws on
    // malformed text, so an edit here has to stay valid JSON, without trailing commas.
    return json::parse(R"({"secrets": [
      {"id": "sec-1", "name": "STRIPE_KEY", "scope": "world", "world": {"id": "w-studio", "name": "Studio"}, "scenes": []},
      {"id": "sec-2", "name": "OPENWEATHER_TOKEN", "parts": ["key", "account"], "scope": "private",
       "world": {"id": "w-studio", "name": "Studio"}, "scenes": [{"id": "s-launch", "name": "Launch plan"}]},
      {"id": "sec-3", "name": "Company card", "parts": ["number", "expiry", "cvc"], "scope": "job",
       "expires_at": "2030-01-01T09:00:00Z", "scenes": []},
      {"id": "sec-4", "name": "GROCER_LOGIN", "scope": "scene", "world": {"id": "w-home", "name": "Home"},
       "scenes": [{"id": "s-groceries", "name": "Groceries"}]}
    ]})");
}

} // namespace

// The consent flag is the only state these routes change; permissions and secrets are fixed
// answers. `server` is captured by reference, so it must outlive its handlers.
void installProfileRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    // No agreement until one is posted; it lasts for the server's run.
    auto agreed = std::make_shared<std::atomic_bool>(false);
    // The flag is atomic because this handler and the POST may run on different connection
    // threads, and shared because both outlive this function.
    server.route("GET", QStringLiteral("/api/me/ai-consent"), auth.protect([agreed](const Request&) {
        return Response::json(json::object{{"current", agreed->load()}});
    }));
    server.route("POST", QStringLiteral("/api/me/ai-consent"), auth.protect([agreed](const Request&) {
        // Stored before the answer is built, so a client that has received it reads true from the
        // next GET. Posting again changes nothing, and no route sets the flag back.
        agreed->store(true);
        return Response::json(json::object{{"current", true}});
    }));
    server.route("GET", QStringLiteral("/auth/permissions"), auth.protect([&server](const Request&) {
        // Built per request from the server's base address at that moment, so the link leads back
        // to this same server.
        const std::string reauth = server.baseUrl().toString().toStdString() + "/auth/github?reauth=1";
        // "allRequiredGranted" is written out, not computed: it is false because "repo" is
        // required and not granted, while "read:user" is granted but optional. Whoever changes a
        // "required" or "granted" value must keep the flag in step.
        return Response::json(json::object{
            {"permissions",
             json::array{json::object{{"id", "repo"},
                                      {"name", "Repositories"},
                                      {"description", "Read and write your private repositories"},
                                      {"required", true},
                                      {"granted", false}},
                         json::object{{"id", "read:user"},
                                      {"name", "Profile"},
                                      {"description", "Read your public profile"},
                                      {"required", false},
                                      {"granted", true}}}},
            {"allRequiredGranted", false},
            {"reauthUrl", reauth}});
    }));
    // Captures nothing and gives the same list for every user and workspace.
    server.route("GET", QStringLiteral("/api/me/secrets"),
                 auth.protect([](const Request&) { return Response::json(seededSecrets()); }));
}

} // namespace tarvik::devserver
