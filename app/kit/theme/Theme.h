#pragma once

#include "kit/colour/HexColor.h"
#include "kit/theme/TXTheme.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// The look in force: the appearance setting (system, light, dark), whether it resolves to dark,
// and the active accent theme. The platform palette's lightness decides for "system" and is
// followed when it changes. Main thread.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Appearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(tarvik::kit::TXTheme activeTheme READ activeTheme NOTIFY activeThemeChanged)
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    // The UI font family and the fixed-width one.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)

  public:
    // The stored texts of the appearance setting are "system", "light" and "dark".
    enum class Appearance { System, Light, Dark };
    Q_ENUM(Appearance)

    // Not default-constructible on purpose: Qt 6.4 would make an engine-owned instance of a
    // default-constructible singleton instead of calling create().
    explicit Theme(QObject* parent);
    ~Theme() override;

    static Theme* create(QQmlEngine*, QJSEngine*);

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);
    bool dark() const { return m_dark; }
    const TXTheme& activeTheme() const { return m_active; }
    QVariantList themes() const;
    QString fontFamily() const;
    QString monospaceFamily() const;

    // Makes the theme with that id active (the default theme for none or an unknown id); nothing
    // changes when it is already the active one. True when it changed.
    bool applyTheme(const std::optional<QString>& id);
    Q_INVOKABLE void applyThemeId(const QString& id) { applyTheme(id); }

    static QString appearanceText(Appearance a);
    // "light" and "dark" as stored; anything else is "system".
    static Appearance appearanceFromText(const QString& text);

    // Colour helpers for QML. The light/dark ones resolve for the appearance passed in, so a
    // binding written `Theme.dynamicColor(hex, Theme.dark)` re-resolves when the appearance
    // changes (AppearanceColor does the same as an object).
    Q_INVOKABLE QColor hexColor(const QString& hex) const;
    Q_INVOKABLE QColor dynamicColor(const QString& hex, bool dark) const;
    Q_INVOKABLE QColor contrastingTint(const QString& hex, const QColor& fallback, bool dark) const;
    Q_INVOKABLE QColor brandTint(const QString& hex, bool dark) const;
    Q_INVOKABLE QColor withAlpha(const QColor& c, double alpha) const;

  Q_SIGNALS:
    void appearanceChanged();
    void darkChanged();
    void activeThemeChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateDark();
    Appearance m_appearance = Appearance::System;
    bool m_dark = false;
    TXTheme m_active = TXTheme::defaultTheme();
};

} // namespace tarvik::kit
