#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// A suggested prompt of a scene's welcome: the chip's label and the whole prompt.
struct SceneWelcomeSuggestion {
    QString label;
    QString prompt;

    TK_RECORD(SceneWelcomeSuggestion, TK_FIELD(label, required), TK_FIELD(prompt, required))
};

// The welcome of a scene. The greeting and insights are read (they must be there) but not used.
struct ServerSceneWelcomeData {
    QString greeting;
    std::vector<SceneWelcomeSuggestion> suggestions;
    std::vector<QString> insights;

    TK_RECORD(ServerSceneWelcomeData, TK_FIELD(greeting, required), TK_FIELD(suggestions, required),
              TK_FIELD(insights, required))
};

// The answer of the welcome call: a welcome, or the server's message in its place.
struct ServerSceneWelcomeResponse {
    std::optional<ServerSceneWelcomeData> welcome;
    std::optional<QString> error;
    std::optional<bool> cached;

    TK_RECORD(ServerSceneWelcomeResponse, TK_FIELD(welcome, optional), TK_FIELD(error, optional),
              TK_FIELD(cached, optional))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::SceneWelcomeSuggestion)
