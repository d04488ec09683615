/*
 * Reads a scene's welcome from the response inwards to its suggestions; only the suggestion can be
 * written as well.
 */
#include "WelcomeRecords.h"

namespace tarvik::api {

SceneWelcomeSuggestion SceneWelcomeSuggestion::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("label"), r.decode<QString>("prompt")};
}

void SceneWelcomeSuggestion::encode(model::KeyedWriter& w) const {
    w.encode("label", label);
    w.encode("prompt", prompt);
}

ServerSceneWelcomeData ServerSceneWelcomeData::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("greeting"), r.decode<std::vector<SceneWelcomeSuggestion>>("suggestions"),
            r.decode<std::vector<QString>>("insights")};
}

// All three keys are optional, so an answer with just an error decodes normally; callers must
// check welcome before using it.
ServerSceneWelcomeResponse ServerSceneWelcomeResponse::decode(const model::KeyedReader& r) {
    return {r.optional<ServerSceneWelcomeData>("welcome"), r.optional<QString>("error"),
            r.optional<bool>("cached")};
}

} // namespace tarvik::api
