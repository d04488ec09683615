#pragma once

#include "api/wire/ProviderRecords.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::providers {

// The catalogue's tiles: one per provider the grid shows, a quick-add tile for a provider with an
// add action and a provider tile otherwise.
class CatalogueTileModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the add-to-scene sheet")

  public:
    enum Roles {
        ProviderIdRole = Qt::UserRole + 1, // the provider's id
        NameRole,                          // the tile's title
        IconRole,                          // the provider's symbol
        ColorRole,                         // its colour, hex
        LogoUrlRole,                       // its logo's address, "" without one
        LogoBackgroundRole,                // the logo's backing colour, hex, "" without one
        QuickAddRole,                      // a quick-add tile (the provider has an add action)
        BusyRole,                          // the quick-add is running
        NeedsConnectionRole,               // faded with the orange badge
    };
    Q_ENUM(Roles)

    explicit CatalogueTileModel(QObject* parent = nullptr);

    // The tiles now, in order; the pointers stay valid until the next call.
    void setProviders(std::vector<const api::Provider*> providers);
    void setBusyId(std::optional<QString> id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    std::vector<const api::Provider*> m_providers;
    std::optional<QString> m_busy;
};

} // namespace tarvik::providers
