#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// A suggested prompt of a scene's welcome: the chip's label and the whole prompt.
struct SceneWelcomeSuggestion {
    QString label;
    QString prompt;

    TK_RECORD_FIELDS(SceneWelcomeSuggestion, label, prompt)
    static SceneWelcomeSuggestion decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The welcome of a scene. The greeting and insights are read (they must be there) but not used.
struct ServerSceneWelcomeData {
    QString greeting;
    std::vector<SceneWelcomeSuggestion> suggestions;
    std::vector<QString> insights;

    static ServerSceneWelcomeData decode(const model::KeyedReader& r);
};

// The answer of the welcome call: a welcome, or the server's message in its place.
struct ServerSceneWelcomeResponse {
    std::optional<ServerSceneWelcomeData> welcome;
    std::optional<QString> error;
    std::optional<bool> cached;

    static ServerSceneWelcomeResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::SceneWelcomeSuggestion)
