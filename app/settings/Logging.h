#pragma once

#include <QLoggingCategory>

namespace tarvik::settings {

// The category of every Qt message of the settings screens ("tarvik.settings").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace tarvik::settings
