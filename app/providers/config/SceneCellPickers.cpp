#include "SceneCellPickers.h"

#include "ConfigRules.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/JobCalls.h"
#include "model/assets/AssetTypeRegistry.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::providers {

void MultiPickerModel::load(const QString& sceneId, const QStringList& selected) {
    m_local.clear();
    for (const QString& id : selected)
        if (!m_local.contains(id))
            m_local.push_back(id);
    m_assets.clear();
    m_error.reset();
    const std::uint64_t generation = ++m_generation;
    if (sceneId.isEmpty()) {
        m_isLoading = false;
        m_error = QStringLiteral("No scene context available");
        Q_EMIT stateChanged();
        return;
    }
    m_isLoading = true;
    Q_EMIT stateChanged();
    model::launch(this, runLoad(generation, sceneId), QStringLiteral("data source picker"));
}

QCoro::Task<void> MultiPickerModel::runLoad(std::uint64_t generation, QString sceneId) {
    const auto& s = services();
    QPointer<MultiPickerModel> self(this);
    std::optional<std::vector<model::Asset>> loaded;
    QString failure;
    try {
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        auto call = api::fetchSceneAssets(*s->api, sceneId, false, false);
        loaded = (co_await std::move(call)).assets;
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self || generation != m_generation)
        co_return;
    m_isLoading = false;
    if (loaded)
        m_assets = std::move(*loaded);
    else
        m_error = failure;
    Q_EMIT stateChanged();
}

std::vector<model::Asset> MultiPickerModel::selectableAssets() const {
    std::vector<model::Asset> out;
    for (const auto& a : m_assets)
        if (a.type != QStringLiteral("tarvik/widget"))
            out.push_back(a);
    return out;
}

QString MultiPickerModel::content() const {
    if (m_isLoading)
        return QStringLiteral("loading");
    if (m_error)
        return QStringLiteral("error");
    return selectableAssets().empty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QVariantList MultiPickerModel::cells() const {
    QVariantList out;
    for (const auto& a : selectableAssets())
        out << QVariantMap{{QStringLiteral("id"), a.id},
                           {QStringLiteral("name"), a.name},
                           {QStringLiteral("caption"), a.type ? config::typeCaption(*a.type) : QString()},
                           {QStringLiteral("ticked"), m_local.contains(a.id)}};
    return out;
}

void MultiPickerModel::toggle(const QString& assetId) {
    if (!m_local.removeOne(assetId))
        m_local.push_back(assetId);
    Q_EMIT stateChanged();
}

QStringList MultiPickerModel::selection() const {
    return m_local;
}

void ViewSelectModel::load(const QString& sceneId, const QString& firstSource) {
    m_assets.clear();
    m_source = firstSource;
    const std::uint64_t generation = ++m_generation;
    const auto& s = services();
    if (sceneId.isEmpty() || firstSource.isEmpty() || !s || !s->api) {
        m_isLoading = false;
        Q_EMIT stateChanged();
        return;
    }
    m_isLoading = true;
    Q_EMIT stateChanged();
    model::launch(this, runLoad(generation, sceneId, firstSource), QStringLiteral("view choices"));
}

QCoro::Task<void> ViewSelectModel::runLoad(std::uint64_t generation, QString sceneId, QString source) {
    QPointer<ViewSelectModel> self(this);
    std::vector<model::Asset> loaded;
    try {
        std::vector<QString> ids;
        ids.push_back(source);
        auto call = api::fetchSceneAssets(*services()->api, sceneId, false, false, std::move(ids));
        loaded = (co_await std::move(call)).assets;
    } catch (const std::exception&) {
        // No views then: the row asks for a data source.
    }
    if (!self || generation != m_generation)
        co_return;
    m_assets = std::move(loaded);
    m_isLoading = false;
    Q_EMIT stateChanged();
}

QVariantList ViewSelectModel::viewsFor(const QString& firstSource) const {
    QVariantList out;
    if (firstSource.isEmpty())
        return out;
    const auto cell = std::find_if(m_assets.begin(), m_assets.end(),
                                   [&](const model::Asset& a) { return a.id == firstSource; });
    const model::AssetTypeRegistry* registry = model::AssetTypeRegistry::shared();
    if (cell == m_assets.end() || !cell->type || !registry)
        return out;
    for (const auto& view : registry->views(*cell->type).value_or(std::vector<model::AssetTypeView>{}))
        out << QVariantMap{{QStringLiteral("id"), view.id},
                           {QStringLiteral("name"), view.name},
                           {QStringLiteral("icon"), view.icon}};
    return out;
}

} // namespace tarvik::providers
