#include "SceneHookConfig.h"

namespace tarvik::model {} // namespace tarvik::model
