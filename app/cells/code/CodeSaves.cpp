#include "cells/code/CodeSaves.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "store/DataStore.h"

#include <QPointer>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

CodeSaves::CodeSaves(api::APIService* api, store::DataStore* store, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_store(store) {}

void CodeSaves::enqueue(Save save) {
    Lane& lane = m_lanes[save.assetId];
    // A text still waiting is replaced by the newer one: it is never sent.
    const QString assetId = save.assetId;
    lane.waiting = std::move(save);
    if (!lane.running)
        model::launch(this, run(assetId), u"widget code save"_s);
}

model::AnyCodableMap CodeSaves::liveFields(const Save& save) const {
    if (m_store)
        for (const auto& asset : m_store->assets(save.sceneId))
            if (asset.id == save.assetId)
                return asset.fields.value_or(model::AnyCodableMap());
    return save.openedFields.value_or(model::AnyCodableMap());
}

QCoro::Task<void> CodeSaves::run(QString assetId) {
    QPointer self(this);
    m_lanes[assetId].running = true;
    while (self) {
        Lane& lane = m_lanes[assetId];
        if (!lane.waiting)
            break;
        Save save = std::move(*lane.waiting);
        lane.waiting.reset();
        model::AnyCodableMap fields = liveFields(save);
        fields.insert_or_assign(save.fieldName, model::AnyCodable(save.code));
        std::optional<QString> failure;
        if (!m_api) {
            failure = tr("Not signed in");
        } else {
            try {
                co_await api::updateAsset(*m_api, save.sceneId, save.assetId, std::move(fields));
            } catch (const std::exception& error) {
                failure = api::describeError(error);
            }
        }
        // Gone while the request ran (the program is ending): whoever asked for the save is gone with
        // it, so nobody is told.
        if (!self)
            co_return;
        // To the program's log (the logging service, once installed), whether or not a sheet is left
        // to show the failure.
        if (failure)
            model::logError(u"Widget code save failed: "_s + *failure, std::nullopt,
                            u"WidgetCodeViewerSheet"_s);
        if (save.done)
            save.done(failure);
    }
    if (self)
        m_lanes.remove(assetId);
}

} // namespace tarvik::cells
