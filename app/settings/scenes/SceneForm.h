#pragma once

#include "api/content/AgentCalls.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::settings::scenes {

// A scene's name with spaces and tabs taken off both ends (other white space stays).
QString trimmedName(const QString& name);
// The number of characters a person sees in `text` (a letter with its accents counts once).
int visibleLength(const QString& text);
// A tint as the sheets' pickers hand it in: none for an undefined, null or empty value.
std::optional<QString> tintFrom(const QVariant& value);
// A tint for the sheets: undefined when there is none.
QVariant tintValue(const std::optional<QString>& tint);

// The icon the server suggests for `name` of `type` ("scene", "organization") once typing has paused
// for half a second. None when `wanted` says no after the pause or after the answer (a newer name, a
// closed sheet, an icon the user picked), or when asking fails: a failed suggestion changes nothing.
QCoro::Task<std::optional<api::IconSuggestion>> suggestedIcon(api::APIService& api, model::Clock& clock,
                                                              QString name, QString type,
                                                              std::function<bool()> wanted);

} // namespace tarvik::settings::scenes
