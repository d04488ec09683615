/*
 * Defines the logging category that the header declares for the jobs code.
 */
#include "jobs/Logging.h"

namespace tarvik::jobs {

Q_LOGGING_CATEGORY(lcJobs, "tarvik.jobs")

} // namespace tarvik::jobs
