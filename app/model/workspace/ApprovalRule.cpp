#include "ApprovalRule.h"

namespace tarvik::model {} // namespace tarvik::model
