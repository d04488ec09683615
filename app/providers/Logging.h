#pragma once

#include <QLoggingCategory>

namespace tarvik::providers {

// The category of every Qt message of the provider screens ("tarvik.providers").
Q_DECLARE_LOGGING_CATEGORY(lcProviders)

} // namespace tarvik::providers
