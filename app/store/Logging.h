#pragma once

#include <QLoggingCategory>

namespace tarvik::store {

// The category of every Qt message of the data store and the disk cache ("tarvik.store"). Its messages reach
// the masked log like all others once the application routes Qt's messages there.
Q_DECLARE_LOGGING_CATEGORY(lcStore)

} // namespace tarvik::store
