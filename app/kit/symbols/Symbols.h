#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// System symbol names ("doc.text", "sparkles", ".fill" variants) as glyphs of the Material Icons
// font, drawn as text so that any tint is free. An unknown name has no glyph and draws nothing.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

  public:
    // Not default-constructible: QML must get the kit's instance through create().
    explicit Symbols(QObject* parent)
        : QObject(parent) {}
    static Symbols* create(QQmlEngine*, QJSEngine*);

    // The glyph for a symbol name, or none.
    static std::optional<char16_t> glyphFor(QStringView name);
    static bool isKnown(QStringView name) { return glyphFor(name).has_value(); }
    // The family name the Material Icons font registers under.
    static QString fontFamily();

    // The glyph as a one-character text; the empty text for an unknown name.
    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool known(const QString& name) const { return isKnown(name); }
};

} // namespace tarvik::kit
