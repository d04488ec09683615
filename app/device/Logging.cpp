/*
 * Defines the lcDevice category once, for all who include the header.
 */
#include "device/Logging.h"

namespace tarvik::device {

Q_LOGGING_CATEGORY(lcDevice, "tarvik.device")

} // namespace tarvik::device
