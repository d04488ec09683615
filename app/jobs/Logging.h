#pragma once

#include <QLoggingCategory>

namespace tarvik::jobs {

// The category of every Qt message of the job screens ("tarvik.jobs").
Q_DECLARE_LOGGING_CATEGORY(lcJobs)

} // namespace tarvik::jobs
