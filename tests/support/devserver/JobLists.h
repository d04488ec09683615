#pragma once

#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

namespace tarvik::devserver {

// Which of a scene's jobs a filter of the job list picks. "active" (also "open"), "done" and
// "archived" pick jobs by their flags, leaving out the jobs of a schedule, a tool connection or the
// system; "sessions" lists only the latter two; any other filter or none lists every job that is
// not archived.
bool listsUnder(const boost::json::object& job, const std::optional<QString>& filter);

// The job counters of a scene, as its fetch answers them, counted from the jobs the scene lists:
// "open", "done", "archived" and "activity" (the sessions) as those filters pick them, and every
// job as "total". The teammates' private jobs, which no list shows this user, are the seed's:
// "privateHidden" of `seeded` (the seed's "jobCounts" of the scene; may be null).
boost::json::object countJobs(const boost::json::array& jobs, const boost::json::value* seeded);

// The summary a scene's jobs cells (widget data of type "jobs") carry over their cards, counted
// from the scene's jobs as `countJobs` counts them: "totalOpen" and "totalDone" as those filters
// pick them, "totalRunning" the open jobs that run now, "totalItems" every job not archived, and
// the seed's "privateHidden" (when `seeded` gives it) as "totalPrivateHidden". The cards themselves
// stay as they are.
void summariseJobsCells(boost::json::array& assets, const boost::json::array& jobs,
                        const boost::json::value* seeded);

} // namespace tarvik::devserver
