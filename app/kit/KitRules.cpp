/*
 * Converts loosely typed QML values into the types the kit's plain functions take, and their
 * results back into values QML can read. Arguments that may be null or script values go through
 * the helpers in the unnamed namespace first, and each method then hands over to a function that
 * holds the actual rule. The only state is the function giving the server address. QML gets the
 * one instance KitServices owns, so the kit must be installed before QML first touches it.
 */
#include "kit/KitRules.h"

#include "kit/KitServices.h"
#include "kit/colour/HexColor.h"
#include "kit/icons/ChipRules.h"
#include "kit/pickers/PickerCatalogue.h"
#include "kit/tiles/TileCapacity.h"

#include <QJSEngine>
#include <QJSValue>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {

// QML can pass a var as a QJSValue wrapper. Unwrapping turns a script array into a list and a
// script object into a map, which the type checks and conversions below rely on.
QVariant plain(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

// Checks the type instead of converting: null, undefined and a number such as 5 all give nullopt,
// never the text "5".
std::optional<QString> optionalText(const QVariant& raw) {
    const QVariant v = plain(raw);
    if (!v.isValid() || v.isNull() || v.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return v.toString();
}

// 0 and any number other than 1 or 2, such as 7 or -1, give the mono dark style, so no number is
// refused.
IconTileStyle styleOf(int style) {
    switch (style) {
    case 1:
        return IconTileStyle::Paper;
    case 2:
        return IconTileStyle::Hairline;
    default:
        return IconTileStyle::MonoDark;
    }
}

// The ids are random and made anew on each call, so they can't match a category across two calls.
// An entry without a name or icons still becomes a category, with empty text or no icons.
std::vector<PickerCategory> categoriesOf(const QVariant& raw) {
    std::vector<PickerCategory> out;
    for (const QVariant& entry : plain(raw).toList()) {
        const QVariantMap map = entry.toMap();
        PickerCategory c{QUuid::createUuid(), map.value(u"name"_s).toString(), {}};
        for (const QVariant& icon : map.value(u"icons"_s).toList())
            c.icons.push_back(icon.toString());
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

KitRules::KitRules(std::function<QString()> serverURL, QObject* parent)
    : QObject(parent)
    , m_serverURL(std::move(serverURL)) {}

KitRules* KitRules::create(QQmlEngine*, QJSEngine*) {
    auto* r = &KitServices::installed().rules();
    // KitServices holds this object in a unique_ptr; an engine that took ownership could delete it
    // as well.
    QJSEngine::setObjectOwnership(r, QJSEngine::CppOwnership);
    return r;
}

int KitRules::tileRowCapacity(bool tallRows, double height) const {
    // The kit:: prefix is required: the bare name would find this method, which would then call
    // itself without end.
    return kit::tileRowCapacity(tallRows, height);
}

int KitRules::tileListRowCapacity(bool compact, double height) const {
    return kit::tileListRowCapacity(compact, height);
}

QUrl KitRules::providerLogoUrl(const QVariant& logoUrl) const {
    // The address is asked for on each call instead of being kept, so a changed server takes
    // effect at the next call.
    return providerLogoURL(optionalText(logoUrl), m_serverURL ? m_serverURL() : QString()).value_or(QUrl());
}

QColor KitRules::chipTint(const QVariant& assetColor, int style, const QString& accentHex, bool dark) const {
    const ChipTint tint = kit::chipTint(optionalText(assetColor), styleOf(style));
    // accentHex and dark count only when the rule asks for the accent; otherwise the colour is the
    // same in light and dark.
    if (tint.useAccent)
        return dynamicColor(accentHex).resolve(dark);
    return hexColor(tint.hex);
}

QUrl KitRules::chipLogo(const QVariant& fields) const {
    const QVariant v = plain(fields);
    // Only a map is accepted, which a script object has become by now; a list, text or null gives
    // an empty URL.
    if (v.metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    return chipLogoURL(v.toMap()).value_or(QUrl());
}

bool KitRules::chipIsPerson(const QVariant& type, const QVariant& icon) const {
    return kit::chipIsPerson(optionalText(type), optionalText(icon));
}

QColor KitRules::chipStatusDot(const QVariant& type, const QVariant& statusState) const {
    const auto hex = chipStatusDotHex(optionalText(type), optionalText(statusState));
    return hex ? hexColor(*hex) : QColor(Qt::transparent);
}

QColor KitRules::tileFill(int style) const {
    return kit::tileFill(styleOf(style));
}

QColor KitRules::tileStroke(int style) const {
    return kit::tileStroke(styleOf(style));
}

QVariantMap KitRules::tileShadow(int style) const {
    const TileShadow s = kit::tileShadow(styleOf(style));
    return {{u"color"_s, s.color}, {u"radius"_s, s.radius}, {u"offsetY"_s, s.offsetY}};
}

QString KitRules::tileStyleCaption(int style) const {
    return kit::tileStyleCaption(styleOf(style));
}

QVariantList KitRules::filterCategories(const QVariant& categories, const QString& searchText) const {
    QVariantList out;
    for (const auto& c : kit::filterCategories(categoriesOf(categories), searchText)) {
        QStringList icons(c.icons.begin(), c.icons.end());
        out.append(QVariantMap{
            {u"id"_s, c.id.toString(QUuid::WithoutBraces)}, {u"name"_s, c.name}, {u"icons"_s, icons}});
    }
    return out;
}

QStringList KitRules::searchResults(const QVariant& categories, const QString& searchText) const {
    const auto results = kit::searchResults(categoriesOf(categories), searchText);
    return {results.begin(), results.end()};
}

QVariantList KitRules::pickerRows(const QVariant& categories, const QString& searchText,
                                  bool offersTileStyle) const {
    QVariantList out;
    for (const auto& row : kit::pickerRows(categoriesOf(categories), searchText, offersTileStyle)) {
        QString kind;
        // There is no default case, so a kind added to PickerRow needs its own case here, or its
        // rows reach QML with an empty kind.
        switch (row.kind) {
        case PickerRow::Kind::tileStyle:
            kind = u"tileStyle"_s;
            break;
        case PickerRow::Kind::title:
            kind = u"title"_s;
            break;
        case PickerRow::Kind::count:
            kind = u"count"_s;
            break;
        case PickerRow::Kind::tiles:
            kind = u"tiles"_s;
            break;
        case PickerRow::Kind::noResults:
            kind = u"noResults"_s;
            break;
        }
        // All four keys are set whatever the kind, so QML can read each of them on any row.
        out.append(QVariantMap{{u"kind"_s, kind},
                               {u"text"_s, row.text},
                               {u"count"_s, row.count},
                               {u"names"_s, QStringList(row.names.begin(), row.names.end())}});
    }
    return out;
}

// The property is declared CONSTANT, so bindings are not told of changes: the palettes have to
// stay the same while the program runs.
QVariantList KitRules::tintPalettes() const {
    QVariantList out;
    for (const auto& p : kit::tintPalettes())
        out.append(
            QVariantMap{{u"name"_s, p.name}, {u"colors"_s, QStringList(p.colors.begin(), p.colors.end())}});
    return out;
}

} // namespace tarvik::kit
