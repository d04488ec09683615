/*
 * Defines the log category that the header declares, under its filter name.
 */
#include "cells/Logging.h"

namespace tarvik::cells {

Q_LOGGING_CATEGORY(lcCells, "tarvik.cells")

} // namespace tarvik::cells
