/*
 * Defines the logging category that the header declares.
 */
#include "Logging.h"

namespace tarvik::loomwork {

Q_LOGGING_CATEGORY(lcLoomwork, "tarvik.loomwork")

} // namespace tarvik::loomwork
