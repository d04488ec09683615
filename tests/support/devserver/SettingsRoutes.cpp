/*
 * Answers the settings side of the development server: GitHub suggestions, usage reports, scene
 * sharing, invite links, join requests and members. Usage and share answers are built from fixed
 * numbers, while changes to invite links, join requests and members go through dev.made(),
 * starting from the seed's lists. Edits to an existing entry share the changeEntry helper, which
 * checks the scene, finds the entry by id and hands it to a callback. Approving a join request
 * makes two changes in order: out of the waiting list, then into the members. The handlers keep
 * references to dev, so dev must outlive them.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include <QDateTime>

#include <boost/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Shared by the handlers that check the scene id before doing anything, so an unknown scene gets
// the same 404 from them.
Response unknownScene() {
    return Response::error(404, QStringLiteral("Scene not found"));
}

// A month of spend for any world or scene: a few providers, members, days and jobs.
json::object usageReport(const Request& r) {
    // A missing parameter falls back to a default (scope "scene", empty id, period "month"), so a
    // bare request still gets a report. The three values are echoed back as received, without a
    // check.
    const std::string scope =
        r.queryValue(QStringLiteral("scope")).value_or(QStringLiteral("scene")).toStdString();
    const std::string id = r.queryValue(QStringLiteral("id")).value_or(QString()).toStdString();
    const std::string period =
        r.queryValue(QStringLiteral("period")).value_or(QStringLiteral("month")).toStdString();
    // One factor stretches a month's figures to the period asked for. "month" and unknown words
    // both end at 1.0, so a mistyped period reads as a month.
    const double scale = period == "day" ? 0.05 : period == "week" ? 0.3 : period == "all" ? 4.2 : 1.0;
    // Token and request totals are cut to whole numbers after scaling, while the cost keeps its
    // fraction: for "day", 412 * 0.05 = 20.6 becomes 20 requests, and 12.48 * 0.05 gives 0.624.
    // The start and end dates stay the same for any period.
    json::object report{{"scope", scope},
                        {"id", id},
                        {"period", period},
                        {"period_start", "2026-12-01T00:00:00Z"},
                        {"period_end", "2026-12-31T23:59:59Z"},
                        {"totals",
                         {{"input_tokens", static_cast<std::int64_t>(1284503 * scale)},
                          {"output_tokens", static_cast<std::int64_t>(342118 * scale)},
                          {"total_tokens", static_cast<std::int64_t>(1626621 * scale)},
                          {"estimated_cost", 12.48 * scale},
                          {"request_count", static_cast<std::int64_t>(412 * scale)},
                          {"has_estimates", true}}}};
    // The breakdown is opt-in: a missing parameter compares unequal to "all" too, so a plain
    // request gets the totals alone.
    if (r.queryValue(QStringLiteral("breakdown")) != QStringLiteral("all")) {
        return report;
    }
    // The second row stands for private use and carries no scene_id or name, so a reader of the
    // list has to cope with both keys being absent.
    report["by_scene"] = json::array{{{"scene_id", "s-launch"},
                                      {"name", "Launch plan"},
                                      {"private", false},
                                      {"cost", 8.12 * scale},
                                      {"request_count", 260}},
                                     {{"private", true}, {"cost", 1.04 * scale}, {"request_count", 31}}};
    // The two costs add up to the report's total, 9.3 + 3.18 = 12.48, and share its scale, so they
    // must be changed together with it.
    report["by_user"] = json::array{{{"user_id", "u-ada"},
                                     {"name", "Ada Lovelace"},
                                     {"job_count", 14},
                                     {"private_job_count", 3},
                                     {"cost", 9.3 * scale}},
                                    {{"user_id", "u-grace"},
                                     {"name", "Grace Hopper"},
                                     {"job_count", 1},
                                     {"private_job_count", 0},
                                     {"cost", 3.18 * scale}}};
    // Provider costs also meet the total, 9.71 + 2.77 = 12.48, and the two accounts meet their
    // provider, 6.2 + 3.51 = 9.71. Request counts here are fixed and do not follow the period;
    // unscaled, 301 + 111 gives the month's 412. The second provider has no "accounts" key.
    report["by_provider"] = json::array{
        {{"provider", "anthropic"},
         {"cost", 9.71 * scale},
         {"request_count", 301},
         {"has_estimates", false},
         {"accounts",
          {{{"name", "studio/team_alpha-key"}, {"cost", 6.2 * scale}, {"request_count", 190}},
           {{"name", "studio/ops_shared-key"}, {"cost", 3.51 * scale}, {"request_count", 111}}}}},
        {{"provider", "openai"}, {"cost", 2.77 * scale}, {"request_count", 111}, {"has_estimates", true}}};
    json::array days;
    // One cost per day, in the order the loop emits them, so the length must stay equal to the
    // loop's bound of 16. The zeros give days that have requests but no cost.
    const double costs[] = {0.82, 1.4, 0.0,  0.31, 2.2,  0.95, 0.12, 0.64,
                            1.8,  0.0, 0.44, 0.9,  0.27, 1.1,  0.6,  0.3};
    for (int i = 0; i < 16; ++i) {
        char date[16];
        // Days run from newest to oldest: i = 0 gives 2026-12-16 and i = 15 gives 2026-12-01. The
        // text takes 10 characters and a terminator, which fits the buffer of 16.
        std::snprintf(date, sizeof date, "2026-12-%02d", 16 - i);
        days.push_back({{"date", date},
                        {"input_tokens", 80000},
                        {"output_tokens", 20000},
                        {"cost", costs[i] * scale},
                        {"request_count", 25}});
    }
    report["by_day"] = std::move(days);
    // Job costs are plain amounts that the period does not scale. The second is a fraction of a
    // cent, a case for the formatting of very small sums.
    report["by_job"] = json::array{{{"job_id", "j-launch-notes"},
                                    {"title", "Draft release notes"},
                                    {"model", "vendor/writer-large"},
                                    {"created_at", "2026-12-16T09:12:00Z"},
                                    {"input_tokens", 52000},
                                    {"output_tokens", 9100},
                                    {"cost", 0.42},
                                    {"request_count", 12}},
                                   {{"job_id", "j-launch-metrics"},
                                    {"title", "Summarise the launch metrics"},
                                    {"model", "writer-small"},
                                    {"created_at", "2026-12-14T15:40:00Z"},
                                    {"input_tokens", 18000},
                                    {"output_tokens", 2400},
                                    {"cost", 0.0042},
                                    {"request_count", 3}}};
    return report;
}

} // namespace

void installSettingsRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();

    // Suggested GitHub accounts for the invite sheet: the seed's GitHub users, whose profiles the
    // GitHub look-up finds, so a suggestion can be added.
    server.route("GET", QStringLiteral("/api/github/suggestions"), auth.protect([&dev](const Request&) {
        json::array suggestions;
        const char* sources[] = {"mutual", "org", "collaborator"};
        std::size_t n = 0;
        // A seed without this list, or with something other than an array under the key, yields an
        // empty suggestion list, not an error.
        if (const auto* users = dev.seed().services().if_contains("githubUsers");
            users && users->is_array()) {
            for (const json::value& user : users->as_array()) {
                const json::object* profile = user.if_object();
                // Entries that are no object or lack a login are passed over before n moves on, so
                // they do not use up a source.
                if (!profile || !profile->contains("login"))
                    continue;
                // The keys change from the profile's avatar_url to avatarUrl, with an empty string
                // when there is no picture. The source rotates through three values, so the fourth
                // suggestion is "mutual" again.
                suggestions.push_back(
                    json::object{{"login", profile->at("login")},
                                 {"avatarUrl", profile->contains("avatar_url") ? profile->at("avatar_url")
                                                                               : json::value("")},
                                 {"source", sources[n++ % 3]}});
            }
        }
        return Response::json(json::object{{"suggestions", std::move(suggestions)}});
    }));
    server.route("GET", QStringLiteral("/api/usage"),
                 auth.protect([](const Request& r) { return Response::json(usageReport(r)); }));

    // Sharing a scene: a dry run finds two cells to move into Public.
    server.route("POST", QStringLiteral("/api/scenes/:id/share/publish"),
                 auth.protect([&dev, &seed](const Request& r) {
                     if (!dev.knowsScene(r.param(QStringLiteral("id")))) {
                         return unknownScene();
                     }
                     // Just the exact value "1" makes it a dry run. The flag changes the reported
                     // scope alone; the count stays 2 and the handler stores nothing either way.
                     const bool dry = r.queryValue(QStringLiteral("dry")) == QStringLiteral("1");
                     return Response::json(json::object{{"moved", 2}, {"scope", dry ? "shared" : "public"}});
                 }));
    server.route("POST", QStringLiteral("/api/scenes/:id/share/revoke"), auth.protect([](const Request&) {
        return Response::json(json::object{{"ok", true}});
    }));
    server.route("POST", QStringLiteral("/api/scenes/:id/share/unpublish"), auth.protect([](const Request&) {
        return Response::json(json::object{{"moved", 3}});
    }));

    // Invite links and join requests: every change is kept for the run (the lists start as the seed's).
    auto& made = dev.made();
    // The counter lives on the heap because the handler runs after this function has returned, and
    // an atomic cannot itself be copied into a lambda that gets copied. One counter serves every
    // scene, so new link ids do not repeat between scenes.
    auto links = std::make_shared<std::atomic<int>>(0);
    server.route("POST", QStringLiteral("/api/scenes/:id/invite-links"),
                 auth.protect([&dev, &seed, &made, links](const Request& r) {
                     const QString scene = r.param(QStringLiteral("id"));
                     if (!dev.knowsScene(scene)) {
                         return unknownScene();
                     }
                     // The increment comes first, so the first link of a run is "il-new-1". The
                     // same number ends its url, which keeps the two in step.
                     const std::string n = std::to_string(++*links);
                     json::object link{
                         {"id", "il-new-" + n},
                         {"url", "https://tarvik.test/join/" + scene.toStdString() + "-new-" + n},
                         {"role", "member"},
                         {"requiresApproval", true},
                         {"uses", 0},
                         {"createdAt", "2026-12-20T09:00:00.000Z"},
                         {"status", "open"}};
                     // The seed's list is handed over as the starting point for the change. The
                     // callback pushes a copy, so link is still whole for the answer below.
                     made.changeSceneList(scene, "inviteLinks", seed.sceneValue(scene, "inviteLinks"),
                                          [&](json::array& list) { list.push_back(link); });
                     return Response::json(201, json::object{{"link", link}});
                 }));
    auto accepted = [](const Request&) { return Response::json(json::object{}); };
    // Changes an entry of a scene's list by id; 404 when the scene or the entry is unknown.
    auto changeEntry = [&dev, &seed, &made](const Request& r, const char* key, const QString& entry,
                                            const std::function<void(json::array&, std::size_t)>& change) {
        // The scene is checked before the list is touched, so an unknown scene gets its own 404
        // message and starts no change.
        const QString scene = r.param(QStringLiteral("id"));
        if (!dev.knowsScene(scene)) {
            return unknownScene();
        }
        // Set inside the callback and read after changeSceneList returns, so this depends on the
        // callback being run during that call.
        bool found = false;
        made.changeSceneList(scene, key, seed.sceneValue(scene, key), [&](json::array& list) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i].is_object() && text(list[i].as_object(), "id") == entry) {
                    found = true;
                    // Leaves the loop right after the change, because the callback may erase the
                    // entry and shift those behind it. If an id occurs twice, just the first entry
                    // is changed.
                    change(list, i);
                    return;
                }
            }
        });
        return found ? Response::json(json::object{}) : Response::error(404, QStringLiteral("Not found"));
    };
    server.route("PATCH", QStringLiteral("/api/scenes/:id/invite-links/:link"),
                 auth.protect([changeEntry](const Request& r) {
                     // With an error code given, malformed JSON is reported through ec instead of
                     // an exception. The body is checked before the scene, so a bad body sent for
                     // an unknown scene gets 400, not 404.
                     json::error_code ec;
                     const json::value body = json::parse(r.body.toStdString(), ec);
                     // Points into body, which therefore has to stay alive until the callback
                     // below has read the value.
                     const json::value* approval = !ec && body.is_object()
                                                       ? body.as_object().if_contains("requires_approval")
                                                       : nullptr;
                     // The type is checked strictly: {"requires_approval": 1} is refused like a
                     // missing key, since as_bool needs a real boolean.
                     if (!approval || !approval->is_bool()) {
                         return Response::error(
                             400, QStringLiteral("Expected {\"requires_approval\": true or false}"));
                     }
                     return changeEntry(r, "inviteLinks", r.param(QStringLiteral("link")),
                                        [&](json::array& list, std::size_t i) {
                                            // The request uses the snake-case key, the stored
                                            // record the camel-case one.
                                            list[i].as_object()["requiresApproval"] = approval->as_bool();
                                        });
                 }));
    const auto erase = [](json::array& list, std::size_t i) { list.erase(list.begin() + std::ptrdiff_t(i)); };
    server.route("DELETE", QStringLiteral("/api/scenes/:id/invite-links/:link"),
                 auth.protect([changeEntry, erase](const Request& r) {
                     return changeEntry(r, "inviteLinks", r.param(QStringLiteral("link")), erase);
                 }));
    // Let in or turned away: either way the request leaves the waiting list; a person let in joins
    // the scene's members in the role they asked for.
    for (const bool approve : {true, false}) {
        // Both routes come from one handler body, and approve is captured by value so that each
        // handler keeps the value of its own pass.
        server.route("POST",
                     QStringLiteral("/api/scenes/:id/join-requests/:request/") +
                         QLatin1String(approve ? "approve" : "decline"),
                     auth.protect([changeEntry, &seed, &made, approve](const Request& r) {
                         std::optional<json::object> asked;
                         Response answer = changeEntry(r, "joinRequests", r.param(QStringLiteral("request")),
                                                       [&](json::array& list, std::size_t i) {
                                                           // The request is copied out before the erase
                                                           // destroys it; the copy is what the member record is
                                                           // built from. It stays empty when changeEntry finds
                                                           // no such entry.
                                                           asked = list[i].as_object();
                                                           list.erase(list.begin() + std::ptrdiff_t(i));
                                                       });
                         // A declined request is finished here, and so is a failed look-up, whose
                         // 404 is already in answer. Going on with an empty asked would have
                         // nothing to read.
                         if (!approve || !asked) {
                             return answer;
                         }
                         const QString scene = r.param(QStringLiteral("id"));
                         const std::string now =
                             QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
                         // The member id is derived from the request id, so a request "jr-1"
                         // becomes member "m-jr-1". Both times take the same moment, and a request
                         // without a role joins as "member".
                         json::object member{
                             {"id", "m-" + text(*asked, "id").toStdString()},
                             {"sceneId", scene.toStdString()},
                             {"role", asked->contains("role") ? asked->at("role") : json::value("member")},
                             {"invitedAt", now},
                             {"joinedAt", now}};
                         // Copies just the details the request has, so a missing e-mail address
                         // stays a missing key and does not become an empty value.
                         for (const char* key : {"userId", "name", "email", "avatarUrl"}) {
                             if (const json::value* v = asked->if_contains(key)) {
                                 member[key] = *v;
                             }
                         }
                         // Runs after the removal has succeeded, so asking again to approve the
                         // same request finds no entry, gets 404 and adds no second member.
                         made.changeSceneList(scene, "members", seed.sceneValue(scene, "members"),
                                              [&](json::array& list) { list.push_back(member); });
                         return answer;
                     }));
    }
    server.route("POST", QStringLiteral("/api/scenes/:id/members/:member/resend"), auth.protect(accepted));
}

} // namespace tarvik::devserver
