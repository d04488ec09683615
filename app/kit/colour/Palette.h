/*
 * Offers the application's colours at two levels: light/dark pairs for C++ code, and a QML
 * singleton that reduces each pair to the one colour needed now. The singleton's getters work from
 * the theme at read time through pick(), so it has no colour state to keep in step, and a single
 * signal makes QML read again. The avatar colours stand apart: they are the same in both
 * appearances and never notify.
 */
#pragma once

#include "kit/colour/HexColor.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

class Theme;

// The named colours of the application. Each light/dark entry is made once, on first use.
namespace palette {
const LightDark& background();
const LightDark& secondaryBackground();
const LightDark& surface();
const LightDark& textPrimary();
const LightDark& textSecondary();
const LightDark& textTertiary();
const LightDark& border();
// Stays 315FC5 in both appearances; accentBlueAdaptive shares that light variant but turns to
// 7B9CF0 in the dark.
const LightDark& accentBlue();
const LightDark& accentBlueAdaptive();
// This one, error, warning and neutral hold one colour in both variants, so an appearance change
// leaves them as they are.
const LightDark& success();
const LightDark& error();
const LightDark& warning();
const LightDark& neutral();
// Unlike error, a real pair: A84638 in the light, C4776E in the dark.
const LightDark& failure();
const LightDark& red();
const LightDark& blue();
// Seven fixed colours that screens index into (avatars).
const std::array<QColor, 7>& avatarColors();
} // namespace palette

// The palette for QML, each entry resolved for the theme's current appearance; every property
// changes when the appearance does. `accent` and `accentBright` are the active accent theme's
// colours through dynamicColor.
class PaletteColors : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TKPalette)
    QML_SINGLETON
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor secondaryBackground READ secondaryBackground NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor accentBlue READ accentBlue NOTIFY changed)
    Q_PROPERTY(QColor accentBlueAdaptive READ accentBlueAdaptive NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor neutral READ neutral NOTIFY changed)
    Q_PROPERTY(QColor failure READ failure NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentBright READ accentBright NOTIFY changed)
    Q_PROPERTY(QList<QColor> avatarColors READ avatarColors CONSTANT)

  public:
    // The theme is kept by reference and must outlive this object.
    explicit PaletteColors(Theme& theme, QObject* parent = nullptr);

    // Hands QML the installed kit's palette instead of a new object, so C++ and QML read the same
    // one.
    static PaletteColors* create(QQmlEngine*, QJSEngine*);

    QColor background() const { return pick(palette::background()); }
    QColor secondaryBackground() const { return pick(palette::secondaryBackground()); }
    QColor surface() const { return pick(palette::surface()); }
    QColor textPrimary() const { return pick(palette::textPrimary()); }
    QColor textSecondary() const { return pick(palette::textSecondary()); }
    QColor textTertiary() const { return pick(palette::textTertiary()); }
    QColor border() const { return pick(palette::border()); }
    QColor accentBlue() const { return pick(palette::accentBlue()); }
    QColor accentBlueAdaptive() const { return pick(palette::accentBlueAdaptive()); }
    QColor success() const { return pick(palette::success()); }
    QColor error() const { return pick(palette::error()); }
    QColor warning() const { return pick(palette::warning()); }
    QColor neutral() const { return pick(palette::neutral()); }
    QColor failure() const { return pick(palette::failure()); }
    QColor red() const { return pick(palette::red()); }
    QColor blue() const { return pick(palette::blue()); }
    // Not a stored pair: it depends on the active theme, so its hex is converted again at each
    // read.
    QColor accent() const;
    QColor accentBright() const;
    QList<QColor> avatarColors() const;

  Q_SIGNALS:
    // Shared by all the notifying properties: after an accent change the others are read again
    // too, with the same result.
    void changed();

  private:
    QColor pick(const LightDark& c) const;
    Theme& m_theme;
};

} // namespace tarvik::kit
