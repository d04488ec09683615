#include "providers/Logging.h"

namespace tarvik::providers {

Q_LOGGING_CATEGORY(lcProviders, "tarvik.providers")

} // namespace tarvik::providers
