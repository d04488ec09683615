#include "OpenedAddress.h"

namespace tarvik::api {} // namespace tarvik::api
