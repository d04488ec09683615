#include "IconRecords.h"

namespace tarvik::services {} // namespace tarvik::services
