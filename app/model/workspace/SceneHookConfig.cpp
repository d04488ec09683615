/*
 * Defines the special members of the hook lists as defaulted, so a field added to the struct is
 * copied and moved without a change here.
 */
#include "SceneHookConfig.h"

namespace tarvik::model {

SceneHookConfig::SceneHookConfig() noexcept = default;
SceneHookConfig::SceneHookConfig(const SceneHookConfig&) = default;
SceneHookConfig::SceneHookConfig(SceneHookConfig&&) noexcept = default;
SceneHookConfig& SceneHookConfig::operator=(const SceneHookConfig&) = default;
SceneHookConfig& SceneHookConfig::operator=(SceneHookConfig&&) noexcept = default;
SceneHookConfig::~SceneHookConfig() = default;

} // namespace tarvik::model
