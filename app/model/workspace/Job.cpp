/*
 * Derives a job's progress from two sources, the free-text run status and the stored mark, and
 * reads server times. The run status is sorted into a few states first; the predicates then decide
 * from those, and two of them turn to the stored mark when the state does not settle the matter.
 */
#include "Job.h"

#include "ISODateFormatter.h"

namespace tarvik::model {

namespace {
enum class RunState { waiting, completed, failed, running, other };

// Matching is exact and case-sensitive; an absent or unknown text becomes `other`.
RunState runState(const std::optional<QString>& s) {
    if (!s)
        return RunState::other;
    if (*s == u"waiting")
        return RunState::waiting;
    if (*s == u"completed")
        return RunState::completed;
    if (*s == u"failed")
        return RunState::failed;
    if (*s == u"running" || *s == u"streaming")
        return RunState::running;
    return RunState::other;
}
} // namespace

bool Job::isDone() const {
    switch (runState(runStatus)) {
    case RunState::waiting:
    case RunState::completed:
        return true;
    // A failed run overrides the stored mark: with `status` done, this gives false while
    // isFinished() gives true.
    case RunState::failed:
        return false;
    // Running lands here too, so a job marked done can be both done and running.
    default:
        return status == JobStatus::done;
    }
}

bool Job::isFinished() const {
    switch (runState(runStatus)) {
    case RunState::waiting:
    case RunState::completed:
    case RunState::failed:
        return true;
    default:
        return status == JobStatus::done;
    }
}

bool Job::isRunning() const {
    return runState(runStatus) == RunState::running;
}

TKDate Job::parseDate(const std::optional<QString>& text, TKDate now) {
    if (!text)
        return now;
    if (auto d = sharedISOFormatter().date(*text))
        return *d;
    // Server times also come without a fraction; those are real times, not "now".
    if (auto d = parseISO8601(*text, false))
        return *d;
    return now;
}

Job::Job() noexcept = default;
Job::Job(const Job&) = default;
Job::Job(Job&&) noexcept = default;
Job& Job::operator=(const Job&) = default;
Job& Job::operator=(Job&&) noexcept = default;
Job::~Job() = default;

} // namespace tarvik::model
