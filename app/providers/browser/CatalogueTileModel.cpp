/*
 * Serves the visible providers to QML as a flat list and marks the one whose id is busy. It stores
 * pointers and not records, so the caller must keep those records in place until the next
 * setProviders. A new list resets the model, while a new busy id updates a single role.
 */
#include "providers/browser/CatalogueTileModel.h"

#include "providers/browser/CatalogueRules.h"

namespace tarvik::providers {

CatalogueTileModel::CatalogueTileModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CatalogueTileModel::setProviders(std::vector<const api::Provider*> providers) {
    beginResetModel();
    // The busy id is left alone, so a tile that a search hides and brings back still shows as
    // busy.
    m_providers = std::move(providers);
    endResetModel();
}

void CatalogueTileModel::setBusyId(std::optional<QString> id) {
    if (id == m_busy)
        return;
    m_busy = std::move(id);
    // Both the old busy tile and the new one change, so the range simply covers all rows. Without
    // rows the last index would be -1, hence the check.
    if (!m_providers.empty())
        Q_EMIT dataChanged(index(0), index(int(m_providers.size()) - 1), {BusyRole});
}

int CatalogueTileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_providers.size());
}

QVariant CatalogueTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_providers.size()))
        return {};
    const api::Provider& provider = *m_providers[std::size_t(index.row())];
    switch (role) {
    case ProviderIdRole:
        return provider.id;
    case NameRole:
        return provider.name;
    case IconRole:
        return provider.icon;
    case ColorRole:
        return provider.color;
    case LogoUrlRole:
        return provider.logoUrl.value_or(QString());
    case LogoBackgroundRole:
        return provider.logoBackground.value_or(QString());
    case QuickAddRole:
        return provider.addAction.has_value();
    case BusyRole:
        // With no busy id set, the comparison is false for every row.
        return m_busy == provider.id;
    case NeedsConnectionRole:
        return catalogue::needsConnection(provider);
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueTileModel::roleNames() const {
    return {
        {ProviderIdRole, "providerId"}, {NameRole, "name"},       {IconRole, "icon"},
        {ColorRole, "tileColor"},       {LogoUrlRole, "logoUrl"}, {LogoBackgroundRole, "logoBackground"},
        {QuickAddRole, "quickAdd"},     {BusyRole, "busy"},       {NeedsConnectionRole, "needsConnection"}};
}

} // namespace tarvik::providers
