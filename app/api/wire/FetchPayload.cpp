#include "FetchPayload.h"

namespace tarvik::api {} // namespace tarvik::api
