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

// The name, icon and tint a scene or world sheet edits. Each setter says whether the value changed,
// and the sheet's model sends its own signals when it did: an equal value changes nothing, an empty
// icon name is no choice and is ignored, and a tint is read with `tintFrom`.
struct NameAndIconFields {
    QString name;
    QString iconName;
    std::optional<QString> tint;

    bool setName(const QString& value);
    bool setIconName(const QString& value);
    bool setTint(const QVariant& value);
};

// The icon the server suggests for `name` of `type` ("scene", "organization") once typing has paused
// for half a second. None when `wanted` says no after the pause or after the answer (a newer name, a
// closed sheet, an icon the user picked), or when asking fails: a failed suggestion changes nothing.
QCoro::Task<std::optional<api::IconSuggestion>> suggestedIcon(api::APIService& api, model::Clock& clock,
                                                              QString name, QString type,
                                                              std::function<bool()> wanted);

} // namespace tarvik::settings::scenes
