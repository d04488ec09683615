// The seed's schedules as subscriptions of the service routes, so that a schedule cell's pause,
// resume, run-now, delete and run list work against the development server, and the seed's
// feature flag definitions. A subscription made, changed or deleted in the run shows as its scene's
// schedule cell ("tarvik/schedule", external id the subscription's), as the server lists them.
#include "DevRoutes.h"
#include "DevServer.h"

#include "support/routes/ScheduleRunRoutes.h"

#include <boost/json.hpp>

#include <cstdlib>

namespace tarvik::devserver {

namespace {

const boost::json::value* member(const boost::json::object& object, const char* key) {
    return object.if_contains(key);
}

std::string textOf(const boost::json::object& object, const char* key) {
    const boost::json::value* value = member(object, key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// The subscription a schedule cell stands for, as the server would answer it.
boost::json::object subscriptionOf(const boost::json::object& cell, const QString& sceneId) {
    boost::json::object fields;
    if (const auto* f = member(cell, "fields"); f && f->is_object())
        fields = f->as_object();
    boost::json::object subscription{{"id", textOf(cell, "externalId")}, {"scene_id", sceneId.toStdString()}};
    if (const auto* interval = member(fields, "interval_seconds"); interval && interval->is_int64())
        subscription["stream"] = "interval:" + std::to_string(interval->as_int64());
    else if (const std::string cron = textOf(fields, "cron"); !cron.empty())
        subscription["stream"] = "timer:" + cron;
    const auto* enabled = member(fields, "enabled");
    subscription["enabled"] = enabled && enabled->is_bool() ? enabled->as_bool() : true;
    if (const std::string prompt = textOf(fields, "prompt"); !prompt.empty())
        subscription["run"] = boost::json::object{{"prompt", prompt}};
    return subscription;
}

QStringList seededSceneIds(const SeedState& seed) {
    QStringList ids;
    for (const boost::json::value& row : seed.worldSummaries(true)) {
        const QString world = QString::fromStdString(textOf(row.as_object(), "id"));
        ids << world;
        if (const auto full = seed.worldFull(world, true)) {
            if (const auto* scenes = full->if_contains("scenes"); scenes && scenes->is_array()) {
                for (const boost::json::value& scene : scenes->as_array())
                    ids << QString::fromStdString(textOf(scene.as_object(), "id"));
            }
        }
    }
    return ids;
}

// The fields of a schedule cell from a subscription: its timer or interval, whether it runs, its
// prompt and the schedule object the client sent with the run.
boost::json::object scheduleFields(const boost::json::object& subscription) {
    boost::json::object fields;
    const auto* run = member(subscription, "run");
    if (run && run->is_object()) {
        if (const auto* schedule = member(run->as_object(), "schedule"); schedule && schedule->is_object())
            fields = schedule->as_object();
        if (const std::string prompt = textOf(run->as_object(), "prompt"); !prompt.empty())
            fields["prompt"] = prompt;
    }
    const std::string stream = textOf(subscription, "stream");
    if (stream.rfind("interval:", 0) == 0)
        fields["interval_seconds"] = std::atoll(stream.c_str() + 9);
    else if (stream.rfind("timer:", 0) == 0 && !fields.contains("cron"))
        fields["cron"] = stream.substr(6);
    if (const auto* enabled = member(subscription, "enabled"); enabled && enabled->is_bool())
        fields["enabled"] = enabled->as_bool();
    return fields;
}

void followSubscriptions(DevServer& dev) {
    dev.services().setSubscriptionObserver([&dev](const char* change,
                                                  const boost::json::object& subscription) {
        const QString sceneId = QString::fromStdString(textOf(subscription, "scene_id"));
        const QString id = QString::fromStdString(textOf(subscription, "id"));
        const std::string what(change);
        const auto cellId = dev.cells().findByExternalId(sceneId, QStringLiteral("tarvik/schedule"), id);
        const boost::json::object fields = scheduleFields(subscription);
        if (what == "created" && !cellId) {
            const std::string prompt = textOf(fields, "prompt");
            const std::string name = prompt.empty() ? "Scheduled job" : prompt.substr(0, prompt.find('\n'));
            if (!dev.cells().create(sceneId, boost::json::object{{"name", name},
                                                                 {"type", "tarvik/schedule"},
                                                                 {"externalId", id.toStdString()},
                                                                 {"metadata", fields}}))
                return;
        } else if (what == "changed" && cellId) {
            dev.cells().update(sceneId, *cellId, boost::json::object{{"fields", fields}});
        } else if (what == "deleted" && cellId) {
            dev.cells().remove(sceneId, *cellId);
        } else {
            return;
        }
        dev.pulseScene(sceneId);
    });
}

} // namespace

void installScheduleRoutes(DevServer& dev) {
    followSubscriptions(dev);
    const SeedState& seed = dev.seed();
    for (const QString& sceneId : seededSceneIds(seed)) {
        const boost::json::value* assets = seed.sceneValue(sceneId, "assets");
        if (!assets || !assets->is_array())
            continue;
        for (const boost::json::value& asset : assets->as_array()) {
            const boost::json::object& cell = asset.as_object();
            if (textOf(cell, "type") != "tarvik/schedule" || textOf(cell, "externalId").empty())
                continue;
            dev.services().addSubscription(subscriptionOf(cell, sceneId));
        }
    }
    if (const auto* flags = seed.services().if_contains("featureFlags"); flags && flags->is_array())
        dev.services().setFeatureFlags(flags->as_array());
    // No seeded schedule has run yet: every run list is empty.
    tarvik::testing::ScheduleRunRoutes runs(dev.auth());
    runs.install(dev.server());
}

} // namespace tarvik::devserver
