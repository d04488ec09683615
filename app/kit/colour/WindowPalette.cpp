#include "WindowPalette.h"

#include "kit/KitServices.h"
#include "kit/colour/HexColor.h"
#include "kit/colour/Palette.h"

#include <QQuickItem>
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
    if (m_target && m_target->contentItem())
        disconnect(m_target->contentItem(), nullptr, this, nullptr);
    if (m_overlay)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = nullptr;
    m_target = window;
    apply();
    if (m_target && m_target->contentItem()) {
        // The popup layer is made with the first popup.
        connect(m_target->contentItem(), &QQuickItem::childrenChanged, this, &WindowPalette::watchOverlay);
        watchOverlay();
    }
    Q_EMIT targetChanged();
}

void WindowPalette::watchOverlay() {
    if (m_overlay || !m_target)
        return;
    const QList<QQuickItem*> children = m_target->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (child->inherits("QQuickOverlay")) {
            m_overlay = child;
            connect(child, &QQuickItem::childrenChanged, this, &WindowPalette::mendDialogs);
            mendDialogs();
            return;
        }
    }
}

namespace {

// The dialogs' path bars among the popups' items, a few levels down (a dialog holds its bar in its
// header); a popup's own content is not searched deeper.
void collectPathBars(QQuickItem* item, int depth, QList<QQuickItem*>& out) {
    if (item->inherits("QQuickFolderBreadcrumbBar")) {
        out.append(item);
        return;
    }
    if (depth == 0)
        return;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectPathBars(child, depth - 1, out);
}

} // namespace

void WindowPalette::mendDialogs() {
    if (!m_overlay)
        return;
    QList<QQuickItem*> bars;
    collectPathBars(m_overlay, 6, bars);
    for (QQuickItem* bar : std::as_const(bars)) {
        if (auto* background = bar->property("background").value<QQuickItem*>())
            background->setProperty("color", m_colors.surface());
        // Its outline and the marks between the folders are drawn in the button colour.
        if (QObject* palette = bar->property("palette").value<QObject*>())
            palette->setProperty("button", m_colors.textTertiary());
    }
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
    mendDialogs();
}

} // namespace tarvik::kit
