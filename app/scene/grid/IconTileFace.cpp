/*
 * Turns the followed item's asset into the parts an icon tile draws. A change of the item or of
 * its asset ends in readAsset, which takes a fresh copy and lets update compare each part with the
 * one held, so that a signal goes out only for a real difference. Style, accent and dark mode
 * affect the symbol colour alone, so their setters recompute just that from the copy held.
 */
#include "scene/grid/IconTileFace.h"

#include "kit/colour/HexColor.h"
#include "kit/icons/ChipRules.h"
#include "kit/icons/IconTileStyle.h"

#include <optional>
#include <utility>

namespace tarvik::scene::grid {

namespace {

kit::IconTileStyle styleOf(int style) {
    switch (style) {
    case 1:
        return kit::IconTileStyle::Paper;
    case 2:
        return kit::IconTileStyle::Hairline;
    default:
        return kit::IconTileStyle::MonoDark;
    }
}

std::optional<QString> textOf(const QVariant& v) {
    // Only a real QString counts: a variant holding the number 3 gives no text rather than "3".
    if (!v.isValid() || v.isNull() || v.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return v.toString();
}

// Sets `field` and tells `changed` when the value differs.
template <typename T> void assign(IconTileFace* face, T& field, T value, void (IconTileFace::*changed)()) {
    if (field == value)
        return;
    // Stored before the signal, so a handler that reads the property gets the new value.
    field = std::move(value);
    Q_EMIT(face->*changed)();
}

} // namespace

IconTileFace::IconTileFace(QObject* parent)
    : QObject(parent) {}

void IconTileFace::setItem(QObject* item) {
    if (item == m_item)
        return;
    m_item = item;
    m_assetProperty.follow(item, "asset", this, "readAsset()");
    // Following reports later changes only, so the present value is read here; a null item reads
    // as an empty asset and resets the parts.
    readAsset();
    Q_EMIT itemChanged();
}

void IconTileFace::setNameItem(QObject* item) {
    if (item == m_nameItem)
        return;
    m_nameItem = item;
    // Looked up once per item, not at each write. An item without a text property gives an invalid
    // QMetaProperty, which showName skips.
    m_nameText =
        item ? item->metaObject()->property(item->metaObject()->indexOfProperty("text")) : QMetaProperty();
    showName();
    Q_EMIT nameItemChanged();
}

void IconTileFace::showName() {
    if (m_nameItem && m_nameText.isValid())
        m_nameText.write(m_nameItem, m_name);
}

void IconTileFace::setTileStyle(int style) {
    if (style == m_tileStyle)
        return;
    m_tileStyle = style;
    updateGlyphColor();
    Q_EMIT tileStyleChanged();
}

void IconTileFace::setAccent(const QString& accent) {
    if (accent == m_accent)
        return;
    m_accent = accent;
    updateGlyphColor();
    Q_EMIT accentChanged();
}

void IconTileFace::setDark(bool dark) {
    if (dark == m_dark)
        return;
    m_dark = dark;
    updateGlyphColor();
    Q_EMIT darkChanged();
}

void IconTileFace::readAsset() {
    m_asset = m_assetProperty.read<widgets::WidgetAsset>();
    update();
}

void IconTileFace::update() {
    const model::Asset* cell = m_asset.asset();
    const std::optional<QString> type = cell ? cell->type : std::nullopt;
    const std::optional<QString> icon = cell ? cell->icon : std::nullopt;
    // Not done through assign, because the text item has to be written between storing the name
    // and telling of it.
    if (QString name = m_asset.name(); name != m_name) {
        m_name = std::move(name);
        showName();
        Q_EMIT nameChanged();
    }
    assign(this, m_glyph, icon.value_or(QString()), &IconTileFace::glyphChanged);
    updateGlyphColor();
    assign(this, m_logoURL, m_asset.chipLogo(), &IconTileFace::logoURLChanged);
    assign(this, m_isPerson, kit::chipIsPerson(type, icon), &IconTileFace::isPersonChanged);
    const auto dotHex = kit::chipStatusDotHex(type, textOf(m_asset.statusState()));
    assign(this, m_dot, dotHex ? kit::hexColor(*dotHex) : QColor(Qt::transparent), &IconTileFace::dotChanged);
}

void IconTileFace::updateGlyphColor() {
    const model::Asset* cell = m_asset.asset();
    // Without a cell the tint is still worked out, from no colour. The accent and dark mode count
    // only when the tint asks for the accent.
    const kit::ChipTint tint = kit::chipTint(cell ? cell->color : std::nullopt, styleOf(m_tileStyle));
    assign(this, m_glyphColor,
           tint.useAccent ? kit::dynamicColor(m_accent).resolve(m_dark) : kit::hexColor(tint.hex),
           &IconTileFace::glyphColorChanged);
}

} // namespace tarvik::scene::grid
