#pragma once

#include "model/workspace/Job.h"

#include <QString>

#include <array>
#include <optional>

namespace tarvik::jobs::browser {

// The four lists of the all-jobs sheet, in the order its segmented control shows them.
enum class JobFilter { open, done, sessions, archived };

inline constexpr std::array<JobFilter, 4> allJobFilters{JobFilter::open, JobFilter::done, JobFilter::sessions,
                                                        JobFilter::archived};

// "Open", "Done", "Sessions", "Archived": the segment's title and the filter's raw value.
QString rawValue(JobFilter filter);
// Any other text gives none.
std::optional<JobFilter> jobFilterFromRaw(const QString& raw);
// The word the job list request sends: "open", "done", "sessions", "archived".
QString serverWord(JobFilter filter);

// Jobs started by a schedule, a tool connection or the system itself are kept out of the ordinary
// lists; a job without an origin is an ordinary job.
bool hasHiddenOrigin(const model::Job& job);
// Whether `filter` lists the job. Done tests the stored status, not the run state.
bool showsJob(JobFilter filter, const model::Job& job);

} // namespace tarvik::jobs::browser
