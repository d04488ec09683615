/*
 * Holds the one definition behind the category that the header declares.
 */
#include "Logging.h"

namespace tarvik::store {

Q_LOGGING_CATEGORY(lcStore, "tarvik.store")

} // namespace tarvik::store
