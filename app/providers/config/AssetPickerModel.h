#pragma once

#include "providers/connections/ProviderSheetModel.h"

#include "api/wire/ProviderRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::providers {

// "Select <Type>": the items of one type of a connected provider, to choose one as a field's value.
// Loads once per showing; tells the user when the provider still has to be connected.
class AssetPickerModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    // "loading", "connection", "error", "list" or "empty": what the sheet shows.
    Q_PROPERTY(QString content READ content NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY inputsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY inputsChanged)
    // [{id, name, description, accountName}]
    Q_PROPERTY(QVariantList items READ items NOTIFY stateChanged)

  public:
    using ProviderSheetModel::ProviderSheetModel;

    Q_INVOKABLE void load(const QString& provider, const QString& assetType, const QString& orgId);

    QString title() const;
    QString content() const;
    QString errorMessage() const { return m_error.value_or(QString()); }
    QString connectionText() const;
    QString emptyTitle() const;
    QString emptyText() const;
    QVariantList items() const;
    bool isLoading() const { return m_isLoading; }
    bool needsConnection() const { return m_needsConnection; }

    // Each word with its first letter in upper case and the rest in lower case.
    static QString capitalizedWords(const QString& text);

  Q_SIGNALS:
    void inputsChanged();
    void stateChanged();

  private:
    QCoro::Task<void> runLoad(std::uint64_t generation);

    QString m_provider;
    QString m_assetType;
    QString m_orgId;
    std::vector<api::BrowsableItem> m_items;
    bool m_isLoading = true;
    bool m_needsConnection = false;
    std::optional<QString> m_error;
    std::uint64_t m_generation = 0;
};

} // namespace tarvik::providers
