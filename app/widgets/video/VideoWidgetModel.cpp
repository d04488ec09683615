/*
 * Keeps the video record read from a widget's payload and derives from it the addresses, trimmed
 * texts and caption flag that the view shows.
 */
#include "widgets/video/VideoWidgetModel.h"

#include "model/widgets/VideoWidgetData.h"
#include "widgets/image/ImageWidgetModel.h"

namespace tarvik::widgets {

VideoWidgetModel::VideoWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

void VideoWidgetModel::readPayload(const WidgetPayload& payload) {
    m_record = recordOf<model::VideoWidgetData>(payload);
}

void VideoWidgetModel::recompute() {
    const model::VideoWidgetData& payload = m_record;
    m_source = fetchableAddress(payload.url.value_or(QString()));
    m_poster = fetchableAddress(payload.thumbnailUrl.value_or(QString()));
    m_title = payload.title.value_or(QString()).trimmed();
    m_author = payload.author.value_or(QString()).trimmed();
    // Relies on the trimming above: a title of spaces alone counts as empty, so without an author
    // no caption shows at any size.
    m_showsCaption =
        (!m_title.isEmpty() || !m_author.isEmpty()) && widgetSize(size()) >= model::WidgetSize::small;
}

} // namespace tarvik::widgets
