#include "RendererInputs.h"

namespace tarvik::widgets {

void RendererInputs::setAsset(const WidgetAsset& asset) {
    if (!m_source)
        take(asset);
}

void RendererInputs::setSource(CellSource* source) {
    if (source == m_source)
        return;
    disconnect(m_sourceFollow);
    m_source = source;
    if (source) {
        m_sourceFollow = connect(source, &CellSource::assetChanged, this, [this] {
            if (m_source)
                take(m_source->asset());
        });
        take(source->asset());
    }
    Q_EMIT sourceChanged();
}

void RendererInputs::take(const WidgetAsset& asset) {
    // The same record is the same cell as drawn; comparing records would cost more than it saves.
    if (asset.asset() == m_asset.asset())
        return;
    m_asset = asset;
    const WidgetPayload payload = asset.payload();
    const bool payloadMoved = keepPayload(payload);
    const QString kind = payload.kind();
    const bool kindMoved = kind != m_kind;
    m_kind = kind;
    const int body = asset.body();
    const bool bodyMoved = body != m_body;
    m_body = body;
    const bool quickAdd = asset.offersQuickAdd();
    const bool quickAddMoved = quickAdd != m_offersQuickAdd;
    m_offersQuickAdd = quickAdd;
    const QString drawnKind = asset.drawnKind();
    const bool drawnKindMoved = drawnKind != m_drawnKind;
    m_drawnKind = drawnKind;
    const QString fallbackType = asset.fallbackType();
    const bool fallbackTypeMoved = fallbackType != m_fallbackType;
    m_fallbackType = fallbackType;
    // What the renderer draws first: a renderer handed a cell of another kind (or a rescued payload
    // drawn as another kind) drops its view before the cell and payload are told, so the view it
    // drops never takes in a cell it cannot draw (the view it makes reads them as it is made).
    if (bodyMoved)
        Q_EMIT bodyChanged();
    if (kindMoved)
        Q_EMIT kindChanged();
    if (drawnKindMoved)
        Q_EMIT drawnKindChanged();
    if (fallbackTypeMoved)
        Q_EMIT fallbackTypeChanged();
    Q_EMIT assetChanged();
    if (payloadMoved)
        Q_EMIT payloadChanged();
    if (quickAddMoved)
        Q_EMIT offersQuickAddChanged();
}

} // namespace tarvik::widgets
