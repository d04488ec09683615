#pragma once

#include "jobs/composer/JobComposerModel.h"

namespace tarvik::jobs::browser {
class JobPageModel;
}

namespace tarvik::jobs::composer {

// What a job page gives its composer: the job's agent, whether the page creates the job, the
// stream and load state, and where messages, stops and agent changes go.
ComposerFollowUp followUpOf(browser::JobPageModel& page);

// A composer under a job page. Its text, anchor chips and selected cells are the page's (so the
// page keeps the follow-up draft of each job); it follows the page's job and hands each message to
// the page. The composer ends with `parent`; it never outlives the page's use of it, and a page
// that goes first leaves it inert.
JobComposerModel* makeFollowUpComposer(JobComposerServices services, browser::JobPageModel& page,
                                       QObject* parent);

} // namespace tarvik::jobs::composer
