/*
 * Takes payloads from a written property or a followed PayloadSource and turns each one that
 * differs into a single pass: read the record, recompute, then emit changed(). Both routes meet in
 * takePayload, which ignores a payload equal to the one held.
 */
#include "widgets/common/WidgetViewModel.h"

#include <QQuickItem>

namespace tarvik::widgets {

void WidgetViewModel::setPayload(const WidgetPayload& payload) {
    if (!m_payloadSource)
        takePayload(payload);
}

void WidgetViewModel::setPayloadSource(PayloadSource* source) {
    if (source == m_payloadSource)
        return;
    disconnect(m_payloadFollow);
    disconnect(m_viewDropped);
    m_payloadSource = source;
    if (source) {
        m_payloadFollow = connect(source, &PayloadSource::payloadChanged, this, [this] {
            if (m_payloadSource)
                takePayload(m_payloadSource->payload());
        });
        if (auto* view = qobject_cast<QQuickItem*>(parent()))
            m_viewDropped = connect(view, &QQuickItem::parentChanged, this, [this, view] {
                if (!view->parentItem())
                    stopFollowing();
            });
        // The signal tells later changes only, so the source's present payload is taken here.
        takePayload(source->payload());
    }
    Q_EMIT payloadSourceChanged();
}

void WidgetViewModel::stopFollowing() {
    disconnect(m_payloadFollow);
    disconnect(m_viewDropped);
    m_payloadSource = nullptr;
    Q_EMIT payloadSourceChanged();
}

void WidgetViewModel::takePayload(const WidgetPayload& payload) {
    if (payload == m_payload)
        return;
    m_payload = payload;
    readPayload(payload);
    notifyChanged();
}

void WidgetViewModel::setSize(int size) {
    assign(m_size, size);
}

void WidgetViewModel::setFullContent(bool on) {
    assign(m_fullContent, on);
}

void WidgetViewModel::notifyChanged() {
    recompute();
    Q_EMIT changed();
}

void WidgetViewModel::recordSet() {
    // With the handle emptied, the payload held before counts as new if it comes again, and is
    // read instead of skipped as equal.
    m_payload = {};
    notifyChanged();
}

} // namespace tarvik::widgets
