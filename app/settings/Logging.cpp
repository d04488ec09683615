#include "settings/Logging.h"

namespace tarvik::settings {

Q_LOGGING_CATEGORY(lcSettings, "tarvik.settings")

} // namespace tarvik::settings
