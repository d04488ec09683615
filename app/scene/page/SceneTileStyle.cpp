/*
 * Turns a scene's tile style into a settings text and back through one table, with load() for
 * reading and set() for writing. Both end in take(), which holds the style and reports whether it
 * differs from the one held before.
 */
#include "scene/page/SceneTileStyle.h"

#include "model/core/Settings.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

const std::array<std::pair<kit::IconTileStyle, QLatin1String>, 3> kTileStyles{{
    {kit::IconTileStyle::MonoDark, QLatin1String("monoDark")},
    {kit::IconTileStyle::Paper, QLatin1String("paper")},
    {kit::IconTileStyle::Hairline, QLatin1String("hairline")},
}};

QString tileStyleKey(const QString& sceneId) {
    return u"iconTileStyle:"_s + sceneId;
}

} // namespace

bool SceneTileStyle::load(const QString& sceneId) {
    const auto stored = m_settings.text(tileStyleKey(sceneId));
    auto style = kit::IconTileStyle::MonoDark; // also for a value that names no style
    for (const auto& [value, text] : kTileStyles) {
        if (stored && *stored == text)
            style = value;
    }
    return take(style);
}

// The text is written even when the style is already held, so a scene that had no stored value
// gets one; only the result depends on the change.
bool SceneTileStyle::set(const QString& sceneId, kit::IconTileStyle style) {
    for (const auto& [value, text] : kTileStyles) {
        if (value == style)
            m_settings.setText(tileStyleKey(sceneId), text);
    }
    return take(style);
}

bool SceneTileStyle::take(kit::IconTileStyle style) {
    if (style == m_style)
        return false;
    m_style = style;
    return true;
}

} // namespace tarvik::scene
