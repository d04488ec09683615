// The seed's schedules as subscriptions of the service routes, so that a schedule cell's pause,
// resume, run-now, delete and run list work against the development server, and the seed's
// feature flag definitions.
#include "DevRoutes.h"
#include "DevServer.h"

#include "support/routes/ScheduleRunRoutes.h"

#include <boost/json.hpp>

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

} // namespace

void installScheduleRoutes(DevServer& dev) {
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
