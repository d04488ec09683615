/*
 * Holds the single definition behind the category declared in the header.
 */
#include "Logging.h"

namespace tarvik::api {

Q_LOGGING_CATEGORY(lcApi, "tarvik.api")

} // namespace tarvik::api
