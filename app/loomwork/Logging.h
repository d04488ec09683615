#pragma once

#include <QLoggingCategory>

namespace tarvik::loomwork {

// The category of every Qt message of the scene tree and its sync gate ("tarvik.loomwork"). Its messages
// reach the masked log like all others once the application routes Qt's messages there.
Q_DECLARE_LOGGING_CATEGORY(lcLoomwork)

} // namespace tarvik::loomwork
