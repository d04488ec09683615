/*
 * Holds an image payload's record and derives the address, title and title visibility from it in
 * recompute, which filters the address through fetchableAddress.
 */
#include "widgets/image/ImageWidgetModel.h"

#include "model/widgets/ImageWidgetData.h"

#include <QUrl>

namespace tarvik::widgets {

QString fetchableAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    // Strict parsing refuses a malformed address instead of repairing it, which matters because
    // the caller gets back the trimmed text, not the parsed URL.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return trimmed;
}

ImageWidgetModel::ImageWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

void ImageWidgetModel::readPayload(const WidgetPayload& payload) {
    // Reset first, so a payload of another type leaves no earlier picture behind.
    m_record.reset();
    if (const auto* record = payload.as<model::ImageWidgetData>())
        m_record = *record;
}

void ImageWidgetModel::recompute() {
    m_url = m_record ? fetchableAddress(m_record->url) : QString();
    m_title = m_record ? m_record->title.value_or(QString()).trimmed() : QString();
    const auto sizeClass = widgetSize(size());
    m_showsTitle = !m_title.isEmpty() && sizeClass >= model::WidgetSize::medium;
}

} // namespace tarvik::widgets
