#pragma once

// The job endpoints of a workspace server as the job page and the all-jobs sheet call them, over a
// board of jobs the test fills. Header-only: include it next to "support/FakeServer.h".
//
//   FakeServer server; JobBoardRoutes board; board.install(server); board.addJob("s1", {...});
//
//   GET    /api/jobs?scene_id&limit&offset&filter   one page of the scene's jobs under the filter
//                                                   ("open", "done", "sessions", "archived"), in the
//                                                   order added: {jobs, hasMore, offset, limit}; the
//                                                   flag lists keep jobs of every origin
//   GET    /api/jobs/:id                            {"job": ..., "messages": [...]} set with setDetail()
//   PATCH  /api/jobs/:id, DELETE /api/jobs/:id      {"ok": true}; DELETE takes the job off the board
//   POST   /api/jobs/bulk                           {"ok": true}
//   GET    /api/jobs/:id/share                      {"token", "url": setShareURL(), default
//                                                   "https://share.example/j/<id>"}
//   POST   /auth/handoff                            {"token": setHandoffToken(), default "hand-1"}
//   POST   /api/jobs/:id/layer                      {"ok": true}
//
// setStatus(route, status) makes one route answer that status with {"error": "refused"} instead
// ("list", "detail", "patch", "delete", "bulk", "share", "handoff", "layer"). No token is checked.

#include "support/FakeServer.h"

#include <QString>

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvik::testing {

class JobBoardRoutes {
  public:
    void addJob(const QString& sceneId, boost::json::object job) {
        std::lock_guard lock(d->mutex);
        d->jobs[sceneId.toStdString()].push_back(std::move(job));
    }
    void setDetail(const QString& jobId, boost::json::value detail) {
        std::lock_guard lock(d->mutex);
        d->details[jobId.toStdString()] = std::move(detail);
    }
    void setStatus(const std::string& route, int status) {
        std::lock_guard lock(d->mutex);
        d->status[route] = status;
    }
    void setShareURL(const QString& url) {
        std::lock_guard lock(d->mutex);
        d->shareURL = url.toStdString();
    }
    void setHandoffToken(const QString& token) {
        std::lock_guard lock(d->mutex);
        d->handoff = token.toStdString();
    }

    void install(FakeServer& server) const {
        auto state = d;
        const auto refused = [state](const std::string& route) -> std::optional<Response> {
            std::lock_guard lock(state->mutex);
            const auto found = state->status.find(route);
            if (found == state->status.end() || found->second == 200)
                return std::nullopt;
            return Response::error(found->second, QStringLiteral("refused"));
        };
        server.route("GET", QStringLiteral("/api/jobs"), [state, refused](const Request& r) {
            if (auto no = refused("list"))
                return *no;
            const std::string scene =
                r.queryValue(QStringLiteral("scene_id")).value_or(QString()).toStdString();
            const QString filter = r.queryValue(QStringLiteral("filter")).value_or(QStringLiteral("open"));
            const qint64 limit =
                r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("50")).toLongLong();
            const qint64 offset =
                r.queryValue(QStringLiteral("offset")).value_or(QStringLiteral("0")).toLongLong();
            std::lock_guard lock(state->mutex);
            boost::json::array matching;
            for (const auto& job : state->jobs[scene]) {
                if (passes(job, filter))
                    matching.push_back(job);
            }
            boost::json::array page;
            for (qint64 i = offset; i < qint64(matching.size()) && i < offset + limit; ++i)
                page.push_back(matching[std::size_t(i)]);
            return Response::json(boost::json::object{{"jobs", std::move(page)},
                                                      {"hasMore", offset + limit < qint64(matching.size())},
                                                      {"offset", offset},
                                                      {"limit", limit}});
        });
        server.route("GET", QStringLiteral("/api/jobs/:id"), [state, refused](const Request& r) {
            if (auto no = refused("detail"))
                return *no;
            std::lock_guard lock(state->mutex);
            const auto found = state->details.find(r.param(QStringLiteral("id")).toStdString());
            if (found == state->details.end())
                return Response::error(404, QStringLiteral("Job not found"));
            return Response::json(found->second);
        });
        const auto ok = [](const char* route, auto refusedFn) {
            return [route, refusedFn](const Request&) {
                if (auto no = refusedFn(route))
                    return *no;
                return Response::json(boost::json::object{{"ok", true}});
            };
        };
        server.route("PATCH", QStringLiteral("/api/jobs/:id"), ok("patch", refused));
        server.route("POST", QStringLiteral("/api/jobs/bulk"), ok("bulk", refused));
        server.route("POST", QStringLiteral("/api/jobs/:id/layer"), ok("layer", refused));
        server.route("DELETE", QStringLiteral("/api/jobs/:id"), [state, refused](const Request& r) {
            if (auto no = refused("delete"))
                return *no;
            std::lock_guard lock(state->mutex);
            const std::string id = r.param(QStringLiteral("id")).toStdString();
            for (auto& [scene, jobs] : state->jobs)
                std::erase_if(jobs,
                              [&](const boost::json::object& j) { return j.at("id").as_string() == id; });
            return Response::json(boost::json::object{{"ok", true}});
        });
        server.route("GET", QStringLiteral("/api/jobs/:id/share"), [state, refused](const Request& r) {
            if (auto no = refused("share"))
                return *no;
            std::lock_guard lock(state->mutex);
            const std::string id = r.param(QStringLiteral("id")).toStdString();
            const std::string url = state->shareURL ? *state->shareURL : "https://share.example/j/" + id;
            return Response::json(boost::json::object{{"token", "share-" + id}, {"url", url}});
        });
        server.route("POST", QStringLiteral("/auth/handoff"), [state, refused](const Request&) {
            if (auto no = refused("handoff"))
                return *no;
            std::lock_guard lock(state->mutex);
            return Response::json(boost::json::object{{"token", state->handoff}});
        });
    }

    // Which list a job is on: sessions by origin, the others by the done and archive flags.
    static bool passes(const boost::json::object& job, const QString& filter) {
        const auto text = [&](const char* key) -> std::string {
            const auto* v = job.if_contains(key);
            return v && v->is_string() ? std::string(v->as_string()) : std::string();
        };
        const auto* archivedValue = job.if_contains("isArchived");
        const bool archived = archivedValue && archivedValue->is_bool() && archivedValue->as_bool();
        const auto* doneValue = job.if_contains("isDone");
        const bool done =
            text("status") == "done" || (doneValue && doneValue->is_bool() && doneValue->as_bool());
        const std::string origin = text("origin");
        // The other lists keep jobs of every origin: the client leaves out what it hides.
        if (filter == QStringLiteral("sessions"))
            return origin == "mcp" || origin == "system";
        if (filter == QStringLiteral("archived"))
            return archived;
        if (filter == QStringLiteral("done"))
            return done && !archived;
        return !done && !archived;
    }

  private:
    struct State {
        std::mutex mutex;
        std::map<std::string, std::vector<boost::json::object>> jobs;
        std::map<std::string, boost::json::value> details;
        std::map<std::string, int> status;
        std::optional<std::string> shareURL;
        std::string handoff = "hand-1";
    };
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
