#include "WindowPalette.h"

#include "kit/KitServices.h"
#include "kit/colour/HexColor.h"
#include "kit/colour/Palette.h"

#include <QVariant>

#include <array>
#include <utility>

namespace tarvik::kit {

namespace {

// The roles the window sets, each with the name the window's palette object gives it.
constexpr std::array<std::pair<QPalette::ColorRole, const char*>, 16> kRoles{{
    {QPalette::Window, "window"},
    {QPalette::WindowText, "windowText"},
    {QPalette::Base, "base"},
    {QPalette::Text, "text"},
    {QPalette::Button, "button"},
    {QPalette::ButtonText, "buttonText"},
    {QPalette::BrightText, "brightText"},
    {QPalette::Highlight, "highlight"},
    {QPalette::HighlightedText, "highlightedText"},
    {QPalette::Light, "light"},
    {QPalette::Midlight, "midlight"},
    {QPalette::Mid, "mid"},
    {QPalette::Dark, "dark"},
    {QPalette::PlaceholderText, "placeholderText"},
    {QPalette::ToolTipBase, "toolTipBase"},
    {QPalette::ToolTipText, "toolTipText"},
}};

} // namespace

QPalette windowPalette(const PaletteColors& colors) {
    QPalette p;
    p.setColor(QPalette::Window, colors.surface());
    p.setColor(QPalette::WindowText, colors.textPrimary());
    p.setColor(QPalette::Base, colors.surface());
    p.setColor(QPalette::Text, colors.textPrimary());
    p.setColor(QPalette::Button, colors.secondaryBackground());
    p.setColor(QPalette::ButtonText, colors.textPrimary());
    p.setColor(QPalette::BrightText, colors.textPrimary());
    p.setColor(QPalette::Highlight, colors.accent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, withAlpha(colors.accent(), 0.18));
    p.setColor(QPalette::Midlight, withAlpha(colors.accent(), 0.28));
    p.setColor(QPalette::Mid, colors.border());
    p.setColor(QPalette::Dark, colors.border());
    p.setColor(QPalette::PlaceholderText, colors.textTertiary());
    p.setColor(QPalette::ToolTipBase, colors.surface());
    p.setColor(QPalette::ToolTipText, colors.textPrimary());
    return p;
}

WindowPalette::WindowPalette(QObject* parent)
    : WindowPalette(KitServices::installed().palette(), parent) {}

WindowPalette::WindowPalette(PaletteColors& colors, QObject* parent)
    : QObject(parent)
    , m_colors(colors) {
    connect(&colors, &PaletteColors::changed, this, &WindowPalette::apply);
}

void WindowPalette::setTarget(QQuickWindow* window) {
    if (m_target == window)
        return;
    m_target = window;
    apply();
    Q_EMIT targetChanged();
}

void WindowPalette::apply() {
    if (!m_target)
        return;
    // The window's palette object is the one QML's `palette.<role>:` writes to; each role set
    // there holds for every colour group, as it does from QML.
    QObject* target = m_target->property("palette").value<QObject*>();
    if (!target)
        return;
    const QPalette p = windowPalette(m_colors);
    for (const auto& [role, name] : kRoles)
        target->setProperty(name, p.color(QPalette::Active, role));
}

} // namespace tarvik::kit
