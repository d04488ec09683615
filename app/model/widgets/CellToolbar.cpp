#include "CellToolbar.h"

namespace tarvik::model {} // namespace tarvik::model
