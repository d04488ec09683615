#pragma once

#include <QLatin1String>

class QObject;

namespace tarvik::kit {
class Theme;
}
namespace tarvik::model {
class Settings;
}

namespace tarvik::shell {

// Shared-settings key where the accent of the active theme is published for the share program.
inline constexpr QLatin1String accentHexKey{"tarvik_accent_hex"};

// Writes the accent of every newly applied theme under accentHexKey of `sharedDefaults`, for as
// long as `context` lives. Nothing is written at start (a value left by an earlier run stays until
// a theme other than the active one is applied) nor when the active theme is applied again.
void publishAccent(kit::Theme& theme, model::Settings& sharedDefaults, QObject* context);

} // namespace tarvik::shell
