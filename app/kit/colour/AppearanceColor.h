#pragma once

#include "kit/colour/HexColor.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

class Theme;

// A colour made from hex text that follows the theme's appearance: `color` is the variant for the
// current appearance and changes with it.
//
//   AppearanceColor { id: tint; kind: AppearanceColor.Contrasting; hex: model.tint; fallback:
//   Palette.textSecondary } SymbolIcon { color: tint.color }
class AppearanceColor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY sourceChanged)
    Q_PROPERTY(QString hex READ hex WRITE setHex NOTIFY sourceChanged)
    Q_PROPERTY(QString darkHex READ darkHex WRITE setDarkHex NOTIFY sourceChanged)
    Q_PROPERTY(QColor fallback READ fallback WRITE setFallback NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

  public:
    enum class Kind {
        Fixed,       // hexColor(hex)
        Dynamic,     // dynamicColor(hex)
        Pair,        // dynamicColorPair(hex, darkHex)
        Contrasting, // contrastingTint(hex, fallback)
    };
    Q_ENUM(Kind)

    explicit AppearanceColor(QObject* parent = nullptr);
    // Follows this theme instead of the installed kit's (tests).
    AppearanceColor(Theme& theme, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QString hex() const { return m_hex; }
    void setHex(const QString& hex);
    QString darkHex() const { return m_darkHex; }
    void setDarkHex(const QString& hex);
    QColor fallback() const { return m_fallback; }
    void setFallback(const QColor& c);
    QColor color() const { return m_color; }
    LightDark pair() const { return m_pair; }

  Q_SIGNALS:
    void sourceChanged();
    void colorChanged();

  private:
    void attach(Theme* theme);
    void rebuild();
    void resolve();

    QPointer<Theme> m_theme;
    Kind m_kind = Kind::Dynamic;
    QString m_hex;
    QString m_darkHex;
    QColor m_fallback;
    LightDark m_pair;
    QColor m_color;
};

} // namespace tarvik::kit
