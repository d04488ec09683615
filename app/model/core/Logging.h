#pragma once

#include <QLoggingCategory>

namespace tarvik::model {

// The category of every Qt message of the records, the coding layer and the async toolkit ("tarvik.model").
// Its messages reach the masked log like all others once the application routes Qt's messages there.
Q_DECLARE_LOGGING_CATEGORY(lcModel)

} // namespace tarvik::model
