/*
 * Turns filters into text and back, and decides which of them list a job. A job may be in none:
 * origin "schedule" is hidden from three filters, and sessions takes only "mcp" and "system".
 */
#include "jobs/browser/JobFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

QString rawValue(JobFilter filter) {
    switch (filter) {
    case JobFilter::open:
        return u"Open"_s;
    case JobFilter::done:
        return u"Done"_s;
    case JobFilter::sessions:
        return u"Sessions"_s;
    case JobFilter::archived:
        return u"Archived"_s;
    }
    return {};
}

std::optional<JobFilter> jobFilterFromRaw(const QString& raw) {
    for (JobFilter f : allJobFilters) {
        // Case counts: "Open" is found, "open" gives none.
        if (rawValue(f) == raw)
            return f;
    }
    return std::nullopt;
}

QString serverWord(JobFilter filter) {
    // Built from the raw value, so rewording a title also changes this word.
    return rawValue(filter).toLower();
}

bool hasHiddenOrigin(const model::Job& job) {
    if (!job.origin)
        return false;
    return *job.origin == u"schedule"_s || *job.origin == u"mcp"_s || *job.origin == u"system"_s;
}

bool showsJob(JobFilter filter, const model::Job& job) {
    switch (filter) {
    case JobFilter::open:
        return !hasHiddenOrigin(job) && job.status != model::JobStatus::done && !job.isArchived;
    case JobFilter::done:
        return !hasHiddenOrigin(job) && job.status == model::JobStatus::done && !job.isArchived;
    case JobFilter::sessions:
        // Status and archiving are not looked at: an archived "mcp" job is listed here only.
        return job.origin && (*job.origin == u"mcp"_s || *job.origin == u"system"_s);
    case JobFilter::archived:
        return !hasHiddenOrigin(job) && job.isArchived;
    }
    return false;
}

} // namespace tarvik::jobs::browser
