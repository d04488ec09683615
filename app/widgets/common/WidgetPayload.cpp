/*
 * Decodes a cell's payload into a constant record that copies of the handle share, and gives its
 * kind back as text. The QML singleton goes through the same decode as C++ callers, where a
 * std::exception turns into an empty handle. Sizes arriving as ints are range-checked before they
 * are cast.
 */
#include "widgets/common/WidgetPayload.h"

#include "model/coding/Coding.h"

#include <QQmlEngine>

namespace tarvik::widgets {

WidgetPayload::WidgetPayload(model::WidgetData data)
    : m_data(std::make_shared<const model::WidgetData>(std::move(data))) {}

WidgetPayload WidgetPayload::fromJson(QByteArrayView json) {
    try {
        return WidgetPayload(model::sharedJSONDecoder().decode<model::WidgetData>(
            std::string_view(json.data(), static_cast<size_t>(json.size()))));
    } catch (const std::exception&) {
        // Not JSON, or not a payload: both draw as no payload.
        return {};
    }
}

QString WidgetPayload::kind() const {
    if (!m_data)
        return {};
    using K = model::WidgetData::Kind;
    switch (m_data->kind()) {
    case K::fallback:
        return QStringLiteral("fallback");
    case K::unknown:
        return QStringLiteral("unknown");
    // The cast pairs the two enums by number, so a kind added at different places in them would
    // shift the names.
    default:
        // The known kinds follow the order of their wire texts.
        return model::enumQText(static_cast<model::WidgetData::TypeKey>(m_data->kind()));
    }
}

WidgetPayloads* WidgetPayloads::create(QQmlEngine* engine, QJSEngine*) {
    return new WidgetPayloads(engine);
}

WidgetPayload WidgetPayloads::fromJson(const QString& json) const {
    return WidgetPayload::fromJson(json.toUtf8());
}

model::WidgetSize widgetSize(int size) {
    if (size < int(model::WidgetSize::icon) || size > int(model::WidgetSize::xlarge))
        return model::WidgetSize::medium;
    return static_cast<model::WidgetSize>(size);
}

} // namespace tarvik::widgets
