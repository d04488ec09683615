/*
 * Forwards theme changes to the shared settings through one connection, which holds the settings
 * by reference, so they must outlive the theme or the context.
 */
#include "shell/entry/AccentPublisher.h"

#include "kit/theme/Theme.h"
#include "model/core/Settings.h"

namespace tarvik::shell {

void publishAccent(kit::Theme& theme, model::Settings& sharedDefaults, QObject* context) {
    QObject::connect(&theme, &kit::Theme::activeThemeChanged, context, [&theme, &sharedDefaults] {
        sharedDefaults.setText(accentHexKey, theme.activeTheme().accent);
    });
}

} // namespace tarvik::shell
