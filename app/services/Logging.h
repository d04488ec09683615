#pragma once

#include <QLoggingCategory>

namespace tarvik::services {

// The category of every Qt message of the services ("tarvik.services"). Its messages reach the
// masked log like all others once the application routes Qt's messages there.
Q_DECLARE_LOGGING_CATEGORY(lcServices)

} // namespace tarvik::services
