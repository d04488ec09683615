/*
 * Decides which jobs a filter lists and derives the counters of a scene from that decision.
 * listsUnder is the single rule; countJobs runs it once per filter over the jobs, and
 * summariseJobsCells combines those counts with two of its own and writes them into the widget
 * data of the jobs cells. Nothing is kept between calls, so the numbers are as fresh as the jobs
 * passed in.
 */
#include "JobLists.h"

#include "SeedState.h"

#include <string_view>

namespace tarvik::devserver {

namespace json = boost::json;

namespace {

// A missing key or a value that is not a bool reads as false, so a job without flags counts as
// open.
bool flag(const json::object& job, std::string_view key) {
    const json::value* v = job.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

} // namespace

bool listsUnder(const json::object& job, const std::optional<QString>& filter) {
    const bool done = flag(job, "isDone") || text(job, "status") == QStringLiteral("done");
    const bool archived = flag(job, "isArchived");
    const QString origin = text(job, "origin");
    const bool session = origin == QStringLiteral("mcp") || origin == QStringLiteral("system");
    // Tested before the flags, so done and archived sessions are listed here too.
    if (filter == QStringLiteral("sessions")) {
        return session;
    }
    // A filter by name leaves these origins out, while std::nullopt lets them through to the last
    // line. An open job of a schedule is therefore missing from "open" but present when no filter
    // is given.
    if (filter && (session || origin == QStringLiteral("schedule"))) {
        return false;
    }
    if (filter == QStringLiteral("archived")) {
        return archived;
    }
    if (filter == QStringLiteral("done")) {
        return done && !archived;
    }
    if (filter == QStringLiteral("active") || filter == QStringLiteral("open")) {
        return !done && !archived;
    }
    return !archived;
}

// Take four jobs: one open, one done, one archived, and an open one of a schedule. "open", "done"
// and "archived" are 1 each, "activity" is 0 and "total" is 4, so the counters need not add up to
// the total.
json::object countJobs(const json::array& jobs, const json::value* seeded) {
    json::object counts;
    for (const auto& [key, filter] : {std::pair{"open", "open"}, std::pair{"done", "done"},
                                      std::pair{"archived", "archived"}, std::pair{"activity", "sessions"}}) {
        std::int64_t n = 0;
        for (const json::value& job : jobs) {
            if (job.is_object() && listsUnder(job.as_object(), QString::fromLatin1(filter))) {
                ++n;
            }
        }
        counts[key] = n;
    }
    counts["total"] = static_cast<std::int64_t>(jobs.size());
    const json::object* given = seeded ? seeded->if_object() : nullptr;
    if (const json::value* hidden = given ? given->if_contains("privateHidden") : nullptr) {
        counts["privateHidden"] = *hidden;
    }
    return counts;
}

void summariseJobsCells(json::array& assets, const json::array& jobs, const json::value* seeded) {
    const json::object counts = countJobs(jobs, seeded);
    std::int64_t running = 0;
    std::int64_t listed = 0;
    for (const json::value& job : jobs) {
        if (!job.is_object()) {
            continue;
        }
        const json::object& record = job.as_object();
        const QString state = text(record, "runStatus");
        // The state alone is not enough: a running job of a schedule is no "open" job and stays
        // out of this number, though it does count in listed.
        if (listsUnder(record, QStringLiteral("open")) &&
            (state == QStringLiteral("running") || state == QStringLiteral("streaming"))) {
            ++running;
        }
        if (listsUnder(record, std::nullopt)) {
            ++listed;
        }
    }
    for (json::value& asset : assets) {
        json::object* cell = asset.if_object();
        json::value* data = cell ? cell->if_contains("widgetData") : nullptr;
        json::object* summary = data ? data->if_object() : nullptr;
        if (!summary || text(*summary, "type") != QStringLiteral("jobs")) {
            continue;
        }
        (*summary)["totalItems"] = listed;
        (*summary)["totalOpen"] = counts.at("open");
        (*summary)["totalDone"] = counts.at("done");
        (*summary)["totalRunning"] = running;
        if (const json::value* hidden = counts.if_contains("privateHidden")) {
            (*summary)["totalPrivateHidden"] = *hidden;
        }
    }
}

} // namespace tarvik::devserver
