// A cell's sheets: the content of a stored version and its restore, what a scene commit changed,
// a cell's facts, and sending a cell to people. Answers are made from the live cells and the seed's
// versions, so each seeded cell shows something to click through.
#include "DevRoutes.h"
#include "DevServer.h"

#include "support/HttpMessage.h"

#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Boost.JSON keeps its strings as UTF-8, which is what toStdString() makes from Qt's UTF-16, so
// names with accents or symbols survive the step.
std::string str(const QString& text) {
    return text.toStdString();
}

// Scans the scene's current cells in order and returns a copy of the first match, so the result
// stays valid once the local list is gone. An unknown scene and an unknown cell both come back as
// nullopt, and the facts route turns either into the same 404.
std::optional<json::object> liveCell(DevServer& dev, const QString& sceneId, const QString& assetId) {
    const auto assets = dev.cells().assets(sceneId);
    if (!assets)
        return std::nullopt;
    for (const auto& a : *assets)
        if (a.is_object() && text(a.as_object(), "id") == assetId)
            return a.as_object();
    return std::nullopt;
}

// The version record of a scene that carries `commit`, searched through every scene of the seed.
const json::object* versionWithCommit(const SeedState& seed, const QString& sceneId, const QString& commit) {
    const json::value* versions = seed.sceneValue(sceneId, "versions");
    if (!versions || !versions->is_array())
        return nullptr;
    // The returned pointer leads into the seed's own data, so it is good only while the seed stays
    // in place and unchanged. If two versions carry the same commit, the first one wins.
    for (const auto& v : versions->as_array())
        if (v.is_object() && text(v.as_object(), "commit") == commit)
            return &v.as_object();
    return nullptr;
}

// Builds the answer from the two ids alone, with no lookup, so any ref gets content.
json::object versionContent(const QString& assetId, const QString& ref) {
    // A page for most versions; versions whose ref ends in "-1" hold data only, so both kinds show.
    json::object fields;
    // Only the ending counts: "v3-1" gives data, while "v3-11" ends in "11" and gives a page.
    if (ref.endsWith(QStringLiteral("-1"))) {
        fields["data"] = json::object{{"value", 1}};
    } else {
        // The ref comes from the URL and lands inside markup, so it is escaped: "a<b" is written
        // as "a&lt;b". The "ref" field below keeps the raw text, since JSON does its own quoting.
        fields["html"] =
            "<!doctype html><html><body style=\"font-family:sans-serif;margin:32px;color:#333\">"
            "<h2>Version " +
            str(ref.toHtmlEscaped()) +
            "</h2><p>The cell as it was stored then.</p>"
            "<p><a href=\"https://example.org/\">A link that opens outside</a></p></body></html>";
    }
    return {{"ref", str(ref)}, {"name", str(assetId)}, {"fields", std::move(fields)}};
}

// Takes which cells changed from the seed's version record, and gives each of them the same fixed
// pair of changes: one plain old/new value and one line-by-line diff. A commit that no version
// carries still gets the full answer shape, with "changed" empty.
json::object commitDiff(const SeedState& seed, const QString& sceneId, const QString& commit) {
    json::array changed;
    if (const json::object* version = versionWithCommit(seed, sceneId, commit)) {
        if (const json::value* cells = version->if_contains("changed"); cells && cells->is_array()) {
            for (const auto& c : cells->as_array()) {
                if (!c.is_object())
                    continue;
                const auto& cell = c.as_object();
                const QString name = text(cell, "name");
                // Each object in the seed's "changed" list must have an "assetId", because at()
                // throws when the key is missing. A name may be left out of the answer's source,
                // as an empty one is shown as "Untitled cell".
                changed.push_back(json::object{
                    {"assetId", cell.at("assetId")},
                    {"name", name.isEmpty() ? "Untitled cell" : str(name)},
                    {"type", "tarvik/status"},
                    {"widgetType", "status"},
                    {"summary", "2 fields changed"},
                    {"changes",
                     json::array{
                         json::object{
                             {"type", "changed"}, {"label", "State"}, {"old", "draft"}, {"new", "ready"}},
                         json::object{
                             {"type", "diff"},
                             {"label", "Notes"},
                             {"lines",
                              json::array{json::object{{"type", "context"}, {"text", "Release 2.0"}},
                                          json::object{{"type", "removed"}, {"text", "Waiting on QA"}},
                                          json::object{{"type", "added"}, {"text", "QA signed off"}}}}},
                     }},
                });
            }
        }
    }
    return {{"to", str(commit)}, {"added", json::array{}}, {"removed", json::array{}}, {"changed", changed}};
}

// Picks the facts by the cell's type and fills in fixed sample values; only the id, name and
// update time come from the cell itself.
json::object cellFacts(const json::object& cell) {
    const QString id = text(cell, "id");
    const QString type = text(cell, "type");
    const QString name = text(cell, "name");
    json::object facts{
        {"cellId", str(id)}, {"name", str(name)}, {"feeds", json::array{}}, {"ops", json::array{}}};
    const QString updated = text(cell, "updatedAt");
    // Types are matched by their last part, so "tarvik/metric" takes this branch whatever stands
    // before the slash. A type that fits none of the branches ends up as a literal set by a
    // person.
    if (type.endsWith(QStringLiteral("/metric"))) {
        facts["kind"] = "formula";
        facts["source"] = json::object{
            {"kind", "cells"},
            {"cells", json::array{json::object{{"id", "a-launch-tasks"}, {"name", "Release checklist"}},
                                  json::object{{"id", "a-launch-facts"}, {"name", "Release facts"}}}}};
        facts["ops"] = json::array{"sheets.read_range", "math.sum_column", "format.round_number"};
        facts["lastRun"] =
            json::object{{"jobId", "j-launch-notes"}, {"calls", 3}, {"failed", 0}, {"durationMs", 1840}};
    } else if (type.endsWith(QStringLiteral("/note"))) {
        facts["kind"] = "note";
        facts["source"] = json::object{{"kind", "person"}};
    } else if (type.endsWith(QStringLiteral("/status"))) {
        facts["kind"] = "literal";
        facts["source"] =
            json::object{{"kind", "job"}, {"label", "Draft release notes"}, {"jobId", "j-launch-notes"}};
        facts["feeds"] = json::array{json::object{{"id", "a-launch-metric"}, {"name", "Sign-ups"}}};
    } else {
        facts["kind"] = "literal";
        facts["source"] = json::object{{"kind", "person"}};
    }
    // "at" is left out when the cell has no update time, whereas "lastChange" below falls back to
    // a fixed time, so it has one in both cases.
    json::object fresh{{"state", "ok"}, {"fresh", true}};
    if (!updated.isEmpty())
        fresh["at"] = str(updated);
    facts["updated"] = std::move(fresh);
    facts["lastChange"] = json::object{{"at", updated.isEmpty() ? "2026-12-15T12:00:00.000Z" : str(updated)},
                                       {"actor", "Ada Lovelace"},
                                       {"message", "Updated from the release plan"}};
    return facts;
}

} // namespace

// The handlers run long after this function returns and hold references to dev and its seed, so
// dev must outlive the routes it registers here.
void installCellSheetRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    const SeedState& seed = dev.seed();

    server.route("GET", QStringLiteral("/api/assets/:id/versions/:ref"), auth.protect([](const Request& r) {
        return Response::json(versionContent(r.param(QStringLiteral("id")), r.param(QStringLiteral("ref"))));
    }));
    server.route("POST", QStringLiteral("/api/assets/:id/restore"), auth.protect([](const Request& r) {
        boost::system::error_code ec;
        // With an error code passed in, parse() reports bad JSON through it instead of throwing
        // and returns null. The is_object() test below therefore also covers an empty or broken
        // body, which ends in a 400.
        const auto body = json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())), ec);
        // Only the presence of both keys is checked, not their types. The handler answers ok and
        // leaves the live cell as it was.
        if (!body.is_object() || !body.as_object().contains("ref") || !body.as_object().contains("layers"))
            return Response::error(400, QStringLiteral("A restore needs a ref and layers"));
        return Response::json(json::object{{"ok", true}});
    }));
    // The scene is checked before the commit: an unknown scene is a 404, but a known scene with an
    // unknown or absent "to" gets a 200 with no changes.
    server.route("GET", QStringLiteral("/api/scenes/:id/diff"), auth.protect([&dev, &seed](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        if (!dev.knowsScene(id))
            return Response::error(404, QStringLiteral("Scene not found"));
        return Response::json(commitDiff(seed, id, r.queryValue(QStringLiteral("to")).value_or(QString())));
    }));
    // Cells are looked up per scene, so the caller names the scene in the query, as in
    // "?scene=s-launch". Without it the search runs with an empty scene id.
    server.route("GET", QStringLiteral("/api/assets/:id/facts"), auth.protect([&dev](const Request& r) {
        const auto cell = liveCell(dev, r.queryValue(QStringLiteral("scene")).value_or(QString()),
                                   r.param(QStringLiteral("id")));
        if (!cell)
            return Response::error(404, QStringLiteral("Cell not found"));
        return Response::json(cellFacts(*cell));
    }));
    server.route("POST", QStringLiteral("/api/views/:id/send"), auth.protect([](const Request& r) {
        boost::system::error_code ec;
        const auto body = json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())), ec);
        // This pointer leads into body, which has to stay alive until the loop below is done.
        const json::value* to = body.is_object() ? body.as_object().if_contains("to") : nullptr;
        if (!to || !to->is_array() || to->as_array().empty())
            return Response::error(400, QStringLiteral("Choose someone to send it to"));
        json::array members;
        json::array emails;
        for (const auto& t : to->as_array()) {
            if (!t.is_string())
                continue;
            // Only the first character decides: "@ada" goes to members with its "@" kept, and a
            // string with "@" further in goes to emails.
            const std::string s(t.as_string());
            (s.starts_with('@') ? members : emails).push_back(json::string(s));
        }
        json::object answer{{"job_id", str(QUuid::createUuid().toString(QUuid::WithoutBraces))},
                            {"continued", false},
                            {"members", members},
                            {"emails", emails}};
        // The link is added only when at least one recipient is in emails; a send to members alone
        // has no "share_url" key.
        if (!emails.empty())
            answer["share_url"] = "http://127.0.0.1/v/" + str(r.param(QStringLiteral("id")));
        return Response::json(answer);
    }));
}

} // namespace tarvik::devserver
