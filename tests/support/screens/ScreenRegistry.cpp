/*
 * Forwards a screen's look to the installed kit theme and its QML to the harness, and finds
 * registered screens by exact name.
 */
#include "ScreenRegistry.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"

namespace tarvik::testing {

// Both members point into the harness, so it has to outlive the stage.
ScreenStage::ScreenStage(QmlHarness& harness)
    : m_harness(harness) {
    m_palette.setTarget(&harness.window());
}

void ScreenStage::setDark(bool dark) {
    kit::KitServices::installed().theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                             : kit::Theme::Appearance::Light);
}

void ScreenStage::setAccent(const QString& themeId) {
    kit::KitServices::installed().theme().applyTheme(themeId);
}

QQuickItem* ScreenStage::load(const QUrl& url, const QVariantMap& properties) {
    return m_harness.load(url, properties);
}

QQuickItem* ScreenStage::create(const QString& source, const QVariantMap& properties) {
    return m_harness.create(source, properties);
}

// The pointer is into the vector, so a later add may leave it dangling.
const Screen* ScreenRegistry::find(const QString& name) const {
    for (const auto& s : m_screens) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

} // namespace tarvik::testing
