/*
 * Keeps the preview card in step with its cell, signalling the cell and the card's look
 * separately.
 */
#include "widgets/renderer/PreviewCardModel.h"

namespace tarvik::widgets {

void PreviewCardModel::setAsset(const WidgetAsset& asset) {
    // The same record is the same cell as drawn.
    if (asset.asset() == m_asset.asset())
        return;
    m_asset = asset;
    Q_EMIT assetChanged();
    PreviewCardLook look = asset.previewCard();
    if (look == m_look)
        return;
    // Labels are rebuilt before changed() is emitted, so bindings read the new look and labels
    // together.
    m_look = std::move(look);
    m_labels.clear();
    m_labels.reserve(m_look.labels.size());
    for (const QString& label : std::as_const(m_look.labels))
        m_labels.append(label);
    Q_EMIT changed();
}

} // namespace tarvik::widgets
