/*
 * Keeps the appearance setting, the dark flag derived from it and the active accent theme, and
 * signals their changes to QML. Both setAppearance() and a palette change seen by the event filter
 * end in updateDark(), the one place that writes the flag. The colour helpers hold no state and
 * hand over to the kit's free functions.
 */
#include "Theme.h"

#include "kit/KitServices.h"
#include "kit/colour/HexColor.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

Theme::Theme(QObject* parent)
    : QObject(parent) {
    // Built before the application object exists, the theme gets no palette events.
    if (qApp)
        qApp->installEventFilter(this);
    updateDark();
}

Theme::~Theme() = default;

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    auto* t = &KitServices::installed().theme();
    QJSEngine::setObjectOwnership(t, QJSEngine::CppOwnership);
    return t;
}

void Theme::setAppearance(Appearance appearance) {
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    // Sent before the flag is worked out again: a handler that reads dark here still gets the
    // earlier value, and darkChanged follows if it differs.
    Q_EMIT appearanceChanged();
    updateDark();
}

void Theme::updateDark() {
    bool dark = m_appearance == Appearance::Dark;
    if (m_appearance == Appearance::System) {
        // Without a GUI application there is no palette to ask, and "system" then means light.
        // With one, a window colour of #202020 has a lightness near 0.13 and gives dark.
        const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        dark = app && QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    }
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
}

bool Theme::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of other objects too, so the receiver is checked
    // as well as the type.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        updateDark();
    return QObject::eventFilter(watched, event);
}

QVariantList Theme::themes() const {
    QVariantList list;
    for (const auto& t : TXTheme::all())
        list.append(QVariant::fromValue(t));
    return list;
}

QString Theme::fontFamily() const {
    return u"Inter"_s;
}

QString Theme::monospaceFamily() const {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

bool Theme::applyTheme(const std::optional<QString>& id) {
    const TXTheme& found = TXTheme::byId(id);
    // Compares the theme found, not the id asked for: an unknown id while the default is active
    // changes nothing and gives false.
    if (found.id == m_active.id)
        return false;
    m_active = found;
    Q_EMIT activeThemeChanged();
    return true;
}

QString Theme::appearanceText(Appearance a) {
    switch (a) {
    case Appearance::Light:
        return u"light"_s;
    case Appearance::Dark:
        return u"dark"_s;
    case Appearance::System:
        break;
    }
    return u"system"_s;
}

Theme::Appearance Theme::appearanceFromText(const QString& text) {
    if (text == "light"_L1)
        return Appearance::Light;
    if (text == "dark"_L1)
        return Appearance::Dark;
    return Appearance::System;
}

QColor Theme::hexColor(const QString& hex) const {
    // The qualifier matters: the bare name would find this member and call itself without end.
    return kit::hexColor(hex);
}

QColor Theme::dynamicColor(const QString& hex, bool dark) const {
    return kit::dynamicColor(hex).resolve(dark);
}

QColor Theme::contrastingTint(const QString& hex, const QColor& fallback, bool dark) const {
    return kit::contrastingTint(hex, LightDark::fixed(fallback)).resolve(dark);
}

QColor Theme::brandTint(const QString& hex, bool dark) const {
    return kit::brandTint(hex).resolve(dark);
}

QColor Theme::withAlpha(const QColor& c, double alpha) const {
    return kit::withAlpha(c, alpha);
}

} // namespace tarvik::kit
