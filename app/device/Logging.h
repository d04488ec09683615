#pragma once

#include <QLoggingCategory>

namespace tarvik::device {

// The category of every Qt message of the on-device tools, model and capture ("tarvik.device").
// Nothing a tool reads or writes ever goes into one of its lines.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)

} // namespace tarvik::device
