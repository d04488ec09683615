/*
 * Answers what the tiles and renderer ask of one shared record, reading it afresh on each call
 * except for the payload, which is taken once at construction. A handle without a record gives
 * null, empty or placeholder answers, so callers need no check first. The choice of body,
 * quick-add row and texts is left to free functions that take the record or its payload.
 */
#include "widgets/renderer/WidgetAsset.h"

#include "kit/icons/ChipRules.h"
#include "model/coding/Coding.h"
#include "widgets/renderer/AssetRendering.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets {

namespace {
// Keeps an absent text apart from an empty one: absent gives a null QVariant, "" gives a QVariant
// holding "".
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}
} // namespace

WidgetAsset::WidgetAsset(model::Asset asset)
    : WidgetAsset(std::make_shared<const model::Asset>(std::move(asset))) {}

// The other record constructor ends here too, so the payload is set in one place. It stays an
// invalid handle when the record is null or has no widget data.
WidgetAsset::WidgetAsset(std::shared_ptr<const model::Asset> asset)
    : m_asset(std::move(asset)) {
    if (m_asset && m_asset->widgetData)
        m_payload = WidgetPayload(*m_asset->widgetData);
}

WidgetAsset WidgetAsset::fromJson(QByteArrayView json) {
    try {
        return WidgetAsset(model::sharedJSONDecoder().decode<model::Asset>(
            std::string_view(json.data(), static_cast<size_t>(json.size()))));
    } catch (const std::exception&) {
        return {};
    }
}

QVariant WidgetAsset::type() const {
    return m_asset ? optionalText(m_asset->type) : QVariant();
}

QVariant WidgetAsset::icon() const {
    return m_asset ? optionalText(m_asset->icon) : QVariant();
}

int WidgetAsset::body() const {
    if (!m_asset)
        return AssetRendering::Placeholder;
    switch (rendererBody(*m_asset)) {
    case RendererBody::widget:
        return AssetRendering::Widget;
    case RendererBody::preview:
        return AssetRendering::Preview;
    case RendererBody::placeholder:
        break;
    }
    return AssetRendering::Placeholder;
}

bool WidgetAsset::offersQuickAdd() const {
    return m_asset && widgets::offersQuickAdd(*m_asset);
}

PlaceholderText WidgetAsset::placeholder() const {
    const model::Asset empty;
    return placeholderText(m_asset ? *m_asset : empty);
}

PreviewCardLook WidgetAsset::previewCard() const {
    return m_asset && m_asset->previewData ? previewCardLook(*m_asset->previewData) : PreviewCardLook();
}

QString WidgetAsset::drawnKind() const {
    return widgets::drawnKind(m_payload);
}

QString WidgetAsset::fallbackType() const {
    return widgets::fallbackType(m_payload);
}

QVariantMap WidgetAsset::fields() const {
    QVariantMap out;
    if (!m_asset || !m_asset->fields)
        return out;
    // The first reading that answers decides the type, so the order matters: Boolean, whole
    // number, fraction, text. A value that none of them reads is left out of the map.
    for (const auto& [key, value] : *m_asset->fields) {
        if (const auto b = value.boolValue())
            out.insert(key, *b);
        else if (const auto i = value.intValue())
            out.insert(key, *i);
        else if (const auto d = value.doubleValue())
            out.insert(key, *d);
        else if (const auto t = value.textValue())
            out.insert(key, *t);
    }
    return out;
}

QUrl WidgetAsset::chipLogo() const {
    if (!m_asset || !m_asset->fields)
        return {};
    // Only the fields the chip's rule reads, as fields() gives them.
    QVariantMap texts;
    for (const QString& key : {u"image_url"_s, u"logo_url"_s}) {
        const model::AnyCodable* value = m_asset->fields->find(key);
        // A value that fields() would give as a Boolean or number is passed over, even if it also
        // reads as text. The two must change together, or the chip's logo would no longer agree
        // with the fields.
        if (value && !value->boolValue() && !value->intValue() && !value->doubleValue()) {
            if (const auto text = value->textValue())
                texts.insert(key, *text);
        }
    }
    return kit::chipLogoURL(texts).value_or(QUrl());
}

QVariant WidgetAsset::statusState() const {
    if (const auto* status = m_payload.as<model::StatusWidgetData>())
        return status->state;
    return {};
}

QVariant WidgetAsset::color() const {
    return m_asset ? optionalText(m_asset->color) : QVariant();
}

} // namespace tarvik::widgets
