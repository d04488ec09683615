#include "MetricWidgetData.h"

namespace tarvik::model {} // namespace tarvik::model
