#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {

// The hook lists of a world or scene: for each event, the hooks that run on it. An absent list and
// an empty list are different values.
struct SceneHookConfig {
    std::optional<std::vector<QString>> on_job_completed;
    std::optional<std::vector<QString>> on_job_failed;
    std::optional<std::vector<QString>> on_job_waiting;
    std::optional<std::vector<QString>> on_call_completed;
    std::optional<std::vector<QString>> on_call_failed;

    // Copied, moved and destroyed in many files; made once, in SceneHookConfig.cpp.
    SceneHookConfig() noexcept;
    SceneHookConfig(const SceneHookConfig&);
    SceneHookConfig(SceneHookConfig&&) noexcept;
    SceneHookConfig& operator=(const SceneHookConfig&);
    SceneHookConfig& operator=(SceneHookConfig&&) noexcept;
    ~SceneHookConfig();

    TK_RECORD(SceneHookConfig, TK_FIELD(on_job_completed, optional), TK_FIELD(on_job_failed, optional),
              TK_FIELD(on_job_waiting, optional), TK_FIELD(on_call_completed, optional),
              TK_FIELD(on_call_failed, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::SceneHookConfig)
