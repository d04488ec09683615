/*
 * Defines the lcServices category that the header declares for the services.
 */
#include "Logging.h"

namespace tarvik::services {

Q_LOGGING_CATEGORY(lcServices, "tarvik.services")

} // namespace tarvik::services
