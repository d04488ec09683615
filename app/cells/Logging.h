#pragma once

#include <QLoggingCategory>

namespace tarvik::cells {

// The category of every Qt message of the cell sheets ("tarvik.cells").
Q_DECLARE_LOGGING_CATEGORY(lcCells)

} // namespace tarvik::cells
