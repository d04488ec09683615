#include "Logging.h"

namespace tarvik::model {

Q_LOGGING_CATEGORY(lcModel, "tarvik.model")

} // namespace tarvik::model
