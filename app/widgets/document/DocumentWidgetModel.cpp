#include "widgets/document/DocumentWidgetModel.h"

#include "widgets/links/WidgetLinks.h"

#include <QVariantMap>

namespace tarvik::widgets {

bool isNoteType(const QString& assetType) {
    return assetType == QLatin1String("tarvik/note") || assetType == QLatin1String("tarvik/notes") ||
           assetType == QLatin1String("note");
}

DocumentWidgetModel::DocumentWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

void DocumentWidgetModel::setAssetName(const QString& name) {
    assign(m_assetName, name);
}

void DocumentWidgetModel::setAssetType(const QString& type) {
    assign(m_assetType, type);
}

void DocumentWidgetModel::setMaxVisibleBlocks(int limit) {
    if (limit < 0)
        limit = -1;
    if (limit == m_maxVisibleBlocks)
        return;
    m_maxVisibleBlocks = limit;
    notifyChanged();
}

std::optional<int> DocumentWidgetModel::blockLimit() const {
    std::optional<int> limit;
    if (m_maxVisibleBlocks >= 0)
        limit = m_maxVisibleBlocks;
    if (m_isNoteTile)
        limit = qMin(limit.value_or(kNoteTileBlockLimit), kNoteTileBlockLimit);
    return limit;
}

void DocumentWidgetModel::readPayload(const WidgetPayload& payload) {
    m_record = recordOf<model::DocumentWidgetData>(payload);
}

void DocumentWidgetModel::recompute() {
    m_isNoteTile = isNoteType(m_assetType) && !fullContent();
    const model::DocumentWidgetData& payload = m_record;

    const QString docTitle = payload.title.value_or(QString()).trimmed();
    m_title = docTitle.isEmpty() ? m_assetName : docTitle;
    m_subtitle = payload.subtitle.value_or(QString());

    const QString content = payload.content.value_or(QString());
    const auto limit = blockLimit();
    std::vector<ContentBlock> blocks = parseBlocks(content, limit);
    // Cut when the limit stopped the parser before the end of the text.
    m_truncated = false;
    if (limit) {
        const auto whole = parseBlocks(content, *limit + 1);
        m_truncated = whole.size() > blocks.size() || content.size() > qsizetype(400) * *limit;
    }
    m_segments = documentSegments(blocks, m_isNoteTile ? LinkStyle::underlined : LinkStyle::clickable);

    m_segmentList.clear();
    for (const auto& s : m_segments) {
        QVariantMap map;
        map[QStringLiteral("kind")] =
            s.kind == DocumentSegment::Kind::text ? QStringLiteral("text") : QStringLiteral("image");
        map[QStringLiteral("markdown")] = s.markdown;
        map[QStringLiteral("url")] = s.url;
        map[QStringLiteral("alt")] = s.alt;
        m_segmentList.push_back(map);
    }

    const QString source = payload.sourceUrl.value_or(QString()).trimmed();
    m_sourceUrl = WidgetLinks::openable(source) ? source : QString();

    QStringList details;
    if (payload.wordCount && *payload.wordCount > 0)
        details << (*payload.wordCount == 1 ? tr("1 word") : tr("%1 words").arg(*payload.wordCount));
    if (payload.readingTimeMinutes && *payload.readingTimeMinutes > 0)
        details << tr("%1 min read").arg(*payload.readingTimeMinutes);
    m_details = details.join(QStringLiteral(" · "));
    m_tags.clear();
    for (const QString& tag : payload.tags.value_or(std::vector<QString>{}))
        if (!tag.trimmed().isEmpty())
            m_tags << tag.trimmed();
}

} // namespace tarvik::widgets
