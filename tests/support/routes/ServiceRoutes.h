#pragma once

// The service endpoints of a workspace server, with state, for the clients of jobs, schedules,
// uploads, device heartbeats, GitHub look-ups and icons. Header-only: include it next to
// "support/FakeServer.h".
//
//   FakeServer server; TokenAuth auth; StorageBucket bucket; ServiceRoutes routes(auth, bucket);
//   server.start(); auth.install(server); bucket.install(server); routes.install(server);
//
// Every route but the icons wants a valid bearer token (TokenAuth::protect: 401 otherwise). A test
// overrides a route for odd answers by registering its own after install() (the last one wins).
//
//   POST   /v1/responses                  201, header "X-Tarvik-Job-Id: job_<n>", {"id": ...}; with
//                                         "job_id" (a follow-up) 200 and that id
//   POST   /api/subscriptions             201 {"subscription": {"id": "sub_<n>", "stream", "enabled", "run",
//   "scene_id"}} PATCH  /api/subscriptions/:id         200 {"subscription": ...} with "stream", "run",
//   "enabled" of the body
//                                         merged in; 404 {"error": "Subscription not found"}
//   POST   /api/subscriptions/:id/trigger 202 {"jobId": "job_<n>"}; 404 when unknown
//   DELETE /api/subscriptions/:id         200 {"ok": true}; 404 when unknown
//   GET    /api/feature-flags             200 {"definitions": [set with setFeatureFlags()]}
//   DELETE /api/jobs/:id, GET /api/jobs/:id   the jobs added with addJob(); 404 when unknown
//   POST   /api/schedule/preview          200 {"runs": [<count> ISO times with fractional seconds]}: the
//                                         next times the "cron" text fires (CronSchedule.h), else
//                                         every "interval_seconds" from now; 400 for a cron text
//                                         that does not read or neither given
//   POST   /api/uploads/presign           200 {"uploadUrl", "fileUrl", "key", "exists": false}, or
//                                         {"fileUrl", "key", "exists": true} once the bucket holds
//                                         the key "<hash>/<filename>"; 400 without "hash"; the
//                                         fileUrl encodes each segment of the key
//   GET    /files/*key                    the bytes uploaded under that key; 404 when none
//   POST   /api/assets/:id/heartbeat      200 {"ok": true}
//   GET    /api/github/users/search       the users added with addGitHubUser() whose login contains
//                                         "q" (no case), at most "limit"
//   GET    /api/github/users/:login       that user, or 404 {"error": "Not Found"}
//   GET    /api/icons                     the catalogue set with setIcons() (no token needed)
//   GET    /api/asset-types               the provider definitions set with setAssetTypes() ([] before)

#include "support/CronSchedule.h"
#include "support/FakeServer.h"
#include "support/StorageBucket.h"
#include "support/TokenAuth.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tarvik::testing {

class ServiceRoutes {
  public:
    ServiceRoutes(TokenAuth& auth, StorageBucket& bucket)
        : m_auth(auth)
        , m_bucket(bucket) {}

    // Told of every subscription the routes create ("created"), change ("changed") or delete
    // ("deleted"), after the change and outside the routes' lock: a server that shows schedules as
    // cells follows them here.
    using SubscriptionObserver =
        std::function<void(const char* change, const boost::json::object& subscription)>;
    void setSubscriptionObserver(SubscriptionObserver observer) {
        std::lock_guard lock(d->mutex);
        d->subscriptionObserver = std::move(observer);
    }
    // Told of every job the delete route removed, outside the routes' lock.
    void setJobRemovedObserver(std::function<void(const QString& jobId)> observer) {
        std::lock_guard lock(d->mutex);
        d->jobRemoved = std::move(observer);
    }

    void addJob(const QString& id, boost::json::value reply) {
        std::lock_guard lock(d->mutex);
        d->jobs[id.toStdString()] = std::move(reply);
    }
    // Appends a message to the "messages" of a job added with addJob(); false for an unknown job.
    bool appendJobMessage(const QString& id, boost::json::object message) {
        std::lock_guard lock(d->mutex);
        const auto it = d->jobs.find(id.toStdString());
        if (it == d->jobs.end() || !it->second.is_object())
            return false;
        auto& messages = it->second.as_object()["messages"];
        if (!messages.is_array())
            messages = boost::json::array();
        messages.as_array().push_back(std::move(message));
        return true;
    }
    void addGitHubUser(boost::json::object user) {
        std::lock_guard lock(d->mutex);
        d->githubUsers.push_back(std::move(user));
    }
    void setIcons(boost::json::value catalogue) {
        std::lock_guard lock(d->mutex);
        d->icons = std::move(catalogue);
    }
    void setAssetTypes(boost::json::value providers) {
        std::lock_guard lock(d->mutex);
        d->assetTypes = std::move(providers);
    }
    // A subscription the server holds from the start, as POST /api/subscriptions would store it.
    void addSubscription(boost::json::object subscription) {
        std::lock_guard lock(d->mutex);
        const std::string id(subscription.at("id").as_string());
        d->subscriptions[id] = std::move(subscription);
    }
    // The flag definitions; none until set.
    void setFeatureFlags(boost::json::array definitions) {
        std::lock_guard lock(d->mutex);
        d->featureFlags = std::move(definitions);
    }
    // The stored subscription, as the routes answer it.
    std::optional<boost::json::object> subscription(const QString& id) const {
        std::lock_guard lock(d->mutex);
        const auto it = d->subscriptions.find(id.toStdString());
        if (it == d->subscriptions.end())
            return std::nullopt;
        return it->second;
    }

    void install(FakeServer& server) {
        auto state = d;
        StorageBucket* bucket = &m_bucket;
        FakeServer* host = &server;
        const auto& auth = m_auth;

        server.route("POST", QStringLiteral("/v1/responses"), auth.protect([state](const Request& r) {
            // A follow-up to a job runs in that job: 200 with its id.
            const boost::json::value body = parse(r.body);
            const auto* followed = body.is_object() ? body.as_object().if_contains("job_id") : nullptr;
            if (followed && followed->is_string())
                return Response::json(boost::json::object{{"id", followed->as_string()}})
                    .withHeader("X-Tarvik-Job-Id", QByteArray(followed->as_string().c_str()));
            const std::string id = state->newId("job_");
            return Response::json(201, boost::json::object{{"id", id}})
                .withHeader("X-Tarvik-Job-Id", QByteArray::fromStdString(id));
        }));

        server.route("POST", QStringLiteral("/api/subscriptions"), auth.protect([state](const Request& r) {
            const boost::json::value body = parse(r.body);
            if (!body.is_object())
                return Response::error(400, QStringLiteral("Expected a JSON object"));
            boost::json::object sub;
            sub["id"] = state->newId("sub_");
            for (const char* key : {"scene_id", "stream", "run", "enabled", "graders"})
                if (const auto* v = body.as_object().if_contains(key))
                    sub[key] = *v;
            SubscriptionObserver observer;
            {
                std::lock_guard lock(state->mutex);
                state->subscriptions[std::string(sub["id"].as_string())] = sub;
                observer = state->subscriptionObserver;
            }
            if (observer)
                observer("created", sub);
            return Response::json(201, boost::json::object{{"subscription", sub}});
        }));

        server.route(
            "PATCH", QStringLiteral("/api/subscriptions/:id"), auth.protect([state](const Request& r) {
                const boost::json::value body = parse(r.body);
                SubscriptionObserver observer;
                boost::json::object changed;
                {
                    std::lock_guard lock(state->mutex);
                    const auto it = state->subscriptions.find(r.param(QStringLiteral("id")).toStdString());
                    if (it == state->subscriptions.end())
                        return Response::error(404, QStringLiteral("Subscription not found"));
                    if (body.is_object())
                        for (const char* key : {"stream", "run", "enabled"})
                            if (const auto* v = body.as_object().if_contains(key))
                                it->second[key] = *v;
                    changed = it->second;
                    observer = state->subscriptionObserver;
                }
                if (observer)
                    observer("changed", changed);
                return Response::json(200, boost::json::object{{"subscription", changed}});
            }));

        server.route("POST", QStringLiteral("/api/subscriptions/:id/trigger"),
                     auth.protect([state](const Request& r) {
                         {
                             std::lock_guard lock(state->mutex);
                             if (!state->subscriptions.contains(r.param(QStringLiteral("id")).toStdString()))
                                 return Response::error(404, QStringLiteral("Subscription not found"));
                         }
                         return Response::json(202, boost::json::object{{"jobId", state->newId("job_")}});
                     }));

        server.route(
            "DELETE", QStringLiteral("/api/subscriptions/:id"), auth.protect([state](const Request& r) {
                SubscriptionObserver observer;
                boost::json::object gone;
                {
                    std::lock_guard lock(state->mutex);
                    const auto it = state->subscriptions.find(r.param(QStringLiteral("id")).toStdString());
                    if (it == state->subscriptions.end())
                        return Response::error(404, QStringLiteral("Subscription not found"));
                    gone = std::move(it->second);
                    state->subscriptions.erase(it);
                    observer = state->subscriptionObserver;
                }
                if (observer)
                    observer("deleted", gone);
                return Response::json(boost::json::object{{"ok", true}});
            }));

        server.route("GET", QStringLiteral("/api/feature-flags"), auth.protect([state](const Request&) {
            std::lock_guard lock(state->mutex);
            return Response::json(boost::json::object{{"definitions", state->featureFlags}});
        }));

        server.route("DELETE", QStringLiteral("/api/jobs/:id"), auth.protect([state](const Request& r) {
            std::function<void(const QString&)> observer;
            {
                std::lock_guard lock(state->mutex);
                if (state->jobs.erase(r.param(QStringLiteral("id")).toStdString()) == 0)
                    return Response::error(404, QStringLiteral("Job not found"));
                observer = state->jobRemoved;
            }
            if (observer)
                observer(r.param(QStringLiteral("id")));
            return Response::json(boost::json::object{{"ok", true}});
        }));

        server.route("GET", QStringLiteral("/api/jobs/:id"), auth.protect([state](const Request& r) {
            std::lock_guard lock(state->mutex);
            const auto it = state->jobs.find(r.param(QStringLiteral("id")).toStdString());
            if (it == state->jobs.end())
                return Response::error(404, QStringLiteral("Job not found"));
            return Response::json(it->second);
        }));

        server.route("POST", QStringLiteral("/api/schedule/preview"), auth.protect([](const Request& r) {
            const boost::json::value body = parse(r.body);
            const auto* object = body.is_object() ? &body.as_object() : nullptr;
            const auto* count = object ? object->if_contains("count") : nullptr;
            if (!count || !count->is_int64() || count->as_int64() < 0)
                return Response::error(400, QStringLiteral("count required"));
            const int wanted = int(std::min<std::int64_t>(count->as_int64(), 100));
            const QDateTime now = QDateTime::currentDateTimeUtc();
            QList<QDateTime> runs;
            const auto* cron = object->if_contains("cron");
            const auto* interval = object->if_contains("interval_seconds");
            if (cron && cron->is_string() && !cron->as_string().empty()) {
                auto fired = cronRuns(QString::fromUtf8(cron->as_string().c_str()), now, wanted);
                if (!fired)
                    return Response::error(400, QStringLiteral("Invalid cron expression"));
                runs = std::move(*fired);
            } else if (interval && interval->is_int64() && interval->as_int64() > 0) {
                for (int i = 1; i <= wanted; ++i)
                    runs.append(now.addSecs(interval->as_int64() * i));
            } else {
                return Response::error(400, QStringLiteral("cron or interval_seconds required"));
            }
            boost::json::array times;
            for (const QDateTime& run : runs)
                times.emplace_back(run.toString(Qt::ISODateWithMs).toStdString());
            return Response::json(boost::json::object{{"runs", times}});
        }));

        server.route(
            "POST", QStringLiteral("/api/uploads/presign"), auth.protect([bucket, host](const Request& r) {
                const boost::json::value body = parse(r.body);
                const auto* object = body.is_object() ? &body.as_object() : nullptr;
                const auto* hash = object ? object->if_contains("hash") : nullptr;
                const auto* filename = object ? object->if_contains("filename") : nullptr;
                if (!hash || !hash->is_string() || !filename || !filename->is_string())
                    return Response::error(400, QStringLiteral("hash and filename required"));
                const QString key = QString::fromUtf8(hash->as_string().c_str()) + QLatin1Char('/') +
                                    QString::fromUtf8(filename->as_string().c_str());
                // Each segment of the key encoded, so that a name with spaces, "#" or
                // letters past ASCII comes back as it was sent.
                QString path = QStringLiteral("/files");
                for (const QString& segment : key.split(QLatin1Char('/')))
                    path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
                const std::string fileUrl = host->url(path).toString(QUrl::FullyEncoded).toStdString();
                boost::json::object answer{{"fileUrl", fileUrl}, {"key", key.toStdString()}};
                if (bucket->upload(key)) {
                    answer["exists"] = true;
                } else {
                    answer["exists"] = false;
                    answer["uploadUrl"] =
                        bucket->presignedUrl(key).toString(QUrl::FullyEncoded).toStdString();
                }
                return Response::json(answer);
            }));

        // The uploaded files at their file links.
        server.route("GET", QStringLiteral("/files/*key"), [bucket](const Request& r) {
            const auto stored = bucket->upload(r.param(QStringLiteral("key")));
            if (!stored)
                return Response::error(404, QStringLiteral("Not found"));
            return Response::bytes(200, stored->body, stored->contentType);
        });

        server.route("POST", QStringLiteral("/api/assets/:id/heartbeat"), auth.protect([](const Request&) {
            return Response::json(boost::json::object{{"ok", true}});
        }));

        // The profile route first: the route registered last wins, and "search" would match ":login".
        server.route("GET", QStringLiteral("/api/github/users/:login"),
                     auth.protect([state](const Request& r) {
                         const std::string login = r.param(QStringLiteral("login")).toStdString();
                         std::lock_guard lock(state->mutex);
                         for (const auto& user : state->githubUsers)
                             if (user.at("login").as_string() == login)
                                 return Response::json(user);
                         return Response::error(404, QStringLiteral("Not Found"));
                     }));

        server.route("GET", QStringLiteral("/api/github/users/search"),
                     auth.protect([state](const Request& r) {
                         const QString q = r.queryValue(QStringLiteral("q")).value_or(QString());
                         const int limit =
                             r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("30")).toInt();
                         boost::json::array hits;
                         std::lock_guard lock(state->mutex);
                         for (const auto& user : state->githubUsers) {
                             const QString login = QString::fromUtf8(user.at("login").as_string().c_str());
                             if (static_cast<int>(hits.size()) < limit &&
                                 login.contains(q.trimmed(), Qt::CaseInsensitive))
                                 hits.push_back(boost::json::object{{"id", user.at("id")},
                                                                    {"login", user.at("login")},
                                                                    {"avatar_url", user.at("avatar_url")},
                                                                    {"type", "User"}});
                         }
                         return Response::json(hits);
                     }));

        server.route("GET", QStringLiteral("/api/icons"), [state](const Request&) {
            std::lock_guard lock(state->mutex);
            return Response::json(state->icons);
        });

        server.route("GET", QStringLiteral("/api/asset-types"), auth.protect([state](const Request&) {
            std::lock_guard lock(state->mutex);
            return Response::json(state->assetTypes);
        }));
    }

  private:
    struct State {
        std::mutex mutex;
        int next = 0;
        std::map<std::string, boost::json::object> subscriptions;
        boost::json::array featureFlags;
        std::map<std::string, boost::json::value> jobs;
        SubscriptionObserver subscriptionObserver;
        std::function<void(const QString&)> jobRemoved;
        std::vector<boost::json::object> githubUsers;
        boost::json::value icons = boost::json::object{{"tintColors", boost::json::array()}};
        boost::json::value assetTypes = boost::json::array();

        std::string newId(const char* prefix) {
            std::lock_guard lock(mutex);
            return prefix + std::to_string(++next);
        }
    };

    static boost::json::value parse(const QByteArray& body) {
        boost::json::error_code ec;
        boost::json::value v = boost::json::parse(body.toStdString(), ec);
        return ec ? boost::json::value() : v;
    }

    TokenAuth& m_auth;
    StorageBucket& m_bucket;
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
