#pragma once

#include <QLoggingCategory>

namespace tarvik::api {

// The category of every Qt message of the API client ("tarvik.api"). Its messages reach the
// masked log like all others once the application routes Qt's messages there.
Q_DECLARE_LOGGING_CATEGORY(lcApi)

} // namespace tarvik::api
