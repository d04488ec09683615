#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// The kit's rules for QML: tile capacities, icon chips, the icon search and the tint palettes.
// The rules themselves live in plain functions (tiles/, icons/, pickers/); this only converts.
class KitRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList tintPalettes READ tintPalettes CONSTANT)

  public:
    explicit KitRules(std::function<QString()> serverURL, QObject* parent = nullptr);
    static KitRules* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE int tileRowCapacity(bool tallRows, double height) const;
    Q_INVOKABLE int tileListRowCapacity(bool compact, double height) const;

    // An empty URL for no usable logo. `logoUrl` is text or null.
    Q_INVOKABLE QUrl providerLogoUrl(const QVariant& logoUrl) const;
    // style: IconTileStyle as a number (0 mono dark, 1 paper, 2 hairline); accentHex: the active
    // theme's accent (pass Theme.activeTheme.accent and Theme.dark so the binding follows both).
    Q_INVOKABLE QColor chipTint(const QVariant& assetColor, int style, const QString& accentHex,
                                bool dark) const;
    Q_INVOKABLE QUrl chipLogo(const QVariant& fields) const;
    Q_INVOKABLE bool chipIsPerson(const QVariant& type, const QVariant& icon) const;
    // The dot's colour, or a transparent colour for no dot.
    Q_INVOKABLE QColor chipStatusDot(const QVariant& type, const QVariant& statusState) const;
    Q_INVOKABLE QColor tileFill(int style) const;
    Q_INVOKABLE QColor tileStroke(int style) const;
    // { color, radius, offsetY }
    Q_INVOKABLE QVariantMap tileShadow(int style) const;
    Q_INVOKABLE QString tileStyleCaption(int style) const;

    // categories: a list of { name, icons: [...] }; the result has the same shape.
    Q_INVOKABLE QVariantList filterCategories(const QVariant& categories, const QString& searchText) const;
    Q_INVOKABLE QStringList searchResults(const QVariant& categories, const QString& searchText) const;
    // The icon picker's rows: { kind: "tileStyle" | "title" | "count" | "tiles" | "noResults",
    // text, count, names }.
    Q_INVOKABLE QVariantList pickerRows(const QVariant& categories, const QString& searchText,
                                        bool offersTileStyle) const;
    QVariantList tintPalettes() const;

  private:
    std::function<QString()> m_serverURL;
};

} // namespace tarvik::kit
